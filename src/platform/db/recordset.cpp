/*
 * Implements Recordset over a shared Impl that holds a cursor position and either a table's rowids
 * in cursor order (the leading rows' values kept, later rows read one by one by rowid) or the
 * fully read rows of a free query. Database's openTable, forAdding, select and query build the
 * Impl; a table cursor loads on first use through ensureLoaded, and again at each moveFirst or
 * moveLast. Writes go through a buffer: addNew or edit fills it, setField converts each value for
 * its column and marks it dirty, and update writes only the dirty columns with a statement cached
 * per set of columns. deleteCurrent removes the row and flags the position, so the next moveNext
 * lands on the row that slid into it.
 */
#include "platform/db/recordset.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "platform/db/database.h"
#include "platform/runtime_error.h"

namespace platform::db {

// A list of a hundred thousand wide document rows is not held whole.
int Recordset::keptValueBound = 1 << 20;

// A non-null info makes the cursor table-backed, with rowids deciding its size; without info, rows
// alone hold the result.
struct Recordset::Impl {
  enum class EditMode { None, Edit, Add };

  Database* db = nullptr;
  Mode mode = Mode::Dynaset;
  bool adding = false;  // made by forAdding: holds only the rows it adds
  const TableInfo* info = nullptr;  // null for a materialised query
  QString where, orderBy;
  QVariantList params;
  // Stays false for a table cursor until its first access, so opening one runs no query.
  bool loaded = false;
  // One rowid per row in cursor order; rows, when present, hold the values of a prefix of these.
  QVector<qint64> rowids;

  // Rows read with their values: query results, and the leading rows of a table snapshot.
  QStringList names;
  ColumnNames byName;
  QVector<QVector<QVariant>> rows;

  // Ranges from -1 (before the first row) to size() (after the last).
  int pos = -1;
  // Set by deleteCurrent: pos then names the row after the deleted one, not a current row.
  bool currentDeleted = false;
  // -2 matches no position current() accepts, so it marks the single-row cache stale.
  int cachedPos = -2;
  qint64 cachedRowid = 0;
  QVector<QVariant> cache;

  EditMode editMode = EditMode::None;
  // Both have one entry per column; dirty tells update which columns to write.
  QVector<QVariant> buffer;
  QVector<bool> dirty;

  int size() const { return info ? int(rowids.size()) : int(rows.size()); }

  void load() {
    if (!info) return;
    rowids.clear();
    rows.clear();
    // A query's rows are read with their columns in the same statement, up to a bound on the
    // values kept; the rows past it are read by rowid. A table cursor reads rowids only: it
    // walks whole tables, and is read again at each moveFirst.
    const bool whole = mode != Mode::Table;
    // The column list is built once and kept on the TableInfo, shared by every cursor on that
    // table.
    if (whole && info->selectAll.isEmpty()) {
      QString debut = QStringLiteral("SELECT rowid");
      // rowid comes first, so table column c is read from result column c + 1.
      for (const ColumnInfo& c : info->columns) debut += QLatin1Char(',') + quoteIdent(c.name);
      info->selectAll = debut + QStringLiteral(" FROM ") + info->quoted;
    }
    QString sql = whole ? info->selectAll : QStringLiteral("SELECT rowid FROM ") + info->quoted;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    else sql += QStringLiteral(" ORDER BY rowid");
    StatementUse q(*db, sql, params);
    sqlite3_stmt* st = q.get();
    const int n = int(info->columns.size());
    // With the bound at 1 << 20 and 8 columns, 131072 rows keep their values; a table cursor keeps
    // none, and max avoids dividing by zero.
    const int kept = whole ? keptValueBound / std::max(1, n) : 0;
    while (q.step()) {
      rowids.push_back(sqlite3_column_int64(st, 0));
      // Rows are kept from the start only, so rows[i] always belongs to rowids[i].
      if (rows.size() < kept) {
        QVector<QVariant> row(n);
        for (int c = 0; c < n; ++c) row[c] = columnValue(st, c + 1);
        rows.push_back(std::move(row));
      }
    }
    loaded = true;
    // After a reload a position may name another rowid, so the cache is dropped.
    cachedPos = -2;
    currentDeleted = false;
  }
  void ensureLoaded() {
    if (info && !loaded) load();
  }

