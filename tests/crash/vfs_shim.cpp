// A file layer between SQLite and the system's, in the child of the crash trials only: it
// counts the writes, truncations and syncs of every file SQLite opens (the database and its
// journal), and stops the process right after a chosen one, for the parent to kill it
// there. What is on disk changes only at these calls (and at the free-text file moves
// between them), so a kill after the n-th call, for a random n, reaches every state a kill
// at any moment can leave, and the same n always leaves the same one.

#include <signal.h>
#include <sqlite3.h>

#include "crash_trials.h"

namespace crashtrials {
namespace {

sqlite3_vfs* systeme = nullptr;
sqlite3_vfs couche;
long long comptees = 0, arret = 0;

struct Fichier {
  sqlite3_file base;
  sqlite3_file* reel;  // the system's file, allocated right after this one
};

sqlite3_file* reel(sqlite3_file* f) { return reinterpret_cast<Fichier*>(f)->reel; }

int compter(int rc) {
  if (++comptees == arret) raise(SIGSTOP);
  return rc;
}

int fermer(sqlite3_file* f) { return reel(f)->pMethods->xClose(reel(f)); }
int lire(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return reel(f)->pMethods->xRead(reel(f), b, n, o); }
int ecrire(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  return compter(reel(f)->pMethods->xWrite(reel(f), b, n, o));
}
int tronquer(sqlite3_file* f, sqlite3_int64 n) { return compter(reel(f)->pMethods->xTruncate(reel(f), n)); }
int synchroniser(sqlite3_file* f, int flags) { return compter(reel(f)->pMethods->xSync(reel(f), flags)); }
int taille(sqlite3_file* f, sqlite3_int64* n) { return reel(f)->pMethods->xFileSize(reel(f), n); }
int verrouiller(sqlite3_file* f, int n) { return reel(f)->pMethods->xLock(reel(f), n); }
int deverrouiller(sqlite3_file* f, int n) { return reel(f)->pMethods->xUnlock(reel(f), n); }
int reserve(sqlite3_file* f, int* r) { return reel(f)->pMethods->xCheckReservedLock(reel(f), r); }
int controle(sqlite3_file* f, int op, void* a) { return reel(f)->pMethods->xFileControl(reel(f), op, a); }
int secteur(sqlite3_file* f) { return reel(f)->pMethods->xSectorSize(reel(f)); }
int caracteristiques(sqlite3_file* f) { return reel(f)->pMethods->xDeviceCharacteristics(reel(f)); }
int shmMap(sqlite3_file* f, int i, int n, int e, void volatile** p) {
  return reel(f)->pMethods->xShmMap(reel(f), i, n, e, p);
}
int shmLock(sqlite3_file* f, int o, int n, int fl) { return reel(f)->pMethods->xShmLock(reel(f), o, n, fl); }
void shmBarrier(sqlite3_file* f) { reel(f)->pMethods->xShmBarrier(reel(f)); }
int shmUnmap(sqlite3_file* f, int d) { return reel(f)->pMethods->xShmUnmap(reel(f), d); }
int fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return reel(f)->pMethods->xFetch(reel(f), o, n, p); }
int unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return reel(f)->pMethods->xUnfetch(reel(f), o, p); }

const sqlite3_io_methods kMethodes = {3,       fermer,   lire,    ecrire,   tronquer,         synchroniser,
                                      taille,  verrouiller, deverrouiller, reserve, controle, secteur,
                                      caracteristiques, shmMap, shmLock, shmBarrier, shmUnmap, fetch, unfetch};

int ouvrir(sqlite3_vfs*, const char* nom, sqlite3_file* f, int flags, int* sortie) {
  Fichier* p = reinterpret_cast<Fichier*>(f);
  p->reel = reinterpret_cast<sqlite3_file*>(p + 1);
  const int rc = systeme->xOpen(systeme, nom, p->reel, flags, sortie);
  // The system's layer leaves no methods on a file it could not open: nothing to close.
  p->base.pMethods = p->reel->pMethods ? &kMethodes : nullptr;
  return rc;
}

}  // namespace

void InstallerCoucheFichiers() {
  if (systeme) return;
  systeme = sqlite3_vfs_find(nullptr);
  couche = *systeme;
  couche.zName = "crashtrials";
  couche.szOsFile = int(sizeof(Fichier)) + systeme->szOsFile;
  couche.xOpen = ouvrir;
  sqlite3_vfs_register(&couche, 1);
}

void ArreterApresEcritures(long long n) {
  comptees = 0;
  arret = n;
}

}  // namespace crashtrials
