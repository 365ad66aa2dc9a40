// Build step: makes the empty database that ships, from the schema file.
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "platform/db/database.h"
#include "platform/runtime_error.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s schema.sql output.mdb\n", argv[0]);
    return 2;
  }
  QFile schema(QString::fromLocal8Bit(argv[1]));
  if (!schema.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const QString out = QString::fromLocal8Bit(argv[2]);
  // Any file already at the output path is removed first, so the build starts from no file.
  QFile::remove(out);
  try {
    auto db = platform::db::Database::create(out, QString::fromUtf8(schema.readAll()));
    // The checkpoint copies the write-ahead log into the main file and empties it; the rollback
    // journal then leaves one self-contained file to ship.
    db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    db->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
  } catch (const platform::RuntimeError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    // A failed build leaves no partial database behind.
    QFile::remove(out);
    return 1;
  }
  return 0;
}
