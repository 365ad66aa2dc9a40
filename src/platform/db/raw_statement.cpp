/*
 * Wraps SQLite prepared statements on a bare connection and turns each non-OK result code into a
 * thrown RuntimeError, which engineError builds from the connection's message or, with no
 * connection, from the code's own text. The constructor prepares the statement and the destructor
 * finalises it. Each bind first resets a statement that is part-way through its rows. step,
 * tryRun, firstColumn and texts reset the statement when it ends, so it can run again with its
 * bindings.
 */
#include "platform/db/raw_statement.h"

#include <sqlite3.h>

#include "platform/db/database.h"
#include "platform/runtime_error.h"

namespace platform::db {

RuntimeError engineError(sqlite3* db, int rc, const QString& context) {
  // The connection's message describes its latest failure; with a null connection, only
  // sqlite3_errstr can give a text for rc.
  const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  return RuntimeError(numberFor(rc, msg), msg, context);
}

void failOn(sqlite3* db, int rc, const QString& context) { throw engineError(db, rc, context); }

void execOn(sqlite3* db, const QString& sql, const QString& context) {
  // sqlite3_exec runs every statement in the text in turn, with no row callback, so any rows are
  // dropped.
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) failOn(db, rc, context.isEmpty() ? sql : context);
}

RawStatement::RawStatement(sqlite3* db, const QString& sql, const QString& context)
    : db_(db), context_(context.isEmpty() ? sql : context) {
  const QByteArray texte = sql.toUtf8();
  // Passing the byte length saves SQLite a scan for the terminator.
  const int rc = sqlite3_prepare_v2(db, texte.constData(), int(texte.size()), &st_, nullptr);
  if (rc != SQLITE_OK) {
    // The constructor throws next, so the destructor will not run; the handle is finalised and
    // cleared here instead.
    sqlite3_finalize(st_);
    st_ = nullptr;
    failOn(db_, rc, context_);
  }
}

RawStatement::~RawStatement() { sqlite3_finalize(st_); }

void RawStatement::bindCode(int rc) {
  if (rc != SQLITE_OK) failOn(db_, rc, context_);
}

RawStatement& RawStatement::bind(int i, long long v) {
  // SQLite refuses a bind on a statement that was stepped and not reset, so a busy statement is
  // reset first.
  if (sqlite3_stmt_busy(st_)) sqlite3_reset(st_);
  bindCode(sqlite3_bind_int64(st_, i, v));
  return *this;
}

RawStatement& RawStatement::bind(int i, const QString& v) {
  if (sqlite3_stmt_busy(st_)) sqlite3_reset(st_);
  const QByteArray t = v.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, since t is destroyed when this method returns.
  bindCode(sqlite3_bind_text(st_, i, t.constData(), int(t.size()), SQLITE_TRANSIENT));
  return *this;
}

bool RawStatement::step() {
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  // The reset comes before the check, so the statement can run again after a failure too.
  sqlite3_reset(st_);
  if (rc != SQLITE_DONE) failOn(db_, rc, context_);
  return false;
}

bool RawStatement::tryRun() {
  int rc;
  while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
  }
  sqlite3_reset(st_);
  if (rc == SQLITE_DONE) return true;
  // Masking keeps the primary code, so an extended code such as a unique-index failure still
  // counts as SQLITE_CONSTRAINT.
  if ((rc & 0xff) == SQLITE_CONSTRAINT) return false;
  failOn(db_, rc, context_);
}

QVariantList RawStatement::firstColumn() {
  QVariantList r;
  while (step()) r << value(0);
  return r;
}

QStringList RawStatement::texts() {
  QStringList r;
  while (step()) r << text(0);
  return r;
}

QVariant RawStatement::value(int col) const { return columnValue(st_, col); }

QString RawStatement::text(int col) const {
  // A Null column gives a null pointer, read here as a null QString.
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, col)));
}

long long RawStatement::integer(int col) const { return sqlite3_column_int64(st_, col); }

}  // namespace platform::db
