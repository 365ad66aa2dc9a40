/*
 * Tests for the Lxrecons settings and index-rebuild screen, run against the temporary catalogue
 * that the DbTest fixture provides. Each test sets core globals or the Paramètres row, opens the
 * screen through Screens, changes its widgets and presses OK or Retour. It then checks the stored
 * row (through champ), the in-memory globals, the scripted dialog messages and whether the screen
 * is still loaded. To reach the less common paths, some tests open a second connection to the same
 * file to act as another copy. Others install the rebuild callback, the step hook, a modal driver
 * or a SQLite authorizer.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <functional>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <sqlite3.h>

#include "core/database.h"
#include "core/settings.h"
#include "fixture.h"
#include "maintenance/compaction.h"
#include "maintenance/lxrecons.h"
#include "platform/db/database.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/chgmtp.h"
#include "shell/lexofin1.h"
#include "shell/state.h"
#include "shell/targets.h"
#include "statistics/lexoj41.h"
#include "statistics/targets.h"

using namespace maintenance;
using platform::ui::Screens;

namespace {

// The rebuild callback, the shell target and the name and folder globals outlive a test, so
// TearDown puts each back before the fixture closes the database.
class LxreconsTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The trailing separator matters: the screen shows this string verbatim in Repertoire_travail.
    core::RepertoireDonnees = dir.path() + QDir::separator();
  }
  void TearDown() override {
    // An empty rebuild leaves the rebuild boxes and gauges disabled, which is the state the first
    // test expects when nothing is registered.
    DefinirReconstruction({});
    shell::DefinirCible(shell::Cible::Outils, {});
    shell::NomLogiciel.clear();
    core::RepertoireDonnees.clear();
    DbTest::TearDown();
  }

  static QString champ(const char* nom) {
    // Rewinds the table first so every read returns the first row of Paramètres, whatever record
    // an earlier read left current.
    core::TableParametres.moveFirst();
    return core::TableParametres.str(QString::fromUtf8(nom));
  }
  static void ecrire(const char* nom, const QString& valeur) {
    core::EcrireParametre(QString::fromUtf8(nom), valeur);
  }
};

// Langue "2" gives a French screen and "3" an English one. Cote_auto "1" shows its box unticked,
// so that box reads the stored flag inverted. Modulbib2 blank with Modulbib3 "1" selects the Dewey
// form with a point.
TEST_F(LxreconsTest, LoadShowsTheCopiesAndTheStoredLoanFollowUpInTheEditionsLanguage) {
  core::Langue = QStringLiteral("2");
  shell::NomLogiciel = QStringLiteral("Tavelo Pro");
  core::Modulbib1 = QStringLiteral("1");
  core::Reseau = QStringLiteral("R");
  core::DureePret1 = QStringLiteral("14");
  core::Nbzeraut = QStringLiteral("6 ");
  core::Cote_auto = QStringLiteral("1");
  core::Modulbib2 = QStringLiteral(" ");
  core::Modulbib3 = QStringLiteral("1");
  ecrire("SuiviAdher", QStringLiteral("1"));

  auto* w = Screens::get<Lxrecons>();
  EXPECT_TRUE(w->French->isChecked());
  EXPECT_FALSE(w->English->isChecked());
  EXPECT_EQ(w->French->text(), "Tavelo Pro - Français");
  EXPECT_TRUE(w->MotPasse1->isChecked());
  EXPECT_FALSE(w->MotPasse2->isChecked());
  EXPECT_TRUE(w->Reseau->isChecked());
  EXPECT_EQ(w->Duree_Pret->text(), "14");
  EXPECT_EQ(w->Nbzerauto->text(), "6 ");
  EXPECT_FALSE(w->Cote_automatique->isChecked());
  EXPECT_TRUE(w->Adher_doc->isChecked());
  EXPECT_FALSE(w->Dewey_Tot->isChecked());
  EXPECT_TRUE(w->Dewey_point->isChecked());
  EXPECT_EQ(w->Repertoire_travail->text(), core::RepertoireDonnees);
  EXPECT_EQ(w->windowTitle(), "Reconstruction des index - Paramètres");
  EXPECT_EQ(w->Label1->text(), "Nbre de zéros automatiques");
  EXPECT_EQ(w->Ch_Matiere->text(), "Matière - Sujet");
  EXPECT_EQ(w->Compression->text(), "Compactage Base");
  EXPECT_EQ(w->reparation->text(), "Réparation Base");
  EXPECT_EQ(w->Retour->text(), "Retour");
  // No rebuild registered: its boxes and gauges stay off.
  EXPECT_FALSE(w->Ch_Titre->isEnabled());
  EXPECT_FALSE(w->Ch_Resa->isEnabled());
  EXPECT_FALSE(w->Gauge1->isEnabled());
  EXPECT_TRUE(w->Compression->isEnabled());

  // Unloading and flushing forces the next get to build a fresh screen, one that reads the new
  // Langue and the rebuild now registered.
  Screens::unload<Lxrecons>();
  Screens::flushUnloaded();
  core::Langue = QStringLiteral("3");
  DefinirReconstruction([](Lxrecons&) {});
  w = Screens::get<Lxrecons>();
  EXPECT_TRUE(w->English->isChecked());
  EXPECT_EQ(w->windowTitle(), "Rebuilding of index - Parameters");
  EXPECT_EQ(w->Adher_doc->text(), "Take out Check up");
  EXPECT_EQ(w->Ch_dewey1->text(), "Cln par Book Dewey");
  EXPECT_EQ(w->Retour->text(), "Back");
  EXPECT_TRUE(w->Ch_Titre->isEnabled());
  EXPECT_TRUE(w->Gauge2->isEnabled());
}

// Shows what OK writes. Text fields are trimmed: " 7 " is stored as "7", and " 123" is stored as
// "12". An unticked MotPasse1 is stored as "0", and Dewey_Tot is stored as Modulbib2 "1" with
// Modulbib3 blank. An unticked Cote_automatique is stored as "1".
TEST_F(LxreconsTest, OkSavesTheNineFieldsAndTheCopies) {
  core::Modulbib1 = QStringLiteral("1");
  ecrire("Modulbib1", QStringLiteral("1"));
  auto* w = Screens::show<Lxrecons>();
  w->MotPasse1->setChecked(false);
  w->Reseau->setChecked(true);
  w->Duree_Pret->setText(QStringLiteral(" 7 "));
  w->Nbzerauto->setText(QStringLiteral(" 123"));
  w->Cote_automatique->setChecked(false);
  w->Adher_doc->setChecked(true);
  w->Dewey_point->click();
  w->Dewey_Tot->click();  // unticks Dewey_point
  EXPECT_FALSE(w->Dewey_point->isChecked());
  w->English->click();

  w->OK->click();

  // The screen was opened directly, not from the quit dialog, so OK closes it without ending the
  // program.
  EXPECT_FALSE(Screens::isLoaded<Lxrecons>());
  EXPECT_FALSE(dialogs.ended);
  EXPECT_FALSE(QFileInfo::exists(dataPath(kSauvegarde)));  // no maintenance ticked
  const struct {
    const char* champ;
    const char* valeur;
  } attendus[] = {{"Logiciel", "3"},  {"Modulbib1", "0"},  {"Modulbib2", "1"},  {"Modulbib3", " "}, {"Réseau", "R"},
                  {"DuréePret1", "7"}, {"Nbzeraut", "12"}, {"Cote_auto", "1"}, {"SuiviAdher", "1"}};
  for (const auto& a : attendus) EXPECT_EQ(champ(a.champ), a.valeur) << a.champ;
  EXPECT_EQ(core::Modulbib1, "0");
  EXPECT_EQ(core::Modulbib2, "1");
  EXPECT_EQ(core::Modulbib3, " ");
  EXPECT_EQ(core::Reseau, "R");
  EXPECT_EQ(core::DureePret1, "7");
  EXPECT_EQ(core::Nbzeraut, "12");
  EXPECT_EQ(core::Cote_auto, "1");

  // Automatic call number back on: a blank in the row, "0" in memory.
  w = Screens::show<Lxrecons>();
  EXPECT_TRUE(w->Dewey_Tot->isChecked());
  w->Cote_automatique->setChecked(true);
  w->Adher_doc->setChecked(false);
  // A ticked automatic call number is stored as a blank in the row but held as "0" in memory, and
  // an unticked follow-up box is stored as a blank.
  w->OK_Click();
  EXPECT_EQ(champ("Cote_auto"), " ");
  EXPECT_EQ(core::Cote_auto, "0");
  EXPECT_EQ(champ("SuiviAdher"), " ");
}

// Another copy saves its options while this one's screen is open: OK here stores what the user
// changed and leaves the other copy's choices in the row.
TEST_F(LxreconsTest, OkStoresOnlyTheOptionsChangedOnTheScreen) {
  auto* w = Screens::show<Lxrecons>();
  // "21" is the loan duration that the fixture's catalogue starts with.
  EXPECT_EQ(w->Duree_Pret->text(), "21");
  {
    // The second connection is released at the end of the block, so only the values it wrote
    // remain as evidence of the other copy.
    auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")));
    autre->exec(QStringLiteral("UPDATE \"Paramètres\" SET \"DuréePret1\" = '14', \"Modulbib2\" = '1', "
                               "\"Cote_auto\" = '1'"));
  }
  w->Nbzerauto->setText(QStringLiteral("6"));
  w->OK_Click();
  EXPECT_FALSE(Screens::isLoaded<Lxrecons>());
  EXPECT_EQ(champ("DuréePret1"), "14");
  EXPECT_EQ(champ("Modulbib2"), "1");
  EXPECT_EQ(champ("Cote_auto"), "1");
  // The zero width is stored on two characters, so "6" is written as "6 ".
  EXPECT_EQ(champ("Nbzeraut"), "6 ");
  EXPECT_EQ(core::Nbzeraut, "6 ");
  EXPECT_EQ(core::DureePret1, "21");  // this copy goes on with what it read
}

// Another copy saves options while this one's screen is open, in either journal. An option
// changed on both sides to different values is named, the other copy's value shown, and
// nothing saved; the second OK saves the user's other changes. The two Dewey forms are one
// option, so the row never gets both; a box is compared as it reads the row (a blank is an
// unticked box), and an edition left alone here is not written over the other copy's.
TEST_F(LxreconsTest, AnOptionChangedHereAndAtAnotherDeskIsNamedAndTheSecondOkSavesTheRest) {
  using platform::db::Journal;
  // Each case describes the other copy's write, the user's edits, the conflict expected from the
  // first OK, and the row expected after the final OK.
  struct Cas {
    const char* nom;
    const char* ailleurs;                  // SQL of the other copy
    std::function<void(Lxrecons*)> saisir;  // the user's changes
    const char* conflit;                   // the options named, empty when the first OK saves
    std::function<void(Lxrecons*)> montre;  // the screen after the refusal
    std::vector<std::pair<const char*, const char*>> apres;  // the row after the last OK
  };
  const Cas cas[] = {
      {"loan duration", "UPDATE \"Paramètres\" SET \"DuréePret1\" = '14'",
       [](Lxrecons* w) {
         w->Duree_Pret->setText(QStringLiteral("30"));
         w->Nbzerauto->setText(QStringLiteral("6"));
       },
       "Duration of loan",
       [](Lxrecons* w) {
         EXPECT_EQ(w->Duree_Pret->text(), "14");
         EXPECT_EQ(w->Nbzerauto->text(), "6");
       },
       {{"DuréePret1", "14"}, {"Nbzeraut", "6 "}}},
      {"Dewey form", "UPDATE \"Paramètres\" SET \"Modulbib2\" = '1'",
       [](Lxrecons* w) {
         w->Dewey_point->click();
         w->MotPasse1->setChecked(true);
       },
       "Dewey AAABBBCCC / Dewey AAA.BBBCCC",
       [](Lxrecons* w) {
         EXPECT_TRUE(w->Dewey_Tot->isChecked());
         EXPECT_FALSE(w->Dewey_point->isChecked());
         EXPECT_TRUE(w->MotPasse1->isChecked());
       },
       {{"Modulbib2", "1"}, {"Modulbib3", " "}, {"Modulbib1", "1"}}},
      {"the same Dewey form on both sides", "UPDATE \"Paramètres\" SET \"Modulbib2\" = '1'",
       [](Lxrecons* w) { w->Dewey_Tot->click(); }, "", {}, {{"Modulbib2", "1"}, {"Modulbib3", " "}}},
      {"a box over a stored zero", "UPDATE \"Paramètres\" SET \"Modulbib1\" = '0', \"Cote_auto\" = '0'",
       [](Lxrecons* w) {
         w->MotPasse1->setChecked(true);
         w->Cote_automatique->setChecked(false);
       },
       "", {}, {{"Modulbib1", "1"}, {"Cote_auto", "1"}}},
      {"edition left alone here", "UPDATE \"Paramètres\" SET \"Logiciel\" = '1'",
       [](Lxrecons* w) { w->Adher_doc->setChecked(true); }, "", {},
       {{"Logiciel", "1"}, {"SuiviAdher", "1"}}},
  };
  // Every case runs under both journals, and the ASSERT ensures the switch really happened before
  // the case relies on it.
  for (const Journal journal : {Journal::Wal, Journal::Rollback}) {
    SCOPED_TRACE(journal == Journal::Wal ? "WAL" : "rollback journal");
    ASSERT_EQ(core::db().useJournal(journal), journal);
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.nom);
      // "Work on network" as the journal calls for, so that the OK keeps the journal.
      core::db().exec(QString::fromUtf8(
                          "UPDATE \"Paramètres\" SET \"Logiciel\" = '3', \"Modulbib1\" = ' ', \"Modulbib2\" = ' ', "
                          "\"Modulbib3\" = ' ', \"Réseau\" = ?, \"DuréePret1\" = '21', \"Nbzeraut\" = ' ', "
                          "\"Cote_auto\" = ' ', \"SuiviAdher\" = ' '"),
                      {journal == Journal::Wal ? QStringLiteral("M") : QStringLiteral("R")});
      // Reloads the globals from the row just reset, so the screen opened next starts from the
      // same values in every case.
      core::LireParametres();
      dialogs.clear();
      auto* w = Screens::show<Lxrecons>();
      {
        auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")),
                                                  [journal](platform::db::Database&) { return journal == Journal::Rollback; });
        autre->exec(QString::fromUtf8(c.ailleurs));
      }
      c.saisir(w);
      w->OK_Click();
      // A non-empty conflit means the first OK must refuse and keep the screen open.
      if (*c.conflit) {
        // ASSERT rather than EXPECT, because the steps that follow drive w and would touch an
        // unloaded screen.
        ASSERT_TRUE(Screens::isLoaded<Lxrecons>());
        EXPECT_EQ(dialogs.lastMessage().toStdString(),
                  std::string("Another desk changed meanwhile: ") + c.conflit +
                      ".\nNothing was saved. The values saved at the other desk are now shown; confirm again to save "
                      "your other changes.");
        c.montre(w);
        dialogs.clear();
        w->OK_Click();
      }
      EXPECT_FALSE(Screens::isLoaded<Lxrecons>());
      EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
      for (const auto& [nom, valeur] : c.apres) EXPECT_EQ(champ(nom).toStdString(), valeur) << nom;
      // Because Réseau matched the journal, neither OK may switch journals.
      EXPECT_EQ(core::db().journal(), journal);
      // Destroys the screen closed by OK so the next case's show builds a new one.
      Screens::flushUnloaded();
    }
  }
}

// "Work on network" takes effect at OK when this copy is alone with the file; with another
// copy open the file keeps its journal, nothing is saved and the screen stays.
TEST_F(LxreconsTest, WorkOnNetworkSwitchesTheJournalAtOnceWhenAlone) {
  using platform::db::Journal;
  ASSERT_EQ(core::db().journal(), Journal::Wal);
  // While this second connection is open, OK must refuse the journal change and save nothing,
  // including the new loan duration.
  auto autre = platform::db::Database::open(dataPath("Lexora.mdb"));
  auto* w = Screens::show<Lxrecons>();
  w->Reseau->setChecked(true);
  w->Duree_Pret->setText(QStringLiteral("30"));
  w->OK_Click();
  EXPECT_EQ(dialogs.messages(),
            QStringList{QStringLiteral("The database ") + QFileInfo(dataPath("Lexora.mdb")).absoluteFilePath() +
                        QStringLiteral(" is open in another copy of the program: changing the work on network is not "
                                       "possible. Nothing was changed.")});
  EXPECT_TRUE(Screens::isLoaded<Lxrecons>());
  // A blank Réseau is the fixture's starting value, so this shows the row was left untouched.
  EXPECT_EQ(champ("Réseau"), " ");
  EXPECT_EQ(champ("DuréePret1"), "21");
  EXPECT_EQ(core::db().journal(), Journal::Wal);
  // Closing the other connection leaves this copy alone with the file, so the same OK pressed
  // again now succeeds.
  autre.reset();

  dialogs.clear();
  w->OK_Click();
  EXPECT_EQ(champ("Réseau"), "R");
  EXPECT_EQ(core::db().journal(), Journal::Rollback);
  // After the switch to the rollback journal, no WAL file may remain beside the catalogue.
  EXPECT_FALSE(QFileInfo::exists(dataPath("Lexora.mdb-wal")));

  w = Screens::show<Lxrecons>();
  w->Reseau->setChecked(false);
  w->OK_Click();
  // Unticking stores "M" and switches back to WAL, with no message shown.
  EXPECT_EQ(champ("Réseau"), "M");
  EXPECT_EQ(core::db().journal(), Journal::Wal);
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

TEST_F(LxreconsTest, ALoanDurationThatIsNotAWholeNumberOfDaysIsRefusedAndNothingSaved) {
  // The refused inputs cover letters, three digits, empty and blank text, a decimal, a negative
  // number and an inner space.
  for (const char* saisie : {"abc", "123", "", "  ", "1.5", "-3", "2 1"}) {
    SCOPED_TRACE(saisie);
    dialogs.clear();
    auto* w = Screens::show<Lxrecons>();
    w->Reseau->setChecked(true);
    // Compaction is ticked as well, and the absence of a backup afterwards shows that validation
    // happens before any maintenance step.
    w->Compression->setChecked(true);
    w->Duree_Pret->setText(QString::fromUtf8(saisie));
    w->OK_Click();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"The duration of loan must be a whole number of days, with two digits at most."});
    EXPECT_TRUE(Screens::isLoaded<Lxrecons>());
    EXPECT_EQ(champ("Réseau"), " ");
    EXPECT_EQ(champ("DuréePret1"), "21");
    EXPECT_EQ(core::DureePret1, "21");
    EXPECT_FALSE(QFileInfo::exists(dataPath(kSauvegarde)));
  }
  core::Langue = QStringLiteral("1");
  dialogs.clear();
  // The screen is still loaded from the last refusal, and Langue "1" makes the same refusal appear
  // in French.
  Screens::get<Lxrecons>()->OK_Click();
  EXPECT_EQ(dialogs.lastMessage(), "La durée du prêt doit être un nombre entier de jours, de deux chiffres au plus.");
}

// Clicking an edition changes core::Langue straight away: with "2", English gives "4" and French
// gives "2" again. Retour keeps the new value in memory but never writes Logiciel.
TEST_F(LxreconsTest, EditionFlipsAtOnceAndBackKeepsTheStoredEdition) {
  core::Langue = QStringLiteral("2");
  ecrire("Logiciel", QStringLiteral("2"));
  auto* w = Screens::show<Lxrecons>();
  w->English->click();
  EXPECT_EQ(core::Langue, "4");
  w->French->click();
  EXPECT_EQ(core::Langue, "2");
  w->English->click();
  w->Retour->click();
  EXPECT_FALSE(Screens::isLoaded<Lxrecons>());
  EXPECT_EQ(core::Langue, "4");
  EXPECT_EQ(champ("Logiciel"), "2");
  EXPECT_FALSE(dialogs.ended);
}

TEST_F(LxreconsTest, EnteringTheZeroWidthShowsZeroOnlyWhenItHasNoValue) {
  auto* w = Screens::show<Lxrecons>();
  // Focus-in replaces an empty, blank or non-numeric value with "0" and leaves a number unchanged.
  for (auto [avant, apres] : {std::pair{"6", "6"}, {"", "0"}, {"  ", "0"}, {"x", "0"}}) {
    w->Nbzerauto->setText(QString::fromUtf8(avant));
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(w->Nbzerauto, &focus);
    EXPECT_EQ(w->Nbzerauto->text(), apres) << avant;
  }
}

TEST_F(LxreconsTest, TickingThePasswordChangeOpensTheDialogModally) {
  QStringList ouverts;
  // The driver stands in for the modal loop. It records which dialog was opened, then unloads
  // Chgmtp so that the modal call returns.
  Screens::setModalDriver([&](QWidget* d) {
    ouverts << d->metaObject()->className();
    Screens::unload<shell::Chgmtp>();
  });
  auto* w = Screens::show<Lxrecons>();
  w->MotPasse2->click();
  EXPECT_EQ(ouverts, QStringList{"shell::Chgmtp"});
  w->MotPasse2->click();  // unticking opens nothing
  EXPECT_EQ(ouverts.size(), 1);
}

TEST_F(LxreconsTest, OkSavesThenRebuildsThenCompactsThenRepairsThenCloses) {
  QStringList ordre;
  DefinirReconstruction([&](Lxrecons& w) {
    ordre << "rebuild";
    EXPECT_TRUE(w.Ch_Auteur->isChecked());
    EXPECT_EQ(champ("Réseau"), "R");  // the options are saved first
  });
  // The step hook is a global, so it is cleared right after the OK to keep later tests from
  // recording into this list.
  CrochetEtape = [&](Etape e) { ordre << QString::number(int(e)); };
  auto* w = Screens::show<Lxrecons>();
  w->Reseau->setChecked(true);
  w->Ch_Auteur->setChecked(true);
  w->Compression->setChecked(true);
  w->reparation->setChecked(true);
  w->OK_Click();
  CrochetEtape = {};

  // The rebuild, the compaction's steps, then the repair's (a sound file needs no copy).
  const auto n = [](Etape e) { return QString::number(int(e)); };
  // The compaction steps run first, then the repair steps. Because the file is sound, the repair
  // has no Copie or Remplacement step.
  EXPECT_EQ(ordre, (QStringList{"rebuild", n(Etape::Verrou), n(Etape::Point), n(Etape::Sauvegarde), n(Etape::Copie),
                                n(Etape::Verification), n(Etape::Remplacement), n(Etape::Verrou), n(Etape::Point),
                                n(Etape::Sauvegarde), n(Etape::Verification)}));
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.lastMessage().endsWith(" is sound: nothing was changed.")) << dialogs.lastMessage().toStdString();
  EXPECT_TRUE(QFileInfo::exists(dataPath(kSauvegarde)));
  // The catalogue is open again after the compaction and the repair.
  EXPECT_EQ(core::BaseOuverte, "O");
  EXPECT_FALSE(Screens::isLoaded<Lxrecons>());
}

TEST_F(LxreconsTest, FromTheManagementMenuItIsModal) {
  bool modal = false;
  Screens::setModalDriver([&](QWidget* d) {
    modal = qobject_cast<Lxrecons*>(d) != nullptr;
    // Closing the screen from inside the driver lets OuvrirLxreconsGestion return.
    qobject_cast<Lxrecons*>(d)->Retour_Click();
  });
  OuvrirLxreconsGestion();
  EXPECT_TRUE(modal);
  EXPECT_FALSE(Screens::isLoaded<Lxrecons>());
  EXPECT_FALSE(dialogs.ended);
}

TEST_F(LxreconsTest, FromTheQuitDialogItReplacesItAndEveryWayOutEndsTheProgram) {
  // The quit dialog's Outils button is routed to the screen's quit-path opener.
  shell::DefinirCible(shell::Cible::Outils, [] { OuvrirLxreconsQuitter(); });
  for (int sortie = 0; sortie < 3; ++sortie) {
    SCOPED_TRACE(sortie);
    dialogs.clear();
    dialogs.ended = false;
    auto* q = Screens::show<shell::Lexofin1>();
    ASSERT_TRUE(q->Outils->isEnabled());
    q->Outils->click();
    EXPECT_FALSE(Screens::isLoaded<shell::Lexofin1>());
    ASSERT_TRUE(Screens::isLoaded<Lxrecons>());
    auto* w = Screens::get<Lxrecons>();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    // The three ways out are OK, Retour and the window's close, and each must end the program.
    if (sortie == 0) w->OK->click();
    else if (sortie == 1) w->Retour->click();
    else w->close();
    EXPECT_FALSE(Screens::isLoaded<Lxrecons>());
    EXPECT_TRUE(dialogs.ended);
    Screens::flushUnloaded();
  }
}

}  // namespace

namespace {

// From the quit dialog, OK ends the program; after a change of edition it says why first, in
// the new edition's language.
TEST_F(LxreconsTest, ClosingForAChangeOfEditionSaysSoFirst) {
  using Kind = platform::ui::ScriptedDialogs::Request::Kind;
  shell::DefinirCible(shell::Cible::Outils, [] { OuvrirLxreconsQuitter(); });
  const struct {
    const char *avant, *apres, *message;
  } cas[] = {{"1", "3", "The program closes to change its edition."},
             {"4", "2", "Le programme se ferme pour changer d'édition."}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.avant);
    dialogs.clear();
    dialogs.ended = false;
    core::Langue = QString::fromLatin1(c.avant);
    ecrire("Logiciel", core::Langue);
    Screens::show<shell::Lexofin1>()->Outils->click();
    auto* w = Screens::get<Lxrecons>();
    (core::Francais() ? w->English : w->French)->click();
    // Queues an answer so the message box shown before the end returns.
    dialogs.answer(platform::ui::Answer::Ok);
    w->OK->click();
    EXPECT_EQ(champ("Logiciel"), c.apres);
    // Exactly two requests are expected: the edition message, then the end of the program.
    ASSERT_EQ(dialogs.log.size(), 2);
    EXPECT_EQ(dialogs.log[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(dialogs.log[1].kind, Kind::End);
    EXPECT_TRUE(dialogs.ended);
    Screens::flushUnloaded();
  }
}

// The stored edition cannot be read at the OK: the error is said, the options are saved, and
// no change of edition is announced, since none was asked for.
TEST_F(LxreconsTest, AnEditionThatCannotBeReadIsNoChangeOfEdition) {
  using Kind = platform::ui::ScriptedDialogs::Request::Kind;
  shell::DefinirCible(shell::Cible::Outils, [] { OuvrirLxreconsQuitter(); });
  core::Langue = QStringLiteral("3");
  ecrire("Logiciel", core::Langue);
  Screens::show<shell::Lexofin1>()->Outils->click();
  auto* w = Screens::get<Lxrecons>();
  w->Reseau->setChecked(true);
  // The next statement that reads the stored edition is refused once, as a failing disk would.
  static int refus;
  refus = 1;
  sqlite3_set_authorizer(
      core::db().handle(),
      [](void*, int action, const char* table, const char* colonne, const char*, const char*) {
        // Every action other than a read of Paramètres.Logiciel is allowed, and so is every read
        // once the single denial has been used.
        if (action != SQLITE_READ || refus == 0 || !table || !colonne) return SQLITE_OK;
        if (QString::fromUtf8(table) != QStringLiteral("Paramètres") || QString::fromUtf8(colonne) != QStringLiteral("Logiciel"))
          return SQLITE_OK;
        --refus;
        return SQLITE_DENY;
      },
      nullptr);
  dialogs.answer(platform::ui::Answer::Ok);
  w->OK->click();
  // The authorizer is removed before the checks, so champ can read Logiciel again.
  sqlite3_set_authorizer(core::db().handle(), nullptr, nullptr);
  // A count of zero proves that the OK did try to read the stored edition and was refused.
  EXPECT_EQ(refus, 0);
  EXPECT_EQ(champ("Réseau"), "R");
  EXPECT_EQ(champ("Logiciel"), "3");
  ASSERT_EQ(dialogs.log.size(), 2);
  // The first request is the read error. No edition message follows, only the end of the program.
  EXPECT_TRUE(dialogs.log[0].text.startsWith(QStringLiteral("Error "))) << dialogs.log[0].text.toStdString();
  EXPECT_EQ(dialogs.log[1].kind, Kind::End);
  Screens::flushUnloaded();
}

TEST_F(LxreconsTest, TheManagementMenusToolsOpensItOverTheMenuAndComesBackToIt) {
  // Routes the management menu's utilities entry to the modal opener, and the route is reset right
  // after the click.
  statistics::DefinirCibleGestion(statistics::CibleGestion::Utilitaires, [] { OuvrirLxreconsGestion(); });
  bool ouvert = false;
  // The driver acts in place of the user: it ticks Réseau and confirms, so the modal call returns
  // with the option saved.
  Screens::setModalDriver([&](QWidget* d) {
    auto* w = qobject_cast<Lxrecons*>(d);
    ASSERT_TRUE(w);
    ouvert = true;
    w->Reseau->setChecked(true);
    w->OK_Click();
  });
  auto* menu = Screens::show<statistics::Lexoj41>();
  ASSERT_TRUE(menu->Option9->isEnabled());
  menu->Option9->setChecked(true);
  menu->Command3D2_Click();
  statistics::DefinirCibleGestion(statistics::CibleGestion::Utilitaires, {});

  EXPECT_TRUE(ouvert);
  EXPECT_EQ(champ("Réseau"), "R");
  EXPECT_FALSE(Screens::isLoaded<Lxrecons>());
  ASSERT_TRUE(Screens::isLoaded<statistics::Lexoj41>());
  // Once the screen closes, the menu is back with its option unticked and the program still
  // running.
  EXPECT_FALSE(menu->Option9->isChecked());
  EXPECT_FALSE(dialogs.ended);
}

}  // namespace
