// The authority lists: heading lines, see-reference lines, page checks in each list's own
// order, and the not-found messages, on the recording printer and the preview.

#include "print_fixture.h"

#include "core/role_codes.h"
#include "printing/authority_lists.h"

namespace printtest {
namespace {

using namespace printing;

// Helpers insert authority rows and link rows straight into the tables. Each new heading takes the
// next number after 1000 from numero, so numbers are distinct within a test, and the number is
// returned so that links can point at the heading.
class AutoriteTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    dialogue()->Liste_autorite->setChecked(true);  // as OK calls them: not a standard list
  }
  long long auteur(const QString& nom, const QString& role, const QString& code) {
    const long long no = ++numero;
    // The name is stored padded to 70 and alongside the comparison key CalculerComp makes of it.
    // The role goes in Codauteur and the authority code in CodeAR, where the expectations show "R"
    // rows print only as see-references.
    core::AjouterLigne(QStringLiteral("Auteur"), {{"No_int_auteur", no},
                                                 {"auteur", core::Pad(nom, 70)},
                                                 {"auteurcomp", core::CalculerComp(nom, 20, 0)},
                                                 {"Codauteur", role},
                                                 {"CodeAR", code}});
    return no;
  }
  long long matiere(const QString& vedette, const QString& code) {
    const long long no = ++numero;
    core::AjouterLigne(QStringLiteral("Matière"), {{"No_int_mat", no},
                                                  {"vedette", core::Pad(vedette, 70)},
                                                  {"MATCOMP", core::CalculerComp(vedette, 20, 0)},
                                                  {"CodeMR", code}});
    return no;
  }
  void editeur(const QString& nom) {
    core::AjouterLigne(QStringLiteral("Editeur"), {{"No_int_editeur", ++numero},
                                                  {"editeur", core::Pad(nom, 70)},
                                                  {"editeurcomp", core::CalculerComp(nom, 20, 0)}});
  }
  void collection(const QString& nom) {
    core::AjouterLigne(QStringLiteral("Collection"), {{"No_int_collec", ++numero},
                                                     {"Collection", core::Pad(nom, 70)},
                                                     {"collec_comp", core::CalculerComp(nom, 20, 0)}});
  }
  static void lienAuteur(long long forme, long long vers) {
    // forme is the referring heading and vers the heading it sends to. These helpers are static
    // because link rows take no number from the counter.
    core::AjouterLigne(QStringLiteral("cllar"), {{"no_auteur_Renvoi", forme}, {"no_auteur_destination", vers}});
  }
  static void lienMatiere(long long forme, long long vers) {
    core::AjouterLigne(QStringLiteral("cllmr"), {{"no_mat_Renvoi", forme}, {"no_mat_dest", vers}});
  }
  long long numero = 1000;
};

