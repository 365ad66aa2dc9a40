#pragma once
// The repair's copy: every row that can be read from a damaged database, and vouched for,
// goes into a fresh one made from the schema. The rows are read from the file's pages
// themselves (see page_recovery.h), so a damaged root or inner page, or a damaged schema,
// loses no row that lies on a page still readable, and no row goes to a table it does not
// belong to.

#include <QString>
#include <QStringList>
#include <vector>

#include "maintenance/page_recovery.h"

struct sqlite3;

namespace maintenance {

// Rows of one table that could not be read: exact, a floor ("at least"), or unknown.
struct LignesPerdues {
  QString table;
  long long nombre = 0;
  Compte compte = Compte::Exact;
};

// A number of rows of one table.
struct LignesDeTable {
  QString table;
  long long nombre = 0;
};

// A group of the index rebuild (by its captions on the settings screen) whose tables lost
// rows or point at documents that are no longer there.
struct GroupeAReconstruire {
  QString francais, anglais;
};

// Documents, members or loans: how many the copy holds, how many it leaves out on purpose
// (a second copy of a row, a second loan of a document), and how many the file's counters
// (holdings and member counts, documents out) and indexes say it held.
struct Effectif {
  QString table;
  long long copiees = 0, ecartees = 0, attendues = 0;
};

// Rows the copy keeps that name a member or a document it does not hold, where a page of
// members or documents was lost: nothing is deleted for them, the desk works around them.
struct Orphelins {
  long long prets = 0;         // current loans
  long long reservations = 0;  // reservation rows
  long long files = 0;         // places in documents' reservation queues
  long long historique = 0;    // loan history rows
  // The members or documents the file held could not all be told from its indexes: the
  // history rows are a floor.
  bool historiqueAuMoins = false;
  bool vide() const { return prets == 0 && reservations == 0 && files == 0 && historique == 0; }
};

struct Recopie {
  long long lignes = 0;                // rows copied
  std::vector<LignesPerdues> perdues;  // tables with rows that could not be read
  // Rows read whose values cannot be their columns' (text that is no text, a row of Nulls):
  // not copied.
  std::vector<LignesDeTable> invalides;
  // Second rows of one row number, or of one key a unique index of the copy holds: the
  // first is kept.
  std::vector<LignesDeTable> doublons;
  std::vector<GroupeAReconstruire> aReconstruire;
  // Rows of pages no table's tree reaches that could belong to more than one table: left
  // out, never guessed (they count among the lost rows of the tables whose indexes name them).
  long long ambigues = 0;
  QStringList tablesAmbigues;
  // Tables that lost every index beside another of their columns that did too: their rows
  // were copied, but nothing in the file could check whose they are.
  QStringList sansControle;
  // Second current loans of one document (a file from before the one-loan rule): the
  // earliest is kept, these are not copied.
  long long pretsEcartes = 0;
  long long pagesManquantes = 0;  // counted by the header past the end of the file
  long long pagesIllisibles = 0;
  bool enteteDetruit = false;       // the file's header was gone: the schema is the program's
  std::vector<Effectif> effectifs;  // documents, members, loans
  Orphelins orphelins;
  // Documents marked on loan ("2") that no current loan names, as a lost loans page leaves
  // them.
  long long pretesSansPret = 0;
};

// Copies the rows of the program's tables from the database open on `source` into the
// fresh database made from the schema open on `copie`, in one transaction, with the key
// version of the source, then checks the derived tables of the copy against its documents.
// `source` need not be able to read its own schema, nor even its header; its journal must
// have been folded back into the file. A file that holds no database page, or a failure of
// the copy, raises an error.
Recopie RecopierLignes(sqlite3* source, sqlite3* copie);

}  // namespace maintenance
