#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "fixture.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/presence.h"
#include "platform/db/transaction.h"
#include "platform/runtime_error.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_dialogs.h"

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
  QString nos() {
    return db->scalar("SELECT group_concat(\"No\") FROM (SELECT \"No\" FROM \"Matière\" ORDER BY rowid)").toString();
  }
  // Records the text of every statement the connection runs from now on.
  QStringList& tracer() {
    sqlite3_trace_v2(
        db->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* st, void*) {
          static_cast<QStringList*>(ctx)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(st))));
          return 0;
        },
        &trace);
    return trace;
  }
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  QStringList trace;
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

TEST(DbJournal, RollbackOnNetworkFileSystemsOrWhenTheUserSaysSo) {
  const struct {
    const char* what;
    std::uint32_t type;
    bool network;
  } cases[] = {
      {"NFS", 0x6969, true},          {"SMB", 0x517B, true},        {"CIFS", 0xFF534D42, true},
      {"SMB2", 0xFE534D42, true},     {"FUSE", 0x65735546, true},   {"9P", 0x01021997, true},
      {"AFS", 0x5346414F, true},      {"kAFS", 0x6B414653, true},   {"Ceph", 0x00C36400, true},
      {"ext4", 0xEF53, false},        {"tmpfs", 0x01021994, false}, {"XFS", 0x58465342, false},
      {"Btrfs", 0x9123683E, false},   {"overlay", 0x794C7630, false}, {"unknown", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(isNetworkFileSystem(c.type), c.network);
    EXPECT_EQ(journalFor(c.type, false), c.network ? Journal::Rollback : Journal::Wal);
    EXPECT_EQ(journalFor(c.type, true), Journal::Rollback);
  }
}

// The journal changes only when no other connection has the file; another copy's file keeps
// its journal, and the next open alone gives the one asked for.
TEST_F(DbLayer, JournalChangesOnlyWhenTheFileIsFree) {
  const QString path = dir.filePath("t.db");
  db.reset();
  const auto network = [](Database&) { return true; };
  ASSERT_NE(fileSystemType(path), 0u);
  ASSERT_FALSE(isNetworkFileSystem(fileSystemType(path)));
  {
    auto local = Database::open(path);
    EXPECT_EQ(local->journal(), Journal::Wal);
    auto remote = Database::open(path, network);  // another copy is there: WAL stays
    EXPECT_EQ(remote->journal(), Journal::Wal);
    EXPECT_EQ(local->useJournal(Journal::Rollback), Journal::Wal);
  }
  {
    auto remote = Database::open(path, network);
    EXPECT_EQ(remote->journal(), Journal::Rollback);
    EXPECT_FALSE(QFile::exists(path + "-wal"));
    remote->exec("INSERT INTO \"Matière\" (\"No\") VALUES (1)");
    // Inside a transaction the journal is left alone.
    Transaction tx(*remote);
    EXPECT_EQ(remote->useJournal(Journal::Wal), Journal::Rollback);
  }
  auto local = Database::open(path);
  EXPECT_EQ(local->journal(), Journal::Wal);
  EXPECT_EQ(local->scalar("SELECT count(*) FROM \"Matière\"").toInt(), 1);
}

// Bytes 18 and 19 of the file's header: 1 1 with the rollback journal, 2 2 with WAL.
QByteArray journalBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.read(20).mid(18) : QByteArray();
}

