#include "core/text.h"

namespace core {

QString LTrim(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
  return s.mid(i);
}

QString RTrim(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
  return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

QStringView Left(QStringView s, int n) {
  if (n <= 0) return {};
  if (s.size() <= n) return s;
  const bool pairCoupee = s[n - 1].isHighSurrogate() && s[n].isLowSurrogate();
  return s.left(pairCoupee ? n - 1 : n);
}

QString Left(const QString& s, int n) {
  if (s.size() <= n) return n > 0 ? s : QString();
  return Left(QStringView(s), n).toString();
}

QString Pad(const QString& s, int n) {
  if (n <= 0) return {};
  const QString t = Left(s, n);
  return t.size() < n ? t + QString(n - t.size(), QLatin1Char(' ')) : t;
}

QString PadMorceaux(const QString& s, std::initializer_list<int> largeurs) {
  QString r;
  qsizetype debut = 0;
  for (int n : largeurs) {
    const QString morceau = Left(s.mid(debut), n);
    debut += morceau.size();
    r += Pad(morceau, n);
  }
  return r;
}

QString Space(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }

QString Str(long long n) { return (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n); }

long long Val(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
    neg = s[i] == QLatin1Char('-');
    ++i;
  }
  long long n = 0;
  while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
    if (n > 100000000000000000LL) break;
    n = n * 10 + (s[i].unicode() - '0');
    ++i;
  }
  return neg ? -n : n;
}

bool isBlank(const QString& s) {
  for (QChar c : s)
    if (c != QLatin1Char(' ')) return false;
  return true;
}

bool CaractereInvisible(char32_t c) { return QChar::category(c) == QChar::Other_Format; }

bool EspaceUnicode(char32_t c) { return QChar::category(c) == QChar::Separator_Space; }

namespace {

// What another system writes where a blank belongs: a tab, a line end (Unicode's line and
// paragraph separators among them) or one of Unicode's spaces (no-break, narrow no-break before
// French punctuation, figure, thin ...).
bool BlancImporte(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029 || EspaceUnicode(c);
}

}  // namespace

QString TexteImporte(const QString& s) {
  QString r;
  r.reserve(s.size());
  const qsizetype n = s.size();
  // The run of blanks being read: where it starts in r, and whether it holds a tab, a line
  // end or a no-break space. Inside the text such a run becomes one blank, so the words on
  // either side stay apart; at either end only its ordinary blanks stay, as they always did.
  qsizetype debutBlancs = -1;
  bool blancImporte = false;
  const auto avantLettre = [&] {
    if (debutBlancs > 0 && blancImporte) {
      r.truncate(debutBlancs);
      r += QLatin1Char(' ');
    }
    debutBlancs = -1;
    blancImporte = false;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
      if (!CaractereInvisible(QChar::surrogateToUcs4(c, s[i + 1]))) {
        avantLettre();
        r.append(s.mid(i, 2));
      }
      ++i;
      continue;
    }
    if (c.unicode() == 0 || c.unicode() == u' ') {
      // A NUL stands for the blank that pads a fixed record.
      if (debutBlancs < 0) debutBlancs = r.size();
      r += QLatin1Char(' ');
    } else if (BlancImporte(c.unicode())) {
      if (debutBlancs < 0) debutBlancs = r.size();
      blancImporte = true;
    } else if (c.category() != QChar::Other_Control && !CaractereInvisible(c.unicode())) {
      avantLettre();
      r += c;
    }
  }
  return r;
}

}  // namespace core
