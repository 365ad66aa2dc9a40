// The print surfaces: the base line rule, the recording's fixed metrics, the preview's
// pages, and a real PDF file through the printer surface, read back with poppler.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "pdf_reader.h"
#include "platform/print/preview_view.h"
#include "platform/print/printer_surface.h"
#include "platform/print/recording_surface.h"
#include "platform/ui/scripted_dialogs.h"

using namespace platform::print;
using Kind = Operation::Kind;

TEST(RecordingSurface, PrintAdvancesOneLineAndSplitsCrLf) {
  RecordingSurface s;
  s.FontSize = 10;
  s.CurrentX = 500;
  s.CurrentY = 100;
  // At FontSize 10 the fixed metrics give 200 units a line and 100 a character. CR LF splits into
  // "one" at (500, 100) and "two" at (0, 300). The empty Print logs nothing but moves to 500, so
  // "three" lands at 700 and CurrentY ends at 900.
  s.Print(QStringLiteral("one\r\ntwo"));
  s.Print();  // an empty print only advances
  s.FontBold = true;
  s.Print(QStringLiteral("three"));
  ASSERT_EQ(s.log.size(), 3);
  EXPECT_EQ(s.log[0].text, "one");
  EXPECT_DOUBLE_EQ(s.log[0].x, 500);
  EXPECT_DOUBLE_EQ(s.log[0].y, 100);
  EXPECT_DOUBLE_EQ(s.log[1].x, 0);  // CurrentX goes back to 0 after each line
  EXPECT_DOUBLE_EQ(s.log[1].y, 300);
  EXPECT_DOUBLE_EQ(s.log[2].y, 700);
  EXPECT_TRUE(s.log[2].bold);
  EXPECT_DOUBLE_EQ(s.CurrentY, 900);
  EXPECT_DOUBLE_EQ(s.TextWidth(QStringLiteral("abcd")), 400);
}

TEST(RecordingSurface, TextPastTheBottomStartsANewPage) {
  RecordingSurface s(RecordingSurface::Metrics::Fixed, 1000, 900);  // four lines of 200
  for (int i = 1; i <= 6; ++i) s.Print(QString::number(i));
  ASSERT_EQ(s.pages.size(), 2);
  EXPECT_EQ(s.pages[0].size(), 4);
  EXPECT_EQ(s.pages[1].first().text, "5");
  EXPECT_DOUBLE_EQ(s.pages[1].first().y, 0);
  // Cls leaves a single empty page and puts CurrentY back at 0.
  s.Cls();
  EXPECT_EQ(s.pages.size(), 1);
  EXPECT_TRUE(s.pages[0].isEmpty());
  EXPECT_DOUBLE_EQ(s.CurrentY, 0);
}

TEST(RecordingSurface, OutputAfterEndDocGoesToANewPage) {
  RecordingSurface s;
  s.Print(QStringLiteral("sheet 1"));
  // Two EndDoc calls in a row make only one break, so "sheet 2" is on the second page, not a
  // third.
  s.EndDoc();
  s.EndDoc();
  s.Print(QStringLiteral("sheet 2"));
  ASSERT_EQ(s.pages.size(), 2);
  EXPECT_EQ(s.pages[1].first().text, "sheet 2");
}

TEST(PreviewView, ShowsOnePageAtATimeOfAFixedSize) {
  RecordingSurface s(RecordingSurface::Metrics::Font);
  // In Font mode the scale width is the fixed page-width constant.
  EXPECT_DOUBLE_EQ(s.ScaleWidth(), RecordingSurface::kPageWidth);
  PreviewView v(&s);
  s.Print(QStringLiteral("a"));
  s.NewPage();
  s.Print(QStringLiteral("b"));
  // Asking for page 5 of two pages clamps to the last index, 1. After Cls the view, which holds
  // the surface, shows page 0 again.
  v.setPage(5);
  EXPECT_EQ(v.page(), 1);
  EXPECT_EQ(v.pageCount(), 2);
  v.resize(v.sizeHint());
  // grab renders the widget offscreen, which runs its paint code.
  v.grab();  // paints without a display
  s.Cls();
  EXPECT_EQ(v.page(), 0);
}

// The fixture installs scripted dialogs so that choosePrinter takes its answer from the script,
// and any unexpected dialog fails the test. TearDown removes them so no later test keeps a pointer
// to this fixture's member.
class PrinterSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogs.onUnexpected = [](const QString& w) { ADD_FAILURE() << "unexpected " << w.toStdString(); };
    platform::ui::setDialogs(&dialogs);
  }
  void TearDown() override { platform::ui::setDialogs(nullptr); }
  QString pdf() const { return dir.filePath(QStringLiteral("out.pdf")); }
  QTemporaryDir dir;
  platform::ui::ScriptedDialogs dialogs;
};

