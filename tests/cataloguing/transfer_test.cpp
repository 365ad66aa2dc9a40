// Moving a document between the editor pages and the document record, both ways, and the
// input checks that come before a save.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalBlocker>
#include <functional>

#include "cataloguing/controls.h"
#include "core/members.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "save_fixture.h"

using namespace cataloguing;
using namespace savetest;
using platform::ui::Icon;

namespace {

// Puts a text into a box without its change handler: a text that came past the box's own
// length limit, which the checks at OK must still refuse.
void sansLimite(QLineEdit* box, const QString& texte) {
  // The blocker silences the box's signals until the function returns, so setText reaches the box
  // while no slot connected to its change signal sees the new text.
  const QSignalBlocker bloque(box);
  box->setText(texte);
}
// Same as the line-edit form, for an editable combo box: the text goes in through setEditText
// while the box's signals are blocked.
void sansLimite(QComboBox* box, const QString& texte) {
  const QSignalBlocker bloque(box);
  box->setEditText(texte);
}

// Fixture with two helpers: one reads the editor pages into the record, and one inserts document
// rows straight into the database so that display tests start from known stored values.
class TransferTest : public SaveTest {
 protected:
  // The record as LireEcranDocument leaves it from the pages as they stand.
  const core::TypeFicheLivre& lire() {
    // The record is emptied first so that a field the pages do not set is blank and does not keep
    // a value from an earlier read. The returned reference is the global core::FicheLivre, so the
    // next call to lire overwrites what it shows.
    ViderFicheDocument();
    LireEcranDocument();
    return core::FicheLivre;
  }
  // Inserts a document with number no, title "Titre <no>", first author Hugo and role code A, plus
  // any extra columns. colonnes is a comma-separated list of quoted column names, and valeurs must
  // hold one value for each of them.
  void document(long long no, const QString& colonnes = {}, const QVariantList& valeurs = {}) {
    QString cols = QStringLiteral("\"No_int_livre\", \"titre\", \"Auteur1\", \"CodeAuteur1\"");
    QString marques = QStringLiteral("?, ?, ?, ?");
    QVariantList params{no, QStringLiteral("Titre %1").arg(no), QStringLiteral("Hugo"), QStringLiteral("A")};
    // Extra values are added only when column names are given; values passed without columns are
    // ignored.
    if (!colonnes.isEmpty()) {
      cols += QStringLiteral(", ") + colonnes;
      // One placeholder is added per value, so with colonnes "\"Dewey\"" and one value the markers
      // become "?, ?, ?, ?, ?".
      for (int i = 0; i < valeurs.size(); ++i) marques += QStringLiteral(", ?");
      params += valeurs;
    }
    // The values are bound to the placeholders in order, so params must list the base four first,
    // then the extras in the order of colonnes.
    core::db().exec(QStringLiteral("INSERT INTO \"Livre\" (%1) VALUES (%2)").arg(cols, marques), params);
  }
};

// ---- Screens to record

TEST_F(TransferTest, MediumSectionAndHoldingsClassFollowTheOptionsAndTheEdition) {
  // The enum order must match the order of the radio buttons in options below, because a case's
  // support value indexes that array.
  enum Option { Livre, Disque, Video, Cdrom };
  struct Cas {
    const char* langue;
    Option support;
    int section;  // 0 none, 1 adult, 2 youth
    const char *code, *codeSection, *fonds;
  };
  // Each row gives the language, the medium, the section, then the expected medium, section and
  // holdings codes. Video for youth stores section C in language 3 but J in language 1, and a
  // youth book in language 3 stores medium B with holdings J. A CD-ROM with no section leaves both
  // codes blank.
  const Cas cas[] = {
      {"3", Video, 2, "V", "C", "v"}, {"1", Video, 2, "V", "J", "v"}, {"1", Livre, 1, "L", "A", "A"},
      {"3", Livre, 2, "B", "C", "J"}, {"3", Disque, 1, "D", "A", "D"}, {"4", Cdrom, 0, "C", " ", " "},
  };
  for (const Cas& c : cas) {
    // The trace joins the language and the expected codes so that a failure names its row.
    SCOPED_TRACE(std::string(c.langue) + c.code + c.codeSection);
    Lexoj11* w = ouvrir(c.langue);
    QRadioButton* options[] = {w->Livre_livre, w->Disque, w->Video, w->CDROM};
    options[c.support]->setChecked(true);
    // The no-section case clears the adult option through Decocher instead of checking another
    // option.
    if (c.section == 1) w->Adulte->setChecked(true);
    else if (c.section == 2) w->Jeune->setChecked(true);
    else Decocher(w->Adulte);
    const core::TypeFicheLivre& f = lire();
    EXPECT_EQ(f.support.str(), c.code);
    EXPECT_EQ(f.Section.str(), c.codeSection);
    EXPECT_EQ(f.Fonds.str(), c.fonds);
    // Each case opens its own editor and closes it here, so no option checked in one case carries
    // into the next.
    FermerEcransEditeur();
  }
}

TEST_F(TransferTest, UserMediumIsStoredByItsCodeAndShownAgainByItsLabel) {
  // Adds a medium that none of the four radio buttons stands for: code K, label Kamishibai.
  core::db().exec(QStringLiteral("INSERT INTO \"Support\" VALUES ('K', 'Kamishibai')"));
  ouvrir();
  p()->Titrepropre->setText(QStringLiteral("Le tigre"));
  auteur(1, QStringLiteral("Hugo"), QStringLiteral("Author"));
  // The medium is chosen by its label in the Support box, and the book page is still the one in
  // use.
  p()->Support->setTexte(QStringLiteral("Kamishibai"));
  EXPECT_TRUE(PageLivreEnUsage());
  ASSERT_TRUE(enregistrer());
  // The row stores the medium's code, not its label, and holdings class Z.
  EXPECT_EQ(livre(1, "support"), "K");
  EXPECT_EQ(livre(1, "Fonds"), "Z");

  // Reopening shows the label again and leaves every medium option unchecked, since K matches none
  // of them.
  modifier(1);
  EXPECT_EQ(p()->Support->currentText(), "Kamishibai");
  for (QRadioButton* o : {p()->Livre_livre, p()->Disque, p()->Video, p()->CDROM}) EXPECT_FALSE(o->isChecked());
}

TEST_F(TransferTest, FieldsInTwoPiecesAreSplitAndJoinedAgain) {
  ouvrir();
  // 180 characters in three runs of 60, so each of the three title pieces can be told apart.
  const QString titre = QString(60, QLatin1Char('a')) + QString(60, QLatin1Char('b')) + QString(60, QLatin1Char('c'));
  // 59 characters: the first 30 go to Collection and the other 29 to CollectionSuite.
  const QString serie = QString(30, QLatin1Char('S')) + QString(29, QLatin1Char('t'));
  // 70 characters: 30 go to Matiere1 and 40 to Matiere1Suite.
  const QString sujet = QString(30, QLatin1Char('M')) + QString(40, QLatin1Char('n'));
  p()->Titrepropre->setText(titre);
  p()->Collection->setTexte(serie);
  p()->Matiere1->setTexte(sujet);
  auteur(1, QStringLiteral("Hugo"), QStringLiteral("Author"));
  // "12" is split into Mention "1" and Mention_2 "2".
  a()->MentionEdition->setText(QStringLiteral("12"));
  // The page count is cut after its first four characters, "123 ", and the rest goes to
  // Ext_Nbpage.
  a()->NbrePages->setText(QStringLiteral("123 p. + 4 ill"));
  // The year keeps "1998" and its extension keeps "-2001".
  a()->DatePublication->setText(QStringLiteral("1998-2001"));
  // The call number keeps its first three characters, "ABC", and the rest goes to Ext_Cote2.
  a()->Cote->setText(QStringLiteral("ABC12345"));
  a()->No_inventaire->setText(QStringLiteral("12345678"));

  const core::TypeFicheLivre& f = lire();
  EXPECT_EQ(f.titre.str(), titre.left(60));
  EXPECT_EQ(f.ExtTitre.str(), titre.mid(60, 60));
  EXPECT_EQ(f.Ext2_Titre.str(), titre.mid(120));
  EXPECT_EQ(f.Collection.str() + f.CollectionSuite.str(), serie);
  EXPECT_EQ(f.Collection.str(), serie.left(30));
  EXPECT_EQ(f.Matiere1.str(), sujet.left(30));
  EXPECT_EQ(f.Matiere1Suite.str(), sujet.mid(30));
  EXPECT_EQ(f.Mention.str(), "1");
  EXPECT_EQ(f.Mention_2.str(), "2");
  EXPECT_EQ(f.NBREPAGES.str(), "123 ");
  EXPECT_EQ(f.Ext_Nbpage.str(), "p. + 4 ill");
  EXPECT_EQ(f.annee.str(), "1998");
  EXPECT_EQ(f.Ext_annee.str(), "-2001");
  EXPECT_EQ(f.Cote.str(), "ABC");
  EXPECT_EQ(f.Ext_Cote2.str(), "12345");
  EXPECT_EQ(f.Inventaire.str() + f.InventaireSuite.str(), "12345678");

  // After the save, each column of the row holds both pieces joined again.
  ASSERT_TRUE(enregistrer());
  EXPECT_EQ(livre(1, "Collection"), serie);
  EXPECT_EQ(livre(1, "Matière1"), sujet);
  EXPECT_EQ(livre(1, "Inventaire"), "12345678");
  modifier(1);
  EXPECT_EQ(p()->Titrepropre->text(), titre);
  EXPECT_EQ(p()->Collection->currentText(), serie);
  EXPECT_EQ(p()->Matiere1->currentText(), sujet);
  EXPECT_EQ(a()->MentionEdition->text(), "12");
  EXPECT_EQ(a()->NbrePages->text(), "123 p. + 4 ill");
  // The other complement page shows only the number part of the page count.
  EXPECT_EQ(b()->NbrePages->text(), "123");
  EXPECT_EQ(a()->DatePublication->text(), "1998-2001");
  EXPECT_EQ(b()->Cote->text(), "ABC12345");
  EXPECT_EQ(b()->No_inventaire->text(), "12345678");
}

// A character that straddles the cut between two pieces goes whole into the second one: no
// half character is stored, and the text comes back with every character.
TEST_F(TransferTest, PiecesAreCutBetweenWholeCharacters) {
  ouvrir();
  const QString chat = QString::fromUtf8("\xF0\x9F\x90\x88");  // two UTF-16 units
  // Puts the two-unit character at units width-1 and width, across the cut. For Cote, width 3
  // gives "xx" + cat + "y", and a cut after three units would fall inside the character.
  const auto aCheval = [&](int largeur) { return QString(largeur - 1, QLatin1Char('x')) + chat + QStringLiteral("y"); };
  struct Cas {
    const char* colonne;
    std::function<void(const QString&)> saisir;
    std::function<QString()> relire;
    // Width of the first piece in UTF-16 units: 60 for the title, 30 for series and subject, and 3
    // for the call number.
    int coupe;
  } cas[] = {
      {"titre", [&](const QString& t) { p()->Titrepropre->setText(t); }, [&] { return p()->Titrepropre->text(); }, 60},
      {"Collection", [&](const QString& t) { p()->Collection->setTexte(t); },
       [&] { return p()->Collection->currentText(); }, 30},
      {"Matière1", [&](const QString& t) { p()->Matiere1->setTexte(t); }, [&] { return p()->Matiere1->currentText(); },
       30},
      {"Cote", [&](const QString& t) { a()->Cote->setText(t); }, [&] { return b()->Cote->text(); }, 3},
  };
  // All four fields are filled before a single save, so one stored row covers every case.
  for (const Cas& c : cas) c.saisir(aCheval(c.coupe));
  auteur(1, QStringLiteral("Hugo"), QStringLiteral("Author"));
  ASSERT_TRUE(enregistrer());
  modifier(1);
  for (const Cas& c : cas) {
    // A replacement character in the stored column would show that half of a character was
    // written.
    EXPECT_FALSE(livre(1, c.colonne).contains(QChar(0xFFFD))) << c.colonne;
    // The first piece keeps width-1 x's and a space fills its last place, and the character starts
    // the second piece whole. For Cote this reads "xx " + cat + "y".
    EXPECT_EQ(c.relire(), QString(c.coupe - 1, QLatin1Char('x')) + QLatin1Char(' ') + chat + QStringLiteral("y"))
        << c.colonne;
  }
}

TEST_F(TransferTest, DeweyBoxGivesTheKeyOfTheOneDeweyRule) {
  struct Cas {
    bool livre;
    const char* boite;
    const char* cle;
  };
  // The key is always nine characters: dots and spaces are dropped and the remainder is padded on
  // the right with spaces, so "530.1" becomes "5301" plus five spaces and an empty box gives nine
  // spaces.
  const Cas cas[] = {
      {true, "123.456 789", "123456789"}, {true, "123 456 789", "123456789"}, {true, "530.1", "5301     "},
      {false, "530.1", "5301     "},     {false, "", "         "},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.boite);
    ouvrir();
    if (c.livre) a()->Dewey1->setTexte(QString::fromLatin1(c.boite));
    else {
      // Checking the disc option makes the second complement page the one read, so its Dewey2 box
      // is what goes into the record.
      p()->Disque->setChecked(true);
      b()->Dewey2->setTexte(QString::fromLatin1(c.boite));
    }
    EXPECT_EQ(lire().Dewey.str(), c.cle);
    FermerEcransEditeur();
  }
}

