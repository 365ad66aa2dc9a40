// See-references: the routines that add and remove them, the request screen of the
// document editor (nothing written) and the maintenance screen (written at once, by the
// number of the chosen heading).

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "authorities/lexoj11w.h"
#include "authorities/lexoj41e.h"
#include "authorities/see_reference_maintenance.h"
#include "authorities/see_reference_ui.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "platform/ui/screens.h"
#include "shell/patiencefrm.h"

using namespace authorities;
using platform::ui::Answer;
using platform::ui::Icon;
using platform::ui::Screens;

namespace {

// Fixture shared by the routine and screen tests. It resets the see-reference globals that outlive
// a single test, and it serves the editor's box texts from two local arrays through the
// TexteAuteurEditeur and TexteMatiereEditeur callbacks.
class RenvoisTest : public testsupport::DbTest {
 protected:
  // The see-reference arrays, the per-line flags and the editor texts are globals that keep their
  // values between tests, so each one is reset here before any screen is opened.
  void SetUp() override {
    DbTest::SetUp();
    core::TitreMessages = QStringLiteral("LEXORA Pro 4.0");
    // Number of typed characters at which the maintenance screen fills its list. With 6, typing
    // "Dupont" loads the list and "Dupon" does not, as the maintenance test checks.
    core::Nbrechcar = 6;
    for (auto& l : RenvoisAuteurs)
      for (QString& e : l) e.clear();
    for (auto& l : RenvoisMatieres)
      for (QString& e : l) e.clear();
    // "0" means no line's stored see-references have been read yet. Loading the request screen
    // sets the flag to "1" for a line it has read, which keeps a later load from reading that line
    // again over its requests.
    RenvoiAuteurDemande.fill(QStringLiteral("0"));
    RenvoiMatiereDemande.fill(QStringLiteral("0"));
    auteursEditeur.fill(QString());
    matieresEditeur.fill(QString());
    // Boxes are numbered from 1, so index 0 of each array is never shown. at() throws
    // std::out_of_range for a box number past the array, rather than reading beyond it.
    TexteAuteurEditeur = [this](int n) { return auteursEditeur.at(n); };
    TexteMatiereEditeur = [this](int n) { return matieresEditeur.at(n); };
  }
  // The callbacks capture this, so they are cleared before the fixture goes away. Code run after
  // this test then cannot call into a destroyed fixture.
  void TearDown() override {
    TexteAuteurEditeur = {};
    TexteMatiereEditeur = {};
    DbTest::TearDown();
  }

  // Headings as the document save files them: text padded to 70 and its key.
  long long auteur(const QString& nom, const QString& role = QStringLiteral("A"),
                   const QString& forme = QStringLiteral("A")) {
    platform::db::Transaction t(core::db());
    const long long n = core::PrendreNumero(QStringLiteral("no_auteur"));
    core::AuteurCourant = core::Pad(nom, 70);
    core::AuteurCompCourant = core::CalculerComp(nom, 20, 0);
    core::CodauteurCourant = role;
    core::CodeARCourant = forme;
    core::CreerAuteur(n);
    t.commit();
    return n;
  }
  // Same as auteur() for a subject, taking its number from the subject counter and marking the row
  // with "M".
  long long matiere(const QString& nom) {
    platform::db::Transaction t(core::db());
    const long long n = core::PrendreNumero(QString::fromUtf8("no_matière"));
    core::MatiereCourante = core::Pad(nom, 70);
    core::MatCompCourant = core::CalculerComp(nom, 20, 0);
    core::CodeMRCourant = QStringLiteral("M");
    core::CreerMatiere(n);
    t.commit();
    return n;
  }
  // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that returns a
  // value. A failed creation is reported and returns 0.
  long long renvoiAuteur(long long vers, const QString& texte) {
    long long n = 0;
    EXPECT_EQ(CreerRenvoiVers(TypeRenvoi::Auteur, vers, texte, n), CreationRenvoi::Cree) << texte.toStdString();
    return n;
  }

  // "number|text|role|form" of every author row, in number order.
  QStringList auteurs() {
    QStringList r;
    auto rs = core::db().query(QStringLiteral(
        "SELECT No_int_auteur, auteur, auteurcomp, Codauteur, CodeAR FROM Auteur ORDER BY No_int_auteur"));
    for (int i = 0; i < rs.count(); ++i) {
      rs.moveTo(i);
      r << QStringLiteral("%1|%2|%3|%4")
               .arg(rs.number("No_int_auteur"))
               .arg(core::RTrim(rs.str("auteur")), rs.str("Codauteur"), rs.str("CodeAR"));
    }
    return r;
  }
  // Returns the raw stored text, padding included, so callers compare it with Pad(..., 70) or
  // Pad(..., 30).
  QString auteurStocke(long long n) {
    return core::db().scalar(QStringLiteral("SELECT auteur FROM Auteur WHERE No_int_auteur = ?"), {n}).toString();
  }
  // "from>to" of every link of a table, in insertion order.
  QStringList liens(const char* table = "cllar") {
    const bool a = QLatin1String(table) == QLatin1String("cllar");
    QStringList r;
    auto rs = core::db().query(a ? QStringLiteral("SELECT no_auteur_Renvoi AS d, no_auteur_destination AS v FROM cllar "
                                                  "ORDER BY rowid")
                                 : QStringLiteral("SELECT no_mat_Renvoi AS d, no_mat_dest AS v FROM cllmr ORDER BY rowid"));
    for (int i = 0; i < rs.count(); ++i) {
      rs.moveTo(i);
      r << QStringLiteral("%1>%2").arg(rs.number("d")).arg(rs.number("v"));
    }
    return r;
  }
  int lignesMatiere() { return core::db().scalar(QString::fromUtf8("SELECT COUNT(*) FROM \"Matière\"")).toInt(); }
  // Item texts of a list widget, from the top, for comparing whole lists at once.
  static QStringList lignes(QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
  }

