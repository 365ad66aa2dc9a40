// The other-titles screen: the working list of actions that the document save applies, the
// grid that mirrors it, the checks, and the way the editor opens and closes it.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "authorities/lexoj11w.h"
#include "cataloguing/controls.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/lexoj11c.h"
#include "cataloguing/state.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "platform/ui/screens.h"
#include "shell/state.h"

using namespace cataloguing;
using core::Pad;
using platform::ui::Icon;
using platform::ui::Screens;

namespace {

// Each test starts from a creation-mode document with an empty working list; SetUp and TearDown
// reset the globals that hold the screen's state and the list, because these outlast any single
// screen instance.
class AutresTitresTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    shell::InitFaite = QStringLiteral("O");
    shell::EtatMotPasse = QStringLiteral("O");
    // modifier() switches to "M" and sets the current document before it first gets the screen, so
    // that the load sees both.
    shell::ModeDocument = QStringLiteral("C");
    // Message boxes raised by the checks carry this string as their title, and the checks test
    // compares against it.
    core::TitreMessages = QStringLiteral("LEXORA Pro 4.0");
    core::RepertoireDonnees = dir.path() + QStringLiteral("/");
    core::Nbrechcar = 6;
    core::NoLivreCourant = 0;
    core::NoSeqTitre = 0;
    // The list count is global, so it is zeroed here and again in TearDown; the first test shows
    // that a reloaded screen rebuilds its grid from the entries already in the list.
    NbAutresTitres = 0;
  }
  void TearDown() override {
    NbAutresTitres = 0;
    shell::InitFaite.clear();
    shell::EtatMotPasse.clear();
    DbTest::TearDown();
  }

  // Inserts one stored other-title row whose key is livre * 100 + seq: document 12, sequence 3
  // gives 1203, so keys stay distinct across the seeded documents. The last column holds the
  // one-letter role code, not its label.
  void autreTitre(long long livre, int seq, const QString& titre, const QString& auteur, const QString& role) {
    core::db().exec(QStringLiteral("INSERT INTO Autre_titre (No_int_aut_titre, no_livre, No_seq_titre, titre, "
                                   "auteur, CodeAuteur) VALUES (?, ?, ?, ?, ?, ?)"),
                    {livre * 100 + seq, livre, seq, titre, auteur, role});
  }
  // A document being modified with three other titles (and one row with a blank title).
  Lexoj11C* modifier() {
    // Mode and document are set before Screens::get loads the screen. The load is expected to
    // leave out the blank title and document 13's row, which yields three entries, and NoSeqTitre
    // becomes 5, the highest sequence of document 12.
    shell::ModeDocument = QStringLiteral("M");
    core::NoLivreCourant = 12;
    autreTitre(12, 1, "Les Contemplations", "Hugo, Victor", "A");
    autreTitre(12, 2, "   ", "Personne", "A");
    autreTitre(12, 3, "Poems", "Smith, John", "T");
    autreTitre(12, 5, "Preface", "Gautier, T.", "P");
    autreTitre(13, 1, "Autre document", "X", "A");
    return Screens::get<Lexoj11C>();
  }
  // Roles are typed as their labels, such as "Author", and the screen stores the matching
  // one-letter code in the list entry.
  static void saisir(Lexoj11C* w, const QString& titre, const QString& auteur, const QString& role) {
    w->Titre->setText(titre);
    w->Nom_auteur->setEditText(auteur);
    w->Code_auteurs->setEditText(role);
  }
  // ligne is 1-based like the list. The click handler is called explicitly after the current cell
  // is moved.
  static void choisir(Lexoj11C* w, int ligne) {
    w->Liste_AutresTitres->setCurrentCell(ligne - 1, 1);
    w->Liste_AutresTitres_Click();
  }
  // Reads the four columns of grid row k (1-based); a missing item reads as empty, so a deleted
  // row compares as four empty strings.
  static QStringList ligne(Lexoj11C* w, int k) {
    QStringList r;
    for (int c = 0; c < 4; ++c) {
      const QTableWidgetItem* it = w->Liste_AutresTitres->item(k - 1, c);
      r << (it ? it->text() : QString());
    }
    return r;
  }
  // Gives one string per row, with the columns joined by '|' and right-trimmed, so that two grids
  // compare in a single equality.
  static QStringList grille(Lexoj11C* w) {
    QStringList r;
    for (int k = 1; k <= w->Liste_AutresTitres->rowCount(); ++k) r << core::RTrim(ligne(w, k).join('|'));
    return r;
  }
  // The sizes asserted below give the entry layout: one action character, the title padded to 200,
  // the one-letter role and the author padded to 70, so 1 + 200 + 1 + 70 = 272 characters, with
  // the role at index 201.
  static QString entree(QChar action, const char* titre, const char* role, const char* auteur) {
    return EntreeAutreTitre(action, QString::fromUtf8(titre), QString::fromUtf8(role), QString::fromUtf8(auteur));
  }
  // Drops the action character and leaves the 271-character value part, which is used to build
  // modified and deleted entries.
  static QString valeurs(const char* titre, const char* role, const char* auteur) {
    return entree(' ', titre, role, auteur).mid(1);
  }
};

