/*
 * Tests reading the current member and finding documents by bar code. LireAdherent reads the
 * member numbered NoAdherentCourant into TableAdher and sets NomAdherentCourant.
 * RechercherCodeBarre pads or cuts the typed code to 20 characters, keeps it in CodeBarreSaisi and
 * returns the number of matching documents. On a single match it also fills the number, title,
 * author and LivreCourant.
 */
#include <gtest/gtest.h>

#include "core/database.h"
#include "core/documents.h"
#include "core/members.h"
#include "core/text.h"
#include "fixture.h"

using namespace core;

namespace {

class MembersTest : public testsupport::DbTest {
 protected:
  void livre(long long no, const QString& code, const QString& titre) {
    db().exec("INSERT INTO Livre (No_int_livre, codbarre, titre, Auteur1) VALUES (?, ?, ?, 'Auteur')",
              {no, code, titre});
  }
};

TEST_F(MembersTest, ReadingTheCurrentMember) {
  // Trailing blanks in both names are trimmed in the joined name.
  db().exec("INSERT INTO adher (no_int_adher, NomAdher, \"Prénomadher\") VALUES (3, 'Durand  ', 'Anne   ')");
  NoAdherentCourant = 3;
  EXPECT_EQ(LireAdherent(), 1);
  EXPECT_EQ(NomAdherentCourant, "Durand, Anne");
  TableAdher.edit();  // the desk updates the member through it
  TableAdher.setField("NbDocEmprunt", 1);
  TableAdher.update();
  EXPECT_EQ(db().scalar("SELECT NbDocEmprunt FROM adher").toInt(), 1);

  // An unknown member returns 0 and clears AdherentTrouve but leaves the last name read in place.
  NoAdherentCourant = 4;
  EXPECT_EQ(LireAdherent(), 0);
  EXPECT_EQ(AdherentTrouve, 0);
  EXPECT_EQ(NomAdherentCourant, "Durand, Anne");
}

TEST_F(MembersTest, BarCodeLookUp) {
  livre(1, "1234567890123", "Premier");
  // The quote must be taken as part of the code and must not break the lookup.
  livre(2, "O'12", "Quote");
  livre(3, "DOUBLE", "A");
  livre(4, "DOUBLE", "B");
  livre(5, Space(20), "Sans code");

  long long numero = 0;
  QString titre, auteur;
  // Starts at -1 so the test shows that the call writes the count.
  int count = -1;
  // A stored 13-character code is found by the code padded to 20.
  EXPECT_EQ(RechercherCodeBarre("1234567890123", numero, titre, auteur, count), 1);
  EXPECT_EQ(CodeBarreSaisi, Pad("1234567890123", 20));
  EXPECT_EQ(numero, 1);
  EXPECT_EQ(titre, "Premier");
  EXPECT_EQ(auteur, "Auteur");
  EXPECT_EQ(LivreCourant.number("No_int_livre"), 1);

  EXPECT_EQ(RechercherCodeBarre("O'12", numero, titre, auteur, count), 1);
  EXPECT_EQ(numero, 2);
  EXPECT_EQ(RechercherCodeBarre("DOUBLE", numero, titre, auteur, count), 2);
  EXPECT_EQ(count, 2);
  // Cut to its first 20 characters.
  EXPECT_EQ(RechercherCodeBarre("1234567890123" + Space(7) + "XYZ", numero, titre, auteur, count), 1);
  EXPECT_EQ(RechercherCodeBarre("99", numero, titre, auteur, count), 0);
  EXPECT_EQ(numero, 1) << "not found: the number is left as it was";

  // Blanks find nothing, not even the documents without a code, and change nothing.
  NoLivreCourant = 1;
  // Makes document 1 current again, so the blank searches below can show they leave CodeBarreSaisi
  // and LivreCourant alone.
  RechercherCodeBarre("1234567890123", NoLivreCourant, titre, auteur, count);
  count = -1;
  // Five blanks would pad to the 20 blanks of document 5, yet nothing is found and the count is
  // set to 0.
  EXPECT_EQ(RechercherCodeBarre(Space(5), NoLivreCourant, titre, auteur, count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(CodeBarreSaisi, Pad("1234567890123", 20));
  EXPECT_EQ(LivreCourant.number("No_int_livre"), 1);
  EXPECT_EQ(RechercherCodeBarre("", NoLivreCourant, titre, auteur, count), 0);
}

}  // namespace
