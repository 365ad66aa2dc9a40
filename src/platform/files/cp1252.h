#pragma once
// Windows-1252: the byte encoding of the exchange, export and recall files.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>

namespace platform::files {

// The character of a Windows-1252 code. The five codes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the C1 control of the same number, so every byte
// reads back as the byte it was.
QChar cp1252Char(std::uint8_t code);

// The Windows-1252 code of a character, -1 when the code page has none.
int cp1252Code(QChar c);

// The text as Windows-1252 bytes, one byte per character. A character the code page holds in
// another form is written in that form: Unicode's spaces as the blank, its no-break ones (figure,
// narrow) as the no-break space 0xA0, the modifier letter apostrophe ʼ as ’, the hyphens U+2010
// and U+2011 as "-". Any other character with no code (outside the code page, or a lone half of
// a surrogate pair) is written as "?".
QByteArray toCp1252(QStringView text);

// What toCp1252BaseLetters could not write as the character itself.
struct Cp1252Replacements {
  qsizetype baseLetters = 0;    // written as their base letter, or a mark dropped after its letter
  qsizetype questionMarks = 0;  // written as "?"
  qsizetype total() const { return baseLetters + questionMarks; }
  Cp1252Replacements& operator+=(const Cp1252Replacements& o) {
    baseLetters += o.baseLetters;
    questionMarks += o.questionMarks;
    return *this;
  }
};

// The text as Windows-1252 bytes for a file another catalogue or program reads, where a "?"
// would lose a letter and file it under a heading of its own. The text is composed first
// (e + combining acute is é); a space, ʼ or a hyphen goes out as toCp1252 writes it, an invisible
// character (direction mark, zero-width space) not at all; a letter the code page lacks is
// written as its base letter:
// the first character of its canonical decomposition, followed down until the code page has
// it (č c, ş s, ǘ ü), or for the letters with a stroke or bar that have no decomposition their
// letter (đ d, ł l, ħ h, ŧ t, ı i, ĳ ij...); a combining mark that stays after a letter is
// dropped; anything else is "?". The bytes may be more or fewer than the characters. With a
// `limit` of 0 or more, no more bytes than that are written (a field's width), and only what
// was written counts. What was replaced is added to `replaced`.
QByteArray toCp1252BaseLetters(QStringView text, Cp1252Replacements& replaced, qsizetype limit = -1);

// Windows-1252 bytes as text, one character per byte.
QString fromCp1252(QByteArrayView bytes);

}  // namespace platform::files
