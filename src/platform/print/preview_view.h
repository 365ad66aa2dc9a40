#pragma once
// Paints one page of a recording surface at screen scale: the drawing area of the preview
// window, which puts it in a scrolling area and moves between the pages.

#include <QWidget>

#include "platform/print/recording_surface.h"

namespace platform::print {

class PreviewView : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewView(RecordingSurface* surface, QWidget* parent = nullptr);

  // 0-based page shown; kept within the pages the surface holds.
  int page() const;
  void setPage(int page);
  int pageCount() const { return int(surface_->pages.size()); }
  // Screen pixels per twip.
  double zoom() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  RecordingSurface* surface_;
  int page_ = 0;
};

}  // namespace platform::print
