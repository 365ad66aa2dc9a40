#pragma once
// The text collation of every text column: letter case and trailing blanks are ignored,
// so a bar code stored on 13 characters equals the same code padded to 20.

#include <QString>
#include <optional>

struct sqlite3;

namespace platform::db {

inline constexpr const char* kCollation = "LEXO";

// Same ordering as the SQL collation, for code that compares outside SQL.
int compareText(const QString& a, const QString& b);

// Exclusive upper bound of the keys that begin with `prefix` under the collation, for a
// range search `key >= prefix AND key < bound`. Empty when no bound exists (every key
// from `prefix` on qualifies).
std::optional<QString> prefixUpperBound(const QString& prefix);

void registerCollation(sqlite3* db);

}  // namespace platform::db
