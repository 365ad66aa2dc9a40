/*
 * Tests the statistics screens against a temporary database: the summary grid of holdings, this
 * month's loans and loans out, the recount that rebuilds stat_fonds, the monthly table by class
 * and member type, its text export, and the screen's drop-down lists. The StatisticsTest fixture
 * points the data folder at the fixture's directory. It offers helpers that insert documents,
 * members, media and stat_fonds rows, and that record loans through MajStatistiquesPret with the
 * clock set to a chosen day. Each derived fixture seeds its data in SetUp before any screen is
 * opened. Results are compared as text: grid cells, stat_fonds rows, and the month table flattened
 * by tableau().
 */
#include "core/statistics.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include "cataloguing/controls.h"
#include "core/database.h"
#include "core/settings.h"
#include "fixture.h"
#include "platform/clock/clock.h"
#include "platform/db/transaction.h"
#include "platform/ui/screens.h"
#include "shell/patiencefrm.h"
#include "statistics/lexoj41h.h"
#include "statistics/lexoj41i.h"
#include "statistics/statistics_routines.h"

using namespace statistics;
using platform::ui::Answer;
using platform::ui::Screens;

namespace {

class StatisticsTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    core::TitreMessages = QStringLiteral("LEXORA");
    // Points the program's data folder at the fixture's directory, so export files and the program
    // file names checked in the export tests resolve there.
    core::RepertoireDonnees = dir.path() + QLatin1Char('/');
  }
  void TearDown() override {
    // Cleared before the base teardown so no later test inherits this directory.
    core::RepertoireDonnees.clear();
    DbTest::TearDown();
  }

  void document(long long n, const QString& support, const QString& section, const QString& codegenre = {},
                const QString& dewey = {}) {
    core::db().exec(QStringLiteral("INSERT INTO Livre (No_int_livre, support, Section, codegenre, Dewey) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {n, support, section, codegenre, dewey});
    // Raises the document counter to the highest number inserted; RecountTest later lowers it to
    // leave document 9 out of the recount.
    core::db().exec(QStringLiteral("UPDATE \"Paramètres\" SET live = max(live, ?)"), {n});
  }
  void membre(long long n, const QString& type) {
    core::db().exec(QStringLiteral("INSERT INTO adher (no_int_adher, Typadher) VALUES (?, ?)"), {n, type});
    // Same for the member counter, which bounds the members the recount counts.
    core::db().exec(QStringLiteral("UPDATE \"Paramètres\" SET Adher = max(Adher, ?)"), {n});
  }
  void support(const QString& code, const QString& libelle) {
    core::db().exec(QStringLiteral("INSERT INTO Support (codesupport, Libelle) VALUES (?, ?)"), {code, libelle});
  }
  void fonds(const QString& support, int jeunes, int adultes) {
    core::db().exec(
        QStringLiteral("INSERT INTO stat_fonds (support, nb_livre_jeune, nb_livre_adulte) VALUES (?, ?, ?)"),
        {support, jeunes, adultes});
  }
  // A loan ("S") or a return ("E") counted as the lending desk counts it, on `jour`.
  void pret(long long doc, long long adh, const QString& mode, const QDate& jour, int fois = 1) {
    // The loan is filed under the month and year of this clock time.
    platform::clock::setNow(QDateTime(jour, QTime(11, 0)));
    for (int i = 0; i < fois; ++i) {
      core::Recordset livre = core::db().select(QStringLiteral("Livre"), QStringLiteral("No_int_livre = ?"), {doc});
      livre.moveFirst();
      core::Recordset adherent = core::db().select(QStringLiteral("adher"), QStringLiteral("no_int_adher = ?"), {adh});
      adherent.moveFirst();
      // In the monthly data the class works out like this: a genre gives "R  ", a Dewey number
      // without a genre gives its first three digits ("843123000" gives "843"), and neither gives
      // a blank class.
      core::MajStatistiquesPret(mode, livre.str(QStringLiteral("support")), livre.str(QStringLiteral("Section")),
                                core::ClasseStatistique(livre.str(QStringLiteral("codegenre")), livre.str(QStringLiteral("Dewey"))),
                                adherent.str(QStringLiteral("Typadher")));
    }
    // Restores the fixed date 2026-03-14, which the summary title and its "03/26" loan column are
    // checked against.
    platform::clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 30)));
  }
  QStringList statFonds() {
    QStringList r;
    // Rowid order keeps insertion order, so tests also check the order in which the recount writes
    // media.
    auto rs = core::db().query(
        QStringLiteral("SELECT support, nb_livre_jeune, nb_livre_adulte FROM stat_fonds ORDER BY rowid"));
    for (rs.moveTo(0); !rs.eof(); rs.moveNext())
      r << QStringLiteral("%1|%2|%3")
               .arg(rs.str("support"))
               .arg(rs.field("nb_livre_jeune").toLongLong())
               .arg(rs.field("nb_livre_adulte").toLongLong());
    return r;
  }
  static QString cell(const QTableWidget* g, int r, int c) {
    const QTableWidgetItem* i = g->item(r, c);
    return i ? i->text() : QStringLiteral("<none>");
  }
  static QStringList ligne(const QTableWidget* g, int r, std::initializer_list<int> colonnes) {
    QStringList l;
    for (int c : colonnes) l << cell(g, r, c);
    return l;
  }
  // The monthly table: class rows in found order, then rows 1-3, months that are not 0.
  static QString tableau() {
    // Index 0 is unused; months with a zero count are left out, so a row with no loans prints
    // nothing after "=".
    auto mois = [](const std::array<long long, 13>& a) {
      QStringList l;
      for (int m = 1; m <= 12; ++m)
        if (a[m]) l << QStringLiteral("%1:%2").arg(m).arg(a[m]);
      return l.join(',');
    };
    QStringList parties;
    // Label i of ListeAffichage2 pairs with row 4 + i of TableauStatsClasses; rows 1 to 3 hold
    // loans by member type J, A and C, as the MonthlyTest data shows (t3 counts only member 3's
    // loans).
    for (int i = 0; i < ListeAffichage2.size(); ++i)
      parties << QStringLiteral("[%1]%2").arg(ListeAffichage2[i], mois(TableauStatsClasses[4 + i]));
    for (int t = 1; t <= 3; ++t) parties << QStringLiteral("t%1=%2").arg(t).arg(mois(TableauStatsClasses[t]));
    return parties.join(' ');
  }
};

