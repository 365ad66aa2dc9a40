// Batch deletion: building the list by bar code or internal number (padding, refusals, the
// grid and its count), then deleting it in one transaction that a failure undoes whole.

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <sqlite3.h>

#include "../search/search_fixture.h"
#include "notice/delete.h"
#include "other_copy.h"
#include "platform/db/database.h"
#include "platform/runtime_error.h"
#include "search/rechdoc.h"
#include "shell/patiencefrm.h"
#include "statistics/batch_deletion.h"
#include "statistics/lexoj41g.h"

using platform::ui::Answer;
using platform::ui::Icon;
using platform::ui::Screens;
using searchtest::Doc;
using statistics::Lexoj41G;

namespace {

// Each test drives the Lexoj41G screen as a user would and reads the results from the screen, from
// the database and from the fixture's dialogs object, which records messages, beeps and icons and
// answers questions as told.
class BatchDeletionTest : public searchtest::SearchTest {
 protected:
  // core::Nbzeraut is set to "8" after the base setup, so a short bar code is padded with zeros at
  // Add: typing "123" finds the book stored as "00000123".
  void SetUp() override {
    SearchTest::SetUp();
    core::Nbzeraut = QStringLiteral("8");
  }
  // The deletion-step hook is emptied before the base teardown, so a counting or throwing hook
  // from one test cannot run during another test's deletions.
  void TearDown() override {
    notice::CrochetEtapeSuppression = {};
    SearchTest::TearDown();
  }
  Lexoj41G* ecran() { return Screens::get<Lexoj41G>(); }
  // Types a number of the chosen kind and presses Add, as a scanner's Enter does.
  void ajouter(const QString& saisie, bool interne = false) {
    (interne ? ecran()->Option2 : ecran()->Option1)->setChecked(true);
    // The screen empties this box after a successful Add, so each call starts from a fresh entry.
    ecran()->saisie_no->setText(saisie);
    ecran()->Command1_Click();
  }
  // Returns the new document's internal number, which the tests type in by internal number or
  // compare with NumerosChoisis.
  long long livre(const char* titre, const char* codbarre, const char* auteur = "Dupont, Jean") {
    return document({.titre = QString::fromUtf8(titre), .auteur = QString::fromUtf8(auteur),
                     .codbarre = QString::fromUtf8(codbarre)});
  }
  // Every row of every table, to show that a failed batch changed nothing.
  static QStringList contenu() {
    // Each table's rows are flattened to "table|col|col...", giving a snapshot that two calls can
    // compare line for line to show that nothing was written.
    QStringList r;
    sqlite3* h = core::db().handle();
    sqlite3_stmt* tables = nullptr;
    // Tables are ordered by name and rows by rowid, so two snapshots of the same data list the
    // same lines in the same order.
    sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &tables, nullptr);
    while (sqlite3_step(tables) == SQLITE_ROW) {
      const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
      sqlite3_stmt* st = nullptr;
      // The name read from sqlite_master is quoted, so names with accents or odd characters are
      // used as they stand.
      sqlite3_prepare_v2(h, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t).toUtf8().constData(), -1, &st,
                         nullptr);
      while (sqlite3_step(st) == SQLITE_ROW) {
        QString ligne = t;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
          ligne += QLatin1Char('|') + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        r << ligne;
      }
      sqlite3_finalize(st);
    }
    sqlite3_finalize(tables);
    return r;
  }
  static int livres() { return core::db().scalar(QStringLiteral("SELECT count(*) FROM \"Livre\"")).toInt(); }
};

