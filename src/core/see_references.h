#pragma once
// See-references: a rejected author (subject) form is a heading row of its own, marked
// "R", tied to its accepted heading by a `cllar` (`cllmr`) row. Creation of rejected forms,
// the lists of forms that point to a heading, and the display lines of a heading search in
// which a rejected form shows " ( Voir " (English "  ( See ") and its accepted heading.

#include <QString>
#include <array>

#include "core/headings.h"

namespace core {

inline constexpr int kCapaciteRenvois = 2000;
inline constexpr int kCapaciteNoLivresCritere = 2000;

inline long long NoRenvoiTrouve = 0;  // accepted heading found by the last ChercherRenvoisVers...
// Rejected forms pointing to a heading: the form as stored, then its number right-aligned
// in 10 characters; entries from 1.
inline std::array<QString, kCapaciteRenvois + 1> RenvoisVersAuteur;
inline std::array<QString, kCapaciteRenvois + 1> RenvoisVersMatiere;
// The heading number behind each display line of the last author or subject list (the
// accepted heading's for a rejected form), and the document numbers of one criterion line
// of the multi-criteria search; entries from 1.
inline std::array<QString, kCapaciteNoLivresCritere + 1> ListeNoLivresCritere;

// Adds the link of a rejected form to its accepted heading.
void CreerLienRenvoiAuteur(long long noRenvoi, long long noDestination);
void CreerLienRenvoiMatiere(long long noRenvoi, long long noDestination);

// Files the rejected form in AuteurCourant, AuteurCompCourant, CodauteurCourant,
// CodeARCourant ("R") as a see-reference to accepted heading IndiceTravail: the form's row
// is found by key, role and text, or created. NouveauNumero := the form's number (returned).
long long CreerAuteurRenvoi();
// The same for subjects (MatiereCourante, MatCompCourant, CodeMRCourant).
long long CreerMatiereRenvoi();

// The accepted heading whose key starts like the key of `texte` (NoRenvoiTrouve) and the
// rejected forms that point to it, in RenvoisVersAuteur / RenvoisVersMatiere. Returns the
// number of forms (also in `count`); 0 when no accepted heading matches.
int ChercherRenvoisVersAuteur(QString texte, int& count);
int ChercherRenvoisVersMatiere(QString texte, int& count);

// Display lines of the last author (subject) search in ResultatA: an accepted heading on 70
// characters (plus its role code for authors), a rejected form on 30 followed by " ( Voir ",
// the first 30 characters of its accepted heading, " )     " and that heading's number in
// 10. Forms without a link give no line. Lines are numbered from 1 without gaps, with the
// heading number of each in ListeNoLivresCritere, so they stop at that list's capacity.
// Returns the number of lines (also in IndiceTravail).
int RemplirListeAuteursRenvois(int count);
int RemplirListeMatieresRenvois(int count);

// True for such a display line of a rejected form: " ( Voir " or "  ( See " from its 31st
// character, whichever edition wrote the list.
bool EstLigneRenvoi(const QString& ligne);

}  // namespace core
