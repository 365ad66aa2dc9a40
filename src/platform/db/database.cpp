#include "platform/db/database.h"

#include <sqlite3.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/db/collation.h"
#include "platform/db/engine_file.h"
#include "platform/db/presence.h"
#include "platform/runtime_error.h"

namespace platform::db {

QString asciiLower(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + 32);
  return r;
}

void ColumnNames::add(const QString& name, int index) {
  lowered_.insert(asciiLower(name), index);
  asWritten_.clear();
}

int ColumnNames::find(const QString& name) const {
  if (const auto it = asWritten_.constFind(name); it != asWritten_.constEnd()) return *it;
  const int i = lowered_.value(asciiLower(name), -1);
  if (i >= 0) asWritten_.insert(name, i);
  return i;
}

int numberFor(int rc, const QString& message) {
  switch (rc & 0xff) {
    case SQLITE_FULL: return err::DiskFull;
    case SQLITE_NOMEM: return err::OutOfMemory;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return err::Locked;
    case SQLITE_CONSTRAINT: return err::DuplicateKey;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return err::UnrecognizedFormat;
    case SQLITE_READONLY: return err::ReadOnly;
    case SQLITE_IOERR: return err::DiskIo;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM: return err::CannotOpenFile;
    default:
      if (message.startsWith(QLatin1String("no such table"))) return err::TableNotFound;
      return err::DbGeneric;
  }
}

bool saysFileDamaged(const RuntimeError& e) {
  const int code = e.engineCode() & 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

namespace {

ColumnInfo::Kind kindOf(const QString& declType) {
  const QString t = declType.toUpper();
  if (t.startsWith(QLatin1String("DATETEXT"))) return ColumnInfo::Kind::Date;
  if (t.startsWith(QLatin1String("SMALLINT"))) return ColumnInfo::Kind::SmallInt;
  if (t.contains(QLatin1String("INT"))) return ColumnInfo::Kind::Integer;
  if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CHAR"))) return ColumnInfo::Kind::Text;
  if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("FLOA")))
    return ColumnInfo::Kind::Real;
  if (t.contains(QLatin1String("BLOB"))) return ColumnInfo::Kind::Blob;
  return ColumnInfo::Kind::Real;
}

// Whether SQLite's affinity for `declType` keeps a value converted for `kind` as it is: a
// text as text, an integer as integer, a real as real. Not so for the columns read as reals
// by default (numeric affinity turns 3.0 into 3) nor for blobs (stored as given).
bool storedAsKind(ColumnInfo::Kind kind, const QString& declType) {
  const QString t = declType.toUpper();
  switch (kind) {
    case ColumnInfo::Kind::Text:
    case ColumnInfo::Kind::Date: return !t.contains(QLatin1String("INT"));
    case ColumnInfo::Kind::Integer:
    case ColumnInfo::Kind::SmallInt: return true;
    case ColumnInfo::Kind::Real:
      return t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("FLOA"));
    case ColumnInfo::Kind::Blob: return false;
  }
  return false;
}