// An idle connection with the rollback journal holds no SQLite lock: only its presence
// tells the others it is there. Two connections of one process see each other's.
TEST_F(DbLayer, AnIdleConnectionInTheRollbackJournalKeepsTheJournalAsItIs) {
  const QString path = dir.filePath("t.db");
  db.reset();
  const auto network = [](Database&) { return true; };
  EXPECT_FALSE(AutreCopieOuverte(path));
  auto a = Database::open(path, network);
  ASSERT_EQ(a->journal(), Journal::Rollback);
  EXPECT_FALSE(AutreCopieOuverte(path));  // this copy's own presence does not count
  {
    auto b = Database::open(path, network);
    b->exec("INSERT INTO \"Matière\" (\"No\") VALUES (1)");
    EXPECT_TRUE(AutreCopieOuverte(path));
    // SQLite alone would let the journal change now.
    ASSERT_EQ(sqlite3_exec(a->handle(), "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(a->useJournal(Journal::Wal), Journal::Rollback);
    EXPECT_EQ(journalBytes(path), QByteArray("\x01\x01", 2));
    EXPECT_FALSE(QFile::exists(path + "-wal"));
    EXPECT_EQ(b->scalar("SELECT count(*) FROM \"Matière\"").toInt(), 1);
  }
  EXPECT_FALSE(AutreCopieOuverte(path));
  EXPECT_EQ(a->useJournal(Journal::Wal), Journal::Wal);
  EXPECT_EQ(journalBytes(path), QByteArray("\x02\x02", 2));
  a.reset();
  EXPECT_TRUE(QFile::exists(FichierPresence(path)));  // never removed
  EXPECT_EQ(QFileInfo(FichierPresence(path)).size(), 0);
}

// Over a network folder a file in the write-ahead journal that another copy works on (from
// the machine whose own disk holds it) is refused, not used: its index cannot be shared
// between machines. Once that copy has gone, the file opens in the rollback journal.
TEST_F(DbLayer, AWriteAheadFileAnotherCopyHoldsIsRefusedOverANetworkFolder) {
  const QString path = dir.filePath("t.db");
  db.reset();
  auto local = Database::open(path);
  ASSERT_EQ(local->journal(), Journal::Wal);
  fileSystemTypeForTests = 0x6969;  // NFS
  struct Remettre {
    ~Remettre() { fileSystemTypeForTests = 0; }
  } remettre;
  try {
    Database::open(path);
    ADD_FAILURE() << "the file was opened in the write-ahead journal over the network";
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.number(), platform::err::FileInUse);
  }
  EXPECT_EQ(journalBytes(path), QByteArray("\x02\x02", 2));
  EXPECT_EQ(local->scalar("SELECT count(*) FROM sqlite_schema").toInt() > 0, true);
  local.reset();
  auto distante = Database::open(path);
  EXPECT_EQ(distante->journal(), Journal::Rollback);
  EXPECT_EQ(journalBytes(path), QByteArray("\x01\x01", 2));
}

// While a connection holds the file alone (the compaction, the repair, a journal change),
// a new one cannot make its presence known and waits; it opens once the file is free.
TEST_F(DbLayer, AnOpenWaitsWhileAnotherConnectionHoldsTheFileAlone) {
  const QString path = dir.filePath("t.db");
  db.reset();
  auto seule = std::make_unique<Presence>(path, Presence::Mode::Exclusif, 0);
  EXPECT_EQ(errorOf([&] { Presence(path, Presence::Mode::Partage, 0); }), 3260);
  EXPECT_EQ(errorOf([&] { Presence(path, Presence::Mode::Exclusif, 0); }), 3260);
  std::atomic<bool> rendue = false;
  std::thread t([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    rendue = true;
    seule.reset();
  });
  auto d = Database::open(path);
  EXPECT_TRUE(rendue);
  t.join();
  // And a connection alone with the file holds it alone only for the time it asks.
  Presence p(path, Presence::Mode::Partage, 0);
  EXPECT_TRUE(p.autreCopie());
  d.reset();
  EXPECT_FALSE(p.autreCopie());
  EXPECT_TRUE(p.exclure());
  EXPECT_EQ(errorOf([&] { Presence(path, Presence::Mode::Partage, 0); }), 3260);
  p.partager();
  EXPECT_EQ(errorOf([&] { Presence(path, Presence::Mode::Partage, 0); }), 0);
}

// Whether some opening other than a new one of this process holds a lock on byte `octet` of
// `chemin` that an exclusive lock would meet.
bool verrouTenu(const QString& chemin, off_t octet) {
  const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC);
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = octet;
  l.l_len = 1;
  const bool tenu = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
  if (fd >= 0) ::close(fd);
  return tenu;
}

