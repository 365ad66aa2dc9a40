#include "maintenance/page_recovery.h"

#include <sqlite3.h>

#include <QHash>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

#include "platform/db/collation.h"
#include "platform/db/page_shape.h"
#include "platform/db/raw_statement.h"
#include "platform/runtime_error.h"

namespace maintenance {

namespace {

using platform::RuntimeError;
namespace err = platform::err;

constexpr std::uint8_t kFeuilleTable = platform::db::kLeafTable, kInterieurTable = platform::db::kInteriorTable,
                       kFeuilleIndex = platform::db::kLeafIndex, kInterieurIndex = platform::db::kInteriorIndex;

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
int be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

// A varint starting at `p` and ending before `fin`; returns its length, 0 when it runs past.
int varint(const std::uint8_t* p, const std::uint8_t* fin, std::int64_t& v) {
  std::uint64_t r = 0;
  for (int i = 0; i < 9; ++i) {
    if (p + i >= fin) return 0;
    if (i == 8) {
      v = std::int64_t((r << 8) | p[i]);
      return 9;
    }
    r = (r << 7) | (p[i] & 0x7f);
    if (!(p[i] & 0x80)) {
      v = std::int64_t(r);
      return i + 1;
    }
  }
  return 0;
}

std::int64_t longueurSerie(std::int64_t s) {
  static const std::int64_t fixes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
  if (s < 10) return fixes[s];
  return (s - 12 - (s & 1)) / 2;
}

// One field of a record: its serial type and where its bytes lie in the payload.
struct Champ {
  std::int64_t serie = 0;
  std::size_t debut = 0, longueur = 0;
  bool nul() const { return serie == 0; }
  bool entier() const { return (serie >= 1 && serie <= 6) || serie == 8 || serie == 9; }
  bool reel() const { return serie == 7; }
  bool texte() const { return serie >= 13 && (serie & 1); }
  bool octets() const { return serie >= 12 && !(serie & 1); }
};

using Octets = std::vector<std::uint8_t>;

// The fields of a record of `total` bytes, of which `c` holds at least the header. False
// when the header does not describe exactly that many bytes.
bool enregistrement(const Octets& c, std::size_t total, std::vector<Champ>& champs) {
  champs.clear();
  const std::uint8_t* debut = c.data();
  std::int64_t h = 0;
  const int n = varint(debut, debut + c.size(), h);
  if (n == 0 || h < n || std::uint64_t(h) > c.size()) return false;
  std::size_t pos = std::size_t(n), corps = std::size_t(h);
  while (pos < std::size_t(h)) {
    std::int64_t s = 0;
    const int k = varint(debut + pos, debut + h, s);
    if (k == 0 || s < 0 || s == 10 || s == 11) return false;
    pos += std::size_t(k);
    const std::int64_t l = longueurSerie(s);
    if (std::uint64_t(l) > total - corps) return false;
    champs.push_back({s, corps, std::size_t(l)});
    corps += std::size_t(l);
  }
  return corps == total;
}

std::int64_t entierDe(const Octets& c, const Champ& f) {
  if (f.serie == 8) return 0;
  if (f.serie == 9) return 1;
  std::uint64_t r = (c[f.debut] & 0x80) ? ~std::uint64_t(0) : 0;
  for (std::size_t i = 0; i < f.longueur; ++i) r = (r << 8) | c[f.debut + i];
  return std::int64_t(r);
}

double reelDe(const Octets& c, const Champ& f) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | c[f.debut + std::size_t(i)];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

Valeur valeurDe(const Octets& c, const Champ& f) {
  Valeur v;
  if (f.entier()) {
    v.type = Valeur::Entier;
    v.entier = entierDe(c, f);
  } else if (f.reel()) {
    v.type = Valeur::Reel;
    v.reel = reelDe(c, f);
  } else if (f.texte() || f.octets()) {
    v.type = f.texte() ? Valeur::Texte : Valeur::Octets;
    v.octets = QByteArray(reinterpret_cast<const char*>(c.data() + f.debut), qsizetype(f.longueur));
  }
  return v;
}

QString enTexte(const QByteArray& b, int encodage) {
  if (encodage == 1) return QString::fromUtf8(b);
  QString s(b.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < s.size(); ++i) {
    const auto a = std::uint8_t(b[2 * i]), z = std::uint8_t(b[2 * i + 1]);
    s[i] = QChar(encodage == 2 ? (z << 8) | a : (a << 8) | z);
  }
  return s;
}

// Whether a text field is a text a column can hold: well formed in the file's encoding,
// without a NUL (what a torn write leaves is neither).
bool texteValide(const std::uint8_t* p, std::size_t n, int encodage) {
  if (encodage != 1) {
    if (n % 2) return false;
    bool hautAttendu = false;
    for (std::size_t i = 0; i < n; i += 2) {
      const unsigned u = encodage == 2 ? (p[i + 1] << 8) | p[i] : (p[i] << 8) | p[i + 1];
      if (u == 0) return false;
      const bool haut = u >= 0xD800 && u <= 0xDBFF, bas = u >= 0xDC00 && u <= 0xDFFF;
      if (hautAttendu != bas) return false;
      hautAttendu = haut;
    }
    return !hautAttendu;
  }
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
std::size_t caracteres(const std::uint8_t* p, std::size_t n, int encodage) {
  std::size_t r = 0;
  if (encodage != 1) {
    for (std::size_t i = 0; i + 1 < n; i += 2) {
      const unsigned u = encodage == 2 ? (p[i + 1] << 8) | p[i] : (p[i] << 8) | p[i + 1];
      r += !(u >= 0xDC00 && u <= 0xDFFF);
    }
    return r;
  }
  for (std::size_t i = 0; i < n; ++i) r += (p[i] & 0xC0) != 0x80;
  return r;
}

// A fingerprint of values, by which an index entry and a table row are matched: numbers by
// their value (a whole real as the integer it equals), texts and blobs by their bytes.
std::uint64_t melanger(std::uint64_t h, std::uint64_t v) {
  v += 0x9E3779B97F4A7C15ull + h;
  v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
  v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
  return v ^ (v >> 31);
}

std::uint64_t empreinteEntier(std::uint64_t h, std::int64_t v) { return melanger(melanger(h, 2), std::uint64_t(v)); }

std::uint64_t empreinteChamp(std::uint64_t h, const Octets& c, const Champ& f) {
  if (f.nul()) return melanger(h, 1);
  if (f.entier()) return empreinteEntier(h, entierDe(c, f));
  if (f.reel()) {
    const double d = reelDe(c, f);
    if (d >= -9.2e18 && d <= 9.2e18 && double(std::int64_t(d)) == d) return empreinteEntier(h, std::int64_t(d));
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return melanger(melanger(h, 3), bits);
  }
  std::uint64_t o = 0xCBF29CE484222325ull;
  for (std::size_t i = 0; i < f.longueur; ++i) o = (o ^ c[f.debut + i]) * 0x100000001B3ull;
  return melanger(melanger(h, f.texte() ? 4 : 5), o ^ f.longueur);
}

// The fingerprint of an index's key, from an entry of the index or from a row of its table:
// `champ(k)` is the field that holds the key's k-th column. One routine for both sides, so
// that an entry and its row can only match alike.
template <class ChampDe>
std::uint64_t empreinteCle(const FormeIndex& ix, std::int64_t rowid, const Octets& c, ChampDe champ) {
  std::uint64_t h = 0;
  for (std::size_t k = 0; k < ix.colonnes.size(); ++k)
    h = ix.colonnes[k] < 0 ? empreinteEntier(h, rowid) : empreinteChamp(h, c, champ(k));
  return h;
}

// In an index's columns: an expression, or a column the record does not hold.
constexpr int kSansColonne = -2;

// Whether every column of the index's key is the row number or a column of the record: only
// then can its entries be matched with the rows by their values.
bool verifiable(const FormeIndex* ix) {
  return ix && std::find(ix->colonnes.begin(), ix->colonnes.end(), kSansColonne) == ix->colonnes.end();
}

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
  const qsizetype o = type.indexOf(QLatin1Char('(')), f = type.indexOf(QLatin1Char(')'));
  if (o < 0 || f < o) return 0;
  bool ok = false;
  const int n = type.mid(o + 1, f - o - 1).trimmed().toInt(&ok);
  return ok && n > 0 ? n : 0;
}

}  // namespace

std::vector<FormeTable> FormesDuSchema(const QString& schema) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw RuntimeError(err::OutOfMemory, QStringLiteral("in-memory database"));
  }
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> garde(db, sqlite3_close);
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
      f.sansRowid = tables.text(1) == QLatin1String("virtual") || tables.integer(2) != 0;
      r.push_back(f);
    }
  }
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
      if (cache == 1 || cache == 2) continue;  // not stored in the record
      ColonneDeclaree c;
      c.nom = colonnes.text(1);
      const QString type = colonnes.text(2);
      c.affinite = affinite(type);
      c.largeur = c.affinite == 'T' ? largeur(type) : 0;
      c.aliasRowid = !f.sansRowid && colonnes.integer(3) == 1 && colonnes.integer(5) == 1 &&
                     type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
      positions.insert(int(colonnes.integer(0)), c.aliasRowid ? -1 : int(f.colonnes.size()));
      f.colonnes.push_back(c);
    }
    if (f.sansRowid) continue;
    index.bind(1, f.nom);
    while (index.step()) {
      FormeIndex i;
      i.nom = index.text(0);
      cles.bind(1, i.nom);
      while (cles.step()) {
        const int cid = int(cles.integer(0));
        i.colonnes.push_back(cid == -1 ? -1 : cid < 0 ? kSansColonne : positions.value(cid, kSansColonne));
      }
      f.index.push_back(i);
    }
  }
  return r;
}

