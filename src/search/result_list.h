#pragma once
// Filling the result list. Each fill routine walks the rows a search left in a scratch
// result, reads each document, applies the media and audience filter, stores the numbers
// it keeps in ListeNoLivres and adds their lines to the list screen (loaded afresh by
// NouvelleListe). The progress window's bar follows the rows.

#include <QString>
#include <vector>

#include "shell/patiencefrm.h"

namespace search {

class ListeHomonymes;
struct LigneTitre;

// Marker of a title-index entry on a list line.
inline const QString kMarqueTitre = QStringLiteral("      ");
inline const QString kMarqueSousTitre1 = QStringLiteral(" S/T1 ");
inline const QString kMarqueSousTitre2 = QStringLiteral(" S/T2 ");
inline const QString kMarqueAutreTitre = QStringLiteral("  A   ");

// One list line from the stored texts: medium, blank, section, blank, the first 35
// characters of the title, the marker, the first 25 of the author, then the class code (or
// the first 3 characters of the Dewey number, or three blanks). Texts are cut, never padded.
QString LigneListeTrouves(const QString& support, const QString& section, const QString& titre,
                          const QString& marque, const QString& auteur, const QString& codegenre,
                          const QString& dewey);

// Unloads the list of the previous search and loads an empty one, not shown, with its
// title. Returns it.
ListeHomonymes* NouvelleListe(const QString& titre);

// The fill routines: over `count` rows of ResultatA, link-table rows (`no_livre`) and rows
// of Livre itself; over the rows a title search read (with one row the number is kept but
// no line is added, since the caller opens that document). A row whose document no longer
// exists is skipped. The list stops at its capacity and says so. Each returns the number of
// documents listed (also in IndiceTravail).
int RemplirListeTrouvesLiens(int count);
// The same over documents given by number, in their order (as RemplirListeTrouvesLiens).
int RemplirListeDocuments(const std::vector<long long>& numeros);
int RemplirListeTitres(const std::vector<LigneTitre>& titres);
int RemplirListeTrouvesLivres(int count);
// Adds the line of document NoLivreCourant to the list, unfiltered, storing no number.
// False when the document no longer exists (no line added).
bool AjouterLigneListeTrouves();

// Progress window of a list being formatted: "Mise en forme de la liste : n trouvés",
// bar from 0 to n; the window goes when the outermost progress guard ends, however the
// fill ends.
class PatienceListe {
 public:
  explicit PatienceListe(int count);

 private:
  shell::Patience patience_;
};

}  // namespace search
