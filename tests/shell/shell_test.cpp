/*
 * Drives the shell's screens through Screens, with a modal driver standing in for the user at each
 * modal prompt and the fixture's recording dialogs, whose messages, log, beeps and ended flag are
 * checked afterwards. StartupTest leaves the database closed, so the main window's own opening
 * path runs: the directory chooser, the refusal messages and the repair offer. ShellTest starts
 * with the database open and start-up marked done, and registers command targets that record which
 * one fired. The shell globals are shared by all screens, so resetShell runs before and after
 * every test. Drivers and preset answers must be set before Screens::show, since the tests read
 * the results as soon as show returns.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "core/database.h"
#include "core/settings.h"
#include "fixture.h"
#include "maintenance/compaction.h"
#include "platform/db/database.h"
#include "platform/ui/screens.h"
#include "shell/changdir.h"
#include "shell/chgmtp.h"
#include "shell/frmmotpasse.h"
#include "shell/lexofin1.h"
#include "shell/lexora40.h"
#include "shell/password.h"
#include "shell/patiencefrm.h"
#include "shell/state.h"
#include "shell/targets.h"

using namespace shell;
using platform::ui::Screens;

namespace {

// Clears every shell global a screen reads or sets, and unregisters all seven command targets, so
// a password state, an abandoned chooser or a repair hook from one test cannot reach the next.
void resetShell() {
  InitFaite.clear();
  EtatMotPasse.clear();
  MotPasseStocke.clear();
  Changdir::Abandon = false;
  // An empty hook: tests that want the repair offer must install maintenance::ReparerFichier again
  // after each resetShell call.
  ReparationFichier = {};
  for (Cible c : {Cible::CreerDoc, Cible::Recherche, Cible::Transactions, Cible::Editions, Cible::Gestion,
                  Cible::Outils, Cible::Importer})
    DefinirCible(c, {});
}

// Start-up: the main window opens the database itself.
class StartupTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    // Set before DbTest::SetUp runs, so the main window, not the fixture, has to open Lexora.mdb.
    openDatabase = false;
    DbTest::SetUp();
    resetShell();
    // No language is carried over from an earlier test.
    core::Langue.clear();
    ReparationFichier = [](const QString& chemin) { return maintenance::ReparerFichier(chemin); };
  }

  // An unreadable or missing file gives an empty array, so a comparison fails instead of throwing.
  static QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // A catalogue of 200 documents with their title index, closed, then damaged: its first page past the 100-byte
  // header, its whole first page zeroed (and its last page torn in half, as by a copy cut short), or its last
  // page cut off.
  enum class Damage { FirstPage, FirstPageZeroed, FirstPageZeroedLastTorn, LastPageCut };
  // The database handle and its transaction live in the inner scope, so the file is closed before
  // its raw bytes are edited.
  void damagedCatalogue(Damage damage) {
    const QString mdb = dataPath("Lexora.mdb");
    testsupport::makeDatabase(mdb);
    long long pageSize = 0;
    {
      auto d = platform::db::Database::open(mdb);
      platform::db::Transaction tx(*d);
      // The documents, then their title index: the file ends with index pages.
      for (int i = 1; i <= 200; ++i)
        d->exec("INSERT INTO \"Livre\" (\"No_int_livre\", \"titre\") VALUES (?, ?)",
                {i, QString("Document %1 ").arg(i).leftJustified(60, 'x')});
      // The title index is inserted after the documents, so the last pages of the file hold index
      // entries; cutting or tearing them loses no document row. Titles are zero-padded to five
      // digits, such as DOCUMENT 00007, and padded to 60 characters to fill pages.
      for (int i = 1; i <= 200; ++i)
        d->exec("INSERT INTO \"cllti\" (\"titre\", \"Adrliv\") VALUES (?, ?)",
                {QString("DOCUMENT %1").arg(i, 5, 10, QChar('0')).leftJustified(60), i});
      tx.commit();
      // Read while the database is still open, because the damage below is measured in pages.
      pageSize = d->scalar("PRAGMA page_size").toLongLong();
    }
    QFile f(mdb);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    if (damage == Damage::FirstPage) {
      // Offset 100 is just past the standard SQLite file header, so the header stays readable and
      // the 16 bytes of 0xff land in the first page's content.
      ASSERT_TRUE(f.seek(100));
      f.write(QByteArray(16, '\xff'));
    } else if (damage == Damage::FirstPageZeroed || damage == Damage::FirstPageZeroedLastTorn) {
      // A freshly opened file is at position 0, so this zeroes the whole first page, header
      // included.
      f.write(QByteArray(int(pageSize), '\0'));
      if (damage == Damage::FirstPageZeroedLastTorn) {
        // Removes half a page from the end: with a 4096-byte page, the last 2048 bytes go.
        ASSERT_TRUE(f.resize(f.size() - pageSize / 2));
      }
    } else {
      // Drops exactly one whole page from the end of the file.
      ASSERT_TRUE(f.resize(f.size() - pageSize));
    }
  }
  void TearDown() override {
    // Resets before DbTest::TearDown, so no hook or target outlives the test's database.
    resetShell();
    DbTest::TearDown();
  }
};

TEST_F(StartupTest, FirstStartCreatesTheEnglishSettingsRowAndShowsTheDataDirectory) {
  testsupport::makeDatabase(dataPath("Lexora.mdb"));
  // Only search is registered, which is why Command3D2 is the only command screen enabled below.
  DefinirCible(Cible::Recherche, [] {});
  auto* w = Screens::show<Lexora40>();
  ASSERT_TRUE(w);
  // With no settings row in the fresh database, start-up creates exactly one, with Logiciel set to
  // 3.
  EXPECT_EQ(core::ParametresLus, "O");
  EXPECT_EQ(core::TableParametres.count(), 1);
  core::TableParametres.moveFirst();
  EXPECT_EQ(core::TableParametres.text("Logiciel"), "3");
  EXPECT_EQ(w->windowTitle(), "Lexora Pro 4.0");
  EXPECT_EQ(core::TitreMessages, "LEXORA Pro 4.0");
  EXPECT_EQ(w->Panel3->text(), QDir::currentPath() + "/");
  EXPECT_EQ(w->Command3D1->text(), "Create Doc");
  EXPECT_EQ(w->Label3->text(), "Discs and CD-ROM");
  EXPECT_EQ(EtatMotPasse, "O");
  // Commands whose screens are not in the program stay off; search is registered here.
  EXPECT_FALSE(w->Command3D1->isEnabled());
  EXPECT_TRUE(w->Command3D2->isEnabled());
  EXPECT_TRUE(w->Command3D5->isEnabled());
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(StartupTest, FrenchSecondEditionTitles) {
  testsupport::makeDatabase(dataPath("Lexora.mdb"));
  {
    auto d = platform::db::Database::open(dataPath("Lexora.mdb"));
    // A settings row that already exists with Logiciel 2 selects the French titles checked below.
    d->exec("INSERT INTO \"Paramètres\" (\"Logiciel\") VALUES ('2')");
  }
  auto* w = Screens::show<Lexora40>();
  EXPECT_EQ(w->windowTitle(), "Tavelo Pro 4.0");
  EXPECT_EQ(w->Command3D4->text(), "Editions");
  EXPECT_EQ(w->Label4->text(), "Vidéos");
}

TEST_F(StartupTest, AsksForTheDirectoryUntilItHoldsTheDatabaseAndCreatesNone) {
  const QString start = QDir::currentPath();
  QDir(dir.path()).mkpath("donnees");
  const QString data = dataPath("donnees");
  testsupport::makeDatabase(data + "/Lexora.mdb");
  int asked = 0;
  // The driver runs each time the chooser opens. On the first opening it just presses OK on the
  // start directory, which holds no database; on the second it picks the data directory.
  Screens::setModalDriver([&](QWidget* w) {
    auto* c = qobject_cast<Changdir*>(w);
    // An ASSERT inside the lambda ends only the lambda, not the test.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->windowTitle(), " Directory ?");
    ++asked;
    if (asked == 2) c->choisir(data);  // first answer: stay where no database is
    c->SSCommand1_Click();
  });
  auto* w = Screens::show<Lexora40>();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(core::BaseOuverte, "O");
  EXPECT_EQ(RepertoireDemarrage, QDir(data).absolutePath());
  EXPECT_EQ(w->Panel3->text(), QDir(data).absolutePath() + "/");
  // Refusing a directory must never create a database there.
  EXPECT_FALSE(QFile::exists(start + "/Lexora.mdb"));
  // Each refusal of the start directory was explained before the chooser.
  EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(StartupTest, GivingUpTheChooserEndsTheProgram) {
  // Cancelling the chooser ends the program before start-up completes, so InitFaite is not set to
  // O and no file is created.
  Screens::setModalDriver([](QWidget* w) { qobject_cast<Changdir*>(w)->Annuler_Click(); });
  Screens::show<Lexora40>();
  EXPECT_TRUE(dialogs.ended);
  EXPECT_NE(InitFaite, "O");
  EXPECT_FALSE(QFile::exists(dataPath("Lexora.mdb")));
}

// A refused directory is named with its reason before the chooser opens, and its file is
// left as it was.
TEST_F(StartupTest, RefusedDirectoryIsNamedWithItsReasonBeforeTheChooser) {
  struct Case {
    const char* what;
    // Each case gives a directory content, the language to run in and the reason text its message
    // must contain.
    bool database;     // a real database in the directory
    bool emptyFile;    // a 0-byte Lexora.mdb instead
    bool readOnlyFile;
    bool readOnlyDir;
    const char* langue;
    const char* reason;
  };
  const Case cases[] = {
      {"no database", false, false, false, false, "3", "holds no Lexora.mdb file"},
      {"no database, French", false, false, false, false, "1", "ne contient pas de fichier Lexora.mdb"},
      {"read-only file", true, false, true, false, "3", "is read-only: it cannot be written"},
      {"read-only directory", true, false, false, true, "3", "is read-only: Lexora.mdb cannot be written there"},
      {"empty file", false, true, false, false, "3", "is not a database"},
      {"empty file, French", false, true, false, false, "2", "n'est pas une base de données"},
  };
  // Owner permissions used afterwards to give back access, so the temporary directory can be
  // removed.
  const auto rw = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const auto rwx = rw | QFileDevice::ExeOwner;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from unloaded screens, reset globals, a cleared dialog log and a directory
    // of its own, d1 to d6, made current.
    Screens::unloadAll();
    resetShell();
    testsupport::resetCoreState();
    core::Langue = c.langue;
    dialogs.clear();
    const QString data = dataPath(QString("d%1").arg(++n));
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QDir::setCurrent(data));
    const QString mdb = data + "/Lexora.mdb";
    if (c.database) testsupport::makeDatabase(mdb);
    if (c.emptyFile) {
      QFile f(mdb);
      // Opening for writing and closing at once leaves a 0-byte Lexora.mdb.
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    if (c.readOnlyFile) QFile::setPermissions(mdb, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    // Without the owner's write permission the directory cannot hold a new file, such as a journal
    // beside Lexora.mdb.
    if (c.readOnlyDir) QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Stays at -1 if the chooser never opens, which fails the check below.
    int messagesAtChooser = -1;
    Screens::setModalDriver([&](QWidget* w) {
      auto* chooser = qobject_cast<Changdir*>(w);
      ASSERT_TRUE(chooser);
      messagesAtChooser = int(dialogs.messages().size());
      chooser->Annuler_Click();
    });
    Screens::show<Lexora40>();
    // Permissions are given back before any ASSERT below can leave the test early.
    QFile::setPermissions(data, rwx);
    if (QFile::exists(mdb)) QFile::setPermissions(mdb, rw);
    // Exactly one message already shown when the chooser opens means the reason came first.
    EXPECT_EQ(messagesAtChooser, 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains(QDir::toNativeSeparators(data))) << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(dialogs.lastMessage().contains(QString::fromUtf8(c.reason))) << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(dialogs.ended);
    if (c.emptyFile) {
      EXPECT_EQ(QFileInfo(mdb).size(), 0);
    }
    // The refusal neither creates nor deletes Lexora.mdb, and leaves no -wal file.
    EXPECT_EQ(QFile::exists(mdb), c.database || c.emptyFile);
    EXPECT_FALSE(QFile::exists(mdb + "-wal"));
  }
}

// A sound file that another program holds locked is said to be in use, and choosing its
// directory again once it is free opens it.
TEST_F(StartupTest, FileLockedByAnotherProgramIsInUseAndCanBeTriedAgain) {
  const QString mdb = dataPath("Lexora.mdb");
  testsupport::makeDatabase(mdb);
  auto autre = platform::db::Database::open(mdb);
  // A second connection holds an exclusive lock, so the program finds a sound file it cannot open.
  autre->exec("PRAGMA locking_mode=EXCLUSIVE");
  autre->exec("BEGIN EXCLUSIVE");
  int asked = 0;
  Screens::setModalDriver([&](QWidget* w) {
    auto* c = qobject_cast<Changdir*>(w);
    ASSERT_TRUE(c);
    ++asked;
    // Releasing the lock inside the driver frees the file before the same directory is chosen
    // again.
    autre.reset();
    c->choisir(dir.path());
    c->SSCommand1_Click();
  });
  Screens::show<Lexora40>();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(core::BaseOuverte, "O");
  // A single message, and the chooser opened once: the retry succeeded without a second refusal.
  EXPECT_EQ(dialogs.messages(),
            QStringList{"The Lexora.mdb file in the directory " + QDir::toNativeSeparators(dir.path()) +
                        " is in use by another program. Try again in a moment by choosing this directory again."});
}

TEST_F(StartupTest, DatabaseMissingATableIsRefusedWithItsName) {
  testsupport::makeDatabase(dataPath("Lexora.mdb"));
  {
    auto d = platform::db::Database::open(dataPath("Lexora.mdb"));
    // Every other table stays; the refusal must name the one that is gone.
    d->exec("DROP TABLE \"stat_fonds\"");
  }
  Screens::setModalDriver([](QWidget* w) { qobject_cast<Changdir*>(w)->Annuler_Click(); });
  Screens::show<Lexora40>();
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.lastMessage().contains("stat_fonds"));
  EXPECT_TRUE(dialogs.ended);
}

// A damaged file is offered the repair, with no default answer; the repaired catalogue opens.
TEST_F(StartupTest, ADamagedFileIsOfferedTheRepairAndOpensRepaired) {
  damagedCatalogue(Damage::LastPageCut);
  // The answer is preset, so the repair question gets Yes; any opening of the chooser fails the
  // test.
  dialogs.answer(platform::ui::Answer::Yes);
  Screens::setModalDriver([](QWidget*) { ADD_FAILURE() << "the chooser opened"; });
  auto* w = Screens::show<Lexora40>();
  ASSERT_TRUE(w);
  ASSERT_GE(dialogs.log.size(), 2);
  // The first logged dialog is the repair question; the second reports the repair.
  const auto& question = dialogs.log.first();
  EXPECT_EQ(question.buttons, platform::ui::Buttons::YesNo);
  EXPECT_TRUE(question.text.startsWith("The Lexora.mdb file in the directory " + QDir::toNativeSeparators(dir.path()) +
                                       " is damaged.\nError 3343: "))
      << question.text.toStdString();
  EXPECT_TRUE(question.text.endsWith("\nDo you want to repair it now?"));
  // The question must be answered on purpose, with no button taken by default.
  EXPECT_TRUE(question.deliberate);
  EXPECT_FALSE(question.defaultAnswer.has_value());
  EXPECT_TRUE(dialogs.log[1].text.contains(" was repaired")) << dialogs.log[1].text.toStdString();
  EXPECT_EQ(core::BaseOuverte, "O");
  EXPECT_EQ(InitFaite, "O");
  EXPECT_EQ(core::db().scalar("SELECT count(*) FROM \"Livre\"").toInt(), 200);
  EXPECT_EQ(core::db().scalar("PRAGMA integrity_check").toString(), "ok");
  // A backup file is left beside the repaired database.
  EXPECT_TRUE(QFile::exists(dataPath(maintenance::kSauvegarde)));
}

// The first page holds the schema: the repair is offered and runs on the file, which it
// backs up first.
TEST_F(StartupTest, AFileDamagedPastItsHeaderIsOfferedTheRepair) {
  damagedCatalogue(Damage::FirstPage);
  // Captured before start-up, so the backup can be compared byte for byte with the damaged file.
  const QByteArray damaged = bytesOf(dataPath("Lexora.mdb"));
  dialogs.answer(platform::ui::Answer::Yes);
  Screens::setModalDriver([](QWidget*) { ADD_FAILURE() << "the chooser opened"; });
  Screens::show<Lexora40>();
  ASSERT_GE(dialogs.log.size(), 2);
  EXPECT_TRUE(dialogs.log.first().text.contains(" is damaged.\nError 3343: ")) << dialogs.log.first().text.toStdString();
  // The backup holds the damaged bytes, so it was taken before the repair changed the file.
  EXPECT_EQ(bytesOf(dataPath(maintenance::kSauvegarde)), damaged);
  EXPECT_EQ(core::BaseOuverte, "O");
  EXPECT_EQ(core::db().scalar("SELECT count(*) FROM \"Livre\"").toInt(), 200);
  EXPECT_EQ(core::db().scalar("PRAGMA integrity_check").toString(), "ok");
}

// A first page wholly zeroed, header and all: the other pages are the catalogue's, so the
// repair is offered, takes the page size from the pages (the last of them torn or not) and the
// schema from the program, and the documents come back. The file ends with title-index
// pages: a torn one costs no document.
TEST_F(StartupTest, AFileWhoseFirstPageIsZeroedIsOfferedTheRepairAndItsDocumentsComeBack) {
  // Each pass closes the database and deletes every file in the directory, backup included, so the
  // second damage starts from scratch.
  for (const Damage damage : {Damage::FirstPageZeroed, Damage::FirstPageZeroedLastTorn}) {
    SCOPED_TRACE(damage == Damage::FirstPageZeroed ? "first page zeroed" : "and the last page torn");
    Screens::unloadAll();
    core::FermerBase();
    resetShell();
    // Reinstalled because resetShell just cleared the hook.
    ReparationFichier = [](const QString& chemin) { return maintenance::ReparerFichier(chemin); };
    dialogs.clear();
    for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(dataPath(f));
    damagedCatalogue(damage);
    dialogs.answer(platform::ui::Answer::Yes);
    Screens::setModalDriver([](QWidget*) { ADD_FAILURE() << "the chooser opened"; });
    Screens::show<Lexora40>();
    ASSERT_GE(dialogs.log.size(), 2);
    EXPECT_TRUE(dialogs.log.first().text.contains(" is damaged.\nError 3343: "))
        << dialogs.log.first().text.toStdString();
    EXPECT_TRUE(dialogs.log[1].text.contains(" was repaired")) << dialogs.log[1].text.toStdString();
    EXPECT_EQ(core::BaseOuverte, "O");
    EXPECT_EQ(core::db().scalar("SELECT count(*) FROM \"Livre\"").toInt(), 200);
    // Both tables come back whole, even with the last index page torn.
    EXPECT_EQ(core::db().scalar("SELECT count(*) FROM \"cllti\"").toInt(), 200);
    EXPECT_EQ(core::db().scalar("PRAGMA integrity_check").toString(), "ok");
  }
}

// No leaves the file as it was and goes on to the chooser, as for any refused file.
TEST_F(StartupTest, NoToTheRepairLeavesTheFileUntouched) {
  damagedCatalogue(Damage::LastPageCut);
  const QByteArray damaged = bytesOf(dataPath("Lexora.mdb"));
  // The file listing is taken before start-up, to check that refusing the repair writes no backup.
  const QStringList files = QDir(dir.path()).entryList(QDir::Files);
  // No is preset, so the repair is refused and the chooser follows.
  dialogs.answer(platform::ui::Answer::No);
  int chooser = 0;
  Screens::setModalDriver([&](QWidget* w) {
    ++chooser;
    qobject_cast<Changdir*>(w)->Annuler_Click();
  });
  Screens::show<Lexora40>();
  EXPECT_EQ(chooser, 1);
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.lastMessage().contains(" is damaged."));
  EXPECT_TRUE(dialogs.ended);
  EXPECT_EQ(bytesOf(dataPath("Lexora.mdb")), damaged);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
}

// Files that are no database of the program are refused as before, without the offer.
TEST_F(StartupTest, ATextFileOrAnotherProgramsDatabaseIsRefusedWithoutTheOffer) {
  // A plain text file and a valid SQLite file with another schema; each must be refused with its
  // own error code and never offered the repair.
  const struct {
    const char* what;
    bool sqlite;
    const char* reason;
  } cases[] = {{"text file", false, "is not a database the program can use.\nError 3343: "},
               {"another program's database", true, "is not a database the program can use.\nError 3078: "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Screens::unloadAll();
    resetShell();
    ReparationFichier = [](const QString& chemin) { return maintenance::ReparerFichier(chemin); };
    testsupport::resetCoreState();
    dialogs.clear();
    const QString mdb = dataPath("Lexora.mdb");
    QFile::remove(mdb);
    if (c.sqlite) {
      auto d = platform::db::Database::create(mdb, "CREATE TABLE notes (texte TEXT);");
      // With a rollback journal, Lexora.mdb is expected to be the only file left in the directory.
      d->useJournal(platform::db::Journal::Rollback);
    } else {
      QFile f(mdb);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      // Twenty copies of one line make a file that has no database header.
      f.write(QByteArray("Inventaire de la bibliothèque\n").repeated(20));
    }
    const QByteArray before = bytesOf(mdb);
    Screens::setModalDriver([](QWidget* w) { qobject_cast<Changdir*>(w)->Annuler_Click(); });
    Screens::show<Lexora40>();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains(c.reason)) << dialogs.lastMessage().toStdString();
    // Refusing a file must leave it byte for byte as it was, with nothing written beside it.
    EXPECT_EQ(bytesOf(mdb), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Lexora.mdb"});
  }
}

// With the database open and the settings read.
class ShellTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    resetShell();
    // Start-up counts as done, so showing the main window skips opening the database.
    InitFaite = "O";
    // Outils and Importer are left unregistered, so the quit dialog keeps them disabled.
    for (Cible c : {Cible::CreerDoc, Cible::Recherche, Cible::Transactions, Cible::Editions, Cible::Gestion})
      DefinirCible(c, [this, c] { opened.push_back(c); });
  }
  void TearDown() override {
    resetShell();
    DbTest::TearDown();
  }
  // Sets the flag both in the stored settings and in memory, so code reading either copy sees it.
  void setPassword(const QString& p) {
    EcrireMotDePasse(p);
    core::EcrireParametre("Modulbib1", "1");
    core::Modulbib1 = "1";
  }
  std::vector<Cible> opened;
};

TEST_F(ShellTest, PasswordIsAskedOncePerRunAndAWrongAnswerRestricts) {
  setPassword("Secret");
  int asked = 0;
  Screens::setModalDriver([&](QWidget* w) {
    auto* p = qobject_cast<frmmotpasse*>(w);
    ASSERT_TRUE(p);
    ++asked;
    // The stored password is Secret; the comparison is case-sensitive, so this answer is wrong.
    p->Texte1->setText("secret");  // other case: wrong
    p->Valider_Click();
  });
  auto* w = Screens::show<Lexora40>();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(EtatMotPasse, "N");
  // A restricted run disables every command except search.
  for (QPushButton* b : {w->Command3D1, w->Command3D3, w->Command3D4, w->Command3D6}) EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(w->Command3D2->isEnabled());
  Screens::unload<Lexora40>();
  // Reshowing the main window in the same run does not ask again: the count stays at 1.
  w = Screens::show<Lexora40>();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(w->Command3D1->isEnabled());
  // A restricted run quits at once, without the quit dialog.
  w->Command3D5_Click();
  EXPECT_TRUE(dialogs.ended);
  EXPECT_FALSE(Screens::isLoaded<Lexofin1>());
}

TEST_F(ShellTest, RightPasswordWithTrailingBlanksGivesFullAccess) {
  setPassword("Élan 2");
  Screens::setModalDriver([](QWidget* w) {
    auto* p = qobject_cast<frmmotpasse*>(w);
    // Trailing blanks are trimmed before the check, so this answer matches.
    p->Texte1->setText("Élan 2   ");
    p->Valider_Click();
  });
  auto* w = Screens::show<Lexora40>();
  EXPECT_EQ(EtatMotPasse, "O");
  EXPECT_TRUE(w->Command3D1->isEnabled());
}

TEST_F(ShellTest, ClosingThePromptRestricts) {
  setPassword("abc");
  // Closing the prompt without validating counts as a wrong answer.
  Screens::setModalDriver([](QWidget* w) { w->close(); });
  Screens::show<Lexora40>();
  EXPECT_EQ(EtatMotPasse, "N");
}

TEST_F(ShellTest, StoredPasswordIsAHashOnly) {
  setPassword("  motdepasse  ");
  core::TableParametres.moveFirst();
  const QString stored = core::TableParametres.str("MotPasseHache");
  // Only an argon2 hash is stored: no plain text, and the mtp1 to mtp14 fields stay 0.
  EXPECT_TRUE(stored.startsWith("$argon2"));
  EXPECT_FALSE(stored.contains("motdepasse"));
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(core::TableParametres.number(QString("mtp%1").arg(i)), 0);
  LireMotDePasse();
  // Blanks around the password were trimmed when it was stored.
  EXPECT_TRUE(VerifierMotDePasse("motdepasse"));
  EXPECT_FALSE(VerifierMotDePasse("motdepass"));
  // A password of blanks only trims to empty, which removes the password.
  EcrireMotDePasse("   ");
  LireMotDePasse();
  EXPECT_TRUE(VerifierMotDePasse(""));
}

TEST_F(ShellTest, ChangeNeedsTheOldPasswordAndTwoEqualNewOnes) {
  setPassword("ancien");
  auto* c = Screens::get<Chgmtp>();
  EXPECT_FALSE(c->New_mtp1->isEnabled());
  // OK before the old password is verified does nothing, and the dialog stays open.
  c->OK_Click();  // nothing verified yet: nothing happens
  EXPECT_TRUE(Screens::isLoaded<Chgmtp>());
  c->Anc_mtp->setText("ancie");
  c->Anc_mtp_LostFocus();
  EXPECT_FALSE(c->New_mtp1->isEnabled());
  c->Anc_mtp->setText("ancien");
  c->Anc_mtp_LostFocus();
  EXPECT_TRUE(c->New_mtp1->isEnabled());
  // Once the old password is verified its box locks, and the new boxes open.
  EXPECT_FALSE(c->Anc_mtp->isEnabled());
  // The two new boxes are compared as typed, so a leading blank in only one of them is a mismatch.
  c->New_mtp1->setText(" nouveau");
  c->new_mtp2->setText("nouveau");
  c->OK_Click();
  EXPECT_EQ(dialogs.lastMessage(), "At validation, password is not the same ??");
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_TRUE(Screens::isLoaded<Chgmtp>());
  c->new_mtp2->setText(" nouveau");
  c->OK_Click();
  EXPECT_FALSE(Screens::isLoaded<Chgmtp>());
  LireMotDePasse();
  // Stored trimmed: " nouveau" verifies as nouveau.
  EXPECT_TRUE(VerifierMotDePasse("nouveau"));
}

// The old password costs a full hash check: it runs when typing pauses, not at every key,
// and OK runs it when the pause has not come yet.
TEST_F(ShellTest, OldPasswordIsCheckedWhenTypingPausesAndAtOk) {
  setPassword("ancien");
  auto* c = Screens::show<Chgmtp>();
  QTest::keyClicks(c->Anc_mtp, "ancien");
  EXPECT_EQ(c->Anc_mtp->text(), "ancien");
  // Typing alone does not check at once; the check waits for a pause, up to 10 seconds here.
  EXPECT_FALSE(c->New_mtp1->isEnabled());  // not checked at the last key
  EXPECT_TRUE(QTest::qWaitFor([&] { return c->New_mtp1->isEnabled(); }, 10000));
  Screens::unload<Chgmtp>();

  // OK before the pause: a wrong old password opens nothing and stores nothing...
  c = Screens::show<Chgmtp>();
  QTest::keyClicks(c->Anc_mtp, "ancienne");
  // OK before the pause checks the old password itself; a wrong one opens nothing.
  c->OK_Click();
  EXPECT_FALSE(c->New_mtp1->isEnabled());
  EXPECT_TRUE(Screens::isLoaded<Chgmtp>());
  // ...the right one opens the new boxes to be typed, and still stores nothing.
  c->Anc_mtp->clear();
  QTest::keyClicks(c->Anc_mtp, "ancien");
  // With the right old password, this first OK only opens the new boxes, so nothing empty is
  // stored.
  c->OK_Click();
  EXPECT_TRUE(c->New_mtp1->isEnabled());
  EXPECT_TRUE(Screens::isLoaded<Chgmtp>());
  LireMotDePasse();
  EXPECT_TRUE(VerifierMotDePasse("ancien"));
  QTest::keyClicks(c->New_mtp1, "neuf");
  QTest::keyClicks(c->new_mtp2, "neuf");
  c->OK_Click();
  EXPECT_FALSE(Screens::isLoaded<Chgmtp>());
  LireMotDePasse();
  EXPECT_TRUE(VerifierMotDePasse("neuf"));
}

// The pause can end while OK is held down: that click opens the new boxes, it does not
// store them empty (which would remove the password).
TEST_F(ShellTest, BoxesOpenedWhileOkIsDownAreNotStored) {
  setPassword("ancien");
  auto* c = Screens::show<Chgmtp>();
  QTest::keyClicks(c->Anc_mtp, "ancien");
  // The pause ends while OK is held down; the release completes a click that must only open the
  // boxes.
  QTest::mousePress(c->OK, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return c->New_mtp1->isEnabled(); }, 10000));
  QTest::mouseRelease(c->OK, Qt::LeftButton);
  EXPECT_TRUE(Screens::isLoaded<Chgmtp>());
  LireMotDePasse();
  EXPECT_TRUE(VerifierMotDePasse("ancien"));
  // The next click is a real one: two empty boxes remove the password.
  QTest::mouseClick(c->OK, Qt::LeftButton);
  EXPECT_FALSE(Screens::isLoaded<Chgmtp>());
  LireMotDePasse();
  EXPECT_TRUE(VerifierMotDePasse(""));
}

TEST_F(ShellTest, FifteenthCharacterIsRefusedAndNoPasswordOpensOnLeavingTheOldBox) {
  // French messages. No password is set, so leaving the empty old box verifies it.
  core::Langue = "1";
  auto* c = Screens::get<Chgmtp>();
  c->Anc_mtp_LostFocus();
  ASSERT_TRUE(c->New_mtp1->isEnabled());
  c->New_mtp1->setText("12345678901234");
  EXPECT_EQ(dialogs.beeps, 0);
  // A fifteenth character beeps, shows the limit message and is cut back to 14 characters.
  c->New_mtp1->setText("123456789012345");
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_EQ(dialogs.lastMessage(), "Longueur maximum du mot de passe atteinte");
  EXPECT_EQ(c->New_mtp1->text(), "12345678901234");
  // Leading blanks: the trimmed text is what counts and what is stored.
  c->New_mtp1->setText("   12345678901234");
  EXPECT_EQ(dialogs.beeps, 1);
  c->new_mtp2->setText("   12345678901234");
  c->OK_Click();
  LireMotDePasse();
  EXPECT_TRUE(VerifierMotDePasse("12345678901234"));
}

TEST_F(ShellTest, QuitDialogEndsGoesBackAndShowsAbout) {
  auto* w = Screens::show<Lexora40>();
  w->Command3D5_Click();
  auto* q = Screens::get<Lexofin1>();
  ASSERT_TRUE(q->isVisible());
  EXPECT_EQ(q->windowTitle(), "Quit Lexora Pro?");
  // Disabled because ShellTest registers no target for these two commands.
  EXPECT_FALSE(q->Outils->isEnabled());
  EXPECT_FALSE(q->Importer->isEnabled());
  // Hides the quit dialog and opens the About screen; its own button returns to the quit dialog.
  q->Command3D1_Click();
  EXPECT_FALSE(q->isVisible());
  auto* about = Screens::get<LexoMarel>();
  EXPECT_EQ(about->windowTitle(), "About Lexora Pro");
  about->Command3D1_Click();
  EXPECT_TRUE(Screens::get<Lexofin1>()->isVisible());
  // Retour goes back to the main window; OK on the quit dialog ends the program.
  Screens::get<Lexofin1>()->Retour_Click();
  EXPECT_TRUE(Screens::get<Lexora40>()->isVisible());
  Screens::get<Lexora40>()->Command3D5_Click();
  Screens::get<Lexofin1>()->OK_Click();
  EXPECT_TRUE(dialogs.ended);
}

TEST_F(ShellTest, CommandsUnloadTheMainWindowAndOpenTheirScreen) {
  auto* w = Screens::show<Lexora40>();
  // The command unloads the main window, sets ModeDocument to C and fires the CreerDoc target
  // exactly once.
  w->Command3D1_Click();
  EXPECT_FALSE(Screens::isLoaded<Lexora40>());
  EXPECT_EQ(ModeDocument, "C");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], Cible::CreerDoc);
}

TEST_F(ShellTest, ProgressWindowPrintsLines) {
  auto* p = Screens::show<PatienceFrm>();
  EXPECT_EQ(p->windowTitle(), "Wait !!");
  // The progress window is not modal, so the work continues while it shows.
  EXPECT_FALSE(p->isModal());
  p->ProgressBar1->setMaximum(10);
  // Each Print adds a line, joined by a newline; Avancer sets the bar's value within its maximum
  // of 10.
  p->Print("    Writing data in files");
  p->Print("second");
  p->Avancer(4);
  EXPECT_EQ(p->Zone->text(), "    Writing data in files\nsecond");
  EXPECT_EQ(p->ProgressBar1->value(), 4);
}

TEST_F(ShellTest, ProgressGuardUnloadsTheWindowHoweverTheWorkEnds) {
  struct Panne {};
  const auto travail = [](bool echoue) {
    const Patience dehors(QStringLiteral("    Writing data in files"));
    {
      // The inner guard shares the outer guard's window and does not unload it when it ends.
      const Patience dedans(QStringLiteral("second"));  // nested: the window stays for the outer work
      dedans.fenetre()->Avancer(3);
    }
    EXPECT_TRUE(Screens::isLoaded<PatienceFrm>());
    EXPECT_EQ(dehors.fenetre()->Zone->text(), "    Writing data in files\nsecond");
    if (echoue) throw Panne{};
  };
  travail(false);
  EXPECT_FALSE(Screens::isLoaded<PatienceFrm>());
  // The outer guard unloads the window even when the work throws.
  EXPECT_THROW(travail(true), Panne);
  EXPECT_FALSE(Screens::isLoaded<PatienceFrm>());
  // The next guard opens a clean window.
  const Patience encore(QStringLiteral("again"));
  // Any pending unload is processed first, so the text check shows a fresh window holding only its
  // own line.
  Screens::flushUnloaded();
  EXPECT_EQ(encore.fenetre()->Zone->text(), "again");
}

}  // namespace
