// The document lists by heading, title and owner, on the recording printer and the preview.

#include "print_fixture.h"

#include <QTextDocument>

#include "core/list_openers.h"
#include "platform/rtf/rtf.h"
#include "core/dewey.h"
#include "core/role_codes.h"
#include "printing/heading_lists.h"

namespace printtest {
namespace {

using namespace printing;

// Takes the list by value and drops every line equal to the given text, so a trace can be compared
// without its blank spacer lines while the caller's list stays as it was.
QStringList sans(QStringList t, const QString& texte) {
  t.removeAll(texte);
  return t;
}

// Adds the bool from startsWith, 0 or 1, for each line, so a prefix such as "L  A   Titre" counts
// document lines only.
int compter(const QStringList& t, const QString& debut) {
  int n = 0;
  for (const QString& l : t) n += l.startsWith(debut);
  return n;
}

// Alpha and Beta carry no author and come out under Dupont, Jean in the expected trace. The
// see-reference from Dupond gets no heading of its own, and headings follow author order.
TEST_F(PrintTest, AuthorListGroupsAcceptedAuthorsWithTheirDocuments) {
  document({.titre = QStringLiteral("Beta"), .codbarre = QStringLiteral("11")});
  document({.titre = QStringLiteral("Alpha")});
  const long long martin = document({.titre = QStringLiteral("Gamma"), .auteur = QStringLiteral("Martin, Paul")});
  document({.titre = QStringLiteral("Delta"), .auteur = QStringLiteral("A")});
  // The reference is keyed on Dupont's author number, looked up with the name padded to 70
  // characters.
  renvoiAuteur(QStringLiteral("Dupond"), numeroAuteur(core::Pad(QStringLiteral("Dupont, Jean"), 70)));
  (void)martin;
  // This is the role label for code "A", repeated after every author heading.
  const QString role = core::LibelleFonctionAuteur(QStringLiteral("A"));

  // Empty bounds take the whole file.
  ImprimerListeAuteurs({}, {});
  EXPECT_EQ(trace(*papier), (QStringList{"List by author", "Printed the 03/14/26     Page  1",
                                         "Anonymous Author     (" + role + ")", "   L  A   Delta", "   ",
                                         "Dupont, Jean     (" + role + ")", "   L  A   Alpha", "   ",
                                         "   L  A   Beta    (Ident. 11)", "   ",
                                         "Martin, Paul     (" + role + ")", "   L  A   Gamma", "   ", "<end>"}));
  // Headings bold at size + 2, documents in the list font.
  EXPECT_TRUE(papier->log[2].bold);
  // A heading at 12 against the list font at 10 shows the size + 2 rule: 10 + 2 = 12.
  EXPECT_DOUBLE_EQ(papier->log[2].size, 12);
  EXPECT_FALSE(papier->log[3].bold);
  // Each heading and each document counts three lines: three headings and four documents give 9 +
  // 12 = 21.
  EXPECT_EQ(LignesPage, 3 * 3 + 4 * 3);
}

// The run goes to the preview in French, and the print dialog must hide while it shows.
TEST_F(PrintTest, AuthorListOnThePreviewInFrenchWithItsPositions) {
  document({.titre = QStringLiteral("Alpha"), .auteur = QStringLiteral("Dupont, Jean")});
  francais(true);
  // versEcran switches the output to the preview surface, which ecran() then returns.
  versEcran();
  dialogue()->show();
  ImprimerListeAuteurs({}, {});
  EXPECT_FALSE(dialogue()->isVisible());
  const auto s = ecran();
  const QString role = core::LibelleFonctionAuteur(QStringLiteral("A"));
  struct Ligne {
    QString texte;
    double y, taille;
    bool gras;
  };
  const Ligne attendu[] = {
      {QStringLiteral("Liste par auteur"), 0, 14, true},
      {QStringLiteral("Imprimé le 14/03/26     Page  1"), 280, 10, false},
      {QStringLiteral("Dupont, Jean     (") + role + QLatin1Char(')'), 720, 12, true},  // after an empty line
      {QStringLiteral("   L  A   Alpha"), 1200, 10, false},  // the empty line still in the heading's font
      {QStringLiteral("   "), 1400, 10, false},
  };
  // The preview's first logged operation is a clear. The page itself holds only the five drawn
  // lines.
  ASSERT_EQ(s->log.first().kind, Operation::Kind::Cls);  // the preview is cleared first
  ASSERT_EQ(s->pages.size(), 1);
  const QVector<Operation>& page = s->pages[0];
  ASSERT_EQ(page.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(page[i].text, attendu[i].texte);
    EXPECT_DOUBLE_EQ(page[i].y, attendu[i].y) << i;
    EXPECT_DOUBLE_EQ(page[i].size, attendu[i].taille) << i;
    EXPECT_EQ(page[i].bold, attendu[i].gras) << i;
    // Only the heading, document and spacer lines have their x checked. The title and print line
    // are not checked for x.
    if (i >= 2) {
      EXPECT_DOUBLE_EQ(page[i].x, 0) << i;
    }
  }
  // With the preview chosen, nothing reaches the paper printer.
  EXPECT_TRUE(papier->log.isEmpty());
}

TEST_F(PrintTest, AFilteredOutAuthorKeepsItsHeadingAndTheChecksComeBeforeHeadings) {
  for (int i = 1; i <= 7; ++i) document({.titre = QStringLiteral("Livre %1").arg(i), .auteur = QStringLiteral("Alain")});
  document({.titre = QStringLiteral("Disque"), .auteur = QStringLiteral("Berlioz"), .support = QStringLiteral("D")});
  document({.titre = QStringLiteral("Essai"), .auteur = QStringLiteral("Camus")});
  // A filter value of 1 leaves Berlioz's disc out while his heading still prints.
  core::FiltreSupport = 1;
  versEcran();
  // The pause is answered No, which ends the run before Camus's heading.
  dialogs.answer(Answer::No);
  ImprimerListeAuteurs({}, {});
  // Alain's heading and 7 documents count 24, Berlioz's heading 3 with nothing under it:
  // the check before Camus's heading asks, with its own capital.
  ASSERT_EQ(dialogs.messages(), QStringList{"Do You want to continue the list ?"});
  // The No unloads the preview and brings the dialog back.
  EXPECT_FALSE(Screens::isLoaded<printing::Lexoj31A>());
  EXPECT_TRUE(dialogue()->isVisible());
}

TEST_F(PrintTest, PreviewPausesAfterEightDocumentsAndYesStartsACleanScreenPage) {
  // Zero-padded numbers sort 01 to 10 in creation order, so the first eight are known.
  for (int i = 1; i <= 10; ++i) document({.titre = QStringLiteral("Titre %1").arg(i, 2, 10, QLatin1Char('0'))});
  versEcran();
  // Yes continues the list on a cleared screen.
  dialogs.answer(Answer::Yes);
  ImprimerListeTitres({}, {});
  EXPECT_EQ(dialogs.messages(), QStringList{"Do you want to continue the list ?"});
  const QStringList t = trace(*ecran());
  // The last clear is the one from the pause. ASSERT_GT rules out the clear that opens the
  // preview, at index 0.
  const int cls = int(t.lastIndexOf(QStringLiteral("<cls>")));
  ASSERT_GT(cls, 0);
  EXPECT_EQ(compter(t.mid(0, cls), QStringLiteral("L  A   Titre")), 8);
  EXPECT_EQ(compter(t.mid(cls), QStringLiteral("L  A   Titre")), 2);
  EXPECT_EQ(compter(t.mid(cls), QStringLiteral("Printed")), 0);  // no header after a pause
  // Clearing for the pause reuses the page rather than adding one.
  EXPECT_EQ(ecran()->pages.size(), 1);
}

TEST_F(PrintTest, NoToThePauseEndsTheRunAndUnloadsThePreview) {
  for (int i = 1; i <= 10; ++i) document({.titre = QStringLiteral("Titre %1").arg(i, 2, 10, QLatin1Char('0'))});
  versEcran();
  const auto apercu = ecran();
  dialogs.answer(Answer::No);
  ImprimerListeTitres({}, {});
  EXPECT_EQ(compter(trace(*apercu), QStringLiteral("L  A   Titre")), 8);
  EXPECT_FALSE(Screens::isLoaded<printing::Lexoj31A>());
  EXPECT_TRUE(dialogue()->isVisible());
}

// With 45 titles the first page, under the title and print line, holds 20, and the later pages
// hold 21: 20 + 21 + 4 = 45.
TEST_F(PrintTest, PaperPagesHoldTwentyThenTwentyOneDocuments) {
  for (int i = 1; i <= 45; ++i) document({.titre = QStringLiteral("Titre %1").arg(i, 2, 10, QLatin1Char('0'))});
  ImprimerListeTitres({}, {});
  const QStringList t = trace(*papier);
  QList<int> parPage{0};
  for (const QString& l : t) {
    if (l == QLatin1String("<page>")) parPage << 0;
    else if (l.startsWith(QLatin1String("L  A   Titre"))) ++parPage.last();
  }
  EXPECT_EQ(parPage, (QList<int>{20, 21, 4}));
  EXPECT_EQ(compter(t, QStringLiteral("Printed the 03/14/26     Page  3")), 1);
  EXPECT_EQ(papier->pages.size(), 3);  // the counted lines break pages before the paper's bottom does
  // The gauge steps once per document, up to 45.
  EXPECT_EQ(dialogue()->Gauge1->value(), 45);
}

TEST_F(PrintTest, TitleListShowsSubTitlesAndOtherTitlesAndPassesOverWhatIsGone) {
  const long long doc = document({.titre = QStringLiteral("Principal"), .stitre1 = QStringLiteral("Second titre")});
  {
    using namespace core;
    // The other title and both index rows are written in one transaction and committed together.
    platform::db::Transaction t(db());
    IndiceTravail = doc;
    TitreCourant = QStringLiteral("Autre oeuvre");
    AuteurCourant = QStringLiteral("Durand, Marc");
    CodauteurCourant = QStringLiteral("A");
    // CreerAutreTitre works on the document in IndiceTravail with the current title and author
    // fields.
    const long long autre = CreerAutreTitre();
    // The comparison keys are built at 60 characters for the title and 20 for the author, as the
    // index expects.
    TitreCompCourant = CalculerComp(QStringLiteral("Autre oeuvre"), 60, 1);
    AuteurCompCourant = CalculerComp(QStringLiteral("Durand, Marc"), 20, 0);
    CodetitCourant = QStringLiteral("A");
    NoStitCourant = QStringLiteral("0");
    NoAutreTitre = autre;
    AjouterIndexTitre(doc);
    // An other title deleted since, and a document gone with its index row left behind.
    TitreCompCourant = CalculerComp(QStringLiteral("Disparu"), 60, 1);
    // This index row points 100 numbers past the created other title, so it refers to one that
    // does not exist.
    NoAutreTitre = autre + 100;
    AjouterIndexTitre(doc);
    t.commit();
  }
  const long long parti = document({.titre = QStringLiteral("Oublie")});
  // Deleting the Livre row leaves that document's title index row behind.
  core::db().exec(QStringLiteral("DELETE FROM Livre WHERE No_int_livre = ?"), {parti});
  // An authority list is used so that the trace starts directly with the entries.
  dialogue()->Liste_autorite->setChecked(true);  // not a standard list: no header
  ImprimerListeTitres({}, {});
  // Disparu and Oublie are passed over. The subtitle files as its own entry under the document's
  // author.
  EXPECT_EQ(sans(trace(*papier), QStringLiteral("   ")),
            (QStringList{"L  A   Autre oeuvre   By Durand, Marc", "L  A   Principal   By Dupont, Jean",
                         "L  A   Second titre   By Dupont, Jean", "<end>"}));
}

// A title that opens with a quotation mark files by its first word, its article dropped: under
// B, not after Z.
TEST_F(PrintTest, TitleListFilesATitleOpeningWithAMarkByItsFirstWord) {
  document({.titre = QStringLiteral("Zadig")});
  document({.titre = QString::fromUtf8("« Les brumes du matin »")});
  document({.titre = QStringLiteral("Azur")});
  dialogue()->Liste_autorite->setChecked(true);
  // The authority list is used here too, so only the filed entries are compared.
  ImprimerListeTitres({}, {});
  EXPECT_EQ(sans(trace(*papier), QStringLiteral("   ")),
            (QStringList{"L  A   Azur   By Dupont, Jean", QString::fromUtf8("L  A   « Les brumes du matin »   By Dupont, Jean"),
                         "L  A   Zadig   By Dupont, Jean", "<end>"}));
}

// Two runs go to one preview, with the dialog left shown.
TEST_F(PrintTest, TitleListOnThePreviewLeavesTheDialogAndAddsToThePreview) {
  document({.titre = QStringLiteral("Unique")});
  versEcran();
  dialogue()->show();
  ImprimerListeTitres({}, {});
  ImprimerListeTitres({}, {});
  EXPECT_TRUE(dialogue()->isVisible());
  EXPECT_EQ(compter(trace(*ecran()), QStringLiteral("L  A   Unique")), 2);
  // No clear at all: the second run adds to what the first drew.
  EXPECT_EQ(compter(trace(*ecran()), QStringLiteral("<cls>")), 0);
}

TEST_F(PrintTest, HeadingListsDifferInHeadingsAndDetailPieces) {
  const long long a = document({.titre = QStringLiteral("Le Vent"), .auteur = QStringLiteral("Simon, Claude"),
                                .matiere = QStringLiteral("Roman"), .editeur = QStringLiteral("Minuit"),
                                .collection = QStringLiteral("Double"), .codegenre = QStringLiteral("R"),
                                .libelleGenre = QStringLiteral("Romans"), .dewey = QStringLiteral("843.914"),
                                .codbarre = QStringLiteral("77")});
  // champs writes the Collection, editeur and Dewey key fields onto the document's row, where the
  // list routines read them.
  champs(a, {{"Collection", QStringLiteral("Double")},
             {"editeur", QStringLiteral("Minuit")},
             {"Dewey", core::CalculerCleDewey(QStringLiteral("843.914"))}});
  francais(true);
  // In French the author is introduced by "de".
  const QString ligneDoc = QStringLiteral("   L  A   Le Vent   de Simon, Claude    (Ident. 77)");
  // Each routine is paired with its heading and its detail line. The detail names every piece
  // except the one the list is keyed by.
  const struct {
    void (*routine)(const QString&, const QString&);
    QString entete, detail;
  } cas[] = {
      {ImprimerListeCollections, "Double", "   EDITEUR : Minuit   CLT : R   DEWEY : 843.914    "},
      {ImprimerListeEditeurs, "Minuit", "   COLLECTION : Double   CLT : R   DEWEY : 843.914    "},
      {ImprimerListeClassements, "R     Romans", "   COLLECTION : Double   EDITEUR : Minuit   DEWEY : 843.914    "},
      {ImprimerListeDeweyLivre, "843.914" + core::Space(9) + "Sports", "   COLLECTION : Double   EDITEUR : Minuit   CLASSEMENT : R"},
  };
  for (const auto& c : cas) {
    // Paper and counters are reset before each routine, so every trace starts with a page 1
    // header. The six lines are two header lines, heading, document, detail and end.
    papier->clear();
    NoPage = LignesPage = 0;
    c.routine({}, {});
    const QStringList t = trace(*papier);
    ASSERT_EQ(t.size(), 6) << t.join('|').toStdString();
    EXPECT_EQ(t[2], c.entete);
    EXPECT_EQ(t[3], ligneDoc);
    EXPECT_EQ(t[4], c.detail);
  }
  papier->clear();
  NoPage = 0;
  // The subject list prints no author on the document line and no detail line.
  ImprimerListeMatieres({}, {});
  EXPECT_EQ(trace(*papier).mid(2, 2), (QStringList{"Roman", "   L  A   Le Vent    (Ident. 77)"}));
}

TEST_F(PrintTest, NothingBetweenTheBoundsGivesTheListsMessage) {
  document({.titre = QStringLiteral("Alpha")});
  francais(true);
  // The bounds X to Y select no author, so the list gives its not-found message with a critical
  // icon and one beep, and prints nothing.
  ImprimerListeAuteurs(QStringLiteral("X"), QStringLiteral("Y"));
  ImprimerListeProprietaires({}, {});  // no owner rows: silent
  EXPECT_EQ(dialogs.messages(), QStringList{"Pas d'auteurs trouvés !"});
  EXPECT_EQ(dialogs.log[1].icon, platform::ui::Icon::Critical);
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_TRUE(papier->log.isEmpty());
}

TEST_F(PrintTest, OpenersKeyBoundsAsTheStoredKeysAre) {
  document({.titre = QStringLiteral("Un"), .codegenre = QStringLiteral("1"), .dewey = QStringLiteral("843.9")});
  document({.titre = QStringLiteral("Deux"), .codegenre = QStringLiteral("12"), .dewey = QStringLiteral("944")});
  document({.titre = QStringLiteral("Trois"), .auteur = QStringLiteral("Martin"), .codegenre = QStringLiteral("B")});
  int n = 0;
  // A Dewey bound typed with its point finds the stored key; class codes keep their digits.
  EXPECT_EQ(core::OuvrirListeDeweyLivre(QStringLiteral("843.9"), QStringLiteral("843.9"), n), 1);
  // A lower bound of 800 with no upper bound finds both 843.9 and 944.
  EXPECT_EQ(core::OuvrirListeDeweyLivre(QStringLiteral("800"), {}, n), 2);
  // A bound of 1 to 1 matches code 1 but not 12. Widening the upper bound to 12 takes both.
  EXPECT_EQ(core::OuvrirListeGenres(QStringLiteral("1"), QStringLiteral("1"), n), 1);
  EXPECT_EQ(core::OuvrirListeGenres(QStringLiteral("1"), QStringLiteral("12"), n), 2);
  // With no bounds, all three class codes are counted.
  EXPECT_EQ(core::OuvrirListeGenres({}, {}, n), 3);
  // Only a lower bound: up to "ZZZZ"; both ends are included.
  EXPECT_EQ(core::OuvrirListeAuteurs(QStringLiteral("MARTIN"), {}, n), 1);
  // DEUX to TROIS takes Deux and Trois, both ends included, and not Un, which sorts after TROIS.
  EXPECT_EQ(core::OuvrirListeTitres(QStringLiteral("DEUX"), QStringLiteral("TROIS"), n), 2);
}

TEST_F(PrintTest, OwnerListOrdersByAuthorThenTitle) {
  const long long b = document({.titre = QStringLiteral("Beta"), .auteur = QStringLiteral("Zola")});
  const long long a = document({.titre = QStringLiteral("Alpha"), .auteur = QStringLiteral("Balzac")});
  // The owner links are created Zola first, so the ordering cannot come from creation order.
  for (long long no : {b, a}) {
    champs(no, {{"Don", QStringLiteral("D")}});
    core::IndiceTravail = no;
    core::OrigineCourante = QStringLiteral("D");
    // The link keys are padded comparison strings of 20 characters for the author and 30 for the
    // title.
    core::AuteurCourant = core::CalculerComp(no == a ? QStringLiteral("Balzac") : QStringLiteral("Zola"), 20, 0);
    core::TitreCourant = core::CalculerComp(no == a ? QStringLiteral("Alpha") : QStringLiteral("Beta"), 30, 1);
    core::CreerLienOrigine();
  }
  dialogue()->Debut_lst->setText(QStringLiteral("D"));
  dialogue()->Fin_lst->setText(QStringLiteral("D"));
  ImprimerListeProprietaires(QStringLiteral("D"), QStringLiteral("D"));
  // mid(2) skips the title and print line and compares only the owner entries.
  EXPECT_EQ(sans(trace(*papier), QStringLiteral("   ")).mid(2),
            (QStringList{"D / L  A   Alpha   By Balzac", "D / L  A   Beta   By Zola", "<end>"}));
  EXPECT_EQ(textes(*papier)[0], QStringLiteral("List by owner From D To D"));
}

TEST_F(PrintTest, AFreeTextsLinesCountTowardsThePause) {
  const long long premier = document({.titre = QStringLiteral("Avec texte")});
  document({.titre = QStringLiteral("Suivant")});
  QStringList paragraphes;
  for (int i = 1; i <= 30; ++i) paragraphes << QStringLiteral("Ligne %1").arg(i);
  QTextDocument texte;
  texte.setPlainText(paragraphes.join(QLatin1Char('\n')));
  // The free text is looked for in LX plus the six-digit zero-padded document number, for example
  // number 1 gives LX000001.RTF.
  QFile f(dataPath(QStringLiteral("LX%1.RTF").arg(premier, 6, 10, QLatin1Char('0'))));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(platform::rtf::toRtf(texte));
  f.close();
  versEcran();
  // TxtLibre prints each document's free text under it, and every text line counts towards the
  // pause.
  dialogue()->TxtLibre->setChecked(true);
  dialogs.answer(Answer::No);
  ImprimerListeTitres({}, {});
  // 3 + 30 lines: the check before the second document asks, in the middle of a short list.
  EXPECT_EQ(dialogs.messages(), QStringList{"Do you want to continue the list ?"});
}

TEST_F(PrintTest, LabelsGetNoHeadingsAndNoPageHeaders) {
  document({.titre = QStringLiteral("Alpha")});
  dialogue()->Etiquettes->setChecked(true);
  ImprimerListeAuteurs({}, {});
  // Six lines are counted: three for the heading and three for the document.
  EXPECT_EQ(LignesPage, 6);  // the heading and the document are counted all the same
  ImprimerListeTitres({}, {});
  // A card from each run, each run ended; no heading and no page header among them.
  const QStringList t = trace(*papier);
  EXPECT_EQ(t.count(QStringLiteral("<end>")), 2);
  // On a label the title comes first, then the author with the forename before the surname.
  EXPECT_EQ(t.count(QStringLiteral("Alpha / Jean Dupont")), 2);
  for (const QString& l : t)
    EXPECT_FALSE(l.startsWith(QStringLiteral("Dupont")) || l.startsWith(QStringLiteral("Printed"))) << l.toStdString();
}

}  // namespace
}  // namespace printtest
