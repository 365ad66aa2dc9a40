/*
 * Prints the member list and the document lists by identification number, by internal number and
 * by pick through the shared print frame. Each public printer gets its rows and count (from a core
 * opener that leaves them in ResultatC, or from the pick list's arrays) and stops with a message
 * when there are none. Otherwise Commencer sets the run bounds, gauge, preview and header, and
 * each entry advances the gauge, is counted by Compter and is printed. Document entries set
 * NoLivreCourant and read the document before ImprimerNoticeListe prints it. Member entries are
 * formatted here into two lines.
 */
#include "printing/member_lists.h"

#include <functional>

#include "core/database.h"
#include "core/documents.h"
#include "core/number_openers.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "printing/frame.h"
#include "printing/lexoj31e.h"
#include "printing/state.h"

namespace printing {

using core::FrEn;
using core::Trim;
using platform::db::Recordset;
using platform::print::Surface;
using platform::ui::dialogs;

namespace {

// Blank fields add neither their text nor the blanks that follow it.
bool rempli(const QString& s) { return !core::isBlank(s); }

// The answer does not matter: either one ends the run.
void SelectionVide() {
  dialogs().message(FrEn(QStringLiteral("La sélection à imprimer est vide"), QStringLiteral("The print selection is empty")),
                    platform::ui::Icon::Question, platform::ui::Buttons::YesNo, core::TitreMessages);
}

// Gauge, preview and, in a standard list, the first page header.
void Commencer(long long n, const QString& titre) {
  // The run always covers entries 1 to n, and the loops walk NoEntree over that range: n = 40
  // gives entries 1 to 40, with the gauge prepared from 0 to 40.
  DebutListe = 1;
  FinListe = n;
  PreparerJauge(0, int(n));
  if (SortieEcran()) MontrerApercu();
  if (ListeStandard()) NouvelleEntete(titre);
}

// Counts an entry of three lines, then the page checks; false when the user stops the run.
bool Compter() {
  // Both counters advance by three whatever the output, because the printer and the preview each
  // keep their own page count.
  LignesPage += 3;
  LignesEcran += 3;
  ControleImprimante(60);
  // Only the preview check's answer decides whether the run goes on. On false the callers return
  // at once, without TerminerListe.
  return ControleEcran();
}

// Three blanks, then the trimmed name and first name, each followed by three blanks when filled.
// Typadher then picks the label: "C" adds the responsible person's name, "A" and "J" the adult or
// young label, and any other value adds nothing.
QString LigneAdherent1(const Recordset& a) {
  QString l = core::Space(3);
  const QString nom = a.str(QStringLiteral("NomAdher"));
  const QString prenom = a.str(QStringLiteral("Prénomadher"));
  if (rempli(nom)) l += Trim(nom) + core::Space(3);
  if (rempli(prenom)) l += Trim(prenom) + core::Space(3);
  const QString type = a.str(QStringLiteral("Typadher"));
  if (type == QLatin1String("C"))
    l += QStringLiteral("     Responsable : ") + Trim(a.str(QStringLiteral("NomRespon")));
  else if (type == QLatin1String("A"))
    l += FrEn(QStringLiteral("     Adhérent adulte"), QStringLiteral("     Adult member"));
  else if (type == QLatin1String("J"))
    l += FrEn(QStringLiteral("     Adhérent jeune"), QStringLiteral("     Children member"));
  // The birth date is added only when the column is not null: day first in French, month first in
  // English.
  if (!a.isNull(QStringLiteral("DateNaiss"))) {
    const QDate d = a.date(QStringLiteral("DateNaiss"));
    l += FrEn(QStringLiteral("  né le ") + d.toString(QStringLiteral("dd/MM/yyyy")),
              QStringLiteral("  born ") + d.toString(QStringLiteral("MM/dd/yyyy")));
  }
  return l;
}

// Three blanks, then the address lines, postal code, town and country in that order, each trimmed
// with two blanks after it, then phone and fax with their prefixes; blank fields are skipped.
QString LigneAdherent2(const Recordset& a) {
  QString l = core::Space(3);
  for (const char* champ : {"Adresse1", "Adresse2", "CodePostal", "Ville", "Pays"}) {
    const QString v = a.str(QString::fromLatin1(champ));
    if (rempli(v)) l += Trim(v) + core::Space(2);
  }
  const QString tel = a.str(QStringLiteral("Téléphone"));
  if (rempli(tel)) l += QStringLiteral("Tel. ") + Trim(tel) + core::Space(2);
  const QString fax = a.str(QStringLiteral("Fax"));
  if (rempli(fax)) l += QStringLiteral("Fax ") + Trim(fax) + core::Space(2);
  return l;
}

// A member as a document entry of the frame: an empty line (one blank on paper), the list
// font, the two lines.
void ImprimerAdherent(const Recordset& a) {
  Surface& s = Sortie();
  const bool ecran = SortieEcran();
  if (ecran) s.Print();
  else s.Print(QStringLiteral(" "));
  // The font is set after the blank line, on every entry, so both member lines use the list font.
  // TaillePolice is text and is turned into a number by Val.
  s.FontName = NomPolice;
  s.FontBold = false;
  s.FontSize = double(core::Val(TaillePolice));
  for (const QString& ligne : {LigneAdherent1(a), LigneAdherent2(a)}) {
    // ImprimerLigne prints whatever LigneImpression holds, so each line is stored there just
    // before the call.
    LigneImpression = ligne;
    ImprimerLigne();
  }
}

// The lists by bar code and by internal number: each document number of ResultatC.
void ImprimerDocuments(int n, const QString& titre) {
  // The rows are taken from ResultatC once, before the run starts. Each entry then positions its
  // own copy.
  const Recordset numeros = core::ResultatC;
  Commencer(n, titre);
  for (NoEntree = DebutListe; NoEntree <= FinListe; ++NoEntree) {
    Recordset r = numeros;
    // Entries count from 1 and rows from 0: entry 1 reads row 0.
    r.moveTo(int(NoEntree - 1));
    AvancerJauge(NoEntree);
    core::NoLivreCourant = r.number(QStringLiteral("No_int_livre"));
    // A document that cannot be read is skipped before Compter. It takes no lines and does not
    // stop the run, though the gauge has already moved.
    if (!LireDocument()) continue;
    if (!Compter()) return;
    ImprimerNoticeListe();
  }
  TerminerListe();
}

}  // namespace

// Members between the two name bounds. An empty result shows the not-found message and prints
// nothing.
void ImprimerListeAdherents(const QString& debut, const QString& fin) {
  int n = 0;
  core::OuvrirListeAdherents(debut, fin, n);
  if (n == 0) {
    PasTrouve(QStringLiteral("Pas d'adhérents trouvés !"), QStringLiteral("No member find !"));
    return;
  }
  const Recordset adherents = core::ResultatC;
  Commencer(n, FrEn(QStringLiteral("Liste des adhérents"), QStringLiteral("Members List ")));
  for (NoEntree = DebutListe; NoEntree <= FinListe; ++NoEntree) {
    core::db().betweenPieces();  // a long list reads in pieces, a member in one
    Recordset a = adherents;
    a.moveTo(int(NoEntree - 1));
    AvancerJauge(NoEntree);
    if (!Compter()) return;
    ImprimerAdherent(a);
  }
  TerminerListe();
}

// Documents whose identification number lies between the bounds. None found gives the not-found
// message, otherwise the shared document printer runs.
void ImprimerListeIdentifiants(const QString& debut, const QString& fin) {
  int n = 0;
  core::OuvrirListeIdentifiants(debut, fin, n);
  if (n == 0) {
    PasTrouve(QStringLiteral("Pas de numéros d'identification trouvés !"),
              QStringLiteral("No identification number find !"));
    return;
  }
  ImprimerDocuments(n, FrEn(QStringLiteral("Liste par numéro d'identification"),
                            QStringLiteral("List by identification number")));
}

// Unlike the identification list, an empty result here shows the empty-selection message.
void ImprimerListeNumerosInternes(const QString& debut, const QString& fin) {
  // Bounds are whole numbers; anything else is refused before a query is made.
  if (!core::BorneNumeroValide(debut) || !core::BorneNumeroValide(fin)) {
    dialogs().beep();
    dialogs().message(FrEn(QStringLiteral("Les bornes d'une liste par numéro interne sont des nombres entiers !"),
                           QStringLiteral("The bounds of a list by inside number must be whole numbers !")),
                      platform::ui::Icon::Critical, platform::ui::Buttons::Ok, core::TitreMessages);
    return;
  }
  int n = 0;
  core::OuvrirListeNumerosInternes(debut, fin, n);
  if (n == 0) {
    SelectionVide();
    return;
  }
  ImprimerDocuments(n, FrEn(QStringLiteral("Liste par numéro interne"), QStringLiteral("List by inside number")));
}

// Only this list sets both page line counters to 2 before starting the run.
void ImprimerListeSelection(const QString&, const QString&) {
  LignesPage = 2;
  LignesEcran = 2;
  // The count includes removed entries. With 5 added and 1 removed, the loop runs over 5 entries,
  // the gauge goes to 5, and 4 documents print.
  const long long n = NbNumerosChoisis;
  if (n == 0) {
    SelectionVide();
    return;
  }
  Commencer(n, FrEn(QStringLiteral("Liste de documents"), QStringLiteral("Documents List")));
  for (NoEntree = DebutListe; NoEntree <= FinListe; ++NoEntree) {
    AvancerJauge(NoEntree);
    // The entry number indexes the array directly, from 1. A removed entry holds "0", which Val
    // turns into 0.
    core::NoLivreCourant = core::Val(ListeNumerosChoisis[std::size_t(NoEntree)]);
    if (core::NoLivreCourant == 0) continue;  // removed from the pick list
    // A pick deleted since is passed over.
    if (!LireDocument()) continue;
    if (!Compter()) return;
    ImprimerNoticeListe();
  }
  TerminerListe();
}

}  // namespace printing