TEST_F(TransferTest, StoredDeweyKeyIsShownInTheFormTheSettingsChoose) {
  // Document 3 holds a full nine-digit key and document 4 a blank one.
  document(3, QStringLiteral("\"Dewey\""), {QStringLiteral("123456789")});
  document(4, QStringLiteral("\"Dewey\""), {QStringLiteral("         ")});
  struct Cas {
    const char *modulbib2, *modulbib3, *affiche;
  };
  // With both settings blank the key is shown as "123.456 789". With Modulbib3 "1" the space is
  // gone, and with Modulbib2 "1" the key is shown as stored.
  const Cas cas[] = {{" ", " ", "123.456 789"}, {" ", "1", "123.456789"}, {"1", " ", "123456789"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.affiche);
    // The settings are set before modifier because they are read when the document is displayed.
    core::Modulbib2 = QString::fromLatin1(c.modulbib2);
    core::Modulbib3 = QString::fromLatin1(c.modulbib3);
    modifier(3);
    EXPECT_EQ(a()->Dewey1->currentText(), c.affiche);
    EXPECT_EQ(b()->Dewey2->currentText(), c.affiche);
  }
  modifier(4);
  // A blank key shows as one space, here with the settings left by the last case.
  EXPECT_EQ(a()->Dewey1->currentText(), " ");
}