// The lock file deleted or replaced by hand while a connection is open: a connection opened
// afterwards locks the new file, and still sees the first through its lock on the database
// itself. The first one's next check finds its lock file gone and locks the new one too.
TEST_F(DbLayer, ALockFileDeletedOrReplacedByHandHidesNoConnection) {
  const QString path = dir.filePath("t.db");
  db.reset();
  const auto network = [](Database&) { return true; };
  for (const bool remplace : {false, true}) {
    SCOPED_TRACE(remplace ? "replaced" : "deleted");
    auto a = Database::open(path, network);
    ASSERT_TRUE(QFile::remove(FichierPresence(path)));
    if (remplace) {
      QFile f(FichierPresence(path));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
      auto b = Database::open(path, network);
      EXPECT_EQ(b->useJournal(Journal::Wal), Journal::Rollback);
      EXPECT_EQ(errorOf([&] { Presence(path, Presence::Mode::Exclusif, 0); }), 3260);
    }
    EXPECT_FALSE(verrouTenu(FichierPresence(path), 0));
    EXPECT_FALSE(AutreCopieOuverte(path));  // `a` alone, and its lock on the file there again
    EXPECT_TRUE(verrouTenu(FichierPresence(path), 0));
    EXPECT_EQ(errorOf([&] { Presence(path, Presence::Mode::Exclusif, 0); }), 3260);
    EXPECT_EQ(journalBytes(path), QByteArray("\x01\x01", 2));
  }
}

