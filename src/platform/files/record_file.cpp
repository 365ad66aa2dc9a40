/*
 * Wraps one POSIX file descriptor for reading and writing at positions. readAt and writeAt each
 * take a blocking fcntl lock on their range, or on a longer lockLength, then loop over pread or
 * pwrite, retrying EINTR, and unlock on every path that took the lock. Each failure is reported
 * through fail(), which formats the current errno, so errno must be set before fail() is called.
 * The object is move-only and owns its descriptor.
 */
#include "platform/files/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform::files {

RecordFile::~RecordFile() { close(); }

// The moved-from object is left with -1, so its destructor closes nothing.
RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), error_(std::move(other.error_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    // This object's own descriptor is closed before it takes the other's.
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
  }
  return *this;
}

// Reads errno at the moment of the call, so any other library call made between the failure and
// this one would change the message.
void RecordFile::fail(const char* what) {
  error_ = QStringLiteral("%1 %2: %3").arg(QString::fromUtf8(what), path_, QString::fromLocal8Bit(std::strerror(errno)));
}

bool RecordFile::open(const QString& path, Mode mode) {
  close();
  path_ = path;
  error_.clear();
  const QByteArray native = path.toLocal8Bit();
  // ReadWrite has no O_TRUNC, so existing contents stay; 0666 is reduced by the process umask.
  const int flags = mode == Mode::Read ? O_RDONLY : O_RDWR | O_CREAT;
  const int fd = ::open(native.constData(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    fail("Cannot open");
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // If fstat itself failed, st is still zeroed, so the error becomes EINVAL.
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    fail("Cannot open");
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void RecordFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::int64_t RecordFile::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return std::int64_t(st.st_size);
}

// F_SETLKW waits until no other process holds a conflicting lock on the range; a signal interrupts
// it with EINTR, and it is retried.
bool RecordFile::lock(short type, std::int64_t position, std::int64_t length) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = off_t(position);
  l.l_len = off_t(length);
  int rc;
  do rc = ::fcntl(fd_, F_SETLKW, &l);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) fail("Cannot lock");
  return rc == 0;
}

// The unlock result is ignored, since the read or write has already happened.
void RecordFile::unlock(std::int64_t position, std::int64_t length) {
  struct flock l {};
  l.l_type = F_UNLCK;
  l.l_whence = SEEK_SET;
  l.l_start = off_t(position);
  l.l_len = off_t(length);
  ::fcntl(fd_, F_SETLK, &l);
}

bool RecordFile::readAt(std::int64_t position, std::int64_t length, QByteArray& out, std::int64_t lockLength) {
  out.clear();
  // Bad arguments are reported as EBADF.
  if (fd_ < 0 || position < 0 || length < 0) {
    errno = EBADF;
    fail("Cannot read");
    return false;
  }
  if (length == 0) return true;
  // lockLength can cover more than is read, e.g. reading a 10-byte header while locking its whole
  // 100-byte record.
  if (!lock(F_RDLCK, position, lockLength > 0 ? lockLength : length)) return false;
  out.resize(qsizetype(length));
  std::int64_t got = 0;
  bool ok = true;
  while (got < length) {
    const ssize_t n = ::pread(fd_, out.data() + got, size_t(length - got), off_t(position + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      fail("Cannot read");
      ok = false;
      break;
    }
    // A short read is not an error: reading 20 bytes at 90 in a 100-byte file gives 10 bytes and
    // true.
    if (n == 0) break;  // end of file
    got += n;
  }
  unlock(position, lockLength > 0 ? lockLength : length);
  out.resize(qsizetype(got));
  return ok;
}

bool RecordFile::writeAt(std::int64_t position, const QByteArray& bytes, std::int64_t lockLength) {
  if (fd_ < 0 || position < 0) {
    errno = EBADF;
    fail("Cannot write");
    return false;
  }
  if (bytes.isEmpty()) return true;
  // The same range must be used to lock and to unlock.
  const std::int64_t range = lockLength > 0 ? lockLength : bytes.size();
  if (!lock(F_WRLCK, position, range)) return false;
  std::int64_t put = 0;
  bool ok = true;
  while (put < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.constData() + put, size_t(bytes.size() - put), off_t(position + put));
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes would otherwise loop forever, so it is reported as ENOSPC.
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      fail("Cannot write");
      ok = false;
      break;
    }
    put += n;
  }
  unlock(position, range);
  return ok;
}

// No lock is taken; a negative length fails in ftruncate and is reported.
bool RecordFile::truncate(std::int64_t length) {
  if (fd_ < 0 || ::ftruncate(fd_, off_t(length)) != 0) {
    fail("Cannot truncate");
    return false;
  }
  return true;
}

bool RecordFile::sync() {
  if (fd_ < 0 || ::fsync(fd_) != 0) {
    fail("Cannot sync");
    return false;
  }
  return true;
}

}  // namespace platform::files
