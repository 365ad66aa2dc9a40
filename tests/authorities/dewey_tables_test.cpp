/*
 * Runs one typed suite against both Dewey table screens, book and audiovisual. Each trait names
 * the screen under test, the other table's screen, the table, the settings counter column, the
 * captions, the deletion question and the in-memory counter. Every test starts from three entries
 * numbered 1 to 3 made by CreerCodeDewey. Tests drive the list, add, edit and delete handlers
 * directly and check the rows and the settings counter in the database. They also check that
 * deletion lowers only the in-memory counter, that a failed edit keeps the chosen entry, and that
 * a choice stays with its own screen.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "authorities/dewey_tables.h"
#include "authorities/lexoj41b.h"
#include "authorities/see_reference_ui.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/settings.h"
#include "fixture.h"
#include "platform/ui/screens.h"

using namespace authorities;
using platform::ui::Answer;
using platform::ui::Screens;

namespace {

struct Livre {
  using Ecran = Lexoj41b;
  using Autre = Lexoj41c;
  static constexpr const char* table = "classif";
  static constexpr const char* compteur = "Dewey";
  static constexpr const char* titreFr = "Dewey livre";
  static constexpr const char* titreEn = "Book Dewey";
  static constexpr const char* questionFr = "Voulez-vous réellement suprimer cet indice Dewey ?";
  // Returns the in-memory counter by reference; tests compare it with the settings counter after
  // deletions.
  static long long& enMemoire() { return core::CompteurDewey; }
};
struct Audiovisuel {
  using Ecran = Lexoj41c;
  using Autre = Lexoj41b;
  static constexpr const char* table = "classifd";
  static constexpr const char* compteur = "Dewey_d";
  static constexpr const char* titreFr = "Dewey Audiovisuel";
  static constexpr const char* titreEn = "Audiovisual Dewey";
  static constexpr const char* questionFr = "Voulez-vous réellement suprimer cet indic Dewey ?";
  static long long& enMemoire() { return core::CompteurDeweyD; }
};

template <class T>
class DeweyTableTest : public testsupport::DbTest {
 protected:
  using Ecran = typename T::Ecran;
  void SetUp() override {
    testsupport::DbTest::SetUp();
    // Three entries made as the creation dialogs make them: numbers 1 to 3.
    for (const char* e : {"123.456 789|Logique", "123.457|Ethique", "300|Sociologie"}) {
      const QStringList p = QString::fromUtf8(e).split('|');
      // Keys are stored as "123456789", "123457   " and "300      "; a failed creation aborts
      // SetUp.
      ASSERT_TRUE(CreerCodeDewey(table(), p[0], p[1]));
    }
  }
  // Maps the trait to the table argument of CreerCodeDewey and SupprimerDewey.
  static TableDewey table() { return std::is_same_v<T, Livre> ? TableDewey::Livre : TableDewey::Audiovisuel; }
  // Every row as "number|key|label", by number.
  QStringList rows(const char* t = T::table) {
    core::Recordset r = core::db().query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY No_int_dewey").arg(t));
    QStringList out;
    for (int i = 0; i < r.count(); ++i, r.moveNext())
      out << QStringLiteral("%1|%2|%3").arg(r.number("No_int_dewey")).arg(r.str("Dewey"), r.str("Libelle"));
    return out;
  }
  long long settingsCounter() {
    return core::db().scalar(QStringLiteral("SELECT \"%1\" FROM \"Paramètres\"").arg(T::compteur)).toLongLong();
  }
  QStringList lignes(Ecran* e) {
    QStringList out;
    for (int i = 0; i < e->Dewey1->count(); ++i) out << e->Dewey1->itemText(i);
    return out;
  }
  // Picks line i of the list as a click does.
  void choisir(Ecran* e, int i) {
    e->Dewey1->setCurrentIndex(i);
    // After setting the index, the click handler is called directly, as a user's click would call
    // it.
    e->Dewey1_Click();
  }
};

using Ecrans = ::testing::Types<Livre, Audiovisuel>;
TYPED_TEST_SUITE(DeweyTableTest, Ecrans);

TYPED_TEST(DeweyTableTest, CaptionsFollowTheEdition) {
  using T = TypeParam;
  core::Langue = "1";
  auto* e = Screens::get<typename T::Ecran>();
  EXPECT_EQ(e->windowTitle(), QString::fromUtf8(T::titreFr));
  EXPECT_EQ(e->Ajouter->text(), "Ajouter");
  EXPECT_EQ(e->Modif->text(), "Modif.");
  EXPECT_EQ(e->Suppression->text(), "Supp.");
  EXPECT_EQ(e->Command3D1->text(), "Retour");
  Screens::unload<typename T::Ecran>();
  // Langue "4" also gives the English captions.
  core::Langue = "4";
  e = Screens::get<typename T::Ecran>();
  EXPECT_EQ(e->windowTitle(), QString::fromUtf8(T::titreEn));
  EXPECT_EQ(e->Modif->text(), "Edit");
  EXPECT_EQ(e->Command3D1->text(), "Back");
}

TYPED_TEST(DeweyTableTest, TypingTheCompletionLengthOrDroppingDownListsEntries) {
  auto* e = Screens::get<typename TypeParam::Ecran>();
  // Nbrechcar is the length at which typing starts a search.
  ASSERT_EQ(core::Nbrechcar, 6);
  e->Dewey1->setEditText("123.4");  // five characters: no search
  EXPECT_EQ(e->Dewey1->count(), 0);
  e->Dewey1->setEditText("123.45");
  // Both keys start with "123.45"; each line is the display form padded to 11, then the label.
  EXPECT_EQ(this->lignes(e), (QStringList{"123.456 789Logique", "123.457    Ethique"}));
  // The count is shown right-aligned on two characters.
  EXPECT_EQ(e->NreDewey1->text(), " 2");
  // Listing leaves the typed text in the box.
  EXPECT_EQ(e->Dewey1->currentText(), "123.45");
  e->Dewey1->setEditText("");
  // Dropping down with empty text lists every entry.
  e->Dewey1_DropDown();
  EXPECT_EQ(this->lignes(e).size(), 3);
  EXPECT_EQ(e->NreDewey1->text(), " 3");
  // The other display forms cut lines at their own widths.
  core::Modulbib3 = "1";
  e->Dewey1_DropDown();
  EXPECT_EQ(this->lignes(e).first(), "123.456789Logique");
  this->choisir(e, 0);
  // Choosing a line copies its key to Dewey2 and its label to Libelle.
  EXPECT_EQ(e->Dewey2->text(), "123.456789");
  EXPECT_EQ(e->Libelle->text(), "Logique");
}

TYPED_TEST(DeweyTableTest, AddingCreatesOnlyANewNonBlankKey) {
  using T = TypeParam;
  auto* e = Screens::get<typename T::Ecran>();
  // Both written forms of an existing key, and an empty key, are refused with the boxes left as
  // typed.
  for (const char* existant : {"123.456 789", "123456789", ""}) {
    e->Dewey2->setText(existant);
    e->Libelle->setText("Double");
    e->Ajouter_Click();
    EXPECT_EQ(e->Dewey2->text(), existant);  // nothing happened: boxes kept
  }
  EXPECT_EQ(this->rows().size(), 3);
  e->Dewey2->setText("530.1");
  e->Libelle->setText("Physique");
  e->Ajouter_Click();
  // The new entry takes settings counter 3 plus 1, and its key is stored without the point, padded
  // to 9.
  EXPECT_EQ(this->rows().last(), "4|5301     |Physique");
  // A successful add clears both boxes.
  EXPECT_TRUE(e->Dewey2->text().isEmpty());
  EXPECT_TRUE(e->Libelle->text().isEmpty());
}

TYPED_TEST(DeweyTableTest, EditingTheLabelKeepsTheEntryAndItsNumber) {
  auto* e = Screens::get<typename TypeParam::Ecran>();
  e->Dewey1_DropDown();
  this->choisir(e, 0);
  EXPECT_EQ(e->Dewey2->text(), "123.456 789");
  // DeweyChoisi keeps the chosen line's key in display form.
  EXPECT_EQ(e->DeweyChoisi, "123.456 789");
  e->Libelle->setText("Logique formelle");
  e->Modif_Click();
  // A label-only edit updates the row in place: number 1 stays and the counter stays at 3.
  EXPECT_EQ(this->rows().first(), "1|123456789|Logique formelle");
  EXPECT_EQ(this->rows().size(), 3);
  EXPECT_EQ(this->settingsCounter(), 3);
  EXPECT_TRUE(e->Dewey2->text().isEmpty());
}

TYPED_TEST(DeweyTableTest, EditingIntoAnotherKeyReplacesTheEntryUnlessTheKeyExists) {
  auto* e = Screens::get<typename TypeParam::Ecran>();
  e->Dewey1_DropDown();
  this->choisir(e, 1);  // 123.457, Ethique
  e->Dewey2->setText("300");
  e->Libelle->setText("Perdu");
  // Editing into an existing key leaves every row as it was, yet clears the box.
  e->Modif_Click();  // 300 exists: nothing deleted, nothing created
  EXPECT_EQ(this->rows(), (QStringList{"1|123456789|Logique", "2|123457   |Ethique", "3|300      |Sociologie"}));
  EXPECT_TRUE(e->Dewey2->text().isEmpty());
  // A blank index is not a deletion without the question.
  e->Modif_Click();
  EXPECT_EQ(this->rows().size(), 3);
  e->Dewey2->setText("170");
  e->Libelle->setText("Morale");
  e->Modif_Click();
  // Editing into a new key deletes entry 2 and creates entry 4 instead of renaming the row.
  EXPECT_EQ(this->rows(), (QStringList{"1|123456789|Logique", "3|300      |Sociologie", "4|170      |Morale"}));
}

TYPED_TEST(DeweyTableTest, AFailedEditLeavesTheChosenEntry) {
  using T = TypeParam;
  auto* e = Screens::get<typename T::Ecran>();
  e->Dewey1_DropDown();
  this->choisir(e, 1);
  // A temporary trigger aborts every insert, so the new-key step of the edit fails.
  core::db().exec(QStringLiteral("CREATE TEMP TRIGGER refus BEFORE INSERT ON \"%1\" BEGIN SELECT RAISE(ABORT, 'disque plein'); END")
                      .arg(T::table));
  const long long avant = T::enMemoire();
  e->Dewey2->setText("170");
  e->Modif_Click();
  EXPECT_EQ(this->rows().size(), 3);
  // The chosen entry survives the failed edit with its number.
  EXPECT_EQ(this->rows()[1], "2|123457   |Ethique");
  EXPECT_EQ(T::enMemoire(), avant);
  EXPECT_EQ(this->settingsCounter(), 3);
}

TYPED_TEST(DeweyTableTest, DeletingAsksThenLowersTheInMemoryCounterOnly) {
  using T = TypeParam;
  core::Langue = "1";
  auto* e = Screens::get<typename T::Ecran>();
  e->Dewey1_DropDown();
  this->choisir(e, 2);  // 300
  // Cancel refuses the deletion, but the question is still logged.
  this->dialogs.answer(Answer::Cancel);
  e->Suppression_Click();
  EXPECT_EQ(this->rows().size(), 3);
  EXPECT_EQ(this->dialogs.lastMessage(), QString::fromUtf8(T::questionFr));
  EXPECT_EQ(this->dialogs.log.last().icon, platform::ui::Icon::Question);
  const long long avant = T::enMemoire();
  this->dialogs.answer(Answer::Ok);
  e->Suppression_Click();
  EXPECT_EQ(this->rows().size(), 2);
  // The in-memory counter goes down by one while the settings counter stays at 3.
  EXPECT_EQ(T::enMemoire(), avant - 1);
  EXPECT_EQ(this->settingsCounter(), 3);
  EXPECT_TRUE(e->Dewey2->text().isEmpty());
  // The next entry still takes the settings counter plus one.
  e->Dewey2->setText("400");
  e->Ajouter_Click();
  // Numbers are not reused: settings counter 3 plus 1 gives 4, with a blank label.
  EXPECT_EQ(this->rows().last(), "4|400      | ");
  core::Langue = "3";
  this->dialogs.answer(Answer::Ok);
  // The chosen key is still 300, so the question is asked again, in English, but nothing is
  // deleted.
  e->Suppression_Click();  // 300 is gone: nothing more
  EXPECT_EQ(this->dialogs.lastMessage(), "Do you really want to suppress the classifiation ?");
  EXPECT_EQ(this->rows().size(), 3);
  // Modif. of the entry deleted here creates the new index, with no word of another desk.
  this->dialogs.clear();
  e->Dewey2->setText("500");
  e->Modif_Click();
  EXPECT_TRUE(this->dialogs.log.isEmpty());
  // Modif. on the deleted entry creates 500 as number 5 without any message.
  EXPECT_EQ(this->rows().last(), "5|500      | ");
}

TYPED_TEST(DeweyTableTest, TheChosenEntryBelongsToItsScreen) {
  using T = TypeParam;
  // The same index in the other table.
  ASSERT_TRUE(CreerCodeDewey(std::is_same_v<T, Livre> ? TableDewey::Audiovisuel : TableDewey::Livre, "300", "X"));
  auto* autre = Screens::get<typename T::Autre>();
  autre->Dewey1_DropDown();
  autre->Dewey1->setCurrentIndex(0);
  autre->Dewey1_Click();
  // The other screen's choice is "300." padded to 11.
  ASSERT_EQ(autre->DeweyChoisi, "300.       ");
  auto* e = Screens::get<typename T::Ecran>();
  // This screen has no choice of its own, so neither delete nor edit acts.
  e->Suppression_Click();  // nothing chosen here: no question, nothing deleted
  e->Dewey2->setText("999");
  e->Modif_Click();
  EXPECT_EQ(this->rows().size(), 3);
  EXPECT_TRUE(this->dialogs.log.isEmpty());
  // Reopening forgets the choice.
  e->Dewey1_DropDown();
  e->Dewey1->setCurrentIndex(2);
  e->Dewey1_Click();
  Screens::unload<typename T::Ecran>();
  // A screen loaded again starts with no chosen entry.
  EXPECT_TRUE(Screens::get<typename T::Ecran>()->DeweyChoisi.isEmpty());
}

TYPED_TEST(DeweyTableTest, RoutinesDeleteTheFirstEntryOfAKey) {
  using T = TypeParam;
  const long long avant = T::enMemoire();
  // An absent key deletes nothing, returns 0 and leaves the counter alone.
  EXPECT_EQ(SupprimerDewey(this->table(), "99"), 0);
  EXPECT_EQ(T::enMemoire(), avant);
  EXPECT_EQ(SupprimerDewey(this->table(), "300"), 1);
  // The return value and core::NbTrouves both give the count deleted.
  EXPECT_EQ(core::NbTrouves, 1);
  EXPECT_EQ(T::enMemoire(), avant - 1);
  EXPECT_EQ(this->rows().size(), 2);
}

}  // namespace
