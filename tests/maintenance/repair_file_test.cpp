#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <optional>

#include "core/database.h"
#include "core/settings.h"
#include "fixture.h"
#include "generator.h"
#include "kill_child.h"
#include "maintenance/compaction.h"
#include "platform/db/database.h"
#include "platform/runtime_error.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace maintenance;

namespace {

// A generated catalogue, closed, damaged as a disk or a crash would damage it.
class RepairFileTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    benchsupport::Generateur g(300, 0x5EEDull);
    benchsupport::GenererCatalogue(g, 300, false);
    auto& d = core::db();
    taillePage_ = d.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    core::FermerBase();
  }

  QString base() const { return QFileInfo(dataPath(QStringLiteral("Lexora.mdb"))).absoluteFilePath(); }

  static QByteArray octetsDe(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  long long racine(const QString& table) const {
    auto d = platform::db::Database::open(base());
    return d->scalar(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = ?"), {table}).toLongLong();
  }

  // The second leaf page of the documents: its rows are lost, the others are not.
  long long feuilleLivre() const {
    auto d = platform::db::Database::open(base());
    const long long page = d->scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Livre' AND pagetype = "
                                                    "'leaf' ORDER BY path LIMIT 1 OFFSET 1"))
                               .toLongLong();
    EXPECT_GT(page, 0);
    return page;
  }

  // Writes `n` bytes 0xff at `position` of the closed file.
  void abimer(long long position, int n) {
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(position));
    f.write(QByteArray(n, '\xff'));
  }
  void abimerPage(long long page) { abimer((page - 1) * taillePage_, 16); }
  void couperUnePage() { ASSERT_TRUE(QFile::resize(base(), QFileInfo(base()).size() - taillePage_)); }

  // What another connection gets when it reads the file's header, without waiting.
  int lectureParUnAutre() const {
    sqlite3* autre = nullptr;
    sqlite3_open_v2(base().toUtf8().constData(), &autre, SQLITE_OPEN_READONLY, nullptr);
    const int rc = sqlite3_exec(autre, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_close_v2(autre);
    return rc;
  }

  long long taillePage_ = 0;
};

// Damage start-up cannot open: the repair works on the file alone, its lock, journal fold
// and check taking the damaged file as it is, and brings back every row of the documents.
// A header that counts pages past the end of an otherwise whole file is such damage: the
// engine reads the pages there are, and only the program's open refuses the file.
TEST_F(RepairFileTest, ACutOrDamagedFileIsRepairedFromItsPath) {
  enum Degat { Coupe, PageParametres, NombreDePages };
  const struct {
    const char* quoi;
    Degat degat;
  } cas[] = {{"cut by one page", Coupe},
             {"page count past the end", NombreDePages},
             {"settings page damaged", PageParametres}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    const bool parametres = c.degat == PageParametres;
    if (parametres) abimerPage(racine(QString::fromUtf8("Paramètres")));
    else if (c.degat == Coupe) couperUnePage();
    else {
      const quint32 pages = quint32(QFileInfo(base()).size() / taillePage_) + 10;
      QFile f(base());
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.seek(28));
      const char compte[4] = {char(pages >> 24), char(pages >> 16), char(pages >> 8), char(pages)};
      ASSERT_EQ(f.write(compte, 4), 4);
    }
    const QByteArray abimee = octetsDe(base());
    EXPECT_THROW(core::OuvrirBase(), platform::RuntimeError);
    dialogs.clear();
    // The lost settings row leaves a copy without a row of its table: asked first.
    if (parametres) dialogs.answer(platform::ui::Answer::Yes);

    EXPECT_TRUE(ReparerFichier(base()));

    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("was repaired"))) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(octetsDe(dataPath(kSauvegarde)), abimee);
    EXPECT_FALSE(QFileInfo::exists(dataPath(kCopieTravail)));
    ASSERT_NO_THROW(core::OuvrirBase());
    EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT count(*) FROM \"Livre\"")).toInt(), 300);
    if (!parametres) {
      EXPECT_EQ(core::db().scalar(QString::fromUtf8("SELECT count(*) FROM \"Paramètres\"")).toInt(), 1);
    }
    core::FermerBase();
  }
}

