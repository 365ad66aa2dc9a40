// The multi-criteria search: the line merge, picked lines combined end to end, refused links
// and the unfiltered listing.

#include <QAbstractItemView>

#include "platform/ui/dialogs.h"
#include "search/rechdoc.h"
#include "search/recherchedocumentaire.h"
#include "search_fixture.h"

using namespace searchtest;
using search::CombinerListes;
using search::ListeHomonymes;
using search::RechercheDocumentaire;

namespace {

// CombinerListes walks two ascending lists together: with et it keeps a number both sides hold,
// otherwise it keeps the union. For {1, 9, 10, 12} and {9, 10, 11}, and gives {9, 10}, or gives
// {1, 9, 10, 11, 12}. An empty side gives nothing under and, and the other list under or.
TEST(CombinerListes, AndOrOnSortedLists) {
  using V = std::vector<long long>;
  struct Cas {
    V r, l;
    bool et;
    V attendu;
  } cas[] = {
      {{1, 9, 10, 12}, {9, 10, 11}, true, {9, 10}},
      {{1, 9, 10, 12}, {9, 10, 11}, false, {1, 9, 10, 11, 12}},
      {{}, {3, 4}, true, {}},
      {{}, {3, 4}, false, {3, 4}},
      {{3, 4}, {}, false, {3, 4}},
      // Repeats stay: each equal pair gives one number.
      {{5, 5, 7}, {5, 5}, true, {5, 5}},
      {{5, 5, 7}, {5}, false, {5, 5, 7}},
  };
  // Traced with repeats: {5, 5, 7} and {5, 5} under and pair each 5 with one 5, giving {5, 5}.
  // Under or with {5}, that 5 pairs with the first 5 of r, and the second 5 and the 7 stay, giving
  // {5, 5, 7}.
  for (const auto& c : cas) EXPECT_EQ(CombinerListes(c.r, c.l, c.et), c.attendu);
}

class MultiTest : public SearchTest {
 protected:
  RechercheDocumentaire* ecran() { return Screens::show<RechercheDocumentaire>(); }
  // Chooses the criterion, types the value and, when `choix` is given, picks that line.
  static void ligne(RechercheDocumentaire* e, int k, const char* critere, const QString& valeur,
                    const QString& choix = {}) {
    // Lines count from 1: Choix[k] and Valeur[k] belong to line k, and Liaison[k] joins line k to
    // line k + 1, as the tests below use them.
    e->Choix[k]->setCurrentText(QString::fromUtf8(critere));
    e->Valeur[k]->setEditText(valeur);
    if (choix.isEmpty()) return;
    // DeroulerValeur fills line k's drop-down from the typed value, and the first entry starting
    // with choix is picked. The ASSERT ends only this helper, so a missing entry fails the test
    // and leaves the line unpicked.
    e->DeroulerValeur(k);
    const int i = e->Valeur[k]->findText(choix, Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << choix.toStdString();
    e->Valeur[k]->setCurrentIndex(i);
  }
  static void liaison(RechercheDocumentaire* e, int k, const char* texte) {
    e->Liaison[k]->setCurrentText(QString::fromUtf8(texte));
  }
  ListeHomonymes* liste() { return Screens::get<ListeHomonymes>(); }
};

TEST_F(MultiTest, PickedAuthorAndSubject) {
  // Only a is by that author and on that subject, the and of the two picked lines.
  const long long a = document({.titre = QStringLiteral("Un"), .auteur = QStringLiteral("Hugo, Victor"),
                                .matiere = QStringLiteral("Poésie")});
  document({.titre = QStringLiteral("Deux"), .auteur = QStringLiteral("Hugo, Victor"), .matiere = QStringLiteral("Roman")});
  document({.titre = QStringLiteral("Trois"), .auteur = QStringLiteral("Verlaine, Paul"),
            .matiere = QStringLiteral("Poésie")});
  auto* e = ecran();
  ligne(e, 1, "Author", QStringLiteral("Hug"), QStringLiteral("Hugo, Victor"));
  liaison(e, 1, "And");
  ligne(e, 2, "Subject", QStringLiteral("Poe"), QString::fromUtf8("Poésie"));
  e->Valider_Click();
  ASSERT_TRUE(listeAffichee());
  EXPECT_EQ(listes(), std::vector<long long>{a});
  // A single document found still shows the list, with its first row selected.
  EXPECT_EQ(liste()->Etiquette1->text(), QStringLiteral(" 1 /  1"));
  EXPECT_EQ(liste()->CSVListeHomo->currentRow(), 0);
  // The caption joins each line as criterion : value, separated by a slash; the author part is the
  // picked line, trimmed.
  EXPECT_EQ(liste()->TitreRecherche->text(),
            QStringLiteral("Search by Author : ") + core::Trim(e->Valeur[1]->currentText()) +
                QString::fromUtf8(" / Subject : Poésie"));
  // After a list is shown, the multi-criteria screen is unloaded.
  EXPECT_FALSE(Screens::isLoaded<RechercheDocumentaire>());
}

// The links are read in both languages whatever the edition; a missing one is refused.
TEST_F(MultiTest, LinksInEitherLanguageAndMissingLinkRefused) {
  const long long a = document({.titre = QStringLiteral("Un"), .auteur = QStringLiteral("Hugo, Victor")});
  const long long b = document({.titre = QStringLiteral("Deux"), .auteur = QStringLiteral("Verlaine, Paul")});
  auto* e = ecran();
  ligne(e, 1, "Author", QStringLiteral("Hug"), QStringLiteral("Hugo, Victor"));
  ligne(e, 3, "Author", QStringLiteral("Ver"), QStringLiteral("Verlaine, Paul"));
  e->Valider_Click();
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Choose the link And or Or before line 3 !!")});
  EXPECT_FALSE(Screens::isLoaded<ListeHomonymes>());
  // Line 2 is empty: the link above line 3 is the one used.
  e->Liaison[2]->setEditable(true);
  // The link box is made editable only so the French word for or can be typed; the or of the two
  // author lines then gives both documents.
  e->Liaison[2]->setEditText(QStringLiteral("ou"));
  e->Valider_Click();
  EXPECT_EQ(listes(), (std::vector<long long>{a, b}));
}

TEST_F(MultiTest, EmptyFirstLineAndUnfilteredResult) {
  // The books-only filter is set, yet the video document is listed: this search does not apply
  // core::FiltreSupport.
  core::FiltreSupport = 1;
  const long long v = document({.titre = QStringLiteral("Film"), .auteur = QStringLiteral("Hugo, Victor"),
                                .support = QStringLiteral("V")});
  auto* e = ecran();
  ligne(e, 2, "Author", QStringLiteral("Hug"), QStringLiteral("Hugo, Victor"));
  e->Valider_Click();
  EXPECT_EQ(listes(), std::vector<long long>{v});
  EXPECT_EQ(liste()->TitreRecherche->text(), QStringLiteral("Search by  :  / Author : ") +
                                                 core::Trim(core::Pad(QStringLiteral("Hugo, Victor"), 50) +
                                                            QStringLiteral("   Author")));
}

// A title line with an empty value holds every title-index entry; a blank heading value
// holds nothing.
TEST_F(MultiTest, BlankValues) {
  const long long a = document({.titre = QStringLiteral("Un"), .stitre1 = QStringLiteral("Premier")});
  const long long b = document({.titre = QStringLiteral("Deux")});
  auto* e = ecran();
  ligne(e, 1, "Title", QString());
  liaison(e, 1, "Or");
  ligne(e, 2, "Author", QString());
  // a has a title and a subtitle, so the empty title line holds it twice and b once; the empty
  // author line adds nothing to the or, giving {a, a, b}.
  e->Valider_Click();
  EXPECT_EQ(listes(), (std::vector<long long>{a, a, b}));

  e = ecran();
  ligne(e, 1, "Title", QString());
  liaison(e, 1, "And");
  ligne(e, 2, "Publisher", QString());
  // Under and, the empty publisher line holds nothing, so nothing remains: the message, and the
  // screen stays for another try.
  e->Valider_Click();
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("No document corresponding to the selection !!")});
  EXPECT_TRUE(e->isVisible());
}

