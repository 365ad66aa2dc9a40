#include <gtest/gtest.h>

#include "platform/files/code_pages.h"
#include "platform/files/cp1252.h"

using namespace platform::files;
using namespace Qt::StringLiterals;

namespace {

TEST(Cp1252, EveryByteReadsBackAsItself) {
  QByteArray all(256, '\0');
  for (int i = 0; i < 256; ++i) all[i] = char(i);
  const QString text = fromCp1252(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(toCp1252(text), all);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(cp1252Char(std::uint8_t(i)), text[i]) << i;
}

TEST(Cp1252, CharactersOfTheWindowsCodes) {
  EXPECT_EQ(cp1252Char(0x41), QChar(u'A'));
  EXPECT_EQ(cp1252Char(0x80), QChar(0x20AC));
  EXPECT_EQ(cp1252Char(0x82), QChar(0x201A));
  EXPECT_EQ(cp1252Char(0x92), QChar(0x2019));
  EXPECT_EQ(cp1252Char(0x9F), QChar(0x0178));
  EXPECT_EQ(cp1252Char(0xA0), QChar(0x00A0));
  EXPECT_EQ(cp1252Char(0xE9), QChar(u'é'));
  // The undefined codes give the control of the same number.
  for (std::uint8_t code : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(cp1252Char(code), QChar(code));
}

TEST(Cp1252, WritesOneBytePerCharacterAndQuestionMarkWithoutCode) {
  EXPECT_EQ(toCp1252(u"Noël € “ok” Œuvre"_s), QByteArray("No\xEBl \x80 \x93ok\x94 \x8Cuvre"));
  // No code: outside the page, a C1 control Windows-1252 uses for a character, a character
  // beyond the BMP (one "?" for its two halves) and a lone half.
  EXPECT_EQ(toCp1252(u"Ā中\u0080x😀y"_s + QChar(0xD800) + u"z"_s), QByteArray("???x?y?z"));
  EXPECT_EQ(toCp1252(QString()), QByteArray());
  EXPECT_EQ(fromCp1252(QByteArray()), QString());
  // What the page holds in another form: Unicode's spaces, ʼ and the hyphens, one byte each.
  EXPECT_EQ(toCp1252(u"Vents\u202Fdu\u2009large\u2007: Lʼhiver à Saint\u2011Flour\u2010"_s),
            QByteArray("Vents\xA0" "du large\xA0: L\x92hiver \xE0 Saint-Flour-"));
}

// A file another catalogue reads: a letter the page lacks goes as its base letter, "?" only for
// what has none, and each replacement is counted.
TEST(Cp1252, BaseLettersForLettersWithoutCode) {
  const struct {
    QString text;
    QByteArray bytes;
    qsizetype baseLetters, questionMarks;
  } cases[] = {
      {u"Etnografičeskoe"_s, "Etnograficeskoe", 1, 0},
      {u"čışđł ČİŞĐŁ"_s, "cisdl CISDL", 10, 0},
      {u"ħŧĦŦ ȷ ŀ ſ ǥ ƶ"_s, "htHT j l s g z", 9, 0},
      {u"Dvořák Müller Œuvre Ø ø Ð Þ ß"_s, "Dvor\xE1k M\xFCller \x8Cuvre \xD8 \xF8 \xD0 \xDE \xDF", 1, 0},
      {u"ǘ ǿ ố Ǻ"_s, "\xFC \xF8 \xF4 \xC5", 4, 0},   // down to the first letter the page has
      {u"Het ĳs, Ĳssel"_s, "Het ijs, IJssel", 2, 0},     // a ligature of two letters, two bytes
      {u"e\u0301te\u0301"_s, "\xE9t\xE9", 0, 0},        // composed first: no replacement
      {u"q\u030Cx\u0323"_s, "qx", 2, 0},                // a mark with no composed letter goes
      {u"\u030Ca"_s, "?a", 0, 1},                        // a mark after no letter
      {u"мир 中 Ω ≠ 😀"_s, "??? ? ? ? ?", 0, 7},          // no base letter; ≠ is no letter
      {u"\u212B \u212A"_s, "\xC5 K", 0, 0},             // the ångström and kelvin signs are Å and K
      {QString(u"a"_s) + QChar(0xD800) + u"b"_s, "a?b", 0, 1},
      {u"Noël € “ok”"_s, "No\xEBl \x80 \x93ok\x94", 0, 0},
      // Typed or pasted French: the narrow and figure no-break spaces are the page's no-break
      // space, the other spaces blanks, ʼ the apostrophe ’ (‘ has its own code), the Unicode
      // hyphens "-", and an invisible character nothing; none of it is a replacement.
      {u"Vents\u202Fdu\u2007large\u2003!\u3000x"_s, "Vents\xA0" "du\xA0large ! x", 0, 0},
      {u"Lʼhiver ‘x’ Saint\u2011Flour"_s, "L\x92hiver \x91x\x92 Saint-Flour", 0, 0},
      {u"a\u200Eb\u200B\uFEFFc\u00AD"_s, "abc\xAD", 0, 0},
      {u"Lʼété\u202Fč"_s, "L\x92\xE9t\xE9\xA0" "c", 1, 0},
  };
  for (const auto& c : cases) {
    Cp1252Replacements r;
    EXPECT_EQ(toCp1252BaseLetters(c.text, r), c.bytes) << c.text.toStdString();
    EXPECT_EQ(r.baseLetters, c.baseLetters) << c.text.toStdString();
    EXPECT_EQ(r.questionMarks, c.questionMarks) << c.text.toStdString();
  }
  // A width: no more bytes than it, and only what was written counts.
  Cp1252Replacements r;
  EXPECT_EQ(toCp1252BaseLetters(u"abčdš"_s, r, 4), "abcd");
  EXPECT_EQ(r.baseLetters, 1);
  EXPECT_EQ(toCp1252BaseLetters(u"aĳ"_s, r, 2), "ai");
  EXPECT_EQ(toCp1252BaseLetters(u"abc"_s, r, 0), "");
  EXPECT_EQ(toCp1252BaseLetters(QString(), r), "");
  EXPECT_EQ(r.total(), 2);
}

TEST(CodePages, DecodeBytesOfOtherCodePages) {
  const struct {
    int page;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {1251, "\xcf\xf0\xe8\xe2\xe5\xf2", u"Привет"_s},
      {850, "\xb5\x82\x87\xf8", u"Áéç°"_s},
      {437, "\x82\xb5", u"é╡"_s},
      {1250, "\xb3\x9c\xe6", u"łść"_s},
      {932, "\x93\xfa\x96\x7b\x83" "e" "A\xb1", u"日本テAｱ"_s},  // half-width katakana is one byte
      {932, "\x82", u"\uFFFD"_s},                                 // a first byte at the end
      {950, "\xa4\xa4\xa4\xe5", u"中文"_s},
      {1252, "\x80\x81\xe9", u"€\u0081é"_s},  // our own table: every byte reads back
      {99999, "\x80\xe9", u"€é"_s},            // not a code page we read: Windows-1252
  };
  for (const auto& c : cases) {
    const CodePage& page = CodePage::byNumber(c.page);
    EXPECT_EQ(page.decode(c.bytes), c.text) << c.page;
  }
  EXPECT_EQ(CodePage::byNumber(99999).number(), 1252);
  EXPECT_TRUE(CodePage::byNumber(936).isLeadByte(0x81));
  EXPECT_FALSE(CodePage::byNumber(1251).isLeadByte(0x81));

  const std::pair<int, int> charsets[] = {{0, 0},     {1, 0},      {2, 0},      {77, 10000}, {128, 932},
                                          {134, 936}, {161, 1253}, {204, 1251}, {238, 1250}, {255, 850}};
  for (const auto& [charset, page] : charsets) EXPECT_EQ(codePageOfCharset(charset), page) << charset;
}

}  // namespace
