#pragma once
// RAII transaction: begun in the constructor, rolled back unless commit() was called.
// A guard opened inside another becomes a savepoint of the outer transaction.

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