int widthOf(const QString& declType) {
  static const QRegularExpression re(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
  const auto m = re.match(declType);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Whether the program may write `path`. access() says yes to root for any file, so a file
// or directory that grants writing to nobody counts as read-only whoever runs the program:
// someone made it so on purpose.
bool writable(const QString& path, int mode) {
  const QByteArray p = QFile::encodeName(path);
  struct stat st;
  if (::stat(p.constData(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::access(p.constData(), mode) == 0;
}

// The file as it is, before SQLite may write anything to it (the journal mode alone turns
// an empty file into a database): it must exist, start with the SQLite header, and the
// file and its directory (where the journal lives) must be writable.
void checkBeforeOpening(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) throw RuntimeError(err::DatabaseFileNotFound, QStringLiteral("File not found"), path);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw RuntimeError(err::CannotOpenFile, f.errorString(), path);
  static const QByteArray header("SQLite format 3\0", 16);
  if (f.size() < 100 || f.read(header.size()) != header)
    throw RuntimeError(err::UnrecognizedFormat, QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)), path);
  f.close();
  if (!writable(path, W_OK)) throw RuntimeError(err::ReadOnly, QStringLiteral("File is read-only"), path);
  if (!writable(info.absolutePath(), W_OK | X_OK))
    throw RuntimeError(err::PathFileAccess, QStringLiteral("Directory is read-only"), info.absolutePath());
}

// A second copy of the program waits this long for another's write before it gives up.
constexpr int kBusyTimeout = 5000;

// Every connection of this process, for what is done before a dialog waits for the user.
std::vector<Database*>& connections() {
  static std::vector<Database*> all;
  return all;
}

}  // namespace

std::uint32_t fileSystemType(const QString& path) {
  if (fileSystemTypeForTests != 0) return fileSystemTypeForTests;
  struct statfs st;
  if (::statfs(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return static_cast<std::uint32_t>(st.f_type);
}

bool isNetworkFileSystem(std::uint32_t type) {
  switch (type) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
    case V9FS_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case CEPH_SUPER_MAGIC:
    case CODA_SUPER_MAGIC:
    case NCP_SUPER_MAGIC:
    case OCFS2_SUPER_MAGIC:
    case 0x01161970u:  // GFS2
    case 0x0BD00BD0u:  // Lustre
    case 0x47504653u:  // GPFS
    case 0x20030528u:  // OrangeFS
    case 0x786F4256u:  // VirtualBox shared folders
      return true;
    default: return false;
  }
}

Journal journalFor(std::uint32_t type, bool workOnNetwork) {
  return workOnNetwork || isNetworkFileSystem(type) ? Journal::Rollback : Journal::Wal;
}

Journal Database::journal() {
  const QString mode = scalar(QStringLiteral("PRAGMA journal_mode")).toString();
  return mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0 ? Journal::Wal : Journal::Rollback;
}

Journal Database::useJournal(Journal wanted) {
  const Journal now = journal_ = journal();
  if (now == wanted || depth_ > 0) return now;
  // An idle copy in the rollback journal holds no SQLite lock, so SQLite alone would let the
  // journal change under it: the change is made only while this copy holds the file alone,
  // and a copy that starts meanwhile waits. Other copies are not waited for: the file keeps
  // its journal while they work.
  if (presence_ && !presence_->exclure()) return now;
  struct Partager {
    Presence* p;
    ~Partager() {
      if (p) p->partager();
    }
  } partager{presence_.get()};
  sqlite3_busy_timeout(db_, 0);
  char* errmsg = nullptr;
  const int rc = sqlite3_exec(db_, wanted == Journal::Wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE",
                              nullptr, nullptr, &errmsg);
  sqlite3_free(errmsg);
  sqlite3_busy_timeout(db_, kBusyTimeout);
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) fail(rc, path_);
  journal_ = journal();
  return journal_;
}

Database::Database(const QString& path) : path_(path) { connections().push_back(this); }

Database::~Database() {
  close();
  std::erase(connections(), this);
}

std::unique_ptr<Database> Database::open(const QString& path, const BeforeWriting& check) {
  checkBeforeOpening(path);
  std::unique_ptr<Database> d(new Database(path));
  // Before SQLite opens the file: a copy that holds it alone may be about to replace it.
  d->presence_ = std::make_unique<Presence>(path, Presence::Mode::Partage, kBusyTimeout);
  try {
    d->ouvrir(check);
  } catch (const RuntimeError& e) {
    // A file refused is left with nothing beside it; one held by another program for a
    // moment keeps the lock file, which a copy may be about to use.
    if (e.number() != err::Locked && d->presence_) d->presence_->retirer();
    throw;
  } catch (...) {
    if (d->presence_) d->presence_->retirer();
    throw;
  }
  return d;
}

void Database::ouvrir(const BeforeWriting& check) {
  // One thread uses the connection: SQLite's per-call mutex would only cost time.
  const int rc =
      sqlite3_open_v2(path_.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
    throw RuntimeError(numberFor(rc, msg), msg + QStringLiteral(" : ") + path_, {}, rc);
  }
  configure();
  const std::uint32_t type = fileSystemType(path_);
  // Over a network folder the write-ahead journal's index would be shared between machines,
  // which it cannot be; a file in that journal is switched to the rollback journal below,
  // which cannot happen while another copy works on it. Refused before the first read,
  // which would already use that index.
  if (isNetworkFileSystem(type) && enJournalWal() && presence_ && presence_->autreCopie())
    throw RuntimeError(err::FileInUse,
                       QStringLiteral("write-ahead journal in use by another copy over a network folder : ") + path_);
  // The first read shows a file that is not a database, or one another program holds
  // locked; the check then sees the file as it is. Only then may the journal be written.
  scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
  const bool network = check ? check(*this) : false;
  useJournal(journalFor(type, network));
}

bool Database::enJournalWal() const {
  // Bytes 18 and 19 of the header are 2 in the write-ahead journal.
  unsigned char entete[20] = {};
  if (!EngineFile(db_).read(0, sizeof entete, entete)) return false;
  return entete[18] == 2 && entete[19] == 2;
}

std::unique_ptr<Database> Database::create(const QString& path, const QString& schemaSql) {
  std::unique_ptr<Database> d(new Database(path));
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &d->db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) d->fail(rc, path);
  d->configure();
  d->useJournal(Journal::Wal);
  char* errmsg = nullptr;
  // One transaction for the whole schema: one sync instead of one per statement.
  const QByteArray script = "BEGIN;\n" + schemaSql.toUtf8() + "\n;COMMIT;";
  if (sqlite3_exec(d->db_, script.constData(), nullptr, nullptr, &errmsg) != SQLITE_OK) {
    const QString msg = QString::fromUtf8(errmsg ? errmsg : "");
    sqlite3_free(errmsg);
    throw RuntimeError(err::DbGeneric, msg);
  }
  return d;
}

