#pragma once
// Which copies of the program have a catalogue open. With the rollback journal an idle copy
// holds no SQLite lock, so nothing SQLite does can tell that it is there. Each copy therefore
// holds a shared lock from the moment it opens the catalogue until it closes it or ends (the
// system drops the lock of a killed process), on two bytes:
//  - one byte of a small file beside the database, which outlives the database file when a
//    compaction or a repair puts a new file in its place, so that a copy starting meanwhile
//    waits for it;
//  - one byte of the database file itself, in the page SQLite keeps for its own locks and
//    never reads or writes, past the bytes SQLite locks: no one deletes the database under a
//    running copy, so this one holds even when the file beside it was deleted by hand.
// Another copy is present when an exclusive lock on either byte cannot be had; whoever must
// have the file to itself (the journal change, the compaction, the repair) holds both
// exclusively meanwhile, and a copy that starts then waits for them.
//
// The locks are open-file-description locks: they belong to one opening of the file, not to
// the process, so two openings in one process see each other, and closing some other
// descriptor of the file drops nothing. The Linux NFS client passes them on to the server as
// ordinary byte-range locks, so copies on other machines see them too. SQLite's own locks on
// the database file are process locks, which go when the process closes any descriptor of
// the file: a descriptor opened here on the database is closed only once no presence of this
// process is on that file any more (they are made before and ended after their connection).

#include <QString>
#include <sys/types.h>

#include "platform/runtime_error.h"

namespace platform::db {

// The lock file of the database `cheminBase`: its name followed by ".lock". It holds no data;
// it is made when missing, with the database's access rights, and never removed, since a copy
// may be about to lock it.
QString FichierPresence(const QString& cheminBase);

// A presence that cannot be made known at all: a file that cannot be opened or locked for a
// reason other than another copy's lock (rights, a lock service missing on a network
// folder). Error 3051, the reason as its text and the file as its subject.
class VerrouImpossible : public RuntimeError {
 public:
  VerrouImpossible(const QString& raison, const QString& fichier) : RuntimeError(err::CannotOpenFile, raison, fichier) {}
};

class Presence {
 public:
  enum class Mode { Partage, Exclusif };
  // Takes the lock in `mode`, trying again for up to `attenteMs` while another copy holds it
  // in a way that excludes this one. Raises 3260 when it could not be had in time, and
  // VerrouImpossible when it cannot be taken at all.
  Presence(const QString& cheminBase, Mode mode, int attenteMs);
  ~Presence();
  Presence(const Presence&) = delete;
  Presence& operator=(const Presence&) = delete;

  // This lock made exclusive at once, or false (and still shared) when another copy holds
  // it; VerrouImpossible when it cannot be made exclusive at all (the database cannot be
  // written by this user). A lock file deleted or replaced by hand since this lock was taken
  // is first locked again where the path now names it.
  bool exclure();
  // Back to shared.
  void partager();
  // Whether another copy holds the lock now, without waiting: the lock cannot be made
  // exclusive. The lock is shared afterwards. VerrouImpossible as exclure().
  bool autreCopie();
  // For an open that refuses its file: the lock file goes again when this lock made it and
  // no one else holds it, so that nothing is left beside a file that is not a catalogue.
  void retirer();

 private:
  enum class Issue;
  Issue prendre();
  Issue prendreFichier();
  Issue prendreBase();
  void lacher();
  void suivreFichier();
  [[noreturn]] void impossible(int erreur, const QString& fichier);

  QString cheminBase_;
  QString chemin_;  // the lock file
  int fd_ = -1;     // the lock file
  bool fichierEnEcriture_ = true;  // opened for writing: it can be locked exclusively
  int ecritureRefusee_ = 0;         // why it could not be opened for writing
  int fdBase_ = -1;                 // the database file; -1 when there is none
  bool baseEnEcriture_ = true;
  int ecritureBaseRefusee_ = 0;
  dev_t devBase_ = 0;
  ino_t inoBase_ = 0;
  bool creee_ = false;  // the lock file was made by this lock
  Mode mode_;
  bool inscrite_ = false;  // counted as this copy's own presence (see AutreCopieOuverte)
};

// Whether a copy of the program other than this one has the database `cheminBase` open, on
// this machine or another; answered at once. This copy's own presence (the first one it took
// on that file, when it holds one) does not count. A lock that cannot be tested counts as
// another copy: nothing is then done that needs the file alone.
bool AutreCopieOuverte(const QString& cheminBase);

}  // namespace platform::db
