/*
 * Tests the member lookups against seven members inserted directly into the database: by card, by
 * the comparison key of a name, by a "Name, First name" list line, and the member's identity line.
 * A lookup that finds exactly one member makes it current in core::NoAdherentCourant. Several
 * matches or none leave the current member as it was. Each test therefore checks both the returned
 * count and that shared number.
 */
#include <gtest/gtest.h>

#include <QListWidget>

#include "circulation/members_lookup.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"

using namespace circulation;
using core::db;

namespace {

// The members cover edge cases: a shared surname prefix (Dupont and Dupontel), two homonyms
// sharing card 77, and names and cards holding a quote or the LIKE wildcards % and _.
class MemberLookupTest : public testsupport::DbTest {
 protected:
  // A member row as the member form writes it: texts padded, both keys computed.
  void membre(long long no, const QString& nom, const QString& prenom, const QString& carte = {},
              const QString& type = QStringLiteral("A"), const QString& respon = {}) {
    // The name keys are built with the same CalculerComp call the name test uses for its search
    // key, so both sides of each comparison agree.
    db().exec(
        "INSERT INTO adher (no_int_adher, Typadher, CodeBarre, NomAdher, \"Prénomadher\", NomAdherComp, "
        "\"Prénom_Comp\", NomRespon) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {no, type, core::Pad(carte, 20), core::Pad(nom, 50), core::Pad(prenom, 30),
         core::CalculerComp(nom, 20, 0), core::CalculerComp(prenom, 10, 0), core::Pad(respon, 30)});
  }
  void SetUp() override {
    DbTest::SetUp();
    membre(1, "Dupont", "Anne", "12345");
    membre(2, "Dupont", "Bruno", "O'1");
    membre(3, "Dupontel", "Claire", "50%_");
    membre(4, "Durand", "Anne", "77");
    membre(5, "Durand", "Anne", "77");  // homonyms with one card
    membre(6, "D'Artagnan", "Charles");
    membre(7, "100%_", "Zoé");
  }
  long long courant() const { return core::NoAdherentCourant; }
};

