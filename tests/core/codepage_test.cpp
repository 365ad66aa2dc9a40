#include <gtest/gtest.h>

#include "core/codepage.h"
#include "platform/files/cp1252.h"

using core::ConvertirAnsiOem;
using platform::files::fromCp1252;
using platform::files::toCp1252;
using namespace Qt::StringLiterals;

namespace {

TEST(ConvertirAnsiOem, LettersTakeTheirCodePage850Codes) {
  const QString windows = u"Élève é à Noël: ça, ü â ä ê ï î ô ö û ° Ä Ü Ö Ç ñ Ñ"_s;
  const QByteArray oem =
      "\x90l\x8Ave \x82 \x85 No\x89l: \x87" "a, \x81 \x83 \x84 \x88 \x8B \x8C \x93 \x94 \x96 \xF8 "
      "\x8E \x9A \x99 \x80 \xA4 \xA5";
  const QString converted = ConvertirAnsiOem(windows, 1);
  EXPECT_EQ(toCp1252(converted), oem);
  EXPECT_EQ(ConvertirAnsiOem(converted, 2), windows);
  // "The character of code 130" is the Windows one.
  EXPECT_EQ(ConvertirAnsiOem(u"é"_s, 1), QString(QChar(0x201A)));
}

TEST(ConvertirAnsiOem, OnlyTheTableIsConverted) {
  // Î and Ï have no code: plain I, so the accent is lost.
  EXPECT_EQ(ConvertirAnsiOem(u"ÎÏ"_s, 1), u"II"_s);
  EXPECT_EQ(ConvertirAnsiOem(u"II"_s, 2), u"II"_s);
  for (int direction : {1, 2}) {
    SCOPED_TRACE(direction);
    for (const QString& s : {u"ùáóúÈÿ"_s, u"Plain text 123"_s, QString()})
      EXPECT_EQ(ConvertirAnsiOem(s, direction), s);
  }
  // One pass: a Windows letter is not a code-page character, and the other way round.
  EXPECT_EQ(ConvertirAnsiOem(u"é"_s, 2), u"é"_s);
  EXPECT_EQ(ConvertirAnsiOem(fromCp1252("\x82"), 1), fromCp1252("\x82"));
  // Any direction but 2 goes to code page 850.
  EXPECT_EQ(ConvertirAnsiOem(u"é"_s, 0), ConvertirAnsiOem(u"é"_s, 1));
}

TEST(ConvertirAnsiOem, ResultReplacesItsOldValueAndMayBeTheSource) {
  QString s = u"Noël"_s;
  ConvertirAnsiOem(s, s, 1);
  EXPECT_EQ(toCp1252(s), QByteArray("No\x89l"));
  QString result = u"old"_s;
  ConvertirAnsiOem(QString(), result, 2);
  EXPECT_EQ(result, QString());
}

}  // namespace