namespace {

// What a page's header says it is.
enum Sorte : std::uint8_t { Aucune, FeuilleT, InterieurT, FeuilleI, InterieurI };

// What the reader made of a page.
enum Role : std::uint8_t {
  Libre = 1,       // on the free list the header names, believed
  Speciale = 2,    // the lock-byte page, or a pointer map believed
  Schema = 4,      // the schema's
  Donnee = 8,      // given to a table
  Illisible = 16,  // could not be read from the file
};

using EntetePage = platform::db::PageHeader;

// One cell of a page, as far as it lies on the page.
struct Cellule {
  std::uint32_t enfant = 0;       // interior pages: the child page
  std::int64_t cle = 0;           // table pages: the row number
  std::int64_t taille = 0;        // bytes of the payload
  int debut = 0, local = 0;       // where the payload starts on the page, and its bytes there
  std::uint32_t debordement = 0;  // the first overflow page, 0 when none
};

// A row of a page with its record read (`lue` false when it could not be).
struct LigneLue {
  std::int64_t rowid = 0;
  std::uint16_t cellule = 0;
  bool lue = false;
  Octets charge;
  std::vector<Champ> champs;
};

// What a table's sound indexes say of the rows of a page.
enum class Accord { Confirme, SansAvis, Refute };

// A row of a page, for one table.
enum class Verdict : std::uint8_t {
  Illue,      // could not be read
  Etrangere,  // does not fit its columns
  Invalide,   // fits them, with values they cannot hold
  Refutee,    // its sound indexes do not name it with these values
  Bonne,
};

// How much the indexes that confirm a page say: nothing, only the row numbers (every key
// the number a row is known by, which every table of headings numbers alike), or values
// that tell one table's rows from another's.
enum class Force { Aucune, Numeros, Valeurs };

struct Jugement {
  bool forme = false;  // most rows fit the table's columns
  Accord accord = Accord::SansAvis;
  Force force = Force::Aucune;
  long long lignes = 0;
  std::vector<Verdict> verdicts;  // one per row
};

struct IndexInterne {
  int table = -1;
  std::uint32_t racine = 0;
  const FormeIndex* forme = nullptr;  // the program's index of that name
  std::vector<std::uint32_t> pages;
  bool sansFaute = false;
  bool numeros = true;  // every key read is its row's number
  // Another index of the table list is given the same root: at most one of them is right
  // (an index named twice, by an older page of the list, is one index).
  bool partagee = false;
  // Read whole, but shown to be another's: its entries name none of its table's rows.
  bool desavoue = false;
  std::vector<std::int64_t> nommees;
  std::vector<std::pair<std::int64_t, std::uint64_t>> empreintes;  // sorted
  bool cru() const { return sansFaute && !desavoue; }
};

struct ClesIndex {
  const FormeIndex* forme = nullptr;
  const std::vector<std::pair<std::int64_t, std::uint64_t>>* empreintes = nullptr;
};

struct TableInterne {
  TableTrouvee t;
  bool presente = false;   // the file has it (or its schema cannot say it has not)
  bool programme = false;  // one of the program's: its rows are read
  std::uint32_t racine = 0;
  bool structureEntiere = false;      // its tree walked from the root without a fault
  bool defaut = false;                // a leaf it reaches not its own, or a row of it unread
  // Its root was not named by the table list but looked for among the pages: nothing says
  // its tree is the whole table.
  bool racineCherchee = false;
  // Its tree reaches every row its sound indexes name, and they name every row it reaches
  // with its values: a tree read whole and checked.
  bool arbreConfirme = false;
  bool couvre = true;                 // its tree reaches every row its sound indexes name
  // All of the above: every page of its own is known.
  bool entiere = false;
  std::vector<std::int64_t> nommees;  // row numbers its indexes name, sorted
  bool indexSain = false;             // its indexes read whole, and agreeing
  std::vector<std::int64_t> nommeesSaines;  // the row numbers they name, when they agree
  // Each of its indexes read whole whose key can be matched by values: row number ->
  // fingerprint of the key of its entry, sorted. A row is the table's only where all name it.
  std::vector<ClesIndex> parValeurs;
  bool valeursParlantes = false;  // one of them holds more than row numbers
  std::vector<LigneTrouvee> parArbre, orphelines;
  std::vector<std::int64_t> lues, connuesPerdues;
};

}  // namespace

