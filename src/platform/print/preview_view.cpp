/*
 * Paints one page of a RecordingSurface's recorded text operations on a white widget, scaled by
 * zoom() inside a 10-pixel margin. The page index is clamped whenever it is set or read, so it
 * stays within the surface's pages.
 */
#include "platform/print/preview_view.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "platform/ui/piege.h"

namespace platform::print {

PreviewView::PreviewView(RecordingSurface* surface, QWidget* parent) : QWidget(parent), surface_(surface) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setMinimumSize(sizeHint());
}

// Clamped again on reading, since the page count can fall after setPage.
int PreviewView::page() const { return qBound(0, page_, pageCount() - 1); }

void PreviewView::setPage(int page) {
  page_ = qBound(0, page, pageCount() - 1);
  update();
}

// At 96 dpi this is 0.0667 pixels per unit, so a 12240-unit width draws as 816 pixels.
double PreviewView::zoom() const { return logicalDpiX() / 1440.0; }

QSize PreviewView::sizeHint() const {
  // 20 adds the 10-pixel margin on each side.
  return QSize(qCeil(surface_->ScaleWidth() * zoom()) + 20, qCeil(surface_->ScaleHeight() * zoom()) + 20);
}

void PreviewView::paintEvent(QPaintEvent*) try {
  QPainter p(this);
  p.translate(10, 10);
  p.scale(zoom(), zoom());
  for (const Operation& op : surface_->pages.value(page())) {
    QFont f(op.font);
    // Size times 20 in surface units: size 12 is 240 units, 16 pixels at 96 dpi.
    f.setPixelSize(qMax(1, qRound(op.size * 20)));
    f.setBold(op.bold);
    f.setUnderline(op.underline);
    p.setFont(f);
    // op.y is treated as the top of the text, so the baseline is placed one ascent below it.
    p.drawText(QPointF(op.x, op.y + QFontMetricsF(f).ascent()), op.text);
  }
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace platform::print
