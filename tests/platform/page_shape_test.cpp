// The page size a file's pages have, whatever its first page says: start-up and the repair
// take a file whose first page is gone for a damaged database only when most of its pages
// read as the engine's b-tree pages.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/db/page_shape.h"

namespace {

using platform::db::pageSizeFromPages;

// A file of 41 pages of `taille` bytes, the first one zeroed, and when `dechire` half a page
// more (a copy cut short); of each ten pages from the second, `feuillesSurDix` are table
// leaves of one cell at their end, the others zeroes.
std::vector<std::uint8_t> fichier(std::uint32_t taille, int feuillesSurDix, bool dechire = false) {
  std::vector<std::uint8_t> f(std::size_t(41) * taille + (dechire ? taille / 2 : 0), 0);
  for (int p = 2; p <= 41; ++p) {
    if ((p - 2) % 10 >= feuillesSurDix) continue;
    std::uint8_t* b = f.data() + std::size_t(p - 1) * taille;
    const std::uint32_t cellule = taille - 16;
    b[0] = 0x0D;
    b[4] = 1;
    b[5] = std::uint8_t(cellule >> 8), b[6] = std::uint8_t(cellule);
    b[8] = std::uint8_t(cellule >> 8), b[9] = std::uint8_t(cellule);
  }
  return f;
}

std::uint32_t taille(const std::vector<std::uint8_t>& f) {
  return pageSizeFromPages(std::int64_t(f.size()), [&](std::int64_t position, int n, std::uint8_t* out) {
    if (position + n > std::int64_t(f.size())) return false;
    std::memcpy(out, f.data() + position, std::size_t(n));
    return true;
  });
}

// Most pages b-tree pages: their size, not half of it (a page starts mid-page there) nor a
// multiple of it, whether or not the last page is torn. Fewer than three in four, or none, is
// not a file of database pages, even where the few pages read at a multiple of the size
// happen to be leaves (at 32768 bytes, three of the four read are).
TEST(PageShape, ThePagesSizeIsTheSmallestAtWhichMostOfThemReadAsBtreePages) {
  const struct {
    std::uint32_t taille;
    int feuillesSurDix;
    bool dechire;
    std::uint32_t attendue;
  } cas[] = {
      {4096, 10, false, 4096}, {8192, 10, false, 8192}, {1024, 9, false, 1024}, {4096, 8, false, 4096},
      {4096, 10, true, 4096},  {1024, 9, true, 1024},   {65536, 10, true, 65536}, {4096, 7, false, 0},
      {4096, 7, true, 0},      {4096, 1, false, 0},     {4096, 0, false, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.taille) + ", " + std::to_string(c.feuillesSurDix) + " leaves in ten" +
                 (c.dechire ? ", torn" : ""));
    EXPECT_EQ(taille(fichier(c.taille, c.feuillesSurDix, c.dechire)), c.attendue);
  }
}

}  // namespace
