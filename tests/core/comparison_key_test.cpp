#include <gtest/gtest.h>

#include "core/comparison_key.h"
#include "core/text.h"

using core::CalculerComp;
using core::Pad;
using namespace Qt::StringLiterals;

namespace {

struct KeyCase {
  QString source;
  int maxLen;
  int mode;
  QString key;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << '"' << c.source.toStdString() << "\", " << c.maxLen << ", " << c.mode;
}

class KeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, GivesTheKey) {
  const KeyCase& c = GetParam();
  // A reused key variable holding a longer key must come back with exactly the new one.
  QString dest(80, QLatin1Char('#'));
  CalculerComp(c.source, dest, c.maxLen, c.mode);
  EXPECT_EQ(dest, c.key) << '"' << dest.toStdString() << '"';
  EXPECT_EQ(CalculerComp(c.source, c.maxLen, c.mode), c.key);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, KeyTest, testing::Values(
  KeyCase{u"L'Amour"_s, 60, 1, Pad(u"AMOUR"_s, 60)},
  KeyCase{u"Les Misérables"_s, 20, 1, Pad(u"MISERABLES"_s, 20)},
  KeyCase{u"La"_s, 20, 1, Pad({}, 20)},
  KeyCase{u"2CV"_s, 20, 0, Pad(u"00002CV"_s, 20)},
  KeyCase{u"Louis 14"_s, 20, 0, Pad(u"LOUIS 00014"_s, 20)},
  KeyCase{u"Dupont"_s, 0, 0, u"DUPONT"_s},
  KeyCase{u"2CV"_s, 0, 1, u"00002CV"_s}));

INSTANTIATE_TEST_SUITE_P(FoldAndCase, KeyTest, testing::Values(
  KeyCase{u"éüâäàçêëèïîôöû°ÄÜÖÎÏÇÉñÑ"_s, 0, 0, u"EUAAACEEEIIOOUOAUOIICENN"_s},
  // Every Latin letter with a diacritic, capital or small, gives its base letter.
  KeyCase{u"ÉÈÊÔÂÛ éèêôâû áóú ÀÍÝ ÅĄČĞŘŠŽ ỆỲ"_s, 0, 0, u"EEEOAU EEEOAU AOU AIY AACGRSZ EY"_s},
  // Letters with a diacritic on a letter that has one already, and on a ligature.
  KeyCase{u"ǖǾǢ"_s, 0, 0, u"UOAE"_s},
  // Letters no decomposition takes apart.
  KeyCase{u"ŒœÆæßẞØøĐđŁł"_s, 0, 0, u"OEOEAEAESSSSOODDLL"_s},
  // An accent written apart from its letter goes as well.
  KeyCase{u"Ele\u0301ment"_s, 0, 0, u"ELEMENT"_s},
  // Other scripts are only upper-cased, one for one.
  KeyCase{u"άй"_s, 0, 0, u"ΆЙ"_s},
  // Thorn and eth as libraries romanize them.
  KeyCase{u"ÞþÐð"_s, 0, 0, u"THTHDD"_s},
  KeyCase{u"l'été"_s, 0, 0, u"L ETE"_s},
  // Only the blanks are trimmed, Unicode's other spaces being blanks.
  KeyCase{u"  \tab\u00A0  "_s, 0, 0, u"\tAB"_s},
  KeyCase{u""_s, 20, 0, Pad({}, 20)},
  KeyCase{u""_s, 0, 1, u""_s},
  KeyCase{u""_s, -1, 0, u""_s}));