TEST_F(PrinterSurfaceTest, CancelGivesNoPrinter) {
  // An empty answer to the printer chooser acts as a cancel, and choosePrinter then returns null.
  dialogs.answerPrinter(std::nullopt);
  EXPECT_EQ(choosePrinter(), nullptr);
}

TEST_F(PrinterSurfaceTest, PagesAndEndDocMakeOnePdfFile) {
  dialogs.answerPrinter(pdf());
  auto p = choosePrinter();
  ASSERT_NE(p, nullptr);
  // The scale width is far above the page's size in points because the surface counts 1440 units
  // to the inch, the scale the reference drawing uses below.
  EXPECT_GT(p->ScaleWidth(), 5000);
  {
    // JobGuard wraps the run. finish ends it normally, and leaving the scope without finish still
    // ends the document.
    JobGuard job(p.get());
    p->NewPage();  // before page 1: no blank page
    p->FontName = QStringLiteral("DejaVu Sans");
    p->Print(QStringLiteral("First page"));
    p->NewPage();
    p->Print(QStringLiteral("Second page"));
    p->EndDoc();  // a mid-run end: the file goes on with new pages, never written anew
    p->Print(QStringLiteral("Third page"));
    p->EndDoc();
    job.finish();
  }
  // The leading NewPage added no page and the mid-run EndDoc kept the same file, so there are
  // exactly three pages.
  ASSERT_EQ(testsupport::pdfPageCount(pdf()), 3) << "pdfinfo (poppler-utils) missing?";
  EXPECT_TRUE(testsupport::pdfText(pdf(), 1).contains("First page"));
  EXPECT_TRUE(testsupport::pdfText(pdf(), 2).contains("Second page"));
  EXPECT_TRUE(testsupport::pdfText(pdf(), 3).contains("Third page"));
}

TEST_F(PrinterSurfaceTest, PdfTextKeepsTenMillimetresFromEveryEdge) {
  dialogs.answerPrinter(pdf());
  auto p = choosePrinter();
  ASSERT_NE(p, nullptr);
  {
    JobGuard job(p.get());
    p->FontName = QStringLiteral("DejaVu Sans");
    p->Print(QStringLiteral("TopLeft"));
    // Setting CurrentX to the width less the text's width puts "Right" flush against the area's
    // right edge.
    p->CurrentX = p->ScaleWidth() - p->TextWidth(QStringLiteral("Right"));
    p->Print(QStringLiteral("Right"));
    while (p->CurrentY + 2 * p->LineHeight() <= p->ScaleHeight()) p->Print();
    p->Print(QStringLiteral("Bottom"));
    job.finish();
  }
  const auto mots = testsupport::pdfWords(pdf());
  ASSERT_EQ(mots.size(), 3) << "pdftotext (poppler-utils) missing?";
  // 10 mm is about 28.35 points; the half point absorbs rounding in pdftotext's boxes.
  const double marge = 10 / 25.4 * 72 - 0.5;  // 10 mm in points, less rounding
  for (const auto& m : mots) {
    SCOPED_TRACE(m.text.toStdString());
    EXPECT_EQ(m.page, 1);
    EXPECT_GE(m.xMin, marge);
    EXPECT_GE(m.yMin, marge);
    EXPECT_LE(m.xMax, m.pageWidth - marge);
    EXPECT_LE(m.yMax, m.pageHeight - marge);
  }
  // The first word starts within 3 points of the margin, so the printable area begins at the
  // margin and not further in.
  EXPECT_LT(mots[0].xMin, 10 / 25.4 * 72 + 3);  // the area starts at the margin
}

