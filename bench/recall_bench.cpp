// The recall of late documents over 10,000 members and the loans of catalogues of 10,000 and
// 100,000 documents (about 4% of the documents on loan, about half of those late): to the
// delimited text file and to a real workbook, files written and renamed into place. Each
// member costs one indexed read of their loans and each loan one read of its document, so
// the run grows with the members and the loans, not with the catalogue.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <set>

#include "bench_support.h"
#include "circulation/recalls.h"
#include "circulation/status.h"
#include "circulation_generator.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/settings.h"
#include "plan_check.h"
#include "platform/office/office.h"
#include "exchange/export_file.h"

namespace {

constexpr int kAdherents = 10000;

// The catalogue of that size with its members and loans; the statements a recall runs per
// member and per loan go through the plan check once.
void Preparer(int taille) {
  static std::set<int> faits;
  benchsupport::ApplicationQt();
  core::Langue = QStringLiteral("3");
  benchsupport::CatalogueGenere(taille);
  if (faits.count(taille)) return;
  const benchsupport::HistoriqueCirculation h = benchsupport::GenererCirculation(taille, kAdherents, 0x1E5D);
  std::fprintf(stderr, "  recall: %d members, %d current loans\n", h.adherents, h.pretsEnCours);
  core::FermerBase();
  core::OuvrirBase();
  core::LireParametres();
  int count = 0;
  circulation::OuvrirPretsAdherent(1, count);
  core::NoLivreCourant = 1;
  core::LireFicheLivre();
  // The member list itself is a read of every member, in name order through its index.
  benchsupport::VerifierPlansPrepares(QStringLiteral("Recall plans at %1 documents").arg(taille));
  faits.insert(taille);
}

void BM_RelanceFichierTexte(benchmark::State& state) {
  Preparer(int(state.range(0)));
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("Lexorium.txt"));
  long long retards = 0;
  for (auto _ : state) {
    circulation::TexteRelances sortie(QStringLiteral("Tab"));
    retards = circulation::ImprimerRelances(sortie);
    if (!exchange::EcrireFichierExport(chemin, sortie.octets())) {
      state.SkipWithError("the text file was not written");
      break;
    }
  }
  state.counters["late"] = double(retards);
  state.counters["members"] = kAdherents;
}
BENCHMARK(BM_RelanceFichierTexte)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RelanceClasseur(benchmark::State& state) {
  Preparer(int(state.range(0)));
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("Lexorium.xlsx"));
  long long retards = 0;
  for (auto _ : state) {
    const auto classeur = platform::office::makeWorkbookWriter();
    classeur->open(chemin);
    circulation::NoLigneFichier = 0;
    circulation::ClasseurRelances sortie(*classeur);
    retards = circulation::ImprimerRelances(sortie);
    classeur->close();
  }
  state.counters["late"] = double(retards);
  state.counters["members"] = kAdherents;
}
BENCHMARK(BM_RelanceClasseur)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
