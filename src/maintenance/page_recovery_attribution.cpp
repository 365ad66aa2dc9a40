// Which table a page and its rows belong to: judging rows against a table's columns and
// indexes, finding the roots the table list lost, giving pages to tables, and checking each
// tree against its own indexes.

#include "maintenance/page_recovery_impl.h"

#include <algorithm>

namespace maintenance {

namespace {

// Whether a text field is a text a column can hold: well formed UTF-8, without a NUL (what
// a torn write leaves is neither).
bool texteValide(const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t c = p[i];
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    int suite;
    std::uint32_t v;
    if (c >= 0xC2 && c <= 0xDF)
      suite = 1, v = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
      suite = 2, v = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
      suite = 3, v = c & 0x07;
    else
      return false;
    if (i + std::size_t(suite) >= n) return false;
    for (int k = 1; k <= suite; ++k) {
      if ((p[i + std::size_t(k)] & 0xC0) != 0x80) return false;
      v = (v << 6) | (p[i + std::size_t(k)] & 0x3F);
    }
    if ((suite == 2 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) || (suite == 3 && (v < 0x10000 || v > 0x10FFFF)))
      return false;
    i += std::size_t(suite) + 1;
  }
  return true;
}

// Characters of a text field, counted without decoding it.
std::size_t caracteres(const std::uint8_t* p, std::size_t n) {
  std::size_t r = 0;
  for (std::size_t i = 0; i < n; ++i) r += (p[i] & 0xC0) != 0x80;
  return r;
}

// A row's key as its table's fingerprint index holds it.
std::uint64_t empreinteLigne(const FormeIndex& ix, const LigneLue& l) {
  return empreinteCle(ix, l.rowid, l.charge, [&](std::size_t k) -> const Champ& {
    return l.champs[std::size_t(ix.colonnes[k])];
  });
}

}  // namespace

// Whether the row's values can be stored in the table's columns as written: as many as
// it has columns, each of its column's class, no text wider than its column.
bool LecturePages::Impl::convient(const FormeTable& f, const LigneLue& l) const {
  if (l.champs.size() != f.colonnes.size() || f.colonnes.empty()) return false;
  for (std::size_t i = 0; i < l.champs.size(); ++i) {
    const Champ& v = l.champs[i];
    const ColonneDeclaree& c = f.colonnes[i];
    if (c.aliasRowid) {
      if (!v.nul()) return false;
      continue;
    }
    if (v.nul()) continue;
    switch (c.affinite) {
      case 'I':
      case 'R':
        if (!v.entier() && !v.reel()) return false;
        break;
      case 'N':
        if (v.octets()) return false;
        break;
      case 'T':
        if (!v.texte()) return false;
        if (c.largeur > 0 && v.longueur > std::size_t(c.largeur) &&
            caracteres(l.charge.data() + v.debut, v.longueur) > std::size_t(c.largeur))
          return false;
        break;
      default: break;
    }
  }
  return true;
}

// Whether a row that fits its table's columns holds values its columns can hold: texts
// that are texts, and not every column Null (what a torn write leaves).
bool LecturePages::Impl::valeursValides(const FormeTable& f, const LigneLue& l) const {
  bool valeur = false, colonne = false;
  for (std::size_t i = 0; i < l.champs.size(); ++i) {
    if (f.colonnes[i].aliasRowid) continue;
    colonne = true;
    const Champ& v = l.champs[i];
    valeur = valeur || !v.nul();
    if (v.texte() && !texteValide(l.charge.data() + v.debut, v.longueur)) return false;
  }
  return valeur || !colonne;
}

// What the table's sound indexes say of a row that fits its columns: named only where every
// index read whole that holds values names it with its own. The index on a number that
// equals the row number names a row of any table of the same columns; the others tell.
bool LecturePages::Impl::nommee(const TableInterne& t, const LigneLue& l) const {
  if (t.parValeurs.empty()) return std::binary_search(t.nommees.begin(), t.nommees.end(), l.rowid);
  return std::all_of(t.parValeurs.begin(), t.parValeurs.end(), [&](const ClesIndex& ix) {
    const std::uint64_t e = empreinteLigne(*ix.forme, l);
    const auto [debut, fin] = std::equal_range(ix.empreintes->begin(), ix.empreintes->end(), std::make_pair(l.rowid, e));
    return debut != fin;
  });
}

