#include "platform/db/presence.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::db {

enum class Presence::Issue { Obtenu, Conflit, Deplace };

namespace {

// The byte every copy locks in the lock file. The file holds nothing: a lock past its end is
// a lock all the same.
constexpr off_t kOctetFichier = 0;
// The byte every copy locks in the database. SQLite never reads or writes the page that holds
// byte 2^30, and locks the first 512 bytes of it; the byte after them lies in that page for
// every page size from 1,024 up (the catalogue's is 4,096). A byte no data is ever in matters
// on the network folders whose locks keep others from reading what they cover.
constexpr off_t kOctetBase = 0x40000000 + 512;

// 0 when the lock is set, else why not.
int poser(int fd, short type, off_t octet) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = octet;
  l.l_len = 1;
  l.l_pid = 0;  // required of open-file-description locks
  return ::fcntl(fd, F_OFD_SETLK, &l) == 0 ? 0 : errno;
}

bool conflit(int e) { return e == EAGAIN || e == EACCES; }

// Whether another opening holds a lock on `octet` that an exclusive one would meet: asked
// of a file opened for reading only, which cannot take that lock itself. -1 with errno set
// when the system cannot tell.
int tenuParUnAutre(int fd, off_t octet) {
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = octet;
  l.l_len = 1;
  l.l_pid = 0;
  if (::fcntl(fd, F_OFD_GETLK, &l) != 0) return -1;
  return l.l_type != F_UNLCK;
}

bool refusEcriture(int e) { return e == EACCES || e == EPERM || e == EROFS; }

// Whether `fd` is the file the path names now.
bool memeFichier(int fd, const QByteArray& nom) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::stat(nom.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The lock file takes the database's access rights, whatever the umask of the copy that made
// it: whoever may write the database must be able to lock it exclusively. One found with
// other rights is given them by its owner.
void donnerDroits(int fd, const QString& cheminBase) {
  struct stat base, propre;
  if (::stat(QFile::encodeName(cheminBase).constData(), &base) != 0 || ::fstat(fd, &propre) != 0) return;
  const mode_t voulu = base.st_mode & 0666;
  if ((propre.st_mode & 07777) != voulu && propre.st_uid == ::geteuid()) ::fchmod(fd, voulu);
}

// This process's presences, oldest first, with the files they hold. The program uses them
// from one thread; a test may end one from another while an open waits for it.
struct Inscrite {
  Presence* presence;
  dev_t dev, devBase;
  ino_t ino, inoBase;
};
std::vector<Inscrite>& inscrites() {
  static std::vector<Inscrite> v;
  return v;
}
std::mutex& verrou() {
  static std::mutex m;
  return m;
}

// The descriptors this process holds on database files, by file. A presence's descriptor is
// kept open, unlocked, when it ends while another presence of the process is on the file, and
// serves the next one: closing it would drop SQLite's locks on the file. The process is part
// of the key: a child made by fork() inherits the list but not the right to these openings.
struct DescripteurBase {
  int fd;
  bool ecriture;
  int refus;  // why it could not be opened for writing
};
struct FichierBase {
  pid_t pid;
  dev_t dev;
  ino_t ino;
  int presences;
  std::vector<DescripteurBase> libres;
};
std::vector<FichierBase>& fichiersBase() {
  static std::vector<FichierBase> v;
  return v;
}

FichierBase* fichierBase(pid_t pid, dev_t dev, ino_t ino) {
  for (FichierBase& f : fichiersBase())
    if (f.pid == pid && f.dev == dev && f.ino == ino) return &f;
  return nullptr;
}

// A descriptor on the database for one presence; 0, or why none could be had.
int ouvrirBase(const QByteArray& nom, DescripteurBase& d, dev_t& dev, ino_t& ino) {
  const pid_t pid = ::getpid();
  const std::lock_guard<std::mutex> garde(verrou());
  struct stat st;
  if (::stat(nom.constData(), &st) == 0)
    if (FichierBase* f = fichierBase(pid, st.st_dev, st.st_ino); f && !f->libres.empty()) {
      d = f->libres.back();
      f->libres.pop_back();
      ++f->presences;
      dev = st.st_dev;
      ino = st.st_ino;
      return 0;
    }
  d = {::open(nom.constData(), O_RDWR | O_CLOEXEC), true, 0};
  if (d.fd < 0 && refusEcriture(errno)) d = {::open(nom.constData(), O_RDONLY | O_CLOEXEC), false, errno};
  if (d.fd < 0) return errno;
  if (::fstat(d.fd, &st) != 0) {
    const int e = errno;
    ::close(d.fd);  // nothing else of this process can be on a file it cannot even describe
    return e;
  }
  dev = st.st_dev;
  ino = st.st_ino;
  if (FichierBase* f = fichierBase(pid, dev, ino)) ++f->presences;
  else fichiersBase().push_back({pid, dev, ino, 1, {}});
  return 0;
}

void rendreBase(const DescripteurBase& d, dev_t dev, ino_t ino) {
  const std::lock_guard<std::mutex> garde(verrou());
  auto& v = fichiersBase();
  FichierBase* f = fichierBase(::getpid(), dev, ino);
  if (!f) {
    // Inherited from the process this one was forked from: its lock is that process's.
    ::close(d.fd);
    return;
  }
  if (--f->presences > 0) {
    poser(d.fd, F_UNLCK, kOctetBase);
    f->libres.push_back(d);
    return;
  }
  for (const DescripteurBase& libre : f->libres) ::close(libre.fd);
  ::close(d.fd);
  v.erase(v.begin() + (f - v.data()));
}

}  // namespace

