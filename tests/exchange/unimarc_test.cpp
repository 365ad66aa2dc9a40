#include <gtest/gtest.h>

#include <QFile>
#include <QRadioButton>

#include "core/database.h"
#include "core/settings.h"
#include "exchange/export_rows.h"
#include "exchange/import.h"
#include "exchange/import_run.h"
#include "exchange/unimarc.h"
#include "clean_text.h"
#include "fixture.h"
#include "iso2709.h"
#include "platform/ui/screens.h"

using namespace exchange;
using testiso::champ100;
using testiso::notice;
using testiso::sf;

namespace {

const QDateTime kAujourdhui(QDate(2026, 3, 14), QTime(10, 30));

ChampsEchange convertir(const QByteArray& texte) {
  NoticeUnimarc n;
  EXPECT_EQ(AnalyserNoticeUnimarc(QByteArrayView(texte).chopped(1), n), EtatNotice::Lue);
  return ConvertirUnimarcFiche(n, true, kAujourdhui);
}

TEST(Unimarc, TagRules) {
  const ChampsEchange a = convertir(notice({{"200", "1 " + sf('a', "L'Etranger") + sf('e', "roman")},
                                            {"700", " 1" + sf('a', "Camus") + sf('b', "Albert") + sf('4', "070")},
                                            {"701", " 1" + sf('a', "Dupont") + sf('4', "730")},
                                            {"702", " 1" + sf('b', "sans nom")},
                                            {"676", "  " + sf('a', "944.081")},
                                            {"215", "  " + sf('a', "253 p.") + sf('d', "24 cm")},
                                            {"010", "  " + sf('a', "2070360024") + sf('d', "45 F")},
                                            {"210", "  " + sf('a', "Paris") + sf('c', "Galax") + sf('d', "1957")},
                                            {"225", "2 " + sf('a', "Folio") + sf('v', "2")},
                                            {"205", "  " + sf('a', "2e")}}));
  EXPECT_EQ(a.titre.trimmed(), "L'Etranger");
  EXPECT_EQ(a.Stitre1.trimmed(), "roman") << "$e with no $d is sub-title 1";
  EXPECT_EQ(a.auteurs[0].trimmed(), "Camus, Albert");
  EXPECT_EQ(a.roles[0], "A");
  EXPECT_EQ(a.auteurs[1].trimmed(), "Dupont");
  EXPECT_EQ(a.roles[1], "T");
  EXPECT_TRUE(a.auteurs[2].trimmed().isEmpty()) << "an author field without $a is ignored";
  EXPECT_EQ(a.Dewey, "944081");
  EXPECT_EQ(a.NBREPAGES, "253 ");
  EXPECT_EQ(a.frmat, "24");
  EXPECT_EQ(a.ISBN, "2070360024");
  EXPECT_EQ(a.PrixLivre, "45 F");
  EXPECT_EQ(a.lieu, "Paris");
  EXPECT_EQ(a.editeur, "Galax");
  EXPECT_EQ(a.annee, "1957");
  EXPECT_EQ(a.Collection.left(30).trimmed(), "Folio");
  EXPECT_EQ(a.numcollec, "2");
  EXPECT_EQ(a.Mention, "2");
  EXPECT_EQ(a.Mention_2, "e");
  EXPECT_EQ(a.support, "L");
  EXPECT_EQ(a.Section, "A");
  EXPECT_EQ(a.DateAcquis, QDateTime(kAujourdhui.date(), QTime(0, 0)));
  EXPECT_TRUE(a.Notes.isEmpty());

  const ChampsEchange b =
      convertir(notice({{"200", "1 " + sf('a', "Titre") + sf('d', "Title") + sf('e', "suite") + sf('i', "tome 2")}}));
  EXPECT_EQ(b.titre.trimmed(), "Titre, tome 2");
  EXPECT_EQ(b.Stitre1.trimmed(), "suite");
  EXPECT_EQ(b.Stitre2.trimmed(), "Title");
  EXPECT_EQ(b.auteurs[0], "") << "no author: an anonymous work is filed under no author";
  EXPECT_EQ(b.roles[0], "");

  // Subjects: a field with $a starts one, two $x then $y then $z follow; a field without $a
  // adds to the previous subject.
  const ChampsEchange c = convertir(notice({{"606", "  " + sf('a', "Histoire") + sf('x', "Politique") + sf('x', "X2") +
                                                        sf('x', "X3") + sf('y', "France") + sf('z', "1900")},
                                            {"607", "  " + sf('y', "Europe")},
                                            {"600", "  " + sf('a', "Napoleon")}}));
  EXPECT_EQ(c.matieres[0].trimmed(), "Histoire :Politique :X2 :France :1900 :Europe");
  EXPECT_EQ(c.matieres[1].trimmed(), "Napoleon");

  // Dewey numbers keep every digit, whatever blanks and points they hold.
  EXPECT_EQ(convertir(notice({{"676", "  " + sf('a', "944.0812 3")}})).Dewey, "94408123");
}

// ISO 5426 as the standard defines it: a diacritic goes on the letter right after it, capital
// or small, composed where Unicode has the letter; the special letters are themselves.
TEST(Unimarc, Iso5426Conversion) {
  struct Cas {
    QByteArray iso;
    const char* texte;
  } cas[] = {
      {"\xC1" "A la recherche du temps perdu", "À la recherche du temps perdu"},
      {"\xC2" "Ecole normale sup\xC2" "erieure", "École normale supérieure"},
      {"\xC3" "Etre et \xC2" "Etat", "Être et État"},
      {"Dvo\xCFr\xC2" "ak", "Dvořák"},
      {"M\xC9uller, M\xC8" "uller", "Müller, Müller"},  // umlaut and diaeresis
      {"\xCA" "Angstr\xC8om", "Ångström"},
      {"\xE1\xF1\xE9\xF9\xE8\xF8\xFB\xF5\xE2", "ÆæØøŁłßıĐ"},
      {"\xEA" "uvres, c\xFA" "ur, \xF2\xF3\xEC\xFC\xE6\xF6", "Œuvres, cœur, đðÞþĲĳ"},
      {"\xC1" "a \xC1u \xC6u \xD0" "C\xD0" "c \xC4N\xC4n", "à ù ŭ Çç Ññ"},
      {"Erd\xCD" "os, \xD3" "a, \xC5" "a, \xC7z, \xCAu, \xCF" "C", "Erdős, ą, ā, ż, ů, Č"},
      {"Vi\xD6\xC3" "et", "Việt"},  // two marks on one letter
      // Two marks whose order Unicode keeps: circumflex then acute is ế, acute then circumflex
      // is é with a circumflex over it.
      {"\xC3\xC2" "e \xC3\xC2" "E", "ế Ế"},
      {"\xC2\xC3" "e", "\xC3\xA9\xCC\x82"},
      {"\xC2\xE1", "Ǽ"},            // a mark on a special letter
      {"\xCFq", "q\xCC\x8C"},       // no composed letter: the combining mark stays
      {"1\xC2 2 \xC1-3\xC8", "1 2 -3"},  // a mark before no letter goes
      {"\xC2\x88" "e\x89", "é"},   // the non-sorting marks are nothing between a mark and its letter
      {"Caf\x82" "e\x85\x9C", "Cafe"},  // C1 bytes are no letters
      {"\xA3" "5 \xAB" "a\xBB \xA9" "b\xB9 \xAA" "c\xBA \xB2" "d\xB9 \xB7 \xBF\xA1 \xAD\xAE\xAF", "£5 «a» ‘b’ “c” ‚d’ · ¿¡ ©℗®"},
      {"\xB3\xE0x\xFD", "x"},        // codes the set leaves unused
      {"[Sans titre]", "Sans titre"},
      {"\x88Le \x89" "Monde", "Le Monde"},
  };
  for (const Cas& c : cas) EXPECT_EQ(ConvertirIso5426(c.iso), QString::fromUtf8(c.texte)) << c.texte;

  // The first title keeps its accents, as every other field does; a diacritic at the end of a
  // title's first 60 characters stays with its letter.
  const ChampsEchange f = convertir(notice({{"200", "1 " + sf('a', "Les Mis\xC2" "erables") + sf('e', "\xC2" "et\xC2" "e")},
                                            {"210", "  " + sf('c', "\xC2" "Editions")}}));
  EXPECT_EQ(f.titre, QString::fromUtf8("Les Misérables"));
  EXPECT_EQ(f.Stitre1.trimmed(), QString::fromUtf8("été"));
  EXPECT_EQ(f.editeur, QString::fromUtf8("Éditions"));
  const ChampsEchange g = convertir(notice({{"200", "1 " + sf('a', QByteArray(58, 'x') + "\xC2" "e\xC2" "e\xC2" "efin")}}));
  EXPECT_EQ(g.titre, QString(58, 'x') + QString::fromUtf8("éé"));
  EXPECT_EQ(g.ExtTitre, QString::fromUtf8("éfin"));
}


TEST(Unimarc, Iso5426ControlCharacters) {
  // A NUL is a blank; the other controls go, the C1 bytes with them.
  EXPECT_EQ(ConvertirIso5426(QByteArray("Le\0monde\x01\x7F\x8D", 11)), "Le monde");
  EXPECT_EQ(ConvertirIso5426(QByteArray("\x82t\x81\x90", 4)), "t");
}

TEST(Unimarc, CharacterSetOfARecord) {
  using J = JeuNotice;
  struct Cas {
    const char* nom;
    QByteArray jeu;  // field 100's character set, none when empty
    QByteArray titre;
    J lu;
    QByteArray auteur = "Dupont";
  } cas[] = {
      {"declared Unicode, plain ASCII", "50", "Plain", J::Utf8},
      {"declared Unicode, Windows-1252 bytes", "50", "Caf\xE9", J::Windows1252},
      {"declared Unicode, an ISO 5426 pair read as Windows-1252", "50", "\xC2" "ecole", J::Windows1252},
      {"declared Unicode, the bytes no UTF-8 in a field not kept", "50", "Plain", J::Utf8, "Dupont\x1E\xE9"},
      {"declared Unicode, one kept value in Windows-1252", "50", "\xC3\xA9t\xC3\xA9", J::Windows1252, "M\xFCller"},
      {"undeclared UTF-8 with an accent", "", "\xC3\xA9t\xC3\xA9", J::Utf8},
      {"ISO 5426 declared as such, a character sequence UTF-8 cannot hold", "01", "\xC2" "ecole", J::Iso5426},
      {"ASCII only, nothing declared", "", "Plain", J::Iso5426},
      {"a four-byte character", "", "Chat \xF0\x9F\x90\x88", J::Utf8},
      // An overlong form is no UTF-8; read as ISO 5426 its mark stands before no letter.
      {"an overlong form is no UTF-8", "", "\xC0\xA9", J::Windows1252},
      // Neither is UTF-8, and each holds a byte ISO 5426 leaves unassigned (ED, F4).
      {"a surrogate written in UTF-8 is none either", "", "\xED\xA0\x80", J::Windows1252},
      {"nor is a code past U+10FFFF", "", "\xF4\x90\x80\x80", J::Windows1252},
      {"a sequence cut short, 0x82 being Windows-1252's", "", "\xE2\x82", J::Windows1252},
      // ISO 8859-1 written by a system that said so not: bytes ISO 5426 leaves unassigned
      // (à ç ä Ü, and the others of its right half) make the record Windows-1252.
      {"ISO 8859-1 declared basic Latin", "01", "M\xE9moires d'un \xE9" "clusier \xE0 Besan\xE7on", J::Windows1252},
      {"ISO 8859-1, nothing declared", "", "Caf\xE9 \xE4 la \xDC", J::Windows1252},
      {"an unassigned byte in a field not kept", "", "M\xE9moires", J::Windows1252, "Dupont\x1E\xE7"},
      {"only bytes ISO 5426 assigns, where it puts them, stay ISO 5426", "01", "\xC2" "ecole \xE9 \xE8 \xEC \xF3 \xFC\xB9",
       J::Iso5426},
      {"a no-break space is ISO 5426's too", "01", "a\xA0" "b", J::Iso5426},
  };
  for (const Cas& c : cas) {
    std::vector<std::pair<QByteArray, QByteArray>> champs;
    if (!c.jeu.isEmpty()) champs.push_back({"100", champ100(c.jeu)});
    champs.push_back({"200", "1 " + sf('a', c.titre)});
    // A field 700 whose bytes after its terminator, inside its length, belong to no subfield.
    champs.push_back({"700", " 1" + sf('a', c.auteur)});
    const QByteArray t = notice(champs);
    NoticeUnimarc n;
    ASSERT_EQ(AnalyserNoticeUnimarc(QByteArrayView(t).chopped(1), n), EtatNotice::Lue) << c.nom;
    EXPECT_EQ(n.jeu, c.lu) << c.nom;
  }
}

// The bytes no ISO 5426 text holds: the codes of its right half the set leaves unassigned, and
// 0x80-0x9F but for the non-sorting marks (Windows-1252's ’ “ ” … œ are there). Each makes a
// record that declares no set a Windows-1252 one, without a guess; in a record that declares
// ISO 5426 it is counted, and the record is read as ISO 5426 all the same.
TEST(Unimarc, BytesIso5426LacksMakeAnUndeclaredRecordWindows1252) {
  const QByteArray libres = "\xB3\xB4\xB5\xDC\xE0\xE3\xE4\xE5\xE7\xEB\xED\xEE\xEF\xF0\xF4\xF7\xFD\xFE\xFF";
  for (int octet = 0x80; octet <= 0xFF; ++octet) {
    const char c = char(octet);
    const bool hors = libres.contains(c) || (octet < 0xA0 && octet != 0x88 && octet != 0x89);
    EXPECT_EQ(OctetHorsIso5426(static_cast<unsigned char>(octet)), hors) << std::hex << octet;
    if (!hors) continue;
    const QByteArray titre = "1 " + sf('a', QByteArray("Titre ") + c + "e");
    NoticeUnimarc n;
    const QByteArray t = notice({{"200", titre}});
    ASSERT_EQ(AnalyserNoticeUnimarc(QByteArrayView(t).chopped(1), n), EtatNotice::Lue);
    EXPECT_EQ(n.jeu, JeuNotice::Windows1252) << std::hex << octet;
    EXPECT_FALSE(n.jeuSuppose);
    EXPECT_FALSE(n.declareUnicode);
    const QByteArray declaree = notice({{"100", champ100("0103")}, {"200", titre}});
    ASSERT_EQ(AnalyserNoticeUnimarc(QByteArrayView(declaree).chopped(1), n), EtatNotice::Lue);
    EXPECT_EQ(n.jeu, JeuNotice::Iso5426) << std::hex << octet;
    EXPECT_EQ(n.octetsHorsIso5426, 1) << std::hex << octet;
  }
}

// A record that declares no set, its bytes all ones both ISO 5426 and ISO 8859-1 assign, is
// read in the set its letters make sense in, as a cataloguer reads it: ISO 5426's marks stand
// before a letter they go on, its capitals Ø Đ Œ Ł never follow a small letter, ß follows a
// vowel, ø œ æ follow none, ʻ stands beside no number; and Windows-1252's capitals never
// follow a small letter either. Where neither reading breaks a rule, ISO 5426 is kept.
TEST(Unimarc, AnUndeclaredRecordIsReadInTheSetItsLettersFit) {
  using J = JeuNotice;
  struct Cas {
    const char* nom;
    QByteArray titre;
    const char* lu;  // the title as read
    J jeu;
    bool suppose = true;
  } cas[] = {
      {"ISO 8859-1: ù û", "O\xF9 sont les m\xFBres", "Où sont les mûres", J::Windows1252},
      {"ISO 8859-1: é â ê", "Th\xE9\xE2tre de la For\xEAt-Noire", "Théâtre de la Forêt-Noire", J::Windows1252},
      {"ISO 8859-1: an accented capital", "\xC9" "COLE", "ÉCOLE", J::Windows1252},
      {"ISO 8859-1: À before a blank", "\xC0 la une", "À la une", J::Windows1252},
      {"ISO 8859-1: è", "Fr\xE8re Jacques", "Frère Jacques", J::Windows1252},
      {"ISO 8859-1: « » and °", "\xAB Les brumes du matin \xBB, n\xB0 3", "« Les brumes du matin », n° 3", J::Windows1252},
      {"ISO 5426: marks on their letters", "\xC2" "Ecole normale sup\xC2" "erieure", "École normale supérieure", J::Iso5426},
      {"ISO 5426: its apostrophe", "Vent d\xB9" "autan", "Vent d’autan", J::Iso5426},
      {"ISO 5426: Œ œ", "\xEA" "uvres du c\xFA" "ur", "Œuvres du cœur", J::Iso5426},
      {"ISO 5426: ß", "Stra\xFB" "e", "Straße", J::Iso5426},
      {"a byte ISO 5426 lacks (à) decides, no guess", "Gu\xF3mundsson \xE0 K\xF9" "benhavn",
       "Guómundsson à Kùbenhavn", J::Windows1252, false},
      {"ISO 5426: ð ø", "Gu\xF3mundsson, K\xF9" "benhavn", "Guðmundsson, København", J::Iso5426},
      {"ISO 5426: Đ Ø as capitals", "\xE2" "akovo, \xE9" "resund", "Đakovo, Øresund", J::Iso5426},
      // ISO 8859-1 whose letters also make an ISO 5426 text cannot be told: ISO 5426 is kept.
      {"cannot be told: û after a vowel", "Le go\xFB" "t du pain", "Le goßt du pain", J::Iso5426},
      {"ISO 8859-1: ü after a capital", "M\xFCller", "Müller", J::Windows1252},
      {"ISO 8859-1: ü between consonants", "Fr\xFChling", "Frühling", J::Windows1252},
      {"ISO 8859-1: û after a vowel pair", "Lumi\xE8re d'ao\xFBt", "Lumière d'août", J::Windows1252},
      {"ISO 8859-1: é after a capital, before a small letter", "M\xE9moires", "Mémoires", J::Windows1252},
      {"ISO 8859-1: É before a letter the umlaut does not go on", "\xC9tat", "État", J::Windows1252},
      {"ISO 5426: ß after a diphthong", "hei\xFB" "en drau\xFB" "en", "heißen draußen", J::Iso5426},
      {"ISO 5426: þ", "Al\xFCingi, \xEC\xC2" "attur, nor\xFC", "Alþingi, Þáttur, norþ", J::Iso5426},
      {"ISO 5426: ø æ after a capital", "B\xF9" "dker, C\xF1sar", "Bødker, Cæsar", J::Iso5426},
      {"ISO 5426: the umlaut on o", "G\xC9ottingen", "Göttingen", J::Iso5426},
      {"cannot be told: ö", "G\xF6ttingen", "Gĳttingen", J::Iso5426},
      {"cannot be told: É before a letter it can mark", "\xC9" "ole", "öle", J::Iso5426},
      {"ISO 8859-1: Â before a letter its ISO 5426 mark makes no letter of", "L'\xC2" "ge de raison",
       "L'Âge de raison", J::Windows1252},
      {"ISO 8859-1: Ç likewise", "\xC7" "a ira", "Ça ira", J::Windows1252},
      {"ISO 5426: pinyin's caron and a dot below", "L\xCF" "u X\xC5" "un, \xD6" "Hal\xC5" "abi",
       "Lǔ Xūn, Ḥalābi", J::Iso5426},
      {"ASCII only", "Plain", "Plain", J::Iso5426, false},
      {"the same sign in both sets", "\xAB Plain \xBB", "« Plain »", J::Iso5426, false},
  };
  for (const Cas& c : cas) {
    for (const bool avec100 : {false, true}) {
      std::vector<std::pair<QByteArray, QByteArray>> champs;
      if (avec100) champs.push_back({"100", champ100("01")});
      champs.push_back({"200", "1 " + sf('a', c.titre)});
      const QByteArray t = notice(champs);
      NoticeUnimarc n;
      ASSERT_EQ(AnalyserNoticeUnimarc(QByteArrayView(t).chopped(1), n), EtatNotice::Lue) << c.nom;
      EXPECT_EQ(n.jeu, c.jeu) << c.nom;
      EXPECT_EQ(n.jeuSuppose, c.suppose) << c.nom;
      EXPECT_EQ(ConvertirUnimarcFiche(n, true, kAujourdhui).titre, QString::fromUtf8(c.lu)) << c.nom;
    }
  }
  // The whole record is read: an ISO 8859-1 author beside an all-ASCII title, and an ISO 5426
  // record whose one dangling mark, read as Windows-1252, would be a capital inside a word.
  const auto jeu = [](const std::vector<std::pair<QByteArray, QByteArray>>& champs) {
    NoticeUnimarc n;
    const QByteArray t = notice(champs);
    EXPECT_EQ(AnalyserNoticeUnimarc(QByteArrayView(t).chopped(1), n), EtatNotice::Lue);
    return std::pair{n.jeu, ConvertirUnimarcFiche(n, true, kAujourdhui).auteurs[0]};
  };
  EXPECT_EQ(jeu({{"200", "1 " + sf('a', "Plain")}, {"700", " 1" + sf('a', "Ferr\xE9") + sf('b', "L\xE9o")}}),
            std::pair(J::Windows1252, QString::fromUtf8("Ferré, Léo")));
  EXPECT_EQ(jeu({{"200", "1 " + sf('a', "Ann\xC2" "ee \xC2")}, {"700", " 1" + sf('a', "Dupont")}}),
            std::pair(J::Iso5426, QString("Dupont")));
}

// A field ends at its terminator: a directory length short of it is read on to it (and the tag
// said), never past where the next field starts nor past the record.
TEST(Unimarc, AFieldEndsAtItsTerminator) {
  const QByteArray titre = "1 " + sf('a', "Les marais salants de Gu\xC2" "erande");
  const auto raccourcir = [](QByteArray t, const QByteArray& tag, int de) {
    const qsizetype entree = t.indexOf(tag, 24);
    t.replace(entree + 3, 4, QByteArray::number(t.mid(entree + 3, 4).toInt() - de).rightJustified(4, '0'));
    return t;
  };
  const QByteArray deux = notice({{"100", champ100("0103")}, {"200", titre}, {"210", "  " + sf('c', "Ouest")}});
  const QByteArray dernier = notice({{"100", champ100("0103")}, {"200", titre}});
  // Field 200's terminator overwritten: the field stops where field 210 starts.
  QByteArray sansTerminateur = raccourcir(deux, "200", 6);
  const qsizetype terminateur = sansTerminateur.indexOf("\x1E  \x1F" "c");
  ASSERT_GT(terminateur, 0);
  sansTerminateur[terminateur] = ' ';
  struct Cas {
    const char* nom;
    QByteArray notice;
    std::vector<int> repares;
    const char* editeur;
  } cas[] = {
      {"exact", deux, {}, "Ouest"},
      {"six bytes short", raccourcir(deux, "200", 6), {200}, "Ouest"},
      {"longer than the field", raccourcir(deux, "200", -3), {}, "Ouest"},
      {"the last field short", raccourcir(dernier, "200", 6), {200}, ""},
      {"the last field short, no terminator", raccourcir(dernier, "200", 6).chopped(2) + "\x1D", {200}, ""},
      {"no terminator before the next field", sansTerminateur, {200}, "Ouest"},
      {"two fields short", raccourcir(raccourcir(deux, "200", 6), "210", 2), {200, 210}, "Ouest"},
  };
  for (const Cas& c : cas) {
    NoticeUnimarc n;
    ASSERT_EQ(AnalyserNoticeUnimarc(QByteArrayView(c.notice).chopped(1), n), EtatNotice::Lue) << c.nom;
    EXPECT_EQ(n.champsRepares, c.repares) << c.nom;
    const ChampsEchange f = ConvertirUnimarcFiche(n, true, kAujourdhui);
    EXPECT_EQ(f.titre, QString::fromUtf8("Les marais salants de Guérande")) << c.nom;
    EXPECT_EQ(f.editeur, c.editeur) << c.nom;
  }
}

// A record declared Unicode that holds Windows-1252 text: read as such, never a U+FFFD; its
// values that are UTF-8 are read so. A value whose length cuts a UTF-8 letter in two loses the
// letter, not its place to a U+FFFD.
TEST(Unimarc, NoReplacementCharacter) {
  const ChampsEchange a = convertir(notice({{"100", champ100("50")},
                                            {"200", "1 " + sf('a', "Caf\xE9 cr\xE8me") + sf('e', "\x88Les \x89[\xE9t\xE9s]")},
                                            {"700", " 1" + sf('a', "M\xFCller") + sf('b', "Hans")},
                                            {"606", "  " + sf('a', "C\x9Cur")},
                                            {"210", "  " + sf('c', "\xC3\x89" "ditions \xC5\x93" "cum\xC3\xA9")}}));
  EXPECT_EQ(a.titre, QString::fromUtf8("Café crème"));
  EXPECT_EQ(a.Stitre1, QString::fromUtf8("Les étés"));
  EXPECT_EQ(a.auteurs[0], QString::fromUtf8("Müller, Hans"));
  EXPECT_EQ(a.matieres[0].trimmed(), QString::fromUtf8("Cœur"));
  EXPECT_EQ(a.editeur, QString::fromUtf8("Éditions œcumé"));

  struct Cas {
    const char* nom;
    QByteArray octets;
    const char* texte;
  } cas[] = {
      {"the last letter cut", "Caf\xC3", "Caf"},
      {"a three-byte letter cut after two", "Prix 5 \xE2\x82", "Prix 5 "},
      {"a letter cut at the start", "\xA9t\xC3\xA9", "té"},
      {"bytes no UTF-8 inside", "Caf\xE9 cr\xE8me", "Café crème"},
  };
  for (const Cas& c : cas) {
    const QString t = ConvertirUtf8Unimarc(c.octets);
    EXPECT_EQ(t, QString::fromUtf8(c.texte)) << c.nom;
    EXPECT_FALSE(t.contains(QChar::ReplacementCharacter)) << c.nom;
  }
}

TEST(Unimarc, Utf8Conversion) {
  struct Cas {
    const char* utf8;
    const char* texte;
  } cas[] = {
      {"\xC2\x98Le \xC2\x9C" "Petit prince", "Le Petit prince"},  // non-sorting marks around the article
      {"\xC2\x88The \xC2\x89" "End", "The End"},
      {"[Sans titre]", "Sans titre"},
      {"e\xCC\x81t\xC3\xA9 \xC5\x92uvre", "été Œuvre"},  // a combining acute joins its letter
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "Łódź"},             // letters Windows cannot write stay
      // Invisible characters go: direction marks, zero-width space and joiner, byte-order
      // mark, soft hyphen; a joiner between a letter and its accent keeps them apart no more.
      {"Paris\xE2\x80\x8E", "Paris"},
      {"\xEF\xBB\xBF\xE2\x80\x8FP\xC3\xA9\xE2\x80\x8Btro\xC2\xADle", "Pétrole"},
      {"e\xE2\x80\x8D\xCC\x81t\xC3\xA9", "été"},
      {"a\tb\x01\xC2\x85" "c", "a bc"},  // a tab is a blank; the other controls go, C1 included
  };
  for (const Cas& c : cas) EXPECT_EQ(ConvertirUtf8Unimarc(c.utf8), QString::fromUtf8(c.texte)) << c.texte;

