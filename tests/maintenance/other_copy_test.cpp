// A second copy of the program, in a process of its own, has the catalogue open and does
// nothing. With the rollback journal it holds no SQLite lock, so only its presence keeps the
// journal change, the compaction and the repair from changing or replacing the file under it.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/database.h"
#include "core/settings.h"
#include "fixture.h"
#include "maintenance/compaction.h"
#include "maintenance/lxrecons.h"
#include "platform/db/presence.h"
#include "platform/db/transaction.h"
#include "platform/ui/screens.h"

using namespace maintenance;
using platform::db::Journal;
using platform::ui::Screens;

namespace {

// The other copy: opens the catalogue of `dossier` as the program does, reads its settings,
// says it is ready, and waits to be told to lend a document, to quit (it then closes the
// catalogue) or to be killed.
class AutreCopie {
 public:
  explicit AutreCopie(const QString& dossier) {
    int pret[2], ordre[2];
    if (pipe(pret) != 0 || pipe(ordre) != 0) return;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(pret[0]);
      close(ordre[1]);
      int code = 0;
      try {
        core::FermerBase();  // the parent's connection is not this copy's
        QDir::setCurrent(dossier);
        core::OuvrirBase();
        core::LireParametres();
        if (write(pret[1], "P", 1) != 1) _exit(2);
        // Each 'L' lends document 1 to member 1 in one write transaction, answered by 'O'
        // once committed or 'X' on an error; the end of the orders closes the catalogue.
        char c;
        for (;;) {
          const ssize_t n = read(ordre[0], &c, 1);
          if (n < 0) continue;
          if (n == 0) break;
          char reponse = 'O';
          try {
            platform::db::Transaction t(core::db());
            core::db().exec(QStringLiteral(
                "INSERT INTO \"Pret\" (\"no_livre\", \"No_adher\", \"date_retour\") VALUES (1, 1, '2026-04-01')"));
            t.commit();
          } catch (...) {
            reponse = 'X';
          }
          if (write(pret[1], &reponse, 1) != 1) _exit(2);
        }
        core::FermerBase();
      } catch (...) {
        code = 1;
      }
      _exit(code);
    }
    close(pret[1]);
    close(ordre[0]);
    ordre_ = ordre[1];
    pollfd p{pret[0], POLLIN, 0};
    char c = 0;
    pret_ = poll(&p, 1, 30000) == 1 && read(pret[0], &c, 1) == 1 && c == 'P';
    reponses_ = pret[0];
  }
  ~AutreCopie() {
    tuer();
    close(reponses_);
  }
  bool prete() const { return pret_; }

  // Lends document 1 at that copy; true once its loan is committed.
  bool preter() {
    if (pid_ <= 0 || write(ordre_, "L", 1) != 1) return false;
    pollfd p{reponses_, POLLIN, 0};
    char c = 0;
    return poll(&p, 1, 30000) == 1 && read(reponses_, &c, 1) == 1 && c == 'O';
  }

  // Closes the catalogue and ends; true when it did so without an error.
  bool quitter() {
    if (pid_ <= 0) return false;
    close(ordre_);
    int statut = 0;
    waitpid(pid_, &statut, 0);
    pid_ = -1;
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
  }
  void tuer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(ordre_);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int ordre_ = -1;
  int reponses_ = -1;
  bool pret_ = false;
};

class OtherCopyTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    core::RepertoireDonnees = dir.path() + QDir::separator();
    core::db().exec(QStringLiteral("INSERT INTO \"Auteur\" (\"No_int_auteur\") VALUES (1), (2), (3)"));
    core::db().exec(QStringLiteral("DELETE FROM \"Auteur\" WHERE \"No_int_auteur\" = 2"));
    travailEnReseau(true);
  }
  void TearDown() override {
    core::RepertoireDonnees.clear();
    DbTest::TearDown();
  }

  QString base() const { return QFileInfo(dataPath(QStringLiteral("Lexora.mdb"))).absoluteFilePath(); }

  // "Work on network" ticked (the rollback journal) or not, stored and in force.
  void travailEnReseau(bool oui) {
    core::EcrireParametre(QStringLiteral("Réseau"), oui ? QStringLiteral("R") : QStringLiteral("M"));
    core::Reseau = oui ? QStringLiteral("R") : QStringLiteral("M");
    ASSERT_EQ(core::AdapterJournal(), oui ? Journal::Rollback : Journal::Wal);
  }

  // The file's bytes, with bytes 18-19 of its header (1 1: rollback journal, 2 2: WAL).
  QByteArray octets() const {
    QFile f(base());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QByteArray journal(const QByteArray& fichier) { return fichier.mid(18, 2); }

  // Unticks "Work on network" and presses OK on the settings screen.
  void decocherReseau() {
    auto* w = Screens::show<Lxrecons>();
    w->Reseau->setChecked(false);
    w->OK_Click();
  }

  QString refus(const QString& quoi) const {
    return QStringLiteral("The database ") + base() + QStringLiteral(" is open in another copy of the program: ") +
           quoi + QStringLiteral(" is not possible. Nothing was changed.");
  }
};

