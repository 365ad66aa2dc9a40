/*
 * Decides which file an export may write, and writes it so that a failure never leaves it half
 * done. CheminFichierExport trims the typed name, resolves it against the data directory, refuses
 * the program's own files through fichierDuProgramme and asks before replacing an existing file.
 * CreerFichierProvisoire makes a fresh hidden file in the target's directory for writers that
 * rename their result into place. EcrireFichierExport writes a byte array through QSaveFile. Each
 * failure is reported to the user by a message.
 */
#include "exchange/export_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/database.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"

namespace exchange {

using core::FrEn;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

// Makes the path absolute and cleans it: "." and ".." are removed from the text, but links are not
// followed.
QString chemin(const QString& p) { return QDir::cleanPath(QFileInfo(p).absoluteFilePath()); }

// The same file, through a link or a "..".
bool memeFichier(const QString& a, const QString& b) {
  // Canonical paths resolve links. canonicalFilePath is empty for a file that does not exist, so
  // two empty results must not count as the same file.
  if (chemin(a) == chemin(b)) return true;
  const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
  return !ca.isEmpty() && ca == cb;
}

// The database, its journals and lock file, the files the maintenance writes beside it, the
// free texts and the program itself.
bool fichierDuProgramme(const QString& p) {
  // Names are gathered for the data directory (the current directory when none is set) and, with
  // an open database, for its directory too. Each name gets its -wal, -shm, -journal and .lock
  // variants, whether they exist or not.
  QStringList proteges;
  QStringList repertoires{core::RepertoireDonnees.isEmpty() ? QDir::currentPath() : core::RepertoireDonnees};
  if (core::BaseDonnees && core::BaseDonnees->isOpen()) {
    const QString base = core::BaseDonnees->path();
    proteges << base;
    repertoires << QFileInfo(base).absolutePath();
    for (const char* suffixe : {"-wal", "-shm", "-journal", ".lock"}) proteges << base + QLatin1String(suffixe);
  }
  for (const QString& rep : repertoires) {
    for (const char* nom : {"Lexora.mdb", "Lexora1.mdb", "Lexora.bak", "SavRenv.dat"}) {
      const QString f = QDir(rep).filePath(QLatin1String(nom));
      proteges << f;
      for (const char* suffixe : {"-wal", "-shm", "-journal", ".lock"}) proteges << f + QLatin1String(suffixe);
    }
  }
  // The executable's path can only be asked for once a QCoreApplication exists.
  if (QCoreApplication::instance()) proteges << QCoreApplication::applicationFilePath();
  for (const QString& f : proteges)
    if (memeFichier(p, f)) return true;
  // The free texts of the documents.
  static const QRegularExpression texteLibre(QStringLiteral("^LX[0-9]{6}\\.RTF$"),
                                             QRegularExpression::CaseInsensitiveOption);
  const QFileInfo info(p);
  // A free text is protected only inside one of those directories: LX000123.rtf in the data
  // directory is refused, while the same name elsewhere is accepted.
  if (texteLibre.match(info.fileName()).hasMatch())
    for (const QString& rep : repertoires)
      if (memeFichier(info.absolutePath(), rep)) return true;
  return false;
}

}  // namespace

std::optional<QString> CheminFichierExport(const QString& saisi, bool demanderRemplacement) {
  const QString nom = core::Trim(saisi);
  if (nom.isEmpty()) {
    platform::ui::dialogs().message(FrEn(QStringLiteral("Indiquez le nom du fichier d'export."),
                                         QStringLiteral("Please enter the name of the export file.")),
                                    Icon::Exclamation, Buttons::Ok, core::TitreMessages);
    return std::nullopt;
  }
  // QDir::absoluteFilePath joins a relative name to the data directory and keeps an absolute one
  // as typed; the result is then cleaned.
  const QString rep = core::RepertoireDonnees.isEmpty() ? QDir::currentPath() : core::RepertoireDonnees;
  const QString p = chemin(QDir(rep).absoluteFilePath(nom));
  if (fichierDuProgramme(p)) {
    platform::ui::dialogs().message(
        FrEn(QStringLiteral("Le fichier %1 appartient au programme : choisissez un autre nom."),
             QStringLiteral("The file %1 belongs to the program: choose another name."))
            .arg(QDir::toNativeSeparators(p)),
        Icon::Exclamation, Buttons::Ok, core::TitreMessages);
    return std::nullopt;
  }
  if (demanderRemplacement && QFileInfo::exists(p)) {
    const Answer a =
        platform::ui::dialogs().message(FrEn(QStringLiteral("Le fichier %1 existe déjà. Voulez-vous le remplacer ?"),
                                             QStringLiteral("The file %1 already exists. Do you want to replace it?"))
                                            .arg(QDir::toNativeSeparators(p)),
                                        Icon::Question, Buttons::YesNo, core::TitreMessages, Answer::No);
    // The question defaults to No, and any answer other than Yes cancels.
    if (a != Answer::Yes) return std::nullopt;
  }
  return p;
}

QString CreerFichierProvisoire(const QString& chemin, QString& erreur) {
  const QFileInfo cible(chemin);
  struct stat existant {};
  // remplace is false when the target is missing or cannot be examined; the new file then keeps
  // the umask's rights.
  const bool remplace = ::stat(QFile::encodeName(cible.absoluteFilePath()).constData(), &existant) == 0;
  for (int essai = 0; essai < 100; ++essai) {
    // The leading dot hides the file on Unix-like systems, and staying in the target's directory
    // keeps the later rename on one file system. O_EXCL makes a taken name fail with EEXIST, and
    // another random name is then tried.
    const QString nom = cible.absolutePath() + QStringLiteral("/.") + cible.fileName() + QLatin1Char('-') +
                        QString::number(QRandomGenerator::global()->generate(), 36);
    // Created as any file of the user is (0666 less the umask); QTemporaryFile would give 0600.
    const int fd = ::open(QFile::encodeName(nom).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      erreur = QString::fromLocal8Bit(std::strerror(errno));
      return {};
    }
    // Only a regular file passes on its rights, setuid, setgid and sticky bits included (07777).
    if (remplace && S_ISREG(existant.st_mode)) ::fchmod(fd, existant.st_mode & 07777);
    ::close(fd);
    return nom;
  }
  erreur = QString::fromLocal8Bit(std::strerror(EEXIST));
  return {};
}

bool EcrireFichierExport(const QString& chemin, const QByteArray& octets) {
  QSaveFile f(chemin);
  // QSaveFile writes to a file of its own. A failed open or a short write cancels it, and commit()
  // renames it over chemin only when everything was written.
  bool ok = f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
  if (ok)
    ok = f.commit();
  else
    f.cancelWriting();
  if (!ok) {
    platform::ui::dialogs().message(FrEn(QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2"),
                                         QStringLiteral("The file %1 could not be written: %2"))
                                        .arg(QDir::toNativeSeparators(chemin), f.errorString()),
                                    Icon::Critical, Buttons::Ok, core::TitreMessages);
  }
  return ok;
}

}  // namespace exchange