  // A Unicode record: the first title keeps its acute accents and loses its marks; the
  // fields cut to a width are cut between whole characters.
  const QByteArray chat = "\xF0\x9F\x90\x88";  // one character, two UTF-16 units
  const ChampsEchange f = convertir(notice(
      {{"100", champ100("50")},
       {"200", "1 " + sf('a', "\xC2\x98L'\xC2\x9C\xC3\x89t\xC3\xA9 " + QByteArray(53, 'x') + chat + "fin") +
                   sf('e', "roman polici\xC3\xA8re")},
       {"700", " 1" + sf('a', QByteArray(49, 'y') + chat) + sf('4', "070")},
       {"701", " 1" + sf('a', "Japrisot") + sf('b', "S\xC3\xA9" "bastien")},
       {"210", "  " + sf('a', "Paris") + sf('c', "\xC3\x89" "ditions Deno\xC3\xABl") + sf('d', "1977")},
       {"225", "2 " + sf('a', QByteArray(29, 's') + chat + "suite")},
       {"606", "  " + sf('a', "Rom\xC3\xA2" "ns") + sf('x', "Fran\xC3\xA7" "ais")}}));
  EXPECT_EQ(f.titre.trimmed(), QString::fromUtf8("L'Été ") + QString(53, 'x')) << "the pair at the cut goes to the next column";
  EXPECT_EQ(f.ExtTitre.trimmed(), QString::fromUtf8("\xF0\x9F\x90\x88" "fin"));
  EXPECT_EQ(f.Stitre1.trimmed(), QString::fromUtf8("roman policière"));
  EXPECT_EQ(f.auteurs[0], QString(49, 'y')) << "an author cut at 50 leaves the straddling pair out whole";
  EXPECT_EQ(f.auteurs[1], QString::fromUtf8("Japrisot, Sébastien"));
  EXPECT_EQ(f.editeur, QString::fromUtf8("Éditions Denoël"));
  EXPECT_EQ(f.Collection, QString(29, 's') + QLatin1Char(' ') + QString::fromUtf8("\xF0\x9F\x90\x88" "suite") +
                              QString(22, ' '));
  EXPECT_EQ(f.matieres[0].trimmed(), QString::fromUtf8("Româns :Français"));
}