TEST_F(MemberLookupTest, ByCard) {
  int count = -1;
  // 99 is no fixture member, so any other value afterwards shows the lookup set it.
  core::NoAdherentCourant = 99;
  // A card typed on 13 or padded to 20 finds the same member; quotes and wildcards are plain.
  EXPECT_EQ(RechercherAdherentCodeBarre(core::Pad("12345", 13), count), 1);
  EXPECT_EQ(courant(), 1);
  EXPECT_EQ(NoAdherentLu, "1");
  EXPECT_EQ(RechercherAdherentCodeBarre(core::Pad("O'1", 20), count), 1);
  EXPECT_EQ(courant(), 2);
  EXPECT_EQ(RechercherAdherentCodeBarre("50%_", count), 1);
  EXPECT_EQ(courant(), 3);
  // Card prefixes find nobody, so the card must match whole rather than as a pattern or prefix.
  EXPECT_EQ(RechercherAdherentCodeBarre("50%", count), 0);
  EXPECT_EQ(RechercherAdherentCodeBarre("5", count), 0);
  // Several members for one card leave the current member as it was.
  EXPECT_EQ(RechercherAdherentCodeBarre("77", count), 2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(courant(), 3);
}

TEST_F(MemberLookupTest, ByNameKey) {
  struct Cas {
    QString nom;
    int mode;  // -1: the trimmed key's length
    QStringList lignes;
    bool nomSeul = false;
  };
  const QList<Cas> cas = {
      {"Dupont", -1, {"Dupont, Anne", "Dupont, Bruno", "Dupontel, Claire"}},
      {"Dupont", 20, {"Dupont, Anne", "Dupont, Bruno"}},
      {"Dupontel", 20, {"Dupontel, Claire"}},
      {"Dupont", 0, {"Dupont", "Dupontel"}, true},
      {"D'art", -1, {"D'Artagnan, Charles"}},
      {"100%", -1, {"100%_, Zoé"}},
      {"10%", -1, {}},
      {"_", -1, {}},
      {"Du", 0, {"Dupont", "Dupontel", "Durand"}, true},
      {"   ", -1, {}},  // no key: nobody, not the distinct names of mode 0
      {"''", 0, {}, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom.toStdString() + " mode " + std::to_string(c.mode));
    const QString cle = core::Trim(core::CalculerComp(c.nom, 20, 0));
    int count = -1;
    // For a -1 case the mode is the key's own length, so the key matches as a prefix and "Dupont"
    // also finds Dupontel. Mode 20 matches the whole key, and mode 0 lists distinct surnames only.
    const int n = RechercherAdherentsNom(cle, c.mode < 0 ? int(cle.size()) : c.mode, count);
    EXPECT_EQ(n, c.lignes.size());
    // When nomSeul is set, the expected lines are bare surnames with no ", first name" part.
    EXPECT_EQ(LignesNomsAdherents(n, c.nomSeul), c.lignes);
  }
  // One member found makes it current; the distinct names never do.
  int count = 0;
  core::NoAdherentCourant = 0;
  RechercherAdherentsNom("DUPONTEL", 8, count);
  EXPECT_EQ(courant(), 3);
  // "DUR" in mode 0 yields one distinct name, Durand, yet the current member stays 3 from the
  // DUPONTEL search before it.
  RechercherAdherentsNom("DUR", 0, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(courant(), 3);
}

TEST_F(MemberLookupTest, ByListLine) {
  core::NoAdherentCourant = 0;
  EXPECT_EQ(ChercherAdherentLigne("Dupont, Bruno"), 1);
  EXPECT_EQ(courant(), 2);
  EXPECT_EQ(ChercherAdherentLigne("D'Artagnan, Charles"), 1);
  EXPECT_EQ(courant(), 6);
  // Homonyms, no comma, or nobody: nothing changes.
  EXPECT_EQ(ChercherAdherentLigne("Durand, Anne"), 2);
  EXPECT_EQ(ChercherAdherentLigne("Dupont Anne"), 0);
  EXPECT_EQ(ChercherAdherentLigne("Dupont, Zoé"), 0);
  EXPECT_EQ(courant(), 6);

  QString nom, prenom;
  // Only the first comma splits; the rest, comma included, goes to the first name.
  ASSERT_TRUE(SeparerNomPrenom("Le Gall, Jean, Marie", nom, prenom));
  EXPECT_EQ(nom, "Le Gall");
  EXPECT_EQ(prenom, "Jean, Marie");

  QListWidget liste;
  int count = 0;
  // The two homonyms give two identical lines, and both stay in the list.
  RemplirNomsAdherentsChoix(&liste, RechercherAdherentsNom("DURAND", 6, count));
  ASSERT_EQ(liste.count(), 2);
  EXPECT_EQ(liste.item(1)->text(), "Durand, Anne");
}

TEST_F(MemberLookupTest, IdentityLine) {
  membre(8, "Club", "", "", "C", "Martin");
  membre(9, "Petit", "Léa", "", "J");
  struct Cas {
    long long no;
    QString langue, ligne;
  };
  const QList<Cas> cas = {
      {1, "1", "Anne Dupont                  Adhérent adulte"},
      {1, "3", "Anne Dupont                  Adult member"},
      {9, "2", "Léa Petit                  Adhérent jeune"},
      {9, "4", "Léa Petit                  Children member"},
      {8, "1", " Club     Responsable : Martin"},
      {8, "3", " Club     Responsible : Martin"},
  };
  for (const Cas& c : cas) {
    core::Langue = c.langue;
    core::NoAdherentCourant = c.no;
    QString identite;
    EXPECT_TRUE(FormaterIdentiteAdherent(identite));
    EXPECT_EQ(identite, c.ligne);
    // The status screen's narrow read of the member gives the same line.
    LigneAdherent lu;
    EXPECT_TRUE(LireLigneAdherent(c.no, lu));
    EXPECT_EQ(LigneIdentiteAdherent(lu), c.ligne);
  }
  // Member 42 does not exist, so both readers fail and FormaterIdentiteAdherent also empties its
  // output.
  core::NoAdherentCourant = 42;
  QString identite = "x";
  EXPECT_FALSE(FormaterIdentiteAdherent(identite));
  EXPECT_TRUE(identite.isEmpty());
  LigneAdherent lu;
  EXPECT_FALSE(LireLigneAdherent(42, lu));
}

}  // namespace
