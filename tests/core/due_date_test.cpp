// The due date of a loan: the loan date plus the loan duration in days at the same time of
// day, and no due date at all for a document with no loan date.

#include <gtest/gtest.h>

#include "core/database.h"
#include "core/documents.h"
#include "core/due_date.h"
#include "core/headings.h"
#include "fixture.h"

namespace {

class DueDateTest : public testsupport::DbTest {};

TEST_F(DueDateTest, LoanDatePlusDurationAtTheSameTimeOfDay) {
  core::AjouterLigne(QStringLiteral("Livre"),
                     {{"No_int_livre", 1}, {"DatePret", QStringLiteral("2026-03-20 18:45:00")}, {"DuréePret", 21}});
  core::AjouterLigne(QStringLiteral("Livre"), {{"No_int_livre", 2}, {"DatePret", QVariant()}, {"DuréePret", 21}});
  core::AjouterLigne(QStringLiteral("Livre"), {{"No_int_livre", 3}, {"DatePret", QStringLiteral("2026-03-20")}});

  QDateTime pret, retour;
  core::NoLivreCourant = 1;
  core::LireFicheLivre();
  core::CalculerDateRetour(pret, retour);
  EXPECT_EQ(pret, QDateTime(QDate(2026, 3, 20), QTime(18, 45)));
  EXPECT_EQ(retour, QDateTime(QDate(2026, 4, 10), QTime(18, 45)));

  // No loan date: the zero date, and the loan date of the last computation is left alone.
  core::NoLivreCourant = 2;
  core::LireFicheLivre();
  core::CalculerDateRetour(pret, retour);
  EXPECT_FALSE(retour.isValid());
  EXPECT_EQ(pret, QDateTime(QDate(2026, 3, 20), QTime(18, 45)));

  // A Null duration counts as none.
  core::NoLivreCourant = 3;
  core::LireFicheLivre();
  core::CalculerDateRetour(pret, retour);
  EXPECT_EQ(retour, QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
}

}  // namespace