struct Lecture {
  BilanUnimarc bilan;
  QStringList titres;
  std::vector<std::int64_t> octets;
};

Lecture lire(const QByteArray& f) {
  Lecture l;
  l.bilan = LireFichierUnimarc(
      f.size(),
      [&f](std::int64_t pos, std::int64_t n, std::int64_t, QByteArray& out, QString&) {
        out = f.mid(qsizetype(pos), qsizetype(n));
        return true;
      },
      [&l](std::int64_t, std::int64_t octet, const NoticeUnimarc& n) {
        l.titres << QString::fromLatin1(n.titres[1]);
        l.octets.push_back(octet);
        return true;
      });
  return l;
}

QByteArray titre(const QByteArray& t) { return notice({{"200", "1 " + sf('a', t)}}); }

// A record of `taille` bytes: its title, then fields of a tag the import ignores (a field
// holds at most 9,999 bytes).
QByteArray noticeDeTaille(const QByteArray& t, int taille) {
  std::vector<std::pair<QByteArray, QByteArray>> champs{{"200", "1 " + sf('a', t)}};
  int reste = taille - int(notice(champs).size());
  while (reste > 0) {
    int contenu = std::min(reste - 13, 9000);  // 12 bytes of entry and a field terminator
    if (const int apres = reste - contenu - 13; apres > 0 && apres < 13) contenu -= 13;
    champs.push_back({"999", QByteArray(contenu, 'x')});
    reste -= contenu + 13;
  }
  return notice(champs);
}

