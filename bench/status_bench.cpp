// The reservation queue and the status screens on synthetic catalogues of 10,000 and
// 100,000 documents: a reservation and its cancel (each committed), the document status
// display and a member's loans and reservations (beside raw SQLite reading the same rows). None may grow with the catalogue; their
// statements go through the plan check.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <set>
#include <vector>

#include "bench_support.h"
#include "desk_side_by_side.h"
#include "side_by_side.h"
#include "circulation/reservations.h"
#include "circulation/status.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/members.h"
#include "core/settings.h"
#include "plan_check.h"
#include "platform/clock/clock.h"
#include "platform/db/transaction.h"
#include "platform/ui/screens.h"

namespace {

using core::db;

constexpr long long kPremierAdherent = 900001;  // above any member the generators write
constexpr int kAdherents = 8;
constexpr int kDocuments = 40;

// A few members, and documents from the middle of the catalogue lent to them with a queue of
// two, for the time of one benchmark; everything is put back as it was at the end.
class Etat {
 public:
  explicit Etat(int taille) {
    benchsupport::ApplicationQt();
    benchsupport::CatalogueGenere(taille);
    platform::db::Transaction t(db());
    // One more member than the queues use: the one who reserves and cancels.
    for (int i = 0; i <= kAdherents; ++i)
      core::AjouterLigne(QStringLiteral("adher"), {{"no_int_adher", kPremierAdherent + i},
                                                  {"Typadher", QStringLiteral("A")},
                                                  {"NomAdher", QStringLiteral("Banc%1").arg(i)},
                                                  {"Prénomadher", QStringLiteral("Essai")}});
    for (int k = 0; k < kDocuments; ++k) {
      const long long doc = taille / 2 + 37LL * k;
      core::Recordset r = db().query(QStringLiteral("SELECT * FROM Livre WHERE No_int_livre = ?"), {doc});
      // A document the desk's benchmarks left on loan in this run is passed over.
      if (r.count() == 0 || db().scalar(QStringLiteral("SELECT 1 FROM Pret WHERE no_livre = ?"), {doc}).isValid()) continue;
      r.moveFirst();
      std::vector<QVariant> avant;
      for (const QString& c : colonnes()) avant.push_back(r.field(c));
      sauves_.emplace_back(doc, std::move(avant));
      const long long membre = kPremierAdherent + k % kAdherents;
      db().exec(QStringLiteral("UPDATE Livre SET dispo = '2', Emprunteur = ?, DatePret = '2026-03-01 10:00:00', "
                               "\"DuréePret\" = 21, NbreResa = NULL WHERE No_int_livre = ?"),
                {membre, doc});
      core::AjouterLigne(QStringLiteral("Pret"), {{"no_livre", doc}, {"No_adher", membre}, {"date_retour", "2026-03-22 10:00:00"}});
      core::AjouterLigne(QStringLiteral("AdherDoc"), {{"Adher", membre}, {"no_livre", doc}, {"Date_Pret", "2026-03-01 10:00:00"}});
      circulation::AjouterReservation(doc, kPremierAdherent + (k + 1) % kAdherents);
      circulation::AjouterReservation(doc, kPremierAdherent + (k + 2) % kAdherents);
      documents.push_back(doc);
    }
    t.commit();
  }
  ~Etat() {
    platform::ui::Screens::unloadAll();
    platform::ui::Screens::flushUnloaded();
    platform::db::Transaction t(db());
    const QVariantList premier{kPremierAdherent, kPremierAdherent + kAdherents + 1};
    for (const char* table : {"reservation", "Pret"})
      db().exec(QStringLiteral("DELETE FROM \"%1\" WHERE No_adher >= ? AND No_adher < ?").arg(QString::fromUtf8(table)), premier);
    db().exec(QStringLiteral("DELETE FROM AdherDoc WHERE Adher >= ? AND Adher < ?"), premier);
    db().exec(QStringLiteral("DELETE FROM adher WHERE no_int_adher >= ? AND no_int_adher < ?"), premier);
    for (const auto& [doc, avant] : sauves_) {
      core::Recordset r = db().select(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = ?"), {doc});
      r.moveFirst();
      r.edit();
      const QStringList c = colonnes();
      for (int i = 0; i < c.size(); ++i) r.setField(c[i], avant[std::size_t(i)]);
      r.update();
    }
    t.commit();
  }
  std::vector<long long> documents;

 private:
  static QStringList colonnes() {
    QStringList c{"dispo", "Emprunteur", "DatePret", "DuréePret", "NbreResa"};
    for (int k = 1; k <= 5; ++k) c << QStringLiteral("AdhResa%1").arg(k) << QStringLiteral("DateResa%1").arg(k);
    return c;
  }
  std::vector<std::pair<long long, std::vector<QVariant>>> sauves_;
};

// The plans of these statements are checked once per catalogue size.
void verifierPlans(int taille) {
  static std::set<int> faits;
  if (!faits.insert(taille).second) return;
  benchsupport::VerifierPlansPrepares(QStringLiteral("Status plans at %1 documents").arg(taille));
}

// A reservation and its cancel, each committed, side by side with raw SQLite doing the same
// for the same member and document (see desk_side_by_side.h).
void BM_ReserverPuisAnnuler(benchmark::State& state) {
  const int taille = int(state.range(0));
  Etat e(taille);
  benchsupport::GuichetBrut brut;
  const long long membre = kPremierAdherent + kAdherents;  // in no queue
  const auto document = [&](std::size_t k) { return e.documents[k % e.documents.size()]; };
  benchsupport::coteACote(
      state, {},
      [&](std::size_t k) {
        if ((circulation::ReserverDocument(document(k), membre) != circulation::ResultatReservation::Reserve ||
             !circulation::AnnulerReservation(document(k), membre)) &&
            !state.error_occurred())
          state.SkipWithError("the reservation or its cancel failed");
      },
      [&](std::size_t k) {
        if ((!brut.reserver(document(k), membre) || !brut.annuler(document(k), membre)) && !state.error_occurred())
          state.SkipWithError("the raw reservation or its cancel failed");
      });
  state.SetItemsProcessed(state.iterations());
  verifierPlans(taille);
}
BENCHMARK(BM_ReserverPuisAnnuler)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EtatDocument(benchmark::State& state) {
  const int taille = int(state.range(0));
  Etat e(taille);
  std::size_t k = 0;
  for (auto _ : state) {
    core::NoLivreCourant = e.documents[k++ % e.documents.size()];
    circulation::AfficherEtatDocument();
  }
  state.SetItemsProcessed(state.iterations());
  verifierPlans(taille);
}
BENCHMARK(BM_EtatDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A member's loans, reservations and history, side by side with raw SQLite reading the same
// rows and the columns the screens show: the member's identity, then each loan, reservation
// and history line joined to its document's medium, section, title and author (and, for a
// loan, its loan date and duration, from which the due date is shown).
void BM_EtatPretsAdherent(benchmark::State& state) {
  const int taille = int(state.range(0));
  Etat e(taille);
  benchsupport::Brut membre("SELECT NomAdher, \"Prénomadher\", Typadher, NomRespon FROM adher WHERE no_int_adher = ?");
  benchsupport::Brut prets(
      "SELECT p.no_livre, p.date_retour, l.support, l.Section, l.titre, l.Auteur1, l.DatePret, l.\"DuréePret\" "
      "FROM Pret p LEFT JOIN Livre l ON l.No_int_livre = p.no_livre WHERE p.No_adher = ? ORDER BY p.date_retour");
  benchsupport::Brut reservations(
      "SELECT r.no_livre, r.date_demande, l.support, l.Section, l.titre, l.Auteur1 FROM reservation r "
      "LEFT JOIN Livre l ON l.No_int_livre = r.no_livre WHERE r.No_adher = ? ORDER BY r.date_demande");
  benchsupport::Brut historique(
      "SELECT h.no_livre, h.Date_Pret, l.support, l.Section, l.titre, l.Auteur1 FROM AdherDoc h "
      "LEFT JOIN Livre l ON l.No_int_livre = h.no_livre WHERE h.Adher = ? ORDER BY h.Date_Pret DESC");
  const auto adherent = [](std::size_t k) { return kPremierAdherent + long(k % kAdherents); };
  benchsupport::coteACote(
      state, {},
      [&](std::size_t k) {
        core::NoAdherentCourant = adherent(k);
        const circulation::ComptesPrets c = circulation::AfficherEtatPretsAdherent();
        int count = 0;
        circulation::OuvrirHistoriqueAdherent(core::NoAdherentCourant, count);
        circulation::AfficherHistoriqueAdherent();
        benchmark::DoNotOptimize(c);
      },
      [&](std::size_t k) {
        for (benchsupport::Brut* b : {&membre, &prets, &reservations, &historique}) b->entier(1, adherent(k)).lire();
      });
  state.SetItemsProcessed(state.iterations());
  verifierPlans(taille);
}
BENCHMARK(BM_EtatPretsAdherent)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
