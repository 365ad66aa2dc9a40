#pragma once
// Reads a PDF file back with poppler's command-line tools (pdfinfo, pdftotext).

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QVector>

namespace testsupport {

// Output of a poppler tool on `pdf`; empty when the tool failed.
inline QString runPoppler(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Page count of a PDF file, -1 when it cannot be read.
inline int pdfPageCount(const QString& pdf) {
  const QString info = runPoppler(QStringLiteral("pdfinfo"), {pdf});
  const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Text of one page (from 1), or of the whole file with page 0, in reading layout.
inline QString pdfText(const QString& pdf, int page = 0) {
  QStringList args{QStringLiteral("-layout")};
  if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
  args << pdf << QStringLiteral("-");
  return runPoppler(QStringLiteral("pdftotext"), args);
}

// A word of a PDF page and its box, in points from the page's top left corner.
struct PdfWord {
  int page = 0;  // from 1
  QString text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  double pageWidth = 0, pageHeight = 0;
};

// Every word of the file with its box (pdftotext -bbox); empty when the tool failed.
inline QVector<PdfWord> pdfWords(const QString& pdf) {
  const QString html = runPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  QVector<PdfWord> mots;
  static const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
  static const QRegularExpression mot(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  int n = 0;
  double largeur = 0, hauteur = 0;
  for (const QString& ligne : html.split(QLatin1Char('\n'))) {
    if (const auto m = page.match(ligne); m.hasMatch()) {
      ++n;
      largeur = m.captured(1).toDouble();
      hauteur = m.captured(2).toDouble();
    } else if (const auto w = mot.match(ligne); w.hasMatch()) {
      mots.push_back({n, w.captured(5), w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                      w.captured(4).toDouble(), largeur, hauteur});
    }
  }
  return mots;
}

}  // namespace testsupport