TEST(Unimarc, SplittingTheFile) {
  const QByteArray a = titre("A"), b = titre("B"), c = titre("C"), longue = titre(QByteArray(300, 'L'));
  QByteArray mauvais = titre("M");
  mauvais[24] = 'x';  // a directory entry that is not digits
  QByteArray dehors = titre("D");
  dehors.replace(24 + 3, 4, "0999");  // a field past the end of the record
  std::vector<std::pair<QByteArray, QByteArray>> vingtEtUn, cinquanteEtUn, deuxCentUn;
  for (int i = 0; i < 21; ++i) vingtEtUn.push_back({"700", " 1" + sf('a', "X")});
  for (int i = 0; i < 51; ++i) cinquanteEtUn.push_back({"606", "  " + sf('a', "S")});
  for (int i = 0; i < 201; ++i) deuxCentUn.push_back({"999", "x"});
  // 99,999 bytes is the longest record the leader can say.
  const QByteArray plusLongue = noticeDeTaille("P", kMaxNotice), tropLongue = noticeDeTaille("T", kMaxNotice + 1);
  const QByteArray bom = "\xEF\xBB\xBF";
  // No field 200; a field 200 without $a; a title of what the reading drops or a blank.
  const QByteArray sansTitre = notice({{"700", " 1" + sf('a', "Camus")}}),
                   sansA = notice({{"200", "1 " + sf('e', "roman")}}),
                   titreBlanc = notice({{"100", champ100("0103")}, {"200", "1 " + sf('a', "\x88[ ]\x89\xC2")}});
  ASSERT_EQ(plusLongue.size(), kMaxNotice);

  struct Cas {
    const char* nom;
    QByteArray fichier;
    QStringList titres;
    ArretUnimarc arret;
  } cas[] = {
      {"back to back", a + b + c, {"A", "B", "C"}, ArretUnimarc::Fin},
      {"line ends between records", a + "\r\n" + b + "\n" + c + "\r\n  ", {"A", "B", "C"}, ArretUnimarc::Fin},
      {"records longer than a block", longue + a + longue, {QString(300, 'L'), "A", QString(300, 'L')},
       ArretUnimarc::Fin},
      {"last record without terminator", a + b.chopped(1), {"A"}, ArretUnimarc::SansTerminateur},
      {"no terminator at all", QByteArray(250, '1'), {}, ArretUnimarc::SansTerminateur},
      {"text after the records", a + "Fin du fichier", {"A"}, ArretUnimarc::NonChiffre},
      {"not a UNIMARC file", "Hello" + a, {}, ArretUnimarc::NonChiffre},
      {"malformed directory skipped", a + mauvais + dehors + b, {"A", "B"}, ArretUnimarc::Fin},
      {"a short record", QByteArray("12345\x1D") + a, {"A"}, ArretUnimarc::Fin},
      {"more than 20 authors", a + notice(vingtEtUn) + b, {"A"}, ArretUnimarc::Limite},
      {"more than 50 subjects", a + notice(cinquanteEtUn) + b, {"A"}, ArretUnimarc::Limite},
      {"more than 200 entries", a + notice(deuxCentUn) + b, {"A"}, ArretUnimarc::Limite},
      {"empty file", QByteArray(), {}, ArretUnimarc::Fin},
      {"the longest record", a + plusLongue + b, {"A", "P", "B"}, ArretUnimarc::Fin},
      {"a record too long skipped", a + tropLongue + b + tropLongue + c, {"A", "B", "C"}, ArretUnimarc::Fin},
      {"a record too long at the end of the file", a + tropLongue.chopped(1), {"A"}, ArretUnimarc::SansTerminateur},
      {"a byte-order mark before the first record", bom + a + b, {"A", "B"}, ArretUnimarc::Fin},
      {"a byte-order mark and a line end", bom + "\r\n" + a, {"A"}, ArretUnimarc::Fin},
      {"a byte-order mark further on is no record", a + bom + b, {"A"}, ArretUnimarc::NonChiffre},
      {"records without a title skipped", a + sansTitre + sansA + titreBlanc + b, {"A", "B"}, ArretUnimarc::Fin},
  };
  for (const Cas& c : cas) {
    const Lecture l = lire(c.fichier);
    EXPECT_EQ(l.titres, c.titres) << c.nom;
    EXPECT_EQ(l.bilan.arret, c.arret) << c.nom;
  }
  const Lecture sautes = lire(a + mauvais + dehors + b);
  ASSERT_EQ(sautes.bilan.sautes.size(), 2u);
  EXPECT_EQ(sautes.bilan.sautes[0], (NoticeSautee{NoticeSautee::Raison::RepertoireInvalide, 1, a.size() + 1}));
  EXPECT_EQ(lire(a + notice(vingtEtUn)).bilan.limite, EtatNotice::TropAuteurs);
  EXPECT_EQ(lire(a + notice(vingtEtUn)).bilan.octet, a.size() + 1);
  EXPECT_EQ(lire(a + "\r\n" + b).octets, (std::vector<std::int64_t>{1, a.size() + 3}));
  const Lecture longues = lire(a + tropLongue + b + tropLongue + c);
  EXPECT_EQ(longues.bilan.sautes,
            (std::vector<NoticeSautee>{{NoticeSautee::Raison::TropLongue, 1, a.size() + 1},
                                       {NoticeSautee::Raison::TropLongue, 3, a.size() + tropLongue.size() + b.size() + 1}}));
  EXPECT_EQ(longues.octets.back(), a.size() + 2 * tropLongue.size() + b.size() + 1);
  EXPECT_EQ(lire(bom + a + b).octets, (std::vector<std::int64_t>{4, a.size() + 4}));
  EXPECT_EQ(lire(a + sansTitre + b).bilan.sautes,
            (std::vector<NoticeSautee>{{NoticeSautee::Raison::SansTitre, 1, a.size() + 1}}));
}