TEST_F(AutoriteTest, AuthorLinesWithRolesAnonymousAndSeeReferences) {
  const long long dupont = auteur(QStringLiteral("Dupont, Jean"), QStringLiteral("A"), QStringLiteral("A"));
  auteur(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A"));
  auteur(QStringLiteral("Bernard"), QStringLiteral(" "), QStringLiteral("A"));
  lienAuteur(auteur(QStringLiteral("Dupond"), QStringLiteral("A"), QStringLiteral("R")), dupont);
  lienAuteur(auteur(QStringLiteral("Durand-Dupont de la Villeneuve, Jean"), QStringLiteral("A"), QStringLiteral("R")),
             dupont);
  auteur(QStringLiteral("Orphelin"), QStringLiteral("A"), QStringLiteral("R"));  // no link
  const long long gone = auteur(QStringLiteral("Ancien"), QStringLiteral("T"), QStringLiteral("A"));
  lienAuteur(auteur(QStringLiteral("Perdu"), QStringLiteral("A"), QStringLiteral("R")), gone);
  // Deleting the target leaves Perdu's link pointing at nothing. Neither Perdu nor the deleted
  // heading may print, just like Orphelin, which has no link.
  core::db().exec(QStringLiteral("DELETE FROM Auteur WHERE No_int_auteur = ?"), {gone});  // a target left behind

  ImprimerAutoriteAuteurs({}, {});
  const QString cible = core::Pad(QStringLiteral("Dupont, Jean"), 30);
  // Expected output: the name "A" prints as "Anonymous Author", and Bernard's blank role adds no
  // label. References are padded or cut to 30 characters: "Durand-Dupont de la Villeneuve" is
  // exactly the first 30 of the longer name.
  EXPECT_EQ(trace(*papier),
            (QStringList{"Author Authority List", "Printed the 03/14/26     Page  1", "Anonymous Author",
                         "Bernard     ", core::Pad(QStringLiteral("Dupond"), 30) + "  ( See " + cible + " )",
                         "Dupont, Jean     " + core::LibelleFonctionAuteur(QStringLiteral("A")),
                         "Durand-Dupont de la Villeneuve  ( See " + cible + " )", "<end>"}));
  // Every heading counts one line, also the forms that printed nothing.
  EXPECT_EQ(LignesPage, 7);
  EXPECT_EQ(papier->log[2].size, 10);
  EXPECT_FALSE(papier->log[2].bold);
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(AutoriteTest, SubjectListOnThePreviewInFrench) {
  const long long roman = matiere(QStringLiteral("Roman policier"), QStringLiteral("M"));
  lienMatiere(matiere(QStringLiteral("Polar"), QStringLiteral("R")), roman);
  matiere(QStringLiteral("Sans lien"), QStringLiteral("R"));
  francais(true);
  versEcran();
  dialogue()->show();
  ImprimerAutoriteMatieres({}, {});
  // The print dialog is hidden while the preview list runs.
  EXPECT_FALSE(dialogue()->isVisible());
  const auto s = ecran();
  ASSERT_EQ(s->log.first().kind, Operation::Kind::Cls);
  const QVector<Operation>& page = s->pages[0];
  // Four texts: title, date, the one linked reference and its target. The "Sans lien" reference
  // without a link prints nothing.
  ASSERT_EQ(page.size(), 4);
  EXPECT_EQ(page[0].text, QStringLiteral("Liste Autorité des sujets-matières"));
  EXPECT_EQ(page[1].text, QStringLiteral("Imprimé le 14/03/26     Page  1"));
  // The French reference has one space before "( Voir", where the English author list above has
  // two.
  EXPECT_EQ(page[2].text, core::Pad(QStringLiteral("Polar"), 30) + " ( Voir " +
                              core::Pad(QStringLiteral("Roman policier"), 30) + " )");
  EXPECT_EQ(page[3].text, QStringLiteral("Roman policier"));
  EXPECT_DOUBLE_EQ(page[2].x, 0);
  EXPECT_DOUBLE_EQ(page[3].y - page[2].y, 200);
  EXPECT_FALSE(page[2].bold);
  // Three subject rows, and the screen count is 3 even though only two lines showed.
  EXPECT_EQ(LignesEcran, 3);
  EXPECT_TRUE(papier->log.isEmpty());
}

// Sixty-two headings of each kind on paper: page 1 holds the header and 61 lines.
TEST_F(AutoriteTest, PaperPagesHoldSixtyOneHeadingsWhateverTheListKind) {
  for (int i = 1; i <= 62; ++i) {
    // The numbers are zero-padded to three digits so headings sort by number and "Nom 062" comes
    // last.
    const QString nom = QStringLiteral("Nom %1").arg(i, 3, 10, QLatin1Char('0'));
    auteur(nom, QStringLiteral("A"), QStringLiteral("A"));
    matiere(nom, QStringLiteral("M"));
    editeur(nom);
    collection(nom);
  }
  for (auto routine : {ImprimerAutoriteAuteurs, ImprimerAutoriteMatieres, ImprimerAutoriteEditeurs,
                       ImprimerAutoriteCollections}) {
    papier->clear();
    // Each routine continues from the shared page and line counters, so they are reset before each
    // list.
    NoPage = LignesPage = 0;
    routine({}, {});
    const QStringList t = trace(*papier);
    const int saut = int(t.indexOf(QStringLiteral("<page>")));
    ASSERT_GT(saut, 0);
    EXPECT_EQ(compter_(t.mid(0, saut), QStringLiteral("Nom ")), 61);
    // Everything after the break: the <page> mark, the title, the page-2 date line, the single
    // "Nom 062" heading and <end>, which makes saut + 5 entries in all.
    ASSERT_EQ(t.size(), saut + 5);
    EXPECT_EQ(t[saut + 2], QStringLiteral("Printed the 03/14/26     Page  2"));
    EXPECT_TRUE(t[saut + 3].startsWith(QLatin1String("Nom 062")));
  }
}

// On the preview the author list asks before a heading, the others after one: with 26
// headings only the others stop at the end of a full screen page.
TEST_F(AutoriteTest, PreviewPauseComesBeforeOrAfterTheHeadingByList) {
  for (int i = 1; i <= 26; ++i) {
    const QString nom = QStringLiteral("Nom %1").arg(i, 2, 10, QLatin1Char('0'));
    auteur(nom, QStringLiteral("A"), QStringLiteral("A"));
    matiere(nom, QStringLiteral("M"));
    editeur(nom);
    collection(nom);
  }
  versEcran();
  // With 26 authors the author list does not reach the point where it asks.
  ImprimerAutoriteAuteurs({}, {});
  EXPECT_TRUE(dialogs.messages().isEmpty());
  for (auto routine : {ImprimerAutoriteMatieres, ImprimerAutoriteEditeurs, ImprimerAutoriteCollections}) {
    dialogs.log.clear();
    LignesEcran = 0;
    // Answering No ends the list, and the print dialog is no longer loaded afterwards.
    dialogs.answer(Answer::No);
    routine({}, {});
    EXPECT_EQ(dialogs.messages(), QStringList{"Do you want to continue the list ?"});
    EXPECT_FALSE(Screens::isLoaded<printing::Lexoj31A>());
  }
  // With one heading more the author list asks too, before it, with its own capital.
  auteur(QStringLiteral("Nom 27"), QStringLiteral("A"), QStringLiteral("A"));
  dialogs.log.clear();
  LignesEcran = 0;
  dialogs.answer(Answer::Yes);
  ImprimerAutoriteAuteurs({}, {});
  // The author list's question differs from the others only in its capital "Y".
  EXPECT_EQ(dialogs.messages(), QStringList{"Do You want to continue the list ?"});
  const QStringList t = trace(*ecran());
  EXPECT_EQ(t.mid(t.lastIndexOf(QStringLiteral("<cls>"))), (QStringList{"<cls>", "Nom 27     Author"}));  // no header
}

TEST_F(AutoriteTest, LongHeadingsGoOnInFurtherLinesOfThePage) {
  const QString longue = QString(120, QLatin1Char('x'));
  editeur(QStringLiteral("Court ") + longue);
  collection(QStringLiteral("Court ") + longue);
  // These updates store the full name, "Court " followed by 120 x's, in both tables, so the whole
  // name reaches the printer.
  core::db().exec(QStringLiteral("UPDATE Editeur SET editeur = ?"), {QStringLiteral("Court ") + longue});
  core::db().exec(QStringLiteral("UPDATE Collection SET Collection = ?"), {QStringLiteral("Court ") + longue});
  // 107 characters to a line of the page, 102 to a further line; a word too long for one is
  // cut between its characters.
  const QStringList lignes{QStringLiteral("Court"), QString(102, QLatin1Char('x')), QString(18, QLatin1Char('x'))};
  for (const auto routine : {ImprimerAutoriteEditeurs, ImprimerAutoriteCollections}) {
    papier->clear();
    NoPage = 0;
    routine({}, {});
    // mid(2) skips the title and date lines.
    EXPECT_EQ(textes(*papier).mid(2), lignes);
    QList<double> x;
    for (const Operation& op : papier->log)
      if (op.kind == Operation::Kind::Text) x << op.x;
    // The first line starts at x 0, and each continuation is indented by kRetraitSuite.
    EXPECT_EQ(x.mid(2), (QList<double>{0, kRetraitSuite, kRetraitSuite}));
  }
}

TEST_F(AutoriteTest, NothingBetweenTheBoundsGivesEachListsMessage) {
  const struct {
    void (*routine)(const QString&, const QString&);
    const char *fr, *en;
    bool bip;
    platform::ui::Icon icone;
  } cas[] = {
      {ImprimerAutoriteAuteurs, "Pas d'auteurs trouvés !", "No author find !", true, platform::ui::Icon::Critical},
      {ImprimerAutoriteMatieres, "Pas de matières trouvés !!", "No subjects found !!", false,
       platform::ui::Icon::Information},
      {ImprimerAutoriteEditeurs, "Pas d'éditeurs trouvés !", "No publisher find !", true, platform::ui::Icon::Critical},
      {ImprimerAutoriteCollections, "Pas de collections trouvées !", "No collection find !", true,
       platform::ui::Icon::Critical},
  };
  for (bool fr : {true, false}) {
    francais(fr);
    for (const auto& c : cas) {
      dialogs.log.clear();
      dialogs.beeps = 0;
      // The bounds "X" to "Y" match none of the fixture's rows, since no row is added here.
      c.routine(QStringLiteral("X"), QStringLiteral("Y"));
      // Each list has its own wording, with differing spelling and punctuation. The subject list
      // alone does not beep and shows an information icon instead of a critical one.
      EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(fr ? c.fr : c.en)});
      EXPECT_EQ(dialogs.beeps, c.bip ? 1 : 0);
      EXPECT_EQ(dialogs.log.last().icon, c.icone);
      EXPECT_EQ(dialogs.log.last().title, core::TitreMessages);
    }
  }
  // An empty range prints nothing on paper in either language.
  EXPECT_TRUE(papier->log.isEmpty());  // not even a header
}

