// The authority list of authors on synthetic catalogues of 10,000 and 100,000 documents, and
// the member list of 10,000 members, printed through the print dialog to a PDF file. Bounds
// are given, so the runs read index ranges (a list with no bounds reads a whole table, as it
// must, which the plan check would count as a scan).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <functional>
#include <set>
#include <stdexcept>

#include "bench_support.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/number_openers.h"
#include "core/settings.h"
#include "plan_check.h"
#include "platform/db/transaction.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_dialogs.h"
#include "printing/lexoj31.h"
#include "printing/state.h"

using benchsupport::DialoguesScripts;
using platform::ui::Screens;

namespace {

constexpr int kMembres = 10000;

// Members up to kMembres, with names, added once to the catalogue in use.
void membres() {
  using core::db;
  platform::db::Transaction t(db());
  const long long dejaLa = db().scalar(QStringLiteral("SELECT max(no_int_adher) FROM adher")).toLongLong();
  for (long long n = dejaLa + 1; n <= kMembres; ++n) {
    const QString nom = QStringLiteral("Membre %1").arg(n, 5, 10, QLatin1Char('0'));
    db().exec(QStringLiteral("INSERT INTO adher (no_int_adher, Typadher, NomAdher, Prénomadher, NomAdherComp, "
                             "Adresse1, Ville, DateNaiss) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {n, n % 3 == 0 ? QStringLiteral("J") : QStringLiteral("A"), nom, QStringLiteral("Prénom"),
               core::CalculerComp(nom, 20, 0), QStringLiteral("1 rue de la Gare"), QStringLiteral("Lyon"),
               QStringLiteral("1990-05-17")});
  }
  t.commit();
}

// One run of the dialog to a PDF file; the list's entries.
long long imprimer(const std::function<void(printing::Lexoj31*)>& choisir, const QString& pdf) {
  benchsupport::ApplicationQt();
  DialoguesScripts().clear();
  DialoguesScripts().answerPrinter(pdf);
  auto* d = Screens::get<printing::Lexoj31>();
  choisir(d);
  d->OK_Click();
  if (!DialoguesScripts().messages().isEmpty()) throw std::runtime_error(DialoguesScripts().lastMessage().toStdString());
  return printing::FinListe;
}

void BM_AutoriteAuteursPdf(benchmark::State& state) {
  const int taille = int(state.range(0));
  const QString pdf = benchsupport::CatalogueGenere(taille).path() + QStringLiteral("/autorite.pdf");
  long long entrees = 0;
  for (auto _ : state)
    entrees = imprimer(
        [](printing::Lexoj31* d) {
          d->Liste_autorite->setChecked(true);
          d->Option2->setChecked(true);
          d->Debut_lst->setText(QStringLiteral("A"));
          d->Fin_lst->setText(QStringLiteral("ZZZZ"));
        },
        pdf);
  static std::set<int> plans;
  if (plans.insert(taille).second)
    benchsupport::VerifierPlansPrepares(QStringLiteral("Authority list plans at %1 documents").arg(taille));
  Screens::unload<printing::Lexoj31>();
  state.counters["headings"] = double(entrees);
  state.counters["per_heading_us"] =
      benchmark::Counter(double(entrees) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AutoriteAuteursPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListeAdherentsPdf(benchmark::State& state) {
  const QString pdf = benchsupport::CatalogueGenere(10000).path() + QStringLiteral("/adherents.pdf");
  membres();
  long long entrees = 0;
  for (auto _ : state)
    entrees = imprimer(
        [](printing::Lexoj31* d) {
          d->ch_adh->setChecked(true);
          d->Debut_lst->setText(QStringLiteral("A"));
          d->Fin_lst->setText(QStringLiteral("ZZZZ"));
        },
        pdf);
  // The bounded number openers as the lists run them.
  int n = 0;
  core::OuvrirListeIdentifiants(QStringLiteral("0"), QStringLiteral("5"), n);
  core::OuvrirListeNumerosInternes(QStringLiteral("1"), QStringLiteral("100"), n);
  benchsupport::VerifierPlansPrepares(QStringLiteral("Member and number list plans"));
  Screens::unload<printing::Lexoj31>();
  state.counters["members"] = double(entrees);
}
BENCHMARK(BM_ListeAdherentsPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
