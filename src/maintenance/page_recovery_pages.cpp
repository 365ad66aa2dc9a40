// The census of pages: the cells of a page and the overflow chains they run over, what each
// page is, which pages the free list really frees, and the pages nothing can be made of.

#include "maintenance/page_recovery_impl.h"

#include <algorithm>

namespace maintenance {

bool LecturePages::Impl::entete(std::uint32_t p, const Octets& b, EntetePage& e) const {
  return platform::db::readPageHeader(b.data(), p == 1 ? 100 : 0, utile, e);
}

// A page an overflow chain may run over: no tree's, not on the free list, not the first
// page, and in no other chain.
bool LecturePages::Impl::pageDeChaine(std::uint32_t q) const {
  return q >= 2 && q <= nbPages && sorte[q] == Aucune && !(role[q] & (Libre | Speciale | Illisible)) && usages[q] == 1;
}

// The one cell decoder: cell `i` of a page; false when it does not lie within the page.
bool LecturePages::Impl::cellule(const Octets& b, const EntetePage& e, int i, Cellule& c) const {
  c = {};
  const int off = be16(&b[std::size_t(e.pointers + 2 * i)]);
  if (off < e.pointers + 2 * e.cells || off >= int(utile)) return false;
  const std::uint8_t* fin = b.data() + utile;
  int pos = off;
  if (e.type == kInterieurTable || e.type == kInterieurIndex) {
    if (pos + 4 > int(utile)) return false;
    c.enfant = be32(&b[std::size_t(pos)]);
    pos += 4;
  }
  if (e.type == kInterieurTable) return varint(b.data() + pos, fin, c.cle) != 0;
  int k = varint(b.data() + pos, fin, c.taille);
  // A payload longer than the whole file is no cell's; within that bound no sum of lengths
  // made from it (its overflow pages, its bytes gathered) can overflow.
  if (k == 0 || c.taille < 0 || c.taille > std::int64_t(nbPages + 1) * utile) return false;
  pos += k;
  if (e.type == kFeuilleTable) {
    if ((k = varint(b.data() + pos, fin, c.cle)) == 0) return false;
    pos += k;
  }
  const std::int64_t u = utile;
  const std::int64_t x = e.type == kFeuilleTable ? u - 35 : ((u - 12) * 64 / 255) - 23;
  const std::int64_t m = ((u - 12) * 32 / 255) - 23;
  std::int64_t local = c.taille;
  if (c.taille > x) {
    const std::int64_t reste = m + (c.taille - m) % (u - 4);
    local = reste <= x ? reste : m;
  }
  if (pos + local + (local < c.taille ? 4 : 0) > u) return false;
  c.debut = pos;
  c.local = int(local);
  if (local < c.taille && (c.debordement = be32(&b[std::size_t(pos + local)])) == 0) return false;
  return true;
}

// The pages of every overflow chain are counted, each once per chain, before any is read:
// a page two chains run over is neither's.
void LecturePages::Impl::compterChaine(const Cellule& c) {
  if (c.local == c.taille) return;
  const std::int64_t n = pagesDeChaine(c);
  ++chaine;
  std::uint32_t q = c.debordement;
  std::uint8_t suivante[4];
  for (std::int64_t i = 0; i < n; ++i) {
    if (q < 1 || q > nbPages || vuChaine[q] == chaine) return;
    vuChaine[q] = chaine;
    // Past a page two chains share, both are lost: their later pages are counted already.
    if (usages[q] >= 2) return;
    ++usages[q];
    if (i + 1 == n || !source.lire(std::int64_t(q - 1) * taillePage, 4, suivante)) return;
    q = be32(suivante);
  }
}

// The payload of a cell, gathered from its overflow pages; false when it cannot be read
// whole, or its chain is not one the reader can vouch for: each page its own, and as many
// as the value needs, the last one ending the chain.
bool LecturePages::Impl::charge(const Octets& b, const Cellule& c, Octets& out) {
  out.assign(b.begin() + c.debut, b.begin() + c.debut + c.local);
  if (c.local == c.taille) return true;
  const std::int64_t n = pagesDeChaine(c);
  ++chaine;
  std::int64_t reste = c.taille - c.local;
  std::uint32_t q = c.debordement;
  for (std::int64_t i = 0; i < n; ++i) {
    if (!pageDeChaine(q) || vuChaine[q] == chaine || !lirePage(q, tamponDebordement)) return false;
    vuChaine[q] = chaine;
    const std::int64_t k = std::min<std::int64_t>(reste, utile - 4);
    out.insert(out.end(), tamponDebordement.begin() + 4, tamponDebordement.begin() + 4 + k);
    reste -= k;
    q = be32(tamponDebordement.data());
    if (i + 1 == n && q != 0) return false;
  }
  return true;
}

// The rows of a table leaf page, read or not.
void LecturePages::Impl::lignesDeFeuille(const Octets& b, const EntetePage& e, std::vector<LigneLue>& lignes) {
  lignes.clear();
  for (int i = 0; i < e.cells; ++i) {
    Cellule c;
    if (!cellule(b, e, i, c)) continue;
    LigneLue l;
    l.rowid = c.cle;
    l.cellule = std::uint16_t(i);
    l.lue = enregistrementDe(b, c, l.charge, l.champs);
    lignes.push_back(std::move(l));
  }
}

// Every page once: what its header says it is, and what the cells of a page not set aside
// name.
void LecturePages::Impl::recenser() {
  Octets b;
  EntetePage e;
  for (std::uint32_t p = 1; p <= nbPages; ++p) {
    if (!lirePage(p, b)) {
      role[p] |= Illisible;
      continue;
    }
    if (!entete(p, b, e)) continue;
    sorte[p] = e.type == kFeuilleTable     ? FeuilleT
               : e.type == kInterieurTable ? InterieurT
               : e.type == kFeuilleIndex   ? FeuilleI
                                           : InterieurI;
    if (!(role[p] & (Libre | Speciale))) recenserCellules(b, e);
  }
}

// What the cells of a page name: the children of an inner page, the farthest page named, and
// the pages of every overflow chain they start.
void LecturePages::Impl::recenserCellules(const Octets& b, const EntetePage& e) {
  const auto nommer = [&](std::uint32_t q) {
    plusLoin = std::max(plusLoin, q);
    if (e.interior() && q >= 1 && q <= nbPages) enfant[q] = true;
  };
  nommer(e.rightChild);
  for (int i = 0; i < e.cells; ++i) {
    Cellule c;
    if (!cellule(b, e, i, c)) continue;
    nommer(c.enfant);
    plusLoin = std::max(plusLoin, c.debordement);
    compterChaine(c);
  }
}

// A page the free list names that a table's tree reaches, and whose rows (those of the leaves
// below it, for an inner page) the table's sound indexes name, is the table's: a damaged
// free-list entry does not drop live rows. A truly free page that a damaged child number
// leads to holds rows deleted from its table, which its indexes no longer name, or an older
// copy of rows whose page the child number named before, left where no tree reaches it: it
// stays free.
void LecturePages::Impl::libresVivantes() {
  std::vector<std::uint32_t> libres;
  std::vector<bool> libre(std::size_t(nbPages) + 1, false), atteinte(std::size_t(nbPages) + 1, false);
  for (std::uint32_t p = 2; p <= nbPages; ++p)
    if (role[p] & Libre) libres.push_back(p), libre[p] = true;
  if (libres.empty()) return;
  // The trees are walked through the free list's pages, set aside meanwhile.
  for (const std::uint32_t p : libres) role[p] = std::uint8_t(role[p] & ~Libre);
  std::vector<std::pair<std::uint32_t, int>> candidates;
  for (std::size_t id = 0; id < tables.size(); ++id) {
    const TableInterne& t = tables[id];
    if (!t.presente || !t.racine || t.t.forme.sansRowid) continue;
    std::vector<std::uint32_t> feuilles;
    parcourirTable(t.racine, false, feuilles);
    for (std::uint32_t p = 1; p <= nbPages; ++p) atteinte[p] = atteinte[p] || passage[p] == parcours;
    if (!t.indexSain || t.t.forme.colonnes.empty()) continue;
    std::sort(feuilles.begin(), feuilles.end());
    for (const std::uint32_t p : libres)
      if (sorte[p] == FeuilleT ? std::binary_search(feuilles.begin(), feuilles.end(), p)
                               : sorte[p] == InterieurT && passage[p] == parcours)
        candidates.emplace_back(p, int(id));
  }
  Octets b;
  EntetePage e;
  std::vector<LigneLue> orphelines, lignes, feuille;
  const auto lignesDe = [&](std::uint32_t f, std::vector<LigneLue>& dans) {
    if (!lirePage(f, b) || !entete(f, b, e)) return;
    lignesDeFeuille(b, e, feuille);
    for (LigneLue& l : feuille)
      if (l.lue) dans.push_back(std::move(l));
  };
  if (!candidates.empty())
    for (std::uint32_t p = 2; p <= nbPages; ++p)
      if (sorte[p] == FeuilleT && !atteinte[p] && !libre[p] && !(role[p] & (Speciale | Schema))) lignesDe(p, orphelines);
  std::vector<bool> vivante(std::size_t(nbPages) + 1, false);
  for (const auto& [p, id] : candidates) {
    const TableInterne& t = tables[std::size_t(id)];
    std::vector<std::uint32_t> dessous;
    parcourirTable(p, false, dessous);
    lignes.clear();
    for (const std::uint32_t f : dessous) lignesDe(f, lignes);
    const Jugement j = juger(t, lignes);
    if (!j.forme || j.accord != Accord::Confirme) continue;
    std::vector<std::int64_t> numeros;
    for (const LigneLue& l : lignes) numeros.push_back(l.rowid);
    std::sort(numeros.begin(), numeros.end());
    const bool ailleurs = std::any_of(orphelines.begin(), orphelines.end(), [&](const LigneLue& l) {
      return std::binary_search(numeros.begin(), numeros.end(), l.rowid) && convient(t.t.forme, l) &&
             valeursValides(t.t.forme, l) && nommee(t, l);
    });
    vivante[p] = vivante[p] || !ailleurs;
  }
  for (const std::uint32_t p : libres) {
    if (!vivante[p]) {
      role[p] |= Libre;
    } else if (lirePage(p, b) && entete(p, b, e)) {
      recenserCellules(b, e);
    }
  }
}

// The pages that hold nothing the reader could tell, and those missing at the end.
void LecturePages::Impl::compterPages() {
  for (std::uint32_t p = 1; p <= nbPages; ++p)
    illisibles += (role[p] & Illisible) || (sorte[p] == Aucune && !(role[p] & (Libre | Speciale)) && usages[p] == 0);
  // Pages are missing at the end only where the header counts more than the file holds and
  // the file's own pages name one past its end: a damaged count alone misses nothing.
  if (compteEntete > nbPages && plusLoin > nbPages) manquantes = compteEntete - nbPages;
}

}  // namespace maintenance
