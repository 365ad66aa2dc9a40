#pragma once
// A result that can be counted exactly and walked in both directions, read and written
// by field name. Copies share one cursor, like object references.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

namespace platform::db {

class Database;
struct TableInfo;

class Recordset {
 public:
  enum class Mode { Table, Dynaset, Snapshot };

  Recordset() = default;
  bool isOpen() const { return d_ != nullptr; }

  int count() const;
  bool isEmpty() const { return count() == 0; }
  bool bof() const;
  bool eof() const;
  void moveFirst();
  void moveLast();
  void moveNext();
  void movePrevious();
  // Positions on row i (0-based); a value outside the rows gives BOF or EOF.
  void moveTo(int i);
  int position() const;  // 0-based, -1 before the first row, count() after the last

  // Reading the current row. No current row raises error 3021.
  QVariant field(const QString& name) const;
  bool isNull(const QString& name) const { return field(name).isNull(); }
  // Text of a field; a Null raises error 94, as assigning Null to a text does.
  QString text(const QString& name) const;
  // Text of a field, Null read as empty.
  QString str(const QString& name) const;
  long long number(const QString& name) const;  // Null raises 94
  double real(const QString& name) const;       // Null raises 94
  QDate date(const QString& name) const;        // Null gives an invalid date
  QDateTime dateTime(const QString& name) const;
  int fieldCount() const;
  QString fieldName(int i) const;
  QVariant field(int i) const;

  // Writing (not on snapshots or query results: error 3027).
  void addNew();
  void edit();
  void setField(const QString& name, const QVariant& value);
  void update();
  void cancelUpdate();
  void deleteCurrent();
  bool editing() const;

  // Reads the rows again (table cursors do so at each moveFirst/moveLast).
  void requery();

  // How many values (rows times columns) a query on a table reads with its rows; the rows
  // past them are read one by one, by rowid, when reached. Tests lower it to reach those rows.
  static int keptValueBound;

 private:
  friend class Database;
  struct Impl;
  explicit Recordset(std::shared_ptr<Impl> d) : d_(std::move(d)) {}
  std::shared_ptr<Impl> d_;
};

// A stored date as a Recordset's dateTime() reads it; Null gives an invalid date.
QDateTime dateTimeValue(const QVariant& v);
// The form every writer stores, "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" in ASCII digits with a
// valid date and time (00:00 without one), read by hand; false for any other text, which
// only dateTimeValue reads. A display of the day alone needs no local date-time, whose
// making asks the C library for the time zone each time.
bool storedDateTime(QStringView s, QDate& date, QTime& time);

}  // namespace platform::db
