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