// Titles and names as a library holds them, and the same typed with plain letters.
INSTANTIATE_TEST_SUITE_P(FoldedTitles, KeyTest, testing::Values(
  KeyCase{u"À la recherche du temps perdu"_s, 60, 1, Pad(u"A LA RECHERCHE DU TEMPS PERDU"_s, 60)},
  KeyCase{u"a la recherche du temps perdu"_s, 60, 1, Pad(u"LA RECHERCHE DU TEMPS PERDU"_s, 60)},
  KeyCase{u"Œuvres complètes"_s, 60, 1, Pad(u"OEUVRES COMPLETES"_s, 60)},
  KeyCase{u"L'Œuvre au noir"_s, 60, 1, Pad(u"OEUVRE AU NOIR"_s, 60)},
  KeyCase{u"Être et temps"_s, 60, 1, Pad(u"ETRE ET TEMPS"_s, 60)},
  KeyCase{u"Æsop"_s, 20, 0, Pad(u"AESOP"_s, 20)},
  KeyCase{u"Straße"_s, 20, 0, Pad(u"STRASSE"_s, 20)},
  KeyCase{u"Øresund"_s, 20, 0, Pad(u"ORESUND"_s, 20)},
  KeyCase{u"Łódź"_s, 20, 0, Pad(u"LODZ"_s, 20)},
  // The ligature is written out before the cut, and a short title is tested for an article
  // once folded.
  KeyCase{u"Œuvre"_s, 3, 1, u"OEU"_s},
  KeyCase{u"Straße"_s, 5, 0, u"STRAS"_s},
  KeyCase{u"Æ"_s, 0, 1, u"AE"_s},
  KeyCase{u"Ân"_s, 0, 1, u""_s},
  // Numbers are padded where they stand once the text is folded.
  KeyCase{u"ŒŒŒ12 X"_s, 20, 0, Pad(u"OEOEOE00012 X"_s, 20)}));

INSTANTIATE_TEST_SUITE_P(Articles, KeyTest, testing::Values(
  KeyCase{u"Le Rouge"_s, 20, 1, Pad(u"ROUGE"_s, 20)},
  KeyCase{u"Le Rouge"_s, 20, 0, Pad(u"LE ROUGE"_s, 20)},
  KeyCase{u"Légende"_s, 20, 1, Pad(u"LEGENDE"_s, 20)},
  KeyCase{u"The"_s, 20, 1, Pad({}, 20)},
  KeyCase{u"les"_s, 0, 1, u""_s},
  KeyCase{u"AN"_s, 0, 1, u""_s},
  KeyCase{u"AB"_s, 0, 1, u"AB"_s},
  // One article only, and it is looked for before the trim.
  KeyCase{u"L'an 2000"_s, 0, 1, u"AN 2000"_s},
  KeyCase{u" Le Rouge"_s, 0, 1, u"LE ROUGE"_s},
  KeyCase{u" LA"_s, 0, 1, u"LA"_s},
  KeyCase{u"Les 3 mousquetaires"_s, 60, 1, Pad(u"00003 MOUSQUETAIRES"_s, 60)}));

// French typing: the typographic apostrophes are the keyboard's, the article rule included, and
// every space of Unicode's (no-break, narrow no-break before ":" ";" "!" "?" and inside « », figure,
// thin) is a blank.
INSTANTIATE_TEST_SUITE_P(FrenchTyping, KeyTest, testing::Values(
  KeyCase{u"Vent d’autan sur Toulouse"_s, 60, 1, Pad(u"VENT D AUTAN SUR TOULOUSE"_s, 60)},
  KeyCase{u"Vent d'autan sur Toulouse"_s, 60, 1, Pad(u"VENT D AUTAN SUR TOULOUSE"_s, 60)},
  KeyCase{u"L’écume des jours"_s, 60, 1, Pad(u"ECUME DES JOURS"_s, 60)},
  KeyCase{u"L‘écume des jours"_s, 30, 1, Pad(u"ECUME DES JOURS"_s, 30)},
  KeyCase{u"Lʼécume des jours"_s, 0, 1, u"ECUME DES JOURS"_s},
  KeyCase{u"L’écume des jours"_s, 20, 0, Pad(u"L ECUME DES JOURS"_s, 20)},
  KeyCase{u"L’"_s, 0, 1, u""_s},
  KeyCase{u"O’Neill, Eugene"_s, 20, 0, Pad(u"O NEILL, EUGENE"_s, 20)},
  KeyCase{u"Vents\u202Fdu\u202Fsud"_s, 20, 0, Pad(u"VENTS DU SUD"_s, 20)},
  KeyCase{u"Deux ponctuations\u202F:"_s, 0, 0, u"DEUX PONCTUATIONS :"_s},
  KeyCase{u"«\u00A0Le\u2009Rouge\u00A0»"_s, 0, 0, u"« LE ROUGE »"_s},
  KeyCase{u"Le\u00A0Rouge"_s, 20, 1, Pad(u"ROUGE"_s, 20)},
  KeyCase{u"La\u202Fplage\u202F"_s, 0, 1, u"PLAGE"_s},
  KeyCase{u"Louis\u2007\u200914"_s, 20, 0, Pad(u"LOUIS  00014"_s, 20)},
  KeyCase{u"a\u2003b\u3000c\u1680d\u205Fe\u2000f"_s, 0, 0, u"A B C D E F"_s},
  KeyCase{u"Þættir úr sögu Íslands"_s, 60, 1, Pad(u"THAETTIR UR SOGU ISLANDS"_s, 60)},
  KeyCase{u"Guðmundsson, Jón"_s, 20, 0, Pad(u"GUDMUNDSSON, JON"_s, 20)},
  KeyCase{u"Þ"_s, 0, 1, u"TH"_s}));

