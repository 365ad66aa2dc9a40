/*
 * Exercises the class-code and storage-place screens (the Lexoj11X code dialog, the Lexoj11Y place
 * dialog and the Lexoj11Z list screen) and the functions behind them: FormeCodeGenre,
 * AjouterGenre, SupprimerGenre and AjouterLocalisation. The fixture swaps the two write-back hooks
 * for a recorder, so each test can check what a dialog sends back to the page that asked for it.
 * Helpers read the Genre and Localisation rows in insertion order and the counters from the
 * settings row. The assertions pin down the stored code forms, the counter rules, the length cuts
 * and their messages, and the captions in each language.
 */
#include "authorities/class_places.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "authorities/lexoj11x.h"
#include "authorities/lexoj11y.h"
#include "authorities/lexoj11z.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "platform/db/database.h"
#include "platform/ui/screens.h"

using namespace authorities;
using platform::ui::Screens;

namespace {

class ClassPlacesTest : public testsupport::DbTest {
 protected:
  // The message title is set here because the length-limit test checks it as the title of each
  // warning.
  void SetUp() override {
    DbTest::SetUp();
    core::TitreMessages = QStringLiteral("LEXORA Pro 4.0");
    PageDemandeuse = 0;
    ecrits.clear();
    // Both hooks share one recorder, and each call appends "page|text", so a later assertion sees
    // both the requesting page and the exact padded text.
    EcrireCodeGenreEditeur = [this](int page, const QString& t) { ecrits << QStringLiteral("%1|%2").arg(page).arg(t); };
    EcrireLieuEditeur = EcrireCodeGenreEditeur;
  }
  // The hooks capture `this` and must be cleared before the fixture goes, or a later caller would
  // reach a destroyed object.
  void TearDown() override {
    EcrireCodeGenreEditeur = {};
    EcrireLieuEditeur = {};
    DbTest::TearDown();
  }

  // Reads one counter column of the settings table as a number; the column name is put into the
  // query text quoted.
  long long parametre(const char* champ) {
    return core::db()
        .scalar(QStringLiteral("SELECT \"%1\" FROM \"Paramètres\"").arg(QString::fromUtf8(champ)))
        .toLongLong();
  }
  // Returns "code|label" in rowid (insertion) order, so the blank padding of stored codes stays
  // visible.
  QStringList genres() {
    QStringList r;
    auto rs = core::db().query(QStringLiteral("SELECT codegenre, Libelle FROM Genre ORDER BY rowid"));
    // The cursor is moved to the first row only when rows exist, and the loop is bounded by the
    // count.
    if (rs.count() > 0) rs.moveFirst();
    for (int i = 0; i < rs.count(); ++i, rs.moveNext()) r << rs.str("codegenre") + "|" + rs.str("Libelle");
    return r;
  }
  // Returns "code|number|label" for each place, in insertion order.
  QStringList lieux() {
    QStringList r;
    auto rs =
        core::db().query(QStringLiteral("SELECT Lieustock, no_int_lieu, Libelle FROM Localisation ORDER BY rowid"));
    if (rs.count() > 0) rs.moveFirst();
    for (int i = 0; i < rs.count(); ++i, rs.moveNext())
      r << rs.str("Lieustock") + "|" + QString::number(rs.number("no_int_lieu")) + "|" + rs.str("Libelle");
    return r;
  }
  // Inserts the row directly and leaves the settings counter alone, so tests that need a matching
  // counter set it by hand.
  void ajouterGenre(const QString& code, const QString& libelle) {
    core::db().exec(QStringLiteral("INSERT INTO Genre (codegenre, Libelle) VALUES (?, ?)"), {code, libelle});
  }
  void ajouterLieu(const QString& code, long long no, const QString& libelle) {
    core::db().exec(QStringLiteral("INSERT INTO Localisation (Lieustock, no_int_lieu, Libelle) VALUES (?, ?, ?)"),
                    {code, no, libelle});
  }
  // The texts of the list's items, in display order.
  static QStringList lignes(QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
  }

