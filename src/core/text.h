#pragma once
// Small text rules shared by every subsystem. "Blank" is U+0020 only: QString::trimmed()
// also strips tabs and no-break spaces, so it is not the trim the program means.

#include <QString>

namespace core {

QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
// Cut to n characters, or pad on the right with blanks up to n.
QString Pad(const QString& s, int n);
QString Space(int n);
// A number as the program shows it: a blank before a non-negative value (" 12", "-3").
QString Str(long long n);
// The leading number of a text (" 12ab" -> 12), 0 when there is none; fractions drop.
long long Val(const QString& s);
bool isBlank(const QString& s);  // empty or blanks only

}  // namespace core
