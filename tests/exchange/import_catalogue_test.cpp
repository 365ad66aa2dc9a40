// Every row an import leaves in the catalogue, in every table, checked against the rows the
// import wrote when this test was made: a change in how the import writes (numbers, filing,
// counters) must leave the same catalogue behind, row for row. The word index is checked by
// what it finds: its own tables are the engine's, and their bytes change with its version.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <algorithm>

#include "core/database.h"
#include "core/documents.h"
#include "core/indexing.h"
#include "core/members.h"
#include "core/settings.h"
#include "exchange/import_run.h"
#include "exchange_record.h"
#include "fixture.h"
#include "generator.h"
#include "iso2709_writer.h"
#include "platform/db/database.h"

using namespace exchange;

namespace {

// One fingerprint per table: its name, how many rows it holds, and a SHA-256 digest of those rows.
// Two catalogues with equal fingerprints hold the same rows in the same order.
struct Empreinte {
  QString table;
  int lignes;
  QByteArray sha256;  // hex, of the rows in row order, each value quoted as SQL quotes it
};

// After the exchange run of the first 200 generated documents, the owner "B" given.
const std::vector<Empreinte> kApresEchange = {
    {"AdherDoc", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"Auteur", 179, "1b95e17e524ad0da7e2227b48afccd0d1f37f0553313138c9a8c70ff95414069"},
    {"Autre_titre", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"Collection", 33, "13d664c21cdff07c86a399354b4ebd7eb6aa71d94fbc9ac3c1805d007c3ca70e"},
    {"Editeur", 71, "e7cba9cf19c1b55a1422c025e2078dbb3ffa2e74d7b630572511db31f29ee058"},
    {"Genre", 24, "3b3b7418dba295fabc24d2163f307e4a506493c2f8bf064f459e753045b50361"},
    {"Livre", 200, "e03e76a9b07ce44d02b4134a7566ada84ea157c01d15f5feec91bb6d7d993103"},
    {"Localisation", 14, "1103dd479c626848e280d93fc66f7c6b919a8d6d3707a18f6c12505dad43a0ee"},
    {"Matière", 99, "f58db1217536d6dd838ba9f9367734b207abf57556c63fb45eadb2af92b3b3da"},
    {"Paramètres", 1, "ad109bfd5a339968d462f4c8460652c8c1b5de93c0430c9d15cd08f0b5bd41ee"},
    {"Pret", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"Support", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"adher", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"classif", 82, "fba478fb3b26bf79bba6bbdd42fcf81e2a1e46e1ade7ff73beb732788468760f"},
    {"classifd", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"cldrf", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"cllar", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"cllau", 351, "79d69ee0af2bd21c07913767610170b6fbdeba40ce2d18bebd476350e176f50f"},
    {"cllcg", 200, "a28430402e3542e4fe766459807a4a651620a124d3f0deca6459a0b12b31901c"},
    {"cllco", 71, "c804da61f64666e7c2d53eedd07969d2f7b7410e16459507099a62b259def998"},
    {"clled", 206, "38edc94d83e8be5334bb8656e6d08796ab47fd8f741027b6b9a04547bcd30585"},
    {"cllma", 272, "e138d14a94a3ad79feae62fac0e78dabf5a06de0dc4e81570a871ddf22c95aa0"},
    {"cllmr", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"cllor", 200, "b0a6e4967ceaa0ef65f55ad2423d867f9777df85c7d1f5397920117a9d352d85"},
    {"cllrf", 155, "f6c308743aeed8b5902cc332599c3e86182175602f70018237ca3dc59fd0ecc0"},
    {"cllst", 179, "f9b34514bcc4ba62fa749d18d376573ed4d0977609e13d2947cb5d72271635f7"},
    {"cllti", 275, "5d2307ec0821b47b5673ab14e02044424bf5e7f5e643d855b4234ea3a40122d8"},
    {"cllti_alphabet", 39, "0ebf710bb9ede257b6424df6990a4dd51a27f7b87429c4d4da1c8ba9aabab94a"},
    {"cllti_positions", 60, "8dba4fa035371e3287a5928722c1dc65421047b7c10763c9003b5d894353a596"},
    {"reservation", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"stat_fonds", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"statistiques", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"textes", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
};

// After the UNIMARC run of the next 200, with a general remark.
const std::vector<Empreinte> kApresUnimarc = {
    {"AdherDoc", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"Auteur", 313, "0a479ea7039e63ff56778d03b69c14fc40a55551a7f66f3f5cadd8ccdbed3d7a"},
    {"Autre_titre", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"Collection", 46, "7eb3ced2db3512e6367c8cec0b01e720309e4724ab6584011685f7d13d8a0caf"},
    {"Editeur", 94, "b5fc9839183e68afece58a75412a84656066d171b8b8390a15cff95da3bb6b00"},
    {"Genre", 24, "3b3b7418dba295fabc24d2163f307e4a506493c2f8bf064f459e753045b50361"},
    {"Livre", 400, "08f44d992dafef6cad2d6fdade008c76cac3866c94ded9aa25e4f79700f58426"},
    {"Localisation", 14, "1103dd479c626848e280d93fc66f7c6b919a8d6d3707a18f6c12505dad43a0ee"},
    {"Matière", 154, "281c40a00df973a749538352d200efb1cda876c45d508a741f31a8d2bc577f62"},
    {"Paramètres", 1, "d54c97e7c82604aeb6ffd81d60e7ccd29787cd7b61f8e7643be48e2b2129902e"},
    {"Pret", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"Support", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"adher", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"classif", 122, "c1afc6f06f4394d80256dee94f6d9e1ccb3ed78f203e2502eaf15a18584879b8"},
    {"classifd", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"cldrf", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"cllar", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"cllau", 685, "20c8d9ad041d29c9701827db03cde9ddb0bddad754fad126860230e3548d7252"},
    {"cllcg", 200, "a28430402e3542e4fe766459807a4a651620a124d3f0deca6459a0b12b31901c"},
    {"cllco", 146, "c19ea47aaa41d8510fdb35d1fd6dffc153e4d43e4b548487d3042206f2371d90"},
    {"clled", 406, "f3533c280604383f252c802fd4258f9eacf98a51cef226d4dc440229cb561c50"},
    {"cllma", 533, "6a0472c8338475190954c6596ef07b944b1e2993aa40f9ef55f315983ff33fbe"},
    {"cllmr", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"cllor", 200, "b0a6e4967ceaa0ef65f55ad2423d867f9777df85c7d1f5397920117a9d352d85"},
    {"cllrf", 317, "674a9a063950a7b5ee080c7490e7e431cf3efe7589cbf54cd310f57394f308be"},
    {"cllst", 179, "f9b34514bcc4ba62fa749d18d376573ed4d0977609e13d2947cb5d72271635f7"},
    {"cllti", 557, "bb36a3d4d635c2cc0af7a8d164ce01a60c7f953bceb9fa3a5f3cc2c6233c1529"},
    {"cllti_alphabet", 39, "0ebf710bb9ede257b6424df6990a4dd51a27f7b87429c4d4da1c8ba9aabab94a"},
    {"cllti_positions", 60, "8dba4fa035371e3287a5928722c1dc65421047b7c10763c9003b5d894353a596"},
    {"reservation", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"stat_fonds", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"statistiques", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"textes", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
};

// Each check below reads the whole database as the import left it. The test runs both imports into
// the same database, one after the other, so every later fingerprint includes what the earlier run
// wrote.
class ImportCatalogueTest : public testsupport::DbTest {
 protected:
  // Every table of the program's own, in name order: neither the virtual word index nor the
  // tables the engine keeps for it.
  std::vector<Empreinte> empreintes() {
    // The result is in table name order, as the query sorts it. The expected lists above must
    // follow that same order, because verifier compares them position by position.
    std::vector<Empreinte> r;
    core::Recordset tables = core::db().query(
        "SELECT name, wr AS cle FROM pragma_table_list WHERE schema = 'main' AND type = 'table' AND "
        "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    for (int i = 0; i < tables.count(); ++i) {
      tables.moveTo(i);
      const QString table = tables.str("name");
      const platform::db::TableInfo& info = core::db().tableInfo(table);
      QStringList colonnes;
      // SQL's quote() writes each value as a literal, so NULL, an empty text, a number and a blob
      // each give a different string. quoteIdent protects column names that hold accents or
      // spaces.
      for (const auto& c : info.columns) colonnes << "quote(" + platform::db::quoteIdent(c.name) + ")";
      // A table without rowids is read in the order of its key.
      const QString ordre = tables.number("cle") ? QString("1") : QString("rowid");
      // Each row comes back as one text column: its quoted values joined by '|'.
      core::Recordset lignes =
          core::db().query("SELECT " + colonnes.join(" || '|' || ") + " FROM " + info.quoted + " ORDER BY " + ordre);
      QCryptographicHash h(QCryptographicHash::Sha256);
      for (int l = 0; l < lignes.count(); ++l) {
        lignes.moveTo(l);
        // Field 0 is that joined column. Each row is hashed as its UTF-8 bytes followed by a
        // newline, so rows cannot run together in the digest.
        h.addData((lignes.str(lignes.fieldName(0)) + '\n').toUtf8());
      }
      // A table with no rows still gets an entry, with a count of 0 and the digest of no input.
      r.push_back({table, lignes.count(), h.result().toHex()});
    }
    return r;
  }

  // The word index holds the rows of the title index, and a word of the titles finds every
  // title row that holds it and no other.
  void verifierIndexMots() {
    // FTS5's integrity-check command makes SQLite check the word index. With rank 1 it also
    // compares the index against the content it was built from, and it raises an error if the two
    // disagree.
    EXPECT_NO_THROW(core::db().exec("INSERT INTO cllti_mots(cllti_mots, rank) VALUES ('integrity-check', 1)"));
    core::Recordset t = core::db().query("SELECT rowid AS n, titre FROM cllti ORDER BY rowid");
    QList<std::pair<long long, QString>> titres;
    QSet<QString> mots;
    // This loop collects each title row and the candidate words found in its key.
    for (int i = 0; i < t.count(); ++i) {
      t.moveTo(i);
      titres.append({t.number("n"), t.str("titre")});
      // Only words of three or more characters, made only of digits and the letters A to Z, are
      // kept. Words with accents or punctuation are left out of this check.
      for (const QString& m : t.str("titre").split(' ', Qt::SkipEmptyParts))
        if (m.size() >= 3 && std::all_of(m.begin(), m.end(), [](QChar c) { return c.isDigit() || (c >= 'A' && c <= 'Z'); }))
          mots.insert(m);
    }
    // This keeps the check from passing with almost nothing to test. If the titles yield 20 or
    // fewer such words, the test fails here.
    ASSERT_GT(mots.size(), 20);
    for (const QString& mot : mots) {
      QList<long long> attendu, trouve;
      for (const auto& [n, titre] : titres)
        if (titre.contains(mot, Qt::CaseInsensitive)) attendu << n;
      core::Recordset m = core::db().query(
          "SELECT rowid AS n FROM cllti_mots WHERE cllti_mots MATCH ? ORDER BY rowid", {'"' + mot + '"'});
      for (int i = 0; i < m.count(); ++i) {
        m.moveTo(i);
        trouve << m.number("n");
      }
      EXPECT_EQ(trouve, attendu) << mot.toStdString();
    }
  }

  void verifier(const std::vector<Empreinte>& attendu) {
    const std::vector<Empreinte> lu = empreintes();
    // This records whether the test had already failed before this call. The table list is then
    // printed only when this call adds the first failure.
    const bool avant = HasFailure();
    // ASSERT_EQ returns from verifier alone. If the number of tables differs, the comparisons and
    // the printout below are skipped.
    ASSERT_EQ(lu.size(), attendu.size());
    for (std::size_t i = 0; i < lu.size(); ++i) {
      EXPECT_EQ(lu[i].table, attendu[i].table);
      EXPECT_EQ(lu[i].lignes, attendu[i].lignes) << lu[i].table.toStdString();
      EXPECT_EQ(lu[i].sha256, attendu[i].sha256) << lu[i].table.toStdString();
    }
    // What to paste above when the rows an import writes change on purpose.
    if (!avant && HasFailure())
      for (const Empreinte& x : lu)
        std::printf("  {\"%s\", %d, \"%s\"},\n", x.table.toUtf8().constData(), x.lignes, x.sha256.constData());
  }
};

TEST_F(ImportCatalogueTest, AnExchangeThenAUnimarcImportLeaveTheSameRowsInEveryTable) {
  // Each call to g.suivant() yields the next generated document. The first 200 go to the exchange
  // file and the next 200 to the UNIMARC file, and both fingerprint lists depend on that order.
  benchsupport::Generateur g(400, 110);
  QByteArray echange, unimarc;
  // Both files are written before either import runs. The import then reads them back from the
  // data directory.
  for (int i = 0; i < 200; ++i) echange += CoderFicheEchange(benchsupport::FicheEchange(g.suivant()));
  for (int i = 0; i < 200; ++i) unimarc += benchsupport::NoticeUnimarc(g.suivant());
  QFile e(dataPath("Lexorium.dat")), u(dataPath("notices.mrc"));
  ASSERT_TRUE(e.open(QIODevice::WriteOnly) && u.open(QIODevice::WriteOnly));
  e.write(echange);
  u.write(unimarc);
  e.close();
  u.close();

  OptionsImport o;
  // This run imports the documents under another owner, given as "B"; the second run turns the
  // option off.
  o.autreProprietaire = true;
  o.don = "B";
  ASSERT_FALSE(ImporterFichierEchange(dataPath("Lexorium.dat"), false, false, o).annule);
  // EtatImport counts the documents of the last run only. That is why the second run also expects
  // 200 and not 400.
  EXPECT_EQ(EtatImport, 200);
  verifier(kApresEchange);
  // The word index is checked by its results rather than by a digest. Its tables belong to the
  // engine, so their bytes can change from one SQLite version to another.
  verifierIndexMots();
  // The second run numbers and files on from what the first one left.
  o.autreProprietaire = false;
  // The general remark for the UNIMARC run is set here. It is meant to land in the rows this run
  // writes, which are covered by the second fingerprint list.
  o.observation = "Lot 2026";
  ASSERT_FALSE(ImporterFichierUnimarc(dataPath("notices.mrc"), o).annule);
  EXPECT_EQ(EtatImport, 200);
  // The first number given in this run follows the 200 documents of the first run.
  EXPECT_EQ(PremierNoImporte, "201");
  verifier(kApresUnimarc);
  verifierIndexMots();
  // The last document stays the current one, as read from its row.
  EXPECT_EQ(core::NoLivreCourant, 400);
  EXPECT_EQ(core::LivreTrouve, 1);
  EXPECT_EQ(core::LivreCourant.field("No_int_livre").toLongLong(), 400);
  EXPECT_EQ(core::SupportLivreLu, "B");
  EXPECT_EQ(core::NoAdherentCourant, 0);
  EXPECT_TRUE(core::DatePretLue.isNull());
  // CompteurLivres holds the total for both runs: 200 plus 200.
  EXPECT_EQ(core::CompteurLivres, 400);
}

}  // namespace
