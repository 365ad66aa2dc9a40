#pragma once
// One open SQLite file. The program never creates its database: open() refuses a missing
// file with error 3024; create() exists for the build step and the test fixtures only.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVector>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/recordset.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace platform {
class RuntimeError;
}

namespace platform::db {

class Presence;

struct ColumnInfo {
  enum class Kind { Text, Integer, SmallInt, Real, Date, Blob };
  QString name;
  Kind kind = Kind::Text;
  int width = -1;  // declared width of a text column, -1 when none
};

struct CachedStatement;

// Column numbers by name, matched ignoring ASCII case. A name is lower-cased only the first
// time the code writes it that way: record sets read fields by name at every row.
class ColumnNames {
 public:
  void add(const QString& name, int index);  // a later column of the same name wins
  int find(const QString& name) const;       // -1 when unknown

 private:
  QHash<QString, int> lowered_;
  mutable QHash<QString, int> asWritten_;
};

struct TableInfo {
  QString name;  // as stored in the schema
  QString quoted;  // the name as an SQL identifier
  QVector<ColumnInfo> columns;
  ColumnNames names;
  int column(const QString& name) const { return names.find(name); }  // -1 when unknown
  // A row added to it stores the values written, as converted for their columns, and Null in
  // the others: no column has a default or stands for the rowid, each column's kind is its
  // SQLite affinity, no trigger is declared on it. Such an added row need not be read back.
  bool storesAsWritten = false;
  // Statements of the record sets on this table, built at their first use: reading and
  // deleting a row by rowid, and adding or changing a row, by the set of columns written.
  mutable CachedStatement* selectRow = nullptr;
  mutable CachedStatement* deleteRow = nullptr;
  mutable QHash<QByteArray, CachedStatement*> inserts, updates;
  // The start of a record set's statement, every column with its rowid; made at its first use.
  mutable QString selectAll;
};

// The program's error number for an SQLite result code (and its message, which tells a
// missing table from other errors).
int numberFor(int rc, const QString& message);
// Whether the engine said that the file itself is damaged: a page it cannot make sense of,
// or a file that is no longer a database.
bool saysFileDamaged(const RuntimeError& e);

// Lower-cases ASCII letters only: field and table names are matched ignoring ASCII case.
QString asciiLower(const QString& s);
// A table or column name as an SQL identifier: between double quotes, quotes doubled.
QString quoteIdent(const QString& name);

// The shape of a statement that code runs again and again: its table, the columns it writes
// or reads, its condition (columns compared for equality with a parameter each), its order.
// No value ever goes into the text. The text is built once; each connection prepares it at
// its first use and finds it again by the shape's number, without hashing the text.
class Shape {
 public:
  // INSERT INTO table (columns) VALUES (?, ...); the parameters are checked against the
  // columns (width of a text, range of a small integer) as a record set checks its fields.
  static Shape insert(const QString& table, std::initializer_list<const char*> columns);
  // SELECT columns FROM table WHERE eq1 = ? AND ... [ORDER BY orderBy] [LIMIT limit].
  // `orderBy` names columns (or "rowid"), comma-separated, without quotes.
  static Shape select(const QString& table, std::initializer_list<const char*> columns,
                      std::initializer_list<const char*> equal, const char* orderBy = nullptr, int limit = 0);
  // A statement written by the caller: a constant text with ? placeholders.
  static Shape sql(const QString& text);

  int id() const { return id_; }
  const QString& text() const { return sql_; }
  const QString& table() const { return table_; }  // insert shapes: the table written
  const QStringList& columns() const { return columns_; }  // insert shapes: one per parameter

 private:
  Shape(QString sql, QString table = {}, QStringList columns = {});
  int id_;
  QString sql_;
  QString table_;
  QStringList columns_;
};

// The journal of a database file. WAL's shared-memory index works between the processes of
// one machine only; copies of the program on several machines need the rollback journal.
enum class Journal { Wal, Rollback };

// The type statfs gives the file system holding `path` (its magic number); 0 when unknown.
std::uint32_t fileSystemType(const QString& path);
// Tests: the type fileSystemType gives for every path, when not 0 (no network folder here).
inline std::uint32_t fileSystemTypeForTests = 0;
// Whether a file system of this type may be shared by several machines: network file
// systems, and FUSE, through which several of them are mounted.
bool isNetworkFileSystem(std::uint32_t type);
// The journal a file gets on a file system of `type`; `workOnNetwork` when the user says the
// catalogue is worked on from several machines.
Journal journalFor(std::uint32_t type, bool workOnNetwork);

class Database {
 public:
  // Called on the open file before anything is written to it: it may read the file and
  // throws to refuse it; it returns whether the user works on the file over a network.
  using BeforeWriting = std::function<bool(Database&)>;
  // Opens an existing file, checks it with `check`, then gives it the journal its file
  // system and the user's choice call for (see useJournal). From before the file is opened
  // until close(), the connection makes its presence known to other copies (presence.h);
  // while one of them holds the file alone, the open waits a few seconds, then fails with 3260.
  static std::unique_ptr<Database> open(const QString& path, const BeforeWriting& check = {});
  static std::unique_ptr<Database> create(const QString& path, const QString& schemaSql);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const QString& path() const { return path_; }
  sqlite3* handle() const { return db_; }
  void close();
  bool isOpen() const { return db_ != nullptr; }

