/*
 * Checks that indexing a document row files each kind of heading the row carries into its link
 * tables, and that a second row under the same headings reuses them. The fixture inserts a Livre
 * row with fixed texts; only the number, class code, owner and medium vary. tout sets
 * NoLivreCourant, reads the row into LivreCourant with LireLivreNumero, and computes the sort keys
 * once with TriLivre. It then hands those keys to every indexer except the title one. The current
 * number must be set before the read, and the read must succeed before any indexer runs.
 */
#include <gtest/gtest.h>

#include "core/database.h"
#include "core/documents.h"
#include "core/indexing.h"
#include "core/members.h"
#include "core/settings.h"
#include "fixture.h"

using namespace core;

namespace {

class IndexingTest : public testsupport::DbTest {
 protected:
  // Returns the first column of the query's single row as an int; most callers pass a COUNT(*)
  // query.
  int lignes(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toInt(); }
  // Stitre2 and Editeur2 are blank so the tests can show that blanks are not filed. Emprunteur is
  // 7, which the read copies into NoAdherentCourant.
  void livre(long long no, const QString& support, const QString& codegenre, const QString& don) {
    db().exec(
        "INSERT INTO Livre (No_int_livre, titre, Stitre1, Stitre2, Auteur1, CodeAuteur1, Auteur2, CodeAuteur2, "
        "editeur, Editeur2, Collection, numcollec, \"Matière1\", \"matière2\", codegenre, Dewey, Lieustock, Don, "
        "support, Emprunteur) VALUES (?, 'Le jardin', 'Sous-titre', '', 'Martin, Paul', 'A', 'Durand', 'T', "
        "'Galax', '', 'Poche', '12', 'Jardins', 'Botanique', ?, '635', 'RAY1', ?, ?, 7)",
        {no, codegenre, don, support});
  }
  void tout(long long no) {
    NoLivreCourant = no;
    // An ASSERT in a helper only leaves the helper, so after a failed read the calling test still
    // runs its own checks.
    ASSERT_EQ(LireLivreNumero(), 1);
    const TriLiens tri = TriLivre(LivreCourant);
    IndexerTitresLivre(LivreCourant, no);
    IndexerAuteursLivre(LivreCourant, no, tri);
    IndexerEditeursLivre(LivreCourant, no, tri);
    IndexerCollectionLivre(LivreCourant, no, tri);
    IndexerMatieresLivre(LivreCourant, no, tri);
    IndexerGenreLivre(LivreCourant, no, tri);
    IndexerDeweyLivre(LivreCourant, no, tri);
    IndexerLocalisationLivre(LivreCourant, no, tri);
    IndexerOrigineLivre(LivreCourant, no, tri);
  }
};

TEST_F(IndexingTest, FilesEveryKindOfHeadingFromTheRow) {
  livre(1, "L", "1", "B");
  tout(1);
  EXPECT_EQ(SupportLivreLu, "L");
  EXPECT_EQ(NoAdherentCourant, 7);
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cllti WHERE Adrliv = 1"), 2) << "title and sub-title 1";
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cllti WHERE codetit = ' ' AND titre LIKE 'JARDIN%'"), 1)
      << "the article is dropped from the key";
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cllau"), 2);
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM clled"), 1) << "a blank second publisher is not filed";
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cllco WHERE Num_collec = '12        '"), 1);
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cllma"), 2);
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cllcg WHERE codegenre = '1  '"), 1) << "a one-digit code stays as it is";
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM Genre WHERE codegenre = '1  '"), 1);
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cllrf"), 1);
  // Medium L files its Dewey heading only in cllrf; the medium D row below adds one to cldrf.
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cldrf"), 0);
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cllst"), 1);
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cllor WHERE origine = 'B'"), 1);
  // Sort columns: title key (30, article dropped) and the first author's key (20).
  EXPECT_EQ(db().scalar("SELECT auteurcomp FROM clled").toString(), Pad("MARTIN, PAUL", 20));
  EXPECT_EQ(db().scalar("SELECT titre FROM clled").toString(), Pad("JARDIN", 30));

  // A second document under the same headings reuses them; its medium picks the
  // audiovisual Dewey table.
  const long long genres = CompteurGenres;
  livre(2, "D", "1", "");
  tout(2);
  // The second row's author texts match the first row's, so no new Auteur row is made.
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM Auteur"), 2);
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM Genre"), 1);
  EXPECT_EQ(CompteurGenres, genres) << "an existing class code is not counted again";
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cldrf"), 1);
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cllor"), 1) << "a blank owner is not filed";
}

// A class code an import creates counts on from the file's count: another copy may have
// created codes since this one read the settings row.
TEST_F(IndexingTest, ANewClassCodeCountsOnFromTheFilesCount) {
  LireParametres();
  const long long lu = CompteurGenres;
  // Raises the stored counter by 2 behind the loaded value, so the new code ROM must land at 2 + 1
  // past the value read.
  db().exec("UPDATE \"Paramètres\" SET No_codegenre = No_codegenre + 2");
  livre(1, "L", "ROM", "");
  tout(1);
  EXPECT_EQ(lignes("SELECT No_codegenre FROM \"Paramètres\""), lu + 3);
  EXPECT_EQ(CompteurGenres, lu + 3);
}

TEST_F(IndexingTest, OtherTitlesAndTheirAuthors) {
  livre(1, "L", "", "");
  db().exec("INSERT INTO Autre_titre (No_int_aut_titre, no_livre, No_seq_titre, titre, auteur, CodeAuteur) "
            "VALUES (5, 1, 1, 'Second texte', 'Dupont, Jean', 'P'), (6, 1, 2, 'Troisieme', '', ' ')");
  IndexerAutresTitresLivre(1);
  // Both other titles go to cllti with title code A, pointing at document 1; the first one also
  // keeps its Autre_titre number 5.
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cllti WHERE codetit = 'A' AND Adrliv = 1"), 2);
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cllti WHERE codetit = 'A' AND No_aut_titre = 5"), 1);
  // Authors of other titles are indexed in a separate pass. The second title's blank author and
  // blank code give no Auteur or cllau row.
  IndexerAuteursAutresTitres(1);
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM Auteur WHERE Codauteur = 'P'"), 1);
  EXPECT_EQ(lignes("SELECT COUNT(*) FROM cllau"), 1) << "a blank other author is skipped";
}

TEST_F(IndexingTest, MissingDocumentIsNotFound) {
  // No row 42 was inserted, so the read returns 0.
  NoLivreCourant = 42;
  EXPECT_EQ(LireLivreNumero(), 0);
}

}  // namespace
