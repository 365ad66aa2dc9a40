// Filing new documents, against SQLite driven directly with the same rows and look-ups on
// the same connection (raw_filing.h), in the same run. Each benchmark times our filing
// (the benchmark's time, per document) and reports the raw cost and the ratio as counters:
// ours_us, raw_us, ratio. Transactions are rolled back, so every iteration meets the
// catalogue as generated and no disk sync is timed; both sides pay the same rollback. Times
// are the thread's CPU time: on a shared machine, wall time also counts the other programs.
// The second argument 1 files every document under a series whose 20-character key is
// shared by the whole family of kCleePartagee (same_key counts its headings).

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// The CPU time of this thread, in seconds.
double maintenant() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double secondes(double a, double b) { return b - a; }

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

// Both sides must write the same rows: the row counts of every table they write are compared
// after filing the same documents, each side in a transaction rolled back afterwards.
void verifierMemesLignes(const Jeu& j, FilageBrut& brut) {
  static const char* const kTables[] = {"Livre", "cllti",      "Auteur", "cllau", "Matière", "cllma",
                                        "Editeur", "clled",   "Collection", "cllco", "Genre", "cllcg",
                                        "classif", "cllrf",   "Localisation", "cllst", "cllor"};
  const auto compter = [] {
    std::vector<long long> n;
    for (const char* t : kTables)
      n.push_back(core::db()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + platform::db::quoteIdent(QString::fromUtf8(t)))
                      .toLongLong());
    return n;
  };
  const std::size_t n = std::min<std::size_t>(j.docs.size(), 50);
  std::vector<long long> nous, raw;
  {
    platform::db::Transaction t(core::db());
    for (std::size_t i = 0; i < n; ++i) benchsupport::EcrireEtFiler(j.docs[i]);
    nous = compter();
  }
  brut.debut();
  for (std::size_t i = 0; i < n; ++i) brut.filer(j.bruts[i]);
  raw = compter();
  brut.annuler();
  if (nous != raw) {
    for (std::size_t i = 0; i < nous.size(); ++i)
      std::fprintf(stderr, "%s: ours %lld, raw %lld\n", kTables[i], nous[i], raw[i]);
    std::abort();
  }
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
  verifierMemesLignes(j, brut);
  double nous = 0, raw = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t k = i++ % kJeu;
    const auto t0 = maintenant();
    {
      platform::db::Transaction t(core::db());
      benchmark::DoNotOptimize(benchsupport::EcrireEtFiler(j.docs[k]));
    }
    const auto t1 = maintenant();
    brut.debut();
    benchmark::DoNotOptimize(brut.filer(j.bruts[k]));
    brut.annuler();
    const auto t2 = maintenant();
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
  verifierMemesLignes(j, brut);
  double nous = 0, raw = 0;
  std::size_t documents = 0;
  for (auto _ : state) {
    const auto t0 = maintenant();
    {
      platform::db::Transaction t(core::db());
      for (const DocumentSynthetique& d : j.docs) benchmark::DoNotOptimize(benchsupport::EcrireEtFiler(d));
    }
    const auto t1 = maintenant();
    brut.debut();
    for (const DocumentBrut& d : j.bruts) benchmark::DoNotOptimize(brut.filer(d));
    brut.annuler();
    const auto t2 = maintenant();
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