struct LecturePages::Impl {
  explicit Impl(const SourcePages& s) : source(s), tailleFichier(s.taille()) {}

  const SourcePages& source;
  std::int64_t tailleFichier;
  std::uint32_t taillePage = 0, utile = 0, nbPages = 0;
  int encodage = 1;
  std::int32_t version = 0;
  bool enteteValide = false;
  long long manquantes = 0, illisibles = 0;
  std::uint32_t compteEntete = 0;  // the header's page count, when its stamp says it is current
  std::uint32_t plusLoin = 0;      // the farthest page a page of the file names
  // Per page: what its header says (Sorte), what the reader made of it (Role), and how many
  // overflow chains run over it.
  std::vector<std::uint8_t> sorte, role, usages;
  std::vector<bool> enfant;  // per page: an inner page names it as a child
  // Per walk, chain or list: the pages already met, by the number of the walk.
  std::vector<std::uint32_t> passage, vuChaine;
  std::uint32_t parcours = 0, chaine = 0;
  std::vector<TableInterne> tables;
  QHash<QString, int> parNom;  // lower-case name -> tables index
  std::vector<IndexInterne> index;
  struct Groupe {
    std::vector<int> tables;
    long long lignes = 0;
  };
  std::vector<Groupe> ambiguites;  // rows left out between tables they all fit
  Octets tampon, tamponDebordement;
  std::uint32_t pageEnTampon = 0;

