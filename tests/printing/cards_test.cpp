// Catalogue cards on label sheets through the recording surface (positions, wrapping,
// author headings, full sheets with either page-break choice) and the label-format screen
// (captions, presets, custom sheets, refusals, the saved settings fields).

#include "print_fixture.h"
#include "printing/cards.h"
#include "printing/heading_lists.h"
#include "platform/db/database.h"
#include "printing/lexoj31b.h"

namespace printtest {
namespace {

using namespace printing;

class CardTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    formatParDefaut();
    NoEtiquette = 0;
    shell::PresentationNormale = 9;
    dialogue()->Etiquettes->setChecked(true);
  }
  void TearDown() override {
    formatParDefaut();
    PrintTest::TearDown();
  }
  // The values a program run starts with (the format screen's defaults).
  static void formatParDefaut() {
    LongueurFeuille = 17280;
    LargeurFeuille = 12240;
    NbEtiquettesLong = 6;
    NbEtiquettesLarg = 2;
    MargeHaut = MargeBas = MargeGauche = MargeDroite = 0;
    LargeurImpression.clear();
    EnteteEtiquette = QStringLiteral("0");
    SautFinPage = QStringLiteral("O");
    ImpressionMatieres = 1;
    TaillePolice = QStringLiteral("10");
  }

  // A book by Dupont with a class code, a storage place, a note and a subject.
  long long livre(const QString& titre) {
    const long long no = document({.titre = titre, .codegenre = QStringLiteral("ROM")});
    champs(no, {{"Lieustock", QStringLiteral("SAL1 ")}, {"Notes", QStringLiteral("Une note")}});
    core::db().exec(QStringLiteral("UPDATE Livre SET \"Matière1\" = ? WHERE No_int_livre = ?"),
                    {QStringLiteral("Chats"), no});
    return no;
  }
  void imprimer(long long no) {
    core::NoLivreCourant = no;
    QString t, a;
    int n = 0, exclu = 0;
    LireLigneDocument(t, a, n, exclu);
    ImprimerFicheISBD();
  }
  // Each text of a recording as "x,y text", with a "B" for bold.
  static QStringList places(const RecordingSurface& s) {
    QStringList r;
    for (const Operation& op : s.log) {
      if (op.kind == Operation::Kind::Text)
        r << QStringLiteral("%1,%2 %3%4").arg(op.x).arg(op.y).arg(op.bold ? QStringLiteral("B ") : QString(), op.text);
      else if (op.kind == Operation::Kind::NewPage) r << QStringLiteral("<page>");
      else if (op.kind == Operation::Kind::EndDoc) r << QStringLiteral("<end>");
    }
    return r;
  }
  Lexoj31B* format() { return Screens::get<Lexoj31B>(); }
  QString champParametre(const char* nom) {
    return core::db()
        .scalar(QStringLiteral("SELECT \"%1\" FROM \"Paramètres\"").arg(QLatin1String(nom)))
        .toString();
  }
};

TEST_F(CardTest, OriginsOfCardsAcrossThenDown) {
  const struct {
    double longueur, largeur;
    long long bas, travers;
    double haut, bas_, gauche, droite;
    long long n;
    double x, y;
  } cas[] = {
      // A4 sheet of 2 x 7 with no margins.
      {16839.9, 11907, 7, 2, 0, 0, 0, 0, 1, 300, 300},
      {16839.9, 11907, 7, 2, 0, 0, 0, 0, 2, 6253.5, 300},
      {16839.9, 11907, 7, 2, 0, 0, 0, 0, 3, 300, 2705.7},
      // Card 15 of a custom sheet 2 across and 8 down: left column, row 8; margins move the
      // rows down, the left column right, and leave the right column's x alone.
      {16000, 11907, 8, 2, 0, 0, 0, 0, 15, 300, 14300},
      {16000 + 567 + 850.5, 11907, 8, 2, 567, 850.5, 283.5, 283.5, 15, 583.5, 14867},
      {16000 + 567 + 850.5, 11907, 8, 2, 567, 850.5, 283.5, 283.5, 16, 5953.5 - 283.5 + 300, 14867},
      // One across: 200 from the left margin.
      {15840, 5760, 5, 1, 0, 0, 0, 0, 3, 200, 6636},
      {15840, 5760, 5, 1, 0, 0, 567, 0, 1, 767, 300},
      // Three across: each column at its share of the width.
      {16839.9, 11907, 7, 3, 0, 0, 0, 0, 3, 8238, 300},
      {16839.9, 11907, 7, 3, 0, 0, 0, 0, 5, 4269, 2705.7},
  };
  for (const auto& c : cas) {
    LongueurFeuille = c.longueur;
    LargeurFeuille = c.largeur;
    NbEtiquettesLong = c.bas;
    NbEtiquettesLarg = c.travers;
    MargeHaut = c.haut;
    MargeBas = c.bas_;
    MargeGauche = c.gauche;
    MargeDroite = c.droite;
    const Origine o = OrigineEtiquette(c.n);
    EXPECT_NEAR(o.x, c.x, 1e-6) << c.travers << " across, card " << c.n;
    EXPECT_NEAR(o.y, c.y, 1e-6) << c.travers << " across, card " << c.n;
  }
}