  bool hasTable(const QString& table);

  // A scalar SQL function of this connection, defined at its first request (later requests
  // do nothing), so that a query can filter its rows before it joins them. Deterministic.
  using ScalarFunction = void (*)(sqlite3_context*, int, sqlite3_value**);
  void defineFunction(const char* name, int arguments, ScalarFunction fn);
  const TableInfo& tableInfo(const QString& table);  // error 3078 when missing

  // A table-type cursor on the whole table, in insertion order.
  Recordset openTable(const QString& table);
  // Rows of one table: `where` and `orderBy` are SQL with ? placeholders for `params`
  // (either may be empty). Dynasets can be changed; snapshots are read-only.
  Recordset select(const QString& table, const QString& where = {}, const QVariantList& params = {},
                   const QString& orderBy = {}, Recordset::Mode mode = Recordset::Mode::Dynaset);
  // An editable result on `table` that holds no row, for adding rows: it reads nothing.
  Recordset forAdding(const QString& table);
  // Any read-only query (joins, aggregates), materialised.
  Recordset query(const QString& sql, const QVariantList& params = {});
  // A statement that returns no rows (DDL, bulk deletes of whole tables).
  void exec(const QString& sql, const QVariantList& params = {});
  // First column of the first row, or a null QVariant.
  QVariant scalar(const QString& sql, const QVariantList& params = {});
  long long lastInsertRowid() const;
  int changes() const;

  // Statements are prepared once and kept, by their text; the caller resets after use
  // (StatementUse).
  sqlite3_stmt* prepare(const QString& sql);
  void bind(sqlite3_stmt* st, const QVariantList& params);
  [[noreturn]] void fail(int rc, const QString& context = {}) const;

  int transactionDepth() const { return depth_; }

  // The journal the file is in.
  Journal journal();
  // Puts the file in `wanted` when no other copy of the program has it open (the change needs
  // the file to itself and is not waited for); otherwise, or inside a transaction, the file
  // keeps its journal. Returns the journal in force afterwards. Raises VerrouImpossible
  // (presence.h) when the change is needed and this copy cannot hold the file alone at all.
  Journal useJournal(Journal wanted);

  // A point between two pieces of a long run that only reads (a printed list of the whole
  // catalogue, an export). With the rollback journal a read holds a shared lock that
  // keeps every other copy from committing: a read guard's transaction that has lasted
  // kPiece ends here, so that a write waiting at another copy gets through, and the next read
  // begins a new one. The caller cuts only where nothing it has read must agree with what it
  // reads next (between two documents, each read whole). With WAL, readers never block
  // writers and the run keeps its one transaction.
  void betweenPieces();
  static constexpr std::chrono::milliseconds kPiece{250};

 private:
  friend class Transaction;
  friend class ReadTransaction;
  friend class Statement;
  friend class StatementUse;
  friend class Recordset;
  explicit Database(const QString& path);
  // The rest of open(), once this copy's presence is known: the connection, its settings,
  // the check and the journal.
  void ouvrir(const BeforeWriting& check);
  // Whether the file's header says it uses the write-ahead journal.
  bool enJournalWal() const;
  void configure();  // connection settings only: writes nothing to the file
  CachedStatement* cached(const QString& sql);
  CachedStatement* cached(const Shape& shape);
  // Before a statement that writes: takes the savepoints of the nested guards still
  // without one, so that each can undo this write on its own (see transaction.h).
  void beforeStep(sqlite3_stmt* st) {
    if (abandoned_) failAbandoned();
    if (depth_ - 1 > savepoints_) openSavepoints(st);
    else if (readers_ > 0 && depth_ == 0) keepReading(st);
  }
  void openSavepoints(sqlite3_stmt* st);
  [[noreturn]] static void failAbandoned();
  // Under a read guard and outside any write transaction: a statement that reads runs in
  // the guard's read transaction (begun at the first one); one that writes ends it first,
  // so that the write commits on its own and the next read begins the transaction again.
  void keepReading(sqlite3_stmt* st);
  void endReading();
  // Transaction statements (BEGIN, COMMIT, SAVEPOINT spN ...), found by their literal and level.
  void control(const char* sql) { control(sql, -1); }
  void control(const char* verb, int level);