  void noCurrent() const {
    throw RuntimeError(err::NoCurrentRecord, QStringLiteral("No current record"));
  }

  int columnIndex(const QString& name) const {
    const int i = info ? info->column(name) : byName.find(name);
    if (i < 0) throw RuntimeError(err::FieldNotFound, QStringLiteral("Item not found in this collection: ") + name);
    return i;
  }

  int columnCount() const { return info ? int(info->columns.size()) : int(names.size()); }

  // The edit buffer comes first, so a row being edited or added reads its pending values.
  const QVector<QVariant>& current() {
    if (editMode != EditMode::None) return buffer;
    if (currentDeleted) throw RuntimeError(err::RecordDeleted, QStringLiteral("Record is deleted"));
    ensureLoaded();
    if (pos < 0 || pos >= size()) noCurrent();
    // A query result, or a table row within the kept prefix, is answered without a statement.
    if (!info || pos < rows.size()) return rows[pos];
    if (cachedPos != pos) {
      const qint64 id = rowids[pos];
      // The single-row select is prepared once per table and kept on its TableInfo.
      if (!info->selectRow)
        info->selectRow =
            db->cached(QStringLiteral("SELECT * FROM ") + info->quoted + QStringLiteral(" WHERE rowid=?"));
      StatementUse q(*db, info->selectRow, {QVariant(static_cast<qlonglong>(id))});
      // A row removed since the load is reported as deleted rather than as missing.
      if (!q.step()) throw RuntimeError(err::RecordDeleted, QStringLiteral("Record is deleted"));
      cache.resize(info->columns.size());
      for (int c = 0; c < cache.size(); ++c) cache[c] = columnValue(q.get(), c);
      cachedPos = pos;
      cachedRowid = id;
    }
    return cache;
  }

  void writable() const {
    // Query results have no table to write to, and snapshots are read-only.
    if (!info || mode == Mode::Snapshot)
      throw RuntimeError(err::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
  }

  void leaveEdit() {
    editMode = EditMode::None;
    buffer.clear();
    dirty.clear();
  }
};

// Null or invalid input gives Null for every kind; the other cases check and normalise the value,
// for example an 11-character text for a Text column of width 10 raises FieldTooSmall.
QVariant convertForColumn(const ColumnInfo& col, const QString& table, const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  switch (col.kind) {
    case ColumnInfo::Kind::Text: {
      const QString s = v.toString();
      if (col.width > 0 && s.size() > col.width)
        throw RuntimeError(err::FieldTooSmall, QStringLiteral("The field is too small to accept the amount of data: ") +
                                                   table + QLatin1Char('.') + col.name);
      return s;
    }
    case ColumnInfo::Kind::Integer:
    case ColumnInfo::Kind::SmallInt: {
      long long n = 0;
      bool ok = false;
      if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // The bound stays below the largest long long, so the cast is defined; NaN and infinities
        // fail, and 2.5 rounds to 2 under the default rounding mode.
        ok = std::isfinite(d) && std::fabs(d) < 9.2e18;
        n = ok ? static_cast<long long>(std::nearbyint(d)) : 0;
      } else if (v.typeId() == QMetaType::QString) {
        // Surrounding blanks are dropped, so " 42 " gives 42, while "4.2" fails and raises
        // TypeMismatch.
        n = v.toString().trimmed().toLongLong(&ok);
      } else {
        n = v.toLongLong(&ok);
      }
      if (!ok) throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch: ") + col.name);
      // SmallInt holds -32768 to 32767, so 40000 raises Overflow.
      if (col.kind == ColumnInfo::Kind::SmallInt && (n < -32768 || n > 32767))
        throw RuntimeError(err::Overflow, QStringLiteral("Overflow: ") + col.name);
      return QVariant(static_cast<qlonglong>(n));
    }
    case ColumnInfo::Kind::Real: {
      bool ok = false;
      const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
      if (!ok) throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch: ") + col.name);
      return d;
    }
    case ColumnInfo::Kind::Date: {
      // Date values are stored as text: a QDate as "yyyy-MM-dd" and a QDateTime as "yyyy-MM-dd
      // HH:mm:ss"; a text is kept as given only when it already parses as one of these.
      if (v.typeId() == QMetaType::QDate) {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
      }
      if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant();
      }
      const QString s = v.toString().trimmed();
      if (s.isEmpty()) return {};
      if (QDate::fromString(s, Qt::ISODate).isValid()) return s;
      const QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      if (dt.isValid()) return s;
      throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch: ") + col.name);
    }
    case ColumnInfo::Kind::Blob: return v;
  }
  return v;
}