TEST_F(OtherCopyTest, AnIdleCopyInTheRollbackJournalStopsTheJournalChangeTheCompactionAndTheRepair) {
  for (const bool tuee : {false, true}) {
    SCOPED_TRACE(tuee ? "the other copy is killed" : "the other copy quits");
    dialogs.clear();
    QFile::remove(dataPath(kSauvegarde));
    AutreCopie autre(dir.path());
    ASSERT_TRUE(autre.prete());
    const QByteArray avant = octets();
    ASSERT_EQ(journal(avant), QByteArray("\x01\x01", 2));
    // It holds no SQLite lock: the engine alone would let this copy have the file.
    ASSERT_EQ(sqlite3_exec(core::db().handle(), "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);

    decocherReseau();
    EXPECT_FALSE(CompacterBase());
    EXPECT_FALSE(ReparerBase());

    EXPECT_EQ(dialogs.messages(), (QStringList{refus(QStringLiteral("changing the work on network")),
                                               refus(QStringLiteral("compaction")), refus(QStringLiteral("repair"))}));
    EXPECT_TRUE(Screens::isLoaded<Lxrecons>());
    EXPECT_EQ(core::Reseau, "R");
    EXPECT_EQ(octets(), avant);
    EXPECT_EQ(core::db().journal(), Journal::Rollback);
    for (const QString& reste : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
      EXPECT_FALSE(QFileInfo::exists(base() + reste)) << reste.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dataPath(kSauvegarde)));
    EXPECT_FALSE(QFileInfo::exists(dataPath(kCopieTravail)));
    EXPECT_EQ(core::BaseOuverte, "O");

    if (tuee) autre.tuer();
    else ASSERT_TRUE(autre.quitter());
    dialogs.clear();
    EXPECT_TRUE(CompacterBase());
    EXPECT_TRUE(ReparerBase());
    EXPECT_TRUE(QFileInfo::exists(dataPath(kSauvegarde)));
    Screens::get<Lxrecons>()->OK_Click();
    // The repair of the sound file says so; the journal change says nothing.
    EXPECT_EQ(dialogs.messages().size(), 1) << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(dialogs.lastMessage().endsWith(QStringLiteral(" is sound: nothing was changed.")));
    EXPECT_FALSE(Screens::isLoaded<Lxrecons>());
    EXPECT_EQ(journal(octets()), QByteArray("\x02\x02", 2));
    EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT group_concat(\"No_int_auteur\") FROM \"Auteur\"")).toString(),
              "1,3");
    travailEnReseau(true);
  }
}

// The box unticked at another desk takes effect at the next start that finds the file alone.
TEST_F(OtherCopyTest, AStartUpChangesTheJournalOnlyWhenNoOtherCopyIsOpen) {
  AutreCopie autre(dir.path());
  ASSERT_TRUE(autre.prete());
  core::EcrireParametre(QStringLiteral("Réseau"), QStringLiteral("M"));
  core::FermerBase();
  core::OuvrirBase();
  EXPECT_EQ(core::db().journal(), Journal::Rollback);
  EXPECT_EQ(journal(octets()), QByteArray("\x01\x01", 2));

  ASSERT_TRUE(autre.quitter());
  core::FermerBase();
  core::OuvrirBase();
  EXPECT_EQ(core::db().journal(), Journal::Wal);
}

