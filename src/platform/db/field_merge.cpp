#include "platform/db/field_merge.h"

#include "platform/db/recordset.h"

namespace platform::db {

namespace {

bool estTexte(const QVariant& v) {
  return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

QString sansBlancsFinaux(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s.at(n - 1) == u' ') --n;
  return s.left(n);
}

// Null, an invalid value and a text of blanks are one empty box.
bool vide(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return true;
  return estTexte(v) && sansBlancsFinaux(v.toString()).isEmpty();
}

}  // namespace

bool MemeValeur(const QVariant& a, const QVariant& b) {
  const bool va = vide(a), vb = vide(b);
  if (va || vb) return va == vb;
  if (estTexte(a) || estTexte(b)) {
    if (estTexte(a) && estTexte(b)) return sansBlancsFinaux(a.toString()) == sansBlancsFinaux(b.toString());
    // A number stored as text (or read back as one) compares by its digits.
    return sansBlancsFinaux(a.toString()).trimmed() == sansBlancsFinaux(b.toString()).trimmed();
  }
  bool oka = false, okb = false;
  const double da = a.toDouble(&oka), db = b.toDouble(&okb);
  if (oka && okb) return da == db;
  return a == b;
}

Fusion Fusionner(const std::vector<ChampEdite>& champs, const Recordset& ligne) {
  Fusion f;
  for (const ChampEdite& c : champs) {
    if (MemeValeur(c.saisi, c.ouvert)) continue;  // the user left it as it was
    const QVariant fichier = ligne.field(c.colonne);
    if (MemeValeur(fichier, c.ouvert) || MemeValeur(fichier, c.saisi))
      f.aEcrire << c.colonne;
    else
      f.conflits << c.colonne;
  }
  return f;
}

}  // namespace platform::db