TEST_F(TransferTest, CarrierStateAndOwnerCodesInBothLanguages) {
  ouvrir("3");
  p()->Disque->setChecked(true);
  b()->TypeDisque->setTexte(QStringLiteral("Videocassette"));
  // Sorti is stored as state 2 and Videocassette as carrier code 8, and a disc leaves Mention_2
  // blank.
  b()->Etat->setTexte(QStringLiteral("Sorti"));  // the other language's text is accepted
  EXPECT_EQ(lire().Mention.str(), "8");
  EXPECT_EQ(core::FicheLivre.dispo.str(), "2");
  EXPECT_EQ(core::FicheLivre.Mention_2.str(), " ");
  // A different carrier changes the code read into Mention to 3.
  b()->TypeDisque->setTexte(QStringLiteral("Bande magnétique"));
  EXPECT_EQ(lire().Mention.str(), "3");

  p()->Livre_livre->setChecked(true);
  a()->Propriete_autre->setChecked(true);
  // The leading space is dropped and only the first letter is stored, as "M".
  a()->Don->setText(QStringLiteral(" Mairie"));
  a()->Illustrations_oui->setChecked(true);
  EXPECT_EQ(lire().Don.str(), "M");
  EXPECT_EQ(core::FicheLivre.illustrat.str(), "O");
  // For a book whose edition box is empty, Mention stays a single space.
  EXPECT_EQ(core::FicheLivre.Mention.str(), " ");
  a()->CodeGenre->setTexte(QStringLiteral("7  Poésie"));  // a one-digit class code stays one digit
  EXPECT_EQ(lire().codegenre.str(), "7  ");
  a()->Propriete_Bib->setChecked(true);
  a()->Illustrations_non->setChecked(true);
  EXPECT_EQ(lire().Don.str(), " ");  // the owner box counts only with the other-owner option
  EXPECT_EQ(core::FicheLivre.illustrat.str(), "N");
}