  static QString cle(const QString& nom) { return nom.toLower(); }

  bool lirePage(std::uint32_t p, Octets& b) const {
    if (p < 1 || p > nbPages) return false;
    b.resize(taillePage);
    return source.lire(std::int64_t(p - 1) * taillePage, int(taillePage), b.data());
  }
  bool entete(std::uint32_t p, const Octets& b, EntetePage& e) const;
  bool cellule(const Octets& b, const EntetePage& e, int i, Cellule& c) const;
  std::int64_t pagesDeChaine(const Cellule& c) const { return (c.taille - c.local + utile - 5) / (utile - 4); }
  void compterChaine(const Cellule& c);
  bool pageDeChaine(std::uint32_t q) const;
  bool charge(const Octets& b, const Cellule& c, Octets& out);
  // The record of a cell, its payload gathered whole; false when it cannot be read.
  bool enregistrementDe(const Octets& b, const Cellule& c, Octets& out, std::vector<Champ>& champs) {
    return charge(b, c, out) && enregistrement(out, out.size(), champs);
  }
  void lignesDeFeuille(const Octets& b, const EntetePage& e, std::vector<LigneLue>& lignes);

  bool convient(const FormeTable& f, const LigneLue& l) const;
  bool valeursValides(const FormeTable& f, const LigneLue& l) const;
  bool nommee(const TableInterne& t, const LigneLue& l) const;
  std::vector<int> confirmeesAilleurs(const std::vector<LigneLue>& lignes, const std::vector<int>& sauf,
                                      Force auMoins) const;
  Jugement juger(const TableInterne& t, const std::vector<LigneLue>& lignes) const;
  void donner(TableInterne& t, std::uint32_t p, const std::vector<LigneLue>& lignes, const Jugement& j, bool parArbre);
  bool ligneDeSchema(const Octets& local, std::int64_t total, std::vector<Champ>& champs) const;
  QString texteDe(const Octets& c, const Champ& f) const { return enTexte(valeurDe(c, f).octets, encodage); }
  int ajouterTable(const FormeTable& f);

