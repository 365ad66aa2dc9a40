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

// The printable Latin-1 characters a word is made of; the soft hyphen is left to whole lines.
bool latin1Imprimable(char16_t u) { return (u > 0x20 && u < 0x7f) || (u >= 0xa0 && u <= 0xff && u != 0xad); }

// A text whose words are shaped apart: printable Latin-1 and blanks, nothing else.
bool latin1Simple(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c.unicode() != 0x20 && !latin1Imprimable(c.unicode())) return false;
  return true;
}

// The glyphs of `run` and their positions, appended with the blank glyph `blanc` left out:
// blanks draw nothing.
void sansBlancs(const QGlyphRun& run, quint32 blanc, QList<quint32>& glyphes, QList<QPointF>& positions) {
  const QList<quint32> g = run.glyphIndexes();
  const QList<QPointF> pos = run.positions();
  for (qsizetype i = 0; i < g.size(); ++i) {
    if (g[i] == blanc) continue;
    glyphes << g[i];
    positions << pos[i];
  }
}

// `text` laid out on one line, left to right, with its glyphs kept for drawing.
std::unique_ptr<QTextLayout> uneLigne(const QString& text, const QFont& font) {
  auto m = std::make_unique<QTextLayout>(text, font);
  QTextOption o;
  o.setWrapMode(QTextOption::NoWrap);
  o.setTextDirection(Qt::LeftToRight);
  m->setTextOption(o);
  m->setCacheEnabled(true);
  m->beginLayout();
  QTextLine l = m->createLine();
  l.setLineWidth(1e9);
  m->endLayout();
  return m;
}

}  // namespace

QTextLayout* PrinterSurface::mise(const QString& text) {
  Police& p = police();
  for (const auto& m : p.mises)
    if (m && m->text() == text) return m.get();
  if (text.isEmpty() || !miseSimple(text)) return nullptr;
  auto& place = p.mises[p.suivante];
  p.suivante = (p.suivante + 1) % p.mises.size();
  place = uneLigne(text, p.font);
  return place.get();
}

PrinterSurface::Mots* PrinterSurface::mots() {
  Police& p = police();
  if (!motsApart_ || p.souligne) return nullptr;
  if (p.motsVus) return p.mots;
  const QString cle = QStringLiteral("%1|%2|%3").arg(p.nom).arg(p.taille).arg(int(p.gras));
  // A font's words and its check hold for every job of the program: they depend on the font
  // alone. Kept to the end, never freed after the fonts they hold.
  static auto* const parPolice = new QHash<QString, std::shared_ptr<Mots>>;
  auto it = parPolice->find(cle);
  if (it == parPolice->end()) it = parPolice->insert(cle, verifierMots(p));
  p.motsVus = true;
  p.mots = it->get();
  return p.mots;
}

std::shared_ptr<PrinterSurface::Mots> PrinterSurface::verifierMots(Police& p) {
  auto m = std::make_shared<Mots>();
  const auto a = uneLigne(QStringLiteral("a"), p.font);
  const QList<QGlyphRun> runs = a->lineAt(0).glyphRuns();
  if (runs.size() != 1) return nullptr;
  m->modele = runs[0];
  m->ascent = a->lineAt(0).ascent();
  m->blanc = p.metrics.horizontalAdvance(QStringLiteral(" "));
  const QList<quint32> blanc = m->modele.rawFont().glyphIndexesForString(QStringLiteral(" "));
  if (blanc.size() != 1) return nullptr;
  m->glypheBlanc = blanc[0];
  // Every pair of printable Latin-1 characters on either side of a blank, and runs of blanks:
  // the words put side by side must give the whole line's advance, glyphs and positions. A
  // character of another font makes its words shaped whole, and is left out.
  QString signes;
  for (char16_t u = 0x21; u <= 0xff; ++u)
    if (latin1Imprimable(u) && mot(*m, QString(QChar(u))).simple) signes += QChar(u);
  QStringList essais{QStringLiteral("  a  b   c  ")};
  for (const QChar g : signes) {
    QString t;
    for (const QChar d : signes) t += g + QLatin1Char(' ') + d + QLatin1Char(' ');
    essais << t;
  }
  for (const QString& t : essais) {
    const auto entiere = uneLigne(t, p.font);
    const QTextLine l = entiere->lineAt(0);
    const std::optional<double> avance = avanceMots(*m, t);
    QList<quint32> glyphes;
    QList<QPointF> positions;
    glyphesMots(*m, t, glyphes, positions);
    const QList<QGlyphRun> r = l.glyphRuns();
    if (!avance || *avance != l.horizontalAdvance() || l.ascent() != m->ascent || r.size() != 1 ||
        r[0].rawFont() != m->modele.rawFont())
      return nullptr;
    QList<quint32> g;
    QList<QPointF> pos;
    sansBlancs(r[0], m->glypheBlanc, g, pos);
    if (g != glyphes || pos != positions) return nullptr;
  }
  return m;
}

