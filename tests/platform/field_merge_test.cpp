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

}  // namespace