// A value edited after a pick is a typed value: here it begins no heading.
TEST_F(MultiTest, AnEditedPickNamesNoHeading) {
  document({.titre = QStringLiteral("Un"), .auteur = QStringLiteral("Hugo, Victor")});
  auto* e = ecran();
  ligne(e, 1, "Author", QStringLiteral("Hug"), QStringLiteral("Hugo, Victor"));
  // Appending x turns the picked line into typed text that begins no heading, so no document is
  // found.
  e->Valeur[1]->setEditText(e->Valeur[1]->currentText() + QStringLiteral("x"));
  e->Valider_Click();
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("No document corresponding to the selection !!")});
}

// Values typed and not picked: the heading whose key is the value's, else the only one the
// value begins; one that begins several stops the search on that line's list, dropped down.
TEST_F(MultiTest, TypedValuesFindTheirHeadings) {
  const long long a = document({.titre = QStringLiteral("Capitale de la douleur"), .auteur = QString::fromUtf8("Éluard, Paul"),
                                .matiere = QString::fromUtf8("Poésie"), .editeur = QStringLiteral("Gallimard")});
  const long long b = document({.titre = QStringLiteral("Les contemplations"), .auteur = QStringLiteral("Hugo, Victor"),
                                .matiere = QString::fromUtf8("Poésie"), .editeur = QStringLiteral("Gallimard Jeunesse"),
                                .collection = QStringLiteral("Folio")});
  document({.titre = QStringLiteral("Hamlet"), .auteur = QStringLiteral("Hugo, Victor"), .role = QStringLiteral("T")});
  using V = std::vector<long long>;
  // Traced: gallimard equals Gallimard's key, so that heading wins though the value also begins
  // Gallimard Jeunesse; gallimard j begins only the latter, giving b. Éluard and the subject both
  // lead to a; Éluard or the Folio series gives a by author and b by series, {a, b}.
  struct Cas {
    const char *critere1, *valeur1, *liaison, *critere2, *valeur2;
    V attendu;
  } cas[] = {
      {"Publisher", "gallimard", nullptr, nullptr, nullptr, {a}},
      {"Publisher", "Gallimard", nullptr, nullptr, nullptr, {a}},
      {"Publisher", "gallimard j", nullptr, nullptr, nullptr, {b}},
      {"Author", "eluard", "And", "Subject", "poesie", {a}},
      {"Author", "eluard", "Or", "Collection", "folio", {a, b}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.valeur1);
    // Each case starts from a clear log and checks that no message came before its list.
    dialogs.clear();
    auto* e = ecran();
    ligne(e, 1, c.critere1, QString::fromUtf8(c.valeur1));
    if (c.critere2) {
      liaison(e, 1, c.liaison);
      ligne(e, 2, c.critere2, QString::fromUtf8(c.valeur2));
    }
    e->Valider_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{});
    ASSERT_TRUE(listeAffichee());
    EXPECT_EQ(listes(), c.attendu);
    liste()->Retour_Click();
    // Retour from the list and unloading Rechdoc leave no earlier screen for the next case's
    // ecran().
    Screens::unload<search::Rechdoc>();
  }

  // Two author headings of one name (two roles): line 2 asks which, line 1 is not read.
  dialogs.clear();
  auto* e = ecran();
  ligne(e, 1, "Publisher", QStringLiteral("gallimard"));
  liaison(e, 1, "And");
  // The author has two headings, one per role, because the Hamlet document gives him the T role.
  ligne(e, 2, "Author", QStringLiteral("hugo, victor"));
  e->Valider_Click();
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Several authors begin with this name, choose one in the list !!")});
  EXPECT_FALSE(listeAffichee());
  EXPECT_TRUE(e->isVisible());
  // The drop-down holds both headings, the count field shows 2 through Str, and the list is
  // dropped down for the pick.
  EXPECT_EQ(e->Valeur[2]->count(), 2);
  EXPECT_EQ(e->NbreValeur[2]->text(), QStringLiteral(" 2"));
  EXPECT_TRUE(e->Valeur[2]->view()->isVisible());
  e->Valeur[2]->hidePopup();
  // The translator's line picked: Gallimard's book is not his.
  e->Valeur[2]->setCurrentIndex(e->Valeur[2]->findText(QStringLiteral("Translator"), Qt::MatchEndsWith));
  dialogs.clear();
  e->Valider_Click();
  // Typed gallimard keeps only a, while the translator heading holds only the Hamlet document,
  // which has no publisher, so the and is empty.
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("No document corresponding to the selection !!")});
}

