// Crash trials: a child process saves, modifies, duplicates and files documents, works the
// lending desk and runs the batches in a loop (workloads.cpp) on a copy of a generated
// catalogue; the test kills it with SIGKILL at a random moment, copies the database files
// as the killed process left them, opens the copy as a fresh connection and checks every
// rule of checks.cpp. The next child goes on with
// the same files, so it also opens a database whose last writer was killed. The series runs
// in WAL, then with the rollback journal ("Work on network" ticked); so do the two-desk
// trials, and a third trial has one desk hold a read (a question left open, a long print run)
// while the other lends.
//
// The moment is drawn from the seed: by default the child's n-th write, truncation or sync
// of a database file (vfs_shim.cpp stops it there and the test kills it), which reaches
// every state a kill can leave on disk and makes a series exactly reproducible; with
// LEXORA_CRASH_MODE=temps, a delay after the child is ready, as an outside kill would come.
// What a child does depends on its trial number alone, and what is checked never changes.
//
// CTest runs a short series. A longer one, or the replay of a failure, runs by hand:
//   LEXORA_CRASH_KILLS=500 LEXORA_CRASH_DEUX_POSTES_S=60 build/tests/crash/crash_tests
//   LEXORA_CRASH_SEED=<the seed printed by the failing run> build/tests/crash/crash_tests
// LEXORA_CRASH_ECRITURES_MAX (default 400, about seven operations) and
// LEXORA_CRASH_DELAI_MAX_MS (default 400) bound the moment. A replay by delay kills after
// the same delays, but the machine's speed moves each kill by an operation or so.
// LEXORA_CRASH_FAUTE plants a fault in the child (see workloads.cpp) to show that the
// trials catch it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <span>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "circulation/member_records.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/settings.h"
#include "core/statistics.h"
#include "crash_trials.h"
#include "fixture.h"
#include "generator.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace crashtrials {
namespace {

constexpr char kOptionEnfant[] = "--crash-child";
constexpr char kOptionGuichet[] = "--crash-desk";
constexpr char kOptionLecteur[] = "--crash-reader";
// Members of the catalogue every series starts from.
constexpr int kAdherentsModele = 40;
const QString kBase = QStringLiteral("Lexora.mdb");

long long entierEnv(const char* nom, long long defaut) {
  bool ok = false;
  const long long v = qEnvironmentVariable(nom).toLongLong(&ok);
  return ok ? v : defaut;
}

// The catalogue every series starts from: the generated documents, each filed under its
// headings and counted in the holdings, as a save does.
void creerModele(const QString& dossier) {
  testsupport::makeDatabase(QDir(dossier).filePath(kBase));
  const QString avant = QDir::currentPath();
  QDir::setCurrent(dossier);
  core::Langue = QStringLiteral("3");
  core::OuvrirBase();
  core::CreerParametres();
  core::LireParametres();
  benchsupport::Generateur g(kDocumentsModele, kGraineCatalogue);
  {
    platform::db::Transaction t(core::db());
    for (int i = 0; i < kDocumentsModele; ++i) {
      core::NoLivreCourant = benchsupport::EnregistrerDocument(g.suivant());
      core::LireFicheLivre();
      core::MajStatFonds(QStringLiteral("C"));
    }
    for (int i = 1; i <= kAdherentsModele; ++i) {
      circulation::FicheAdherent f;
      f.type = i % 3 == 0 ? QStringLiteral("J") : QStringLiteral("A");
      f.codeBarre = QStringLiteral("9%1").arg(i, 4, 10, QLatin1Char('0'));
      f.nom = g.auteur().section(QLatin1Char(','), 0, 0).left(50);
      f.prenom = QStringLiteral("Prenom %1").arg(i);
      circulation::CreerAdherent(f);
    }
    t.commit();
  }
  core::FermerBase();
  QDir::setCurrent(avant);
}

// The database files as they are (the journal and its index included), copied to `vers`.
void copierBase(const QString& de, const QString& vers) {
  QDir(vers).removeRecursively();
  QDir().mkpath(vers);
  for (const QString& suffixe : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
    const QString source = QDir(de).filePath(kBase + suffixe);
    if (!QFile::exists(source)) continue;
    ASSERT_TRUE(QFile::copy(source, QDir(vers).filePath(kBase + suffixe))) << source.toStdString();
  }
}

// The two journals the desks may work with: WAL on a local disk, the rollback journal when
// "Work on network" is ticked.
const platform::db::Journal kJournaux[] = {platform::db::Journal::Wal, platform::db::Journal::Rollback};
const char* nomJournal(platform::db::Journal j) { return j == platform::db::Journal::Wal ? "WAL" : "rollback journal"; }

// Gives the catalogue of `dossier` the journal `j`, as the settings screen does: the box
// "Work on network" ticked for the rollback journal.
void choisirJournal(const QString& dossier, platform::db::Journal j) {
  using platform::db::Journal;
  auto db = platform::db::Database::open(QDir(dossier).filePath(kBase),
                                         [j](platform::db::Database&) { return j == Journal::Rollback; });
  db->exec(QStringLiteral("UPDATE \"Paramètres\" SET \"Réseau\" = ?"),
           {j == Journal::Rollback ? QStringLiteral("R") : QStringLiteral("M")});
  ASSERT_EQ(db->journal(), j);
}

// Every rule on the database of `copie` through a new connection, and on the files of the
// data directory `donnees`.
QStringList verifierCopie(const QString& copie, const QString& donnees) {
  try {
    auto db = platform::db::Database::open(QDir(copie).filePath(kBase));
    const Etat e{*db, donnees, QDir(donnees).entryList(QDir::Files)};
    return Verifier(e);
  } catch (const std::exception& ex) {
    return {QStringLiteral("the database cannot be read: ") + QString::fromUtf8(ex.what())};
  }
}

struct Sortie {
  bool pret = false;  // the child said it was ready
  int statut = 0;     // as waitpid gives it, once it is gone
  QByteArray etat;    // what the child wrote: 'P', then per operation its letter and '.'
};

// When a child dies, counted from the moment it is ready: after its n-th write, truncation
// or sync of a database file (n > 0), or after a delay.
struct Moment {
  long long ecritures = 0;
  std::chrono::microseconds delai{0};
  QString texte() const {
    return ecritures > 0 ? QStringLiteral("killed after file write %1").arg(ecritures)
                         : QStringLiteral("killed %1 ms after start-up").arg(double(delai.count()) / 1000.0, 0, 'f', 1);
  }
};

// Starts the child of trial `essai` on `dossier`, lets it run up to moment `m`, and kills it.
Sortie lancerEtTuer(const QString& dossier, int essai, const Moment& m) {
  Sortie sortie;
  int tube[2];
  if (pipe(tube) != 0) return sortie;
  fcntl(tube[0], F_SETFD, FD_CLOEXEC);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
    close(tube[0]);
    const QByteArray d = QFile::encodeName(dossier), e = QByteArray::number(essai), fd = QByteArray::number(tube[1]),
                     n = QByteArray::number(m.ecritures);
    char* args[] = {const_cast<char*>("crash_tests"), const_cast<char*>(kOptionEnfant), const_cast<char*>(d.constData()),
                    const_cast<char*>(e.constData()),  const_cast<char*>(fd.constData()),  const_cast<char*>(n.constData()),
                    nullptr};
    execv("/proc/self/exe", args);
    _exit(127);
  }
  close(tube[1]);
  // Start-up (Qt, the database, the sanitizers) is not what the trials are about: the
  // count starts when the child is ready.
  pollfd p{tube[0], POLLIN, 0};
  char c = 0;
  sortie.pret = poll(&p, 1, 60000) == 1 && read(tube[0], &c, 1) == 1 && c == 'P';
  bool parti = false;  // gone on its own before the kill
  if (sortie.pret) {
    sortie.etat += c;
    if (m.ecritures > 0) {
      // The child stops itself at its moment; a child that never stops is killed anyway.
      const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(120);
      int st = 0;
      for (;;) {
        const pid_t r = waitpid(pid, &st, WUNTRACED | WNOHANG);
        if (r == pid && !WIFSTOPPED(st)) {
          parti = true;
          sortie.statut = st;
        }
        if (r == pid || std::chrono::steady_clock::now() > fin) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    } else {
      std::this_thread::sleep_for(m.delai);
    }
  }
  if (!parti) {
    kill(pid, SIGKILL);
    waitpid(pid, &sortie.statut, 0);
  }
  char tampon[4096];
  for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;) sortie.etat.append(tampon, int(n));
  close(tube[0]);
  return sortie;
}

