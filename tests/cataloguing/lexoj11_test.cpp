// The document editor's main page: load, captions, medium options, length limits,
// auto-completion of publishers, series, authors and subjects, role lists, the call number,
// navigation and leaving.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "cataloguing/free_text.h"
#include "cataloguing/heading_lists.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/lexoj11a.h"
#include "cataloguing/lexoj11b.h"
#include "cataloguing/state.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/headings.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "platform/ui/screens.h"
#include "shell/lexora40.h"
#include "shell/patiencefrm.h"
#include "shell/state.h"

using namespace cataloguing;
using platform::ui::Icon;
using platform::ui::Screens;

namespace {

// Drives the document editor screen and its two follow-on pages through their handlers, then
// checks widget contents, database rows, the shared globals and the dialogs the scripted dialog
// object records. Each test starts from SetUp, which resets the shell, core and cataloguing
// globals that the screens read and write, so no state leaks between tests. Helpers file headings
// through the same core creation calls the save uses, each inside its own transaction, and insert
// bare document and medium rows with SQL. Screens are opened through ouvrir, which sets the
// language first, and are closed with FermerEcransEditeur between table cases so the next case
// loads fresh.
class EditorTest : public testsupport::DbTest {
 protected:
  // The base fixture is set up first because the globals below point into its database and
  // temporary directory.
  void SetUp() override {
    DbTest::SetUp();
    shell::InitFaite = QStringLiteral("O");  // the main window may be shown without a start-up
    shell::EtatMotPasse = QStringLiteral("O");
    shell::ModeDocument = QStringLiteral("C");
    core::TitreMessages = QStringLiteral("LEXORA Pro 4.0");
    // The trailing slash matters: the picture test builds a path as this prefix plus
    // "images/rouge.bmp" and expects the stored name to lose exactly this prefix.
    core::RepertoireDonnees = dir.path() + QStringLiteral("/");
    // Six is the completion length the publisher test relies on: "Valmo" (five characters) loads
    // no list and "Valmor" (six) does.
    core::Nbrechcar = 6;
    // Zero means no current document, so a creation load has nothing to read and the navigation
    // tests set their own number before opening.
    core::NoLivreCourant = 0;
    ContexteChoix = 0;
    EtatTexteLibre = QStringLiteral("0");
    NomFichierImage.clear();
    RepertoireFichiers.clear();
    // Tests install lambdas here that capture their locals by reference, so both callbacks start
    // empty and no earlier test's lambda is ever called.
    MontrerNoticeOrigine = {};
    CacherNoticeOrigine = {};
  }
  // The callbacks are cleared again before the base teardown so a lambda holding a finished test's
  // locals cannot run during screen shutdown.
  void TearDown() override {
    MontrerNoticeOrigine = {};
    CacherNoticeOrigine = {};
    shell::InitFaite.clear();
    shell::EtatMotPasse.clear();
    DbTest::TearDown();
  }

  // The language is set before the screen is shown because captions and messages are chosen at
  // load; the default "3" gives the English captions, such as "Create document".
  Lexoj11* ouvrir(const char* langue = "3") {
    core::Langue = QString::fromLatin1(langue);
    return Screens::show<Lexoj11>();
  }

  // Headings are created the way the save files them: text padded to 70 and its key.
  long long auteur(const QString& nom, const QString& role = QStringLiteral("A")) {
    // The number is taken and the heading created in one transaction, so a failure leaves neither
    // the counter step nor the row behind.
    platform::db::Transaction t(core::db());
    const long long n = core::PrendreNumero(QStringLiteral("no_auteur"));
    core::AuteurCourant = core::Pad(nom, 70);
    core::AuteurCompCourant = core::CalculerComp(nom, 20, 0);
    core::CodauteurCourant = role;
    // "A" marks an accepted heading, as against the "R" that renvoiAuteur sets for a see
    // reference; the returned number is what a reference points to.
    core::CodeARCourant = QStringLiteral("A");
    core::CreerAuteur(n);
    t.commit();
    return n;
  }
  // Has no transaction of its own; IndiceTravail carries the accepted heading's number, which the
  // reference line later resolves to when picked.
  void renvoiAuteur(const QString& forme, long long accepte) {
    core::AuteurCourant = core::Pad(forme, 70);
    core::AuteurCompCourant = core::CalculerComp(forme, 20, 0);
    core::CodauteurCourant = QStringLiteral("A");
    core::CodeARCourant = QStringLiteral("R");
    core::IndiceTravail = accepte;
    core::CreerAuteurRenvoi();
  }
  // Same pattern as auteur, with "M" marking an accepted subject heading; the number is returned
  // for renvoiMatiere.
  long long matiere(const QString& texte) {
    platform::db::Transaction t(core::db());
    const long long n = core::PrendreNumero(QStringLiteral("no_matière"));
    core::MatiereCourante = core::Pad(texte, 70);
    core::MatCompCourant = core::CalculerComp(texte, 20, 0);
    core::CodeMRCourant = QStringLiteral("M");
    core::CreerMatiere(n);
    t.commit();
    return n;
  }
  // IndiceTravail again carries the accepted subject's number that picking this reference line
  // puts back into the box.
  void renvoiMatiere(const QString& forme, long long accepte) {
    core::MatiereCourante = core::Pad(forme, 70);
    core::MatCompCourant = core::CalculerComp(forme, 20, 0);
    core::CodeMRCourant = QStringLiteral("R");
    core::IndiceTravail = accepte;
    core::CreerMatiereRenvoi();
  }
  // The number is not returned because the tests never point a reference at a publisher.
  void editeur(const QString& nom) {
    platform::db::Transaction t(core::db());
    const long long n = core::PrendreNumero(QStringLiteral("No_editeur"));
    core::EditeurCourant = core::Pad(nom, 70);
    core::EditeurCompCourant = core::CalculerComp(nom, 20, 0);
    core::CreerEditeur(n);
    t.commit();
  }
  void collection(const QString& nom) {
    platform::db::Transaction t(core::db());
    const long long n = core::PrendreNumero(QStringLiteral("no_collection"));
    core::CollectionCourante = core::Pad(nom, 70);
    core::CollecCompCourant = core::CalculerComp(nom, 20, 0);
    core::CreerCollection(n);
    t.commit();
  }
  // Inserts only the number and a title of the form "Titre N"; the navigation tests compare the
  // loaded title against this form to tell which document opened.
  void document(long long no) {
    core::db().exec(QStringLiteral("INSERT INTO \"Livre\" (\"No_int_livre\", \"titre\") VALUES (?, ?)"),
                    {no, QStringLiteral("Titre %1").arg(no)});
  }
  // Rows of this table are the user media that fill the Support list when it is dropped down.
  void support(const QString& code, const QString& libelle) {
    core::db().exec(QStringLiteral("INSERT INTO \"Support\" (\"codesupport\", \"Libelle\") VALUES (?, ?)"),
                    {code, libelle});
  }