namespace {
// Reads n decimal digits starting at from, or gives -1 at the first other character: "12" gives 12
// and "1a" gives -1; the caller ensures the characters exist.
int digits(QStringView s, qsizetype from, qsizetype n) {
  int v = 0;
  for (qsizetype i = from; i < from + n; ++i) {
    const char16_t c = s[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
  }
  return v;
}
}  // namespace

bool storedDateTime(QStringView s, QDate& date, QTime& time) {
  // The length is checked first, so the indexed reads here and below stay inside the text.
  if ((s.size() != 10 && s.size() != 19) || s[4] != u'-' || s[7] != u'-') return false;
  const int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
  int h = 0, mi = 0, se = 0;
  if (s.size() == 19) {
    if (s[10] != u' ' || s[13] != u':' || s[16] != u':') return false;
    h = digits(s, 11, 2), mi = digits(s, 14, 2), se = digits(s, 17, 2);
  }
  // A year of 0, a -1 from digits, or a day or time outside its range (month 13, day 31 of a
  // 30-day month) rejects the text.
  if (y <= 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || se < 0 || !QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, se))
    return false;
  date = QDate(y, mo, d);
  time = QTime(h, mi, se);
  return true;
}

namespace {
// `s` with each surrogate that is not half of a pair replaced by U+FFFD, as it is bound.
QString sansSurrogatSeul(QString s) {
  for (qsizetype i = 0; i < s.size(); ++i) {
    // A complete pair is kept by stepping over its low half.
    if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
    else if (s[i].isSurrogate()) s[i] = QChar::ReplacementCharacter;
  }
  return s;
}

// The values of a row as SQLite gives them back once stored: a lone surrogate as U+FFFD, an
// empty text as empty, not null; a NaN as Null.
QVector<QVariant> storedForm(const TableInfo& t, QVector<QVariant> r) {
  for (int i = 0; i < r.size(); ++i) {
    QVariant& v = r[i];
    if (v.isNull() || !v.isValid()) {
      v = QVariant();
    } else if (v.typeId() == QMetaType::QString) {
      const QString s = v.toString();
      // A null QString becomes an empty one, as an empty text comes back non-null.
      if (s.isNull()) v = QString(QLatin1String(""));
      else if (std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.isSurrogate(); }))
        v = sansSurrogatSeul(s);
    } else if (t.columns[i].kind == ColumnInfo::Kind::Real && std::isnan(v.toDouble())) {
      v = QVariant();
    }
  }
  return r;
}

// Tries the hand-read stored form first, then Qt's parser, then the first ten characters as a day
// at 00:00; the result is invalid when none of these reads.
QDateTime parseDateTime(const QVariant& v) {
  if (v.isNull()) return {};
  const QString s = v.toString();
  // The stored form is read by hand: Qt's format parser costs about twenty times more, and
  // status lists read dozens of dates. A time the clock skips goes through it, as before.
  QDate jour;
  QTime heure;
  if (storedDateTime(s, jour, heure)) {
    QDateTime dt(jour, heure);
    // Comparing back catches a local time that the constructor moved or rejected, which then goes
    // to Qt's parser.
    if (dt.isValid() && dt.date() == jour && dt.time() == heure) return dt;
  }
  QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // A text whose first ten characters form an ISO date but whose rest does not parse gives that
  // day at midnight.
  if (!dt.isValid()) dt = QDateTime(QDate::fromString(s.left(10), Qt::ISODate), QTime(0, 0));
  return dt;
}
}  // namespace