TEST_F(AutresTitresTest, ModificationListsTheStoredTitlesInOrder) {
  Lexoj11C* w = modifier();
  EXPECT_EQ(w->windowTitle(), "Others titles from others authors");
  EXPECT_EQ(w->Command2->text(), "Suppress");
  EXPECT_EQ(w->Liste_AutresTitres->horizontalHeaderItem(2)->text(), "Function");
  // There are three entries, not four, because the blank-titled row is skipped; the ' ' action
  // marks a stored title that has not been acted on yet.
  ASSERT_EQ(NbAutresTitres, 3);
  EXPECT_EQ(ListeNumerosChoisis[1], entree(' ', "Les Contemplations", "A", "Hugo, Victor"));
  EXPECT_EQ(ListeNumerosChoisis[1].size(), 272);
  EXPECT_EQ(ListeNumerosChoisis[3].mid(201, 1), "P");
  EXPECT_EQ(core::NoSeqTitre, 5);
  // The first column is the position in the list, not the stored sequence: "Poems" has sequence 3
  // but shows as " 2".
  EXPECT_EQ(ligne(w, 2), (QStringList{" 2", Pad("Poems", 200), "Translator", Pad("Smith, John", 70)}));
  EXPECT_EQ(w->Liste_AutresTitres->rowCount(), 3);

  // Closed and reopened before the save: the same grid, additions included.
  saisir(w, "Odes", "Hugo, Victor", "Author");
  w->Command3_Click();
  // Hiding keeps the same instance, so the added "Odes" row is still there.
  Screens::hide<Lexoj11C>();
  EXPECT_EQ(Screens::get<Lexoj11C>(), w);
  EXPECT_EQ(grille(w).size(), 4);
  // Loaded anew with a list in hand, the grid is that list, row k being entry k.
  choisir(w, 2);
  w->Command2_Click();
  const QStringList avant = grille(w);
  // After unload and flush, get builds a new instance. It rebuilds the grid from the four list
  // entries rather than from the database, and keeps the deleted row as a blank line.
  Screens::unload<Lexoj11C>();
  Screens::flushUnloaded();
  Lexoj11C* neuf = Screens::get<Lexoj11C>();
  EXPECT_EQ(grille(neuf), avant);
  EXPECT_EQ(NbAutresTitres, 4);
}

