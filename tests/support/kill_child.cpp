/*
 * Supports the kill tests. CopierBase gives a run its own copy of a catalogue, ExecuterDansEnfant
 * forks a child that opens that copy and does the work, possibly killing it mid-way, and
 * InstantaneTables dumps tables as text so that states before and after can be compared.
 */
#include "kill_child.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/database.h"
#include "core/settings.h"
#include "platform/db/database.h"

namespace testsupport {

bool CopierBase(const QString& base, const QString& dossier) {
  return QDir().mkpath(dossier) && QFile::copy(base, dossier + "/Lexora.mdb");
}

bool ExecuterDansEnfant(const QString& dossier, const std::function<int()>& travail, int delaiUs) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The child first closes the connection it inherited from the parent, then opens its own in
    // the copy's folder.
    core::FermerBase();
    QDir::setCurrent(dossier);
    core::RepertoireDonnees = dossier + QDir::separator();
    core::OuvrirBase();
    core::LireParametres();
    _exit(travail());
  }
  if (delaiUs >= 0) {
    usleep(useconds_t(delaiUs));
    kill(pid, SIGKILL);
  }
  int statut = 0;
  waitpid(pid, &statut, 0);
  // A child stopped by a signal returns false. The exit code is checked only when the child exited
  // normally.
  if (!WIFEXITED(statut)) return false;
  EXPECT_EQ(WEXITSTATUS(statut), 0);
  return true;
}

QString InstantaneTables(const QString& base, std::initializer_list<const char*> tables) {
  auto db = platform::db::Database::open(base);
  QString s;
  for (const char* t : tables) {
    platform::db::Recordset r = db->query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(QString::fromUtf8(t)));
    s += QString::fromUtf8(t) + '\n';
    for (int i = 0; i < r.count(); ++i) {
      r.moveTo(i);
      for (int c = 0; c < r.fieldCount(); ++c) s += r.field(c).toString() + '|';
      s += '\n';
    }
  }
  return s;
}

}  // namespace testsupport
