#pragma once
// A surface that keeps what is printed on it, page by page, and a log of every operation:
// the preview window paints from it, and tests read it. Its metrics are either fixed (tests:
// every character is half a point size wide, a line one point size high) or those of the
// real fonts (the preview).

#include <QStringList>
#include <QVector>

#include "platform/print/surface.h"

namespace platform::print {

struct Operation {
  enum class Kind { Text, NewPage, EndDoc, Cls, Finish, Abort };
  Kind kind = Kind::Text;
  double x = 0;
  double y = 0;
  QString text;
  QString font;
  double size = 0;
  bool bold = false;
  bool underline = false;
  int page = 0;  // 0-based page the text went to
};

class RecordingSurface : public Surface {
 public:
  enum class Metrics { Fixed, Font };
  // The printable area of an A4 sheet with 1 cm margins: the fixed page of the recording
  // and of the preview, so a list's layout never depends on a window's size.
  static constexpr double kPageWidth = 19 * 567.0;
  static constexpr double kPageHeight = 27.7 * 567.0;

  explicit RecordingSurface(Metrics metrics = Metrics::Fixed, double width = kPageWidth, double height = kPageHeight);

  double TextWidth(const QString& text) override;
  double LineHeight() override;
  double ScaleWidth() const override { return width_; }
  double ScaleHeight() const override { return height_; }
  void NewPage() override;
  void EndDoc() override;
  void Cls() override;
  void finish() override;
  void abort() override;

  // Every operation, in order.
  QVector<Operation> log;
  // The text drawn on each page since the last Cls; there is always at least one page.
  QVector<QVector<Operation>> pages{QVector<Operation>{}};

  // Texts of the log's Text operations, in order.
  QStringList texts() const;
  void clear();

 protected:
  void drawText(double x, double y, const QString& line) override;

 private:
  Metrics metrics_;
  double width_;
  double height_;
  bool newDocument_ = false;  // EndDoc was called: the next text starts a new page
};

}  // namespace platform::print
