// Batch deletion of a 2,000-document list spread over synthetic catalogues of 10,000 and
// 100,000 documents. The cost per document deleted must not grow with the catalogue.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "core/database.h"
#include "plan_check.h"
#include "platform/db/transaction.h"
#include "platform/ui/screens.h"
#include "statistics/batch_deletion.h"

namespace {

constexpr int kListe = 2000;

// The batch runs inside a transaction that is rolled back afterwards (its own becomes a
// savepoint), so each iteration meets the catalogue as generated and no disk sync is timed.
void BM_SupprimerDocumentsEnSerie(benchmark::State& state) {
  const int taille = int(state.range(0));
  benchsupport::ApplicationQt();
  benchsupport::CatalogueGenere(taille);
  std::vector<long long> liste;
  for (int k = 0; k < kListe; ++k) liste.push_back(1 + static_cast<long long>(k) * (taille / kListe));
  bool plans = false;
  for (auto _ : state) {
    auto* t = new platform::db::Transaction(core::db());
    const auto issue = statistics::SupprimerDocumentsEnSerie(liste);
    state.PauseTiming();
    if (!issue.reussi || issue.supprimes != kListe) {
      delete t;
      state.SkipWithError("the batch did not delete the list");
      break;
    }
    if (!plans) {
      benchsupport::VerifierPlansPrepares(QStringLiteral("Batch deletion plans at %1 documents").arg(taille));
      plans = true;
    }
    delete t;
    platform::ui::Screens::flushUnloaded();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kListe);
}
BENCHMARK(BM_SupprimerDocumentsEnSerie)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
