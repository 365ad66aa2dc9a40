// The simple search and the result list it fills: each criterion end to end on a small
// catalogue, the list lines, the counts, the selected line, the direct notice and the messages.

#include <QAbstractItemView>
#include <QSignalBlocker>
#include <sqlite3.h>

#include "core/role_codes.h"
#include "platform/ui/dialogs.h"
#include "platform/runtime_error.h"
#include "search/lookups.h"
#include "search/rechdoc.h"
#include "search/recherchedocumentaire.h"
#include "search/result_list.h"
#include "search_fixture.h"

using namespace searchtest;
using platform::ui::Answer;
using platform::ui::Icon;
using search::ListeHomonymes;
using search::Rechdoc;

namespace {

// Helpers drive Rechdoc as a click would. Results are read through the fixture: notices for a
// notice opened directly, and listes() and lignes() for the result list.
class RechdocTest : public SearchTest {
 protected:
  Rechdoc* ouvrir() { return Screens::show<Rechdoc>(); }
  // Chooses a criterion as a click does, then types the value.
  void chercher(Rechdoc* r, QRadioButton* critere, const QString& valeur) {
    // Critere_Click runs after the button is checked and before the value is typed, in the order a
    // user's click then typing would give.
    critere->setChecked(true);
    r->Critere_Click();
    r->ValRecherche->setEditText(valeur);
    r->Valider_Click();
  }
  ListeHomonymes* liste() { return Screens::get<ListeHomonymes>(); }
  // A search typed and the documents it finds, in their order.
  struct Recherche {
    // critere points to one of Rechdoc's criterion buttons, so one table serves every criterion.
    QRadioButton* Rechdoc::*critere;
    const char* valeur;
    std::vector<long long> attendu;
  };
  // Each search from a fresh screen: one document found opens its notice, several the list.
  void trouver(std::initializer_list<Recherche> cas) {
    for (const Recherche& c : cas) {
      // notices is cleared and any earlier list unloaded, so each check sees only this search's
      // output.
      notices.clear();
      Screens::unload<ListeHomonymes>();
      Rechdoc* r = ouvrir();
      // ISBD is checked so a lone hit opens its notice as "ISBD <number>".
      r->ISBD->setChecked(true);
      chercher(r, r->*c.critere, QString::fromUtf8(c.valeur));
      // One expected number means the notice opens at once; any other count, none included, is
      // checked against the list.
      if (c.attendu.size() == 1)
        EXPECT_EQ(notices, QStringList{QStringLiteral("ISBD %1").arg(c.attendu[0])}) << c.valeur;
      else EXPECT_EQ(listes(), c.attendu) << c.valeur;
    }
  }
  static QString ligne(const QString& support, const QString& titre, const QString& marque, const QString& auteur,
                       const QString& classe = QStringLiteral("   ")) {
    // Mirrors a line built from stored, already padded fields: the title padded to 60 and cut to
    // 35, the author padded to 50 and cut to 25, then the three-character class.
    return support + QStringLiteral(" A ") + core::Pad(titre, 60).left(35) + marque + core::Pad(auteur, 50).left(25) +
           classe;
  }
};

// ---- The list line.

TEST(LigneListe, PiecesAreCutNeverPadded) {
  struct Cas {
    const char *titre, *codegenre, *dewey, *attendu;
  } cas[] = {
      // A stored title without its blanks moves the marker and author up.
      {"Court", "   ", "         ", "L A Court      Hugo   "},
      // The class code wins over the Dewey number; the Dewey number gives its first 3 characters.
      {"Court", "ROM", "843      ", "L A Court      HugoROM"},
      {"Court", "   ", "843914   ", "L A Court      Hugo843"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(search::LigneListeTrouves("L", "A", c.titre, search::kMarqueTitre, "Hugo", c.codegenre, c.dewey),
              QString::fromUtf8(c.attendu));
  // Both pieces are over their width: the title of 50 is cut to 35 and the author of 40 to 25, so
  // the line is 4 + 35 + 6 + 25 + 3 = 73 characters with this six-character marker.
  EXPECT_EQ(search::LigneListeTrouves("L", "A", QString(50, 'T'), " S/T1 ", QString(40, 'X'), "", "").size(),
            4 + 35 + 6 + 25 + 3);
}

// ---- Titles.

TEST_F(RechdocTest, OneTitleRowOpensTheNoticeDirectly) {
  const long long no = document({.titre = QStringLiteral("Le petit prince")});
  Rechdoc* r = ouvrir();
  r->ISBD->setChecked(true);
  chercher(r, r->Titre, QStringLiteral("petit pr"));
  EXPECT_EQ(notices, QStringList{QStringLiteral("ISBD %1").arg(no)});
  // A lone hit sets the found count and list position to 1 and PresentationNormale to 0 for the
  // ISBD notice; Rechdoc is unloaded and no list is shown.
  EXPECT_EQ(search::NbLivresTrouves, 1);
  EXPECT_EQ(search::PositionListe, 1);
  EXPECT_EQ(shell::PresentationNormale, 0);
  EXPECT_FALSE(Screens::isLoaded<Rechdoc>());
  EXPECT_FALSE(listeAffichee());
}

TEST_F(RechdocTest, TitleAndSubTitleOfOneDocumentGiveTwoLines) {
  // The title and its first subtitle are two title-index entries for one document, so it is listed
  // twice, and the second line carries the " S/T1 " marker. The author shown is the one document()
  // gives when none is passed.
  const long long no = document({.titre = QStringLiteral("Voyages"), .stitre1 = QStringLiteral("Voyages en Orient")});
  document({.titre = QStringLiteral("Autre chose")});
  Rechdoc* r = ouvrir();
  chercher(r, r->Titre, QStringLiteral("voyages"));
  ASSERT_TRUE(listeAffichee());
  EXPECT_EQ(listes(), (std::vector<long long>{no, no}));
  EXPECT_EQ(lignes(liste()->CSVListeHomo),
            (QStringList{ligne("L", "Voyages", "      ", "Dupont, Jean"),
                         ligne("L", "Voyages en Orient", " S/T1 ", "Dupont, Jean")}));
  // The label shows listed over found, both through Str: 2 of 2.
  EXPECT_EQ(liste()->Etiquette1->text(), QStringLiteral(" 2 /  2"));
  EXPECT_EQ(liste()->TitreRecherche->text(), QStringLiteral("Search by Title : voyages"));
  EXPECT_EQ(liste()->CSVListeHomo->currentRow(), 0);
  EXPECT_TRUE(notices.isEmpty());
}

TEST_F(RechdocTest, OtherTitleShowsItsOwnAuthor) {
  const long long no = document({.titre = QStringLiteral("Recueil")});
  {
    platform::db::Transaction t(core::db());
    // autreTitre adds another title of the same document, with an author of its own.
    autreTitre(no, QStringLiteral("Recueil de contes"), QStringLiteral("Perrault, Charles"));
    t.commit();
  }
  Rechdoc* r = ouvrir();
  chercher(r, r->Titre, QStringLiteral("recueil"));
  ASSERT_TRUE(listeAffichee());
  // The other title's line shows its own author and its own marker, not the document's author.
  EXPECT_EQ(lignes(liste()->CSVListeHomo),
            (QStringList{ligne("L", "Recueil", "      ", "Dupont, Jean"),
                         QStringLiteral("L A Recueil de contes  A   Perrault, Charles   ")}));
}

TEST_F(RechdocTest, FilteredOutTitlesSayNotFoundAndListNothing) {
  document({.titre = QStringLiteral("Les vidéos du dimanche"), .support = QStringLiteral("V")});
  // Both documents are videos, the second with a blank section; Livre_livre restricts to books, so
  // neither is listed.
  document({.titre = QStringLiteral("Les vidéos du lundi"), .support = QStringLiteral("V"), .section = QStringLiteral(" ")});
  Rechdoc* r = ouvrir();
  r->Livre_livre->setChecked(true);
  chercher(r, r->Titre, QStringLiteral("videos"));
  // The message shows the value as typed after two spaces, with one beep; Rechdoc stays loaded and
  // the books filter stays at 1.
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Title of the book  videos not found !!")});
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_FALSE(listeAffichee());
  EXPECT_TRUE(Screens::isLoaded<Rechdoc>());
  EXPECT_EQ(core::FiltreSupport, 1);
}

TEST_F(RechdocTest, TitleValuesNeedTwoCharacters) {
  // Langue "3" gives the English text and "1" the French. Values are trimmed before the
  // two-character check: " a " is one character and refused, while " ab " passes and reaches the
  // not-found message with ab trimmed.
  struct Cas {
    const char *langue, *valeur, *message;
  } cas[] = {{"3", " a ", "2 caracters at least, Please !!"},
             {"1", "a", "2 caractères minimum, SVP !!"},
             {"1", " ab ", "Titre d'ouvrage: ab non trouvé !!"}};
  for (const auto& c : cas) {
    core::Langue = QString::fromUtf8(c.langue);
    dialogs.clear();
    Rechdoc* r = ouvrir();
    chercher(r, r->Mot_titre, QString::fromUtf8(c.valeur));
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.message)}) << c.valeur;
    EXPECT_EQ(dialogs.log.last().icon, Icon::Information);
  }
}

