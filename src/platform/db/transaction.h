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
  // For a batch that is committed whole or not at all (an import run): the guards opened
  // inside this one take no savepoint, whose upkeep is a good part of a batch's time. Such a
  // guard ended without commit undoes nothing by itself, so this one then refuses to commit.
  void keepWhole();

 private:
  // Ends the guard's part in keepWhole, whichever way it ends.
  void endWhole();

  Database& db_;
  int level_;
  bool done_ = false;
};

// RAII read transaction for one user action that only reads (a search, a list, a notice, a
// status, a print run, an export): its statements share one deferred transaction, so they
// see one state of the file and SQLite takes its locks once. The transaction begins at the
// first read and ends with the last guard. Inside a write transaction the guard does
// nothing; a write transaction or a lone write begun under it ends the read transaction
// first, since a write's decisions are read inside its own transaction.
class ReadTransaction {
 public:
  explicit ReadTransaction(Database& db);
  ~ReadTransaction();
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  Database& db_;
};

}  // namespace platform::db
