#pragma once
// RAII transaction: begun in the constructor, rolled back unless commit() was called.
//
// A guard opened inside another is a savepoint of the outer transaction, taken lazily: the
// guard itself runs no statement, and its savepoint is taken just before the first statement
// that writes while it is open (the record-set layer asks before every step). So a nested
// guard that writes nothing costs nothing, and one that writes can still be rolled back on
// its own while the outer transaction goes on and commits (an imported record, a batch step).
// Routines that write a single row need no guard: SQLite undoes a failed statement itself.

#include <QString>

namespace platform::db {

class Database;

class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  int level_;
  bool done_ = false;
};

}  // namespace platform::db
