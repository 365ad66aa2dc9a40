#pragma once
// Reads a PDF file back with poppler's command-line tools (pdfinfo, pdftotext).

#include <QProcess>
#include <QRegularExpression>
#include <QString>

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

}  // namespace testsupport