// OK reaches each of these lists by its options; the member option wins over the pick.
TEST_F(PrintTest, OkDispatchesTheAuthorityMemberAndNumberLists) {
  // A single document carries the subject, publisher, collection and barcode values these lists
  // read, and the adherent row gives the members list a line.
  document({.titre = QStringLiteral("Alpha"), .matiere = QStringLiteral("Roman"), .editeur = QStringLiteral("Minuit"),
            .collection = QStringLiteral("Double"), .codbarre = QStringLiteral("12")});
  core::AjouterLigne(QStringLiteral("adher"), {{"no_int_adher", 1},
                                               {"Typadher", QStringLiteral("A")},
                                               {"NomAdher", QStringLiteral("Martin")},
                                               {"NomAdherComp", core::CalculerComp(QStringLiteral("Martin"), 20, 0)}});
  Lexoj31* d = dialogue();
  const struct {
    QRadioButton* critere;
    bool autorite, adherents, choix;
    const char* titre;
  } cas[] = {
      {d->Option3, true, false, false, "Collection Authority List"},
      {d->Option4, true, false, false, "Publisher authority List"},
      {d->Option9, true, false, false, "Subject Authority List"},
      {d->Option8, false, false, false, "List by identification number"},
      {d->Option10, false, false, false, "List by inside number"},
      {d->Option1, false, true, true, "Members List "},
  };
  for (const auto& c : cas) {
    papier->clear();
    c.critere->setChecked(true);
    (c.autorite ? d->Liste_autorite : d->Listestd)->setChecked(true);
    (c.adherents ? d->ch_adh : d->Ch_doc)->setChecked(true);
    // The criterion, the authority-or-standard choice, the member-or-document choice and the pick
    // box are all set before OK. This way only the option being tested decides which list runs.
    d->ChoixListe->setChecked(c.choix);
    d->OK_Click();
    ASSERT_FALSE(papier->log.isEmpty()) << c.titre;
    // The first recorded text of each run is that list's title, which shows which routine OK
    // chose.
    EXPECT_EQ(papier->log.first().text, QString::fromLatin1(c.titre));
  }
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

}  // namespace
}  // namespace printtest