// À is a preposition, not the article "A": its letter stays in a title's key, however the
// accent is written.
INSTANTIATE_TEST_SUITE_P(GraveA, KeyTest, testing::Values(
  KeyCase{u"À rebours"_s, 60, 1, Pad(u"A REBOURS"_s, 60)},
  KeyCase{u"à rebours"_s, 20, 1, Pad(u"A REBOURS"_s, 20)},
  KeyCase{u"A\u0300 rebours"_s, 0, 1, u"A REBOURS"_s},
  KeyCase{u"\u200EÀ la plage"_s, 0, 1, u"A LA PLAGE"_s},
  KeyCase{u"À"_s, 0, 1, u"A"_s},
  KeyCase{u"Àn"_s, 0, 1, u"AN"_s},
  KeyCase{u"À 20 ans"_s, 20, 1, Pad(u"A 20 ANS"_s, 20)},
  KeyCase{u"À rebours"_s, 3, 1, u"A R"_s},
  // Only a first À: the article and the other accented letters are as before.
  KeyCase{u"A rebours"_s, 0, 1, u"REBOURS"_s},
  KeyCase{u"Á rebours"_s, 0, 1, u"REBOURS"_s},
  KeyCase{u" À rebours"_s, 0, 1, u"A REBOURS"_s}));

// The marks that open a title are no part of its key, so it files by its first word, its
// article dropped after them; only a title's key loses them, and a title of marks alone keeps
// them.
INSTANTIATE_TEST_SUITE_P(OpeningMarks, KeyTest, testing::Values(
  KeyCase{u"« Les brumes du matin »"_s, 60, 1, Pad(u"BRUMES DU MATIN »"_s, 60)},
  KeyCase{u"«\u202FLes brumes du matin\u202F»"_s, 0, 1, u"BRUMES DU MATIN »"_s},
  KeyCase{u"“Le Rouge”"_s, 0, 1, u"ROUGE”"_s},
  KeyCase{u"‘L’écume’"_s, 0, 1, u"ECUME"_s},
  KeyCase{u"[Sans titre]"_s, 0, 1, u"SANS TITRE]"_s},
  KeyCase{u"¿Quién sabe?"_s, 20, 1, Pad(u"QUIEN SABE?"_s, 20)},
  KeyCase{u"¡Viva!"_s, 0, 1, u"VIVA!"_s},
  KeyCase{u"… et la lumière fut"_s, 0, 1, u"ET LA LUMIERE FUT"_s},
  KeyCase{u"(Les) Contes"_s, 0, 1, u"LES) CONTES"_s},
  KeyCase{u" \u200E« Le Rouge"_s, 0, 1, u"ROUGE"_s},
  KeyCase{u"« À rebours »"_s, 0, 1, u"A REBOURS »"_s},
  KeyCase{u"« 1984 »"_s, 20, 1, Pad(u"01984 »"_s, 20)},
  KeyCase{u"« Les brumes"_s, 3, 1, u"BRU"_s},
  KeyCase{u"?"_s, 0, 1, u"?"_s},
  KeyCase{u"« »"_s, 0, 1, u"« »"_s},
  KeyCase{u"« Le Rouge »"_s, 0, 0, u"« LE ROUGE »"_s}));

