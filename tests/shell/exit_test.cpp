// What stays on disk once the program has ended: each way out is taken by a real process,
// then Lexora.mdb is copied alone, as a user backing up the library would.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "fixture.h"
#include "platform/db/database.h"

namespace {

TEST(ProgramEnd, LexoraMdbAloneHoldsEveryRowWhateverTheWayOut) {
  struct Case {
    const char* way;
    bool crash;
  };
  const Case cases[] = {{"quit", false}, {"end", false}, {"frame", false}, {"fatal", true}, {"return", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    QTemporaryDir data;
    QTemporaryDir backup;
    ASSERT_TRUE(data.isValid() && backup.isValid());
    const QString mdb = data.filePath("Lexora.mdb");
    testsupport::makeDatabase(mdb);

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral(LEXORA_EXIT_CHILD), {data.path(), QString::fromUtf8(c.way)});
    ASSERT_TRUE(child.waitForFinished(60000));
    if (c.crash) {
      EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    } else {
      EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(child.exitCode(), 0);
    }

    EXPECT_FALSE(QFile::exists(mdb + "-wal"));
    EXPECT_FALSE(QFile::exists(mdb + "-shm"));
    const QString copy = backup.filePath("Lexora.mdb");
    ASSERT_TRUE(QFile::copy(mdb, copy));
    auto d = platform::db::Database::open(copy);
    EXPECT_EQ(d->scalar("SELECT COUNT(*) FROM \"Auteur\"").toInt(), 40);
    EXPECT_EQ(d->scalar("SELECT \"no_auteur\" FROM \"Paramètres\"").toInt(), 40);
  }
}

}  // namespace
