/*
 * Fills three status screens and reads a member's loans and loan history. AfficherEtatDocument
 * fills Lexoj21F from the document in core::NoLivreCourant. AfficherEtatPretsAdherent fills
 * Lexoj21E from member core::NoAdherentCourant and recounts ComptesEtat.
 * AfficherHistoriqueAdherent lists the rows that OuvrirHistoriqueAdherent left in HistoriqueLu, so
 * that call must come first. Each filler reads under a single read transaction, sets
 * NoLivreCourant for each document it reads, and ends with NoAdherentCourant holding the member
 * number it had on entry. EtatDocParCodeBarre and EtatDocParTitre turn the entry box of Lexoj21F
 * into a document before filling the screen, and InstallerEcransEtat wires the desk's callbacks to
 * these screens.
 */
#include "circulation/status.h"

#include <algorithm>

#include "circulation/lexoj21.h"
#include "circulation/lexoj21d.h"
#include "circulation/lexoj21e.h"
#include "circulation/lexoj21f.h"
#include "circulation/lexoj21i.h"
#include "circulation/lexoj21j.h"
#include "circulation/loans.h"
#include "circulation/members_lookup.h"
#include "circulation/reservations.h"
#include "circulation/state.h"
#include "circulation/status_rows.h"
#include "core/database.h"
#include "core/codes.h"
#include "core/comparison_key.h"
#include "core/documents.h"
#include "core/errors.h"
#include "core/due_date.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "search/lookups.h"
#include "shell/patiencefrm.h"