TEST_F(MultiTest, SeeReferenceLeadsToTheAcceptedAuthor) {
  const long long a = document({.titre = QStringLiteral("Un"), .auteur = QStringLiteral("Hugo, Victor")});
  // Totor is a see-reference to the accepted heading; picking it searches that heading.
  renvoiAuteur(QStringLiteral("Totor"), numeroAuteur(core::Pad(QStringLiteral("Hugo, Victor"), 70)));
  auto* e = ecran();
  ligne(e, 1, "Author", QStringLiteral("Tot"), QStringLiteral("Totor"));
  e->Valider_Click();
  EXPECT_EQ(listes(), std::vector<long long>{a});
}

TEST_F(MultiTest, SeriesClassAndDeweyLines) {
  const long long a = document({.titre = QStringLiteral("Un"), .collection = QStringLiteral("Folio"),
                                .codegenre = QStringLiteral("ROM"), .libelleGenre = QStringLiteral("Romans"),
                                .dewey = QStringLiteral("843")});
  const long long b = document({.titre = QStringLiteral("Deux"), .collection = QStringLiteral("Folio")});
  auto* e = ecran();
  ligne(e, 1, "Collection", QStringLiteral("Fol"), QStringLiteral("Folio"));
  liaison(e, 1, "And");
  // The class line is picked by its label with nothing typed, and the Dewey line by the entry
  // beginning 843.; only a carries the series, the class and the Dewey number.
  ligne(e, 2, "Classification", QString(), QStringLiteral("Romans"));
  liaison(e, 2, "And");
  ligne(e, 3, "Book Dewey", QStringLiteral("843"), QStringLiteral("843."));
  e->Valider_Click();
  EXPECT_EQ(listes(), std::vector<long long>{a});

  e = ecran();
  ligne(e, 1, "Collection", QStringLiteral("Fol"), QStringLiteral("Folio"));
  e->Valider_Click();
  // The series line alone holds both documents.
  EXPECT_EQ(listes(), (std::vector<long long>{a, b}));
}

