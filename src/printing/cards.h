#pragma once
// Catalogue cards on label sheets: the sheet format the label-format screen sets (Lexoj31B)
// and the card printer, which places the current document's ISBD card at the next free
// position of the sheet.

#include <QString>
#include <QStringList>

#include "platform/print/surface.h"
#include "printing/frame.h"

namespace printing {

// The label format, in twips. It starts at the format screen's defaults (12 inches with 6
// labels down, 8.5 inches with 2 across, no margins, no heading, a break at the end of a
// sheet, subjects printed), so a run before the screen's first OK prints cards all the same.
inline double LongueurFeuille = 12 * 1440.0;
inline double LargeurFeuille = 8.5 * 1440.0;
inline long long NbEtiquettesLong = 6;  // labels down the sheet, at least 1
inline long long NbEtiquettesLarg = 2;  // labels across the sheet, at least 1
inline double MargeHaut = 0, MargeBas = 0, MargeGauche = 0, MargeDroite = 0;
inline QString LargeurImpression;                        // printed body width in cm, or blank
inline QString EnteteEtiquette = QStringLiteral("0");    // "0" no heading, "1" one card per author
inline QString SautFinPage = QStringLiteral("O");        // "O" a full sheet ends the job, "N" a new page
inline int ImpressionMatieres = 1;                       // 1: the subjects are printed

// A printed width as typed, in centimetres, with a point or a comma; false when it is no number.
bool LireLargeurImpression(const QString& texte, double& cm);

// Top left corner of card position n (1-based) of the sheet, across then down.
struct Origine {
  double x = 0;
  double y = 0;
};
Origine OrigineEtiquette(long long n);
// What a card at position n may use: its origin, and the right and bottom edges of its
// label within the printable area of `s`.
struct Cadre {
  Origine origine;
  double droite = 0;
  double bas = 0;
};
Cadre CadreEtiquette(long long n, const platform::print::Surface& s);
// The smallest font a card is shrunk to, in points, to keep within its label.
inline constexpr double kPlancherCarte = 6;

// Cuts a block into n lines narrower than `largeur` in the surface's current font, as the
// line writer cuts (CouperTexte): the rest of the block is dropped after line n, and lines
// left over are empty.
QStringList DecouperBloc(platform::print::Surface& s, const QString& texte, int n, double largeur);

}  // namespace printing