// The word-in-title search gives exactly the titles whose key holds the typed key, whatever
// its length, numbers matching with or without the zeros the stored keys give them.
TEST_F(RechdocTest, WordInTitleMatchesThePlainScan) {
  for (const char* t : {"Histoire de 1789", "La ronde de nuit", "Anno 1789 et après", "Ab", "Les misérables",
                        "Carnets 1914-1918", "Le rond-point", "Tirer 12 fois", "Mots \"entre\" guillemets"})
    document({.titre = QString::fromUtf8(t)});
  // The reference scans every title-index entry in key order and keeps those whose form without
  // zeros contains the key's: the plain scan the indexed search must equal.
  auto reference = [](const QString& cle) {
    QStringList r;
    auto rs = core::db().query(QStringLiteral("SELECT titre FROM cllti ORDER BY titre"));
    for (int i = 0; i < rs.count(); ++i) {
      rs.moveTo(i);
      if (search::FormeSansZeros(rs.str("titre")).contains(search::FormeSansZeros(cle))) r << rs.str("titre");
    }
    return r;
  };
  auto comparer = [&] {
    for (const char* v : {"RO", "ROND", "DE", "E", "1789", "NO 1789", "de 01789", "DE NUIT", "ab", "191", "12 F",
                          "\"ENTRE\"", "zz", "MISERABLES"}) {
      // Keys are built as the search builds them, from one character to whole phrases, including
      // quotes, a number typed with a leading zero, and a miss.
      const QString cle = core::CalculerComp(QString::fromUtf8(v), 0, 1);
      int count = 0;
      // RechercherTitreContenant sets count and leaves the rows in core::ResultatA, read here by
      // position.
      search::RechercherTitreContenant(cle, count);
      QStringList trouves;
      for (int i = 0; i < count; ++i) {
        core::ResultatA.moveTo(i);
        trouves << core::ResultatA.str("titre");
      }
      EXPECT_EQ(trouves, reference(cle)) << v;
    }
  };
  comparer();
  // A compaction must not put the word index out of step with the titles it points to.
  core::db().exec(QStringLiteral("DELETE FROM cllti WHERE titre = 'AB'"));
  core::db().exec(QStringLiteral("VACUUM"));
  comparer();
  int count = 0;
  search::RechercherTitreContenant(core::CalculerComp(QStringLiteral("no 1789"), 0, 1), count);
  EXPECT_EQ(count, 1);  // "ANNO 01789 ..." as stored
  search::RechercherTitreContenant(core::CalculerComp(QStringLiteral("rond"), 0, 1), count);
  EXPECT_EQ(count, 2);  // inside longer words too
}

// A NUL pasted into the value is a character no title holds: the not-found message, as for
// any other such character, and no engine error.
TEST_F(RechdocTest, WordInTitleWithANulFindsNothing) {
  document({.titre = QStringLiteral("La ronde de nuit")});
  const QChar nul(0);
  // A NUL inside a word, at the end, alone three times, or before a trailing letter: each must
  // give the not-found message naming the value as typed, and no list.
  for (const QString& v : {QStringLiteral("ron") + nul + QStringLiteral("de"), QStringLiteral("de") + nul,
                           QString(3, nul), QStringLiteral("nuit") + nul + QStringLiteral("x")}) {
    dialogs.clear();
    Rechdoc* r = ouvrir();
    chercher(r, r->Mot_titre, v);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Title of the book  ") + v + QStringLiteral(" not found !!")});
    EXPECT_FALSE(listeAffichee());
  }
}

