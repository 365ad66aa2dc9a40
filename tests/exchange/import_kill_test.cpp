// An import killed at random moments: a fresh connection must find the catalogue exactly as
// before the run, and running the file again must give exactly the uninterrupted run's rows.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>

#include "core/database.h"
#include "core/settings.h"
#include "exchange/fiche_echange.h"
#include "exchange/import_run.h"
#include "fixture.h"
#include "kill_child.h"
#include "platform/db/database.h"

using namespace exchange;

namespace {

constexpr int kFiches = 150;

QString instantane(const QString& base) {
  return testsupport::InstantaneTables(
      base, {"Livre", "cllti", "Auteur", "cllau", "Editeur", "clled", "Collection", "cllco", "Matière", "cllma", "Genre",
             "cllcg", "classif", "cllrf", "classifd", "cldrf", "Localisation", "cllst", "cllor", "Paramètres"});
}

class ImportKillTest : public testsupport::DbTest {
 protected:
  // Runs the import of `fichier` on the catalogue of `dossier` in a child process; with a
  // delay, the child is killed after it. Returns true when the child finished on its own.
  bool importerDansEnfant(const QString& dossier, const QString& fichier, int delaiUs) {
    return testsupport::ExecuterDansEnfant(
        dossier,
        [&] {
          const ResultatImport r = ImporterFichierEchange(fichier, false, false, {});
          return r.annule || EtatImport != kFiches ? 2 : 0;
        },
        delaiUs);
  }
  QString copier(const QString& base, const QString& nom) {
    const QString d = dataPath(nom);
    EXPECT_TRUE(testsupport::CopierBase(base, d));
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
  QElapsedTimer chrono;
  chrono.start();
  ASSERT_TRUE(importerDansEnfant(complet, fichier, -1));
  // The kills fall anywhere in a run, however fast this machine runs one.
  const int dureeUs = int(std::max<qint64>(chrono.nsecsElapsed() / 1000, 2'000));
  const QString apres = instantane(complet + "/Lexora.mdb");
  ASSERT_NE(apres, avant);

  QRandomGenerator alea(20260314);
  int tues = 0;
  for (int essai = 0; essai < 8; ++essai) {
    const QString d = copier(base, QStringLiteral("essai%1").arg(essai));
    const bool fini = importerDansEnfant(d, fichier, alea.bounded(dureeUs / 20, dureeUs));
    const QString etat = instantane(d + "/Lexora.mdb");
    if (fini) {
      EXPECT_EQ(etat, apres) << "essai " << essai;
      continue;
    }
    ++tues;
    if (etat == apres) continue;  // killed between its commit and its end: the run is whole
    EXPECT_EQ(etat, avant) << "essai " << essai;
    ASSERT_TRUE(importerDansEnfant(d, fichier, -1));
    EXPECT_EQ(instantane(d + "/Lexora.mdb"), apres) << "essai " << essai;
  }
  EXPECT_GT(tues, 0) << "no run was killed: the delays are too long for this machine";
}

}  // namespace