TEST_F(CardTest, ACardPutsEachTextAtItsPlace) {
  const long long no = livre(QStringLiteral("Alpha"));
  imprimer(no);
  imprimer(no);
  // Default sheet: 12 inches with 6 down (rows of 2880), 8.5 inches with 2 across.
  EXPECT_EQ(places(*papier), (QStringList{
                                 "300,300 ROM", "300,500 DUP", "1300,300 Alpha / Jean Dupont", "1300,1700 Une note",
                                 "300,1700 A", "300,2300 SAL1", "1300,2300 Chats",
                                 "6420,300 ROM", "6420,500 DUP", "7420,300 Alpha / Jean Dupont", "7420,1700 Une note",
                                 "6420,1700 A", "6420,2300 SAL1", "7420,2300 Chats",
                             }));
  for (const Operation& op : papier->log) {
    EXPECT_EQ(op.size, 10);
    EXPECT_EQ(op.font, QStringLiteral("MS Serif"));
  }
  EXPECT_EQ(NoEtiquette, 2);
}

// A storage place wider than the call-number column is not printed over the subjects: it
// take the row below it, the free row above them holding the place.
TEST_F(CardTest, AWideStoragePlaceLeavesTheSubjectsTheRowBelow) {
  const long long no = livre(QStringLiteral("Alpha"));
  champs(no, {{"Lieustock", QStringLiteral("SAL1 du sous-sol")}});
  imprimer(no);
  const QStringList p = places(*papier);
  EXPECT_TRUE(p.contains(QStringLiteral("300,2100 SAL1 du sous-sol"))) << p.join('|').toStdString();
  EXPECT_TRUE(p.contains(QStringLiteral("1300,2300 Chats"))) << p.join('|').toStdString();
}

TEST_F(CardTest, OneCardPerAuthorOfRoleAWithTheHeadingMovingTheCardDown) {
  const long long no = livre(QStringLiteral("Alpha"));
  champs(no, {{"Auteur2", QStringLiteral("Martin, Paul")},
              {"CodeAuteur2", QStringLiteral("T")},
              {"Auteur3", QStringLiteral("Durand, Eve")},
              {"CodeAuteur3", QStringLiteral("A")}});
  EnteteEtiquette = QStringLiteral("1");
  ImpressionMatieres = 0;  // no subjects: nothing below the storage place
  imprimer(no);
  // Block 1 takes two lines of the 4000 twips of size 10; on the right, the 3353 twips left
  // to the edge of the printable area.
  EXPECT_EQ(places(*papier),
            (QStringList{"1300,300 B Dupont, Jean", "300,500 ROM", "300,700 DUP",
                         "1300,500 Alpha / Jean Dupont ; transl. Paul", "1300,700 Martin ; Eve Durand",
                         "1300,1900 Une note", "300,1900 A", "300,2500 SAL1",
                         "7420,300 B Durand, Eve", "6420,500 ROM", "6420,700 DUP",
                         "7420,500 Alpha / Jean Dupont ; transl.", "7420,700 Paul Martin ; Eve Durand",
                         "7420,1900 Une note", "6420,1900 A", "6420,2500 SAL1"}));
  EXPECT_FALSE(papier->FontBold);

  // The only author has role T: one card, no heading.
  papier->clear();
  champs(no, {{"CodeAuteur1", QStringLiteral("T")}, {"Auteur3", QString()}});
  NoEtiquette = 0;
  imprimer(no);
  EXPECT_EQ(places(*papier).first(), QStringLiteral("300,300 ROM"));
  EXPECT_EQ(NoEtiquette, 1);

  // Any other heading mode prints nothing.
  papier->clear();
  EnteteEtiquette = QStringLiteral("2");
  imprimer(no);
  EXPECT_TRUE(papier->log.isEmpty());
}

