// A rebuild killed at random moments: a fresh connection must find each step either not
// started or complete, with the see-references in place either way.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "authorities/see_reference_maintenance.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/settings.h"
#include "fixture.h"
#include "maintenance/rebuild.h"
#include "platform/db/database.h"

using namespace maintenance;

namespace {

constexpr int kDocuments = 300;

QString instantane(const QString& base) {
  auto db = platform::db::Database::open(base);
  QString s;
  for (const char* t : {"cllti", "Auteur", "cllau", "cllar", "Paramètres"}) {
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

class RebuildKillTest : public testsupport::DbTest {
 protected:
  // Rebuilds the titles, then the authors, in a child process on the catalogue of `dossier`;
  // with a delay, the child is killed after it. True when the child finished on its own.
  bool reconstruireDansEnfant(const QString& dossier, int delaiUs) {
    const pid_t pid = fork();
    if (pid == 0) {
      core::FermerBase();
      QDir::setCurrent(dossier);
      core::RepertoireDonnees = dossier + QDir::separator();
      core::OuvrirBase();
      core::LireParametres();
      ReconstruireEtape(EtapeReconstruction::Titres);
      ReconstruireEtape(EtapeReconstruction::Auteurs);
      _exit(0);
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
  ASSERT_TRUE(reconstruireDansEnfant(complet, -1));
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
    const bool fini = reconstruireDansEnfant(d, alea.bounded(5'000, 300'000));
    const QString etat = instantane(d + "/Lexora.mdb");
    if (!fini) ++tues;
    EXPECT_TRUE(etat == avant || etat == titres || etat == apres) << "essai " << essai;
  }
  EXPECT_GT(tues, 0) << "no run was killed: the delays are too long for this machine";
}

}  // namespace
