#pragma once
// The frame every list run follows: the output chosen in the print dialog, the progress
// gauge, the page header, the printer's line writer, the counted lines with the page check
// on paper and the pause on the preview, the document entry and its free text.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/print/surface.h"

namespace printing {

// ---- The options of the run, read from the print dialog.
bool SortieEcran();        // the preview (Ecran ticked), else the printer
bool ListeStandard();      // Listestd ticked
bool ListeEtiquettes();    // Etiquettes ticked
bool TexteLibreDemande();  // TxtLibre ticked
// The surface of the run: the preview's or the printer's (error when no printer is set).
platform::print::Surface& Sortie();

// Gauge1's range, and its value on a printer run, repainted at once.
void PreparerJauge(int minimum, int maximum);
void AvancerJauge(long long valeur);

// Preview output: shows the preview, hiding the dialog and clearing the preview first
// unless told not to.
void MontrerApercu(bool cacherDialogue = true, bool effacer = true);
// The page header of a new page: NoPage + 1, then ImprimerEntetePage from the bare title
// (kept for the headers of the pages that follow).
void NouvelleEntete(const QString& titre);
void NouvelleEntete();
// Printer check: on the printer, in a standard list (in any list when `touteListe`: the
// authority lists), when LignesPage exceeds `seuil`, a page header and LignesPage := 0.
void ControleImprimante(long long seuil, bool touteListe = false);
// Preview check: on the preview, when LignesEcran exceeds 25, asks whether to go on. No
// shows the dialog, unloads the preview and returns false: the run ends. Yes clears the
// preview for a new screen page, with no header.
bool ControleEcran(const QString& questionAnglaise = QStringLiteral("Do you want to continue the list ?"));
// End of the run: the printer's end of job; the preview shows its last page.
void TerminerListe();

// ---- Routines of the lists.
// Page header: the title in LigneListe with the bounds as typed appended (written back),
// the date line and the page number, on the preview or the printer.
void ImprimerEntetePage();
// Prints LigneImpression on the output of the run within the page width: what does not fit
// goes on in further lines, indented (ImprimerLignes). A further line on paper that needs a
// new page gets the page header when the run prints headers. Further lines are counted on
// the output's line counter.
void ImprimerLigne();
// Cuts a text into lines narrower than `largeur` (the first) and `largeurSuite` (the
// others): each line ends before a blank, the blanks at a cut are dropped, and a word wider
// than a line is cut between its characters. Nothing of the text is lost. A tied blank
// (kBlancLie) is measured and printed as a blank, but no line ends at it.
QStringList CouperTexte(platform::print::Surface& s, const QString& texte, double largeur, double largeurSuite);
// The blank that holds a piece of a line together (an identifier, a storage place, a Dewey
// number): an internal character, never stored, that only the line writer sees.
inline constexpr QChar kBlancLie{0xFDD0};
// `piece` with its blanks tied: the line writer moves it whole to the next line.
QString LierBlancs(const QString& piece);
// Continuation lines of a text too wide for the page start this far in, in twips.
inline constexpr double kRetraitSuite = 567;
// Prints a text on `s` from its CurrentX within the printable width, its further lines at
// kRetraitSuite. Before a line that would pass the bottom of the page, `nouvellePage` (when
// given) starts the next page with its header in place of the surface's bare new page; the
// font in use is kept across it. Returns the number of lines printed.
int ImprimerLignes(platform::print::Surface& s, const QString& texte, const std::function<void()>& nouvellePage = {});
// The current document's free text, a paragraph a line through the line writer (a long
// one goes on in further lines), the lines counted on its output.
void ImprimerTexteLibre();
// The current document LivreCourant as a list entry (or its card when labels are chosen),
// then its free text when asked.
void ImprimerNoticeListe();
// Opens document NoLivreCourant read-only as LivreCourant: its title, first author, the
// rows found (0: it no longer exists) and the filter's verdict (1 excluded, 0 kept).
int LireLigneDocument(QString& titre, QString& auteur, int& count, int& exclu);
// Reads document NoLivreCourant; false when it no longer exists or the filter leaves it out.
// Outside label sheets only the columns a list entry prints are read (see Champ); a card
// gets the whole row in LivreCourant.
bool LireDocument();
// A column of the document last read by LireDocument or LireLigneDocument, by name.
QString Champ(const char* nom);
// An empty list: a beep and the message, in the interface's language.
void PasTrouve(const QString& fr, const QString& en);

// Pieces of the lines of a document entry, from LivreCourant.
// Each piece keeps its blanks tied (LierBlancs): a line is never cut inside it.
QString PieceLieu();      // "    (Local. " place ")", or nothing
QString PieceCodeBarre();  // "    (Ident. " code ")", or nothing
QString PieceDewey();      // "DEWEY : " and the number as 3.3 3, or nothing
// The detail line: three blanks, then each filled piece asked for.
struct PiecesDetail {
  bool collection = true;
  bool extensionCollection = false;  // the series followed by Ext_collec
  bool editeur = true;
  bool editeur2 = true;
  bool classe = true;
  bool dewey = true;
  bool classementFinal = false;  // "CLASSEMENT : " and the class, last, with no blanks after
};
QString LigneDetail(const PiecesDetail& pieces);

// The catalogue card of the current document (label sheets), in printing/cards.cpp.
void ImprimerFicheISBD();

}  // namespace printing
