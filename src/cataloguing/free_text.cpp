/*
 * Builds the names of the documents' free-text RTF files in the data directory and moves the
 * temporary text into place. PlacerTexteLibre checks the number, the source and the target before
 * one std::rename, mapping a failed rename's errno to a platform error code.
 * MettreDeCoteTexteLibre is the fallback that renames the temporary text to the first free
 * numbered name.
 */
#include "cataloguing/free_text.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "core/temporary_text.h"
#include "platform/runtime_error.h"

namespace cataloguing {

namespace {

// Only a missing path and a full disk get their own codes; every other errno is reported as
// permission denied.
int numeroErreur(int e) {
  switch (e) {
    case ENOENT: return platform::err::PathNotFound;
    case ENOSPC: return platform::err::DiskFull;
    default: return platform::err::PermissionDenied;
  }
}

}  // namespace

QString NoTexteLibre(long long noLivre) {
  // Negative numbers become 0, so 57 gives "000057" and -3 gives "000000"; rightJustified pads
  // without truncating.
  if (noLivre < 0) noLivre = 0;
  return QString::number(noLivre).rightJustified(6, QLatin1Char('0'));
}

QString NomFichierTexteLibre(long long noLivre) {
  return core::RepertoireDonnees + QStringLiteral("LX") + NoTexteLibre(noLivre) + QStringLiteral(".RTF");
}

QString NomFichierTexteTemporaire() { return core::NomTexteTemporaire(); }

void PlacerTexteLibre(long long noLivre) {
  const QString source = NomFichierTexteTemporaire();
  if (noLivre <= 0)
    throw platform::RuntimeError(platform::err::InvalidArgument,
                                 QStringLiteral("Free text: no document number for ") + source);
  const QString cible = NomFichierTexteLibre(noLivre);
  const QFileInfo infoSource(source);
  if (!infoSource.exists() || !infoSource.isFile())
    throw platform::RuntimeError(platform::err::FileNotFound,
                                 QStringLiteral("Free text not found: ") + source);
  if (QFileInfo(cible).isDir())
    throw platform::RuntimeError(platform::err::PermissionDenied,
                                 QStringLiteral("Free text cannot replace the directory ") + cible);
  // rename() replaces the target in one step within a directory; QFile::rename would refuse
  // an existing target, and a copy then delete could leave half a file behind.
  const QByteArray de = QFile::encodeName(source);
  const QByteArray vers = QFile::encodeName(cible);
  if (std::rename(de.constData(), vers.constData()) != 0) {
    const int e = errno;
    throw platform::RuntimeError(numeroErreur(e), QStringLiteral("Free text %1 not moved to %2: %3")
                                                      .arg(source, cible, QString::fromLocal8Bit(std::strerror(e))));
  }
}

QString MettreDeCoteTexteLibre(long long noLivre) {
  const QString source = NomFichierTexteTemporaire();
  // Tries suffixes 1 to 999 in order and takes the first name not on disk; if that rename fails
  // the text stays under the temporary name, and if all 999 names exist the temporary name is
  // returned unchanged.
  for (int i = 1; i < 1000; ++i) {
    const QString nom = core::RepertoireDonnees + QStringLiteral("LX") + NoTexteLibre(noLivre) + QLatin1Char('-') +
                        QString::number(i) + QStringLiteral(".RTF");
    if (QFileInfo::exists(nom)) continue;
    return QFile::rename(source, nom) ? nom : source;
  }
  return source;
}

}  // namespace cataloguing
