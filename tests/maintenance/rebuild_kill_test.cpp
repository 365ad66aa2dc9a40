// A rebuild killed at random moments: a fresh connection must find each step either not
// started or complete, with the see-references in place either way.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>

#include "authorities/see_reference_maintenance.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/settings.h"
#include "fixture.h"
#include "kill_child.h"
#include "maintenance/rebuild.h"
#include "platform/db/database.h"

using namespace maintenance;

namespace {

constexpr int kDocuments = 300;

QString instantane(const QString& base) {
  return testsupport::InstantaneTables(base, {"cllti", "Auteur", "cllau", "cllar", "Paramètres"});
}

class RebuildKillTest : public testsupport::DbTest {
 protected:
  // Rebuilds the titles, then the authors, in a child process on the catalogue of `dossier`;
  // with a delay, the child is killed after it. True when the child finished on its own.
  bool reconstruireDansEnfant(const QString& dossier, int delaiUs) {
    return testsupport::ExecuterDansEnfant(
        dossier,
        [] {
          ReconstruireEtape(EtapeReconstruction::Titres);
          ReconstruireEtape(EtapeReconstruction::Auteurs);
          return 0;
        },
        delaiUs);
  }
  QString copier(const QString& base, const QString& nom) {
    const QString d = dataPath(nom);
    EXPECT_TRUE(testsupport::CopierBase(base, d));
    return d;
  }
};

TEST_F(RebuildKillTest, AKilledStepIsFoundNotStartedOrComplete) {
  core::RepertoireDonnees = dir.path() + QDir::separator();
  {
    platform::db::Transaction t(core::db());
    for (int i = 1; i <= kDocuments; ++i)
      core::AjouterLigne(QStringLiteral("Livre"), {{"No_int_livre", i},
                                                   {"titre", QStringLiteral("Titre %1").arg(i)},
                                                   {"Auteur1", QStringLiteral("Auteur %1").arg(i % 37)},
                                                   {"CodeAuteur1", "A"},
                                                   {"Auteur2", QStringLiteral("Second %1").arg(i % 11)},
                                                   {"CodeAuteur2", "T"}});
    core::EcrireParametre(QStringLiteral("live"), kDocuments);
    t.commit();
  }
  ReconstruireEtape(EtapeReconstruction::Auteurs);
  long long renvoi = 0;
  ASSERT_EQ(authorities::CreerRenvoiVers(authorities::TypeRenvoi::Auteur,
                                         authorities::TrouverAuteurAccepte(QStringLiteral("Auteur 5")),
                                         QStringLiteral("Cinquieme auteur"), renvoi),
            authorities::CreationRenvoi::Cree);
  // Stale title rows, so that the title step changes something.
  core::AjouterLigne(QStringLiteral("cllti"), {{"titre", "PERIME"}, {"Adrliv", 1}});
  core::FermerBase();
  const QString base = dataPath("Lexora.mdb");
  const QString avant = instantane(base);

  const QString complet = copier(base, "complet");
  QElapsedTimer chrono;
  chrono.start();
  ASSERT_TRUE(reconstruireDansEnfant(complet, -1));
  // The kills fall anywhere in a run, however fast this machine runs one.
  const int dureeUs = int(std::max<qint64>(chrono.nsecsElapsed() / 1000, 2'000));
  const QString apres = instantane(complet + "/Lexora.mdb");
  ASSERT_NE(apres, avant);
  ASSERT_TRUE(apres.contains(QStringLiteral("Cinquieme auteur")));
  // After the title step alone: titles as after the run, authors as before.
  const QString titres = apres.left(apres.indexOf(QStringLiteral("Auteur\n"))) +
                         avant.mid(avant.indexOf(QStringLiteral("Auteur\n")));

  QRandomGenerator alea(20260314);
  int tues = 0;
  for (int essai = 0; essai < 8; ++essai) {
    const QString d = copier(base, QStringLiteral("essai%1").arg(essai));
    const bool fini = reconstruireDansEnfant(d, alea.bounded(dureeUs / 20, dureeUs));
    const QString etat = instantane(d + "/Lexora.mdb");
    if (!fini) ++tues;
    EXPECT_TRUE(etat == avant || etat == titres || etat == apres) << "essai " << essai;
  }
  EXPECT_GT(tues, 0) << "no run was killed: the delays are too long for this machine";
}

}  // namespace