  // Typing one character after the other, as the change handlers see it.
  static void taper(QComboBox* box, const QString& texte) {
    // Each prefix is set once, from length 1 to the full text, so a handler that acts at a given
    // length sees that length exactly once: "Valmo" passes lengths 1 to 5 and never reaches six.
    for (int i = 1; i <= texte.size(); ++i) box->setEditText(texte.left(i));
  }
  static QStringList items(QComboBox* box) {
    QStringList r;
    for (int i = 0; i < box->count(); ++i) r << box->itemText(i);
    return r;
  }
  // Returns the first item that starts with the prefix, or -1 when none does, so callers assert
  // the index before using it.
  static int indexOf(QComboBox* box, const QString& debut) {
    for (int i = 0; i < box->count(); ++i)
      if (box->itemText(i).startsWith(debut)) return i;
    return -1;
  }
};

// ---- Load and captions

TEST_F(EditorTest, NewDocumentStartsAsAnAdultBookWithNavigationOff) {
  // Leftovers from an earlier document, set before the load so the checks after it can see the
  // load reset each one.
  NbAutresTitres = 3;
  RenvoisAuteurs[2][4] = QStringLiteral("stale");
  RenvoiMatiereDemande[3] = QStringLiteral("1");
  EtatTexteLibre = QStringLiteral("2");
  NomFichierImage = QStringLiteral("/tmp/old.bmp");
  Lexoj11* w = ouvrir();
  EXPECT_TRUE(w->Livre_livre->isChecked());
  EXPECT_TRUE(w->Adulte->isChecked());
  EXPECT_EQ(w->Support->currentText(), "");
  // The user medium list stays empty after a load; Support_DropDown is what fills it.
  EXPECT_EQ(w->Support->count(), 0);
  // In creation there is no current document to step from, so all four navigation buttons are off.
  for (QPushButton* b : {w->Avant, w->Apres, w->Avant2, w->Apres2}) EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(w->windowTitle(), "Create document");
  // What the previous document left is forgotten.
  EXPECT_EQ(NbAutresTitres, 0);
  EXPECT_TRUE(RenvoisAuteurs[2][4].isEmpty());
  EXPECT_EQ(RenvoiMatiereDemande[3], "0");
  EXPECT_EQ(RenvoiAuteurDemande[1], "0");
  EXPECT_EQ(EtatTexteLibre, "0");
  EXPECT_EQ(NomFichierImage, "");
  // Both second pages are loaded with their state entries.
  EXPECT_EQ(items(Screens::get<Lexoj11A>()->Etat), (QStringList{"Available", "Out", "No take out"}));
  EXPECT_EQ(items(Screens::get<Lexoj11B>()->Etat), (QStringList{"Available", "Out", "No take out"}));
  // No progress window may stay open once the load has finished.
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(EditorTest, CaptionsFollowTheEdition) {
  struct Cas {
    const char* langue;
    const char* fenetre;
    const char* jeune;
    const char* autres;
    const char* renvois;
    const char* retour;
    const char* suite;
    const char* soustitre1;
    const char* titre;
    const char* editeurs;
    const char* matiere;
    const char* duree;
    const char* inventaire;
    const char* etat;
    bool imagesFr;
  };
  // Language "2" gives French captions and shows Image1; language "4" gives English captions and
  // shows Image3 instead.
  const Cas cas[] = {
      {"2", "Création de document", "Jeune", "Autres Titres", "Renvois", "Retour", "Suite Doc", "Sous titre1",
       "Titre Principal", "Editeurs", "Matière - sujet 1", "Durée Prêt", "No inventaire", "Interdit de sortie",
       true},
      {"4", "Create document", "Children", "Others Titles", "Cross ref.", "Back", "Doc (2)", "Subtitle1",
       "Principal Title", "Publishers", "Subject 1", "Duration of loan", "Inventory no", "No take out", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.langue);
    Lexoj11* w = ouvrir(c.langue);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.fenetre));
    EXPECT_EQ(w->Jeune->text(), QString::fromUtf8(c.jeune));
    EXPECT_EQ(w->Command3D3->text(), QString::fromUtf8(c.autres));
    EXPECT_EQ(w->Command3D4->text(), QString::fromUtf8(c.renvois));
    EXPECT_EQ(w->Retour->text(), QString::fromUtf8(c.retour));
    EXPECT_EQ(w->SuiteDoc->text(), QString::fromUtf8(c.suite));
    EXPECT_EQ(w->Label1->text(), QString::fromUtf8(c.soustitre1));
    EXPECT_EQ(w->Label3->text(), QString::fromUtf8(c.titre));
    EXPECT_EQ(w->Label8->text(), QString::fromUtf8(c.editeurs));
    EXPECT_EQ(w->Label10->text(), QString::fromUtf8(c.matiere));
    // Label13 shows "4" and Parametres shows "Param." in both languages, so they are checked
    // outside the table.
    EXPECT_EQ(w->Label13->text(), "4");
    EXPECT_EQ(w->Parametres->text(), "Param.");
    EXPECT_EQ(Screens::get<Lexoj11A>()->Label13->text(), QString::fromUtf8(c.duree));
    EXPECT_EQ(Screens::get<Lexoj11B>()->Label16->text(), QString::fromUtf8(c.duree));
    EXPECT_EQ(Screens::get<Lexoj11A>()->Label16->text(), QString::fromUtf8(c.inventaire));
    EXPECT_EQ(Screens::get<Lexoj11B>()->Etat->itemText(2), QString::fromUtf8(c.etat));
    EXPECT_EQ(!w->Image1->isHidden(), c.imagesFr);
    EXPECT_EQ(!w->Image3->isHidden(), !c.imagesFr);
    // The screens are closed so the next case loads them again with its own language.
    FermerEcransEditeur();
  }
}

