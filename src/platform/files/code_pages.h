#pragma once
// The code pages that texts written by other programs come in: Windows, DOS and Mac code
// pages, single-byte and the four double-byte East Asian ones, read byte by byte, as the
// free-text reader meets \'hh escapes in an RTF file's code page or a font's character set.
//
// Windows-1252 is our own table (cp1252.h); the others come from Qt's converters.

#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace platform::files {

class CodePage {
 public:
  // The code page of that number; Windows-1252 for a number not in supportedCodePages().
  static const CodePage& byNumber(int number);

  int number() const { return number_; }
  // True for a double-byte code page when b starts a two-byte character.
  bool isLeadByte(std::uint8_t b) const { return lead_[b]; }
  // The character of one byte (a lead byte alone gives U+FFFD).
  QChar character(std::uint8_t b) const { return QChar(single_[b]); }
  // The character of a lead byte and the byte after it; a null QChar when the two make no
  // character (the second byte then stands on its own).
  QChar character(std::uint8_t lead, std::uint8_t trail) const;
  // Bytes as text, one character per byte or per two-byte character.
  QString decode(QByteArrayView bytes) const;

 private:
  CodePage(int number, const char* name, bool doubleByte);
  int number_;
  char16_t single_[256];
  bool lead_[256] = {};
  std::vector<char16_t> pairs_;  // double-byte: lead * 256 + trail; 0 when no character
};

// The numbers of the code pages read, ascending: 437, 737, 775, 850, 852, 855, 857, 860,
// 861, 862, 863, 864, 865, 866, 869, 874, 932, 936, 949, 950, 1250 to 1258, 10000 (Mac
// Roman), 10006, 10007, 10029, 20866 (KOI8-R), 21866 (KOI8-U), 28591 to 28599 and 28605
// (ISO 8859), each when Qt can convert it.
QList<int> supportedCodePages();

// The code page of an RTF font character set (\fcharset), or 0 when the set names none:
// 0 ANSI (the document's code page), 1 default, 2 symbol, and unknown values.
int codePageOfCharset(int charset);

}  // namespace platform::files
