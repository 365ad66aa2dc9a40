/*
 * Holds one document row as a map from lower-cased column names to values, so lookups ignore the
 * case of column names; depuis copies the current row of a Recordset. The free functions test and
 * shape the fixed-width texts that the card and call-number code read from such a row.
 */
#include "notice/ligne_livre.h"

#include "core/comparison_key.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/database.h"

namespace notice {

using platform::db::asciiLower;

LigneLivre::LigneLivre(std::initializer_list<std::pair<QString, QVariant>> valeurs) {
  for (const auto& [c, v] : valeurs) definir(c, v);
}

LigneLivre LigneLivre::depuis(const core::Recordset& r) {
  LigneLivre l;
  // A closed or empty cursor, or one before the first or past the last row, yields an empty row
  // whose texte gives null strings.
  if (!r.isOpen() || r.count() == 0 || r.bof() || r.eof()) return l;
  for (int i = 0; i < r.fieldCount(); ++i) l.definir(r.fieldName(i), r.field(i));
  return l;
}

QString LigneLivre::texte(const QString& colonne) const {
  const QVariant v = valeurs_.value(asciiLower(colonne));
  // A missing column and an SQL null both give a null QString.
  return v.isNull() ? QString() : v.toString();
}

bool LigneLivre::estNull(const QString& colonne) const { return valeurs_.value(asciiLower(colonne)).isNull(); }

void LigneLivre::definir(const QString& colonne, const QVariant& valeur) { valeurs_[asciiLower(colonne)] = valeur; }

bool ReglagesNotice::francais() const {
  return langue == QLatin1String("1") || langue == QLatin1String("2");
}

ReglagesNotice ReglagesNotice::courants() { return {core::Langue, core::Modulbib2, core::Modulbib3}; }

// Only the first three characters are tested, so text starting after three blanks counts as empty.
bool Rempli(const QString& s) { return !core::isBlank(s.left(3)); }

bool BlancApresTrim(const QString& s) { return core::Trim(s).isEmpty(); }

bool QueDesNuls(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c != QChar(0)) return false;
  return true;
}

// Past the end gives a blank, so tests on empty columns see a blank character.
QChar Car(const QString& s, int i) { return i < s.size() ? s.at(i) : QLatin1Char(' '); }

QString NomAffiche(const QString& nom) {
  const qsizetype virgule = nom.indexOf(QLatin1Char(','));
  if (virgule < 0) return nom;
  // Only the first comma splits: "Dupont, Jean" gives "Jean Dupont".
  return core::Trim(nom.mid(virgule + 1)) + QLatin1Char(' ') + core::Trim(nom.left(virgule));
}

QString MentionEdition(const QString& n, bool francais) {
  // French: "1" gives "1 ère", any other text "ème" after a blank.
  if (francais) return n + QStringLiteral(" ") + (n == QLatin1String("1") ? QStringLiteral("ère") : QStringLiteral("ème"));
  QString suffixe = QStringLiteral("th");
  // Only exactly "1", "2" and "3" get st, nd and rd; "21" gives "21 th".
  if (n == QLatin1String("1")) suffixe = QStringLiteral("st");
  else if (n == QLatin1String("2")) suffixe = QStringLiteral("nd");
  else if (n == QLatin1String("3")) suffixe = QStringLiteral("rd");
  return n + QStringLiteral(" ") + suffixe;
}

QString CoteAutomatique(const LigneLivre& l) {
  const QString auteur1 = l.texte(QStringLiteral("Auteur1"));
  // "A" and two blanks marks an anonymous work: it is shelved by its title.
  if (core::Pad(auteur1.left(3), 3) == QLatin1String("A  "))
    return core::CalculerComp(l.texte(QStringLiteral("titre")), 3, 1);
  // An author's letters are the ones the editor proposes: a name keeps its particle ("La
  // Fontaine" LAF), which the title key would drop as an article.
  return core::LettresCote(auteur1);
}

}  // namespace notice