class UnimarcImportTest : public testsupport::DbTest {
 protected:
  QString ecrire(const QByteArray& octets) {
    const QString chemin = dataPath("notices.mrc");
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    return chemin;
  }
  int compte(const QString& sql) { return core::db().scalar(sql).toInt(); }
};

TEST_F(UnimarcImportTest, ThreeRecordsThreeDocumentsFiledUnderTheirHeadings) {
  const QByteArray n = notice({{"200", "1 " + sf('a', "Titre")},
                               {"700", " 1" + sf('a', "Camus") + sf('b', "Albert")},
                               {"606", "  " + sf('a', "Roman")},
                               {"676", "  " + sf('a', "843.914")}});
  OptionsImport o;
  o.observation = "Lot 3";
  const ResultatImport r = ImporterFichierUnimarc(ecrire(n + n + n), o);
  EXPECT_EQ(r.lignes, (QStringList{"Records read as UTF-8: 0", "Records skipped: 0"}));
  EXPECT_EQ(EtatImport, 3);
  EXPECT_EQ(PremierNoImporte, "1");
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre WHERE Section = 'A' AND dispo = '1' AND support = 'B' AND "
                   "Observation LIKE 'Lot 3%' AND DateAcquis LIKE '2026-03-14%'"),
            3);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllau"), 3);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Auteur"), 1);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllma"), 3);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllrf"), 3);
}

