#pragma once
// See-reference requests: what the document editor's request screen records for the
// document's authors and subjects (applied by the document save), and the working slots of
// the maintenance screen and of the index rebuild (line 1 of each table).
//
// Entry layout, one text per slot:
//   positions 1-70   the see-from text, blank-padded to 70
//   positions 71-80  blanks in a new request; for a see-reference read from the database,
//                    the see-from heading's internal number right-aligned in 10
//   position 81      the action: "C" create, "S" delete; absent or any other character:
//                    no action (a stored see-reference as read has no 81st character)
// An empty entry is an unused slot. Entries of a line are kept contiguous from slot 1.

#include <QString>
#include <array>
#include <functional>

namespace authorities {

inline constexpr int kNbLignesAuteurs = 5;
inline constexpr int kNbLignesMatieres = 4;
inline constexpr int kNbRenvoisParLigne = 10;
inline constexpr int kLongueurTexteRenvoi = 70;   // positions 1-70
inline constexpr int kLongueurNumeroRenvoi = 10;  // positions 71-80
inline constexpr int kPositionActionRenvoi = 81;

// RenvoisAuteurs[line][slot]: 5 author lines of 10 slots; RenvoisMatieres[line][slot]:
// 4 subject lines of 10 slots; both indexed from 1. RenvoiAuteurDemande[line] and
// RenvoiMatiereDemande[line] are "1" once the request screen has read the stored
// see-references of that line, "0" otherwise. The editor's load empties the tables and
// sets every flag to "0".
inline std::array<std::array<QString, kNbRenvoisParLigne + 1>, kNbLignesAuteurs + 1> RenvoisAuteurs;
inline std::array<std::array<QString, kNbRenvoisParLigne + 1>, kNbLignesMatieres + 1> RenvoisMatieres;
inline std::array<QString, kNbLignesAuteurs + 1> RenvoiAuteurDemande;
inline std::array<QString, kNbLignesMatieres + 1> RenvoiMatiereDemande;

// Text of the editor's author box n (1 to 5) and subject box n (1 to 4), which the request
// screen lists. The editor installs them before it opens that screen: this library lies
// below the editor and cannot name its screens.
inline std::function<QString(int ligne)> TexteAuteurEditeur;
inline std::function<QString(int ligne)> TexteMatiereEditeur;

// A new request: the text blank-padded (or cut) to 70, ten blanks, "C".
QString EntreeDemandeRenvoi(const QString& texte);
// A stored see-reference as read: the text blank-padded (or cut) to 70, then the see-from
// heading's number right-aligned in 10 (80 characters, no action).
QString EntreeRenvoiExistant(const QString& texte, long long numero);
// The same entry with its deletion requested: its first 80 characters, blank-padded, "S".
QString EntreeRenvoiASupprimer(const QString& entree);

// Positions 1-70, blank-padded to 70.
QString TexteEntreeRenvoi(const QString& entree);
// Position 81, or a blank when the entry is shorter.
QChar ActionEntreeRenvoi(const QString& entree);
// The number in positions 71-80; 0 when they are blank (a new request).
long long NumeroEntreeRenvoi(const QString& entree);

}  // namespace authorities