TEST_F(EditorTest, ModificationLoadReadsTheDocumentAndKeepsTheRoleTexts) {
  document(57);
  core::NoLivreCourant = 57;
  shell::ModeDocument = QStringLiteral("M");
  Lexoj11* w = ouvrir();
  EXPECT_EQ(w->windowTitle(), "Edit document");
  // LivreTrouve is 1 once the row for document 57 has been read.
  EXPECT_EQ(core::LivreTrouve, 1);
  // In modification there is a current document, so all four navigation buttons are on.
  for (QPushButton* b : {w->Avant, w->Apres, w->Avant2, w->Apres2}) EXPECT_TRUE(b->isEnabled());
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
  // The role shown from the stored code stays in its box when the list is refilled.
  core::db().exec(QStringLiteral("UPDATE \"Livre\" SET \"CodeAuteur2\" = 'T' WHERE \"No_int_livre\" = 57"));
  w->Form_Load();
  EXPECT_EQ(w->CodeAuteur2->currentText(), "Translator");
  EXPECT_EQ(w->CodeAuteur2->count(), 14);
}

// ---- Medium options

TEST_F(EditorTest, UserMediumAndBuiltInOptionsExcludeEachOther) {
  support(QStringLiteral("K"), QStringLiteral("Kamishibai"));
  support(QStringLiteral("P"), QStringLiteral("Partition"));
  Lexoj11* w = ouvrir();
  w->Support_DropDown();
  EXPECT_EQ(items(w->Support), (QStringList{"Kamishibai", "Partition"}));
  // Typing a user medium unchecks every built-in option, so only one kind of medium is ever
  // chosen.
  w->Support->setEditText(QStringLiteral("Partition"));
  for (QRadioButton* o : {w->Livre_livre, w->Disque, w->Video, w->CDROM}) EXPECT_FALSE(o->isChecked());
  // A user medium uses the book page.
  w->SuiteDoc_Click();
  EXPECT_TRUE(Screens::get<Lexoj11A>()->isVisible());
  EXPECT_FALSE(w->isVisible());
  // Lexoj11A is hidden so the next click shows only which page it opens.
  Screens::hide<Lexoj11A>();

  // Checking a built-in option clears the user medium text, the other half of the exclusion.
  w->Disque->click();
  EXPECT_TRUE(w->Disque->isChecked());
  EXPECT_EQ(w->Support->currentText(), "");
  w->SuiteDoc_Click();
  EXPECT_TRUE(Screens::get<Lexoj11B>()->isVisible());
  EXPECT_FALSE(Screens::get<Lexoj11A>()->isVisible());
}

TEST_F(EditorTest, BlankUserMediumLeavesTheOptionsAlone) {
  Lexoj11* w = ouvrir();
  // Blanks alone count as no medium, so losing focus leaves the book option checked.
  w->Support->setEditText(QStringLiteral("   "));
  w->Support_LostFocus();
  EXPECT_TRUE(w->Livre_livre->isChecked());
}

// ---- Length limits