void Database::configure() {
  registerCollation(db_);
  sqlite3_busy_timeout(db_, kBusyTimeout);
  // None of these settings writes to the file. Savepoint journals stay in memory: the nested
  // guards of a save would otherwise write a temporary file.
  // Page cache: 64 MiB (cache_size in KiB when negative), taken as pages are read. At 100,000
  // documents the file is about 270 MB, half of it the document rows, which filing only
  // appends to; the heading tables, the title index and the link indexes that filing and
  // searching walk are about 80 MB, and the cache keeps most of them: filing 1,000 documents
  // in one transaction is a fifth faster than with 16 MiB, and a committed save costs the
  // same. (A rolled-back transaction costs more the more pages the cache holds: 192 MiB
  // made it twice as slow, so the cache is not the size of the whole file.)
  char* errmsg = nullptr;
  const int rc = sqlite3_exec(db_,
                              "PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF; "
                              "PRAGMA temp_store=MEMORY; PRAGMA cache_size=-65536;",
                              nullptr, nullptr, &errmsg);
  sqlite3_free(errmsg);
  if (rc != SQLITE_OK) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    close();
    throw RuntimeError(numberFor(rc, msg), msg + QStringLiteral(" : ") + path_, {}, rc);
  }
}

void Database::close() {
  for (CachedStatement* c : std::as_const(statements_)) {
    sqlite3_finalize(c->st);
    delete c;
  }
  statements_.clear();
  shapes_.clear();
  controls_.clear();
  tables_.clear();
  reading_ = false;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  presence_.reset();
}

void Database::fail(int rc, const QString& context) const {
  const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
  throw RuntimeError(numberFor(rc, msg), context.isEmpty() ? msg : msg + QStringLiteral(" : ") + context, {}, rc);
}

