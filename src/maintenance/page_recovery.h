#pragma once
// The repair's reader of a damaged database file: it reads the file's pages itself, through
// the connection's own file handle, and finds the rows of every table leaf page that can be
// read, whether a table's tree still reaches the page or not. Nothing in the file is trusted:
// every offset, page number and length is checked against the page and the file's size.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;

namespace maintenance {

// One value of a row, as the file stores it.
struct Valeur {
  enum Type { Nul, Entier, Reel, Texte, Octets } type = Nul;
  std::int64_t entier = 0;
  double reel = 0;
  QByteArray octets;  // text in the file's encoding, or the blob
};

// A column as the CREATE TABLE text declares it.
struct ColonneDeclaree {
  QString nom;
  char affinite = 'B';  // 'I'nteger, 'R'eal, 'N'umeric, 'T'ext, 'B'lob (none)
  int largeur = 0;      // the width in TEXT(n), 0 when none
  bool aliasRowid = false;  // INTEGER PRIMARY KEY: the record holds Null, the row number the value
};

struct FormeTable {
  QString nom;
  std::vector<ColonneDeclaree> colonnes;
  bool sansRowid = false;  // WITHOUT ROWID, or a virtual table: no table tree of rows
};

// The columns of a CREATE TABLE statement; empty when the text is not one.
FormeTable FormeDepuisSql(const QString& nom, const QString& sql);

// A row found on a page: its number, and where it lies.
struct LigneTrouvee {
  std::int64_t rowid = 0;
  std::uint32_t page = 0;
  std::uint16_t cellule = 0;
};

struct TableTrouvee {
  FormeTable forme;                  // the columns of its rows (the file's own, else the program's)
  std::vector<LigneTrouvee> lignes;  // in row-number order, one per row number
  // Row numbers the table's indexes name and no page gave; -1 when none can say. Only kept
  // when the table's tree could not be read whole.
  long long perdues = 0;
  bool atteinte = false;  // the table's tree was read from its root without a fault
};

class LecturePages {
 public:
  // `source`: the damaged file, whose journal has been folded back into it. `programme`: the
  // tables of the program's schema, by which a page no tree reaches is given to its table.
  LecturePages(sqlite3* source, const std::vector<FormeTable>& programme);
  ~LecturePages();
  LecturePages(const LecturePages&) = delete;
  LecturePages& operator=(const LecturePages&) = delete;

  // The table of that name (ASCII case ignored), or null when the file has none.
  const TableTrouvee* table(const QString& nom) const;
  // The values of a row found; false when it can no longer be read.
  bool lire(const LigneTrouvee& ligne, std::vector<Valeur>& valeurs);

  // The key version stamped in the file's header.
  std::int32_t versionUtilisateur() const;
  // 1 UTF-8, 2 UTF-16le, 3 UTF-16be.
  int encodage() const;
  // Rows of pages no tree reaches that fit the columns of more than one table, or that two
  // such pages give for one row number: left out, never guessed.
  long long ambigues() const;
  QStringList tablesAmbigues() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace maintenance