// Invisible characters count for nothing, wherever they stand.
INSTANTIATE_TEST_SUITE_P(Invisible, KeyTest, testing::Values(
  KeyCase{u"Paris\u200E"_s, 20, 0, Pad(u"PARIS"_s, 20)},
  KeyCase{u"\u200FParis\u200E"_s, 0, 0, u"PARIS"_s},
  KeyCase{u"Pé\u00ADtrole"_s, 0, 0, u"PETROLE"_s},
  KeyCase{u"Mon\u200Bde\u200C\u200D\u2060"_s, 0, 0, u"MONDE"_s},
  KeyCase{u"\u202AParis\u202C \u2066Lyon\u2069"_s, 0, 0, u"PARIS LYON"_s},
  KeyCase{u"\uFEFFLe monde"_s, 60, 1, Pad(u"MONDE"_s, 60)},
  KeyCase{u"Le\u200E monde"_s, 0, 1, u"MONDE"_s},
  KeyCase{u"a\U000E0001b"_s, 0, 0, u"AB"_s},
  // A number after a mark is padded where it stands once the mark is gone.
  KeyCase{u"\u200E12 X"_s, 20, 0, Pad(u"00012 X"_s, 20)},
  KeyCase{u"\u200E\u200B"_s, 20, 0, Pad({}, 20)}));

INSTANTIATE_TEST_SUITE_P(Lengths, KeyTest, testing::Values(
  KeyCase{u"Dupont"_s, 3, 0, u"DUP"_s},
  KeyCase{u"Louis 14"_s, 0, 0, u"LOUIS 14"_s},
  KeyCase{u"Louis 14"_s, -1, 0, u"LOUIS 14"_s},
  KeyCase{u"2CV"_s, -1, 1, u"2CV"_s},
  KeyCase{u" Dupont "_s, -7, 0, u"DUPONT"_s},
  // Codes: cut or padded, never a number padded.
  KeyCase{u"3"_s, 9, 2, Pad(u"3"_s, 9)},
  KeyCase{u"2CV"_s, 0, 2, u"2CV"_s},
  KeyCase{u"Louis 14"_s, 20, 2, Pad(u"LOUIS 14"_s, 20)},
  KeyCase{u"7945612345"_s, 9, 2, u"794561234"_s},
  // A character of two units straddling the length stays out, a blank in its place;
  // so does one pushed to the end by a padded number.
  KeyCase{u"ab\U0001F408c"_s, 3, 0, u"AB "_s},
  KeyCase{u"ab\U0001F408c"_s, 3, 2, u"AB "_s},
  KeyCase{u"ab\U0001F408"_s, 4, 1, u"AB\U0001F408"_s},
  KeyCase{u"ABCDE1 XXXXXXXX\U0001F408"_s, 20, 0, u"ABCDE00001 XXXXXXXX "_s}));

INSTANTIATE_TEST_SUITE_P(Numbers, KeyTest, testing::Values(
  KeyCase{u"12345 ABC"_s, 20, 0, Pad(u"12345 ABC"_s, 20)},
  KeyCase{u"1234 ABC"_s, 20, 0, Pad(u"01234 ABC"_s, 20)},
  KeyCase{u"0123 A"_s, 20, 0, Pad(u"0123 A"_s, 20)},
  KeyCase{u"9"_s, 20, 0, Pad(u"00009"_s, 20)},
  KeyCase{u"1234"_s, 0, 1, u"1234"_s},
  // The padded number is cut again to the key's length.
  KeyCase{u"12"_s, 3, 0, u"000"_s},
  KeyCase{u"1 2"_s, 20, 0, Pad(u"00001 00002"_s, 20)},
  KeyCase{u"ABCDE12 X"_s, 20, 0, Pad(u"ABCDE00012 X"_s, 20)},
  KeyCase{u"ABCD12 X"_s, 20, 0, Pad(u"ABCD100002 X"_s, 20)},
  KeyCase{u"ABCDE12 X"_s, 19, 0, Pad(u"ABCDE12 X"_s, 19)},
  // The scan goes on past the padded number, not into it.
  KeyCase{u"ABCDE1X"_s, 20, 0, Pad(u"ABCDE00001X"_s, 20)},
  KeyCase{u"ABCDE1X2"_s, 20, 0, Pad(u"ABCDE00001X00002"_s, 20)},
  KeyCase{u"ABCDE123456 X"_s, 20, 0, Pad(u"ABCDE123456 X"_s, 20)},
  KeyCase{u"ABCDEFGHIJKLMNOPQRS1"_s, 20, 0, u"ABCDEFGHIJKLMNOPQRS1"_s},
  KeyCase{u"ABCDEFGHIJKLMNOPQR1"_s, 20, 0, u"ABCDEFGHIJKLMNOPQR00"_s},
  KeyCase{u"Star Wars 4"_s, 60, 1, Pad(u"STAR WARS 00004"_s, 60)}));