// Where the child was when it died: "between operations" or the workload it was running.
QString moment(const QByteArray& etat) {
  if (etat.isEmpty() || etat.back() == '.' || etat.back() == 'P') return QStringLiteral("between operations");
  const int i = etat.back() - 'a';
  if (i < 0 || i >= int(Charges().size())) return QStringLiteral("?");
  return QStringLiteral("during %1").arg(QString::fromUtf8(Charges()[std::size_t(i)].nom));
}

// The generated catalogue, made once per run of this program.
const QString& modele() {
  static QTemporaryDir dossier;
  static const QString chemin = [] {
    creerModele(dossier.path());
    return dossier.path();
  }();
  return chemin;
}

// The rows of a loan and a reservation, as the desk writes them, for the rules' fixtures.
constexpr const char* kPret10 = "UPDATE Livre SET dispo = '2', Emprunteur = 2 WHERE No_int_livre = 10";
constexpr const char* kPretLigne10 = "INSERT INTO Pret (no_livre, No_adher) VALUES (10, 2)";
// Only a file without the rule of one loan per document takes a second loan row.
constexpr const char* kSansRegle = "DROP INDEX ux_Pret_no_livre";
constexpr const char* kCompte2 = "UPDATE adher SET NbDocEmprunt = 1 WHERE no_int_adher = 2";
constexpr const char* kStatTotale =
    "INSERT INTO statistiques (\"année\", mois, support, Fonds, genre_dewey, Nb_Livre) VALUES ('TTTT', '00', 'L', 'A', 'TTT', 1)";
