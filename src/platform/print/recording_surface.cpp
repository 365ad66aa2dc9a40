/*
 * Keeps every call as an Operation, twice over: in the log, in call order, and, for texts, in the
 * list of the page they went to. It measures text either with fixed metrics or with the real font
 * at one pixel per twip. EndDoc opens no page itself; it marks the next text to start one.
 */
#include "platform/print/recording_surface.h"

#include <QFont>
#include <QFontMetricsF>

namespace platform::print {
namespace {

// The font of a surface with its size in pixels of one twip each.
QFont twipFont(const Surface& s) {
  QFont f(s.FontName);
  // Points times 20 are twips, so 10 points gives 200 pixels; qMax keeps a tiny size from rounding
  // to 0.
  f.setPixelSize(qMax(1, qRound(s.FontSize * 20)));
  f.setBold(s.FontBold);
  f.setUnderline(s.FontUnderline);
  return f;
}

}  // namespace

RecordingSurface::RecordingSurface(Metrics metrics, double width, double height)
    : metrics_(metrics), width_(width), height_(height) {}

double RecordingSurface::TextWidth(const QString& text) {
  // Fixed metrics give half the point size per character in twips, so "ab" at 10 points is 200.
  if (metrics_ == Metrics::Fixed) return text.size() * FontSize * 10;
  return QFontMetricsF(twipFont(*this)).horizontalAdvance(text);
}

double RecordingSurface::LineHeight() {
  if (metrics_ == Metrics::Fixed) return FontSize * 20;
  return QFontMetricsF(twipFont(*this)).height();
}

void RecordingSurface::drawText(double x, double y, const QString& line) {
  if (newDocument_) {
    newDocument_ = false;
    // A page that is still empty, as after NewPage, takes the text instead of leaving a blank page
    // before it.
    if (!pages.last().isEmpty()) pages.append(QVector<Operation>{});
  }
  Operation op{Operation::Kind::Text, x, y, line, FontName, FontSize, FontBold, FontUnderline, int(pages.size()) - 1};
  log.push_back(op);
  pages.last().push_back(op);
}

void RecordingSurface::NewPage() {
  Operation op;
  op.kind = Operation::Kind::NewPage;
  op.page = int(pages.size());
  log.push_back(op);
  pages.append(QVector<Operation>{});
  newDocument_ = false;
  CurrentX = CurrentY = 0;
}

void RecordingSurface::EndDoc() {
  Operation op;
  op.kind = Operation::Kind::EndDoc;
  op.page = int(pages.size()) - 1;
  log.push_back(op);
  newDocument_ = true;
  CurrentX = CurrentY = 0;
}

void RecordingSurface::Cls() {
  Operation op;
  op.kind = Operation::Kind::Cls;
  log.push_back(op);
  // Keeps the one page that pages always holds.
  pages = {QVector<Operation>{}};
  newDocument_ = false;
  CurrentX = CurrentY = 0;
}

void RecordingSurface::finish() {
  Operation op;
  op.kind = Operation::Kind::Finish;
  log.push_back(op);
}

void RecordingSurface::abort() {
  Operation op;
  op.kind = Operation::Kind::Abort;
  log.push_back(op);
}

QStringList RecordingSurface::texts() const {
  QStringList r;
  for (const Operation& op : log)
    if (op.kind == Operation::Kind::Text) r << op.text;
  return r;
}

void RecordingSurface::clear() {
  log.clear();
  pages = {QVector<Operation>{}};
  newDocument_ = false;
  CurrentX = CurrentY = 0;
}

}  // namespace platform::print
