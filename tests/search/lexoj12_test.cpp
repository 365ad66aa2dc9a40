// Browsing an authority file: the bounds, the list lines and caption, the confirmations,
// consulting a heading or a see-reference, and the ways back.

#include "cataloguing/controls.h"
#include "core/role_codes.h"
#include "platform/ui/dialogs.h"
#include "search/lexoj12.h"
#include "search/lexoj12c.h"
#include "search/rechdoc.h"
#include "search_fixture.h"
#include "shell/lexora40.h"

using namespace searchtest;
using platform::ui::Answer;
using platform::ui::Icon;
using search::lexoj12;
using search::lexoj12C;

namespace {

// The helpers below reach every screen as a user would: Rechdoc's Command3D1 opens the parameters,
// their Command3D1 builds the list, and the list's Command3D2 consults the current line. Results
// are read through the fixture's lignes, listes and dialogs.
class Lexoj12Test : public SearchTest {
 protected:
  // Opens the parameters as the simple search's button does.
  lexoj12* ouvrir() {
    auto* r = Screens::show<search::Rechdoc>();
    // The button must be enabled for the click to stand for a real press; if it is disabled the
    // test fails here, not later on a missing screen.
    EXPECT_TRUE(r->Command3D1->isEnabled());
    r->Command3D1_Click();
    return Screens::get<lexoj12>();
  }
  lexoj12C* construire(QRadioButton* lexoj12::*sorte, const QString& debut = {}, const QString& fin = {}) {
    // sorte points to one of the kind buttons, so one helper serves publishers, authors, subjects
    // and series; empty bounds leave both ends open.
    lexoj12* p = ouvrir();
    (p->*sorte)->setChecked(true);
    p->debut_lst->setText(debut);
    p->fin_lst->setText(fin);
    p->Command3D1_Click();
    // Returns nullptr when confirming left the user on the parameters, as when no heading falls in
    // the range or a count question was cancelled; visible() accepts that nullptr.
    return Screens::isLoaded<lexoj12C>() ? Screens::get<lexoj12C>() : nullptr;
  }
  // Consults line `ligne` (from 0) of the authority list.
  void consulter(lexoj12C* c, int ligne) {
    // Rows count from 0 in the order shown; Command3D2 consults whichever row is current, so the
    // row is set first.
    c->CSVListeAutorite->setCurrentRow(ligne);
    c->Command3D2_Click();
  }
  static bool visible(QWidget* w) { return w && w->isVisible(); }
  void editeurs(std::initializer_list<const char*> noms) {
    // One document per name, titled after it, gives exactly one publisher heading per name.
    for (const char* n : noms) document({.titre = QStringLiteral("Titre ") + n, .editeur = QString::fromUtf8(n)});
  }
};

TEST_F(Lexoj12Test, BoundsSelectHeadingsInKeyOrderBothEndsIncluded) {
  editeurs({"Seuil", "Gallimard", "Actes Sud", "Minuit", "Zulma"});
  // Blanks alone count as no bound, and a lower-case bound still selects Gallimard, so bounds are
  // compared by key. In the last case Actes Sud sorts before the B key and Minuit after the M key,
  // leaving Gallimard alone.
  struct Cas {
    const char *debut, *fin;
    QStringList attendu;
  } cas[] = {
      {"", "", {"Actes Sud", "Gallimard", "Minuit", "Seuil", "Zulma"}},
      {"  ", "", {"Actes Sud", "Gallimard", "Minuit", "Seuil", "Zulma"}},
      {"gallimard", "", {"Gallimard", "Minuit", "Seuil", "Zulma"}},
      {"", "Seuil", {"Actes Sud", "Gallimard", "Minuit", "Seuil"}},
      // The bound's key is the letter followed by blanks: headings going on after it are out.
      {"B", "M", {"Gallimard"}},
  };
  for (const Cas& c : cas) {
    lexoj12C* l = construire(&lexoj12::Ch_Editeur, QString::fromUtf8(c.debut), QString::fromUtf8(c.fin));
    ASSERT_TRUE(visible(l)) << c.debut << "-" << c.fin;
    QStringList attendu;
    // A publisher line is the heading alone, padded to 70 characters.
    for (const QString& n : c.attendu) attendu << core::Pad(n, 70);
    EXPECT_EQ(lignes(l->CSVListeAutorite), attendu) << c.debut << "-" << c.fin;
    // The counter shows the number of lines through core::Str, which puts a blank before the
    // digits (" 3" in the author test).
    EXPECT_EQ(l->Compteur->text(), core::Str(c.attendu.size()));
    EXPECT_EQ(l->windowTitle(), QStringLiteral("View of Publisher authority list"));
    // The parameters screen is hidden, not unloaded, while its list shows.
    EXPECT_FALSE(Screens::get<lexoj12>()->isVisible());
    l->Command3D1_Click();  // back to the parameters, which unloads the list
    EXPECT_FALSE(Screens::isLoaded<lexoj12C>());
    // Command3D2 leaves the parameters for the simple search, so each case starts again from
    // ouvrir with fresh bound fields.
    Screens::get<lexoj12>()->Command3D2_Click();
  }
}

TEST_F(Lexoj12Test, AuthorLinesShowRoleLabelAndSeeReferences) {
  // Langue "1" gives the French edition, whose caption and see-reference wording the lines below
  // expect.
  core::Langue = QStringLiteral("1");
  const long long hugo = document({.titre = QStringLiteral("Les Misérables"), .auteur = QStringLiteral("Hugo, Victor")});
  document({.titre = QStringLiteral("Notre-Dame"), .auteur = QStringLiteral("Hugo, Victor")});
  const long long autre = document({.titre = QStringLiteral("Autre"), .auteur = QStringLiteral("Balzac, Honoré")});
  // A see-reference from the form "Victor Hugo" to the accepted heading, whose number is found
  // through its 70-character padded text.
  renvoiAuteur(QStringLiteral("Victor Hugo"), numeroAuteur(core::Pad(QStringLiteral("Hugo, Victor"), 70)));
  lexoj12C* l = construire(&lexoj12::ch_Auteur);
  ASSERT_TRUE(visible(l));
  EXPECT_EQ(l->windowTitle(), QString::fromUtf8("Consultation de liste d'autorité Auteurs"));
  const QString role = core::LibelleFonctionAuteur(QStringLiteral("A"));
  // An author line is the heading padded to 50, three blanks and the role label. A see-reference
  // line is the form padded to 30, the French "( Voir" and the accepted heading padded to 30. The
  // three sort Balzac, Hugo, then the form.
  EXPECT_EQ(lignes(l->CSVListeAutorite),
            (QStringList{core::Pad(QString::fromUtf8("Balzac, Honoré"), 50) + core::Space(3) + role,
                         core::Pad(QStringLiteral("Hugo, Victor"), 50) + core::Space(3) + role,
                         core::Pad(QStringLiteral("Victor Hugo"), 30) + QStringLiteral(" ( Voir ") +
                             core::Pad(QStringLiteral("Hugo, Victor"), 30) + QStringLiteral(" )")}));
  EXPECT_EQ(l->Compteur->text(), QStringLiteral(" 3"));

  // The see-reference lists the accepted author's documents, in title order.
  consulter(l, 2);
  // Consulting the see-reference lists the accepted heading's two documents, Les Misérables first
  // by title.
  ASSERT_TRUE(listeAffichee());
  EXPECT_EQ(listes().size(), 2u);
  EXPECT_EQ(listes()[0], hugo);
  auto* liste = Screens::get<search::ListeHomonymes>();
  // The result caption repeats the consulted line, trimmed, after the French prefix.
  EXPECT_EQ(liste->TitreRecherche->text(),
            QStringLiteral("Recherche par Auteur : ") + core::Trim(l->CSVListeAutorite->item(2)->text()));
  EXPECT_EQ(liste->CSVListeHomo->currentRow(), 0);
  // The authority list is hidden rather than unloaded, which is what lets Retour bring it back
  // below with its three lines.
  EXPECT_FALSE(l->isVisible());

  // Back from the result list shows the authority list again with its lines.
  liste->Retour_Click();
  ASSERT_TRUE(visible(Screens::get<lexoj12C>()));
  EXPECT_EQ(Screens::get<lexoj12C>()->CSVListeAutorite->count(), 3);
  consulter(Screens::get<lexoj12C>(), 0);
  EXPECT_EQ(listes(), std::vector<long long>{autre});
}

TEST_F(Lexoj12Test, ConsultsTheHeadingOfTheLineNotAnotherSharingItsText) {
  // Two subjects alike on their first 50 characters.
  const QString debut(50, QLatin1Char('A'));
  const long long un = document({.titre = QStringLiteral("Un"), .matiere = debut + QStringLiteral(" premier")});
  const long long deux = document({.titre = QStringLiteral("Deux"), .matiere = debut + QStringLiteral(" second")});
  lexoj12C* l = construire(&lexoj12::Matiere);
  ASSERT_EQ(l->CSVListeAutorite->count(), 2);
  consulter(l, 1);
  EXPECT_EQ(listes(), std::vector<long long>{deux});
  Screens::get<search::ListeHomonymes>()->Retour_Click();
  consulter(Screens::get<lexoj12C>(), 0);
  EXPECT_EQ(listes(), std::vector<long long>{un});
}

// A heading removed while its list is on screen is reported, never consulted; one still
// there lists its document.
TEST_F(Lexoj12Test, HeadingGoneSinceTheListIsReported) {
  struct Cas {
    // Each case names a kind button, a document carrying one heading of that kind, the table
    // holding those headings and the message expected once that heading is gone.
    QRadioButton* lexoj12::*sorte;
    Doc doc;
    const char *table, *absent;
  } cas[] = {
      {&lexoj12::ch_Auteur, {.titre = QStringLiteral("A"), .auteur = QStringLiteral("Hugo")}, "Auteur",
       "No documents found for the author !!"},
      {&lexoj12::Matiere, {.titre = QStringLiteral("M"), .matiere = QStringLiteral("Mer")}, "Matière",
       "No subject found with this name !!"},
      {&lexoj12::Ch_Collection, {.titre = QStringLiteral("C"), .collection = QStringLiteral("Poche")}, "Collection",
       "No documents found for the collection !!"},
      {&lexoj12::Ch_Editeur, {.titre = QStringLiteral("E"), .editeur = QStringLiteral("Seuil")}, "Editeur",
       "No documents found for the publisher !!"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.table);
    const long long no = document(c.doc);
    lexoj12C* l = construire(c.sorte);
    ASSERT_TRUE(l);
    consulter(l, 0);
    EXPECT_EQ(listes(), std::vector<long long>{no});
    Screens::get<search::ListeHomonymes>()->Retour_Click();
    // Messages are counted first so the check below sees exactly one new message, whatever earlier
    // cases left in the log.
    const int avant = int(dialogs.messages().size());
    // Every row of the kind's heading table is removed while the list still shows the line.
    core::db().exec(QStringLiteral("DELETE FROM \"%1\"").arg(QString::fromUtf8(c.table)));
    consulter(Screens::get<lexoj12C>(), 0);
    ASSERT_EQ(dialogs.messages().size(), avant + 1);
    EXPECT_EQ(dialogs.messages().last(), QString::fromUtf8(c.absent));
  }
}

TEST_F(Lexoj12Test, NoHeadingInRangeStaysOnTheParameters) {
  editeurs({"Seuil"});
  // The only heading, Seuil, sorts before the start bound T, so nothing is in range and confirming
  // stays on the parameters.
  lexoj12C* l = construire(&lexoj12::Ch_Editeur, QStringLiteral("T"));
  EXPECT_FALSE(visible(l));
  EXPECT_TRUE(Screens::get<lexoj12>()->isVisible());
  EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("No publishers found !!"));
  // The not-found message is informational, not a question.
  EXPECT_EQ(dialogs.log.last().icon, Icon::Information);
  // No kind chosen: nothing at all.
  dialogs.clear();
  lexoj12* p = Screens::get<lexoj12>();
  // With no kind checked, confirming shows no message and builds no list.
  cataloguing::Decocher(p->Ch_Editeur);
  p->Command3D1_Click();
  EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(Lexoj12Test, MoreThan200HeadingsAsksFirst) {
  {
    platform::db::Transaction t(core::db());
    // 201 series headings are written straight into Collection with no document linked. Numbers
    // are zero-padded to three digits so key order is number order, Serie 001 first.
    for (int i = 1; i <= 201; ++i)
      core::AjouterLigne(QStringLiteral("Collection"),
                         {{"No_int_collec", i},
                          {"Collection", core::Pad(QStringLiteral("Serie %1").arg(i, 3, 10, QLatin1Char('0')), 70)},
                          {"collec_comp", core::CalculerComp(QStringLiteral("Serie %1").arg(i, 3, 10, QLatin1Char('0')), 20, 0)}});
    t.commit();
  }
  // One heading over 200 raises a question before the list is built; Cancel leaves it unbuilt, so
  // construire returns nullptr. The count appears through Str after two spaces.
  dialogs.answer(Answer::Cancel);
  EXPECT_FALSE(visible(construire(&lexoj12::Ch_Collection)));
  EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("Before selection,  201 found collections !! Continue ?"));
  EXPECT_EQ(dialogs.log.last().icon, Icon::Question);
  dialogs.answer(Answer::Ok);
  // With Ok scripted, confirming again on the still-open parameters builds all 201 lines.
  Screens::get<lexoj12>()->Command3D1_Click();
  lexoj12C* l = Screens::get<lexoj12C>();
  ASSERT_TRUE(visible(l));
  EXPECT_EQ(l->Compteur->text(), QStringLiteral(" 201"));
  // A series with no document: its message, and the list stays.
  consulter(l, 0);
  EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("No documents found for the collection !!"));
  EXPECT_TRUE(l->isVisible());
  EXPECT_FALSE(listeAffichee());
}