constexpr const char* kFile11 = "UPDATE Livre SET dispo = '3', NbreResa = 1, AdhResa1 = 2 WHERE No_int_livre = 11";
constexpr const char* kResa11 = "INSERT INTO reservation (no_livre, No_adher) VALUES (11, 2)";

// Each rule reports the fault it is there for, and only it: a fixture broken in one way.
TEST(CrashRules, EachRuleCatchesTheFaultItIsFor) {
  struct Cas {
    const char* regle;
    std::vector<const char*> sql;  // run on a copy of the catalogue
    const char* fichier;           // created in its data directory, when not null
    const char* contenu = "{\\rtf1 Texte}";
  };
  const Cas cas[] = {
      {"document links",
       {"DELETE FROM cllau WHERE rowid = (SELECT MIN(rowid) FROM cllau WHERE no_livre = 1)"}, nullptr},
      {"document links", {"DELETE FROM cllti WHERE Adrliv = 2 AND codetit = ' '"}, nullptr},
      {"document links", {"INSERT INTO cllti (titre, auteur, codetit, NoStit, Adrliv) SELECT titre, auteur, codetit, "
                          "NoStit, Adrliv FROM cllti WHERE Adrliv = 3 AND codetit = ' '"},
       nullptr},
      {"links named by their document",
       {"INSERT INTO clled (No_editeur, no_livre) SELECT No_int_editeur, 4 FROM Editeur WHERE editeur NOT IN "
        "(SELECT editeur FROM Livre WHERE No_int_livre = 4 UNION SELECT Editeur2 FROM Livre WHERE No_int_livre = 4) "
        "LIMIT 1"},
       nullptr},
      {"rows of missing documents or headings",
       {"INSERT INTO cllma (no_mat, no_livre) SELECT MIN(No_int_mat), 99999 FROM \"Matière\""}, nullptr},
      {"rows of missing documents or headings", {"INSERT INTO cllor (origine, no_livre) VALUES ('D', 99999)"}, nullptr},
      {"rows of missing documents or headings", {"INSERT INTO clled (No_editeur, no_livre) VALUES (90001, 5)"}, nullptr},
      {"settings counters", {"UPDATE \"Paramètres\" SET no_auteur = no_auteur - 1"}, nullptr},
      {"settings counters", {"UPDATE \"Paramètres\" SET live = 0"}, nullptr},
      {"holdings counts", {"UPDATE stat_fonds SET nb_livre_adulte = nb_livre_adulte + 1"}, nullptr},
      {"holdings counts", {"UPDATE Livre SET Section = 'J' WHERE No_int_livre = 6"}, nullptr},
      {"free texts", {}, "LX009999.RTF"},
      {"free texts", {}, "LX000008.RTF", "{\\rtf1 Tex"},  // cut short
      {nullptr, {}, "LX000000.RTF"},  // the text of a document being created
      {nullptr, {}, "LX000007.RTF"},
      // Class codes of digits, filed in the one form the filing keeps.
      {nullptr,
       {"DELETE FROM cllcg WHERE no_livre IN (8, 9)", "UPDATE Livre SET codegenre = '1' WHERE No_int_livre = 8",
        "UPDATE Livre SET codegenre = '2' WHERE No_int_livre = 9", "INSERT OR IGNORE INTO Genre (codegenre) VALUES ('1'), ('2')",
        "INSERT INTO cllcg (codegenre, no_livre) VALUES ('1', 8), ('2', 9)"},
       nullptr},
      // ---- The desk. Member 2 has document 10 out and heads the queue of document 11.
      {nullptr, {kPret10, kPretLigne10, kCompte2, kStatTotale, kFile11, kResa11}, nullptr},
      {"current loans", {kPret10, kPretLigne10, kCompte2, kStatTotale, "INSERT INTO Pret (no_livre, No_adher) VALUES (99999, 2)"},
       nullptr},
      {"current loans", {kPret10, kCompte2, kStatTotale}, nullptr},  // out without its loan row
      {"current loans", {kSansRegle, kPret10, kPretLigne10, kPretLigne10, kCompte2, kStatTotale}, nullptr},
      {"current loans", {kPret10, kPretLigne10, kStatTotale}, nullptr},  // the member's count
      {"current loans", {kPret10, kPretLigne10, kCompte2}, nullptr},     // the all-time statistics
      {"current loans",
       {kPret10, "UPDATE Livre SET Emprunteur = 3 WHERE No_int_livre = 10", kPretLigne10, kCompte2, kStatTotale},
       nullptr},
      {"reservation queues", {kFile11}, nullptr},
      {"reservation queues", {kResa11}, nullptr},
      {"reservation queues", {kFile11, kResa11, "INSERT INTO reservation (no_livre, No_adher) VALUES (99999, 2)"}, nullptr},
  };
  QTemporaryDir racine;
  int n = 0;
  for (const Cas& c : cas) {
    const QString dossier = racine.filePath(QString::number(++n));
    SCOPED_TRACE(n);
    copierBase(modele(), dossier);
    {
      auto db = platform::db::Database::open(QDir(dossier).filePath(kBase));
      for (const char* sql : c.sql) db->exec(QString::fromUtf8(sql));
    }
    if (c.fichier) {
      QFile f(QDir(dossier).filePath(QString::fromLatin1(c.fichier)));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.contenu);
    }
    const QStringList ecarts = verifierCopie(dossier, dossier);
    if (!c.regle) {
      EXPECT_EQ(ecarts, QStringList());
      continue;
    }
    EXPECT_FALSE(ecarts.isEmpty());
    for (const QString& l : ecarts) EXPECT_TRUE(l.startsWith(QString::fromUtf8(c.regle) + QLatin1Char(':'))) << l.toStdString();
  }
}

