// A result on a table reads its rows with their values in one statement. It must give every
// caller what a result reading each row by its rowid gives: the same rows, in the same order,
// with the same values, Null kept apart from the empty text; an editable one must see its own
// changes.

#include <gtest/gtest.h>

#include "core/database.h"
#include "fixture.h"
#include "generator.h"
#include "platform/db/database.h"

namespace {

using platform::db::Recordset;

class ResultReadingTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    benchsupport::Generateur g(300, 0xC0FFEEull);
    benchsupport::GenererCatalogue(g, 300, false);
  }
  void TearDown() override {
    Recordset::keptValueBound = bound_;
    DbTest::TearDown();
  }

  // Every row and value of the result, read-only and editable, against the rowid-by-rowid
  // reading of the same query.
  void comparer(const QString& table, const QString& where, const QVariantList& params, const QString& order) {
    for (const auto mode : {Recordset::Mode::Snapshot, Recordset::Mode::Dynaset}) comparer(table, where, params, order, mode);
  }
  void comparer(const QString& table, const QString& where, const QVariantList& params, const QString& order,
                Recordset::Mode mode) {
    SCOPED_TRACE((table + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY ") + order).toStdString());
    Recordset lu = core::db().select(table, where, params, order, mode);
    const int garde = Recordset::keptValueBound;
    Recordset::keptValueBound = 0;
    Recordset parRang = core::db().select(table, where, params, order, Recordset::Mode::Dynaset);
    Recordset::keptValueBound = garde;
    ASSERT_EQ(lu.count(), parRang.count());
    ASSERT_EQ(lu.fieldCount(), parRang.fieldCount());
    for (int i = 0; i < lu.count(); ++i) {
      lu.moveTo(i);
      parRang.moveTo(i);
      for (int c = 0; c < lu.fieldCount(); ++c) {
        const QVariant a = lu.field(c), b = parRang.field(c);
        ASSERT_EQ(a.isNull(), b.isNull()) << "row " << i << " " << lu.fieldName(c).toStdString();
        ASSERT_EQ(a, b) << "row " << i << " " << lu.fieldName(c).toStdString();
      }
    }
    // Walking backwards from the end reaches the same rows.
    if (lu.count() > 0) {
      lu.moveLast();
      parRang.moveLast();
      EXPECT_EQ(lu.field(0), parRang.field(0));
      lu.movePrevious();
      parRang.movePrevious();
      ASSERT_EQ(lu.bof(), parRang.bof());
      if (!lu.bof()) {
        EXPECT_EQ(lu.field(0), parRang.field(0));
      }
    }
  }

  void toutComparer() {
    // Every table whole, then the lists the searches, notices and prints read.
    Recordset tables = core::db().query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' AND name NOT LIKE 'cllti_%'"));
    for (int i = 0; i < tables.count(); ++i) {
      tables.moveTo(i);
      comparer(tables.str(QStringLiteral("name")), {}, {}, {});
    }
    comparer(QStringLiteral("cllti"), QStringLiteral("\"titre\" >= ? AND \"titre\" < ?"), {QStringLiteral("L"), QStringLiteral("M")},
             QStringLiteral("\"titre\""));
    comparer(QStringLiteral("cllau"), QStringLiteral("\"no_auteur\" = ?"), {1}, QStringLiteral("\"titrecomp\""));
    comparer(QStringLiteral("cllma"), QStringLiteral("\"no_mat\" = ?"), {1}, QStringLiteral("\"auteurcomp\", \"titre\""));
    comparer(QStringLiteral("cllcg"), {}, {}, QStringLiteral("\"auteurcomp\", \"titre\""));
    comparer(QStringLiteral("Auteur"), QStringLiteral("\"auteurcomp\" >= ?"), {QStringLiteral("D")},
             QStringLiteral("\"auteurcomp\", \"Codauteur\""));
    comparer(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" BETWEEN ? AND ?"), {20, 120},
             QStringLiteral("\"No_int_livre\""));
    comparer(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" < 0"), {}, {});
  }

  int bound_ = Recordset::keptValueBound;
};

TEST_F(ResultReadingTest, ResultReadsWhatTheRowByRowReadingReads) { toutComparer(); }

// An editable result reads again the rows its own change or deletion touched.
TEST_F(ResultReadingTest, EditedResultSeesItsOwnChanges) {
  Recordset r = core::db().select(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" <= ?"), {5},
                                  QStringLiteral("\"No_int_livre\""));
  ASSERT_EQ(r.count(), 5);
  r.moveTo(1);
  r.edit();
  r.setField(QStringLiteral("titre"), QStringLiteral("Changé"));
  r.update();
  r.moveTo(2);
  EXPECT_EQ(r.number(QStringLiteral("No_int_livre")), 3);
  r.moveTo(1);
  EXPECT_EQ(r.str(QStringLiteral("titre")), QStringLiteral("Changé"));
  r.moveFirst();
  r.deleteCurrent();
  r.moveNext();
  EXPECT_EQ(r.number(QStringLiteral("No_int_livre")), 2);
  EXPECT_EQ(r.count(), 4);
  r.addNew();
  r.setField(QStringLiteral("No_int_livre"), 999);
  r.update();
  r.moveLast();
  EXPECT_EQ(r.number(QStringLiteral("No_int_livre")), 999);
}

TEST_F(ResultReadingTest, RowsPastTheValuesKeptAreReadByRowid) {
  // A few rows of the widest tables are held, the rest read when reached.
  Recordset::keptValueBound = 400;
  toutComparer();
}

}  // namespace