TEST_F(UnimarcImportTest, ALimitStopsTheRunKeepingTheDocumentsBefore) {
  std::vector<std::pair<QByteArray, QByteArray>> vingtEtUn;
  for (int i = 0; i < 21; ++i) vingtEtUn.push_back({"700", " 1" + sf('a', "X")});
  const QByteArray a = titre("A");
  dialogs.answer(platform::ui::Answer::Ok);  // the error routine
  const ResultatImport r = ImporterFichierUnimarc(ecrire(a + notice(vingtEtUn) + a), {});
  EXPECT_FALSE(r.annule);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre"), 1);
  EXPECT_EQ(r.lignes, (QStringList{"Records read as UTF-8: 0", "Records skipped: 0",
                                   QStringLiteral("Import stopped at record 2 (byte %1): more than 20 authors.")
                                       .arg(a.size() + 1)}));
  bool bip = false;
  for (const auto& q : dialogs.log) bip = bip || q.kind == platform::ui::ScriptedDialogs::Request::Kind::Beep;
  EXPECT_TRUE(bip);
  EXPECT_TRUE(dialogs.log.back().text.contains(QStringLiteral("record 2, byte %1: more than 20 authors").arg(a.size() + 1)))
      << dialogs.log.back().text.toStdString();
}

QStringList colonne(const QString& sql) {
  QStringList r;
  core::Recordset q = core::db().query(sql, {});
  for (q.moveFirst(); !q.eof(); q.moveNext()) r << q.field(0).toString().trimmed();
  return r;
}

TEST_F(UnimarcImportTest, Utf8RecordsComeInWithTheirAccentsAndNoMadeUpAuthor) {
  // As a library system exports today: a control number, Unicode declared in field 100,
  // non-sorting marks around the article. Then a record that declares nothing, and one
  // without an author.
  const QByteArray declare = notice({{"001", "FRBN0012345"},
                                     {"100", champ100("50")},
                                     {"200", "1 " + sf('a', "\xC2\x98L'\xC2\x9C\xC3\x89t\xC3\xA9 meurtrier")},
                                     {"700", " 1" + sf('a', "Japrisot") + sf('b', "S\xC3\xA9" "bastien") + sf('4', "070")}});
  const QByteArray simple = notice({{"200", "1 " + sf('a', "Les Mis\xC3\xA9rables")},
                                    {"700", " 1" + sf('a', "Hugo") + sf('b', "Victor")},
                                    {"606", "  " + sf('a', "Fran\xC3\xA7" "ais")}});
  const QByteArray anonyme = notice({{"100", champ100("50")}, {"200", "1 " + sf('a', "Revue d'\xC3\xA9t\xC3\xA9")}});
  const ResultatImport r = ImporterFichierUnimarc(ecrire(declare + simple + anonyme), {});
  EXPECT_EQ(r.lignes, (QStringList{"Records read as UTF-8: 3", "Records skipped: 0"}));
  EXPECT_EQ(MessageFinImport(), " 3 import documents successful from inside number 1");
  EXPECT_EQ(colonne("SELECT titre FROM Livre ORDER BY No_int_livre"),
            (QStringList{QString::fromUtf8("L'Été meurtrier"), QString::fromUtf8("Les Misérables"),
                         QString::fromUtf8("Revue d'été")}));
  EXPECT_EQ(colonne("SELECT Auteur1 FROM Livre ORDER BY No_int_livre"),
            (QStringList{QString::fromUtf8("Japrisot, Sébastien"), "Hugo, Victor", ""}));
  EXPECT_EQ(colonne("SELECT auteur FROM Auteur ORDER BY auteur"),
            (QStringList{"Hugo, Victor", QString::fromUtf8("Japrisot, Sébastien")}))
      << "no heading made up for the anonymous record";
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllau"), 2);
  EXPECT_EQ(colonne("SELECT vedette FROM Matière"), QStringList{QString::fromUtf8("Français")});
  // The accents folded into the keys as the editor's would be: the article dropped as well.
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllti WHERE titre LIKE 'ETE MEURTRIER%'"), 1);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre WHERE titre LIKE '%' || char(152) || '%' OR titre LIKE '%' || "
                   "char(156) || '%'"),
            0);
}

// A record as another library's system writes it: direction marks after the place, the
// publisher, the subject and the author, a zero-width space inside a word of the title. It
// files under the headings the same record without them made, stores none of them, and goes
// through the exchange file and back unchanged. An ISO 5426 record with a NUL in its title
// keeps it in neither the title nor its key.
TEST_F(UnimarcImportTest, InvisibleAndControlCharactersStayOut) {
  const QByteArray lrm = "\xE2\x80\x8E", zwsp = "\xE2\x80\x8B";
  const auto notice1 = [&](const QByteArray& titre, const QByteArray& marque) {
    return notice({{"100", champ100("50")},
                   {"200", "1 " + sf('a', titre)},
                   {"210", "  " + sf('a', "Paris" + marque) + sf('c', "Editions Antipodes" + marque) + sf('d', "2010")},
                   {"606", "  " + sf('a', "P\xC3\xA9trole" + marque)},
                   {"700", " 1" + sf('a', "Dupuis" + marque) + sf('b', "Jean")}});
  };
  const QByteArray sans = notice1("L'or noir", ""), avec = notice1("La guerre du p\xC3\xA9" + zwsp + "trole", lrm);
  const QByteArray nul = notice({{"100", champ100("01")}, {"200", "1 " + sf('a', QByteArray("Le\0monde", 9))}});
  const ResultatImport r = ImporterFichierUnimarc(ecrire(sans + avec + nul), {});
  ASSERT_FALSE(r.annule);
  EXPECT_EQ(EtatImport, 3);
  EXPECT_EQ(colonne("SELECT titre FROM Livre ORDER BY No_int_livre"),
            (QStringList{"L'or noir", QString::fromUtf8("La guerre du pétrole"), "Le monde"}));
  EXPECT_EQ(colonne("SELECT lieu FROM Livre WHERE No_int_livre <= 2"), (QStringList{"Paris", "Paris"}));
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Editeur"), 1);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Matière"), 1);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Auteur"), 1);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM clled"), 2);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllti WHERE titre LIKE 'MONDE %'"), 1);
  const std::initializer_list<const char*> tables = {"Livre", "cllti", "Auteur", "cllau", "Editeur", "clled",
                                                     "Matière", "cllma"};
  EXPECT_EQ(testtexte::TextesSales(tables), QStringList{});

  // Exported as the export screen writes each record, and imported again.
  QByteArray fichier;
  LecteurDocuments lecteur;
  for (long long no = 1; no <= 3; ++no) {
    DocumentExporte d;
    ASSERT_TRUE(lecteur.lire(no, d));
    const QByteArray fiche = CoderFicheEchange(d.champs);
    EXPECT_FALSE(fiche.contains('?')) << fiche.constData();
    fichier += fiche;
  }
  const QString chemin = dataPath("Lexorium.dat");
  {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fichier);
  }
  ASSERT_FALSE(ImporterFichierEchange(chemin, false, false, {}).annule);
  EXPECT_EQ(EtatImport, 3);
  const QString colonnes = "rtrim(titre) || '|' || rtrim(Auteur1) || '|' || rtrim(lieu) || '|' || rtrim(editeur) || "
                           "'|' || rtrim(Matière1) || '|' || rtrim(année)";
  QStringList premiers = colonne("SELECT " + colonnes + " FROM Livre WHERE No_int_livre <= 3 ORDER BY No_int_livre");
  // The exchange format's author of a record without one.
  premiers[2].replace("Le monde||", "Le monde|A|");
  EXPECT_EQ(colonne("SELECT " + colonnes + " FROM Livre WHERE No_int_livre > 3 ORDER BY No_int_livre"), premiers);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Editeur"), 1);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Matière"), 1);
  EXPECT_EQ(testtexte::TextesSales(tables), QStringList{});
}