QString FichierPresence(const QString& cheminBase) { return cheminBase + QStringLiteral(".lock"); }

void Presence::impossible(int erreur, const QString& fichier) {
  throw VerrouImpossible(QString::fromLocal8Bit(std::strerror(erreur)), fichier);
}

Presence::Presence(const QString& cheminBase, Mode mode, int attenteMs)
    : cheminBase_(cheminBase), chemin_(FichierPresence(cheminBase)), mode_(mode) {
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(attenteMs);
  try {
    for (int deplacements = 0;;) {
      const Issue r = prendre();
      if (r == Issue::Obtenu) break;
      // A file replaced while it was being locked is locked again at once, a few times.
      if (r == Issue::Deplace && ++deplacements < 50) continue;
      if (fd_ >= 0) poser(fd_, F_UNLCK, kOctetFichier);
      if (fdBase_ >= 0) poser(fdBase_, F_UNLCK, kOctetBase);
      if (std::chrono::steady_clock::now() >= fin)
        throw RuntimeError(err::Locked, QStringLiteral("The database is in use by another copy of the program"),
                           cheminBase);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  } catch (...) {
    lacher();
    throw;
  }
  struct stat st;
  if (::fstat(fd_, &st) == 0) {
    const std::lock_guard<std::mutex> garde(verrou());
    inscrites().push_back({this, st.st_dev, devBase_, st.st_ino, inoBase_});
    inscrite_ = true;
  }
}

Presence::~Presence() {
  if (inscrite_) {
    const std::lock_guard<std::mutex> garde(verrou());
    auto& v = inscrites();
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it->presence == this) {
        v.erase(it);
        break;
      }
  }
  lacher();
}

Presence::Issue Presence::prendre() {
  const Issue r = prendreFichier();
  return r == Issue::Obtenu ? prendreBase() : r;
}

Presence::Issue Presence::prendreFichier() {
  const QByteArray nom = QFile::encodeName(chemin_);
  if (fd_ < 0) {
    fichierEnEcriture_ = true;
    fd_ = ::open(nom.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    creee_ = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST) {
      fd_ = ::open(nom.constData(), O_RDWR | O_CLOEXEC);
      // Made by a user whose rights this one lacks: a shared lock needs reading only.
      if (fd_ < 0 && refusEcriture(errno)) {
        ecritureRefusee_ = errno;
        fichierEnEcriture_ = false;
        fd_ = ::open(nom.constData(), O_RDONLY | O_CLOEXEC);
      }
      // Removed between the two opens.
      if (fd_ < 0 && errno == ENOENT) return Issue::Deplace;
    }
    if (fd_ < 0) impossible(errno, chemin_);
    donnerDroits(fd_, cheminBase_);
  }
  const bool exclusif = mode_ == Mode::Exclusif;
  if (const int e = poser(fd_, exclusif && fichierEnEcriture_ ? F_WRLCK : F_RDLCK, kOctetFichier)) {
    if (conflit(e)) return Issue::Conflit;
    impossible(e, chemin_);
  }
  // A file this user cannot lock exclusively: held shared, and found free of other copies.
  if (exclusif && !fichierEnEcriture_) {
    const int tenu = tenuParUnAutre(fd_, kOctetFichier);
    if (tenu < 0) impossible(errno, chemin_);
    if (tenu) return Issue::Conflit;
  }
  // Deleted or replaced by hand while it was being opened or waited for.
  if (!memeFichier(fd_, nom)) {
    ::close(fd_);
    fd_ = -1;
    creee_ = false;
    return Issue::Deplace;
  }
  return Issue::Obtenu;
}