TEST_F(TransferTest, DocumentIsShownOnEveryPageAndInTheEditionsLanguage) {
  // Stores one row with a video medium, carrier 8, state 3, owner M, an ISO acquisition date,
  // class ROM, a translator's role code, a padded second author, section C and a padded subtitle.
  document(57, QStringLiteral("\"support\", \"Mention\", \"dispo\", \"Don\", \"DateAcquis\", \"codegenre\", "
                              "\"CodeAuteur2\", \"Auteur2\", \"Section\", \"Stitre1\""),
           {QStringLiteral("V"), QStringLiteral("8"), QStringLiteral("3"), QStringLiteral("M"),
            QStringLiteral("2025-12-24"), QStringLiteral("ROM"), QStringLiteral("T"), QStringLiteral("  Vian  "),
            QStringLiteral("C"), QStringLiteral("  sous titre  ")});
  // Opens the document in language 1.
  modifier(57, "1");
  EXPECT_TRUE(p()->Video->isChecked());
  // Stored section C checks the youth option even in language 1, where a new youth video stores J.
  EXPECT_TRUE(p()->Jeune->isChecked());
  // A video is not shown on the book page.
  EXPECT_FALSE(PageLivreEnUsage());
  // The second author comes back trimmed, while the subtitle keeps its padding.
  EXPECT_EQ(p()->Auteur2->currentText(), "Vian");
  // The role code T is shown by its label.
  EXPECT_EQ(p()->CodeAuteur2->currentText(), "Traducteur");
  EXPECT_EQ(p()->Stitre1->text(), "  sous titre  ");  // as stored
  EXPECT_EQ(b()->TypeDisque->currentText(), "Vidéocassette");
  // The state, date and class are shown the same way on both complement pages.
  for (PageComplement* c : {static_cast<PageComplement*>(a()), static_cast<PageComplement*>(b())}) {
    EXPECT_EQ(c->Etat->currentText(), "Interdit de sortie");
    // The stored ISO date is shown as day/month/year.
    EXPECT_EQ(c->Date_acquis->text(), "24/12/2025");
    EXPECT_EQ(c->CodeGenre->currentText(), "ROM");
  }
  EXPECT_TRUE(a()->Propriete_autre->isChecked());
  EXPECT_EQ(a()->Don->text(), "M");
  // Besides the inventory label, the neighbour buttons show the document's number minus and plus
  // one.
  EXPECT_EQ(p()->No_inventaire->text(), "N° 57");
  EXPECT_EQ(p()->Avant->text(), "OK->56");
  EXPECT_EQ(p()->Apres->text(), "OK->58");
  EXPECT_EQ(p()->Avant2->text(), " 56");
  EXPECT_EQ(p()->Apres2->text(), " 58");
}