// ---------------------------------------------------------------- summary grid

class SummaryTest : public StatisticsTest {
 protected:
  // Holdings here come only from the stat_fonds rows, since the grid shows 5 books for 3 book
  // documents; the documents and loans fill the loan columns. March 2 falls in the clock's month,
  // February 10 does not.
  void SetUp() override {
    StatisticsTest::SetUp();
    support(QStringLiteral("X"), QStringLiteral("Cassette"));
    support(QStringLiteral("Y"), QStringLiteral("Vinyl"));
    fonds(QStringLiteral("L"), 1, 2);
    fonds(QStringLiteral("B"), 0, 1);
    fonds(QStringLiteral(" "), 0, 1);
    fonds(QStringLiteral("D"), 1, 0);
    fonds(QStringLiteral("X"), 2, 3);
    fonds(core::kStatSupportAdherents, 2, 5);
    document(1, QStringLiteral("L"), QStringLiteral("J"));
    document(2, QStringLiteral("B"), QStringLiteral("C"));
    document(3, QStringLiteral("L"), QStringLiteral("A"));
    document(4, QStringLiteral("D"), QStringLiteral("A"));
    membre(1, QStringLiteral("J"));
    membre(2, QStringLiteral("A"));
    membre(3, QStringLiteral("C"));
    const QDate mars(2026, 3, 2), fevrier(2026, 2, 10);
    pret(1, 1, QStringLiteral("S"), mars, 2);
    pret(2, 1, QStringLiteral("S"), mars);
    pret(3, 2, QStringLiteral("S"), mars, 3);
    pret(3, 3, QStringLiteral("S"), mars);
    pret(3, 2, QStringLiteral("E"), mars);
    pret(4, 2, QStringLiteral("S"), fevrier);
  }
};