  double plausibles(std::uint32_t taille) const;
  std::uint32_t taillePageSelonPages() const;
  void geometrie();
  void pagesSpeciales(const std::uint8_t* h);
  void recenser();
  void recenserCellules(const Octets& b, const EntetePage& e);
  void libresVivantes();
  void compterPages();
  bool parcourirTable(std::uint32_t racine, bool schema, std::vector<std::uint32_t>& feuilles);
  bool parcourirIndex(std::uint32_t racine, std::vector<std::uint32_t>& pages);
  void lireSchema();
  void lireIndex();
  void croireIndex(int id);
  bool nommeePar(const IndexInterne& ix, const LigneLue& l) const;
  void eprouver(const std::vector<std::vector<std::uint32_t>>& feuilles);
  void racinesPerdues();
  void attribuer();
  void conclure(TableInterne& t);
  void marquerSansControle();
  void analyser(const std::vector<FormeTable>& programme);
};

bool LecturePages::Impl::entete(std::uint32_t p, const Octets& b, EntetePage& e) const {
  return platform::db::readPageHeader(b.data(), p == 1 ? 100 : 0, utile, e);
}

// A page an overflow chain may run over: no tree's, not on the free list, not the first
// page, and in no other chain.
bool LecturePages::Impl::pageDeChaine(std::uint32_t q) const {
  return q >= 2 && q <= nbPages && sorte[q] == Aucune && !(role[q] & (Libre | Speciale | Illisible)) && usages[q] == 1;
}

