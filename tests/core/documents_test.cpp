/*
 * Checks the fixed-width fields of a document record and the global state used to read the current
 * document, write its title index rows and keep its other titles. Most tests set globals such as
 * NoLivreCourant, IndiceTravail or TitreCourant, then call a function that reads them and reports
 * through return values and more globals (LivreTrouve, NbTrouves, NoSeqTitre,
 * ListeNomsAutresTitres). The fixture's helpers insert rows, count them, and fill the globals
 * CreerAutreTitre needs. The last test checks that creating an other title takes part in a
 * transaction the caller opened.
 */
#include <gtest/gtest.h>

#include "core/database.h"
#include "core/documents.h"
#include "core/settings.h"
#include "fixture.h"
#include "platform/db/transaction.h"

using namespace core;

namespace {

class DocumentsTest : public testsupport::DbTest {
 protected:
  // Inserts a document row directly; a default QVariant leaves Image1 null.
  void livre(long long no, const QVariant& image = {}) {
    db().exec("INSERT INTO Livre (No_int_livre, titre, Image1) VALUES (?, 'Titre', ?)", {no, image});
  }
  // The table name is quoted so names with accented letters work.
  int lignes(const QString& table) { return db().scalar("SELECT COUNT(*) FROM \"" + table + "\"").toInt(); }
  // Sets the document number, title, author and role that CreerAutreTitre reads, then creates the
  // row.
  void autreTitre(long long doc, const QString& titre, const QString& auteur, const QString& role) {
    IndiceTravail = doc;
    TitreCourant = titre;
    AuteurCourant = auteur;
    CodauteurCourant = role;
    CreerAutreTitre();
  }
};

// A new record fills text fields with blanks to their width; assigning cuts or pads to that width.
TEST(FicheLivre, FieldsAreCutOrPaddedToTheirWidths) {
  TypeFicheLivre f;
  EXPECT_EQ(f.titre.str(), QString(60, ' '));
  EXPECT_EQ(f.TotalPret, 0);
  f.titre = "Court";
  EXPECT_EQ(f.titre.str(), Pad("Court", 60));
  f.codbarre = "1234567890123456789012";
  EXPECT_EQ(f.codbarre.str(), "12345678901234567890");
  // Two-piece columns keep their pieces apart.
  const QString sujet = QString(30, 'a') + QString(45, 'b');
  f.Matiere1 = sujet.left(30);
  f.Matiere1Suite = sujet.mid(30);
  // Matiere1 keeps 30 characters and Matiere1Suite 40 of the 45, so the pair holds the first 70.
  EXPECT_EQ(f.Matiere1.str() + f.Matiere1Suite.str(), sujet.left(70));
  f.Inventaire = "12345678";
  // Inventaire is 5 characters wide, so "12345678" keeps "12345".
  EXPECT_EQ(f.Inventaire.str(), "12345");
  const QString& vue = f.Collection;  // reads as a text
  EXPECT_EQ(vue.size(), 30);
}

TEST_F(DocumentsTest, ReadingTheCurrentDocument) {
  livre(4, "photo.jpg");
  livre(5);
  NoLivreCourant = 4;
  // A found document returns 1, sets LivreTrouve and copies the picture name into Image1Courante.
  EXPECT_EQ(LireFicheLivre(), 1);
  EXPECT_EQ(LivreTrouve, 1);
  EXPECT_EQ(Image1Courante, "photo.jpg");
  // LivreCourant stays open on the row and can be edited; the new title is checked at the end.
  LivreCourant.edit();  // editable
  LivreCourant.setField("titre", "Autre");
  LivreCourant.update();
  NoLivreCourant = 5;
  LireFicheLivre();
  EXPECT_EQ(Image1Courante, "") << "no picture reads as empty";
  NoLivreCourant = 99;
  EXPECT_EQ(LireFicheLivre(), 0);
  // A number with no row returns 0 and leaves LivreCourant empty.
  EXPECT_EQ(LivreCourant.count(), 0);
  EXPECT_EQ(db().scalar("SELECT titre FROM Livre WHERE No_int_livre = 4").toString(), "Autre");
}

TEST_F(DocumentsTest, TitleIndexRows) {
  TitreCompCourant = "ETRANGER";
  AuteurCompCourant = "CAMUS ALBERT";
  CodetitCourant = "A";
  NoStitCourant = "0";
  NoAutreTitre = 17;
  // With code "A" the index row carries NoAutreTitre, 17 here; with a blank code that column stays
  // null.
  AjouterIndexTitre(3);
  CodetitCourant = " ";
  AjouterIndexTitre(4);
  Recordset r = db().query("SELECT * FROM cllti ORDER BY Adrliv");
  EXPECT_EQ(r.number("No_aut_titre"), 17);
  r.moveNext();
  EXPECT_TRUE(r.isNull("No_aut_titre")) << "set only for other titles";

  // Deletion must match all five values: document 4's row has a blank code, so nothing goes;
  // document 3's row is removed.
  EXPECT_EQ(SupprimerIndexTitre("ETRANGER", "CAMUS ALBERT", "A", "0", 4), 0);
  EXPECT_EQ(lignes("cllti"), 2);
  EXPECT_EQ(SupprimerIndexTitre("ETRANGER", "CAMUS ALBERT", "A", "0", 3), 1);
  EXPECT_EQ(NbTrouves, 1);
  EXPECT_EQ(lignes("cllti"), 1);
}

TEST_F(DocumentsTest, OtherTitlesAreNumberedReadInOrderAndCut) {
  NoSeqTitre = 0;
  // Four titles over two documents: NoAutreTitre ends at 4 and the "Autre_titre" counter in the
  // parameters row matches it.
  autreTitre(8, QString(210, 't'), QString(75, 'a'), "T");
  autreTitre(8, "Deuxième", "Dupont", "A");
  autreTitre(9, "Ailleurs", "X", "A");
  autreTitre(8, "Troisième", "Durand", "");
  EXPECT_EQ(NoAutreTitre, 4);
  TableParametres.moveFirst();
  EXPECT_EQ(TableParametres.number("Autre_titre"), 4);

  NoLivreCourant = 8;
  NoSeqTitre = 0;
  int count = 0;
  EXPECT_EQ(LireAutresTitres(count), 3);
  EXPECT_EQ(count, 3);
  // Entries are indexed from 1; each is the title padded or cut to 200, the author to 70, then the
  // role, 271 characters even when the role is empty.
  EXPECT_EQ(ListeNomsAutresTitres[1], QString(200, 't') + QString(70, 'a') + "T");
  EXPECT_EQ(ListeNomsAutresTitres[2], Pad("Deuxième", 200) + Pad("Dupont", 70) + "A");
  EXPECT_EQ(ListeNomsAutresTitres[3].size(), 271);
  // 4 rather than the count of 3: the value comes from the last row read.
  EXPECT_EQ(NoSeqTitre, 4) << "the sequence number of the last title read";

  // A document without other titles returns 0 and leaves the list as it was.
  ListeNomsAutresTitres[1] = "untouched";
  NoLivreCourant = 10;
  EXPECT_EQ(LireAutresTitres(count), 0);
  EXPECT_EQ(ListeNomsAutresTitres[1], "untouched");
}

TEST_F(DocumentsTest, DeletingAnOtherTitleWithAnApostrophe) {
  NoSeqTitre = 0;
  // Both documents get the same padded title with an apostrophe; deletion must quote it and match
  // on NoLivreCourant, so document 2 keeps its row.
  autreTitre(1, Pad("L'Étranger", 200), "Camus", "A");
  NoSeqTitre = 0;
  autreTitre(2, Pad("L'Étranger", 200), "Camus", "A");
  NoLivreCourant = 1;
  TitreCourant = Pad("L'Étranger", 200);
  EXPECT_EQ(SupprimerAutreTitre(), 1);
  EXPECT_EQ(NbTrouves, 1);
  EXPECT_EQ(db().scalar("SELECT no_livre FROM Autre_titre").toLongLong(), 2) << "the other document keeps its title";
  // The title is gone, so a second deletion finds nothing.
  EXPECT_EQ(SupprimerAutreTitre(), 0);
}

TEST_F(DocumentsTest, AnOtherTitleJoinsTheCallersTransaction) {
  {
    // The transaction is never committed, so leaving the block rolls back both the new row and the
    // counter increment.
    platform::db::Transaction t(db());
    autreTitre(1, "Perdu", "X", "A");
  }  // rolled back
  EXPECT_EQ(lignes("Autre_titre"), 0);
  TableParametres.moveFirst();
  EXPECT_EQ(TableParametres.number("Autre_titre"), 0);
}

}  // namespace