  QStringList ecrits;
};

// Each code is accent-folded, upper-cased, cut to three characters and right-padded with blanks,
// with no zero padding of numbers; "1" becomes "1  ", and an empty entry becomes three blanks.
TEST(FormeCodeGenre, FoldsAndUpperCasesWithoutNumberPadding) {
  const struct {
    const char* saisie;
    const char* forme;
  } cas[] = {
      {"é1", "E1 "}, {"1", "1  "}, {"12", "12 "}, {"123", "123"}, {"rom", "ROM"}, {"romans", "ROM"}, {"", "   "},
  };
  for (const auto& c : cas)
    EXPECT_EQ(FormeCodeGenre(QString::fromUtf8(c.saisie)), QString::fromUtf8(c.forme)) << c.saisie;
}

TEST_F(ClassPlacesTest, EditorDialogStoresTheFoldedCodeAndWritesItBack) {
  auto* x = Screens::get<Lexoj11X>();
  EXPECT_EQ(x->windowTitle(), "Create a classification code");
  EXPECT_EQ(x->Label2->text(), "Description");
  EXPECT_EQ(x->Retour->text(), "Back");
  PageDemandeuse = kPageGenreDisque;
  x->Code->setText(QString::fromUtf8("é1"));
  x->Libelle->setText("Romans d'aventure");
  x->Valider_Click();
  EXPECT_EQ(genres(), QStringList{"E1 |Romans d'aventure"});
  // The written-back text is the three-character code "E1 ", two blanks, then the label.
  EXPECT_EQ(ecrits, QStringList{"31|E1   Romans d'aventure"});
  EXPECT_EQ(parametre("No_codegenre"), 1);
  EXPECT_EQ(core::CompteurGenres, 1);
  EXPECT_FALSE(Screens::isLoaded<Lexoj11X>());
}

// Right padding keeps "1", "2" and "12" as three distinct codes, and an empty label is stored
// empty.
TEST_F(ClassPlacesTest, CodesOfOneOrTwoDigitsStayApart) {
  for (const char* c : {"1", "2", "12"}) {
    auto* x = Screens::get<Lexoj11X>();
    x->Code->setText(c);
    x->Valider_Click();
  }
  EXPECT_EQ(genres(), (QStringList{"1  |", "2  |", "12 |"}));
  EXPECT_EQ(ecrits.size(), 3);
}

// "rom" folds to the existing "ROM", and a blank code is refused; in both cases the dialog stays
// loaded and nothing is stored, written back or counted.
TEST_F(ClassPlacesTest, EditorDialogIgnoresAnExistingOrBlankCode) {
  ajouterGenre("ROM", "Romans");
  for (const char* c : {"rom", "  "}) {
    auto* x = Screens::get<Lexoj11X>();
    x->Code->setText(c);
    x->Libelle->setText("Autre");
    x->Valider_Click();
    EXPECT_TRUE(Screens::isLoaded<Lexoj11X>()) << c;
  }
  EXPECT_EQ(genres(), QStringList{"ROM|Romans"});
  EXPECT_TRUE(ecrits.isEmpty());
  EXPECT_EQ(parametre("No_codegenre"), 0);
}

// Closing through the window frame and through Back must unload each screen without writing
// anything.
TEST_F(ClassPlacesTest, BackAndWindowFrameCloseWithoutWriting) {
  // The window frame's close button.
  auto* x = Screens::show<Lexoj11X>();
  x->Code->setText("ABC");
  x->close();
  EXPECT_FALSE(Screens::isLoaded<Lexoj11X>());
  auto* y = Screens::get<Lexoj11Y>();
  y->LieuRangement->setText("R2");
  y->Retour_Click();
  EXPECT_FALSE(Screens::isLoaded<Lexoj11Y>());
  Screens::show<Lexoj11Z>()->close();
  EXPECT_FALSE(Screens::isLoaded<Lexoj11Z>());
  EXPECT_TRUE(genres().isEmpty());
  EXPECT_TRUE(lieux().isEmpty());
  EXPECT_TRUE(ecrits.isEmpty());
}

// The new place number is the settings row's 5 plus one, giving 6, even though the in-memory
// counter says 2; that 6 is then copied to both the in-memory counter and NouveauNumero.
TEST_F(ClassPlacesTest, PlaceDialogNumbersFromTheSettingsRowAndCutsToFive) {
  // The settings row is ahead of the in-memory copy (the document save numbered places).
  core::EcrireParametre("No_localisation", 5);
  core::CompteurLocalisations = 2;
  auto* y = Screens::get<Lexoj11Y>();
  EXPECT_EQ(y->windowTitle(), "Create a storage place");
  EXPECT_EQ(y->Label1->text(), "Storage place");
  PageDemandeuse = kPageLieuLivre;
  y->LieuRangement->setText("R2    ");
  y->Valider_Click();
  // The dialog stores the code at five characters and a single blank as the label.
  EXPECT_EQ(lieux(), QStringList{"R2   |6| "});
  EXPECT_EQ(ecrits, QStringList{"1|R2   "});
  EXPECT_EQ(parametre("No_localisation"), 6);
  EXPECT_EQ(core::CompteurLocalisations, 6);
  EXPECT_EQ(core::NouveauNumero, 6);

  // Six characters are cut back to five as they are typed.
  y = Screens::get<Lexoj11Y>();
  y->LieuRangement->setText("ABCDEF");
  EXPECT_EQ(y->LieuRangement->text(), "ABCDE");
  EXPECT_EQ(dialogs.lastMessage(), "Max length of storage place reach");
}

TEST_F(ClassPlacesTest, PlaceDialogIgnoresAnExistingPlace) {
  ajouterLieu("R1", 1, "Réserve");
  auto* y = Screens::get<Lexoj11Y>();
  y->LieuRangement->setText("r1");
  y->Valider_Click();
  EXPECT_TRUE(Screens::isLoaded<Lexoj11Y>());
  EXPECT_EQ(lieux().size(), 1);
  EXPECT_TRUE(ecrits.isEmpty());
  EXPECT_EQ(parametre("No_localisation"), 0);
}

// On the list screen, codes are padded to 15 characters and each list line is the code, two
// blanks, then the label.
TEST_F(ClassPlacesTest, DeletingAPlaceNeverFreesItsNumber) {
  auto* z = Screens::get<Lexoj11Z>();
  for (const char* c : {"SALLE-JEUNESSE", "R'1"}) {
    z->Localisation->setText(c);
    z->Libelle_local->setText("Lieu d'essai");
    z->AjouterLocalisation_Click();
  }
  const auto p15 = [](const char* c) { return core::Pad(QString::fromUtf8(c), 15); };
  EXPECT_EQ(lieux(), (QStringList{p15("SALLE-JEUNESSE") + "|1|Lieu d'essai", p15("R'1") + "|2|Lieu d'essai"}));
  EXPECT_EQ(lignes(z->ListeLocalisation).last(), p15("R'1") + "  Lieu d'essai");
  EXPECT_TRUE(z->Localisation->text().isEmpty());
  EXPECT_TRUE(z->Libelle_local->text().isEmpty());

  // Delete the code with the quote, then create two more places, one from each screen.
  z->ListeLocalisation->item(1)->setSelected(true);
  z->SuppressionLocalisation_Click();
  EXPECT_EQ(lignes(z->ListeLocalisation).size(), 1);
  EXPECT_EQ(parametre("No_localisation"), 2);
  z->Localisation->setText("R3");
  z->AjouterLocalisation_Click();
  auto* y = Screens::get<Lexoj11Y>();
  y->LieuRangement->setText("R4");
  y->Valider_Click();
  // A place added from the list screen with no label stores it empty, while one added from the
  // dialog stores a blank, as with R4.
  EXPECT_EQ(lieux(), (QStringList{p15("SALLE-JEUNESSE") + "|1|Lieu d'essai", p15("R3") + "|3|", "R4   |4| "}));
  EXPECT_EQ(parametre("No_localisation"), 4);

  // A fresh load lists exactly the rows, in code order.
  Screens::unload<Lexoj11Z>();
  z = Screens::get<Lexoj11Z>();
  // After a reload the list is sorted by code; R4's line ends in three blanks, two as the
  // separator and one as its stored blank label.
  EXPECT_EQ(lignes(z->ListeLocalisation),
            (QStringList{p15("R3") + "  ", p15("R4") + "   ", p15("SALLE-JEUNESSE") + "  Lieu d'essai"}));
}

TEST_F(ClassPlacesTest, ListScreenAddsDeletesAndListsClassCodes) {
  ajouterGenre("ROM", "Romans");
  ajouterGenre("BD ", "Bandes dessinées");
  core::CompteurGenres = 2;
  core::EcrireParametre("No_codegenre", 2);
  core::db().exec("INSERT INTO Livre (No_int_livre, codegenre) VALUES (1, 'ROM')");

  auto* z = Screens::get<Lexoj11Z>();
  // The list is sorted by code, so "BD " comes before "ROM", whatever their insertion order.
  EXPECT_EQ(lignes(z->ListeCodeGenre), (QStringList{"BD   Bandes dessinées", "ROM  Romans"}));

  // The same code form as the editor's dialog; a code that exists changes nothing.
  z->CodeGenre->setText(QString::fromUtf8("é1"));
  z->Libelle->setText("Essais");
  z->AjouterClassement_Click();
  z->CodeGenre->setText("rom");
  z->Libelle->setText("Encore");
  z->AjouterClassement_Click();
  // The new code is stored after the others, and the duplicate "rom" adds nothing, leaving the
  // counter at 3.
  EXPECT_EQ(genres(), (QStringList{"ROM|Romans", "BD |Bandes dessinées", "E1 |Essais"}));
  EXPECT_EQ(lignes(z->ListeCodeGenre).last(), "E1   Essais");
  EXPECT_EQ(lignes(z->ListeCodeGenre).size(), 3);
  EXPECT_EQ(z->CodeGenre->text(), "rom");  // left as typed when nothing was added
  EXPECT_EQ(parametre("No_codegenre"), 3);

  // No selection: nothing. A code used by a document goes; the document keeps it.
  z->SuppressionCodeGenre_Click();
  EXPECT_EQ(genres().size(), 3);
  // Item 1 is ROM, because the added "E1 " line was appended at the end of the list rather than
  // sorted in.
  z->ListeCodeGenre->item(1)->setSelected(true);
  z->SuppressionCodeGenre_Click();
  EXPECT_EQ(genres(), (QStringList{"BD |Bandes dessinées", "E1 |Essais"}));
  EXPECT_EQ(lignes(z->ListeCodeGenre), (QStringList{"BD   Bandes dessinées", "E1   Essais"}));
  EXPECT_TRUE(z->CodeGenre->text().isEmpty());
  EXPECT_TRUE(z->Libelle->text().isEmpty());
  EXPECT_EQ(parametre("No_codegenre"), 2);
  // Deleting a class code lowers the counter to 2 but leaves the documents that use it unchanged.
  EXPECT_EQ(core::db().scalar("SELECT codegenre FROM Livre").toString(), "ROM");
}

// The count of class codes follows the rows another copy adds too: this copy's creations and
// deletions count from the settings row, not from what it read when it started.
TEST_F(ClassPlacesTest, TheClassCodeCountCountsTheCodesAnotherCopyCreated) {
  // This copy holds the counter at 1 in memory, and the second handle adds two codes and raises
  // the settings row to 3.
  EXPECT_TRUE(AjouterGenre("ROM", "Romans"));
  {
    auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")));
    autre->exec("INSERT INTO Genre (codegenre, Libelle) VALUES ('BD ', 'Bandes dessinées'), ('POE', 'Poésie')");
    autre->exec("UPDATE \"Paramètres\" SET No_codegenre = No_codegenre + 2");
  }
  // The new code is numbered from the settings row's 3, not from this copy's 1, giving 4.
  EXPECT_TRUE(AjouterGenre("ESS", "Essais"));
  EXPECT_EQ(parametre("No_codegenre"), 4);
  EXPECT_EQ(core::CompteurGenres, 4);
  EXPECT_EQ(SupprimerGenre("ROM"), 1);
  EXPECT_EQ(parametre("No_codegenre"), 3);
  // A code created by the other copy is already taken here, and the failed add leaves the counter
  // at 3.
  EXPECT_FALSE(AjouterGenre("POE", "Encore"));
  EXPECT_EQ(parametre("No_codegenre"), 3);
}

TEST_F(ClassPlacesTest, ListScreenCaptionsInFrench) {
  // Language "2" gives the French captions in all three screens.
  core::Langue = "2";
  auto* z = Screens::get<Lexoj11Z>();
  EXPECT_EQ(z->windowTitle(), "Classement / Localisation");
  EXPECT_EQ(z->Label1->text(), "Liste des codes de classement");
  EXPECT_EQ(z->Label4->text(), "Liste des localisations des documents");
  EXPECT_EQ(z->Label3->text(), QString::fromUtf8("Libellé :"));
  EXPECT_EQ(z->SuppressionLocalisation->text(), QString::fromUtf8("Supprimer la sélection"));
  EXPECT_EQ(z->AjouterClassement->text(), "Ajouter");
  EXPECT_EQ(z->Quitter->text(), "OK");
  auto* x = Screens::get<Lexoj11X>();
  EXPECT_EQ(x->windowTitle(), QString::fromUtf8("Création d'un code de classement"));
  EXPECT_EQ(x->Label2->text(), QString::fromUtf8("Libellé"));
  auto* y = Screens::get<Lexoj11Y>();
  EXPECT_EQ(y->windowTitle(), QString::fromUtf8("Création d'un lieu de rangement"));
  EXPECT_EQ(y->Retour->text(), "Retour");
}

// Codes and labels are cut to their columns between whole characters.
TEST_F(ClassPlacesTest, StoredCodesAndLabelsEndBetweenWholeCharacters) {
  const QString chat = QString::fromUtf8("\xF0\x9F\x90\x88");  // two UTF-16 units
  // For a width w this builds w - 1 'x', then a character of two UTF-16 units spanning positions w
  // and w + 1, then "y"; only the w - 1 'x' survive, because the straddling character is dropped
  // whole rather than split.
  const auto aCheval = [&](int largeur) { return QString(largeur - 1, 'x') + chat + "y"; };
  EXPECT_TRUE(AjouterGenre("ROM", aCheval(kLongueurLibelle)));
  EXPECT_EQ(AjouterLocalisation(aCheval(kLongueurLieu), aCheval(kLongueurLibelle)), 1);
  EXPECT_EQ(genres(), QStringList{"ROM|" + QString(kLongueurLibelle - 1, 'x')});
  EXPECT_EQ(lieux(), QStringList{QString(kLongueurLieu - 1, 'x') + "|1|" + QString(kLongueurLibelle - 1, 'x')});
}

// Each entry that is too long must be cut while typed, with one beep and one critical message
// titled with the application title.
TEST_F(ClassPlacesTest, LengthLimitsBeepWarnAndCut) {
  auto* x = Screens::get<Lexoj11X>();
  auto* z = Screens::get<Lexoj11Z>();
  const QString l31 = QString(31, 'L');
  const QString chat = QString::fromUtf8("\xF0\x9F\x90\x88");  // two UTF-16 units
  const struct {
    QLineEdit* box;
    QString typed, kept, message;
  } cas[] = {
      {x->Code, "ABCD", "ABC", "Max length of code reach"},
      {x->Code, " AB ", " AB ", ""},  // measured on the trimmed text
      {x->Libelle, l31, QString(30, 'L'), "Max length of description reach"},
      {z->CodeGenre, "ABCD", "ABC", "Max length of code reach"},
      {z->Libelle, l31, QString(30, 'L'), "Max length of description reach"},
      {z->Localisation, QString(16, 'P'), QString(15, 'P'), "Max length of storage place reach"},
      {z->Libelle_local, l31, QString(30, 'L'), "Max length of storage place reach"},
      // A character straddling the limit goes whole.
      {x->Libelle, QString(29, 'L') + chat, QString(29, 'L'), "Max length of description reach"},
      {z->Localisation, QString(14, 'P') + chat + "Q", QString(14, 'P'), "Max length of storage place reach"},
  };
  for (const auto& c : cas) {
    // The dialog log is cleared for each case, so the beep and message counts belong to that case
    // alone.
    dialogs.clear();
    c.box->setText(c.typed);
    EXPECT_EQ(c.box->text(), c.kept) << c.typed.toStdString();
    if (c.message.isEmpty()) {
      EXPECT_TRUE(dialogs.log.isEmpty());
      continue;
    }
    EXPECT_EQ(dialogs.beeps, 1);
    ASSERT_EQ(dialogs.messages(), QStringList{c.message});
    const auto& m = dialogs.log.last();
    EXPECT_EQ(m.icon, platform::ui::Icon::Critical);
    EXPECT_EQ(m.title, "LEXORA Pro 4.0");
  }
  // The screens were loaded before the language changed, so the message text is chosen when the
  // message is raised, not when the screen was loaded.
  core::Langue = "1";
  dialogs.clear();
  x->Libelle->setText(l31);
  EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Longueur maximum du libellé atteinte"));
}

}  // namespace
