/*
 * Writes the recall of late loans: ImprimerRelances reads every member in name-key order, opens
 * each member's loans and computes each loan's due date. Each loan due before the run's start goes
 * to a SortieRelances output. The output gets controlePage before the member heading and before
 * each loan, and gets the member heading only once, just before that member's first late loan.
 * There are four outputs: a list on the preview or printer, workbook rows, one letter per member,
 * and delimited Windows-1252 text. The list keeps its page state in printing::LignesPage and
 * printing::NoPage, the letters count pages in printing::NoPage, and the workbook keeps its row in
 * NoLigneFichier. Nothing here resets these values, so each output starts from whatever values
 * they hold.
 */
#include "circulation/recalls.h"

#include <QLocale>

#include "circulation/lexoj21g.h"
#include "circulation/status.h"
#include "core/documents.h"
#include "core/due_date.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/clock/clock.h"
#include "platform/files/cp1252.h"
#include "platform/ui/screens.h"
#include "printing/frame.h"
#include "printing/state.h"

namespace circulation {

using core::FrEn;
using core::Recordset;
using core::Trim;

namespace {

const QChar CR(u'\r');
const QChar LF(u'\n');
const QChar TAB(u'\t');

// The column name is given as UTF-8 because several names carry accented letters, such as
// "Prénomadher".
QString champ(const Recordset& r, const char* nom) { return r.str(QString::fromUtf8(nom)); }

// The base font size from the TaillePolice setting; headings add 2 or 4 points to it.
double taille() { return double(core::Val(printing::TaillePolice)); }

// Eight tabs indent the address block and the date of a letter.
QString tabulations() { return QString(8, TAB); }

}  // namespace

// The year always has two digits; only the order of day and month depends on the language.
QString FormaterDateRelance(const QDateTime& d) {
  return d.date().toString(core::Francais() ? QStringLiteral("dd/MM/yy") : QStringLiteral("MM/dd/yy"));
}

// ---- The list on the preview or on paper.

void ListeRelances::controlePage() {
  // The check runs before writing, so a page can pass 60 lines by the member heading or a wrapped
  // loan written after the last check.
  if (printing::LignesPage <= 60) return;
  printing::LignesPage = 0;
  entete();
}

// NoPage is raised first so the header shows the new page's number, and on paper only pages after
// the first call NewPage; the 4 lines are counted on both media.
void ListeRelances::entete() {
  ++printing::NoPage;
  const QString titre = FrEn(QStringLiteral("Relances"), QStringLiteral("Recall"));
  const QDate jour = platform::clock::today();
  const QString date = FrEn(QStringLiteral("Imprimé le ") + jour.toString(QStringLiteral("dd/MM/yyyy")),
                            QStringLiteral("Printed the ") + jour.toString(QStringLiteral("MM/dd/yyyy"))) +
                       QStringLiteral("     Page ") + core::Str(printing::NoPage);
  s_.FontName = printing::NomPolice;
  if (ecran_) {
    s_.FontBold = true;
    s_.FontSize = taille() + 4;
    // The title is centred, and qMax keeps a title wider than the surface at the left edge: on a
    // width of 1000 a title 200 wide starts at 400.
    s_.CurrentX = qMax(0.0, s_.ScaleWidth() / 2 - s_.TextWidth(titre) / 2);
    s_.Print(titre);
    s_.FontBold = false;
    s_.FontSize = taille();
    s_.CurrentX = qMax(0.0, s_.ScaleWidth() - s_.TextWidth(date));
    s_.Print(date);
  } else {
    if (printing::NoPage != 1) s_.NewPage();
    s_.Print();
    s_.FontBold = true;
    s_.FontSize = taille() + 2;
    // On paper the width of 20 spaces is added before centring, which moves the title left by half
    // of it; the date below stays 30 spaces' width from the right edge.
    s_.CurrentX = qMax(0.0, s_.ScaleWidth() / 2 - s_.TextWidth(titre + core::Space(20)) / 2);
    s_.Print(titre);
    s_.Print();
    s_.FontBold = false;
    s_.FontSize = taille();
    s_.CurrentX = qMax(0.0, s_.ScaleWidth() - s_.TextWidth(date + core::Space(30)));
    s_.Print(date);
    s_.Print(core::Space(2));
  }
  printing::LignesPage += 4;
}

// The blank line before and after the name add 2 to the lines the name itself took.
void ListeRelances::adherent(const Recordset& m) {
  s_.FontName = printing::NomPolice;
  s_.FontBold = true;
  s_.FontSize = taille() + 2;
  s_.Print();
  const int n = ligne(Trim(champ(m, "Prénomadher")) + core::Space(2) + Trim(champ(m, "NomAdher")));
  s_.Print();
  s_.FontBold = false;
  printing::LignesPage += 2 + n;
}

int ListeRelances::ligne(const QString& texte) {
  // A line too wide goes on below; on paper a page it runs onto gets the list's heading.
  if (ecran_) return printing::ImprimerLignes(s_, texte);
  return printing::ImprimerLignes(s_, texte, [this] {
    printing::LignesPage = 0;
    entete();
  });
}

void ListeRelances::pret(const Recordset& l, const QString& retour) {
  s_.FontName = printing::NomPolice;
  s_.FontBold = false;
  s_.FontSize = taille();
  // The fields go in this order: medium, section, due date, title and author; the count grows by
  // the lines the text wrapped onto.
  printing::LignesPage += ligne(champ(l, "support") + QLatin1Char(' ') + champ(l, "Section") + QLatin1Char(' ') +
                                retour + QLatin1Char(' ') + Trim(champ(l, "titre")) +
                                FrEn(QStringLiteral("   de "), QStringLiteral("   By ")) + Trim(champ(l, "Auteur1")));
}

// ---- Workbook.

namespace {

// The row number is raised before writing, so from 0 the first row written is 1. Columns are
// 1-based, and a blank value leaves its cell empty without moving the values after it.
void ligneClasseur(platform::office::Output& o, const QStringList& valeurs) {
  ++NoLigneFichier;
  // A cell holds the value without the blanks that pad it in its column.
  for (int c = 0; c < valeurs.size(); ++c)
    if (!core::isBlank(valeurs[c])) o.putCell(int(NoLigneFichier), c + 1, Trim(valeurs[c]));
}

}  // namespace

// Member rows and loan rows share the same columns with different meanings, as each row is written
// in its own field order.
void ClasseurRelances::adherent(const Recordset& m) {
  ligneClasseur(o_, {champ(m, "NomAdher"), champ(m, "Prénomadher"), champ(m, "Typadher"), champ(m, "Adresse1"),
                     champ(m, "Adresse2"), champ(m, "CodePostal"), champ(m, "Ville"), champ(m, "NomRespon"),
                     champ(m, "Ecole_classe")});
}

void ClasseurRelances::pret(const Recordset& l, const QString& retour) {
  ligneClasseur(o_, {champ(l, "support"), champ(l, "Section"), retour, champ(l, "titre"), champ(l, "Auteur1"),
                     champ(l, "codbarre")});
}

// ---- Letters.

void LettresRelances::adherent(const Recordset& m) {
  // Each member's letter starts on a page of its own.
  if (++printing::NoPage > 1) texte_ += QChar(u'\f');
  const QString t = tabulations();
  // The five empty lines push the address block down the page.
  texte_ += QString(5, CR);
  texte_ += t + Trim(champ(m, "Prénomadher")) + core::Space(2) + Trim(champ(m, "NomAdher")) + CR;
  texte_ += t + Trim(champ(m, "Adresse1")) + CR;
  texte_ += t + Trim(champ(m, "Adresse2")) + CR;
  texte_ += t + Trim(champ(m, "CodePostal")) + QLatin1Char(' ') + Trim(champ(m, "Ville")) + LF + CR;
  // Each put sends the whole text built so far, the earlier letters included.
  o_.putText(texte_);

  // Stored texts are blank-padded, so a blank one still counts as given here.
  const QString type = champ(m, "Typadher");
  const QString responsable = champ(m, "NomRespon");
  const QString classe = champ(m, "Ecole_classe");
  // Only type "C" adds the person in charge, and type "J" adds the class and then the person in
  // charge.
  if (type == QLatin1String("C") && !responsable.isEmpty()) texte_ += CR + t + Trim(responsable);
  if (type == QLatin1String("J")) {
    if (!classe.isEmpty()) texte_ += CR + t + Trim(classe);
    if (!responsable.isEmpty()) texte_ += t + Trim(responsable);
  }

  // Three empty lines, then the date, the subject line, the greeting and the body follow in the
  // chosen language.
  texte_ += QString(3, CR);
  const QDate jour = platform::clock::today();
  if (core::Francais()) {
    texte_ += t + QStringLiteral("Le ") + jour.toString(QStringLiteral("dd/MM/yy")) + QString(3, CR);
    texte_ += QStringLiteral("Objet : Retard") + CR + CR;
    texte_ += QStringLiteral("Madame, Monsieur") + CR;
    texte_ += CR + QStringLiteral("Nous vous informons que vous auriez du rendre les documents suivants que vous "
                                  "aviez emprunté,");
    texte_ += CR + QStringLiteral("et nous vous remercions d'y remédier le plus rapidement possible : ") + CR;
  } else {
    // The English locale gives the English month name whatever the system's language.
    texte_ += t + QLocale(QLocale::English).toString(jour, QStringLiteral("MMMM/dd/yy")) + QString(3, CR);
    texte_ += QStringLiteral("Object : Recall") + CR + CR;
    texte_ += QStringLiteral("Sir,") + CR;
    texte_ += CR + QStringLiteral("We inform you that the following loaned documents might have been returned, and "
                                  "we thank you ");
    texte_ += CR + QStringLiteral("to remedy to that situation as soon as possible : ") + CR;
  }
  o_.putText(texte_);
}

// A letter does not show the due date, only the title, the author and, when present, the barcode.
void LettresRelances::pret(const Recordset& l, const QString&) {
  texte_ += CR + Trim(champ(l, "titre")) + CR + QStringLiteral("de ") + Trim(champ(l, "Auteur1")) + QLatin1Char(' ');
  const QString code = champ(l, "codbarre");
  // A blank barcode is left out together with its "(No : …)" wrapper.
  if (!core::isBlank(code)) texte_ += QStringLiteral("(No : ") + Trim(code) + QLatin1Char(')') + CR;
  o_.putText(texte_);
}

// ---- Text file.

TexteRelances::TexteRelances(const QString& separateur)
    : sep_(separateur == QLatin1String("Tab") ? QString(TAB) : separateur) {}

// Each line is appended as Windows-1252 bytes and ended by CR LF, so the file's line endings do
// not depend on the platform.
void TexteRelances::ligne(const QString& texte) {
  // A member's name keeps its letters as base letters rather than "?", as in the other exports.
  platform::files::Cp1252Replacements remplaces;
  octets_ += platform::files::toCp1252BaseLetters(texte, remplaces);
  octets_ += "\r\n";
}

void TexteRelances::adherent(const Recordset& m) {
  // Each member field is followed by the separator: the eight fields give eight separators, the
  // last one at the line's end.
  QString l = Trim(champ(m, "Prénomadher")) + sep_ + Trim(champ(m, "NomAdher")) + sep_;
  for (const char* nom : {"Adresse1", "Adresse2", "CodePostal", "Ville", "NomRespon", "Ecole_classe"})
    l += Trim(champ(m, nom)) + sep_;
  ligne(l);
}

void TexteRelances::pret(const Recordset& l, const QString& retour) {
  // The six loan fields are joined, so five separators appear and none ends the line.
  ligne(QStringList{Trim(champ(l, "support")), Trim(champ(l, "Section")), retour, Trim(champ(l, "titre")),
                    Trim(champ(l, "Auteur1")), Trim(champ(l, "codbarre"))}
            .join(sep_));
}

// ---- The run.

long long ImprimerRelances(SortieRelances& sortie, QProgressBar* jauge) {
  // The clock is read once, so every loan of the run is compared with the same instant.
  const QDateTime maintenant = platform::clock::now();
  Recordset membres = core::db().select(QStringLiteral("adher"), {}, {}, QStringLiteral("\"NomAdherComp\""),
                                              Recordset::Mode::Snapshot);
  const int nombre = membres.count();
  if (jauge) {
    // The range starts at 1 and is at least 1..1, so an empty member table still gives a valid
    // gauge.
    jauge->setRange(1, qMax(1, nombre));
    jauge->setValue(1);
  }
  long long retards = 0;
  for (int i = 0; i < nombre; ++i) {
    membres.moveTo(i);
    if (jauge) jauge->setValue(i + 1);
    int count = 0;
    // OuvrirPretsAdherent sets count and leaves the member's loans in core::ResultatB, where the
    // next line takes them.
    OuvrirPretsAdherent(membres.field(QStringLiteral("no_int_adher")).toLongLong(), count);
    Recordset prets = core::ResultatB;
    bool entete = false;
    for (int k = 0; k < count; ++k) {
      prets.moveTo(k);
      // Setting NoLivreCourant makes LireFicheLivre read this document into LivreCourant, which is
      // what pret later receives.
      core::NoLivreCourant = prets.field(QStringLiteral("no_livre")).toLongLong();
      // A loan left behind by a deleted document, or on a document with no loan date, has
      // no due date: it is not recalled.
      if (core::LireFicheLivre() == 0) continue;
      QDateTime datePret, retour;
      // Both dates are computed for the current document.
      core::CalculerDateRetour(datePret, retour);
      // An invalid due date is skipped, and only a due date strictly before now counts, so a loan
      // due at this very instant is not late.
      if (!retour.isValid() || !(maintenant > retour)) continue;
      // The flag makes a member with no late loan get no heading at all.
      if (!entete) {
        sortie.controlePage();
        sortie.adherent(membres);
        entete = true;
      }
      sortie.controlePage();
      sortie.pret(core::LivreCourant, FormaterDateRelance(retour));
      ++retards;
    }
  }
  return retards;
}

void InstallerRelances() {
  // The hook set here makes the recall screen Lexoj21G open again as a modal screen.
  printing::AfficherRelances = [] { platform::ui::Screens::showModal<Lexoj21G>(); };
}

}  // namespace circulation
