#pragma once
// Small text rules shared by every subsystem. "Blank" is U+0020 only: QString::trimmed()
// also strips tabs and no-break spaces, so it is not the trim the program means.

#include <QString>
#include <initializer_list>

namespace core {

QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
// Widths count UTF-16 units, as QString::size() does. A cut never splits a character
// written as a surrogate pair: a pair that straddles the cut stays out whole.
// At most the first n units of `s`.
QString Left(const QString& s, int n);
QStringView Left(QStringView s, int n);  // the same cut, without a copy
// Cut to n units, or pad on the right with blanks up to n; a pair left out at the cut
// gives its place to a blank, so the result is always n wide.
QString Pad(const QString& s, int n);
// `s` cut into successive pieces of at most these widths, each piece starting where the
// previous one ended (so no character is lost between two pieces), each padded to its width
// and the pieces joined: the form of a text stored in several columns.
QString PadMorceaux(const QString& s, std::initializer_list<int> largeurs);
QString Space(int n);
// A number as the program shows it: a blank before a non-negative value (" 12", "-3").
QString Str(long long n);
// The leading number of a text (" 12ab" -> 12), 0 when there is none; fractions drop.
long long Val(const QString& s);
bool isBlank(const QString& s);  // empty or blanks only
// Whether `c` is one of the invisible characters that only steer how a text is shown or cut:
// direction marks and embeddings, zero-width spaces and joiners, the byte-order mark, the soft
// hyphen (Unicode's format characters).
bool CaractereInvisible(char32_t c);
// Whether `c` is one of Unicode's spaces (its category Zs): the blank, and the no-break, narrow
// no-break, figure, thin, em ... spaces that another system or a paste writes where a blank is meant.
bool EspaceUnicode(char32_t c);
// Text read from an imported file as the catalogue keeps it: a NUL stands for the blank that
// pads a fixed record; a tab, a line end or a space of Unicode's other than the blank, or a run
// of them with the blanks around it, is one blank between two words and nothing at either end; the other
// control characters and the invisible characters go. Two texts that look the same then file
// under one heading.
QString TexteImporte(const QString& s);

}  // namespace core