// Counting, like bof and eof, makes a table cursor load; a default-constructed Recordset counts 0
// and is at both BOF and EOF.
int Recordset::count() const {
  if (!d_) return 0;
  d_->ensureLoaded();
  return d_->size();
}

bool Recordset::bof() const {
  if (!d_) return true;
  d_->ensureLoaded();
  return d_->size() == 0 || d_->pos < 0;
}

bool Recordset::eof() const {
  if (!d_) return true;
  d_->ensureLoaded();
  return d_->size() == 0 || d_->pos >= d_->size();
}

int Recordset::position() const {
  d_->ensureLoaded();
  return d_->pos;
}

void Recordset::moveFirst() {
  // Only table cursors read again here; the others keep the rows they loaded.
  if (d_->mode == Mode::Table) d_->load();
  d_->ensureLoaded();
  d_->leaveEdit();
  d_->currentDeleted = false;
  // A pending edit is dropped even when this then raises on an empty result.
  if (d_->size() == 0) d_->noCurrent();
  d_->pos = 0;
}

void Recordset::moveLast() {
  if (d_->mode == Mode::Table) d_->load();
  d_->ensureLoaded();
  d_->leaveEdit();
  d_->currentDeleted = false;
  if (d_->size() == 0) d_->noCurrent();
  d_->pos = d_->size() - 1;
}

void Recordset::moveNext() {
  d_->ensureLoaded();
  d_->leaveEdit();
  if (d_->currentDeleted) {  // the row after the deleted one now stands at pos
    d_->currentDeleted = false;
    return;
  }
  // Moving on from the last row reaches size() (EOF); moving on from EOF raises.
  if (d_->pos >= d_->size()) d_->noCurrent();
  ++d_->pos;
}

void Recordset::movePrevious() {
  d_->ensureLoaded();
  d_->leaveEdit();
  // After a delete, pos names the next row, so one step back lands on the row before the deleted
  // one.
  if (d_->currentDeleted) d_->currentDeleted = false;
  else if (d_->pos < 0) d_->noCurrent();
  --d_->pos;
  // Stepping back from -1 after a delete at the first row stays at -1.
  if (d_->pos < -1) d_->pos = -1;
}

void Recordset::moveTo(int i) {
  d_->ensureLoaded();
  d_->leaveEdit();
  d_->currentDeleted = false;
  // With 5 rows, moveTo(9) gives position 5 (EOF) and moveTo(-3) gives -1 (BOF).
  d_->pos = std::clamp(i, -1, d_->size());
}

QVariant Recordset::field(const QString& name) const {
  // Only this overload checks for a missing cursor before reading.
  if (!d_) throw RuntimeError(err::NoCurrentRecord, QStringLiteral("No current record"));
  const int i = d_->columnIndex(name);
  return d_->current()[i];
}

// An index outside the row gives an invalid QVariant instead of raising.
QVariant Recordset::field(int i) const { return d_->current().value(i); }

int Recordset::fieldCount() const { return d_ ? d_->columnCount() : 0; }

QString Recordset::fieldName(int i) const { return d_->info ? d_->info->columns[i].name : d_->names.value(i); }