// Whether one index names a row that fits its table: with its values, or by its number where
// the index's key cannot be matched by values.
bool LecturePages::Impl::nommeePar(const IndexInterne& ix, const LigneLue& l) const {
  if (ix.empreintes.empty()) return std::binary_search(ix.nommees.begin(), ix.nommees.end(), l.rowid);
  return std::binary_search(ix.empreintes.begin(), ix.empreintes.end(),
                            std::make_pair(l.rowid, empreinteLigne(*ix.forme, l)));
}

Jugement LecturePages::Impl::juger(const TableInterne& t, const std::vector<LigneLue>& lignes) const {
  Jugement j;
  j.verdicts.reserve(lignes.size());
  long long pour = 0, contre = 0, confirmees = 0, refutees = 0;
  for (const LigneLue& l : lignes) {
    Verdict v = Verdict::Illue;
    if (l.lue) {
      ++j.lignes;
      if (!convient(t.t.forme, l))
        v = Verdict::Etrangere, ++contre;
      else if (!valeursValides(t.t.forme, l))
        v = Verdict::Invalide;
      else if (!t.indexSain)
        v = Verdict::Bonne, ++pour;
      else if (nommee(t, l))
        v = Verdict::Bonne, ++pour, ++confirmees;
      else
        v = Verdict::Refutee, ++pour, ++refutees;
    }
    j.verdicts.push_back(v);
  }
  // An empty page, or one of rows a torn write left, fits as well as it can.
  j.forme = pour > contre || (pour == 0 && contre == 0);
  j.accord = !t.indexSain ? Accord::SansAvis : confirmees > refutees ? Accord::Confirme : Accord::Refute;
  if (j.accord == Accord::Confirme) j.force = t.valeursParlantes ? Force::Valeurs : Force::Numeros;
  return j;
}

// The rows of a page given to a table: those that fit its columns; a row whose values cannot
// be its columns' is counted, one that could not be read or does not fit is lost.
void LecturePages::Impl::donner(TableInterne& t, std::uint32_t p, const std::vector<LigneLue>& lignes,
                                const Jugement& j, bool parArbre) {
  role[p] |= Donnee;
  for (std::size_t i = 0; i < lignes.size(); ++i) {
    const LigneLue& l = lignes[i];
    switch (j.verdicts[i]) {
      case Verdict::Illue:
      case Verdict::Etrangere:
        t.connuesPerdues.push_back(l.rowid);
        t.defaut = true;
        break;
      case Verdict::Invalide:
        ++t.t.invalides;
        t.lues.push_back(l.rowid);
        break;
      // On a page a tree reaches, the table's by most of its rows, one row its index names
      // otherwise is a damaged index entry, which costs the row nothing. A page no tree
      // reaches may be an older copy: a row its sound indexes name with other values is an
      // older one, and the row they name is lost.
      case Verdict::Refutee:
        if (!parArbre) break;
        [[fallthrough]];
      case Verdict::Bonne:
        (parArbre ? t.parArbre : t.orphelines).push_back({l.rowid, p, l.cellule});
        t.lues.push_back(l.rowid);
        break;
    }
  }
}

// The tables other than `sauf` whose indexes, read whole, name the rows of a page with
// their values.
std::vector<int> LecturePages::Impl::confirmeesAilleurs(const std::vector<LigneLue>& lignes,
                                                         const std::vector<int>& sauf, Force auMoins) const {
  std::vector<int> r;
  for (std::size_t id = 0; id < tables.size(); ++id) {
    const TableInterne& t = tables[id];
    if (!t.presente || !t.indexSain || t.t.forme.sansRowid || t.t.forme.colonnes.empty() ||
        std::find(sauf.begin(), sauf.end(), int(id)) != sauf.end())
      continue;
    const Jugement j = juger(t, lignes);
    if (j.forme && j.accord == Accord::Confirme && j.force >= auMoins) r.push_back(int(id));
  }
  return r;
}

