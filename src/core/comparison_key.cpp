#include "core/comparison_key.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "core/text.h"

namespace core {

namespace {

constexpr char16_t kBlank = u' ';

// Titles lose the first of these that they start with, blank included.
constexpr std::u16string_view kArticles[] = {u"L ",   u"LE ",  u"LA ", u"LES ", u"UN ",
                                             u"UNE ", u"THE ", u"A ",  u"AN "};

// What one character becomes in a key: up to two characters (Œ gives "OE"); none for an
// accent written apart from its letter.
struct Pli {
  char16_t c[2];
  quint8 n;
};

// Letters that canonical decomposition leaves whole, folded the way library catalogues do
// (thorn and eth as they are romanized: "Þættir" files as "Thaettir"), and the degree sign,
// read as a small o ("n°").
constexpr struct {
  char16_t from;
  char16_t to[2];
} kLettresEntieres[] = {
    {u'Œ', {u'O', u'E'}}, {u'œ', {u'O', u'E'}}, {u'Æ', {u'A', u'E'}}, {u'æ', {u'A', u'E'}},
    {u'ß', {u'S', u'S'}}, {u'ẞ', {u'S', u'S'}}, {u'Ø', {u'O', 0}},    {u'ø', {u'O', 0}},
    {u'Đ', {u'D', 0}},    {u'đ', {u'D', 0}},    {u'Ł', {u'L', 0}},    {u'ł', {u'L', 0}},
    {u'Þ', {u'T', u'H'}}, {u'þ', {u'T', u'H'}}, {u'Ð', {u'D', 0}},    {u'ð', {u'D', 0}},
    {u'°', {u'O', 0}},
};

// What becomes a blank in a key: the keyboard's apostrophe and the typographic ones (right and
// left single quotation marks, the modifier letter apostrophe), so "L’écume" loses its article
// as "L'écume" does, and every space of Unicode's (no-break, narrow no-break, thin ...).
bool versBlanc(char16_t c) {
  return c == u'\'' || c == 0x2019 || c == 0x2018 || c == 0x02BC || EspaceUnicode(c);
}

// The first character of c's full canonical decomposition, or c when it has none.
char16_t baseCanonique(char16_t c) {
  while (QChar::decompositionTag(c) == QChar::Canonical) {
    const QString d = QChar::decomposition(c);
    if (d.isEmpty() || d[0].isSurrogate()) break;
    c = d[0].unicode();
  }
  return c;
}

// The key characters of c; an apostrophe or a space becomes a blank, an invisible character
// nothing.
Pli plier(char16_t c) {
  if (CaractereInvisible(c)) return {{0, 0}, 0};
  if (versBlanc(c)) return {{kBlank, 0}, 1};
  const auto entiere = [](char16_t x) -> const char16_t* {
    for (const auto& l : kLettresEntieres)
      if (l.from == x) return l.to;
    return nullptr;
  };
  if (const char16_t* to = entiere(c)) return {{to[0], to[1]}, quint8(to[1] ? 2 : 1)};
  // A Latin letter with a diacritic becomes its base letter, one character for one.
  if (QChar::script(c) == QChar::Script_Latin && QChar::isLetter(c)) {
    const char16_t base = baseCanonique(c);
    if (base != c) {
      if (const char16_t* to = entiere(base)) return {{to[0], to[1]}, quint8(to[1] ? 2 : 1)};
      if (QChar::script(base) == QChar::Script_Latin && QChar::isLetter(base))
        return {{char16_t(QChar::toUpper(char32_t(base))), 0}, 1};
    }
  }
  return {{char16_t(QChar::toUpper(char32_t(c))), 0}, 1};
}

// The Latin letters with a diacritic lie in these blocks; their folds are worked out once.
constexpr char16_t kFinTable1 = 0x0250;  // Basic Latin to Latin Extended-B
constexpr char16_t kDebutTable2 = 0x1E00, kFinTable2 = 0x1F00;  // Latin Extended Additional

const std::array<Pli, kFinTable1>& table1() {
  static const std::array<Pli, kFinTable1> t = [] {
    std::array<Pli, kFinTable1> r{};
    for (char16_t c = 0; c < kFinTable1; ++c) r[c] = plier(c);
    return r;
  }();
  return t;
}

const std::array<Pli, kFinTable2 - kDebutTable2>& table2() {
  static const std::array<Pli, kFinTable2 - kDebutTable2> t = [] {
    std::array<Pli, kFinTable2 - kDebutTable2> r{};
    for (char16_t c = kDebutTable2; c < kFinTable2; ++c) r[c - kDebutTable2] = plier(c);
    return r;
  }();
  return t;
}

// An accent typed apart from its letter: dropped, as the accent of a composed letter is.
bool accentCombinant(char16_t c) { return c >= 0x0300 && c <= 0x036F; }

// Plain ASCII: only upper-cased, and the apostrophe becomes a blank.
const std::array<char16_t, 0x80>& tableAscii() {
  static const std::array<char16_t, 0x80> t = [] {
    std::array<char16_t, 0x80> r{};
    for (char16_t c = 0; c < 0x80; ++c) r[c] = table1()[c].c[0];
    return r;
  }();
  return t;
}

// Folds s[i, n) into `folded` from position i on, growing it for ligatures; returns the
// folded length.
qsizetype plierReste(const QChar* s, qsizetype i, qsizetype n, QVarLengthArray<char16_t, 256>& folded) {
  const auto& t1 = table1();
  char16_t* buf = folded.data();
  qsizetype m = i;
  for (; i < n; ++i) {
    const char16_t c = s[i].unicode();
    Pli p;
    if (c < kFinTable1) p = t1[c];
    else if (c >= kDebutTable2 && c < kFinTable2) p = table2()[c - kDebutTable2];
    else if (accentCombinant(c)) continue;
    else if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate()) {
      // A pair is kept as it is, unless it is an invisible character.
      if (CaractereInvisible(QChar::surrogateToUcs4(c, s[i + 1].unicode()))) {
        ++i;
        continue;
      }
      p = {{c, s[i + 1].unicode()}, 2};
      ++i;
    } else if (CaractereInvisible(c)) continue;
    else if (versBlanc(c)) p = {{kBlank, 0}, 1};
    else p = {{s[i].toUpper().unicode(), 0}, 1};
    if (p.n == 0) continue;
    if (p.n == 2 && folded.size() < m + 2 + (n - i - 1)) {
      // Room for this pair and one character for each one left.
      folded.resize(m + 2 + (n - i - 1));
      buf = folded.data();
    }
    buf[m++] = p.c[0];
    if (p.n == 2) buf[m++] = p.c[1];
  }
  return m;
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
  // Half a pair pushed to the end gives its place to a blank.
  if (limit > 0 && size > 0 && QChar::isHighSurrogate(d[size - 1])) d[size - 1] = kBlank;
}

// The length of the À the title starts with (one character, or an A and its grave accent
// written apart), invisible characters ahead of it included; 0 when it starts otherwise. À is
// a preposition, not the article "A": its letter stays in the key.
qsizetype longueurAGrave(QStringView s) {
  qsizetype i = 0;
  while (i < s.size() && CaractereInvisible(s[i].unicode())) ++i;
  if (i >= s.size()) return 0;
  const char16_t c = s[i].unicode();
  if (c == u'À' || c == u'à') return i + 1;
  if ((c == u'A' || c == u'a') && i + 1 < s.size() && s[i + 1].unicode() == 0x0300) return i + 2;
  return 0;
}

bool commenceParAGrave(QStringView s) { return longueurAGrave(s) > 0; }

// Where a title starts once the marks that open it are passed over (« “ ‘ ( [ ¿ ¡ … and the
// blanks, spaces and invisible characters among them), so "« Les brumes »" files as "Brumes".
// 0 when it opens with no mark (a leading blank keeps its article, as it always did) or when
// nothing but marks follows, so a title of marks alone keeps them.
qsizetype debutTitre(QStringView s) {
  bool marque = false;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (c == kBlank || EspaceUnicode(c) || CaractereInvisible(c)) continue;
    if (!QChar::isPunct(char32_t(c))) return marque ? i : 0;
    marque = true;
  }
  return 0;
}

