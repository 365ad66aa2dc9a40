// The notices on synthetic catalogues of 10,000 and 100,000 documents: opening a notice
// from a result list (its row, card, availability and picture and text checks), moving to
// the next document of the list, and deleting a document with every link and heading it
// leaves unused. None may grow with the catalogue: each reads and writes through indexes.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <set>

#include "bench_support.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/settings.h"
#include "notice/delete.h"
#include "notice/notice.h"
#include "plan_check.h"
#include "platform/db/transaction.h"
#include "platform/ui/screens.h"
#include "search/state.h"
#include "shell/state.h"

using benchsupport::CatalogueGenere;
using platform::ui::Screens;

namespace {

constexpr int kListe = 200;  // documents of the result list the notices move through

void viderEvenements() {
  Screens::flushUnloaded();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// A result list of documents spread over the whole catalogue.
void preparerListe(int taille) {
  benchsupport::ApplicationQt();
  core::TitreMessages = QStringLiteral("LEXORA");
  core::RepertoireDonnees = QDir::currentPath() + QLatin1Char('/');
  shell::EtatMotPasse = QStringLiteral("O");
  const int pas = std::max(1, taille / kListe);
  for (int k = 1; k <= kListe; ++k) search::ListeNoLivres[std::size_t(k)] = QString::number(1 + (k - 1) * pas);
  search::NbLivresTrouves = kListe;
}

// Every statement the notices and the deletion run goes through the plan check once per
// catalogue: each of them is run here first, the deletion rolled back.
void verifierPlans(int taille) {
  static std::set<int> faits;
  if (!faits.insert(taille).second) return;
  search::PositionListe = 1;
  core::NoLivreCourant = search::ListeNoLivres[1].toLongLong();
  for (int presentation : {1, 2}) notice::RafraichirNotice(presentation);
  Screens::get<notice::NoticeUtilisateur>()->Apres_Click();
  {
    platform::db::Transaction t(core::db());
    notice::SupprimerDocument(search::ListeNoLivres[2].toLongLong(), false);
  }
  Screens::unloadAll();
  viderEvenements();
  benchsupport::VerifierPlansPrepares(QStringLiteral("Notice plans at %1 documents").arg(taille));
}

template <int Presentation>
void BM_OuvrirNotice(benchmark::State& state) {
  const int taille = int(state.range(0));
  CatalogueGenere(taille);
  preparerListe(taille);
  verifierPlans(taille);
  int k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Screens::unloadAll();
    viderEvenements();
    search::PositionListe = 1 + (k++ % kListe);
    core::NoLivreCourant = search::ListeNoLivres[std::size_t(search::PositionListe)].toLongLong();
    state.ResumeTiming();
    notice::RafraichirNotice(Presentation);
  }
  state.SetItemsProcessed(state.iterations());
  Screens::unloadAll();
  viderEvenements();
}
BENCHMARK_TEMPLATE(BM_OuvrirNotice, 1)->Name("BM_OuvrirNoticeISBD")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OuvrirNotice, 2)->Name("BM_OuvrirNoticeNormale")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

template <int Presentation>
void BM_NoticeSuivante(benchmark::State& state) {
  const int taille = int(state.range(0));
  CatalogueGenere(taille);
  preparerListe(taille);
  verifierPlans(taille);
  search::PositionListe = 1;
  core::NoLivreCourant = search::ListeNoLivres[1].toLongLong();
  notice::RafraichirNotice(Presentation);
  notice::Notice* n = Presentation == 2 ? static_cast<notice::Notice*>(Screens::get<notice::NoticeUtilisateur>())
                                        : Screens::get<notice::NoticeISBD>();
  for (auto _ : state) {
    if (search::PositionListe == kListe) {
      state.PauseTiming();
      search::PositionListe = 0;  // the next move is to the first document again
      state.ResumeTiming();
    }
    n->Apres_Click();
  }
  state.SetItemsProcessed(state.iterations());
  Screens::unloadAll();
  viderEvenements();
}
BENCHMARK_TEMPLATE(BM_NoticeSuivante, 1)->Name("BM_NoticeSuivanteISBD")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_NoticeSuivante, 2)->Name("BM_NoticeSuivanteNormale")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One deletion in a transaction that is rolled back, so the catalogue stays as generated
// for the other benchmarks and no disk sync is timed.
void BM_SupprimerDocument(benchmark::State& state) {
  const int taille = int(state.range(0));
  CatalogueGenere(taille);
  preparerListe(taille);
  verifierPlans(taille);
  int k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    viderEvenements();
    const long long no = search::ListeNoLivres[std::size_t(1 + (k++ % kListe))].toLongLong();
    auto* t = new platform::db::Transaction(core::db());
    state.ResumeTiming();
    if (!notice::SupprimerDocument(no, false)) {
      delete t;
      state.SkipWithError("the deletion failed");
      break;
    }
    state.PauseTiming();
    delete t;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
  Screens::unloadAll();
  viderEvenements();
}
BENCHMARK(BM_SupprimerDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