const PrinterSurface::Mot& PrinterSurface::mot(Mots& m, const QString& texte) {
  const auto it = m.table.constFind(texte);
  if (it != m.table.cend()) return *it;
  if (m.table.size() >= 500000) m.table.clear();
  Mot w;
  const auto seul = uneLigne(texte, police().font);
  const QTextLine l = seul->lineAt(0);
  w.avance = l.horizontalAdvance();
  const QList<QGlyphRun> runs = l.glyphRuns();
  w.simple = runs.size() == 1 && runs[0].rawFont() == m.modele.rawFont() && l.ascent() == m.ascent;
  if (w.simple) sansBlancs(runs[0], m.glypheBlanc, w.glyphes, w.positions);
  return *m.table.insert(texte, w);
}

template <class F>
std::optional<double> PrinterSurface::parcourirMots(Mots& m, const QString& text, F&& f) {
  if (!latin1Simple(text)) return std::nullopt;
  double x = 0;
  for (qsizetype i = 0, n = text.size(); i < n;) {
    if (text[i] == QLatin1Char(' ')) {
      x += m.blanc;
      ++i;
      continue;
    }
    qsizetype j = i;
    while (j < n && text[j] != QLatin1Char(' ')) ++j;
    const Mot& w = mot(m, text.mid(i, j - i));
    if (!w.simple) return std::nullopt;
    f(w, x);
    x += w.avance;
    i = j;
  }
  return x;
}

std::optional<double> PrinterSurface::avanceMots(Mots& m, const QString& text) {
  return parcourirMots(m, text, [](const Mot&, double) {});
}

bool PrinterSurface::glyphesMots(Mots& m, const QString& text, QList<quint32>& glyphes, QList<QPointF>& positions) {
  glyphes.reserve(text.size());
  positions.reserve(text.size());
  return parcourirMots(m, text, [&](const Mot& w, double x) {
           glyphes += w.glyphes;
           for (const QPointF& pos : w.positions) positions << QPointF(pos.x() + x, pos.y());
         }).has_value();
}

bool PrinterSurface::wordsShapedApart() { return mots() != nullptr; }

double PrinterSurface::TextWidth(const QString& text) {
  if (Mots* m = mots())
    if (const std::optional<double> a = avanceMots(*m, text)) return *a;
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
  if (Mots* mm = mots()) {
    QList<quint32> glyphes;
    QList<QPointF> positions;
    if (glyphesMots(*mm, line, glyphes, positions)) {
      if (glyphes.isEmpty()) return;
      QGlyphRun run = mm->modele;
      run.setGlyphIndexes(glyphes);
      run.setPositions(positions);
      painter_.drawGlyphRun(QPointF(x, y + *p.ascent - mm->ascent), run);
      return;
    }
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
    if (blanc.size() == 1 && run.glyphIndexes().contains(blanc[0])) {
      QList<quint32> glyphes;
      QList<QPointF> positions;
      sansBlancs(run, blanc[0], glyphes, positions);
      if (glyphes.isEmpty()) continue;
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