namespace circulation {

using core::db;
using core::FrEn;
using core::Recordset;
using core::Trim;
using platform::ui::Screens;

namespace {

// Reads a column of the record by a name given as a UTF-8 C string.
QString champ(const Recordset& r, const char* nom) { return r.str(QString::fromUtf8(nom)); }

// Medium, section, the first `titre` characters of the title and `auteur` of the author,
// each part followed by its separator: the start of every line of these lists.
QString debutLigne(const core::LigneLivre& livre, int titre, const QString& apresTitre, int auteur,
                   const QString& apresAuteur) {
  // QString::left cuts but never pads, so a 40-character title keeps 27 characters with width 27,
  // while a 10-character title stays 10 long and the following columns shift left.
  return livre.support + QLatin1Char(' ') + livre.section + QLatin1Char(' ') + livre.titre.left(titre) + apresTitre +
         livre.auteur1.left(auteur) + apresAuteur;
}

void compter(const QString& support, ComptesPrets& c) {
  // Both editions' book codes count as books; a medium outside the four kinds is counted nowhere.
  if (core::EstLivre(support)) ++c.livres;
  else if (support == core::kSupportDisque) ++c.disques;
  else if (support == core::kSupportVideo) ++c.videos;
  else if (support == core::kSupportCdrom) ++c.cdrom;
}

// The number rides in Qt::UserRole so a handler can get the member or document back without
// parsing the text.
QListWidgetItem* ligneAvecNumero(const QString& texte, long long numero) {
  auto* item = new QListWidgetItem(texte);
  item->setData(Qt::UserRole, numero);
  return item;
}

}  // namespace

// The snapshot lands in the shared core::ResultatB ordered by due date; it is positioned on the
// first row only when rows exist, and the same count is both stored and returned.
int OuvrirPretsAdherent(long long adherent, int& count) {
  core::ResultatB = db().select(QStringLiteral("Pret"), QStringLiteral("\"No_adher\" = ?"), {adherent},
                                QStringLiteral("\"date_retour\""), Recordset::Mode::Snapshot);
  count = core::ResultatB.count();
  if (count > 0) core::ResultatB.moveFirst();
  return count;
}

// Replaces HistoriqueLu and core::NbTrouves together; AfficherHistoriqueAdherent reads both of
// them.
int OuvrirHistoriqueAdherent(long long adherent, int& count) {
  HistoriqueLu = LireHistoriqueAdherent(adherent);
  count = int(HistoriqueLu.size());
  core::NbTrouves = count;
  return count;
}

// An empty entry is no bar code. The test runs on the text as given, so the caller trims first,
// and only the characters '0' to '9' count as digits.
bool EntreeEstCodeBarre(const QString& entree) {
  if (entree.isEmpty()) return false;
  return std::all_of(entree.begin(), entree.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The bound is inclusive: with a width of 20, a 20-character code passes and a 21-character one is
// refused after the beep and the box.
bool RefuserCodeTropLong(const QString& code, int largeur, const QString& fr, const QString& en) {
  if (code.size() <= largeur) return false;
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(FrEn(fr, en), platform::ui::Icon::Critical, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
  return true;
}

bool RefuserCodeBarreTropLong(const QString& code) {
  return RefuserCodeTropLong(code, core::kLargeurCodeBarre, QStringLiteral("Code barre trop long : 20 caractères maximum"),
                             QStringLiteral("Bar code too long : 20 characters maximum"));
}

// The order is books, discs, CD-ROMs, videos: counts {livres 3, disques 1, videos 0, cdrom 2} give
// "Loaned documents : B 3   D 1   C 2   V 0" in English.
QString LigneComptesEtat() {
  return FrEn(QStringLiteral("Documents empruntés : L "), QStringLiteral("Loaned documents : B ")) +
         core::Str(ComptesEtat.livres) + QStringLiteral("   D ") + core::Str(ComptesEtat.disques) + QStringLiteral("   C ") +
         core::Str(ComptesEtat.cdrom) + QStringLiteral("   V ") + core::Str(ComptesEtat.videos);
}

void AfficherEtatDocument() {
  // Held for the whole fill, so every read sees the same database state.
  platform::db::ReadTransaction lecture(core::db());
  Lexoj21F* f = Screens::get<Lexoj21F>();
  const long long document = core::NoLivreCourant;
  f->setDocument(document);
  // Everything is cleared first, so a document that cannot be read leaves a blank screen rather
  // than the previous document's details.
  for (QLabel* l : {f->InfoDoc1, f->InfoDoc2, f->InfoDoc3, f->InfoPret1, f->InfoPret2, f->InfoPret3}) l->clear();
  f->Liste_reservation->clear();
  f->CodeBarre->clear();
  if (core::LireFicheLivre() == 0) return;
  // Stored text is shown as typed: every writer stores it in this form.
  const Recordset livre = core::LivreCourant;
  f->InfoDoc1->setText(champ(livre, "titre"));
  f->InfoDoc2->setText(FrEn(QStringLiteral("de "), QStringLiteral("By ")) + champ(livre, "Auteur1"));
  const QString code = Trim(champ(livre, "codbarre"));
  if (!code.isEmpty()) f->InfoDoc3->setText(QStringLiteral("    No ") + code);

  const long long courant = core::NoAdherentCourant;
  // A DernEmprunt of 0 means no last borrower, and InfoPret1 stays empty.
  const long long dernier = Entier(livre, QStringLiteral("DernEmprunt"));
  if (dernier != 0) {
    f->InfoPret1->setText(FrEn(QStringLiteral("Dernier Emprunteur : "), QStringLiteral("Last borrower : ")) +
                          PrenomNomAdherent(dernier) + FrEn(QStringLiteral("         le "), QStringLiteral("        the ")) +
                          DateCourte(livre.dateTime(QStringLiteral("DateDernPret"))));
  }
  const QString dispo = Trim(champ(livre, "dispo"));
  // The trimmed code is matched against three states; any other value leaves InfoPret2 empty.
  if (dispo == core::kDispoPrete) {
    const QString nom = PrenomNomAdherent(Entier(livre, QStringLiteral("Emprunteur")));
    QDateTime datePret, dateRetour;
    // The due date shown comes from core::CalculerDateRetour, not from a stored column, while the
    // loan date is the stored DatePret.
    core::CalculerDateRetour(datePret, dateRetour);
    f->InfoPret2->setText(FrEn(QStringLiteral("Emprunté par "), QStringLiteral("Loaned at ")) + nom +
                          FrEn(QStringLiteral("    le "), QStringLiteral("   the ")) +
                          DateCourte(livre.dateTime(QStringLiteral("DatePret"))) +
                          FrEn(QStringLiteral("     Retour le "), QStringLiteral("     Back the ")) + DateCourte(dateRetour));
  } else if (dispo == core::kDispoDisponible) {
    f->InfoPret2->setText(FrEn(QStringLiteral("Disponible"), QStringLiteral("Available")));
  } else if (dispo == core::kDispoExclu) {
    f->InfoPret2->setText(FrEn(QStringLiteral("Interdit de sortie"), QStringLiteral("No take out")));
  }
  f->InfoPret3->setText(FrEn(QStringLiteral("Nombre total de prêts : "), QStringLiteral("Total number of loans : ")) +
                        core::Str(Entier(livre, QStringLiteral("TotalPret"))));

  QList<long long> adherents;
  // LignesFileReservation fills `adherents` in step with the lines, so index k pairs each line
  // with its member number.
  const QStringList lignes = LignesFileReservation(LireFileReservation(livre), &adherents);
  for (int k = 0; k < lignes.size(); ++k) f->Liste_reservation->addItem(ligneAvecNumero(lignes[k], adherents[k]));
  // Whatever was read above, the current member after the fill is the one from before it.
  core::NoAdherentCourant = courant;
}

ComptesPrets AfficherEtatPretsAdherent() {
  platform::db::ReadTransaction lecture(core::db());
  Lexoj21E* e = Screens::get<Lexoj21E>();
  const long long adherent = core::NoAdherentCourant;
  e->setAdherent(adherent);
  e->ListeDocuments->clear();
  e->Liste_reservation->clear();
  LigneAdherent membre;
  // When the member row is missing, the bare number is shown instead of the identity line.
  e->NomAdherent->setText(LireLigneAdherent(adherent, membre) ? LigneIdentiteAdherent(membre) : QString::number(adherent));

  // Reset so that a member shown after another does not add to the previous totals.
  ComptesEtat = {};
  core::LigneLivre livre;
  QStringList lignes;
  for (const LigneDocumentDate& pret : LirePretsAdherent(adherent)) {
    // Set for each row, so after the loop it names the last document read.
    core::NoLivreCourant = pret.document;
    if (!core::LireLigneLivre(pret.document, livre)) {
      // A document deleted while on loan: its number and the due date the loan row holds.
      lignes << QString::number(pret.document) + QStringLiteral("   ") + DateCourte(JourStocke(pret.date));
      continue;
    }
    // Rows flagged pretNul are neither counted nor listed.
    if (livre.pretNul) continue;
    compter(livre.support, ComptesEtat);
    lignes << LignePret(livre);
  }
  e->ListeDocuments->addItems(lignes);

  const std::vector<LigneDocumentDate> reservations = LireReservationsAdherent(adherent);
  lignes.clear();
  for (std::size_t i = 0; i < reservations.size(); ++i) {
    const long long document = reservations[i].document;
    // ListeAffichage2 is indexed from 1, so reservation i goes to slot i+1; past
    // kCapaciteListeAffichage2 the number is not stored, but the line is still listed.
    if (i < std::size_t(kCapaciteListeAffichage2)) ListeAffichage2[i + 1] = document;
    const QString date = DateCourte(JourStocke(reservations[i].date));
    core::NoLivreCourant = document;
    lignes << (!core::LireLigneLivre(document, livre)
                   ? QString::number(document) + QStringLiteral("  ") + date
                   : debutLigne(livre, 27, QStringLiteral("  "), 18, QStringLiteral("  ")) + date);
  }
  // Each line carries its document: a cancel acts on it, whatever lines go before.
  e->Liste_reservation->addItems(lignes);
  // There is one line per reservation in the same order, so item(i) belongs to reservations[i].
  for (int i = 0; i < lignes.size(); ++i) e->Liste_reservation->item(i)->setData(Qt::UserRole, reservations[std::size_t(i)].document);
  e->NbEmprunts->setText(LigneComptesEtat());
  // NoLivreCourant is left on the last document read, but the member is put back.
  core::NoAdherentCourant = adherent;
  return ComptesEtat;
}

void AfficherHistoriqueAdherent() {
  platform::db::ReadTransaction lecture(core::db());
  Lexoj21J* j = Screens::get<Lexoj21J>();
  j->Liste_documents->clear();
  // The progress window is used only if it is already loaded; otherwise the loop runs without
  // progress updates.
  shell::PatienceFrm* patience = Screens::isLoaded<shell::PatienceFrm>() ? Screens::get<shell::PatienceFrm>() : nullptr;
  // Taking the smaller value keeps the loop inside HistoriqueLu even if core::NbTrouves was
  // changed by another search after OuvrirHistoriqueAdherent.
  const int n = std::min(core::NbTrouves, int(HistoriqueLu.size()));
  QStringList lignes;
  core::LigneLivre livre;
  for (int i = 0; i < n; ++i) {
    // The bar moves at a bounded rate: each move repaints the window.
    if (patience && (i + 1 == n || (i + 1) % 64 == 0)) patience->Avancer(i + 1);
    const long long document = HistoriqueLu[std::size_t(i)].document;
    const QString date = JourAffiche(JourStocke(HistoriqueLu[std::size_t(i)].date), true);
    core::NoLivreCourant = document;
    lignes << (!core::LireLigneLivre(document, livre)
                   ? QString::number(document) + QLatin1Char(' ') + date
                   : debutLigne(livre, 34, QStringLiteral(" "), 24, QStringLiteral(" ")) + date);
  }
  j->Liste_documents->addItems(lignes);
}

void InstallerEcransEtat() {
  // Refreshing and choosing act only on a screen that is already loaded; the status refresh runs
  // inside core::runTrapped.
  OuvrirEtatDocument = [] { Screens::show<Lexoj21F>(); };
  OuvrirReservation = [] { Screens::showModal<Lexoj21I>(); };
  ChoixEtatDocument = [] {
    if (Screens::isLoaded<Lexoj21F>()) core::runTrapped([] { AfficherEtatDocument(); });
  };
  ChoixReservationDocument = [] {
    if (Screens::isLoaded<Lexoj21I>()) Screens::get<Lexoj21I>()->ReserverChoisi();
  };
}

void EtatDocParCodeBarre() {
  Lexoj21F* f = Screens::get<Lexoj21F>();
  const QString code = Trim(f->CodeBarre->text());
  f->Message_erreur->clear();
  long long numero = 0;
  QString titre, auteur;
  int count = 0;
  // The trimmed entry is padded to the bar-code width with core::Pad before the search, while the
  // error message shows the unpadded entry.
  core::RechercherCodeBarre(core::Pad(code, core::kLargeurCodeBarre), numero, titre, auteur, count);
  if (count > 0) {
    core::NoLivreCourant = numero;
    AfficherEtatDocument();
  } else {
    f->Message_erreur->setText(FrEn(QStringLiteral("Pas de document pour le code barre "),
                                    QStringLiteral("No document with this bar code ")) +
                               code);
    // The entry box is emptied after a miss, ready for the next code.
    f->CodeBarre->clear();
  }
}

void EtatDocParTitre() {
  Lexoj21F* f = Screens::get<Lexoj21F>();
  // NomSaisi keeps the entry for the chooser and for the error message.
  NomSaisi = Trim(f->CodeBarre->text());
  f->Message_erreur->clear();
  if (Screens::isLoaded<Lexoj21D>()) Screens::get<Lexoj21D>()->ListeDocuments->clear();
  platform::ui::WaitCursor sablier;
  int count = 0;
  search::RechercherTitre(core::ClesDebutTitre(NomSaisi, 20), count);
  // One match fills the screen directly. Several matches fill the chooser, and ContexteChoix is
  // set before the modal opens so the choice is handled in the status context.
  if (count == 1) {
    AfficherEtatDocument();
  } else if (count > 1) {
    RemplirChoixDocumentTitre(count);
    ContexteChoix = kChoixEtat;
    Screens::showModal<Lexoj21D>();
  } else {
    f->Message_erreur->setText(FrEn(QStringLiteral("Pas de document pour le nom "), QStringLiteral("No document with the name ")) +
                               NomSaisi);
    f->CodeBarre->clear();
  }
}

}  // namespace circulation