TEST(CrashTrials, EveryRuleHoldsAfterAKillAtAnyMoment) {
  const int tues = int(entierEnv("LEXORA_CRASH_KILLS", 30));
  const std::uint64_t graine = std::uint64_t(entierEnv("LEXORA_CRASH_SEED", std::random_device{}()));
  const bool parTemps = qEnvironmentVariable("LEXORA_CRASH_MODE") == QLatin1String("temps");
  const long long delaiMax = std::max(1LL, entierEnv("LEXORA_CRASH_DELAI_MAX_MS", 400)) * 1000;
  const long long ecrituresMax = std::max(1LL, entierEnv("LEXORA_CRASH_ECRITURES_MAX", 400));
  std::printf("crash trials: seed %llu, %d kills %s (replay with LEXORA_CRASH_SEED=%llu)\n",
              (unsigned long long)graine, tues, parTemps ? "after a delay" : "after a file write",
              (unsigned long long)graine);
  if (!qEnvironmentVariableIsEmpty("LEXORA_CRASH_FAUTE"))
    std::printf("planted fault: %s\n", qPrintable(qEnvironmentVariable("LEXORA_CRASH_FAUTE")));

  QTemporaryDir racine;
  ASSERT_TRUE(racine.isValid());
  const QString travail = racine.filePath(QStringLiteral("travail"));
  const QString verif = racine.filePath(QStringLiteral("verif"));
  // The rules hold before any kill, or the trials would say nothing.
  ASSERT_EQ(verifierCopie(modele(), modele()), QStringList());

  benchsupport::Alea alea(graine);
  for (const platform::db::Journal journal : kJournaux) {
    SCOPED_TRACE(nomJournal(journal));
    copierBase(modele(), travail);
    choisirJournal(travail, journal);
    int operations = 0, pendant = 0;
    for (int essai = 1; essai <= tues; ++essai) {
      Moment m;
      if (parTemps) m.delai = std::chrono::microseconds(alea.suivant() % std::uint64_t(delaiMax));
      else m.ecritures = 1 + (long long)(alea.suivant() % std::uint64_t(ecrituresMax));
      const Sortie sortie = lancerEtTuer(travail, essai, m);
      const QString ou = QStringLiteral("trial %1 of seed %2, %3").arg(essai).arg(graine).arg(m.texte());
      ASSERT_TRUE(sortie.pret) << ou.toStdString() << ": the child never got ready";
      ASSERT_TRUE(WIFSIGNALED(sortie.statut) && WTERMSIG(sortie.statut) == SIGKILL)
          << ou.toStdString() << ": the child stopped on its own (status " << sortie.statut
          << "); its reason is printed above";
      const int faites = int(sortie.etat.count('.'));
      operations += faites;
      if (moment(sortie.etat) != QLatin1String("between operations")) ++pendant;
      std::printf("trial %d, %s: %s, %d operations done, %s\n", essai, nomJournal(journal), qPrintable(m.texte()),
                  faites, qPrintable(moment(sortie.etat)));

      copierBase(travail, verif);
      const QStringList ecarts = verifierCopie(verif, travail);
      ASSERT_TRUE(ecarts.isEmpty()) << ou.toStdString() << ", " << faites << " operations done, "
                                    << moment(sortie.etat).toStdString() << ":\n"
                                    << ecarts.join(QLatin1Char('\n')).toStdString();
    }
    std::printf("crash trials, %s: %d kills, %d of them during an operation, %d operations completed\n",
                nomJournal(journal), tues, pendant, operations);
  }
}

