// The repair's page reader: the program's schema as SQLite describes it, the order of the
// reading, what each table lost (exact or at least), and the reader's public face. Its other
// steps are in the page_recovery_*.cpp files, its inside in page_recovery_impl.h.

#include "maintenance/page_recovery_impl.h"

#include <sqlite3.h>

#include <QHash>
#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/db/collation.h"
#include "platform/db/raw_statement.h"

namespace maintenance {

namespace {

// Follows SQLite's affinity rules by substring, in this order: "INT" wins first, so "FLOATING
// POINT" gives 'I'; "VARCHAR(40)" gives 'T'; an empty type or "BLOB" gives 'B'; "DOUBLE" gives
// 'R'; anything else, such as "DECIMAL", gives 'N'.
char affinite(const QString& type) {
  const QString t = type.toUpper();
  if (t.contains(QLatin1String("INT"))) return 'I';
  if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
    return 'T';
  if (t.isEmpty() || t.contains(QLatin1String("BLOB"))) return 'B';
  if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
    return 'R';
  return 'N';
}

// The n of "TEXT(n)", 0 when the type gives no width.
int largeur(const QString& type) {
  // "TEXT(30)" gives o=4 and f=7, so the middle text is "30" and the width is 30. "TEXT(x)",
  // "TEXT(0)" or a ')' before the '(' gives 0.
  const qsizetype o = type.indexOf(QLatin1Char('(')), f = type.indexOf(QLatin1Char(')'));
  if (o < 0 || f < o) return 0;
  bool ok = false;
  const int n = type.mid(o + 1, f - o - 1).trimmed().toInt(&ok);
  return ok && n > 0 ? n : 0;
}

}  // namespace

std::vector<FormeTable> FormesDuSchema(const QString& schema) {
  sqlite3* db = nullptr;
  // A failed open can still hand back a handle, so it is closed before the error is raised.
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw RuntimeError(err::OutOfMemory, QStringLiteral("in-memory database"));
  }
  // From here on, the in-memory database is closed on every exit, including an error raised while
  // the schema text runs.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> garde(db, sqlite3_close);
  // The program's collation is registered first, so a schema that names it can be executed.
  platform::db::registerCollation(db);
  const QString contexte = QStringLiteral("schema");
  platform::db::execOn(db, schema, contexte);
  std::vector<FormeTable> r;
  {
    platform::db::RawStatement tables(db,
                                      QStringLiteral("SELECT name, type, wr FROM pragma_table_list WHERE schema = "
                                                     "'main' AND name NOT LIKE 'sqlite!_%' ESCAPE '!' AND "
                                                     "type <> 'view' ORDER BY name"),
                                      contexte);
    while (tables.step()) {
      FormeTable f;
      f.nom = tables.text(0);
      // The third column is non-zero for a WITHOUT ROWID table; such a table and a virtual one
      // have no row tree to read.
      f.sansRowid = tables.text(1) == QLatin1String("virtual") || tables.integer(2) != 0;
      r.push_back(f);
    }
  }
  // The last column counts the primary-key columns. A column is the row number's alias only when
  // it is the single key column and is declared exactly INTEGER.
  platform::db::RawStatement colonnes(
      db,
      QStringLiteral("SELECT cid, name, type, pk, hidden, (SELECT count(*) FROM pragma_table_xinfo(?1) "
                     "WHERE pk > 0) FROM pragma_table_xinfo(?1) ORDER BY cid"),
      contexte);
  platform::db::RawStatement index(db, QStringLiteral("SELECT name FROM pragma_index_list(?1) ORDER BY seq DESC"),
                                   contexte);
  platform::db::RawStatement cles(db, QStringLiteral("SELECT cid FROM pragma_index_info(?1) ORDER BY seqno"),
                                  contexte);
  for (FormeTable& f : r) {
    // Column numbers as the index descriptions give them, to positions in the record.
    QHash<int, int> positions;
    colonnes.bind(1, f.nom);
    while (colonnes.step()) {
      const int cache = int(colonnes.integer(4));
      // Hidden 1 is a hidden column of a virtual table, and 2 is a virtual generated column;
      // neither is stored in the record, while stored generated columns (3) are kept.
      if (cache == 1 || cache == 2) continue;  // not stored in the record
      ColonneDeclaree c;
      c.nom = colonnes.text(1);
      const QString type = colonnes.text(2);
      c.affinite = affinite(type);
      c.largeur = c.affinite == 'T' ? largeur(type) : 0;
      c.aliasRowid = !f.sansRowid && colonnes.integer(3) == 1 && colonnes.integer(5) == 1 &&
                     type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
      // With "id INTEGER PRIMARY KEY, titre TEXT", cid 0 maps to -1 (the row number) and cid 1
      // maps to position 1, because the alias keeps its Null slot in the record.
      positions.insert(int(colonnes.integer(0)), c.aliasRowid ? -1 : int(f.colonnes.size()));
      f.colonnes.push_back(c);
    }
    // Indexes of a table without a row tree are not described; its rows are never read.
    if (f.sansRowid) continue;
    index.bind(1, f.nom);
    while (index.step()) {
      FormeIndex i;
      i.nom = index.text(0);
      cles.bind(1, i.nom);
      while (cles.step()) {
        const int cid = int(cles.integer(0));
        // A cid of -1 is the row number. Other negative values, such as an expression, and columns
        // left out of the record above both become kSansColonne.
        i.colonnes.push_back(cid == -1 ? -1 : cid < 0 ? kSansColonne : positions.value(cid, kSansColonne));
      }
      f.index.push_back(i);
    }
  }
  return r;
}