TEST_F(CardTest, AFullSheetStartsANewJobOrANewPageNeverTheSameSheet) {
  for (const char* t : {"Alpha", "Beta", "Gamma"}) livre(QString::fromLatin1(t));
  // Sheets of two labels: two across and one down, or one across and two down (rows of 8640).
  const struct {
    bool ecran;
    const char* saut;
    long long travers;
    const char* entre;  // what comes between the full sheet and the third card
    const char* deuxieme;
    const char* premiere;  // where the first card of a sheet goes
  } cas[] = {
      {false, "O", 2, "<end>", "7420,300", "1300,300"},  {false, "N", 2, "<page>", "7420,300", "1300,300"},
      {true, "O", 2, "<page>", "7420,300", "1300,300"},  {true, "N", 2, "<page>", "7420,300", "1300,300"},
      {false, "O", 1, "<end>", "1200,8940", "1200,300"}, {false, "N", 1, "<page>", "1200,8940", "1200,300"},
      {true, "N", 1, "<page>", "1200,8940", "1200,300"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.ecran ? "screen " : "paper ") + c.saut + " " + std::to_string(c.travers));
    papier->clear();
    NoEtiquette = 0;
    LignesEcran = LignesPage = NoPage = 0;
    SautFinPage = QString::fromLatin1(c.saut);
    NbEtiquettesLarg = c.travers;
    NbEtiquettesLong = 2 / c.travers;
    (c.ecran ? dialogue()->Ecran : dialogue()->Imprimante)->setChecked(true);
    ImprimerListeTitres({}, {});
    RecordingSurface& s = c.ecran ? *ecran() : *papier;
    QStringList cartes;
    for (const QString& l : places(s))
      if (l.contains(QStringLiteral(" / ")) || l.startsWith(QLatin1Char('<'))) cartes << l;
    const QString premiere = QString::fromLatin1(c.premiere);
    QStringList attendu{premiere + " Alpha / Jean Dupont", QString::fromLatin1(c.deuxieme) + " Beta / Jean Dupont",
                        QString::fromLatin1(c.entre), premiere + " Gamma / Jean Dupont"};
    if (!c.ecran) attendu << QStringLiteral("<end>");  // the list's own end of job
    EXPECT_EQ(cartes, attendu);
    ASSERT_EQ(s.pages.size(), 2);
    EXPECT_EQ(s.pages[1].first().text, QStringLiteral("ROM"));
    EXPECT_EQ(NoEtiquette, 1);
    Screens::unload<Lexoj31A>();
  }
}

TEST_F(CardTest, ThePreviewPauseClearsTheWindowAndCardsGoOnAtTheirPositions) {
  for (int i = 1; i <= 9; ++i) livre(QStringLiteral("D%1").arg(i));
  versEcran();
  dialogs.answer(Answer::Yes);
  ImprimerListeTitres({}, {});
  EXPECT_EQ(dialogs.messages(), QStringList{"Do you want to continue the list ?"});
  QStringList cartes;
  for (const QString& l : places(*ecran()))
    if (l.contains(QStringLiteral(" / "))) cartes << l;
  EXPECT_EQ(cartes.size(), 9);
  // After the clear only the ninth card is shown, at position 9: left column, row 5.
  ASSERT_EQ(ecran()->pages.size(), 1);
  EXPECT_EQ(ecran()->pages[0].size(), 7);
  EXPECT_EQ(ecran()->pages[0][2].text, QStringLiteral("D9 / Jean Dupont"));
  EXPECT_EQ(ecran()->pages[0][2].x, 1300);
  EXPECT_EQ(ecran()->pages[0][2].y, 2880 * 4 + 300);
}