TEST_F(Lexoj12Test, MoreThan200DocumentsAsksBeforeListing) {
  const long long no = document({.titre = QStringLiteral("Seul"), .editeur = QStringLiteral("Seuil")});
  // Seuil is the only publisher, so the single Editeur row is its heading.
  const long long seuil =
      core::db().scalar(QStringLiteral("SELECT \"No_int_editeur\" FROM \"Editeur\"")).toLongLong();
  {
    // Links left behind by documents deleted since: counted, then skipped when listing.
    platform::db::Transaction t(core::db());
    // Links to documents 1001 to 1200, none of which exists, bring the publisher's link count to
    // 201, one over the question threshold.
    for (int i = 1; i <= 200; ++i)
      core::AjouterLigne(QStringLiteral("clled"), {{"No_editeur", seuil}, {"no_livre", 1000 + i}});
    t.commit();
  }
  lexoj12C* l = construire(&lexoj12::Ch_Editeur);
  dialogs.answer(Answer::Cancel);
  consulter(l, 0);
  // Cancel shows no result list and leaves the authority list on screen.
  EXPECT_EQ(dialogs.lastMessage(), QStringLiteral(" 201 documents found !! Continue ?"));
  EXPECT_EQ(dialogs.log.last().icon, Icon::Question);
  EXPECT_FALSE(listeAffichee());
  EXPECT_TRUE(l->isVisible());
  dialogs.answer(Answer::Ok);
  consulter(l, 0);
  ASSERT_TRUE(listeAffichee());
  EXPECT_EQ(listes(), std::vector<long long>{no});
  // Only the real document is listed; the label gives documents listed against links counted, 1 of
  // 201.
  EXPECT_EQ(Screens::get<search::ListeHomonymes>()->Etiquette1->text(), QStringLiteral(" 1 /  201"));
}