  // Editor box texts served by the callbacks: boxes 1 to 5 for authors and 1 to 4 for subjects.
  std::array<QString, 6> auteursEditeur;
  std::array<QString, 5> matieresEditeur;
};

// ---- Entry layout

TEST(EntreesRenvoi, LayoutOfRequestsAndStoredSeeReferences) {
  // A request is the text padded to 80 plus the action "C" in column 81, so it is 81 characters
  // long. It carries no number, so the number reads as 0.
  const QString demande = EntreeDemandeRenvoi(QStringLiteral("Hugo, V."));
  EXPECT_EQ(demande.size(), 81);
  EXPECT_EQ(demande, core::Pad("Hugo, V.", 80) + "C");
  EXPECT_EQ(ActionEntreeRenvoi(demande), QLatin1Char('C'));
  EXPECT_EQ(NumeroEntreeRenvoi(demande), 0);

  // A stored entry is the text padded to 70 followed by the number right-aligned in 10 columns,
  // for 80 characters. Column 81 is missing, so the action reads as a space.
  const QString stocke = EntreeRenvoiExistant(QStringLiteral("Hugo, V."), 42);
  EXPECT_EQ(stocke, core::Pad("Hugo, V.", 70) + "        42");
  EXPECT_EQ(ActionEntreeRenvoi(stocke), QLatin1Char(' '));
  EXPECT_EQ(NumeroEntreeRenvoi(stocke), 42);

  // Marking for deletion appends "S" in column 81. The text is still the first 70 columns.
  const QString supprime = EntreeRenvoiASupprimer(stocke);
  EXPECT_EQ(supprime, stocke + "S");
  EXPECT_EQ(ActionEntreeRenvoi(supprime), QLatin1Char('S'));
  EXPECT_EQ(TexteEntreeRenvoi(supprime), core::Pad("Hugo, V.", 70));
  // A 30-character line of the rebuild's save file reads as a new text with no number.
  EXPECT_EQ(NumeroEntreeRenvoi(core::Pad("Hugo, V.", 30)), 0);
}

// ---- Routines

TEST_F(RenvoisTest, CreatingAFormRefusesASecondLinkToTheSameHeading) {
  // Hugo is 1 and the society is 2, so the form takes 3. It is stored with a blank role and form
  // code "R", and linked 3>1.
  const long long hugo = auteur("Hugo, Victor");
  const long long autre = auteur("Victor Hugo Society");
  const long long forme = renvoiAuteur(hugo, "Hugo, V.");
  EXPECT_EQ(forme, 3);
  EXPECT_EQ(auteurStocke(forme), core::Pad("Hugo, V.", 70));
  EXPECT_EQ(auteurs(), (QStringList{"1|Hugo, Victor|A|A", "2|Victor Hugo Society|A|A", "3|Hugo, V.| |R"}));
  EXPECT_EQ(liens(), QStringList{"3>1"});

  long long n = 0;
  // Trailing spaces do not make a new form: "Hugo, V.  " matches form 3, which already leads to 1.
  // The result is DejaLie, n stays 0, and no link is added.
  EXPECT_EQ(CreerRenvoiVers(TypeRenvoi::Auteur, hugo, "Hugo, V.  ", n), CreationRenvoi::DejaLie);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(liens(), QStringList{"3>1"});

  // The same form for another heading is the same row with a second link.
  EXPECT_EQ(renvoiAuteur(autre, "Hugo, V."), forme);
  EXPECT_EQ(liens(), (QStringList{"3>1", "3>2"}));
  EXPECT_EQ(auteurs().size(), 3);
  EXPECT_EQ(core::db().scalar("SELECT no_auteur FROM \"Paramètres\"").toInt(), 3);

  // Neither a rejected form nor a missing heading can be a target; a blank text is nothing.
  EXPECT_EQ(CreerRenvoiVers(TypeRenvoi::Auteur, forme, "X", n), CreationRenvoi::SansVedette);
  EXPECT_EQ(CreerRenvoiVers(TypeRenvoi::Auteur, 99, "X", n), CreationRenvoi::SansVedette);
  EXPECT_EQ(CreerRenvoiVers(TypeRenvoi::Auteur, hugo, "   ", n), CreationRenvoi::TexteBlanc);
  EXPECT_EQ(liens().size(), 2);
}

// Row 2 has the form's text and a blank role but form code "A". Creation does not reuse it: a new
// row is made, and the only link starts from that new row.
TEST_F(RenvoisTest, AnAcceptedHeadingWithTheFormsTextAndABlankRoleIsNeverTakenAsTheForm) {
  const long long hugo = auteur("Hugo, Victor");
  const long long sansRole = auteur("Hugo, V.", " ");
  const long long forme = renvoiAuteur(hugo, "Hugo, V.");
  EXPECT_NE(forme, sansRole);
  EXPECT_EQ(liens(), QStringList{QStringLiteral("%1>%2").arg(forme).arg(hugo)});
}

// Form 3 leads to both 1 and 2, and a second 3>2 link is added by hand. Deleting for 2 removes
// both 3>2 links, and the row stays because 3>1 is left.
TEST_F(RenvoisTest, DeletingRemovesTheLinkToThisHeadingAndTheFormWithItsLastLink) {
  const long long a = auteur("Hugo, Victor");
  const long long b = auteur("Victor Hugo Society");
  const long long forme = renvoiAuteur(a, "Hugo, V.");
  renvoiAuteur(b, "Hugo, V.");
  // A duplicate link from before is removed with the one asked for.
  core::CreerLienRenvoiAuteur(forme, b);

  EXPECT_TRUE(SupprimerRenvoiVers(TypeRenvoi::Auteur, b, EntreeRenvoiExistant("Hugo, V.", forme)));
  EXPECT_EQ(liens(), QStringList{"3>1"});
  EXPECT_EQ(auteurs().size(), 3);
  std::array<QString, kNbRenvoisParLigne + 1> ligne;
  EXPECT_EQ(ChargerRenvoisVers(TypeRenvoi::Auteur, a, ligne), 1);

  // Gone already: nothing more happens.
  EXPECT_FALSE(SupprimerRenvoiVers(TypeRenvoi::Auteur, b, EntreeRenvoiExistant("Hugo, V.", forme)));
  // A request typed again (no number) finds the form that leads to this heading.
  EXPECT_TRUE(SupprimerRenvoiVers(TypeRenvoi::Auteur, a, EntreeDemandeRenvoi("Hugo, V.")));
  EXPECT_TRUE(liens().isEmpty());
  EXPECT_EQ(auteurs(), (QStringList{"1|Hugo, Victor|A|A", "2|Victor Hugo Society|A|A"}));
}

// The cllau row ties the form to document 7. The link is removed, but the author row stays: 2 rows
// remain.
TEST_F(RenvoisTest, AFormThatADocumentUsesOrAnAcceptedHeadingIsNotDeletedWithItsLink) {
  const long long a = auteur("Hugo, Victor");
  const long long forme = renvoiAuteur(a, "Hugo, V.");
  core::db().exec("INSERT INTO cllau (no_auteur, no_livre) VALUES (?, 7)", {forme});
  EXPECT_TRUE(SupprimerRenvoiVers(TypeRenvoi::Auteur, a, EntreeRenvoiExistant("Hugo, V.", forme)));
  EXPECT_TRUE(liens().isEmpty());
  EXPECT_EQ(auteurs().size(), 2);

  // A link that names an accepted heading as its form takes only the link away.
  const long long b = auteur("Dumas, Alexandre");
  core::CreerLienRenvoiAuteur(b, a);
  EXPECT_TRUE(SupprimerRenvoiVers(TypeRenvoi::Auteur, a, EntreeRenvoiExistant("Dumas, Alexandre", b)));
  EXPECT_EQ(auteurs().size(), 3);
}

// The form built the way the rebuild files it is stored on 30 characters, with IndiceTravail
// naming the heading it leads to.
TEST_F(RenvoisTest, StoredSeeReferencesAreReadAsEntriesWithTheNumberInColumns71To80) {
  const long long a = auteur("Hugo, Victor");
  // A form restored by the rebuild is stored on 30 characters; the entry still has 70.
  core::AuteurCourant = core::Pad("Hugo", 30);
  core::AuteurCompCourant = core::CalculerComp("Hugo", 20, 0);
  core::CodauteurCourant = " ";
  core::CodeARCourant = "R";
  core::IndiceTravail = a;
  const long long court = core::CreerAuteurRenvoi();
  std::vector<long long> formes{court};
  // Twelve forms lead to heading 1: the short one plus "Forme 1" to "Forme 11".
  for (int i = 1; i <= 11; ++i) formes.push_back(renvoiAuteur(a, QStringLiteral("Forme %1").arg(i)));

  std::array<QString, kNbRenvoisParLigne + 1> ligne;
  ligne[0] = "untouched";
  // Only 10 are loaded, into slots 1 to 10. Slot 1 pads the 30-character text to 70 and adds the
  // number right-aligned in 10 columns, and slot 10 holds formes[9].
  EXPECT_EQ(ChargerRenvoisVers(TypeRenvoi::Auteur, a, ligne), 10);
  EXPECT_EQ(ligne[1], core::Pad("Hugo", 70) + QStringLiteral("%1").arg(court, 10));
  EXPECT_EQ(ligne[2].size(), 80);
  EXPECT_EQ(NumeroEntreeRenvoi(ligne[10]), formes[9]);
  // Heading 0 loads nothing and clears the slots it would have filled.
  EXPECT_EQ(ChargerRenvoisVers(TypeRenvoi::Auteur, 0, ligne), 0);
  EXPECT_TRUE(ligne[1].isEmpty());
}

// The forms that lead to a heading found by its text, as the request screen and the rebuild
// read them: a link left by a form that no longer exists gives no entry, and a text that
// only rejected forms carry finds no heading.
TEST_F(RenvoisTest, TheFormsOfAHeadingFoundByItsText) {
  // Two real forms lead to Moliere, plus a link from row 99, which does not exist. That dangling
  // link produces no entry, so the count is 2 and slot 3 stays empty.
  const long long moliere = auteur("Moliere");
  const long long poquelin = auteur("Poquelin, Jean-Baptiste", QStringLiteral(" "), QStringLiteral("R"));
  const long long initiales = auteur("J.-B. P.", QStringLiteral(" "), QStringLiteral("R"));
  core::CreerLienRenvoiAuteur(poquelin, moliere);
  core::CreerLienRenvoiAuteur(initiales, moliere);
  core::CreerLienRenvoiAuteur(99, moliere);
  std::array<QString, kNbRenvoisParLigne + 1> ligne;
  ASSERT_EQ(TrouverAuteurAccepte("Moliere"), moliere);
  EXPECT_EQ(ChargerRenvoisVers(TypeRenvoi::Auteur, moliere, ligne), 2);
  EXPECT_EQ(ligne[1], EntreeRenvoiExistant("Poquelin, Jean-Baptiste", poquelin));
  EXPECT_EQ(ligne[2], EntreeRenvoiExistant("J.-B. P.", initiales));
  EXPECT_TRUE(ligne[3].isEmpty());
  // The text is held only by a rejected form, so no accepted heading is found and the result is 0.
  EXPECT_EQ(TrouverAuteurAccepte("Poquelin, Jean-Baptiste"), 0);

  const long long informatique = matiere("Informatique");
  core::MatiereCourante = core::Pad("Ordinateurs", 70);
  core::MatCompCourant = core::CalculerComp("Ordinateurs", 20, 0);
  core::CodeMRCourant = "R";
  core::IndiceTravail = informatique;
  const long long ordinateurs = core::CreerMatiereRenvoi();
  ASSERT_EQ(TrouverMatiereAcceptee("Informatique"), informatique);
  EXPECT_EQ(ChargerRenvoisVers(TypeRenvoi::Matiere, informatique, ligne), 1);
  EXPECT_EQ(ligne[1], EntreeRenvoiExistant("Ordinateurs", ordinateurs));
}

// Jean-Pierre is filed first, as 1, and Jean is 2. The form in RenvoisAuteurs[1][1] must link to
// the row whose whole text matches, which is 2, and it becomes row 3 stored on 70.
TEST_F(RenvoisTest, RebuildRoutinesFindTheHeadingByItsWholeText) {
  auteur("Dupont, Jean-Pierre");
  const long long jean = auteur("Dupont, Jean");
  RenvoisAuteurs[1][1] = core::Pad("Dupont, J.", 30);
  const QString vedette = core::Pad("Dupont, Jean", 70);
  EXPECT_EQ(AjouterRenvoiAuteur(vedette, core::CalculerComp(vedette, 20, 0), 1), 3);
  EXPECT_EQ(liens(), QStringList{QStringLiteral("3>%1").arg(jean)});
  EXPECT_EQ(auteurStocke(3), core::Pad("Dupont, J.", 70));
  // A heading no document restored: nothing.
  const QString absente = core::Pad("Dupont, Marie", 70);
  // No row has this text, so the routine returns 0 and writes no link.
  EXPECT_EQ(AjouterRenvoiAuteur(absente, core::CalculerComp(absente, 20, 0), 1), 0);
  EXPECT_EQ(liens().size(), 1);

  const long long roman = matiere("Roman");
  RenvoisMatieres[1][2] = core::Pad("Romans", 30);
  const QString m = core::Pad("Roman", 70);
  // Roman is subject 1, so the form from RenvoisMatieres[1][2] becomes 2, linked 2>1. Replacing
  // that slot with a request for the same text lets the delete routine find the form by text; the
  // form then goes with its only link, leaving one subject row.
  EXPECT_GT(AjouterRenvoiMatiere(m, core::CalculerComp(m, 20, 0), 2), 0);
  EXPECT_EQ(liens("cllmr"), QStringList{QStringLiteral("2>%1").arg(roman)});
  RenvoisMatieres[1][2] = EntreeDemandeRenvoi("Romans");
  EXPECT_TRUE(SupprimerRenvoiMatiere(roman, 2));
  EXPECT_TRUE(liens("cllmr").isEmpty());
  EXPECT_EQ(lignesMatiere(), 1);
}

// Numbers here are a=1, b=2, "Hugo, V."=3 and "Hugo"=4. Box 2's slots hold two deletions, a
// request, a repeated request, and an entry with the unknown action "X".
TEST_F(RenvoisTest, TheSaveAppliesALinesRequestsToTheHeadingOfItsBox) {
  const long long a = auteur("Hugo, Victor");
  const long long b = auteur("Victor Hugo Society");
  const long long partagee = renvoiAuteur(a, "Hugo, V.");
  renvoiAuteur(b, "Hugo, V.");
  const long long propre = renvoiAuteur(a, "Hugo");
  auto& l = RenvoisAuteurs[2];
  l[1] = EntreeRenvoiASupprimer(EntreeRenvoiExistant("Hugo, V.", partagee));
  l[2] = EntreeRenvoiASupprimer(EntreeRenvoiExistant("Hugo", propre));
  l[3] = EntreeDemandeRenvoi("Totor");
  l[4] = EntreeDemandeRenvoi("Totor");  // already fulfilled by slot 3
  l[5] = EntreeRenvoiExistant("Hugo", propre) + "X";  // no action
  // The heading is found by the box text. The result counts the two deletions and the one
  // creation, giving 3: the repeated request meets the link slot 3 just made, and "X" is skipped.
  // "Totor" becomes row 5.
  EXPECT_EQ(AppliquerRenvoisAuteur(2, core::Pad("Hugo, Victor", 70)), 3);
  EXPECT_EQ(liens(), (QStringList{QStringLiteral("%1>%2").arg(partagee).arg(b), QStringLiteral("5>%1").arg(a)}));
  EXPECT_EQ(auteurs().size(), 4);  // "Hugo" went with its only link, "Hugo, V." stays for b
  EXPECT_EQ(auteurStocke(5), core::Pad("Totor", 70));

  // A blank box or a heading not filed: nothing.
  RenvoisAuteurs[3][1] = EntreeDemandeRenvoi("Rien");
  EXPECT_EQ(AppliquerRenvoisAuteur(3, QString()), 0);
  EXPECT_EQ(AppliquerRenvoisAuteur(3, "Inconnu"), 0);
  EXPECT_EQ(auteurs().size(), 4);
}

// ---- Request screen of the editor

class RequetesTest : public RenvoisTest {
 protected:
  // Screens::get loads the screen on first use, which runs its load and reads the box lines.
  Lexoj11W* ouvrir() { return Screens::get<Lexoj11W>(); }
  // Box numbers start at 1 and list rows at 0. The click handler is called directly after the row
  // is set.
  void choisirAuteur(Lexoj11W* w, int ligne) {
    w->Auteurs->setCurrentRow(ligne - 1);
    w->Auteurs_Click();
  }
  long long hugo = 0, formeA = 0, formeB = 0;
  // Every test here starts from Hugo = 1 with two stored forms: "Hugo, V." = 2 and "Totor" = 3.
  void SetUp() override {
    RenvoisTest::SetUp();
    hugo = auteur("Hugo, Victor");
    formeA = renvoiAuteur(hugo, "Hugo, V.");
    formeB = renvoiAuteur(hugo, "Totor");
  }
};

TEST_F(RequetesTest, LoadListsTheBoxesAndReadsTheirStoredSeeReferences) {
  // With Langue "1" the screen shows its French texts, as the checks below expect; the other tests
  // see English.
  core::Langue = "1";
  auteursEditeur[2] = core::Pad("Hugo, Victor", 50);
  const long long roman = matiere("Roman");
  for (const char* f : {"Romans", "Fiction", "Littérature romanesque"}) {
    long long n = 0;
    ASSERT_EQ(CreerRenvoiVers(TypeRenvoi::Matiere, roman, QString::fromUtf8(f), n), CreationRenvoi::Cree);
  }
  matieresEditeur[4] = "Roman";
  Lexoj11W* w = ouvrir();
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
  EXPECT_EQ(w->windowTitle(), "Gestion des renvois");
  EXPECT_EQ(w->Label1->text(), "Liste des renvois");
  EXPECT_EQ(w->Option2->text(), QString::fromUtf8("Matière"));
  EXPECT_EQ(w->Supprimer->text(), "Supprimer");
  // The list shows boxes 1 to 5; only box 2 has a text.
  EXPECT_EQ(lignes(w->Auteurs), (QStringList{"", core::Pad("Hugo, Victor", 50), "", "", ""}));
  EXPECT_EQ(lignes(w->Matieres).size(), 4);
  EXPECT_FALSE(w->Matieres->isEnabled());
  // Box 2 was not blank, so its stored forms were read into its slots and its flag became "1".
  // Blank box 1 stays "0".
  EXPECT_EQ(RenvoisAuteurs[2][1], EntreeRenvoiExistant("Hugo, V.", formeA));
  EXPECT_EQ(RenvoisAuteurs[2][2], EntreeRenvoiExistant("Totor", formeB));
  EXPECT_TRUE(RenvoisAuteurs[2][3].isEmpty());
  EXPECT_EQ(RenvoiAuteurDemande[2], "1");
  EXPECT_EQ(RenvoiAuteurDemande[1], "0");

  choisirAuteur(w, 2);
  // The see-reference list shows each text cut to 30 columns.
  EXPECT_EQ(lignes(w->Renvois), (QStringList{core::Pad("Hugo, V.", 30), core::Pad("Totor", 30)}));
  w->Option2->setChecked(true);
  w->Option2_Click();
  // Switching kind clears the see-reference list and enables only the list of the chosen kind.
  EXPECT_TRUE(w->Renvois->count() == 0 && w->Matieres->isEnabled() && !w->Auteurs->isEnabled());
  w->Matieres->setCurrentRow(3);
  w->Matieres_Click();
  EXPECT_EQ(w->Renvois->count(), 3);
  // Row 3 of the subject list is box 4, which holds "Roman" and its three forms.
  EXPECT_EQ(w->LigneRenvoi, 4);
}

TEST_F(RequetesTest, RequestsAreRecordedOnlyAndStoredOnesMarkedForDeletion) {
  auteursEditeur[1] = "Hugo, Victor";
  Lexoj11W* w = ouvrir();

  // No line chosen: the selection message, nothing recorded.
  w->saisiervoi->setText("Victor-Marie Hugo");
  w->Ajouter_Click();
  EXPECT_EQ(dialogs.lastMessage(), "You must select an author");
  w->Option2->setChecked(true);
  w->Option2_Click();
  w->Ajouter_Click();
  EXPECT_EQ(dialogs.lastMessage(), "You must select a subject");
  w->Option1->setChecked(true);
  w->Option1_Click();

  choisirAuteur(w, 1);
  // Choosing a box makes Ajouter the default button, so Enter adds.
  EXPECT_TRUE(w->Ajouter->isDefault());
  w->Ajouter_Click();
  // Box 1 already holds the two stored forms in slots 1 and 2, so the request goes to slot 3 and
  // the input is cleared.
  EXPECT_EQ(RenvoisAuteurs[1][3], EntreeDemandeRenvoi("Victor-Marie Hugo"));
  EXPECT_EQ(w->saisiervoi->text(), "");
  EXPECT_EQ(lignes(w->Renvois).last(), "Victor-Marie Hugo");

  // A form this heading already has, or already asked for, is refused.
  for (const char* t : {"Totor", "Victor-Marie Hugo"}) {
    w->saisiervoi->setText(t);
    w->Ajouter_Click();
    EXPECT_EQ(dialogs.lastMessage(), "This cross reference already exists");
  }
  EXPECT_TRUE(RenvoisAuteurs[1][4].isEmpty());

  // Deleting a stored one marks it; deleting a request forgets it.
  dialogs.answer(Answer::Ok);
  w->Renvois->setCurrentRow(0);
  w->Supprimer_Click();
  EXPECT_EQ(dialogs.log.last().icon, Icon::Question);
  EXPECT_EQ(RenvoisAuteurs[1][1], EntreeRenvoiExistant("Hugo, V.", formeA) + "S");
  EXPECT_EQ(lignes(w->Renvois),
            (QStringList{"--SUPPRIME--", core::Pad("Totor", 70), core::Pad("Victor-Marie Hugo", 70)}));
  dialogs.answer(Answer::Ok);
  w->Renvois->setCurrentRow(2);
  w->Supprimer_Click();
  EXPECT_TRUE(RenvoisAuteurs[1][3].isEmpty());
  EXPECT_EQ(w->Renvois->count(), 2);
  // Cancel changes nothing.
  dialogs.answer(Answer::Cancel);
  w->Renvois->setCurrentRow(1);
  w->Supprimer_Click();
  EXPECT_EQ(RenvoisAuteurs[1][2], EntreeRenvoiExistant("Totor", formeB));

  // Nothing is written: both links and all three rows are still there.
  EXPECT_EQ(liens().size(), 2);
  EXPECT_EQ(auteurs().size(), 3);
}

TEST_F(RequetesTest, TenLinesAtMostAndTheTextLimitedTo70) {
  auteursEditeur[1] = "Hugo, Victor";
  Lexoj11W* w = ouvrir();
  choisirAuteur(w, 1);
  // Two stored forms plus eight added fill the ten lines; the eleventh is refused.
  for (int i = 3; i <= 10; ++i) {
    w->saisiervoi->setText(QStringLiteral("Forme %1").arg(i));
    w->Ajouter_Click();
  }
  EXPECT_EQ(w->Renvois->count(), 10);
  w->saisiervoi->setText("Onzieme");
  w->Ajouter_Click();
  EXPECT_EQ(dialogs.lastMessage(), "You are limited to 10 cross references");
  EXPECT_EQ(w->Renvois->count(), 10);

  // Setting 71 characters triggers the critical message, and the field keeps the first 70.
  w->saisiervoi->setText(QString(71, QLatin1Char('x')));
  EXPECT_EQ(dialogs.lastMessage(), "Max length of cross reference reach");
  EXPECT_EQ(dialogs.log.last().icon, Icon::Critical);
  EXPECT_EQ(w->saisiervoi->text().size(), 70);
}

TEST_F(RequetesTest, RequestsSurviveClosingAndReopeningDuringTheSameEditing) {
  auteursEditeur[1] = "Hugo, Victor";
  // The driver runs while the screen is shown modal. Closing it through the window frame only
  // hides it, so it stays loaded with its slots.
  Screens::setModalDriver([this](QWidget* s) {
    auto* w = static_cast<Lexoj11W*>(s);
    choisirAuteur(w, 1);
    w->saisiervoi->setText("Totor le grand");
    w->Ajouter_Click();
    w->show();
    w->close();  // the window frame keeps everything, as OK does
  });
  Screens::showModal<Lexoj11W>();
  ASSERT_TRUE(Screens::isLoaded<Lexoj11W>());
  EXPECT_TRUE(Screens::get<Lexoj11W>()->isHidden());

  // Even unloaded, the line already read is not read again over its requests.
  Screens::unload<Lexoj11W>();
  Lexoj11W* w = ouvrir();
  EXPECT_EQ(RenvoisAuteurs[1][3], EntreeDemandeRenvoi("Totor le grand"));
  choisirAuteur(w, 1);
  EXPECT_EQ(w->Renvois->count(), 3);
  EXPECT_EQ(liens().size(), 2);
}

// ---- Maintenance screen

class MaintenanceTest : public RenvoisTest {
 protected:
  Lexoj41E* ouvrir() { return Screens::get<Lexoj41E>(); }
  // Types a text that loads the list, then picks line i (from 0).
  void choisir(Lexoj41E* w, const QString& saisie, int i) {
    w->Rech_renvoi->setEditText(saisie);
    w->Rech_renvoi_DropDown();
    ASSERT_LT(i, w->Rech_renvoi->count());
    w->Rech_renvoi->setCurrentIndex(i);
    w->Rech_renvoi_Click();
  }
  void ajouter(Lexoj41E* w, const QString& texte) {
    w->saisiervoi->setText(texte);
    w->Ajouter_Click();
  }
};

// Rows are author 1, translator 2, Jean-Pierre 3, and the form "Dupont, J." 4, which leads to 1.
TEST_F(MaintenanceTest, WorksOnTheChosenHeadingByItsNumber) {
  // Same name under two roles, and a longer name with the same key start.
  const long long auteurA = auteur("Dupont, Jean", "A");
  const long long traducteur = auteur("Dupont, Jean", "T");
  const long long long_ = auteur("Dupont, Jean-Pierre", "A");
  renvoiAuteur(auteurA, "Dupont, J.");
  Lexoj41E* w = ouvrir();
  EXPECT_EQ(w->windowTitle(), "Cross references management");
  EXPECT_TRUE(w->Option1->isChecked());

  // Typing loads the list when the key reaches the completion length.
  w->Rech_renvoi->setEditText("Dupon");
  EXPECT_EQ(w->Rech_renvoi->count(), 0);
  w->Rech_renvoi->setEditText("Dupont");
  // Six characters load four lines: the see line for form 4 and the three headings. The count is
  // shown with a leading space, and the edit text stays as typed.
  ASSERT_EQ(w->Rech_renvoi->count(), 4);
  EXPECT_EQ(w->Nbre_renvois->text(), " 4");
  EXPECT_EQ(w->Rech_renvoi->currentText(), "Dupont");
  EXPECT_EQ(w->Rech_renvoi->itemText(1), core::Pad("Dupont, Jean", 70));

  // Line of the translator: the see-reference goes to that row, not the first of its name.
  int ligneTraducteur = -1;
  for (int i = 0; i < w->Rech_renvoi->count(); ++i)
    if (w->Rech_renvoi->itemData(i).toLongLong() == traducteur) ligneTraducteur = i;
  ASSERT_GE(ligneTraducteur, 1);
  EXPECT_EQ(w->Rech_renvoi->itemText(ligneTraducteur), core::Pad("Dupont, Jean", 70));
  w->Rech_renvoi->setCurrentIndex(ligneTraducteur);
  w->Rech_renvoi_Click();
  EXPECT_EQ(w->NoVedetteChoisie, traducteur);
  EXPECT_EQ(w->Renvois->count(), 0);
  // Writing is immediate: form 5 is linked to the translator, and slot 1 of box 1 mirrors it with
  // its number.
  ajouter(w, "Dupont, Jean (trad.)");
  EXPECT_EQ(liens(), (QStringList{QStringLiteral("4>%1").arg(auteurA), QStringLiteral("5>%1").arg(traducteur)}));
  EXPECT_EQ(RenvoisAuteurs[1][1], EntreeRenvoiExistant("Dupont, Jean (trad.)", 5));

  // The longer name has its own list; the see line leads to its accepted heading.
  choisir(w, "Dupont", 4);
  ASSERT_TRUE(w->Rech_renvoi->currentText().startsWith("Dupont, Jean-Pierre"));
  EXPECT_EQ(w->NoVedetteChoisie, long_);
  EXPECT_EQ(w->Renvois->count(), 0);
  choisir(w, "Dupont", 0);
  // A see line pads its text to 40, with "  ( See " in columns 31 to 38. Choosing it selects the
  // heading it leads to (1) and reloads box 1's slots with that heading's single form, which
  // clears slot 2.
  EXPECT_TRUE(core::Pad(w->Rech_renvoi->currentText(), 40).mid(30, 8) == "  ( See ");
  EXPECT_EQ(w->NoVedetteChoisie, auteurA);
  EXPECT_EQ(lignes(w->Renvois), QStringList{core::Pad("Dupont, J.", 30)});
  EXPECT_EQ(RenvoisAuteurs[1][1], EntreeRenvoiExistant("Dupont, J.", 4));
  EXPECT_TRUE(RenvoisAuteurs[1][2].isEmpty());
}

TEST_F(MaintenanceTest, AddsOnlyWhatIsWrittenAndDeletesAtOnce) {
  const long long a = auteur("Hugo, Victor");
  Lexoj41E* w = ouvrir();

  // No heading chosen yet: a message, no line.
  ajouter(w, "Totor");
  EXPECT_EQ(dialogs.lastMessage(), "You must select an author");
  EXPECT_EQ(w->Renvois->count(), 0);

  // Hugo is row 1, so "Totor" and "Hugo, V." become rows 2 and 3, each linked to 1.
  choisir(w, "Hugo", 0);
  ajouter(w, "Totor");
  ajouter(w, "Hugo, V.");
  EXPECT_EQ(lignes(w->Renvois), (QStringList{"Totor", "Hugo, V."}));
  EXPECT_EQ(liens(), (QStringList{QStringLiteral("2>%1").arg(a), QStringLiteral("3>%1").arg(a)}));

  // A form already leading here: a message, no line, nothing written.
  ajouter(w, "Totor");
  EXPECT_EQ(dialogs.lastMessage(), "This cross reference already exists");
  EXPECT_EQ(w->Renvois->count(), 2);
  EXPECT_EQ(w->saisiervoi->text(), "Totor");
  EXPECT_TRUE(RenvoisAuteurs[1][3].isEmpty());

  // The one added a moment before is deleted from the database; the next moves up.
  dialogs.answer(Answer::Ok);
  w->Renvois->setCurrentRow(0);
  w->Supprimer_Click();
  EXPECT_EQ(liens(), QStringList{QStringLiteral("3>%1").arg(a)});
  EXPECT_EQ(auteurs().size(), 2);
  EXPECT_EQ(lignes(w->Renvois), QStringList{"Hugo, V."});
  EXPECT_EQ(RenvoisAuteurs[1][1], EntreeRenvoiExistant("Hugo, V.", 3));
  EXPECT_TRUE(RenvoisAuteurs[1][2].isEmpty());

  // No line selected: no question.
  w->Renvois->clearSelection();
  w->Supprimer_Click();

  // One remaining form plus nine added makes ten; "Forme 11" is refused, and the ten links show
  // nothing more was written.
  for (int i = 2; i <= 10; ++i) ajouter(w, QStringLiteral("Forme %1").arg(i));
  EXPECT_EQ(w->Renvois->count(), 10);
  ajouter(w, "Forme 11");
  EXPECT_EQ(dialogs.lastMessage(), "You are limited to 10 cross references");
  EXPECT_EQ(liens().size(), 10);

  // This screen limits a text to 30 characters, against 70 on the request screen.
  w->saisiervoi->setText(QString(31, QLatin1Char('y')));
  EXPECT_EQ(dialogs.lastMessage(), "Max length of cross reference reach");
  EXPECT_EQ(w->saisiervoi->text().size(), 30);

  // Valider unloads the screen.
  w->Valider_Click();
  EXPECT_FALSE(Screens::isLoaded<Lexoj41E>());
}

TEST_F(MaintenanceTest, AFailedWriteIsReportedAndLeavesNeitherLineNorRow) {
  auteur("Hugo, Victor");
  Lexoj41E* w = ouvrir();
  choisir(w, "Hugo", 0);
  // With cllar gone, writing the link fails while the form row is being created.
  core::db().exec("DROP TABLE cllar");
  ajouter(w, "Totor");
  // One message reports the failure. No line, slot or row is left, and the counter in Paramètres
  // is back at 1, so the number taken for the form was undone with the row.
  EXPECT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(w->Renvois->count(), 0);
  EXPECT_TRUE(RenvoisAuteurs[1][1].isEmpty());
  EXPECT_EQ(auteurs(), QStringList{"1|Hugo, Victor|A|A"});
  EXPECT_EQ(core::db().scalar("SELECT no_auteur FROM \"Paramètres\"").toInt(), 1);
}

TEST_F(MaintenanceTest, SubjectsAndSwitchingKind) {
  const long long roman = matiere("Roman");
  auteur("Romains, Jules");
  Lexoj41E* w = ouvrir();
  choisir(w, "Roma", 0);
  // Only the author "Romains, Jules" matches in author mode.
  EXPECT_EQ(w->Rech_renvoi->count(), 1);  // the author
  // Switching kind empties both lists: an author's number never stands for a subject.
  w->Option2->setChecked(true);
  w->Option2_Click();
  EXPECT_EQ(w->Rech_renvoi->count(), 0);
  EXPECT_EQ(w->NoVedetteChoisie, 0);
  ajouter(w, "Romans");
  EXPECT_EQ(dialogs.lastMessage(), "You must select a subject");

  // Subject Roman is 1, so its form "Romans" becomes 2. Deleting it at once removes the link and
  // the form row, leaving one subject row and no author links.
  choisir(w, "Roma", 0);
  EXPECT_EQ(w->NoVedetteChoisie, roman);
  ajouter(w, "Romans");
  EXPECT_EQ(liens("cllmr"), QStringList{QStringLiteral("2>%1").arg(roman)});
  dialogs.answer(Answer::Ok);
  w->Renvois->setCurrentRow(0);
  w->Supprimer_Click();
  EXPECT_TRUE(liens("cllmr").isEmpty());
  EXPECT_EQ(lignesMatiere(), 1);
  EXPECT_TRUE(liens().isEmpty());
}

}  // namespace
