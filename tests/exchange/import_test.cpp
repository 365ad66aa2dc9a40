/*
 * Tests the exchange-format and UNIMARC imports against a test database, and the Import screen
 * that drives them. Each test builds fixed-length records with CoderFicheEchange from the sample
 * document `livre`, writes them to a data file, runs an import, then checks the rows, counters,
 * result lines and dialogs. ImportTest adds helpers that write the file, read one value back and
 * take a text snapshot of every table an import writes. ImportScreenTest shows the screen and
 * counts each return to the management menu through a shell target. Tests set global state (the
 * record hook, the chosen file name, the language, EtatImport), so TearDown resets the hook and
 * the file name.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/database.h"
#include "core/settings.h"
#include "core/text.h"
#include "exchange/fiche_echange.h"
#include "exchange/import.h"
#include "exchange/import_run.h"
#include "clean_text.h"
#include "fixture.h"
#include "iso2709.h"
#include "platform/runtime_error.h"
#include "platform/ui/screens.h"
#include "shell/state.h"
#include "shell/targets.h"

using namespace exchange;
using platform::ui::Screens;

namespace {

// A document with every heading filled: two authors with roles, a main and a second publisher, a
// collection and its number, a Dewey number, a class code, two subjects, a shelf location, a
// remark and an acquisition date. `support` is the only thing the tests vary; the first test
// checks a "D" document as a recording.
ChampsEchange livre(const QString& titre, const QString& support = "L") {
  ChampsEchange c;
  c.codbarre = "123";
  c.titre = titre;
  c.Stitre1 = "Sous-titre";
  c.auteurs = {"Camus, Albert", "Durand, Marie", "", "", ""};
  // Unused role slots hold a single blank, while unused author slots are empty strings.
  c.roles = {"A", "T", " ", " ", " "};
  c.editeur = "Galax";
  c.Editeur2 = "Poche Plus";
  c.Collection = "Folio";
  c.numcollec = "12";
  c.Dewey = "843.914";
  c.codegenre = "1";
  c.matieres = {"Roman", "Algérie", "", ""};
  c.Lieustock = "RAY1";
  c.Observation = "propre remarque";
  c.DateAcquis = QDateTime(QDate(1997, 3, 5), QTime(0, 0));
  c.support = support;
  // Left blank on purpose: the first test expects the imported Section to be "A", so a blank
  // section becomes "A".
  c.Section = "";
  c.Inventaire = "12345678";
  return c;
}

class ImportTest : public testsupport::DbTest {
 protected:
  // The hook and the file name are globals, so clearing them keeps one test's throwing hook or
  // chosen file from reaching the next.
  void TearDown() override {
    CrochetEnregistrementImport = nullptr;
    NomFichierImport.clear();
    testsupport::DbTest::TearDown();
  }
  // Each record is followed by `fin`, the line-end bytes the import is told to expect. The file is
  // always Lexorium.dat and is overwritten. `f` closes when the function returns, so the bytes are
  // on disk before the caller imports the path.
  QString ecrire(const QList<ChampsEchange>& fiches, const QByteArray& fin = {}) {
    QByteArray octets;
    for (const ChampsEchange& c : fiches) octets += CoderFicheEchange(c) + fin;
    const QString chemin = dataPath("Lexorium.dat");
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    return chemin;
  }
  // Both helpers run a one-value query with bound parameters; `compte` reads the value as a count,
  // `valeur` as text.
  int compte(const QString& sql, const QVariantList& p = {}) { return core::db().scalar(sql, p).toInt(); }
  QString valeur(const QString& sql, const QVariantList& p = {}) { return core::db().scalar(sql, p).toString(); }
  // Every row of the tables an import writes, to compare a database before and after.
  QString instantane() {
    // Every field of every row is joined with '|' and every row ends with a newline, table after
    // table. Two snapshots are equal only if each table returned the same rows with the same
    // values in the same order.
    QString s;
    for (const char* t : {"Livre", "cllti", "Auteur", "cllau", "Editeur", "clled", "Collection", "cllco", "Matière",
                          "cllma", "Genre", "cllcg", "classif", "cllrf", "classifd", "cldrf", "Localisation", "cllst",
                          "cllor", "Paramètres"}) {
      // The name is quoted as an identifier and decoded from UTF-8 because some table names, such
      // as Matière and Paramètres, are not plain ASCII.
      core::Recordset r = core::db().query(QStringLiteral("SELECT * FROM \"%1\"").arg(QString::fromUtf8(t)));
      for (int i = 0; i < r.count(); ++i) {
        r.moveTo(i);
        for (int c = 0; c < r.fieldCount(); ++c) s += r.field(c).toString() + '|';
        s += '\n';
      }
    }
    return s;
  }
};

TEST_F(ImportTest, CreatesEachDocumentAndFilesItUnderEveryHeading) {
  OptionsImport o;
  // Another owner, "B", with a remark padded by blanks; the checks below show the remark trimmed
  // and replacing the record's own remark.
  o.autreProprietaire = true;
  o.don = "B";
  o.observation = "  Don 2026 ";
  const ResultatImport r =
      ImporterFichierEchange(ecrire({livre("L'Etranger"), livre("La Peste", "D")}, "\r\n"), true, true, o);
  EXPECT_FALSE(r.annule);
  EXPECT_TRUE(r.lignes.isEmpty()) << r.lignes.join('\n').toStdString();
  // After a run, EtatImport holds the number of documents imported, and PremierNoImporte the
  // number of the first one.
  EXPECT_EQ(EtatImport, 2);
  EXPECT_EQ(PremierNoImporte, "1");
  EXPECT_EQ(core::CompteurLivres, 2);

  core::Recordset l = core::db().query("SELECT * FROM Livre WHERE No_int_livre = 1");
  ASSERT_EQ(l.count(), 1);
  l.moveFirst();
  EXPECT_EQ(l.str("titre").trimmed(), "L'Etranger");
  // The stored Dewey number loses its dot: "843.914" becomes "843914".
  EXPECT_EQ(l.str("Dewey").trimmed(), "843914");
  EXPECT_EQ(l.str("codegenre"), "1  ") << "the class code keeps its digit";
  EXPECT_EQ(l.str("Don"), "B");
  EXPECT_EQ(l.str("Observation").trimmed(), "Don 2026") << "the general remark replaces the record's";
  EXPECT_EQ(l.str("dispo"), "1");
  EXPECT_EQ(l.str("Section"), "A");
  EXPECT_EQ(l.str("Fonds"), "A");
  EXPECT_EQ(l.str("Inventaire"), "12345678");
  EXPECT_EQ(l.str("Matière1").trimmed(), "Roman");
  EXPECT_EQ(l.date("DateAcquis"), QDate(1997, 3, 5));
  EXPECT_EQ(valeur("SELECT Fonds FROM Livre WHERE No_int_livre = 2"), "D");

  // Two documents, each filed under its title and its sub-title, give four cllti rows.
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllti"), 4) << "title and sub-title of each";
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Auteur"), 2);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllau"), 4);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM clled"), 4);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllco WHERE Num_collec = '12        '"), 2);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllma"), 4);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllcg WHERE codegenre = '1  '"), 2);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllrf"), 1) << "the book under the book Dewey table";
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cldrf"), 1) << "the recording under the audiovisual one";
  // classif holds one row for the two documents, with the Dewey number padded to nine characters.
  EXPECT_EQ(valeur("SELECT Dewey FROM classif"), "843914   ");
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllst"), 2);
  // Only document 1, the book, gets an owner row; document 2, support "D", gets the owner in Livre
  // but no cllor row.
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllor WHERE origine = 'B' AND no_livre = 1"), 1);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllor"), 1) << "a recording gets its owner but no owner entry";
  // The word index of the titles, made at the end of the run, finds them; its triggers are back.
  EXPECT_NO_THROW(core::db().exec("INSERT INTO cllti_mots(cllti_mots, rank) VALUES ('integrity-check', 1)"));
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllti_mots WHERE cllti_mots MATCH 'PESTE'"), 1);
  // Three triggers on cllti must exist again after the run.
  EXPECT_EQ(compte("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'cllti'"), 3);
}

// Another system pads its records with NULs where this one writes blanks, and a stray
// control character sits in a title: the document reads as the blank-padded record does, and
// no heading is made of NULs or blanks. A record of NULs only has a blank title.
TEST_F(ImportTest, NulPaddingReadsAsBlanksAndControlsGo) {
  // "\x1A" is a control character that the import must drop from the title.
  ChampsEchange c = livre("La Peste\x1A");
  c.Lieu2 = QString(3, QChar(0));
  QByteArray nuls = CoderFicheEchange(c);
  // An encoded record has exactly kLongueurFiche bytes, whatever the field contents.
  ASSERT_EQ(nuls.size(), kLongueurFiche);
  ChampsEchange propre = c;
  propre.titre = "La Peste";
  propre.Lieu2.clear();
  const QByteArray blancs = CoderFicheEchange(propre);
  // Every blank becomes a NUL, including the blanks between words, so the decoder must read a NUL
  // as a blank anywhere in a field, not only as trailing padding.
  nuls.replace(' ', '\0');

  const ChampsEchange lu = DecoderFicheEchange(nuls, {});
  const ChampsEchange attendu = DecoderFicheEchange(blancs, {});
  EXPECT_EQ(core::RTrim(lu.titre), core::RTrim(attendu.titre)) << "the control character goes";
  EXPECT_EQ(lu.auteurs, attendu.auteurs);
  EXPECT_EQ(lu.roles, attendu.roles);
  EXPECT_EQ(lu.editeur, attendu.editeur);
  EXPECT_EQ(lu.Lieu2, QString(30, ' '));
  EXPECT_EQ(lu.Collection, attendu.Collection);
  EXPECT_EQ(lu.matieres, attendu.matieres);
  EXPECT_EQ(lu.Section, "A") << "a NUL section is a blank one";

  const QString chemin = dataPath("Lexorium.dat");
  {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The second record is all NULs, so it decodes with a blank title and stops the run. The byte
    // positions in the messages fit 1-based bytes and 1170-byte records: record 2 starts at byte
    // 1171.
    f.write(nuls + QByteArray(kLongueurFiche, '\0'));
  }
  const ResultatImport r = ImporterFichierEchange(chemin, false, false, {});
  EXPECT_FALSE(r.annule);
  EXPECT_EQ(r.lignes, QStringList{"Import stopped at record 2 (byte 1171): its title is blank."});
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre"), 1);
  EXPECT_EQ(valeur("SELECT rtrim(titre) FROM Livre"), "La Peste");
  // TextesSales is expected to report nothing for these tables once the run is done.
  EXPECT_EQ(testtexte::TextesSales({"Livre", "cllti", "Auteur", "cllau", "Editeur", "clled", "Collection", "Matière",
                                    "Localisation", "classif", "Genre"}),
            QStringList{});
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Auteur"), 2);
  // Editeur gets the main publisher and the second one, and no heading made of blanks or NULs.
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Editeur"), 2) << "Galax and Poche Plus";
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Matière"), 2);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Collection"), 1);
  for (const char* sql : {"SELECT COUNT(*) FROM Auteur WHERE trim(auteur) = ''",
                          "SELECT COUNT(*) FROM Editeur WHERE trim(editeur) = ''",
                          "SELECT COUNT(*) FROM Matière WHERE trim(vedette) = ''",
                          "SELECT COUNT(*) FROM Collection WHERE trim(Collection) = ''"})
    EXPECT_EQ(compte(sql), 0) << sql;
}

// The end message is built from EtatImport and PremierNoImporte. Langue "1" gives the French text
// and "3" the English one.
TEST_F(ImportTest, EndMessageInBothEditions) {
  EtatImport = 12;
  PremierNoImporte = "341";
  core::Langue = "1";
  EXPECT_EQ(MessageFinImport(), QString::fromUtf8(" 12 documents importés avec succès à partir du numéro 341"));
  core::Langue = "3";
  EXPECT_EQ(MessageFinImport(), " 12 import documents successful from inside number 341");
  EtatImport = 0;
  PremierNoImporte.clear();
  // With a count of zero and no first number, the message is still produced, ending where the
  // number would be.
  EXPECT_EQ(MessageFinImport(), " 0 import documents successful from inside number ");
}

TEST_F(ImportTest, TheFilesOwnStopsKeepWhatWasImportedAndSayWhere) {
  ChampsEchange vide = livre("");
  // The title's extension is cleared too, so nothing of the title is left in this record.
  vide.ExtTitre.clear();
  const QByteArray un = CoderFicheEchange(livre("Un")), deux = CoderFicheEchange(livre("Deux"));
  struct Cas {
    const char* nom;
    QByteArray octets;
    bool cr, lf;
    int documents;
    const char* langue;
    QString ligne;
  } cas[] = {
      {"blank title", un + deux + CoderFicheEchange(vide) + un, false, false, 2, "3",
       "Import stopped at record 3 (byte 2341): its title is blank."},
      {"blank title, French", un + CoderFicheEchange(vide) + un, false, false, 1, "1",
       QString::fromUtf8("Importation arrêtée à l'enregistrement n° 2 (octet 1171) : son titre est vide.")},
      {"trailing part", un + deux + QByteArray(160, 'x'), false, false, 2, "3",
       "The last 160 bytes of the file (from byte 2341) are no whole record: they were not read."},
      {"line end missing", un + "\r\n" + deux + un, true, true, 1, "3",
       "Import stopped at record 2 (byte 1173): it does not end with the ticked line ends (CR, LF)."},
      {"blank record 0 only skipped", CoderFicheEchange(vide) + un, false, false, 1, "3", {}},
  };
  for (const Cas& c : cas) {
    // Only Livre is emptied between cases, so the counts of documents stay per case; headings from
    // earlier cases remain in their tables.
    core::db().exec("DELETE FROM Livre");
    core::Langue = c.langue;
    QFile f(dataPath("Lexorium.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.octets);
    f.close();
    const ResultatImport r = ImporterFichierEchange(dataPath("Lexorium.dat"), c.cr, c.lf, {});
    EXPECT_FALSE(r.annule) << c.nom;
    EXPECT_EQ(EtatImport, c.documents) << c.nom;
    EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre"), c.documents) << c.nom;
    EXPECT_EQ(r.lignes.join('\n'), c.ligne) << c.nom;
  }
}

// Records that end in CR read with no box ticked would slide a byte a record and file
// garbage: the line ends after the first record are checked before anything is written,
// and the message names the boxes to tick.
TEST_F(ImportTest, LineEndsOtherThanTheTickedOnesStopTheRunBeforeAnything) {
  // Forty records, each ending in a lone CR, so that reading them with the wrong boxes ticked
  // would drift by a byte per record.
  QList<ChampsEchange> quarante;
  for (int i = 0; i < 40; ++i) quarante << livre(QStringLiteral("Titre %1").arg(i));
  const QString chemin = ecrire(quarante, "\r");
  // The snapshot is taken before any run, so each refused run can be compared with it.
  const QString avant = instantane();
  struct Cas {
    bool cr, lf;
    const char* langue;
    QString ligne;
  } cas[] = {
      {false, false, "3",
       "Import stopped: the file's records end with CR. Tick \"CR\" only, then run the import again. No document "
       "was imported."},
      {true, true, "1",
       QString::fromUtf8("Importation arrêtée : les enregistrements du fichier se terminent par CR. Cochez « CR » "
                         "seulement, puis relancez l'importation. Aucun document n'a été importé.")},
  };
  for (const Cas& c : cas) {
    core::Langue = c.langue;
    const ResultatImport r = ImporterFichierEchange(chemin, c.cr, c.lf, {});
    EXPECT_TRUE(r.annule);
    EXPECT_EQ(r.lignes, QStringList{c.ligne});
    // A run refused for its line ends leaves EtatImport at 0, writes no row and makes no heading.
    EXPECT_EQ(EtatImport, 0);
    EXPECT_EQ(instantane(), avant) << "nothing written, no heading made";
  }
  // Files of only two records are enough here: the line end after the first record already decides
  // the message.
  const struct {
    QByteArray fin;
    bool lf;
    QString ligne;
  } autres[] = {
      {"\r\n", false, "Import stopped: the file's records end with CR LF. Tick \"CR\" and \"LF\", then run the import "
                "again. No document was imported."},
      {"", true, "Import stopped: the file's records end with neither CR nor LF. Tick neither \"CR\" nor \"LF\", then run "
           "the import again. No document was imported."},
  };
  core::Langue = "3";
  for (const auto& a : autres) {
    const ResultatImport r = ImporterFichierEchange(ecrire({livre("Un"), livre("Deux")}, a.fin), false, a.lf, {});
    EXPECT_EQ(r.lignes, QStringList{a.ligne});
  }

  // With CR alone ticked, the same forty records all import. Document 40 holds "Titre 39" because
  // document numbers start at 1 while the titles start at 0.
  const ResultatImport r = ImporterFichierEchange(ecrire(quarante, "\r"), true, false, {});
  EXPECT_FALSE(r.annule);
  EXPECT_TRUE(r.lignes.isEmpty()) << r.lignes.join('\n').toStdString();
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre"), 40);
  EXPECT_EQ(valeur("SELECT rtrim(titre) FROM Livre WHERE No_int_livre = 40"), "Titre 39");
  // The forty documents share the same two authors and two publishers, so each heading is made
  // once.
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Auteur"), 2);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Editeur"), 2);
}

// A file saved by a text editor may begin with a UTF-8 byte-order mark: the records follow it,
// every field in its place.
TEST_F(ImportTest, AByteOrderMarkBeforeTheFirstRecordIsReadPast) {
  const QString chemin = dataPath("Lexorium.dat");
  {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // EF BB BF is the UTF-8 byte-order mark. It is written before the first record only.
    f.write("\xEF\xBB\xBF" + CoderFicheEchange(livre("Un")) + "\r\n" + CoderFicheEchange(livre("Deux")) + "\r\n");
  }
  const ResultatImport r = ImporterFichierEchange(chemin, true, true, {});
  EXPECT_TRUE(r.lignes.isEmpty()) << r.lignes.join('\n').toStdString();
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre"), 2);
  // The first field, the barcode, reads "123", so the mark shifts no field of the first record.
  EXPECT_EQ(valeur("SELECT codbarre FROM Livre WHERE No_int_livre = 1").trimmed(), "123");
  EXPECT_EQ(valeur("SELECT rtrim(titre) FROM Livre WHERE No_int_livre = 2"), "Deux");
  EXPECT_EQ(valeur("SELECT rtrim(Auteur1) FROM Livre WHERE No_int_livre = 2"), "Camus, Albert");
  EXPECT_EQ(valeur("SELECT Inventaire FROM Livre WHERE No_int_livre = 2"), "12345678");
  EXPECT_EQ(core::db().scalar("SELECT DateAcquis FROM Livre WHERE No_int_livre = 2").toDateTime().date(),
            QDate(1997, 3, 5));
}

// A tab, a line end or a no-break space inside a field is a blank between two words, through
// both imports, which share their cleaning.
TEST_F(ImportTest, TabsAndLineEndsInsideAFieldAreBlanks) {
  // A tab inside the title, a tab and a no-break space in the subjects, a CR LF inside the
  // collection, and tabs around the publisher.
  ChampsEchange c = livre(QStringLiteral("Le petit\tprince"));
  c.matieres = {QStringLiteral("Histoire\tde France"), QStringLiteral("Guerre\u00A0mondiale"), "", ""};
  c.Collection = QStringLiteral("Folio\r\nJunior");
  c.editeur = QStringLiteral("\tGalax\t");
  ASSERT_FALSE(ImporterFichierEchange(ecrire({c}), false, false, {}).annule);

  // The same dirty values in a UNIMARC record: 200 holds the title, 210 $c the publisher, 225 the
  // series and 606 a subject. Importing it into the same database gives document 2.
  const QByteArray unimarc = testiso::notice({{"200", "1 " + testiso::sf('a', "Le petit\tprince")},
                                              {"210", "  " + testiso::sf('c', "\tGalax\r\n")},
                                              {"225", "2 " + testiso::sf('a', "Folio\r\nJunior")},
                                              {"606", "  " + testiso::sf('a', "Histoire\tde France")}});
  const QString mrc = dataPath("notices.mrc");
  {
    QFile f(mrc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(unimarc);
  }
  ASSERT_FALSE(ImporterFichierUnimarc(mrc, {}).annule);
  ASSERT_EQ(compte("SELECT COUNT(*) FROM Livre"), 2);
  for (int no : {1, 2}) {
    SCOPED_TRACE(no);
    EXPECT_EQ(valeur("SELECT rtrim(titre) FROM Livre WHERE No_int_livre = ?", {no}), "Le petit prince");
    // The CR LF inside the collection becomes a single blank, not two.
    EXPECT_EQ(valeur("SELECT rtrim(Collection) FROM Livre WHERE No_int_livre = ?", {no}), "Folio Junior");
    EXPECT_EQ(valeur(QString::fromUtf8("SELECT rtrim(Matière1) FROM Livre WHERE No_int_livre = ?"), {no}),
              "Histoire de France");
    EXPECT_EQ(valeur("SELECT rtrim(editeur) FROM Livre WHERE No_int_livre = ?", {no}), "Galax");
  }
  EXPECT_EQ(valeur(QString::fromUtf8("SELECT rtrim(matière2) FROM Livre WHERE No_int_livre = 1")), "Guerre mondiale");
  // One heading each, shared by the two documents.
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Collection"), 1);
  // Both imports clean the texts the same way, so the two documents share one collection heading,
  // one subject heading and one publisher heading.
  EXPECT_EQ(valeur("SELECT rtrim(Collection) FROM Collection"), "Folio Junior");
  EXPECT_EQ(compte(QString::fromUtf8("SELECT COUNT(*) FROM Matière WHERE rtrim(vedette) = 'Histoire de France'")), 1);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Editeur WHERE rtrim(editeur) = 'Galax'"), 1);
  // The title heading is in upper case without the leading "Le", and each document has its own
  // row.
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllti WHERE rtrim(titre) = 'PETIT PRINCE'"), 2)
      << "filed under its words, apart";
  EXPECT_EQ(testtexte::TextesSales({"Livre", "cllti", "Collection", "Matière", "Editeur"}), QStringList{});
}

TEST_F(ImportTest, ARefusedRecordTakesTheWholeRunBackAndIsNamed) {
  ecrire({livre("Un")});
  // The first run commits one document. The snapshot and counters taken after it are what the
  // failing run must leave as they are.
  ImporterFichierEchange(dataPath("Lexorium.dat"), false, false, {});  // a first run stays
  const QString avant = instantane();
  const long long livres = core::CompteurLivres, genres = core::CompteurGenres;

  // The hook runs for each record. Its index counts from 0, so i == 2 hits the third record,
  // "Quatre", which the messages name record 3 at byte 2341.
  CrochetEnregistrementImport = [](long long i, long long) {
    if (i == 2) throw platform::RuntimeError(platform::err::DuplicateKey, "Duplicate value", "Livre");
  };
  // An Ok answer is queued for the message box the error routine shows.
  dialogs.answer(platform::ui::Answer::Ok);  // the error routine's message
  const ResultatImport r =
      ImporterFichierEchange(ecrire({livre("Deux"), livre("Trois", "V"), livre("Quatre")}), false, false, {});
  EXPECT_TRUE(r.annule);
  // The two records written before the refused one are taken back as well; the run leaves no row
  // at all.
  EXPECT_EQ(instantane(), avant) << "nothing of the run stays";
  EXPECT_EQ(compte("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'cllti'"), 3);
  // The book and genre counters go back to their values from before the run.
  EXPECT_EQ(core::CompteurLivres, livres);
  EXPECT_EQ(core::CompteurGenres, genres);
  EXPECT_EQ(EtatImport, 0);
  ASSERT_FALSE(dialogs.log.isEmpty());
  EXPECT_TRUE(dialogs.log.back().text.contains("record 3, byte 2341")) << dialogs.log.back().text.toStdString();
  ASSERT_EQ(r.lignes.size(), 1);
  EXPECT_TRUE(r.lignes[0].startsWith("Record 3 (byte 2341) was refused")) << r.lignes[0].toStdString();

  // Running the same file again is clean.
  CrochetEnregistrementImport = nullptr;
  // With the hook cleared, the rerun imports all three records. The highest document number is 4,
  // so the taken-back run used up no numbers.
  ImporterFichierEchange(dataPath("Lexorium.dat"), false, false, {});
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre"), 4);
  EXPECT_EQ(compte("SELECT MAX(No_int_livre) FROM Livre"), 4);
}

class ImportScreenTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    // The management target is replaced by a counter, so each test can check how many times the
    // run handed back to the menu.
    shell::DefinirCible(shell::Cible::Gestion, [this] { ++menus; });
  }
  void TearDown() override {
    shell::DefinirCible(shell::Cible::Gestion, {});
    ImportTest::TearDown();
  }
  // Shows the Import screen and returns it, loading it first if it is not already loaded.
  Import* ecran() { return Screens::show<Import>(); }
  int menus = 0;  // the management menu shown again
};

TEST_F(ImportScreenTest, RefusedInputsChangeNothing) {
  const QString fichier = ecrire({livre("Un")});
  struct Cas {
    const char* nom;
    QString fichier;
    bool autre;
    QString don, observation, message;
  } cas[] = {
      {"no file", "", false, "", "", "Choose the file to import first."},
      {"unreadable file", dataPath("absent.dat"), false, "", "",
       "The file " + dataPath("absent.dat") + " cannot be read."},
      {"a directory", dir.path(), false, "", "", "The file " + dir.path() + " cannot be read."},
      {"owner too long", fichier, true, "BDP", "", "The owner must be 1 character long at most."},
      {"remark too long", fichier, false, "", QString(51, 'x'), "The general remark must be 50 characters long at most."},
  };
  for (const Cas& c : cas) {
    Import* e = ecran();
    NomFichierImport = c.fichier;
    (c.autre ? e->Propriete_autre : e->Propriete_Bib)->setChecked(true);
    e->Don->setText(c.don);
    e->Observation->setText(c.observation);
    // An Ok answer is queued for the information box that the refusal shows.
    dialogs.answer(platform::ui::Answer::Ok);
    e->OK_Click();
    ASSERT_FALSE(dialogs.log.isEmpty());
    EXPECT_EQ(dialogs.log.back().text, c.message) << c.nom;
    EXPECT_EQ(dialogs.log.back().icon, platform::ui::Icon::Information) << c.nom;
    // After a refusal the screen stays loaded and nothing is imported.
    EXPECT_TRUE(Screens::isLoaded<Import>()) << c.nom;
    EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre"), 0) << c.nom;
  }
  // An owner of one character with "You" chosen is not looked at.
  Import* e = ecran();
  // With the library chosen as owner, the three-character owner is ignored rather than refused,
  // and the document is stored with a blank Don.
  e->Propriete_Bib->setChecked(true);
  e->Don->setText("BDP");
  e->Observation->clear();
  NomFichierImport = fichier;
  dialogs.answer(platform::ui::Answer::Ok);
  e->OK_Click();
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre"), 1);
  EXPECT_EQ(valeur("SELECT Don FROM Livre").trimmed(), "");
}

// A run the file's line ends refused imported nothing: its end message says why, and no count
// of documents "imported" before it.
TEST_F(ImportScreenTest, ARunRefusedForItsLineEndsSaysOnlyWhy) {
  // The records end with CR LF, but neither box is ticked on the screen, so the run is refused.
  const QString fichier = ecrire({livre("Un"), livre("Deux")}, "\r\n");
  const struct {
    const char* langue;
    QString message;
  } cas[] = {
      {"3", "Import stopped: the file's records end with CR LF. Tick \"CR\" and \"LF\", then run the import again. "
            "No document was imported."},
      {"1", QString::fromUtf8("Importation arrêtée : les enregistrements du fichier se terminent par CR LF. Cochez "
                              "« CR » et « LF », puis relancez l'importation. Aucun document n'a été importé.")},
  };
  for (const auto& c : cas) {
    core::Langue = c.langue;
    Import* e = ecran();
    NomFichierImport = fichier;
    dialogs.answer(platform::ui::Answer::Ok);
    e->OK_Click();
    ASSERT_FALSE(dialogs.log.isEmpty());
    EXPECT_EQ(dialogs.log.back().text, c.message) << c.langue;
    EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre"), 0);
  }
  // The management menu is shown after each of the two refused runs.
  EXPECT_EQ(menus, 2);
}

// A file with nothing of the chosen format in it (empty, blanks, a text, the other format's
// file) imports nothing, and the end message says so instead of a count of 0 "imported".
TEST_F(ImportScreenTest, AFileWithNoRecordOfTheFormatSaysSo) {
  // The exchange format's name in the message is taken from NomLogiciel; the UNIMARC cases always
  // say "Unimarc".
  shell::NomLogiciel = "Lexora Pro";
  const QByteArray echange = CoderFicheEchange(livre("Un"));
  const QString anglais = "The file holds no record in the %1 format: no document was imported.";
  const QString francais = QString::fromUtf8("Le fichier ne contient aucun enregistrement au format %1 : aucun document "
                                             "n'a été importé.");
  const struct {
    const char* nom;
    QByteArray octets;
    bool unimarc;
    const char* langue;
    QString message;
  } cas[] = {
      {"empty, exchange", "", false, "3", anglais.arg("Lexora Pro")},
      {"a byte-order mark only, exchange", "\xEF\xBB\xBF", false, "3", anglais.arg("Lexora Pro")},
      {"a short text, exchange", "Bonjour, monde\r\n", false, "1", francais.arg("Lexora Pro")},
      {"empty, UNIMARC", "", true, "3", anglais.arg("Unimarc")},
      {"blanks and line ends, UNIMARC", "  \r\n\r\n ", true, "3", anglais.arg("Unimarc")},
      {"a text, UNIMARC", "Bonjour, monde\r\n", true, "1", francais.arg("Unimarc")},
      {"an exchange file, UNIMARC", echange, true, "3", anglais.arg("Unimarc")},
  };
  for (const auto& c : cas) {
    core::Langue = c.langue;
    QFile f(dataPath("vide.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.octets);
    f.close();
    Import* e = ecran();
    // The Unimarc button decides which import runs for the same file.
    e->Unimarc->setChecked(c.unimarc);
    NomFichierImport = dataPath("vide.dat");
    dialogs.answer(platform::ui::Answer::Ok);
    e->OK_Click();
    ASSERT_FALSE(dialogs.log.isEmpty());
    EXPECT_EQ(dialogs.log.back().text, c.message) << c.nom;
    EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre"), 0) << c.nom;
  }
  // Each of the seven cases ends on the management menu once.
  EXPECT_EQ(menus, 7);
  // NomLogiciel is a global and is cleared so it does not reach later tests.
  shell::NomLogiciel.clear();
}

TEST_F(ImportScreenTest, FileChoiceThenRunEndsOnTheManagementMenu) {
  core::Langue = "1";
  const QString fichier = ecrire({livre("Un"), livre("Deux")}, "\n");
  Import* e = ecran();
  // With Langue "1" the frame title is French; the screen opens with the Lexora format and the
  // library as owner.
  EXPECT_EQ(e->Frame2->title(), QString::fromUtf8("Appartient à ?"));
  EXPECT_TRUE(e->Lexora->isChecked());
  EXPECT_TRUE(e->Propriete_Bib->isChecked());

  // The queued text is the file name the file dialog returns.
  dialogs.answerText(fichier);
  e->NomFichier_Click();
  // The logged dialog text has three '|'-separated parts. On the first call the first two are
  // empty and the data-file filter is offered.
  EXPECT_EQ(dialogs.log.back().text, "|" + QString() + "|Data Files (*.dat)") << "the data filter chosen at first";
  EXPECT_EQ(e->Fichier->text(), fichier);
  dialogs.answerText(fichier);
  e->NomFichier_Click();
  // On the second call both parts hold the previous file and no filter is given.
  EXPECT_EQ(dialogs.log.back().text, fichier + "|" + fichier + "|") << "the last file, in its name box";

  // The records here end with a lone LF, so only LF is ticked.
  e->LF->setChecked(true);
  dialogs.answer(platform::ui::Answer::Ok);
  e->OK_Click();
  EXPECT_EQ(dialogs.log.back().text, QString::fromUtf8(" 2 documents importés avec succès à partir du numéro 1"));
  // A successful run shows the count message, unloads the screen and returns to the management
  // menu once.
  EXPECT_FALSE(Screens::isLoaded<Import>());
  EXPECT_EQ(menus, 1);
}

}  // namespace