Presence::Issue Presence::prendreBase() {
  const QByteArray nom = QFile::encodeName(cheminBase_);
  if (fdBase_ < 0) {
    DescripteurBase d{};
    const int e = ouvrirBase(nom, d, devBase_, inoBase_);
    // No database there: nothing to keep from being replaced (opening it will say it is missing).
    if (e == ENOENT) return Issue::Obtenu;
    if (e) impossible(e, cheminBase_);
    fdBase_ = d.fd;
    baseEnEcriture_ = d.ecriture;
    ecritureBaseRefusee_ = d.refus;
  }
  if (mode_ == Mode::Exclusif && !baseEnEcriture_) impossible(ecritureBaseRefusee_, cheminBase_);
  if (const int e = poser(fdBase_, mode_ == Mode::Exclusif ? F_WRLCK : F_RDLCK, kOctetBase)) {
    if (conflit(e)) return Issue::Conflit;
    impossible(e, cheminBase_);
  }
  // Put in place of the file this one waited on (a compaction, a repair): locked again there.
  if (!memeFichier(fdBase_, nom)) {
    rendreBase({fdBase_, baseEnEcriture_, ecritureBaseRefusee_}, devBase_, inoBase_);
    fdBase_ = -1;
    return Issue::Deplace;
  }
  return Issue::Obtenu;
}

void Presence::lacher() {
  // Closing the lock file's only descriptor of this opening drops its lock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (fdBase_ >= 0) rendreBase({fdBase_, baseEnEcriture_, ecritureBaseRefusee_}, devBase_, inoBase_);
  fdBase_ = -1;
}

void Presence::suivreFichier() {
  if (memeFichier(fd_, QFile::encodeName(chemin_))) return;
  // Deleted or replaced by hand while this copy ran: the shared lock goes to the file the path
  // names now, made again when missing, where copies starting later look for it. Until then
  // the lock on the database showed this copy all the same; it stays where it was when the new
  // file cannot be locked.
  const int ancien = fd_;
  const bool ecriture = fichierEnEcriture_, creee = creee_;
  const int refus = ecritureRefusee_;
  fd_ = -1;
  bool pris = false;
  try {
    pris = prendreFichier() == Issue::Obtenu;
  } catch (const RuntimeError&) {
  }
  if (!pris) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ancien;
    fichierEnEcriture_ = ecriture;
    creee_ = creee;
    ecritureRefusee_ = refus;
    return;
  }
  ::close(ancien);
  struct stat st;
  if (inscrite_ && ::fstat(fd_, &st) == 0) {
    const std::lock_guard<std::mutex> garde(verrou());
    for (Inscrite& i : inscrites())
      if (i.presence == this) {
        i.dev = st.st_dev;
        i.ino = st.st_ino;
      }
  }
}

bool Presence::exclure() {
  if (mode_ == Mode::Exclusif) return true;
  suivreFichier();
  if (fichierEnEcriture_) {
    if (const int e = poser(fd_, F_WRLCK, kOctetFichier)) {
      if (conflit(e)) return false;
      impossible(e, chemin_);
    }
  } else {
    const int tenu = tenuParUnAutre(fd_, kOctetFichier);
    if (tenu < 0) impossible(errno, chemin_);
    if (tenu) return false;
  }
  if (fdBase_ >= 0) {
    const int e = baseEnEcriture_ ? poser(fdBase_, F_WRLCK, kOctetBase) : EBADF;
    if (e) {
      if (fichierEnEcriture_) poser(fd_, F_RDLCK, kOctetFichier);
      if (baseEnEcriture_ && conflit(e)) return false;
      impossible(baseEnEcriture_ ? e : ecritureBaseRefusee_, cheminBase_);
    }
  }
  mode_ = Mode::Exclusif;
  return true;
}

void Presence::partager() {
  if (mode_ == Mode::Partage) return;
  // From exclusive to shared in one step: no other copy can come in between.
  if (fdBase_ >= 0) poser(fdBase_, F_RDLCK, kOctetBase);
  if (fichierEnEcriture_) poser(fd_, F_RDLCK, kOctetFichier);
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
  // meanwhile finds it gone once it has its lock, and makes it again.
  try {
    if (creee_ && exclure()) ::unlink(QFile::encodeName(chemin_).constData());
  } catch (const RuntimeError&) {
  }
}

bool AutreCopieOuverte(const QString& cheminBase) {
  struct stat fichier, base;
  const bool avecFichier = ::stat(QFile::encodeName(FichierPresence(cheminBase)).constData(), &fichier) == 0;
  const bool avecBase = ::stat(QFile::encodeName(cheminBase).constData(), &base) == 0;
  Presence* propre = nullptr;
  {
    const std::lock_guard<std::mutex> garde(verrou());
    for (const Inscrite& i : inscrites())
      if ((avecBase && i.devBase == base.st_dev && i.inoBase == base.st_ino) ||
          (avecFichier && i.dev == fichier.st_dev && i.ino == fichier.st_ino)) {
        propre = i.presence;
        break;
      }
  }
  try {
    if (propre) return propre->autreCopie();
    Presence essai(cheminBase, Presence::Mode::Exclusif, 0);
    return false;
  } catch (const RuntimeError&) {
    return true;
  }
}

}  // namespace platform::db
