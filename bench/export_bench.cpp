// The three exports of the whole catalogue at 10,000 and 100,000 documents, through the
// export screen as the management menu opens it: the exchange file, the workbook and the
// delimited text file. Reported in records per second; each reads the catalogue through one
// statement, so the cost per record must stay flat from one size to the other.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <set>

#include "bench_support.h"
#include "core/database.h"
#include "core/settings.h"
#include "exchange/export.h"
#include "plan_check.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_dialogs.h"
#include "search/state.h"

using benchsupport::CatalogueGenere;
using platform::ui::Screens;

namespace {

// A message is a failed export: print it.
class Messages : public platform::ui::ScriptedDialogs {
 public:
  platform::ui::Answer message(const QString& text, platform::ui::Icon, platform::ui::Buttons, const QString&,
                               std::optional<platform::ui::Answer>) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return platform::ui::Answer::No;
  }
};

enum class Format { Echange, Classeur, Texte };

void exporter(Format format) {
  using Portee = search::DemandeExport::Portee;
  exchange::OuvrirExport({Portee::Catalogue, 0, {}});
  exchange::Export* e = Screens::get<exchange::Export>();
  QRadioButton* destination = format == Format::Echange ? e->Lexora : format == Format::Texte ? e->Works3 : e->Excel;
  destination->setChecked(true);
  destination->click();
  e->Valider2_Click();
  Screens::unloadAll();
  Screens::flushUnloaded();
}

template <Format F>
void BM_Export(benchmark::State& state) {
  const int taille = int(state.range(0));
  benchsupport::ApplicationQt();
  static Messages messages;
  platform::ui::setDialogs(&messages);
  CatalogueGenere(taille);
  core::Langue = QStringLiteral("1");
  core::RepertoireDonnees = QDir::currentPath() + QLatin1Char('/');
  const QString fichier = QDir::current().filePath(F == Format::Echange   ? QStringLiteral("Lexorium.dat")
                                                   : F == Format::Texte ? QStringLiteral("Lexorium.txt")
                                                                        : QStringLiteral("Lexorium.xlsx"));
  static std::set<int> verifies;
  if (verifies.insert(taille).second) {
    exporter(Format::Echange);
    QFile::remove(QDir::current().filePath(QStringLiteral("Lexorium.dat")));
    benchsupport::VerifierPlansPrepares(QStringLiteral("Export plans at %1 documents").arg(taille));
  }
  const long long documents = core::db().scalar(QStringLiteral("SELECT COUNT(*) FROM Livre")).toLongLong();
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(fichier);
    state.ResumeTiming();
    exporter(F);
  }
  QFile::remove(fichier);
  state.SetItemsProcessed(state.iterations() * documents);
  state.counters["records/s"] =
      benchmark::Counter(double(state.iterations() * documents), benchmark::Counter::kIsRate);
}

BENCHMARK_TEMPLATE(BM_Export, Format::Echange)
    ->Name("BM_ExportEchange")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_Export, Format::Classeur)
    ->Name("BM_ExportClasseur")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_Export, Format::Texte)
    ->Name("BM_ExportTexte")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
