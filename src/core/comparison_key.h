#pragma once
// The comparison key of headings, titles and names: folded, upper-cased, leading article
// dropped for titles, cut or padded, numbers zero-padded so 9 sorts before 14.

#include <QString>

namespace core {

// maxLen: 0 no padding and no cut; -1 no cut and no number padding; n > 0 exactly n
// characters, blank-padded or cut. mode: 0 headings and names, 1 titles (leading article
// dropped), 2 codes such as Dewey numbers (no number padding). A leading number of one to
// four digits becomes five digits; with maxLen 20 or more so do the numbers from the sixth
// character on. Runs inside every look-up, so it allocates at most dest's own buffer.
void CalculerComp(QString source, QString& dest, int maxLen, int mode);
// The same, returning the key.
QString CalculerComp(const QString& source, int maxLen, int mode);

}  // namespace core