  QString path_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Presence> presence_;  // none for a file made by create()
  QHash<QString, CachedStatement*> statements_;  // by text, owns every cached statement
  std::vector<CachedStatement*> shapes_;          // by shape number
  QHash<QPair<const void*, int>, CachedStatement*> controls_;
  QHash<QString, std::shared_ptr<TableInfo>> tables_;  // by asciiLower(name)
  QSet<QByteArray> functions_;  // defined by defineFunction
  int depth_ = 0;       // open Transaction guards
  int savepoints_ = 0;  // nested guards whose savepoint is taken: levels 1 .. savepoints_
  int whole_ = -1;      // level of the guard kept whole (Transaction::keepWhole), -1 when none
  bool wholeBroken_ = false;  // a guard inside it ended without commit
  bool abandoned_ = false;    // the write transaction is given up (abandonWriteTransactions)
  int readers_ = 0;     // open ReadTransaction guards
  bool reading_ = false;  // their read transaction is open
  std::chrono::steady_clock::time_point readingSince_;
  Journal journal_ = Journal::Wal;  // as useJournal last found it

  friend void endReadTransactions();
  friend QStringList heldOnFiles();
  friend bool writeTransactionOpen();
  friend void rollBackAbandoned();
  friend void abandonWriteTransactions();
};

// Before the program waits for the user (a message, a question, a file, printer, font or
// colour choice, a modal screen): the read transaction of every open connection's read
// guards ends, so that no other copy waits on this one's shared lock for as long as the user
// takes; a guard still open reads in a new transaction after the answer. Write transactions
// are left as they are.
void endReadTransactions();
// What the open connections hold on their files for their reads while nothing of theirs
// runs: a read guard's transaction that could not end, or a statement stepped and not reset
// (its shared lock outlives any transaction), each named in one line; empty when none. The
// scripted dialogs refuse to wait on such a hold.
QStringList heldOnFiles();

// Whether a write transaction guard is open on a connection of this process.
bool writeTransactionOpen();
// Once an error that no handler trapped has left its handler, and the guards on its way
// have ended: on each connection without a write or read guard still open, a transaction
// that a failed rollback or commit left behind is rolled back, so that no lock of the
// failed action outlives it.
void rollBackAbandoned();

// An error stopped in a handler that ran from inside an action holding a write transaction
// (a box losing the focus while a save moves it): that action is given up where it stands.
// Until its outermost guard ends, every statement and every commit of each write transaction
// open in this process raises ActionAbandoned, and its guards roll it back as they end.
void abandonWriteTransactions();

// What the statements and commits of an action given up raise. The error that gave it up is
// reported on its own, so this one is not reported again.
class ActionAbandoned : public std::runtime_error {
 public:
  ActionAbandoned() : std::runtime_error("the action was given up after an error in one of its handlers") {}
};

// One prepared statement of the cache, with the buffers its text parameters are bound from
// (reused from one use to the next, so binding allocates nothing once they have grown).
struct CachedStatement {
  sqlite3_stmt* st = nullptr;
  QString sql;
  std::vector<std::string> texts;    // one per parameter
  std::vector<ColumnInfo> columns;   // insert shapes: the column each parameter fills
  QString table;                     // insert shapes: for messages
  bool inUse = false;
};

// One use of a cached statement: binds straight from C++ values, steps, reads columns, and
// resets the statement when the scope ends, whatever happened. A shape already in use
// further up the stack gets a statement of its own for this use.
class Statement {
 public:
  Statement(Database& db, const Shape& shape);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int i, long long v);
  Statement& bind(int i, int v) { return bind(i, static_cast<long long>(v)); }
  Statement& bind(int i, double v);
  Statement& bind(int i, const QString& v) { return bind(i, QStringView(v)); }
  Statement& bind(int i, QStringView v);
  Statement& bind(int i, const QVariant& v);
  Statement& bindNull(int i);

  bool step();  // true while a row is available; errors raise RuntimeError
  void run();   // a statement that returns no rows, run to its end

  bool isNull(int col) const;
  long long integer(int col) const;
  QString text(int col) const;
  QVariant value(int col) const;

 private:
  const ColumnInfo* column(int i) const;
  Database& db_;
  CachedStatement* c_;
  CachedStatement own_;  // when the cached one is in use
};

// Resets a cached statement when the scope ends, whatever happened.
class StatementUse {
 public:
  StatementUse(Database& db, const QString& sql, const QVariantList& params = {});
  StatementUse(Database& db, CachedStatement* c, const QVariantList& params = {});
  ~StatementUse();
  sqlite3_stmt* get() const { return st_; }
  bool step();  // true while a row is available; errors raise RuntimeError
 private:
  Database& db_;
  CachedStatement* c_;
  sqlite3_stmt* st_;
};

// A value made fit for a column before it is written: a text no longer than the column's
// width (error 3163), a number within a small integer's range (6), a date as ISO text (13
// when it is not one). `table` names the column in messages.
QVariant convertForColumn(const ColumnInfo& col, const QString& table, const QVariant& v);

QVariant columnValue(sqlite3_stmt* st, int col);

}  // namespace platform::db
