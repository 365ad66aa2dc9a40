/*
 * Splits the text into lines after turning CR LF and lone CR into LF, then draws each line at the
 * current position, moving down one line height per line and starting a new page first when
 * needed.
 */
#include "platform/print/surface.h"

#include <QStringList>

namespace platform::print {

void Surface::Print(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QStringList lines = t.split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    const double h = LineHeight();
    // With CurrentY at 0 the line is drawn even if it is taller than the page, so a new page is
    // never followed by another.
    if (AutoPageBreak && CurrentY > 0 && CurrentY + h > ScaleHeight()) {
      const double x = CurrentX;
      NewPage();
      // NewPage sets the position back to 0; the line keeps its column.
      CurrentX = x;
    }
    if (!line.isEmpty()) drawText(CurrentX, CurrentY, line);
    CurrentX = 0;
    CurrentY += h;
  }
}

}  // namespace platform::print
