/*
 * Manages a document's reservation queue: five member and date slots on the Livre row, counted by
 * NbreResa, each request mirrored by a row in `reservation`. LireFileReservation turns the row
 * into a FileReservation, and AjouterReservation appends at the end. RetirerReservation and
 * RetirerDeLaFile delete the member's earliest row and move the later slots up. ReserverDocument
 * and AnnulerReservation wrap these in a transaction, on explicit numbers or on
 * core::NoLivreCourant and core::NoAdherentCourant. The display side builds "Reserved by" lines,
 * fills ListeAffichage2 and the Lexoj21I list. ouvrirLivre also leaves the document in
 * core::LivreCourant.
 */
#include "circulation/reservations.h"

#include "circulation/lexoj21i.h"
#include "circulation/loans.h"
#include "circulation/status_rows.h"
#include "core/codes.h"
#include "core/documents.h"
#include "core/headings.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/clock/clock.h"
#include "platform/ui/screens.h"

namespace circulation {

using core::db;
using core::FrEn;
using core::Recordset;
using platform::ui::Screens;

namespace {

// The slot columns are numbered 1 to 5: colonneAdherent(3) gives "AdhResa3".
QString colonneAdherent(int k) { return QStringLiteral("AdhResa") + QString::number(k); }
QString colonneDate(int k) { return QStringLiteral("DateResa") + QString::number(k); }

// The result is kept in core::LivreCourant as well and is placed on its first row when the
// document exists.
Recordset ouvrirLivre(long long noLivre) {
  core::LivreCourant = db().select(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = ?"), {noLivre});
  if (core::LivreCourant.count() > 0) core::LivreCourant.moveFirst();
  return core::LivreCourant;
}

// The rows are ordered by request date, so the first row is the member's earliest request for the
// document.
Recordset reservationsDe(long long noLivre, long long noAdherent) {
  return db().select(QStringLiteral("reservation"), QStringLiteral("\"no_livre\" = ? AND \"No_adher\" = ?"),
                     {noLivre, noAdherent}, QStringLiteral("\"date_demande\""));
}

// The member's first `reservation` row for the document, when there is one.
void SupprimerPremiereReservation(long long noLivre, long long noAdherent) {
  // Only the earliest row is deleted, so a member with two rows for a document keeps one.
  Recordset r = reservationsDe(noLivre, noAdherent);
  if (r.count() == 0) return;
  r.moveFirst();
  r.deleteCurrent();
}

}  // namespace

QString PrenomNomAdherent(long long adherent) {
  LigneAdherent a;
  // A missing member is named by number: member 42 not found gives "42".
  if (!LireLigneAdherent(adherent, a)) return QString::number(adherent);
  return core::Trim(a.prenom) + QLatin1Char(' ') + core::Trim(a.nom);
}

int FileReservation::position(long long adherent) const {
  // Only the first `nombre` slots are searched: with nombre 2, a member still left in slot 3 gives
  // 0.
  for (int i = 0; i < nombre; ++i)
    if (adherents[std::size_t(i)] == adherent) return i + 1;
  return 0;
}

FileReservation LireFileReservation(const Recordset& livre) {
  FileReservation f;
  // NbreResa is clamped to 0..5, so a stored 7 reads as 5 and a negative value as 0. All five
  // slots are read whatever the count.
  f.nombre = int(std::clamp<long long>(Entier(livre, QStringLiteral("NbreResa")), 0, kPlacesFile));
  for (int k = 1; k <= kPlacesFile; ++k) {
    f.adherents[std::size_t(k - 1)] = Entier(livre, colonneAdherent(k));
    f.dates[std::size_t(k - 1)] = livre.dateTime(colonneDate(k));
  }
  return f;
}

FileReservation LireFileReservation(long long noLivre) {
  Recordset r = db().select(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = ?"), {noLivre}, {},
                            Recordset::Mode::Snapshot);
  if (r.count() == 0) return {};
  r.moveFirst();
  return LireFileReservation(r);
}

ResultatReservation AjouterReservation(long long noLivre, long long noAdherent) {
  Recordset livre = ouvrirLivre(noLivre);
  if (livre.count() == 0) return ResultatReservation::DocumentInconnu;
  // The available status is compared after trimming the stored value, and an available document is
  // refused rather than queued.
  if (core::Trim(livre.str(QStringLiteral("dispo"))) == core::kDispoDisponible) return ResultatReservation::Disponible;
  const FileReservation f = LireFileReservation(livre);
  // Only the slots in use count: a slot beyond the queue is free, whatever it still holds.
  if (f.position(noAdherent) > 0) return ResultatReservation::DejaReserve;
  if (f.nombre >= kPlacesFile) return ResultatReservation::FileComplete;
  const QDateTime maintenant = platform::clock::now();
  // The new member takes the slot after the last one in use: with nombre 2, AdhResa3 and DateResa3
  // are set and NbreResa becomes 3.
  const int k = f.nombre + 1;
  livre.edit();
  livre.setField(colonneAdherent(k), noAdherent);
  livre.setField(colonneDate(k), maintenant);
  livre.setField(QStringLiteral("NbreResa"), k);
  livre.update();
  // The row gets the same instant as the slot date.
  core::AjouterLigne(QStringLiteral("reservation"),
                     {{"no_livre", noLivre}, {"No_adher", noAdherent}, {"date_demande", maintenant}});
  return ResultatReservation::Reserve;
}

bool RetirerDeLaFile(Recordset& livre, const FileReservation& f, long long noLivre, long long noAdherent) {
  // The row is deleted before the slot is checked, so a member with no slot still loses a row
  // while the call returns false.
  SupprimerPremiereReservation(noLivre, noAdherent);
  const int k = f.position(noAdherent);
  if (k == 0) return false;
  // The later members move up one place with their dates: the queue keeps its order.
  for (int j = k; j < kPlacesFile; ++j) {
    livre.setField(colonneAdherent(j), f.adherents[std::size_t(j)]);
    const QDateTime& d = f.dates[std::size_t(j)];
    livre.setField(colonneDate(j), d.isValid() ? QVariant(d) : QVariant());
  }
  livre.setField(colonneAdherent(kPlacesFile), 0);
  livre.setField(QStringLiteral("NbreResa"), f.nombre - 1);
  return true;
}

bool RetirerReservation(long long noLivre, long long noAdherent) {
  Recordset livre = ouvrirLivre(noLivre);
  if (livre.count() == 0) {
    // The document is gone, and its queue with it: only the member's row is left to delete.
    SupprimerPremiereReservation(noLivre, noAdherent);
    return false;
  }
  const FileReservation f = LireFileReservation(livre);
  livre.edit();
  // A member who is not in the queue leaves the Livre row unwritten.
  if (!RetirerDeLaFile(livre, f, noLivre, noAdherent)) {
    livre.cancelUpdate();
    return false;
  }
  livre.update();
  return true;
}

ResultatReservation ReserverDocument(long long noLivre, long long noAdherent) {
  // commit is reached only on a normal return; the member check and the reservation are written
  // together or not at all.
  platform::db::Transaction t(db());
  // The member was chosen before: they may have been deleted since at another desk.
  static const platform::db::Shape membre =
      platform::db::Shape::select(QStringLiteral("adher"), {"rowid"}, {"no_int_adher"}, nullptr, 1);
  // One row of `adher` with this number is enough to go on; with none, nothing is written.
  if (!platform::db::Statement(db(), membre).bind(1, noAdherent).step()) return ResultatReservation::AdherentInconnu;
  const ResultatReservation r = AjouterReservation(noLivre, noAdherent);
  t.commit();
  return r;
}

ResultatReservation ReserverDocument() { return ReserverDocument(core::NoLivreCourant, core::NoAdherentCourant); }

bool AnnulerReservation(long long noLivre, long long noAdherent) {
  platform::db::Transaction t(db());
  const bool retire = RetirerReservation(noLivre, noAdherent);
  t.commit();
  return retire;
}

bool AnnulerReservation() { return AnnulerReservation(core::NoLivreCourant, core::NoAdherentCourant); }

QString TexteResultatReservation(ResultatReservation r) {
  switch (r) {
    case ResultatReservation::Disponible:
      return FrEn(QStringLiteral("Document disponible dans la médiathèque"), QStringLiteral("Document available in the Library"));
    case ResultatReservation::DejaReserve:
      return FrEn(QStringLiteral("Adhérent a déjà réservé ce document"), QStringLiteral("Document already reserved by member"));
    case ResultatReservation::FileComplete:
      // The "5" in both texts matches kPlacesFile.
      return FrEn(QStringLiteral("File de réservation complète : 5 réservations au maximum"),
                  QStringLiteral("Reservation queue full : 5 reservations maximum"));
    case ResultatReservation::DocumentInconnu:
      return FrEn(QStringLiteral("Document introuvable : rien n'est réservé"),
                  QStringLiteral("Document not found : nothing reserved"));
    case ResultatReservation::AdherentInconnu:
      return FrEn(QStringLiteral("Adhérent introuvable : rien n'est réservé"), QStringLiteral("Member not found : nothing reserved"));
    case ResultatReservation::Reserve:
      // A success has no message, so the empty string is returned.
      break;
  }
  return {};
}

QStringList LignesFileReservation(const FileReservation& f, QList<long long>* adherents) {
  const QString par = FrEn(QStringLiteral("Réservé par "), QStringLiteral("Reserved by "));
  const QString le = FrEn(QStringLiteral(" le "), QStringLiteral(" the "));
  QStringList lignes;
  for (int k = 0; k < f.nombre; ++k) {
    const long long a = f.adherents[std::size_t(k)];
    lignes << par + PrenomNomAdherent(a) + le + DateCourte(f.dates[std::size_t(k)]);
    if (adherents) *adherents << a;
    // Line k of the list is stored at index k+1, since index 0 is not used.
    ListeAffichage2[std::size_t(k + 1)] = a;
  }
  return lignes;
}

void AfficherReservationsDocument() {
  Lexoj21I* i = Screens::get<Lexoj21I>();
  // LireFicheLivre reads document NoLivreCourant, and LivreTrouve 0 leaves the title and the list
  // cleared.
  core::LireFicheLivre();
  if (core::LivreTrouve == 0) {
    i->Message->clear();
    i->List1->clear();
    return;
  }
  // Stored text is shown as typed: the editor and the imports store it in this form.
  i->Message->setText(core::Trim(core::LivreCourant.str(QStringLiteral("titre"))) +
                      FrEn(QStringLiteral(" de "), QStringLiteral(" By ")) + core::LivreCourant.str(QStringLiteral("Auteur1")));
  const FileReservation f = LireFileReservation(core::LivreCourant);
  i->List1->clear();
  QList<long long> adherents;
  const QStringList lignes = LignesFileReservation(f, &adherents);
  for (int k = 0; k < lignes.size(); ++k) {
    auto* item = new QListWidgetItem(lignes[k]);
    // Each item keeps its member's number under Qt::UserRole, in the same order as the lines.
    item->setData(Qt::UserRole, adherents[k]);
    i->List1->addItem(item);
  }
}

}  // namespace circulation