// Every text of a card lies within its label and within the printable area: a label too
// short for the card takes it without its empty rows, then in a smaller font, then its top
// rows; a label past the bottom of the page sends the card to the next sheet.
TEST_F(CardTest, ACardKeepsWithinItsLabelAndThePrintableArea) {
  const long long no = livre(QStringLiteral("Alpha beta gamma delta epsilon zeta eta theta iota kappa lambda"));
  champs(no, {{"Auteur2", QStringLiteral("Martin, Paul")},
              {"CodeAuteur2", QStringLiteral("T")},
              {"Lieustock", QStringLiteral("SAL1 du sous-sol")}});
  const struct {
    const char* cas;
    double longueur, largeur;
    long long bas, travers;
    const char* entete;
    long long position;  // the card's own
    double taille;       // of its body
    bool tout;           // every row of the card printed
    int page;
    long long arrivee;  // the position it is printed at
    const char* lieu;   // the storage place as printed, cut at the label's edge
  } cas[] = {
      {"default sheet, heading", 17280, 12240, 6, 2, "1", 1, 10, true, 0, 1, "SAL1 du sous-sol"},
      {"A4 2 x 7, heading", 16839.9, 11907, 7, 2, "1", 1, 10, true, 0, 1, "SAL1 du sous-sol"},
      {"A4 2 x 7, last row", 16839.9, 11907, 7, 2, "0", 13, 8, true, 0, 13, "SAL1 du sous-sol"},
      {"3 x 12 rows, heading", 16839.9, 11907, 12, 3, "1", 4, 7, true, 0, 4, "SAL1 du sous-sol"},
      {"20 rows", 16839.9, 11907, 20, 1, "1", 2, 6, false, 0, 2, nullptr},
      {"row 6 below the page", 20160, 12240, 6, 2, "0", 11, 10, true, 1, 1, "SAL1 du sous-sol"},
      {"third column past the page's edge", 16839.9, 17010, 7, 3, "0", 3, 10, true, 0, 4, "SAL1 du sous-sol"},
      {"eight across", 16839.9, 11907, 7, 8, "0", 1, 9, false, 0, 1, "SAL1 du"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    papier->clear();
    LongueurFeuille = c.longueur;
    LargeurFeuille = c.largeur;
    NbEtiquettesLong = c.bas;
    NbEtiquettesLarg = c.travers;
    EnteteEtiquette = QString::fromLatin1(c.entete);
    SautFinPage = QStringLiteral("N");
    NoEtiquette = c.position - 1;
    imprimer(no);
    EXPECT_EQ(NoEtiquette, c.arrivee);
    ASSERT_EQ(papier->pages.size(), c.page + 1);
    const Origine o = OrigineEtiquette(NoEtiquette);
    const double h = c.longueur / double(c.bas);
    const double l = c.largeur / double(c.travers);
    const double gauche = o.x - (c.travers == 1 ? 200 : 300), haut = o.y - 300;
    QStringList textes;
    for (const Operation& op : papier->pages[c.page]) {
      SCOPED_TRACE(op.text.toStdString());
      textes << op.text;
      const double fin = op.x + op.text.size() * op.size * 10, pied = op.y + op.size * 20;
      EXPECT_GE(op.x, gauche);
      EXPECT_GE(op.y, haut);
      EXPECT_LE(fin, std::min(gauche + l, papier->ScaleWidth()));
      EXPECT_LE(pied, std::min(haut + h, papier->ScaleHeight()));
      EXPECT_GE(op.size, kPlancherCarte);
      EXPECT_TRUE(op.bold || op.size == c.taille) << op.size;
    }
    EXPECT_EQ(textes.contains(QStringLiteral("Chats")), c.tout) << textes.join('|').toStdString();
    EXPECT_TRUE(textes.contains(QStringLiteral("ROM")));
    if (c.lieu) {
      EXPECT_TRUE(textes.contains(QString::fromLatin1(c.lieu))) << textes.join('|').toStdString();
    }
    EXPECT_TRUE(textes.join(' ').contains(QStringLiteral("iota kappa")) || !c.tout);
  }
  EXPECT_TRUE(papier->AutoPageBreak);
}

TEST_F(CardTest, BlocksAreCutIntoPiecesThatFit) {
  RecordingSurface s;  // 100 twips a character at size 10
  const struct {
    const char* texte;
    int n;
    double largeur;
    QStringList lignes;
  } cas[] = {
      {"aaa bbb ccc", 3, 1000, {"aaa bbb", "ccc", ""}},
      {"aaa bbb", 2, 1000, {"aaa bbb", ""}},
      {"", 2, 1000, {"", ""}},
      // A word wider than the card is cut between its characters, never past the card.
      {"abcdefghijkl xy", 3, 1000, {"abcdefghi", "jkl xy", ""}},
      {"ab  cd", 2, 500, {"ab", "cd"}},
      // Eight lines' worth cut after the sixth; the rest is dropped.
      {"w1 w2 w3 w4 w5 w6 w7 w8", 6, 400, {"w1", "w2", "w3", "w4", "w5", "w6"}},
      {"aaaa bbbbbbb", 1, 1000, {"aaaa"}},
  };
  for (const auto& c : cas) EXPECT_EQ(DecouperBloc(s, QString::fromLatin1(c.texte), c.n, c.largeur), c.lignes) << c.texte;
}

TEST_F(CardTest, BodyWidthFromThePrintWidthOrTheFontSize) {
  const long long no = livre(QStringLiteral("Alpha"));
  const QStringList troisLignes{"Alpha /", "Jean", "Dupont"};
  const struct {
    const char* taille;
    const char* largeur;
    double marges;  // left and right
    QStringList bloc;
  } cas[] = {
      {"14", "", 0, {"Alpha / Jean Dupont"}},  // 4000 wide once 14 becomes 10
      {"10", "1,5", 0, troisLignes},           // 850.5, whatever the font size
      {"8", "1.5", 0, troisLignes},
      {"10", "", 3150, troisLignes},  // 4000 minus half the margins
  };
  for (const auto& c : cas) {
    papier->clear();
    NoEtiquette = 0;
    TaillePolice = QString::fromLatin1(c.taille);
    LargeurImpression = QString::fromLatin1(c.largeur);
    MargeGauche = MargeDroite = c.marges;
    imprimer(no);
    QStringList bloc;
    for (const Operation& op : papier->log)
      if (op.x == 1300 + c.marges && op.text != QLatin1String("Une note") && op.text != QLatin1String("Chats"))
        bloc << op.text;
    EXPECT_EQ(bloc, c.bloc) << c.taille << " " << c.largeur;
    if (c.taille == std::string("14")) {
      EXPECT_EQ(TaillePolice, QStringLiteral("10"));  // and it stays so
      EXPECT_EQ(papier->log.last().size, 10);
    }
  }
}

TEST_F(CardTest, EachOkOfThePrintDialogStartsTheSheetAgainAtTheDefaultsUntilAFormatIsGiven) {
  livre(QStringLiteral("Alpha"));
  livre(QStringLiteral("Beta"));
  // The format screen closed without OK: the run prints at the screen's defaults.
  Screens::setModalDriver([](QWidget* w) { static_cast<Lexoj31B*>(w)->reject(); });
  shell::PresentationNormale = 1;
  dialogue()->Etiquettes_Click();
  EXPECT_FALSE(Screens::isLoaded<Lexoj31B>());
  for (int run = 0; run < 2; ++run) {
    papier->clear();
    dialogue()->OK_Click();
    QStringList cartes;
    for (const QString& l : places(*papier))
      if (l.contains(QStringLiteral(" / "))) cartes << l;
    EXPECT_EQ(cartes, (QStringList{"1300,300 Alpha / Jean Dupont", "7420,300 Beta / Jean Dupont"})) << run;
  }
  EXPECT_EQ(shell::PresentationNormale, 9);
}

// ---- The label-format screen.

TEST_F(CardTest, FormatScreenCaptionsAndDefaultsAtEveryOpening) {
  const struct {
    bool fr;
    const char* titre;
    const char* h11;
    const char* l4;
    const char* frame3;
    const char* frame4;
    const char* label1;
  } cas[] = {
      {true, "Format des étiquettes", "11\" (5 étiquettes)", "4\"1/2 (1 étiquette)", "En tête des étiquettes",
       "Saut en fin de page ?", "Taille Caractères"},
      {false, "Labels format", "11\" (5 labels)", "4\"1/2 (1 labels)", "Heading of labels", "Jump at end of page ?",
       "Font size"},
  };
  for (const auto& c : cas) {
    francais(c.fr);
    Lexoj31B* f = format();
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.titre));
    EXPECT_EQ(f->Etiq_h_11->text(), QString::fromUtf8(c.h11));
    EXPECT_EQ(f->Etiq_l_4->text(), QString::fromUtf8(c.l4));
    EXPECT_EQ(f->Frame3->title(), QString::fromUtf8(c.frame3));
    EXPECT_EQ(f->Frame4->title(), QString::fromUtf8(c.frame4));
    EXPECT_EQ(f->Label1->text(), QString::fromUtf8(c.label1));
    EXPECT_EQ(f->Etiq_h_A4_2->text(), QStringLiteral("A4 (7 étiquettes)"));
    for (QRadioButton* o : {f->Etiq_h_12, f->Etiq_l_9, f->Entete_rien, f->Saut_finpage, f->Imp_mat_oui})
      EXPECT_TRUE(o->isChecked());
    for (QLineEdit* b : {f->Long_feuil, f->Nb_etiq_long, f->Marge_gauche, f->Marge_droite}) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(f->Taille_Police->count(), 5);
    EXPECT_EQ(f->Taille_Police->currentText(), QStringLiteral("10"));
    f->Etiq_h_A4->setChecked(true);
    Screens::unload<Lexoj31B>();
  }
  EXPECT_TRUE(format()->Etiq_h_12->isChecked());
}

