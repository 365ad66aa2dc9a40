#pragma once

#include <cstdint>
#include <functional>

namespace platform::db {

// Reads `n` bytes of a file at `position` into `out`; false when the file holds fewer.
using PageBytesReader = std::function<bool(std::int64_t position, int n, std::uint8_t* out)>;

// The engine's numbers, stored big-endian in its header and pages.
inline int be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }
inline std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The engine's b-tree page types.
constexpr std::uint8_t kLeafTable = 0x0D, kInteriorTable = 0x05, kLeafIndex = 0x0A, kInteriorIndex = 0x02;

// The header of a b-tree page as the engine writes it, at the page's start (past the file's
// 100-byte header on the first page).
struct PageHeader {
  std::uint8_t type = 0;
  int cells = 0;
  int pointers = 0;  // offset in the page of the cell pointers
  int firstFreeBlock = 0;
  int contentStart = 0;  // 65536 where the page says 0
  int fragmentedBytes = 0;
  std::uint32_t rightChild = 0;  // interior pages only
  bool interior() const { return type == kInteriorTable || type == kInteriorIndex; }
};

// The one decoder of page headers: the header at `offset` of a page whose usable part is
// `usable` bytes; false unless its type is a b-tree page's and its cell pointers lie within
// the usable part.
bool readPageHeader(const std::uint8_t* page, int offset, std::uint32_t usable, PageHeader& h);

// Whether a page of `size` bytes reads as one of the engine's b-tree pages: its type, its
// header, its free-block and fragment fields, its cell pointers within its content area.
bool looksLikeBtreePage(const std::uint8_t* page, std::uint32_t size);

// The share of the first pages past the first (up to 64) that read as b-tree pages when a
// file of `fileSize` bytes is cut in pages of `size` bytes; 0 when none could be read.
double shareOfBtreePages(std::int64_t fileSize, std::uint32_t size, const PageBytesReader& read);

// Whether, read at `smallerShare` and `largerShare` of b-tree pages at two page sizes, the
// smaller size is a fraction of the file's (a page read there often starts mid-page) rather
// than the file's own, of which the larger is a multiple.
bool fractionOf(double smallerShare, double largerShare);

// The page size the pages themselves give, whatever the first page says: the smallest at
// which most pages read as b-tree pages and half of it is a fraction of it (a torn last page
// left aside); 0 when no size does. Start-up and the repair judge a file by this one rule.
std::uint32_t pageSizeFromPages(std::int64_t fileSize, const PageBytesReader& read);

}  // namespace platform::db
