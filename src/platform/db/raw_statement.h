#pragma once
// A statement on a connection of SQLite's own, outside Database and its cache: the repair's
// connections to a damaged file and to its work copy, a schema made in memory. Finalised
// when it goes. Every failure raises RuntimeError with the program's number for the
// engine's code (numberFor), the engine's message, and the statement's context.

#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {
class RuntimeError;
}

namespace platform::db {

// The error the engine reports on `db` for the result code `rc` (its message; the code's own
// text when there is no connection), with `context` as its subject.
RuntimeError engineError(sqlite3* db, int rc, const QString& context);
[[noreturn]] void failOn(sqlite3* db, int rc, const QString& context);

// Runs statements without parameters or rows (BEGIN, COMMIT, a schema); `context` names them
// in errors, their text when empty.
void execOn(sqlite3* db, const QString& sql, const QString& context = {});

class RawStatement {
 public:
  // `context` names the statement in errors; its text when empty.
  RawStatement(sqlite3* db, const QString& sql, const QString& context = {});
  ~RawStatement();
  RawStatement(const RawStatement&) = delete;
  RawStatement& operator=(const RawStatement&) = delete;

  sqlite3_stmt* get() const { return st_; }

  // Binding to a statement part-way through its rows starts it again.
  RawStatement& bind(int i, long long v);
  RawStatement& bind(int i, int v) { return bind(i, static_cast<long long>(v)); }
  RawStatement& bind(int i, const QString& v);

  // True while a row is available; at the end, or on an error, the statement is reset for
  // its next run with its bindings kept.
  bool step();
  // Runs to the end; false when a constraint refused the change (a unique index), any
  // other failure raises.
  bool tryRun();
  // Runs to the end and gives each row's first column.
  QVariantList firstColumn();
  QStringList texts();  // the same, as texts (Null as empty)

  QVariant value(int col) const;
  QString text(int col) const;
  long long integer(int col) const;

 private:
  void bindCode(int rc);
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
  QString context_;
};

}  // namespace platform::db
