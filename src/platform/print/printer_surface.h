#pragma once
// The printer surface: a QPainter on a QPrinter, to the printer or the PDF file the user
// chose. Positions start at the printable area's top left corner. A job starts with the
// first text, so a run that prints nothing sends nothing; output after a mid-run EndDoc is
// a new job on a printer and further pages of the same file for a PDF.

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <array>
#include <memory>
#include <optional>

#include "platform/print/surface.h"

namespace platform::print {

class PrinterSurface : public Surface {
 public:
  // The least margin of a PDF page, on every side.
  static constexpr double kMargePdfMm = 10;

  explicit PrinterSurface(std::unique_ptr<QPrinter> printer);
  ~PrinterSurface() override;

  double TextWidth(const QString& text) override;
  double LineHeight() override;
  double ScaleWidth() const override { return width_; }
  double ScaleHeight() const override { return height_; }
  void NewPage() override;
  void EndDoc() override;
  void Cls() override {}
  // Ends the job (completes the PDF file).
  void finish() override;
  // A printer job is cancelled; a PDF file is completed with what was printed, never left
  // half written.
  void abort() override;

  QPrinter& printer() { return *printer_; }
  bool toFile() const;

  // Lines of Latin-1 text are measured and drawn from their words shaped once each, in a font
  // shown to shape no pair of characters across a blank otherwise than apart; on by default.
  void shapeWordsApart(bool on) { motsApart_ = on; }
  // Whether lines in the current font are measured and drawn word by word.
  bool wordsShapedApart();

 protected:
  void drawText(double x, double y, const QString& line) override;

 private:
  void begin();
  // The words of one font, shaped alone: advance, and glyphs without the blank's.
  struct Mot {
    double avance = 0;
    QList<quint32> glyphes;
    QList<QPointF> positions;
    bool simple = false;  // one run of the font's own glyphs, on the font's baseline
  };
  struct Mots {
    double blanc = 0;  // the blank's advance
    double ascent = 0;  // the baseline of a one-line layout
    QGlyphRun modele;  // a run of the font, whose glyphs a line replaces
    quint32 glypheBlanc = 0;
    QHash<QString, Mot> table;
  };
  struct Police {
    QString nom;
    double taille;
    bool gras, souligne;
    QFont font;
    QFontMetricsF metrics;
    std::optional<double> ascent;  // on the painter's device, once the painter has the font
    // The last lines measured, shaped once: a list measures a line before drawing it.
    std::array<std::unique_ptr<QTextLayout>, 4> mises;
    std::size_t suivante = 0;
    Mots* mots = nullptr;  // the font's words, once looked up
    bool motsVus = false;
  };
  Police& police();
  // The words of the current font, checked the first time the font is used; null when lines
  // are shaped whole.
  Mots* mots();
  // The words of the font `p` when it shapes every pair of characters around a blank as
  // apart; null when its lines must be shaped whole.
  std::shared_ptr<Mots> verifierMots(Police& p);
  const Mot& mot(Mots& m, const QString& texte);
  // Walks `text` word by word, `f(word, x)` at each word's advance from the line's start;
  // the line's advance, or nothing when it must be shaped whole.
  template <class F>
  std::optional<double> parcourirMots(Mots& m, const QString& text, F&& f);
  // The advance of `text` summed from its words; nothing when it must be shaped whole.
  std::optional<double> avanceMots(Mots& m, const QString& text);
  // The glyphs of `text` from its words, blanks left out; false when it must be shaped whole.
  bool glyphesMots(Mots& m, const QString& text, QList<quint32>& glyphes, QList<QPointF>& positions);
  // The shaped line of `text` in the current font, made now or found among the last ones
  // measured; null for a text the layout would not measure as the font metrics do.
  QTextLayout* mise(const QString& text);

  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  double width_ = 0;
  double height_ = 0;
  bool pendingPage_ = false;
  std::optional<Police> police_;  // the next text starts a new page of the open job
  bool motsApart_ = true;
};

// Asks the user for a printer (or a PDF file) through the dialogs; null when cancelled.
std::unique_ptr<PrinterSurface> choosePrinter();

}  // namespace platform::print
