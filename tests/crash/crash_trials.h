#pragma once
// Crash trials: a child process saves, modifies and files documents, lends, returns and
// reserves them, registers and deletes members and runs the batches through the program's
// own routines on a small generated catalogue, the test kills it with SIGKILL at a random
// moment, and checks what a fresh connection finds in the database and the data directory.
// A second trial runs two such desks on one data directory at once, and a third one desk that
// only reads (VieLecteur) beside one that lends.
//
// Both halves are tables: a later workload (imports, say) is one more entry of kCharges, a
// later rule one more entry of kVerifications.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

namespace benchsupport {
class Alea;
class Generateur;
}  // namespace benchsupport

namespace platform::db {
class Database;
}

namespace crashtrials {

// Size of the generated catalogue the trials start from.
inline constexpr int kDocumentsModele = 300;
// Seed of that catalogue and of the headings the workloads draw: always the same.
inline constexpr std::uint64_t kGraineCatalogue = 20260314;

// ---- Child side

// What a workload has to hand: the seeded draws of this child, headings drawn from the
// catalogue's own pools, and a number that makes every bar code it types unique.
struct Contexte {
  benchsupport::Alea& alea;
  benchsupport::Generateur& generateur;
  int essai;           // trial number, from 1
  long long operation; // operations started by this child, from 1
  // The planted fault named by LEXORA_CRASH_FAUTE, empty when none (see workloads.cpp).
  QString faute;
};

// One workload: runs one operation to its end. Returns false, with the reason in `erreur`,
// when the program refused or failed it: the child then stops and the trial fails.
struct Charge {
  const char* nom;
  int poids;  // relative share of the operations
  bool (*executer)(Contexte& c, QString& erreur);
};
std::span<const Charge> Charges();

// The child's whole life: opens the catalogue of `dossier` as the program does, then runs
// workloads drawn by weight until it is killed. Before each operation it writes the
// workload's index ('a' + i) on `fdEtat`, after it a '.'; a first 'P' says it is ready.
// With `arret` > 0 it stops itself (SIGSTOP) right after its arret-th write, truncation or
// sync of a database file counted from then on. Returns only on a failure, with the exit
// code.
int VieEnfant(const QString& dossier, int essai, int fdEtat, long long arret);
// A desk of the two-desk trial: lends, returns, reserves and cancels a few documents shared
// with the other desk (`poste` 1 or 2) until it is killed, reporting as VieEnfant does.
int VieGuichetPartage(const QString& dossier, int poste, int fdEtat);
// The other desk of the rollback-journal trials: at each byte read on `fdReponse` it runs
// one operation, then writes '.' on `fdEtat`. `sorte` "question" is a search whose not-found
// message waits for the next byte (saying 'Q' when it is shown); "impression" prints the
// title list of the whole catalogue on a slow printer. Reports as VieEnfant does.
int VieLecteur(const QString& dossier, const QString& sorte, int fdEtat, int fdReponse);

// The file layer of vfs_shim.cpp: made SQLite's default before the database is opened, it
// counts the calls that change a file, and stops the process after the n-th counted from
// ArreterApresEcritures (0: never).
void InstallerCoucheFichiers();
void ArreterApresEcritures(long long n);

// ---- Parent side

// What the checks look at: the database, opened as a fresh connection, and the data
// directory with the names of its files.
struct Etat {
  platform::db::Database& db;
  QString dossier;
  QStringList fichiers;
};

// One rule: appends what breaks it to `ecarts` (one line each).
struct Verification {
  const char* nom;
  void (*verifier)(const Etat& e, QStringList& ecarts);
};
std::span<const Verification> Verifications();

// Every rule on `e`; each line is prefixed with the rule's name.
QStringList Verifier(const Etat& e);

}  // namespace crashtrials
