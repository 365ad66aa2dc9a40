// Any bytes as a free-text file: read into a document, written, read and written again. No
// crash, no sanitizer report, the text read alone as the document shows it, and from the
// first writing on the round trip changes nothing.

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/rtf/rtf.h"

namespace {

[[noreturn]] void finding(const char* what, const QByteArray& a, const QByteArray& b) {
  std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, a.constData(), b.constData());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // QTextDocument needs a QGuiApplication for its fonts; no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
  QTextDocument first;
  if (!platform::rtf::fromRtf(in, first)) {
    if (!platform::rtf::plainText(in).isEmpty()) finding("plainText of a refused file", in, {});
    return 0;
  }
  if (platform::rtf::plainText(in) != first.toPlainText())
    finding("plainText differs from the document", platform::rtf::plainText(in).toUtf8(),
            first.toPlainText().toUtf8());

  const QByteArray written = platform::rtf::toRtf(first);
  QTextDocument second;
  if (!platform::rtf::fromRtf(written, second)) finding("what we write is refused", written, {});
  if (second.toPlainText() != first.toPlainText())
    finding("text changed by the round trip", first.toPlainText().toUtf8(), second.toPlainText().toUtf8());
  const QByteArray again = platform::rtf::toRtf(second);
  if (again != written) finding("second round trip not stable", written, again);
  return 0;
}