// With the rollback journal, the word-in-title search's not-found message, left open at one
// desk, lets the other desk lend: its write commits while the box waits.
TEST_F(RechdocTest, AnotherDeskLendsWhileTheNotFoundMessageWaits) {
  const long long no = document({.titre = QStringLiteral("La ronde de nuit")});
  // The rollback journal is requested and its grant checked, since the point of the test holds
  // only in that mode.
  ASSERT_EQ(core::db().useJournal(platform::db::Journal::Rollback), platform::db::Journal::Rollback);
  // A second connection to the same file stands for the other desk.
  auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")), [](auto&) { return true; });
  sqlite3_busy_timeout(autre->handle(), 0);  // a lock held here refuses the loan at once
  struct Dialogues : platform::ui::ScriptedDialogs {
    std::function<void()> pendant;
    // Answers as the scripted dialogs do, but while the first message is up it runs pendant once.
    // std::exchange empties pendant before the call, so later messages run nothing.
    Answer message(const QString& text, Icon icon, platform::ui::Buttons buttons, const QString& title,
                   std::optional<Answer> defaut) override {
      const Answer a = ScriptedDialogs::message(text, icon, buttons, title, defaut);
      if (pendant) std::exchange(pendant, nullptr)();
      return a;
    }
  } d;
  // A message the script did not expect fails the test instead of being answered.
  d.onUnexpected = [](const QString& w) { ADD_FAILURE() << "unexpected " << w.toStdString(); };
  int erreur = -1;
  // The loan is an update on the other connection. erreur stays -1 if pendant never ran, becomes 0
  // if the write commits, and otherwise takes the engine error number.
  d.pendant = [&] {
    try {
      autre->exec(QStringLiteral("UPDATE Livre SET dispo = '2', Emprunteur = 1 WHERE No_int_livre = ?"), {no});
      erreur = 0;
    } catch (const platform::RuntimeError& e) {
      erreur = e.number();
    }
  };
  // The dialogs are swapped in for this one search and restored straight after, before the checks.
  platform::ui::setDialogs(&d);
  Rechdoc* r = ouvrir();
  chercher(r, r->Mot_titre, QStringLiteral("jour"));
  platform::ui::setDialogs(&dialogs);
  EXPECT_EQ(d.messages(), QStringList{QStringLiteral("Title of the book  jour not found !!")});
  EXPECT_EQ(erreur, 0) << "the loan at the other desk was refused";
  // The committed loan is visible on the main connection.
  EXPECT_EQ(core::db().scalar(QStringLiteral("SELECT dispo FROM Livre WHERE No_int_livre = ?"), {no}).toString(), "2");
}

// ---- Letters with diacritics and ligatures, typed with plain letters.

TEST_F(RechdocTest, PlainLettersFindTitlesWithCapitalAccentsAndLigatures) {
  const long long recherche = document({.titre = QStringLiteral("À la recherche du temps perdu")});
  const long long oeuvres = document({.titre = QStringLiteral("Œuvres complètes")});
  const long long etre = document({.titre = QStringLiteral("Être et temps")});
  const long long odes = document({.titre = QStringLiteral("Odes complètes")});
  const long long ouvrages = document({.titre = QStringLiteral("Ouvrages complets")});
  const long long zadig = document({.titre = QStringLiteral("Zadig complet")});
  // Each value is typed with plain letters: a for À, oe for Œ, e for Ê. One expected document
  // means its notice opened directly.
  trouver({{&Rechdoc::Titre, "a la recherche", {recherche}},
           {&Rechdoc::Titre, "oeuvres", {oeuvres}},
           {&Rechdoc::Titre, "etre et temps", {etre}},
           {&Rechdoc::Mot_titre, "temps perdu", {recherche}},
           {&Rechdoc::Mot_titre, "oeuvres comp", {oeuvres}}});
  // Œ sorts as OE, among the O, not after Z.
  Rechdoc* r = ouvrir();
  chercher(r, r->Mot_titre, QStringLiteral("complet"));
  ASSERT_TRUE(listeAffichee());
  // complet is a word of four titles; Œuvres sorts as OEUVRES, between ODES and OUVRAGES.
  EXPECT_EQ(listes(), (std::vector<long long>{odes, oeuvres, ouvrages, zadig}));
}

// À is no article: its titles sort among the A's. A typed beginning that starts with an
// article finds the titles keyed with it as well as those keyed without it; a typed "à" is
// that article too, for the titles whose capital lost its accent in print.
TEST_F(RechdocTest, ATitleBeginningWithAGraveSortsAmongTheAsAndATypedArticleFindsItBothWays) {
  const long long rebours = document({.titre = QStringLiteral("À rebours")});
  const long long recherche = document({.titre = QStringLiteral("À la recherche du temps perdu")});
  const long long aardvark = document({.titre = QStringLiteral("Aardvark")});
  const long long azur = document({.titre = QStringLiteral("Azur")});
  const long long hobbit = document({.titre = QStringLiteral("The Hobbit")});
  const long long absolu = document({.titre = QStringLiteral("La recherche de l'absolu")});
  const long long hiver = document({.titre = QStringLiteral("Rebours d'hiver")});
  const long long etoile = document({.titre = QStringLiteral("A la belle étoile")});
  // Worked from the expected order: À la recherche and À rebours keep their A in the key and sort
  // first, since a blank comes before Aardvark's second letter. The Hobbit, A la belle étoile and
  // La recherche de l'absolu are keyed without their first article, so they sort under H, L and R.
  // Typed la recherche, stripped, begins only l'absolu's key.
  trouver({
      // "the" alone keys to nothing: every title, as before, in key order.
      {&Rechdoc::Titre, "the", {recherche, rebours, aardvark, azur, hobbit, etoile, hiver, absolu}},
      {&Rechdoc::Titre, "a rebours", {rebours, hiver}},
      {&Rechdoc::Titre, "à rebours", {rebours, hiver}},
      {&Rechdoc::Titre, "a la belle", {etoile}},
      {&Rechdoc::Titre, "à la belle", {etoile}},
      {&Rechdoc::Titre, "À la belle", {etoile}},
      {&Rechdoc::Titre, "a la recherche", {recherche}},
      {&Rechdoc::Titre, "la recherche", {absolu}},
      {&Rechdoc::Titre, "the hobbit", {hobbit}},
      {&Rechdoc::Titre, "hobbit", {hobbit}},
      {&Rechdoc::Mot_titre, "rebours", {rebours, hiver}},
      {&Rechdoc::Mot_titre, "a rebours", {rebours, hiver}},
  });
}

// A title that opens with a quotation mark, a bracket or an inverted question mark is found by
// its first word, article or not, and sorts by it.
TEST_F(RechdocTest, ATitleOpeningWithAMarkIsFoundAndSortedByItsFirstWord) {
  const long long cendres = document({.titre = QStringLiteral("Cendres du matin")});
  const long long brumes = document({.titre = QString::fromUtf8("«\u202FLes brumes du matin\u202F»")});
  const long long zephyr = document({.titre = QString::fromUtf8("“Zéphyr” du matin")});
  const long long azur = document({.titre = QStringLiteral("Azur du matin")});
  const long long quien = document({.titre = QString::fromUtf8("¿Quién sabe? Un matin")});
  // Traced from the last case: the five matin titles sort by their first word, with the marks and
  // the leading Les dropped: Azur, Brumes, Cendres, Quién, Zéphyr. The brumes title is found by
  // les brumes, by brumes, and with the guillemet typed.
  trouver({
      {&Rechdoc::Titre, "les brumes", {brumes}},
      {&Rechdoc::Titre, "brumes du", {brumes}},
      {&Rechdoc::Titre, "« Les brumes", {brumes}},
      {&Rechdoc::Titre, "zephyr", {zephyr}},
      {&Rechdoc::Titre, "quien sabe", {quien}},
      {&Rechdoc::Mot_titre, "les brumes", {brumes}},
      {&Rechdoc::Mot_titre, "matin", {azur, brumes, cendres, quien, zephyr}},
  });
}