TEST_F(AutresTitresTest, CreationStartsEmptyAndEveryTitleIsAnAddition) {
  // Language "1" gives the French labels, and the role labels are translated too, so "Traducteur"
  // stores code "T".
  core::Langue = "1";
  Lexoj11C* w = Screens::get<Lexoj11C>();
  EXPECT_EQ(w->windowTitle(), "Autres titres d'autres auteurs");
  EXPECT_EQ(w->Command1->text(), "Modifier");
  EXPECT_EQ(w->Liste_AutresTitres->rowCount(), 0);
  saisir(w, "Les Misérables", "Hugo, Victor", "Traducteur");
  // In creation mode each accepted title becomes an 'A' addition, and the boxes are emptied
  // afterwards.
  w->Command3_Click();
  saisir(w, "Anonyme", "A", "Auteur");
  w->Command3_Click();
  EXPECT_EQ(NbAutresTitres, 2);
  EXPECT_EQ(ListeNumerosChoisis[1], entree('A', "Les Misérables", "T", "Hugo, Victor"));
  EXPECT_EQ(ListeNumerosChoisis[2], entree('A', "Anonyme", "A", "A"));
  EXPECT_EQ(ligne(w, 1), (QStringList{" 1", Pad("Les Misérables", 200), "Traducteur", Pad("Hugo, Victor", 70)}));
  EXPECT_EQ(w->Titre->text(), "");
  EXPECT_EQ(w->Nom_auteur->currentText(), "");
  EXPECT_EQ(w->Code_auteurs->currentText(), "");
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(AutresTitresTest, ChecksRefuseInTheirOrderAndAddNothing) {
  Lexoj11C* w = Screens::get<Lexoj11C>();
  struct Cas {
    const char *titre, *auteur, *role, *message;
    QWidget* focus;
  };
  // The checks run in order: role, then title, then author, so an all-blank entry reports only the
  // missing role. Padded text such as " X " or " B" is refused even though its raw length is at
  // least 2.
  const Cas cas[] = {
      {"", "", "  ", "Author code missing !!", w->Code_auteurs},
      {" X ", "Hugo", "Author", "At least 2 characters for the title Please !!", w->Titre},
      {"Odes", " B", "Author", "At least 2 characters for the author Please !!", w->Nom_auteur},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.message);
    dialogs.clear();
    saisir(w, c.titre, c.auteur, c.role);
    w->Command3_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(dialogs.log.last().icon, Icon::Information);
    EXPECT_EQ(dialogs.log.last().title, "LEXORA Pro 4.0");
    // The focus may land in the combo box's editor rather than in the box itself, hence the
    // ancestor test.
    EXPECT_TRUE(w->focusWidget() == c.focus || c.focus->isAncestorOf(w->focusWidget()));
    EXPECT_EQ(NbAutresTitres, 0);
    EXPECT_EQ(w->Liste_AutresTitres->rowCount(), 0);
  }

  // The list stops at its capacity.
  dialogs.clear();
  // The count is forced to the capacity rather than filled by 2000 additions, and the refusal
  // leaves it unchanged.
  NbAutresTitres = kCapaciteAutresTitres;
  saisir(w, "Odes", "Hugo", "Author");
  w->Command3_Click();
  EXPECT_EQ(dialogs.messages(), QStringList{"You are limited to 2000 titles"});
  EXPECT_EQ(NbAutresTitres, kCapaciteAutresTitres);
  NbAutresTitres = 0;
}

TEST_F(AutresTitresTest, ModifyAndDeleteDoNothingUntilARowIsChosen) {
  Lexoj11C* w = modifier();
  const auto avant = ListeNumerosChoisis;
  saisir(w, "Nouveau titre", "Hugo, Victor", "Author");
  // When no row is chosen, both buttons are ignored silently: no entry changes, the typed text
  // stays and no message is shown.
  w->Command1_Click();
  w->Command2_Click();
  EXPECT_EQ(ListeNumerosChoisis, avant);
  EXPECT_EQ(w->Titre->text(), "Nouveau titre");
  EXPECT_TRUE(dialogs.log.isEmpty());

  // A modification may then be refused by the checks like an addition.
  choisir(w, 1);
  // Blanking the role after choosing row 1 makes the modification fail the first check, which
  // leaves entry 1 as it was loaded.
  w->Code_auteurs->setEditText("");
  w->Command1_Click();
  EXPECT_EQ(dialogs.lastMessage(), "Author code missing !!");
  EXPECT_EQ(ListeNumerosChoisis[1], avant[1]);
}

