#include "platform/db/transaction.h"

#include <stdexcept>

#include "platform/db/database.h"

namespace platform::db {

Transaction::Transaction(Database& db) : db_(db), level_(db.depth_) {
  if (level_ == 0) {
    db_.endReading();
    db_.control("BEGIN IMMEDIATE");
  }
  ++db_.depth_;
}

Transaction::~Transaction() {
  if (done_) return;
  --db_.depth_;
  if (db_.depth_ == 0) db_.abandoned_ = false;  // rolled back below
  endWhole();
  if (db_.whole_ >= 0 && level_ > db_.whole_) db_.wholeBroken_ = true;
  try {
    if (level_ == 0) {
      db_.savepoints_ = 0;
      db_.control("ROLLBACK");
    } else if (db_.savepoints_ >= level_) {
      db_.savepoints_ = level_ - 1;
      db_.control("ROLLBACK TO", level_);
      db_.control("RELEASE", level_);
    }
    // A nested guard without a savepoint saw no write: there is nothing to undo.
  } catch (...) {
    // A failed rollback leaves SQLite to undo the transaction when the connection closes.
  }
}

void Transaction::keepWhole() {
  if (db_.whole_ >= 0 && db_.whole_ <= level_) return;  // already inside one
  db_.whole_ = level_;
  db_.wholeBroken_ = false;
}

void Transaction::endWhole() {
  if (db_.whole_ != level_) return;
  db_.whole_ = -1;
  db_.wholeBroken_ = false;
}

void Transaction::commit() {
  if (done_) return;
  if (db_.abandoned_) Database::failAbandoned();
  if (db_.whole_ == level_ && db_.wholeBroken_)
    throw std::logic_error("a part of a batch kept whole was given up: the batch cannot be committed");
  endWhole();
  if (level_ == 0) {
    db_.control("COMMIT");
    db_.savepoints_ = 0;
  } else if (db_.savepoints_ >= level_) {
    db_.control("RELEASE", level_);
    db_.savepoints_ = level_ - 1;
  }
  done_ = true;
  --db_.depth_;
}

ReadTransaction::ReadTransaction(Database& db) : db_(db) { ++db_.readers_; }

ReadTransaction::~ReadTransaction() {
  if (--db_.readers_ > 0 || !db_.isOpen()) return;
  try {
    db_.endReading();
  } catch (...) {
    // Ending a transaction that only read cannot lose anything; the next BEGIN would tell.
  }
}

}  // namespace platform::db
