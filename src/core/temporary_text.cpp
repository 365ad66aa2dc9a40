#include "core/temporary_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

#include "core/settings.h"

namespace core {

namespace {

const QString kPrefixe = QStringLiteral("LX000000-");
const QString kSuffixe = QStringLiteral(".RTF");

// The machine's name as it may stand in a file name. A data directory shared between
// machines must not let one machine judge another's processes.
QString machine() {
  static const QString nom = [] {
    QString n = QSysInfo::machineHostName();
    for (QChar& c : n)
      if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'.' && c != u'_') c = u'_';
    return n.isEmpty() ? QStringLiteral("local") : n;
  }();
  return nom;
}

QString nomCourt(long long processus) {
  return kPrefixe + machine() + QLatin1Char('-') + QString::number(processus) + kSuffixe;
}

// A process we may not signal (EPERM) is still running.
bool enVie(long long processus) {
  if (processus <= 0 || processus != static_cast<long long>(static_cast<pid_t>(processus))) return true;
  return ::kill(static_cast<pid_t>(processus), 0) == 0 || errno == EPERM;
}

}  // namespace

QString NomTexteTemporaire(long long processus) { return RepertoireDonnees + nomCourt(processus); }

QString NomTexteTemporaire() { return NomTexteTemporaire(QCoreApplication::applicationPid()); }

void SupprimerTexteTemporaire() {
  // Before start-up has found the data directory there is nothing of ours to remove.
  if (RepertoireDonnees.isEmpty()) return;
  QFile::remove(NomTexteTemporaire());
}

int NettoyerTextesTemporaires(const QString& repertoire) {
  if (repertoire.isEmpty()) return 0;
  const QString debut = kPrefixe + machine() + QLatin1Char('-');
  const long long moi = QCoreApplication::applicationPid();
  int supprimes = 0;
  const QStringList noms = QDir(repertoire).entryList({debut + QLatin1Char('*') + kSuffixe}, QDir::Files);
  for (const QString& nom : noms) {
    // The pattern ignores case on some systems; only our own spelling is ours.
    if (!nom.startsWith(debut) || !nom.endsWith(kSuffixe)) continue;
    const QString chiffres = nom.mid(debut.size(), nom.size() - debut.size() - kSuffixe.size());
    bool ok = false;
    const long long processus = chiffres.toLongLong(&ok);
    if (!ok || chiffres != QString::number(processus) || processus == moi || enVie(processus)) continue;
    if (QFile::remove(QDir(repertoire).filePath(nom))) ++supprimes;
  }
  return supprimes;
}

}  // namespace core