// The first page holds the schema past its header: the lock, the journal fold, the backup
// and the check get through, and the rows are then read from the pages.
TEST_F(RepairFileTest, AFirstPageDamagedPastItsHeaderIsLockedBackedUpAndCopied) {
  abimer(100, 16);
  const QByteArray abimee = octetsDe(base());
  EXPECT_THROW(core::OuvrirBase(), platform::RuntimeError);
  QList<Etape> etapes;
  CrochetEtape = [&](Etape e) {
    etapes << e;
    // No other copy can read the file from the lock on.
    if (e == Etape::Verification) {
      EXPECT_EQ(lectureParUnAutre(), SQLITE_BUSY);
    }
  };
  EXPECT_TRUE(ReparerFichier(base()));
  CrochetEtape = {};
  EXPECT_EQ(etapes.mid(0, 5), (QList<Etape>{Etape::Verrou, Etape::Point, Etape::Sauvegarde, Etape::Verification,
                                            Etape::Copie}));
  EXPECT_EQ(octetsDe(dataPath(kSauvegarde)), abimee);
  EXPECT_FALSE(QFileInfo::exists(dataPath(kCopieTravail)));
  ASSERT_NO_THROW(core::OuvrirBase());
  EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT count(*) FROM \"Livre\"")).toInt(), 300);
  core::FermerBase();
}

// A first page wholly zeroed, its header with it: the engine refuses the file, so the repair
// locks the file itself (no other copy can read it meanwhile), takes the page size from the
// pages and the schema from the program, and every document comes back. A file of database
// pages in which no document is found is not made into a catalogue, and the refusal says
// why.
TEST_F(RepairFileTest, AFileWhoseFirstPageIsZeroedIsRepairedFromItsOtherPages) {
  const QString avant = testsupport::InstantaneTables(base(), {"Livre", "cllti", "Auteur", "cllau"});
  {
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(int(taillePage_), '\0'));
  }
  EXPECT_THROW(core::OuvrirBase(), platform::RuntimeError);
  QList<Etape> etapes;
  CrochetEtape = [&](Etape e) {
    etapes << e;
    if (e == Etape::Verification) {
      EXPECT_EQ(lectureParUnAutre(), SQLITE_BUSY);
    }
  };
  EXPECT_TRUE(ReparerFichier(base()));
  CrochetEtape = {};
  EXPECT_TRUE(etapes.contains(Etape::Remplacement));
  EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral(" was repaired"))) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(testsupport::InstantaneTables(base(), {"Livre", "cllti", "Auteur", "cllau"}), avant);
  ASSERT_NO_THROW(core::OuvrirBase());
  EXPECT_EQ(core::db().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
  core::FermerBase();

  QFile::remove(base());
  {
    auto d = platform::db::Database::create(base(), QStringLiteral("CREATE TABLE notes (texte TEXT);"));
    d->useJournal(platform::db::Journal::Rollback);
    for (int i = 0; i < 200; ++i)
      d->exec(QStringLiteral("INSERT INTO notes VALUES (?)"), {QString(300, QLatin1Char('x'))});
  }
  {
    QFile f(base());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(int(taillePage_), '\0'));
  }
  const QByteArray etrangere = octetsDe(base());
  dialogs.clear();

  EXPECT_FALSE(ReparerFichier(base()));

  EXPECT_EQ(dialogs.messages(),
            QStringList{QStringLiteral("The header of the file ") + base() +
                        QStringLiteral(" is destroyed and none of its pages holds a document: it "
                                       "may not be a database of the program. It was not changed.")});
  EXPECT_EQ(octetsDe(base()), etrangere);
  EXPECT_FALSE(QFileInfo::exists(dataPath(kCopieTravail)));
}