// The lock file has the database's access rights, whatever the umask of the copy that makes
// it; one this user made with other rights is given them at the next open.
TEST_F(DbLayer, TheLockFileTakesTheDatabasesRights) {
  const QString path = dir.filePath("t.db");
  const QByteArray verrou = QFile::encodeName(FichierPresence(path));
  db.reset();
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
  const mode_t umaskAvant = ::umask(022);
  for (const bool existant : {false, true}) {
    SCOPED_TRACE(existant ? "made before with other rights" : "made now");
    if (existant) ASSERT_EQ(::chmod(verrou.constData(), 0600), 0);
    else QFile::remove(FichierPresence(path));
    auto d = Database::open(path);
    struct stat st;
    ASSERT_EQ(::stat(verrou.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
  }
  ::umask(umaskAvant);
}

// A presence that ends while a connection of the same process holds the engine's lock on the
// file leaves that lock in place (closing a descriptor of the file would drop it): another
// process still finds the file locked.
TEST_F(DbLayer, APresenceEndingLeavesTheEnginesLocksInPlace) {
  const QString path = dir.filePath("t.db");
  db.reset();
  auto a = Database::open(path, [](Database&) { return true; });
  a->exec("BEGIN EXCLUSIVE");
  EXPECT_EQ(errorOf([&] { Presence(path, Presence::Mode::Exclusif, 0); }), 3260);
  { Presence p(path, Presence::Mode::Partage, 0); }
  std::fflush(nullptr);
  const pid_t enfant = fork();
  if (enfant == 0) {
    // The engine's shared bytes start at 2^30 + 2: held exclusively by the transaction.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    struct flock l {};
    l.l_type = F_RDLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 0x40000002;
    l.l_len = 1;
    _exit(fd >= 0 && ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type == F_WRLCK ? 0 : 1);
  }
  int statut = -1;
  ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  a->exec("COMMIT");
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

TEST_F(DbLayer, ReadGuardSeesOneStateAndGivesWaySoWritesDecideOnFreshRows) {
  add(1, "un");
  auto autre = Database::open(dir.filePath("t.db"));
  const QString compte = "SELECT count(*) FROM \"Matière\"";
  {
    ReadTransaction lecture(*db);
    EXPECT_EQ(db->scalar(compte).toInt(), 1);
    autre->exec("INSERT INTO \"Matière\" (\"No\") VALUES (2)");
    EXPECT_EQ(db->scalar(compte).toInt(), 1) << "one action reads one state of the file";
    {
      ReadTransaction imbrique(*db);
      EXPECT_EQ(db->scalar(compte).toInt(), 1);
    }
    EXPECT_EQ(db->scalar(compte).toInt(), 1) << "an inner guard does not end the outer one";
    {
      // A write begun under the guard decides on the rows as they are now.
      Transaction t(*db);
      EXPECT_EQ(db->scalar(compte).toInt(), 2);
      add(3, "trois");
      t.commit();
    }
    EXPECT_EQ(autre->scalar(compte).toInt(), 3);
    // A lone write commits at once; the reads after it see it.
    db->exec("INSERT INTO \"Matière\" (\"No\") VALUES (4)");
    EXPECT_EQ(autre->scalar(compte).toInt(), 4);
    EXPECT_EQ(db->scalar(compte).toInt(), 4);
    autre->exec("INSERT INTO \"Matière\" (\"No\") VALUES (5)");
    EXPECT_EQ(db->scalar(compte).toInt(), 4);
  }
  EXPECT_EQ(db->scalar(compte).toInt(), 5) << "the read transaction ends with the guard";
  EXPECT_TRUE(sqlite3_get_autocommit(db->handle()));
}

// Another copy of the file, in the rollback journal, that gives up at once on a lock held
// here instead of waiting for it.
std::unique_ptr<Database> autreCopie(const QString& path, Journal journal) {
  auto autre = Database::open(path, [journal](Database&) { return journal == Journal::Rollback; });
  sqlite3_busy_timeout(autre->handle(), 0);
  return autre;
}

// With the rollback journal a read holds a shared lock that keeps every other copy from
// committing. Before a dialog waits, the read guard's transaction ends, and after the answer
// the guard reads in a new one. A statement stepped and not reset keeps its lock: the
// scripted dialogs say so.
TEST_F(DbLayer, ADialogEndsTheReadSoAnotherCopyCommitsWhileItWaits) {
  add(1, "un");
  ASSERT_EQ(db->useJournal(Journal::Rollback), Journal::Rollback);
  auto autre = autreCopie(dir.filePath("t.db"), Journal::Rollback);
  const QString compte = "SELECT count(*) FROM \"Matière\"";
  auto ecrire = [&] { return errorOf([&] { autre->exec("INSERT INTO \"Matière\" (\"No\") VALUES (9)"); }); };
  platform::ui::ScriptedDialogs dialogs;
  QStringList plaintes;
  dialogs.onUnexpected = [&](const QString& w) { plaintes << w; };
  platform::ui::setDialogs(&dialogs);
  {
    ReadTransaction lecture(*db);
    EXPECT_EQ(db->scalar(compte).toInt(), 1);
    EXPECT_EQ(ecrire(), platform::err::Locked) << "the read holds its lock";
    dialogs.answer(platform::ui::Answer::Yes);
    platform::ui::dialogs().message("Continuer ?", platform::ui::Icon::Question, platform::ui::Buttons::YesNo);
    EXPECT_EQ(ecrire(), 0) << "the other copy commits while the question waits";
    EXPECT_EQ(db->scalar(compte).toInt(), 2) << "after the answer the guard reads the file anew";
    EXPECT_EQ(ecrire(), platform::err::Locked) << "in a transaction of its own";
    // A modal screen waits for the user as a dialog does.
    struct Fenetre : QWidget {};
    int ecrit = -1;
    platform::ui::Screens::setModalDriver([&](QWidget*) { ecrit = ecrire(); });
    platform::ui::Screens::showModal<Fenetre>();
    platform::ui::Screens::setModalDriver({});
    platform::ui::Screens::unload<Fenetre>();
    EXPECT_EQ(ecrit, 0) << "the other copy commits while the modal screen is open";
  }
  EXPECT_EQ(plaintes, QStringList());
  {
    StatementUse q(*db, "SELECT \"No\" FROM \"Matière\" ORDER BY \"No\"");
    ASSERT_TRUE(q.step());
    platform::ui::dialogs().message("Erreur");
    ASSERT_EQ(plaintes.size(), 1);
    EXPECT_TRUE(plaintes[0].startsWith("message \"Erreur\" shown while the database is held")) << plaintes[0].toStdString();
    EXPECT_TRUE(plaintes[0].contains("a statement not reset: SELECT \"No\" FROM")) << plaintes[0].toStdString();
    EXPECT_EQ(ecrire(), platform::err::Locked);
  }
  EXPECT_EQ(ecrire(), 0);
  platform::ui::setDialogs(nullptr);
}

// A long run that only reads calls betweenPieces between its pieces: with the rollback
// journal a read that has lasted a piece's time ends there, so a waiting write gets through;
// with WAL the run keeps reading one state of the file.
TEST_F(DbLayer, ALongReadEndsBetweenPiecesOnlyWithTheRollbackJournal) {
  const QString compte = "SELECT count(*) FROM \"Matière\"";
  for (const Journal journal : {Journal::Rollback, Journal::Wal}) {
    SCOPED_TRACE(journal == Journal::Wal ? "WAL" : "rollback journal");
    ASSERT_EQ(db->useJournal(journal), journal);
    auto autre = autreCopie(dir.filePath("t.db"), journal);
    auto ecrire = [&] { return errorOf([&] { autre->exec("INSERT INTO \"Matière\" (\"No\") VALUES (9)"); }); };
    const int avant = db->scalar(compte).toInt();
    ReadTransaction lecture(*db);
    EXPECT_EQ(db->scalar(compte).toInt(), avant);
    db->betweenPieces();  // a piece shorter than kPiece goes on
    EXPECT_EQ(ecrire(), journal == Journal::Rollback ? platform::err::Locked : 0);
    std::this_thread::sleep_for(Database::kPiece + std::chrono::milliseconds(50));
    db->betweenPieces();
    EXPECT_EQ(ecrire(), 0);
    EXPECT_EQ(db->scalar(compte).toInt(), journal == Journal::Rollback ? avant + 1 : avant);
  }
}

TEST_F(DbLayer, ReadGuardInsideAWriteTransactionDoesNothing) {
  {
    Transaction t(*db);
    add(1, "un");
    {
      ReadTransaction lecture(*db);
      EXPECT_EQ(db->scalar("SELECT count(*) FROM \"Matière\"").toInt(), 1);
    }
    add(2, "deux");
    t.commit();
  }
  EXPECT_EQ(nos(), "1,2");
  EXPECT_TRUE(sqlite3_get_autocommit(db->handle()));
}

TEST_F(DbLayer, NestedGuardRollsBackAloneWhileTheOuterCommits) {
  {
    Transaction outer(*db);
    {
      Transaction before(*db);  // opened before the outer transaction wrote anything
      add(1, "gone");
    }
    add(2, "kept");
    {
      Transaction step(*db);
      add(3, "gone");
      {
        Transaction inner(*db);
        add(4, "gone too");
        inner.commit();
      }
    }
    {
      Transaction reader(*db);  // writes nothing, undoes nothing
      EXPECT_EQ(db->select("Matière").count(), 1);
    }
    {
      Transaction step(*db);
      add(5, "kept");
      step.commit();
    }
    outer.commit();
  }
  EXPECT_EQ(nos(), "2,5");
  EXPECT_EQ(db->transactionDepth(), 0);
}

TEST_F(DbLayer, NestedGuardTakesItsSavepointOnlyBeforeAWrite) {
  Transaction outer(*db);
  QStringList& t = tracer();
  {
    Transaction reader(*db);
    db->select("Matière").count();
    reader.commit();
  }
  {
    Transaction reader(*db);
    db->select("Matière").count();
  }
  EXPECT_FALSE(t.join('\n').contains("SAVEPOINT")) << t.join('\n').toStdString();
  {
    Transaction writer(*db);
    Transaction inner(*db);
    add(1, "x");
    add(2, "y");
    inner.commit();
    writer.commit();
  }
  EXPECT_EQ(t.filter("SAVEPOINT").size(), 2);  // one per guard open at the write, none at the second
  EXPECT_EQ(t.filter("RELEASE").size(), 2);
  t.clear();
  // Adding a row through an empty result reads nothing: the insert is the one statement.
  Recordset r = db->forAdding("Matière");
  r.addNew();
  r.setField("No", 3);
  r.update();
  EXPECT_EQ(t.size(), 1);
  EXPECT_TRUE(t.value(0).startsWith("INSERT")) << t.value(0).toStdString();
  outer.commit();
}

// A batch kept whole: the guards inside it write without savepoints and the whole commits;
// one of them given up (an error caught half-way) makes the batch refuse to commit, so its
// half-written part never stays.
TEST_F(DbLayer, AGuardKeptWholeTakesNoSavepointsAndRefusesToCommitAPartGivenUp) {
  tracer();
  {
    Transaction lot(*db);
    lot.keepWhole();
    for (int i = 1; i <= 2; ++i) {
      Transaction t(*db);
      Transaction interieure(*db);
      add(i, "x");
      interieure.commit();
      t.commit();
    }
    lot.commit();
  }
  EXPECT_TRUE(trace.filter("SAVEPOINT").isEmpty()) << trace.join('\n').toStdString();
  EXPECT_EQ(nos(), "1,2");
  {
    Transaction lot(*db);
    lot.keepWhole();
    add(3, "y");
    try {
      Transaction t(*db);
      add(4, "z");
      throw std::runtime_error("half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_THROW(lot.commit(), std::logic_error);
  }
  EXPECT_EQ(nos(), "1,2") << "nothing of the batch stays";
  // The next transaction takes its savepoints again.
  trace.clear();
  {
    Transaction t(*db);
    Transaction interieure(*db);
    add(5, "w");
    interieure.commit();
    t.commit();
  }
  EXPECT_EQ(trace.filter("SAVEPOINT").size(), 1);
  EXPECT_EQ(nos(), "1,2,5");
  sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
}

// A row added through a result made for adding stays its current row. Where the table stores
// exactly the values written, they are kept without reading the row back; where it may store
// something else (a default, the rowid in its alias, a numeric column), the row is read back.
// Either way the values are those a fresh read gives, types and Null included.
TEST_F(DbLayer, AnAddedRowIsTheStoredRowWithoutReadingItBackWhereTheTableAllows) {
  struct Cas {
    const char* table;
    const char* creation;
    bool gardee;
  } cas[] = {
      {"Garde", "(\"No\" INTEGER, \"T\" TEXT(10), \"R\" REAL, \"Q\" DATETEXT, \"P\" SMALLINT, \"Vide\" TEXT)", true},
      {"Defaut", "(\"No\" INTEGER, \"T\" TEXT(10), \"R\" REAL, \"Q\" DATETEXT, \"P\" SMALLINT, \"Vide\" TEXT DEFAULT 'x')",
       false},
      {"Alias", "(\"No\" INTEGER, \"T\" TEXT(10), \"R\" REAL, \"Q\" DATETEXT, \"P\" SMALLINT, \"Vide\" INTEGER PRIMARY KEY)",
       false},
      {"Numerique", "(\"No\" INTEGER, \"T\" TEXT(10), \"R\" NUMERIC, \"Q\" DATETEXT, \"P\" SMALLINT, \"Vide\" TEXT)", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.table);
    db->exec(QStringLiteral("CREATE TABLE \"%1\" %2").arg(c.table, c.creation));
    Recordset r = db->forAdding(c.table);
    r.addNew();
    r.setField("No", "12");
    r.setField("T", QString("a") + QChar(0xD800) + "b");  // a lone surrogate is stored as U+FFFD
    r.setField("R", 3.0);
    r.setField("Q", QDate(2026, 3, 14));
    r.setField("P", 7);  // and "Vide" left unset
    r.update();
    tracer().clear();
    Recordset lu = db->query(QStringLiteral("SELECT * FROM \"%1\"").arg(c.table));
    lu.moveFirst();
    trace.clear();
    for (int i = 0; i < lu.fieldCount(); ++i) {
      SCOPED_TRACE(lu.fieldName(i).toStdString());
      const QVariant v = r.field(lu.fieldName(i)), attendu = lu.field(i);
      EXPECT_EQ(v.isNull(), attendu.isNull());
      EXPECT_EQ(v.typeId(), attendu.typeId());
      EXPECT_EQ(v.toString(), attendu.toString());
    }
    EXPECT_EQ(trace.isEmpty(), c.gardee) << trace.join('\n').toStdString();
    sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
  }
}

TEST_F(DbLayer, ShapesBindFromTheirTypesAndCheckTheColumns) {
  static const Shape ajout = Shape::insert("Matière", {"No", "Mat", "Petit"});
  static const Shape lecture = Shape::select("Matière", {"No", "Mat"}, {"Mat"}, "rowid");
  // Texts leave as UTF-8, whatever their characters: accents, a surrogate pair, an empty text.
  const QStringList textes{"Œuvre “€”", QString::fromUtf8("\xF0\x9D\x84\x9E clef"), "", "a"};
  for (int i = 0; i < textes.size(); ++i) Statement(*db, ajout).bind(1, i).bind(2, textes[i]).bind(3, 7).run();
  for (int i = 0; i < textes.size(); ++i) {
    Statement q(*db, lecture);
    ASSERT_TRUE(q.bind(1, textes[i]).step()) << i;
    EXPECT_EQ(q.text(1), textes[i]);
    EXPECT_FALSE(q.isNull(1)) << "an empty text is not Null";
  }
  struct Cas {
    std::function<void(Statement&)> bind;
    int error;
  };
  const Cas cas[] = {{[](Statement& q) { q.bind(2, QString(11, 'x')); }, 3163},
                     {[](Statement& q) { q.bind(3, 40000); }, 6},
                     {[](Statement& q) { q.bind(3, QVariant("abc")); }, 13}};
  for (const Cas& c : cas) {
    EXPECT_EQ(errorOf([&] {
                Statement q(*db, ajout);
                c.bind(q);
              }),
              c.error);
  }
  // The same shape used again while it is being stepped gets a statement of its own.
  static const Shape tous = Shape::select("Matière", {"No"}, {}, "rowid");
  Statement q1(*db, tous);
  ASSERT_TRUE(q1.step());
  {
    Statement q2(*db, tous);
    int n = 0;
    while (q2.step()) ++n;
    EXPECT_EQ(n, 4);
  }
  EXPECT_TRUE(q1.step());
  EXPECT_EQ(q1.integer(0), 1);
}

}  // namespace

// Stored dates are read by hand in their usual form; every text must give what Qt's parser
// gives, in a zone with clock changes too (a skipped hour, a repeated one).
TEST(DbDates, ReadAsQtsParserReadsThem) {
  const auto parser = [](const QString& s) {
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime(QDate::fromString(s.left(10), Qt::ISODate), QTime(0, 0));
    return dt;
  };
  const QByteArray ancien = qgetenv("TZ");
  const bool avait = qEnvironmentVariableIsSet("TZ");
  for (const char* zone : {"UTC", "Europe/Paris"}) {
    qputenv("TZ", zone);
    tzset();
    for (const char* texte : {"2026-03-01 10:00:00", "2026-03-01", "2024-02-29 23:59:59", "2026-02-30 10:00:00",
                              "2026-03-01 25:00:00", "2026-03-01 10:60:00", "2026-03-01 23:59:60", "0000-01-01",
                              "2026-03-01T10:00:00", "2026-03-01 10:00", " 2026-03-01", "2026-3-1", "26-03-01",
                              "2026-03-01 10:00:00 ", "2026/03/01", "", "abcdefghij", "2026-03-29 02:30:00",
                              "2026-03-29 03:00:00", "2026-10-25 02:30:00", "2026-03-29"}) {
      const QString s = QString::fromLatin1(texte);
      const QDateTime attendu = parser(s), lu = dateTimeValue(QVariant(s));
      EXPECT_EQ(lu.isValid(), attendu.isValid()) << zone << " " << texte;
      EXPECT_EQ(lu, attendu) << zone << " " << texte;
      EXPECT_EQ(lu.toString(Qt::ISODate), attendu.toString(Qt::ISODate)) << zone << " " << texte;
    }
  }
  if (avait) qputenv("TZ", ancien);
  else qunsetenv("TZ");
  tzset();
  EXPECT_FALSE(dateTimeValue(QVariant()).isValid());
}
