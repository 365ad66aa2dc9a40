#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/db/database.h"
#include "platform/db/field_merge.h"

using namespace platform::db;

namespace {

TEST(FieldMerge, OneEmptyBoxAndTextsWithoutTrailingBlanks) {
  struct Cas { QVariant a, b; bool meme; };
  const Cas cas[] = {
      {QVariant(), QStringLiteral("   "), true},
      {QVariant(), QString(), true},
      {QStringLiteral("Zola  "), QStringLiteral("Zola"), true},
      {QStringLiteral("Zola"), QStringLiteral("zola"), false},
      {QStringLiteral(" Zola"), QStringLiteral("Zola"), false},
      {QVariant(), QStringLiteral("x"), false},
      {QVariant(3LL), QVariant(3.0), true},
      {QVariant(3LL), QStringLiteral("3"), true},
      {QVariant(0LL), QVariant(), false},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(MemeValeur(c.a, c.b), c.meme) << c.a.toString().toStdString() << " / " << c.b.toString().toStdString();
    EXPECT_EQ(MemeValeur(c.b, c.a), c.meme);
  }
}

TEST(FieldMerge, WritesWhatTheUserChangedAndRefusesWhatAnotherDeskChangedToo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto db = Database::create(dir.filePath("t.db"),
                             "CREATE TABLE adher (No INTEGER, Nom TEXT, Prenom TEXT, Ville TEXT, Pays TEXT, "
                             "Adresse TEXT, Cotis DATETEXT)");
  db->exec("INSERT INTO adher VALUES (1, 'Martin', 'Anne', 'Lyon', 'France', NULL, '2026-01-31')");
  // The form opened on the row as it was; then another desk changed the first name, the town
  // and the fee date.
  const std::vector<ChampEdite> champs = {
      {"Nom", "Martin", "Martin  "},            // untouched here
      {"Prenom", "Anne", "Annie"},              // the same change on both sides is no conflict
      {"Ville", "Lyon", "Grenoble"},            // changed here, and there to something else
      {"Pays", "France", "Belgique"},           // changed here only
      {"Adresse", QVariant(), "1 rue Haute"},   // an empty box filled
      {"Cotis", "2026-01-31", "2026-01-31"},    // changed there only: not written back
  };
  db->exec("UPDATE adher SET Prenom = 'Annie', Ville = 'Paris', Cotis = '2027-01-31' WHERE No = 1");
  Recordset r = db->select("adher", "No = ?", {1});
  r.moveFirst();
  const Fusion f = Fusionner(champs, r);
  EXPECT_EQ(f.aEcrire, QStringList({"Prenom", "Pays", "Adresse"}));
  EXPECT_EQ(f.conflits, QStringList({"Ville"}));
  EXPECT_TRUE(f.refuse());
}

// Columns judged together: a group is written whole when the row still holds either what the
// form opened with or what it would write, and refused, by its name, when another desk left
// it in a third state. A column shown through a rule is compared as the form reads it.
TEST(FieldMerge, AGroupIsOneFieldAndARuleReadsTheRowAsTheFormShowsIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto db = Database::create(dir.filePath("t.db"), "CREATE TABLE p (A TEXT, B TEXT, C TEXT, D TEXT, E TEXT)");
  const auto coche = [](const QVariant& v) { return QVariant(v.toString() == "1" ? "1" : "0"); };
  struct Cas {
    const char *a, *b, *c, *d, *e;  // the row now
    QStringList aEcrire, conflits;
  };
  // The form opened on A = 1, B = " " (one group), C = 5, D = 7 (another group), E unticked,
  // and would write A = " ", B = 1, C = 5, D = 7 and E ticked.
  const Cas cas[] = {
      {"1", " ", "5", "7", " ", {"A", "B", "E"}, {}},
      {" ", "1", "9", "7", "0", {"A", "B", "E"}, {}},  // the same change, and a change to an untouched group
      {" ", " ", "5", "7", "1", {"E"}, {"dewey"}},  // a third state, and E already ticked there
      {"1", "1", "5", "7", "", {"E"}, {"dewey"}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.a + std::string("|") + k.b + "|" + k.c + "|" + k.e);
    db->exec("DELETE FROM p");
    db->exec("INSERT INTO p VALUES (?, ?, ?, ?, ?)", {k.a, k.b, k.c, k.d, k.e});
    const std::vector<ChampEdite> champs = {
        {"A", "1", " ", "dewey"}, {"B", " ", "1", "dewey"}, {"C", "5", "5", "feuille"},
        {"D", "7", "7", "feuille"}, {"E", "0", "1", {}, coche},
    };
    Recordset r = db->select("p", {}, {});
    r.moveFirst();
    const Fusion f = Fusionner(champs, r);
    EXPECT_EQ(f.aEcrire, k.aEcrire);
    EXPECT_EQ(f.conflits, k.conflits);
  }
}

}  // namespace
