/*
 * Tests the mapping between one-character author role codes and their labels in the four editions
 * selected by the global Langue. Every code has a distinct label that maps back to it. Unknown
 * codes give an empty label, unknown labels give A and blank labels give a blank. The book and
 * audiovisual role lists each come in a fixed order.
 */
#include <gtest/gtest.h>

#include "core/role_codes.h"
#include "core/settings.h"

using namespace core;
using namespace Qt::StringLiterals;

namespace {

class RoleCodesTest : public testing::Test {
 protected:
  // Langue is global and every test changes it; restoring the value captured when the fixture was
  // built keeps later tests on their own edition.
  void TearDown() override { Langue = saved; }
  QString saved = Langue;
};

// Maps each label back to its code and joins the codes, so a list's order can be compared as one
// string.
QString codesOf(const QStringList& labels) {
  QString codes;
  for (const QString& l : labels) codes += CodeFonctionAuteur(l);
  return codes;
}

TEST_F(RoleCodesTest, EveryCodeSurvivesLabelAndBackInEveryEdition) {
  const QString all = u"ATPIDERCBFHNLJSGKOQMUZVWXY123"_s;
  for (const char* edition : {"1", "2", "3", "4"}) {
    SCOPED_TRACE(edition);
    Langue = QString::fromLatin1(edition);
    QStringList labels;
    for (QChar c : all) {
      const QString label = LibelleFonctionAuteur(QString(c));
      EXPECT_FALSE(label.isEmpty()) << c.toLatin1();
      EXPECT_EQ(CodeFonctionAuteur(label), QString(c));
      labels << label;
    }
    // If 29 labels remain after duplicates are removed, no two codes share a label within an
    // edition.
    labels.removeDuplicates();
    EXPECT_EQ(labels.size(), 29);
  }
}

TEST_F(RoleCodesTest, LabelsAreTheEditionsOwn) {
  Langue = u"2"_s;
  EXPECT_EQ(LibelleFonctionAuteur(u"3"_s), u"Présentateur"_s);
  EXPECT_EQ(LibelleFonctionAuteur(u"H"_s), u"Resp. d'arran."_s);
  EXPECT_EQ(LibelleFonctionAuteur(u"M"_s), u"Mett. en scène"_s);
  EXPECT_EQ(LibelleFonctionAuteur(u"X"_s), u"Collect. Aut."_s);
  Langue = u"3"_s;
  EXPECT_EQ(LibelleFonctionAuteur(u"P"_s), u"Author of Introduction"_s);
  EXPECT_EQ(LibelleFonctionAuteur(u"2"_s), u"Photograph"_s);
  EXPECT_EQ(LibelleFonctionAuteur(u"N"_s), u"General Producer"_s);
  QString label = u"old"_s;
  for (const QString& code : {u"?"_s, u" "_s, u""_s, u"a"_s, u"AT"_s}) {
    // The two-argument form overwrites the label with an empty string for unknown, blank, empty,
    // lower-case and two-character codes.
    LibelleFonctionAuteur(code, label);
    EXPECT_EQ(label, QString()) << code.toStdString();
  }
}

TEST_F(RoleCodesTest, UnknownLabelIsAuthorAndBlankLabelIsBlank) {
  Langue = u"4"_s;
  EXPECT_EQ(CodeFonctionAuteur(u"Translator"_s), u"T"_s);
  // Labels are matched only within the current edition, and exactly. The French label in edition 4
  // and a lower-case label in edition 1 both fall back to A.
  EXPECT_EQ(CodeFonctionAuteur(u"Traducteur"_s), u"A"_s);
  Langue = u"1"_s;
  EXPECT_EQ(CodeFonctionAuteur(u"Traducteur"_s), u"T"_s);
  EXPECT_EQ(CodeFonctionAuteur(u"Auteur "_s), u"A"_s);
  EXPECT_EQ(CodeFonctionAuteur(u"traducteur"_s), u"A"_s);
  QString code = u"T"_s;
  // An empty or all-blank label gives the single blank code, not A.
  CodeFonctionAuteur(u""_s, code);
  EXPECT_EQ(code, u" "_s);
  EXPECT_EQ(CodeFonctionAuteur(u"   "_s), u" "_s);
}

TEST_F(RoleCodesTest, MediumListsInTheirOrder) {
  Langue = u"1"_s;
  const QStringList livres = LibellesFonctionsAuteur(RolesLivres);
  const QStringList disques = LibellesFonctionsAuteur(RolesAudiovisuel);
  ASSERT_EQ(livres.size(), 14);
  ASSERT_EQ(disques.size(), 17);
  EXPECT_EQ(livres.first(), u"Adaptateur"_s);
  EXPECT_EQ(disques.first(), u"Compositeur"_s);
  EXPECT_EQ(codesOf(livres), u"BAIDEPRTVWX123"_s);
  EXPECT_EQ(codesOf(disques), u"CFHNLJSGKOQMAUZYX"_s);
  Langue = u"3"_s;
  EXPECT_EQ(LibellesFonctionsAuteur(RolesAudiovisuel).first(), u"Composer"_s);
  // Edition 3 gives the same codes in the same order, so only the labels change with the edition.
  EXPECT_EQ(codesOf(LibellesFonctionsAuteur(RolesAudiovisuel)), u"CFHNLJSGKOQMAUZYX"_s);
}

}  // namespace
