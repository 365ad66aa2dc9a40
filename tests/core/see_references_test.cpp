/*
 * Tests creating see-references for authors and subjects and filling the display lists with them.
 * CreerAuteurRenvoi and CreerMatiereRenvoi take the heading from the current globals and link it
 * to the heading numbered IndiceTravail. CreerLienRenvoiAuteur and CreerLienRenvoiMatiere link two
 * existing rows. After a search returns a count, the RemplirListe functions write ListeAffichage
 * and ListeNoLivresCritere from index 1 and return the number of lines written.
 */
#include <gtest/gtest.h>

#include "core/database.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "platform/db/transaction.h"

using namespace core;

namespace {

class SeeReferencesTest : public testsupport::DbTest {
 protected:
  void auteur(long long no, const QString& texte, const QString& cle, const QString& role, const QString& ar) {
    db().exec("INSERT INTO Auteur (No_int_auteur, auteur, auteurcomp, Codauteur, CodeAR) VALUES (?,?,?,?,?)",
              {no, texte, cle, role, ar});
  }
  void matiere(long long no, const QString& texte, const QString& cle, const QString& mr) {
    db().exec("INSERT INTO \"Matière\" (No_int_mat, vedette, MATCOMP, CodeMR) VALUES (?,?,?,?)", {no, texte, cle, mr});
  }
  // Quotes the table name so that Matière, with its accent, can be counted too.
  int lignes(const QString& table) { return db().scalar("SELECT COUNT(*) FROM \"" + table + "\"").toInt(); }
};

TEST_F(SeeReferencesTest, ARejectedFormIsCreatedOnceAndLinkedEachTime) {
  // Sets the author counter to 10, so the new row takes 11.
  EcrireParametre("no_auteur", 10);
  // The second pass finds the row made by the first, returns its number again and adds only a
  // link. That leaves one Auteur row and two cllar rows, both pointing at 3.
  for (int i = 0; i < 2; ++i) {
    AuteurCourant = Pad("Poquelin, Jean-Baptiste", 70);
    AuteurCompCourant = "POQUELIN JEAN BAPTIS";
    CodauteurCourant = "A";
    CodeARCourant = "R";
    IndiceTravail = 3;
    EXPECT_EQ(CreerAuteurRenvoi(), 11);
    EXPECT_EQ(NouveauNumero, 11);
  }
  EXPECT_EQ(lignes("Auteur"), 1);
  EXPECT_EQ(lignes("cllar"), 2);
  EXPECT_EQ(db().scalar("SELECT no_auteur_destination FROM cllar").toLongLong(), 3);

  MatiereCourante = Pad("Informatique", 70);
  MatCompCourant = "INFORMATIQUE";
  CodeMRCourant = "R";
  IndiceTravail = 4;
  // No subject counter is written in this test, so the first new subject takes 1.
  EXPECT_EQ(CreerMatiereRenvoi(), 1);
  EXPECT_EQ(db().scalar("SELECT no_mat_dest FROM cllmr WHERE no_mat_Renvoi = 1").toLongLong(), 4);
}

TEST_F(SeeReferencesTest, ListLinesLeaveNoLineOfAnEarlierList) {
  auteur(1, Pad("Moliere", 70), "MOLIERE", "T", "A");
  // Rejected form with no link: the search finds it but the list leaves it out, so 3 found give 2
  // lines.
  auteur(2, "Moliere-sans-lien", "MOLIERE SANS LIEN", "A", "R");
  auteur(3, "Molierus, Johannes Baptista de Parisiis", "MOLIERUS JOHANNES BA", "A", "R");
  CreerLienRenvoiAuteur(3, 1);
  for (int i = 1; i <= 3; ++i) {
    // Stale entries show that lines past the returned count are not rewritten.
    ListeAffichage[i] = "earlier list";
    ListeNoLivresCritere[i] = "earlier";
  }
  int count = 0;
  // In every call here, the third argument is the length of the search text.
  RechercherAuteurs("MOLIER", " ", 6, count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(RemplirListeAuteursRenvois(count), 2);
  EXPECT_EQ(IndiceTravail, 2);
  EXPECT_EQ(ListeAffichage[1], Pad("Moliere", 70) + "T");
  // An accepted form's line is its 70-wide text followed by its role code; its own number goes in
  // the parallel list.
  EXPECT_EQ(ListeNoLivresCritere[1], "1");
  // English editions: the marker starts at character 31 either way.
  EXPECT_EQ(ListeAffichage[2],
            QString("Molierus, Johannes Baptista de") + "  ( See " + Pad("Moliere", 30) + " )     " + Space(9) + "1");
  EXPECT_EQ(ListeAffichage[2].mid(30, 8), "  ( See ");
  EXPECT_EQ(ListeNoLivresCritere[2], "1");
  EXPECT_EQ(ListeAffichage[3], "earlier list") << "beyond the count, untouched";

  // In edition 1 the French marker is one blank shorter at the front, so it still fills 8
  // characters from index 30.
  Langue = "1";
  RechercherAuteurs("MOLIERUS", " ", 8, count);
  EXPECT_EQ(RemplirListeAuteursRenvois(count), 1);
  EXPECT_EQ(ListeAffichage[1].mid(30, 8), " ( Voir ");
}

TEST_F(SeeReferencesTest, SubjectLines) {
  matiere(1, Pad("Informatique", 70), "INFORMATIQUE", "M");
  matiere(2, "Informatique de gestion", "INFORMATIQUE DE GEST", "R");
  CreerLienRenvoiMatiere(2, 1);
  int count = 0;
  RechercherMatieres("INFO", 4, count);
  EXPECT_EQ(RemplirListeMatieresRenvois(count), 2);
  EXPECT_EQ(ListeAffichage[1], Pad("Informatique", 70));
  EXPECT_EQ(ListeAffichage[2], Pad("Informatique de gestion", 30) + "  ( See " + "Informatique" + QString(18, ' ') +
                                   " )     " + "         1");
}

TEST_F(SeeReferencesTest, ListLinesStopAtCapacity) {
  {
    platform::db::Transaction t(db());
    // Zero-padded names sort in number order, so the last line kept is the author numbered
    // kCapaciteNoLivresCritere.
    for (int i = 1; i <= kCapaciteNoLivresCritere + 1; ++i)
      auteur(i, QString("A%1").arg(i, 5, 10, QChar('0')), QString("A%1").arg(i, 5, 10, QChar('0')), "A", "A");
    t.commit();
  }
  int count = 0;
  RechercherAuteurs("A", " ", 1, count);
  // The one author past the capacity is dropped, and exactly one message is shown.
  EXPECT_EQ(RemplirListeAuteursRenvois(count), kCapaciteNoLivresCritere);
  EXPECT_EQ(ListeNoLivresCritere[kCapaciteNoLivresCritere], QString::number(kCapaciteNoLivresCritere));
  EXPECT_EQ(dialogs.messages().size(), 1);
}

}  // namespace