QString Recordset::text(const QString& name) const {
  const QVariant v = field(name);
  if (v.isNull()) throw RuntimeError(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null: ") + name);
  return v.toString();
}

QString Recordset::str(const QString& name) const { return field(name).toString(); }

long long Recordset::number(const QString& name) const {
  const QVariant v = field(name);
  if (v.isNull()) throw RuntimeError(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null: ") + name);
  // A double is rounded to the nearest integer, 2.5 giving 2 under the default rounding mode.
  if (v.typeId() == QMetaType::Double) return static_cast<long long>(std::nearbyint(v.toDouble()));
  bool ok = false;
  const long long n = v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
  if (!ok) {
    // A text such as "3.7" fails as an integer, then reads as a double and rounds to 4.
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok) return static_cast<long long>(std::nearbyint(d));
    throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch: ") + name);
  }
  return n;
}

double Recordset::real(const QString& name) const {
  const QVariant v = field(name);
  if (v.isNull()) throw RuntimeError(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null: ") + name);
  bool ok = false;
  const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
  if (!ok) throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch: ") + name);
  return d;
}

QDate Recordset::date(const QString& name) const {
  const QVariant v = field(name);
  if (v.isNull()) return {};
  // Only the first ten characters are read, so a stored date-time gives its day.
  return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QDateTime Recordset::dateTime(const QString& name) const { return parseDateTime(field(name)); }

QDateTime dateTimeValue(const QVariant& v) { return parseDateTime(v); }

bool Recordset::editing() const { return d_ && d_->editMode != Impl::EditMode::None; }

void Recordset::addNew() {
  d_->writable();
  d_->ensureLoaded();
  d_->editMode = Impl::EditMode::Add;
  // All columns start Null and none dirty, so an update with nothing set inserts DEFAULT VALUES.
  d_->buffer = QVector<QVariant>(d_->info->columns.size());
  d_->dirty = QVector<bool>(d_->info->columns.size(), false);
}

void Recordset::edit() {
  d_->writable();
  // The row is copied before the mode changes, since current() returns the buffer once editMode is
  // set.
  const QVector<QVariant> row = d_->current();
  d_->editMode = Impl::EditMode::Edit;
  d_->buffer = row;
  d_->dirty = QVector<bool>(row.size(), false);
}

void Recordset::setField(const QString& name, const QVariant& value) {
  if (!d_ || d_->editMode == Impl::EditMode::None)
    throw RuntimeError(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit"));
  const int i = d_->columnIndex(name);
  // Converting here raises a type, width or range error at setField rather than at update.
  d_->buffer[i] = convertForColumn(d_->info->columns[i], d_->info->name, value);
  d_->dirty[i] = true;
}

void Recordset::cancelUpdate() {
  if (d_) d_->leaveEdit();
}

void Recordset::update() {
  if (!d_ || d_->editMode == Impl::EditMode::None)
    throw RuntimeError(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit"));
  const TableInfo& t = *d_->info;
  // The statement of this set of columns is built and prepared at its first use only.
  QByteArray mask(d_->dirty.size(), '0');
  QVariantList values;
  for (int i = 0; i < d_->dirty.size(); ++i)
    if (d_->dirty[i]) {
      mask[i] = '1';
      values << d_->buffer[i];
    }
  const auto columns = [&](const QString& suffix) {
    QString r;
    for (int i = 0; i < d_->dirty.size(); ++i)
      if (d_->dirty[i]) r += (r.isEmpty() ? QString() : QStringLiteral(",")) + quoteIdent(t.columns[i].name) + suffix;
    return r;
  };
  if (d_->editMode == Impl::EditMode::Add) {
    // c refers to the map's slot, so assigning it stores the new statement for this mask.
    CachedStatement*& c = t.inserts[mask];
    if (!c) {
      if (values.isEmpty()) {
        c = d_->db->cached(QStringLiteral("INSERT INTO ") + t.quoted + QStringLiteral(" DEFAULT VALUES"));
      } else {
        QString marks = QStringLiteral("?");
        for (int i = 1; i < values.size(); ++i) marks += QStringLiteral(",?");
        c = d_->db->cached(QStringLiteral("INSERT INTO ") + t.quoted + QStringLiteral(" (") + columns({}) +
                           QStringLiteral(") VALUES (") + marks + QLatin1Char(')'));
      }
    }
    {
      StatementUse q(*d_->db, c, values);
      q.step();
    }
    // A result made for adding keeps the rows it adds as written, where the table stores them
    // so, rather than reading each back by its rowid.
    if (d_->adding && t.storesAsWritten && d_->rows.size() == d_->rowids.size())
      d_->rows.push_back(storedForm(t, std::move(d_->buffer)));
    // The new rowid is appended after any kept values, so both lists grow together; the position
    // does not move.
    d_->rowids.push_back(d_->db->lastInsertRowid());
  } else if (!values.isEmpty()) {
    CachedStatement*& c = t.updates[mask];
    if (!c)
      c = d_->db->cached(QStringLiteral("UPDATE ") + t.quoted + QStringLiteral(" SET ") +
                         columns(QStringLiteral("=?")) + QStringLiteral(" WHERE rowid=?"));
    // The rowid binds last, to the WHERE placeholder after the SET values.
    values << QVariant(static_cast<qlonglong>(d_->rowids[d_->pos]));
    {
      StatementUse q(*d_->db, c, values);
      q.step();
    }
    d_->cachedPos = -2;
    // The row as stored now is read again at the next access, by its rowid.
    if (d_->pos < d_->rows.size()) d_->rows.resize(d_->pos);
  }
  d_->leaveEdit();
}

void Recordset::deleteCurrent() {
  d_->writable();
  d_->leaveEdit();
  d_->current();  // raises 3021 / 3167 when there is no row to delete
  // current() ran only for its checks; the rowid is taken from the list.
  const qint64 id = d_->rowids[d_->pos];
  const TableInfo& t = *d_->info;
  if (!t.deleteRow)
    t.deleteRow = d_->db->cached(QStringLiteral("DELETE FROM ") + t.quoted + QStringLiteral(" WHERE rowid=?"));
  {
    StatementUse q(*d_->db, t.deleteRow, {QVariant(static_cast<qlonglong>(id))});
    q.step();
  }
  // Removing shifts the next row into pos, and the flag below stops moveNext from stepping past
  // it.
  d_->rowids.remove(d_->pos);
  if (d_->pos < d_->rows.size()) d_->rows.remove(d_->pos);
  d_->cachedPos = -2;
  d_->currentDeleted = true;
}

void Recordset::requery() {
  d_->leaveEdit();
  // Every mode reads again; pos becomes 0, which is EOF when the result is empty.
  d_->load();
  d_->pos = 0;
}

// Opens without loading and at -1, before the first row; the first moveFirst reads the rowids.
Recordset Database::openTable(const QString& table) {
  auto d = std::make_shared<Recordset::Impl>();
  d->db = this;
  d->mode = Recordset::Mode::Table;
  d->info = &tableInfo(table);
  return Recordset(d);
}

// Marked loaded with no rows, so no query runs until a requery reads the never-true condition.
Recordset Database::forAdding(const QString& table) {
  auto d = std::make_shared<Recordset::Impl>();
  d->db = this;
  d->mode = Recordset::Mode::Dynaset;
  d->adding = true;
  d->info = &tableInfo(table);
  d->where = QStringLiteral("0 = 1");  // what a requery reads: no row
  d->loaded = true;
  d->pos = 0;
  return Recordset(d);
}

// Loads at once and stands on the first row.
Recordset Database::select(const QString& table, const QString& where, const QVariantList& params,
                           const QString& orderBy, Recordset::Mode mode) {
  auto d = std::make_shared<Recordset::Impl>();
  d->db = this;
  d->mode = mode;
  d->info = &tableInfo(table);
  d->where = where;
  d->params = params;
  d->orderBy = orderBy;
  d->load();
  d->pos = 0;
  return Recordset(d);
}

// Reads every row and column name now; with no TableInfo, the result is read-only and its size
// comes from rows.
Recordset Database::query(const QString& sql, const QVariantList& params) {
  auto d = std::make_shared<Recordset::Impl>();
  d->db = this;
  d->mode = Recordset::Mode::Snapshot;
  StatementUse q(*this, sql, params);
  sqlite3_stmt* st = q.get();
  const int n = sqlite3_column_count(st);
  for (int c = 0; c < n; ++c) {
    const QString name = QString::fromUtf8(sqlite3_column_name(st, c));
    d->names << name;
    d->byName.add(name, c);
  }
  while (q.step()) {
    QVector<QVariant> row(n);
    for (int c = 0; c < n; ++c) row[c] = columnValue(st, c);
    d->rows.push_back(std::move(row));
  }
  d->loaded = true;
  d->pos = 0;
  return Recordset(d);
}

}  // namespace platform::db
