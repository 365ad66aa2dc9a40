#pragma once
// Lines of an authority file browsed between two bounds: the range openers leave the
// headings in ResultatC in key order, and these fillers turn its first `count` rows into
// ListeAffichage lines (from 1), one per heading that makes a line.
//
// `numeros[k]` is the heading number behind line k (the accepted heading's for a rejected
// form), so a picked line is consulted by number rather than found again from its text.

#include <QString>
#include <vector>

namespace search {

// An accepted author: the name on 70 characters followed by its role code as character 71.
// A rejected form: the form on 30, " ( Voir " (English "  ( See "), the first 30 characters
// of the accepted heading its first link names, " )     " and that heading's number on 10.
// A form without a link to an existing heading gives no line. `count` returns the number of
// lines made (also the return value); the lines stop at the list's capacity and say so.
int ChargerTableauAuteursRenvois(int& count, std::vector<long long>& numeros);
// The same for subjects; an accepted subject is its heading on 70 characters.
int ChargerTableauMatieresRenvois(int& count, std::vector<long long>& numeros);
// Each series (publisher) on 70 characters, row after row.
int ChargerTableauCollections(int& count, std::vector<long long>& numeros);
int ChargerTableauEditeurs(int& count, std::vector<long long>& numeros);

}  // namespace search
