// QTextDocument to RTF. Each run's attributes are resolved against the document's default
// font and written out in full, so the file does not depend on the reader's defaults.

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/files/cp1252.h"
#include "platform/rtf/rtf.h"

namespace platform::rtf {
namespace {

struct Attrs {
  int font = 0;  // index in the font table
  int halfPoints = 24;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int colour = 0;  // index in the colour table, 0 for the automatic colour
};

// Characters QTextDocument uses for frames and embedded objects: nothing we can write.
bool isObjectMark(char16_t c) { return c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC; }

class Writer {
 public:
  explicit Writer(const QTextDocument& doc) : doc_(doc), base_(doc.defaultFont()) {}
  QByteArray write();

 private:
  Attrs attrsOf(const QTextCharFormat& f);
  void setAttrs(const Attrs& a);
  void word(const char* name, std::optional<int> param = std::nullopt);
  void text(QStringView s, bool fontName = false);

  const QTextDocument& doc_;
  const QFont base_;
  QStringList fonts_;
  std::vector<QRgb> colours_;  // colour-table entries after the automatic one
  QByteArray out_;
  bool delimit_ = false;  // a control word was written and text must be parted from it
  Attrs cur_;
};

Attrs Writer::attrsOf(const QTextCharFormat& f) {
  const QFont font = f.font().resolve(base_);
  Attrs a;
  const QString family = font.family();
  a.font = int(fonts_.indexOf(family));
  if (a.font < 0) {
    a.font = int(fonts_.size());
    fonts_.append(family);
  }
  const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
  a.halfPoints = std::clamp(qRound(points * 2), 1, 32767);
  a.bold = font.bold();
  a.italic = font.italic();
  a.underline = font.underline();
  if (f.foreground().style() != Qt::NoBrush) {
    const QRgb rgb = f.foreground().color().rgb() | 0xFF000000u;
    auto it = std::find(colours_.begin(), colours_.end(), rgb);
    if (it == colours_.end()) it = colours_.insert(colours_.end(), rgb);
    a.colour = int(it - colours_.begin()) + 1;
  }
  return a;
}

void Writer::word(const char* name, std::optional<int> param) {
  out_ += '\\';
  out_ += name;
  if (param) out_ += QByteArray::number(*param);
  delimit_ = true;
}

void Writer::setAttrs(const Attrs& a) {
  if (a.font != cur_.font) word("f", a.font);
  if (a.halfPoints != cur_.halfPoints) word("fs", a.halfPoints);
  if (a.bold != cur_.bold) a.bold ? word("b") : word("b", 0);
  if (a.italic != cur_.italic) a.italic ? word("i") : word("i", 0);
  if (a.underline != cur_.underline) a.underline ? word("ul") : word("ulnone");
  if (a.colour != cur_.colour) word("cf", a.colour);
  cur_ = a;
}

// Text as 7-bit RTF. In a font name a ";" would end the entry, so it is escaped there.
void Writer::text(QStringView s, bool fontName) {
  for (const QChar qc : s) {
    const char16_t c = qc.unicode();
    if (isObjectMark(c)) continue;
    if (!fontName && c == u'\t') {
      word("tab");
      continue;
    }
    if (!fontName && c == 0x2028) {
      word("line");
      continue;
    }
    if (c == u'\\' || c == u'{' || c == u'}') {
      out_ += '\\';
      out_ += char(c);
    } else if (c >= 0x20 && c < 0x7F && !(fontName && c == u';')) {
      if (delimit_) out_ += ' ';
      out_ += char(c);
    } else if (const int b = platform::files::cp1252Code(QChar(c)); b >= 0) {
      out_ += "\\'";
      out_ += QByteArray::number(b, 16).rightJustified(2, '0');
    } else {
      // \uN takes a signed 16-bit value; "?" is the fallback that \uc1 announces.
      out_ += "\\u";
      out_ += QByteArray::number(int(std::int16_t(c)));
      out_ += '?';
    }
    delimit_ = false;
  }
}

QByteArray Writer::write() {
  // First pass: the fonts and colours the text uses, for the tables of the header.
  // The paragraph mark's format is written for empty paragraphs only, as in the body.
  for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
    if (b.begin().atEnd()) attrsOf(b.charFormat());
    for (auto it = b.begin(); !it.atEnd(); ++it) attrsOf(it.fragment().charFormat());
  }

  out_ = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
  for (int i = 0; i < fonts_.size(); ++i) {
    out_ += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0";
    delimit_ = true;
    text(fonts_[i], true);
    out_ += ";}";
  }
  out_ += "}\r\n{\\colortbl;";
  for (const QRgb c : colours_)
    out_ += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) +
            "\\blue" + QByteArray::number(qBlue(c)) + ';';
  out_ += "}\r\n\\plain";
  delimit_ = false;
  cur_ = Attrs{};  // what \plain leaves: font 0 (\deff0), 12 points, no attributes, auto colour

  // Every paragraph, the last included, ends with \par: the reader opens no paragraph
  // after a final \par, so an empty last paragraph survives the round trip.
  for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
    word("pard");
    if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) word("pagebb");
    const Qt::Alignment align = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
      word("qc");
    else if (align & Qt::AlignJustify)
      word("qj");
    else if (align & Qt::AlignRight)
      word("qr");
    if (b.begin().atEnd()) setAttrs(attrsOf(b.charFormat()));
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      setAttrs(attrsOf(f.charFormat()));
      text(f.text());
    }
    word("par");
    out_ += "\r\n";
    delimit_ = false;
  }
  out_ += '}';
  return out_;
}

}  // namespace

QByteArray toRtf(const QTextDocument& doc) { return Writer(doc).write(); }

}  // namespace platform::rtf
