#pragma once
// A file of fixed-length records read and written at byte positions, opened for shared
// access: another program may hold the same file open, so every record read or written is
// bracketed by an fcntl byte-range lock on its range. Positions are 64-bit and count from
// 0 here; callers that number bytes from 1 subtract one.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace platform::files {

class RecordFile {
 public:
  enum class Mode {
    Read,       // read-only (an import)
    ReadWrite,  // read-write, created when missing, never truncated (an export continuing a file)
  };

  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;

  // Opens `path`; false with error() set when the file cannot be opened (or is a directory).
  bool open(const QString& path, Mode mode);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  const QString& path() const { return path_; }

  // The file's length in bytes; -1 on error.
  std::int64_t size() const;

  // Reads up to `length` bytes at `position` into `out` (resized to what was read) while
  // bytes [position, position + lockLength) are read-locked. Fewer bytes than asked means
  // the end of the file was reached: the caller decides what a short record is. False, with
  // error() set, on a failed lock or read.
  bool readAt(std::int64_t position, std::int64_t length, QByteArray& out, std::int64_t lockLength);
  bool readAt(std::int64_t position, std::int64_t length, QByteArray& out) {
    return readAt(position, length, out, length);
  }

  // Writes `bytes` at `position` under a write lock of [position, position + lockLength);
  // false with error() set unless every byte was written.
  bool writeAt(std::int64_t position, const QByteArray& bytes, std::int64_t lockLength);
  bool writeAt(std::int64_t position, const QByteArray& bytes) { return writeAt(position, bytes, bytes.size()); }

  // Truncates the file to `length` bytes (a failed run puts a file back as it was).
  bool truncate(std::int64_t length);
  // Flushes the written bytes to the disk.
  bool sync();

  const QString& error() const { return error_; }

 private:
  bool lock(short type, std::int64_t position, std::int64_t length);
  void unlock(std::int64_t position, std::int64_t length);
  void fail(const char* what);

  int fd_ = -1;
  QString path_;
  QString error_;
};

}  // namespace platform::files
