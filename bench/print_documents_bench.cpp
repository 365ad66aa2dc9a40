// The title and author lists on synthetic catalogues of 10,000 and 100,000 documents, printed
// whole through the print dialog to a PDF file, and the first preview page of the title list.
// The lists have no bounds, so they read their whole index table as the program does; the
// plan check, which counts such a read as a scan, is left to the bounded lists.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "bench_support.h"
#include "side_by_side.h"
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

// Raw SQLite reading what the title list reads: every title entry in title order, with the
// document's and the other title's printed columns.
const char* kBrutTitres =
    "SELECT c.\"codetit\", c.\"NoStit\", l.\"support\", l.\"Section\", l.\"titre\", l.\"Stitre1\", "
    "l.\"Stitre2\", l.\"Auteur1\", l.\"Lieustock\", l.\"codbarre\", l.\"Collection\", l.\"Ext_collec\", "
    "l.\"editeur\", l.\"Editeur2\", l.\"codegenre\", l.\"Dewey\", a.\"titre\", a.\"auteur\" "
    "FROM \"cllti\" c JOIN \"Livre\" l ON l.\"No_int_livre\" = c.\"Adrliv\" "
    "LEFT JOIN \"Autre_titre\" a ON a.\"No_int_aut_titre\" = c.\"No_aut_titre\" ORDER BY c.\"titre\"";

// Keeps the last PDF of a run in the directory named by LEXORA_BENCH_PDF (to look at its pages).
void garderPdf(const QString& chemin, const QString& fichier, int taille) {
  const char* dossier = std::getenv("LEXORA_BENCH_PDF");
  if (!dossier || !*dossier) return;
  const QString copie = QString::fromLocal8Bit(dossier) + QLatin1Char('/') + QString::number(taille) + QLatin1Char('-') + fichier;
  QFile::remove(copie);
  QFile::copy(chemin, copie);
}

void pdf(benchmark::State& state, const std::function<QRadioButton*(printing::Lexoj31*)>& critere,
         const QString& fichier, const char* brut) {
  const int taille = int(state.range(0));
  const QString chemin = benchsupport::CatalogueGenere(taille).path() + QLatin1Char('/') + fichier;
  long long entrees = 0;
  if (brut) {
    benchsupport::Brut b(brut);
    benchsupport::coteACote(
        state, {}, [&](std::size_t) { entrees = imprimerPdf(critere, chemin); }, [&](std::size_t) { b.lire(); });
  } else {
    for (auto _ : state) entrees = imprimerPdf(critere, chemin);
  }
  garderPdf(chemin, fichier, taille);
  Screens::unload<printing::Lexoj31>();
  state.counters["entries"] = double(entrees);
  state.counters["documents_per_s"] = benchmark::Counter(double(taille) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate);
}

void BM_ListeTitresPdf(benchmark::State& state) {
  pdf(state, [](printing::Lexoj31* d) { return d->Option1; }, QStringLiteral("titres.pdf"), kBrutTitres);
}
BENCHMARK(BM_ListeTitresPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ListeAuteursPdf(benchmark::State& state) {
  pdf(state, [](printing::Lexoj31* d) { return d->Option2; }, QStringLiteral("auteurs.pdf"), nullptr);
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
