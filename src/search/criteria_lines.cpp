/*
 * Resolves a multi-criteria search line into the document numbers it selects, and combines such
 * lists. lignes maps each source to a table, the column holding document numbers, and a WHERE
 * condition with its parameters. DocumentsLigne reads that column whole and sorts it, and
 * CompterLigne counts rows up to a cap. EtLigne uses the count to choose between merging two
 * sorted lists and probing each document with a count query. Every list is ascending and may
 * repeat a number.
 */
#include "search/criteria_lines.h"

#include <algorithm>

#include "core/database.h"
#include "platform/db/database.h"
#include "search/lookups.h"

namespace search {

namespace {

using Source = LigneCritere::Source;

// The rows of a line: their table, the column holding their documents, and the condition
// that selects them, with its parameters.
struct Lignes {
  QString table, colonne, condition;
  QVariantList params;
};

Lignes lignes(const LigneCritere& l) {
  // Every heading source except titles reads a link table, with documents in no_livre and equality
  // on the heading column.
  const auto lien = [&l](const char* table, const char* colonne) {
    return Lignes{QString::fromUtf8(table), QStringLiteral("no_livre"),
                  platform::db::quoteIdent(QString::fromUtf8(colonne)) + QStringLiteral(" = ?"), {l.valeur}};
  };
  switch (l.source) {
    case Source::Titre: {
      // Every title entry whose key begins with one of the prefixes, as the title search
      // reads them (a single prefix reads as a list of one).
      const ConditionDebuts c = ConditionDebutsTitre(QStringLiteral("\"titre\""), l.valeur.toStringList());
      // Titles read Adrliv from cllti. When there is no prefix condition, "1" selects every row.
      return {QStringLiteral("cllti"), QStringLiteral("Adrliv"), c.sql.isEmpty() ? QStringLiteral("1") : c.sql,
              c.params};
    }
    case Source::Auteur: return lien("cllau", "no_auteur");
    case Source::Matiere: return lien("cllma", "no_mat");
    case Source::Collection: return lien("cllco", "No_collec");
    case Source::Editeur: return lien("clled", "No_editeur");
    case Source::Genre: return lien("cllcg", "codegenre");
    case Source::DeweyLivre: return lien("cllrf", "No_dewey");
    case Source::DeweyAudiovisuel: return lien("cldrf", "No_dewey");
    case Source::Aucune: break;
  }
  // Aucune, or any unhandled source, gives empty Lignes; the public callers test for Aucune before
  // coming here.
  return {};
}

QString depuis(const Lignes& l) {
  return QStringLiteral(" FROM ") + platform::db::quoteIdent(l.table) + QStringLiteral(" WHERE ") + l.condition;
}

// "and" of `r` and the line, its rows looked up for each document of `r`.
std::vector<long long> sonder(const std::vector<long long>& r, const LigneCritere& ligne) {
  std::vector<long long> sortie;
  if (ligne.source == Source::Aucune) return sortie;
  const Lignes l = lignes(ligne);
  const QString sql = QStringLiteral("SELECT count(*)") + depuis(l) + QStringLiteral(" AND ") +
                      platform::db::quoteIdent(l.colonne) + QStringLiteral(" = ?");
  // Runs of equal numbers in r are grouped, so each distinct number makes one count query and is
  // kept min(count, run length) times. With r = 4,4,4 and two rows for 4 in the line, the result
  // is 4,4.
  for (std::size_t i = 0; i < r.size();) {
    std::size_t j = i;
    while (j < r.size() && r[j] == r[i]) ++j;
    QVariantList p = l.params;
    p << r[i];
    const long long n = std::min<long long>(core::db().scalar(sql, p).toLongLong(), static_cast<long long>(j - i));
    sortie.insert(sortie.end(), std::size_t(n), r[i]);
    i = j;
  }
  return sortie;
}

}  // namespace

// A two-pointer merge that needs both inputs ascending. Equal heads emit once and advance both
// sides, so repeats pair off. With r = 1,1,2 and l = 1,3, "and" gives 1 and "or" gives 1,1,2,3.
std::vector<long long> CombinerListes(const std::vector<long long>& r, const std::vector<long long>& l, bool et) {
  std::vector<long long> sortie;
  std::size_t i = 0, j = 0;
  while (i < r.size() && j < l.size()) {
    if (r[i] == l[j]) {
      sortie.push_back(r[i]);
      ++i;
      ++j;
    } else if (r[i] > l[j]) {
      if (!et) sortie.push_back(l[j]);
      ++j;
    } else {
      if (!et) sortie.push_back(r[i]);
      ++i;
    }
  }
  // Once one list runs out, "or" appends what is left of the other; "and" drops it.
  if (!et) {
    sortie.insert(sortie.end(), r.begin() + std::ptrdiff_t(i), r.end());
    sortie.insert(sortie.end(), l.begin() + std::ptrdiff_t(j), l.end());
  }
  return sortie;
}

std::vector<long long> DocumentsLigne(const LigneCritere& ligne) {
  std::vector<long long> r;
  if (ligne.source == Source::Aucune) return r;
  const Lignes l = lignes(ligne);
  platform::db::StatementUse q(core::db(), QStringLiteral("SELECT ") + platform::db::quoteIdent(l.colonne) + depuis(l),
                               l.params);
  while (q.step()) r.push_back(platform::db::columnValue(q.get(), 0).toLongLong());
  // The query has no ORDER BY, so the numbers are sorted here for the merges.
  std::sort(r.begin(), r.end());
  return r;
}

long long CompterLigne(const LigneCritere& ligne, long long plafond) {
  if (ligne.source == Source::Aucune) return 0;
  const Lignes l = lignes(ligne);
  QVariantList p = l.params;
  // The cap is bound as the LIMIT of the inner select, so the count never exceeds it.
  p << plafond;
  return core::db()
      .scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1") + depuis(l) + QStringLiteral(" LIMIT ?)"), p)
      .toLongLong();
}

std::vector<long long> EtLigne(const std::vector<long long>& r, const LigneCritere& l) {
  // Counting up to size + 1 only tells whether the line has more rows than r. With 3 numbers in r
  // the cap is 4: a count of 4 probes with 3 queries, and 3 or fewer reads the line whole and
  // merges. An empty r probes and makes no query.
  if (CompterLigne(l, static_cast<long long>(r.size()) + 1) > static_cast<long long>(r.size())) return sonder(r, l);
  return CombinerListes(r, DocumentsLigne(l), true);
}

}  // namespace search
