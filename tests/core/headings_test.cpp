/*
 * Checks the heading searches, creations and deletions and the lists they fill. Each Rechercher*
 * call leaves its rows in ResultatA and reports the count through its return value and an out
 * parameter. Some also fill the 1-based ListeAffichage or ListeCodes with fixed-width lines, or
 * set NouveauNumero on an exact match. Creation takes a number from a named counter in
 * TableParametres and writes the current globals; a refused row gives the number back. Lists stop
 * at kCapaciteListe or kCapaciteSupports and report the overflow in one dialog message.
 */
#include <gtest/gtest.h>

#include "core/database.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "platform/db/transaction.h"
#include "platform/runtime_error.h"

using namespace core;

namespace {

class HeadingsTest : public testsupport::DbTest {
 protected:
  // Inserts an author row directly; the AR code defaults to "A".
  void auteur(long long no, const QString& texte, const QString& cle, const QString& role, const QString& ar = "A") {
    db().exec("INSERT INTO Auteur (No_int_auteur, auteur, auteurcomp, Codauteur, CodeAR) VALUES (?,?,?,?,?)",
              {no, texte, cle, role, ar});
  }
  void editeur(long long no, const QString& texte, const QString& cle) {
    db().exec("INSERT INTO Editeur (No_int_editeur, editeur, editeurcomp) VALUES (?,?,?)", {no, texte, cle});
  }
  void lieu(long long no, const QString& code, const QString& libelle) {
    db().exec("INSERT INTO Localisation (no_int_lieu, Lieustock, Libelle) VALUES (?,?,?)", {no, code, libelle});
  }
  // Collects one column of every ResultatA row in order, leaving the cursor on the last row.
  QList<long long> numeros(const QString& col) {
    QList<long long> r;
    for (int i = 0; i < ResultatA.count(); ++i) {
      ResultatA.moveTo(i);
      r << ResultatA.number(col);
    }
    return r;
  }
};

TEST_F(HeadingsTest, AuthorSearchByKeyRoleAndPrefix) {
  auteur(1, "Martin, Paul", "MARTIN PAUL", "T");
  auteur(2, "Martin, Paul", "MARTIN PAUL", "A");
  auteur(3, "Martinez, Ana", "MARTINEZ ANA", "A");
  auteur(4, "Dupont, Luc", "DUPONT LUC", "A");
  int count = -1;
  // 21: key and role; 20: every role of that key; other n: prefix; 0: every row, by key.
  EXPECT_EQ(RechercherAuteurs(Pad("MARTIN PAUL", 20), "T", 21, count), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(numeros("No_int_auteur"), QList<long long>{1});
  EXPECT_EQ(RechercherAuteurs(Pad("MARTIN PAUL", 20), " ", 20, count), 2);
  // A 6-character prefix "MARTIN" matches both MARTIN PAUL rows and MARTINEZ ANA.
  EXPECT_EQ(RechercherAuteurs("MARTIN", " ", 6, count), 3);
  EXPECT_EQ(ResultatA.number("No_int_auteur") == 1 || ResultatA.number("No_int_auteur") == 2, true)
      << "positioned on the first row, in key order";
  // Only the first 3 characters are compared, so the rest of "MARTINEZ" changes nothing.
  EXPECT_EQ(RechercherAuteurs("MARTINEZ", " ", 3, count), 3);
  // With 0 every row comes back in key order: DUPONT LUC (4) first, MARTINEZ ANA (3) last.
  EXPECT_EQ(RechercherAuteurs("", " ", 0, count), 4);
  EXPECT_EQ(numeros("No_int_auteur").first(), 4);
  EXPECT_EQ(numeros("No_int_auteur").last(), 3);
  // No match returns 0 and also sets count to 0.
  EXPECT_EQ(RechercherAuteurs("ZZZ", " ", 3, count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(HeadingsTest, PrefixWildcardsAndQuotesAreOrdinaryCharacters) {
  editeur(1, "A%B", "A%B");
  editeur(2, "A_B", "A_B");
  editeur(3, "AXB", "AXB");
  editeur(4, "L'ECOLE", "L'ECOLE");
  int count = 0;
  // % and _ are matched as themselves: "A%" finds only A%B, not A_B or AXB.
  EXPECT_EQ(RechercherEditeurs("A%", 2, count), 1);
  EXPECT_EQ(ResultatA.number("No_int_editeur"), 1);
  EXPECT_EQ(RechercherEditeurs("A_", 2, count), 1);
  EXPECT_EQ(ResultatA.number("No_int_editeur"), 2);
  EXPECT_EQ(RechercherEditeurs("L'E", 3, count), 1);
  EXPECT_EQ(RechercherEditeurs("L'ECOLE", 20, count), 1);
  // A prefix of three characters of a longer key.
  EXPECT_EQ(RechercherEditeurs("AXBCDEF", 3, count), 1);
}

TEST_F(HeadingsTest, CodeSearchesAndTheirLines) {
  // 'ab ' is stored with a trailing blank, and 'a''b' in SQL is the code a'b.
  db().exec("INSERT INTO Genre (codegenre, Libelle) VALUES ('ab ', 'Albums'), ('RO', 'Romans'), ('a''b', 'Quote')");
  int count = 0;
  // "ab" is looked for as "ab" and a blank; a quote in a code is just a character.
  EXPECT_EQ(RechercherGenres("ab", count), 1);
  EXPECT_EQ(ResultatA.str("Libelle"), "Albums");
  EXPECT_EQ(RechercherGenres("a'b", count), 1);
  // "*" lists every code. Lines are the code padded to 3 plus the label. RO comes after the
  // lower-case codes, so the order ignores case.
  EXPECT_EQ(RechercherGenres("*", count), 3);
  EXPECT_EQ(ListeAffichage[1], "a'bQuote");
  EXPECT_EQ(ListeAffichage[2], "ab Albums");
  EXPECT_EQ(ListeAffichage[3], "RO Romans");

  db().exec("INSERT INTO Support (codesupport, Libelle) VALUES ('K', 'Kit'), ('''', 'Quote')");
  EXPECT_EQ(RechercherSupports("*", count), 2);
  // Media lines pad the code to 1 character, so "K" gives "KKit".
  EXPECT_EQ(ListeAffichage[1], "'Quote");
  EXPECT_EQ(ListeAffichage[2], "KKit");
  EXPECT_EQ(RechercherSupports("'", count), 1);
  EXPECT_EQ(RechercherSupports("Z", count), 0);
}

TEST_F(HeadingsTest, StoragePlaces) {
  ListeAffichage[1] = "untouched";
  int count = -1;
  // No rows returns 0 and leaves the list untouched.
  EXPECT_EQ(RechercherLocalisations("*", 0, count), 0);
  EXPECT_EQ(ListeAffichage[1], "untouched");

  lieu(7, "SALLE A", "Salle A");
  lieu(8, "SALLE B", "Salle B");
  lieu(9, "O'NEIL", "Quote");
  EXPECT_EQ(RechercherLocalisations("*", 0, count), 3);
  // Lines are the code padded to 15 plus the label; O'NEIL sorts first.
  EXPECT_EQ(ListeAffichage[1], Pad("O'NEIL", 15) + "Quote");
  EXPECT_EQ(RechercherLocalisations("SALLE", 5, count), 2);

  NouveauNumero = -1;
  // An exact search with the padded 15-character code sets NouveauNumero to the place's number.
  EXPECT_EQ(RechercherLocalisations(Pad("SALLE B", 15), 15, count), 1);
  EXPECT_EQ(NouveauNumero, 8);
  EXPECT_EQ(RechercherLocalisations("O'NEIL", 15, count), 1);
  EXPECT_EQ(NouveauNumero, 9);
  // Found by the collation but not equal to the whole key: the number is left as it was.
  NouveauNumero = -1;
  EXPECT_EQ(RechercherLocalisations("salle b", 15, count), 1);
  EXPECT_EQ(NouveauNumero, -1);
  EXPECT_EQ(RechercherLocalisations("NOWHERE", 15, count), 0);
  EXPECT_EQ(NouveauNumero, -1);
}

TEST_F(HeadingsTest, DeweyEntriesAreStoredAndFoundByTheirKey) {
  DeweyCourant = "123.456 789";
  LibelleDeweyCourant = "";
  long long n = 0;
  // The first book entry takes number 1 from the counter and also reports it in n.
  EXPECT_EQ(CreerDeweyLivre(n), 1);
  EXPECT_EQ(n, 1);
  DeweyCourant = "123.45";
  LibelleDeweyCourant = "Deux";
  EXPECT_EQ(CreerDeweyLivre(n), 2);
  EXPECT_EQ(CompteurDewey, 2);
  DeweyCourant = "800";
  CreerDeweyAudiovisuel(n);
  EXPECT_EQ(n, 1) << "each table has its own counter";

  int count = 0;
  EXPECT_EQ(RechercherDeweyLivre("123456789", 9, count), 1);
  EXPECT_EQ(ResultatA.str("Libelle"), " ") << "an empty label is stored as one blank";
  // ListeCodes lines are the 9-character key plus the label; the blank label adds one space.
  EXPECT_EQ(ListeCodes[1], "123456789 ");
  // An exact search goes through the same key rule as the row.
  EXPECT_EQ(RechercherDeweyLivre("123.45", 9, count), 1);
  EXPECT_EQ(ListeCodes[1], "12345    Deux");
  // The prefix "123" finds both entries in key order: "12345    " before "123456789", as a blank
  // sorts before a digit.
  EXPECT_EQ(RechercherDeweyLivre("123", 3, count), 2);
  EXPECT_EQ(ListeCodes[1], "12345    Deux");
  EXPECT_EQ(ListeCodes[2], "123456789 ");
  EXPECT_EQ(RechercherDeweyLivre("", 0, count), 2);
  EXPECT_EQ(RechercherDeweyAudiovisuel("800", 9, count), 1);
  // The audiovisual table holds only "800".
  EXPECT_EQ(RechercherDeweyAudiovisuel("123", 3, count), 0);
}

TEST_F(HeadingsTest, AFailedCreationTakesBackItsNumber) {
  DeweyCourant = "100";
  LibelleDeweyCourant = QString(31, 'x');  // wider than the column: refused
  long long n = 0;
  EXPECT_THROW(CreerDeweyLivre(n), platform::RuntimeError);
  TableParametres.moveFirst();
  // The number taken for the refused row is given back: the counter is 0 and no row exists.
  EXPECT_EQ(TableParametres.number("Dewey"), 0);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM classif").toInt(), 0);
}

TEST_F(HeadingsTest, CreationWritesTheCurrentValues) {
  // Every creation below runs in one transaction; PrendreNumero takes the next number of the named
  // counter and each Creer* writes the current globals.
  platform::db::Transaction t(db());
  AuteurCourant = Pad("Hugo, Victor", 70);
  AuteurCompCourant = Pad("HUGO VICTOR", 20);
  CodauteurCourant = "A";
  CodeARCourant = "A";
  CreerAuteur(PrendreNumero("no_auteur"));
  MatiereCourante = "Poésie";
  MatCompCourant = "POESIE";
  CodeMRCourant = "M";
  CreerMatiere(PrendreNumero("no_matière"));
  CollectionCourante = "Folio";
  CollecCompCourant = "FOLIO";
  CreerCollection(PrendreNumero("no_collection"));
  CodeGenreCourant = "RO";
  LibelleGenreCourant = "Romans";
  // Class codes are created without a number.
  CreerGenre();
  LieustockCourant = Pad("S1", 15);
  LibelleLieuCourant = "Salle 1";
  CreerLocalisation(PrendreNumero("No_localisation"));
  t.commit();

  auto row = [](const QString& sql) { return db().query(sql); };
  Recordset a = row("SELECT * FROM Auteur");
  EXPECT_EQ(a.str("auteur"), Pad("Hugo, Victor", 70));
  EXPECT_EQ(a.str("CodeAR"), "A");
  EXPECT_EQ(a.number("No_int_auteur"), 1);
  EXPECT_EQ(row("SELECT * FROM \"Matière\"").str("CodeMR"), "M");
  EXPECT_EQ(row("SELECT * FROM Collection").str("collec_comp"), "FOLIO");
  EXPECT_EQ(row("SELECT * FROM Genre").str("Libelle"), "Romans");
  EXPECT_EQ(row("SELECT * FROM Localisation").number("no_int_lieu"), 1);
  // Creating a place also sets CompteurLocalisations.
  EXPECT_EQ(CompteurLocalisations, 1);
}

TEST_F(HeadingsTest, DeletionByNumber) {
  auteur(5, "A", "A", "A");
  // Deletion returns the rows removed and also reports them in NbTrouves.
  EXPECT_EQ(SupprimerAuteur(5), 1);
  EXPECT_EQ(NbTrouves, 1);
  EXPECT_EQ(SupprimerAuteur(5), 0);
  EXPECT_EQ(NbTrouves, 0);
  editeur(2, "E", "E");
  EXPECT_EQ(SupprimerEditeur(2), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Editeur").toInt(), 0);
}

TEST_F(HeadingsTest, PublisherAndSeriesLines) {
  editeur(1, "Gallimard", "GALLIMARD");
  editeur(2, QString(80, 'x').left(70), "X");
  int count = 0;
  RechercherEditeurs("", 0, count);
  // Copies ResultatA into ListeAffichage with texts padded to 70, and leaves IndiceTravail at the
  // last line filled.
  EXPECT_EQ(RemplirListeEditeurs(count), 2);
  EXPECT_EQ(IndiceTravail, 2);
  EXPECT_EQ(ListeAffichage[1], Pad("Gallimard", 70));
  EXPECT_EQ(ListeAffichage[2].size(), 70);
  db().exec("INSERT INTO Collection (No_int_collec, Collection, collec_comp) VALUES (1, 'Folio', 'FOLIO')");
  RechercherCollections("FOL", 3, count);
  EXPECT_EQ(RemplirListeCollections(count), 1);
  EXPECT_EQ(ListeAffichage[1], Pad("Folio", 70));
}

TEST_F(HeadingsTest, ListsStopAtTheirCapacityAndSaySo) {
  {
    platform::db::Transaction t(db());
    for (int i = 1; i <= kCapaciteListe + 1; ++i) {
      // Keys padded to five digits, E00001 upward, so key order is number order.
      const QString k = QString("E%1").arg(i, 5, 10, QChar('0'));
      editeur(i, k, k);
      lieu(i, k, "");
    }
    t.commit();
  }
  int count = 0;
  EXPECT_EQ(RechercherEditeurs("", 0, count), kCapaciteListe + 1) << "the search itself counts every row";
  EXPECT_EQ(RemplirListeEditeurs(count), kCapaciteListe);
  // The last line kept is the 5000th key, and the single message names that limit.
  EXPECT_EQ(ListeAffichage[kCapaciteListe], Pad("E05000", 70));
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.lastMessage().contains("5000"));

  // The place search itself stops at the capacity, caps count too, and adds a second message.
  EXPECT_EQ(RechercherLocalisations("*", 0, count), kCapaciteListe);
  EXPECT_EQ(count, kCapaciteListe);
  EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(HeadingsTest, MediaAreLoadedFromTheirRowsNotFromTheStoredCount) {
  // The stored count of 5 must not drive loading; only the 2 rows do.
  EcrireParametre("nb_support", 5);
  db().exec("INSERT INTO Support (codesupport, Libelle) VALUES ('K', 'Kit'), ('P', 'Poster')");
  EXPECT_EQ(ChargerSupports(), 2);
  EXPECT_EQ(NbSupportsCharges, 2);
  // Entries start at 1 and hold the code, a blank, then the label.
  EXPECT_EQ(TableSupports[1], "K Kit");
  EXPECT_EQ(TableSupports[2], "P Poster");

  db().exec("DELETE FROM Support");
  EXPECT_EQ(ChargerSupports(), 0);
  {
    platform::db::Transaction t(db());
    for (int i = 0; i < kCapaciteSupports + 20; ++i)
      db().exec("INSERT INTO Support (codesupport, Libelle) VALUES (?, 'x')", {QString(QChar(0x4E00 + i))});
    t.commit();
  }
  EXPECT_EQ(ChargerSupports(), kCapaciteSupports);
  EXPECT_EQ(dialogs.messages().size(), 1);
}

}  // namespace
