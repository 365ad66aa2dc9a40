#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/database.h"
#include "core/documents.h"
#include "core/errors.h"
#include "core/filing.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "platform/db/transaction.h"

using namespace core;

namespace {

class FilingTest : public testsupport::DbTest {
 protected:
  // Counts rows in a table, optionally under a where clause with bound parameters.
  int lignes(const QString& table, const QString& where = {}, const QVariantList& params = {}) {
    return db()
        .scalar("SELECT COUNT(*) FROM \"" + table + "\"" + (where.isEmpty() ? QString() : " WHERE " + where), params)
        .toInt();
  }
  // Reads a named counter from the single parameters row.
  long long compteur(const QString& nom) {
    TableParametres.moveFirst();
    return TableParametres.number(nom);
  }
  // All authors filed here share the key "CLE AUTEUR", so only text and role tell them apart; the
  // text is padded to 70 and the heading's number is returned.
  long long filerAuteur(long long doc, const QString& texte, const QString& role, const QString& titre = "TITRE") {
    IndiceTravail = doc;
    AuteurCourant = Pad(texte, 70);
    AuteurCompCourant = "CLE AUTEUR";
    CodauteurCourant = role;
    CodeARCourant = "A";
    TitreCourant = titre;
    return LierAuteurDocument();
  }
  // As filerAuteur, with every publisher under the key "CLE EDITEUR".
  long long filerEditeur(long long doc, const QString& texte) {
    IndiceTravail = doc;
    EditeurCourant = Pad(texte, 70);
    EditeurCompCourant = "CLE EDITEUR";
    AuteurCourant = "AUTEUR";
    TitreCourant = "TITRE";
    return LierEditeurDocument();
  }
  // Collects no_livre of every row of ResultatA in order, leaving the cursor on the last row.
  QList<long long> livres() {
    QList<long long> r;
    for (int i = 0; i < ResultatA.count(); ++i) {
      ResultatA.moveTo(i);
      r << ResultatA.number("no_livre");
    }
    return r;
  }
};

TEST_F(FilingTest, AuthorsAreMatchedByTextAndRole) {
  // The same text and role twice on one document give heading 1 both times and a single link.
  EXPECT_EQ(filerAuteur(1, "Martin, Paul", "A"), 1);
  EXPECT_EQ(filerAuteur(1, "Martin, Paul", "A"), 1);
  EXPECT_EQ(lignes("cllau"), 1) << "an author is linked once to a document";
  EXPECT_EQ(filerAuteur(2, "Martin, Paul", "T"), 2) << "another role is another heading";
  EXPECT_EQ(filerAuteur(3, "MARTIN, Paul", "A"), 3) << "same key, other text: a heading of its own";
  // Trailing blanks are padding, not text.
  IndiceTravail = 4;
  AuteurCourant = "Martin, Paul";
  CodauteurCourant = "A";
  EXPECT_EQ(LierAuteurDocument(), 1);
  // A match on an existing heading also leaves its number in NouveauNumero.
  EXPECT_EQ(NouveauNumero, 1);
  EXPECT_EQ(lignes("Auteur"), 3);
  EXPECT_EQ(lignes("Auteur", "auteurcomp = 'CLE AUTEUR'"), 3);
  // The counter moved once per heading created: three.
  EXPECT_EQ(compteur("no_auteur"), 3);
}

TEST_F(FilingTest, PublishersAndSeriesGetALinkEachTime) {
  EXPECT_EQ(filerEditeur(1, "Gallimard"), 1);
  EXPECT_EQ(filerEditeur(1, "Gallimard"), 1);
  // Unlike authors, the same publisher filed twice on one document gives two link rows.
  EXPECT_EQ(lignes("clled"), 2);
  // Texts that differ only after the key's 20th character: two headings under one key.
  EXPECT_EQ(filerEditeur(2, "Editions du Seuil, Paris"), 2);
  EXPECT_EQ(filerEditeur(3, "Editions du Seuil, Lyon"), 3);

  IndiceTravail = 5;
  CollectionCourante = Pad("Folio", 70);
  CollecCompCourant = "FOLIO";
  // Link columns are cut to width: the series number to 10, the author to 20, the title to 30.
  NumCollecCourant = "123456789012";
  AuteurCourant = QString(25, 'A');
  TitreCourant = QString(35, 'T');
  EXPECT_EQ(LierCollectionDocument(), 1);
  Recordset r = db().query("SELECT * FROM cllco");
  EXPECT_EQ(r.str("Num_collec"), "1234567890");
  EXPECT_EQ(r.str("auteurcomp"), QString(20, 'A'));
  EXPECT_EQ(r.str("titre"), QString(30, 'T'));
}

// A character that straddles a column's width stays out whole: no half character is stored
// in a link's sort columns or in an other title.
TEST_F(FilingTest, StoredCutsEndBetweenWholeCharacters) {
  const QString chat = QString::fromUtf8("\xF0\x9F\x90\x88");  // two UTF-16 units
  // Builds largeur-1 x's, then the two-unit character at units largeur and largeur+1, then "y". A
  // cut to largeur units would keep half of it, so each column must end up with the x's alone;
  // largeur 10 gives 9 x's.
  const auto aCheval = [&](int largeur) { return QString(largeur - 1, 'x') + chat + "y"; };
  IndiceTravail = 5;
  CollectionCourante = Pad("Folio", 70);
  CollecCompCourant = "FOLIO";
  NumCollecCourant = aCheval(10);
  AuteurCourant = aCheval(20);
  TitreCourant = aCheval(30);
  LierCollectionDocument();
  // The title given here goes to the link's titrecomp column.
  filerAuteur(5, "Martin, Paul", "A", aCheval(30));
  TitreCourant = aCheval(200);
  AuteurCourant = aCheval(70);
  CodauteurCourant = "A";
  CreerAutreTitre();
  const struct {
    const char* requete;
    int largeur;
  } cas[] = {
      {"SELECT Num_collec FROM cllco", 10},     {"SELECT auteurcomp FROM cllco", 20},
      {"SELECT titre FROM cllco", 30},          {"SELECT titrecomp FROM cllau", 30},
      {"SELECT titre FROM Autre_titre", 200},   {"SELECT auteur FROM Autre_titre", 70},
  };
  for (const auto& c : cas) EXPECT_EQ(db().scalar(c.requete).toString(), QString(c.largeur - 1, 'x')) << c.requete;
}

TEST_F(FilingTest, SubjectsLinkOnceAndSortByAuthorThenTitle) {
  MatiereCourante = Pad("Histoire", 70);
  MatCompCourant = "HISTOIRE";
  const struct {
    long long doc;
    const char* auteur;
    const char* titre;
  } docs[] = {{1, "MARTIN", "B"}, {2, "DUPONT", "Z"}, {3, "MARTIN", "A"}, {1, "MARTIN", "B"}};
  for (const auto& d : docs) {
    IndiceTravail = d.doc;
    AuteurCourant = d.auteur;
    TitreCourant = d.titre;
    // The same text and key each time, so every call returns heading 1.
    EXPECT_EQ(LierMatiereDocument(), 1);
  }
  int count = 0;
  EXPECT_EQ(OuvrirLiensMatiere(1, count), 3);
  EXPECT_EQ(livres(), (QList<long long>{2, 3, 1}));
}

TEST_F(FilingTest, AuthorLinksComeOutInTitleOrder) {
  filerAuteur(1, "Martin, Paul", "A", "ZEBRE");
  // The 40-character title is stored cut to 30, and still sorts between ARBRE and ZEBRE.
  filerAuteur(2, "Martin, Paul", "A", QString(40, 'B'));
  filerAuteur(3, "Martin, Paul", "A", "ARBRE");
  int count = 0;
  EXPECT_EQ(OuvrirLiensAuteur(1, count), 3);
  EXPECT_EQ(livres(), (QList<long long>{3, 2, 1}));
  ResultatA.moveTo(1);
  EXPECT_EQ(ResultatA.str("titrecomp"), QString(30, 'B'));
  // A heading without links returns 0.
  EXPECT_EQ(OuvrirLiensAuteur(99, count), 0);
}

TEST_F(FilingTest, StoragePlacesAreCreatedWhenMissing) {
  LieustockCourant = Pad("S1", 15);
  LibelleLieuCourant = "Salle 1";
  AuteurCourant = "A";
  TitreCourant = "T";
  IndiceTravail = 1;
  // The first call creates place S1 as number 1 with its label; the second reuses it.
  EXPECT_EQ(LierLocalisationDocument(), 1);
  IndiceTravail = 2;
  EXPECT_EQ(LierLocalisationDocument(), 1);
  EXPECT_EQ(db().scalar("SELECT Libelle FROM Localisation").toString(), "Salle 1");
  EXPECT_EQ(compteur("No_localisation"), 1);
  int count = 0;
  // A second argument of 0 returns both links of place 1; 2 returns one.
  EXPECT_EQ(OuvrirLiensLocalisation(1, 0, count), 2);
  EXPECT_EQ(OuvrirLiensLocalisation(1, 2, count), 1);

  // Removing the link of a place that does not exist removes nothing, whatever number an
  // earlier search left behind.
  NouveauNumero = 1;
  LieustockCourant = Pad("S9", 15);
  SupprimerLienLocalisation();
  EXPECT_EQ(lignes("cllst"), 2);
  LieustockCourant = Pad("S1", 15);
  // IndiceTravail is still 2, so only document 2's link to S1 is removed.
  SupprimerLienLocalisation();
  EXPECT_EQ(lignes("cllst", "no_livre = 2"), 0);
  EXPECT_EQ(lignes("cllst"), 1);
}

TEST_F(FilingTest, ClassCodesAreCreatedOnce) {
  CodeGenreCourant = "ro";
  LibelleGenreCourant = "Romans";
  AuteurCourant = "A";
  TitreCourant = "T";
  IndiceTravail = 1;
  LierGenreDocument();
  CodeGenreCourant = "RO";  // the same code to the catalogue
  IndiceTravail = 2;
  LierGenreDocument();
  EXPECT_EQ(lignes("Genre"), 1);
  // Both links are stored as "RO", and only one Genre row exists.
  EXPECT_EQ(lignes("cllcg", "codegenre = 'RO'"), 2);
  // The first removal deletes one link; the second finds nothing.
  EXPECT_EQ(SupprimerLienGenre("RO", 1), 1);
  EXPECT_EQ(SupprimerLienGenre("RO", 1), 0);
}

TEST_F(FilingTest, DeweyEntriesAreSharedAndNeverReplaced) {
  // An entry stored without its padding, already linked to another document.
  db().exec("INSERT INTO classif (No_int_dewey, Dewey, Libelle) VALUES (7, '12345', 'Math')");
  db().exec("INSERT INTO cllrf (No_dewey, no_livre) VALUES (7, 100)");
  // The counter is set to 7 so the next new entry gets 8.
  EcrireParametre("Dewey", 7);
  AuteurCourant = "A";
  TitreCourant = "T";
  IndiceTravail = 1;
  DeweyCourant = "12345    ";
  EXPECT_EQ(LierDeweyLivre(), 7);
  IndiceTravail = 2;
  DeweyCourant = "123.45";  // the same number as typed
  // The padded key and the typed "123.45" both find entry 7, stored as "12345" without padding.
  EXPECT_EQ(LierDeweyLivre(), 7);
  EXPECT_EQ(lignes("classif"), 1);
  // Three links: the earlier one for document 100, plus documents 1 and 2.
  EXPECT_EQ(lignes("cllrf", "No_dewey = 7"), 3);

  // A number the table lacks is created, on the counter.
  DeweyCourant = "800";
  EXPECT_EQ(LierDeweyLivre(), 8);
  // The new entry is stored padded to 9 characters.
  EXPECT_EQ(db().scalar("SELECT Dewey FROM classif WHERE No_int_dewey = 8").toString(), Pad("800", 9));
  DeweyCourant = "800";
  IndiceTravail = 3;
  // The audiovisual table numbers its entries apart, so "800" there is 1.
  EXPECT_EQ(LierDeweyAudiovisuel(), 1);
  EXPECT_EQ(lignes("cldrf"), 1);
  EXPECT_EQ(SupprimerLienDeweyAudiovisuel(1, 3), 1);
  EXPECT_EQ(SupprimerLienDeweyLivre(7, 2), 1);
}

TEST_F(FilingTest, OwnerLinksWithAQuote) {
  OrigineCourante = "'";
  IndiceTravail = 4;
  AuteurCourant = "AUTEUR";
  TitreCourant = "TITRE";
  CreerLienOrigine();
  // The quote is bound as a parameter to count it.
  EXPECT_EQ(lignes("cllor", "origine = ?", {"'"}), 1);
  SupprimerLienOrigine();
  EXPECT_EQ(lignes("cllor"), 0);
  SupprimerLienOrigine();  // nothing there: no error
}

TEST_F(FilingTest, RemovingLinks) {
  filerAuteur(1, "Martin, Paul", "A");
  // Removing a link that does not exist returns 0 and sets NbTrouves to 0.
  EXPECT_EQ(SupprimerLienAuteur(1, 2), 0);
  EXPECT_EQ(NbTrouves, 0);
  EXPECT_EQ(SupprimerLienAuteur(1, 1), 1);
  EXPECT_EQ(lignes("cllau"), 0);
  filerEditeur(1, "Gallimard");
  EXPECT_EQ(SupprimerLienEditeur(1, 1), 1);
  int count = 0;
  EXPECT_EQ(OuvrirLiensEditeur(1, count), 0);
  // Subjects and series never linked: removal returns 0.
  EXPECT_EQ(SupprimerLienMatiere(1, 1), 0);
  EXPECT_EQ(SupprimerLienCollection(1, 1), 0);
}

TEST_F(FilingTest, AHeadingIsFoundAmongManySharingItsKey) {
  // Headings that share a 20-character key; only letter case tells some of them apart.
  for (int i = 1; i <= 40; ++i) filerEditeur(i, QString("Editions numero %1").arg(i));
  EXPECT_EQ(filerEditeur(41, "GALLIMARD"), 41);
  EXPECT_EQ(filerEditeur(42, "Gallimard"), 42);
  EXPECT_EQ(filerEditeur(43, "Gallimard"), 42);
  EXPECT_EQ(filerEditeur(44, "GALLIMARD"), 41);
  EXPECT_EQ(filerEditeur(45, "gallimard"), 43) << "the collation ignores case; the match does not";
  EXPECT_EQ(filerEditeur(46, "Editions numero 17"), 17);
  // 43 headings (40 numbered, three spellings) and one link for each of the 46 filings.
  EXPECT_EQ(lignes("Editeur"), 43);
  EXPECT_EQ(lignes("clled"), 46);
  EXPECT_EQ(compteur("No_editeur"), 43);
}

TEST_F(FilingTest, OfHeadingsAlikeTheEarliestMadeIsFound) {
  // Two copies may each have made the same heading; the one made first (numbered 9 here,
  // after 3 was taken) is the one filing keeps using.
  struct Cas {
    const char* insertion;
    std::function<long long()> filer;
  };
  const QString texte = Pad("Texte", 70);
  // Localisation keeps the first 15 characters of the padded text, which equal Pad("Texte", 15).
  // The classif row ignores the text: substr(?, 1, 0) is empty, so Dewey is '635'.
  const std::vector<Cas> cas = {
      {"INSERT INTO Auteur (No_int_auteur, auteur, auteurcomp, Codauteur, CodeAR) VALUES (?, ?, 'CLE AUTEUR', 'A', "
       "'A')",
       [&] { return filerAuteur(1, "Texte", "A"); }},
      {"INSERT INTO Editeur (No_int_editeur, editeur, editeurcomp) VALUES (?, ?, 'CLE EDITEUR')",
       [&] { return filerEditeur(1, "Texte"); }},
      {"INSERT INTO \"Matière\" (No_int_mat, vedette, MATCOMP) VALUES (?, ?, 'CLE MATIERE')",
       [&] {
         MatiereCourante = texte;
         MatCompCourant = "CLE MATIERE";
         return LierMatiereDocument();
       }},
      {"INSERT INTO Collection (No_int_collec, Collection, collec_comp) VALUES (?, ?, 'CLE COLLECTION')",
       [&] {
         CollectionCourante = texte;
         CollecCompCourant = "CLE COLLECTION";
         NumCollecCourant = "1";
         return LierCollectionDocument();
       }},
      {"INSERT INTO Localisation (no_int_lieu, Lieustock) VALUES (?, substr(?, 1, 15))",
       [&] {
         LieustockCourant = Pad("Texte", 15);
         return LierLocalisationDocument();
       }},
      {"INSERT INTO classif (No_int_dewey, Dewey) VALUES (?, '635' || substr(?, 1, 0))",
       [&] {
         DeweyCourant = "635";
         return LierDeweyLivre();
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.insertion);
    // Number 9 is inserted before number 3, so the expected 9 is the first row made, not the
    // lowest number.
    for (long long no : {9, 3}) db().exec(c.insertion, {no, texte});
    IndiceTravail = 1;
    AuteurCourant = "A";
    TitreCourant = "T";
    EXPECT_EQ(c.filer(), 9);
  }
}

TEST_F(FilingTest, AFailedCreationInsideTheCallersTransactionLeavesNothing) {
  // The caller catches the error and goes on, then commits: the heading's number, the
  // heading and its link go back together, and what was filed before stays.
  {
    platform::db::Transaction t(db());
    filerEditeur(1, "Gallimard");
    // The expected throw also rolls back the author counter, so the author filed next takes number
    // 1.
    AuteurCourant = QString(71, 'x');  // wider than the column: the heading is refused
    AuteurCompCourant = "CLE AUTEUR";
    CodauteurCourant = "A";
    EXPECT_THROW(LierAuteurDocument(), platform::RuntimeError);
    filerAuteur(1, "Martin, Paul", "A");
    t.commit();
  }
  EXPECT_EQ(lignes("Editeur"), 1);
  EXPECT_EQ(lignes("Auteur"), 1);
  EXPECT_EQ(lignes("cllau"), 1);
  EXPECT_EQ(compteur("no_auteur"), 1);
  // The remaining author has number 1, the number the refused heading had taken.
  EXPECT_EQ(db().scalar("SELECT \"No_int_auteur\" FROM \"Auteur\"").toLongLong(), 1);
}

TEST_F(FilingTest, FilingJoinsTheCallersTransaction) {
  {
    platform::db::Transaction t(db());
    filerAuteur(1, "Martin, Paul", "A");
    filerEditeur(1, "Gallimard");
  }  // the caller fails: rolled back
  EXPECT_EQ(lignes("Auteur"), 0);
  EXPECT_EQ(lignes("cllau"), 0);
  EXPECT_EQ(compteur("no_auteur"), 0);
  EXPECT_EQ(compteur("No_editeur"), 0);
  // With the counter back at 0, the same author is numbered 1 again.
  EXPECT_EQ(filerAuteur(1, "Martin, Paul", "A"), 1);
}

}  // namespace