TEST_F(CardTest, TickingLabelsOpensTheFormatAndOkSavesTheCustomFields) {
  core::db().exec(QStringLiteral("UPDATE \"Paramètres\" SET Marge_haut = '1', Marge_bas = '1.5', Larg_Feuil = '20'"));
  bool ouvert = false;
  Screens::setModalDriver([&](QWidget* w) {
    auto* f = qobject_cast<Lexoj31B*>(w);
    ASSERT_NE(f, nullptr);
    ouvert = true;
    EXPECT_EQ(f->Marge_haute->text(), QStringLiteral("1"));  // the fields come back from the row
    f->Etiq_h_var->setChecked(true);
    f->Etiq_h_var_Click();
    EXPECT_EQ(f->Long_feuil->text(), QStringLiteral("29.7"));
    EXPECT_EQ(f->Nb_etiq_long->text(), QStringLiteral("7"));
    EXPECT_TRUE(f->Marge_basse->isEnabled());
    f->Etiq_l_var->setChecked(true);
    f->Etiq_l_var_Click();
    EXPECT_EQ(f->Larg_feuil->text(), QStringLiteral("20"));  // not blank: kept
    EXPECT_EQ(f->Nb_etiq_larg->text(), QStringLiteral("2"));
    f->Marge_gauche->setText(QStringLiteral("0.5"));
    f->Entete_Auteur->setChecked(true);
    f->Pasdesaut->setChecked(true);
    f->Imp_mat_non->setChecked(true);
    f->Largeur_impression->setText(QStringLiteral("8"));
    f->OK_Click();
  });
  dialogue()->Etiquettes_Click();
  EXPECT_TRUE(ouvert);
  EXPECT_FALSE(Screens::isLoaded<Lexoj31B>());
  EXPECT_NEAR(LongueurFeuille, 16839.9, 1e-6);
  EXPECT_EQ(NbEtiquettesLong, 7);
  EXPECT_EQ(MargeHaut, 567);
  EXPECT_EQ(MargeBas, 850.5);
  EXPECT_EQ(LargeurFeuille, 20 * 567);
  EXPECT_EQ(NbEtiquettesLarg, 2);
  EXPECT_EQ(MargeGauche, 283.5);
  EXPECT_EQ(MargeDroite, 0);
  EXPECT_EQ(EnteteEtiquette, QStringLiteral("1"));
  EXPECT_EQ(SautFinPage, QStringLiteral("N"));
  EXPECT_EQ(ImpressionMatieres, 0);
  EXPECT_EQ(LargeurImpression, QStringLiteral("8"));
  const QStringList attendu{"29.7", "7", "1", "1.5", "20", "2", "0.5", " "};
  QStringList lus;
  for (const char* c : {"Long_feuil", "NbEtiq_long", "Marge_haut", "Marge_bas", "Larg_Feuil", "NbEtiq_larg",
                        "Marge_gauche", "Marge_droite"})
    lus << champParametre(c);
  EXPECT_EQ(lus, attendu);

  // Next visit: the options are back at their defaults, the width box is empty, and an empty
  // box keeps the width; presets ignore the typed margins but the fields are saved all the same.
  Lexoj31B* f = format();
  EXPECT_TRUE(f->Etiq_h_12->isChecked());
  EXPECT_TRUE(f->Largeur_impression->text().isEmpty());
  EXPECT_EQ(f->Marge_gauche->text(), QStringLiteral("0.5"));
  f->Marge_haute->setText(QStringLiteral("3"));
  f->OK_Click();
  EXPECT_EQ(LargeurImpression, QStringLiteral("8"));
  EXPECT_EQ(MargeHaut, 0);
  EXPECT_EQ(MargeGauche, 0);
  EXPECT_EQ(champParametre("Marge_haut"), QStringLiteral("3"));
  EXPECT_EQ(EnteteEtiquette, QStringLiteral("0"));
  EXPECT_EQ(SautFinPage, QStringLiteral("O"));
  EXPECT_EQ(ImpressionMatieres, 1);
}

