#pragma once

#include <cstdint>
#include <functional>

namespace platform::db {

// Reads `n` bytes of a file at `position` into `out`; false when the file holds fewer.
using PageBytesReader = std::function<bool(std::int64_t position, int n, std::uint8_t* out)>;

// Whether a page of `size` bytes reads as one of the engine's b-tree pages: its type, its
// header, its free-block and fragment fields, its cell pointers within its content area.
bool looksLikeBtreePage(const std::uint8_t* page, std::uint32_t size);

// The share of the first pages past the first (up to 64) that read as b-tree pages when a
// file of `fileSize` bytes is cut in pages of `size` bytes; 0 when none could be read.
double shareOfBtreePages(std::int64_t fileSize, std::uint32_t size, const PageBytesReader& read);

// The page size the pages themselves give, whatever the first page says: the smallest that
// divides the file and at which most pages read as b-tree pages (at half of it, a page starts
// mid-page); 0 when no size does. Start-up and the repair judge a file by this one rule.
std::uint32_t pageSizeFromPages(std::int64_t fileSize, const PageBytesReader& read);

}  // namespace platform::db
