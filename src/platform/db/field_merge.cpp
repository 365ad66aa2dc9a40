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
  const auto fichier = [&ligne](const ChampEdite& c) {
    const QVariant v = ligne.field(c.colonne);
    return c.lu ? c.lu(v) : v;
  };
  QStringList groupesVus;
  for (std::size_t i = 0; i < champs.size(); ++i) {
    const ChampEdite& c = champs[i];
    if (c.groupe.isEmpty()) {
      if (MemeValeur(c.saisi, c.ouvert)) continue;  // the user left it as it was
      const QVariant v = fichier(c);
      if (MemeValeur(v, c.ouvert) || MemeValeur(v, c.saisi))
        f.aEcrire << c.colonne;
      else
        f.conflits << c.colonne;
      continue;
    }
    // A group: changed when one of its columns is; refused when the row holds neither the
    // whole of what the form opened with nor the whole of what it would write.
    if (groupesVus.contains(c.groupe)) continue;
    groupesVus << c.groupe;
    bool change = false, commeOuvert = true, commeSaisi = true;
    QStringList colonnes;
    for (std::size_t j = i; j < champs.size(); ++j) {
      const ChampEdite& m = champs[j];
      if (m.groupe != c.groupe) continue;
      colonnes << m.colonne;
      change = change || !MemeValeur(m.saisi, m.ouvert);
      const QVariant v = fichier(m);
      commeOuvert = commeOuvert && MemeValeur(v, m.ouvert);
      commeSaisi = commeSaisi && MemeValeur(v, m.saisi);
    }
    if (!change) continue;
    if (commeOuvert || commeSaisi)
      f.aEcrire << colonnes;
    else
      f.conflits << c.groupe;
  }
  return f;
}

}  // namespace platform::db
