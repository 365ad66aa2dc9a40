// The trees of the file: walking table and index trees, reading the table list, and reading
// the indexes and what they say of their tables' rows.

#include "maintenance/page_recovery_impl.h"

#include <algorithm>
#include <limits>

namespace maintenance {

namespace {

// Whether every column of the index's key is the row number or a column of the record: only
// then can its entries be matched with the rows by their values.
bool verifiable(const FormeIndex* ix) {
  return ix && std::find(ix->colonnes.begin(), ix->colonnes.end(), kSansColonne) == ix->colonnes.end();
}

}  // namespace

int LecturePages::Impl::ajouterTable(const FormeTable& f) {
  const QString k = cle(f.nom);
  if (const auto it = parNom.constFind(k); it != parNom.constEnd()) return *it;
  tables.emplace_back();
  tables.back().t.forme = f;
  parNom.insert(k, int(tables.size() - 1));
  return int(tables.size() - 1);
}

// A row of the schema table: type, name, table, root page, statement; the first four
// read from the page itself (the statement, which may run over overflow pages, is not
// needed: the columns are the program's).
bool LecturePages::Impl::ligneDeSchema(const Octets& local, std::int64_t total, std::vector<Champ>& champs) const {
  if (!enregistrement(local, std::size_t(total), champs) || champs.size() != 5 || !champs[0].texte() ||
      !champs[1].texte() || !champs[2].texte() || !(champs[3].entier() || champs[3].nul()) ||
      !(champs[4].texte() || champs[4].nul()))
    return false;
  for (int i = 0; i < 4; ++i)
    if (champs[std::size_t(i)].debut + champs[std::size_t(i)].longueur > local.size()) return false;
  const QString type = texteDe(local, champs[0]);
  return type == QLatin1String("table") || type == QLatin1String("index") || type == QLatin1String("view") ||
         type == QLatin1String("trigger");
}

// Walks a table tree from its root; every leaf page reached goes to `feuilles`. A page is
// only the tree's if its row numbers lie between the keys its parent gives it: a child
// number damaged into another tree's page is not followed there. False on any fault.
bool LecturePages::Impl::parcourirTable(std::uint32_t racine, bool schema, std::vector<std::uint32_t>& feuilles) {
  struct Visite {
    std::uint32_t page;
    std::int64_t bas, haut;  // row numbers in (bas, haut]; bas = min: no lower bound
  };
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  bool entiere = true;
  ++parcours;
  std::vector<Visite> pile{{racine, kMin, std::numeric_limits<std::int64_t>::max()}};
  Octets b;
  EntetePage e;
  while (!pile.empty()) {
    const Visite v = pile.back();
    const std::uint32_t p = v.page;
    pile.pop_back();
    // Page 1 is only ever the schema's root.
    if (p < 1 || p > nbPages || passage[p] == parcours || (p == 1 && !schema) ||
        (sorte[p] != FeuilleT && sorte[p] != InterieurT) || (role[p] & (Libre | Speciale)) || !lirePage(p, b) ||
        !entete(p, b, e)) {
      entiere = false;
      continue;
    }
    passage[p] = parcours;
    const auto dedans = [&](std::int64_t n) { return (v.bas == kMin || n > v.bas) && n <= v.haut; };
    Cellule c;
    if (e.type == kInterieurTable) {
      std::int64_t bas = v.bas;
      for (int i = 0; i < e.cells; ++i) {
        if (!cellule(b, e, i, c) || !dedans(c.cle) || (bas != kMin && c.cle <= bas)) {
          entiere = false;
          continue;
        }
        pile.push_back({c.enfant, bas, c.cle});
        bas = c.cle;
      }
      pile.push_back({e.rightChild, bas, v.haut});
      continue;
    }
    bool dansBornes = true;
    for (int i = 0; i < e.cells; ++i) {
      if (!cellule(b, e, i, c))
        entiere = false;
      else if (!dedans(c.cle))
        dansBornes = false;
    }
    if (!dansBornes) {
      entiere = false;
      continue;
    }
    feuilles.push_back(p);
  }
  return entiere;
}

// Walks an index tree; its pages go to `pages`. False on any fault.
bool LecturePages::Impl::parcourirIndex(std::uint32_t racine, std::vector<std::uint32_t>& pages) {
  bool entier = true;
  ++parcours;
  std::vector<std::uint32_t> pile{racine};
  Octets b;
  EntetePage e;
  while (!pile.empty()) {
    const std::uint32_t p = pile.back();
    pile.pop_back();
    if (p < 2 || p > nbPages || passage[p] == parcours || (sorte[p] != FeuilleI && sorte[p] != InterieurI) ||
        (role[p] & (Libre | Speciale)) || !lirePage(p, b) || !entete(p, b, e)) {
      entier = false;
      continue;
    }
    passage[p] = parcours;
    pages.push_back(p);
    if (e.type != kInterieurIndex) continue;
    Cellule c;
    for (int i = 0; i < e.cells; ++i) {
      if (cellule(b, e, i, c))
        pile.push_back(c.enfant);
      else
        entier = false;
    }
    pile.push_back(e.rightChild);
  }
  return entier;
}

// The schema: its own tree from page 1, and when that cannot be read whole, its rows on
// pages no tree reaches. Each table and index it names gets its root page.
void LecturePages::Impl::lireSchema() {
  std::vector<std::uint32_t> feuilles;
  bool entier = sorte[1] != Aucune && parcourirTable(1, true, feuilles);
  if (!entier) {
    for (std::uint32_t p = 2; p <= nbPages; ++p)
      if (sorte[p] == FeuilleT && !(role[p] & (Libre | Speciale))) feuilles.push_back(p);
    std::sort(feuilles.begin(), feuilles.end());
    feuilles.erase(std::unique(feuilles.begin(), feuilles.end()), feuilles.end());
  }
  struct Ligne {
    QString type, nom, table;
    std::int64_t racine;
  };
  std::vector<Ligne> lignes, page;
  Octets b, local;
  EntetePage e;
  std::vector<Champ> champs;
  for (const std::uint32_t p : feuilles) {
    if (!lirePage(p, b) || !entete(p, b, e)) continue;
    page.clear();
    bool schema = e.cells > 0 || p == 1;
    for (int i = 0; i < e.cells && schema; ++i) {
      Cellule c;
      if (!cellule(b, e, i, c)) continue;
      local.assign(b.begin() + c.debut, b.begin() + c.debut + c.local);
      if (!ligneDeSchema(local, c.taille, champs)) {
        schema = false;
        break;
      }
      page.push_back({texteDe(local, champs[0]), texteDe(local, champs[1]), texteDe(local, champs[2]),
                      champs[3].entier() ? entierDe(local, champs[3]) : 0});
    }
    // A page of the list's tree that holds no rows of it (a stray write over it): the list
    // is not whole, and lacks the tables that page named.
    if (!schema) {
      entier = false;
      continue;
    }
    role[p] |= Schema;
    lignes.insert(lignes.end(), page.begin(), page.end());
  }
  // A schema read whole says which of the program's tables the file has (an older catalogue
  // may lack one); otherwise each may be there.
  for (TableInterne& t : tables) t.presente = !entier;
  const auto racineDe = [&](std::int64_t r) { return r > 1 && r <= std::int64_t(nbPages) ? std::uint32_t(r) : 0u; };
  for (const Ligne& l : lignes) {
    if (l.type != QLatin1String("table")) continue;
    const auto it = parNom.constFind(cle(l.nom));
    // A table the program does not know: its tree is walked, so that its pages are nobody
    // else's, but none of its rows is read.
    const int id = it != parNom.constEnd() ? *it : ajouterTable(FormeTable{l.nom, {}, false, {}});
    TableInterne& t = tables[std::size_t(id)];
    if (t.presente && t.racine) continue;
    t.presente = true;
    t.racine = racineDe(l.racine);
  }
  for (const Ligne& l : lignes) {
    if (l.type != QLatin1String("index") || !racineDe(l.racine)) continue;
    const auto it = parNom.constFind(cle(l.table));
    if (it == parNom.constEnd()) continue;
    IndexInterne i;
    i.table = *it;
    i.racine = racineDe(l.racine);
    for (const FormeIndex& f : tables[std::size_t(*it)].t.forme.index)
      if (f.nom.compare(l.nom, Qt::CaseInsensitive) == 0) i.forme = &f;
    index.push_back(std::move(i));
  }
}

// The entries of every index: the row numbers it names, and for a table whose indexes read
// whole and agree, the key of each of its rows.
void LecturePages::Impl::lireIndex() {
  Octets b, c;
  EntetePage e;
  std::vector<Champ> champs;
  for (IndexInterne& ix : index) {
    ix.sansFaute = parcourirIndex(ix.racine, ix.pages);
    const bool parValeurs = verifiable(ix.forme);
    const std::size_t attendus = ix.forme ? ix.forme->colonnes.size() + 1 : 0;
    for (const std::uint32_t p : ix.pages) {
      if (!lirePage(p, b) || !entete(p, b, e)) {
        ix.sansFaute = false;
        continue;
      }
      for (int i = 0; i < e.cells; ++i) {
        Cellule x;
        if (!cellule(b, e, i, x) || !enregistrementDe(b, x, c, champs) || champs.empty() ||
            !champs.back().entier() || (attendus && champs.size() != attendus)) {
          ix.sansFaute = false;
          continue;
        }
        const std::int64_t rowid = entierDe(c, champs.back());
        ix.nommees.push_back(rowid);
        for (std::size_t k = 0; k + 1 < champs.size() && ix.numeros; ++k)
          ix.numeros = champs[k].entier() && entierDe(c, champs[k]) == rowid;
        if (parValeurs)
          ix.empreintes.emplace_back(rowid, empreinteCle(*ix.forme, rowid, c, [&](std::size_t k) -> const Champ& {
                                       return champs[k];
                                     }));
      }
    }
    std::sort(ix.nommees.begin(), ix.nommees.end());
    ix.nommees.erase(std::unique(ix.nommees.begin(), ix.nommees.end()), ix.nommees.end());
    std::sort(ix.empreintes.begin(), ix.empreintes.end());
  }
  for (IndexInterne& ix : index)
    for (const IndexInterne& autre : index)
      if (autre.racine == ix.racine && (autre.table != ix.table || autre.forme != ix.forme)) ix.partagee = true;
  for (std::size_t id = 0; id < tables.size(); ++id) croireIndex(int(id));
}

// What the table's indexes read whole say, once they agree. An index misdirected into
// another's pages reads whole too: it is only believed when the table's other indexes read
// whole name the same rows.
void LecturePages::Impl::croireIndex(int id) {
  TableInterne& t = tables[std::size_t(id)];
  t.nommees.clear();
  t.nommeesSaines.clear();
  t.parValeurs.clear();
  t.valeursParlantes = false;
  const IndexInterne* reference = nullptr;
  bool accord = true;
  for (const IndexInterne& ix : index) {
    if (ix.table != id || ix.desavoue) continue;
    t.nommees.insert(t.nommees.end(), ix.nommees.begin(), ix.nommees.end());
    if (!ix.sansFaute) continue;
    if (!reference)
      reference = &ix;
    else
      accord = accord && ix.nommees == reference->nommees;
  }
  std::sort(t.nommees.begin(), t.nommees.end());
  t.nommees.erase(std::unique(t.nommees.begin(), t.nommees.end()), t.nommees.end());
  t.indexSain = reference && accord;
  if (!t.indexSain) return;
  t.nommeesSaines = reference->nommees;
  for (const IndexInterne& ix : index) {
    // Only an index whose key can be matched by values has fingerprints.
    if (ix.table != id || !ix.cru() || ix.empreintes.empty()) continue;
    t.parValeurs.push_back({ix.forme, &ix.empreintes});
    t.valeursParlantes = t.valeursParlantes || !ix.numeros;
  }
}

}  // namespace maintenance