namespace {

// A row's key as its table's fingerprint index holds it.
std::uint64_t empreinteLigne(const FormeIndex& ix, const LigneLue& l) {
  return empreinteCle(ix, l.rowid, l.charge, [&](std::size_t k) -> const Champ& {
    return l.champs[std::size_t(ix.colonnes[k])];
  });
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
            caracteres(l.charge.data() + v.debut, v.longueur, encodage) > std::size_t(c.largeur))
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
    if (v.texte() && !texteValide(l.charge.data() + v.debut, v.longueur, encodage)) return false;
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
  encodage = 1;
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

void LecturePages::Impl::conclure(TableInterne& t) {
  const auto parNumero = [](const LigneTrouvee& a, const LigneTrouvee& b) { return a.rowid < b.rowid; };
  const auto memeNumero = [](const LigneTrouvee& a, const LigneTrouvee& b) { return a.rowid == b.rowid; };
  // Two rows of one number: the first page's is kept, the other counted.
  std::stable_sort(t.parArbre.begin(), t.parArbre.end(), parNumero);
  const std::size_t avant = t.parArbre.size();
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
      t.t.doublons += qsizetype(j - i - 1);
    }
    i = j;
  }
  std::sort(lignes.begin(), lignes.end(), parNumero);
  t.t.lignes = std::move(lignes);
  std::sort(t.lues.begin(), t.lues.end());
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
    std::vector<std::int64_t> connues = t.nommees;
    connues.insert(connues.end(), t.connuesPerdues.begin(), t.connuesPerdues.end());
    std::sort(connues.begin(), connues.end());
    connues.erase(std::unique(connues.begin(), connues.end()), connues.end());
    t.t.perdues = qsizetype(nonLues(connues).size());
    t.t.compte = t.t.perdues > 0 ? Compte::AuMoins : Compte::Inconnu;
  }
  t.parArbre = {};
  t.orphelines = {};
  t.lues = {};
  t.connuesPerdues = {};
  t.nommees = {};
  t.parValeurs = {};
}

void LecturePages::Impl::analyser(const std::vector<FormeTable>& programme) {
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
                        return x.affinite == y.affinite && x.aliasRowid == y.aliasRowid;
                      });
  };
  for (int id = 0; id < int(tables.size()); ++id) {
    TableInterne& t = tables[std::size_t(id)];
    if (t.t.lignes.empty() || !sansIndex(id)) continue;
    for (int autre = 0; autre < int(tables.size()) && !t.t.sansControle; ++autre)
      t.t.sansControle = autre != id && sansIndex(autre) && memeForme(t.t.forme, tables[std::size_t(autre)].t.forme);
  }
}

LecturePages::LecturePages(const SourcePages& source, const std::vector<FormeTable>& programme)
    : d_(std::make_unique<Impl>(source)) {
  d_->analyser(programme);
}

LecturePages::~LecturePages() = default;

const TableTrouvee* LecturePages::table(const QString& nom) const {
  const auto it = d_->parNom.constFind(Impl::cle(nom));
  if (it == d_->parNom.constEnd()) return nullptr;
  const TableInterne& t = d_->tables[std::size_t(*it)];
  return !t.presente || !t.programme || t.t.forme.sansRowid ? nullptr : &t.t;
}

bool LecturePages::lire(const LigneTrouvee& ligne, std::vector<Valeur>& valeurs) {
  valeurs.clear();
  Impl& d = *d_;
  if (d.pageEnTampon != ligne.page) {
    d.pageEnTampon = 0;
    if (!d.lirePage(ligne.page, d.tampon)) return false;
    d.pageEnTampon = ligne.page;
  }
  EntetePage e;
  Cellule c;
  Octets o;
  std::vector<Champ> champs;
  if (!d.entete(ligne.page, d.tampon, e) || e.type != kFeuilleTable || ligne.cellule >= e.cells ||
      !d.cellule(d.tampon, e, ligne.cellule, c) || c.cle != ligne.rowid || !d.enregistrementDe(d.tampon, c, o, champs))
    return false;
  for (const Champ& f : champs) valeurs.push_back(valeurDe(o, f));
  return true;
}

std::int32_t LecturePages::versionUtilisateur() const { return d_->version; }
int LecturePages::encodage() const { return d_->encodage; }
long long LecturePages::ambigues() const {
  long long n = 0;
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