TEST_F(PrinterSurfaceTest, AnAbortedRunLeavesAReadableFile) {
  dialogs.answerPrinter(pdf());
  auto p = choosePrinter();
  ASSERT_NE(p, nullptr);
  try {
    // The exception leaves this scope without finish; the guard still closes the document, so one
    // readable page with the text remains.
    JobGuard job(p.get());
    p->Print(QStringLiteral("Before the error"));
    throw std::runtime_error("failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(testsupport::pdfPageCount(pdf()), 1);
  EXPECT_TRUE(testsupport::pdfText(pdf()).contains("Before the error"));
}

// Ending a job that printed nothing writes no file at all.
TEST_F(PrinterSurfaceTest, NothingPrintedWritesNoFile) {
  dialogs.answerPrinter(pdf());
  auto p = choosePrinter();
  {
    JobGuard job(p.get());
    p->EndDoc();
    job.finish();
  }
  EXPECT_FALSE(QFile::exists(pdf()));
}

// A line is measured and drawn from one shaping, or from its words shaped once each: its
// words land where QPainter::drawText puts the same text at the same spot, in every kind of
// line the surface draws.
TEST_F(PrinterSurfaceTest, LinesLandWhereDrawTextPutsThem) {
  for (const bool motsApart : {true, false}) {
    SCOPED_TRACE(motsApart ? "words shaped apart" : "lines shaped whole");
    const QString lignes[] = {
        QStringLiteral("L  A   Histoire de la littérature française   de Lagarde-Michard, André    (Ident. 0000000012345)"),
        QStringLiteral("   COLLECTION : Bibliothèque de la Pléiade   EDITEUR : Éditions Robert Laffont   DEWEY : 843.914 000"),
        QStringLiteral("Latin-1 : « AV » WAVE To Ta Yo affiner ffi fl, çà et là, Straße\u00a0: Ångström ¿¡  "),
        QStringLiteral("Œuvres : Ægidius, Straße, l’œil – « fin »… WAVE AV To affiner efflorescence"),
        QStringLiteral("Tab\there and a right-to-left word: שלום end"),
        QStringLiteral("𝔐athématiques"),
    };
    const auto police = [](bool gras) {
      // The sizes are in the surface's units of 1440 to the inch: 10 pt is 10 × 20 = 200 and 14 pt
      // bold is 14 × 20 = 280.
      QFont f(QStringLiteral("MS Serif"));
      f.setPixelSize(gras ? 280 : 200);
      f.setBold(gras);
      return f;
    };
    // The program's surface, a line in each font, the last ones underlined.
    dialogs.answerPrinter(pdf());
    auto p = choosePrinter();
    ASSERT_NE(p, nullptr);
    p->shapeWordsApart(motsApart);
    {
      JobGuard job(p.get());
      int i = 0;
      for (const bool gras : {false, true}) {
        for (const QString& l : lignes) {
          p->FontName = QStringLiteral("MS Serif");
          p->FontSize = gras ? 14 : 10;
          p->FontBold = gras;
          // i counts twelve lines, six in each font, so i > 7 underlines indices 8 to 11, the last
          // four bold lines.
          p->FontUnderline = i++ > 7;
          p->CurrentX = 300;
          // Underlined lines are always shaped whole, even when shaping words apart is asked for.
          EXPECT_EQ(p->wordsShapedApart(), motsApart && !p->FontUnderline);
          // The surface's width must equal QFontMetricsF's advance for the matching font exactly.
          EXPECT_EQ(p->TextWidth(l), QFontMetricsF(police(gras)).horizontalAdvance(l)) << l.toStdString();
          p->Print(l);
        }
      }
      job.finish();
    }
    // The same lines drawn by QPainter::drawText on the same page.
    const QString reference = dir.filePath(QStringLiteral("reference.pdf"));
    {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(reference);
      // The same page layout with margins kept (not full page) gives both files the same origin
      // and printable area.
      printer.setPageLayout(p->printer().pageLayout());
      printer.setFullPage(false);
      QPainter painter(&printer);
      // Scaling by resolution/1440 makes one unit a twentieth of a point, so x 300 and the y steps
      // are in the surface's units.
      painter.scale(printer.resolution() / 1440.0, printer.resolution() / 1440.0);
      double y = 0;
      int i = 0;
      for (const bool gras : {false, true}) {
        for (const QString& l : lignes) {
          QFont f = police(gras);
          f.setUnderline(i++ > 7);
          painter.setFont(f);
          const QFontMetricsF m(painter.font());
          // drawText places the baseline, so adding the ascent puts the line's top at y; y then
          // steps by the font's height.
          painter.drawText(QPointF(300, y + m.ascent()), l);
          y += QFontMetricsF(f).height();
        }
      }
    }
    const auto mots = testsupport::pdfWords(pdf());
    const auto attendus = testsupport::pdfWords(reference);
    // More than 60 words shows that pdftotext ran. Each word must then match the reference in text
    // and in all four box edges to within 0.001.
    ASSERT_GT(attendus.size(), 60) << "pdftotext (poppler-utils) missing?";
    ASSERT_EQ(mots.size(), attendus.size());
    for (int i = 0; i < mots.size(); ++i) {
      SCOPED_TRACE(attendus[i].text.toStdString());
      EXPECT_EQ(mots[i].text, attendus[i].text);
      EXPECT_NEAR(mots[i].xMin, attendus[i].xMin, 1e-3);
      EXPECT_NEAR(mots[i].xMax, attendus[i].xMax, 1e-3);
      EXPECT_NEAR(mots[i].yMin, attendus[i].yMin, 1e-3);
      EXPECT_NEAR(mots[i].yMax, attendus[i].yMax, 1e-3);
    }
  }
}