TEST_F(BatchDeletionTest, AddPadsTheBarCodeAndFillsTheGrid) {
  // Langue "1" selects the French captions that the title check expects.
  core::Langue = QStringLiteral("1");
  const long long un = livre("Premier", "00000123", "Hugo, Victor");
  const long long deux = livre("Second", "987654321");
  Lexoj41G* e = ecran();
  EXPECT_EQ(e->windowTitle(), QString::fromUtf8("Constitution d'une liste de documents à supprimer par leur numéro"));
  EXPECT_TRUE(e->Option1->isChecked());
  // Padded at Add without leaving the box; a code longer than the width is never cut.
  ajouter(QStringLiteral("123"));
  ajouter(QStringLiteral("987654321"));
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
  // NumerosChoisis returns the internal numbers in the order they were added, whether they were
  // typed as a bar code or as a number.
  EXPECT_EQ(e->NumerosChoisis(), (std::vector<long long>{un, deux}));
  ASSERT_EQ(e->Grille1->rowCount(), 2);
  // The first column holds the position right-aligned over two characters (" 1"), then the bar
  // code as stored; title and author are padded, so they are trimmed before the check.
  const QStringList ligne1{e->Grille1->item(0, 0)->text(), e->Grille1->item(0, 1)->text(),
                           core::Trim(e->Grille1->item(0, 2)->text()), core::Trim(e->Grille1->item(0, 3)->text())};
  EXPECT_EQ(ligne1, (QStringList{" 1", "00000123", "Premier", "Hugo, Victor"}));
  EXPECT_EQ(e->Grille1->item(1, 1)->text(), QStringLiteral("987654321"));
  // The count is written with a leading space and without a singular form in this case.
  EXPECT_EQ(e->Message->text(), QStringLiteral(" 2 documents"));
  // The grid's current row follows the last line added.
  EXPECT_EQ(e->Grille1->currentRow(), 1);
  EXPECT_TRUE(e->saisie_no->text().isEmpty());
  // By internal number.
  const long long trois = livre("Troisieme", "555");
  // Option2 selects entry by internal number; the same grid and count are filled.
  ajouter(QString::number(trois), true);
  EXPECT_EQ(e->Message->text(), QStringLiteral(" 3 documents"));
  EXPECT_EQ(core::Trim(e->Grille1->item(2, 2)->text()), QStringLiteral("Troisieme"));
}

TEST_F(BatchDeletionTest, RefusedNumbersLeaveTheListUnchanged) {
  const long long un = livre("Premier", "00000111");
  livre("Double A", "00000222");
  livre("Double B", "00000222");
  const long long parti = livre("Parti", "00000333");
  // The row is removed after it was created, so its internal number was given out but no document
  // has it; case 7 types that number.
  core::db().exec(QStringLiteral("DELETE FROM \"Livre\" WHERE \"No_int_livre\" = ?"), {parti});
  // "111" pads to "00000111", so this document is listed before the refusals, and the two "already
  // in the list" cases have something to match.
  ajouter(QStringLiteral("111"));
  dialogs.clear();
  const QString aucun = QStringLiteral("No document corresponding to this selection !!");
  // A null saisie means the number is chosen in the loop: case 7 takes the deleted document, case
  // 9 the already listed one.
  struct Cas {
    const char* saisie;
    bool interne;
    QString message;
  } cas[] = {
      {"", false, aucun},
      {"444", false, aucun},
      {"222", false, QStringLiteral("Many documents corresponding to this identification number !!")},
      {"0", true, aucun},
      {"abc", true, aucun},
      {"99", true, aucun},  // above the last number given
      {"", true, aucun},
      {nullptr, true, aucun},  // the deleted document, filled in below
      {"111", false, QStringLiteral("This document is already in the list !!")},
      {nullptr, true, QStringLiteral("This document is already in the list !!")},
  };
  int i = 0;
  for (const Cas& c : cas) {
    // i counts the cases, so i == 7 is the eighth entry, the deleted document's line.
    const QString saisie = c.saisie ? QString::fromUtf8(c.saisie) : QString::number(i == 7 ? parti : un);
    dialogs.clear();
    ajouter(saisie, c.interne);
    EXPECT_EQ(dialogs.messages(), QStringList{c.message}) << i;
    // Every refusal gives exactly one beep and one Information message, and leaves the list, grid
    // and count as they were.
    EXPECT_EQ(dialogs.beeps, 1) << i;
    EXPECT_EQ(dialogs.log.last().icon, Icon::Information);
    ++i;
  }
  EXPECT_EQ(ecran()->NumerosChoisis(), std::vector<long long>{un});
  EXPECT_EQ(ecran()->Grille1->rowCount(), 1);
  EXPECT_EQ(ecran()->Message->text(), QStringLiteral(" 1 documents"));
}

