#include "core/comparison_key.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace core {

namespace {

constexpr char16_t kBlank = u' ';

// Titles lose the first of these that they start with, blank included.
constexpr std::u16string_view kArticles[] = {u"L ",   u"LE ",  u"LA ", u"LES ", u"UN ",
                                             u"UNE ", u"THE ", u"A ",  u"AN "};

// Key character of every Latin-1 code: the accents of the fold table lose their accent and
// the apostrophe becomes a blank; every other character is only upper-cased, one for one.
const std::array<char16_t, 256>& latin1Keys() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    for (char32_t c = 0; c < 256; ++c) t[c] = char16_t(QChar::toUpper(c));
    constexpr struct {
      char16_t from, to;
    } folds[] = {
        {u'é', u'E'}, {u'ü', u'U'}, {u'â', u'A'}, {u'ä', u'A'}, {u'à', u'A'}, {u'ç', u'C'},
        {u'ê', u'E'}, {u'ë', u'E'}, {u'è', u'E'}, {u'ï', u'I'}, {u'î', u'I'}, {u'ô', u'O'},
        {u'ö', u'O'}, {u'û', u'U'}, {u'°', u'O'}, {u'Ä', u'A'}, {u'Ü', u'U'}, {u'Ö', u'O'},
        {u'Î', u'I'}, {u'Ï', u'I'}, {u'Ç', u'C'}, {u'É', u'E'}, {u'ñ', u'N'}, {u'Ñ', u'N'},
        {u'\'', kBlank},
    };
    for (const auto& f : folds) t[f.from] = f.to;
    return t;
  }();
  return table;
}

bool startsWith(const char16_t* s, qsizetype n, std::u16string_view prefix) {
  return n >= qsizetype(prefix.size()) &&
         std::equal(prefix.begin(), prefix.end(), s);
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isDigit1To9(char16_t c) { return c >= u'1' && c <= u'9'; }

// dest := s[0, n).
void assign(QString& dest, const char16_t* s, qsizetype n) {
  dest.resize(n);
  if (n > 0) std::memcpy(reinterpret_cast<char16_t*>(dest.data()), s, size_t(n) * sizeof(char16_t));
}

// Puts `count` zeros in front of the digit at `at`. A key of fixed length (limit > 0) keeps
// its length, so what is pushed past the end is lost; otherwise the key grows.
void insertZeros(QString& dest, qsizetype at, qsizetype count, qsizetype limit) {
  if (count <= 0) return;
  if (limit <= 0) dest.resize(dest.size() + count);
  char16_t* d = reinterpret_cast<char16_t*>(dest.data());
  const qsizetype size = dest.size();
  const qsizetype moved = std::max<qsizetype>(0, size - at - count);
  if (moved > 0) std::memmove(d + at + count, d + at, size_t(moved) * sizeof(char16_t));
  std::fill(d + at, d + std::min(size, at + count), u'0');
}

}  // namespace

void CalculerComp(QString source, QString& dest, int maxLen, int mode) {
  // Only -1 means "no cut"; any other negative length is taken the same way rather than
  // cutting to a negative width.
  if (maxLen < 0) maxLen = -1;

  // Steps 1 and 2: fold and upper-case, one character for one.
  const qsizetype n = source.size();
  QVarLengthArray<char16_t, 256> folded(n);
  char16_t* buf = folded.data();
  {
    const QChar* s = source.constData();
    const auto& keys = latin1Keys();
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t c = s[i].unicode();
      buf[i] = c < 256 ? keys[c] : s[i].toUpper().unicode();
    }
  }

  // Step 3: the article is looked for before the trim, so a leading blank keeps it.
  qsizetype b = 0;
  qsizetype e = n;
  if (mode == 1) {
    bool found = false;
    for (std::u16string_view a : kArticles) {
      if (startsWith(buf, n, a)) {
        b = qsizetype(a.size());
        found = true;
        break;
      }
    }
    if (!found && n <= 3) {
      // An article standing alone, without its blank, leaves nothing.
      qsizetype tb = 0, te = n;
      while (tb < te && buf[tb] == kBlank) ++tb;
      while (te > tb && buf[te - 1] == kBlank) --te;
      for (std::u16string_view a : kArticles) {
        a.remove_suffix(1);
        if (qsizetype(a.size()) == te - tb && startsWith(buf, n, a)) {
          b = qsizetype(a.size());
          break;
        }
      }
    }
  }

  // Step 4: trim.
  while (b < e && buf[b] == kBlank) ++b;
  while (e > b && buf[e - 1] == kBlank) --e;
  const qsizetype len = e - b;
  const char16_t* text = buf + b;

  // Step 5: length.
  if (maxLen == 0) {
    assign(dest, text, len);
    if (mode != 1) return;
  } else if (maxLen > len) {
    assign(dest, text, len);
    dest.resize(maxLen, QChar(kBlank));
    if (mode == 2) return;
  } else if (maxLen < 0) {
    assign(dest, text, len);
    return;
  } else {
    assign(dest, text, maxLen);
    if (mode == 2) return;
  }

  // Step 6: a leading number of one to four digits becomes five digits.
  {
    const qsizetype size = dest.size();
    const QChar* d = dest.constData();
    if (size > 0 && isDigit1To9(d[0].unicode())) {
      qsizetype p = 1;  // first non-digit among the 2nd to 5th characters; the end counts as a digit
      while (p <= 4 && (p >= size || isDigit(d[p].unicode()))) ++p;
      if (p <= 4) insertZeros(dest, 0, 5 - p, maxLen);
    }
  }

  // Step 7: in long keys, the numbers from the sixth character on as well.
  if (maxLen >= 20) {
    const qsizetype size = dest.size();  // maxLen
    qsizetype i = 5;
    while (i < size) {
      const QChar* d = dest.constData();
      if (isDigit1To9(d[i].unicode())) {
        qsizetype q = i + 1;
        while (q <= i + 5 && (q >= size || isDigit(d[q].unicode()))) ++q;
        if (q <= i + 5) {
          insertZeros(dest, i, 5 - (q - i), maxLen);
          i += 6;
          continue;
        }
      }
      ++i;
    }
  }
}

QString CalculerComp(const QString& source, int maxLen, int mode) {
  QString key;
  CalculerComp(source, key, maxLen, mode);
  return key;
}

}  // namespace core