// The eight sheet fields describe one sheet: against another desk that saved a sheet while
// this screen was open, they are one field. A sheet left alone here keeps the other desk's;
// a sheet changed on both sides differently is named, shown as saved there, and nothing is
// written or put in force until a second OK.
TEST_F(CardTest, TheSheetIsOneFieldAgainstAnotherDesk) {
  using platform::db::Journal;
  const struct {
    const char* nom;
    const char* longueur;  // typed here, or null
    const char* margeHaut;
    bool conflit;
    const char *longApres, *margeApres;  // the row after the last OK
  } cas[] = {
      {"sheet left alone here", nullptr, nullptr, false, " ", "2"},
      {"another field of the sheet changed here", "25", nullptr, true, " ", "2"},
      {"the same change on both sides", nullptr, "2", false, " ", "2"},
  };
  for (const Journal journal : {Journal::Wal, Journal::Rollback}) {
    SCOPED_TRACE(journal == Journal::Wal ? "WAL" : "rollback journal");
    ASSERT_EQ(core::db().useJournal(journal), journal);
    for (const auto& c : cas) {
      SCOPED_TRACE(c.nom);
      core::db().exec(QStringLiteral("UPDATE \"Paramètres\" SET Long_feuil = ' ', Marge_haut = ' '"));
      formatParDefaut();
      dialogs.clear();
      Lexoj31B* f = format();
      {
        auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")),
                                                  [journal](platform::db::Database&) { return journal == Journal::Rollback; });
        autre->exec(QStringLiteral("UPDATE \"Paramètres\" SET Marge_haut = '2'"));
      }
      if (c.longueur) f->Long_feuil->setText(QString::fromUtf8(c.longueur));
      if (c.margeHaut) f->Marge_haute->setText(QString::fromUtf8(c.margeHaut));
      f->Entete_Auteur->setChecked(true);
      f->OK_Click();
      if (c.conflit) {
        ASSERT_TRUE(Screens::isLoaded<Lexoj31B>());
        EXPECT_EQ(dialogs.lastMessage().toStdString(),
                  "Another desk changed meanwhile: Labels format.\nNothing was saved. The values saved at the other "
                  "desk are now shown; confirm again to save your other changes.");
        EXPECT_EQ(f->Marge_haute->text(), QStringLiteral("2"));
        EXPECT_EQ(f->Long_feuil->text(), QStringLiteral(" "));
        EXPECT_TRUE(f->Entete_Auteur->isChecked());
        EXPECT_EQ(EnteteEtiquette, QStringLiteral("0"));  // nothing put in force
        dialogs.clear();
        f->OK_Click();
      }
      EXPECT_EQ(EnteteEtiquette, QStringLiteral("1"));
      EXPECT_FALSE(Screens::isLoaded<Lexoj31B>());
      EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
      EXPECT_EQ(champParametre("Long_feuil").toStdString(), c.longApres);
      EXPECT_EQ(champParametre("Marge_haut").toStdString(), c.margeApres);
      Screens::flushUnloaded();
    }
  }
}