TEST_F(AutresTitresTest, StoredTitlesKeepTheirStoredValuesThroughModificationsAndDeletion) {
  Lexoj11C* w = modifier();
  // Choosing a row fills the boxes with the padded stored values and the role's label, records the
  // position in PositionListe and clears the grid selection.
  choisir(w, 3);
  EXPECT_EQ(w->PositionListe, 3);
  EXPECT_EQ(w->Titre->text(), Pad("Preface", 200));
  EXPECT_EQ(w->Nom_auteur->currentText(), Pad("Gautier, T.", 70));
  EXPECT_EQ(w->Code_auteurs->currentText(), "Author of Introduction");
  EXPECT_TRUE(w->Liste_AutresTitres->selectedItems().isEmpty());

  saisir(w, "Préface", "Gautier, Théophile", "Author of Introduction");
  w->Command1_Click();
  saisir(w, "Avant-propos", "Gautier, Théophile", "Writer");
  w->Command1_Click();
  // A modified stored title keeps two halves: 'M', then the values as first loaded, then the
  // latest values, for 1 + 271 + 271 = 543 characters. A second modification replaces only the
  // second half.
  EXPECT_EQ(ListeNumerosChoisis[3],
            "M" + valeurs("Preface", "P", "Gautier, T.") + valeurs("Avant-propos", "R", "Gautier, Théophile"));
  EXPECT_EQ(ListeNumerosChoisis[3].size(), 543);
  EXPECT_EQ(ligne(w, 3), (QStringList{" 3", Pad("Avant-propos", 200), "Writer", Pad("Gautier, Théophile", 70)}));
  EXPECT_EQ(w->Titre->text(), "");

  // Choosing it again shows the new values; deleting it keeps only the values as stored.
  choisir(w, 3);
  EXPECT_EQ(core::RTrim(w->Titre->text()), "Avant-propos");
  // Deleting turns the entry into 'S' followed by the stored half only. The grid row is blanked
  // but not removed, so later row numbers still match entry numbers.
  w->Command2_Click();
  EXPECT_EQ(ListeNumerosChoisis[3], "S" + valeurs("Preface", "P", "Gautier, T."));
  EXPECT_EQ(ligne(w, 3), (QStringList{"", "", "", ""}));
  EXPECT_EQ(w->Titre->text(), "");

  // The blank row fills no box and is no longer acted on.
  choisir(w, 3);
  // Choosing a blanked row resets PositionListe to 0, so the next modification touches no entry,
  // neither this one nor any other.
  EXPECT_EQ(w->PositionListe, 0);
  EXPECT_EQ(w->Titre->text(), "");
  saisir(w, "Revenant", "Gautier, T.", "Author");
  w->Command1_Click();
  EXPECT_EQ(ListeNumerosChoisis[3], "S" + valeurs("Preface", "P", "Gautier, T."));
  EXPECT_EQ(ListeNumerosChoisis[1], entree(' ', "Les Contemplations", "A", "Hugo, Victor"));
}

TEST_F(AutresTitresTest, ATitleAddedInThisEditingStaysAnAdditionOrIsDropped) {
  Lexoj11C* w = modifier();
  saisir(w, "Odes", "Hugo, Victor", "Author");
  w->Command3_Click();
  saisir(w, "Ballades", "Hugo, Victor", "Author");
  w->Command3_Click();
  // Three stored entries plus two additions.
  ASSERT_EQ(NbAutresTitres, 5);

  choisir(w, 4);
  saisir(w, "Odes et Ballades", "Hugo, Victor", "Editor");
  // Modifying an addition keeps action 'A' with the new values, since there is no stored half to
  // keep.
  w->Command1_Click();
  EXPECT_EQ(ListeNumerosChoisis[4], entree('A', "Odes et Ballades", "E", "Hugo, Victor"));
  choisir(w, 4);
  saisir(w, "Odes et poésies", "Hugo, Victor", "Editor");
  w->Command1_Click();
  EXPECT_EQ(ListeNumerosChoisis[4], entree('A', "Odes et poésies", "E", "Hugo, Victor"));

  // Deleted again: nothing is left for the save, though a stored title bears the same name.
  choisir(w, 5);
  w->Command2_Click();
  // Deleting an addition leaves an all-blank 272-character entry with nothing for the save to
  // apply, while the count stays at 5.
  EXPECT_EQ(ListeNumerosChoisis[5], " " + core::Space(271));
  EXPECT_EQ(ligne(w, 5), (QStringList{"", "", "", ""}));
  choisir(w, 5);
  EXPECT_EQ(w->PositionListe, 0);
  // Delete and modify on the blanked row are then both ignored.
  w->Command2_Click();
  saisir(w, "Ballades", "Hugo, Victor", "Author");
  w->Command1_Click();
  EXPECT_EQ(ListeNumerosChoisis[5], " " + core::Space(271));
  EXPECT_EQ(NbAutresTitres, 5);
}

TEST_F(AutresTitresTest, TitleLengthAndTheRolesOfTheMainPagesMedium) {
  // The main page is shown first so that the role list can follow its Disque box.
  Lexoj11* page = Screens::show<Lexoj11>();
  Lexoj11C* w = Screens::get<Lexoj11C>();
  // Setting 201 characters raises a critical message and truncates the title to 200.
  w->Titre->setText(QString(201, QLatin1Char('t')));
  EXPECT_EQ(dialogs.messages(), QStringList{"Max length of title reach"});
  EXPECT_EQ(dialogs.log.last().icon, Icon::Critical);
  EXPECT_EQ(w->Titre->text().size(), 200);

  w->Code_auteurs->setEditText("Soloist");
  // Opening the drop-down refills the role list. It holds 14 labels while Disque is unchecked and
  // 17, starting with "Composer", once it is checked; the typed text survives each refill.
  w->Code_auteurs_DropDown();
  EXPECT_EQ(w->Code_auteurs->count(), 14);
  EXPECT_EQ(w->Code_auteurs->itemText(0), "Adapter");
  page->Disque->setChecked(true);
  w->Code_auteurs_DropDown();
  EXPECT_EQ(w->Code_auteurs->count(), 17);
  EXPECT_EQ(w->Code_auteurs->itemText(0), "Composer");
  EXPECT_EQ(w->Code_auteurs->currentText(), "Soloist");
}

