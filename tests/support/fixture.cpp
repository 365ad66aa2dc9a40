/*
 * Prepares the environment each database test runs in. SetUp moves into a fresh temporary
 * directory, clears the core module's globals, installs the scripted dialogs and pins the clock.
 * Unless openDatabase is false, it then builds a database from the schema and opens it with its
 * settings loaded. TearDown closes every screen before resetting the globals, so each test starts
 * from the same state.
 */
#include "fixture.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFontMetrics>
#include <QLayout>

#include "core/database.h"
#include "core/settings.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"

namespace testsupport {

const QString& schemaSql() {
  // The lambda runs on the first call only. If the file is missing it throws, the static stays
  // uninitialised, and a later call tries again.
  static const QString sql = [] {
    QFile f(QStringLiteral(LEXORA_SCHEMA_PATH));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("schema.sql not found");
    return QString::fromUtf8(f.readAll());
  }();
  return sql;
}

void makeDatabase(const QString& path) { platform::db::Database::create(path, schemaSql()); }

void resetCoreState() {
  using namespace core;
  FermerBase();
  BaseOuverte.clear();
  ParametresLus.clear();
  DemarrageTermine = false;
  NbTrouves = NbLignesListe = 0;
  Nbrechcar = 0;
  VersionDonnees = 0;
  Modulbib1.clear();
  Reseau.clear();
  Langue = QStringLiteral("3");
  Cote_auto.clear();
  DureePret1.clear();
  Nbzeraut.clear();
  CompteurLivres = CompteurAuteurs = CompteurGenres = CompteurLocalisations = NbSupports = 0;
  CompteurDewey = CompteurDeweyD = CompteurAdherents = 0;
  Modulbib2.clear();
  Modulbib3.clear();
}

void DbTest::SetUp() {
  ASSERT_TRUE(dir.isValid());
  previousDir = QDir::currentPath();
  QDir::setCurrent(dir.path());
  resetCoreState();
  // Any dialog the scripted dialogs report as unexpected becomes a test failure, with its
  // description in the log.
  dialogs.onUnexpected = [](const QString& what) { ADD_FAILURE() << "unexpected " << what.toStdString(); };
  platform::ui::setDialogs(&dialogs);
  platform::clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 30, 0)));
  if (!openDatabase) return;
  makeDatabase(dataPath(QStringLiteral("Lexora.mdb")));
  core::OuvrirBase();
  // The settings are created before they are read, and DemarrageTermine is set only once the base
  // is open and its settings are loaded.
  core::CreerParametres();
  core::LireParametres();
  core::DemarrageTermine = true;
}

void DbTest::TearDown() {
  // Screens are unloaded before resetCoreState closes the database. The working directory is
  // restored last, after the temporary directory is no longer needed.
  platform::ui::Screens::setModalDriver({});
  platform::ui::Screens::unloadAll();
  platform::ui::Screens::flushUnloaded();
  resetCoreState();
  platform::ui::setDialogs(nullptr);
  platform::clock::setNow({});
  QDir::setCurrent(previousDir);
}

}  // namespace testsupport

namespace testsupport {

::testing::AssertionResult lignesEntieres(QAbstractItemView* liste) {
  liste->window()->show();
  if (QLayout* l = liste->window()->layout()) l->activate();
  // Only column 0 of each row is measured, against the viewport width once the layout has been
  // activated.
  const int visible = liste->viewport()->width();
  const QFontMetrics fm(liste->font());
  QStringList coupees;
  for (int r = 0; r < liste->model()->rowCount(); ++r) {
    const QString ligne = liste->model()->index(r, 0).data().toString();
    if (fm.horizontalAdvance(ligne) > visible) coupees << ligne;
  }
  if (coupees.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "wider than " << visible << " pixels: " << coupees.join(" | ").toStdString();
}

}  // namespace testsupport
