/*
 * Converts 22 accented letters between Windows and code page 850. letters() builds, once, a table
 * that pairs each Windows letter with the Windows-1252 character whose byte is that letter's
 * code-page-850 code. ConvertirAnsiOem looks each non-ASCII character up in that table on one side
 * or the other and copies every other character unchanged.
 */
#include "core/codepage.h"

#include <array>

#include "platform/files/cp1252.h"

namespace core {

namespace {

struct Letter {
  char16_t windows;
  QChar oem;  // the Windows-1252 character of the letter's code-page 850 code
};

// As a function-local static, the table is built on first use only.
const std::array<Letter, 22>& letters() {
  static const std::array<Letter, 22> table = [] {
    constexpr struct {
      char16_t windows;
      std::uint8_t code;
    } codes[] = {
        {u'é', 130}, {u'ü', 129}, {u'â', 131}, {u'ä', 132}, {u'à', 133}, {u'ç', 135},
        {u'ê', 136}, {u'ë', 137}, {u'è', 138}, {u'ï', 139}, {u'î', 140}, {u'ô', 147},
        {u'ö', 148}, {u'û', 150}, {u'°', 248}, {u'Ä', 142}, {u'Ü', 154}, {u'Ö', 153},
        {u'Ç', 128}, {u'É', 144}, {u'ñ', 164}, {u'Ñ', 165},
    };
    std::array<Letter, 22> t{};
    for (size_t i = 0; i < t.size(); ++i)
      t[i] = {codes[i].windows, platform::files::cp1252Char(codes[i].code)};
    return t;
  }();
  return table;
}

}  // namespace

void ConvertirAnsiOem(QString source, QString& result, int direction) {
  const auto& table = letters();
  result.clear();
  result.reserve(source.size());
  for (QChar c : source) {
    QChar out = c;
    if (c.unicode() >= 0x80) {  // every letter and code of the table lies above ASCII
      // From code page 850 the match is made on the `oem` side; in the other direction it is made
      // on the Windows side.
      if (direction == 2) {
        for (const Letter& l : table)
          if (l.oem == c) {
            out = QChar(l.windows);
            break;
          }
      } else if (c == u'Î' || c == u'Ï') {
        out = QLatin1Char('I');
      } else {
        for (const Letter& l : table)
          if (l.windows == c.unicode()) {
            out = l.oem;
            break;
          }
      }
    }
    // Each source character yields exactly one output character, so the result is as long as the
    // source.
    result.append(out);
  }
}

QString ConvertirAnsiOem(const QString& source, int direction) {
  QString result;
  ConvertirAnsiOem(source, result, direction);
  return result;
}

}  // namespace core