// The records of a union catalogue in ISO 5426 come in with every accent, capitals and first
// titles included, and file under their letters: "À la recherche" under A.
TEST_F(UnimarcImportTest, Iso5426RecordsComeInWithEveryAccent) {
  const QByteArray proust = notice({{"100", champ100("01")},
                                    {"200", "1 " + sf('a', "\xC1" "A la recherche du temps perdu") + sf('e', "roman")},
                                    {"700", " 1" + sf('a', "Proust") + sf('b', "Marcel")},
                                    {"210", "  " + sf('a', "Paris") + sf('c', "\xC2" "Editions Galax")}});
  const QByteArray hugo = notice({{"200", "1 " + sf('a', "\x88Les \x89Mis\xC2" "erables") + sf('e', "roman \xC3" "a la fran\xD0" "caise")},
                                  {"700", " 1" + sf('a', "Hugo") + sf('b', "Victor")},
                                  {"606", "  " + sf('a', "\xC2" "Ecole normale sup\xC2" "erieure")}});
  const QByteArray dvorak = notice({{"200", "1 " + sf('a', "\xEA" "uvres pour piano")},
                                    {"700", " 1" + sf('a', "Dvo\xCFr\xC2" "ak") + sf('b', "Anton\xC2" "in")},
                                    {"701", " 1" + sf('a', "M\xC9uller") + sf('b', "J\xCA" "Angstr\xC8om")}});
  const ResultatImport r = ImporterFichierUnimarc(ecrire(proust + hugo + dvorak), {});
  // None declares its set: each is read by its letters, and named.
  EXPECT_EQ(r.lignes, (QStringList{"Records read as UTF-8: 0",
                                   "Records with no character set declared, read as ISO 5426 by their letters: 3",
                                   QString::fromUtf8("  document 1 (record 1): À la recherche du temps perdu"),
                                   "  document 2 (record 2): Les Misérables",
                                   QString::fromUtf8("  document 3 (record 3): Œuvres pour piano"), "Records skipped: 0"}));
  EXPECT_EQ(colonne("SELECT titre FROM Livre ORDER BY No_int_livre"),
            (QStringList{QString::fromUtf8("À la recherche du temps perdu"), QString::fromUtf8("Les Misérables"),
                         QString::fromUtf8("Œuvres pour piano")}));
  EXPECT_EQ(colonne("SELECT Stitre1 FROM Livre WHERE No_int_livre = 2"), QStringList{QString::fromUtf8("roman â la française")});
  EXPECT_EQ(colonne("SELECT editeur FROM Livre WHERE No_int_livre = 1"), QStringList{QString::fromUtf8("Éditions Galax")});
  EXPECT_EQ(colonne("SELECT auteur FROM Auteur ORDER BY auteur"),
            (QStringList{QString::fromUtf8("Dvořák, Antonín"), "Hugo, Victor", QString::fromUtf8("Müller, JÅngström"),
                         "Proust, Marcel"}));
  EXPECT_EQ(colonne("SELECT vedette FROM Matière"), QStringList{QString::fromUtf8("École normale supérieure")});
  // À keeps its A in the key: the title files under A, not under L.
  EXPECT_EQ(colonne("SELECT titre FROM cllti WHERE Adrliv = 1 AND codetit = ' '"),
            QStringList{"A LA RECHERCHE DU TEMPS PERDU"});
  EXPECT_EQ(colonne("SELECT titre FROM cllti WHERE Adrliv = 2 AND codetit = ' '"), QStringList{"MISERABLES"});
}

// A record declared Unicode that holds Windows-1252 text comes in with its accents and no
// U+FFFD anywhere, and the end message counts it.
TEST_F(UnimarcImportTest, AMislabelledRecordIsReadAsWindows1252AndTheEndMessageSaysSo) {
  const QByteArray latin = notice({{"100", champ100("50")},
                                   {"200", "1 " + sf('a', "Caf\xE9 cr\xE8me")},
                                   {"700", " 1" + sf('a', "M\xFCller") + sf('b', "Hans")},
                                   {"606", "  " + sf('a', "P\xE2tisserie")}});
  const QByteArray utf8 = notice({{"100", champ100("50")}, {"200", "1 " + sf('a', "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e")}});
  // Field 200's length ends inside the "é" of its title: the field is read to its terminator.
  QByteArray coupee = notice({{"100", champ100("50")}, {"200", "1 " + sf('a', "Caf\xC3\xA9")}});
  const qsizetype entree = coupee.indexOf("200", 24 + 12);
  coupee.replace(entree + 3, 4, QByteArray::number(coupee.mid(entree + 3, 4).toInt() - 2).rightJustified(4, '0'));
  const QString chemin = ecrire(latin + utf8 + coupee);
  const ResultatImport r = ImporterFichierUnimarc(chemin, {});
  const QString octet = QString::number(latin.size() + utf8.size() + 1);
  EXPECT_EQ(r.lignes, (QStringList{"Records read as UTF-8: 2", "Records declared as Unicode, read as Windows-1252: 1",
                                   "Records skipped: 0",
                                   "Record 3 (byte " + octet + ", document 3) mended: its directory stops field 200 short "
                                                               "of its end; it was read to its end."}));
  EXPECT_EQ(colonne("SELECT titre FROM Livre ORDER BY No_int_livre"),
            (QStringList{QString::fromUtf8("Café crème"), QString::fromUtf8("Crème brûlée"), QString::fromUtf8("Café")}));
  EXPECT_EQ(colonne("SELECT auteur FROM Auteur"), QStringList{QString::fromUtf8("Müller, Hans")});
  EXPECT_EQ(colonne("SELECT vedette FROM Matière"), QStringList{QString::fromUtf8("Pâtisserie")});
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllti WHERE titre LIKE 'CAFE CREME%'"), 1);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllti_mots WHERE cllti_mots MATCH '\"CREME\"'"), 2) << "the word index";
  for (const char* table : {"Livre", "cllti", "Auteur", "cllau", "Matière", "cllma"}) {
    core::Recordset l = core::db().query(QStringLiteral("SELECT * FROM \"%1\"").arg(QString::fromUtf8(table)));
    for (int i = 0; i < l.count(); ++i) {
      l.moveTo(i);
      for (int c = 0; c < l.fieldCount(); ++c)
        EXPECT_FALSE(l.field(c).toString().contains(QChar::ReplacementCharacter)) << table << ": " << l.field(c).toString().toStdString();
    }
  }
  core::Langue = "1";
  EXPECT_EQ(ImporterFichierUnimarc(chemin, {}).lignes,
            (QStringList{QString::fromUtf8("Notices lues en UTF-8 : 2"),
                         QString::fromUtf8("Notices déclarées en Unicode, lues en Windows-1252 : 1"),
                         QString::fromUtf8("Notices ignorées : 0"),
                         QString::fromUtf8("Notice n° 3 (octet ") + octet +
                             QString::fromUtf8(", document n° 6) réparée : son répertoire arrête le champ 200 avant sa "
                                               "fin ; il a été lu jusqu'à sa fin.")}));
}