// A line joined by "and" may be looked up document by document instead of read whole, the
// first line may wait for the second: the hits are those of the whole lines merged, repeats
// (a document under a title prefix twice) included.
TEST_F(MultiTest, AndLinesLookedUpGiveTheMergedHits) {
  const long long a = document({.titre = QStringLiteral("Le jardin"), .auteur = QStringLiteral("Hugo, Victor"),
                                .stitre1 = QStringLiteral("Jardinage")});
  const long long b = document({.titre = QStringLiteral("Jardin secret"), .auteur = QStringLiteral("Verlaine, Paul")});
  const long long c = document({.titre = QStringLiteral("Plage"), .auteur = QStringLiteral("Hugo, Victor")});
  const long long d = document({.titre = QStringLiteral("Jardins du roi"), .auteur = QStringLiteral("Zola, Emile")});
  using V = std::vector<long long>;
  struct Ligne {
    const char* critere;
    QString valeur, choix;
  };
  const Ligne hugo{"Author", QStringLiteral("Hug"), QStringLiteral("Hugo, Victor")};
  const Ligne verlaine{"Author", QStringLiteral("Ver"), QStringLiteral("Verlaine, Paul")};
  const Ligne jard{"Title", QStringLiteral("Jard"), {}};
  const Ligne jardin{"Title", QStringLiteral("Jardin"), {}};
  const Ligne plage{"Title", QStringLiteral("Pla"), {}};
  // Worked: jard holds a twice (its title and its subtitle Jardinage), b and d, and hugo holds a
  // and c. jard and hugo pair one a, giving {a}. hugo or verlaine gives {a, b, c}, and that and
  // jard gives {a, b}. jard and hugo, then or plage, gives {a, c}. hugo and plage gives {c}, and
  // that and jard gives nothing. Lines combine left to right.
  struct Cas {
    std::vector<Ligne> lignes;
    std::vector<const char*> liaisons;
    V attendu;
  } cas[] = {
      {{jard, hugo}, {"And"}, {a}},
      {{hugo, jard}, {"And"}, {a}},
      {{jard, jardin}, {"And"}, {a, a, b, d}},
      {{hugo, verlaine, jard}, {"Or", "And"}, {a, b}},
      {{jard, hugo, plage}, {"And", "Or"}, {a, c}},
      {{hugo, plage, jard}, {"And", "And"}, {}},
      {{verlaine, jard}, {"Or"}, {a, a, b, d}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.lignes.size());
    auto* e = ecran();
    for (std::size_t i = 0; i < k.lignes.size(); ++i) {
      ligne(e, int(i) + 1, k.lignes[i].critere, k.lignes[i].valeur, k.lignes[i].choix);
      // Each link goes on the line before the next; the last line takes none.
      if (i + 1 < k.lignes.size()) liaison(e, int(i) + 1, k.liaisons[i]);
    }
    dialogs.clear();
    e->Valider_Click();
    if (k.attendu.empty()) {
      EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("No document corresponding to the selection !!")});
      // An empty result leaves the multi-criteria screen loaded, so it is unloaded for the next
      // case; otherwise the list is unloaded.
      Screens::unload<RechercheDocumentaire>();
    } else {
      EXPECT_EQ(listes(), k.attendu);
      Screens::unload<ListeHomonymes>();
    }
  }
}