namespace {

int bindText(sqlite3_stmt* st, int idx, QStringView v, std::string& buffer,
             sqlite3_destructor_type keep = SQLITE_STATIC);

sqlite3_stmt* prepareText(Database& d, sqlite3* h, const QString& sql) {
  sqlite3_stmt* st = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  const int rc = sqlite3_prepare_v3(h, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  if (rc != SQLITE_OK) d.fail(rc, sql);
  return st;
}

// Binds one value of any type; text goes through `buffer`.
int bindVariant(sqlite3_stmt* st, int idx, const QVariant& v, std::string& buffer,
                sqlite3_destructor_type keep = SQLITE_STATIC) {
  if (v.isNull()) return sqlite3_bind_null(st, idx);
  switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULongLong: return sqlite3_bind_int64(st, idx, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return sqlite3_bind_double(st, idx, v.toDouble());
    case QMetaType::QDate: return bindText(st, idx, v.toDate().toString(Qt::ISODate), buffer, keep);
    case QMetaType::QDateTime:
      return bindText(st, idx, v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), buffer, keep);
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      return sqlite3_bind_blob(st, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QString: return bindText(st, idx, *static_cast<const QString*>(v.constData()), buffer, keep);
    default: return bindText(st, idx, v.toString(), buffer, keep);
  }
}

void bindAll(Database& d, CachedStatement* c, const QVariantList& params) {
  if (c->texts.size() < std::size_t(params.size())) c->texts.resize(std::size_t(params.size()));
  for (int i = 0; i < params.size(); ++i) {
    const int rc = bindVariant(c->st, i + 1, params[i], c->texts[std::size_t(i)]);
    if (rc != SQLITE_OK) d.fail(rc);
  }
}

// UTF-16 to UTF-8 by hand into a buffer that keeps its capacity: no allocation per bind.
int bindText(sqlite3_stmt* st, int idx, QStringView v, std::string& buffer, sqlite3_destructor_type keep) {
  // Written through a pointer into room for the longest form (3 bytes a UTF-16 unit), then cut.
  buffer.resize(std::size_t(v.size()) * 3);
  char* o = buffer.data();
  const char16_t* p = v.utf16();
  const char16_t* const end = p + v.size();
  while (p < end) {
    char32_t c = *p++;
    if (c < 0x80) {
      *o++ = char(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate, as Qt's own conversion writes it
    }
    if (c < 0x800) {
      *o++ = char(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      *o++ = char(0xE0 | (c >> 12));
      *o++ = char(0x80 | ((c >> 6) & 0x3F));
    } else {
      *o++ = char(0xF0 | (c >> 18));
      *o++ = char(0x80 | ((c >> 12) & 0x3F));
      *o++ = char(0x80 | ((c >> 6) & 0x3F));
    }
    *o++ = char(0x80 | (c & 0x3F));
  }
  buffer.resize(std::size_t(o - buffer.data()));
  return sqlite3_bind_text(st, idx, buffer.data(), int(buffer.size()), keep);
}

}  // namespace

sqlite3_stmt* Database::prepare(const QString& sql) { return cached(sql)->st; }

CachedStatement* Database::cached(const QString& sql) {
  if (!db_) throw RuntimeError(err::DbGeneric, QStringLiteral("Database is closed"));
  if (auto it = statements_.constFind(sql); it != statements_.constEnd()) return *it;
  auto* c = new CachedStatement;
  c->sql = sql;
  try {
    c->st = prepareText(*this, db_, sql);
  } catch (...) {
    delete c;
    throw;
  }
  c->texts.resize(std::size_t(sqlite3_bind_parameter_count(c->st)));
  statements_.insert(sql, c);
  return c;
}

CachedStatement* Database::cached(const Shape& shape) {
  const std::size_t id = std::size_t(shape.id());
  if (id < shapes_.size() && shapes_[id]) return shapes_[id];
  CachedStatement* c = cached(shape.text());
  if (!shape.table().isEmpty() && c->columns.empty()) {
    const TableInfo& t = tableInfo(shape.table());
    c->table = t.name;
    for (const QString& col : shape.columns()) {
      const int i = t.column(col);
      if (i < 0) throw RuntimeError(err::FieldNotFound, QStringLiteral("Item not found in this collection: ") + col);
      c->columns.push_back(t.columns[i]);
    }
  }
  if (id >= shapes_.size()) shapes_.resize(id + 1, nullptr);
  shapes_[id] = c;
  return c;
}

void Database::bind(sqlite3_stmt* st, const QVariantList& params) {
  for (int i = 0; i < params.size(); ++i) {
    std::string buffer;  // dies here: SQLite keeps a copy of the text
    const int rc = bindVariant(st, i + 1, params[i], buffer, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(rc);
  }
}

void Database::openSavepoints(sqlite3_stmt* st) {
  if (sqlite3_stmt_readonly(st) || sqlite3_stmt_busy(st)) return;
  // Inside a guard kept whole, the guards nested in it take none.
  while (savepoints_ < depth_ - 1 && (whole_ < 0 || savepoints_ < whole_)) {
    control("SAVEPOINT", savepoints_ + 1);
    ++savepoints_;
  }
}

void Database::keepReading(sqlite3_stmt* st) {
  if (sqlite3_stmt_readonly(st)) {
    if (!reading_ && sqlite3_get_autocommit(db_)) {
      control("BEGIN");
      reading_ = true;
      readingSince_ = std::chrono::steady_clock::now();
    }
  } else {
    endReading();
  }
}

void Database::endReading() {
  if (!reading_) return;
  reading_ = false;
  control("COMMIT");
}

void Database::betweenPieces() {
  if (!reading_ || depth_ > 0 || journal_ == Journal::Wal) return;
  if (std::chrono::steady_clock::now() - readingSince_ >= kPiece) endReading();
}

void endReadTransactions() {
  for (Database* d : connections()) {
    if (!d->reading_ || d->depth_ > 0) continue;
    try {
      d->endReading();
    } catch (...) {
      // A read that cannot end now ends with its guard; heldOnFiles names it meanwhile.
      d->reading_ = !sqlite3_get_autocommit(d->db_);
    }
  }
}

QStringList heldOnFiles() {
  QStringList held;
  for (Database* d : connections()) {
    if (!d->db_) continue;
    const QString file = QFileInfo(d->path_).fileName();
    if (d->reading_) held << QStringLiteral("%1: the read transaction of a read guard").arg(file);
    for (sqlite3_stmt* st = sqlite3_next_stmt(d->db_, nullptr); st; st = sqlite3_next_stmt(d->db_, st))
      if (sqlite3_stmt_busy(st))
        held << QStringLiteral("%1: a statement not reset: %2").arg(file, QString::fromUtf8(sqlite3_sql(st)));
  }
  return held;
}

bool writeTransactionOpen() {
  for (const Database* d : connections())
    if (d->db_ && d->depth_ > 0) return true;
  return false;
}

void abandonWriteTransactions() {
  for (Database* d : connections())
    if (d->db_ && d->depth_ > 0) d->abandoned_ = true;
}

void Database::failAbandoned() { throw ActionAbandoned(); }

void rollBackAbandoned() {
  for (Database* d : connections()) {
    if (!d->db_ || d->depth_ > 0 || d->reading_ || sqlite3_get_autocommit(d->db_)) continue;
    sqlite3_exec(d->db_, "ROLLBACK", nullptr, nullptr, nullptr);
    d->savepoints_ = 0;
  }
}

void Database::control(const char* verb, int level) {
  CachedStatement*& c = controls_[qMakePair(static_cast<const void*>(verb), level)];
  if (!c) {
    QString sql = QString::fromLatin1(verb);
    if (level >= 0) sql += QStringLiteral(" sp") + QString::number(level);
    c = cached(sql);
  }
  const int rc = sqlite3_step(c->st);
  sqlite3_reset(c->st);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) fail(rc, c->sql);
}

QVariant columnValue(sqlite3_stmt* st, int col) {
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, col)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, col));
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, col)), sqlite3_column_bytes(st, col)));
    default:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                        sqlite3_column_bytes(st, col)));
  }
}

