#pragma once
// The print surface every list writes on: the printer (or a PDF file), the preview window,
// or a recording used by tests. Positions are twips (1 cm = 567, 1 inch = 1440), measured
// from the top left corner of the printable area.

#include <QString>

namespace platform::print {

class Surface {
 public:
  virtual ~Surface() = default;

  // Where the next text goes; its top is at CurrentY.
  double CurrentX = 0;
  double CurrentY = 0;
  // The font of what is printed and measured from now on (size in points).
  QString FontName = QStringLiteral("MS Serif");
  double FontSize = 10;
  bool FontBold = false;
  bool FontUnderline = false;
  // Off while texts are placed at fixed spots (label sheets): a line past the bottom is
  // drawn where it was put instead of being carried to a new page.
  bool AutoPageBreak = true;

  // Prints the text at the current position, then CurrentX is 0 and CurrentY one line of
  // the current font lower; CR LF (or a lone CR or LF) starts a further line. An empty text
  // only advances. A line that would pass the bottom of the page goes to the top of a new one
  // (unless AutoPageBreak is off).
  void Print(const QString& text = {});
  // Width of the text in the current font.
  virtual double TextWidth(const QString& text) = 0;
  // Height of one line of the current font.
  virtual double LineHeight() = 0;
  // Width and height of the printable area.
  virtual double ScaleWidth() const = 0;
  virtual double ScaleHeight() const = 0;
  // Ends the page; the next output goes to the top of a new one.
  virtual void NewPage() = 0;
  // Ends the document; output after it starts a further document (on paper, a new job).
  virtual void EndDoc() = 0;
  // Clears what was drawn (the preview); the position goes back to the top.
  virtual void Cls() = 0;

  // End of a run: the job is completed, or abandoned after an error. Neither leaves a job
  // open or a damaged file; the guard below calls one of them.
  virtual void finish() {}
  virtual void abort() {}

 protected:
  // Draws one line (no CR or LF in it) with its top left corner at (x, y).
  virtual void drawText(double x, double y, const QString& line) = 0;
};

// Ends the job of a surface: finish() when the run is over, which raises what the surface
// raises (a file that could not be completed); abort() when the guard is left without it,
// by an error.
class JobGuard {
 public:
  explicit JobGuard(Surface* s) : s_(s) {}
  ~JobGuard() {
    if (!s_ || finished_) return;
    try {
      s_->abort();
    } catch (...) {
      // Already leaving on an error: the surface closes what it can.
    }
  }
  JobGuard(const JobGuard&) = delete;
  JobGuard& operator=(const JobGuard&) = delete;
  void finish() {
    finished_ = true;
    if (s_) s_->finish();
  }

 private:
  Surface* s_;
  bool finished_ = false;
};

}  // namespace platform::print
