#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/database.h"
#include "core/settings.h"

// Opening the database with its 31 tables, then reading the settings row: the start-up cost.
static void BM_OpenDatabaseAndReadSettings(benchmark::State& state) {
  benchsupport::Catalogue catalogue;
  for (auto _ : state) {
    core::OuvrirBase();
    core::LireParametres();
    benchmark::DoNotOptimize(core::Langue);
  }
}
BENCHMARK(BM_OpenDatabaseAndReadSettings);
