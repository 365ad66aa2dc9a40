#pragma once
// Completion lines of the search values, shared by the simple and the multi-criteria
// search. The widths are those the exact-match routines compare, so a picked line finds
// its heading.

#include <QStringList>
#include <QVariantList>

namespace search {

struct LignesCompletion {
  QStringList lignes;
  // The heading number behind each line: the accepted heading's for a see-reference line.
  QVariantList numeros;
};

// Authors whose key starts with the trimmed `cle`: the name on 50 characters, three blanks
// and the role label; a rejected form as its see-reference line.
LignesCompletion LignesAuteurs(const QString& cle);
// Subjects: the heading on 70 characters, or the see-reference line.
LignesCompletion LignesMatieres(const QString& cle);
// Publishers and series: the name on 70 characters.
QStringList LignesEditeurs(const QString& cle);
QStringList LignesCollections(const QString& cle);
// Book (audiovisual) Dewey entries whose code starts with `cle` (is `cle` when it has 9
// characters), in the Dewey format, each with its entry number.
LignesCompletion LignesDewey(bool livre, const QString& cle);

}  // namespace search
