#include <gtest/gtest.h>

#include <QStringList>

#include "core/codes.h"
#include "core/settings.h"

using namespace core;

namespace {

TEST(Codes, HoldingsClassFromMediumAndSection) {
  struct Case {
    const char *support, *section, *fonds;
  } cases[] = {
      {"L", "A", "A"}, {"L", "J", "J"}, {"L", "C", " "}, {"L", " ", " "},  //
      {"B", "A", "A"}, {"B", "J", " "}, {"B", "C", "J"}, {"B", " ", " "},  //
      {"D", "A", "D"}, {"D", "J", "d"}, {"D", "C", "d"}, {"D", " ", " "},  //
      {"V", "A", "V"}, {"V", "J", "v"}, {"C", "C", "c"}, {"C", "X", " "},  //
      {"K", "A", "Z"}, {"K", " ", "Z"}, {" ", "A", "Z"}, {"", "", "Z"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CalculerFonds(c.support, c.section), c.fonds) << c.support << "/" << c.section;
}

TEST(Codes, EditionChoosesTheBookAndYouthCodes) {
  Langue = "1";
  EXPECT_EQ(CodeSupportLivre(), "L");
  EXPECT_EQ(CodeSectionJeunesse(), "J");
  Langue = "4";
  EXPECT_EQ(CodeSupportLivre(), "B");
  EXPECT_EQ(CodeSectionJeunesse(), "C");
  Langue = "3";
}

class FilterTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FiltreSupport = FiltreFonds = 0;
    CodeSupportFiltre.clear();
  }
  // The documents (medium + section) a filter keeps, from a fixed mixed set.
  QString kept(int support, int fonds, const QString& code = {}) {
    FiltreSupport = support;
    FiltreFonds = fonds;
    CodeSupportFiltre = code;
    QStringList out;
    for (const char* doc : {"LA", "BJ", "LC", "DA", "V ", "CJ", "KA", "MA"}) {
      const QString d = QString::fromLatin1(doc);
      int rejet = -1;
      const int r = FiltrerSupportSection(d.left(1), d.mid(1), rejet);
      EXPECT_EQ(r, rejet);
      if (rejet == 0) out << d;
    }
    return out.join(',');
  }
};

TEST_F(FilterTest, MediumAndSectionFilters) {
  EXPECT_EQ(kept(0, 0), "LA,BJ,LC,DA,V ,CJ,KA,MA");
  EXPECT_EQ(kept(1, 0), "LA,BJ,LC");
  EXPECT_EQ(kept(2, 0), "DA");
  EXPECT_EQ(kept(3, 0), "V ");
  EXPECT_EQ(kept(4, 0), "CJ");
  EXPECT_EQ(kept(5, 0, "K"), "KA");
  EXPECT_EQ(kept(5, 0, "D"), "");  // a built-in medium is no user medium
  // A document without a section goes as soon as a section is chosen.
  EXPECT_EQ(kept(0, 1), "LA,DA,KA,MA");
  EXPECT_EQ(kept(0, 2), "BJ,LC,CJ");
  EXPECT_EQ(kept(1, 2), "BJ,LC");
}

TEST(Codes, ReturnUnloadsTheListAndShowsTheSearchOfOrigin) {
  QStringList calls;
  DechargerListeHomonymes = [&] { calls << "unload"; };
  AfficherRechercheOrigine[1] = [&] { calls << "Rechdoc"; };
  AfficherRechercheOrigine[2] = [&] { calls << "RechercheDocumentaire"; };
  AfficherRechercheOrigine[3] = [&] { calls << "lexoj12C"; };
  for (int origine : {2, 1, 3, 0, 7}) {
    OrigineRecherche = origine;
    RetourRecherche();
  }
  EXPECT_EQ(calls, (QStringList{"unload", "RechercheDocumentaire", "unload", "Rechdoc", "unload", "lexoj12C",
                                "unload", "unload"}));
  // With no search screens installed it only closes the list.
  AfficherRechercheOrigine = {};
  calls.clear();
  OrigineRecherche = 1;
  RetourRecherche();
  EXPECT_EQ(calls, QStringList{"unload"});
  DechargerListeHomonymes = nullptr;
  OrigineRecherche = 0;
}

TEST(Codes, BarCodeIsFilledWithZerosAndNeverCut) {
  struct Case {
    const char *code, *nbzeraut, *expected;
  } cases[] = {
      {"12", "13", "0000000000012"},
      {"  12 ", "8", "00000012"},                   // blanks around the digits do not count
      {"", "13", ""},                               // an empty box stays empty
      {"   ", "13", "   "},
      {"123456789012345", "13", "123456789012345"}, // longer than the width: kept whole
      {"1234567890123", "13", "1234567890123"},     // already as long
      {"DUPONT", "8", "DUPONT"},                    // a name typed in a code box
      {"12A4", "8", "12A4"},
      {"1 2", "8", "1 2"},
      {"\xd9\xa3", "8", "\xd9\xa3"},                // a digit, but not an ASCII one
      {"12", "0", "12"},                            // no padding asked
      {"12", "  ", "12"},
      {"12", "", "12"},
      {"12", "-5", "12"},
      {"1234", "20", "00000000000000001234"},
      {"1234", "25", "00000000000000001234"},       // never wider than a bar code
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompleterCodeBarre(QString::fromUtf8(c.code), QString::fromUtf8(c.nbzeraut)),
              QString::fromUtf8(c.expected))
        << "[" << c.code << "] width [" << c.nbzeraut << "]";
}

}  // namespace
