/*
 * Checks the fixed 1170-byte exchange record in both directions, and the walk that cuts an
 * exchange file into record slots. CoderFicheEchange lays a ChampsEchange out at fixed offsets in
 * Windows-1252. DecoderFicheEchange reads the bytes back, using a given current time for missing
 * dates. LireFichierEchange pulls slices through a read callback, hands each whole record and its
 * 1-based byte position to a second callback, and returns a BilanEchange saying why it stopped.
 * The helpers build files from encoded example records with chosen line ends and collect the
 * positions seen.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "exchange/fiche_echange.h"

using namespace exchange;

namespace {

// A fixed current time for decoding: a missing date becomes this value, and year codes are read
// against its year.
const QDateTime kMaintenant(QDate(2026, 12, 12), QTime(10, 30));

// Some values overflow their record fields, such as the 40-character series in a 30-byte field.
// Empty authors, roles and subjects fill the unused slots.
ChampsEchange exemple() {
  ChampsEchange c;
  c.codbarre = "0001234";
  c.ISBN = "2070360024";
  c.titre = QString(60, 'T');
  c.ExtTitre = "suite";
  c.Stitre1 = "Sous-titre";
  c.auteurs = {"Camus, Albert", "Durand", "", "", ""};
  c.roles = {"A", "T", "", "", ""};
  c.Mention = "2";
  c.annee = "1957";
  c.Ext_annee = "-1958";
  c.editeur = QString::fromUtf8("Éditions Galax");
  c.Cote = "R";
  c.Ext_Cote2 = "CAM";
  c.Collection = QString(40, 'C');
  c.Dewey = "843";
  c.codegenre = "R";
  c.matieres = {"Roman", "Algérie", "", ""};
  c.DateAcquis = QDateTime(QDate(1997, 3, 5), QTime(0, 0));
  c.NBREPAGES = "253";
  c.Ext_Nbpage = "p.";
  c.support = "L";
  c.Section = "A";
  return c;
}

QByteArray at(const QByteArray& f, int offset, int n) { return f.mid(offset, n); }

TEST(FicheEchange, EachFieldAtItsOffsetInWindows1252) {
  const QByteArray f = CoderFicheEchange(exemple());
  // Every record is 1170 bytes, whatever its values.
  ASSERT_EQ(f.size(), 1170);
  EXPECT_EQ(at(f, 0, 13), "0001234      ");
  EXPECT_EQ(at(f, 26, 60), QByteArray(60, 'T'));
  EXPECT_EQ(at(f, 86, 60), QByteArray("suite").leftJustified(60, ' ')) << "each title part padded to its width";
  // Each author slot is 50 bytes of name plus one role byte. Slot 0 spans 326..376, so slot 1's
  // role sits at 326 + 51 + 50 = 427.
  EXPECT_EQ(at(f, 326, 51), QByteArray("Camus, Albert").leftJustified(50, ' ') + "A");
  EXPECT_EQ(at(f, 427, 1), "T");
  EXPECT_EQ(at(f, 581, 2), "2 ") << "a Null second edition character is a blank";
  EXPECT_EQ(at(f, 583, 9), "1957-1958");
  EXPECT_EQ(at(f, 612, 40), QByteArray("\xC9" "ditions Galax").leftJustified(40, ' ')) << "1252 bytes";
  // The 3 bytes of Cote and the 5 bytes of Ext_Cote2 are contiguous, and each is blank-padded.
  EXPECT_EQ(at(f, 722, 8), "R  CAM  ");
  EXPECT_EQ(at(f, 750, 30), QByteArray(30, 'C')) << "the series is cut to the record's width";
  EXPECT_EQ(at(f, 863, 30), QByteArray("Alg\xE9rie").leftJustified(30, ' '));
  // The codes 5, 3 and 0x61 = 97 encode 5 March 1997.
  EXPECT_EQ(at(f, 1053, 3), QByteArray("\x05\x03\x61", 3)) << "day, month, year as raw codes";
  // NBREPAGES takes 4 bytes and Ext_Nbpage 10, both padded.
  EXPECT_EQ(at(f, 1064, 14), "253 p.        ");
  EXPECT_EQ(at(f, 1149, 2), "LA");
  EXPECT_EQ(at(f, 1151, 8), "        ") << "a Null inventory number writes 8 blanks";
  EXPECT_EQ(at(f, 1159, 11), QByteArray(11, '\0')) << "NUL bytes in the reserved tail";

  ChampsEchange sansDate = exemple();
  sansDate.DateAcquis = {};
  // With no date, the three bytes are blanks.
  EXPECT_EQ(at(CoderFicheEchange(sansDate), 1053, 3), "   ");
}

TEST(FicheEchange, ReadBackWithTheReadersConversions) {
  ChampsEchange c = exemple();
  c.titre = QString(60, 'a');
  c.ExtTitre = QString(40, 'b');
  c.auteurs[0] = "";
  // The first author and Section are emptied and a dot is put in Dewey, to exercise the decoder's
  // conversions.
  c.Section = "";
  c.Dewey = "123.45";
  const ChampsEchange r = DecoderFicheEchange(CoderFicheEchange(c), kMaintenant);
  EXPECT_EQ(r.titre, QString(60, 'a'));
  // Each title part comes back padded to 60; a missing third part comes back as 60 blanks.
  EXPECT_EQ(r.ExtTitre, QString(40, 'b') + QString(20, ' '));
  EXPECT_EQ(r.Ext2_Titre, QString(60, ' '));
  EXPECT_EQ(r.auteurs[0], "A") << "a blank first author is an anonymous work";
  EXPECT_EQ(r.Section, "A");
  // "123.45" comes back as "12345 ", without its dot and blank-padded.
  EXPECT_EQ(r.Dewey, "12345 ");
  EXPECT_EQ(r.editeur.trimmed(), QString::fromUtf8("Éditions Galax"));
  EXPECT_EQ(r.annee, "1957");
  EXPECT_EQ(r.Ext_annee, "-1958");
  EXPECT_EQ(r.Cote, "R  ");
  EXPECT_EQ(r.Ext_Cote2, "CAM  ");
  EXPECT_EQ(r.DateAcquis, QDateTime(QDate(1997, 3, 5), QTime(0, 0)));
}

// Every field filled to its width with a text of its own: each comes back from its own place,
// none from a neighbour's.
TEST(FicheEchange, EveryFieldReadBackFromWhereItWasWritten) {
  ChampsEchange c;
  int n = 0;
  // "0", "1", ... cycling, and the field's own letter, so two fields never hold the same text.
  const auto remplir = [&n](QString& champ, int largeur) {
    // Field n starts with letter n mod 26 and is filled with letter n/26 mod 26. For example,
    // field 27 is "B" followed by b's. The 48 fields here never repeat a pair.
    champ = QString(QChar(u'A' + n % 26)) + QString(largeur - 1, QChar(u'a' + n / 26 % 26));
    ++n;
  };
  const std::vector<std::pair<QString*, int>> champs = {
      {&c.codbarre, 13},   {&c.ISBN, 13},       {&c.titre, 60},       {&c.ExtTitre, 60},     {&c.Ext2_Titre, 60},
      {&c.Stitre1, 60},    {&c.Stitre2, 60},    {&c.Mention, 1},      {&c.Mention_2, 1},     {&c.annee, 4},
      {&c.Ext_annee, 5},   {&c.lieu, 20},       {&c.editeur, 40},     {&c.Lieu2, 30},        {&c.Editeur2, 40},
      {&c.Cote, 3},        {&c.Ext_Cote2, 5},   {&c.CoteNo3, 10},     {&c.numcollec, 10},    {&c.Collection, 30},
      {&c.codegenre, 3},   {&c.illustrat, 1},   {&c.Notes, 100},      {&c.PrixLivre, 8},     {&c.NBREPAGES, 4},
      {&c.Ext_Nbpage, 10}, {&c.frmat, 2},       {&c.Lieustock, 5},    {&c.DureeMaxPret, 2},  {&c.Observation, 50},
      {&c.Vitesse, 12},    {&c.support, 1},     {&c.Section, 1},      {&c.Inventaire, 8},
  };
  for (const auto& [champ, largeur] : champs) remplir(*champ, largeur);
  for (std::size_t i = 0; i < 5; ++i) {
    remplir(c.auteurs[i], 50);
    remplir(c.roles[i], 1);
  }
  // The first subject field is 70 wide and the other three are 30.
  for (std::size_t i = 0; i < 4; ++i) remplir(c.matieres[i], i == 0 ? 70 : 30);
  // Dewey is set apart with digits only because a dot does not survive the round trip, so this
  // field comes back exactly.
  c.Dewey = "123456789";

  const ChampsEchange r = DecoderFicheEchange(CoderFicheEchange(c), kMaintenant);
  const std::vector<std::pair<const QString*, const QString*>> lus = {
      {&r.codbarre, &c.codbarre},     {&r.ISBN, &c.ISBN},           {&r.titre, &c.titre},
      {&r.ExtTitre, &c.ExtTitre},     {&r.Ext2_Titre, &c.Ext2_Titre}, {&r.Stitre1, &c.Stitre1},
      {&r.Stitre2, &c.Stitre2},       {&r.Mention, &c.Mention},     {&r.Mention_2, &c.Mention_2},
      {&r.annee, &c.annee},           {&r.Ext_annee, &c.Ext_annee}, {&r.lieu, &c.lieu},
      {&r.editeur, &c.editeur},       {&r.Lieu2, &c.Lieu2},         {&r.Editeur2, &c.Editeur2},
      {&r.Cote, &c.Cote},             {&r.Ext_Cote2, &c.Ext_Cote2}, {&r.CoteNo3, &c.CoteNo3},
      {&r.numcollec, &c.numcollec},   {&r.Collection, &c.Collection}, {&r.Dewey, &c.Dewey},
      {&r.codegenre, &c.codegenre},   {&r.illustrat, &c.illustrat}, {&r.Notes, &c.Notes},
      {&r.PrixLivre, &c.PrixLivre},   {&r.NBREPAGES, &c.NBREPAGES}, {&r.Ext_Nbpage, &c.Ext_Nbpage},
      {&r.frmat, &c.frmat},           {&r.Lieustock, &c.Lieustock}, {&r.DureeMaxPret, &c.DureeMaxPret},
      {&r.Observation, &c.Observation}, {&r.Vitesse, &c.Vitesse},   {&r.support, &c.support},
      {&r.Section, &c.Section},       {&r.Inventaire, &c.Inventaire},
  };
  for (const auto& [lu, ecrit] : lus) EXPECT_EQ(*lu, *ecrit);
  EXPECT_EQ(r.auteurs, c.auteurs);
  EXPECT_EQ(r.roles, c.roles);
  EXPECT_EQ(r.matieres, c.matieres);
}

TEST(FicheEchange, AcquisitionDates) {
  struct Cas {
    QByteArray octets;
    QDateTime attendu;
  } cas[] = {
      {"   ", kMaintenant},
      {QByteArray("\0\0\0", 3), kMaintenant},
      {QByteArray("\x05\x03\x61", 3), QDateTime(QDate(1997, 3, 5), QTime(0, 0))},
      {QByteArray("\x01\x01\x00", 3), QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
      {QByteArray("\x01\x01\x1A", 3), QDateTime(QDate(2026, 1, 1), QTime(0, 0))},
      {QByteArray("\x01\x01\x1B", 3), QDateTime(QDate(1927, 1, 1), QTime(0, 0))},  // 27: the last hundred years
      {QByteArray("\x1F\x02\x01", 3), QDateTime()},                                 // 31 February
      {QByteArray("\x00\x05\x01", 3), QDateTime()},                                 // day 0
      {QByteArray("\x05\x03\xC8", 3), QDateTime()},                                 // year code 200
  };
  // Blank or NUL bytes give the current time. Year codes up to 26 map to 2000 onward, and 27 maps
  // to 1927, the hundred years ending at the current 2026. An impossible day or a year code of 200
  // gives an invalid date.
  for (const Cas& c : cas) {
    // A blank record in which only the three date bytes at 1053 are replaced.
    QByteArray f(1170, ' ');
    f.replace(1053, 3, c.octets);
    EXPECT_EQ(DecoderFicheEchange(f, kMaintenant).DateAcquis, c.attendu) << c.octets.toHex().toStdString();
  }
}

TEST(FicheEchange, AShortOrEmptyBufferNeverReadsPastIt) {
  const ChampsEchange r = DecoderFicheEchange(QByteArray("ABC"), kMaintenant);
  // Three bytes only: the bar code takes them and is padded with blanks to its 13-byte width.
  EXPECT_EQ(r.codbarre, "ABC          ");
  EXPECT_TRUE(TitreVide(QByteArray()));
}

// A file of `n` records, record `blanc` (if any) with a blank title, each followed by `fin`.
QByteArray fichier(int n, const QByteArray& fin, int blanc = -1) {
  QByteArray f;
  for (int i = 0; i < n; ++i) {
    ChampsEchange c = exemple();
    // A blank record clears the first two title parts; the example leaves the third empty.
    c.titre = i == blanc ? QString() : QStringLiteral("Titre %1").arg(i);
    if (i == blanc) c.ExtTitre.clear();
    // The separator `fin` follows every record, including the last.
    f += CoderFicheEchange(c) + fin;
  }
  return f;
}

struct Lecture {
  BilanEchange bilan;
  std::vector<std::int64_t> octets;
};

Lecture lire(const QByteArray& f, bool cr, bool lf) {
  Lecture l;
  // The read callback returns the requested slice; its third argument and error text go unused.
  // The record callback checks that each record is whole and keeps its 1-based byte position.
  // Returning true lets the walk go on.
  l.bilan = LireFichierEchange(
      f.size(), cr, lf,
      [&f](std::int64_t pos, std::int64_t n, std::int64_t, QByteArray& out, QString&) {
        out = f.mid(qsizetype(pos), qsizetype(n));
        return true;
      },
      [&l](std::int64_t, std::int64_t octet, const QByteArray& fiche) {
        EXPECT_EQ(fiche.size(), 1170);
        l.octets.push_back(octet);
        return true;
      });
  return l;
}

// A record whose title holds nothing but tabs, line ends and other controls.
QByteArray titreDeControles() {
  QByteArray f = fichier(1, "");
  // Overwrites the 180 title bytes at offset 26 with control bytes followed by blanks.
  f.replace(26, 180, "\t\r\n\x01\xA0\x7F" + QByteArray(174, ' '));
  return f;
}

// The byte positions of n slots of length L.
std::vector<std::int64_t> positions(int n, int L) {
  std::vector<std::int64_t> r;
  // Positions are 1-based: slot i starts at 1 + L·i. With L = 1171 (a record plus CR), the third
  // slot starts at 2343.
  for (int i = 0; i < n; ++i) r.push_back(1 + std::int64_t(L) * i);
  return r;
}

TEST(FichierEchange, RecordSlots) {
  // A slot is 1170 bytes plus the ticked line end. With CR LF a slot is 1172, giving positions 1,
  // 1173, 2345. 2500 bytes without line ends hold two records (2340) and leave 160 (PartieFinale).
  // Line ends that are not ticked, or ticked ones that are missing, stop the walk before any
  // record, yet a lone record without its line end is read. A byte-order mark moves the first
  // record to byte 4. A blank record 0 is skipped; a later blank title stops the walk.
  struct Cas {
    const char* nom;
    QByteArray fichier;
    bool cr, lf;
    std::vector<std::int64_t> octets;
    ArretEchange arret;
  } cas[] = {
      {"CR LF, 3 records, 3,516 bytes", fichier(3, "\r\n"), true, true, {1, 1173, 2345}, ArretEchange::Fin},
      {"no line ends", fichier(2, ""), false, false, {1, 1171}, ArretEchange::Fin},
      {"LF only", fichier(2, "\n"), false, true, {1, 1172}, ArretEchange::Fin},
      {"last record without its line end", fichier(3, "\r\n").chopped(2), true, true, {1, 1173, 2345},
       ArretEchange::Fin},
      {"2,500 bytes: 160 trailing bytes", fichier(3, "").left(2500), false, false, {1, 1171},
       ArretEchange::PartieFinale},
      // Line ends other than the ticked ones would slide every record: nothing is read.
      {"line ends in the file, none ticked", fichier(2, "\r\n"), false, false, {}, ArretEchange::FinsDeLigne},
      {"CR in the file, none ticked", fichier(40, "\r"), false, false, {}, ArretEchange::FinsDeLigne},
      {"CR in the file, CR LF ticked", fichier(2, "\r"), true, true, {}, ArretEchange::FinsDeLigne},
      {"ticked line ends missing", fichier(3, ""), true, true, {}, ArretEchange::FinsDeLigne},
      {"one record, ticked line end absent", fichier(1, ""), false, true, {1}, ArretEchange::Fin},
      {"a later record without them", fichier(1, "\r\n") + fichier(2, ""), true, true, {1},
       ArretEchange::FinDeLigneManquante},
      {"CR only", fichier(40, "\r"), true, false, positions(40, 1171), ArretEchange::Fin},
      // A byte-order mark before the first record: the records follow it.
      {"byte-order mark", "\xEF\xBB\xBF" + fichier(2, ""), false, false, {4, 1174}, ArretEchange::Fin},
      {"byte-order mark, CR LF", "\xEF\xBB\xBF" + fichier(2, "\r\n"), true, true, {4, 1176}, ArretEchange::Fin},
      {"record 0 blank: skipped", fichier(3, "", 0), false, false, {1171, 2341}, ArretEchange::Fin},
      {"later blank title stops", fichier(4, "", 2), false, false, {1, 1171}, ArretEchange::TitreVide},
      {"a title of tabs and controls is blank", fichier(2, "") + titreDeControles() + fichier(1, ""), false, false,
       {1, 1171}, ArretEchange::TitreVide},
      {"empty file", QByteArray(), false, false, {}, ArretEchange::Fin},
  };
  for (const Cas& c : cas) {
    const Lecture l = lire(c.fichier, c.cr, c.lf);
    EXPECT_EQ(l.octets, c.octets) << c.nom;
    EXPECT_EQ(l.bilan.arret, c.arret) << c.nom;
  }
  // What follows the first record is said, for the message.
  for (const auto& [fin, cr, lf] : {std::tuple{"\r\n", true, true}, {"\r", true, false}, {"\n", false, true}}) {
    // !cr flips the CR tick so it never matches what the file holds, and LF is never ticked.
    const Lecture l = lire(fichier(2, fin), !cr, false);
    EXPECT_EQ(l.bilan.arret, ArretEchange::FinsDeLigne) << fin;
    EXPECT_EQ(l.bilan.crLu, cr) << fin;
    EXPECT_EQ(l.bilan.lfLu, lf) << fin;
  }
  const Lecture partie = lire(fichier(3, "").left(2500), false, false);
  // The trailing part starts after two records, at byte 2341, and is 2500 − 2340 = 160 bytes long.
  EXPECT_EQ(partie.bilan.octet, 2341);
  EXPECT_EQ(partie.bilan.octetsRestants, 160);
  const Lecture titre = lire(fichier(4, "", 2), false, false);
  // The blank record is counted from 0; it starts at 1 + 2 × 1170 = 2341.
  EXPECT_EQ(titre.bilan.enregistrement, 2);
  EXPECT_EQ(titre.bilan.octet, 2341);
}

}  // namespace
