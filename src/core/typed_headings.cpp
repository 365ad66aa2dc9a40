#include "core/typed_headings.h"

#include <sqlite3.h>

#include <QVariantList>
#include <algorithm>
#include <limits>

#include "core/comparison_key.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/text.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"

namespace core {

namespace {

// Where the headings of one kind are kept and, for authors and subjects, how a rejected form
// leads to its accepted heading.
struct TableVedettes {
  const char *table, *numero, *texte, *cle;
  const char* code = nullptr;  // the column marking accepted headings and rejected forms
  const char* accepte = nullptr;
  const char *liens = nullptr, *renvoi = nullptr, *destination = nullptr;
  const char* role = nullptr;  // authors: the role column
};

const TableVedettes& tableVedettes(SorteVedette sorte) {
  static const TableVedettes t[] = {
      {"Auteur", "No_int_auteur", "auteur", "auteurcomp", "CodeAR", "A", "cllar", "no_auteur_Renvoi",
       "no_auteur_destination", "Codauteur"},
      {"Matière", "No_int_mat", "vedette", "MATCOMP", "CodeMR", "M", "cllmr", "no_mat_Renvoi", "no_mat_dest"},
      {"Editeur", "No_int_editeur", "editeur", "editeurcomp"},
      {"Collection", "No_int_collec", "Collection", "collec_comp"},
  };
  return t[static_cast<int>(sorte)];
}

QString nom(const char* identifiant) { return platform::db::quoteIdent(QString::fromUtf8(identifiant)); }

QString texte(sqlite3_stmt* st, int col) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, col)) : QString();
}

// The heading a row `h` stands for, read with the row itself: its own number for an accepted
// heading, and for a rejected form the accepted heading its first link names, when that one
// is still there (NULL when not), as its completion line names it.
QString colonneVedette(const TableVedettes& t) {
  if (!t.code) return QStringLiteral("h.") + nom(t.numero);
  return QStringLiteral("(SELECT d.%1 FROM %2 d WHERE d.%1 = (SELECT l.%3 FROM %4 l WHERE l.%5 = h.%1 "
                        "ORDER BY l.rowid LIMIT 1))")
      .arg(nom(t.numero), nom(t.table), nom(t.destination), nom(t.liens), nom(t.renvoi));
}

// Authors: a row's own role, and the role of the accepted heading a rejected form leads to.
QString colonnesRoles(const TableVedettes& t) {
  if (!t.role) return QStringLiteral("NULL, NULL");
  return QStringLiteral("h.%1, (SELECT r.%1 FROM %2 r WHERE r.%3 = %4)")
      .arg(nom(t.role), nom(t.table), nom(t.numero), colonneVedette(t));
}

}  // namespace

VedettesTapees ChercherVedettesTapees(SorteVedette sorte, const QString& valeur, const PorteeTapee& portee) {
  VedettesTapees r;
  const QString cle = Trim(CalculerComp(valeur, 20, 0));
  if (cle.isEmpty()) return r;
  const TableVedettes& t = tableVedettes(sorte);
  const QString role = t.role ? Trim(portee.role).left(1) : QString();
  // The stored key stops at 20 characters: the headings it finds are compared on their whole
  // keys, which a value longer than that may tell apart.
  const QString entiere = CalculerComp(valeur, -1, 0);
  std::vector<bool> parAcceptee;
  // Reads the headings `condition` selects in key order, keeps those whose whole key `garder`
  // accepts, until `assez` headings are found.
  const auto lire = [&](const QString& condition, const QVariantList& params, auto garder, std::size_t assez) {
    platform::db::StatementUse q(
        db(),
        QStringLiteral("SELECT h.%1, h.%2, %3, %4, %5 FROM %6 h WHERE %7 ORDER BY h.%8, h.rowid")
            .arg(nom(t.numero), nom(t.texte), t.code ? QStringLiteral("h.") + nom(t.code) : QStringLiteral("NULL"),
                 colonneVedette(t), colonnesRoles(t), nom(t.table), condition, nom(t.cle)),
        params);
    sqlite3_stmt* st = q.get();
    while (r.numeros.size() < assez && q.step()) {
      if (!garder(CalculerComp(texte(st, 1), -1, 0))) continue;
      const bool acceptee = !t.code || texte(st, 2) == QLatin1String(t.accepte);
      const int colonne = acceptee ? 0 : 3;
      if (sqlite3_column_type(st, colonne) == SQLITE_NULL) continue;  // a form whose heading is gone
      if (!role.isEmpty() && Trim(texte(st, acceptee ? 4 : 5)) != role) continue;
      if (acceptee && MemeTexte(texte(st, 1), valeur)) r.texteExistant = true;
      const long long vedette = sqlite3_column_int64(st, colonne);
      const auto deja = std::find(r.numeros.begin(), r.numeros.end(), vedette);
      if (deja != r.numeros.end()) {
        if (acceptee) parAcceptee[std::size_t(deja - r.numeros.begin())] = true;
        continue;
      }
      r.numeros.push_back(vedette);
      parAcceptee.push_back(acceptee);
    }
  };
  const QString colonneCle = QStringLiteral("h.") + nom(t.cle);
  lire(colonneCle + QStringLiteral(" = ?"), {cle}, [&](const QString& k) { return k == entiere; },
       std::numeric_limits<std::size_t>::max());
  if (r.numeros.empty() && portee.debuts) {
    // Two are enough to ask which one.
    QString debut = colonneCle + QStringLiteral(" >= ?");
    QVariantList params{cle};
    if (const auto borne = platform::db::prefixUpperBound(cle)) {
      debut += QStringLiteral(" AND ") + colonneCle + QStringLiteral(" < ?");
      params << *borne;
    }
    lire(debut, params, [&](const QString& k) { return k.startsWith(entiere); }, 2);
  }
  r.parRenvoi = r.numeros.size() == 1 && !parAcceptee.front();
  return r;
}

std::optional<QString> FormeEcriteVedette(SorteVedette sorte, const QString& valeur) {
  const QString cle = Trim(CalculerComp(valeur, 20, 0));
  if (cle.isEmpty()) return std::nullopt;
  const TableVedettes& t = tableVedettes(sorte);
  QString condition = QStringLiteral("h.%1 = ?").arg(nom(t.cle));
  QVariantList params{cle};
  if (t.code) {
    condition += QStringLiteral(" AND h.%1 = ?").arg(nom(t.code));
    params << QString::fromUtf8(t.accepte);
  }
  platform::db::StatementUse q(db(),
                               QStringLiteral("SELECT h.%1 FROM %2 h WHERE %3 ORDER BY h.%4, h.rowid")
                                   .arg(nom(t.texte), nom(t.table), condition, nom(t.cle)),
                               params);
  // The stored key stops at 20 characters: the whole keys tell longer names apart.
  const QString entiere = CalculerComp(valeur, -1, 0);
  std::optional<QString> premiere;
  while (q.step()) {
    const QString s = texte(q.get(), 0);
    if (CalculerComp(s, -1, 0) != entiere) continue;
    if (MemeTexte(s, valeur)) return valeur;
    if (!premiere) premiere = s;
  }
  return premiere;
}

}  // namespace core
