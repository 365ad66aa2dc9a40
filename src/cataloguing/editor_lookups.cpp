/*
 * Answers the editor's look-ups by internal number with snapshot selects on the database: a count
 * of Livre rows for whether a document exists, and one shared helper that reads a single text
 * column from the first matching row of a heading table (Auteur, Matière, Editeur or Collection).
 */
#include "cataloguing/editor_lookups.h"

#include "core/database.h"

namespace cataloguing {

using Mode = platform::db::Recordset::Mode;

bool DocumentExiste(long long numero) {
  // Zero and negative numbers never reach the database: they are answered false at once.
  if (numero < 1) return false;
  return core::db()
             .select(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = ?"), {numero}, {}, Mode::Snapshot)
             .count() > 0;
}

namespace {

std::optional<QString> vedette(const QString& table, const QString& numeroCol, const QString& texteCol,
                               long long numero) {
  core::Recordset r =
      core::db().select(table, QStringLiteral("\"%1\" = ?").arg(numeroCol), {numero}, {}, Mode::Snapshot);
  // An empty result gives nullopt; otherwise the text comes from the first row, so a number held
  // by several rows yields only that row's text.
  if (r.count() == 0) return std::nullopt;
  r.moveFirst();
  return r.str(texteCol);
}

}  // namespace

std::optional<QString> VedetteAuteur(long long numero) {
  return vedette(QStringLiteral("Auteur"), QStringLiteral("No_int_auteur"), QStringLiteral("auteur"), numero);
}

std::optional<QString> VedetteMatiere(long long numero) {
  return vedette(QStringLiteral("Matière"), QStringLiteral("No_int_mat"), QStringLiteral("vedette"), numero);
}

std::optional<QString> TexteVedette(core::SorteVedette sorte, long long numero) {
  switch (sorte) {
    case core::SorteVedette::Auteur: return VedetteAuteur(numero);
    case core::SorteVedette::Matiere: return VedetteMatiere(numero);
    case core::SorteVedette::Editeur:
      return vedette(QStringLiteral("Editeur"), QStringLiteral("No_int_editeur"), QStringLiteral("editeur"), numero);
    case core::SorteVedette::Collection:
      return vedette(QStringLiteral("Collection"), QStringLiteral("No_int_collec"), QStringLiteral("Collection"),
                     numero);
  }
  // Reached only for a value outside the four listed kinds.
  return std::nullopt;
}

}  // namespace cataloguing
