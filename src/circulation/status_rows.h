#pragma once
// The rows a member's status, history and the desk's loan lines show, read narrowly: one
// prepared statement per kind of row, only the shown columns, into small structs. The
// document of each row is read with core::LireLigneLivre.

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace circulation {

// The columns of a member's identity line.
struct LigneAdherent {
  QString nom, prenom, type, nomRespon;
};
// Reads member `numero`'s identity columns; false when there is no such member.
bool LireLigneAdherent(long long numero, LigneAdherent& ligne);

// A loan, reservation or history row of a member: its document and its date as stored
// (Null kept apart; read it with platform::db::dateTimeValue).
struct LigneDocumentDate {
  long long document = 0;
  QVariant date;
};
// The day a stored date shows (that of platform::db::dateTimeValue), without making a local
// date-time; invalid when Null or unreadable.
QDate JourStocke(const QVariant& date);

// The member's current loans in due-date order (date: the due date).
std::vector<LigneDocumentDate> LirePretsAdherent(long long adherent);
// The member's reservations in request order (date: the request date).
std::vector<LigneDocumentDate> LireReservationsAdherent(long long adherent);
// The member's loan history, newest first (date: the loan date).
std::vector<LigneDocumentDate> LireHistoriqueAdherent(long long adherent);

}  // namespace circulation