TEST_F(RechdocTest, PlainLettersFindHeadingsWithDiacriticsAndLigatures) {
  const long long a = document({.titre = QStringLiteral("Aladdin"), .auteur = QStringLiteral("Œhlenschläger, Adam"),
                                .matiere = QStringLiteral("Łódź (Pologne)")});
  document({.titre = QStringLiteral("Deux"), .auteur = QStringLiteral("Oates, Joyce"),
            .editeur = QStringLiteral("Éditions de Minuit")});
  struct Cas {
    QRadioButton* Rechdoc::*critere;
    const char *tape, *vedette;
  } cas[] = {{&Rechdoc::AuteurSel, "oehlenschlager", "Œhlenschläger, Adam"},
             {&Rechdoc::Matiere, "lodz (pol", "Łódź (Pologne)"},
             {&Rechdoc::Editeur, "editions", "Éditions de Minuit"}};
  // Typing plain letters drops down exactly one line, which begins with the heading in its own
  // letters.
  for (const auto& c : cas) {
    Rechdoc* r = ouvrir();
    (r->*c.critere)->setChecked(true);
    r->Critere_Click();
    r->ValRecherche->setEditText(QString::fromUtf8(c.tape));
    ASSERT_EQ(r->ValRecherche->count(), 1) << c.tape;
    EXPECT_TRUE(r->ValRecherche->itemText(0).startsWith(QString::fromUtf8(c.vedette))) << c.tape;
  }
  // Picked, the author's line lists the author's document.
  Rechdoc* r = ouvrir();
  r->AuteurSel->setChecked(true);
  r->Critere_Click();
  r->ValRecherche->setEditText(QStringLiteral("oehlenschlager"));
  r->ValRecherche->setCurrentIndex(0);
  r->Valider_Click();
  EXPECT_EQ(listes(), std::vector<long long>{a});
}

// ---- Headings.

// The author's documents by sort title, those of one title in the order their links were
// made; a link whose document is gone lists nothing.
TEST_F(RechdocTest, PickedAuthorLineListsTheAuthorsDocuments) {
  const long long x = document({.titre = QStringLiteral("Les contemplations")});
  const long long a = document({.titre = QStringLiteral("Les contemplations"), .auteur = QStringLiteral("Hugo, Victor")});
  const long long b = document({.titre = QStringLiteral("Notre-Dame de Paris"), .auteur = QStringLiteral("Hugo, Victor")});
  const long long perdu = document({.titre = QStringLiteral("Hernani"), .auteur = QStringLiteral("Hugo, Victor")});
  document({.titre = QStringLiteral("Hugo et les autres"), .auteur = QStringLiteral("Hugo, Victor"),
            .role = QStringLiteral("T")});
  // A second link for x, copied from a's, puts x under the same author with a's sort title.
  // perdu's document is then deleted while its link stays.
  core::db().exec(QStringLiteral("INSERT INTO cllau (no_auteur, no_livre, titrecomp) SELECT no_auteur, ?, titrecomp "
                                 "FROM cllau WHERE no_livre = ?"),
                  {x, a});
  core::db().exec(QStringLiteral("DELETE FROM Livre WHERE No_int_livre = ?"), {perdu});
  Rechdoc* r = ouvrir();
  r->AuteurSel->setChecked(true);
  r->Critere_Click();
  r->ValRecherche->setEditText(QStringLiteral("Hugo, V"));
  // Typing Hugo, V drops down two lines, one per role; the line with the A label is picked.
  ASSERT_EQ(r->ValRecherche->count(), 2);
  const QString auteur = core::Pad(QStringLiteral("Hugo, Victor"), 50) + QStringLiteral("   ") +
                         core::LibelleFonctionAuteur(QStringLiteral("A"));
  const int i = r->ValRecherche->findText(auteur);
  ASSERT_GE(i, 0);
  r->ValRecherche->setCurrentIndex(i);
  r->Valider_Click();
  ASSERT_TRUE(listeAffichee());
  // a and x share the sort title, and a's link was made first; Notre-Dame sorts after them. The
  // document under the other role is not listed.
  EXPECT_EQ(listes(), (std::vector<long long>{a, x, b}));
  // 3 documents listed against 4 links counted, perdu's included.
  EXPECT_EQ(liste()->Etiquette1->text(), QStringLiteral(" 3 /  4"));
  // The author caption has two spaces before the colon, unlike the other criteria.
  EXPECT_EQ(liste()->TitreRecherche->text(), QStringLiteral("Search by Author  : ") + core::Trim(auteur));
  EXPECT_EQ(liste()->CSVListeHomo->currentRow(), 0);
}

TEST_F(RechdocTest, PickedSeeReferenceSearchesTheAcceptedAuthor) {
  const long long a = document({.titre = QStringLiteral("Les contemplations"), .auteur = QStringLiteral("Hugo, Victor")});
  renvoiAuteur(QStringLiteral("Totor"), numeroAuteur(core::Pad(QStringLiteral("Hugo, Victor"), 70)));
  Rechdoc* r = ouvrir();
  r->AuteurSel->setChecked(true);
  r->Critere_Click();
  r->ValRecherche->setEditText(QStringLiteral("Tot"));
  // DeroulerValRecherche fills the drop-down from the typed Tot.
  r->DeroulerValRecherche();
  ASSERT_EQ(r->ValRecherche->count(), 1);
  // The see-reference line is the form padded to 30, followed by "  ( See ".
  EXPECT_EQ(r->ValRecherche->itemText(0).mid(30, 8), QStringLiteral("  ( See "));
  r->ValRecherche->setCurrentIndex(0);
  r->Valider_Click();
  EXPECT_EQ(listes(), (std::vector<long long>{a}));
  EXPECT_TRUE(listeAffichee());
}