// A desk of the two-desk trial, started on `dossier`; its pipe says when it is ready and
// counts its operations.
struct Guichet {
  pid_t pid = -1;
  int tube = -1;
  QByteArray etat;
  int statut = 0;
};

Guichet lancerGuichet(const QString& dossier, int poste) {
  Guichet g;
  int tube[2];
  if (pipe(tube) != 0) return g;
  fcntl(tube[0], F_SETFD, FD_CLOEXEC);
  std::fflush(nullptr);
  g.pid = fork();
  if (g.pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(tube[0]);
    const QByteArray d = QFile::encodeName(dossier), p = QByteArray::number(poste), fd = QByteArray::number(tube[1]);
    char* args[] = {const_cast<char*>("crash_tests"), const_cast<char*>(kOptionGuichet), const_cast<char*>(d.constData()),
                    const_cast<char*>(p.constData()), const_cast<char*>(fd.constData()), nullptr};
    execv("/proc/self/exe", args);
    _exit(127);
  }
  close(tube[1]);
  g.tube = tube[0];
  return g;
}

// Reads what the desk wrote so far; with `attendre`, waits up to a minute for its first byte.
void lire(Guichet& g, bool attendre) {
  pollfd p{g.tube, POLLIN, 0};
  char tampon[4096];
  while (poll(&p, 1, attendre && g.etat.isEmpty() ? 60000 : 0) == 1) {
    const ssize_t n = read(g.tube, tampon, sizeof tampon);
    if (n <= 0) break;
    g.etat.append(tampon, int(n));
  }
}

// Kills the desks still running and reads what they wrote last.
void arreter(std::span<Guichet> postes) {
  for (Guichet& g : postes) {
    if (g.pid > 0) {
      kill(g.pid, SIGKILL);
      waitpid(g.pid, &g.statut, 0);
    }
    lire(g, false);
    close(g.tube);
  }
}