TEST_F(EditorTest, OverlongTextsBeepWarnAndAreCutBack) {
  // Language "1" gives the French messages listed in the table.
  Lexoj11* w = ouvrir("1");
  struct Cas {
    QWidget* box;
    int limite;
    const char* message;
  };
  const Cas cas[] = {
      // Each box takes what the row keeps: the title in three pieces of 60, a sub-title in one.
      {w->Titrepropre, 180, "Longueur maximum du titre atteinte"},
      {w->Stitre1, 60, "Longueur maximum du titre atteinte"},
      {w->Stitre2, 60, "Longueur maximum du titre atteinte"},
      {w->NumCollection, 10, "Longueur maximum du numéro de collection"},
      {w->Editeur, 40, "Longueur maximum de l'éditeur atteinte"},
      {w->Editeur2, 40, "Longueur maximum de l'éditeur atteinte"},
      {w->Collection, 59, "Longueur maximum de la collection atteinte"},
      {w->Auteur4, 50, "Longueur maximum de l'auteur atteinte"},
      {w->Matiere1, 70, "Longueur maximum de la vedette matière atteinte"},
      {w->Matiere2, 30, "Longueur maximum de la vedette matière atteinte"},
      {w->Matiere3, 30, "Longueur maximum de la vedette matière atteinte"},
      {w->Matiere4, 30, "Longueur maximum de la vedette matière atteinte"},
  };
  // Some boxes are line edits and some are combo boxes, so setting and reading text has to handle
  // both.
  const auto poser = [](QWidget* box, const QString& t) {
    if (auto* l = qobject_cast<QLineEdit*>(box)) l->setText(t);
    else static_cast<QComboBox*>(box)->setEditText(t);
  };
  const auto lire = [](QWidget* box) {
    if (auto* l = qobject_cast<QLineEdit*>(box)) return l->text();
    return static_cast<QComboBox*>(box)->currentText();
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.message);
    dialogs.clear();
    // Digits keep the keys away from the completion length: only the limit is at work.
    const QString plein = QString(c.limite, QLatin1Char('7'));
    // The limit is measured on the text without its outer blanks.
    poser(c.box, QStringLiteral("  ") + plein + QStringLiteral("  "));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // One character past the limit is expected to give a beep, then a critical message box titled
    // with TitreMessages, and the text cut back to exactly the limit.
    poser(c.box, plein + QStringLiteral("8"));
    ASSERT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.message)});
    // The beep is logged first and the message box last, which fixes their order.
    EXPECT_EQ(dialogs.log.first().kind, platform::ui::ScriptedDialogs::Request::Kind::Beep);
    EXPECT_EQ(dialogs.log.last().icon, Icon::Critical);
    EXPECT_EQ(dialogs.log.last().title, "LEXORA Pro 4.0");
    EXPECT_EQ(lire(c.box), plein);
  }
}

TEST_F(EditorTest, PastedPublisherIsCutToFortyInEnglish) {
  Lexoj11* w = ouvrir("3");
  // Fifty characters pasted at once into a box limited to forty.
  const QString colle = QStringLiteral("Editions du Pont-Neuf et de la rive gauche reunis");  // 50
  w->Editeur->setEditText(colle);
  // The paste gives a single message rather than one per extra character, and the text is cut to
  // its first forty characters.
  EXPECT_EQ(dialogs.messages(), QStringList{"Max length of publisher reach"});
  EXPECT_EQ(w->Editeur->currentText(), colle.left(40));
}

// ---- Publishers and series

TEST_F(EditorTest, PublisherListLoadsWhenTheKeyReachesTheCompletionLength) {
  editeur(QStringLiteral("Valmorin"));
  editeur(QStringLiteral("Valmorane"));
  editeur(QStringLiteral("Gallimard"));
  Lexoj11* w = ouvrir();
  // Five characters stay below the completion length of six, so no list is loaded.
  taper(w->Editeur, QStringLiteral("Valmo"));
  EXPECT_EQ(w->Editeur->count(), 0);
  // At six characters the headings whose key starts with "Valmor" are loaded in key order,
  // Valmorane before Valmorin, each padded to 70; Gallimard does not match.
  w->Editeur->setEditText(QStringLiteral("Valmor"));
  EXPECT_EQ(items(w->Editeur), (QStringList{core::Pad("Valmorane", 70), core::Pad("Valmorin", 70)}));
  EXPECT_EQ(w->NbreEditeurs->text(), " 2");
  EXPECT_EQ(w->Editeur->currentText(), "Valmor");  // filling the list keeps what was typed

  // Further typing keeps the list; deleting back to six characters reloads it.
  editeur(QStringLiteral("Valmor Fils"));
  // "Valmor Fils" was filed after the list loaded; typing past six characters keeps the old
  // two-line list, so the new heading is not seen yet.
  w->Editeur->setEditText(QStringLiteral("Valmori"));
  w->Editeur->setEditText(QStringLiteral("Valmorin"));
  EXPECT_EQ(w->Editeur->count(), 2);
  // Coming back to exactly six characters loads again, which now finds three headings and updates
  // the count label to " 2" becoming " 3".
  w->Editeur->setEditText(QStringLiteral("Valmori"));
  w->Editeur->setEditText(QStringLiteral("Valmor"));
  EXPECT_EQ(w->Editeur->count(), 3);
  EXPECT_EQ(w->NbreEditeurs->text(), " 3");

  // Picking a line puts the heading padded to 70 into the box.
  w->Editeur->setCurrentIndex(indexOf(w->Editeur, "Valmorin"));
  EXPECT_EQ(w->Editeur->currentText(), core::Pad("Valmorin", 70));
  EXPECT_TRUE(dialogs.messages().isEmpty());
  // The second publisher has its own list and label.
  EXPECT_EQ(w->Editeur2->count(), 0);
  EXPECT_EQ(w->NbreEditeurs2->text(), "");
}

TEST_F(EditorTest, ApostropheAndAccentsCountInTheKeyLength) {
  editeur(QStringLiteral("L'Harmattan"));
  editeur(QStringLiteral("Éditions Érès"));
  Lexoj11* w = ouvrir();
  // "L'Harm" is six characters with the apostrophe counted, so it reaches the completion length
  // and finds L'Harmattan.
  taper(w->Editeur, QStringLiteral("L'Harm"));
  EXPECT_EQ(w->Editeur->count(), 1);
  // An uppercase prefix with an accent still finds "Éditions Érès", so the typed key and the
  // stored key agree on case and accents.
  taper(w->Editeur2, QStringLiteral("ÉDITIO"));
  EXPECT_EQ(w->Editeur2->count(), 1);
}