// A heading typed rather than picked: the one whose key is the value's (even when the value
// begins others too), else the only one it begins (a rejected form standing for its accepted
// heading); several it begins are dropped down to pick from; none keeps the old message.
TEST_F(RechdocTest, TypedHeadingFindsItsHeading) {
  const long long a = document({.titre = QStringLiteral("Capitale de la douleur"), .auteur = QString::fromUtf8("Éluard, Paul"),
                                .matiere = QString::fromUtf8("Poésie"), .editeur = QStringLiteral("Gallimard"),
                                .collection = QStringLiteral("Folio")});
  const long long b = document({.titre = QStringLiteral("Les contemplations"), .auteur = QStringLiteral("Hugo, Victor"),
                                .matiere = QString::fromUtf8("Poésie française"),
                                .editeur = QStringLiteral("Gallimard Jeunesse"), .collection = QStringLiteral("Folio junior")});
  document({.titre = QStringLiteral("Hamlet"), .auteur = QStringLiteral("Hugo, Victor"), .role = QStringLiteral("T")});
  renvoiAuteur(QString::fromUtf8("Grindel, Eugène"), numeroAuteur(core::Pad(QString::fromUtf8("Éluard, Paul"), 70)));
  using V = std::vector<long long>;
  // Worked: Gallimard with trailing blanks still equals Gallimard's key and wins over Gallimard
  // Jeunesse, which it also begins. GRINDEL begins only the rejected form pointing to Éluard,
  // giving a. hugo, victor equals the key of two headings, one per role, so both are dropped down.
  struct Cas {
    QRadioButton* Rechdoc::*critere;
    const char* tape;
    V attendu;
    const char* plusieurs = nullptr;  // the message when the value begins several headings
    int lignes = 0;                   // the lines then dropped down
  } cas[] = {
      {&Rechdoc::Editeur, "Gallimard", {a}},
      {&Rechdoc::Editeur, "gallimard  ", {a}},
      {&Rechdoc::Editeur, "Gallimard j", {b}},
      {&Rechdoc::Editeur, "gall", {}, "Several publishers begin with this name, choose one in the list !!", 2},
      {&Rechdoc::AuteurSel, "eluard", {a}},
      {&Rechdoc::AuteurSel, "GRINDEL", {a}},
      {&Rechdoc::AuteurSel, "hugo, victor", {}, "Several authors begin with this name, choose one in the list !!", 2},
      {&Rechdoc::Collection, "folio", {a}},
      {&Rechdoc::Collection, "Folio", {a}},
      {&Rechdoc::Collection, "fol", {}, "Several collections begin with this name, choose one in the list !!", 2},
      {&Rechdoc::Matiere, "poesie", {a}},
      {&Rechdoc::Matiere, "poesie f", {b}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tape);
    dialogs.clear();
    Rechdoc* r = ouvrir();
    // r->*c.critere takes the criterion button named by the case.
    chercher(r, r->*c.critere, QString::fromUtf8(c.tape));
    if (!c.plusieurs) {
      EXPECT_EQ(dialogs.messages(), QStringList{});
      ASSERT_TRUE(listeAffichee());
      EXPECT_EQ(listes(), c.attendu);
      liste()->Retour_Click();
      continue;
    }
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.plusieurs)});
    // Several headings give one beep, list nothing, and leave the screen with its drop-down open.
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_FALSE(listeAffichee());
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(r->ValRecherche->count(), c.lignes);
    EXPECT_TRUE(r->ValRecherche->view()->isVisible());
    // A line picked from the list dropped down lists its heading's documents.
    r->ValRecherche->hidePopup();
    r->ValRecherche->setCurrentIndex(0);
    r->Valider_Click();
    EXPECT_TRUE(listeAffichee());
    // The list is left only if it appeared, so a failed check above does not stop the loop.
    if (listeAffichee()) liste()->Retour_Click();
  }

  // A value no heading begins keeps its message, and the screen stays.
  dialogs.clear();
  Rechdoc* r = ouvrir();
  chercher(r, r->Editeur, QStringLiteral("Seuil"));
  // Seuil begins no publisher heading: the earlier message, and no list is loaded.
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("No publisher found with this name !!")});
  EXPECT_FALSE(Screens::isLoaded<ListeHomonymes>());

  // The French edition asks in its words.
  core::Langue = QStringLiteral("1");
  dialogs.clear();
  r = ouvrir();
  chercher(r, r->Matiere, QStringLiteral("poe"));
  // hidePopup closes the drop-down this case opened before the next search on the same screen.
  r->ValRecherche->hidePopup();
  EXPECT_EQ(dialogs.messages(),
            QStringList{QString::fromUtf8("Plusieurs sujets commencent par ce nom, choisissez-en un dans la liste !!")});
  dialogs.clear();
  // Hugo begins both of his headings, so the French several-authors message follows.
  chercher(r, r->AuteurSel, QStringLiteral("Hugo"));
  r->ValRecherche->hidePopup();
  EXPECT_EQ(dialogs.messages(),
            QStringList{QString::fromUtf8("Plusieurs auteurs commencent par ce nom, choisissez-en un dans la liste !!")});
}

// A typed rejected form stands for the accepted heading its link names, only while that
// heading is there; the accepted heading reached by its own key and by a form counts once.
TEST_F(RechdocTest, TypedRejectedFormStandsForItsHeadingWhileItIsThere) {
  document({.titre = QStringLiteral("Capitale de la douleur"), .auteur = QString::fromUtf8("Éluard, Paul")});
  document({.titre = QStringLiteral("Nadja"), .auteur = QString::fromUtf8("Breton, André")});
  const long long eluard = numeroAuteur(core::Pad(QString::fromUtf8("Éluard, Paul"), 70));
  const long long breton = numeroAuteur(core::Pad(QString::fromUtf8("Breton, André"), 70));
  renvoiAuteur(QString::fromUtf8("Grindel, Eugène"), eluard);
  renvoiAuteur(QStringLiteral("Eluard, P."), eluard);
  renvoiAuteur(QStringLiteral("Surrealiste en chef"), breton);
  // Breton's heading is deleted while its rejected form stays.
  core::db().exec(QStringLiteral("DELETE FROM \"Auteur\" WHERE \"No_int_auteur\" = ?"), {breton});
  using search::SorteVedette;
  // eluard equals Éluard's key and also begins Eluard, P., which points to the same heading: one
  // number, and parRenvoi is false because the heading's own key found it. surrealiste begins only
  // a form whose heading is gone, so it finds nothing.
  const struct {
    const char* tape;
    std::vector<long long> numeros;
    bool parRenvoi;
  } cas[] = {
      {"grindel", {eluard}, true},
      {"eluard", {eluard}, false},
      {"surrealiste", {}, false},
  };
  for (const auto& c : cas) {
    // ChercherVedettesTapees returns the heading numbers the typed value stands for, and whether
    // they were reached through a rejected form.
    const search::VedettesTapees v = search::ChercherVedettesTapees(SorteVedette::Auteur, QString::fromUtf8(c.tape));
    EXPECT_EQ(v.numeros, c.numeros) << c.tape;
    EXPECT_EQ(v.parRenvoi, c.parRenvoi) << c.tape;
  }
}

TEST_F(RechdocTest, PublisherAndSeriesListsSelectNoLine) {
  const long long a = document({.titre = QStringLiteral("Alpha"), .editeur = QStringLiteral("Gallimard"),
                                .collection = QStringLiteral("Folio")});
  const long long b = document({.titre = QStringLiteral("Beta"), .editeur = QStringLiteral("Gallimard")});
  Rechdoc* r = ouvrir();
  // The value is typed the way a picked publisher line is, padded to 70.
  chercher(r, r->Editeur, core::Pad(QStringLiteral("Gallimard"), 70));
  ASSERT_TRUE(listeAffichee());
  EXPECT_EQ(listes(), (std::vector<long long>{a, b}));
  // Publisher and series lists leave no row selected, unlike the title and author lists, whose
  // first row is selected.
  EXPECT_EQ(liste()->CSVListeHomo->currentRow(), -1);
  EXPECT_EQ(liste()->TitreRecherche->text(), QStringLiteral("Search by Publisher : Gallimard"));
  liste()->Retour_Click();
  r = Screens::get<Rechdoc>();
  chercher(r, r->Collection, core::Pad(QStringLiteral("Folio"), 70));
  EXPECT_EQ(listes(), std::vector<long long>{a});
  EXPECT_EQ(liste()->CSVListeHomo->currentRow(), -1);
  EXPECT_EQ(liste()->TitreRecherche->text(), QStringLiteral("Search by Collection : Folio"));
}