TEST_F(CardTest, PresetSheets) {
  const struct {
    QRadioButton* Lexoj31B::*longueur;
    QRadioButton* Lexoj31B::*largeur;
    double feuilleLong, feuilleLarg;
    long long bas, travers;
  } cas[] = {
      {&Lexoj31B::Etiq_h_A4, &Lexoj31B::Etiq_l_A4, 16839.9, 11907, 6, 2},
      {&Lexoj31B::Etiq_h_A4_2, &Lexoj31B::Etiq_l_4, 16839.9, 5760, 7, 1},
      {&Lexoj31B::Etiq_h_11, &Lexoj31B::Etiq_l_9, 15840, 12240, 5, 2},
      {&Lexoj31B::Etiq_h_12, &Lexoj31B::Etiq_l_9, 17280, 12240, 6, 2},
  };
  for (const auto& c : cas) {
    Lexoj31B* f = format();
    (f->*c.longueur)->setChecked(true);
    (f->*c.largeur)->setChecked(true);
    f->OK_Click();
    EXPECT_NEAR(LongueurFeuille, c.feuilleLong, 1e-6);
    EXPECT_NEAR(LargeurFeuille, c.feuilleLarg, 1e-6);
    EXPECT_EQ(NbEtiquettesLong, c.bas);
    EXPECT_EQ(NbEtiquettesLarg, c.travers);
  }
}