void LecturePages::Impl::conclure(TableInterne& t) {
  const auto parNumero = [](const LigneTrouvee& a, const LigneTrouvee& b) { return a.rowid < b.rowid; };
  const auto memeNumero = [](const LigneTrouvee& a, const LigneTrouvee& b) { return a.rowid == b.rowid; };
  // Two rows of one number: the first page's is kept, the other counted.
  std::stable_sort(t.parArbre.begin(), t.parArbre.end(), parNumero);
  const std::size_t avant = t.parArbre.size();
  // After the stable sort, unique keeps the first-read row of each number. Rows 5, 5, 7 keep one 5
  // and add 1 to the duplicate count.
  t.parArbre.erase(std::unique(t.parArbre.begin(), t.parArbre.end(), memeNumero), t.parArbre.end());
  t.t.doublons += qsizetype(avant - t.parArbre.size());
  std::stable_sort(t.orphelines.begin(), t.orphelines.end(), parNumero);
  std::vector<LigneTrouvee> lignes = t.parArbre;
  for (std::size_t i = 0; i < t.orphelines.size();) {
    std::size_t j = i;
    while (j < t.orphelines.size() && t.orphelines[j].rowid == t.orphelines[i].rowid) ++j;
    // The row the tree reaches is the table's; a page no tree reaches holds an older one.
    if (!std::binary_search(t.parArbre.begin(), t.parArbre.end(), t.orphelines[i], parNumero)) {
      lignes.push_back(t.orphelines[i]);
      // If orphans on three pages share row 9 and the tree lacks 9, the first is kept and 2 are
      // counted as duplicates. If the tree has 9, none is added and none is counted.
      t.t.doublons += qsizetype(j - i - 1);
    }
    i = j;
  }
  std::sort(lignes.begin(), lignes.end(), parNumero);
  t.t.lignes = std::move(lignes);
  std::sort(t.lues.begin(), t.lues.end());
  // set_difference below needs the read numbers sorted and unique.
  t.lues.erase(std::unique(t.lues.begin(), t.lues.end()), t.lues.end());
  const auto nonLues = [&](const std::vector<std::int64_t>& v) {
    std::vector<std::int64_t> r;
    std::set_difference(v.begin(), v.end(), t.lues.begin(), t.lues.end(), std::back_inserter(r));
    return r;
  };
  t.t.nommees = qsizetype(t.nommees.size());
  t.t.entiere = t.entiere;
  if (t.entiere) {
    // Checked against every index read whole. Those that agree name no row the tree does not
    // reach; where one that disagrees names more, nothing says which is right.
    const int id = int(&t - tables.data());
    const bool manquent = std::any_of(index.begin(), index.end(), [&](const IndexInterne& ix) {
      return ix.table == id && ix.cru() && !nonLues(ix.nommees).empty();
    });
    t.t.perdues = 0;
    t.t.compte = manquent ? Compte::Inconnu : Compte::Exact;
  } else if (t.indexSain) {
    t.t.perdues = qsizetype(nonLues(t.nommees).size());
    // A root found by search: nothing else says how far its table went, so a loss is a floor.
    t.t.compte = t.racineCherchee && t.t.perdues > 0 ? Compte::AuMoins : Compte::Exact;
  } else {
    // With a damaged index, the numbers that are known come from the indexes and from rows seen
    // but lost. Without any known number, nothing can say how many were lost.
    std::vector<std::int64_t> connues = t.nommees;
    connues.insert(connues.end(), t.connuesPerdues.begin(), t.connuesPerdues.end());
    std::sort(connues.begin(), connues.end());
    connues.erase(std::unique(connues.begin(), connues.end()), connues.end());
    t.t.perdues = qsizetype(nonLues(connues).size());
    t.t.compte = t.t.perdues > 0 ? Compte::AuMoins : Compte::Inconnu;
  }
  // Frees the work lists. After this, only t.t holds the table's results.
  t.parArbre = {};
  t.orphelines = {};
  t.lues = {};
  t.connuesPerdues = {};
  t.nommees = {};
  t.parValeurs = {};
}

