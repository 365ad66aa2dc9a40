#pragma once
// The repair's copy: every row that can be read from a damaged database goes into a fresh
// one made from the schema, table by table, by a scan of the table itself that no index
// serves and that goes on past the pages it cannot read.

#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;

namespace maintenance {

// Rows of one table that could not be read; -1 when their number cannot be known.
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
};

// Copies the rows of the program's tables from the database open on `source` into the
// fresh database made from the schema open on `copie`, in one transaction, then checks the
// derived tables of the copy against its documents. A table whose rows cannot be reached at all (its definition
// unreadable) raises an error; so does any failure that is not a damaged page.
Recopie RecopierLignes(sqlite3* source, sqlite3* copie);

}  // namespace maintenance