StatementUse::StatementUse(Database& db, const QString& sql, const QVariantList& params)
    : StatementUse(db, db.cached(sql), params) {}

StatementUse::StatementUse(Database& db, CachedStatement* c, const QVariantList& params) : db_(db), c_(c) {
  if (c_->inUse) {
    // The same statement is being stepped further up the stack: this use gets its own.
    c_ = nullptr;
    st_ = prepareText(db, db.db_, c->sql);
    try {
      db.bind(st_, params);
    } catch (...) {
      sqlite3_finalize(st_);
      throw;
    }
    return;
  }
  c_->inUse = true;
  st_ = c_->st;
  try {
    bindAll(db, c_, params);
  } catch (...) {
    sqlite3_clear_bindings(st_);
    c_->inUse = false;
    throw;
  }
}

StatementUse::~StatementUse() {
  if (!c_) {
    sqlite3_finalize(st_);
    return;
  }
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
  c_->inUse = false;
}

bool StatementUse::step() {
  db_.beforeStep(st_);
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.fail(rc);
}

// ---- Shapes

namespace {
int nextShapeId() {
  static int next = 0;
  return next++;
}

QString columnList(std::initializer_list<const char*> columns, const char* separator, const char* suffix = "") {
  QString r;
  for (const char* c : columns) {
    if (!r.isEmpty()) r += QLatin1String(separator);
    const QString name = QString::fromUtf8(c);
    r += (name == QLatin1String("rowid") ? name : quoteIdent(name)) + QLatin1String(suffix);
  }
  return r;
}
}  // namespace