// A repair that could not read every row keeps the file as it was under a name of its own,
// beside any file of that name already there, and names it; a second repair and a
// compaction write "Lexora.bak" again and leave it alone.
TEST_F(RepairFileTest, TheFileBeforeARepairThatLostRowsOutlivesLaterRuns) {
  abimerPage(feuilleLivre());
  const QByteArray abimee = octetsDe(base());
  const QString prise = dataPath(kPrefixeAvantReparation + QStringLiteral("20260314-103000.bak"));
  const QString gardee = QFileInfo(dataPath(kPrefixeAvantReparation + QStringLiteral("20260314-103000-2.bak")))
                             .absoluteFilePath();
  {
    QFile f(prise);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("someone's file");
  }
  core::Langue = QStringLiteral("1");

  EXPECT_TRUE(ReparerFichier(base()));

  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("\n  documents : ")));
  EXPECT_TRUE(dialogs.lastMessage().endsWith(QStringLiteral("\nLa base d'avant la réparation est gardée dans ") +
                                              gardee +
                                              QStringLiteral(", qu'aucun compactage ni aucune réparation n'écrasera.")))
      << dialogs.lastMessage().toStdString();
  EXPECT_EQ(octetsDe(gardee), abimee);
  EXPECT_EQ(octetsDe(prise), "someone's file");

  core::Langue = QStringLiteral("3");
  core::OuvrirBase();
  dialogs.clear();
  EXPECT_TRUE(ReparerBase());
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("The database ") + base() +
                                            QStringLiteral(" is sound: nothing was changed.")});
  EXPECT_TRUE(CompacterBase());
  EXPECT_NE(octetsDe(dataPath(kSauvegarde)), abimee);
  EXPECT_EQ(octetsDe(gardee), abimee);
  EXPECT_EQ(QDir(dir.path()).entryList({kPrefixeAvantReparation + QLatin1Char('*')}).size(), 2);
}

// A failure while keeping the file as it was leaves the file in place.
TEST_F(RepairFileTest, AFailureKeepingTheFileAsItWasLeavesItUntouched) {
  abimerPage(feuilleLivre());
  const QByteArray abimee = octetsDe(base());
  CrochetEtape = [](Etape e) {
    if (e == Etape::Conservation) throw platform::RuntimeError(platform::err::DiskFull, QStringLiteral("Disk full"));
  };
  EXPECT_FALSE(ReparerFichier(base()));
  CrochetEtape = {};
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Repair failed (keeping the database as it was):"))
      << dialogs.lastMessage().toStdString();
  EXPECT_EQ(octetsDe(base()), abimee);
  EXPECT_FALSE(QFileInfo::exists(dataPath(kCopieTravail)));
}

// A copy that lost every row of a table is put in place only on a deliberate Yes, which
// nothing answers by default; No leaves the file as it was and removes the work copy.
TEST_F(RepairFileTest, ACopyWithoutAnyRowOfATableIsPutInPlaceOnlyOnYes) {
  abimerPage(racine(QString::fromUtf8("Paramètres")));
  const QByteArray abimee = octetsDe(base());
  for (const auto reponse : {platform::ui::Answer::No, platform::ui::Answer::Yes}) {
    SCOPED_TRACE(reponse == platform::ui::Answer::Yes ? "Yes" : "No");
    dialogs.clear();
    dialogs.answer(reponse);
    EXPECT_EQ(ReparerFichier(base()), reponse == platform::ui::Answer::Yes);
    ASSERT_FALSE(dialogs.log.isEmpty());
    const auto& question = dialogs.log.first();
    EXPECT_EQ(question.buttons, platform::ui::Buttons::YesNo);
    EXPECT_TRUE(question.deliberate);
    EXPECT_FALSE(question.defaultAnswer.has_value());
    EXPECT_EQ(question.text, QStringLiteral("The database ") + base() +
                                 QStringLiteral(" is damaged: its repaired copy holds less than the file counted:\n  "
                                                "documents: 300 of 300\n  members: 0 of 0\n  loans: 0 of 0\n  "
                                                "settings: no row\nPut this copy in place of the database? No leaves "
                                                "the database as it is."));
    EXPECT_FALSE(QFileInfo::exists(dataPath(kCopieTravail)));
    const QStringList gardees = QDir(dir.path()).entryList({kPrefixeAvantReparation + QLatin1Char('*')});
    if (reponse == platform::ui::Answer::No) {
      EXPECT_EQ(dialogs.log.size(), 1);
      EXPECT_EQ(octetsDe(base()), abimee);
      EXPECT_TRUE(gardees.isEmpty());
    } else {
      EXPECT_NE(octetsDe(base()), abimee);
      ASSERT_EQ(gardees.size(), 1);
      EXPECT_EQ(octetsDe(dataPath(gardees.first())), abimee);
      // The report says of the settings what the question said.
      EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("Rows that could not be read:\n  settings: all its rows\n")))
          << dialogs.lastMessage().toStdString();
    }
  }
}

