// Filing new documents, against SQLite driven directly with the same rows and look-ups on
// the same connection (raw_filing.h), in the same run. Each benchmark times our filing
// (the benchmark's time, per document) and reports the raw cost and the ratio as counters:
// ours_us, raw_us, ratio. Transactions are rolled back, so every iteration meets the
// catalogue as generated and no disk sync is timed; both sides pay the same rollback.
// The second argument 1 files every document under a series whose 20-character key is
// shared by the whole family of kCleePartagee (same_key counts its headings).

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench_support.h"
#include "core/database.h"
#include "generator.h"
#include "platform/db/transaction.h"
#include "raw_filing.h"

using benchsupport::CatalogueGenere;
using benchsupport::DocumentBrut;
using benchsupport::DocumentSynthetique;
using benchsupport::FilageBrut;
using benchsupport::Generateur;

namespace {

using Horloge = std::chrono::steady_clock;

double secondes(Horloge::time_point a, Horloge::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct Jeu {
  std::vector<DocumentSynthetique> docs;
  std::vector<DocumentBrut> bruts;
};

// New documents drawn from the catalogue's own headings.
Jeu jeu(int taille, bool partage, std::size_t n) {
  Generateur g(taille, partage ? 105 : 103);
  Jeu j;
  for (std::size_t i = 0; i < n; ++i) {
    j.docs.push_back(partage ? g.suivantCleePartagee() : g.suivant());
    j.bruts.push_back(benchsupport::Preparer(j.docs.back()));
  }
  return j;
}

void compteurs(benchmark::State& state, double nous, double brut, double documents) {
  state.counters["ours_us"] = nous / documents * 1e6;
  state.counters["raw_us"] = brut / documents * 1e6;
  state.counters["ratio"] = nous / brut;
  state.counters["same_key"] =
      core::db()
          .scalar(QStringLiteral("SELECT COUNT(*) FROM \"Collection\" WHERE \"collec_comp\" = ?"),
                  {QString::fromLatin1(benchsupport::kCleePartagee)})
          .toDouble();
  state.SetItemsProcessed(static_cast<std::int64_t>(documents));
}

// One document per transaction, as a save files it.
void BM_FilerUnDocument(benchmark::State& state) {
  const int taille = int(state.range(0));
  CatalogueGenere(taille);
  constexpr std::size_t kJeu = 1024;
  const Jeu j = jeu(taille, state.range(1) != 0, kJeu);
  FilageBrut brut(core::db().handle(), j.docs[0]);
  double nous = 0, raw = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t k = i++ % kJeu;
    const auto t0 = Horloge::now();
    {
      platform::db::Transaction t(core::db());
      benchmark::DoNotOptimize(benchsupport::EcrireEtFiler(j.docs[k]));
    }
    const auto t1 = Horloge::now();
    brut.debut();
    benchmark::DoNotOptimize(brut.filer(j.bruts[k]));
    brut.annuler();
    const auto t2 = Horloge::now();
    nous += secondes(t0, t1);
    raw += secondes(t1, t2);
    state.SetIterationTime(secondes(t0, t1));
  }
  compteurs(state, nous, raw, double(i));
}
BENCHMARK(BM_FilerUnDocument)
    ->ArgNames({"docs", "shared"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// 1,000 documents in one transaction, as an import or a rebuild files them. The time is that
// of the 1,000; the counters are per document.
void BM_FilerMilleDocuments(benchmark::State& state) {
  const int taille = int(state.range(0));
  CatalogueGenere(taille);
  constexpr std::size_t kBloc = 1000;
  const Jeu j = jeu(taille, state.range(1) != 0, kBloc);
  FilageBrut brut(core::db().handle(), j.docs[0]);
  double nous = 0, raw = 0;
  std::size_t documents = 0;
  for (auto _ : state) {
    const auto t0 = Horloge::now();
    {
      platform::db::Transaction t(core::db());
      for (const DocumentSynthetique& d : j.docs) benchmark::DoNotOptimize(benchsupport::EcrireEtFiler(d));
    }
    const auto t1 = Horloge::now();
    brut.debut();
    for (const DocumentBrut& d : j.bruts) benchmark::DoNotOptimize(brut.filer(d));
    brut.annuler();
    const auto t2 = Horloge::now();
    nous += secondes(t0, t1);
    raw += secondes(t1, t2);
    documents += kBloc;
    state.SetIterationTime(secondes(t0, t1));
  }
  compteurs(state, nous, raw, double(documents));
}
BENCHMARK(BM_FilerMilleDocuments)
    ->ArgNames({"docs", "shared"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