Shape::Shape(QString sql, QString table, QStringList columns)
    : id_(nextShapeId()), sql_(std::move(sql)), table_(std::move(table)), columns_(std::move(columns)) {}

Shape Shape::insert(const QString& table, std::initializer_list<const char*> columns) {
  QString marks;
  QStringList names;
  for (const char* c : columns) {
    marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
    names << QString::fromUtf8(c);
  }
  return Shape(QStringLiteral("INSERT INTO ") + quoteIdent(table) + QStringLiteral(" (") + columnList(columns, ",") +
                   QStringLiteral(") VALUES (") + marks + QLatin1Char(')'),
               table, names);
}

Shape Shape::select(const QString& table, std::initializer_list<const char*> columns,
                    std::initializer_list<const char*> equal, const char* orderBy, int limit) {
  QString sql = QStringLiteral("SELECT ") + columnList(columns, ", ") + QStringLiteral(" FROM ") + quoteIdent(table);
  if (equal.size() > 0) sql += QStringLiteral(" WHERE ") + columnList(equal, " AND ", " = ?");
  if (orderBy) {
    QString order;
    for (const QString& c : QString::fromUtf8(orderBy).split(QLatin1Char(','))) {
      const QString t = c.trimmed();
      if (!order.isEmpty()) order += QStringLiteral(", ");
      order += t == QLatin1String("rowid") ? t : quoteIdent(t);
    }
    sql += QStringLiteral(" ORDER BY ") + order;
  }
  if (limit > 0) sql += QStringLiteral(" LIMIT ") + QString::number(limit);
  return Shape(sql);
}

Shape Shape::sql(const QString& text) { return Shape(text); }

// ---- Statement

Statement::Statement(Database& db, const Shape& shape) : db_(db), c_(db.cached(shape)) {
  if (c_->inUse) {
    own_.sql = c_->sql;
    own_.st = prepareText(db, db.db_, c_->sql);
    own_.texts.resize(c_->texts.size());
    own_.columns = c_->columns;
    own_.table = c_->table;
    c_ = &own_;
  }
  c_->inUse = true;
}

Statement::~Statement() {
  if (c_ == &own_) {
    sqlite3_finalize(own_.st);
    return;
  }
  sqlite3_reset(c_->st);
  sqlite3_clear_bindings(c_->st);
  c_->inUse = false;
}

const ColumnInfo* Statement::column(int i) const {
  return i >= 1 && std::size_t(i) <= c_->columns.size() ? &c_->columns[std::size_t(i - 1)] : nullptr;
}

Statement& Statement::bind(int i, long long v) {
  if (const ColumnInfo* col = column(i); col && col->kind != ColumnInfo::Kind::Integer) {
    if (col->kind == ColumnInfo::Kind::SmallInt) {
      if (v < -32768 || v > 32767) throw RuntimeError(err::Overflow, QStringLiteral("Overflow: ") + col->name);
    } else {
      return bind(i, QVariant(static_cast<qlonglong>(v)));
    }
  }
  const int rc = sqlite3_bind_int64(c_->st, i, v);
  if (rc != SQLITE_OK) db_.fail(rc);
  return *this;
}

Statement& Statement::bind(int i, double v) {
  if (const ColumnInfo* col = column(i); col && col->kind != ColumnInfo::Kind::Real)
    return bind(i, QVariant(v));
  const int rc = sqlite3_bind_double(c_->st, i, v);
  if (rc != SQLITE_OK) db_.fail(rc);
  return *this;
}

Statement& Statement::bind(int i, QStringView v) {
  if (const ColumnInfo* col = column(i)) {
    if (col->kind != ColumnInfo::Kind::Text) return bind(i, QVariant(v.toString()));
    if (col->width > 0 && v.size() > col->width)
      throw RuntimeError(err::FieldTooSmall, QStringLiteral("The field is too small to accept the amount of data: ") +
                                                 c_->table + QLatin1Char('.') + col->name);
  }
  if (std::size_t(i) > c_->texts.size()) c_->texts.resize(std::size_t(i));
  const int rc = bindText(c_->st, i, v, c_->texts[std::size_t(i - 1)]);
  if (rc != SQLITE_OK) db_.fail(rc);
  return *this;
}

