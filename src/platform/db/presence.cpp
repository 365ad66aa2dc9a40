#include "platform/db/presence.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/runtime_error.h"

namespace platform::db {

namespace {

// The byte every copy locks. The file holds nothing: a lock past its end is a lock all the same.
constexpr off_t kOctet = 0;

enum class Issue { Obtenu, Conflit, Echec };

Issue poser(int fd, short type) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = kOctet;
  l.l_len = 1;
  l.l_pid = 0;  // required of open-file-description locks
  if (::fcntl(fd, F_OFD_SETLK, &l) == 0) return Issue::Obtenu;
  // EBADF: an exclusive lock asked on a file opened for reading only. Being alone cannot be
  // shown then, which counts as another copy being there.
  if (errno == EAGAIN || errno == EACCES || errno == EBADF) return Issue::Conflit;
  return Issue::Echec;
}

// This process's presences, oldest first, with the lock file they hold. The program uses
// them from one thread; a test may end one from another while an open waits for it.
struct Inscrite {
  Presence* presence;
  dev_t dev;
  ino_t ino;
};
std::vector<Inscrite>& inscrites() {
  static std::vector<Inscrite> v;
  return v;
}
std::mutex& verrouInscrites() {
  static std::mutex m;
  return m;
}

[[noreturn]] void echec(const QString& chemin, int e) {
  throw RuntimeError(err::CannotOpenFile, QString::fromLocal8Bit(std::strerror(e)), chemin);
}

}  // namespace

QString FichierPresence(const QString& cheminBase) { return cheminBase + QStringLiteral(".lock"); }

Presence::Presence(const QString& cheminBase, Mode mode, int attenteMs)
    : chemin_(FichierPresence(cheminBase)), mode_(mode) {
  const QString& chemin = chemin_;
  const QByteArray nom = QFile::encodeName(chemin);
  fd_ = ::open(nom.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ >= 0) {
    creee_ = true;
    // Whoever may write the database must be able to lock this file exclusively: it takes
    // the database's access rights, whatever the umask of the copy that made it.
    struct stat base;
    if (::stat(QFile::encodeName(cheminBase).constData(), &base) == 0) ::fchmod(fd_, base.st_mode & 0666);
  } else if (errno == EEXIST) {
    fd_ = ::open(nom.constData(), O_RDWR | O_CLOEXEC);
    // Made by a user whose rights this one lacks: a shared lock needs reading only.
    if (fd_ < 0 && errno == EACCES) fd_ = ::open(nom.constData(), O_RDONLY | O_CLOEXEC);
  }
  if (fd_ < 0) echec(chemin, errno);

  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(attenteMs);
  for (;;) {
    const Issue r = poser(fd_, mode == Mode::Exclusif ? F_WRLCK : F_RDLCK);
    if (r == Issue::Obtenu) break;
    const int e = errno;
    if (r == Issue::Echec || std::chrono::steady_clock::now() >= fin) {
      ::close(fd_);
      fd_ = -1;
      if (r == Issue::Echec) echec(chemin, e);
      throw RuntimeError(err::Locked, QStringLiteral("The database is in use by another copy of the program"),
                         cheminBase);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  struct stat st;
  if (::fstat(fd_, &st) == 0) {
    const std::lock_guard<std::mutex> garde(verrouInscrites());
    inscrites().push_back({this, st.st_dev, st.st_ino});
    inscrite_ = true;
  }
}

Presence::~Presence() {
  if (inscrite_) {
    const std::lock_guard<std::mutex> garde(verrouInscrites());
    auto& v = inscrites();
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it->presence == this) {
        v.erase(it);
        break;
      }
  }
  // Closing the file's last descriptor of this opening drops the lock.
  if (fd_ >= 0) ::close(fd_);
}

bool Presence::exclure() {
  if (mode_ == Mode::Exclusif) return true;
  if (poser(fd_, F_WRLCK) != Issue::Obtenu) return false;
  mode_ = Mode::Exclusif;
  return true;
}

void Presence::partager() {
  if (mode_ == Mode::Partage) return;
  // From exclusive to shared in one step: no other copy can come in between.
  poser(fd_, F_RDLCK);
  mode_ = Mode::Partage;
}

bool Presence::autreCopie() {
  if (mode_ == Mode::Exclusif) return false;
  if (!exclure()) return true;
  partager();
  return false;
}

void Presence::retirer() {
  // Removed only while held alone: no one else has it locked, and one who opened it
  // meanwhile waits, then meets the same refused file.
  if (creee_ && exclure()) ::unlink(QFile::encodeName(chemin_).constData());
}

bool AutreCopieOuverte(const QString& cheminBase) {
  struct stat st;
  if (::stat(QFile::encodeName(FichierPresence(cheminBase)).constData(), &st) == 0) {
    Presence* propre = nullptr;
    {
      const std::lock_guard<std::mutex> garde(verrouInscrites());
      for (const Inscrite& i : inscrites())
        if (i.dev == st.st_dev && i.ino == st.st_ino) {
          propre = i.presence;
          break;
        }
    }
    if (propre) return propre->autreCopie();
  }
  try {
    Presence essai(cheminBase, Presence::Mode::Exclusif, 0);
    return false;
  } catch (const RuntimeError&) {
    return true;
  }
}

}  // namespace platform::db
