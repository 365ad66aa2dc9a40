// The desk's routines: opening a member, the loan and counts lines, and the title chooser's
// filler shared with the status and reservation screens.

#include "circulation/lexoj21.h"
#include "circulation/lexoj21d.h"
#include "circulation/loans.h"
#include "circulation/members_lookup.h"
#include "circulation/status.h"
#include "circulation/status_rows.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/due_date.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/clock/clock.h"
#include "platform/ui/screens.h"

namespace circulation {

using core::FrEn;
using core::Trim;
using platform::ui::Screens;

QString LigneComptes(const QString& prefixe) {
  return prefixe + core::Str(NbPretsLivres) + QStringLiteral("   D ") + core::Str(NbPretsDisques) +
         QStringLiteral("   C ") + core::Str(NbPretsCdrom) + QStringLiteral("   V ") + core::Str(NbPretsVideos);
}

namespace {
QString lignePret(const QString& support, const QString& section, const QString& titre, const QString& auteur1,
                  const QString& datePret, const QString& dateRetour) {
  return support + QLatin1Char(' ') + section + QLatin1Char(' ') + titre.left(27) + QStringLiteral("  ") + auteur1.left(18) +
         QStringLiteral("  ") + datePret + QStringLiteral("   ") + dateRetour;
}
}  // namespace

QString LignePret(const core::LigneLivre& livre) {
  // The due day is the loan's day plus the duration, as core::DateRetour gives it; counted
  // on the day alone, it needs no local date-time.
  const QDate retour = livre.datePret.isValid() ? livre.datePret.date().addDays(livre.dureePret) : QDate();
  return lignePret(livre.support, livre.section, livre.titre, livre.auteur1, DateCourte(livre.datePret), DateCourte(retour));
}

QString LignePret(const QString& support, const QString& section, const QString& titre, const QString& auteur1,
                  const QDateTime& datePret, const QDateTime& dateRetour) {
  return lignePret(support, section, titre, auteur1, DateCourte(datePret), DateCourte(dateRetour));
}

void CompterPret(const QString& support) {
  if (core::EstLivre(support)) ++NbPretsLivres;
  else if (support == core::kSupportDisque) ++NbPretsDisques;
  else if (support == core::kSupportVideo) ++NbPretsVideos;
  else if (support == core::kSupportCdrom) ++NbPretsCdrom;
}

void AfficherAdherentTransaction() {
  Lexoj21* d = Screens::get<Lexoj21>();
  // Everything is read before the desk changes: a read that fails leaves the desk as it was,
  // never with one member's identity over another's loans.
  QString identite;
  if (!FormaterIdentiteAdherent(identite)) return;
  const long long membre = core::NoAdherentCourant;
  const QDateTime validite = core::TableAdher.dateTime(QStringLiteral("ValidCotis"));
  const QString remarque = core::TableAdher.str(QStringLiteral("Message"));
  QStringList lignes, supports;
  core::LigneLivre livre;
  for (const LigneDocumentDate& pret : LirePretsAdherent(membre)) {
    NoLivreCourant = pret.document;
    // A loan row whose document is gone has no loan date either: it is skipped like one.
    if (!core::LireLigneLivre(NoLivreCourant, livre) || livre.pretNul) continue;
    supports << livre.support;
    lignes << LignePret(livre);
  }

  if (validite.isValid() && platform::clock::now() > validite)
    d->Message_erreur->setText(FrEn(QStringLiteral("Cotisation en retard"), QStringLiteral("Fees in late")));
  d->Information1->setText(identite);
  // The counts start from 0 at every opening: they are this member's and no one else's.
  NbPretsLivres = NbPretsDisques = NbPretsVideos = NbPretsCdrom = 0;
  for (const QString& support : supports) CompterPret(support);
  d->ListDocuments->clear();
  d->ListDocuments->addItems(lignes);
  d->Information2->setText(LigneComptes(FrEn(QStringLiteral("Documents empruntés : L "), QStringLiteral("Loaned documents : B "))));
  d->Information3->setText(Trim(remarque).isEmpty() ? QString() : remarque);
  core::NoAdherentCourant = membre;
  NoAdherentOuvert = membre;
  d->EtatAdherentOuvert();
}

int RemplirChoixDocumentTitre(int count) {
  Lexoj21D* choix = Screens::get<Lexoj21D>();
  choix->ListeDocuments->clear();
  core::IndiceTravail = 0;
  core::Recordset titres = core::ResultatA;
  QStringList lignes;
  for (int i = 0; i < count; ++i) {
    if (core::IndiceTravail >= core::kCapaciteListe) {
      core::SignalerListeTronquee(core::kCapaciteListe);
      break;
    }
    titres.moveTo(i);
    NoLivreCourant = titres.field(QStringLiteral("Adrliv")).toLongLong();
    // A title entry left by a deleted document lists nothing.
    if (core::LireFicheLivre() == 0) continue;
    const core::Recordset& l = core::LivreCourant;
    int rejet = 0;
    if (core::FiltrerSupportSection(l.str(QStringLiteral("support")), l.str(QStringLiteral("Section")), rejet) != 0)
      continue;
    ++core::IndiceTravail;
    core::ListeAffichage[std::size_t(core::IndiceTravail)] = QString::number(NoLivreCourant);
    QString ligne = l.str(QStringLiteral("support")) + QLatin1Char(' ') + l.str(QStringLiteral("Section")) + QLatin1Char(' ');
    const QString codetit = titres.str(QStringLiteral("codetit"));
    if (codetit == QLatin1String("S")) {
      const bool premier = titres.str(QStringLiteral("NoStit")) == QLatin1String("1");
      ligne += l.str(premier ? QStringLiteral("Stitre1") : QStringLiteral("Stitre2")).left(35) +
               (premier ? QStringLiteral(" S/T1 ") : QStringLiteral(" S/T2 ")) + l.str(QStringLiteral("Auteur1")).left(25);
    } else if (codetit == QLatin1String("A")) {
      // A result of its own: the cursor through which other titles are added stays untouched.
      core::Recordset autre =
          core::db().select(QStringLiteral("Autre_titre"), QStringLiteral("\"No_int_aut_titre\" = ?"),
                            {titres.field(QStringLiteral("No_aut_titre"))}, {}, core::Recordset::Mode::Snapshot);
      if (autre.count() > 0) {
        autre.moveTo(0);
        ligne += autre.str(QStringLiteral("titre")).left(35) + QStringLiteral("  A   ") + autre.str(QStringLiteral("auteur")).left(25);
      } else {
        ligne += QStringLiteral("  A   ");
      }
    } else {
      ligne += l.str(QStringLiteral("titre")).left(35) + core::Space(6) + l.str(QStringLiteral("Auteur1")).left(25);
    }
    lignes << ligne;
  }
  choix->ListeDocuments->addItems(lignes);
  return int(core::IndiceTravail);
}

}  // namespace circulation
