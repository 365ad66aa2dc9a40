#include "platform/files/cp1252.h"

#include <algorithm>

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

// Letters with a stroke, a bar or no dot, which Unicode does not decompose, and the two
// ligatures of i and j: the letters they are written with.
struct Undecomposed {
  char16_t letter;
  const char* base;
};
constexpr Undecomposed kUndecomposed[] = {
    {0x0110, "D"}, {0x0111, "d"}, {0x0126, "H"}, {0x0127, "h"}, {0x0131, "i"}, {0x0132, "IJ"}, {0x0133, "ij"},
    {0x013F, "L"}, {0x0140, "l"}, {0x0141, "L"}, {0x0142, "l"}, {0x0166, "T"}, {0x0167, "t"}, {0x017F, "s"},
    {0x0180, "b"}, {0x0197, "I"}, {0x01B5, "Z"}, {0x01B6, "z"}, {0x01E4, "G"}, {0x01E5, "g"}, {0x0237, "j"},
    {0x023A, "A"}, {0x023B, "C"}, {0x023C, "c"}, {0x0243, "B"}, {0x0246, "E"}, {0x0247, "e"}, {0x0248, "J"},
    {0x0249, "j"}, {0x024C, "R"}, {0x024D, "r"}, {0x024E, "Y"}, {0x024F, "y"}, {0x0268, "i"}, {0x2C65, "a"},
};

const char* undecomposedBase(char32_t c) {
  for (const Undecomposed& l : kUndecomposed)
    if (l.letter == c) return l.base;
  return nullptr;
}

char32_t firstOf(const QString& s) {
  if (s.isEmpty()) return 0;
  if (s.size() > 1 && s[0].isHighSurrogate() && s[1].isLowSurrogate()) return QChar::surrogateToUcs4(s[0], s[1]);
  return s[0].unicode();
}

// The bytes of the base letter of `c`, a letter the code page lacks; empty when it has none.
QByteArray baseLetter(char32_t c) {
  char32_t d = c;
  for (int depth = 0; depth < 8; ++depth) {
    if (const char* b = undecomposedBase(d)) return QByteArray(b);
    if (QChar::decompositionTag(d) != QChar::Canonical) return {};
    d = firstOf(QChar::decomposition(d));
    if (!QChar::isLetter(d)) return {};
    if (const int code = d <= 0xFFFF ? codeOf(char16_t(d)) : -1; code >= 0) return QByteArray(1, char(code));
  }
  return {};
}

// A character the code page holds in another form: a no-break space of Unicode's (figure,
// narrow) is the code page's no-break space, any other of its spaces the blank; the modifier
// letter apostrophe of UTF-8 records is the typographic apostrophe; the two Unicode hyphens
// are the hyphen. -1 for any other character.
int equivalentCode(char32_t c) {
  switch (c) {
    case 0x2007:
    case 0x202F: return 0xA0;
    case 0x02BC: return 0x92;
    case 0x2010:
    case 0x2011: return '-';
    default: break;
  }
  return QChar::category(c) == QChar::Separator_Space ? ' ' : -1;
}

bool isMark(char32_t c) {
  const QChar::Category k = QChar::category(c);
  return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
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
    int code = codeOf(c);
    if (code < 0) code = equivalentCode(c);
    *o++ = code < 0 ? '?' : char(code);
    // A character beyond the BMP is one character, so one "?".
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) ++i;
  }
  out.truncate(o - out.constData());
  return out;
}

QByteArray toCp1252BaseLetters(QStringView text, Cp1252Replacements& replaced, qsizetype limit) {
  const qsizetype n = limit < 0 ? text.size() : std::min(text.size(), limit);
  {
    // Almost every text has a code for each of its characters.
    QByteArray out(n, Qt::Uninitialized);
    qsizetype i = 0;
    for (; i < n; ++i) {
      const int code = codeOf(text[i].unicode());
      if (code < 0) break;
      out[i] = char(code);
    }
    if (i == n) return out;
  }
  const QString t = text.toString().normalized(QString::NormalizationForm_C);
  QByteArray out;
  out.reserve(t.size());
  bool afterLetter = false;  // the last character written is a letter, itself or its base
  for (qsizetype i = 0; i < t.size() && (limit < 0 || out.size() < limit); ++i) {
    char32_t c = t[i].unicode();
    if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(t[i], t[i + 1]);
      ++i;
    }
    if (const int code = c <= 0xFFFF ? codeOf(char16_t(c)) : -1; code >= 0) {
      out += char(code);
      afterLetter = QChar::isLetter(c);
      continue;
    }
    if (const int code = equivalentCode(c); code >= 0) {
      out += char(code);
      afterLetter = false;
      continue;
    }
    // An invisible character (a direction mark, a zero-width space) is nothing on the page.
    if (QChar::category(c) == QChar::Other_Format) continue;
    if (isMark(c) && afterLetter) {
      ++replaced.baseLetters;
      continue;
    }
    const QByteArray base = QChar::isLetter(c) ? baseLetter(c) : QByteArray();
    if (base.isEmpty()) {
      out += '?';
      ++replaced.questionMarks;
      afterLetter = false;
    } else {
      out += base;
      ++replaced.baseLetters;
      afterLetter = true;
    }
  }
  if (limit >= 0) out.truncate(limit);
  return out;
}

QString fromCp1252(QByteArrayView bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* o = out.data();
  for (char b : bytes) *o++ = QChar(charOf(std::uint8_t(b)));
  return out;
}

}  // namespace platform::files
