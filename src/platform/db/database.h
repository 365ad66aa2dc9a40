#pragma once
// One open SQLite file. The program never creates its database: open() refuses a missing
// file with error 3024; create() exists for the build step and the test fixtures only.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

#include "platform/db/recordset.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

struct ColumnInfo {
  enum class Kind { Text, Integer, SmallInt, Real, Date, Blob };
  QString name;
  Kind kind = Kind::Text;
  int width = -1;  // declared width of a text column, -1 when none
};

struct TableInfo {
  QString name;  // as stored in the schema
  QVector<ColumnInfo> columns;
  QHash<QString, int> byName;  // ASCII-lower-cased column name -> index
  int column(const QString& name) const;  // -1 when unknown
};

// Lower-cases ASCII letters only: field and table names are matched ignoring ASCII case.
QString asciiLower(const QString& s);

class Database {
 public:
  static std::unique_ptr<Database> open(const QString& path);
  static std::unique_ptr<Database> create(const QString& path, const QString& schemaSql);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const QString& path() const { return path_; }
  sqlite3* handle() const { return db_; }
  void close();
  bool isOpen() const { return db_ != nullptr; }

  bool hasTable(const QString& table);
  const TableInfo& tableInfo(const QString& table);  // error 3078 when missing

  // A table-type cursor on the whole table, in insertion order.
  Recordset openTable(const QString& table);
  // Rows of one table: `where` and `orderBy` are SQL with ? placeholders for `params`
  // (either may be empty). Dynasets can be changed; snapshots are read-only.
  Recordset select(const QString& table, const QString& where = {}, const QVariantList& params = {},
                   const QString& orderBy = {}, Recordset::Mode mode = Recordset::Mode::Dynaset);
  // Any read-only query (joins, aggregates), materialised.
  Recordset query(const QString& sql, const QVariantList& params = {});
  // A statement that returns no rows (DDL, bulk deletes of whole tables).
  void exec(const QString& sql, const QVariantList& params = {});
  // First column of the first row, or a null QVariant.
  QVariant scalar(const QString& sql, const QVariantList& params = {});
  long long lastInsertRowid() const;
  int changes() const;

  // Statements are prepared once and kept; the caller resets after use (StatementUse).
  sqlite3_stmt* prepare(const QString& sql);
  void bind(sqlite3_stmt* st, const QVariantList& params);
  [[noreturn]] void fail(int rc, const QString& context = {}) const;

  int transactionDepth() const { return depth_; }

 private:
  friend class Transaction;
  explicit Database(const QString& path);
  void configure();

  QString path_;
  sqlite3* db_ = nullptr;
  QHash<QString, sqlite3_stmt*> statements_;
  QHash<QString, std::shared_ptr<TableInfo>> tables_;  // by asciiLower(name)
  int depth_ = 0;
};

// Resets a cached statement when the scope ends, whatever happened.
class StatementUse {
 public:
  StatementUse(Database& db, const QString& sql, const QVariantList& params = {});
  ~StatementUse();
  sqlite3_stmt* get() const { return st_; }
  bool step();  // true while a row is available; errors raise RuntimeError
 private:
  Database& db_;
  sqlite3_stmt* st_;
};

QVariant columnValue(sqlite3_stmt* st, int col);

}  // namespace platform::db
