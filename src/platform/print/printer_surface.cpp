#include "platform/print/printer_surface.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>

#include "platform/runtime_error.h"
#include "platform/ui/dialogs.h"

namespace platform::print {

PrinterSurface::PrinterSurface(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
  if (toFile()) {
    // A PDF has no printer margins of its own: keep the text off the paper's edge as a
    // printed page would be.
    const QMarginsF m = printer_->pageLayout().margins(QPageLayout::Millimeter);
    const auto au_moins = [](qreal v) { return qMax(v, kMargePdfMm); };
    printer_->setPageMargins(QMarginsF(au_moins(m.left()), au_moins(m.top()), au_moins(m.right()), au_moins(m.bottom())),
                             QPageLayout::Millimeter);
  }
  // The printable area within the margins: texts are placed from its corner and kept in it.
  printer_->setFullPage(false);
  const QRectF area = printer_->pageLayout().paintRect(QPageLayout::Point);
  width_ = area.width() * 20;
  height_ = area.height() * 20;
}

PrinterSurface::~PrinterSurface() {
  if (painter_.isActive()) painter_.end();
}

bool PrinterSurface::toFile() const { return printer_->outputFormat() == QPrinter::PdfFormat; }

PrinterSurface::Police& PrinterSurface::police() {
  // A list measures and draws thousands of lines in one font: the font and its metrics are
  // made again only when the surface's font changes.
  if (police_ && police_->nom == FontName && police_->taille == FontSize && police_->gras == FontBold &&
      police_->souligne == FontUnderline)
    return *police_;
  // One pixel is one twip under the painter's scale, so metrics come back in twips.
  QFont f(FontName);
  f.setPixelSize(qMax(1, qRound(FontSize * 20)));
  f.setBold(FontBold);
  f.setUnderline(FontUnderline);
  police_.emplace(Police{FontName, FontSize, FontBold, FontUnderline, f, QFontMetricsF(f), std::nullopt, {}, 0});
  return *police_;
}

namespace {

// A text that a one-line layout lays out as QPainter::drawText and QFontMetricsF do: left to
// right only, without the control, separator and variant characters they treat apart.
bool miseSimple(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u < 0x7f) continue;
    if (u < 0x20 || u == 0x7f || u == 0x9c || c.isSurrogate() || u == 0x2028 || u == 0x2029 || u == 0xfffc) return false;
    switch (c.direction()) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirLRE:
      case QChar::DirLRO:
      case QChar::DirPDF:
      case QChar::DirRLI:
      case QChar::DirLRI:
      case QChar::DirFSI:
      case QChar::DirPDI:
        return false;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

QTextLayout* PrinterSurface::mise(const QString& text) {
  Police& p = police();
  for (const auto& m : p.mises)
    if (m && m->text() == text) return m.get();
  if (text.isEmpty() || !miseSimple(text)) return nullptr;
  auto m = std::make_unique<QTextLayout>(text, p.font);
  QTextOption o;
  o.setWrapMode(QTextOption::NoWrap);
  o.setTextDirection(Qt::LeftToRight);
  m->setTextOption(o);
  m->setCacheEnabled(true);  // keeps the glyphs for drawing
  m->beginLayout();
  QTextLine l = m->createLine();
  l.setLineWidth(1e9);
  m->endLayout();
  auto& place = p.mises[p.suivante];
  p.suivante = (p.suivante + 1) % p.mises.size();
  place = std::move(m);
  return place.get();
}

double PrinterSurface::TextWidth(const QString& text) {
  // The layout's advance is the metrics' own sum of the shaped glyphs; the line it keeps is
  // drawn as it is when the text is printed.
  if (QTextLayout* m = mise(text)) return m->lineAt(0).horizontalAdvance();
  return police().metrics.horizontalAdvance(text);
}

double PrinterSurface::LineHeight() { return police().metrics.height(); }

void PrinterSurface::begin() {
  if (painter_.isActive()) {
    if (pendingPage_ && !printer_->newPage())
      throw RuntimeError(err::PathFileAccess, QStringLiteral("Cannot start a new page"), printer_->outputFileName());
    pendingPage_ = false;
    return;
  }
  if (!painter_.begin(printer_.get()))
    throw RuntimeError(err::PathFileAccess, QStringLiteral("Cannot start printing"),
                       toFile() ? printer_->outputFileName() : printer_->printerName());
  painter_.scale(printer_->resolution() / 1440.0, printer_->resolution() / 1440.0);
  pendingPage_ = false;
}

void PrinterSurface::drawText(double x, double y, const QString& line) {
  begin();
  Police& p = police();
  if (!p.ascent || painter_.font() != p.font) {
    painter_.setFont(p.font);
    p.ascent = QFontMetricsF(painter_.font()).ascent();
  }
  QTextLayout* m = p.souligne ? nullptr : mise(line);
  if (!m) {
    painter_.drawText(QPointF(x, y + *p.ascent), line);
    return;
  }
  // The layout puts its line's baseline at its own ascent; the text's baseline goes where
  // drawText would put it. Blanks draw nothing: their glyphs are left out, which keeps about a
  // quarter of a list's glyphs out of the file; readers still find the words by their spacing.
  const QTextLine l = m->lineAt(0);
  const QPointF origine(x, y + *p.ascent - l.ascent());
  for (QGlyphRun run : l.glyphRuns()) {
    const QList<quint32> blanc = run.rawFont().glyphIndexesForString(QStringLiteral(" "));
    QList<quint32> glyphes = run.glyphIndexes();
    if (blanc.size() == 1 && glyphes.contains(blanc[0])) {
      QList<QPointF> positions = run.positions();
      qsizetype n = 0;
      for (qsizetype i = 0; i < glyphes.size(); ++i) {
        if (glyphes[i] == blanc[0]) continue;
        glyphes[n] = glyphes[i];
        positions[n++] = positions[i];
      }
      if (n == 0) continue;
      glyphes.resize(n);
      positions.resize(n);
      run.setGlyphIndexes(glyphes);
      run.setPositions(positions);
    }
    painter_.drawGlyphRun(origine, run);
  }
}

void PrinterSurface::NewPage() {
  // Before the job starts there is no page to end: page 1 is never preceded by a blank one.
  if (painter_.isActive()) pendingPage_ = true;
  CurrentX = CurrentY = 0;
}

void PrinterSurface::EndDoc() {
  if (painter_.isActive()) {
    if (toFile()) {
      // Beginning the painter again would write the file anew: keep the job and go on with
      // a new page.
      pendingPage_ = true;
    } else {
      painter_.end();
      pendingPage_ = false;
    }
  }
  CurrentX = CurrentY = 0;
}

void PrinterSurface::finish() {
  if (painter_.isActive() && !painter_.end())
    throw RuntimeError(err::PathFileAccess, QStringLiteral("Cannot end printing"), printer_->outputFileName());
}

void PrinterSurface::abort() {
  if (!painter_.isActive()) return;
  if (!toFile()) printer_->abort();
  painter_.end();
}

std::unique_ptr<PrinterSurface> choosePrinter() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!ui::dialogs().choosePrinter(*printer)) return nullptr;
  return std::make_unique<PrinterSurface>(std::move(printer));
}

}  // namespace platform::print