TEST_F(EditorTest, OpeningTheListsIgnoresTheCompletionLength) {
  collection(QStringLiteral("Romans de gare"));
  collection(QStringLiteral("Rome antique"));
  collection(QStringLiteral("Poche"));
  editeur(QStringLiteral("Seuil"));
  editeur(QStringLiteral("Actes Sud"));
  Lexoj11* w = ouvrir();
  // Opening the list does not wait for six characters but still needs three: "Ro" finds nothing
  // and "Rom" finds both Rom series.
  w->Collection->setEditText(QStringLiteral("Ro"));
  w->Collection_DropDown();
  EXPECT_EQ(w->Collection->count(), 0);
  w->Collection->setEditText(QStringLiteral("Rom"));
  w->Collection_DropDown();
  EXPECT_EQ(w->Collection->count(), 2);
  EXPECT_EQ(w->NbreCollections->text(), " 2");
  // Three blanks: every publisher.
  w->Editeur->setEditText(QStringLiteral("   "));
  w->Editeur_DropDown();
  EXPECT_EQ(w->Editeur->count(), 2);
  // Nothing found: empty list, label as it was.
  w->Collection->setEditText(QStringLiteral("Zzz"));
  w->Collection_DropDown();
  EXPECT_EQ(w->Collection->count(), 0);
  // When nothing is found the list empties but the count label keeps the " 2" of the previous
  // load.
  EXPECT_EQ(w->NbreCollections->text(), " 2");
}

// ---- Authors and subjects

TEST_F(EditorTest, AuthorUnderSeveralRolesIsListedOnceWhenTheCommaIsTyped) {
  // The same name is filed twice, once as author and once under role T.
  auteur(QStringLiteral("Dumas, Alexandre"), QStringLiteral("A"));
  auteur(QStringLiteral("Dumas, Alexandre"), QStringLiteral("T"));
  Lexoj11* w = ouvrir();
  // Five letters without a comma load nothing; adding the comma loads the list, where the name
  // appears once although it is filed under two roles.
  taper(w->Auteur2, QStringLiteral("Dumas"));
  EXPECT_EQ(w->Auteur2->count(), 0);
  w->Auteur2->setEditText(QStringLiteral("Dumas,"));
  // Author lines are padded to 50, the width of an author box.
  EXPECT_EQ(items(w->Auteur2), QStringList{core::Pad("Dumas, Alexandre", 50)});
  EXPECT_EQ(w->NbreAuteur2->text(), " 1");
  // Picking it leaves the name padded to 50.
  w->Auteur2->setCurrentIndex(0);
  EXPECT_EQ(w->Auteur2->currentText(), core::Pad("Dumas, Alexandre", 50));
  // Under two characters the count label empties.
  w->Auteur2->setEditText(QStringLiteral("D"));
  EXPECT_EQ(w->NbreAuteur2->text(), "");
}

