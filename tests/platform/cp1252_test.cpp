#include <gtest/gtest.h>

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
}

}  // namespace