// A title line typed with an article finds the titles keyed with it and without it, alone and
// looked up document by document under an "and"; a typed "à" is that article too.
TEST_F(MultiTest, ATitleLineTypedWithAnArticleLooksBothWays) {
  const long long rebours = document({.titre = QStringLiteral("À rebours"), .auteur = QStringLiteral("Huysmans, J.-K.")});
  const long long hiver = document({.titre = QStringLiteral("Rebours d'hiver"), .auteur = QStringLiteral("Zola, Emile")});
  document({.titre = QStringLiteral("Arbres"), .auteur = QStringLiteral("Huysmans, J.-K.")});
  document({.titre = QStringLiteral("Huit"), .auteur = QStringLiteral("Huysmans, J.-K.")});
  using V = std::vector<long long>;
  // Typed a rebours is tried with the article, beginning À rebours' key, and without it, beginning
  // Rebours d'hiver's; rebours alone begins only the latter. With the author line joined by and,
  // only À rebours stays: Arbres and Huit are his but begin neither way.
  const struct {
    const char* titre;
    bool auteur;
    V attendu;
  } cas[] = {
      {"a rebours", false, {rebours, hiver}},
      {"à rebours", false, {rebours, hiver}},
      {"rebours", false, {hiver}},
      {"a rebours", true, {rebours}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.titre);
    auto* e = ecran();
    ligne(e, 1, "Title", QString::fromUtf8(c.titre));
    if (c.auteur) {
      liaison(e, 1, "And");
      ligne(e, 2, "Author", QStringLiteral("Huy"), QStringLiteral("Huysmans, J.-K."));
    }
    e->Valider_Click();
    EXPECT_EQ(listes(), c.attendu);
    Screens::unload<ListeHomonymes>();
    Screens::unload<RechercheDocumentaire>();
  }
}

TEST_F(MultiTest, BackAndMenu) {
  auto* e = ecran();
  // Retour unloads the multi-criteria screen and shows the simple search.
  e->Retour_Click();
  EXPECT_TRUE(Screens::get<search::Rechdoc>()->isVisible());
  EXPECT_FALSE(Screens::isLoaded<RechercheDocumentaire>());
}

}  // namespace
