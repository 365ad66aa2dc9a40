/*
 * Does by hand, with raw SQLite statements, the writes the lending desk makes for a loan, a
 * return, a reservation and its cancellation. Each GuichetBrut prepares all its statements once in
 * Requetes, on the connection open when it is built. Each operation then binds, steps and resets
 * them. Every operation runs between BEGIN IMMEDIATE and COMMIT. A refusal rolls back through
 * refuser and returns false, so callers see true only for a committed change. Statistics rows are
 * adjusted through compter, which throws when a row it must update does not exist.
 */
#include "desk_side_by_side.h"

#include <QDateTime>
#include <array>
#include <stdexcept>
#include <string>

#include "core/database.h"
#include "core/statistics.h"
#include "core/text.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"

namespace benchsupport {
namespace {

sqlite3* connexion() { return core::db().handle(); }

// Throws with the connection's latest error text, so a failed prepare or step stops the benchmark
// with SQLite's own message.
[[noreturn]] void echec() { throw std::runtime_error(sqlite3_errmsg(connexion())); }

// One statement prepared once; each use binds, steps and resets.
class Req {
 public:
  // A length of -1 makes SQLite read the SQL up to its terminating NUL.
  explicit Req(const std::string& sql) {
    if (sqlite3_prepare_v2(connexion(), sql.c_str(), -1, &st_, nullptr) != SQLITE_OK) echec();
  }
  ~Req() { sqlite3_finalize(st_); }
  Req(const Req&) = delete;
  Req& operator=(const Req&) = delete;
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because u is destroyed
  // when this method returns. Parameter numbers start at 1.
  Req& t(int i, const QString& v) {
    const QByteArray u = v.toUtf8();
    sqlite3_bind_text(st_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Req& n(int i, long long v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
  }
  Req& nul(int i) {
    sqlite3_bind_null(st_, i);
    return *this;
  }
  // Steps once: true on a row (read it, then fin()), false at the end (reset already).
  bool ligne() {
    // On an error the statement is reset before the throw, so it can still be reused.
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    sqlite3_reset(st_);
    if (rc != SQLITE_DONE) echec();
    return false;
  }
  void fin() { sqlite3_reset(st_); }
  // For statements whose rows are not read: a returned row is dropped by the reset in fin().
  void executer() {
    if (ligne()) fin();
  }
  long long entier(int c) const { return sqlite3_column_int64(st_, c); }
  bool estNul(int c) const { return sqlite3_column_type(st_, c) == SQLITE_NULL; }
  // Column numbers start at 0. A NULL column gives a null pointer with 0 bytes, which makes an
  // empty string.
  QString texte(int c) const {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, c)), sqlite3_column_bytes(st_, c));
  }

