#pragma once
// The repair's reader of a damaged database file: it reads every whole page the file holds
// and finds the rows of every table leaf page that can be read, whether a table's tree still
// reaches the page or not. Nothing in the file is trusted: every offset, page number and
// length is checked against the page and the file's size; the header is a witness (its page
// size, page count, free list and pointer maps are believed only where the pages agree with
// it), and so is the table list (a table it no longer names is read with the program's
// columns, its tree found by its rows); a row goes to a table only when it fits the table's
// columns, and every index of the table read whole names it with the same values; an
// overflow chain runs only over pages nothing else claims.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/db/engine_file.h"

namespace maintenance {

// One value of a row, as the file stores it.
struct Valeur {
  enum Type { Nul, Entier, Reel, Texte, Octets } type = Nul;
  std::int64_t entier = 0;
  double reel = 0;
  QByteArray octets;  // text in the file's encoding, or the blob
};

// A column as SQLite describes it.
struct ColonneDeclaree {
  QString nom;
  char affinite = 'B';  // 'I'nteger, 'R'eal, 'N'umeric, 'T'ext, 'B'lob (none)
  int largeur = 0;      // the width in TEXT(n), 0 when none
  bool aliasRowid = false;  // INTEGER PRIMARY KEY: the record holds Null, the row number the value
};

// An index of a table: the table's columns its entries hold, in their order, before the row
// number (-1 for the row number itself, -2 for an expression or a column not in the record).
struct FormeIndex {
  QString nom;
  std::vector<int> colonnes;
};

struct FormeTable {
  QString nom;
  std::vector<ColonneDeclaree> colonnes;
  bool sansRowid = false;  // WITHOUT ROWID, or a virtual table: no table tree of rows
  std::vector<FormeIndex> index;
};

// The tables of a schema text, as SQLite describes them once the text has made them in a
// database of its own in memory. Raises an error when the text cannot make a database.
std::vector<FormeTable> FormesDuSchema(const QString& schema);

// The bytes of the file read.
class SourcePages {
 public:
  virtual ~SourcePages() = default;
  virtual std::int64_t taille() const = 0;
  // `n` bytes at `position`; false when they cannot be read.
  virtual bool lire(std::int64_t position, int n, void* out) const = 0;
};

// The file of an open connection, read through the engine's own file handle.
class SourceMoteur : public SourcePages {
 public:
  explicit SourceMoteur(sqlite3* db) : fichier_(db) {}
  std::int64_t taille() const override { return fichier_.size(); }
  bool lire(std::int64_t position, int n, void* out) const override { return fichier_.read(position, n, out); }

 private:
  platform::db::EngineFile fichier_;
};

// A row found on a page: its number, and where it lies.
struct LigneTrouvee {
  std::int64_t rowid = 0;
  std::uint32_t page = 0;
  std::uint16_t cellule = 0;
};

// How well a count of lost rows is known.
enum class Compte { Exact, AuMoins, Inconnu };

struct TableTrouvee {
  FormeTable forme;                  // the program's columns
  std::vector<LigneTrouvee> lignes;  // in row-number order, one per row number
  // Rows of the table that no page gave: exact when the table's tree or its indexes are
  // known whole, else a floor (AuMoins), or Inconnu when nothing can say.
  long long perdues = 0;
  Compte compte = Compte::Exact;
  long long nommees = 0;    // distinct row numbers its indexes name
  long long invalides = 0;  // rows whose values cannot be its columns' (text that is no text, all Null)
  long long doublons = 0;   // second rows of one row number: the first is kept
  // Its tree, from the root the table list names, read whole and reaching every row its
  // sound indexes name (a table that lost them all has its tree alone): the engine, reading
  // the same tree, can find no row the reader did not.
  bool entiere = false;
  // It lost every index, and so did another table of its columns: nothing in the file tells
  // their rows apart, and its rows were given unchecked.
  bool sansControle = false;
};

class LecturePages {
 public:
  // `source`: the damaged file, whose journal has been folded back into it. `programme`: the
  // tables of the program's schema, whose columns the rows must fit.
  LecturePages(const SourcePages& source, const std::vector<FormeTable>& programme);
  ~LecturePages();
  LecturePages(const LecturePages&) = delete;
  LecturePages& operator=(const LecturePages&) = delete;

  // The table of that name (ASCII case ignored), or null when the file has none.
  const TableTrouvee* table(const QString& nom) const;
  // The values of a row found, one per column; false when it can no longer be read.
  bool lire(const LigneTrouvee& ligne, std::vector<Valeur>& valeurs);

  // The key version stamped in the file's header (0 when the header is destroyed).
  std::int32_t versionUtilisateur() const;
  // Rows of pages no tree reaches that fit the columns of more than one table: left out,
  // never guessed.
  long long ambigues() const;
  QStringList tablesAmbigues() const;
  // The file's first 100 bytes are no database header: the page size was taken from the
  // pages themselves and the schema from the program.
  bool enteteDetruit() const;
  // Pages the header counts past the end of the file, where the file's pages name one there.
  long long pagesManquantes() const;
  // Pages of the file that could not be read, or that hold nothing the reader could tell.
  long long pagesIllisibles() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace maintenance
