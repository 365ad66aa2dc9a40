// A title list and a label sheet printed to a real PDF file through the print dialog: every
// entry keeps its identifier and Dewey number, and no word lies outside the printable area
// or outside its label.

#include <QPageSize>
#include <QPrinter>

#include "pdf_reader.h"
#include "platform/print/printer_surface.h"
#include "print_fixture.h"
#include "printing/cards.h"

namespace printtest {
namespace {

using namespace printing;
using testsupport::PdfWord;

constexpr double kMargePoints = 10 / 25.4 * 72;  // 10 mm
constexpr double kJeu = 1;                       // a point of rounding in the boxes read back

class PdfTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    ChoisirImprimante = [this]() -> std::shared_ptr<platform::print::Surface> {
      auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
      p->setOutputFormat(QPrinter::PdfFormat);
      p->setOutputFileName(pdf());
      p->setPageSize(QPageSize(QPageSize::A4));
      return std::make_shared<platform::print::PrinterSurface>(std::move(p));
    };
    for (int i = 1; i <= n; ++i) {
      const long long no = document({.titre = QStringLiteral("Histoire de la littérature française contemporaine %1").arg(i),
                                     .auteur = QStringLiteral("Lagarde-Michard, André"),
                                     .codegenre = QStringLiteral("LIT"),
                                     .dewey = QStringLiteral("843914"),
                                     .codbarre = QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'))});
      champs(no, {{"Collection", core::Pad(QStringLiteral("Bibliothèque de la Pléiade"), 59)},
                  {"Ext_collec", QStringLiteral("poche")},
                  {"editeur", core::Pad(QStringLiteral("Editions Gallimard et associés réunis"), 40)},
                  {"Editeur2", core::Pad(QStringLiteral("Le Livre de Poche"), 40)},
                  {"Lieustock", core::Pad(QStringLiteral("Réserve du sous-sol"), 15)},
                  {"Notes", QStringLiteral("Edition revue et augmentée d'un index des noms et des œuvres.")}});
      core::db().exec(QStringLiteral("UPDATE Livre SET \"Matière1\" = ? WHERE No_int_livre = ?"),
                      {QStringLiteral("Littérature française"), no});
    }
    dialogue()->Imprimante->setChecked(true);
    dialogue()->Option1->setChecked(true);  // by title
  }
  void TearDown() override {
    // The label format a program run starts with.
    LongueurFeuille = 17280;
    LargeurFeuille = 12240;
    NbEtiquettesLong = 6;
    NbEtiquettesLarg = 2;
    EnteteEtiquette = QStringLiteral("0");
    SautFinPage = QStringLiteral("O");
    shell::PresentationNormale = 1;
    PrintTest::TearDown();
  }
  QString pdf() const { return dataPath(QStringLiteral("liste.pdf")); }

  // Words of the file, each checked to lie within the printable area of its page.
  QVector<PdfWord> motsDansLaZone() {
    const QVector<PdfWord> mots = testsupport::pdfWords(pdf());
    EXPECT_FALSE(mots.isEmpty()) << "pdftotext (poppler-utils) missing?";
    for (const PdfWord& m : mots) {
      SCOPED_TRACE(m.text.toStdString());
      EXPECT_GE(m.xMin, kMargePoints - kJeu);
      EXPECT_GE(m.yMin, kMargePoints - kJeu);
      EXPECT_LE(m.xMax, m.pageWidth - kMargePoints + kJeu);
      EXPECT_LE(m.yMax, m.pageHeight - kMargePoints + kJeu);
    }
    return mots;
  }

  const int n = 40;
};

TEST_F(PdfTest, TitleListKeepsEveryIdentifierAndDeweyNumberWithinThePage) {
  dialogue()->Listestd->setChecked(true);
  dialogue()->OK_Click();
  const QVector<PdfWord> mots = motsDansLaZone();
  QStringList textes;
  int pages = 0, entetes = 0, dewey = 0;
  for (const PdfWord& m : mots) {
    textes << m.text;
    pages = std::max(pages, m.page);
    if (m.text == QLatin1String("Page")) ++entetes;
    if (m.text == QLatin1String("843.914")) ++dewey;
  }
  const QString tout = textes.join(QLatin1Char(' '));
  for (int i = 1; i <= n; ++i)
    EXPECT_TRUE(tout.contains(QStringLiteral("B%1)").arg(i, 4, 10, QLatin1Char('0')))) << i;
  EXPECT_EQ(dewey, n);
  EXPECT_GT(pages, 1);
  EXPECT_EQ(entetes, pages);  // each page has its header
  // The series and its extension without the padding between them.
  EXPECT_TRUE(tout.contains(QStringLiteral("Pléiade poche")));
}

TEST_F(PdfTest, LabelSheetKeepsEachCardOnItsLabel) {
  dialogue()->Etiquettes->setChecked(true);
  // An A4 sheet of 2 x 7 labels with no margins, cards headed by their author.
  LongueurFeuille = 29.7 * 567;
  LargeurFeuille = 21 * 567;
  NbEtiquettesLong = 7;
  NbEtiquettesLarg = 2;
  MargeHaut = MargeBas = MargeGauche = MargeDroite = 0;
  LargeurImpression.clear();
  EnteteEtiquette = QStringLiteral("1");
  SautFinPage = QStringLiteral("N");
  ImpressionMatieres = 1;
  dialogue()->OK_Click();
  const QVector<PdfWord> mots = motsDansLaZone();
  // Labels in points from the page's corner: the surface starts at the margin.
  const double h = LongueurFeuille / 7 / 20, l = LargeurFeuille / 2 / 20;
  int codes = 0;
  for (const PdfWord& m : mots) {
    SCOPED_TRACE(m.text.toStdString());
    const double x = m.xMin - kMargePoints, y = m.yMin - kMargePoints;
    const int colonne = int(std::floor((x + kJeu) / l)), rangee = int(std::floor((y + kJeu) / h));
    EXPECT_LE(m.xMax - kMargePoints, (colonne + 1) * l + kJeu);
    EXPECT_LE(m.yMax - kMargePoints, (rangee + 1) * h + kJeu);
    if (m.text == QLatin1String("LAG")) ++codes;  // the call number of every card
  }
  EXPECT_EQ(codes, n);
}

}  // namespace
}  // namespace printtest
