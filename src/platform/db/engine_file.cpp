/*
 * Reads and locks a connection's main database file through the handle SQLite already holds on it,
 * fetched with SQLITE_FCNTL_FILE_POINTER, by calling that handle's own I/O methods directly.
 */
#include "platform/db/engine_file.h"

#include <sqlite3.h>

#include <QString>

#include "platform/runtime_error.h"

namespace platform::db {

EngineFile::EngineFile(sqlite3* db) {
  // A null handle or one without methods means no open file, and every later call goes through
  // f_->pMethods, so construction must fail here.
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f_) != SQLITE_OK || !f_ || !f_->pMethods)
    throw RuntimeError(err::CannotOpenFile, QStringLiteral("no file handle"),
                       QString::fromUtf8(sqlite3_db_filename(db, "main")));
}

std::int64_t EngineFile::size() const {
  sqlite3_int64 t = 0;
  if (const int rc = f_->pMethods->xFileSize(f_, &t); rc != SQLITE_OK)
    throw RuntimeError(err::DiskIo, QString::fromUtf8(sqlite3_errstr(rc)));
  return t;
}

bool EngineFile::read(std::int64_t position, int n, void* out) const {
  return f_->pMethods->xRead(f_, out, n, position) == SQLITE_OK;
}

int EngineFile::lock(int level) const { return f_->pMethods->xLock(f_, level); }

}  // namespace platform::db