// Two subjects alike in their first 50 characters are two headings.
TEST_F(RechdocTest, SubjectsMatchOnAllSeventyCharacters) {
  const QString debut(50, QLatin1Char('S'));
  document({.titre = QStringLiteral("Premier"), .matiere = debut + QStringLiteral(" un")});
  const long long b = document({.titre = QStringLiteral("Second"), .matiere = debut + QStringLiteral(" deux")});
  Rechdoc* r = ouvrir();
  // Padded to 70, the value equals b's subject only; comparing only the first 50 characters would
  // take both.
  chercher(r, r->Matiere, core::Pad(debut + QStringLiteral(" deux"), 70));
  EXPECT_EQ(listes(), (std::vector<long long>{b}));
}

// ---- Codes and numbers.

TEST_F(RechdocTest, PickedDeweyLineFindsItsEntry) {
  core::Modulbib2 = QStringLiteral("1");
  const long long a = document({.titre = QStringLiteral("Le football"), .dewey = QStringLiteral("796")});
  document({.titre = QStringLiteral("Le rugby"), .dewey = QStringLiteral("796.33")});
  Rechdoc* r = ouvrir();
  r->Dewey1->setChecked(true);
  r->Critere_Click();
  r->ValRecherche->setEditText(QStringLiteral("796"));
  r->DeroulerValRecherche();
  ASSERT_EQ(r->ValRecherche->count(), 2);
  // 796.33 also begins with 796, so two lines; each is the code, padded, followed by its label.
  EXPECT_EQ(r->ValRecherche->itemText(0), QStringLiteral("796      Sports"));
  r->ValRecherche->setCurrentIndex(0);
  // A later search that leaves other rows in the shared result changes nothing.
  int n = 0;
  core::RechercherGenres(QStringLiteral("*"), n);
  r->Valider_Click();
  EXPECT_EQ(listes(), (std::vector<long long>{a}));
  // The Dewey caption quotes the picked line whole, label included.
  EXPECT_EQ(liste()->TitreRecherche->text(), QStringLiteral("Search by dewey : 796      Sports"));
}

TEST_F(RechdocTest, AudiovisualDeweyLine) {
  const long long a = document({.titre = QStringLiteral("Concerto"), .support = QStringLiteral("D"),
                                .deweyAV = QStringLiteral("780")});
  Rechdoc* r = ouvrir();
  r->Dewey2->setChecked(true);
  r->Critere_Click();
  r->ValRecherche->setEditText(QStringLiteral("780"));
  r->DeroulerValRecherche();
  ASSERT_EQ(r->ValRecherche->count(), 1);
  // The audiovisual line shows its code with a dot, then its label.
  EXPECT_EQ(r->ValRecherche->itemText(0), QStringLiteral("780.       Musique"));
  r->ValRecherche->setCurrentIndex(0);
  r->Valider_Click();
  EXPECT_EQ(listes(), std::vector<long long>{a});
}

TEST_F(RechdocTest, ClassCodeByItsLabel) {
  const long long a = document({.titre = QStringLiteral("Roman"), .codegenre = QStringLiteral("ROM"),
                                .libelleGenre = QStringLiteral("Romans")});
  document({.titre = QStringLiteral("Roman video"), .support = QStringLiteral("V"), .codegenre = QStringLiteral("ROM"),
            .libelleGenre = QStringLiteral("Romans")});
  Rechdoc* r = ouvrir();
  r->CodeGenre->setChecked(true);
  // CodeGenre_GotFocus fills the class list; one class code exists, so the count field shows 1.
  r->CodeGenre_GotFocus();
  EXPECT_EQ(r->NbreValRech->text(), QStringLiteral(" 1"));
  r->ValRecherche->setCurrentIndex(0);
  // The books filter is set after the class is picked: the video of the same class is found but
  // filtered out, giving 1 listed of 2 found.
  r->Livre_livre->setChecked(true);
  r->Valider_Click();
  EXPECT_EQ(listes(), (std::vector<long long>{a}));
  // The list line ends with the class code.
  EXPECT_EQ(lignes(liste()->CSVListeHomo).value(0).right(3), QStringLiteral("ROM"));
  EXPECT_EQ(liste()->Etiquette1->text(), QStringLiteral(" 1 /  2"));
}

TEST_F(RechdocTest, InternalNumbers) {
  for (int i = 1; i <= 4; ++i) document({.titre = QStringLiteral("Doc %1").arg(i)});
  // Document 1 is deleted, so the number 1 names nothing.
  core::db().exec(QStringLiteral("DELETE FROM Livre WHERE No_int_livre = 1"));
  Rechdoc* r = ouvrir();
  dialogs.answer(Answer::Ok);
  // 0 raises a question, answered Ok, with no beep.
  chercher(r, r->No_Lexo, QStringLiteral("0"));
  EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("null Inside number !!"));
  EXPECT_EQ(dialogs.log.last().icon, Icon::Question);
  EXPECT_EQ(dialogs.beeps, 0);
  // A deleted document and a number above the counter find nothing.
  for (const char* v : {"1", "9"}) {
    dialogs.clear();
    chercher(r, r->No_Lexo, QString::fromUtf8(v));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("No document corresponding to this selection !!")}) << v;
  }
  EXPECT_TRUE(notices.isEmpty());
  // 3 is one document: its notice opens in the normal presentation, since ISBD is not checked.
  chercher(r, r->No_Lexo, QStringLiteral("3"));
  EXPECT_EQ(notices, QStringList{QStringLiteral("Normale 3")});

  r = ouvrir();
  // The range 1-3 lists the two remaining documents, 2 and 3, with no row selected.
  chercher(r, r->No_Lexo, QStringLiteral("1-3"));
  ASSERT_TRUE(listeAffichee());
  EXPECT_EQ(listes(), (std::vector<long long>{2, 3}));
  EXPECT_EQ(liste()->Etiquette1->text(), QStringLiteral(" 2 /  2"));
  EXPECT_EQ(liste()->CSVListeHomo->currentRow(), -1);
  liste()->Retour_Click();
  r = Screens::get<Rechdoc>();
  ASSERT_TRUE(r && r->isVisible());
  // A reversed range still opens the list, empty.
  chercher(r, r->No_Lexo, QStringLiteral("3-1"));
  EXPECT_TRUE(listeAffichee());
  EXPECT_EQ(liste()->CSVListeHomo->count(), 0);
}

