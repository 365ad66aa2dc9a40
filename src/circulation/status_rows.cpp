/*
 * Reads a member's rows through prepared statements. Each reader keeps a static Shape that is
 * built once, binds the member number as parameter 1, and copies the result columns into small
 * structs. Loans, reservations and history share lire, which takes column 0 as the document and
 * column 1 as the raw date. JourStocke turns that raw date into a day.
 */
#include "circulation/status_rows.h"

#include "core/database.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace circulation {

using platform::db::Shape;
using platform::db::Statement;

namespace {

// Rows come back in the statement's own order; a member with none gets an empty vector.
std::vector<LigneDocumentDate> lire(const Shape& forme, long long adherent) {
  std::vector<LigneDocumentDate> lignes;
  Statement q(core::db(), forme);
  q.bind(1, adherent);
  while (q.step()) lignes.push_back({q.integer(0), q.value(1)});
  return lignes;
}

}  // namespace

// A Null date gives an invalid QDate. The stored text form is tried first, and it yields the day
// directly; only unreadable text falls back to the day of dateTimeValue.
QDate JourStocke(const QVariant& date) {
  if (date.isNull()) return {};
  QDate jour;
  QTime heure;
  if (platform::db::storedDateTime(date.toString(), jour, heure)) return jour;
  return platform::db::dateTimeValue(date).date();
}

bool LireLigneAdherent(long long numero, LigneAdherent& ligne) {
  static const Shape forme = Shape::select(QStringLiteral("adher"), {"NomAdher", "Prénomadher", "Typadher", "NomRespon"},
                                           {"no_int_adher"}, nullptr, 1);
  Statement q(core::db(), forme);
  q.bind(1, numero);
  // With no row, the result is false and `ligne` is left untouched.
  if (!q.step()) return false;
  ligne = {q.text(0), q.text(1), q.text(2), q.text(3)};
  return true;
}

std::vector<LigneDocumentDate> LirePretsAdherent(long long adherent) {
  static const Shape forme =
      Shape::select(QStringLiteral("Pret"), {"no_livre", "date_retour"}, {"No_adher"}, "date_retour");
  return lire(forme, adherent);
}

std::vector<LigneDocumentDate> LireReservationsAdherent(long long adherent) {
  static const Shape forme =
      Shape::select(QStringLiteral("reservation"), {"no_livre", "date_demande"}, {"No_adher"}, "date_demande");
  return lire(forme, adherent);
}

std::vector<LigneDocumentDate> LireHistoriqueAdherent(long long adherent) {
  // Plain SQL is used here for the descending order, so the newest loan comes first.
  static const Shape forme = Shape::sql(
      QStringLiteral("SELECT \"no_livre\", \"Date_Pret\" FROM \"AdherDoc\" WHERE \"Adher\" = ? ORDER BY \"Date_Pret\" DESC"));
  return lire(forme, adherent);
}

}  // namespace circulation
