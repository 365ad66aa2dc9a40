#pragma once
// Which copies of the program have a catalogue open. With the rollback journal an idle copy
// holds no SQLite lock, so nothing in the database file can tell that it is there. Each copy
// therefore holds a shared lock on one byte of a small file beside the database, from the
// moment it opens the catalogue until it closes it or ends (the system drops the lock of a
// killed process). Another copy is present when an exclusive lock on that byte cannot be
// had; whoever must have the file to itself (the journal change, the compaction, the
// repair) holds the byte exclusively meanwhile, and a copy that starts then waits for it.
//
// The locks are open-file-description locks: they belong to one opening of the file, not to
// the process, so two openings in one process see each other, and closing some other
// descriptor of the file drops nothing. The Linux NFS client passes them on to the server as
// ordinary byte-range locks, so copies on other machines see them too.

#include <QString>

namespace platform::db {

// The lock file of the database `cheminBase`: its name followed by ".lock". It holds no data;
// it is made when missing and never removed, since a copy may be about to lock it.
QString FichierPresence(const QString& cheminBase);

class Presence {
 public:
  enum class Mode { Partage, Exclusif };
  // Takes the lock in `mode`, trying again for up to `attenteMs` while another copy holds it
  // in a way that excludes this one. Raises 3260 when it could not be had in time, and 3051
  // when the lock file cannot be opened or locked at all.
  Presence(const QString& cheminBase, Mode mode, int attenteMs);
  ~Presence();
  Presence(const Presence&) = delete;
  Presence& operator=(const Presence&) = delete;

  Mode mode() const { return mode_; }
  // This lock made exclusive at once, or false (and still shared) when another copy holds it.
  bool exclure();
  // Back to shared.
  void partager();
  // Whether another copy holds the lock now, without waiting: the lock cannot be made
  // exclusive. The lock is shared afterwards.
  bool autreCopie();
  // For an open that refuses its file: the lock file goes again when this lock made it and
  // no one else holds it, so that nothing is left beside a file that is not a catalogue.
  void retirer();

 private:
  QString chemin_;
  int fd_ = -1;
  bool creee_ = false;  // the lock file was made by this lock
  Mode mode_;
  bool inscrite_ = false;  // counted as this copy's own presence (see AutreCopieOuverte)
};

// Whether a copy of the program other than this one has the database `cheminBase` open, on
// this machine or another; answered at once. This copy's own presence (the first one it took
// on that file, when it holds one) does not count. A lock file that cannot be tested counts as
// another copy: nothing is then done that needs the file alone.
bool AutreCopieOuverte(const QString& cheminBase);

}  // namespace platform::db
