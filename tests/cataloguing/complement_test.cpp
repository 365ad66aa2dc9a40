/*
 * Tests the two complement pages of a cataloguing record, Lexoj11A for books and Lexoj11B for
 * discs or videos, against the fixture database. Each test gets a page through Screens, fills its
 * boxes or calls its LostFocus, DropDown and Click handlers, then checks the box contents, the
 * messages logged in dialogs and the rows written. Any modal screen a page opens goes to the
 * driver installed in SetUp, which records its class name in ouverts and hands it to pilote. A
 * test therefore scripts a creation dialog by setting pilote before calling the handler that opens
 * it.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>

#include "authorities/class_places.h"
#include "authorities/dewey_creation.h"
#include "authorities/lexoj11u.h"
#include "authorities/lexoj11v.h"
#include "authorities/lexoj11x.h"
#include "authorities/lexoj11y.h"
#include "authorities/lexoj11z.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/lexoj11a.h"
#include "cataloguing/lexoj11b.h"
#include "cataloguing/state.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "platform/ui/screens.h"
#include "shell/state.h"

using namespace cataloguing;
using platform::ui::Screens;

namespace {

// Fixture that resets the shared globals the pages read and replaces the modal driver, so that no
// real dialog blocks a test.
class ComplementTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Every page message box is expected to carry this title, which LengthLimitsOfEachPage checks.
    core::TitreMessages = QStringLiteral("LEXORA Pro 4.0");
    shell::ModeDocument = QStringLiteral("C");
    core::Nbrechcar = 3;
    authorities::PageDemandeuse = 0;
    ContexteChoix = 0;
    core::OrigineRecherche = 0;
    // Cleared before the driver is set so that each test sees only the screens it opened itself.
    ouverts.clear();
    // No modal screen is expected unless a test drives it.
    Screens::setModalDriver([this](QWidget* w) {
      ouverts << QString::fromUtf8(w->metaObject()->className());
      if (pilote) pilote(w);
    });
  }
  // pilote and the four authorities editor hooks are emptied so that nothing a test set, or the
  // locals it captured, is reached by the next test.
  void TearDown() override {
    pilote = {};
    authorities::EcrireCodeGenreEditeur = {};
    authorities::EcrireLieuEditeur = {};
    authorities::EcrireDeweyLivreEditeur = {};
    authorities::EcrireDeweyAudiovisuelEditeur = {};
    shell::ModeDocument.clear();
    // Modification tests set the current document number, and a later test in creation mode must
    // not inherit it.
    core::NoLivreCourant = 0;
    DbTest::TearDown();
  }

  void exec(const QString& sql, const QVariantList& p = {}) { core::db().exec(sql, p); }
  QString scalaire(const QString& sql) { return core::db().scalar(sql).toString(); }

  // Class names of the modal screens shown, in the order they opened.
  QStringList ouverts;
  // Optional per-test action run on each modal screen, usually clicking its validate or return
  // button.
  std::function<void(QWidget*)> pilote;
};

// Collects a combo box's entries in index order, so a whole list can be compared with one
// QStringList.
QStringList items(QComboBox* c) {
  QStringList r;
  for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
  return r;
}

// Language code 3 gives the English captions and 1 the French ones; the Param. caption and the
// disc page's OK button are the same in both.
TEST_F(ComplementTest, CaptionsOfBothPagesInBothEditions) {
  struct Cas {
    const char* langue;
    QString livreTitre, livreLabel3, livreLabel17, livreRetour, disqueTitre, disqueLabel5, disqueLabel13;
  };
  const Cas cas[] = {
      {"3", "Book Document (2)", "Date of  publication", "Stock place ", "Back", "Disc or Video Document (2)",
       "Classification", "2nd Place public."},
      {"1", QString::fromUtf8("Compléments d'informations sur le document Livre"),
       QString::fromUtf8("Année de publication"), "Localisation (rangement)", "Retour",
       QString::fromUtf8("Complément d'informations sur le document disque ou video"), "Classement(Genre)",
       QString::fromUtf8("2éme lieu public.")},
  };
  // Both pages are unloaded after each case so the next Screens::get builds them again under the
  // new language; captions are set only at load.
  for (const Cas& c : cas) {
    core::Langue = c.langue;
    auto* a = Screens::get<Lexoj11A>();
    auto* b = Screens::get<Lexoj11B>();
    EXPECT_EQ(a->windowTitle(), c.livreTitre);
    EXPECT_EQ(a->Label3->text(), c.livreLabel3);
    EXPECT_EQ(a->Label17->text(), c.livreLabel17);
    EXPECT_EQ(a->RetourDoc->text(), c.livreRetour);
    EXPECT_EQ(a->Command3D1->text(), "Param.");
    EXPECT_EQ(b->windowTitle(), c.disqueTitre);
    EXPECT_EQ(b->Label5->text(), c.disqueLabel5);
    EXPECT_EQ(b->Label13->text(), c.disqueLabel13);
    EXPECT_EQ(b->RetourDoc->text(), "OK");
    Screens::unload<Lexoj11A>();
    Screens::unload<Lexoj11B>();
  }
  // The loop leaves Langue at "1", so the rebuilt disc page lists its media types with accents;
  // under code 4 the last entry has none.
  EXPECT_EQ(items(Screens::get<Lexoj11B>()->TypeDisque),
            QString::fromUtf8("Disque|Disque compact|Bande magnétique|Cassette|Cartouche|Autre enregistrement sonore|"
                              "Vidéodisque|Vidéocassette")
                .split('|'));
  core::Langue = "4";
  Screens::unload<Lexoj11B>();
  EXPECT_EQ(items(Screens::get<Lexoj11B>()->TypeDisque).last(), "Videocassette");
}

// The place list comes from every Localisation row, sorted by code (R1 before SALLE although
// inserted after it), with each code padded to 15 characters and nothing selected.
TEST_F(ComplementTest, LoadListsEveryPlaceCodeAndSelectsNoIllustrationsInCreation) {
  exec("INSERT INTO Localisation (Lieustock, no_int_lieu, Libelle) VALUES ('SALLE', 2, 'Salle'), ('R1', 1, 'Réserve')");
  core::CompteurLocalisations = 0;  // the counter does not bound the list
  auto* a = Screens::get<Lexoj11A>();
  EXPECT_EQ(items(a->Localisation), (QStringList{core::Pad("R1", 15), core::Pad("SALLE", 15)}));
  EXPECT_TRUE(a->Localisation->currentText().isEmpty());
  EXPECT_TRUE(a->Illustrations_non->isChecked());

  shell::ModeDocument = "M";
  // The illustration choice is made at load, so the page must be rebuilt for modification mode to
  // leave both buttons unchecked.
  Screens::unload<Lexoj11A>();
  a = Screens::get<Lexoj11A>();
  EXPECT_FALSE(a->Illustrations_non->isChecked());
  EXPECT_FALSE(a->Illustrations_oui->isChecked());
}

// Each case types too long a text and expects it cut to the box's limit with one beep and one
// critical message. The same field can have different limits on the two pages: the book page's
// page count keeps 14 characters, the disc page's keeps 4.
TEST_F(ComplementTest, LengthLimitsOfEachPage) {
  auto* a = Screens::get<Lexoj11A>();
  auto* b = Screens::get<Lexoj11B>();
  struct Cas {
    QLineEdit* box;
    QString typed, kept, message;
  };
  const Cas cas[] = {
      {a->NbrePages, QString(15, '9'), QString(14, '9'), "Max length of number of pages reach"},
      {b->NbrePages, "12345", "1234", "Max length of number of pages reach"},
      {a->CoteNo3, QString(11, 'C'), QString(10, 'C'), "Max length of 3rd mark reach"},
      {b->CoteNo3, QString(11, 'C'), QString(10, 'C'), "Max length of mark reach"},
      // As the desk's document field: a longer code could never be lent by scan.
      {a->CodeBarre, QString(14, '1'), QString(13, '1'), "Max length of bar code reach"},
      {b->CodeBarre, QString(20, '1'), QString(13, '1'), "Max length of bar code reach"},
      {b->ISBN, QString(14, '1'), QString(13, '1'), "Max length of ISBN reach"},
      {a->Cote, "ABCDEFGHI", "ABCDEFGH", "Max length of mark reach"},
      // The places take what the row keeps: 20 and 30 characters.
      {a->LieuPublication, QString(21, 'P'), QString(20, 'P'), "Max length of place of publication reach"},
      {b->LieuPublication2, QString(31, 'P'), QString(30, 'P'), "Max length of place of publication reach"},
      {a->DatePublication, "1999-20001", "1999-2000", "Max length of date of publication reach"},
      {a->Format, "  12  ", "  12  ", ""},  // measured on the trimmed text
      {a->Format, "123", "12", "Max length of dimensions reach"},
      {b->Prix, "123456789", "12345678", "Max length of price reach"},
      {a->Notes, QString(101, 'N'), QString(100, 'N'), "Max length of notes reach"},
      {b->Observations, QString(51, 'O'), QString(50, 'O'), "Max length of remarks reach"},
      {a->MentionEdition, "123", "12", "Max length of edition status reach"},
      {a->Tome, QString(11, 'T'), QString(10, 'T'), "Max length of serie reach"},
      {b->Vitesse, QString(13, 'V'), QString(12, 'V'), "Max length of speed reach"},
  };
  for (const Cas& c : cas) {
    // Cleared for each case so the beep count and message list start from zero.
    dialogs.clear();
    c.box->setText(c.typed);
    EXPECT_EQ(c.box->text(), c.kept) << c.typed.toStdString();
    // An empty expected message means no dialog of any kind.
    if (c.message.isEmpty()) {
      EXPECT_TRUE(dialogs.log.isEmpty());
      continue;
    }
    EXPECT_EQ(dialogs.beeps, 1);
    ASSERT_EQ(dialogs.messages(), QStringList{c.message});
    EXPECT_EQ(dialogs.log.last().icon, platform::ui::Icon::Critical);
    EXPECT_EQ(dialogs.log.last().title, "LEXORA Pro 4.0");
  }

  // The code boxes are combo boxes.
  dialogs.clear();
  // dialogs is not cleared between these two calls, so both messages appear in order: the location
  // box keeps 5 characters, the class box 35.
  b->Localisation->setTexte("ABCDEF");
  EXPECT_EQ(b->Localisation->currentText(), "ABCDE");
  a->CodeGenre->setTexte(QString(36, 'G'));
  EXPECT_EQ(a->CodeGenre->currentText(), QString(35, 'G'));
  EXPECT_EQ(dialogs.messages(),
            (QStringList{"Max length of storage place reach", "Max length of classification reach"}));

  // The page is not reloaded: the message text follows the language in force when it is shown,
  // here the French of code 2.
  core::Langue = "2";
  dialogs.clear();
  a->CoteNo3->setText(QString(11, 'C'));
  EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Longueur maximum de la 3ème cote atteinte"));
}

// An ISBN typed or pasted with its hyphens or blanks is kept as its characters without them;
// a real ISBN too long still gets the box's message. The disc page's trade mark keeps its blanks.
TEST_F(ComplementTest, IsbnTypedWithHyphensIsKeptWhole) {
  // Hyphens and blanks are dropped key by key, a letter such as x is kept, the cursor stays at the
  // end and nothing is reported.
  auto* a = Screens::get<Lexoj11A>();
  struct Cas {
    const char *tape, *garde;
  } cas[] = {
      {"978-2-01-000000-7", "9782010000007"},
      {"2-07-040983-6", "2070409836"},
      {"978 2 07 040983 5", "9782070409835"},
      {"2-02-00x", "20200x"},
  };
  for (const auto& c : cas) {
    dialogs.clear();
    a->ISBN->clear();
    QTest::keyClicks(a->ISBN, QString::fromUtf8(c.tape));
    EXPECT_EQ(a->ISBN->text(), QString::fromUtf8(c.garde)) << c.tape;
    EXPECT_EQ(a->ISBN->cursorPosition(), a->ISBN->text().size()) << c.tape;
    EXPECT_TRUE(dialogs.log.isEmpty()) << c.tape;
  }
  // Pasted at once, and inserted in the middle: the cursor stays after what was inserted.
  a->ISBN->clear();
  // A non-breaking hyphen (U+2011) and a non-breaking space (U+00A0) are dropped like ordinary
  // ones.
  a->ISBN->insert(QString::fromUtf8("978\u20112\u00A001-000000-7"));
  EXPECT_EQ(a->ISBN->text(), "9782010000007");
  // Inserting "-1-0" at position 5 of "97820000007" keeps "10", giving "97820" + "10" + "000007";
  // the cursor ends at 5 + 2 = 7.
  a->ISBN->setText(QStringLiteral("97820000007"));
  a->ISBN->setCursorPosition(5);
  a->ISBN->insert(QStringLiteral("-1-0"));
  EXPECT_EQ(a->ISBN->text(), "9782010000007");
  EXPECT_EQ(a->ISBN->cursorPosition(), 7);
  EXPECT_TRUE(dialogs.log.isEmpty());

  // Fourteen characters are too many, hyphens or not.
  a->ISBN->end(false);
  // The hyphen is dropped but the 8 would make 14 characters, so it is refused with the message
  // and the text is unchanged.
  QTest::keyClicks(a->ISBN, QStringLiteral("-8"));
  EXPECT_EQ(a->ISBN->text(), "9782010000007");
  EXPECT_EQ(dialogs.messages(), QStringList{"Max length of ISBN reach"});

  auto* b = Screens::get<Lexoj11B>();
  QTest::keyClicks(b->ISBN, QStringLiteral("Harmonia-Mun"));
  EXPECT_EQ(b->ISBN->text(), "Harmonia-Mun");
  b->ISBN->clear();
  QTest::keyClicks(b->ISBN, QStringLiteral("EMI Classics"));
  EXPECT_EQ(b->ISBN->text(), "EMI Classics");

  // A stored ISBN written with its hyphens shows without them.
  a->ISBN->setText(QStringLiteral("2-07-040983-6"));
  EXPECT_EQ(a->ISBN->text(), "2070409836");
}

// On leaving the box, a numeric code shorter than Nbzeraut is left-padded with zeros after its
// blanks are trimmed. With "8", "1234" gets four zeros. A blank or "0" setting pads nothing, and
// "20" is capped at the 13-character box: 9 zeros plus 4 digits.
TEST_F(ComplementTest, BarCodeIsPaddedWithZerosByTheSetting) {
  auto* a = Screens::get<Lexoj11A>();
  const struct {
    const char* nbzeraut;
    const char* typed;
    const char* kept;
  } cas[] = {
      {"8", "1234", "00001234"},
      {"8", "  1234", "00001234"},
      {"8", "1234567890", "1234567890"},  // a longer code is never cut
      {"8", "Dupont", "Dupont"},          // nor is a name filled with zeros
      {"8", "", ""},
      {" ", "1234", "1234"},
      {"0", "1234", "1234"},
      {"20", "1234", "0000000001234"},  // no wider than the box
  };
  for (const auto& c : cas) {
    core::Nbzeraut = c.nbzeraut;
    a->CodeBarre->setText(c.typed);
    a->CodeBarre_LostFocus();
    EXPECT_EQ(a->CodeBarre->text(), c.kept) << c.nbzeraut << " " << c.typed;
  }
  EXPECT_TRUE(dialogs.log.isEmpty());
}

// "1234" padded to "00001234" equals row 1's code, so the page beeps and warns but keeps the text.
TEST_F(ComplementTest, DuplicateBarCodeWarnsWithoutChangingTheDocumentEdited) {
  exec("INSERT INTO Livre (No_int_livre, codbarre, titre) VALUES (1, '00001234', 'Autre'), (2, '555', 'Edite')");
  core::Nbzeraut = "8";
  auto* b = Screens::get<Lexoj11B>();
  b->CodeBarre->setText("1234");
  b->CodeBarre_LostFocus();
  EXPECT_EQ(dialogs.beeps, 1);
  ASSERT_EQ(dialogs.messages(), QStringList{"another document has already the same number !"});
  EXPECT_EQ(dialogs.log.last().icon, platform::ui::Icon::Critical);
  EXPECT_EQ(b->CodeBarre->text(), "00001234");  // a warning only

  // In modification the document being edited does not warn about itself, and stays current.
  shell::ModeDocument = "M";
  core::NoLivreCourant = 2;
  dialogs.clear();
  core::Nbzeraut.clear();
  b->CodeBarre->setText("555");
  b->CodeBarre_LostFocus();
  EXPECT_TRUE(dialogs.log.isEmpty());
  b->CodeBarre->setText("00001234");
  b->CodeBarre_LostFocus();
  EXPECT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(core::NoLivreCourant, 2);
}

// A 12-character code that is only the start of a stored 13-character one is not a match.
TEST_F(ComplementTest, DuplicateWarningComparesTheWholeCode) {
  exec("INSERT INTO Livre (No_int_livre, codbarre, titre) VALUES (1, '1234567890123', 'Treize')");
  core::Nbzeraut.clear();
  auto* a = Screens::get<Lexoj11A>();
  a->CodeBarre->setText("123456789012");  // only the beginning of the stored code
  a->CodeBarre_LostFocus();
  EXPECT_TRUE(dialogs.log.isEmpty());
  a->CodeBarre->setText("1234567890123");
  a->CodeBarre_LostFocus();
  EXPECT_EQ(dialogs.messages(), QStringList{"another document has already the same number !"});
}

// The drop-down lists each Genre row as code then label in code order; "BD " keeps its stored
// trailing blank. Typed "rom" matches ROM and is replaced by the stored upper-case form without
// opening a dialog.
TEST_F(ComplementTest, KnownClassCodeIsSilentAndNewOneOpensTheCreationDialog) {
  exec("INSERT INTO Genre (codegenre, Libelle) VALUES ('ROM', 'Romans'), ('BD ', 'Bandes dessinées')");
  auto* a = Screens::get<Lexoj11A>();
  a->CodeGenre_DropDown();
  EXPECT_EQ(items(a->CodeGenre), (QStringList{QString::fromUtf8("BD Bandes dessinées"), "ROMRomans"}));
  a->CodeGenre->setCurrentIndex(1);
  a->CodeGenre_LostFocus();
  a->CodeGenre->setTexte("rom");
  a->CodeGenre_LostFocus();
  EXPECT_EQ(a->CodeGenre->currentText(), "ROM");  // the stored form of the code
  EXPECT_TRUE(ouverts.isEmpty());

  // A new code, typed with its label, on each page; the dialog creates it.
  ContexteChoix = 2;
  core::OrigineRecherche = 3;
  for (int page : {authorities::kPageGenreLivre, authorities::kPageGenreDisque}) {
    PageComplement* p =
        page == authorities::kPageGenreLivre ? static_cast<PageComplement*>(a) : Screens::get<Lexoj11B>();
    // The dialog must be Lexoj11X, PageDemandeuse must name the asking page, and the typed text
    // must arrive split into a three-character code and a label: "xyzEssais" gives "xyz" and
    // "Essais".
    pilote = [&](QWidget* w) {
      auto* x = qobject_cast<authorities::Lexoj11X*>(w);
      ASSERT_TRUE(x);
      EXPECT_EQ(authorities::PageDemandeuse, page);
      EXPECT_EQ(x->Code->text(), page == 30 ? "xyz" : "12 ");
      EXPECT_EQ(x->Libelle->text(), "Essais");
      x->Valider_Click();
    };
    p->CodeGenre->setTexte(page == 30 ? "xyzEssais" : "12 Essais");
    p->CodeGenre_LostFocus();
    // Back on the page, the created code shows upper-cased and padded to five characters, followed
    // by its label.
    EXPECT_EQ(p->CodeGenre->currentText(), page == 30 ? "XYZ  Essais" : "12   Essais");
  }
  EXPECT_EQ(ouverts, (QStringList{"authorities::Lexoj11X", "authorities::Lexoj11X"}));
  // In rowid order the new codes follow the existing ones, stored upper-case, with the trailing
  // blank of "12 " kept.
  EXPECT_EQ(scalaire("SELECT group_concat(codegenre, '|') FROM (SELECT codegenre FROM Genre ORDER BY rowid)"),
            "ROM|BD |XYZ|12 ");
  EXPECT_EQ(ContexteChoix, 2);
  EXPECT_EQ(core::OrigineRecherche, 3);
}

TEST_F(ComplementTest, KnownPlaceIsSilentAndNewOneOpensTheCreationDialog) {
  exec("INSERT INTO Localisation (Lieustock, no_int_lieu, Libelle) VALUES ('R1', 1, 'Réserve')");
  // The place number parameter is set to 1, and the place created below is given no_int_lieu 2.
  core::EcrireParametre("No_localisation", 1);
  auto* a = Screens::get<Lexoj11A>();
  a->Localisation->setTexte("R1");
  a->Localisation_LostFocus();
  EXPECT_TRUE(ouverts.isEmpty());

  ContexteChoix = 1;
  core::OrigineRecherche = 2;
  auto* b = Screens::get<Lexoj11B>();
  // The dialog receives the code padded to six characters, and the disc page then shows it padded
  // to five. Creating from the disc page leaves the book page's box unchanged.
  pilote = [&](QWidget* w) {
    auto* y = qobject_cast<authorities::Lexoj11Y*>(w);
    ASSERT_TRUE(y);
    EXPECT_EQ(authorities::PageDemandeuse, authorities::kPageLieuDisque);
    EXPECT_EQ(y->LieuRangement->text(), "R2    ");
    y->Valider_Click();
  };
  b->Localisation->setTexte("R2");
  b->Localisation_LostFocus();
  EXPECT_EQ(ouverts, QStringList{"authorities::Lexoj11Y"});
  EXPECT_EQ(b->Localisation->currentText(), "R2   ");
  EXPECT_EQ(a->Localisation->currentText(), "R1");
  EXPECT_EQ(scalaire("SELECT no_int_lieu FROM Localisation WHERE Lieustock = 'R2'"), "2");
  EXPECT_EQ(ContexteChoix, 1);
  EXPECT_EQ(core::OrigineRecherche, 2);

  // Back from the dialog without creating: the box keeps what was typed.
  pilote = [](QWidget* w) { qobject_cast<authorities::Lexoj11Y*>(w)->Retour_Click(); };
  a->Localisation->setTexte("R3");
  a->Localisation_LostFocus();
  EXPECT_EQ(a->Localisation->currentText(), "R3");
  EXPECT_EQ(authorities::PageDemandeuse, authorities::kPageLieuLivre);
}

// Typing lists only from three characters on ("51" gives nothing). "512" lists the stored numbers
// beginning with 512, shown with a dot after the third digit and followed by their label, while
// NbreDewey shows the count two characters wide.
TEST_F(ComplementTest, DeweyBoxListsByTypingAndCreatesUnknownNumbers) {
  exec(
      "INSERT INTO classif (No_int_dewey, Dewey, Libelle) VALUES (1, '5123', 'Algèbre'), (2, '512345678', 'X'),"
      " (3, '600', 'Techniques')");
  core::EcrireParametre("Dewey", 3);
  auto* a = Screens::get<Lexoj11A>();
  a->Dewey1->setTexte("51");
  EXPECT_EQ(a->Dewey1->count(), 0);
  a->Dewey1->setTexte("512");
  // "5123" shows as "512.3" plus six blanks before its label; "512345678" shows as "512.345 678",
  // which fills the same eleven characters.
  EXPECT_EQ(items(a->Dewey1), (QStringList{QString::fromUtf8("512.3      Algèbre"), "512.345 678X"}));
  EXPECT_EQ(a->NbreDewey->text(), " 2");
  EXPECT_EQ(a->Dewey1->currentText(), "512");
  // When nothing is found the book page keeps its previous count, whereas the disc page resets it
  // to " 0".
  a->Dewey1->setTexte("513");  // nothing found: the book page keeps its count
  EXPECT_EQ(a->NbreDewey->text(), " 2");
  a->Dewey1->setTexte("");
  a->Dewey1_DropDown();  // an empty box lists the whole table
  EXPECT_EQ(a->Dewey1->count(), 3);

  // A short number is known as soon as an entry begins with it.
  a->Dewey1->setTexte("512");
  a->Dewey1_LostFocus();
  EXPECT_EQ(a->Dewey1->currentText(), "512        ");
  EXPECT_TRUE(ouverts.isEmpty());

  // Lexoj11U receives the typed number locked against editing. Validating stores it without the
  // dot, padded to nine characters ("9999" plus five blanks), and the page then shows it with its
  // new label.
  pilote = [](QWidget* w) {
    auto* u = qobject_cast<authorities::Lexoj11U*>(w);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->Dewey10->text(), "999.9");
    EXPECT_FALSE(u->Dewey10->isEnabled());
    u->Libelle10->setText("Divers");
    u->Valider_Click();
  };
  a->Dewey1->setTexte("999.9");
  a->Dewey1_LostFocus();
  EXPECT_EQ(ouverts, QStringList{"authorities::Lexoj11U"});
  EXPECT_EQ(scalaire("SELECT Dewey FROM classif WHERE Libelle = 'Divers'"), "9999     ");
  EXPECT_EQ(a->Dewey1->currentText(), "999.9       Divers");
}

// The disc page searches and creates in classifd, so a matching classif row is not listed, the
// count drops from " 5" to " 0", and Lexoj11V writes "7801" there.
TEST_F(ComplementTest, DiscPageWorksOnTheAudiovisualTable) {
  exec("INSERT INTO classif (No_int_dewey, Dewey, Libelle) VALUES (1, '7801', 'Livre seulement')");
  auto* b = Screens::get<Lexoj11B>();
  b->NbreDewey->setText(" 5");
  b->Dewey2->setTexte("780");
  EXPECT_EQ(b->Dewey2->count(), 0);
  EXPECT_EQ(b->NbreDewey->text(), " 0");

  pilote = [](QWidget* w) {
    auto* v = qobject_cast<authorities::Lexoj11V*>(w);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Dewey11->text(), "780.1");
    EXPECT_FALSE(v->Dewey11->isEnabled());
    v->Libelle11->setText("Musique");
    v->OK_Click();
  };
  b->Dewey2->setTexte("780.1");
  b->Dewey2_LostFocus();
  EXPECT_EQ(ouverts, QStringList{"authorities::Lexoj11V"});
  EXPECT_EQ(scalaire("SELECT Dewey FROM classifd"), "7801     ");
  EXPECT_EQ(b->Dewey2->currentText(), "780.1       Musique");
}

// RetourDoc only hides the disc page and shows the main page Lexoj11, keeping what was typed. The
// book page's frame close also only hides it, leaves it loaded, and writes no Livre row.
TEST_F(ComplementTest, BackAndWindowFrameReturnToTheMainPageKeepingTheBoxes) {
  auto* b = Screens::show<Lexoj11B>();
  b->Vitesse->setText("33");
  b->RetourDoc_Click();
  EXPECT_FALSE(b->isVisible());
  ASSERT_TRUE(Screens::isLoaded<Lexoj11>());
  EXPECT_TRUE(Screens::get<Lexoj11>()->isVisible());
  EXPECT_EQ(b->Vitesse->text(), "33");

  Screens::hide<Lexoj11>();
  auto* a = Screens::show<Lexoj11A>();
  a->close();
  EXPECT_TRUE(Screens::isLoaded<Lexoj11A>());
  EXPECT_FALSE(a->isVisible());
  EXPECT_TRUE(Screens::get<Lexoj11>()->isVisible());
  EXPECT_EQ(scalaire("SELECT COUNT(*) FROM Livre"), "0");
}

// Each page's Param. button opens Lexoj11Z modally, and pilote quits it at once.
TEST_F(ComplementTest, ParamButtonOpensTheClassAndPlaceScreen) {
  pilote = [](QWidget* w) { qobject_cast<authorities::Lexoj11Z*>(w)->Quitter_Click(); };
  Screens::get<Lexoj11A>()->Command3D1_Click();
  Screens::get<Lexoj11B>()->Command3D1_Click();
  EXPECT_EQ(ouverts, (QStringList{"authorities::Lexoj11Z", "authorities::Lexoj11Z"}));
}

}  // namespace