TEST_F(BatchDeletionTest, OkDeletesTheListInOneGo) {
  const long long un = livre("Premier", "111", "Seul, Auteur");
  const long long deux = livre("Second", "222");
  const long long garde = livre("Garde", "444");
  // Both are added by internal number, leaving garde unlisted as the control.
  for (long long n : {un, deux}) ajouter(QString::number(n), true);
  // Their reservations go with them; the kept document's stays.
  for (long long n : {un, garde})
    core::db().exec(QStringLiteral("INSERT INTO \"reservation\" VALUES (?, 9, '2026-03-02 10:00:00')"), {n});
  int fenetres = 0;
  // The hook is called at each named step of a deletion; it counts the commit steps seen while the
  // wait window is loaded and visible, so 2 means the window was up for each document's commit.
  notice::CrochetEtapeSuppression = [&fenetres](const QString& etape) {
    if (etape == QLatin1String("commit") && Screens::isLoaded<shell::PatienceFrm>() &&
        Screens::get<shell::PatienceFrm>()->isVisible())
      ++fenetres;
  };
  // The confirmation question is answered Ok before the click that raises it.
  dialogs.answer(Answer::Ok);
  ecran()->OK_sortie_Click();
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Do you really want to remove these documents")});
  EXPECT_EQ(dialogs.log.last().icon, Icon::Question);
  EXPECT_EQ(dialogs.beeps, 2);
  EXPECT_EQ(fenetres, 2);
  EXPECT_EQ(livres(), 1);
  // Only the unlisted document is left.
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT \"No_int_livre\" FROM \"Livre\"")).toLongLong(), garde);
  // group_concat over the remaining rows yields one number only when a single reservation is left,
  // the kept document's.
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT group_concat(\"no_livre\") FROM \"reservation\"")).toLongLong(), garde);
  // "Seul, Auteur" was filed only under the first document, so its heading goes with it;
  // numeroAuteur on the 70-wide padded name then finds nothing and gives 0.
  EXPECT_EQ(numeroAuteur(core::Pad(QStringLiteral("Seul, Auteur"), 70)), 0);
  // After a successful batch the screen, the wait window and Rechdoc are all unloaded.
  EXPECT_FALSE(Screens::isLoaded<Lexoj41G>());
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
  EXPECT_FALSE(Screens::isLoaded<search::Rechdoc>());
}