TEST_F(TransferTest, NullColumnsShowAsEmpty) {
  document(5);
  modifier(5);
  EXPECT_EQ(p()->Titrepropre->text(), "Titre 5");
  EXPECT_EQ(p()->Collection->currentText(), "");
  EXPECT_EQ(p()->Matiere1->currentText(), "");
  // An empty volume column comes back as ten spaces.
  EXPECT_EQ(a()->Tome->text(), core::Space(10));
  EXPECT_EQ(NomFichierImage, "");
  // A null Dewey key shows as one space, the same as a blank key.
  EXPECT_EQ(a()->Dewey1->currentText(), " ");
  EXPECT_TRUE(a()->Propriete_Bib->isChecked());
  EXPECT_EQ(a()->Don->text(), " ");
  // No message is raised for any null column.
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(TransferTest, NewDocumentShowsTheNextNumberTodayAndTheAvailableState) {
  // With the parameter at 41, a new document shows 42.
  core::EcrireParametre(QStringLiteral("live"), 41);
  ouvrir("2");
  EXPECT_EQ(p()->No_inventaire->text(), "N°  42");
  for (PageComplement* c : {static_cast<PageComplement*>(a()), static_cast<PageComplement*>(b())}) {
    EXPECT_EQ(c->Date_acquis->text(), "14/03/2026");
    // A new document starts in the available state on both pages.
    EXPECT_EQ(c->Etat->currentText(), "Dispo");
    c->LieuPublication->setText(QStringLiteral("Paris"));
  }
  // Redisplaying the new document clears the place typed on both pages.
  AfficherDocumentEcran();
  EXPECT_EQ(a()->LieuPublication->text(), "");
  EXPECT_EQ(b()->LieuPublication->text(), "");
  // Shown, not reserved.
  EXPECT_EQ(val(QStringLiteral("SELECT \"live\" FROM \"Paramètres\"")).toInt(), 41);
}

TEST_F(TransferTest, ValuesTheEditorCannotShowSurviveASave) {
  // Both rows hold state, illustration and medium values that the editor has no choice for.
  document(8, QStringLiteral("\"dispo\", \"illustrat\", \"support\""),
           {QStringLiteral("4"), QStringLiteral("y"), QStringLiteral("B")});
  document(9, QStringLiteral("\"dispo\", \"illustrat\", \"support\""),
           {QStringLiteral("4"), QStringLiteral("y"), QStringLiteral("B")});
  document(10, QStringLiteral("\"support\""), {QStringLiteral("Q")});  // a medium no longer in the table
  // Saving without touching those fields writes the stored values back unchanged.
  modifier(8);
  ASSERT_TRUE(enregistrer());
  EXPECT_EQ(livre(8, "dispo"), "4");
  EXPECT_EQ(livre(8, "illustrat"), "y");
  modifier(10);
  ASSERT_TRUE(enregistrer());
  EXPECT_EQ(livre(10, "support"), "Q");

  // A value the user does choose is written.
  modifier(9);
  // An English state label is stored as its code 3, the state that document 57 showed as "Interdit
  // de sortie".
  a()->Etat->setTexte(QStringLiteral("No take out"));
  a()->Illustrations_non->setChecked(true);
  ASSERT_TRUE(enregistrer());
  EXPECT_EQ(livre(9, "dispo"), "3");
  EXPECT_EQ(livre(9, "illustrat"), "N");
}

// ---- Checks

TEST_F(TransferTest, ChecksRefuseInOrderWithTheirMessageIconAndFocus) {
  enum Page { Principale, Livre, Aucune };
  struct Cas {
    const char* nom;
    std::function<void(TransferTest&)> casser;
    const char* message;
    Icon icone;
    Page page;
    std::function<QWidget*(TransferTest&)> focus;
  };
  // Each case breaks one field of the valid document that saisirLivre fills, so the message shows
  // which check refused it. The first case also blanks the title and still expects the role
  // message, so the role check runs before the title check.
  const Cas cas[] = {
      {"role missing before any other check",
       [](TransferTest& t) {
         t.p()->Titrepropre->clear();
         t.p()->Auteur3->setTexte(QStringLiteral("Dumas"));
       },
       "Author code missing !!", Icon::Information, Principale, [](TransferTest& t) -> QWidget* { return t.p()->CodeAuteur3; }},
      {"title of one character", [](TransferTest& t) { t.p()->Titrepropre->setText(QStringLiteral(" X ")); },
       "At least 2 characters for the title Please !!", Icon::Information, Principale,
       [](TransferTest& t) -> QWidget* { return t.p()->Titrepropre; }},
      {"blank first author", [](TransferTest& t) { t.auteur(1, QString(), QString()); },
       "At least 2 characters for the author Please !!", Icon::Information, Principale,
       [](TransferTest& t) -> QWidget* { return t.p()->Auteur1; }},
      {"sub-title longer than the row keeps",
       [](TransferTest& t) { sansLimite(t.p()->Stitre1, QString(61, QLatin1Char('s'))); },
       "Max length of subtitle 1: 60 characters !!", Icon::Critical, Principale,
       [](TransferTest& t) -> QWidget* { return t.p()->Stitre1; }},
      {"fourth subject longer than the row keeps",
       [](TransferTest& t) { sansLimite(t.p()->Matiere4, QString(31, QLatin1Char('m'))); },
       "Max length of subject: 30 characters !!", Icon::Critical, Principale,
       [](TransferTest& t) -> QWidget* { return t.p()->Matiere4; }},
      {"title longer than the row keeps",
       [](TransferTest& t) { sansLimite(t.p()->Titrepropre, QString(181, QLatin1Char('t'))); },
       "Max length of title: 180 characters !!", Icon::Critical, Principale,
       [](TransferTest& t) -> QWidget* { return t.p()->Titrepropre; }},
      {"picture name longer than the row keeps",
       [](TransferTest&) { NomFichierImage = QStringLiteral("/") + QString(251, QLatin1Char('p')) + ".bmp"; },
       "Max length of picture file name: 255 characters !!", Icon::Critical, Principale,
       [](TransferTest& t) -> QWidget* { return t.p()->Command3D2; }},
      {"place of publication longer than the row keeps",
       [](TransferTest& t) { sansLimite(t.a()->LieuPublication, QStringLiteral("Saint-Germain-en-Laye")); },
       "Max length of place of publication: 20 characters !!", Icon::Critical, Livre,
       [](TransferTest& t) -> QWidget* { return t.a()->LieuPublication; }},
      {"bar code longer than the row keeps",
       [](TransferTest& t) { sansLimite(t.a()->CodeBarre, QStringLiteral("12345678901234")); },
       "Max length of bar code: 13 characters !!", Icon::Critical, Livre,
       [](TransferTest& t) -> QWidget* { return t.a()->CodeBarre; }},
      {"acquisition date that does not exist",
       [](TransferTest& t) { t.a()->Date_acquis->setText(QStringLiteral("31/02/2026")); }, "Invalid purchase date !!",
       Icon::Information, Livre, [](TransferTest& t) -> QWidget* { return t.a()->Date_acquis; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    dialogs.clear();
    ouvrir();
    // Fills a valid document so that only the field broken next can fail.
    saisirLivre();
    c.casser(*this);
    Lexoj11* w = p();
    if (c.page == Principale) {  // OK pressed on the book page: the check goes back to the main page
      // The main page is hidden and the book page shown, so a refusal must switch back to the page
      // that holds the bad field.
      w->hide();
      a()->show();
    }
    EXPECT_FALSE(enregistrer());
    // One refusal is counted and no row is inserted.
    EXPECT_EQ(Rejet, 1);
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(dialogs.log.last().icon, c.icone);
    EXPECT_EQ(dialogs.log.last().title, "LEXORA Pro 4.0");
    // The message box comes with exactly one beep.
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(compte(QStringLiteral("Livre")), 0);
    // The main page object is kept rather than rebuilt.
    EXPECT_EQ(p(), w);
    QWidget* page = c.page == Principale ? static_cast<QWidget*>(w) : static_cast<QWidget*>(a());
    EXPECT_TRUE(page->isVisible());
    // Only the page holding the failing box is visible.
    EXPECT_EQ(page == w ? a()->isVisible() : w->isVisible(), false);
    QWidget* box = c.focus(*this);
    // Focus is accepted on the box itself, as its page's focus widget, or on a child inside it,
    // such as a combo box's line edit.
    EXPECT_TRUE(box->hasFocus() || page->focusWidget() == box || box->isAncestorOf(page->focusWidget()));
    // The picture name is global, so it is cleared before the next case.
    NomFichierImage.clear();
    FermerEcransEditeur();
  }
}

TEST_F(TransferTest, AnonymousFirstAuthorAndFrenchTextsPass) {
  ouvrir("1");
  // A one-character title is refused with the French text in language 1.
  p()->Titrepropre->setText(QStringLiteral("X"));
  // A first author of one letter, "A", passes where a blank one is refused.
  auteur(1, QStringLiteral("A"), QStringLiteral("Auteur"));
  EXPECT_FALSE(enregistrer());
  EXPECT_EQ(dialogs.lastMessage(), "2 caractères pour le titre SVP !!");
  p()->Titrepropre->setText(QStringLiteral("Chanson de Roland"));
  EXPECT_TRUE(enregistrer());
  EXPECT_EQ(compte(QStringLiteral("Livre")), 1);
  // After a save Duplication holds "N".
  EXPECT_EQ(Duplication, "N");
}

TEST_F(TransferTest, BarCodeMayNotBelongToAnotherDocumentInEitherMode) {
  // Two stored codes: one for the new document to collide with, and one that document 2 owns.
  document(1, QStringLiteral("\"codbarre\""), {QStringLiteral("00042")});
  document(2, QStringLiteral("\"codbarre\""), {QStringLiteral("00077")});
  ouvrir();
  saisirLivre();
  a()->CodeBarre->setText(QStringLiteral("00042"));
  EXPECT_FALSE(enregistrer());
  // The expected text must match the program's message character for character.
  EXPECT_EQ(dialogs.lastMessage(), "Indentification numaber always existaing !!");
  EXPECT_EQ(dialogs.log.last().icon, Icon::Information);

  // In modification another document's code is refused, the document's own is not.
  modifier(2);
  // PageEnUsage is the complement page for the document's medium, so the test does not depend on
  // which page that is.
  PageEnUsage()->CodeBarre->setText(QStringLiteral("00042"));
  EXPECT_FALSE(enregistrer());
  // A refused save leaves the stored code unchanged.
  EXPECT_EQ(livre(2, "codbarre"), "00077");
  modifier(2);
  EXPECT_EQ(PageEnUsage()->CodeBarre->text(), "00077");
  // A document's own code passes the uniqueness check.
  EXPECT_TRUE(enregistrer());
}

// A document's bar code takes 13 characters, as the desk's document field reads them: saved
// whole, found, and a zero padding wider than that stops at 13.
TEST_F(TransferTest, BarCodesOfThirteenCharactersAreSavedWholeAndFound) {
  document(1, QStringLiteral("\"codbarre\""), {QStringLiteral("1234567890123")});
  // With the parameter at 1 the new document gets number 2.
  core::EcrireParametre(QStringLiteral("live"), 1);
  ouvrir();
  saisirLivre();
  a()->CodeBarre->setText(QStringLiteral("9876543210987"));
  ASSERT_TRUE(enregistrer()) << dialogs.lastMessage().toStdString();
  // The 13 characters are stored right-padded to 20.
  EXPECT_EQ(livre(2, "codbarre"), core::Pad(QStringLiteral("9876543210987"), 20));

  // Asking for 20 zeros still pads only to 13, the box's width.
  core::Nbzeraut = QStringLiteral("20");
  ouvrir();
  saisirLivre();
  a()->CodeBarre->setText(QStringLiteral("77"));
  a()->CodeBarre_LostFocus();
  EXPECT_EQ(a()->CodeBarre->text(), "0000000000077");
  ASSERT_TRUE(enregistrer()) << dialogs.lastMessage().toStdString();
  // The setting is global, so it is cleared for later tests.
  core::Nbzeraut.clear();

  long long no = 0;
  QString titre, auteur;
  int n = 0;
  // The padded code finds the third document, and n counts the matches.
  core::RechercherCodeBarre(QStringLiteral("0000000000077"), no, titre, auteur, n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(no, 3);
  core::RechercherCodeBarre(QStringLiteral("1234567890123"), no, titre, auteur, n);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(n, 1);
}

// A code of 14 to 20 characters stored before the box took 13 is shown and kept whole when
// another field is saved; typed again, it must fit the box.
TEST_F(TransferTest, AnOlderLongBarCodeIsShownAndKeptWhole) {
  // 17 characters, longer than the box now takes.
  const QString ancien = QStringLiteral("12345678901234567");
  document(1, QStringLiteral("\"codbarre\""), {ancien});
  modifier(1);
  EXPECT_EQ(PageEnUsage()->CodeBarre->text(), ancien);
  EXPECT_TRUE(dialogs.messages().isEmpty());
  p()->Stitre1->setText(QStringLiteral("Autre sous-titre"));
  ASSERT_TRUE(enregistrer()) << dialogs.lastMessage().toStdString();
  // Trim because the column pads the code.
  EXPECT_EQ(core::Trim(livre(1, "codbarre")), ancien);

  modifier(1);
  // Fourteen characters typed past the box's limit are refused, and the old code stays stored.
  sansLimite(PageEnUsage()->CodeBarre, QStringLiteral("98765432109876"));
  EXPECT_FALSE(enregistrer());
  EXPECT_EQ(core::Trim(livre(1, "codbarre")), ancien);
}

TEST_F(TransferTest, PictureNameIsKeptRelativeToTheDataDirectoryOrWhole) {
  // The fixture's directory, cleaned so the expected names compare as text.
  const QString donnees = QDir::cleanPath(dir.path());
  const struct {
    QString choisi, garde;
  } cas[] = {
      {donnees + "/couverture.bmp", "couverture.bmp"},
      {donnees + "/images/../images/rouge.bmp", "images/rouge.bmp"},
      {donnees + "-autre/rouge.bmp", donnees + "-autre/rouge.bmp"},  // a neighbour, not under it
      {"/srv/images/rouge.bmp", "/srv/images/rouge.bmp"},
      {"", ""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(NomImageDocument(c.choisi), c.garde) << c.choisi.toStdString();
    if (!c.garde.isEmpty()) {
      // A kept name maps back to the cleaned absolute path, whether it was stored relative or
      // whole.
      EXPECT_EQ(CheminImageDocument(c.garde), QDir::cleanPath(c.choisi));
    }
  }

  // A picture under the data directory, then one 200 characters long elsewhere, saved and
  // shown again; then the picture removed.
  ASSERT_TRUE(QDir(donnees).mkpath(QStringLiteral("images")));
  const QString sous = donnees + QStringLiteral("/images/couverture.bmp");
  // Opening for writing creates an empty file, which is closed when the temporary QFile is
  // destroyed.
  QFile(sous).open(QIODevice::WriteOnly);
  ouvrir();
  saisirLivre();
  // The queued answer is the path the picture button's file dialog returns.
  dialogs.answerText(sous);
  p()->Command3D2_Click();
  ASSERT_TRUE(enregistrer()) << dialogs.lastMessage().toStdString();
  // RTrim because the column pads the name.
  EXPECT_EQ(core::RTrim(livre(1, "Image1")), "images/couverture.bmp");

  // 200 characters, under the 255 limit, kept whole since it lies outside the data directory.
  const QString loin = QStringLiteral("/srv/") + QString(191, QLatin1Char('p')) + QStringLiteral(".bmp");
  ASSERT_EQ(loin.size(), 200);
  modifier(1);
  EXPECT_EQ(NomFichierImage, "images/couverture.bmp");
  dialogs.answerText(loin);
  p()->Command3D2_Click();
  ASSERT_TRUE(enregistrer()) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(core::RTrim(livre(1, "Image1")), loin);

  modifier(1);
  EXPECT_EQ(NomFichierImage, loin);
  // Removing the picture stores a blank name.
  p()->EffacerImage_Click();
  ASSERT_TRUE(enregistrer());
  EXPECT_TRUE(core::isBlank(livre(1, "Image1")));
}

TEST_F(TransferTest, BlankAcquisitionDateIsStoredAsNull) {
  ouvrir();
  saisirLivre();
  a()->Date_acquis->clear();
  ASSERT_TRUE(enregistrer());
  // A cleared date box is stored as NULL.
  EXPECT_TRUE(val(QStringLiteral("SELECT \"DateAcquis\" FROM \"Livre\"")).isNull());
  // The empty date mask reads as empty rather than invalid.
  EXPECT_TRUE(LireDateAcquisition(QStringLiteral("  /  /    ")).vide);
  // A day and month without two digits each are not accepted.
  EXPECT_FALSE(LireDateAcquisition(QStringLiteral("1/2/2026")).valide);
  // A leap day is accepted and turned into ISO form.
  EXPECT_EQ(LireDateAcquisition(QStringLiteral("29/02/2024")).iso, "2024-02-29");
}

}  // namespace
