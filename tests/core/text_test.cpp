#include <gtest/gtest.h>

#include "core/documents.h"
#include "core/text.h"

namespace {

// A text cut to a width never ends in half a character: a surrogate pair that straddles the
// cut stays out whole, and a padded cut gives its place to a blank so the width holds.
TEST(Text, CutsFallBetweenWholeCharacters) {
  const QString chat = QString::fromUtf8("\xF0\x9F\x90\x88");  // two UTF-16 units
  ASSERT_EQ(chat.size(), 2);
  struct Cas {
    QString texte;
    int n;
    QString gauche, pad;
  } cas[] = {
      {"abc", 2, "ab", "ab"},
      {"ab", 4, "ab", "ab  "},
      {"abc", 0, "", ""},
      {"abc", -1, "", ""},
      {"a" + chat + "b", 2, "a", "a "},             // the pair straddles the cut
      {"a" + chat + "b", 3, "a" + chat, "a" + chat},  // it ends at the cut
      {chat, 1, "", " "},
      {"a" + chat, 3, "a" + chat, "a" + chat},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(core::Left(c.texte, c.n), c.gauche) << c.texte.toStdString() << " " << c.n;
    EXPECT_EQ(core::Pad(c.texte, c.n), c.pad) << c.texte.toStdString() << " " << c.n;
  }

  // Pieces stored in two columns: the straddling pair opens the second one, nothing is lost.
  EXPECT_EQ(core::PadMorceaux("ab" + chat + "cd", {3, 4}), "ab " + chat + "cd");
  EXPECT_EQ(core::PadMorceaux("abcdefg", {3, 2}), "abcde");
  EXPECT_EQ(core::PadMorceaux("", {2, 1}), "   ");

  // The document record's fixed fields cut the same way.
  core::TypeFicheLivre f;
  f.CodeAuteur1 = chat;
  f.Auteur1 = QString(49, 'x') + chat;
  EXPECT_EQ(f.CodeAuteur1.str(), " ");
  EXPECT_EQ(f.Auteur1.str(), QString(49, 'x') + QLatin1Char(' '));
}

}  // namespace

namespace {

// Imported text: a NUL is a padding blank; a tab, a line end or any space of Unicode's (the
// no-break, narrow no-break, figure and thin spaces among them) between two words is one blank, with the blanks beside it, and nothing at an end; the other controls and
// the invisible characters go; every other character as it came.
TEST(Text, ImportedTextKeepsOnlyWhatShows) {
  using namespace Qt::StringLiterals;
  const struct {
    QString brut, propre;
  } cas[] = {
      {u"Paris\u200E"_s, u"Paris"_s},
      {u"\uFEFFÉditions\u00A0Antipodes\u200F"_s, u"Éditions Antipodes"_s},
      {u"Mon\u200Bde\u200C\u200D\u2060\u202A\u202C\u2066\u2069\u061C"_s, u"Monde"_s},
      {u"Pé\u00ADtrole"_s, u"Pétrole"_s},
      {QString(u"Titre\0\0\0"_s), u"Titre   "_s},
      {QString(u"Le\0titre"_s), u"Le titre"_s},
      {u"a\tb\rc\nd\u0001e\u001Ff\u007Fg\u0085h\u009Fi"_s, u"a b c defghi"_s},
      {u"Histoire\tde France"_s, u"Histoire de France"_s},
      {u"Folio\r\nJunior"_s, u"Folio Junior"_s},
      {u"Folio \r\n  Junior"_s, u"Folio Junior"_s},
      {u"Le\u00A0\t\u200B\u2028petit"_s, u"Le petit"_s},
      {u"\t\r\nTitre\r\n"_s, u"Titre"_s},
      {u" \tTitre \n "_s, u" Titre  "_s},
      {u"Deux  blancs"_s, u"Deux  blancs"_s},
      {QString(u"a\t\0\0b\0\0"_s), u"a b  "_s},
      {u"a\U000E0001b\U0001F408"_s, u"ab\U0001F408"_s},
      {u"\u200E\u200E"_s, u""_s},
      {u"Œuvre – “x” €"_s, u"Œuvre – “x” €"_s},
      // French typography: a narrow no-break space before the high signs and inside « »;
      // figure, thin, em and ideographic spaces as other systems write them.
      {u"Vents\u202Fdu sud\u202F: deux ponctuations\u202F!"_s, u"Vents du sud : deux ponctuations !"_s},
      {u"«\u202FLes Misérables\u202F»"_s, u"« Les Misérables »"_s},
      {u"10\u2007000 ex.\u2009; a\u2003b\u3000c\u1680d\u205Fe\u2000f\u200Ag"_s, u"10 000 ex. ; a b c d e f g"_s},
      {u"\u202FTitre\u2009"_s, u"Titre"_s},
      {u"Le \u202F petit"_s, u"Le petit"_s},
  };
  for (const auto& c : cas) EXPECT_EQ(core::TexteImporte(c.brut), c.propre) << c.brut.toStdString();
  // A lone half of a pair is no invisible character: it stays.
  EXPECT_EQ(core::TexteImporte(QString(QChar(0xD800))), QString(QChar(0xD800)));
}

}  // namespace
