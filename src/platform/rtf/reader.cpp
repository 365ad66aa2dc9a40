// RTF to text and QTextDocument. A byte tokenizer drives a stack of group states; the text
// is gathered into paragraphs and runs first, and the document is filled only once the whole
// file has been read, so a refused file leaves the document as it was.

#include <QColor>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files/code_pages.h"
#include "platform/files/cp1252.h"
#include "platform/rtf/rtf.h"

namespace platform::rtf {
namespace {

constexpr int kDefaultHalfPoints = 24;  // RTF's size when none is given: 12 points
constexpr int kMaxHalfPoints = 32767;

struct CharProps {
  int font = -1;  // number in the font table; -1 when none was chosen
  int halfPoints = kDefaultHalfPoints;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int colour = 0;  // index in the colour table; 0 is normally the automatic colour
  bool hidden = false;  // \v: text a word processor does not show
  bool operator==(const CharProps&) const = default;
};

enum class Dest { Text, FontTable, ColourTable };

struct Group {
  CharProps chars;
  Qt::Alignment align = Qt::AlignLeft;
  bool pageBefore = false;  // \pagebb: the paragraph starts a new page
  int uc = 1;  // fallback characters written after each \uN
  Dest dest = Dest::Text;
};

struct Run {
  QString text;
  CharProps chars;
};

struct Paragraph {
  std::vector<Run> runs;
  Qt::Alignment align = Qt::AlignLeft;
  bool pageBefore = false;
  CharProps mark;  // format of the paragraph mark: what an empty paragraph is shown in
};

struct Parsed {
  std::vector<Paragraph> paragraphs{1};
  std::map<int, QString> fonts;
  std::map<int, int> fontCodePages;  // fonts whose \fcharset or \cpg names a code page
  std::vector<std::optional<QRgb>> colours;  // nullopt: the automatic colour
};

enum class Kw {
  Par, Line, Tab, Char, Bold, Italic, Underline, UnderlineNone, Plain, Font, FontSize,
  Colour, Pard, PageBefore, Left, Centre, Right, Justify, Unicode, UnicodeSkip, DefaultFont,
  Red, Green, Blue, FontTable, ColourTable, Skip, Bin, Hidden, CodePage, Charset, FontCodePage
};

struct KwInfo {
  Kw kw;
  char16_t ch = 0;
};

const std::unordered_map<std::string_view, KwInfo>& keywords() {
  static const std::unordered_map<std::string_view, KwInfo> table = [] {
    std::unordered_map<std::string_view, KwInfo> t = {
        // Tables end their cells and rows this way; keeping them as tabs and
        // paragraphs stops the cells' texts running together.
        {"par", {Kw::Par}}, {"sect", {Kw::Par}}, {"page", {Kw::Par}}, {"row", {Kw::Par}},
        {"line", {Kw::Line}}, {"tab", {Kw::Tab}}, {"cell", {Kw::Tab}}, {"nestcell", {Kw::Tab}},
        {"emdash", {Kw::Char, 0x2014}}, {"endash", {Kw::Char, 0x2013}},
        {"emspace", {Kw::Char, 0x2003}}, {"enspace", {Kw::Char, 0x2002}},
        {"qmspace", {Kw::Char, 0x2005}}, {"bullet", {Kw::Char, 0x2022}},
        {"lquote", {Kw::Char, 0x2018}}, {"rquote", {Kw::Char, 0x2019}},
        {"ldblquote", {Kw::Char, 0x201C}}, {"rdblquote", {Kw::Char, 0x201D}},
        {"b", {Kw::Bold}}, {"i", {Kw::Italic}}, {"ulnone", {Kw::UnderlineNone}},
        {"plain", {Kw::Plain}}, {"f", {Kw::Font}}, {"fs", {Kw::FontSize}}, {"cf", {Kw::Colour}},
        {"pard", {Kw::Pard}}, {"pagebb", {Kw::PageBefore}}, {"ql", {Kw::Left}}, {"qc", {Kw::Centre}}, {"qr", {Kw::Right}},
        {"qj", {Kw::Justify}}, {"u", {Kw::Unicode}}, {"uc", {Kw::UnicodeSkip}},
        {"deff", {Kw::DefaultFont}}, {"red", {Kw::Red}}, {"green", {Kw::Green}},
        {"blue", {Kw::Blue}}, {"fonttbl", {Kw::FontTable}}, {"colortbl", {Kw::ColourTable}},
        {"bin", {Kw::Bin}}, {"v", {Kw::Hidden}}, {"ansicpg", {Kw::CodePage}},
        {"fcharset", {Kw::Charset}}, {"cpg", {Kw::FontCodePage}},
        // The character sets of the whole document, before \ansicpg refines \ansi.
        {"ansi", {Kw::CodePage, 1252}}, {"mac", {Kw::CodePage, 10000}}, {"pc", {Kw::CodePage, 437}},
        {"pca", {Kw::CodePage, 850}}};
    // Every underline style shows as an underline (\ulc is a colour, not a style).
    for (std::string_view ul : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                                "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd",
                                "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
      t.emplace(ul, KwInfo{Kw::Underline});
    // Destinations whose content is not part of the text. Writers mark most with \*, but
    // these are older than \* and come without it.
    for (std::string_view d :
         {"stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer",
          "footerl", "footerr", "footerf", "footnote", "fldinst", "falt", "panose", "objdata",
          "objclass", "objname", "listtable", "listoverridetable", "revtbl", "rsidtbl",
          "filetbl", "pgdsctbl", "xmlnstbl", "themedata", "colorschememapping", "latentstyles",
          "datastore", "generator", "bkmkstart", "bkmkend", "xe", "tc", "txe", "pn", "private",
          "userprops", "docvar", "template", "nonshppict", "annotation", "atnid", "atnauthor",
          // A shape's properties: names and values, never text.
          "sp", "sn", "sv"})
      t.emplace(d, KwInfo{Kw::Skip});
    return t;
  }();
  return table;
}

// QTextDocument's frame marks and object replacement character: not text we can keep.
bool isObjectMark(char16_t c) { return c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC; }

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// What may follow the document's closing brace: blanks, NULs, an end-of-file mark.
bool isFiller(char c) { return isBlank(c) || c == '\0' || c == '\x1a'; }

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Reader {
 public:
  explicit Reader(QByteArrayView in) : in_(in) {}

  // Reads the whole input (which starts at its "{\rtf"); false when it must be refused.
  bool read();

  Parsed parsed;
  QString error;

 private:
  bool fail(const QString& why) {
    error = why;
    return false;
  }
  void backslash();
  void controlWord(std::string_view name, std::optional<int> param);
  void controlSymbol(char c);
  void byte(std::uint8_t b, bool raw);
  void endLead();
  void character(char16_t c, bool raw);
  const platform::files::CodePage& codePage();
  void putChar(char16_t c);
  void endParagraph();
  void closeGroup(bool skipped);
  void commitFont();
  void commitColour();

  QByteArrayView in_;
  qsizetype pos_ = 0;
  std::vector<Group> stack_;
  qsizetype skipDepth_ = 0;  // > 0 inside a skipped group: its brace depth
  int pendingSkip_ = 0;      // fallback characters still to drop after a \uN
  bool ended_ = false;       // the last paragraph has had its \par
  int defaultFont_ = -1;
  int fontNo_ = -1;  // font-table entry being read
  QString fontName_;
  int fontCharsetPage_ = 0;  // its \fcharset's code page, 0 for none
  int fontCpg_ = 0;          // its \cpg, 0 for none
  int docCodePage_ = 1252;   // \ansicpg, \mac, \pc, \pca
  bool codePageSet_ = false;  // \ansicpg was read
  const platform::files::CodePage* page_ = nullptr;
  int lead_ = -1;  // first byte of a two-byte character, waiting for the second
  int rgb_[3] = {0, 0, 0};  // colour-table entry being read
  bool rgbSet_ = false;
};

bool Reader::read() {
  const qsizetype n = in_.size();
  while (pos_ < n) {
    const char c = in_[pos_++];
    // A two-byte character is two bytes in a row; a brace between them ends the first alone.
    if (c == '{' || c == '}') endLead();
    if (c == '{') {
      if (skipDepth_ > 0) {
        ++skipDepth_;
        continue;
      }
      pendingSkip_ = 0;
      if (stack_.size() >= std::size_t(maxGroupDepth))
        return fail(QStringLiteral("groups nested deeper than %1 levels").arg(maxGroupDepth));
      stack_.push_back(stack_.empty() ? Group{} : stack_.back());
    } else if (c == '}') {
      if (skipDepth_ > 1) {
        --skipDepth_;
        continue;
      }
      const bool skipped = skipDepth_ == 1;
      skipDepth_ = 0;
      pendingSkip_ = 0;
      closeGroup(skipped);
      if (stack_.empty()) {
        // Only blanks, line ends, NULs or an end-of-file mark may follow the document.
        for (; pos_ < n; ++pos_)
          if (!isFiller(in_[pos_]))
            return fail(
                QStringLiteral("unbalanced braces: data after the end of the document at byte %1")
                    .arg(pos_));
        return true;
      }
    } else if (c == '\\') {
      backslash();
    } else if (c == '\r' || c == '\n' || c == '\0' || skipDepth_ > 0) {
      // Raw line ends are layout of the file, not text.
    } else if (pendingSkip_ > 0) {
      --pendingSkip_;
    } else {
      byte(std::uint8_t(c), true);
    }
  }
  // Cut short: groups are still open. Keep what was read.
  endLead();
  return true;
}

void Reader::backslash() {
  const qsizetype n = in_.size();
  if (pos_ >= n) return;
  const char c = in_[pos_];
  if (c != '\'') endLead();
  if (!isLetter(c)) {
    ++pos_;
    if (c == '\'') {
      // Two hex digits; a broken escape is dropped and what follows is read as usual.
      if (pos_ + 1 < n && hexValue(in_[pos_]) >= 0 && hexValue(in_[pos_ + 1]) >= 0) {
        const int b = hexValue(in_[pos_]) * 16 + hexValue(in_[pos_ + 1]);
        pos_ += 2;
        if (skipDepth_ > 0) return;
        if (pendingSkip_ > 0) {
          --pendingSkip_;
          return;
        }
        byte(std::uint8_t(b), false);
      }
      return;
    }
    if (skipDepth_ > 0) return;
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    controlSymbol(c);
    return;
  }
  const qsizetype start = pos_;
  while (pos_ < n && isLetter(in_[pos_])) ++pos_;
  const std::string_view name(in_.data() + start, std::size_t(pos_ - start));
  std::optional<int> param;
  const bool negative = pos_ + 1 < n && in_[pos_] == '-' && isDigit(in_[pos_ + 1]);
  if (negative) ++pos_;
  if (pos_ < n && isDigit(in_[pos_])) {
    long long v = 0;
    for (; pos_ < n && isDigit(in_[pos_]); ++pos_)
      v = std::min<long long>(v * 10 + (in_[pos_] - '0'), std::numeric_limits<int>::max());
    param = int(negative ? -v : v);
  }
  if (pos_ < n && in_[pos_] == ' ') ++pos_;  // the delimiting blank belongs to the word

  if (name == "bin") {
    // Raw bytes follow; they may hold anything, braces included.
    if (param && *param > 0) pos_ += std::min<qsizetype>(*param, n - pos_);
    return;
  }
  if (skipDepth_ > 0) return;
  if (pendingSkip_ > 0) {
    --pendingSkip_;
    return;
  }
  controlWord(name, param);
}

void Reader::controlSymbol(char c) {
  switch (c) {
    case '\\':
    case '{':
    case '}': character(char16_t(c), false); break;
    case '~': character(0x00A0, false); break;  // no-break space
    case '_': character(0x2011, false); break;  // no-break hyphen
    case '-': character(0x00AD, false); break;  // optional hyphen
    case '*': skipDepth_ = 1; break;            // a destination we need not understand
    case '\r':
    case '\n': controlWord("par", std::nullopt); break;
    default: break;
  }
}

void Reader::controlWord(std::string_view name, std::optional<int> param) {
  const auto it = keywords().find(name);
  if (it == keywords().end() || stack_.empty()) return;
  Group& g = stack_.back();
  const auto on = [&] { return param.value_or(1) != 0; };
  const auto component = [&](int i) {
    if (g.dest != Dest::ColourTable) return;
    rgb_[i] = std::clamp(param.value_or(0), 0, 255);
    rgbSet_ = true;
  };
  switch (it->second.kw) {
    case Kw::Par:
      if (g.dest == Dest::Text) endParagraph();
      break;
    case Kw::Line: character(0x2028, false); break;
    case Kw::Tab: character(u'\t', false); break;
    case Kw::Char: character(it->second.ch, false); break;
    case Kw::Bold: g.chars.bold = on(); break;
    case Kw::Italic: g.chars.italic = on(); break;
    case Kw::Underline: g.chars.underline = on(); break;
    case Kw::UnderlineNone: g.chars.underline = false; break;
    case Kw::Plain:
      g.chars = CharProps{};
      g.chars.font = defaultFont_;
      break;
    case Kw::Font:
      if (g.dest == Dest::FontTable) {
        commitFont();  // an old-style table may run entries together
        fontNo_ = param.value_or(0);
        fontCharsetPage_ = fontCpg_ = 0;
      } else {
        g.chars.font = param.value_or(0);
      }
      break;
    case Kw::FontSize:
      g.chars.halfPoints = param.value_or(0) > 0 ? std::min(*param, kMaxHalfPoints) : kDefaultHalfPoints;
      break;
    case Kw::Colour: g.chars.colour = std::max(0, param.value_or(0)); break;
    case Kw::Pard:
      g.align = Qt::AlignLeft;
      g.pageBefore = false;
      break;
    case Kw::PageBefore: g.pageBefore = on(); break;
    case Kw::Left: g.align = Qt::AlignLeft; break;
    case Kw::Centre: g.align = Qt::AlignHCenter; break;
    case Kw::Right: g.align = Qt::AlignRight; break;
    case Kw::Justify: g.align = Qt::AlignJustify; break;
    case Kw::Unicode:
      if (!param) break;
      // Values above 32767 are written negative; the cast brings them back.
      character(char16_t(*param), false);
      pendingSkip_ = g.uc;
      break;
    case Kw::UnicodeSkip: g.uc = std::max(0, param.value_or(1)); break;
    case Kw::DefaultFont:
      defaultFont_ = param.value_or(0);
      g.chars.font = defaultFont_;
      break;
    case Kw::Red: component(0); break;
    case Kw::Green: component(1); break;
    case Kw::Blue: component(2); break;
    case Kw::FontTable:
      g.dest = Dest::FontTable;
      fontNo_ = -1;
      fontName_.clear();
      fontCharsetPage_ = fontCpg_ = 0;
      break;
    case Kw::ColourTable:
      g.dest = Dest::ColourTable;
      rgbSet_ = false;
      break;
    case Kw::Skip: skipDepth_ = 1; break;
    case Kw::Bin: break;  // handled by the tokenizer
    case Kw::Hidden: g.chars.hidden = on(); break;
    case Kw::CodePage:
      // \ansicpg refines \ansi, \mac, ...; one without a number, or with a number we do not
      // read, keeps what they said.
      if (it->second.ch) {
        if (!codePageSet_) docCodePage_ = it->second.ch;
      } else if (param && platform::files::CodePage::byNumber(*param).number() == *param) {
        docCodePage_ = *param;
        codePageSet_ = true;
      }
      break;
    case Kw::Charset:
      if (g.dest == Dest::FontTable) fontCharsetPage_ = platform::files::codePageOfCharset(param.value_or(0));
      break;
    case Kw::FontCodePage:
      if (g.dest == Dest::FontTable) fontCpg_ = std::max(0, param.value_or(0));
      break;
  }
}

// The code page of the bytes being read: the font entry's own in the font table, else that
// of the current font's character set, else the document's.
const platform::files::CodePage& Reader::codePage() {
  int number = docCodePage_;
  if (!stack_.empty()) {
    const Group& g = stack_.back();
    if (g.dest == Dest::FontTable) {
      if (fontCpg_ > 0) number = fontCpg_;
      else if (fontCharsetPage_ > 0) number = fontCharsetPage_;
    } else if (const auto it = parsed.fontCodePages.find(g.chars.font); it != parsed.fontCodePages.end()) {
      number = it->second;
    }
  }
  if (!page_ || page_->number() != number) page_ = &platform::files::CodePage::byNumber(number);
  return *page_;
}

// One byte of text, literal (raw) or from a \'hh escape, in the code page in force.
void Reader::byte(std::uint8_t b, bool raw) {
  if (raw && b < 0x80 && lead_ < 0) {
    character(char16_t(b), true);
    return;
  }
  const platform::files::CodePage& page = codePage();
  if (lead_ >= 0) {
    const QChar pair = page.character(std::uint8_t(lead_), b);
    lead_ = -1;
    if (!pair.isNull()) {
      character(pair.unicode(), false);
      return;
    }
    character(0xFFFD, false);  // a first byte without its second
    byte(b, raw);
    return;
  }
  if (page.isLeadByte(b)) {
    lead_ = b;
    return;
  }
  character(page.character(b).unicode(), raw);
}

// A first byte of a two-byte character that gets no second shows as U+FFFD.
void Reader::endLead() {
  if (lead_ < 0) return;
  lead_ = -1;
  character(0xFFFD, false);
}

// One character of the current destination; raw tells a literal byte from an escape, as only
// a literal ";" ends a table entry.
void Reader::character(char16_t c, bool raw) {
  if (stack_.empty()) return;
  switch (stack_.back().dest) {
    case Dest::Text: putChar(c); break;
    case Dest::FontTable:
      if (raw && c == u';')
        commitFont();
      else
        fontName_.append(QChar(c));
      break;
    case Dest::ColourTable:
      if (raw && c == u';') commitColour();
      break;
  }
}

void Reader::putChar(char16_t c) {
  if (stack_.back().chars.hidden) return;
  // A paragraph ends only at \par; other breaks inside the text become line breaks. Other
  // control characters (NUL, vertical tab, form feed, ...) are kept as they are, as the
  // writer writes them.
  if (c == u'\r' || c == u'\n' || c == 0x2029) c = 0x2028;
  // The frame and object marks of QTextDocument are not text; we read no objects.
  if (isObjectMark(c)) return;
  if (ended_) {
    parsed.paragraphs.emplace_back();
    ended_ = false;
  }
  const Group& g = stack_.back();
  Paragraph& p = parsed.paragraphs.back();
  if (p.runs.empty() || !(p.runs.back().chars == g.chars)) p.runs.push_back({QString(), g.chars});
  p.runs.back().text.append(QChar(c));
  // A last paragraph without \par keeps the alignment its text was written in.
  p.align = g.align;
  p.pageBefore = g.pageBefore;
  p.mark = g.chars;
}

// \par ends the current paragraph, with the alignment in force at the \par. A \par at the
// very end of the file ends the last paragraph and opens no new one.
void Reader::endParagraph() {
  // A hidden paragraph mark joins its paragraph to the next, as word processors show it.
  if (stack_.back().chars.hidden) return;
  if (ended_) parsed.paragraphs.emplace_back();
  Paragraph& p = parsed.paragraphs.back();
  p.align = stack_.back().align;
  p.pageBefore = stack_.back().pageBefore;
  p.mark = stack_.back().chars;
  ended_ = true;
}

void Reader::closeGroup(bool skipped) {
  if (stack_.empty()) return;
  if (!skipped && stack_.back().dest == Dest::FontTable) commitFont();
  stack_.pop_back();
}

void Reader::commitFont() {
  if (fontNo_ >= 0) {
    const QString name = fontName_.trimmed();
    if (!name.isEmpty()) parsed.fonts[fontNo_] = name;
    const int page = fontCpg_ > 0 ? fontCpg_ : fontCharsetPage_;
    if (page > 0) parsed.fontCodePages[fontNo_] = page;
  }
  fontNo_ = -1;
  fontName_.clear();
  fontCharsetPage_ = fontCpg_ = 0;
}

void Reader::commitColour() {
  parsed.colours.push_back(rgbSet_ ? std::optional<QRgb>(qRgb(rgb_[0], rgb_[1], rgb_[2]))
                                   : std::nullopt);
  rgb_[0] = rgb_[1] = rgb_[2] = 0;
  rgbSet_ = false;
}

// Where the RTF starts, or -1 when the data is not RTF.
qsizetype rtfStart(const QByteArray& data) {
  qsizetype i = 0;
  while (i < data.size() && isBlank(data[i])) ++i;
  return QByteArrayView(data).sliced(i).startsWith("{\\rtf") ? i : -1;
}

QString decodePlainText(const QByteArray& data) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(data);
  if (utf8.hasError()) {
    text.clear();
    text.reserve(data.size());
    for (const char c : data) text.append(QChar(platform::files::cp1252Char(std::uint8_t(c)).unicode()));
  }
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  // As in RTF: the frame and object marks are not text, and the writer writes none.
  text.removeIf([](QChar c) { return isObjectMark(c.unicode()); });
  return text;
}

QTextCharFormat charFormat(const CharProps& c, const Parsed& p) {
  QTextCharFormat f;
  if (const auto font = p.fonts.find(c.font); font != p.fonts.end())
    f.setFontFamilies({font->second});
  f.setFontPointSize(c.halfPoints / 2.0);
  f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(c.italic);
  f.setFontUnderline(c.underline);
  if (c.colour < int(p.colours.size()) && p.colours[std::size_t(c.colour)])
    f.setForeground(QColor(*p.colours[std::size_t(c.colour)]));
  return f;
}

// Replaces the document's content without leaving the load in its undo history.
template <typename Fill>
void replaceContent(QTextDocument& doc, Fill fill) {
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  fill();
  doc.setUndoRedoEnabled(undo);
  doc.setModified(false);
}

}  // namespace

bool fromRtf(const QByteArray& data, QTextDocument& doc, QString* error) {
  const qsizetype start = rtfStart(data);
  if (start < 0) {
    const QString text = decodePlainText(data);
    replaceContent(doc, [&] { doc.setPlainText(text); });
    return true;
  }
  Reader reader(QByteArrayView(data).sliced(start));
  if (!reader.read()) {
    if (error) *error = reader.error;
    return false;
  }
  const Parsed& parsed = reader.parsed;
  replaceContent(doc, [&] {
    doc.clear();
    QTextCursor cursor(&doc);
    bool first = true;
    for (const Paragraph& para : parsed.paragraphs) {
      QTextBlockFormat block;
      block.setAlignment(para.align);
      if (para.pageBefore) block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      const QTextCharFormat mark = charFormat(para.mark, parsed);
      if (first) {
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(mark);
        first = false;
      } else {
        cursor.insertBlock(block, mark);
      }
      for (const Run& run : para.runs) cursor.insertText(run.text, charFormat(run.chars, parsed));
    }
  });
  return true;
}

QString plainText(const QByteArray& data) {
  QString text;
  if (const qsizetype start = rtfStart(data); start < 0) {
    text = decodePlainText(data);
  } else {
    Reader reader(QByteArrayView(data).sliced(start));
    if (!reader.read()) return QString();
    for (const Paragraph& para : reader.parsed.paragraphs) {
      if (&para != &reader.parsed.paragraphs.front()) text.append(u'\n');
      for (const Run& run : para.runs) text.append(run.text);
    }
  }
  text.replace(QChar(0x2028), u'\n');
  text.replace(QChar(0x2029), u'\n');
  text.replace(QChar(0x00A0), u' ');
  return text;
}

}  // namespace platform::rtf
