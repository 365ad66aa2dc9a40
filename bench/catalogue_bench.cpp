// Per-operation costs on synthetic catalogues of 10,000 and 100,000 documents. A cost that
// grows with the catalogue means a query that is not served by an index (the plans are
// checked when each catalogue is generated, see plan_check.h). Filing is in filing_bench.cpp.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "bench_support.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/headings.h"
#include "generator.h"

using benchsupport::CatalogueGenere;
using benchsupport::Generateur;

namespace {

constexpr std::size_t kJeu = 1024;  // texts or documents cycled through by one benchmark

// The key of a title as the title index stores it.
void BM_CalculerCompTitre(benchmark::State& state) {
  Generateur g(int(state.range(0)), 101);
  std::vector<QString> titres;
  for (std::size_t i = 0; i < kJeu; ++i) titres.push_back(g.titre());
  QString cle;
  std::size_t i = 0;
  for (auto _ : state) {
    core::CalculerComp(titres[i++ % kJeu], cle, 60, 1);
    benchmark::DoNotOptimize(cle.constData());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalculerCompTitre)->Arg(10000)->Arg(100000);

// The key of an author heading.
void BM_CalculerCompVedette(benchmark::State& state) {
  Generateur g(int(state.range(0)), 102);
  std::vector<QString> noms;
  for (std::size_t i = 0; i < kJeu; ++i) noms.push_back(g.auteur());
  QString cle;
  std::size_t i = 0;
  for (auto _ : state) {
    core::CalculerComp(noms[i++ % kJeu], cle, 20, 0);
    benchmark::DoNotOptimize(cle.constData());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalculerCompVedette)->Arg(10000)->Arg(100000);

// Key prefixes of 3 to 5 characters that match a handful (3 to 12) of author headings,
// taken from headings of the catalogue.
std::vector<QString> prefixesAuteurs() {
  using namespace core;
  benchsupport::Alea a(104);
  const long long dernier = db().scalar(QStringLiteral("SELECT MAX(\"No_int_auteur\") FROM \"Auteur\"")).toLongLong();
  std::vector<QString> r;
  for (int essai = 0; essai < 400 && r.size() < 32; ++essai) {
    const QVariant cle =
        db().scalar(QStringLiteral("SELECT \"auteurcomp\" FROM \"Auteur\" WHERE \"No_int_auteur\" = ?"),
                    {1 + a.entier(int(dernier))});
    for (int n = 5; n >= 3; --n) {
      const QString p = cle.toString().left(n);
      int count = 0;
      RechercherAuteurs(p, {}, n, count);
      if (count >= 3 && count <= 12) {
        if (std::find(r.begin(), r.end(), p) == r.end()) r.push_back(p);
        break;
      }
    }
  }
  if (r.empty()) throw std::runtime_error("no author prefix matches a handful of headings");
  return r;
}

// An author search by the first characters of the key, as the heading lists run it.
void BM_RechercherAuteursPrefixe(benchmark::State& state) {
  CatalogueGenere(int(state.range(0)));
  const std::vector<QString> prefixes = prefixesAuteurs();
  std::size_t i = 0;
  long long trouves = 0;
  for (auto _ : state) {
    const QString& p = prefixes[i++ % prefixes.size()];
    int count = 0;
    core::RechercherAuteurs(p, {}, int(p.size()), count);
    trouves += count;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["headings"] = benchmark::Counter(double(trouves), benchmark::Counter::kAvgIterations);
  state.counters["prefixes"] = double(prefixes.size());
}
BENCHMARK(BM_RechercherAuteursPrefixe)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