TEST_F(CardTest, CountsBelowOneAndAWidthThatIsNoNumberAreRefused) {
  const struct {
    const char* boite;
    const char* texte;
    const char* message;
  } cas[] = {
      {"Nb_etiq_long", "0", "The number of labels must be at least 1."},
      {"Nb_etiq_long", "abc", "The number of labels must be at least 1."},
      {"Nb_etiq_larg", "0.4", "The number of labels must be at least 1."},
      {"Largeur_impression", "huit", "The print width must be a number."},
      {"Largeur_impression", "8 cm", "The print width must be a number."},
  };
  for (const auto& c : cas) {
    Lexoj31B* f = format();
    f->Etiq_h_var->setChecked(true);
    f->Etiq_h_var_Click();
    f->Etiq_l_var->setChecked(true);
    f->Etiq_l_var_Click();
    QLineEdit* b = c.boite == std::string("Nb_etiq_long")   ? f->Nb_etiq_long
                   : c.boite == std::string("Nb_etiq_larg") ? f->Nb_etiq_larg
                                                              : f->Largeur_impression;
    b->setText(QString::fromLatin1(c.texte));
    dialogs.clear();
    f->OK_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromLatin1(c.message)}) << c.texte;
    EXPECT_TRUE(Screens::isLoaded<Lexoj31B>());
    EXPECT_EQ(NbEtiquettesLong, 6);
    EXPECT_EQ(LargeurImpression, QString());
    EXPECT_EQ(champParametre("Long_feuil"), QStringLiteral(" "));  // nothing saved
    Screens::unload<Lexoj31B>();
  }
  // A count left at 0 in a box whose preset is ticked is not looked at.
  francais(true);
  Lexoj31B* f = format();
  f->Nb_etiq_long->setText(QStringLiteral("0"));
  f->Largeur_impression->setText(QStringLiteral("7,5"));
  dialogs.clear();
  f->OK_Click();
  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_EQ(NbEtiquettesLong, 6);
  EXPECT_EQ(LargeurImpression, QStringLiteral("7,5"));
  // The French texts of the refusals.
  f = format();
  f->Etiq_l_var->setChecked(true);
  f->Nb_etiq_larg->setText(QStringLiteral("0"));
  f->Largeur_impression->setText(QStringLiteral("x"));
  f->OK_Click();
  f->Nb_etiq_larg->setText(QStringLiteral("3"));
  f->OK_Click();
  EXPECT_EQ(dialogs.messages(), (QStringList{"Le nombre d'étiquettes doit être au moins 1.",
                                             "La largeur d'impression doit être un nombre."}));
}

}  // namespace
}  // namespace printtest
