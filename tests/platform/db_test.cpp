#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fixture.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/runtime_error.h"

using namespace platform::db;
using platform::RuntimeError;

namespace {

int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

class DbLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    db = Database::create(dir.filePath("t.db"),
                          "CREATE TABLE \"Matière\" (\"No\" INTEGER, \"Mat\" TEXT(10) COLLATE LEXO, "
                          "\"Petit\" SMALLINT, \"Quand\" DATETEXT);"
                          "CREATE INDEX ix_mat ON \"Matière\" (\"Mat\");");
  }
  void add(int no, const QString& mat) {
    Recordset t = db->openTable("matière");
    t.addNew();
    t.setField("no", no);
    t.setField("MAT", mat);
    t.update();
  }
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
};

TEST(Collation, IgnoresCaseAndTrailingBlanksOnly) {
  EXPECT_EQ(compareText("abc", "ABC   "), 0);
  EXPECT_EQ(compareText("élan", "ÉLAN"), 0);
  EXPECT_LT(compareText(" abc", "abc"), 0);  // leading blanks count
  EXPECT_LT(compareText("AB", "ABC"), 0);
  EXPECT_LT(compareText("z", "["), 0);  // letters compare as capitals
}

TEST(Collation, PrefixBoundKeepsOnlyKeysWithThePrefix) {
  EXPECT_EQ(prefixUpperBound("ab").value(), "AC");
  EXPECT_EQ(prefixUpperBound("AB ").value(), "AB!");
  EXPECT_FALSE(prefixUpperBound("").has_value());
}

TEST_F(DbLayer, MissingFileIs3024AndCreatesNothing) {
  const QString path = dir.filePath("absent.mdb");
  EXPECT_EQ(errorOf([&] { Database::open(path); }), 3024);
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DbLayer, NotADatabaseIsRefused) {
  QFile f(dir.filePath("junk.mdb"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  EXPECT_EQ(errorOf([&] { Database::open(dir.filePath("junk.mdb")); }), 3343);
}

// A file that open() refuses is left byte for byte as it was: nothing is written before
// the content, the file and its directory were checked.
TEST(DbOpen, RefusedFilesStayUntouched) {
  struct Case {
    const char* what;
    QByteArray content;  // null: a copy of a real database
    QFileDevice::Permissions fileMode;
    QFileDevice::Permissions dirMode;
    int error;
  };
  const auto rw = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const auto ro = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  const auto rwx = rw | QFileDevice::ExeOwner;
  const auto rx = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
  const Case cases[] = {
      {"empty file", QByteArray(""), rw, rwx, 3343},
      {"short file", QByteArray("SQLite format 3"), rw, rwx, 3343},
      {"text file", QByteArray(2048, 'x'), rw, rwx, 3343},
      {"read-only file", QByteArray(), ro, rwx, 3027},
      {"read-only directory", QByteArray(), rw, rx, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString sub = dir.filePath("data");
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString path = sub + "/Lexora.mdb";
    if (c.content.isNull()) {
      Database::create(path, "CREATE TABLE t (x INTEGER);");
    } else {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.content);
    }
    const QByteArray before = [&] {
      QFile f(path);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QFile::setPermissions(path, c.fileMode);
    QFile::setPermissions(sub, c.dirMode);
    EXPECT_EQ(errorOf([&] { Database::open(path); }), c.error);
    QFile::setPermissions(sub, rwx);
    QFile::setPermissions(path, rw);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(sub).entryList(QDir::Files), QStringList{"Lexora.mdb"});
  }
}

TEST_F(DbLayer, CollatedEqualityAndRangeSearch) {
  add(1, "Bar");
  add(2, "bar   ");
  add(3, "bar%x");
  add(4, "baz");
  Recordset r = db->select("Matière", "\"Mat\" = ?", {"BAR"}, "\"No\"");
  EXPECT_EQ(r.count(), 2);
  // "%" is an ordinary character in a range search.
  Recordset p = db->select("Matière", "\"Mat\" >= ? AND \"Mat\" < ?", {"bar%", prefixUpperBound("bar%").value()});
  ASSERT_EQ(p.count(), 1);
  EXPECT_EQ(p.number("No"), 3);
}

TEST_F(DbLayer, WalkEditDeleteAndNoCurrentRecord) {
  for (int i = 1; i <= 3; ++i) add(i, QString("m%1").arg(i));
  Recordset r = db->select("Matière", {}, {}, "\"No\" DESC");
  ASSERT_EQ(r.count(), 3);
  r.moveFirst();
  EXPECT_EQ(r.number("No"), 3);
  r.edit();
  r.setField("Mat", "changed");
  r.update();
  EXPECT_EQ(db->scalar("SELECT \"Mat\" FROM \"Matière\" WHERE \"No\"=3").toString(), "changed");
  r.moveNext();
  r.deleteCurrent();
  EXPECT_EQ(errorOf([&] { r.field("No"); }), 3167);
  r.moveNext();
  EXPECT_EQ(r.number("No"), 1);
  r.moveNext();
  EXPECT_TRUE(r.eof());
  EXPECT_EQ(errorOf([&] { r.field("No"); }), 3021);
  EXPECT_EQ(r.count(), 2);
  Recordset empty = db->select("Matière", "\"No\" = ?", {99});
  EXPECT_EQ(errorOf([&] { empty.moveFirst(); }), 3021);
}

TEST_F(DbLayer, WritesAreCheckedAgainstTheColumn) {
  Recordset t = db->openTable("Matière");
  t.addNew();
  EXPECT_EQ(errorOf([&] { t.setField("Mat", "12345678901"); }), 3163);
  EXPECT_EQ(errorOf([&] { t.setField("Petit", 40000); }), 6);
  EXPECT_EQ(errorOf([&] { t.setField("Quand", "not a date"); }), 13);
  EXPECT_EQ(errorOf([&] { t.setField("Absent", 1); }), 3265);
  t.setField("Quand", QDate(2026, 2, 1));
  t.setField("Mat", "");
  t.update();
  t.moveFirst();
  EXPECT_EQ(t.date("Quand"), QDate(2026, 2, 1));
  EXPECT_FALSE(t.isNull("Mat"));  // empty text is not Null
  EXPECT_TRUE(t.isNull("No"));
  EXPECT_EQ(errorOf([&] { t.number("No"); }), 94);
  Recordset snap = db->select("Matière", {}, {}, {}, Recordset::Mode::Snapshot);
  EXPECT_EQ(errorOf([&] { snap.edit(); }), 3027);
}

TEST_F(DbLayer, TransactionRollsBackUnlessCommittedAndNests) {
  {
    Transaction outer(*db);
    add(1, "kept");
    {
      Transaction inner(*db);
      add(2, "gone");
    }
    outer.commit();
  }
  {
    Transaction t(*db);
    add(3, "gone");
  }
  EXPECT_EQ(db->scalar("SELECT group_concat(\"No\") FROM \"Matière\"").toString(), "1");
}

}  // namespace
