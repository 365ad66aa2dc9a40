#pragma once
// The repair's copy: every row that can be read from a damaged database goes into a fresh
// one made from the schema. The rows are read from the file's pages themselves (see
// page_recovery.h), so a damaged root or inner page, or a damaged schema, loses no row that
// lies on a page still readable.

#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;

namespace maintenance {

// Rows of one table that could not be read: the row numbers its indexes name that no page
// gave; -1 when their number cannot be known.
struct LignesPerdues {
  QString table;
  long long nombre = 0;
};

// A group of the index rebuild (by its captions on the settings screen) whose tables lost
// rows or point at documents that are no longer there.
struct GroupeAReconstruire {
  QString francais, anglais;
};

struct Recopie {
  long long lignes = 0;                // rows copied
  std::vector<LignesPerdues> perdues;  // tables with rows that could not be read
  QStringList refusees;                // rows read that the new database refused, per table
  std::vector<GroupeAReconstruire> aReconstruire;
  // Rows of pages no table's tree reaches that could belong to more than one table: left
  // out, never guessed (they count among the lost rows of the tables whose indexes name them).
  long long ambigues = 0;
  QStringList tablesAmbigues;
  // Second current loans of one document (a file from before the one-loan rule): the
  // earliest is kept, these are not copied.
  long long pretsEcartes = 0;
};

// Copies the rows of the program's tables from the database open on `source` into the
// fresh database made from the schema open on `copie`, in one transaction, with the key
// version of the source, then checks the derived tables of the copy against its documents.
// `source` need not be able to read its own schema; its write-ahead journal must have been
// folded back into the file. A file that is not an SQLite database, or a failure of the
// copy, raises an error.
Recopie RecopierLignes(sqlite3* source, sqlite3* copie);

}  // namespace maintenance
