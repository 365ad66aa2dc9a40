#include <gtest/gtest.h>

#include <QStringList>

#include "core/database.h"
#include "core/statistics.h"
#include "fixture.h"
#include "platform/clock/clock.h"

using namespace core;

namespace {

class StatisticsTest : public testsupport::DbTest {
 protected:
  // Makes the document and the member current, as the loan desk does before counting.
  void document(const QString& support, const QString& section, const QString& codegenre = " ",
                const QString& dewey = " ") {
    Recordset t = db().openTable("Livre");
    t.addNew();
    t.setField("No_int_livre", ++numero);
    t.setField("support", support);
    t.setField("Section", section);
    t.setField("codegenre", codegenre);
    t.setField("Dewey", dewey);
    t.update();
    LivreCourant = db().select("Livre", "No_int_livre = ?", {numero});
    lu = {support, section, ClasseStatistique(codegenre, dewey)};
  }
  void member(const QString& type) {
    Recordset t = db().openTable("adher");
    t.addNew();
    t.setField("no_int_adher", ++numero);
    t.setField("Typadher", type);
    t.update();
    TableAdher = db().select("adher", "no_int_adher = ?", {numero});
    typeAdherent = type;
  }
  // Counts a loan or a return of the last document to the last member, with the values the
  // desk reads from their rows.
  void compter(const QString& mode) { MajStatistiquesPret(mode, lu.support, lu.section, lu.classe, typeAdherent); }
  // Every statistiques row as "année|mois|support|Fonds|class|Nb_Livre jeune adult collect",
  // keys byte for byte.
  QStringList rows() {
    Recordset r = db().query(
        "SELECT * FROM statistiques ORDER BY \"année\", mois, support, \"Fonds\", genre_dewey COLLATE BINARY");
    QStringList out;
    for (int i = 0; i < r.count(); ++i, r.moveNext())
      out << QStringLiteral("%1|%2|%3|%4|%5|%6 %7 %8 %9")
                 .arg(r.str("année"), r.str("mois"), r.str("support"), r.str("Fonds"), r.str("genre_dewey"))
                 .arg(r.number("Nb_Livre"))
                 .arg(r.number("Nb_adh_jeune"))
                 .arg(r.number("Nb_adh_adult"))
                 .arg(r.number("Nb_adh_collect"));
    return out;
  }
  // Every stat_fonds row as "support jeune adulte".
  QStringList fonds() {
    Recordset r = db().query("SELECT * FROM stat_fonds ORDER BY support");
    QStringList out;
    for (int i = 0; i < r.count(); ++i, r.moveNext())
      out << QStringLiteral("%1 %2 %3").arg(r.str("support")).arg(r.number("nb_livre_jeune")).arg(r.number("nb_livre_adulte"));
    return out;
  }
  long long numero = 0;
  struct {
    QString support, section, classe;
  } lu;
  QString typeAdherent;
};

TEST_F(StatisticsTest, FirstLoanCreatesThreeRowsAndItsReturnLeavesTheAllTimeRowAsItWas) {
  document("L", "J", "A", "123456789");
  member("J");
  compter("S");
  EXPECT_EQ(rows(), (QStringList{"2026|03|L|J|A  |1 1 0 0", "2026|03|L|J|TTT|1 1 0 0", "TTTT|00|L|J|TTT|1 1 0 0"}));
  compter("E");
  EXPECT_EQ(rows(), (QStringList{"2026|03|L|J|A  |2 2 0 0", "2026|03|L|J|TTT|2 2 0 0", "TTTT|00|L|J|TTT|0 0 0 0"}));
}

TEST_F(StatisticsTest, ClassComesFromTheClassCodeElseTheDeweyKeyElseBlanks) {
  struct Case {
    const char *codegenre, *dewey, *classe;
  } cases[] = {{"R", "123456789", "R  "}, {" ", "12345    ", "123"}, {" ", " ", "   "}, {"BD", " ", "BD "}};
  for (const Case& c : cases) EXPECT_EQ(ClasseStatistique(c.codegenre, c.dewey), c.classe) << c.codegenre;
  // Through a loan: the class key is stored blank-padded to 3.
  document("D", "A", " ", "78");
  member("A");
  compter("S");
  EXPECT_EQ(rows().first(), "2026|03|D|A|78 |1 0 1 0");
}

TEST_F(StatisticsTest, MemberOfAnotherTypeRaisesOnlyTheDocumentCount) {
  document("V", "A");
  member("X");
  compter("S");
  EXPECT_EQ(rows(), (QStringList{"2026|03|V|A|   |1 0 0 0", "2026|03|V|A|TTT|1 0 0 0", "TTTT|00|V|A|TTT|1 0 0 0"}));
}

TEST_F(StatisticsTest, ReturnNeverRaisesNorLowersBelowZeroTheAllTimeRow) {
  // A document lent before the counters existed comes back: the all-time row is missing.
  document("C", "C");
  member("C");
  compter("E");
  EXPECT_EQ(rows(), (QStringList{"2026|03|C|C|   |1 0 0 1", "2026|03|C|C|TTT|1 0 0 1", "TTTT|00|C|C|TTT|0 0 0 0"}));
  compter("E");
  EXPECT_EQ(rows().last(), "TTTT|00|C|C|TTT|0 0 0 0");
}

TEST_F(StatisticsTest, MonthAndYearComeFromTheClockAndAMonthCountsEachLoan) {
  document("L", "A");
  member("A");
  platform::clock::setNow(QDateTime(QDate(2025, 12, 31), QTime(23, 59)));
  compter("S");
  platform::clock::setNow(QDateTime(QDate(2026, 1, 1), QTime(0, 1)));
  compter("S");
  compter("S");
  EXPECT_EQ(rows(), (QStringList{"2025|12|L|A|   |1 0 1 0", "2025|12|L|A|TTT|1 0 1 0", "2026|01|L|A|   |2 0 2 0",
                                 "2026|01|L|A|TTT|2 0 2 0", "TTTT|00|L|A|TTT|3 0 3 0"}));
}

TEST_F(StatisticsTest, CountersGoBackWithTheCallersTransaction) {
  document("L", "A");
  member("A");
  compter("S");
  {
    platform::db::Transaction t(db());
    compter("S");
    MajStatFonds("C");
    // No commit: the loan failed after counting.
  }
  EXPECT_EQ(rows().last(), "TTTT|00|L|A|TTT|1 0 1 0");
  EXPECT_TRUE(fonds().isEmpty());
}

TEST_F(StatisticsTest, MediumCodesWithAQuoteAreKeysLikeAnyOther) {
  document("'", "A");
  member("A");
  compter("S");
  MajStatFonds("C");
  compter("S");
  EXPECT_EQ(rows().last(), "TTTT|00|'|A|TTT|2 0 2 0");
  EXPECT_EQ(fonds(), QStringList{"' 0 1"});
}

TEST_F(StatisticsTest, HoldingsCountYouthInBothEditionsAndNeverGoBelowZero) {
  document("L", "J");
  MajStatFonds("C");
  document("B", "C");  // English youth
  MajStatFonds("C");
  document("L", "A");
  MajStatFonds("C");
  document("L", " ");
  MajStatFonds("C");
  EXPECT_EQ(fonds(), (QStringList{"B 1 0", "L 1 2"}));
  MajStatFonds("S");
  MajStatFonds("S");
  MajStatFonds("S");
  EXPECT_EQ(fonds(), (QStringList{"B 1 0", "L 1 0"}));
  // Deleting the only document of a medium that has no row yet creates the row at 0.
  document("V", "A");
  MajStatFonds("S");
  EXPECT_EQ(fonds(), (QStringList{"B 1 0", "L 1 0", "V 0 0"}));
}

TEST_F(StatisticsTest, MembersRowCountsYouthAndOthersAsAdults) {
  member("X");
  MajStatFondsAdherents("S");  // missing row, taken away from: created at 0
  EXPECT_EQ(fonds(), QStringList{"0 0 0"});
  for (const char* type : {"J", "J", "A", "C"}) {
    member(type);
    MajStatFondsAdherents("C");
  }
  EXPECT_EQ(fonds(), QStringList{"0 2 2"});
  MajStatFondsAdherents("S");  // the last member, a group, leaves
  EXPECT_EQ(fonds(), QStringList{"0 2 1"});
}

}  // namespace