 private:
  sqlite3_stmt* st_ = nullptr;
};

// The order of these names matches typeAdherent: "A" gives 0, "J" gives 1 and "C" gives 2. Any
// other type gives 3, which names no member column.
const char* const kTypes[] = {"Nb_adh_adult", "Nb_adh_jeune", "Nb_adh_collect"};
int typeAdherent(const QString& t) {
  return t == QLatin1String("A") ? 0 : t == QLatin1String("J") ? 1 : t == QLatin1String("C") ? 2 : 3;
}

// A NULL count is treated as 0. A decrease never goes below 0: a count of 0 with delta -1 stays 0.
std::string ajuste(const std::string& c, int delta) {
  const std::string v = "COALESCE(\"" + c + "\", 0)";
  return delta > 0 ? v + " + 1" : "CASE WHEN " + v + " > 0 THEN " + v + " - 1 ELSE " + v + " END";
}

// Only the first matching row, by lowest rowid, is changed. Type 3 changes Nb_Livre alone.
std::string texteStat(int delta, int type) {
  std::string set = "\"Nb_Livre\" = " + ajuste("Nb_Livre", delta);
  if (type < 3) set += std::string(", \"") + kTypes[type] + "\" = " + ajuste(kTypes[type], delta);
  return "UPDATE \"statistiques\" SET " + set +
         " WHERE rowid = (SELECT rowid FROM \"statistiques\" WHERE \"année\" = ? AND \"mois\" = ? AND \"support\" = ? "
         "AND \"Fonds\" = ? AND \"genre_dewey\" = ? ORDER BY rowid LIMIT 1)";
}

// Whole seconds, no fraction, with the date first so the text sorts by time.
QString iso(const QDateTime& d) { return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

}  // namespace

struct GuichetBrut::Requetes {
  // BEGIN IMMEDIATE takes the write lock at the start, so the later writes cannot fail for want of
  // it.
  Req debut{"BEGIN IMMEDIATE"}, valider{"COMMIT"}, annulerTout{"ROLLBACK"};
  Req carte{"SELECT rowid FROM adher WHERE CodeBarre = ?"};
  Req parCode{"SELECT No_int_livre FROM Livre WHERE codbarre = ?"};
  Req adherent{"SELECT Typadher FROM adher WHERE no_int_adher = ? LIMIT 1"};
  Req livrePret{"SELECT rowid, dispo, TotalPret, support, Section, codegenre, Dewey FROM Livre WHERE No_int_livre = ?"};
  Req dejaPrete{"SELECT rowid FROM AdherDoc WHERE Adher = ? AND no_livre = ? LIMIT 1"};
  Req majPret{"UPDATE Livre SET Emprunteur = ?, DatePret = ?, \"DuréePret\" = ?, dispo = '2', TotalPret = ? WHERE rowid = ?"};
  Req ajoutPret{"INSERT INTO Pret (no_livre, No_adher, date_retour) VALUES (?, ?, ?)"};
  Req ajoutHistorique{"INSERT INTO AdherDoc (Adher, no_livre, Date_Pret) VALUES (?, ?, ?)"};
  Req plusUn{"UPDATE adher SET NbDocEmprunt = COALESCE(NbDocEmprunt, 0) + 1 WHERE no_int_adher = ?"};
  Req livreRetour{"SELECT rowid, dispo, Emprunteur, DatePret, \"DuréePret\", support, Section, codegenre, Dewey, titre, "
                  "Auteur1, Observation, NbreResa, AdhResa1 FROM Livre WHERE No_int_livre = ?"};
  Req emprunteur{"SELECT NomAdher, \"Prénomadher\", Typadher FROM adher WHERE no_int_adher = ?"};
  Req majRetour{"UPDATE Livre SET dispo = '1', DernEmprunt = ?, DateDernPret = ?, Emprunteur = 0, DatePret = NULL, "
                "\"DuréePret\" = 0 WHERE rowid = ?"};
  Req suppressionPret{"DELETE FROM Pret WHERE rowid = (SELECT rowid FROM Pret WHERE no_livre = ? AND No_adher = ? LIMIT 1)"};
  Req moinsUn{"UPDATE adher SET NbDocEmprunt = MAX(COALESCE(NbDocEmprunt, 0) - 1, 0) WHERE no_int_adher = ?"};
  Req membreExiste{"SELECT rowid FROM adher WHERE no_int_adher = ? LIMIT 1"};
  Req file{"SELECT rowid, dispo, NbreResa, AdhResa1, AdhResa2, AdhResa3, AdhResa4, AdhResa5, DateResa1, DateResa2, "
           "DateResa3, DateResa4, DateResa5 FROM Livre WHERE No_int_livre = ?"};
  Req ajoutReservation{"INSERT INTO reservation (no_livre, No_adher, date_demande) VALUES (?, ?, ?)"};
  Req reservationDe{"SELECT rowid FROM reservation WHERE no_livre = ? AND No_adher = ? ORDER BY date_demande"};
  Req suppressionReservation{"DELETE FROM reservation WHERE rowid = ?"};
  // Index (delta > 0 ? 0 : 4) + type: a -1 change for a "J" member uses stats[5].
  std::array<std::unique_ptr<Req>, 8> stats;                  // by delta (+1, -1), then member type
  // place[k-1] writes slot k. retrait[k-1] removes the member in slot k.
  std::array<std::unique_ptr<Req>, 5> place, retrait;           // by slot, from 1

  Requetes() {
    for (int d = 0; d < 2; ++d)
      for (int t = 0; t < 4; ++t) stats[std::size_t(d * 4 + t)] = std::make_unique<Req>(texteStat(d == 0 ? 1 : -1, t));
    for (int k = 1; k <= 5; ++k) {
      const std::string n = std::to_string(k);
      place[std::size_t(k - 1)] =
          std::make_unique<Req>("UPDATE Livre SET AdhResa" + n + " = ?, DateResa" + n + " = ?, NbreResa = ? WHERE rowid = ?");
      // The later members move up one slot with their dates; the last slot is emptied.
      std::string set;
      // For k = 2 this sets slots 2, 3 and 4 from the following slots, so 6 values are bound
      // before NbreResa and the rowid. For k = 5 nothing moves.
      for (int j = k; j < 5; ++j)
        set += "AdhResa" + std::to_string(j) + " = ?, DateResa" + std::to_string(j) + " = ?, ";
      retrait[std::size_t(k - 1)] = std::make_unique<Req>("UPDATE Livre SET " + set + "AdhResa5 = 0, NbreResa = ? WHERE rowid = ?");
    }
  }

