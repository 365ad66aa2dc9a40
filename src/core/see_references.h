#pragma once
// See-references: a rejected author (subject) form is a heading row of its own, marked
// "R", tied to its accepted heading by a `cllar` (`cllmr`) row. Creation of rejected forms
// and the display lines of a heading search in which a rejected form shows " ( Voir "
// (English "  ( See ") and its accepted heading.

#include <QString>
#include <array>

#include "core/headings.h"

namespace core {

inline constexpr int kCapaciteNoLivresCritere = 2000;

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