TEST_F(RechdocTest, RestrictedRunHasNoInternalNumber) {
  shell::EtatMotPasse = QStringLiteral("N");
  // EtatMotPasse N leaves the internal-number criterion disabled on opening.
  EXPECT_FALSE(ouvrir()->No_Lexo->isEnabled());
}

// The search fills a typed code as the editor stored it: digits padded, a longer code or a
// name kept whole, so each stored code is found.
TEST_F(RechdocTest, BarCodeFilledAsTheEditorStoresIt) {
  // Nbzeraut 6 sets the width digits are padded to.
  core::Nbzeraut = QStringLiteral("6");
  // Leaving the field fills the value: 123, trimmed, is padded to 000123, while eight digits
  // (longer than six) and a code with letters stay as typed.
  struct Cas {
    const char *saisi, *attendu;
  } cas[] = {
      {" 123", "000123"},
      {"12345678", "12345678"},
      {"AB12", "AB12"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.saisi);
    notices.clear();
    const long long no = document({.titre = QStringLiteral("Code"), .codbarre = QString::fromUtf8(c.attendu)});
    Rechdoc* r = ouvrir();
    r->Numero->setChecked(true);
    r->Critere_Click();
    r->ValRecherche->setEditText(QString::fromUtf8(c.saisi));
    r->ValRecherche_LostFocus();
    EXPECT_EQ(r->ValRecherche->currentText(), QString::fromUtf8(c.attendu));
    r->Valider_Click();
    // The stored code, found once, opens its notice in the normal presentation.
    EXPECT_EQ(notices, QStringList{QStringLiteral("Normale %1").arg(no)});
    EXPECT_EQ(search::NbLivresTrouves, 1);
  }
}

// Only a place whose code is the typed code counts, whatever an earlier search found.
TEST_F(RechdocTest, PlaceMustMatchItsCodeExactly) {
  const long long a = document({.titre = QStringLiteral("Rangé"), .lieu = QStringLiteral("SALLE A")});
  Rechdoc* r = ouvrir();
  r->Ch_localisation->setChecked(true);
  r->Ch_localisation_Click();
  // Choosing the criterion fills the place list with the one stored place.
  EXPECT_EQ(r->ValRecherche->count(), 1);
  chercher(r, r->Ch_localisation, QStringLiteral("SALLE A"));
  EXPECT_EQ(listes(), (std::vector<long long>{a}));
  r = ouvrir();
  // Lower case does not match: the code is compared as stored, and the place found before does not
  // carry over.
  chercher(r, r->Ch_localisation, QStringLiteral("salle a"));
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("No document corresponding to this selection !!")});
}

TEST_F(RechdocTest, UserMediumFilterComesBackWithTheScreen) {
  // A user medium K is added, and nb_support is written as 1, before the screen opens.
  core::db().exec(QStringLiteral("INSERT INTO Support (codesupport, Libelle) VALUES ('K', 'Kamishibai')"));
  core::EcrireParametre(QStringLiteral("nb_support"), 1);
  const long long k = document({.titre = QStringLiteral("Histoires en images"), .support = QStringLiteral("K")});
  document({.titre = QStringLiteral("Histoires en livre")});
  Rechdoc* r = ouvrir();
  // Every fixed medium option is unchecked, so the user medium list decides.
  for (QRadioButton* o : {r->Toutsupport, r->Livre_livre, r->disque, r->Video, r->CDRom}) cataloguing::Decocher(o);
  r->Support_DropDown();
  r->Support->setCurrentIndex(0);
  r->Support_LostFocus();
  chercher(r, r->Titre, QStringLiteral("histoires"));
  EXPECT_EQ(core::FiltreSupport, 5);
  EXPECT_EQ(core::CodeSupportFiltre, QStringLiteral("K"));
  EXPECT_EQ(listes(), std::vector<long long>{k});
  liste()->Retour_Click();
  r = ouvrir();
  // Reopened, the screen shows K again with all-media unchecked, and the next search applies the
  // same filter.
  EXPECT_EQ(r->Support->currentText(), QStringLiteral("K Kamishibai"));
  EXPECT_FALSE(r->Toutsupport->isChecked());
  chercher(r, r->Titre, QStringLiteral("histoires"));
  EXPECT_EQ(core::CodeSupportFiltre, QStringLiteral("K"));
  EXPECT_EQ(listes(), std::vector<long long>{k});
}

// ---- The list screen.

TEST_F(RechdocTest, NoticeFromTheListAndBackToTheSearch) {
  for (const char* t : {"Cas un", "Cas deux", "Cas trois"}) document({.titre = QString::fromUtf8(t)});
  Rechdoc* r = ouvrir();
  chercher(r, r->Titre, QStringLiteral("cas"));
  ListeHomonymes* l = liste();
  // Row 2 is the third line. PositionListe counts from 1, giving 3, and ListeNoLivres is read at
  // that position.
  l->CSVListeHomo->setCurrentRow(2);
  l->Valider2_Click();
  EXPECT_EQ(search::PositionListe, 3);
  EXPECT_EQ(core::NoLivreCourant, core::Val(search::ListeNoLivres[3]));
  EXPECT_EQ(cataloguing::ContexteChoix, 0);
  // Opening a notice hides the list and opens exactly one notice.
  EXPECT_FALSE(l->isVisible());
  EXPECT_EQ(notices.size(), 1);
  // Nothing selected, nothing opened.
  l->SelectionnerLigne(0);
  l->Valider2_Click();
  EXPECT_EQ(notices.size(), 1);
  l->Retour_Click();
  EXPECT_TRUE(Screens::get<Rechdoc>()->isVisible());
}

TEST_F(RechdocTest, ExportOfTheListComesBackToIt) {
  for (const char* t : {"Cas un", "Cas deux"}) document({.titre = QString::fromUtf8(t)});
  search::DemandeExport demande;
  // AfficherExport is replaced so the click hands its request to this capture instead; it is
  // emptied again after the click.
  search::AfficherExport = [&demande](const search::DemandeExport& d) { demande = d; };
  Rechdoc* r = ouvrir();
  chercher(r, r->Titre, QStringLiteral("cas"));
  ListeHomonymes* l = liste();
  ASSERT_TRUE(l->Exportdata->isEnabled());
  l->Exportdata_Click();
  search::AfficherExport = {};
  EXPECT_FALSE(l->isVisible());
  EXPECT_EQ(demande.portee, search::DemandeExport::Portee::Liste);
  ASSERT_TRUE(demande.retour);
  // The request's retour brings the hidden list back.
  demande.retour();
  EXPECT_TRUE(listeAffichee());
}