  // Updates three rows of today's month: the document's class row, the all-classes row of that
  // month, and the total row under core::kStatAnneeTotale and core::kStatMoisTotal. The first two
  // move by delta. The total row rises by one for a loan and falls by one otherwise. The year is
  // zero-padded to 4 digits and the month to 2, as the generator writes them.
  void compter(int delta, const QString& support, const QString& section, const QString& codegenre, const QString& dewey,
               const QString& type, bool pret) {
    const QDate jour = platform::clock::today();
    const QString annee = QStringLiteral("%1").arg(jour.year(), 4, 10, QLatin1Char('0'));
    const QString mois = QStringLiteral("%1").arg(jour.month(), 2, 10, QLatin1Char('0'));
    const QString s = core::Pad(support, 1), f = core::Pad(section, 1);
    const int t = typeAdherent(type);
    const QString classe = core::ClasseStatistique(codegenre, dewey);
    const auto un = [&](const QString& a, const QString& m, const QString& c, int d) {
      Req& q = *stats[std::size_t((d > 0 ? 0 : 4) + t)];
      q.t(1, a).t(2, m).t(3, s).t(4, f).t(5, c).executer();
      if (sqlite3_changes(connexion()) == 0) throw std::runtime_error("statistics row missing");
    };
    un(annee, mois, classe, delta);
    un(annee, mois, core::kStatToutesClasses, delta);
    un(core::kStatAnneeTotale, core::kStatMoisTotal, core::kStatToutesClasses, pret ? +1 : -1);
  }

