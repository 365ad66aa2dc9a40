// Batch replacement of an author heading filed under 100 to 10,000 documents of synthetic
// catalogues of 10,000 and 100,000 documents. The cost per document changed must not grow
// with the catalogue: every step (heading, links, document, other titles) goes through an
// index, which the plan check confirms once the replacement's statements have run.

#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>

#include "bench_support.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "plan_check.h"
#include "platform/db/transaction.h"
#include "statistics/batch_replacement.h"

namespace {

const QString kAncien = QStringLiteral("BANC D'ESSAI, Auteur");
const QString kNouveau = QStringLiteral("BANC D'ESSAI, Autrice");

// Files documents spread over the whole catalogue under a new author heading, as their fifth
// author, inside the caller's transaction. Returns the heading's number.
long long preparerVedette(int documents, int lies) {
  using namespace core;
  AuteurCourant = Pad(kAncien, 70);
  AuteurCompCourant = CalculerComp(kAncien, 20, 0);
  CodauteurCourant = QStringLiteral("A");
  CodeARCourant = QStringLiteral("A");
  const long long vedette = PrendreNumero(QStringLiteral("no_auteur"));
  CreerAuteur(vedette);
  const int pas = documents / lies;
  for (int k = 0; k < lies; ++k) {
    const long long no = 1 + static_cast<long long>(k) * pas;
    db().exec(QStringLiteral("UPDATE \"Livre\" SET \"Auteur5\" = ?, \"CodeAuteur5\" = 'A' WHERE \"No_int_livre\" = ?"),
              {Pad(kAncien, 50), no});
    CreerLienAuteur(vedette, no, QStringLiteral("BANC"));
  }
  return vedette;
}

// One replacement per iteration, rolled back, so each meets the catalogue as prepared and
// no disk sync is timed.
void BM_ModifierAuteurEnSerie(benchmark::State& state) {
  const int taille = int(state.range(0));
  const int lies = int(state.range(1));
  benchsupport::CatalogueGenere(taille);
  platform::db::Transaction preparation(core::db());
  const long long vedette = preparerVedette(taille, lies);
  const statistics::Remplacement r{kAncien, vedette, kNouveau};

  static std::map<int, bool> plansVerifies;
  if (!plansVerifies[taille]) {
    {
      platform::db::Transaction essai(core::db());
      statistics::ModifierAuteurEnSerie(r);
    }
    benchsupport::VerifierPlans(taille);
    plansVerifies[taille] = true;
  }

  for (auto _ : state) {
    platform::db::Transaction t(core::db());
    const auto issue = statistics::ModifierAuteurEnSerie(r);
    if (issue.documents != lies) throw std::runtime_error("replacement changed the wrong documents");
  }
  state.SetItemsProcessed(state.iterations() * lies);
  state.counters["documents"] = lies;
}
BENCHMARK(BM_ModifierAuteurEnSerie)
    ->Args({10000, 1000})
    ->Args({100000, 100})
    ->Args({100000, 1000})
    ->Args({100000, 10000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
