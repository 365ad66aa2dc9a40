/*
 * Tests the media code screen Lexoj41D and the routines behind it. The fixture reads the Support
 * table and the nb_support counter of the settings row. It also lists the screen's lines and adds
 * a medium by filling both boxes and pressing Command1. The tests cover captions and list order,
 * the one-character code box and its refused codes, and keeping the counter in step on add and
 * delete. They also cover a deletion counted while another connection adds, the thirty-character
 * label box, and a failed add that leaves table and counter as they were.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "authorities/lexoj41d.h"
#include "authorities/media_codes.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/settings.h"
#include "fixture.h"
#include "platform/db/database.h"
#include "platform/ui/screens.h"

using namespace authorities;
using platform::ui::Answer;
using platform::ui::Screens;

namespace {

class MediaCodesTest : public testsupport::DbTest {
 protected:
  // Counter column of the single settings row.
  long long nbSupport() { return core::db().scalar("SELECT nb_support FROM \"Paramètres\"").toLongLong(); }
  QStringList rows() {
    core::Recordset r = core::db().query("SELECT codesupport, Libelle FROM Support ORDER BY codesupport");
    QStringList out;
    // Each row as "code|label", sorted by code.
    for (int i = 0; i < r.count(); ++i, r.moveNext()) out << r.str("codesupport") + "|" + r.str("Libelle");
    return out;
  }
  QStringList lignes(Lexoj41D* d) {
    QStringList out;
    for (int i = 0; i < d->ListeSupports->count(); ++i) out << d->ListeSupports->item(i)->text();
    return out;
  }
  void ajouter(Lexoj41D* d, const QString& code, const QString& libelle) {
    d->Code_Support->setText(code);
    d->Type_support->setText(libelle);
    // Command1 is the add button.
    d->Command1_Click();
  }
};

TEST_F(MediaCodesTest, LoadListsTheMediaWithCaptions) {
  // Rows are added directly to check that the screen lists them sorted by code as "code label".
  core::AjouterLigne("Support", {{"codesupport", "K"}, {"Libelle", "Cassette"}});
  core::AjouterLigne("Support", {{"codesupport", "E"}, {"Libelle", "Estampe"}});
  core::Langue = "2";
  auto* d = Screens::get<Lexoj41D>();
  EXPECT_EQ(lignes(d), (QStringList{"E Estampe", "K Cassette"}));
  EXPECT_EQ(d->windowTitle(), "Gestion des supports");
  EXPECT_EQ(d->Label1->text(), "Type de support");
  EXPECT_EQ(d->Command2->text(), QString::fromUtf8("Supprimer la sélection"));
  EXPECT_EQ(d->Command3D1->text(), "OK");
  Screens::unload<Lexoj41D>();
  core::Langue = "3";
  d = Screens::get<Lexoj41D>();
  EXPECT_EQ(d->windowTitle(), "Media codes Management");
  EXPECT_EQ(d->Command1->text(), "Add");
  EXPECT_EQ(d->Command2->text(), "Suppress the selection");
}

TEST_F(MediaCodesTest, CodeBoxKeepsOneCharacterAndRefusesBuiltInCodesInEveryEdition) {
  auto* d = Screens::get<Lexoj41D>();
  dialogs.answer(Answer::Ok);
  // Two characters are cut to the first, with a beep and a message.
  d->Code_Support->setText("KX");
  EXPECT_EQ(d->Code_Support->text(), "K");
  EXPECT_EQ(dialogs.lastMessage(), "Max length of code reach");
  EXPECT_EQ(dialogs.beeps, 1);
  struct Cas {
    const char* langue;
    const char* code;
    const char* message;
  };
  // Each refused letter, in either case, resets the box to one blank with a critical message;
  // editions 1 and 2 answer in French, 3 and 4 in English.
  for (const Cas& c : {Cas{"1", "L", "Code support non utilisable"}, Cas{"1", "b", "Code support non utilisable"},
                       Cas{"3", "L", "don't use this Code"}, Cas{"4", "B", "don't use this Code"},
                       Cas{"3", "v", "don't use this Code"}, Cas{"2", "C", "Code support non utilisable"},
                       Cas{"3", "d", "don't use this Code"}}) {
    core::Langue = c.langue;
    dialogs.answer(Answer::Ok);
    d->Code_Support->setText(c.code);
    EXPECT_EQ(d->Code_Support->text(), " ") << c.langue << c.code;
    EXPECT_EQ(dialogs.lastMessage(), c.message);
    EXPECT_EQ(dialogs.log.last().icon, platform::ui::Icon::Critical);
  }
  d->Type_support->setText("Livre lu");
  // A blank code adds nothing.
  d->Command1_Click();  // a blank code adds nothing
  EXPECT_TRUE(rows().isEmpty());
}

TEST_F(MediaCodesTest, AddingAndDeletingKeepTheCounterInStep) {
  auto* d = Screens::get<Lexoj41D>();
  const long long avant = nbSupport();
  ajouter(d, "K", "Cassette");
  EXPECT_EQ(rows(), QStringList{"K|Cassette"});
  EXPECT_EQ(lignes(d), QStringList{"K Cassette"});
  // The file counter and core::NbSupports both rise by one.
  EXPECT_EQ(nbSupport(), avant + 1);
  EXPECT_EQ(core::NbSupports, avant + 1);
  EXPECT_TRUE(d->Code_Support->text().isEmpty());
  // An existing code, in either case, changes nothing.
  ajouter(d, "k", "Autre");
  EXPECT_EQ(rows(), QStringList{"K|Cassette"});
  EXPECT_EQ(lignes(d).size(), 1);
  EXPECT_EQ(d->Code_Support->text(), "k");

  // With no line selected, deletion does nothing.
  d->Command2_Click();  // no line selected
  EXPECT_EQ(rows().size(), 1);
  d->ListeSupports->setCurrentRow(0);
  d->Command2_Click();
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_TRUE(lignes(d).isEmpty());
  EXPECT_EQ(nbSupport(), avant);
  EXPECT_EQ(core::NbSupports, avant);
  // The deletion asks no question.
  EXPECT_TRUE(dialogs.log.isEmpty());  // deleted without a question
}

// A deletion counts from the settings row: media another copy added since this one started
// stay counted.
TEST_F(MediaCodesTest, ADeletionKeepsTheMediaAnotherCopyAdded) {
  auto* d = Screens::get<Lexoj41D>();
  ajouter(d, "K", "Cassette");
  {
    // A second connection to the same file plays the other copy; leaving the block closes it
    // before the deletion.
    auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")));
    autre->exec("INSERT INTO Support (codesupport, Libelle) VALUES ('E', 'Estampe')");
    autre->exec("UPDATE \"Paramètres\" SET nb_support = nb_support + 1");
  }
  // The settings row holds 2 after the other copy's add, so one deletion leaves 1 rather than 0.
  EXPECT_EQ(SupprimerSupport("K"), 1);
  EXPECT_EQ(nbSupport(), 1);
  EXPECT_EQ(core::NbSupports, 1);
}

TEST_F(MediaCodesTest, LabelBoxStopsAtThirtyCharacters) {
  auto* d = Screens::get<Lexoj41D>();
  dialogs.answer(Answer::Ok);
  d->Type_support->setText(QString(31, 'm'));
  EXPECT_EQ(d->Type_support->text(), QString(30, 'm'));
  EXPECT_EQ(dialogs.lastMessage(), "Max length of description reach");
}

TEST_F(MediaCodesTest, AFailedAddLeavesTableAndCounter) {
  // The trigger makes the counter update fail.
  core::db().exec("CREATE TEMP TRIGGER refus BEFORE UPDATE ON \"Paramètres\" BEGIN SELECT RAISE(ABORT, 'plein'); END");
  // AjouterSupport takes its code and label from these globals.
  CodeSupportNouveau = "K";
  core::LibelleLieuCourant = "Cassette";
  // The add throws, and neither the row nor the counter change remains.
  EXPECT_ANY_THROW(AjouterSupport());
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(nbSupport(), 0);
  EXPECT_EQ(core::NbSupports, 0);
}

}  // namespace