void LecturePages::Impl::analyser(const std::vector<FormeTable>& programme) {
  // The steps depend on each other's results in this order: program tables are added before the
  // schema is read, and conclude runs only once every page is given.
  geometrie();
  recenser();
  for (const FormeTable& f : programme) tables[std::size_t(ajouterTable(f))].programme = true;
  lireSchema();
  lireIndex();
  libresVivantes();
  compterPages();
  racinesPerdues();
  attribuer();
  for (TableInterne& t : tables) conclure(t);
  marquerSansControle();
  // Fingerprints and named numbers are dropped once judging is done, so the checks that read them
  // cannot be used after analysis.
  for (IndexInterne& ix : index) ix.empreintes = {}, ix.nommees = {};
}

// Tables of one shape that both lost every index: nothing tells their rows apart, not even a
// tree damaged into the other's pages, so the rows they are given are unchecked.
void LecturePages::Impl::marquerSansControle() {
  const auto sansIndex = [this](int id) {
    const TableInterne& t = tables[std::size_t(id)];
    return t.presente && t.programme && !t.t.forme.sansRowid && !t.t.forme.index.empty() &&
           std::none_of(index.begin(), index.end(), [&](const IndexInterne& ix) { return ix.table == id && ix.cru(); });
  };
  const auto memeForme = [](const FormeTable& a, const FormeTable& b) {
    return a.colonnes.size() == b.colonnes.size() &&
           std::equal(a.colonnes.begin(), a.colonnes.end(), b.colonnes.begin(),
                      [](const ColonneDeclaree& x, const ColonneDeclaree& y) {
                        // Names and text widths are not compared; only the classes of the columns
                        // and the alias place are.
                        return x.affinite == y.affinite && x.aliasRowid == y.aliasRowid;
                      });
  };
  for (int id = 0; id < int(tables.size()); ++id) {
    TableInterne& t = tables[std::size_t(id)];
    if (t.t.lignes.empty() || !sansIndex(id)) continue;
    // The search stops at the first other table that matches.
    for (int autre = 0; autre < int(tables.size()) && !t.t.sansControle; ++autre)
      t.t.sansControle = autre != id && sansIndex(autre) && memeForme(t.t.forme, tables[std::size_t(autre)].t.forme);
  }
}

LecturePages::LecturePages(const SourcePages& source, const std::vector<FormeTable>& programme)
    : d_(std::make_unique<Impl>(source)) {
  // All reading and judging happens here; the accessors only report its results.
  d_->analyser(programme);
}

LecturePages::~LecturePages() = default;

const TableTrouvee* LecturePages::table(const QString& nom) const {
  const auto it = d_->parNom.constFind(Impl::cle(nom));
  if (it == d_->parNom.constEnd()) return nullptr;
  const TableInterne& t = d_->tables[std::size_t(*it)];
  // A table the file names but the program does not read, or one without a row tree, is reported
  // as absent.
  return !t.presente || !t.programme || t.t.forme.sansRowid ? nullptr : &t.t;
}

bool LecturePages::lire(const LigneTrouvee& ligne, std::vector<Valeur>& valeurs) {
  valeurs.clear();
  Impl& d = *d_;
  if (d.pageEnTampon != ligne.page) {
    // The page number is cleared before reading, so a failed read leaves no number claiming the
    // half-filled buffer.
    d.pageEnTampon = 0;
    if (!d.lirePage(ligne.page, d.tampon)) return false;
    d.pageEnTampon = ligne.page;
  }
  EntetePage e;
  Cellule c;
  Octets o;
  std::vector<Champ> champs;
  // The row is checked again against the page as it is read now: leaf type, cell in range, and key
  // equal to the row number found.
  if (!d.entete(ligne.page, d.tampon, e) || e.type != kFeuilleTable || ligne.cellule >= e.cells ||
      !d.cellule(d.tampon, e, ligne.cellule, c) || c.cle != ligne.rowid || !d.enregistrementDe(d.tampon, c, o, champs))
    return false;
  for (const Champ& f : champs) valeurs.push_back(valeurDe(o, f));
  return true;
}

std::int32_t LecturePages::versionUtilisateur() const { return d_->version; }
long long LecturePages::ambigues() const {
  long long n = 0;
  // Counts the rows of every group of tables the rows fitted equally.
  for (const auto& g : d_->ambiguites) n += g.lignes;
  return n;
}
QStringList LecturePages::tablesAmbigues() const {
  QStringList r;
  for (const auto& g : d_->ambiguites)
    for (const int id : g.tables)
      if (!r.contains(d_->tables[std::size_t(id)].t.forme.nom)) r << d_->tables[std::size_t(id)].t.forme.nom;
  r.sort();
  return r;
}
bool LecturePages::enteteDetruit() const { return !d_->enteteValide; }
long long LecturePages::pagesManquantes() const { return d_->manquantes; }
long long LecturePages::pagesIllisibles() const { return d_->illisibles; }

}  // namespace maintenance
