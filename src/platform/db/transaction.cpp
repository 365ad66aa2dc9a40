#include "platform/db/transaction.h"

#include "platform/db/database.h"

namespace platform::db {

Transaction::Transaction(Database& db) : db_(db), level_(db.depth_) {
  db_.exec(level_ == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT sp%1").arg(level_));
  ++db_.depth_;
}

Transaction::~Transaction() {
  if (done_) return;
  --db_.depth_;
  try {
    if (level_ == 0) {
      db_.exec(QStringLiteral("ROLLBACK"));
    } else {
      db_.exec(QStringLiteral("ROLLBACK TO sp%1").arg(level_));
      db_.exec(QStringLiteral("RELEASE sp%1").arg(level_));
    }
  } catch (...) {
    // A failed rollback leaves SQLite to undo the transaction when the connection closes.
  }
}

void Transaction::commit() {
  if (done_) return;
  db_.exec(level_ == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE sp%1").arg(level_));
  done_ = true;
  --db_.depth_;
}

}  // namespace platform::db