// A record in ISO 8859-1 from a system that declared basic Latin ("01") comes in as it was
// written, beside an ISO 5426 record and a mislabelled Unicode one; the end message counts it
// apart from the records declared Unicode.
TEST_F(UnimarcImportTest, AnUndeclaredLatin1RecordIsReadAsWindows1252AndTheEndMessageCountsIt) {
  const QByteArray latin1 = notice({{"100", champ100("01")},
                                    {"200", "1 " + sf('a', "M\xE9moires d'un \xE9" "clusier \xE0 Besan\xE7on")},
                                    {"700", " 1" + sf('a', "G\xE9rard") + sf('b', "H\xE9l\xE8ne")},
                                    {"210", "  " + sf('a', "Besan\xE7on") + sf('c', "\xC9" "ditions du Doubs")},
                                    {"606", "  " + sf('a', "Canaux") + sf('y', "Franche-Comt\xE9")}});
  const QByteArray iso5426 = notice({{"100", champ100("01")},
                                     {"200", "1 " + sf('a', "\xC2" "Ecluses et moulins")},
                                     {"700", " 1" + sf('a', "\xEA" "hlenschl\xC8" "ager")}});
  const QByteArray declare = notice({{"100", champ100("50")}, {"200", "1 " + sf('a', "Caf\xE9")}});
  const QString chemin = ecrire(latin1 + iso5426 + declare);
  const ResultatImport r = ImporterFichierUnimarc(chemin, {});
  EXPECT_EQ(r.lignes, (QStringList{"Records read as UTF-8: 0", "Records declared as Unicode, read as Windows-1252: 1",
                                   "Records not declared as Unicode, read as Windows-1252: 1",
                                   "Records with no character set declared, read as ISO 5426 by their letters: 1",
                                   QString::fromUtf8("  document 2 (record 2): Écluses et moulins"), "Records skipped: 0"}));
  EXPECT_EQ(colonne("SELECT titre FROM Livre ORDER BY No_int_livre"),
            (QStringList{QString::fromUtf8("Mémoires d'un éclusier à Besançon"), QString::fromUtf8("Écluses et moulins"),
                         QString::fromUtf8("Café")}));
  EXPECT_EQ(colonne("SELECT auteur FROM Auteur ORDER BY auteur"),
            (QStringList{QString::fromUtf8("Gérard, Hélène"), QString::fromUtf8("Œhlenschläger")}));
  EXPECT_EQ(colonne("SELECT editeur FROM Editeur"), QStringList{QString::fromUtf8("Éditions du Doubs")});
  EXPECT_EQ(colonne("SELECT lieu FROM Livre WHERE No_int_livre = 1"), QStringList{QString::fromUtf8("Besançon")});
  EXPECT_EQ(colonne("SELECT vedette FROM Matière"), QStringList{QString::fromUtf8("Canaux :Franche-Comté")});
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllti WHERE titre LIKE 'MEMOIRES D UN ECLUSIER A BESANCON%'"), 1);

  core::Langue = "1";
  EXPECT_EQ(ImporterFichierUnimarc(chemin, {}).lignes,
            (QStringList{QString::fromUtf8("Notices lues en UTF-8 : 0"),
                         QString::fromUtf8("Notices déclarées en Unicode, lues en Windows-1252 : 1"),
                         QString::fromUtf8("Notices non déclarées en Unicode, lues en Windows-1252 : 1"),
                         QString::fromUtf8("Notices sans jeu de caractères déclaré, lues en ISO 5426 d'après leurs "
                                           "lettres : 1"),
                         QString::fromUtf8("  document n° 5 (notice n° 2) : Écluses et moulins"),
                         QString::fromUtf8("Notices ignorées : 0")}));
}

// A file saved by a UTF-8 editor, with a byte-order mark, and records without a title: every
// record with a title comes in, the others are counted among the skipped ones.
TEST_F(UnimarcImportTest, AByteOrderMarkIsReadPastAndRecordsWithoutATitleAreSkipped) {
  const QByteArray a = titre("A"), b = titre("B"), sansTitre = notice({{"700", " 1" + sf('a', "Camus")}});
  const ResultatImport r = ImporterFichierUnimarc(ecrire("\xEF\xBB\xBF" + a + sansTitre + b), {});
  EXPECT_EQ(colonne("SELECT titre FROM Livre ORDER BY No_int_livre"), (QStringList{"A", "B"}));
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Auteur"), 0);
  EXPECT_EQ(r.lignes, (QStringList{"Records read as UTF-8: 0", "Records skipped: 1",
                                   QStringLiteral("Record 2 (byte %1) skipped: it has no title (200 $a).").arg(3 + a.size() + 1)}));
  core::Langue = "1";
  EXPECT_EQ(ImporterFichierUnimarc(ecrire(sansTitre), {}).lignes,
            (QStringList{QString::fromUtf8("Notices lues en UTF-8 : 0"), QString::fromUtf8("Notices ignorées : 1"),
                         QString::fromUtf8("Notice n° 1 (octet 1) ignorée : elle n'a pas de titre (200 $a).")}));
  EXPECT_EQ(EtatImport, 0);
}

// With the UNIMARC format chosen, the file chooser shows the UNIMARC files at first, the data
// files and all files beside them.
TEST_F(UnimarcImportTest, TheFileChooserOffersTheUnimarcExtensions) {
  Import* e = platform::ui::Screens::show<Import>();
  e->Unimarc->setChecked(true);
  dialogs.answerText(std::nullopt);
  e->NomFichier_Click();
  const QString unimarc = "UNIMARC Files (*.mrc *.iso *.marc *.unimarc)";
  EXPECT_EQ(dialogs.log.back().filter, "All Files (*);;Data Files (*.dat);;" + unimarc);
  EXPECT_TRUE(dialogs.log.back().text.endsWith("|" + unimarc));
  e->Lexora->setChecked(true);
  dialogs.answerText(std::nullopt);
  e->NomFichier_Click();
  EXPECT_EQ(dialogs.log.back().filter, "All Files (*);;Data Files (*.dat)");
  platform::ui::Screens::unload<Import>();
}

TEST_F(UnimarcImportTest, ATooLongRecordAndABrokenDirectoryAreSkippedAndTheRunGoesOn) {
  const QByteArray a = titre("A"), b = titre("B"), longue = noticeDeTaille("L", 120000);
  QByteArray cassee = titre("M");
  cassee[24] = 'x';
  const ResultatImport r = ImporterFichierUnimarc(ecrire(a + longue + cassee + b), {});
  EXPECT_FALSE(r.annule);
  EXPECT_EQ(colonne("SELECT titre FROM Livre ORDER BY No_int_livre"), (QStringList{"A", "B"}));
  EXPECT_EQ(MessageFinImport(), " 2 import documents successful from inside number 1");
  EXPECT_EQ(r.lignes,
            (QStringList{"Records read as UTF-8: 0", "Records skipped: 2",
                         QStringLiteral("Record 2 (byte %1) skipped: it is longer than 99,999 bytes.").arg(a.size() + 1),
                         QStringLiteral("Record 3 (byte %1) skipped: its directory is invalid.")
                             .arg(a.size() + longue.size() + 1)}));
}

}  // namespace