// Two copies of the program on one data directory lend, return, reserve and cancel the same
// few documents for the same few members at once, each deciding on what it reads inside its
// own write transaction; then both are killed, and every rule holds, in either journal. CTest
// runs them a few seconds; LEXORA_CRASH_DEUX_POSTES_S=60 runs them a minute.
TEST(CrashTrials, TwoDesksOnOneDirectoryKeepEveryRule) {
  const int secondes = int(std::max(1LL, entierEnv("LEXORA_CRASH_DEUX_POSTES_S", 4)));
  QTemporaryDir racine;
  ASSERT_TRUE(racine.isValid());
  const QString travail = racine.filePath(QStringLiteral("travail"));
  const QString verif = racine.filePath(QStringLiteral("verif"));
  for (const platform::db::Journal journal : kJournaux) {
    SCOPED_TRACE(nomJournal(journal));
    copierBase(modele(), travail);
    choisirJournal(travail, journal);
    Guichet postes[] = {lancerGuichet(travail, 1), lancerGuichet(travail, 2)};
    for (Guichet& g : postes) {
      ASSERT_GT(g.pid, 0);
      lire(g, true);
      ASSERT_TRUE(g.etat.startsWith('P')) << "a desk never got ready";
    }
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(secondes);
    bool partis = false;
    while (std::chrono::steady_clock::now() < fin && !partis) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      for (Guichet& g : postes) {
        lire(g, false);
        if (waitpid(g.pid, &g.statut, WNOHANG) == g.pid) {
          partis = true;
          g.pid = -1;
        }
      }
    }
    arreter(postes);
    for (const Guichet& g : postes)
      ASSERT_TRUE(WIFSIGNALED(g.statut) && WTERMSIG(g.statut) == SIGKILL)
          << "a desk stopped on its own (status " << g.statut << "); its reason is printed above";
    const int a = int(postes[0].etat.count('.')), b = int(postes[1].etat.count('.'));
    std::printf("two desks, %s: %d and %d operations in %d s\n", nomJournal(journal), a, b, secondes);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    copierBase(travail, verif);
    const QStringList ecarts = verifierCopie(verif, travail);
    EXPECT_TRUE(ecarts.isEmpty()) << ecarts.join(QLatin1Char('\n')).toStdString();
  }
}

// The other desk of the trial below, started on `dossier` doing `sorte`; the test answers
// its questions on `reponse`.
struct Lecteur : Guichet {
  int reponse = -1;
};

Lecteur lancerLecteur(const QString& dossier, const char* sorte) {
  Lecteur g;
  int tube[2], retour[2];
  if (pipe(tube) != 0) return g;
  if (pipe(retour) != 0) return g;
  fcntl(tube[0], F_SETFD, FD_CLOEXEC);
  fcntl(retour[1], F_SETFD, FD_CLOEXEC);
  std::fflush(nullptr);
  g.pid = fork();
  if (g.pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const QByteArray d = QFile::encodeName(dossier), e = QByteArray::number(tube[1]), r = QByteArray::number(retour[0]);
    char* args[] = {const_cast<char*>("crash_tests"), const_cast<char*>(kOptionLecteur), const_cast<char*>(d.constData()),
                    const_cast<char*>(sorte), const_cast<char*>(e.constData()), const_cast<char*>(r.constData()),
                    nullptr};
    execv("/proc/self/exe", args);
    _exit(127);
  }
  close(tube[1]);
  close(retour[0]);
  g.tube = tube[0];
  g.reponse = retour[1];
  return g;
}