  // Returns false so that an early exit can read return r.refuser().
  bool refuser() {
    annulerTout.executer();
    return false;
  }
};

// All statements are prepared here, so the database must be open when a GuichetBrut is built.
GuichetBrut::GuichetBrut() : r_(std::make_unique<Requetes>()) {}
GuichetBrut::~GuichetBrut() = default;

bool GuichetBrut::preter(const QString& code, long long membre, int duree) {
  Requetes& r = *r_;
  // The document is found by its code padded to 20 characters before the transaction starts, so an
  // unknown code returns without any rollback.
  if (!r.parCode.t(1, core::Pad(code, 20)).ligne()) return false;
  const long long doc = r.parCode.entier(0);
  r.parCode.fin();
  r.debut.executer();
  if (!r.adherent.n(1, membre).ligne()) return r.refuser();
  const QString type = r.adherent.texte(0);
  r.adherent.fin();
  if (!r.livrePret.n(1, doc).ligne()) return r.refuser();
  const long long rowid = r.livrePret.entier(0);
  const QString dispo = r.livrePret.texte(1);
  const long long total = r.livrePret.entier(2);
  const QString support = r.livrePret.texte(3), section = r.livrePret.texte(4), codegenre = r.livrePret.texte(5),
                dewey = r.livrePret.texte(6);
  r.livrePret.fin();
  // Only a document on the shelf, with dispo "1", is lent. Anything else rolls back the open
  // transaction.
  if (dispo != QLatin1String("1")) return r.refuser();
  if (r.dejaPrete.n(1, membre).n(2, doc).ligne()) r.dejaPrete.fin();
  QDateTime maintenant = platform::clock::now();
  maintenant.setTime(QTime(maintenant.time().hour(), maintenant.time().minute(), maintenant.time().second()));
  const QString quand = iso(maintenant);
  // TotalPret becomes the value just read plus one.
  r.majPret.n(1, membre).t(2, quand).n(3, duree).n(4, total + 1).n(5, rowid).executer();
  // The return date is the loan time plus duree days, for example 21 days later.
  r.ajoutPret.n(1, doc).n(2, membre).t(3, iso(maintenant.addDays(duree))).executer();
  r.ajoutHistorique.n(1, membre).n(2, doc).t(3, quand).executer();
  r.plusUn.n(1, membre).executer();
  r.compter(+1, support, section, codegenre, dewey, type, true);
  r.valider.executer();
  return true;
}

bool GuichetBrut::rendre(const QString& code) {
  Requetes& r = *r_;
  const QString cle = core::Pad(code, 20);
  // A code that is a member's card is not treated as a return: false, with nothing written.
  if (r.carte.t(1, cle).ligne()) {
    r.carte.fin();
    return false;
  }
  if (!r.parCode.t(1, cle).ligne()) return false;
  const long long doc = r.parCode.entier(0);
  r.parCode.fin();
  r.debut.executer();
  if (!r.livreRetour.n(1, doc).ligne()) return r.refuser();
  const long long rowid = r.livreRetour.entier(0);
  const QString dispo = r.livreRetour.texte(1);
  const long long emprunteur = r.livreRetour.entier(2);
  // NULL is checked on its own because texte gives an empty string for it. The flag lets
  // DateDernPret be written back as NULL rather than as empty text.
  const bool sansDate = r.livreRetour.estNul(3);
  const QString datePret = r.livreRetour.texte(3);
  const QString support = r.livreRetour.texte(5), section = r.livreRetour.texte(6), codegenre = r.livreRetour.texte(7),
                dewey = r.livreRetour.texte(8);
  for (int c = 9; c < 14; ++c) r.livreRetour.texte(c);  // the lines the desk shows after the return
  r.livreRetour.fin();
  // Only a document out on loan, with dispo "2", is taken back.
  if (dispo != QLatin1String("2")) return r.refuser();
  QString type;
  // If the borrower row is missing, type stays empty. compter then maps it to 3 and changes only
  // Nb_Livre.
  if (r.emprunteur.n(1, emprunteur).ligne()) {
    r.emprunteur.texte(0), r.emprunteur.texte(1);
    type = r.emprunteur.texte(2);
    r.emprunteur.fin();
  }
  // The borrower and the loan date are kept as the last loan before the loan fields are cleared.
  r.majRetour.n(1, emprunteur);
  if (sansDate) r.majRetour.nul(2);
  else r.majRetour.t(2, datePret);
  r.majRetour.n(3, rowid).executer();
  // Deletes one Pret row for this document and borrower, the one with the lowest rowid.
  r.suppressionPret.n(1, doc).n(2, emprunteur).executer();
  r.moinsUn.n(1, emprunteur).executer();
  // The call passes +1 with pret false: the class and all-classes rows rise by one, and the total
  // row falls by one.
  r.compter(+1, support, section, codegenre, dewey, type, false);
  r.valider.executer();
  return true;
}

bool GuichetBrut::reserver(long long document, long long membre) {
  Requetes& r = *r_;
  r.debut.executer();
  if (!r.membreExiste.n(1, membre).ligne()) return r.refuser();
  r.membreExiste.fin();
  if (!r.file.n(1, document).ligne()) return r.refuser();
  const long long rowid = r.file.entier(0);
  const QString dispo = r.file.texte(1);
  const int nombre = int(r.file.entier(2));
  bool deja = false;
  // Only the first NbreResa slots are checked, and never more than 5.
  for (int k = 0; k < nombre && k < 5; ++k) deja = deja || r.file.entier(3 + k) == membre;
  for (int k = 0; k < 5; ++k) r.file.texte(8 + k);
  r.file.fin();
  // A refusal comes from a document on the shelf, a member already queued, or a full queue of 5.
  if (dispo.trimmed() == QLatin1String("1") || deja || nombre >= 5) return r.refuser();
  // The next free slot is written. With 2 members queued, place[2] sets AdhResa3 and NbreResa
  // becomes 3.
  r.place[std::size_t(nombre)]->n(1, membre).t(2, iso(platform::clock::now())).n(3, nombre + 1).n(4, rowid).executer();
  r.ajoutReservation.n(1, document).n(2, membre).t(3, iso(platform::clock::now())).executer();
  r.valider.executer();
  return true;
}

bool GuichetBrut::annuler(long long document, long long membre) {
  Requetes& r = *r_;
  r.debut.executer();
  if (!r.file.n(1, document).ligne()) return r.refuser();
  const long long rowid = r.file.entier(0);
  const int nombre = int(r.file.entier(2));
  std::array<long long, 5> adherents{};
  std::array<QString, 5> dates;
  std::array<bool, 5> sansDate{};
  // All five slots are read, together with their NULL dates, so that later members can be moved up
  // with their dates unchanged.
  for (int k = 0; k < 5; ++k) {
    adherents[std::size_t(k)] = r.file.entier(3 + k);
    sansDate[std::size_t(k)] = r.file.estNul(8 + k);
    dates[std::size_t(k)] = r.file.texte(8 + k);
  }
  r.file.fin();
  // The member's earliest reservation row by date_demande is deleted here. If the member is in no
  // slot, refuser below rolls this delete back too.
  if (r.reservationDe.n(1, document).n(2, membre).ligne()) {
    const long long ligne = r.reservationDe.entier(0);
    r.reservationDe.fin();
    r.suppressionReservation.n(1, ligne).executer();
  }
  int k = 0;
  for (int i = 0; i < nombre && i < 5; ++i)
    if (adherents[std::size_t(i)] == membre) {
      k = i + 1;
      break;
    }
  if (k == 0) return r.refuser();
  Req& q = *r.retrait[std::size_t(k - 1)];
  int p = 1;
  // Slot j+1 is bound into slot j. For k = 2 and a queue of 3: slot 3 moves to 2, 4 to 3 and 5 to
  // 4, then NbreResa becomes 2 at parameter 7 and the rowid goes to parameter 8.
  for (int j = k; j < 5; ++j) {
    q.n(p++, adherents[std::size_t(j)]);
    if (sansDate[std::size_t(j)]) q.nul(p++);
    else q.t(p++, dates[std::size_t(j)]);
  }
  q.n(p, nombre - 1).n(p + 1, rowid).executer();
  r.valider.executer();
  return true;
}

}  // namespace benchsupport
