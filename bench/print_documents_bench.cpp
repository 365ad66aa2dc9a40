// The title and author lists on synthetic catalogues of 10,000 and 100,000 documents, printed
// whole through the print dialog to a PDF file, and the first preview page of the title list.
// The lists have no bounds, so they read their whole index table as the program does; the
// plan check, which counts such a read as a scan, is left to the bounded lists.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "bench_support.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_dialogs.h"
#include "printing/lexoj31.h"
#include "printing/state.h"

using benchsupport::DialoguesScripts;
using platform::ui::Screens;

namespace {

// A document list of the dialog, whatever an earlier run left ticked: standard list, all
// media and audiences, no pick list, no free text.
void listeDocuments(printing::Lexoj31* d, QRadioButton* critere, bool ecran) {
  d->Ch_doc->setChecked(true);
  d->Listestd->setChecked(true);
  critere->setChecked(true);
  d->toutsupport->setChecked(true);
  d->totalitefonds->setChecked(true);
  d->ChoixListe->setChecked(false);
  d->TxtLibre->setChecked(false);
  (ecran ? d->Ecran : d->Imprimante)->setChecked(true);
  d->Debut_lst->clear();
  d->Fin_lst->clear();
}

// One whole list to a PDF file; the list's entries.
long long imprimerPdf(const std::function<QRadioButton*(printing::Lexoj31*)>& critere, const QString& pdf) {
  benchsupport::ApplicationQt();
  DialoguesScripts().clear();
  DialoguesScripts().answerPrinter(pdf);
  auto* d = Screens::get<printing::Lexoj31>();
  listeDocuments(d, critere(d), false);
  d->OK_Click();
  if (!DialoguesScripts().messages().isEmpty()) throw std::runtime_error(DialoguesScripts().lastMessage().toStdString());
  return printing::FinListe;
}

void pdf(benchmark::State& state, const std::function<QRadioButton*(printing::Lexoj31*)>& critere,
         const QString& fichier) {
  const int taille = int(state.range(0));
  const QString chemin = benchsupport::CatalogueGenere(taille).path() + QLatin1Char('/') + fichier;
  long long entrees = 0;
  for (auto _ : state) entrees = imprimerPdf(critere, chemin);
  Screens::unload<printing::Lexoj31>();
  state.counters["entries"] = double(entrees);
  state.counters["documents_per_s"] = benchmark::Counter(double(taille) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate);
}

void BM_ListeTitresPdf(benchmark::State& state) {
  pdf(state, [](printing::Lexoj31* d) { return d->Option1; }, QStringLiteral("titres.pdf"));
}
BENCHMARK(BM_ListeTitresPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListeAuteursPdf(benchmark::State& state) {
  pdf(state, [](printing::Lexoj31* d) { return d->Option2; }, QStringLiteral("auteurs.pdf"));
}
BENCHMARK(BM_ListeAuteursPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The title list to the preview, up to its first question, answered No: what the user waits
// for before the first page shows.
void BM_ApercuTitresPremierePage(benchmark::State& state) {
  const int taille = int(state.range(0));
  benchsupport::CatalogueGenere(taille);
  benchsupport::ApplicationQt();
  for (auto _ : state) {
    DialoguesScripts().clear();
    benchsupport::Repondre(platform::ui::Answer::No);
    auto* d = Screens::get<printing::Lexoj31>();
    listeDocuments(d, d->Option1, true);
    d->OK_Click();
    const QStringList messages = DialoguesScripts().messages();
    if (messages.size() != 1 || !DialoguesScripts().allAnswered())
      throw std::runtime_error(("preview did not stop at its first question: " + messages.join(QLatin1Char('|')))
                                   .toStdString());
  }
  Screens::unload<printing::Lexoj31>();
  state.counters["entries"] = double(printing::FinListe);
}
BENCHMARK(BM_ApercuTitresPremierePage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
