#pragma once
// The comparison key of headings, titles and names: folded, upper-cased, leading article
// dropped for titles, cut or padded, numbers zero-padded so 9 sorts before 14. Folding takes
// every Latin letter to its base letter (É, À, á give E, A, A) and writes out the letters
// that have none (Œ, Æ, ß, Þ give OE, AE, SS, TH; Ø, Đ, Ð, Ł give O, D, D, L), so a title typed
// with plain letters finds it and sorts among the plain letters. The apostrophe, typed or
// typographic (’ ‘ ʼ), and every Unicode space (no-break, narrow no-break, thin ...) are a blank,
// so what a keyboard types finds what a publisher's record prints. Invisible characters
// (direction marks, zero-width spaces, the soft hyphen) count for nothing, so a pasted mark
// makes no second key.
// A title beginning with À keeps its "A": the preposition is not the article. The marks that
// open a title (« “ ‘ ( [ ¿ ¡ …) are no part of its key: it files by its first word.

#include <QString>
#include <QStringList>

namespace core {

// The version of the keys this routine makes. A catalogue records the version of its stored
// keys as the database's user_version (the empty database ships with this one); a catalogue
// with an older version has its keys made again at its first open.
inline constexpr int kVersionCles = 4;

// maxLen: 0 no padding and no cut; -1 no cut and no number padding; n > 0 exactly n
// characters, blank-padded or cut. mode: 0 headings and names, 1 titles (leading article
// dropped), 2 codes such as Dewey numbers (no number padding). A leading number of one to
// four digits becomes five digits; with maxLen 20 or more so do the numbers from the sixth
// character on. The cut to length comes after the fold, so a ligature may push a character
// out. Runs inside every look-up: plain ASCII costs one table read per character.
void CalculerComp(QString source, QString& dest, int maxLen, int mode);
// The same, returning the key.
QString CalculerComp(const QString& source, int maxLen, int mode);

// The trimmed title keys (mode 1, `maxLen`) a text typed as a title's beginning looks up:
// its key, and when the text begins with an article, its key with the article kept as well,
// so "a rebours" finds "À rebours" (keyed "A REBOURS") beside the titles keyed "REBOURS".
// A text whose first word is "à" looks up its key without that word too, as "a" does: "à la
// belle" finds "A la belle étoile" (keyed "LA BELLE ETOILE") beside "À la belle...".
QStringList ClesDebutTitre(const QString& saisie, int maxLen);

// The letters of the automatic call number: the first three characters of the text's
// comparison key (the editor's proposal and the notices' call number alike), its blanks (the
// apostrophes among them) and punctuation passed over ("La Fontaine" gives "LAF", "D'Ormesson"
// "DOR", "Py, Colette" "PYC", "Guðmundsson" "GUD"), blank-padded to 3.
QString LettresCote(const QString& source);

}  // namespace core