namespace {

// Of the tables a page's rows fit and their indexes do not deny, those whose indexes say the
// most of them.
std::vector<int> lesMieuxNommees(const std::vector<std::pair<int, Jugement>>& jugements) {
  Force haut = Force::Aucune;
  for (const auto& [id, j] : jugements) haut = std::max(haut, j.force);
  std::vector<int> r;
  for (const auto& [id, j] : jugements)
    if (j.force == haut) r.push_back(id);
  return r;
}

}  // namespace

// The roots of the program's tables the table list no longer names (a stray write over one of
// its pages): of the table pages no inner page and no table list names whose trees hold rows
// that fit one of those tables alone, the one that reaches most rows is that table's root. An
// empty tree fits every table and tells nothing. A root found so is never the whole table:
// the table hears every page no tree reaches.
void LecturePages::Impl::racinesPerdues() {
  std::vector<int> sansRacine;
  std::vector<bool> racine(std::size_t(nbPages) + 1, false);
  for (std::size_t id = 0; id < tables.size(); ++id) {
    const TableInterne& t = tables[id];
    if (t.racine) racine[t.racine] = true;
    else if (t.presente && t.programme && !t.t.forme.sansRowid && !t.t.forme.colonnes.empty())
      sansRacine.push_back(int(id));
  }
  if (sansRacine.empty()) return;
  struct Candidate {
    std::uint32_t racine;
    int table;  // the one table it fits
    long long lignes;
  };
  std::vector<Candidate> accords;
  Octets b;
  EntetePage e;
  std::vector<LigneLue> lignes;
  for (std::uint32_t p = 2; p <= nbPages; ++p) {
    if ((sorte[p] != FeuilleT && sorte[p] != InterieurT) || enfant[p] || racine[p] ||
        (role[p] & (Schema | Libre | Speciale)))
      continue;
    std::vector<std::uint32_t> feuilles;
    // A fault further down (a child number damaged) does not make the page another's root.
    parcourirTable(p, false, feuilles);
    std::vector<int> conviennent = sansRacine;
    long long lues = 0;
    for (const std::uint32_t f : feuilles) {
      if (!lirePage(f, b) || !entete(f, b, e)) {
        conviennent.clear();
        break;
      }
      lignesDeFeuille(b, e, lignes);
      lues += std::count_if(lignes.begin(), lignes.end(), [](const LigneLue& l) { return l.lue; });
      std::erase_if(conviennent, [&](int id) {
        const Jugement j = juger(tables[std::size_t(id)], lignes);
        return !j.forme || j.accord == Accord::Refute;
      });
    }
    if (lues > 0 && conviennent.size() == 1) accords.push_back({p, conviennent.front(), lues});
  }
  for (const int id : sansRacine) {
    long long plus = 0;
    std::uint32_t racine = 0;
    for (const Candidate& c : accords) {
      if (c.table != id || c.lignes < plus) continue;
      racine = c.lignes > plus ? c.racine : 0;  // two alike: neither
      plus = c.lignes;
    }
    tables[std::size_t(id)].racine = racine;
    tables[std::size_t(id)].racineCherchee = true;
  }
}

