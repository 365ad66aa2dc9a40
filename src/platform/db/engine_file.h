#pragma once
// A database file read through its SQLite connection's own descriptor. No descriptor of the
// file is opened to read it: closing one would drop every POSIX lock this process holds on
// the file, the engine's among them (the presence's, presence.h, are closed only once no
// connection of this process is on the file).

#include <cstdint>

struct sqlite3;
struct sqlite3_file;

namespace platform::db {

class EngineFile {
 public:
  // The main file of `db`; raises 3051 when the engine has none open.
  explicit EngineFile(sqlite3* db);
  // The file's size as the engine sees it; raises 3043 when it cannot tell.
  std::int64_t size() const;
  // `n` bytes at `position`; false on a read error or past the end (missing bytes read as 0).
  bool read(std::int64_t position, int n, void* out) const;
  // Takes the engine's lock of that level (SQLITE_LOCK_SHARED ... EXCLUSIVE) on the file;
  // returns SQLite's result code. The connection releases it when it unlocks or closes.
  int lock(int level) const;

 private:
  sqlite3_file* f_ = nullptr;
};

}  // namespace platform::db