// With the rollback journal ("Work on network" ticked) a read holds a lock that stops every
// other copy's commit. One desk leaves the word-in-title search's not-found message open, or
// prints the title list of the whole catalogue on a slow printer, while the other desk lends,
// returns and reserves: every one of its operations commits (an operation that waited out
// the lock would fail, and that desk would stop on its own), and every rule holds afterwards.
// Each hold lasts longer than a desk waits for a lock.
TEST(CrashTrials, ADeskLendsWhileTheOtherHoldsAQuestionOpenOrPrintsTheCatalogue) {
  using Horloge = std::chrono::steady_clock;
  constexpr auto kAttenteVerrou = std::chrono::seconds(5);  // the desks' busy timeout
  QTemporaryDir racine;
  ASSERT_TRUE(racine.isValid());
  const QString travail = racine.filePath(QStringLiteral("travail"));
  const QString verif = racine.filePath(QStringLiteral("verif"));
  for (const char* sorte : {"question", "impression"}) {
    SCOPED_TRACE(sorte);
    const bool question = std::strcmp(sorte, "question") == 0;
    copierBase(modele(), travail);
    choisirJournal(travail, platform::db::Journal::Rollback);
    Lecteur lecteur = lancerLecteur(travail, sorte);
    ASSERT_GT(lecteur.pid, 0);
    lire(lecteur, true);
    ASSERT_TRUE(lecteur.etat.startsWith('P')) << "the reading desk never got ready";
    Guichet guichet[] = {lancerGuichet(travail, 1)};
    lire(guichet[0], true);
    ASSERT_TRUE(guichet[0].etat.startsWith('P')) << "the lending desk never got ready";
    // The hold begins: the search that shows its question, or the print run.
    ASSERT_EQ(write(lecteur.reponse, "G", 1), 1);
    const auto tenue = Horloge::now();
    // The lending desk's operations, timed at the parent as they end, while the question
    // stays open or the print run goes on for longer than a desk waits for a lock. (Read in
    // one piece, the run would hold its read all that time.)
    std::vector<Horloge::time_point> fins;
    Horloge::time_point finTenue{};
    bool parti = false;
    while (!parti && Horloge::now() < tenue + std::chrono::seconds(90)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const qsizetype avant = guichet[0].etat.count('.');
      lire(guichet[0], false);
      for (qsizetype k = avant; k < guichet[0].etat.count('.'); ++k) fins.push_back(Horloge::now());
      lire(lecteur, false);
      if (waitpid(guichet[0].pid, &guichet[0].statut, WNOHANG) == guichet[0].pid) {
        parti = true;
        guichet[0].pid = -1;
      }
      if (waitpid(lecteur.pid, &lecteur.statut, WNOHANG) == lecteur.pid) {
        parti = true;
        lecteur.pid = -1;
      }
      if (Horloge::now() > tenue + kAttenteVerrou + std::chrono::seconds(3)) {
        finTenue = Horloge::now();
        break;
      }
    }
    const qsizetype pendant = std::count_if(fins.begin(), fins.end(), [&](auto t) { return t <= finTenue; });
    double ecartMax = 0;
    for (std::size_t k = 1; k < fins.size(); ++k)
      ecartMax = std::max(ecartMax, std::chrono::duration<double>(fins[k] - fins[k - 1]).count());
    const double duree = std::chrono::duration<double>((parti ? Horloge::now() : finTenue) - tenue).count();
    std::printf("rollback journal, %s held %.1f s: %lld desk operations meanwhile, longest %.2f s between two\n",
                question ? "a question" : "a print run", duree, (long long)pendant, ecartMax);
    // Both are killed, the question still open.
    Guichet* tous[] = {&guichet[0], &lecteur};
    for (Guichet* g : tous) arreter(std::span<Guichet>(g, 1));
    close(lecteur.reponse);
    for (const Guichet* g : tous)
      ASSERT_TRUE(WIFSIGNALED(g->statut) && WTERMSIG(g->statut) == SIGKILL)
          << "a desk stopped on its own (status " << g->statut << "); its reason is printed above";
    ASSERT_NE(finTenue, Horloge::time_point{});
    // What the other desk did all that time: the question open, or one print run still going
    // (an error in it would have shown a message: 'Q').
    EXPECT_EQ(lecteur.etat, question ? "PQ" : "P");
    EXPECT_GT(pendant, 0) << "no operation of the lending desk ended while the other desk held its read";
    copierBase(travail, verif);
    const QStringList ecarts = verifierCopie(verif, travail);
    EXPECT_TRUE(ecarts.isEmpty()) << ecarts.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace
}  // namespace crashtrials

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], crashtrials::kOptionEnfant) == 0)
    return crashtrials::VieEnfant(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                  std::atoll(argv[5]));
  if (argc == 6 && std::strcmp(argv[1], crashtrials::kOptionLecteur) == 0)
    return crashtrials::VieLecteur(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]),
                                   std::atoi(argv[5]));
  if (argc == 5 && std::strcmp(argv[1], crashtrials::kOptionGuichet) == 0)
    return crashtrials::VieGuichetPartage(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