TEST_F(Lexoj12Test, DocumentsAllFilteredOutKeepTheList) {
  document({.titre = QStringLiteral("Disque"), .support = QStringLiteral("D"), .editeur = QStringLiteral("Decca")});
  core::FiltreSupport = 1;  // books only, as the last simple search left it
  lexoj12C* l = construire(&lexoj12::Ch_Editeur);
  consulter(l, 0);
  // The one Decca document is a disc, so the books filter leaves nothing: the publisher's
  // not-found message with a beep, and the authority list stays.
  EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("No documents found for the publisher !!"));
  EXPECT_GE(dialogs.beeps, 1);
  EXPECT_TRUE(l->isVisible());
  EXPECT_FALSE(listeAffichee());
}

TEST_F(Lexoj12Test, ANewListNeverKeepsAnEarlierOnesLines) {
  editeurs({"Seuil", "Minuit"});
  lexoj12C* l = construire(&lexoj12::Ch_Editeur);
  consulter(l, 0);
  ASSERT_TRUE(listeAffichee());
  // MenuGeneral from the result list unloads both the list and its parameters.
  Screens::get<search::ListeHomonymes>()->MenuGeneral_Click();
  EXPECT_FALSE(Screens::isLoaded<lexoj12C>());
  EXPECT_FALSE(Screens::isLoaded<lexoj12>());
  l = construire(&lexoj12::Ch_Editeur, QStringLiteral("S"));
  // The new list, bounded from S, holds Seuil alone: Minuit from the earlier list is not carried
  // over.
  EXPECT_EQ(lignes(l->CSVListeAutorite), QStringList{core::Pad(QStringLiteral("Seuil"), 70)});
  // Menu from the list unloads the three search screens.
  l->MenuGeneral_Click();
  EXPECT_FALSE(Screens::isLoaded<lexoj12C>());
  EXPECT_FALSE(Screens::isLoaded<lexoj12>());
  EXPECT_FALSE(Screens::isLoaded<search::Rechdoc>());
  EXPECT_TRUE(visible(Screens::get<shell::Lexora40>()));
}

TEST_F(Lexoj12Test, TypedBoundClearsAllList) {
  lexoj12* p = ouvrir();
  // Opening the parameters checks TotaliteListe and sets core::OrigineRecherche to 3.
  EXPECT_TRUE(p->TotaliteListe->isChecked());
  EXPECT_EQ(core::OrigineRecherche, 3);
  p->debut_lst->setText(QStringLiteral("   "));
  // A start bound of blanks counts as empty, so leaving the field keeps the whole-list choice.
  p->debut_lst_LostFocus();
  EXPECT_TRUE(p->TotaliteListe->isChecked());
  p->fin_lst->setText(QStringLiteral("M"));
  // A real end bound unchecks the whole-list choice when the field loses focus.
  p->fin_lst_LostFocus();
  EXPECT_FALSE(p->TotaliteListe->isChecked());
  // Command3D2 unloads the parameters and shows the simple search again.
  p->Command3D2_Click();
  EXPECT_FALSE(Screens::isLoaded<lexoj12>());
  EXPECT_TRUE(visible(Screens::get<search::Rechdoc>()));
}

}  // namespace