// Another program's database, damaged, is not made into a catalogue.
TEST_F(RepairFileTest, AnotherProgramsDatabaseIsLeftAlone) {
  QFile::remove(base());
  {
    auto d = platform::db::Database::create(base(), QStringLiteral("CREATE TABLE notes (texte TEXT);"));
    d->useJournal(platform::db::Journal::Rollback);
    for (int i = 0; i < 200; ++i) d->exec(QStringLiteral("INSERT INTO notes VALUES (?)"), {QString(300, QLatin1Char('x'))});
  }
  couperUnePage();
  const QByteArray avant = octetsDe(base());

  EXPECT_FALSE(ReparerFichier(base()));

  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("The file ") + base() +
                                            QStringLiteral(" is not a database of the program (it has no table of "
                                                           "documents): it was not changed.")});
  EXPECT_EQ(octetsDe(base()), avant);
  EXPECT_FALSE(QFileInfo::exists(dataPath(kSauvegarde)));
}

// A repair killed at any moment leaves the catalogue as it was or repaired, never between.
TEST_F(RepairFileTest, ARepairKilledAtAnyMomentLeavesTheFileAsItWasOrRepaired) {
  abimerPage(feuilleLivre());
  const QByteArray abimee = octetsDe(base());
  // The repair alone in a child process, killed after `delaiUs` when it is not negative, or
  // at the end of the step `arret`.
  const auto reparerDansEnfant = [](const QString& chemin, int delaiUs, std::optional<Etape> arret = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (arret) CrochetEtape = [e = *arret](Etape x) {
        if (x == e) raise(SIGKILL);
      };
      _exit(ReparerFichier(chemin) ? 0 : 1);
    }
    if (delaiUs >= 0) {
      usleep(useconds_t(delaiUs));
      kill(pid, SIGKILL);
    }
    int statut = 0;
    waitpid(pid, &statut, 0);
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
  };
  const auto copie = [&](const QString& nom) {
    const QString d = dataPath(nom);
    EXPECT_TRUE(testsupport::CopierBase(base(), d));
    return d + QStringLiteral("/Lexora.mdb");
  };
  const auto documents = [](const QString& chemin) {
    return testsupport::InstantaneTables(chemin, {"Livre", "Paramètres"});
  };

  const QString complet = copie(QStringLiteral("complet"));
  QElapsedTimer chrono;
  chrono.start();
  ASSERT_TRUE(reparerDansEnfant(complet, -1));
  const int dureeUs = int(std::max<qint64>(chrono.nsecsElapsed() / 1000, 2'000));
  const QString reparee = documents(complet);

  const auto verifier = [&](const QString& chemin) {
    if (octetsDe(chemin) == abimee) return;
    auto d = platform::db::Database::open(chemin);
    EXPECT_EQ(d->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    d.reset();
    EXPECT_EQ(documents(chemin), reparee);
  };
  // At the end of each step (for the replacement, just before its rename), then at random
  // moments.
  for (Etape e : {Etape::Verrou, Etape::Point, Etape::Sauvegarde, Etape::Verification, Etape::Copie,
                  Etape::Reparation, Etape::Conservation, Etape::Remplacement}) {
    SCOPED_TRACE(int(e));
    const QString chemin = copie(QStringLiteral("etape%1").arg(int(e)));
    EXPECT_FALSE(reparerDansEnfant(chemin, -1, e));
    EXPECT_EQ(octetsDe(chemin), abimee);
  }
  QRandomGenerator alea(20260314);
  int tues = 0;
  for (int essai = 0; essai < 8; ++essai) {
    SCOPED_TRACE(essai);
    const QString chemin = copie(QStringLiteral("essai%1").arg(essai));
    if (!reparerDansEnfant(chemin, alea.bounded(dureeUs / 20, dureeUs))) ++tues;
    verifier(chemin);
  }
  EXPECT_GT(tues, 0) << "no run was killed: the delays are too long for this machine";
}

}  // namespace