// Every table leaf page to the one table its rows belong to. First the pages a tree
// reaches: the tree's when its rows fit the table, its sound indexes do not deny them and no
// other table's name them as surely. Then the others, among the tables whose tree could not
// be read whole: the one whose indexes name the rows by their values, else by their numbers,
// else the one table they fit; never guessed between two.
void LecturePages::Impl::attribuer() {
  std::vector<std::pair<std::uint32_t, int>> atteintes;
  std::vector<std::vector<std::uint32_t>> feuilles(tables.size());
  for (std::size_t id = 0; id < tables.size(); ++id) {
    TableInterne& t = tables[id];
    if (!t.presente || !t.racine || t.t.forme.sansRowid) continue;
    t.structureEntiere = parcourirTable(t.racine, false, feuilles[id]);
    for (const std::uint32_t p : feuilles[id]) atteintes.emplace_back(p, int(id));
  }
  eprouver(feuilles);
  std::sort(atteintes.begin(), atteintes.end());
  Octets b;
  EntetePage e;
  std::vector<LigneLue> lignes;
  std::vector<std::pair<int, Jugement>> jugements;
  const auto jugementDe = [&](int id) -> const Jugement& {
    return std::find_if(jugements.begin(), jugements.end(), [&](const auto& j) { return j.first == id; })->second;
  };
  for (std::size_t i = 0; i < atteintes.size();) {
    const std::uint32_t p = atteintes[i].first;
    std::size_t j = i;
    while (j < atteintes.size() && atteintes[j].first == p) ++j;
    std::vector<int> candidates;
    jugements.clear();
    bool etrangere = false;  // reached by a table the program does not read
    for (std::size_t k = i; k < j; ++k) {
      const TableInterne& t = tables[std::size_t(atteintes[k].second)];
      if (t.t.forme.colonnes.empty())
        etrangere = true;
      else
        candidates.push_back(atteintes[k].second);
    }
    if ((role[p] & (Schema | Libre | Speciale)) || !lirePage(p, b) || !entete(p, b, e)) {
      for (const int id : candidates) tables[std::size_t(id)].defaut = true;
      i = j;
      continue;
    }
    int choisie = -1;
    if (!candidates.empty()) {
      lignesDeFeuille(b, e, lignes);
      for (const int id : candidates) {
        Jugement jg = juger(tables[std::size_t(id)], lignes);
        if (jg.forme && jg.accord != Accord::Refute) jugements.emplace_back(id, std::move(jg));
      }
      if (const std::vector<int> retenues = lesMieuxNommees(jugements); retenues.size() == 1)
        choisie = retenues.front();
      // A tree damaged into the pages of another table of the same columns reaches rows
      // that table's indexes name as surely as the tree's own: the page is judged with the
      // pages no tree owns, where those indexes are heard too; where nothing tells whose
      // the rows are, neither table has them.
      // A tree its own indexes check whole keeps its rows against indexes of row numbers
      // alone, which name the rows of every table numbered alike.
      if (choisie >= 0) {
        const Force requise = tables[std::size_t(choisie)].arbreConfirme
                                  ? Force::Valeurs
                                  : std::max(jugementDe(choisie).force, Force::Numeros);
        const std::vector<int> autres = confirmeesAilleurs(lignes, candidates, requise);
        for (const int id : autres) tables[std::size_t(id)].defaut = true;
        if (!autres.empty()) choisie = -1;
      }
    }
    for (const int id : candidates)
      if (id != choisie) tables[std::size_t(id)].defaut = true;
    if (choisie >= 0)
      donner(tables[std::size_t(choisie)], p, lignes, jugementDe(choisie), true);
    else if (etrangere)
      role[p] |= Donnee;
    i = j;
  }
  for (TableInterne& t : tables) t.entiere = t.structureEntiere && !t.defaut && t.couvre && !t.racineCherchee;

  for (std::uint32_t p = 2; p <= nbPages; ++p) {
    if (sorte[p] != FeuilleT || (role[p] & (Libre | Speciale | Schema | Donnee)) || !lirePage(p, b) || !entete(p, b, e))
      continue;
    lignesDeFeuille(b, e, lignes);
    if (std::none_of(lignes.begin(), lignes.end(), [](const LigneLue& l) { return l.lue; })) continue;
    jugements.clear();
    long long n = 0;
    for (std::size_t id = 0; id < tables.size(); ++id) {
      const TableInterne& t = tables[id];
      // A tree read whole has every page of its own: a page it does not reach holds rows it
      // no longer has.
      if (!t.presente || t.entiere || t.t.forme.sansRowid || t.t.forme.colonnes.empty()) continue;
      Jugement jg = juger(t, lignes);
      if (!jg.forme || jg.accord == Accord::Refute) continue;
      n = jg.lignes;
      jugements.emplace_back(int(id), std::move(jg));
    }
    const std::vector<int> retenues = lesMieuxNommees(jugements);
    if (retenues.size() == 1) {
      donner(tables[std::size_t(retenues.front())], p, lignes, jugementDe(retenues.front()), false);
    } else if (retenues.size() > 1) {
      auto it =
          std::find_if(ambiguites.begin(), ambiguites.end(), [&](const Groupe& g) { return g.tables == retenues; });
      if (it == ambiguites.end()) it = ambiguites.insert(ambiguites.end(), Groupe{retenues, 0});
      it->lignes += n;
    }
  }
}