TEST_F(RechdocTest, MoreThan200RowsAskFirst) {
  {
    // 201 documents are written in one transaction, their titles all beginning Serie.
    platform::db::Transaction t(core::db());
    for (int i = 0; i < 201; ++i) document({.titre = QStringLiteral("Serie %1").arg(i)});
    t.commit();
  }
  Rechdoc* r = ouvrir();
  // Cancel on the 201 question: no list is loaded.
  dialogs.answer(Answer::Cancel);
  chercher(r, r->Titre, QStringLiteral("serie"));
  EXPECT_EQ(dialogs.messages(),
            QStringList{QStringLiteral("Before selection,  201 documents found !! Continue ?")});
  EXPECT_FALSE(Screens::isLoaded<ListeHomonymes>());
  dialogs.answer(Answer::Ok);
  // With Ok, all 201 are listed.
  chercher(r, r->Titre, QStringLiteral("serie"));
  EXPECT_EQ(search::NbLivresTrouves, 201);
  EXPECT_EQ(liste()->Etiquette1->text(), QStringLiteral(" 201 /  201"));
}

}  // namespace

namespace {

// The list holds 5,000 documents: past that it stops, says so, and counts what was found.
TEST_F(RechdocTest, ListStopsAtItsCapacity) {
  {
    // 5001 documents and their title entries are written straight in, all books by author X with
    // blank class and Dewey.
    platform::db::Transaction t(core::db());
    for (int i = 1; i <= 5001; ++i) {
      core::db().exec(QStringLiteral("INSERT INTO Livre (No_int_livre, titre, Auteur1, support, Section, codegenre, "
                                     "Dewey) VALUES (?, ?, 'X', 'L', 'A', '   ', '         ')"),
                      {i, QStringLiteral("Titre %1").arg(i)});
      core::db().exec(QStringLiteral("INSERT INTO cllti (titre, auteur, codetit, NoStit, Adrliv) VALUES (?, 'X', ' ', '0', ?)"),
                      {core::CalculerComp(QStringLiteral("Titre %1").arg(i), 60, 1), i});
    }
    core::EcrireParametre(QStringLiteral("live"), 5001);
    t.commit();
  }
  const QString plein = QStringLiteral("List limited to the first 5000 lines: there are more.");
  Rechdoc* r = ouvrir();
  // The range covers all 5001. The list keeps the first 5000, shows the capacity message once, and
  // the label gives 5000 listed of 5001 found.
  chercher(r, r->No_Lexo, QStringLiteral("1-5001"));
  EXPECT_EQ(dialogs.messages(), QStringList{plein});
  EXPECT_EQ(search::NbLivresTrouves, 5000);
  EXPECT_EQ(liste()->CSVListeHomo->count(), 5000);
  EXPECT_EQ(liste()->Etiquette1->text(), QStringLiteral(" 5000 /  5001"));
  // ListeNoLivres counts from 1, so slot 5000 holds the last listed document, number 5000.
  EXPECT_EQ(search::ListeNoLivres[5000], QStringLiteral("5000"));

  // A multi-criteria line is combined whole before the list stops.
  dialogs.clear();
  liste()->MenuGeneral_Click();
  auto* e = Screens::show<search::RechercheDocumentaire>();
  e->Choix[1]->setCurrentText(QStringLiteral("Title"));
  e->Liaison[1]->setCurrentText(QStringLiteral("Or"));
  e->Choix[2]->setCurrentText(QStringLiteral("Title"));
  e->Valeur[2]->setEditText(QStringLiteral("titre 1"));
  dialogs.answer(Answer::Ok);
  e->Valider_Click();
  EXPECT_EQ(dialogs.messages(),
            (QStringList{QStringLiteral("Before selection,  5001 Found documents !! Continue ?"), plein}));
  EXPECT_EQ(search::NbLivresTrouves, 5000);
  EXPECT_EQ(liste()->Etiquette1->text(), QStringLiteral(" 5000 /  5001"));
}

// A link row whose document is gone is skipped.
TEST_F(RechdocTest, LinkToAMissingDocumentIsSkipped) {
  document({.titre = QStringLiteral("Un"), .editeur = QStringLiteral("Gallimard")});
  const long long b = document({.titre = QStringLiteral("Deux"), .editeur = QStringLiteral("Gallimard")});
  // Document 1 is deleted while its publisher link stays.
  core::db().exec(QStringLiteral("DELETE FROM Livre WHERE No_int_livre = 1"));
  Rechdoc* r = ouvrir();
  chercher(r, r->Editeur, core::Pad(QStringLiteral("Gallimard"), 70));
  EXPECT_EQ(listes(), std::vector<long long>{b});
  // 1 listed of 2 links found.
  EXPECT_EQ(liste()->Etiquette1->text(), QStringLiteral(" 1 /  2"));
}

}  // namespace

namespace {

// The messages of the criteria that find nothing, in the French edition.
TEST_F(RechdocTest, NotFoundMessagesInFrench) {
  core::Langue = QStringLiteral("1");
  document({.titre = QStringLiteral("Un"), .codbarre = QStringLiteral("111")});
  document({.titre = QStringLiteral("Deux"), .codbarre = QStringLiteral("111")});
  // Each criterion's French not-found message with its beep count; 111 is the bar code of two
  // documents, which gives its own message with no beep.
  struct Cas {
    QRadioButton* Rechdoc::*critere;
    const char *valeur, *message;
    int beeps;
  } cas[] = {
      {&Rechdoc::Titre, "Trois", "Titre d'ouvrage: Trois non trouvé !!", 1},
      {&Rechdoc::AuteurSel, "Personne", "Pas d'auteur trouvé à ce nom !!", 1},
      {&Rechdoc::Editeur, "Personne", "Pas d'éditeur trouvé à ce nom !!", 1},
      {&Rechdoc::Collection, "Personne", "Pas de collection trouvée à ce nom !!", 1},
      {&Rechdoc::Matiere, "Personne", "Pas de sujet trouvé à ce nom !!", 1},
      {&Rechdoc::CodeGenre, "Personne", "Aucun document correspondant à la sélection !!", 1},
      {&Rechdoc::Dewey1, "796", "Aucun document correspondant à la sélection !!", 1},
      {&Rechdoc::Numero, "222", "Aucun document correspondant à la sélection !!", 1},
      {&Rechdoc::Numero, "111", "Plusieurs documents correspondant à ce numéro d'identification !!", 0},
      {&Rechdoc::No_Lexo, "7", "Aucun document correspondant à la sélection !!", 1},
      {&Rechdoc::Ch_localisation, "NULLE PART", "Aucun document correspondant à la sélection !!", 1},
  };
  for (const auto& c : cas) {
    dialogs.clear();
    Rechdoc* r = ouvrir();
    chercher(r, r->*c.critere, QString::fromUtf8(c.valeur));
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.message)}) << c.message;
    EXPECT_EQ(dialogs.beeps, c.beeps) << c.message;
    // Every message box carries core::TitreMessages as its title.
    EXPECT_EQ(dialogs.log.last().title, core::TitreMessages);
    EXPECT_FALSE(listeAffichee());
    EXPECT_TRUE(notices.isEmpty());
  }
}

}  // namespace
