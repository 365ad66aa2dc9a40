#include "platform/db/page_shape.h"

#include <algorithm>
#include <vector>

namespace platform::db {

namespace {

constexpr std::uint8_t kLeafTable = 0x0D, kInteriorTable = 0x05, kLeafIndex = 0x0A, kInteriorIndex = 0x02;

int be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

}  // namespace

bool looksLikeBtreePage(const std::uint8_t* b, std::uint32_t size) {
  const std::uint8_t type = b[0];
  const bool interior = type == kInteriorTable || type == kInteriorIndex;
  if (!interior && type != kLeafTable && type != kLeafIndex) return false;
  const int n = be16(b + 3), pointers = interior ? 12 : 8;
  int content = be16(b + 5);
  if (content == 0) content = 65536;
  const int freeBlock = be16(b + 1);
  if (pointers + 2 * n > int(size) || content > int(size) || (n > 0 && content < pointers + 2 * n) || b[7] > 60 ||
      (freeBlock != 0 && (freeBlock < pointers + 2 * n || freeBlock > int(size) - 4)))
    return false;
  for (int i = 0; i < n; ++i) {
    const int cell = be16(b + pointers + 2 * i);
    if (cell < content || cell >= int(size)) return false;
  }
  return true;
}

double shareOfBtreePages(std::int64_t fileSize, std::uint32_t size, const PageBytesReader& read) {
  const std::int64_t n = fileSize / size;
  std::vector<std::uint8_t> b(size);
  int read_ = 0, good = 0;
  for (std::int64_t p = 2; p <= std::min<std::int64_t>(n, 65); ++p) {
    if (!read((p - 1) * size, int(size), b.data())) continue;
    ++read_;
    good += looksLikeBtreePage(b.data(), size);
  }
  return read_ ? double(good) / read_ : 0.0;
}

std::uint32_t pageSizeFromPages(std::int64_t fileSize, const PageBytesReader& read) {
  for (std::uint32_t t = 512; t <= 65536; t *= 2)
    if (fileSize % t == 0 && fileSize / t >= 2 && shareOfBtreePages(fileSize, t, read) >= 0.75) return t;
  return 0;
}

}  // namespace platform::db
