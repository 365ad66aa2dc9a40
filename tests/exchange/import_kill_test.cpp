// An import killed at random moments: a fresh connection must find the catalogue exactly as
// before the run, and running the file again must give exactly the uninterrupted run's rows.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/database.h"
#include "core/settings.h"
#include "exchange/fiche_echange.h"
#include "exchange/import_run.h"
#include "fixture.h"
#include "platform/db/database.h"

using namespace exchange;

namespace {

constexpr int kFiches = 150;

QString instantane(const QString& base) {
  auto db = platform::db::Database::open(base);
  QString s;
  for (const char* t : {"Livre", "cllti", "Auteur", "cllau", "Editeur", "clled", "Collection", "cllco", "Matière",
                        "cllma", "Genre", "cllcg", "classif", "cllrf", "classifd", "cldrf", "Localisation", "cllst",
                        "cllor", "Paramètres"}) {
    platform::db::Recordset r = db->query(QStringLiteral("SELECT * FROM \"%1\"").arg(QString::fromUtf8(t)));
    s += QString::fromUtf8(t) + '\n';
    for (int i = 0; i < r.count(); ++i) {
      r.moveTo(i);
      for (int c = 0; c < r.fieldCount(); ++c) s += r.field(c).toString() + '|';
      s += '\n';
    }
  }
  return s;
}

class ImportKillTest : public testsupport::DbTest {
 protected:
  // Runs the import of `fichier` on the catalogue of `dossier` in a child process; with a
  // delay, the child is killed after it. Returns true when the child finished on its own.
  bool importerDansEnfant(const QString& dossier, const QString& fichier, int delaiUs) {
    const pid_t pid = fork();
    if (pid == 0) {
      core::FermerBase();
      QDir::setCurrent(dossier);
      core::OuvrirBase();
      core::LireParametres();
      const ResultatImport r = ImporterFichierEchange(fichier, false, false, {});
      _exit(r.annule || EtatImport != kFiches ? 2 : 0);
    }
    if (delaiUs >= 0) {
      usleep(useconds_t(delaiUs));
      kill(pid, SIGKILL);
    }
    int statut = 0;
    waitpid(pid, &statut, 0);
    if (WIFEXITED(statut)) {
      EXPECT_EQ(WEXITSTATUS(statut), 0);
      return true;
    }
    return false;
  }
  QString copier(const QString& base, const QString& nom) {
    const QString d = dataPath(nom);
    QDir().mkpath(d);
    EXPECT_TRUE(QFile::copy(base, d + "/Lexora.mdb"));
    return d;
  }
};

TEST_F(ImportKillTest, AKilledRunLeavesTheCatalogueAsBeforeAndARerunIsClean) {
  QByteArray octets;
  for (int i = 0; i < kFiches; ++i) {
    ChampsEchange c;
    c.titre = QStringLiteral("Titre %1").arg(i);
    c.auteurs = {QStringLiteral("Auteur %1").arg(i % 17), "", "", "", ""};
    c.roles = {"A", "", "", "", ""};
    c.editeur = QStringLiteral("Editeur %1").arg(i % 5);
    c.matieres = {QStringLiteral("Sujet %1").arg(i % 7), "", "", ""};
    c.codegenre = QString::number(i % 3);
    c.Dewey = "843";
    c.Lieustock = QStringLiteral("R%1").arg(i % 4);
    c.support = "L";
    c.DateAcquis = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    octets += CoderFicheEchange(c);
  }
  const QString fichier = dataPath("Lexorium.dat");
  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(octets);
  f.close();
  // A document already there, so "as before" is not just "empty".
  ChampsEchange un;
  un.titre = "Deja la";
  QFile g(dataPath("un.dat"));
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write(CoderFicheEchange(un));
  g.close();
  ImporterFichierEchange(dataPath("un.dat"), false, false, {});
  core::FermerBase();
  const QString base = dataPath("Lexora.mdb");
  const QString avant = instantane(base);

  const QString complet = copier(base, "complet");
  ASSERT_TRUE(importerDansEnfant(complet, fichier, -1));
  const QString apres = instantane(complet + "/Lexora.mdb");
  ASSERT_NE(apres, avant);

  QRandomGenerator alea(20260314);
  int tues = 0;
  for (int essai = 0; essai < 8; ++essai) {
    const QString d = copier(base, QStringLiteral("essai%1").arg(essai));
    const bool fini = importerDansEnfant(d, fichier, alea.bounded(5'000, 400'000));
    const QString etat = instantane(d + "/Lexora.mdb");
    if (fini) {
      EXPECT_EQ(etat, apres) << "essai " << essai;
      continue;
    }
    ++tues;
    EXPECT_EQ(etat, avant) << "essai " << essai;
    ASSERT_TRUE(importerDansEnfant(d, fichier, -1));
    EXPECT_EQ(instantane(d + "/Lexora.mdb"), apres) << "essai " << essai;
  }
  EXPECT_GT(tues, 0) << "no run was killed: the delays are too long for this machine";
}

}  // namespace
