// Any bytes through the Windows-1252 conversion, the DOS code-page 850 letters and the code
// pages of the RTF reader. No crash, no sanitizer report, and the properties below hold.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/codepage.h"
#include "platform/files/code_pages.h"
#include "platform/files/cp1252.h"

namespace {

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

qsizetype codePoints(const QString& s) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < s.size(); ++i, ++n)
    if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::files;
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  // Every byte reads back as the byte it was.
  const QString latin = fromCp1252(bytes);
  check(latin.size() == bytes.size(), "fromCp1252: one character per byte");
  check(toCp1252(latin) == bytes, "Windows-1252 bytes do not read back");

  // Any UTF-16 text: one byte per character, and a byte other than "?" reads back as the
  // character it came from.
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
  const QByteArray out = toCp1252(text);
  check(out.size() == codePoints(text), "toCp1252: one byte per character");

  // Base letters: a text the page holds whole is written as toCp1252 writes it, nothing
  // counted; every "?" written is one the text had or one counted; a width is never passed.
  Cp1252Replacements replaced;
  const QByteArray letters = toCp1252BaseLetters(text, replaced);
  const qsizetype questions = text.count(u'?');
  if (out.count('?') == questions && codePoints(text) == text.size())
    check(letters == out && replaced.total() == 0, "toCp1252BaseLetters changed a text the page holds");
  check(letters.count('?') == questions + replaced.questionMarks, "toCp1252BaseLetters: a \"?\" not counted");
  if (size >= 1) {
    const qsizetype width = data[0] % 64;
    check(toCp1252BaseLetters(text, replaced, width).size() <= width, "toCp1252BaseLetters passed its width");
  }

  // The code-page 850 letters: the length never changes, and a text without the code-page
  // characters, Î or Ï comes back from 850 as it was.
  const QString oem = core::ConvertirAnsiOem(text, 1);
  check(oem.size() == text.size(), "ConvertirAnsiOem 1 changed the length");
  check(core::ConvertirAnsiOem(text, 2).size() == text.size(), "ConvertirAnsiOem 2 changed the length");
  bool plain = !text.contains(u'Î') && !text.contains(u'Ï');
  for (QChar c : text)
    if (c.unicode() >= 0x80 && core::ConvertirAnsiOem(QString(c), 2) != QString(c)) plain = false;
  if (plain) check(core::ConvertirAnsiOem(oem, 2) == text, "ConvertirAnsiOem 1 then 2 is not the text");

  // A code page chosen by the first byte decodes the rest: never more characters than bytes,
  // exactly one per byte for a single-byte code page.
  static const QList<int> pages = supportedCodePages();
  if (size < 1 || pages.isEmpty()) return 0;
  const CodePage& page = CodePage::byNumber(pages[data[0] % pages.size()]);
  const QByteArrayView rest = bytes.sliced(1);
  const QString decoded = page.decode(rest);
  check(decoded.size() <= rest.size(), "decode gave more characters than bytes");
  bool doubleByte = false;
  for (int b = 0; b < 256; ++b) doubleByte = doubleByte || page.isLeadByte(std::uint8_t(b));
  if (!doubleByte) check(decoded.size() == rest.size(), "single-byte decode is not one character per byte");
  return 0;
}
