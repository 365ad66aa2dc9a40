/*
 * Tests the RTF reader and writer (fromRtf, toRtf, plainText) by loading byte strings or fixture
 * files into a QTextDocument and comparing a one-line-per-paragraph dump of alignment and
 * character looks. Round-trip cases write a document, read it back and require the same dump, raw
 * text and written bytes. Reader cases check that plainText on the same bytes gives the text of
 * the document fromRtf builds. Refusal cases check that a failed read reports an error and leaves
 * the target document as it was. Bytes that do not start as RTF are read as plain text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/files/code_pages.h"
#include "platform/rtf/rtf.h"

using namespace platform::rtf;
using namespace Qt::StringLiterals;

namespace {

QByteArray fixture(const QString& name) {
  // The path is built from __FILE__, so fixtures are found in the data directory beside this
  // source whatever the working directory. A file that will not open fails the test here, and
  // readAll then returns empty bytes, so the caller's own checks fail too.
  QFile f(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("data/") + name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll();
}

QString alignName(Qt::Alignment a) {
  // Only the horizontal bits decide. Centre is tested before justify and right, and anything else,
  // AlignLeft or no flag at all, reads as "left".
  a &= Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignHCenter) return "centre";
  if (a & Qt::AlignJustify) return "justify";
  if (a & Qt::AlignRight) return "right";
  return "left";
}

// What the editor shows of a character: family, size, bold, italic, underline, colour
// (none when automatic), resolved against the document's default font.
QString look(const QTextCharFormat& f, const QFont& base) {
  // Resolving against the document's default font fills in the family and size a fragment leaves
  // unset. A fragment that only sets bold therefore dumps as, for example, "Arial 12 b" rather
  // than as a bare " b".
  const QFont font = f.font().resolve(base);
  QString s = font.family() + ' ' + QString::number(font.pointSizeF());
  if (font.bold()) s += " b";
  if (font.italic()) s += " i";
  if (font.underline()) s += " u";
  // A colour is shown only when a foreground brush is set. Automatic colour (no brush) and
  // explicit black ("#000000") therefore dump differently, as the \cf0 and \cf2 cases expect.
  if (f.foreground().style() != Qt::NoBrush) s += ' ' + f.foreground().color().name();
  return s;
}

// One line per paragraph: "alignment:{look}text{look}text...", a new {look} wherever the
// look changes, so two dumps are equal when every character and paragraph look the same.
QString dump(const QTextDocument& doc) {
  QStringList lines;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    QString line = alignName(b.blockFormat().alignment()) + ':';
    QString last;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QString l = look(it.fragment().charFormat(), doc.defaultFont());
      // last starts empty for each paragraph, so every non-empty paragraph opens with its look,
      // and an empty one dumps as just "alignment:". Two adjacent fragments with the same look
      // join into one run, so fragment splits that change nothing visible do not make dumps
      // differ.
      if (l != last) line += '{' + l + '}';
      last = l;
      line += it.fragment().text();
    }
    lines << line;
  }
  return lines.join('\n');
}

QString read(const QByteArray& rtf) {
  QTextDocument doc;
  QString error;
  // If the reader refuses, its error message goes into the failure, and the dump of whatever the
  // document holds is still returned for comparison.
  EXPECT_TRUE(fromRtf(rtf, doc, &error)) << error.toStdString();
  return dump(doc);
}

TEST(Rtf, WhatWeWriteReadsBackUnchanged) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  QTextCharFormat fancy;
  fancy.setFontFamilies({"Times New Roman"});
  fancy.setFontPointSize(14.5);
  fancy.setFontItalic(true);
  fancy.setFontUnderline(true);
  fancy.setForeground(QColor(200, 10, 30));
  QTextCharFormat odd;  // a family name with the characters that end or open RTF entries
  odd.setFontFamilies({"Bézier; Sans {x}\\"});
  odd.setFontPointSize(9);
  odd.setForeground(Qt::black);
  auto aligned = [](Qt::Alignment a) {
    QTextBlockFormat f;
    f.setAlignment(a);
    return f;
  };

  c.insertText("Plain ");
  c.insertText("bold", bold);
  c.insertText(" é€™ {}\\ ;x?1", fancy);
  c.insertBlock(aligned(Qt::AlignHCenter));
  // Tab, line separator, a Greek letter, a character outside the BMP (written as a surrogate pair)
  // and a no-break space, in a font whose name itself needs escaping.
  c.insertText(" tab\there\u2028line Ω😀\u00A0nbsp ", odd);
  c.insertBlock(aligned(Qt::AlignRight));  // empty
  c.insertBlock(aligned(Qt::AlignJustify));
  c.insertText("justified", bold);
  c.insertBlock(aligned(Qt::AlignLeft));  // empty, last

  const QByteArray rtf = toRtf(doc);
  // Every written byte must be below 0x80, so all non-ASCII text has to go through escapes.
  for (const char ch : rtf) ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << rtf.toStdString();
  QTextDocument back;
  ASSERT_TRUE(fromRtf(rtf, back));
  // Five blocks: the empty right-aligned paragraph and the empty last one must both survive the
  // round trip.
  EXPECT_EQ(back.blockCount(), 5);
  EXPECT_EQ(dump(back), dump(doc)) << rtf.toStdString();
  EXPECT_EQ(back.toRawText(), doc.toRawText());
  EXPECT_EQ(toRtf(back).toStdString(), rtf.toStdString());  // writing it again changes nothing
  // The text-only reader must agree with the original document's own plain text.
  EXPECT_EQ(plainText(rtf), doc.toPlainText());

  QTextDocument empty;
  // An empty document writes RTF that reads back as exactly one empty block.
  ASSERT_TRUE(fromRtf(toRtf(empty), back));
  EXPECT_TRUE(back.isEmpty());
  EXPECT_EQ(back.blockCount(), 1);
}

TEST(Rtf, ReadsWhatWordProcessorsWrite) {
  const struct {
    const char* file;
    QStringList paragraphs;
  } cases[] = {
      {"editor_simple.rtf",
       {"left:{Calibri 11}Le café coûte 3 € ici.",
        "centre:{Arial 14 b}Titre centré",
        "right:{Arial 14 i #ff0000}rouge italique{Arial 14} et {Arial 14 u}souligné{Arial 14}.",
        "left:{Calibri 11}Accolades { } et barre \\ fin."}},
      // Style sheet, document information, header, pictures, bookmarks, field instruction
      // and theme data must all stay out of the text.
      {"wordprocessor_full.rtf",
       {"centre:{Arial 16 b}Fonds ancien",
        "left:{Times New Roman 12}Ce volume a été restauré en 1998 pour 200\u00A0€, "
        "{Times New Roman 12 i #c00000}voir la fiche{Times New Roman 12}.\tCote\u00A0: "
        "{Times New Roman 12 u #0000ff}R 944",
        "right:{Courier New 10}“Diplôme”\u2028signé M. D."}},
      // Font table without entry groups, "\" + line end as paragraph end, \uc0, and a last
      // paragraph with no \par.
      {"legacy_fonttable.rtf",
       {"left:{Helvetica 12 #000000}Première ligne",
        "centre:{Helvetica 12 u #008000}Milieu{Helvetica 12 #008000} € et …",
        "right:{Menlo-Regular 12 b #000000}Fin"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QByteArray data = fixture(c.file);
    QTextDocument doc;
    ASSERT_TRUE(fromRtf(data, doc));
    // The expected paragraphs are joined with '\n' so they match dump's line form.
    EXPECT_EQ(dump(doc), c.paragraphs.join('\n'));
    EXPECT_EQ(plainText(data), doc.toPlainText());
  }
}

TEST(Rtf, ReadsBytesInTheCodePagesFilesDeclare) {
  // Files as other word processors write them: \ansicpg, and fonts whose \fcharset names
  // another code page (a charset of 0 means the document's own).
  const struct {
    const char* file;
    QString text;
    QString firstFont;
  } files[] = {
      {"codepage_windows.rtf", u"Привет, мир № 5\nISBN 2-07-036024-8\nMiłość €\nΑθήνα"_s, "Calibri"},
      {"codepage_dos.rtf", u"Álvarez, Bibliothèque été\nGarçon °C"_s, "Courier New"},
      {"codepage_japanese.rtf", u"日本の本 テスト"_s, u"ＭＳ 明朝"_s},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const QByteArray data = fixture(f.file);
    QTextDocument doc;
    ASSERT_TRUE(fromRtf(data, doc));
    EXPECT_EQ(doc.toPlainText(), f.text);
    EXPECT_EQ(plainText(data), f.text);
    // The Japanese case's font name is non-ASCII, so this also checks that font-table names are
    // decoded in their font's code page.
    EXPECT_EQ(QTextCursor(doc.firstBlock()).charFormat().fontFamilies().toStringList().value(0), f.firstFont);
    // What we write of it reads back the same, in our own Windows-1252 and \uN.
    QTextDocument back;
    ASSERT_TRUE(fromRtf(toRtf(doc), back));
    EXPECT_EQ(back.toPlainText(), f.text);
  }

  // Each inline case checks only plainText, and its expected text shows which code page decoded
  // the bytes. For example, byte e9 gives é in Windows-1252 but й once \ansicpg1251 or a
  // charset-204 font is in force. An unfinished double-byte lead byte becomes U+FFFD instead of
  // swallowing the byte after it.
  const struct {
    const char* name;
    QByteArray rtf;
    QString text;
  } cases[] = {
      {"no code page: Windows-1252", R"({\rtf1 caf\'e9 \'80})", u"café €"_s},
      {"\\pc is DOS 437, \\mac Mac Roman", R"({\rtf1\pc \'82\'b5})", u"é╡"_s},
      {"mac", R"({\rtf1\mac \'8e\'a5})", u"é•"_s},
      {"\\cpg of a font outranks its charset", R"({\rtf1{\fonttbl{\f0\fcharset0\cpg866 X;}}\f0 \'8f\'e0})", u"Пр"_s},
      {"an unknown code page keeps the one before", R"({\rtf1\ansi\ansicpg1251\ansicpg99999 \'e9})", u"й"_s},
      {"\\ansi after \\ansicpg changes nothing", R"({\rtf1\ansicpg1251\ansi \'e9})", u"й"_s},
      {"a group keeps its font's code page", R"({\rtf1{\fonttbl{\f0 A;}{\f1\fcharset204 B;}}\f0 \'e9{\f1 \'e9}\'e9})",
       u"éйé"_s},
      {"a lead byte cut by a control word or a brace", R"({\rtf1\ansicpg932 \'82\b x\'83})", u"\uFFFDx\uFFFD"_s},
      {"a lead byte before a byte that cannot follow it", R"({\rtf1\ansicpg932 \'82\'20a})", u"\uFFFD a"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plainText(c.rtf), c.text);
  }
  // Each code page listed here must be among those supportedCodePages reports.
  for (int page : {437, 850, 866, 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 10000})
    EXPECT_TRUE(platform::files::supportedCodePages().contains(page)) << page;
}

TEST(Rtf, ShapePropertiesAndHiddenTextAreNotShown) {
  const struct {
    const char* file;
    QString text;
  } files[] = {
      {"shapes.rtf", u"Avant après"_s},
      // A hidden paragraph mark joins its paragraph to the next: a wholly hidden paragraph
      // leaves nothing.
      {"hidden.rtf", u"Cote R 944\nFin."_s},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const QByteArray data = fixture(f.file);
    QTextDocument doc;
    ASSERT_TRUE(fromRtf(data, doc));
    EXPECT_EQ(doc.toPlainText(), f.text);
    EXPECT_EQ(plainText(data), f.text);
  }
  // \v starts hidden text, and either \plain or \v0 ends it. The closing brace also restores what
  // was in force before the group, so "a{\v b\plain c}\v d\v0 e" shows a, c and e.
  EXPECT_EQ(plainText(R"({\rtf1 a{\v b\plain c}\v d\v0 e})"), "ace");
}

TEST(Rtf, ControlCharactersComeBackAndObjectMarksAreDroppedByBoth) {
  // A plain-text free text with NUL, vertical tab, form feed and another control character.
  const QByteArray plain = QByteArray("a\0b\vc\fd\x01", 8) + "e\r\nf";
  const QString expected = u"a"_s + QChar(0) + u"b\vc\fd\x01"_s + u"e\nf"_s;
  QTextDocument doc;
  ASSERT_TRUE(fromRtf(plain, doc));
  ASSERT_EQ(doc.toPlainText(), expected);
  const QByteArray rtf = toRtf(doc);
  QTextDocument back;
  ASSERT_TRUE(fromRtf(rtf, back));
  EXPECT_EQ(back.toPlainText(), expected) << rtf.toStdString();
  EXPECT_EQ(back.blockCount(), 2);
  // Writing the read-back document gives the same bytes, so control characters are written the
  // same way every time.
  EXPECT_EQ(toRtf(back), rtf);
  EXPECT_EQ(plainText(rtf), expected);

  // The object replacement character stands for an object we neither read nor write.
  for (const QByteArray& data : {QByteArray(R"({\rtf1 a\u-4?b\u65532?c})"), QByteArray("a\xEF\xBF\xBC" "b")}) {
    ASSERT_TRUE(fromRtf(data, doc));
    EXPECT_FALSE(doc.toPlainText().contains(QChar(0xFFFC))) << data.toStdString();
  }
  QTextDocument object;
  QTextCursor(&object).insertText(u"x\uFFFCy"_s);
  // The writer drops the object mark too, so only the surrounding text comes back.
  ASSERT_TRUE(fromRtf(toRtf(object), back));
  EXPECT_EQ(back.toPlainText(), "xy");
}

TEST(Rtf, CharacterAndParagraphFormatting) {
  // \deff0 makes Arial the default font. The colour table's empty first entry is automatic colour,
  // entry 1 is red and entry 2 is black, so \cf9 names a missing entry. \fs counts half-points:
  // \fs30 dumps as 15, \fs40 as 20, and the unset default is 12.
  const QByteArray head =
      R"({\rtf1\deff0{\fonttbl{\f0 Arial;}{\f1 Courier;}})"
      R"({\colortbl;\red255\green0\blue0;\red0\green0\blue0;})";
  const struct {
    const char* name;
    QByteArray body;
    QString dump;
  } cases[] = {
      {"groups scope formatting", R"(a{\b\i\f1\fs30 b}c})",
       "left:{Arial 12}a{Courier 15 b i}b{Arial 12}c"},
      {"plain resets to the default font", R"(\f1\fs40\b\ul\cf1 a\plain b})",
       "left:{Courier 20 b u #ff0000}a{Arial 12}b"},
      {"attributes switch off; ulc is a colour", R"(\b\i\ul a\b0\i0\ulnone b\uldb c\ul0\ulc1 d})",
       "left:{Arial 12 b i u}a{Arial 12}b{Arial 12 u}c{Arial 12}d"},
      {"automatic colour, explicit black, missing entry", R"(\cf1 a\cf0 b\cf2 c\cf9 d})",
       "left:{Arial 12 #ff0000}a{Arial 12}b{Arial 12 #000000}c{Arial 12}d"},
      {"fs0 is the default size", R"(\fs0 a})", "left:{Arial 12}a"},
      {"alignment in force at \\par; pard resets it", R"(\qc a\par b\pard c\par\qr d\par\qj e})",
       "centre:{Arial 12}a\nleft:{Arial 12}bc\nright:{Arial 12}d\njustify:{Arial 12}e"},
      {"a group's alignment ends with the group", R"({\qc a\par}b})",
       "centre:{Arial 12}a\nleft:{Arial 12}b"},
      {"last paragraph without \\par keeps its alignment", R"({\qr a}})", "right:{Arial 12}a"},
      {"only a final \\par opens no paragraph", R"(a\par\par})", "left:{Arial 12}a\nleft:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each body ends with the brace that closes the outer group opened in head.
    EXPECT_EQ(read(head + c.body), c.dump);
  }
}

TEST(Rtf, ReadsEscapesAndSkipsWhatIsNotText) {
  const struct {
    const char* name;
    QByteArray rtf;
    QString text;
  } cases[] = {
      {"hex escapes are Windows-1252", R"({\rtf1 caf\'e9 \'80 \'93x\'94\'zy})", "café € “x”zy"},
      {"unicode with one fallback character", R"({\rtf1 \u937?\u-3913?})", "Ω\uF0B7"},
      {"surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", "😀"},
      {"uc0: no fallback", R"({\rtf1\uc0\u937 x})", "Ωx"},
      {"fallback of hex escapes and control words", R"({\rtf1\uc2\u937\'4f\'4dx \u937\emdash\'3fy})",
       "Ωx Ωy"},
      {"uc is scoped to its group", R"({\rtf1{\uc0\u937 a}\u937?b})", "ΩaΩb"},
      {"a brace ends a fallback", R"({\rtf1\uc3\u937?{b}c})", "Ωbc"},
      {"literals, tab, line", R"({\rtf1 a\{b\}c\\d\tab e\line f\par g})", "a{b}c\\d\te\nf\ng"},
      {"symbols", R"({\rtf1\ldblquote x\rdblquote\~\endash\emdash\bullet\lquote\rquote})",
       "“x” –—•‘’"},
      {"one blank after a control word is its delimiter", R"({\rtf1\b  two\b0 x\foo12 y\bar-3 z})",
       " twoxyz"},
      {"raw line ends are not text; backslash-newline is a paragraph", "{\\rtf1 a\r\nb\\\nc}",
       "ab\nc"},
      {"cells and rows", R"({\rtf1 a\cell b\cell\row c})", "a\tb\t\nc"},
      {"ignorable destinations", R"({\rtf1 a{\*\unknown b{c}\}d}e})", "ae"},
      {"destinations without \\*",
       R"({\rtf1{\info{\title T}}{\stylesheet{\s1 Heading;}}{\header H\par}{\footnote F}a})", "a"},
      {"field result, not its instruction",
       R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link"},
      {"binary data may hold braces", R"({\rtf1 a{\pict\bin3 }}}}b\bin2 {{c})", "abc"},
      {"missing closing braces keep the text", R"({\rtf1{\b a\par b)", "a\nb"},
      {"blanks and NULs after the end", QByteArray("  \r\n{\\rtf1 a}\r\n") + '\0' + '\x1a', "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plainText(c.rtf), c.text);
    QTextDocument doc;
    ASSERT_TRUE(fromRtf(c.rtf, doc));
    // fromRtf must give the same text as plainText for every case.
    EXPECT_EQ(doc.toPlainText(), c.text);
  }
}

TEST(Rtf, RefusesWhatCannotBeReadWholeAndKeepsTheDocument) {
  // The outer \rtf1 group plus maxGroupDepth more exceeds the limit by one. deepest opens exactly
  // maxGroupDepth groups in all and must still read.
  const QByteArray tooDeep = "{\\rtf1" + QByteArray(maxGroupDepth, '{') + "x" +
                             QByteArray(maxGroupDepth + 1, '}');
  const QByteArray deepest = "{\\rtf1" + QByteArray(maxGroupDepth - 1, '{') + "x" +
                             QByteArray(maxGroupDepth, '}');
  // A stray closing brace and text after the final brace are refused just like too deep a nesting.
  for (const QByteArray& bad : {QByteArray(R"({\rtf1 a}})"), QByteArray(R"({\rtf1 a} b)"), tooDeep}) {
    SCOPED_TRACE(bad.left(20).toStdString());
    QTextDocument doc;
    doc.setPlainText("kept");
    QString error;
    EXPECT_FALSE(fromRtf(bad, doc, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.toPlainText(), "kept");
    // On refusal plainText returns an empty string rather than a partial text.
    EXPECT_EQ(plainText(bad), QString());
  }
  EXPECT_EQ(plainText(deepest), "x");
}

TEST(Rtf, PlainTextFilesAreReadAsPlainText) {
  const struct {
    const char* name;
    QByteArray data;
    QString text;
  } cases[] = {
      {"line ends of every system", "Ligne 1\r\nLigne 2\rLigne 3\n", "Ligne 1\nLigne 2\nLigne 3\n"},
      {"Windows-1252", "caf\xe9 \x80 {\\b x}", "café € {\\b x}"},
      {"UTF-8", "café €", "café €"},
      {"not RTF unless it starts so", "x{\\rtf1 a}", "x{\\rtf1 a}"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTextDocument doc;
    doc.setPlainText("old");
    // Non-RTF input is still a successful read, and it replaces the document's previous text.
    // Bytes that are not valid UTF-8 are taken as Windows-1252.
    ASSERT_TRUE(fromRtf(c.data, doc));
    EXPECT_EQ(doc.toPlainText(), c.text);
    EXPECT_EQ(plainText(c.data), c.text);
  }
}

TEST(Rtf, LoadingLeavesNoUndoAndNoModification) {
  QTextDocument doc;
  doc.setPlainText("before");
  QTextCursor(&doc).insertText("typed ");
  ASSERT_TRUE(fromRtf(R"({\rtf1 loaded})", doc));
  // Loading clears the undo history and the modified flag but leaves undo enabled, so the user
  // cannot undo back to the text typed before the load.
  EXPECT_FALSE(doc.isUndoAvailable());
  EXPECT_FALSE(doc.isModified());
  EXPECT_TRUE(doc.isUndoRedoEnabled());
  EXPECT_EQ(doc.toPlainText(), "loaded");
}

}  // namespace
