/*
 * Tests the management menu Lexoj41: an option is enabled only when a target is registered for it
 * with DefinirCibleGestion, and OK runs the ticked option's target and clears the tick. Some
 * targets leave the menu hidden or unloaded, and Back or the window frame returns to the main
 * window. The fixture sets shell::InitFaite and EtatMotPasse to "O" and empties every target
 * before and after each test, so no registration carries over. Each test registers lambdas that
 * record what the menu's state was when they ran.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

#include "authorities/lexoj11z.h"
#include "authorities/lexoj41e.h"
#include "core/settings.h"
#include "fixture.h"
#include "platform/ui/screens.h"
#include "shell/lexora40.h"
#include "shell/state.h"
#include "search/state.h"
#include "statistics/lexoj41.h"
#include "statistics/lexoj41h.h"
#include "statistics/targets.h"

using namespace statistics;
using platform::ui::Screens;

namespace {

// The twelve targets that the fixture empties and that coches counts over.
constexpr CibleGestion kToutes[] = {
    CibleGestion::Classement,         CibleGestion::DeweyLivre,  CibleGestion::DeweyAudiovisuel,
    CibleGestion::Supports,           CibleGestion::Renvois,     CibleGestion::ModificationsEnSerie,
    CibleGestion::Relances,           CibleGestion::Utilitaires, CibleGestion::Import,
    CibleGestion::SuppressionEnSerie, CibleGestion::Export,      CibleGestion::Statistiques,
};

class ManagementMenuTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    shell::InitFaite = QStringLiteral("O");
    shell::EtatMotPasse = QStringLiteral("O");
    for (CibleGestion c : kToutes) DefinirCibleGestion(c, {});
  }
  void TearDown() override {
    for (CibleGestion c : kToutes) DefinirCibleGestion(c, {});
    shell::InitFaite.clear();
    shell::EtatMotPasse.clear();
    DbTest::TearDown();
  }
  Lexoj41* menu() { return Screens::show<Lexoj41>(); }
  // The number of ticked options; the tests expect 0 after each OK, showing that the tick was
  // cleared.
  static int coches(Lexoj41* m) {
    int n = 0;
    for (CibleGestion c : kToutes) n += m->option(c)->isChecked();
    return n;
  }
};

TEST_F(ManagementMenuTest, LoadSetsFlagsCaptionsAndLeavesUnregisteredOptionsDisabled) {
  // These are set beforehand so the checks show that loading the menu itself sets DepuisGestion to
  // "O" and ExportDepuisGestion to "1", and empties OrigineExport.
  search::ExportDepuisGestion.clear();
  search::OrigineExport = QStringLiteral("1");
  DefinirCibleGestion(CibleGestion::Statistiques, [] {});
  shell::DepuisGestion = QStringLiteral("N");
  core::Langue = QStringLiteral("1");
  Lexoj41* m = menu();
  EXPECT_EQ(shell::DepuisGestion, "O");
  EXPECT_EQ(search::ExportDepuisGestion, "1");
  EXPECT_TRUE(search::OrigineExport.isEmpty());
  EXPECT_EQ(m->windowTitle(), "Gestion");
  EXPECT_EQ(m->Option5->text(), "Renvois Auteur et Matière");
  EXPECT_EQ(m->Option12->text(), "Export totalité du fichier");
  EXPECT_EQ(m->Command3D1->text(), "Retour");
  EXPECT_EQ(coches(m), 0);
  // Only Statistiques has a target registered, so it is the only enabled option.
  for (CibleGestion c : kToutes) EXPECT_EQ(m->option(c)->isEnabled(), c == CibleGestion::Statistiques);
  Screens::unload<Lexoj41>();

  // The menu is unloaded first, so this load sets the captions again, now in English.
  core::Langue = QStringLiteral("3");
  m = menu();
  EXPECT_EQ(m->windowTitle(), "Management");
  EXPECT_EQ(m->Option5->text(), "Author and subject Cross references");
  EXPECT_EQ(m->Option8->text(), "Mailing and lists for late documents");
  EXPECT_EQ(m->Command3D1->text(), "Back");
}

TEST_F(ManagementMenuTest, OkOpensTheTickedOptionOnceAndClearsIt) {
  int ouvertures = 0;
  bool menuVisible = false;
  DefinirCibleGestion(CibleGestion::Classement, [&] {
    ++ouvertures;
    menuVisible = Screens::isLoaded<Lexoj41>() && Screens::get<Lexoj41>()->isVisible();
  });
  DefinirCibleGestion(CibleGestion::Statistiques, [&] { ADD_FAILURE() << "wrong option"; });
  Lexoj41* m = menu();
  // With nothing ticked OK calls no target.
  m->Command3D2_Click();  // nothing ticked
  EXPECT_EQ(ouvertures, 0);

  m->Option1->setChecked(true);
  m->Command3D2_Click();
  EXPECT_EQ(ouvertures, 1);
  // The target runs while the menu is still loaded and visible beneath it.
  EXPECT_TRUE(menuVisible);  // a modal screen opens over the menu
  EXPECT_EQ(coches(m), 0);
  // The tick was cleared by the first OK, so a second click opens nothing.
  m->Command3D2_Click();
  EXPECT_EQ(ouvertures, 1);
}

TEST_F(ManagementMenuTest, BatchScreenHidesTheMenuImportAndExportUnloadIt) {
  struct Cas {
    CibleGestion cible;
    // A pointer to the member option, so each case ticks its own radio button on the same menu.
    QRadioButton* Lexoj41::*option;
    bool charge, visible;
  };
  // Batch edits leave the menu loaded but hidden; Import and Export unload it before their target
  // runs.
  const Cas cas[] = {
      {CibleGestion::ModificationsEnSerie, &Lexoj41::Option6, true, false},
      {CibleGestion::Import, &Lexoj41::Option10, false, false},
      {CibleGestion::Export, &Lexoj41::Option12, false, false},
  };
  for (const Cas& c : cas) {
    bool charge = true, visible = true;
    DefinirCibleGestion(c.cible, [&] {
      charge = Screens::isLoaded<Lexoj41>();
      visible = charge && Screens::get<Lexoj41>()->isVisible();
    });
    Lexoj41* m = menu();
    (m->*c.option)->setChecked(true);
    m->Command3D2_Click();
    EXPECT_EQ(charge, c.charge);
    EXPECT_EQ(visible, c.visible);
    if (Screens::isLoaded<Lexoj41>()) {
      EXPECT_EQ(coches(Screens::get<Lexoj41>()), 0);
    }
    // Unloading and flushing give the next case a freshly loaded menu.
    Screens::unload<Lexoj41>();
    Screens::flushUnloaded();
  }
}

TEST_F(ManagementMenuTest, BackAndWindowFrameReturnToTheMainWindow) {
  // The same checks run for the Back button and for closing the window frame.
  for (bool cadre : {false, true}) {
    Lexoj41* m = menu();
    EXPECT_EQ(shell::DepuisGestion, "O");
    if (cadre)
      m->close();
    else
      m->Command3D1_Click();
    EXPECT_EQ(shell::DepuisGestion, "N");
    EXPECT_FALSE(Screens::isLoaded<Lexoj41>());
    ASSERT_TRUE(Screens::isLoaded<shell::Lexora40>());
    EXPECT_TRUE(Screens::get<shell::Lexora40>()->isVisible());
    // The main window is unloaded so the next pass can check that the menu loads it again.
    Screens::unload<shell::Lexora40>();
    Screens::flushUnloaded();
  }
}

// The screens already built, registered as the program does, open from the menu and come back.
TEST_F(ManagementMenuTest, BuiltScreensOpenFromTheMenuAndReturn) {
  DefinirCibleGestion(CibleGestion::Classement, [] { Screens::showModal<authorities::Lexoj11Z>(); });
  DefinirCibleGestion(CibleGestion::Renvois, [] { Screens::showModal<authorities::Lexoj41E>(); });
  DefinirCibleGestion(CibleGestion::Statistiques, [] { Screens::showModal<Lexoj41H>(); });
  QStringList ouverts;
  // The driver replaces the modal loop: it records each screen's class and rejects it at once, so
  // each showModal returns.
  Screens::setModalDriver([&](QWidget* w) {
    ouverts << QString::fromLatin1(w->metaObject()->className());
    // Each screen's window frame (Escape) does what its back button does.
    ASSERT_NE(qobject_cast<QDialog*>(w), nullptr);
    qobject_cast<QDialog*>(w)->reject();
  });
  Lexoj41* m = menu();
  for (QRadioButton* o : {m->Option1, m->Option5, m->Option13}) {
    ASSERT_TRUE(o->isEnabled());
    o->setChecked(true);
    m->Command3D2_Click();
    EXPECT_EQ(coches(m), 0);
  }
  EXPECT_EQ(ouverts, (QStringList{"authorities::Lexoj11Z", "authorities::Lexoj41E", "statistics::Lexoj41H"}));
  EXPECT_FALSE(Screens::isLoaded<authorities::Lexoj11Z>());
  EXPECT_FALSE(Screens::isLoaded<authorities::Lexoj41E>());
  EXPECT_FALSE(Screens::isLoaded<Lexoj41H>());
  // No target was registered for these two options here, so they stay disabled.
  EXPECT_FALSE(m->Option11->isEnabled());
  EXPECT_FALSE(m->Option8->isEnabled());
}

}  // namespace
