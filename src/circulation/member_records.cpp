#include "circulation/member_records.h"

#include <QSet>
#include <QStringList>

#include "circulation/reservations.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/statistics.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"

namespace circulation {

using core::Pad;
using platform::db::Recordset;
using platform::db::Transaction;

namespace {

void date(Recordset& r, const QString& champ, const QDate& d) {
  if (d.isValid()) r.setField(champ, d);
}

bool jeune(const QString& type) { return type == QLatin1String("J"); }

}  // namespace

void EcrireChampsAdherent(Recordset& r, const FicheAdherent& f) {
  r.setField(QStringLiteral("Typadher"), f.type);
  r.setField(QStringLiteral("CodeBarre"), Pad(f.codeBarre, 20));
  r.setField(QStringLiteral("NomAdher"), Pad(f.nom, 50));
  r.setField(QStringLiteral("Prénomadher"), Pad(f.prenom, 30));
  r.setField(QStringLiteral("Adresse1"), Pad(f.adresse1, 30));
  r.setField(QStringLiteral("Adresse2"), Pad(f.adresse2, 30));
  r.setField(QStringLiteral("CodePostal"), Pad(f.codePostal, 15));
  r.setField(QStringLiteral("Ville"), Pad(f.ville, 30));
  r.setField(QStringLiteral("Pays"), Pad(f.pays, 30));
  r.setField(QStringLiteral("Téléphone"), Pad(f.telephone, 20));
  r.setField(QStringLiteral("Fax"), Pad(f.fax, 20));
  r.setField(QStringLiteral("NomRespon"), Pad(f.nomRespon, 30));
  r.setField(QStringLiteral("FonctResp"), Pad(f.fonctResp, 30));
  r.setField(QStringLiteral("Message"), Pad(f.message, 50));
  // The school box has no length check of its own: the column takes 25 characters.
  r.setField(QStringLiteral("Ecole_classe"), Pad(f.ecoleClasse, 25));
  date(r, QStringLiteral("ValidCotis"), f.validCotis);
  date(r, QStringLiteral("DateNaiss"), f.dateNaiss);
  date(r, QStringLiteral("DateCréat"), f.dateCreat);
  r.setField(QStringLiteral("NomAdherComp"), core::CalculerComp(f.nom, 20, 0));
  r.setField(QStringLiteral("Prénom_Comp"), core::CalculerComp(f.prenom, 10, 0));
}

FicheAdherent LireFicheAdherent(const Recordset& r) {
  FicheAdherent f;
  auto texte = [&](const char* champ) { return core::RTrim(r.str(QString::fromUtf8(champ))); };
  f.type = r.str(QStringLiteral("Typadher"));
  f.codeBarre = texte("CodeBarre");
  f.nom = texte("NomAdher");
  f.prenom = texte("Prénomadher");
  f.adresse1 = texte("Adresse1");
  f.adresse2 = texte("Adresse2");
  f.codePostal = texte("CodePostal");
  f.ville = texte("Ville");
  f.pays = texte("Pays");
  f.telephone = texte("Téléphone");
  f.fax = texte("Fax");
  f.nomRespon = texte("NomRespon");
  f.fonctResp = texte("FonctResp");
  f.message = texte("Message");
  f.ecoleClasse = texte("Ecole_classe");
  f.validCotis = r.date(QStringLiteral("ValidCotis"));
  f.dateNaiss = r.date(QStringLiteral("DateNaiss"));
  f.dateCreat = r.date(QStringLiteral("DateCréat"));
  return f;
}

long long CreerAdherent(const FicheAdherent& fiche) {
  Transaction t(core::db());
  const long long n = core::PrendreNumero(QStringLiteral("Adher"));
  Recordset r = core::OuvrirPourAjout(QStringLiteral("adher"));
  r.addNew();
  EcrireChampsAdherent(r, fiche);
  r.setField(QStringLiteral("NbDocEmprunt"), 0);
  r.setField(QStringLiteral("NbDocReserv"), 0);
  r.setField(QStringLiteral("no_int_adher"), n);
  r.update();
  core::NoAdherentCourant = n;
  core::LireAdherent();
  core::MajStatFondsAdherents(QStringLiteral("C"));
  t.commit();
  return n;
}

ResultatModificationAdherent ModifierAdherent(long long numero, const FicheAdherent& fiche,
                                              const QDate& cotisationAffichee) {
  using Issue = ResultatModificationAdherent::Issue;
  Transaction t(core::db());
  core::NoAdherentCourant = numero;
  if (core::LireAdherent() == 0) return {Issue::Introuvable, {}};
  Recordset& r = core::TableAdher;
  // The fee date is the form's to write only when the user changed it, over the date she saw.
  FicheAdherent ecrite = fiche;
  const QDate cotisation = r.date(QStringLiteral("ValidCotis"));
  if (!fiche.validCotis.isValid() || fiche.validCotis == cotisationAffichee || fiche.validCotis == cotisation)
    ecrite.validCotis = QDate();
  else if (cotisation != cotisationAffichee)
    return {Issue::CotisationChangee, cotisation};
  // The members row of stat_fonds counts youth apart from the others: a change across that
  // line moves the member, else deleting it later would take it from the wrong count.
  const bool deplacer = jeune(r.str(QStringLiteral("Typadher"))) != jeune(fiche.type);
  if (deplacer) core::MajStatFondsAdherents(QStringLiteral("S"));
  r.edit();
  EcrireChampsAdherent(r, ecrite);
  r.update();
  if (deplacer) {
    core::LireAdherent();
    core::MajStatFondsAdherents(QStringLiteral("C"));
  }
  t.commit();
  return {};
}

RefusSuppressionAdherent VerifierSuppressionAdherent(long long numero) {
  RefusSuppressionAdherent r;
  r.introuvable =
      core::db().scalar(QStringLiteral("SELECT 1 FROM \"adher\" WHERE \"no_int_adher\" = ?"), {numero}).isNull();
  r.enPret = core::db()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM \"Pret\" WHERE \"No_adher\" = ?"), {numero})
                 .toInt();
  return r;
}