// Each table's tree against its own indexes, before any page is given. An index the table list
// gives the root of another index names its own table's rows or is not heard; so is every
// index of a table whose tree reads whole where they name none of its rows and no other
// table's indexes claim them (one wrong root number in the table list). Then whether a tree
// reaches every row its sound indexes name, and they name every row it reaches: a tree that
// reads whole is not the whole table when its indexes name more.
void LecturePages::Impl::eprouver(const std::vector<std::vector<std::uint32_t>>& feuilles) {
  Octets b;
  EntetePage e;
  std::vector<LigneLue> lignes;
  for (std::size_t id = 0; id < tables.size(); ++id) {
    TableInterne& t = tables[id];
    if (!t.presente || !t.racine || t.t.forme.sansRowid || t.t.forme.colonnes.empty()) continue;
    const auto valable = [&](const LigneLue& l) {
      return l.lue && convient(t.t.forme, l) && valeursValides(t.t.forme, l);
    };
    std::vector<IndexInterne*> crus;
    for (IndexInterne& ix : index)
      if (ix.table == int(id) && ix.cru()) crus.push_back(&ix);
    if (crus.empty()) continue;  // nothing to check the tree against
    // The tree's rows: their numbers, how many fit the table, how many each index names, and
    // whether the indexes believed name them all.
    std::vector<std::int64_t> atteintes;
    std::vector<long long> parIndex;
    long long lues = 0;
    bool toutesNommees = true;
    const auto lire = [&] {
      atteintes.clear();
      parIndex.assign(crus.size(), 0);
      lues = 0;
      toutesNommees = true;
      for (const std::uint32_t p : feuilles[id]) {
        if (!lirePage(p, b) || !entete(p, b, e)) continue;
        lignesDeFeuille(b, e, lignes);
        for (const LigneLue& l : lignes) {
          atteintes.push_back(l.rowid);
          if (!valable(l)) continue;
          ++lues;
          for (std::size_t k = 0; k < crus.size(); ++k) parIndex[k] += nommeePar(*crus[k], l);
          toutesNommees = toutesNommees && (!t.indexSain || nommee(t, l));
        }
      }
    };
    lire();
    bool desavoues = false, restent = false, aucune = true;
    for (std::size_t k = 0; k < crus.size(); ++k) {
      if (crus[k]->partagee && parIndex[k] == 0) crus[k]->desavoue = desavoues = true;
      if (crus[k]->desavoue) continue;
      restent = true;
      aucune = aucune && parIndex[k] == 0;
    }
    if (t.structureEntiere && lues > 0 && restent && aucune) {
      bool ailleurs = false;
      for (std::size_t k = 0; k < feuilles[id].size() && !ailleurs; ++k) {
        if (!lirePage(feuilles[id][k], b) || !entete(feuilles[id][k], b, e)) continue;
        lignesDeFeuille(b, e, lignes);
        std::erase_if(lignes, [&](const LigneLue& l) { return !valable(l); });
        ailleurs = !lignes.empty() && !confirmeesAilleurs(lignes, {int(id)}, Force::Numeros).empty();
      }
      if (!ailleurs)
        for (IndexInterne* ix : crus) ix->desavoue = desavoues = true;
    }
    if (desavoues) {
      croireIndex(int(id));
      lire();
    }
    if (!t.structureEntiere || !t.indexSain) continue;
    std::sort(atteintes.begin(), atteintes.end());
    t.couvre = std::includes(atteintes.begin(), atteintes.end(), t.nommeesSaines.begin(), t.nommeesSaines.end());
    t.arbreConfirme = t.couvre && toutesNommees;
  }
}

}  // namespace maintenance
