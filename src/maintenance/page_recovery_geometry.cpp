// The file's geometry: its page size, the header values believed, and the pages set aside
// (the lock-byte page, the pointer maps, the free list the header names).

#include "maintenance/page_recovery_impl.h"

#include <algorithm>
#include <cstring>

namespace maintenance {

// The share of the first pages that read as b-tree pages at `taille` bytes a page.
double LecturePages::Impl::plausibles(std::uint32_t taille) const {
  return platform::db::shareOfBtreePages(tailleFichier, taille, [this](std::int64_t position, int n, std::uint8_t* out) { return source.lire(position, n, out); });
}

// The page size the pages themselves give (0 when none).
std::uint32_t LecturePages::Impl::taillePageSelonPages() const {
  return platform::db::pageSizeFromPages(tailleFichier, [this](std::int64_t position, int n, std::uint8_t* out) { return source.lire(position, n, out); });
}

void LecturePages::Impl::geometrie() {
  std::uint8_t h[100] = {};
  enteteValide = tailleFichier >= 100 && source.lire(0, 100, h) && std::memcmp(h, "SQLite format 3", 16) == 0;
  std::uint32_t selonEntete = 0;
  if (enteteValide) {
    selonEntete = std::uint32_t(be16(h + 16));
    if (selonEntete == 1) selonEntete = 65536;
    if (selonEntete < 512 || selonEntete > 65536 || (selonEntete & (selonEntete - 1))) selonEntete = 0;
  }
  // The header's page size and the one the pages give are both witnesses. The header's is
  // kept unless the pages have a smaller one (it is a multiple of theirs), or a larger one at
  // which markedly more of them start a page (it is a fraction of theirs); where the pages
  // give none, it is all there is.
  taillePage = selonEntete;
  const std::uint32_t selonPages = taillePageSelonPages();
  if (selonPages && selonPages != selonEntete &&
      (!selonEntete || selonPages < selonEntete ||
       platform::db::fractionOf(plausibles(selonEntete), plausibles(selonPages))))
    taillePage = selonPages;
  if (!taillePage) {
    if (!enteteValide)
      throw RuntimeError(err::UnrecognizedFormat, QStringLiteral("neither a database header nor database pages"));
    throw RuntimeError(err::UnrecognizedFormat, QStringLiteral("page size unreadable"));
  }
  // The program writes its files with no bytes reserved at the end of a page, and its texts
  // in UTF-8: a header that says otherwise is damaged there.
  utile = taillePage;
  if (enteteValide) version = std::int32_t(be32(h + 60));
  // Every whole page the file holds is read; the header's count, when current, only says
  // how many were expected.
  nbPages = std::uint32_t(std::min<std::int64_t>(tailleFichier / taillePage, 0xFFFFFFFE));
  if (nbPages == 0) throw RuntimeError(err::UnrecognizedFormat, QStringLiteral("not one whole page"));
  if (enteteValide && be32(h + 24) == be32(h + 92)) compteEntete = be32(h + 28);
  sorte.assign(std::size_t(nbPages) + 1, Aucune);
  role.assign(std::size_t(nbPages) + 1, 0);
  usages.assign(std::size_t(nbPages) + 1, 0);
  enfant.assign(std::size_t(nbPages) + 1, false);
  passage.assign(std::size_t(nbPages) + 1, 0);
  vuChaine.assign(std::size_t(nbPages) + 1, 0);
  if (enteteValide) pagesSpeciales(h);
  const std::uint64_t verrou = 1073741824ull / taillePage + 1;
  if (verrou <= nbPages) role[verrou] |= Speciale;
}

// The pointer maps and the free list the header names, believed only where their own bytes
// agree with it: a damaged header field must not make a table's page look free.
void LecturePages::Impl::pagesSpeciales(const std::uint8_t* h) {
  Octets b;
  if (be32(h + 52) != 0) {
    const std::uint32_t entrees = utile / 5;
    for (std::uint64_t p = 2; p <= nbPages; p += entrees + 1) {
      if (!lirePage(std::uint32_t(p), b)) continue;
      bool accord = true;
      for (std::uint32_t i = 0; i < entrees && p + 1 + i <= nbPages && accord; ++i) {
        const std::uint8_t type = b[5 * i];
        const std::uint32_t parent = be32(&b[5 * i + 1]);
        accord = type >= 1 && type <= 5 && ((type <= 2) ? parent == 0 : parent >= 1 && parent <= nbPages);
      }
      if (accord) role[std::size_t(p)] |= Speciale;
    }
  }
  const std::uint32_t annoncees = be32(h + 36);
  if (annoncees == 0 || annoncees >= nbPages) return;
  ++parcours;
  std::vector<std::uint32_t> libres;
  bool accord = true;
  for (std::uint32_t tronc = be32(h + 32); tronc != 0 && accord;) {
    if (tronc < 2 || tronc > nbPages || passage[tronc] == parcours || libres.size() >= annoncees ||
        !lirePage(tronc, b)) {
      accord = false;
      break;
    }
    passage[tronc] = parcours;
    libres.push_back(tronc);
    const std::uint32_t n = be32(b.data() + 4);
    if (n > (utile - 8) / 4) accord = false;
    for (std::uint32_t i = 0; i < n && accord; ++i) {
      const std::uint32_t f = be32(b.data() + 8 + 4 * i);
      if (f < 2 || f > nbPages || passage[f] == parcours)
        accord = false;
      else
        passage[f] = parcours, libres.push_back(f);
    }
    tronc = be32(b.data());
  }
  if (accord && libres.size() == annoncees)
    for (const std::uint32_t p : libres) role[p] |= Libre;
}

}  // namespace maintenance
