#pragma once
// The reservation queue of a document: five member slots with their request dates on the
// document row (NbreResa, AdhResa1..5, DateResa1..5), mirrored by one `reservation` row per
// request. Slots, NbreResa and rows always change together, inside one transaction.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "core/database.h"

namespace circulation {

inline constexpr int kPlacesFile = 5;
inline constexpr int kCapaciteListeAffichage2 = 5000;

// The number behind each line of the last reservation list, from index 1: the member's
// number for a document's queue, the document's number for a member's reservations.
inline std::array<long long, kCapaciteListeAffichage2 + 1> ListeAffichage2{};

// A document's queue as stored: `nombre` slots in use, head first. Null columns read as 0
// (the editor leaves the circulation columns of a new document empty).
struct FileReservation {
  int nombre = 0;
  std::array<long long, kPlacesFile> adherents{};
  std::array<QDateTime, kPlacesFile> dates{};
  long long tete() const { return nombre > 0 ? adherents[0] : 0; }
  // Position (1-based) of `adherent` among the slots in use, 0 when absent.
  int position(long long adherent) const;
};

// The queue held by the current row of `livre` (a Livre row).
FileReservation LireFileReservation(const core::Recordset& livre);
// The queue of document `noLivre`; an empty queue when the document does not exist.
FileReservation LireFileReservation(long long noLivre);

enum class ResultatReservation {
  Reserve,            // the member joined the queue
  Disponible,         // "Document disponible dans la médiathèque"
  DejaReserve,        // "Adhérent a déjà réservé ce document"
  FileComplete,       // five reservations already
  DocumentInconnu,    // no such document: nothing written
  AdherentInconnu,    // no such member: nothing written
};

// Adds member `noAdherent` at the end of the queue of document `noLivre` and adds its
// `reservation` row. Opens no transaction: the caller's Transaction holds the writes.
ResultatReservation AjouterReservation(long long noLivre, long long noAdherent);

// Removes member `noAdherent` from the queue of `noLivre`: its first `reservation` row goes,
// its slot goes and the later members move up one place with their dates, in order; of a
// document that no longer exists, only that row goes. Returns true when the member held a slot. Opens no transaction (the loan calls it
// inside its own); afterwards LivreCourant is the document, open for update.
bool RetirerReservation(long long noLivre, long long noAdherent);
// The same on the queue `f` read from `livre`, which the caller is editing: the member's
// first `reservation` row goes and the slots are set on `livre`, which the caller updates
// with its own changes in one write. Returns true when the member held a slot.
bool RetirerDeLaFile(core::Recordset& livre, const FileReservation& f, long long noLivre, long long noAdherent);

// The user's operations on the current document (core::NoLivreCourant) and member
// (core::NoAdherentCourant), each in a transaction of its own (a savepoint inside a
// caller's). An error rolls everything back and is raised to the caller.
ResultatReservation ReserverDocument();
bool AnnulerReservation();
// Reserves document `noLivre` for member `noAdherent`, in a transaction of its own.
ResultatReservation ReserverDocument(long long noLivre, long long noAdherent);
// The same for explicit numbers, leaving NoLivreCourant and NoAdherentCourant alone.
bool AnnulerReservation(long long noLivre, long long noAdherent);

// The text shown on Message_erreur for a refused reservation (empty for a success).
QString TexteResultatReservation(ResultatReservation r);

// "<first name> <name>" of a member, or the member's number when there is no such member
// (never the name of the member read before). Reads only those two columns of the member.
QString PrenomNomAdherent(long long adherent);

// The lines of a document's queue, "Réservé par <first name> <name> le <date>", head first;
// a member who has left is named by number. `adherents` gets the member behind each line,
// and so does ListeAffichage2 from index 1. NoAdherentCourant is left as it was.
QStringList LignesFileReservation(const FileReservation& f, QList<long long>* adherents = nullptr);

// Shows document NoLivreCourant and its queue on Lexoj21I (loading the screen if needed).
void AfficherReservationsDocument();

}  // namespace circulation