// A list holding a document out on loan, or one deleted since it was listed, is refused
// whole, before the question: the message names them and the list stays.
TEST_F(BatchDeletionTest, AListWithADocumentOnLoanOrGoneIsRefusedWhole) {
  // Each refusal message is a header line ending in a newline, followed by the documents it names.
  const QString enPret = QStringLiteral("Documents on loan : no document deleted\n");
  const QString partis = QStringLiteral("Documents deleted since they were listed : no document deleted\n");
  // Two ways of marking a loan, the dispo flag with a borrower or a Pret row, and a deletion made
  // after listing.
  const struct {
    const char* cas;
    const char* sql;
    bool supprime;
  } cas[] = {
      {"marked out", "UPDATE \"Livre\" SET \"dispo\" = '2', \"Emprunteur\" = 5 WHERE \"No_int_livre\" = ?", false},
      {"loan row", "INSERT INTO \"Pret\" VALUES (?, 5, '2026-03-22 10:00:00')", false},
      {"deleted since", "DELETE FROM \"Livre\" WHERE \"No_int_livre\" = ?", true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    const long long un = livre("Premier", "111");
    // The bar code is "2" plus the current count, so each pass gets a new one: on the first pass
    // the count is 1 and the code is "21".
    const QString code = QStringLiteral("2") + QString::number(livres());
    const long long deux = livre("Second", code.toUtf8().constData());
    for (long long n : {un, deux}) ajouter(QString::number(n), true);
    core::db().exec(QString::fromUtf8(c.sql), {deux});
    // A document on loan is named by bar code and title; a deleted one has no row left, so only
    // its internal number is given.
    const QString message = c.supprime ? partis + QStringLiteral("n° ") + QString::number(deux)
                                       : enPret + code + QStringLiteral(" Second");
    const QStringList avant = contenu();
    dialogs.clear();
    ecran()->OK_sortie_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{message});
    // The snapshots match, so the refusal wrote nothing, and the screen stays loaded with its
    // list.
    EXPECT_EQ(contenu(), avant);
    ASSERT_TRUE(Screens::isLoaded<Lexoj41G>());
    EXPECT_EQ(ecran()->NumerosChoisis(), (std::vector<long long>{un, deux}));
    // Straight to the routine, as when the state changed after the question: the same.
    EXPECT_FALSE(statistics::SupprimerDocumentsEnSerie({un, deux}).reussi);
    EXPECT_EQ(dialogs.lastMessage(), message);
    EXPECT_EQ(contenu(), avant);
    // The screen is unloaded so the next pass starts with an empty list; loans are cleared and
    // every document marked available again, so the next case starts clean.
    Screens::unload<Lexoj41G>();
    core::db().exec(QStringLiteral("DELETE FROM \"Pret\""));
    core::db().exec(QStringLiteral("UPDATE \"Livre\" SET \"dispo\" = '1'"));
  }
}

TEST_F(BatchDeletionTest, ARefusalNamesThirtyDocumentsAndCountsTheOthers) {
  std::vector<long long> liste;
  // 32 documents, two more than the thirty the refusal names, all marked on loan below.
  for (int i = 0; i < 32; ++i) liste.push_back(livre("Titre", QString::number(100 + i).toUtf8().constData()));
  core::db().exec(QStringLiteral("UPDATE \"Livre\" SET \"dispo\" = '2'"));
  const QStringList lignes = statistics::RefusSuppressionEnSerie(liste).split(QLatin1Char('\n'));
  // One header line, thirty named lines and one count line make 32: the first named line is "100
  // Titre", the thirtieth "129 Titre", and the last counts the remaining 2.
  ASSERT_EQ(lignes.size(), 32);
  EXPECT_EQ(lignes[1], "100 Titre");
  EXPECT_EQ(lignes[30], "129 Titre");
  EXPECT_EQ(lignes[31], "... and 2 more");
}

TEST_F(BatchDeletionTest, ADocumentLentByAnotherCopyWhileTheQuestionIsUpStopsTheWholeBatch) {
  const long long un = livre("Premier", "111");
  const long long deux = livre("Second", "222");
  for (long long n : {un, deux}) ajouter(QString::number(n), true);
  // This dialogs object runs atQuestion while the question is up, and reports any dialog call it
  // was not set up for as a failure.
  testsupport::DialogsWithOtherCopy d;
  d.onUnexpected = [](const QString& what) { ADD_FAILURE() << "unexpected " << what.toStdString(); };
  platform::ui::setDialogs(&d);
  QStringList apres;
  d.atQuestion = [&] {
    // A second connection to the same database file, standing for another copy of the program,
    // lends the second document while the question waits.
    auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")));
    autre->exec(QStringLiteral("UPDATE \"Livre\" SET \"dispo\" = '2', \"Emprunteur\" = 5 WHERE \"No_int_livre\" = ?"), {deux});
    autre->exec(QStringLiteral("INSERT INTO \"Pret\" VALUES (?, 5, '2026-03-22 10:00:00')"), {deux});
    // The snapshot is taken after the other copy's writes, so the later comparison shows that the
    // batch itself wrote nothing.
    apres = contenu();
  };
  d.answer(Answer::Ok);
  ecran()->OK_sortie_Click();
  // The fixture's dialogs are put back before the checks, so later code does not use this local
  // object.
  platform::ui::setDialogs(&dialogs);
  EXPECT_EQ(d.messages(), (QStringList{QStringLiteral("Do you really want to remove these documents"),
                                       QStringLiteral("Documents on loan : no document deleted\n222 Second")}));
  EXPECT_EQ(contenu(), apres);
  EXPECT_EQ(livres(), 2);
  ASSERT_TRUE(Screens::isLoaded<Lexoj41G>());
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
}