TEST_F(SummaryTest, LoadShowsHoldingsLoansOutAndMembers) {
  Lexoj41H* s = Screens::get<Lexoj41H>();
  const QTableWidget* g = s->Grid1;
  // The date in the title comes from the fixed clock, in month/day/year order in this edition.
  EXPECT_EQ(s->windowTitle(), "Library Counts  -  03/14/2026");
  ASSERT_EQ(g->columnCount(), 13);
  ASSERT_EQ(g->rowCount(), 11);  // two user media: total on row 8, members on row 10
  // Column 5 sits between the holdings and loan blocks and stays narrow; c below leaves out
  // columns 5 and 9.
  EXPECT_LT(g->columnWidth(5), g->columnWidth(4) / 5);
  EXPECT_EQ(ligne(g, 0, {1, 6, 7, 10}), (QStringList{"Library", "Loan", "03/26", "Out"}));
  EXPECT_EQ(ligne(g, 1, {1, 2, 3, 4, 6, 11}), (QStringList{"Media", "Nb", "Child", "Adult", "Nb", "Child"}));

  const int c[] = {0, 1, 2, 3, 4, 6, 7, 8, 10, 11, 12};
  auto rangee = [&](int r) {
    QStringList l;
    for (int col : c) l << cell(g, r, col);
    return l;
  };
  // Books read "L", "B" and blank; youth "J" and "C"; 3 youth and 5 adult loans make 8.
  EXPECT_EQ(rangee(2), (QStringList{"B", "Book", " 5", " 1", " 4", " 8", " 3", " 5", " 6", " 3", " 3"}));
  // Disc: 1 youth holding from its stat_fonds row; document 4 went out in February, so it shows
  // under Out (columns 10 and 12) but not in this month's loans.
  EXPECT_EQ(rangee(3), (QStringList{"D", "Disc", " 1", " 1", " 0", "", "", "", " 1", "", " 1"}));
  // Built-in media with no stat_fonds row show "0" holdings and blank loan cells.
  EXPECT_EQ(rangee(4), (QStringList{"C", "CD-ROM", "0", "0", "0", "", "", "", "", "", ""}));
  EXPECT_EQ(rangee(5), (QStringList{"V", "Video", "0", "0", "0", "", "", "", "", "", ""}));
  // A user medium shows only its total holdings, 2 + 3 from its stat_fonds row.
  EXPECT_EQ(rangee(6), (QStringList{"X", "Cassette", " 5", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(rangee(7), (QStringList{"Y", "Vinyl", "0", "", "", "", "", "", "", "", ""}));
  // Total 11 = 5 books + 1 disc + 5 cassette; Child 2 and Adult 4 add up only the built-in media,
  // whose split is shown.
  EXPECT_EQ(rangee(8), (QStringList{"", "---TOTAL---", " 11", " 2", " 4", " 8", " 3", " 5", " 7", " 3", " 4"}));
  EXPECT_EQ(rangee(9), (QStringList{"", "", "", "", "", "", "", "", "", "", ""}));
  // Members: this month's loans by member type (3 youth, 4 adult, 1 group), then documents out.
  EXPECT_EQ(rangee(10), (QStringList{"", "Members", " 7", " 2", " 5", " 8", " 3", " 4", " 7", " 3", " 3"}));
  // One selection covers the grid from row 0 to the last column, 12.
  const auto sel = g->selectedRanges();
  ASSERT_EQ(sel.size(), 1);
  EXPECT_EQ(sel[0].topRow(), 0);
  EXPECT_EQ(sel[0].rightColumn(), 12);
}

TEST_F(SummaryTest, FrenchEditionCaptions) {
  // Langue "1" switches the captions to French and the date to day/month/year.
  core::Langue = QStringLiteral("1");
  Lexoj41H* s = Screens::get<Lexoj41H>();
  EXPECT_EQ(s->windowTitle(), "Statistiques Bibliothèque  -  14/03/2026");
  EXPECT_EQ(s->Label1->text(), "Pour remettre à jour, faire OK");
  EXPECT_EQ(s->ch_dwy_1car->text(), "Regroup. sur 1er car");
  EXPECT_EQ(s->Annee->text(), "2026");
  EXPECT_EQ(ligne(s->Grid1, 2, {0, 1}), (QStringList{"L", "Livre"}));
  EXPECT_EQ(ligne(s->Grid1, 1, {2, 3, 4}), (QStringList{"Nbre", "Jeune", "Adulte"}));
  EXPECT_EQ(cell(s->Grid1, 10, 1), "Adhérents");
  // On load, every "all" option, the 3-character Dewey grouping and screen output are ticked.
  EXPECT_TRUE(s->Tout_support->isChecked() && s->tout_fonds->isChecked() && s->tout_genre->isChecked() &&
              s->ch_dwy_3car->isChecked() && s->ch_ecran->isChecked());
  // No separator is chosen at first, out of the five offered; the export test uses index -1 for
  // none.
  EXPECT_EQ(s->Separateur->currentIndex(), -1);
  EXPECT_EQ(s->Separateur->count(), 5);
}

// ---------------------------------------------------------------- recount

class RecountTest : public StatisticsTest {
 protected:
  void SetUp() override {
    StatisticsTest::SetUp();
    support(QStringLiteral("X"), QStringLiteral("Cassette"));
    support(QStringLiteral("Y"), QStringLiteral("Vinyl"));
    document(1, QStringLiteral("L"), QStringLiteral("J"));
    document(2, QStringLiteral("B"), QStringLiteral("C"));
    document(3, QStringLiteral(" "), QStringLiteral("A"));
    document(4, QStringLiteral("D"), QStringLiteral("A"));
    document(5, QStringLiteral("X"), QStringLiteral("J"));
    document(6, QStringLiteral("Q"), QStringLiteral("A"));  // a medium no longer in the table
    // An empty section counts as adult: the recount writes "V|0|1" for this document.
    document(8, QStringLiteral("V"), QString());
    document(9, QStringLiteral("L"), QStringLiteral("A"));
    membre(1, QStringLiteral("J"));
    membre(2, QStringLiteral("A"));
    membre(3, QStringLiteral("C"));
    membre(4, QStringLiteral("J"));
    // Document 9 and member 4 lie past the counters: rows the counters never gave out.
    core::db().exec(QStringLiteral("UPDATE \"Paramètres\" SET live = 8, Adher = 3"));
    // The start-up copies are older than the documents and members created since.
    core::CompteurLivres = 2;
    // The expected recount reaches document 8 and member 3, so these lower values must not bound
    // it.
    core::CompteurAdherents = 1;
    // A stale "L" row and a row for a medium with no documents; the recount replaces the first and
    // drops the second.
    fonds(QStringLiteral("L"), 99, 99);
    fonds(QStringLiteral("Z"), 1, 1);
  }

  // stat_fonds as counting every counted document and member in, one by one, gives it.
  QStringList depuisZero(const QList<long long>& docs, const QList<long long>& membres) {
    // Replays the creation ("C") of each listed document and member into an empty table, giving
    // the counts the incremental updates reach.
    core::db().exec(QStringLiteral("DELETE FROM stat_fonds"));
    for (long long d : docs) {
      core::LivreCourant = core::db().select(QStringLiteral("Livre"), QStringLiteral("No_int_livre = ?"), {d});
      core::LivreCourant.moveFirst();
      core::MajStatFonds(QStringLiteral("C"));
    }
    for (long long m : membres) {
      core::TableAdher = core::db().select(QStringLiteral("adher"), QStringLiteral("no_int_adher = ?"), {m});
      core::TableAdher.moveFirst();
      core::MajStatFondsAdherents(QStringLiteral("C"));
    }
    return statFonds();
  }
};

TEST_F(RecountTest, RebuildsStatFondsAsCountingFromScratchAndShowsIt) {
  Lexoj41H* s = Screens::get<Lexoj41H>();
  s->OK_Click();
  EXPECT_TRUE(dialogs.log.isEmpty());
  const QStringList recompte = statFonds();
  // Rows come out in media order with members last; document 6 (medium Q) and document 9 (past the
  // counter) are not counted, and member 3 (type C) falls in the adult column.
  EXPECT_EQ(recompte, (QStringList{"L|1|0", "B|1|0", " |0|1", "D|0|1", "X|1|0", "V|0|1", "0|1|2"}));
  EXPECT_EQ(recompte, depuisZero({1, 2, 3, 4, 5, 8}, {1, 2, 3}));

  const QTableWidget* g = s->Grid1;
  // Books: documents 1 (J) and 2 (C) are youth, document 3 (blank medium, A) is adult.
  EXPECT_EQ(ligne(g, 2, {2, 3, 4}), (QStringList{" 3", " 2", " 1"}));
  // Nothing counted, in a row or in a cell: blank, never "0".
  EXPECT_EQ(ligne(g, 3, {2, 3, 4}), (QStringList{" 1", "", " 1"}));
  EXPECT_EQ(ligne(g, 4, {2, 3, 4}), (QStringList{"", "", ""}));
  EXPECT_EQ(ligne(g, 5, {2, 3, 4}), (QStringList{" 1", "", " 1"}));
  EXPECT_EQ(ligne(g, 6, {2, 3, 4}), (QStringList{" 1", " 1", ""}));  // user media show both sections
  EXPECT_EQ(ligne(g, 7, {2, 3, 4}), (QStringList{"", "", ""}));
  // Total 6 = 3 books + disc + video + cassette; youth 3 includes the cassette's document 5.
  EXPECT_EQ(ligne(g, 8, {2, 3, 4}), (QStringList{" 6", " 3", " 3"}));
  EXPECT_EQ(ligne(g, 10, {2, 3, 4}), (QStringList{" 3", " 1", " 2"}));

  // The next load reads what the recount wrote.
  Screens::unload<Lexoj41H>();
  Screens::flushUnloaded();
  s = Screens::get<Lexoj41H>();
  EXPECT_EQ(ligne(s->Grid1, 2, {2, 3, 4}), (QStringList{" 3", " 2", " 1"}));
  // A freshly loaded screen shows only the user medium's total, unlike the grid right after the
  // recount.
  EXPECT_EQ(ligne(s->Grid1, 6, {2, 3, 4}), (QStringList{" 1", "", ""}));
}

TEST_F(RecountTest, FailureMidRecountLeavesTableAndGridAsTheyWere) {
  Lexoj41H* s = Screens::get<Lexoj41H>();
  const QStringList avant = statFonds();
  const QStringList grilleAvant = ligne(s->Grid1, 2, {2, 3, 4}) + ligne(s->Grid1, 8, {2, 3, 4});
  // The trigger aborts only the 'D' insert, which comes after the L, B and blank rows, so the
  // recount fails with part of the table rewritten; the checks below see none of it.
  core::db().exec(
      QStringLiteral("CREATE TRIGGER panne BEFORE INSERT ON stat_fonds WHEN NEW.support = 'D' "
                     "BEGIN SELECT RAISE(ABORT, 'disk gone'); END"));
  s->OK_Click();
  EXPECT_FALSE(dialogs.messages().isEmpty());  // reported
  EXPECT_EQ(statFonds(), avant);
  EXPECT_EQ(ligne(s->Grid1, 2, {2, 3, 4}) + ligne(s->Grid1, 8, {2, 3, 4}), grilleAvant);
  // Depth 0 shows the recount's transaction was closed after the failure.
  EXPECT_EQ(core::db().transactionDepth(), 0);
}

// The progress bar follows the recount in steps, not at every document.
TEST_F(RecountTest, ProgressIsReportedInSteps) {
  {
    // One transaction around the 2991 inserts.
    platform::db::Transaction t(core::db());
    for (int n = 10; n <= 3000; ++n) document(n, QStringLiteral("D"), QStringLiteral("A"));
    t.commit();
  }
  PreparerTableauStats();
  int appels = 0;
  long long dernier = 0, maximum = 0;
  // The callback gets a phase, a position and a maximum; only phase 1 is recorded here.
  const RecomptageFonds r = RecalculerStatFonds([&](int phase, long long n, long long max) {
    ++appels;
    if (phase == 1) dernier = n, maximum = max;
  });
  // Disc total: document 4 plus documents 10 to 3000, that is 1 + 2991.
  EXPECT_EQ(r.lignes[kLigneDisques].total, 1 + 2991);
  // The maximum is the document counter, 3000, as raised by document().
  EXPECT_EQ(maximum, 3000);
  // The last report lands within 30 documents of the end, and at most 204 calls cover some 3000
  // documents.
  EXPECT_GE(dernier, 2970);
  EXPECT_LE(appels, 2 * 101 + 2);
}

// ---------------------------------------------------------------- monthly table

class MonthlyTest : public StatisticsTest {
 protected:
  // Loans run from January to March 2025 across member types J, A and C and classes R, 843, 123
  // and blank, with one more in December 2024 for the year filter.
  void SetUp() override {
    StatisticsTest::SetUp();
    support(QStringLiteral("X"), QStringLiteral("Cassette"));
    core::db().exec(QStringLiteral("INSERT INTO Genre (codegenre, Libelle) VALUES ('R', 'Romans')"));
    document(1, QStringLiteral("L"), QStringLiteral("J"), QStringLiteral("R"));
    document(2, QStringLiteral("B"), QStringLiteral("C"), QString(), QStringLiteral("843123000"));
    document(3, QStringLiteral("D"), QStringLiteral("A"));
    document(4, QStringLiteral("X"), QStringLiteral("A"), QStringLiteral("R"));
    document(5, QStringLiteral("L"), QStringLiteral("A"), QString(), QStringLiteral("123456789"));
    membre(1, QStringLiteral("J"));
    membre(2, QStringLiteral("A"));
    membre(3, QStringLiteral("C"));
    pret(1, 1, QStringLiteral("S"), QDate(2025, 1, 5));
    pret(5, 2, QStringLiteral("S"), QDate(2025, 1, 6));
    pret(2, 1, QStringLiteral("S"), QDate(2025, 2, 1));
    pret(3, 3, QStringLiteral("S"), QDate(2025, 2, 2));
    pret(4, 2, QStringLiteral("S"), QDate(2025, 2, 3));
    pret(1, 2, QStringLiteral("S"), QDate(2025, 3, 4), 2);
    pret(1, 1, QStringLiteral("S"), QDate(2024, 12, 30));  // another year
  }
  Lexoj41H* ecran() {
    Lexoj41H* s = Screens::get<Lexoj41H>();
    s->Annee->setText(QStringLiteral("2025"));
    return s;
  }
};

TEST_F(MonthlyTest, FiltersAreBoundAndTotalRowsAreNoClass) {
  using S = FiltreStatistiques::Support;
  struct Cas {
    const char* nom;
    FiltreStatistiques f;
    QString attendu;
  };
  // Each case gives year, kind of medium, user medium code, section (0 all, 1 adult, 2 youth),
  // class and Dewey prefix. In "all", class "R  " gathers document 1 in January and March and
  // document 4 in February; "%" and a quote are matched as plain characters, so those cases match
  // nothing.
  const Cas cas[] = {
      {"all",
       {"2025", S::Tous, {}, 0, {}, {}},
       "[123]1:1 [R  ]1:1,2:1,3:2 [   ]2:1 [843]2:1 t1=1:1,2:1 t2=1:1,2:1,3:2 t3=2:1"},
      {"books L and B", {"2025", S::Livres, {}, 0, {}, {}}, "[123]1:1 [R  ]1:1,3:2 [843]2:1 t1=1:1,2:1 t2=1:1,3:2 t3="},
      {"youth J and C", {"2025", S::Tous, {}, 2, {}, {}}, "[R  ]1:1,3:2 [843]2:1 t1=1:1,2:1 t2=3:2 t3="},
      {"adult", {"2025", S::Tous, {}, 1, {}, {}}, "[123]1:1 [   ]2:1 [R  ]2:1 t1= t2=1:1,2:1 t3=2:1"},
      {"user medium", {"2025", S::Utilisateur, "X", 0, {}, {}}, "[R  ]2:1 t1= t2=2:1 t3="},
      // One class: no all-classes row passes, so the class rows give the member types.
      {"class", {"2025", S::Tous, {}, 0, "R", {}}, "[R  ]1:1,2:1,3:2 t1=1:1 t2=2:1,3:2 t3="},
      {"dewey prefix", {"2025", S::Tous, {}, 0, {}, "8"}, "[843]2:1 t1=2:1 t2= t3="},
      {"wildcards are plain", {"2025", S::Tous, {}, 0, {}, "1%"}, "t1= t2= t3="},
      {"quote in a class", {"2025", S::Tous, {}, 0, "R' OR '1'='1", {}}, "t1= t2= t3="},
      {"other year", {"2024", S::Tous, {}, 0, {}, {}}, "[R  ]12:1 t1=12:1 t2= t3="},
  };
  // Each call replaces the whole table, so no case carries counts into the next.
  for (const Cas& c : cas) {
    AfficherStatistiques(c.f);
    EXPECT_EQ(tableau(), c.attendu) << c.nom;
  }
}

TEST_F(MonthlyTest, ScreenFiltersFromOptionsAndLists) {
  Lexoj41H* s = ecran();
  // A user medium picked in the list after "All media".
  s->Support->setEditText(QStringLiteral("Cassette"));
  EXPECT_FALSE(s->Tout_support->isChecked());
  // Rejects the results dialog that Affichage_Click opens, so the click returns.
  Screens::setModalDriver([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  s->Affichage_Click();
  EXPECT_EQ(tableau(), "[R  ]2:1 t1= t2=2:1 t3=");

  // The Dewey entry 123.456 then "on 1st char", with all classes: classes starting with "1".
  s->Tout_support->setChecked(true);
  // The text as the Dewey list shows it; with the 1st-character option only "1" is used, giving
  // class 123 alone.
  s->dewey->setEditText(QStringLiteral("123.456 789Maths"));
  // Typing in the Dewey box unticks the 3-character option.
  EXPECT_FALSE(s->ch_dwy_3car->isChecked());
  s->ch_dwy_1car->setChecked(true);
  s->Affichage_Click();
  EXPECT_EQ(tableau(), "[123]1:1 t1= t2=1:1 t3=");

  // A class picked in the list unticks "All".
  s->genre->setEditText(QStringLiteral("R  Romans"));
  EXPECT_FALSE(s->tout_genre->isChecked());
  s->Affichage_Click();
  EXPECT_EQ(tableau(), "[R  ]1:1,2:1,3:2 t1=1:1 t2=2:1,3:2 t3=");

  // An unknown medium is refused and the table stays.
  s->genre->setEditText(QString());
  // With the class cleared, an unknown medium is refused with a message and the last table is
  // kept.
  s->Support->setEditText(QStringLiteral("Tape"));
  s->Affichage_Click();
  EXPECT_EQ(dialogs.lastMessage(), "Unknown medium: Tape");
  EXPECT_EQ(tableau(), "[R  ]1:1,2:1,3:2 t1=1:1 t2=2:1,3:2 t3=");
}

TEST_F(MonthlyTest, YearMustHaveFourDigits) {
  Lexoj41H* s = ecran();
  AfficherStatistiques({"2025", FiltreStatistiques::Support::Tous, {}, 0, {}, {}});
  const QString avant = tableau();
  // "2O25" has a letter O; each of the four values fails the four-digit rule.
  for (const char* annee : {"25", "2O25", "", "20255"}) {
    dialogs.clear();
    s->Annee->setText(QString::fromLatin1(annee));
    s->Affichage_Click();
    EXPECT_EQ(dialogs.lastMessage(), "The year must have 4 digits.") << annee;
    EXPECT_EQ(tableau(), avant);
  }
}

TEST_F(MonthlyTest, ScreenTableListsClassesSortedWithLabelsAndTotals) {
  core::Langue = QStringLiteral("1");
  Lexoj41H* s = ecran();
  // An earlier View with other filters leaves nothing behind.
  AfficherStatistiques({"2025", FiltreStatistiques::Support::Utilisateur, "X", 0, {}, {}});
  QTableWidget* g = nullptr;
  Screens::setModalDriver([&](QWidget* w) {
    auto* r = qobject_cast<Lexoj41I*>(w);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->windowTitle(), "Statistiques 2025");
    EXPECT_EQ(r->Quit->text(), "OK");
    g = r->Grid1;
    // Four classes plus seven fixed rows: header, three member types, total, a blank row and the
    // class total.
    ASSERT_EQ(g->rowCount(), 4 + 7);
    // Label, 12 months and a TOT column.
    ASSERT_EQ(g->columnCount(), 14);
    EXPECT_EQ(ligne(g, 0, {1, 12, 13}), (QStringList{"01", "12", "TOT"}));
    EXPECT_EQ(ligne(g, 1, {0, 1, 2, 3, 13}), (QStringList{"Jeune", " 1", " 1", "", " 2"}));
    EXPECT_EQ(ligne(g, 2, {0, 1, 2, 3, 13}), (QStringList{"Adulte", " 1", " 1", " 2", " 4"}));
    EXPECT_EQ(ligne(g, 3, {0, 1, 2, 3, 13}), (QStringList{"Collectivités", "", " 1", "", " 1"}));
    // January 2 = document 1 to member J plus document 5 to member A; TOT 7 counts every 2025
    // loan.
    EXPECT_EQ(ligne(g, 4, {0, 1, 2, 3, 13}), (QStringList{" ---TOTAL---", " 2", " 3", " 2", " 7"}));
    EXPECT_EQ(ligne(g, 5, {0, 1}), (QStringList{"", ""}));
    // Classes are sorted here, the blank one first as "SANS CLASSEMENT", unlike the found order of
    // TableauStatsClasses; a genre code shows its Genre label.
    EXPECT_EQ(ligne(g, 6, {0, 1, 2, 13}), (QStringList{"SANS CLASSEMENT", "", " 1", " 1"}));
    EXPECT_EQ(ligne(g, 7, {0, 1, 2, 13}), (QStringList{"123", " 1", "", " 1"}));
    EXPECT_EQ(ligne(g, 8, {0, 1, 2, 13}), (QStringList{"843", "", " 1", " 1"}));
    EXPECT_EQ(ligne(g, 9, {0, 1, 2, 3, 13}), (QStringList{"R Romans", " 1", " 1", " 2", " 4"}));
    EXPECT_EQ(ligne(g, 10, {0, 1, 2, 3, 13}), (QStringList{" ---TOTAL---", " 2", " 3", " 2", " 7"}));
    // Quit unloads the dialog, which is checked after the click returns.
    r->Quit_Click();
  });
  s->Affichage_Click();
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(Screens::isLoaded<Lexoj41I>());
  EXPECT_TRUE(Screens::isLoaded<Lexoj41H>());
}

// ---------------------------------------------------------------- text export

TEST_F(MonthlyTest, ExportWritesTwelveValuesPerRowInFoundOrder) {
  // Builds one expected row: the given months as " n", the rest " 0", joined by the separator; the
  // CR/LF options add their characters before the CRLF that ends every row.
  auto l = [](std::initializer_list<int> mois, const QString& sep, const QString& fin) {
    QStringList v;
    for (int m : mois) v << QStringLiteral(" %1").arg(m);
    while (v.size() < 12) v << QStringLiteral(" 0");
    return v.join(sep) + fin + QStringLiteral("\r\n");
  };
  Lexoj41H* s = ecran();
  s->Export->setChecked(true);
  s->ch_jeune->setChecked(true);  // two classes: R then 843
  s->Nom_fichier->setText(QStringLiteral("stats.txt"));
  struct Cas {
    int separateur;
    bool cr, lf;
    QString sep, fin;
  };
  // Separator index 0 gives ";", 4 a tab, and -1 none.
  const Cas cas[] = {{0, false, false, ";", ""}, {4, true, true, "\t", "\r\n"}, {-1, false, true, "", "\n"}};
  bool premier = true;
  for (const Cas& c : cas) {
    // From the second run on, the file exists and the replace question is answered Yes.
    if (!premier) dialogs.answer(Answer::Yes);  // replace the earlier file
    premier = false;
    s->Separateur->setCurrentIndex(c.separateur);
    s->CR->setChecked(c.cr);
    s->LF->setChecked(c.lf);
    s->Affichage_Click();
    QFile f(dataPath(QStringLiteral("stats.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // With youth only, rows for member types J, A and C come first, then class R and class 843; J
    // is document 1 in January and document 2 in February, giving {1,1}.
    const QString attendu = l({1, 1}, c.sep, c.fin) + l({0, 0, 2}, c.sep, c.fin) + l({}, c.sep, c.fin) +
                            l({1, 0, 2}, c.sep, c.fin) + l({0, 1}, c.sep, c.fin);
    EXPECT_EQ(f.readAll(), attendu.toLatin1()) << c.separateur;
  }
  // No wait screen is left open after the export.
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
}

TEST_F(MonthlyTest, ExportFileNameIsCheckedBeforeAnythingIsWritten) {
  Lexoj41H* s = ecran();
  s->Export->setChecked(true);
  QFile ancien(dataPath(QStringLiteral("old.txt")));
  ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
  ancien.write("keep");
  ancien.close();
  QDir(dir.path()).mkdir(QStringLiteral("folder"));

  struct Cas {
    QString nom;
    std::optional<Answer> reponse;
    QString message;
  };
  // Blank names, the database with its -wal and .lock companions, and the LX000012.RTF name are
  // refused as program files, with "./" resolved first; an existing file asks before being
  // replaced.
  const Cas cas[] = {
      {"   ", {}, "Please enter the name of the export file."},
      {"Lexora.mdb", {}, "The file " + dataPath("Lexora.mdb") + " belongs to the program: choose another name."},
      {"./Lexora.mdb-wal",
       {},
       "The file " + dataPath("Lexora.mdb-wal") + " belongs to the program: choose another name."},
      {"Lexora.mdb.lock",
       {},
       "The file " + dataPath("Lexora.mdb.lock") + " belongs to the program: choose another name."},
      {"LX000012.RTF", {}, "The file " + dataPath("LX000012.RTF") + " belongs to the program: choose another name."},
      {"old.txt", Answer::No, "The file " + dataPath("old.txt") + " already exists. Do you want to replace it?"},
  };
  for (const Cas& c : cas) {
    dialogs.clear();
    if (c.reponse) dialogs.answer(*c.reponse);
    s->Nom_fichier->setText(c.nom);
    s->Affichage_Click();
    // Each name gives exactly one message and writes nothing.
    EXPECT_EQ(dialogs.messages(), QStringList{c.message}) << c.nom.toStdString();
  }
  QFile f(dataPath(QStringLiteral("old.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Answering No left old.txt untouched.
  EXPECT_EQ(f.readAll(), "keep");
  EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("LX000012.RTF"))));

  // A file that cannot be written is reported and the screen stays.
  dialogs.clear();
  dialogs.answer(Answer::Yes);
  // A folder with this name exists; the replace question is answered Yes, and the write failure is
  // the second message.
  s->Nom_fichier->setText(QStringLiteral("folder"));
  s->Affichage_Click();
  ASSERT_EQ(dialogs.messages().size(), 2);
  EXPECT_TRUE(dialogs.messages()[1].startsWith("The file " + dataPath("folder") + " could not be written: "));
  EXPECT_TRUE(Screens::isLoaded<Lexoj41H>());
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
}

// ---------------------------------------------------------------- lists

TEST_F(MonthlyTest, ListsAndTheOptionsTheirChangesUntick) {
  core::db().exec(
      QStringLiteral("INSERT INTO classif (No_int_dewey, Dewey, Libelle) VALUES "
                     "(1, '123456789', 'Maths'), (2, '843000000', 'Novels'), (3, '120000000', 'Ideas')"));
  // Two typed characters are needed before the Dewey list fills.
  core::Nbrechcar = 2;
  Lexoj41H* s = ecran();
  // Only user media are listed, not the built-in ones.
  s->Support_DropDown();
  ASSERT_EQ(s->Support->count(), 1);
  EXPECT_EQ(s->Support->itemText(0), "Cassette");
  s->genre_DropDown();
  ASSERT_EQ(s->genre->count(), 1);
  // The genre code is padded to three characters before its label.
  EXPECT_EQ(s->genre->itemText(0), "R  Romans");

  s->dewey->setEditText(QStringLiteral("1"));  // one character: no list yet
  EXPECT_EQ(s->dewey->count(), 0);
  s->ch_dwy_2car->setChecked(true);
  s->dewey->setEditText(QStringLiteral("12"));  // Nbrechcar characters: listed
  // Editing the Dewey text unticks the 2-character option.
  EXPECT_FALSE(s->ch_dwy_2car->isChecked());
  ASSERT_EQ(s->dewey->count(), 2);
  // Entries show as "ddd.ddd ddd" plus a label, sorted by number; "12" matches 120 and 123 but not
  // 843.
  EXPECT_EQ(s->dewey->itemText(0), "120.000 000Ideas");
  EXPECT_EQ(s->dewey->itemText(1), "123.456 789Maths");
  // Filling the list keeps the typed text.
  EXPECT_EQ(s->dewey->currentText(), "12");
  s->dewey->setEditText(QString());
  s->dewey_DropDown();  // an empty text lists every entry
  EXPECT_EQ(s->dewey->count(), 3);
}

}  // namespace