TEST_F(EditorTest, PickingASeeReferenceLinePutsTheAcceptedAuthorInTheBox) {
  const long long dumas = auteur(QStringLiteral("Dumas, Alexandre"));
  renvoiAuteur(QStringLiteral("Dumas pere"), dumas);
  Lexoj11* w = ouvrir();
  // The box is entered with two characters; TraiterAuteurListe then finds nothing, while three
  // characters list both the accepted heading and its reference.
  w->Auteur1->setEditText(QStringLiteral("Du"));
  w->Auteur1_GotFocus();
  w->TraiterAuteurListe(1);
  EXPECT_EQ(w->Auteur1->count(), 0);  // two characters: nothing
  w->Auteur1->setEditText(QStringLiteral("Dum"));
  w->TraiterAuteurListe(1);
  ASSERT_EQ(w->Auteur1->count(), 2);
  const int voir = indexOf(w->Auteur1, "Dumas pere");
  ASSERT_GE(voir, 0);
  // A reference line is the reference form padded to 30, then "  ( See ", then the accepted name,
  // all cut back to 50 characters.
  EXPECT_EQ(w->Auteur1->itemText(voir), (core::Pad("Dumas pere", 30) + "  ( See " + "Dumas, Alexandre").left(50));
  // EstLigneRenvoi recognises a line from its padded form and marker alone, without the accepted
  // name after it.
  EXPECT_TRUE(core::EstLigneRenvoi(core::Pad("Dumas pere", 30) + "  ( See "));

  // Picking the reference line replaces it with the accepted heading padded to 50, and no length
  // message is raised.
  w->Auteur1->setCurrentIndex(voir);
  EXPECT_EQ(w->Auteur1->currentText(), core::Pad("Dumas, Alexandre", 50));
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(EditorTest, PickingASeeReferenceLinePutsTheAcceptedSubjectInTheBox) {
  const long long vedette = matiere(QStringLiteral("Chemins de fer -- Histoire"));
  renvoiMatiere(QStringLiteral("Chemin de fer, trains et locomotives a vapeur"), vedette);
  // Language "1" makes the reference marker " ( Voir ".
  Lexoj11* w = ouvrir("1");
  // "Chemin" is six characters, enough to load both the accepted heading and its reference.
  taper(w->Matiere2, QStringLiteral("Chemin"));
  ASSERT_EQ(w->Matiere2->count(), 2);
  EXPECT_EQ(w->Message2->text(), " 2");
  const int voir = indexOf(w->Matiere2, "Chemin de fer, trains");
  ASSERT_GE(voir, 0);
  // The whole see-reference line is listed: 30 + " ( Voir " + 30 + " )     " + number in 10.
  EXPECT_EQ(w->Matiere2->itemText(voir).size(), 85);
  EXPECT_EQ(w->Matiere2->itemText(voir).mid(30, 8), " ( Voir ");
  w->Matiere2->setCurrentIndex(voir);
  // Picking the reference line puts the accepted subject, padded to 70, into the box.
  EXPECT_EQ(w->Matiere2->currentText(), core::Pad("Chemins de fer -- Histoire", 70));
  // An 85-character line never reaches the box, so no length message.
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(EditorTest, SubjectListOpensOnThreeCharacters) {
  matiere(QStringLiteral("Astronomie"));
  matiere(QStringLiteral("Astrophysique"));
  matiere(QStringLiteral("Botanique"));
  Lexoj11* w = ouvrir();
  // Two characters load nothing and three load the two Astr headings in key order, with the count
  // shown in Message4.
  w->Matiere4->setEditText(QStringLiteral("As"));
  w->TraiterMatiereListe(4);
  EXPECT_EQ(w->Matiere4->count(), 0);
  w->Matiere4->setEditText(QStringLiteral("Ast"));
  w->TraiterMatiereListe(4);
  EXPECT_EQ(items(w->Matiere4), (QStringList{core::Pad("Astronomie", 70), core::Pad("Astrophysique", 70)}));
  EXPECT_EQ(w->Message4->text(), " 2");
}

TEST_F(EditorTest, RoleListsFollowTheMedium) {
  struct Cas {
    const char* langue;
    const char* option;  // "" for a user medium
    int nombre;
    const char* premier;
  };
  const Cas cas[] = {
      {"1", "Disque", 17, "Compositeur"}, {"1", "Livre_livre", 14, "Adaptateur"},
      {"1", "", 14, "Adaptateur"},        {"3", "Video", 17, "Composer"},
      {"3", "CDROM", 17, "Composer"},     {"3", "Livre_livre", 14, "Adapter"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.langue) + c.option);
    Lexoj11* w = ouvrir(c.langue);
    const QString option = QString::fromLatin1(c.option);
    if (option == "Disque") w->Disque->click();
    else if (option == "Video") w->Video->click();
    else if (option == "CDROM") w->CDROM->click();
    else if (option == "Livre_livre") w->Livre_livre->click();
    else w->Support->setEditText(QStringLiteral("Partition"));
    // A role is typed before the drop-down so the test can see it survives the refill.
    w->CodeAuteur3->setEditText(QStringLiteral("Auteur"));
    w->CodeAuteur_DropDown(3);
    EXPECT_EQ(w->CodeAuteur3->count(), c.nombre);
    EXPECT_EQ(w->CodeAuteur3->itemText(0), QString::fromUtf8(c.premier));
    // Opening the list twice does not double it, and the chosen role stays.
    w->CodeAuteur_DropDown(3);
    EXPECT_EQ(w->CodeAuteur3->count(), c.nombre);
    EXPECT_EQ(w->CodeAuteur3->currentText(), "Auteur");
    FermerEcransEditeur();
  }
}

// ---- Call number from the first author

TEST_F(EditorTest, CallNumberIsProposedFromANewAuthorAndKeptOtherwise) {
  Lexoj11* w = ouvrir();
  auto* livre = Screens::get<Lexoj11A>();
  auto* disque = Screens::get<Lexoj11B>();
  // Enters the first author box, sets its text and leaves it; the call number is only proposed
  // when the text on leaving differs from the text on entering.
  const auto visiter = [w](const QString& texte) {
    w->Auteur1_GotFocus();
    w->Auteur1->setEditText(texte);
    w->Auteur1_LostFocus();
  };
  // "Hugo, Victor" gives "HUG", the first three letters uppercased, on both second pages.
  visiter(QStringLiteral("Hugo, Victor"));
  EXPECT_EQ(livre->Cote->text(), "HUG");
  EXPECT_EQ(disque->Cote->text(), "HUG");
  // A call number typed by hand survives a visit that changes nothing.
  livre->Cote->setText(QStringLiteral("R HUG"));
  visiter(QStringLiteral("Hugo, Victor"));
  EXPECT_EQ(livre->Cote->text(), "R HUG");
  // A changed author proposes again.
  visiter(QStringLiteral("Zola, Emile"));
  EXPECT_EQ(livre->Cote->text(), "ZOL");
  // Anonymous work: the title's key, article included.
  w->Titrepropre->setText(QStringLiteral("Le petit prince"));
  visiter(QStringLiteral("A"));
  EXPECT_EQ(livre->Cote->text(), "LEP");
  // An empty author with an empty call number gives three blanks.
  livre->Cote->clear();
  disque->Cote->setText(QStringLiteral("X"));
  w->Auteur1->setEditText(QString());
  w->Auteur1_GotFocus();
  w->Auteur1_LostFocus();
  EXPECT_EQ(livre->Cote->text(), "   ");
  EXPECT_EQ(disque->Cote->text(), "X");
}

TEST_F(EditorTest, CallNumberOffLeavesTheBoxesAlone) {
  // With Cote_auto set to "1" no call number is proposed on either page.
  core::Cote_auto = QStringLiteral("1");
  Lexoj11* w = ouvrir();
  w->Auteur1_GotFocus();
  w->Auteur1->setEditText(QStringLiteral("Hugo"));
  w->Auteur1_LostFocus();
  EXPECT_EQ(Screens::get<Lexoj11A>()->Cote->text(), "");
  EXPECT_EQ(Screens::get<Lexoj11B>()->Cote->text(), "");
}

// A load in modification that fails takes its progress window down with it.
TEST_F(EditorTest, FailedLoadLeavesNoProgressWindow) {
  document(1);
  // Renaming the table makes the read of document 1 fail, so ouvrir is expected to throw.
  core::db().exec(QStringLiteral("ALTER TABLE \"Livre\" RENAME TO \"LivreAilleurs\""));
  shell::ModeDocument = QStringLiteral("M");
  core::NoLivreCourant = 1;
  EXPECT_ANY_THROW(ouvrir());
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
  // The screens are closed after the throw so later tests start without them.
  FermerEcransEditeur();
}

// ---- Navigation

TEST_F(EditorTest, SteppingWithoutSavingOpensTheNeighbour) {
  document(56);
  document(57);
  core::NoLivreCourant = 57;
  shell::ModeDocument = QStringLiteral("M");
  Lexoj11* w = ouvrir();
  w->Titrepropre->setText(QStringLiteral("changed"));
  // Stepping back without saving loads document 56 into a new editor instance and discards the
  // title typed on 57.
  w->Avant2_Click();
  EXPECT_EQ(core::NoLivreCourant, 56);
  EXPECT_EQ(shell::ModeDocument, "M");
  Lexoj11* suivant = Screens::get<Lexoj11>();
  EXPECT_NE(suivant, w);
  EXPECT_TRUE(suivant->isVisible());
  EXPECT_EQ(suivant->Titrepropre->text(), "Titre 56");
  EXPECT_TRUE(dialogs.messages().isEmpty());
  // Nothing was written to document 57.
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT \"titre\" FROM \"Livre\" WHERE \"No_int_livre\" = 57")).toString(),
            "Titre 57");
}