TEST_F(AutresTitresTest, AuthorBoxCompletesOnSeventyCharactersWithEveryRole) {
  // Creates two authors with the same name, one per role code, each in its own committed
  // transaction with a fresh number.
  for (const char* role : {"A", "T"}) {
    platform::db::Transaction t(core::db());
    const long long n = core::PrendreNumero(QStringLiteral("no_auteur"));
    core::AuteurCourant = Pad("Dumas, Alexandre", 70);
    core::AuteurCompCourant = core::CalculerComp("Dumas, Alexandre", 20, 0);
    core::CodauteurCourant = role;
    core::CodeARCourant = "A";
    core::CreerAuteur(n);
    t.commit();
  }
  Lexoj11C* w = Screens::get<Lexoj11C>();
  // The name is typed one character at a time; "Dumas," is the sixth character, matching the
  // Nbrechcar of 6 set in SetUp.
  for (const QString t : {"D", "Du", "Dum", "Duma", "Dumas", "Dumas,"}) w->Nom_auteur->setEditText(t);
  // The name appears at item 1 padded to 70 characters, and NbreAuteur reports the two authors
  // created above.
  ASSERT_EQ(w->Nom_auteur->count(), 2);
  EXPECT_EQ(w->Nom_auteur->itemText(1), Pad("Dumas, Alexandre", 70));
  EXPECT_EQ(w->NbreAuteur->text(), " 2");
  // Shortening the text back to one character clears the count.
  w->Nom_auteur->setEditText("D");
  EXPECT_EQ(w->NbreAuteur->text(), "");
  // Beyond 70 characters the author box shows a message and truncates the text to 70.
  w->Nom_auteur->setEditText(QString(71, QLatin1Char('n')));
  EXPECT_EQ(dialogs.lastMessage(), "Max length of author reach");
  EXPECT_EQ(w->Nom_auteur->currentText().size(), 70);
}

TEST_F(AutresTitresTest, TheEditorOpensBothScreensModallyAndClosesThemWithItself) {
  Lexoj11* page = Screens::show<Lexoj11>();
  EXPECT_TRUE(page->Command3D3->isEnabled());
  EXPECT_TRUE(page->Command3D4->isEnabled());

  // The modal driver runs in place of the modal loop. It adds one title and closes with
  // Command3D2, which hides the screen without unloading it, so the count of 1 survives.
  Screens::setModalDriver([](QWidget* s) {
    auto* w = qobject_cast<Lexoj11C*>(s);
    ASSERT_NE(w, nullptr);
    saisir(w, "Odes", "Hugo, Victor", "Author");
    w->Command3_Click();
    w->Command3D2_Click();
  });
  page->Command3D3_Click();
  ASSERT_TRUE(Screens::isLoaded<Lexoj11C>());
  EXPECT_TRUE(Screens::get<Lexoj11C>()->isHidden());
  EXPECT_EQ(NbAutresTitres, 1);

  page->Auteur2->setEditText("Hugo, Victor");
  QStringList lignesAuteurs;
  Screens::setModalDriver([&](QWidget* s) {
    auto* w = qobject_cast<authorities::Lexoj11W*>(s);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < w->Auteurs->count(); ++i) lignesAuteurs << w->Auteurs->item(i)->text();
    w->Valider_Click();
  });
  page->Command3D4_Click();
  // The authorities screen lists five slots, with the page's Auteur2 text in the second one; after
  // Valider, RenvoiAuteurDemande[2] holds "1".
  EXPECT_EQ(lignesAuteurs, (QStringList{"", "Hugo, Victor", "", "", ""}));
  EXPECT_EQ(RenvoiAuteurDemande[2], "1");

  // Closing the editor's screens unloads both of them rather than only hiding them.
  FermerEcransEditeur();
  EXPECT_FALSE(Screens::isLoaded<Lexoj11C>());
  EXPECT_FALSE(Screens::isLoaded<authorities::Lexoj11W>());
}

}  // namespace
