#include "platform/db/database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/db/collation.h"
#include "platform/runtime_error.h"

namespace platform::db {

QString asciiLower(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + 32);
  return r;
}

int TableInfo::column(const QString& name) const { return byName.value(asciiLower(name), -1); }

namespace {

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

}  // namespace

Database::Database(const QString& path) : path_(path) {}

Database::~Database() { close(); }

std::unique_ptr<Database> Database::open(const QString& path) {
  checkBeforeOpening(path);
  std::unique_ptr<Database> d(new Database(path));
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &d->db_, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = d->db_ ? QString::fromUtf8(sqlite3_errmsg(d->db_)) : QString();
    d->close();
    throw RuntimeError(numberFor(rc, msg), msg + QStringLiteral(" : ") + path);
  }
  d->configure();
  return d;
}

std::unique_ptr<Database> Database::create(const QString& path, const QString& schemaSql) {
  std::unique_ptr<Database> d(new Database(path));
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &d->db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) d->fail(rc, path);
  d->configure();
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
  sqlite3_busy_timeout(db_, 5000);
  // A file that is not a database only shows itself at the first read. Savepoint journals
  // stay in memory: the nested guards of a save would otherwise write a temporary file.
  char* errmsg = nullptr;
  const int rc = sqlite3_exec(db_,
                              "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF; "
                              "PRAGMA temp_store=MEMORY;",
                              nullptr, nullptr, &errmsg);
  sqlite3_free(errmsg);
  if (rc != SQLITE_OK) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    close();
    throw RuntimeError(numberFor(rc, msg), msg + QStringLiteral(" : ") + path_);
  }
}

void Database::close() {
  for (sqlite3_stmt* st : std::as_const(statements_)) sqlite3_finalize(st);
  statements_.clear();
  tables_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Database::fail(int rc, const QString& context) const {
  const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
  throw RuntimeError(numberFor(rc, msg), context.isEmpty() ? msg : msg + QStringLiteral(" : ") + context);
}

sqlite3_stmt* Database::prepare(const QString& sql) {
  if (!db_) throw RuntimeError(err::DbGeneric, QStringLiteral("Database is closed"));
  if (auto it = statements_.constFind(sql); it != statements_.constEnd()) return *it;
  sqlite3_stmt* st = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  const int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  if (rc != SQLITE_OK) fail(rc, sql);
  statements_.insert(sql, st);
  return st;
}

void Database::bind(sqlite3_stmt* st, const QVariantList& params) {
  for (int i = 0; i < params.size(); ++i) {
    const QVariant& v = params[i];
    const int idx = i + 1;
    int rc = SQLITE_OK;
    if (v.isNull()) {
      rc = sqlite3_bind_null(st, idx);
    } else {
      switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULongLong: rc = sqlite3_bind_int64(st, idx, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(st, idx, v.toDouble()); break;
        case QMetaType::QDate: {
          const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
          rc = sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
          break;
        }
        case QMetaType::QDateTime: {
          const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
          rc = sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
          break;
        }
        case QMetaType::QByteArray: {
          const QByteArray b = v.toByteArray();
          rc = sqlite3_bind_blob(st, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
          break;
        }
        default: {
          const QByteArray t = v.toString().toUtf8();
          rc = sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
      }
    }
    if (rc != SQLITE_OK) fail(rc);
  }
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
    : db_(db), st_(db.prepare(sql)) {
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
  db.bind(st_, params);
}

StatementUse::~StatementUse() {
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
}

bool StatementUse::step() {
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.fail(rc);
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
  StatementUse cols(*this, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {stored});
  while (cols.step()) {
    ColumnInfo c;
    c.name = columnValue(cols.get(), 0).toString();
    const QString decl = columnValue(cols.get(), 1).toString();
    c.kind = kindOf(decl);
    c.width = c.kind == ColumnInfo::Kind::Text ? widthOf(decl) : -1;
    info->byName.insert(asciiLower(c.name), int(info->columns.size()));
    info->columns.push_back(c);
  }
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
