// The member list, the lists by bar code, by internal number and by pick, and the pick
// screen Lexoj31E, on the recording printer and the preview.

#include "print_fixture.h"

#include <QCoreApplication>
#include <QFocusEvent>

#include "core/number_openers.h"
#include "printing/lexoj31e.h"
#include "printing/member_lists.h"

namespace printtest {
namespace {

using namespace printing;

// Fixture for the member list, the lists by bar code, by internal number and by pick, and the pick
// screen. Its helpers add members, open the pick screen and type numbers into it, and turn a
// printer trace into lines that can be compared.
class ListesNumerosTest : public PrintTest {
 protected:
  // Adds a member row with the given fields, then fills NomAdherComp from that row's NomAdher
  // through CalculerComp(…, 20, 0). Without that key, the name bounds of ImprimerListeAdherents
  // would have nothing to compare against.
  void adherent(std::initializer_list<std::pair<const char*, QVariant>> champs) {
    core::AjouterLigne(QStringLiteral("adher"), champs);
    // Both scalar queries order by rowid descending, so they read the row that AjouterLigne has
    // just added. The key is therefore written to that member and to no other.
    core::db().exec(QStringLiteral("UPDATE adher SET NomAdherComp = ? WHERE no_int_adher = ?"),
                    {core::CalculerComp(core::db()
                                            .scalar(QStringLiteral("SELECT NomAdher FROM adher ORDER BY rowid DESC"))
                                            .toString(),
                                        20, 0),
                     core::db().scalar(QStringLiteral("SELECT no_int_adher FROM adher ORDER BY rowid DESC"))});
  }
  // A member with only a name and a type.
  void adherent(long long no, const QString& nom, const QString& type = QStringLiteral("A")) {
    // The name is padded to 50 characters, the width the other tests store it at.
    adherent({{"no_int_adher", no}, {"Typadher", type}, {"NomAdher", core::Pad(nom, 50)}});
  }
  // The pick screen, opened over the print dialog as the dialog opens it.
  Lexoj31E* choix() {
    // Loads the print dialog before getting the pick screen, in the same order as when the dialog
    // opens the screen itself.
    dialogue();
    return Screens::get<Lexoj31E>();
  }
  // A printer trace without the one-blank lines that stand for empty lines on paper.
  static QStringList papierSansBlancs(const RecordingSurface& s) {
    QStringList t = trace(s);
    // Only entries that are exactly one blank are dropped. Lines of three blanks, such as a
    // member's empty second line, stay.
    t.removeAll(QStringLiteral(" "));
    return t;
  }
  // Types a number, runs the leave-box handler so the zero padding applies, then clicks Add. If
  // the click came first, the unpadded text would be looked up.
  void ajouter(const QString& numero) {
    choix()->saisie_no->setText(numero);
    choix()->saisie_no_LostFocus();
    choix()->Command1_Click();
  }
  // Keeps only document detail lines, those starting "L  A", and cuts each one at "   By ". For
  // example, "L  A  NBR 0010  Alpha   By Dupont, Jean" becomes "L  A  NBR 0010  Alpha".
  static QStringList documents(const QStringList& t) {
    QStringList r;
    for (const QString& l : t)
      if (l.startsWith(QLatin1String("L  A"))) r << l.section(QLatin1String("   By "), 0, 0);
    return r;
  }
};

// Three members of types A, C and J. They are printed in French and in English, and members are
// listed in name order, so "Ecole" comes first.
TEST_F(ListesNumerosTest, MemberLinesInBothEditions) {
  adherent({{"no_int_adher", 1},
            {"Typadher", "A"},
            {"NomAdher", core::Pad(QStringLiteral("Martin"), 50)},
            {"Prénomadher", core::Pad(QStringLiteral("Claire"), 30)},
            {"Adresse1", core::Pad(QStringLiteral("3 rue Haute"), 30)},
            {"Adresse2", core::Space(30)},
            {"CodePostal", core::Pad(QStringLiteral("75001"), 15)},
            {"Ville", core::Pad(QStringLiteral("Paris"), 30)},
            {"Téléphone", core::Pad(QStringLiteral("0102030405"), 20)},
            {"Fax", core::Space(20)},
            {"DateNaiss", QDate(1990, 5, 17)}});
  adherent({{"no_int_adher", 2},
            {"Typadher", "C"},
            {"NomAdher", core::Pad(QStringLiteral("Ecole Jules Ferry"), 50)},
            {"Prénomadher", core::Space(30)},
            {"NomRespon", core::Pad(QStringLiteral("Durand"), 30)},
            {"Pays", core::Pad(QStringLiteral("France"), 30)},
            {"Fax", core::Pad(QStringLiteral("0999"), 20)}});
  adherent({{"no_int_adher", 3}, {"Typadher", "J"}, {"NomAdher", core::Pad(QStringLiteral("Petit"), 50)}});
  const struct {
    bool fr;
    QStringList lignes;
  } cas[] = {
      {true,
       {"Liste des adhérents", "Imprimé le 14/03/26     Page  1",
        "   Ecole Jules Ferry        Responsable : Durand", "   France  Fax 0999  ",
        "   Martin   Claire        Adhérent adulte  né le 17/05/1990", "   3 rue Haute  75001  Paris  Tel. 0102030405  ",
        "   Petit        Adhérent jeune", "   ", "<end>"}},
      {false,
       {"Members List ", "Printed the 03/14/26     Page  1", "   Ecole Jules Ferry        Responsable : Durand",
        "   France  Fax 0999  ", "   Martin   Claire        Adult member  born 05/17/1990",
        "   3 rue Haute  75001  Paris  Tel. 0102030405  ", "   Petit        Children member", "   ", "<end>"}},
  };
  // Each language starts from a cleared recording with NoPage and LignesPage at zero, so both runs
  // print "Page  1".
  for (const auto& c : cas) {
    francais(c.fr);
    papier->clear();
    NoPage = LignesPage = 0;
    ImprimerListeAdherents({}, {});
    EXPECT_EQ(papierSansBlancs(*papier), c.lignes);
  }
  // This checks the English run, the last one left in the recording.
  EXPECT_EQ(papier->texts()[2], QStringLiteral(" "));  // on paper the empty line is one blank
  EXPECT_EQ(LignesPage, 9);

  // Name bounds are keyed as the stored key is.
  papier->clear();
  // Upper-case bounds match the stored key. "MARTIN".."PETIT" keeps Martin and Petit and leaves
  // out Ecole, which sorts before MARTIN.
  ImprimerListeAdherents(QStringLiteral("MARTIN"), QStringLiteral("PETIT"));
  EXPECT_EQ(compter_(trace(*papier), QStringLiteral("   Martin")) + compter_(trace(*papier), QStringLiteral("   Petit")), 2);
  EXPECT_EQ(compter_(trace(*papier), QStringLiteral("   Ecole")), 0);
}

// Nine members on the preview. The screen fills before the ninth member, which brings the question
// to continue.
TEST_F(ListesNumerosTest, MemberListOnThePreviewWithItsPositionsAndAPause) {
  for (int i = 1; i <= 9; ++i) adherent(i, QStringLiteral("Nom %1").arg(i));
  francais(true);
  versEcran();
  // Answering Yes makes the list go on after the pause instead of stopping.
  dialogs.answer(Answer::Yes);
  ImprimerListeAdherents({}, {});
  EXPECT_EQ(dialogs.messages(), QStringList{"Voulez-vous continuer la liste ?"});
  const auto s = ecran();
  // The first screen page: the header, then per member an empty line and its two lines.
  const QVector<Operation> ops = [&] {
    QVector<Operation> r;
    for (const Operation& op : s->log)
      if (op.kind == Operation::Kind::Text && !op.text.isEmpty()) r << op;
    return r;
  }();
  // Two header lines, then two lines for each member: 2 + 9 × 2 = 20. The empty lines are filtered
  // out.
  ASSERT_EQ(ops.size(), 2 + 9 * 2);
  EXPECT_EQ(ops[0].text, QStringLiteral("Liste des adhérents"));
  EXPECT_EQ(ops[2].text, QStringLiteral("   Nom 1        Adhérent adulte"));
  // Lines are 200 apart. The first member's second line is at 680 + 200 = 880. The next member is
  // at 1280, because an empty line of 200 lies between them.
  EXPECT_DOUBLE_EQ(ops[2].y, 680);  // after the date line and an empty line
  EXPECT_DOUBLE_EQ(ops[3].y, 880);
  EXPECT_DOUBLE_EQ(ops[4].y, 1280);
  EXPECT_FALSE(ops[2].bold);
  EXPECT_DOUBLE_EQ(ops[2].size, 10);
  // Yes: a cleared screen page with no header holds the 9th member.
  const QStringList t = trace(*s);
  // Everything after the last clear: only the ninth member and its blank second line, with no
  // title or date line.
  EXPECT_EQ(t.mid(t.lastIndexOf(QStringLiteral("<cls>"))),
            (QStringList{"<cls>", "   Nom 9        Adhérent adulte", "   "}));
}

// 45 members padded to two digits, "Nom 01".."Nom 45", so that text order matches number order.
TEST_F(ListesNumerosTest, MemberListPagesAndItsEmptyMessage) {
  for (int i = 1; i <= 45; ++i) adherent(i, QStringLiteral("Nom %1").arg(i, 2, 10, QLatin1Char('0')));
  ImprimerListeAdherents({}, {});
  // The count for the first page starts at zero. Each "<page>" marker opens a new count.
  QList<int> parPage{0};
  for (const QString& l : trace(*papier)) {
    if (l == QLatin1String("<page>")) parPage << 0;
    else if (l.startsWith(QLatin1String("   Nom "))) ++parPage.last();
  }
  EXPECT_EQ(parPage, (QList<int>{20, 21, 4}));
  // The gauge ends at the number of members listed.
  EXPECT_EQ(dialogue()->Gauge1->value(), 45);

  francais(true);
  // No member name sorts from "X" onward. The result is the French empty message, with one beep
  // and a critical icon.
  ImprimerListeAdherents(QStringLiteral("X"), {});
  EXPECT_EQ(dialogs.messages(), QStringList{"Pas d'adhérents trouvés !"});
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_EQ(dialogs.log.last().icon, platform::ui::Icon::Critical);
}

// Four documents. One has no code, and one has the support D, which the filter below leaves out.
TEST_F(ListesNumerosTest, BarCodeListInCodeOrderWithoutDocumentsWithoutCode) {
  document({.titre = QStringLiteral("Sans code")});
  document({.titre = QStringLiteral("Beta"), .codbarre = QStringLiteral("0020")});
  document({.titre = QStringLiteral("Alpha"), .codbarre = QStringLiteral("0010")});
  document({.titre = QStringLiteral("Disque"), .support = QStringLiteral("D"), .codbarre = QStringLiteral("0015")});
  // With this filter the disc "Disque" is not listed. Alpha (0010) is printed before Beta (0020)
  // even though Beta was added first.
  core::FiltreSupport = 1;
  ImprimerListeIdentifiants({}, {});
  EXPECT_EQ(sans_blancs(papierSansBlancs(*papier)),
            (QStringList{"List by identification number", "Printed the 03/14/26     Page  1",
                         "L  A  NBR 0010  Alpha   By Dupont, Jean", "L  A  NBR 0020  Beta   By Dupont, Jean", "<end>"}));
  EXPECT_EQ(dialogue()->Gauge1->value(), 3);
  papier->clear();
  NoPage = 0;
  // An upper bound of "0015" keeps only 0010. NoPage is reset so that the header starts at page 1
  // again.
  ImprimerListeIdentifiants({}, QStringLiteral("0015"));
  EXPECT_EQ(documents(trace(*papier)), QStringList{"L  A  NBR 0010  Alpha"});

  francais(true);
  // No bar code sorts from "9" upward, so the French empty message appears with one beep.
  ImprimerListeIdentifiants(QStringLiteral("9"), {});
  EXPECT_EQ(dialogs.messages(), QStringList{"Pas de numéros d'identification trouvés !"});
  EXPECT_EQ(dialogs.beeps, 1);
}

TEST_F(ListesNumerosTest, InternalNumberListTakesWholeNumberBoundsOnly) {
  for (int i = 1; i <= 4; ++i) document({.titre = QStringLiteral("Doc %1").arg(i)});
  // Removing number 3 leaves a gap. The range 2..4 must print 2 and 4 only.
  core::db().exec(QStringLiteral("DELETE FROM Livre WHERE No_int_livre = 3"));
  ImprimerListeNumerosInternes(QStringLiteral("2"), QStringLiteral("4"));
  EXPECT_EQ(documents(trace(*papier)), (QStringList{"L  A  Doc 2", "L  A  Doc 4"}));
  EXPECT_EQ(textes(*papier)[0], QStringLiteral("List by inside number"));

  // Anything but a whole number is refused with a message, before any query or output.
  papier->clear();
  // Text, decimal, negative and SQL-like bounds are all refused with the same message.
  for (const char* borne : {"2'; DROP TABLE Livre; --", "1.5", "-1", "abc"}) {
    dialogs.log.clear();
    ImprimerListeNumerosInternes(QString::fromLatin1(borne), {});
    EXPECT_EQ(dialogs.messages(), QStringList{"The bounds of a list by inside number must be whole numbers !"}) << borne;
  }
  // Nothing was drawn for any refused bound.
  EXPECT_TRUE(papier->log.isEmpty());
  int n = 0;
  // With no bounds the query still finds the 3 remaining documents, so the table is unchanged
  // after the refused bounds.
  EXPECT_EQ(core::OuvrirListeNumerosInternes({}, {}, n), 3);

  // Nothing between the bounds: the question, either answer ends the run.
  dialogs.log.clear();
  dialogs.beeps = 0;
  // Yes is answered to show that even Yes ends the run when nothing lies between the bounds.
  dialogs.answer(Answer::Yes);
  ImprimerListeNumerosInternes(QStringLiteral("10"), QStringLiteral("20"));
  EXPECT_EQ(dialogs.messages(), QStringList{"The print selection is empty"});
  EXPECT_EQ(dialogs.log.last().buttons, platform::ui::Buttons::YesNo);
  // This question does not beep, unlike the other empty-list messages.
  EXPECT_EQ(dialogs.beeps, 0);
  EXPECT_TRUE(papier->log.isEmpty());
}

TEST_F(ListesNumerosTest, TheDialogRefusesATextBoundAndEmptiesTheBounds) {
  document({.titre = QStringLiteral("Seul")});
  Lexoj31* d = dialogue();
  // Option10 selects the list by internal number, the one whose bounds must be whole numbers.
  d->Option10->setChecked(true);
  d->Debut_lst->setText(QStringLiteral("un"));
  d->OK_Click();
  EXPECT_EQ(dialogs.messages(), QStringList{"The bounds of a list by inside number must be whole numbers !"});
  // A refused bound is emptied in the dialog.
  EXPECT_TRUE(d->Debut_lst->text().isEmpty());
  // A leading blank is accepted. The header then shows the bound as typed, "From  1".
  d->Debut_lst->setText(QStringLiteral(" 1"));
  d->OK_Click();
  EXPECT_EQ(documents(trace(*papier)), QStringList{"L  A  Seul"});
  EXPECT_EQ(textes(*papier)[0], QStringLiteral("List by inside number From  1"));
}

TEST_F(ListesNumerosTest, PickScreenAddsByBarCodeOrNumberAndRefusesTheRest) {
  // Bar codes typed on the pick screen are zero-padded to 6 digits when the box is left.
  core::Nbzeraut = QStringLiteral("6");
  const long long a = document({.titre = QStringLiteral("Alpha"), .codbarre = QStringLiteral("000042")});
  // Two documents share the code 000077. Typing 77 must bring the "several documents" message.
  document({.titre = QStringLiteral("Double"), .codbarre = QStringLiteral("000077")});
  document({.titre = QStringLiteral("Double bis"), .codbarre = QStringLiteral("000077")});
  const long long gone = document({.titre = QStringLiteral("Parti")});
  document({.titre = QStringLiteral("Dernier")});
  // The deleted document's internal number must then find nothing.
  core::db().exec(QStringLiteral("DELETE FROM Livre WHERE No_int_livre = ?"), {gone});
  francais(true);
  dialogue()->ChoixListe->setChecked(true);
  // Checking ChoixListe and running its click handler opens the pick screen over the dialog.
  dialogue()->ChoixListe_Click();
  Lexoj31E* e = choix();
  ASSERT_TRUE(e->isVisible());
  EXPECT_EQ(e->windowTitle(), QStringLiteral("Constitution d'une liste de documents à imprimer par leur numéro"));
  EXPECT_TRUE(e->Option1->isChecked());
  EXPECT_EQ(e->Grille1->columnCount(), 4);

  ajouter(QStringLiteral("42"));  // zero-padded to 000042 when the box is left
  EXPECT_EQ(NbNumerosChoisis, 1);
  // ListeNumerosChoisis starts at index 1 and holds internal numbers as text, not bar codes.
  EXPECT_EQ(ListeNumerosChoisis[1], core::Str(a));
  EXPECT_EQ(e->Grille1->item(0, 0)->text(), QStringLiteral(" 1"));
  EXPECT_EQ(e->Grille1->item(0, 1)->text(), QStringLiteral("000042"));
  EXPECT_EQ(core::Trim(e->Grille1->item(0, 2)->text()), QStringLiteral("Alpha"));
  EXPECT_EQ(core::Trim(e->Grille1->item(0, 3)->text()), QStringLiteral("Dupont, Jean"));
  EXPECT_TRUE(e->saisie_no->text().isEmpty());
  EXPECT_EQ(e->Message->text(), QStringLiteral(" 1 documents"));

  ajouter(QStringLiteral("77"));
  ajouter(QStringLiteral("999"));
  e->Option2->setChecked(true);
  // Switched to internal numbers. 0, x, one past the document counter and the deleted number each
  // find nothing. With 999 before them, that makes five "Aucun document" messages.
  for (const QString& n : {QStringLiteral("0"), QStringLiteral("x"), core::Str(core::CompteurLivres + 1), core::Str(gone)})
    ajouter(n);
  EXPECT_EQ(dialogs.messages(),
            (QStringList{"Plusieurs documents correspondant à ce numéro d'identification !!",
                         "Aucun document correspondant à la sélection !!", "Aucun document correspondant à la sélection !!",
                         "Aucun document correspondant à la sélection !!", "Aucun document correspondant à la sélection !!",
                         "Aucun document correspondant à la sélection !!"}));
  // Each of the six refusals beeps once, and none of them adds a row.
  EXPECT_EQ(dialogs.beeps, 6);
  EXPECT_EQ(dialogs.log.last().icon, platform::ui::Icon::Information);
  EXPECT_EQ(NbNumerosChoisis, 1);
  EXPECT_EQ(e->Grille1->rowCount(), 1);

  // A document already picked by its code can be added again by its internal number. Duplicates
  // are counted.
  ajouter(core::Str(a));  // by internal number; the same document twice
  EXPECT_EQ(NbNumerosChoisis, 2);
  EXPECT_EQ(e->Grille1->item(1, 1)->text(), core::Str(a));
}

TEST_F(ListesNumerosTest, RemovingEmptiesTheRowAndCountsOnce) {
  for (int i = 1; i <= 5; ++i) document({.titre = QStringLiteral("Doc %1").arg(i)});
  Lexoj31E* e = choix();
  e->Option2->setChecked(true);
  // Remove with no grid row clicked yet changes nothing. The count below is still 5.
  e->Command2_Click();  // no row of this grid clicked yet: nothing
  for (int i = 1; i <= 5; ++i) ajouter(QString::number(i));
  e->Command2_Click();
  EXPECT_EQ(e->Message->text(), QStringLiteral(" 5 documents"));
  // Selects grid row 2, the third entry, which is Doc 3.
  e->Grille1_Click(2);
  e->Command2_Click();
  // Removing the same row twice lowers the count only once: 5 becomes 4.
  e->Command2_Click();  // the same row again counts once
  EXPECT_EQ(e->Message->text(), QStringLiteral(" 4 documents"));
  // The row stays in the grid with its cells emptied. Its slot, ListeNumerosChoisis[3] (row 2 plus
  // 1), becomes "0".
  EXPECT_EQ(e->Grille1->rowCount(), 5);
  EXPECT_TRUE(e->Grille1->item(2, 2)->text().isEmpty());
  EXPECT_EQ(ListeNumerosChoisis[3], QStringLiteral("0"));
  e->OK_sortie_Click();
  EXPECT_FALSE(e->isVisible());
  EXPECT_TRUE(dialogue()->isVisible());

  // The picked list prints the four that remain, in the order added, and is kept.
  dialogue()->ChoixListe->setChecked(true);
  dialogue()->OK_Click();
  EXPECT_EQ(documents(trace(*papier)), (QStringList{"L  A  Doc 1", "L  A  Doc 2", "L  A  Doc 4", "L  A  Doc 5"}));
  EXPECT_EQ(textes(*papier)[0], QStringLiteral("Documents List"));
  // NbNumerosChoisis still counts the emptied slot. Only the printed list skips it.
  EXPECT_EQ(NbNumerosChoisis, 5);
  // Back unloads the pick screen; a new load of the dialog starts an empty list.
  dialogue()->Retour_Click();
  EXPECT_FALSE(Screens::isLoaded<Lexoj31E>());
  dialogue();
  EXPECT_EQ(NbNumerosChoisis, 0);
}

TEST_F(ListesNumerosTest, PickedListStartsItsCountersAtTwo) {
  for (int i = 1; i <= 25; ++i) document({.titre = QStringLiteral("Doc %1").arg(i, 2, 10, QLatin1Char('0'))});
  const long long gone = document({.titre = QStringLiteral("Parti")});
  Lexoj31E* e = choix();
  e->Option2->setChecked(true);
  // Documents are added from 25 down to 1, with the later-deleted one after 20, so that adding
  // order and number order differ.
  for (int i = 25; i >= 1; --i) {
    ajouter(QString::number(i));
    if (i == 20) ajouter(core::Str(gone));
  }
  core::db().exec(QStringLiteral("DELETE FROM Livre WHERE No_int_livre = ?"), {gone});  // deleted since the pick
  ImprimerListeSelection({}, {});
  const QStringList t = trace(*papier);
  const int saut = int(t.indexOf(QStringLiteral("<page>")));
  ASSERT_GT(saut, 0);
  // The first paper page holds 19 documents.
  EXPECT_EQ(documents(t.mid(0, saut)).size(), 19);
  EXPECT_EQ(documents(t).first(), QStringLiteral("L  A  Doc 25"));  // the order of adding
  // The document deleted since the pick is skipped, and the 25 others print.
  EXPECT_EQ(documents(t).size(), 25);  // the pick deleted since is passed over
}

TEST_F(ListesNumerosTest, PickedListOnThePreviewHoldsSevenThenAsksAndAnEmptyPickSaysSo) {
  for (int i = 1; i <= 8; ++i) document({.titre = QStringLiteral("Doc %1").arg(i)});
  versEcran();
  const auto apercu = ecran();
  // The first call comes with nothing picked and brings the empty question. Its No answer prints
  // nothing.
  dialogs.answer(Answer::No);
  ImprimerListeSelection({}, {});
  EXPECT_EQ(dialogs.messages(), QStringList{"The print selection is empty"});
  dialogs.log.clear();
  Lexoj31E* e = choix();
  e->Option2->setChecked(true);
  for (int i = 1; i <= 8; ++i) ajouter(QString::number(i));
  // No at the continue question leaves only the first screen page, which holds 7 documents.
  dialogs.answer(Answer::No);
  ImprimerListeSelection({}, {});
  EXPECT_EQ(dialogs.messages(), QStringList{"Do you want to continue the list ?"});
  EXPECT_EQ(documents(trace(*apercu)).size(), 7);
}

TEST_F(ListesNumerosTest, TheGridScrollsFromThe13thEntryAndStopsAt2000) {
  document({.titre = QStringLiteral("Seul")});
  Lexoj31E* e = choix();
  e->show();
  e->Option2->setChecked(true);
  // Fourteen entries of the same document. Once events are processed, the grid has scrolled: its
  // top row is 2 and the current row is the last, 13.
  for (int i = 1; i <= 14; ++i) ajouter(QStringLiteral("1"));
  QCoreApplication::processEvents();
  EXPECT_EQ(e->Grille1->rowAt(0), 2);
  EXPECT_EQ(e->Grille1->currentRow(), 13);

  // With the count set at capacity, one more entry is refused with the limit message, and the
  // count does not move.
  NbNumerosChoisis = kCapaciteChoix;
  ajouter(QStringLiteral("1"));
  EXPECT_EQ(dialogs.messages(), QStringList{"The list is limited to 2000 documents !!"});
  EXPECT_EQ(NbNumerosChoisis, kCapaciteChoix);
}

}  // namespace
}  // namespace printtest