Statement& Statement::bind(int i, const QVariant& v) {
  QVariant value = v;
  if (const ColumnInfo* col = column(i)) value = convertForColumn(*col, c_->table, v);
  if (std::size_t(i) > c_->texts.size()) c_->texts.resize(std::size_t(i));
  const int rc = bindVariant(c_->st, i, value, c_->texts[std::size_t(i - 1)]);
  if (rc != SQLITE_OK) db_.fail(rc);
  return *this;
}

Statement& Statement::bindNull(int i) {
  const int rc = sqlite3_bind_null(c_->st, i);
  if (rc != SQLITE_OK) db_.fail(rc);
  return *this;
}

bool Statement::step() {
  db_.beforeStep(c_->st);
  const int rc = sqlite3_step(c_->st);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.fail(rc);
}

void Statement::run() {
  while (step()) {
  }
}

bool Statement::isNull(int col) const { return sqlite3_column_type(c_->st, col) == SQLITE_NULL; }

long long Statement::integer(int col) const { return sqlite3_column_int64(c_->st, col); }

QString Statement::text(int col) const {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(c_->st, col)),
                           sqlite3_column_bytes(c_->st, col));
}

QVariant Statement::value(int col) const { return columnValue(c_->st, col); }

void Database::defineFunction(const char* name, int arguments, ScalarFunction fn) {
  if (functions_.contains(name)) return;
  const int rc = sqlite3_create_function_v2(db_, name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                            nullptr, fn, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    throw RuntimeError(numberFor(rc, msg), msg, {}, rc);
  }
  functions_.insert(name);
}

bool Database::hasTable(const QString& table) {
  if (tables_.contains(asciiLower(table))) return true;
  StatementUse q(*this, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type='table' AND name=? COLLATE NOCASE"),
                 {table});
  return q.step();
}

const TableInfo& Database::tableInfo(const QString& table) {
  const QString key = asciiLower(table);
  if (auto it = tables_.constFind(key); it != tables_.constEnd()) return **it;
  QString stored;
  {
    StatementUse q(*this, QStringLiteral("SELECT name FROM sqlite_schema WHERE type='table' AND name=? COLLATE NOCASE"),
                   {table});
    if (!q.step()) throw RuntimeError(err::TableNotFound, QStringLiteral("no such table"), table);
    stored = columnValue(q.get(), 0).toString();
  }
  auto info = std::make_shared<TableInfo>();
  info->name = stored;
  info->quoted = quoteIdent(stored);
  bool asWritten = true;
  {
    StatementUse cols(*this,
                      QStringLiteral("SELECT name, type, dflt_value IS NULL AND pk = 0 FROM pragma_table_info(?)"),
                      {stored});
    while (cols.step()) {
      ColumnInfo c;
      c.name = columnValue(cols.get(), 0).toString();
      const QString decl = columnValue(cols.get(), 1).toString();
      c.kind = kindOf(decl);
      c.width = c.kind == ColumnInfo::Kind::Text ? widthOf(decl) : -1;
      asWritten = asWritten && sqlite3_column_int(cols.get(), 2) != 0 && storedAsKind(c.kind, decl);
      info->names.add(c.name, int(info->columns.size()));
      info->columns.push_back(c);
    }
  }
  info->storesAsWritten =
      asWritten && !scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?"),
                           {stored})
                         .toLongLong();
  tables_.insert(key, info);
  return *info;
}

QString quoteIdent(const QString& name) {
  QString r = name;
  r.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + r + QLatin1Char('"');
}

void Database::exec(const QString& sql, const QVariantList& params) {
  StatementUse q(*this, sql, params);
  while (q.step()) {
  }
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
  StatementUse q(*this, sql, params);
  return q.step() ? columnValue(q.get(), 0) : QVariant();
}

long long Database::lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }
int Database::changes() const { return sqlite3_changes(db_); }

}  // namespace platform::db