TEST_F(BatchDeletionTest, CancelDeletesNothing) {
  const long long un = livre("Premier", "111");
  ajouter(QString::number(un), true);
  // Cancel at the question deletes nothing, yet still closes the screen.
  dialogs.answer(Answer::Cancel);
  ecran()->OK_sortie_Click();
  EXPECT_EQ(livres(), 1);
  EXPECT_FALSE(Screens::isLoaded<Lexoj41G>());
}

TEST_F(BatchDeletionTest, AFailureMidBatchUndoesEveryDeletionAndKeepsTheList) {
  const long long un = livre("Premier", "111", "Seul, Auteur");
  const long long deux = livre("Second", "222");
  for (long long n : {un, deux}) ajouter(QString::number(n), true);
  const QStringList avant = contenu();
  int commits = 0;
  // The hook throws at the second commit step, after the first document has gone through, so the
  // rollback must also undo that first deletion.
  notice::CrochetEtapeSuppression = [&commits](const QString& etape) {
    if (etape == QLatin1String("commit") && ++commits == 2) throw platform::RuntimeError(61, QStringLiteral("disque plein"));
  };
  // The error is said once the batch has let its write go: another desk can lend meanwhile.
  QList<int> profondeurs;
  // Each time a dialog waits, the current transaction depth is recorded; the two zeros show that
  // both the question and the error were shown with no transaction open.
  dialogs.onWaiting = [&profondeurs] { profondeurs << core::db().transactionDepth(); };
  dialogs.answer(Answer::Ok);
  ecran()->OK_sortie_Click();
  dialogs.onWaiting = {};
  EXPECT_EQ(profondeurs, (QList<int>{0, 0}));
  // The snapshot matches, so the first document's deletion was undone as well.
  EXPECT_EQ(contenu(), avant);
  EXPECT_EQ(dialogs.messages().size(), 2);  // the question, then the error
  ASSERT_TRUE(Screens::isLoaded<Lexoj41G>());
  EXPECT_EQ(ecran()->NumerosChoisis(), (std::vector<long long>{un, deux}));
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
  // A second try, the fault gone, deletes both.
  notice::CrochetEtapeSuppression = {};
  dialogs.answer(Answer::Ok);
  ecran()->OK_sortie_Click();
  EXPECT_EQ(livres(), 0);
}

TEST_F(BatchDeletionTest, TheListStopsAt2000) {
  {
    // All kCapacite + 1 rows are written under one transaction.
    platform::db::Transaction t(core::db());
    for (int n = 1; n <= Lexoj41G::kCapacite + 1; ++n)
      core::AjouterLigne(QStringLiteral("Livre"), {{"No_int_livre", n}, {"titre", QStringLiteral("T%1").arg(n)}});
    t.commit();
  }
  // The counter is raised to the highest number written, so these numbers are not refused as above
  // the last number given.
  core::CompteurLivres = Lexoj41G::kCapacite + 1;
  for (int n = 1; n <= Lexoj41G::kCapacite + 1; ++n) ajouter(QString::number(n), true);
  // Only the last Add is refused, with one message, and the list holds exactly kCapacite numbers.
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("The list is limited to 2000 documents !!")});
  EXPECT_EQ(int(ecran()->NumerosChoisis().size()), Lexoj41G::kCapacite);
}

}  // namespace