// The lock file deleted by hand while a copy has the catalogue open, a copy started afterwards
// makes it again: the first copy, idle in the rollback journal, is still seen, so the journal
// change, the compaction and the repair refuse, and its next loan lands in the file.
TEST_F(OtherCopyTest, ALockFileDeletedByHandHidesNoCopy) {
  AutreCopie autre(dir.path());
  ASSERT_TRUE(autre.prete());
  ASSERT_TRUE(QFile::remove(platform::db::FichierPresence(base())));
  core::FermerBase();
  core::OuvrirBase();
  ASSERT_TRUE(QFileInfo::exists(platform::db::FichierPresence(base())));
  const QByteArray avant = octets();

  decocherReseau();
  EXPECT_FALSE(CompacterBase());
  EXPECT_FALSE(ReparerBase());

  EXPECT_EQ(dialogs.messages(), (QStringList{refus(QStringLiteral("changing the work on network")),
                                             refus(QStringLiteral("compaction")), refus(QStringLiteral("repair"))}));
  EXPECT_EQ(octets(), avant);
  EXPECT_FALSE(QFileInfo::exists(dataPath(kSauvegarde)));
  EXPECT_TRUE(autre.preter());
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT count(*) FROM \"Pret\" WHERE \"no_livre\" = 1")).toInt(), 1);
  EXPECT_TRUE(autre.quitter());
}

// Another user's lock file, which this user can only read (made 0644 by that user, against a
// catalogue every user may write), is no other copy: the journal change, the compaction and
// the repair go through. A catalogue this user cannot write cannot be held alone: said so,
// not blamed on another copy.
TEST_F(OtherCopyTest, ALockThisUserCannotTakeIsNotAnotherCopy) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "acting as another user needs root";
  }
  constexpr uid_t kAutreUtilisateur = 65534;
  const QString verrou = platform::db::FichierPresence(base());
  ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
  // Acts as the other user while it lives.
  struct EnTantQue {
    bool fait = seteuid(kAutreUtilisateur) == 0;
    ~EnTantQue() {
      if (fait && seteuid(0) != 0) std::abort();  // the tests that follow could not run
    }
  };
  {
    EnTantQue essai;
    ASSERT_TRUE(essai.fait);
    if (access(QFile::encodeName(dir.path()).constData(), W_OK | X_OK) != 0) {
      GTEST_SKIP() << "the temporary folder cannot be reached by another user";
    }
  }
  const auto verrouille = [this](const QString& quoi) {
    return QStringLiteral("The database ") + base() + QStringLiteral(" cannot be locked (") +
           QString::fromLocal8Bit(std::strerror(EACCES)) + QStringLiteral(": ") + base() + QStringLiteral("): ") + quoi +
           QStringLiteral(" is not possible. Nothing was changed.");
  };
  const struct {
    const char* quoi;
    mode_t droits;  // of the catalogue, root's
    bool seule;     // this user can hold it alone
  } cas[] = {{"catalogue writable by all", 0666, true}, {"catalogue writable by its owner only", 0644, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    Screens::unloadAll();
    core::FermerBase();
    core::OuvrirBase();
    travailEnReseau(true);
    core::FermerBase();
    ASSERT_EQ(chown(QFile::encodeName(base()).constData(), 0, 0), 0);
    ASSERT_EQ(chmod(QFile::encodeName(base()).constData(), c.droits), 0);
    ASSERT_EQ(chmod(QFile::encodeName(verrou).constData(), 0644), 0);
    dialogs.clear();
    bool compacte = false, reparee = false;
    {
      EnTantQue autre;
      ASSERT_TRUE(autre.fait);
      core::OuvrirBase();
      decocherReseau();
      compacte = CompacterBase();
      reparee = ReparerBase();
      core::FermerBase();
    }
    EXPECT_EQ(compacte, c.seule);
    EXPECT_EQ(reparee, c.seule);
    const QStringList attendus =
        c.seule ? QStringList{QStringLiteral("The database ") + base() + QStringLiteral(" is sound: nothing was changed.")}
                : QStringList{verrouille(QStringLiteral("changing the work on network")),
                              verrouille(QStringLiteral("compaction")), verrouille(QStringLiteral("repair"))};
    EXPECT_EQ(dialogs.messages(), attendus);
    EXPECT_EQ(journal(octets()), c.seule ? QByteArray("\x02\x02", 2) : QByteArray("\x01\x01", 2));
    EXPECT_EQ(QFileInfo::exists(dataPath(kSauvegarde)), c.seule);
    QFile::remove(dataPath(kSauvegarde));
  }
  core::OuvrirBase();
}

}  // namespace
