#include "platform/files/cp1252.h"

namespace platform::files {

namespace {

// Codes 0x80 to 0x9F, where Windows-1252 departs from Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char16_t charOf(std::uint8_t code) {
  return code >= 0x80 && code < 0xA0 ? kHigh[code - 0x80] : char16_t(code);
}

// The code of one UTF-16 unit, or -1 when the code page has none.
int codeOf(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

}  // namespace

QChar cp1252Char(std::uint8_t code) { return QChar(charOf(code)); }

int cp1252Code(QChar c) { return codeOf(c.unicode()); }

QByteArray toCp1252(QStringView text) {
  QByteArray out(text.size(), Qt::Uninitialized);
  char* o = out.data();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    const int code = codeOf(c);
    *o++ = code < 0 ? '?' : char(code);
    // A character beyond the BMP is one character, so one "?".
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) ++i;
  }
  out.truncate(o - out.constData());
  return out;
}

QString fromCp1252(QByteArrayView bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* o = out.data();
  for (char b : bytes) *o++ = QChar(charOf(std::uint8_t(b)));
  return out;
}

}  // namespace platform::files
