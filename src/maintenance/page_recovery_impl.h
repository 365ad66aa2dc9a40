#pragma once
// The inside of the repair's page reader, shared by the files it is split into by job: the
// file format's primitives, what the reader makes of pages, cells and rows, and its state.
// Only the reader's own files include it.

#include <QHash>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "maintenance/page_recovery.h"
#include "platform/db/page_shape.h"
#include "platform/runtime_error.h"

namespace maintenance {

namespace pages_internal {

using platform::RuntimeError;
namespace err = platform::err;

constexpr std::uint8_t kFeuilleTable = platform::db::kLeafTable, kInterieurTable = platform::db::kInteriorTable,
                       kFeuilleIndex = platform::db::kLeafIndex, kInterieurIndex = platform::db::kInteriorIndex;

using platform::db::be16;
using platform::db::be32;

// A varint starting at `p` and ending before `fin`; returns its length, 0 when it runs past.
inline int varint(const std::uint8_t* p, const std::uint8_t* fin, std::int64_t& v) {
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

// Records and values (page_recovery_records.cpp).
bool enregistrement(const Octets& c, std::size_t total, std::vector<Champ>& champs);
std::int64_t entierDe(const Octets& c, const Champ& f);
double reelDe(const Octets& c, const Champ& f);
Valeur valeurDe(const Octets& c, const Champ& f);
std::uint64_t empreinteEntier(std::uint64_t h, std::int64_t v);
std::uint64_t empreinteChamp(std::uint64_t h, const Octets& c, const Champ& f);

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

}  // namespace pages_internal

// The reader's files see its inside unqualified, as they did when they were one.
using namespace pages_internal;

struct LecturePages::Impl {
  explicit Impl(const SourcePages& s) : source(s), tailleFichier(s.taille()) {}

  const SourcePages& source;
  std::int64_t tailleFichier;
  std::uint32_t taillePage = 0, utile = 0, nbPages = 0;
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
  QString texteDe(const Octets& c, const Champ& f) const { return QString::fromUtf8(valeurDe(c, f).octets); }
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

}  // namespace maintenance
