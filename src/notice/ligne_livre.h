#pragma once
// One `Livre` row as the notices read it: values by column name (ASCII case ignored, as
// the record sets match names), a Null or missing column read as an empty text. The
// formatters are functions of such a row, so the notices, the card printer and the tests
// share them.

#include <QHash>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

#include "core/database.h"

namespace notice {

class LigneLivre {
 public:
  LigneLivre() = default;
  LigneLivre(std::initializer_list<std::pair<QString, QVariant>> valeurs);
  // The current row of `r`; an empty row when `r` has none.
  static LigneLivre depuis(const core::Recordset& r);

  // The text of a column; Null and unknown columns read as "".
  QString texte(const QString& colonne) const;
  bool estNull(const QString& colonne) const;
  void definir(const QString& colonne, const QVariant& valeur);

 private:
  QHash<QString, QVariant> valeurs_;
};

// Settings the notices read: edition code and Dewey display choice.
struct ReglagesNotice {
  QString langue, modulbib2, modulbib3;
  bool francais() const;
  // The settings now in force (core::Langue, core::Modulbib2, core::Modulbib3).
  static ReglagesNotice courants();
};

// ---- Tests on stored texts shared by both formatters.

// Filled: the first three characters are not all blanks.
bool Rempli(const QString& s);
// Blank once blanks are trimmed.
bool BlancApresTrim(const QString& s);
// Made only of NUL characters (a blank-cleared fixed field of an older file); "" is not.
bool QueDesNuls(const QString& s);
// The character at `i` (0-based), or a blank past the end.
QChar Car(const QString& s, int i);
// "Dupont, Jean" -> "Jean Dupont"; a name without a comma is returned as it is.
QString NomAffiche(const QString& nom);
// Edition statement "n suffix" of a book (without the " éd"/" ed" of the card).
QString MentionEdition(const QString& n, bool francais);
// The call number made when `Cote` is blank: the key of the first author, or of the title
// for an anonymous work (first author "A"), 3 characters in title mode.
QString CoteAutomatique(const LigneLivre& l);

}  // namespace notice
