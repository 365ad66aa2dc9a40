/*
 * Tests RecordFile, which reads and writes bytes at absolute positions in a file opened read-only
 * or read-write. The tests check that reads stop at the end of the file, that read-write keeps
 * existing content, and that read-only neither creates a file nor writes. They also check 64-bit
 * positions on a sparse file, and that a read waits for a write lock another process holds on the
 * same bytes through fcntl. Each test works in the temporary directory the fixture holds.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/record_file.h"

using platform::files::RecordFile;

namespace {

class RecordFileTest : public ::testing::Test {
 protected:
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
};

TEST_F(RecordFileTest, ReadsAndWritesAtPositionsWithAShortReadAtTheEnd) {
  RecordFile f;
  ASSERT_TRUE(f.open(path("a.dat"), RecordFile::Mode::ReadWrite)) << f.error().toStdString();
  ASSERT_TRUE(f.writeAt(0, "abcde"));
  // Writing 2 bytes at 10 after 5 leaves a gap at bytes 5 to 9, which reads as zeroes; the size
  // becomes 12.
  ASSERT_TRUE(f.writeAt(10, "XY"));
  EXPECT_EQ(f.size(), 12);
  QByteArray out;
  ASSERT_TRUE(f.readAt(2, 3, out));
  EXPECT_EQ(out, "cde");
  // Ten bytes asked for at 9 return only bytes 9 to 11: a zero from the gap, then "XY". A read
  // wholly past the end still succeeds, with nothing returned.
  ASSERT_TRUE(f.readAt(9, 10, out));
  EXPECT_EQ(out, QByteArray("\0XY", 3)) << "the read stops at the end, never past it";
  ASSERT_TRUE(f.readAt(40, 10, out));
  EXPECT_TRUE(out.isEmpty());
}

TEST_F(RecordFileTest, ContinuingAFileNeverTruncatesItAndReadOnlyNeverCreates) {
  {
    QFile q(path("b.dat"));
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.write("0123456789");
  }
  RecordFile f;
  // Opening the 10-byte file read-write keeps its size, so a write at 10 appends and gives
  // "0123456789AB".
  ASSERT_TRUE(f.open(path("b.dat"), RecordFile::Mode::ReadWrite));
  EXPECT_EQ(f.size(), 10);
  ASSERT_TRUE(f.writeAt(10, "AB"));
  f.close();
  QFile q(path("b.dat"));
  ASSERT_TRUE(q.open(QIODevice::ReadOnly));
  EXPECT_EQ(q.readAll(), "0123456789AB");

  RecordFile r;
  EXPECT_FALSE(r.open(path("missing.dat"), RecordFile::Mode::Read));
  EXPECT_FALSE(r.error().isEmpty());
  EXPECT_FALSE(QFile::exists(path("missing.dat")));
  // A directory path fails to open even in read mode.
  EXPECT_FALSE(r.open(dir.path(), RecordFile::Mode::Read)) << "a directory is no record file";
  ASSERT_TRUE(r.open(path("b.dat"), RecordFile::Mode::Read));
  EXPECT_FALSE(r.writeAt(0, "x")) << "read-only";
}

TEST_F(RecordFileTest, PositionsPastFourGigabytes) {
  RecordFile f;
  ASSERT_TRUE(f.open(path("big.dat"), RecordFile::Mode::ReadWrite));
  const std::int64_t far = 5'000'000'000LL;
  // Five billion is past 2^32, so a 32-bit position would wrap. The test is skipped where the file
  // system cannot hold such a sparse file.
  if (!f.writeAt(far, "Z")) GTEST_SKIP() << "no sparse file here: " << f.error().toStdString();
  EXPECT_EQ(f.size(), far + 1);
  QByteArray out;
  ASSERT_TRUE(f.readAt(far, 1, out));
  EXPECT_EQ(out, "Z");
}

TEST_F(RecordFileTest, ARecordLockedByAnotherProgramWaitsForIt) {
  RecordFile f;
  ASSERT_TRUE(f.open(path("c.dat"), RecordFile::Mode::ReadWrite));
  ASSERT_TRUE(f.writeAt(0, QByteArray(100, 'a')));
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  // The pipe tells the parent that the child holds its lock before the parent reads.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another program holds a write lock on bytes 10-19 for a while, then rewrites them.
    const int fd = ::open(path("c.dat").toLocal8Bit().constData(), O_RDWR);
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 10;
    l.l_len = 10;
    fcntl(fd, F_SETLKW, &l);
    char c = 1;
    if (write(go[1], &c, 1) != 1) _exit(1);
    // The child holds the lock for 200 ms before writing the b's, so the parent reads b's only if
    // its read waited for the lock; otherwise it would get the a's.
    usleep(200'000);
    if (pwrite(fd, "bbbbbbbbbb", 10, 10) != 10) _exit(1);
    l.l_type = F_UNLCK;
    fcntl(fd, F_SETLK, &l);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(go[0], &c, 1), 1);
  QByteArray out;
  ASSERT_TRUE(f.readAt(10, 10, out));
  EXPECT_EQ(out, QByteArray(10, 'b')) << "the read waited for the other program's write";
  int status = 0;
  waitpid(child, &status, 0);
  // An exit status of 0 shows that the child's write of the b's went through.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (int fd : {go[0], go[1]}) ::close(fd);
}

}  // namespace