// What becomes of a title's leading article.
enum class Article {
  Retire,       // the article goes; À stays
  Garde,        // the article stays
  RetireAGrave  // the article goes, À read as the article "A" as well
};

// The key, the leading article of a title treated as `article` says.
void calculer(const QString& titre, QString& dest, int maxLen, int mode, Article article) {
  // Only -1 means "no cut"; any other negative length is taken the same way rather than
  // cutting to a negative width.
  if (maxLen < 0) maxLen = -1;
  // A title's opening marks go before anything else, so its article is found after them.
  const QStringView source = QStringView(titre).sliced(mode == 1 ? debutTitre(titre) : 0);

  // Steps 1 and 2: fold and upper-case. Plain ASCII goes one for one through a table until
  // the first other character; from there a character may lengthen the text (ligatures) or
  // go (an accent written apart).
  const qsizetype n = source.size();
  QVarLengthArray<char16_t, 256> folded(n);
  char16_t* buf = folded.data();
  const QChar* s = source.constData();
  qsizetype m = 0;
  {
    const auto& ascii = tableAscii();
    while (m < n && s[m].unicode() < 0x80) {
      buf[m] = ascii[s[m].unicode()];
      ++m;
    }
  }
  if (m < n) m = plierReste(s, m, n, folded);
  buf = folded.data();

  // Step 3: the article is looked for before the trim, so a leading blank keeps it.
  qsizetype b = 0;
  qsizetype e = m;
  if (mode == 1 && (article == Article::RetireAGrave || (article == Article::Retire && !commenceParAGrave(source)))) {
    bool found = false;
    for (std::u16string_view a : kArticles) {
      if (startsWith(buf, m, a)) {
        b = qsizetype(a.size());
        found = true;
        break;
      }
    }
    if (!found && m <= 3) {
      // An article standing alone, without its blank, leaves nothing.
      qsizetype tb = 0, te = m;
      while (tb < te && buf[tb] == kBlank) ++tb;
      while (te > tb && buf[te - 1] == kBlank) --te;
      for (std::u16string_view a : kArticles) {
        a.remove_suffix(1);
        if (qsizetype(a.size()) == te - tb && startsWith(buf, m, a)) {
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
  } else if (maxLen < len && QChar::isHighSurrogate(text[maxLen - 1]) && QChar::isLowSurrogate(text[maxLen])) {
    // A character is never cut in two: the pair stays out and a blank keeps the length.
    assign(dest, text, maxLen - 1);
    dest.append(QChar(kBlank));
    if (mode == 2) return;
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

}  // namespace

void CalculerComp(QString source, QString& dest, int maxLen, int mode) {
  calculer(source, dest, maxLen, mode, Article::Retire);
}

QString CalculerComp(const QString& source, int maxLen, int mode) {
  QString key;
  calculer(source, key, maxLen, mode, Article::Retire);
  return key;
}

QStringList ClesDebutTitre(const QString& saisie, int maxLen) {
  QStringList cles{Trim(CalculerComp(saisie, maxLen, 1))};
  const auto ajouter = [&](Article article) {
    QString cle;
    calculer(saisie, cle, maxLen, 1, article);
    cle = Trim(cle);
    if (!cles.contains(cle)) cles << cle;
  };
  ajouter(Article::Garde);
  // A typed "à" as its first word: also the titles whose capital lost its accent in print,
  // keyed without their article "A" ("A la belle étoile", keyed "LA BELLE ETOILE").
  const QString debut = core::LTrim(saisie.sliced(debutTitre(saisie)));
  const qsizetype n = longueurAGrave(debut);
  if (n > 0 && (n == debut.size() || debut[n] == QLatin1Char(' '))) ajouter(Article::RetireAGrave);
  return cles;
}

QString LettresCote(const QString& source) {
  // The whole key, without its number padding: "2CV" keeps its letters.
  const QString cle = CalculerComp(source, -1, 0);
  QString lettres;
  int n = 0;
  for (qsizetype i = 0; i < cle.size() && n < 3; ++i) {
    const QChar c = cle.at(i);
    // Call letters are letters: "Py, Colette" is PYC, not PY,.
    if (c == QLatin1Char(' ') || c.isPunct()) continue;
    lettres += c;
    // A character outside the basic plane stays whole.
    if (c.isHighSurrogate() && i + 1 < cle.size()) lettres += cle.at(++i);
    ++n;
  }
  return lettres + Space(3 - n);
}

}  // namespace core