TEST_F(EditorTest, SteppingOntoNoDocumentIsRefused) {
  document(1);
  document(2);
  document(4);
  shell::ModeDocument = QStringLiteral("M");
  struct Cas {
    long long depuis;
    int sens;
    const char* message;
  };
  const Cas cas[] = {
      {1, -1, "No document has the number 0 !!"},  // before the first
      {2, +1, "No document has the number 3 !!"},  // a deleted number
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.message);
    dialogs.clear();
    core::NoLivreCourant = c.depuis;
    Lexoj11* w = ouvrir();
    // The sign of sens picks which navigation button is pressed.
    c.sens < 0 ? w->Avant2_Click() : w->Apres2_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromLatin1(c.message)});
    EXPECT_EQ(dialogs.log.last().icon, Icon::Information);
    // After a refusal the current number and the open editor are unchanged.
    EXPECT_EQ(core::NoLivreCourant, c.depuis);
    EXPECT_EQ(Screens::get<Lexoj11>(), w);
    EXPECT_TRUE(w->isVisible());
    FermerEcransEditeur();
  }
}

// Save and step saves first; with no neighbour the editor stays on the saved document.
TEST_F(EditorTest, SaveAndStepSavesThenStepsOrStaysOnTheSavedDocument) {
  document(1);
  document(2);
  document(4);
  struct Cas {
    long long depuis;
    int sens;
    long long arrivee;
    const char* message;  // empty: none
  };
  const Cas cas[] = {
      {1, +1, 2, ""},
      {2, +1, 2, "No document has the number 3 !!"},  // a deleted number
      {4, +1, 4, "No document has the number 5 !!"},  // past the last
      {1, -1, 1, "No document has the number 0 !!"},  // before the first
  };
  for (const Cas& c : cas) {
    // The trace reads depuis times ten plus sens: 1 and +1 give 11, 1 and -1 give 9.
    SCOPED_TRACE(c.depuis * 10 + c.sens);
    dialogs.clear();
    shell::ModeDocument = QStringLiteral("M");
    core::NoLivreCourant = c.depuis;
    int noticesCachees = 0;
    // Counts how often the notice shown by the save is hidden; each case expects exactly one.
    CacherNoticeOrigine = [&](int) { ++noticesCachees; };
    Lexoj11* w = ouvrir();
    const QString titre = QStringLiteral("Corrigé %1 %2").arg(c.depuis).arg(c.sens);
    w->Titrepropre->setText(titre);
    // An author and role are filled in so the save has them; Rejet staying 0 shows the save was
    // accepted.
    w->Auteur1->setTexte(QStringLiteral("Dupont"));
    w->CodeAuteur1->setTexte(QStringLiteral("Author"));
    c.sens < 0 ? w->Avant_Click() : w->Apres_Click();

    EXPECT_EQ(Rejet, 0);
    // The saved title is stored padded to 60.
    EXPECT_EQ(core::db()
                  .scalar(QStringLiteral("SELECT \"titre\" FROM \"Livre\" WHERE \"No_int_livre\" = ?"), {c.depuis})
                  .toString(),
              core::Pad(titre, 60));
    EXPECT_EQ(dialogs.messages(), *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
    EXPECT_EQ(core::NoLivreCourant, c.arrivee);
    EXPECT_EQ(shell::ModeDocument, "M");
    Lexoj11* ouvert = Screens::get<Lexoj11>();
    EXPECT_TRUE(ouvert->isVisible());
    // The inventory label shows "N°" followed by the number of the document now open.
    EXPECT_EQ(ouvert->No_inventaire->text(), QStringLiteral("N°") + core::Str(c.arrivee));
    // When no neighbour exists the saved document stays open and still shows the typed title;
    // otherwise the neighbour's title of the form "Titre N" is shown.
    EXPECT_EQ(ouvert->Titrepropre->text(), c.arrivee == c.depuis ? titre : QStringLiteral("Titre %1").arg(c.arrivee));
    EXPECT_EQ(noticesCachees, 1);  // the notice the save showed gives way to the editor
    FermerEcransEditeur();
  }
}

// ---- Leaving

TEST_F(EditorTest, BackInCreationDeletesTheUnsavedFreeTextAndShowsTheMainWindow) {
  Lexoj11* w = ouvrir();
  // An empty free text file is created and EtatTexteLibre "2" set, so Retour has an unsaved free
  // text to remove.
  QFile texte(NomFichierTexteTemporaire());
  ASSERT_TRUE(texte.open(QIODevice::WriteOnly));
  texte.close();
  EtatTexteLibre = QStringLiteral("2");
  // Going back in creation is expected to delete that file, reset the state to "0", unload the
  // editor and both second pages, and show the main window.
  w->Retour_Click();
  EXPECT_FALSE(QFile::exists(NomFichierTexteTemporaire()));
  EXPECT_EQ(EtatTexteLibre, "0");
  EXPECT_FALSE(Screens::isLoaded<Lexoj11>());
  EXPECT_FALSE(Screens::isLoaded<Lexoj11A>());
  EXPECT_FALSE(Screens::isLoaded<Lexoj11B>());
  ASSERT_TRUE(Screens::isLoaded<shell::Lexora40>());
  EXPECT_TRUE(Screens::get<shell::Lexora40>()->isVisible());
}

TEST_F(EditorTest, ClosingTheFrameInModificationShowsTheNoticeOfOrigin) {
  document(9);
  core::NoLivreCourant = 9;
  shell::ModeDocument = QStringLiteral("M");
  // ContexteChoix 2 is expected to reach MontrerNoticeOrigine when the frame is closed.
  ContexteChoix = 2;
  int montree = -1;
  MontrerNoticeOrigine = [&](int contexte) { montree = contexte; };
  Lexoj11* w = ouvrir();
  w->close();
  EXPECT_EQ(montree, 2);
  EXPECT_FALSE(Screens::isLoaded<Lexoj11>());
  // Closing in modification returns to the notice, so the main window is not loaded.
  EXPECT_FALSE(Screens::isLoaded<shell::Lexora40>());
}

// ---- Picture file

TEST_F(EditorTest, PictureChoiceIsKeptCancellingKeepsItAndClearRemovesIt) {
  Lexoj11* w = ouvrir();
  EXPECT_EQ(w->EffacerImage->text(), "Clear image");
  // Scripts the file chooser's answer; std::nullopt below stands for a cancelled chooser.
  dialogs.answerText(QStringLiteral("/images/couverture.bmp"));
  w->Command3D2_Click();
  EXPECT_EQ(NomFichierImage, "/images/couverture.bmp");
  {
    // The chooser offers pictures first, never the database and its journals beside them.
    const QString premier = dialogs.log.last().filter.section(QStringLiteral(";;"), 0, 0);
    EXPECT_TRUE(premier.startsWith(QStringLiteral("Pictures (")));
    // The patterns are the blank-separated words between the parentheses of that filter.
    const QStringList motifs = premier.section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(' '));
    // Each pattern becomes a case-insensitive wildcard expression, so "PHOTO.JPG" counts as
    // offered just like "couverture.bmp".
    const auto offert = [&](const char* nom) {
      for (const QString& m : motifs)
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(m), QRegularExpression::CaseInsensitiveOption)
                .match(QString::fromLatin1(nom))
                .hasMatch())
          return true;
      return false;
    };
    for (const char* nom : {"couverture.bmp", "PHOTO.JPG", "scan.png", "dos.jpeg", "logo.gif"}) EXPECT_TRUE(offert(nom)) << nom;
    for (const char* nom : {"Lexora.mdb", "Lexora.mdb-wal", "Lexora.mdb-shm", "LX000001.RTF"}) EXPECT_FALSE(offert(nom)) << nom;
  }
  // RepertoireFichiers keeps the full chosen path.
  EXPECT_EQ(RepertoireFichiers, "/images/couverture.bmp");
  // A cancelled chooser keeps both the picture name and the remembered path.
  dialogs.answerText(std::nullopt);
  w->Command3D2_Click();
  EXPECT_EQ(NomFichierImage, "/images/couverture.bmp");
  EXPECT_EQ(RepertoireFichiers, "/images/couverture.bmp");

  // Clearing empties the name, and a later cancel does not bring it back.
  w->EffacerImage->click();
  EXPECT_EQ(NomFichierImage, "");
  dialogs.answerText(std::nullopt);
  w->Command3D2_Click();
  EXPECT_EQ(NomFichierImage, "");

  // A file under the data directory is named relative to it.
  dialogs.answerText(core::RepertoireDonnees + QStringLiteral("images/rouge.bmp"));
  w->Command3D2_Click();
  EXPECT_EQ(NomFichierImage, "images/rouge.bmp");
  // Every scripted answer has been used, so the chooser was opened once per click.
  EXPECT_TRUE(dialogs.allAnswered());

  FermerEcransEditeur();
  // A fresh load in language "1" shows the French caption of the clear button.
  EXPECT_EQ(ouvrir("1")->EffacerImage->text(), "Effacer image");
}

}  // namespace
