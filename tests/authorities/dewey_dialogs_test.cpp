/*
 * Runs one typed suite against both Dewey creation dialogs, book and audiovisual, through the
 * Livre and Audiovisuel trait structs, which map each dialog to its table, settings counter
 * column, captions, controls, overflow message and write-back hook. Before each test the fixture
 * points the hook at a string list, and it resets the hook afterwards. Tests open a dialog the way
 * the editor does, press its buttons directly, and then read the rows and the settings counter
 * straight from the database. The tests cover captions per edition, numbering, refused codes, key
 * format settings, the thirty-character label limit and closing without writing.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "authorities/dewey_creation.h"
#include "authorities/lexoj11u.h"
#include "authorities/lexoj11v.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/settings.h"
#include "fixture.h"
#include "platform/ui/screens.h"

using namespace authorities;
using platform::ui::Screens;

namespace {

// The twin dialogs differ in their table, counter, control names and one message.
struct Livre {
  using Dialog = Lexoj11U;
  // Table read by rows(); the rest of each trait is used through T:: in the fixture and tests.
  static constexpr const char* table = "classif";
  // Column of the Paramètres row that holds the last number given; settingsCounter() reads it.
  static constexpr const char* compteur = "Dewey";
  static constexpr const char* titreFr = "Création d'un code Dewey Livre";
  static constexpr const char* titreEn = "Create a Book Dewey mark";
  static constexpr const char* libelleFr = "Libelle";
  // The message shown when the label overflows differs between the two dialogs, so each trait
  // carries its own expected text.
  static constexpr const char* trop = "Max length of description reach";
  static QLineEdit* code(Dialog* d) { return d->Dewey10; }
  static QLineEdit* libelle(Dialog* d) { return d->Libelle10; }
  static QPushButton* annuler(Dialog* d) { return d->Abandon; }
  static void valider(Dialog* d) { d->Valider_Click(); }
  static void retour(Dialog* d) { d->Abandon_Click(); }
  // Returns the hook by reference so the fixture can both assign it and reset it.
  static auto& ecrire() { return EcrireDeweyLivreEditeur; }
};
struct Audiovisuel {
  using Dialog = Lexoj11V;
  static constexpr const char* table = "classifd";
  static constexpr const char* compteur = "Dewey_d";
  static constexpr const char* titreFr = "Création d'un code dewey audiovisuel";
  static constexpr const char* titreEn = "Create an audiovisual Dewey mark";
  static constexpr const char* libelleFr = "Libellé";
  static constexpr const char* trop = "Maw length of description reach";
  static QLineEdit* code(Dialog* d) { return d->Dewey11; }
  static QLineEdit* libelle(Dialog* d) { return d->Libelle11; }
  static QPushButton* annuler(Dialog* d) { return d->Retour; }
  static void valider(Dialog* d) { d->OK_Click(); }
  static void retour(Dialog* d) { d->Retour_Click(); }
  static auto& ecrire() { return EcrireDeweyAudiovisuelEditeur; }
};

template <class T>
class DeweyDialogTest : public testsupport::DbTest {
 protected:
  using Dialog = typename T::Dialog;
  // The base SetUp runs first so the database exists before the hook is installed.
  void SetUp() override {
    testsupport::DbTest::SetUp();
    // The lambda captures this, so the hook must be cleared in TearDown before the fixture is
    // destroyed.
    T::ecrire() = [this](const QString& s) { editeur << s; };
  }
  void TearDown() override {
    // Left set, the hook would point into a dead fixture during the next test or the other trait's
    // run.
    T::ecrire() = nullptr;
    testsupport::DbTest::TearDown();
  }
  // Opens the dialog as the editor does: code written into the box, box disabled.
  Dialog* open(const QString& code) {
    Dialog* d = Screens::get<Dialog>();
    T::code(d)->setText(code);
    // Disabled as in the editor, where the code arrives already typed and only the label is
    // entered.
    T::code(d)->setEnabled(false);
    return d;
  }
  // Every row of the table as "number|key|label".
  QStringList rows() {
    // Ordered by number so list position follows creation order.
    core::Recordset r = core::db().query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY No_int_dewey").arg(T::table));
    QStringList out;
    for (int i = 0; i < r.count(); ++i, r.moveNext())
      out << QStringLiteral("%1|%2|%3").arg(r.number("No_int_dewey")).arg(r.str("Dewey"), r.str("Libelle"));
    return out;
  }
  // Reads the counter from the single settings row.
  long long settingsCounter() { return core::db().scalar(QStringLiteral("SELECT \"%1\" FROM \"Paramètres\"").arg(T::compteur)).toLongLong(); }
  QStringList editeur;  // what was written back into the editor's Dewey box
};

using Dialogs = ::testing::Types<Livre, Audiovisuel>;
TYPED_TEST_SUITE(DeweyDialogTest, Dialogs);

TYPED_TEST(DeweyDialogTest, CaptionsFollowTheEdition) {
  using T = TypeParam;
  // Langue "2" gives the French captions here and "3" the English ones.
  core::Langue = "2";
  auto* d = Screens::get<typename T::Dialog>();
  EXPECT_EQ(d->windowTitle(), QString::fromUtf8(T::titreFr));
  EXPECT_EQ(d->Label1->text(), "Dewey");
  EXPECT_EQ(d->Label2->text(), QString::fromUtf8(T::libelleFr));
  EXPECT_EQ(T::annuler(d)->text(), "Retour");
  // Unloading makes the next get build the dialog again, so captions are set from the new
  // language.
  Screens::unload<typename T::Dialog>();
  core::Langue = "3";
  d = Screens::get<typename T::Dialog>();
  EXPECT_EQ(d->windowTitle(), QString::fromUtf8(T::titreEn));
  EXPECT_EQ(d->Label2->text(), "Description");
  EXPECT_EQ(T::annuler(d)->text(), "Back");
}

TYPED_TEST(DeweyDialogTest, ValidatingCreatesTheEntryWritesItBackAndCloses) {
  using T = TypeParam;
  using Dialog = typename T::Dialog;
  // Nine raw digits are shown with a point after the third and a blank after the sixth:
  // "123456789" becomes "123.456 789".
  auto* d = this->open("123456789");
  EXPECT_EQ(T::code(d)->text(), "123.456 789");
  // The driver stands in for the user while showModal runs: it types the label and validates.
  Screens::setModalDriver([](QWidget* w) {
    auto* dlg = static_cast<Dialog*>(w);
    T::libelle(dlg)->setText("Philosophie de l'art");
    T::valider(dlg);
  });
  Screens::showModal<Dialog>();
  // A successful validation unloads the dialog.
  EXPECT_FALSE(Screens::isLoaded<Dialog>());
  // The key is stored without point or blank, and the first entry takes number 1.
  EXPECT_EQ(this->rows(), QStringList{"1|123456789|Philosophie de l'art"});
  // The editor receives the display form, a blank, then the label.
  EXPECT_EQ(this->editeur, QStringList{"123.456 789 Philosophie de l'art"});
  EXPECT_EQ(this->settingsCounter(), 1);
  // core::NouveauNumero holds the number just given.
  EXPECT_EQ(core::NouveauNumero, 1);

  // The next one takes the next number; a key with blanks is shown without them.
  d = this->open("12345    ");
  EXPECT_EQ(T::code(d)->text(), "123.45");
  T::valider(d);
  // The key keeps its trailing blanks as stored, and an empty label is stored as one blank.
  EXPECT_EQ(this->rows().last(), "2|12345    | ");
  // "123.45" (6 characters) padded to 11, then one separating blank, gives 12 characters and no
  // label.
  EXPECT_EQ(this->editeur.last(), "123.45      ");  // display on 11, a blank, no label
  EXPECT_EQ(this->settingsCounter(), 2);
}

TYPED_TEST(DeweyDialogTest, ExistingOrBlankCodeCreatesNothingAndStaysOpen) {
  using T = TypeParam;
  // This creates the only entry; its key is the same as "123456789", so that code counts as
  // existing in the loop.
  auto* d = this->open("123.456 789");
  T::valider(d);
  ASSERT_EQ(this->rows().size(), 1);
  // An existing key, an empty code and a blanks-only code are each refused, and the dialog stays
  // loaded.
  for (const char* code : {"123456789", "", "   "}) {
    d = this->open(code);
    T::libelle(d)->setText("Autre");
    T::valider(d);
    EXPECT_TRUE(Screens::isLoaded<typename T::Dialog>()) << code;
  }
  EXPECT_EQ(this->rows().size(), 1);
  // Only the first creation wrote back to the editor.
  EXPECT_EQ(this->editeur.size(), 1);
  EXPECT_EQ(this->settingsCounter(), 1);
}

TYPED_TEST(DeweyDialogTest, KeyFollowsTheDeweyFormatSetting) {
  using T = TypeParam;
  // With Modulbib2 set, the key keeps its point and is padded to 9: "123.45" plus 3 blanks.
  core::Modulbib2 = "1";
  auto* d = this->open("123.45");
  EXPECT_EQ(T::code(d)->text(), "123.45");
  T::valider(d);
  EXPECT_EQ(this->rows(), QStringList{"1|123.45   | "});
  core::Modulbib2 = " ";
  // With Modulbib3 set, the point is dropped from the key ("5301" padded to 9), while the display
  // keeps it: "530.1" padded to 11 plus a blank.
  core::Modulbib3 = "1";
  d = this->open("530.1");
  T::valider(d);
  EXPECT_EQ(this->rows().last(), "2|5301     | ");
  EXPECT_EQ(this->editeur.last(), "530.1       ");
}

TYPED_TEST(DeweyDialogTest, LabelPastThirtyCharactersIsCutAfterAMessage) {
  using T = TypeParam;
  // A message title is set so the box title can be checked.
  core::TitreMessages = "LEXORA Pro 4.0";
  auto* d = this->open("796");
  // Queues the answer the message box will get.
  this->dialogs.answer(platform::ui::Answer::Ok);
  // A 31-character label is cut back to 30, with one beep and one critical message.
  T::libelle(d)->setText(QString(31, QLatin1Char('x')));
  EXPECT_EQ(T::libelle(d)->text(), QString(30, QLatin1Char('x')));
  EXPECT_EQ(this->dialogs.beeps, 1);
  ASSERT_EQ(this->dialogs.log.size(), 2);  // beep, message
  EXPECT_EQ(this->dialogs.lastMessage(), QString::fromUtf8(T::trop));
  EXPECT_EQ(this->dialogs.log.last().icon, platform::ui::Icon::Critical);
  EXPECT_EQ(this->dialogs.log.last().title, "LEXORA Pro 4.0");
  // Langue "1" switches the overflow message to French.
  core::Langue = "1";
  this->dialogs.answer(platform::ui::Answer::Ok);
  T::libelle(d)->setText(QString(40, QLatin1Char('z')));
  EXPECT_EQ(this->dialogs.lastMessage(), QString::fromUtf8("Longueur maximum du libellé atteinte"));
  EXPECT_EQ(T::libelle(d)->text(), QString(30, QLatin1Char('z')));
  // Thirty characters with blanks after them pass the rule, and are stored on 30.
  T::libelle(d)->setText(QString(30, QLatin1Char('y')) + "  ");
  EXPECT_EQ(this->dialogs.beeps, 2);
  T::valider(d);
  // Key "796" is padded to 9.
  EXPECT_EQ(this->rows(), QStringList{"1|796      |" + QString(30, QLatin1Char('y'))});
  // "796." padded to 11 plus a blank, then the full 30-character label.
  EXPECT_EQ(this->editeur, QStringList{"796.        " + QString(30, QLatin1Char('y'))});
  // Cleared so later tests see no title.
  core::TitreMessages.clear();
}

TYPED_TEST(DeweyDialogTest, CancelAndWindowCloseWriteNothing) {
  using T = TypeParam;
  auto* d = this->open("123456789");
  T::libelle(d)->setText("Rien");
  // The cancel button unloads the dialog and writes nothing.
  T::retour(d);
  EXPECT_FALSE(Screens::isLoaded<typename T::Dialog>());
  d = this->open("123456789");
  // Shown first so that close() goes through a real window close.
  d->show();
  d->close();
  EXPECT_FALSE(Screens::isLoaded<typename T::Dialog>());
  EXPECT_TRUE(this->rows().isEmpty());
  EXPECT_TRUE(this->editeur.isEmpty());
}

}  // namespace
