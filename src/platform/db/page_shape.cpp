#include "platform/db/page_shape.h"

#include <algorithm>
#include <vector>

namespace platform::db {

namespace {

// At the smallest size at which this share of the pages reads as b-tree pages, the file is
// made of database pages of that size.
constexpr double kShareOfBtreePages = 0.75;

// Read at a fraction of the true size, only that fraction of the pages start a page (half of
// them at half the size); read at a multiple of it, every page still does. Below this ratio
// of the shares, the smaller size is a fraction of the larger.
constexpr double kShareAtAFraction = 0.75;

}  // namespace

bool readPageHeader(const std::uint8_t* b, int offset, std::uint32_t usable, PageHeader& h) {
  h = {};
  if (offset + 12 > int(usable)) return false;
  b += offset;
  h.type = b[0];
  if (!h.interior() && h.type != kLeafTable && h.type != kLeafIndex) return false;
  h.firstFreeBlock = be16(b + 1);
  h.cells = be16(b + 3);
  h.contentStart = be16(b + 5);
  if (h.contentStart == 0) h.contentStart = 65536;
  h.fragmentedBytes = b[7];
  h.pointers = offset + (h.interior() ? 12 : 8);
  h.rightChild = h.interior() ? be32(b + 8) : 0;
  return h.pointers + 2 * h.cells <= int(usable);
}

bool looksLikeBtreePage(const std::uint8_t* b, std::uint32_t size) {
  PageHeader h;
  if (!readPageHeader(b, 0, size, h)) return false;
  const int pointersEnd = h.pointers + 2 * h.cells;
  if (h.contentStart > int(size) || (h.cells > 0 && h.contentStart < pointersEnd) || h.fragmentedBytes > 60 ||
      (h.firstFreeBlock != 0 && (h.firstFreeBlock < pointersEnd || h.firstFreeBlock > int(size) - 4)))
    return false;
  for (int i = 0; i < h.cells; ++i) {
    const int cell = be16(b + h.pointers + 2 * i);
    if (cell < h.contentStart || cell >= int(size)) return false;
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

bool fractionOf(double smallerShare, double largerShare) { return smallerShare < kShareAtAFraction * largerShare; }

std::uint32_t pageSizeFromPages(std::int64_t fileSize, const PageBytesReader& read) {
  // A size need not divide the file: a copy cut short leaves its last page torn.
  double atHalf = 0;  // no page is smaller than the smallest size
  for (std::uint32_t t = 512; t <= 65536 && fileSize / t >= 2; t *= 2) {
    const double share = shareOfBtreePages(fileSize, t, read);
    if (share >= kShareOfBtreePages && fractionOf(atHalf, share)) return t;
    atHalf = share;
  }
  return 0;
}

}  // namespace platform::db
