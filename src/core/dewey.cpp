#include "core/dewey.h"

#include "core/settings.h"
#include "core/text.h"

namespace core {
namespace {

// Characters from 1-based position `start` to the end.
QString Mid(const QString& s, int start) { return start > s.size() ? QString() : s.mid(start - 1); }
// At most `len` characters from 1-based position `start`; none when len is not positive.
QString Mid(const QString& s, int start, int len) {
  return start > s.size() || len <= 0 ? QString() : s.mid(start - 1, len);
}

// The character at 1-based position i, or a null character past the end.
QChar At(const QString& s, int i) { return i >= 1 && i <= s.size() ? s.at(i - 1) : QChar(); }

bool Separateur(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(' '); }

// The shown form takes a point after the third character; a separator typed there is
// replaced in the shown form and left out of the key.
void PointApresTrois(const QString& t, bool separateurTape, QString& d, QString& k) {
  if (separateurTape) {
    d = t.left(3) + QLatin1Char('.') + Mid(t, 5);
    k = t.left(3) + Mid(t, 5);
  } else {
    d = t.left(3) + QLatin1Char('.') + Mid(t, 4);
    k = t;
  }
  d = Trim(d);
  k = Trim(k);
}

bool CommeSaisi() { return Modulbib2 == QLatin1String("1"); }
bool PointSeul() { return Modulbib3 == QLatin1String("1"); }

}  // namespace

DeweySaisi ValiderDewey(const QString& t) {
  QString d, k;
  if (CommeSaisi()) {
    d = k = Trim(t);
  } else if (PointSeul()) {
    PointApresTrois(t, At(t, 4) == QLatin1Char('.'), d, k);
  } else {
    // The separators the user may type at positions 4 and 8 never reach the key.
    PointApresTrois(t, Separateur(At(t, 4)), d, k);
    if (Separateur(At(d, 8))) {
      d = d.left(7) + QLatin1Char(' ') + Mid(d, 9);
      k = k.left(6) + Mid(k, 8);
    } else {
      d = d.left(7) + QLatin1Char(' ') + Mid(d, 8);
    }
    d = Trim(d);
    k = Trim(k);
  }
  return {d, Pad(k, 9)};
}

QString CalculerCleDewey(const QString& saisie) { return ValiderDewey(saisie).cle; }

QString NormaliserSaisieDewey(const QString& t) {
  const int n = int(Trim(t).size());
  QString r;
  if (CommeSaisi()) {
    r = Trim(t);
  } else if (PointSeul()) {
    if (n < 3) r = t;
    else if (At(t, 4) == QLatin1Char('.')) r = Trim(t.left(3) + QLatin1Char('.') + Mid(t, 5, n - 4));
    else r = Trim(t.left(3) + QLatin1Char('.') + Mid(t, 4, n - 3));
  } else {
    if (n > 3) {
      if (Separateur(At(t, 4))) r = t.left(3) + QLatin1Char('.') + Mid(t, 5, n - 4);
      else r = t.left(3) + QLatin1Char('.') + Mid(t, 4, n - 3);
    } else {
      r = t;
    }
    r = Trim(r);
    if (n > 6) {
      if (Separateur(At(r, 8))) r = r.left(7) + QLatin1Char(' ') + Mid(r, 9, n - 7);
      else r = r.left(7) + QLatin1Char(' ') + Mid(r, 8, n - 6);
      r = Trim(r);
    }
  }
  return r.left(11);
}

QString AfficherCleDewey(const QString& cle) {
  const QString k = Pad(cle, 9);
  if (CommeSaisi()) return k;
  if (PointSeul()) return k.left(3) + QLatin1Char('.') + k.mid(3, 6);
  return k.left(3) + QLatin1Char('.') + k.mid(3, 3) + QLatin1Char(' ') + k.mid(6, 3);
}

}  // namespace core
