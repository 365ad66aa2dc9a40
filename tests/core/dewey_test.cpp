/*
 * Checks the Dewey number rules in the three display forms, which format() picks by setting the
 * global Modulbib2 and Modulbib3 strings. type() feeds an entry box one character at a time
 * through NormaliserSaisieDewey, as its change handler would. The other tests check how a
 * prefilled text is shown, the display and key that ValiderDewey returns, and that
 * CalculerCleDewey agrees with it. The last test checks that a key shown by AfficherCleDewey and
 * typed back gives the same key. TearDown returns to the default form, so no test inherits
 * another's settings.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/dewey.h"
#include "core/settings.h"

using namespace core;

namespace {

class DeweyTest : public ::testing::Test {
 protected:
  // The settings are globals shared by every test, so each test is put back to the default form
  // here.
  void TearDown() override { format(""); }
  // "" default form, "2" as typed, "3" point after the third character.
  void format(const QString& f) {
    // At most one of the two flags is "1"; "" leaves both blank, which is the default form.
    Modulbib2 = f == "2" ? "1" : " ";
    Modulbib3 = f == "3" ? "1" : " ";
  }
  // What an entry box shows after each character typed, as its change handler rewrites it.
  QStringList type(const QString& keys) {
    QString box;
    QStringList shown;
    for (QChar c : keys) {
      box = NormaliserSaisieDewey(box + c);
      // Every intermediate text, not only the last, must be left unchanged by a second
      // normalisation.
      EXPECT_EQ(NormaliserSaisieDewey(box), box) << "a second pass changes " << box.toStdString();
      shown << box;
    }
    return shown;
  }
};

TEST_F(DeweyTest, TypingDigitsShowsTheDefaultForm) {
  EXPECT_EQ(type("123456789"), (QStringList{"1", "12", "123", "123.4", "123.45", "123.456", "123.456 7",
                                            "123.456 78", "123.456 789"}));
  // Typing the separators gives the same text.
  EXPECT_EQ(type("123.456 789").last(), "123.456 789");
  format("3");
  // In form "3" the point comes with the third digit ("123" shows "123."), while the default form
  // waits for the fourth ("123.4").
  EXPECT_EQ(type("1234567").mid(0, 4), (QStringList{"1", "12", "123.", "123.4"}));
  format("2");
  EXPECT_EQ(type("12.34").last(), "12.34");
}

// Prefilled texts may carry padding, separators or extra digits; the default form cuts to 11
// characters, so "123456789012" loses its last three digits.
TEST_F(DeweyTest, PrefilledBoxShowsTheDisplayForm) {
  struct Case {
    const char *format, *text, *shown;
  } cases[] = {
      {"", "123456789", "123.456 789"}, {"", "12345    ", "123.45"}, {"", "9999     ", "999.9"},
      {"", "123.456 789", "123.456 789"}, {"", "123456789012", "123.456 789"},  // cut to 11
      {"3", "123456789", "123.456789"}, {"3", "12", "12"}, {"3", "1", "1"}, {"3", "123.45", "123.45"},
      {"2", "123.45", "123.45"}, {"2", "  12 ", "12"},
  };
  for (const Case& c : cases) {
    format(c.format);
    EXPECT_EQ(NormaliserSaisieDewey(c.text), c.shown) << c.format << ":" << c.text;
  }
}

// The key is the entry's digits without the form's separators, padded with blanks to 9 characters,
// e.g. "123.45" gives "12345    ". Form "2" keeps its point in the key, and an empty entry shows
// "." with a key of nine blanks.
TEST_F(DeweyTest, KeyRuleDropsTheSeparatorsOfTheFormInUse) {
  struct Case {
    const char *format, *entry, *display, *key;
  } cases[] = {
      {"", "123.456 789", "123.456 789", "123456789"}, {"", "123456789", "123.456 789", "123456789"},
      {"", "123 456 789", "123.456 789", "123456789"}, {"", "123.456.789", "123.456 789", "123456789"},
      {"", "123.45", "123.45", "12345    "},           {"", "796", "796.", "796      "},
      {"", "9999", "999.9", "9999     "},             {"", "", ".", "         "},
      {"3", "123.456789", "123.456789", "123456789"},  {"3", "123456789", "123.456789", "123456789"},
      {"3", "123.45", "123.45", "12345    "},
      {"2", "123.45", "123.45", "123.45   "},          {"2", " 123456789012 ", "123456789012", "123456789"},
  };
  for (const Case& c : cases) {
    format(c.format);
    const DeweySaisi v = ValiderDewey(c.entry);
    EXPECT_EQ(v.affichage, c.display) << c.format << ":" << c.entry;
    EXPECT_EQ(v.cle, c.key) << c.format << ":" << c.entry;
    // CalculerCleDewey on the raw entry must give the same key that ValiderDewey reports.
    EXPECT_EQ(CalculerCleDewey(c.entry), c.key);
  }
}

TEST_F(DeweyTest, StoredKeyIsShownInTheFormInUseAndReadsBackToItself) {
  struct Case {
    const char *format, *key, *shown;
  } cases[] = {
      {"", "123456789", "123.456 789"}, {"", "12345    ", "123.45     "},
      {"3", "123456789", "123.456789"},  {"2", "123.45   ", "123.45   "},
  };
  for (const Case& c : cases) {
    format(c.format);
    EXPECT_EQ(AfficherCleDewey(c.key), c.shown) << c.format << ":" << c.key;
    // What the user reads, typed back, is the same key.
    EXPECT_EQ(CalculerCleDewey(AfficherCleDewey(c.key)), c.key);
  }
}

}  // namespace