// A typed beginning of a title: its key, and the key with its article kept when it has one.
// A first word "à" is read as the article "A" as well, so a title printed "A la belle étoile"
// (keyed without its "A") is found however the "a" is typed.
TEST(ClesDebutTitre, KeepsTheArticleAsASecondKey) {
  const struct {
    QString saisie;
    int longueur;
    QStringList cles;
  } cas[] = {
      {u"a rebours"_s, 20, {u"REBOURS"_s, u"A REBOURS"_s}},
      {u"a la recherche"_s, 0, {u"LA RECHERCHE"_s, u"A LA RECHERCHE"_s}},
      {u"À rebours"_s, 20, {u"A REBOURS"_s, u"REBOURS"_s}},
      {u"à la belle"_s, 20, {u"A LA BELLE"_s, u"LA BELLE"_s}},
      {u"À la belle"_s, 0, {u"A LA BELLE"_s, u"LA BELLE"_s}},
      {u"A\u0300 la belle"_s, 0, {u"A LA BELLE"_s, u"LA BELLE"_s}},
      {u"\u200Eà la belle"_s, 0, {u"A LA BELLE"_s, u"LA BELLE"_s}},
      {u"à"_s, 20, {u"A"_s, u""_s}},
      // Only a first word "à": "Àn", "Á la" and an "à" further on are as before.
      {u"Àn"_s, 20, {u"AN"_s}},
      {u"Á la belle"_s, 20, {u"LA BELLE"_s, u"A LA BELLE"_s}},
      {u"belle à voir"_s, 20, {u"BELLE A VOIR"_s}},
      {u"rebours"_s, 20, {u"REBOURS"_s}},
      {u"The Hobbit"_s, 20, {u"HOBBIT"_s, u"THE HOBBIT"_s}},
      {u"the"_s, 20, {u""_s, u"THE"_s}},
      {u"L'an 2000"_s, 0, {u"AN 2000"_s, u"L AN 2000"_s}},
      {u"L’écume"_s, 20, {u"ECUME"_s, u"L ECUME"_s}},
      {u"Les 3 mousquetaires"_s, 20, {u"00003 MOUSQUETAIRES"_s, u"LES 3 MOUSQUETAIRES"_s}},
      {u"  "_s, 20, {u""_s}},
      // Opening marks go before the article is looked for.
      {u"« les brumes"_s, 20, {u"BRUMES"_s, u"LES BRUMES"_s}},
      {u"“à la belle"_s, 20, {u"A LA BELLE"_s, u"LA BELLE"_s}},
  };
  for (const auto& c : cas) EXPECT_EQ(core::ClesDebutTitre(c.saisie, c.longueur), c.cles) << c.saisie.toStdString();
}

TEST(CalculerComp, SourceAndKeyMayBeTheSameVariable) {
  QString s = u"Les Misérables"_s;
  CalculerComp(s, s, 20, 1);
  EXPECT_EQ(s, Pad(u"MISERABLES"_s, 20));
}

}  // namespace

// The call number's letters are the key's first three, blanks, apostrophes and punctuation
// passed over.
TEST(LettresCote, FirstThreeLettersOfTheKey) {
  struct Cas {
    const char *source, *attendu;
  } cas[] = {
      {"La Fontaine, Jean de", "LAF"}, {"Le Clézio, J.M.G.", "LEC"}, {"D'Ormesson, Jean", "DOR"},
      {"D’Ormesson, Jean", "DOR"},     {"À la claire fontaine", "ALA"}, {"  Hugo, Victor", "HUG"},
      {"O' Neill", "ONE"},             {"Ré", "RE "},                  {"", "   "},
      {"2CV", "2CV"},                  {"Œdipe", "OED"},               {"Y", "Y  "},
      {"Guðmundsson, Jón", "GUD"},     {"Þórðarson", "THO"},           {"Lʼ Herbier", "LHE"},
      {"L\u202FHerbier", "LHE"},
      // Punctuation is passed over as blanks are.
      {"Py, Colette", "PYC"},          {"Oi, Anne", "OIA"},             {"Lu, Xun", "LUX"},
      {"« Les brumes »", "LES"},       {"O.N.U.", "ONU"},               {"?!", "   "},
  };
  for (const auto& c : cas)
    EXPECT_EQ(core::LettresCote(QString::fromUtf8(c.source)), QString::fromUtf8(c.attendu)) << c.source;
}
