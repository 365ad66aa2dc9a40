#include "core/bulk_writing.h"

#include <sqlite3.h>

#include <array>
#include <set>
#include <string>

#include "core/database.h"

namespace core {

using platform::db::StatementUse;

namespace {

// Drops the triggers on `table`; returns their SQL, as stored.
QStringList mettreDeCote(const QString& table) {
  QStringList noms, sql;
  {
    StatementUse q(db(), QStringLiteral("SELECT \"name\", \"sql\" FROM \"sqlite_schema\" WHERE \"type\" = 'trigger' "
                                        "AND \"tbl_name\" = ? ORDER BY \"rowid\""),
                   {table});
    while (q.step()) {
      noms << platform::db::columnValue(q.get(), 0).toString();
      sql << platform::db::columnValue(q.get(), 1).toString();
    }
  }
  for (const QString& nom : noms) db().exec(QStringLiteral("DROP TRIGGER ") + platform::db::quoteIdent(nom));
  return sql;
}

// Every character of the title keys after row `apres`, each once, as its UTF-8 bytes. A
// character is cut as SQLite's substr cuts it (a lead byte and the continuation bytes after
// it), and only as many as the trigger walks (the rows of `cllti_positions`); so the alphabet
// gets exactly the rows the insert trigger would have given it.
std::set<std::string> caracteres(long long apres) {
  const long long positions =
      db().scalar(QStringLiteral("SELECT COALESCE(MAX(\"n\"), 0) FROM \"cllti_positions\"")).toLongLong();
  std::array<bool, 0xC0> simples{};
  std::set<std::string> autres;
  StatementUse q(db(), QStringLiteral("SELECT \"titre\" FROM \"cllti\" WHERE \"No_cllti\" > ?"), {apres});
  while (q.step()) {
    const auto* p = sqlite3_column_text(q.get(), 0);
    if (!p) continue;
    const auto* fin = p + sqlite3_column_bytes(q.get(), 0);
    for (long long n = 0; p < fin && n < positions; ++n) {
      const auto* debut = p;
      if (*p++ >= 0xC0)
        while (p < fin && (*p & 0xC0) == 0x80) ++p;
      if (p - debut == 1 && *debut < 0xC0) simples[*debut] = true;
      else autres.emplace(reinterpret_cast<const char*>(debut), std::size_t(p - debut));
    }
  }
  for (std::size_t c = 0; c < simples.size(); ++c)
    if (simples[c]) autres.emplace(1, char(c));
  return autres;
}

}  // namespace

EcritureEnBloc::EcritureEnBloc() : t_(db()) {}

void EcritureEnBloc::differerIndexMots(Portee portee) {
  if (mots_ || !db().hasTable(QStringLiteral("cllti_mots")) || !db().hasTable(QStringLiteral("cllti_alphabet")))
    return;
  mots_ = true;
  portee_ = portee;
  dernier_ = db().scalar(QStringLiteral("SELECT COALESCE(MAX(\"No_cllti\"), 0) FROM \"cllti\"")).toLongLong();
  declencheurs_ = mettreDeCote(QStringLiteral("cllti"));
}

void EcritureEnBloc::numerosEnBloc() {
  if (!numeros_) numeros_.emplace();
}

void EcritureEnBloc::commit() {
  if (numeros_) numeros_->ecrire();
  if (mots_) {
    if (portee_ == Portee::Tout)
      db().exec(QStringLiteral("INSERT INTO \"cllti_mots\"(\"cllti_mots\") VALUES ('rebuild')"));
    else
      db().exec(QStringLiteral("INSERT INTO \"cllti_mots\"(\"rowid\", \"titre\") SELECT \"No_cllti\", \"titre\" FROM "
                               "\"cllti\" WHERE \"No_cllti\" > ?"),
                {dernier_});
    for (const std::string& c : caracteres(portee_ == Portee::Tout ? 0 : dernier_)) {
      // Bound as the bytes read, so that the row is the very text substr gives.
      StatementUse q(db(), QStringLiteral("INSERT OR IGNORE INTO \"cllti_alphabet\"(\"c\") VALUES (?)"));
      sqlite3_bind_text(q.get(), 1, c.data(), int(c.size()), SQLITE_TRANSIENT);
      q.step();
    }
    for (const QString& sql : declencheurs_) db().exec(sql);
    mots_ = false;
  }
  t_.commit();
}

}  // namespace core