void SignalerRefusSuppressionAdherent(const RefusSuppressionAdherent& refus) {
  if (!refus.refuse()) return;
  QString texte;
  if (refus.introuvable)
    texte = core::FrEn(QStringLiteral("Adhérent introuvable : rien n'est supprimé"),
                       QStringLiteral("Member not found : nothing deleted"));
  else if (refus.enPret == 1)
    texte = core::FrEn(QStringLiteral("L'adhérent a 1 document en prêt : il ne peut pas être supprimé"),
                       QStringLiteral("The member has 1 document on loan : he cannot be deleted"));
  else
    texte = core::FrEn(QStringLiteral("L'adhérent a %1 documents en prêt : il ne peut pas être supprimé"),
                       QStringLiteral("The member has %1 documents on loan : he cannot be deleted"))
                .arg(refus.enPret);
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(texte, platform::ui::Icon::Information, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
}

RefusSuppressionAdherent SupprimerAdherent(long long numero) {
  Transaction t(core::db());
  // Another desk may have lent to the member, or deleted it, since the question.
  const RefusSuppressionAdherent refus = VerifierSuppressionAdherent(numero);
  if (refus.refuse()) return refus;
  core::NoAdherentCourant = numero;
  if (core::LireAdherent() != 1) return {true, 0};
  core::MajStatFondsAdherents(QStringLiteral("S"));
  core::TableAdher.deleteCurrent();

  // The member leaves every queue, the members behind moving up; any row left without its
  // slot goes too. The current document stays the one the screens had.
  const Recordset livreCourant = core::LivreCourant;
  Recordset resa = core::db().select(QStringLiteral("reservation"), QStringLiteral("\"No_adher\" = ?"), {numero}, {},
                                     Recordset::Mode::Snapshot);
  QSet<long long> livres;
  for (int i = 0; i < resa.count(); ++i) {
    resa.moveTo(i);
    livres.insert(resa.number(QStringLiteral("no_livre")));
  }
  for (long long no : livres)
    while (RetirerReservation(no, numero)) {
    }
  core::db().exec(QStringLiteral("DELETE FROM \"reservation\" WHERE \"No_adher\" = ?"), {numero});
  core::LivreCourant = livreCourant;
  t.commit();
  return {};
}

QString FormatDateAdherent(bool court) {
  const QString annee = court ? QStringLiteral("yy") : QStringLiteral("yyyy");
  return core::Francais() ? QStringLiteral("dd/MM/") + annee : QStringLiteral("MM/dd/") + annee;
}

QString AfficherDateAdherent(const QDate& d, bool court) {
  return d.isValid() ? d.toString(FormatDateAdherent(court)) : QString();
}

DateSaisieAdherent LireDateAdherent(const QString& texte) {
  DateSaisieAdherent r;
  bool chiffre = false;
  for (QChar c : texte)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) chiffre = true;
  if (!chiffre) return r;
  r.vide = false;
  r.valide = false;
  // Each part is read between its separators, in the edition's order; nothing else counts.
  const QStringList p = QString(texte).remove(QLatin1Char(' ')).split(QLatin1Char('/'));
  if (p.size() != 3 || p[0].size() != 2 || p[1].size() != 2 || p[2].size() != 4) return r;
  for (const QString& s : p)
    for (QChar c : s)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return r;
  const int a = p[0].toInt(), b = p[1].toInt();
  const QDate d = core::Francais() ? QDate(p[2].toInt(), b, a) : QDate(p[2].toInt(), a, b);
  if (!d.isValid()) return r;
  r.valide = true;
  r.date = d;
  return r;
}

void SignalerDateInvalide() {
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(
      core::FrEn(QStringLiteral("Date non valide : JJ/MM/AAAA"), QStringLiteral("Invalid date : MM/DD/YYYY")),
      platform::ui::Icon::Critical, platform::ui::Buttons::Ok, core::TitreMessages);
}

}  // namespace circulation
