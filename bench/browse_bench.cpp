// Browsing the author file of synthetic catalogues of 10,000 and 100,000 documents: building
// the list between two bounds, and consulting one heading of it (its documents listed on the
// result list), which must not grow with the catalogue.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "bench_support.h"
#include "core/database.h"
#include "core/settings.h"
#include "plan_check.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_dialogs.h"
#include "search/lexoj12.h"
#include "search/lexoj12c.h"
#include "search/listehomonymes.h"
#include "search/state.h"

using platform::ui::Screens;

namespace {

// Answers OK to every question (the one above 200 headings) and shows nothing.
class Dialogues : public platform::ui::ScriptedDialogs {
 public:
  platform::ui::Answer message(const QString&, platform::ui::Icon, platform::ui::Buttons, const QString&,
                               std::optional<platform::ui::Answer>) override {
    return platform::ui::Answer::Ok;
  }
};

void dialogues() {
  static Dialogues d;
  platform::ui::setDialogs(&d);
}

// Builds the author list between "D" and "H" through the parameter screen.
search::lexoj12C* construire() {
  benchsupport::ApplicationQt();
  dialogues();
  Screens::unload<search::lexoj12C>();
  auto* p = Screens::show<search::lexoj12>();
  p->ch_Auteur->setChecked(true);
  p->debut_lst->setText(QStringLiteral("D"));
  p->fin_lst->setText(QStringLiteral("H"));
  p->Command3D1_Click();
  auto* c = Screens::isLoaded<search::lexoj12C>() ? Screens::get<search::lexoj12C>() : nullptr;
  if (!c || c->CSVListeAutorite->count() == 0) throw std::runtime_error("no author list built");
  return c;
}

void BM_ConstruireListeAuteurs(benchmark::State& state) {
  benchsupport::CatalogueGenere(int(state.range(0)));
  int lignes = 0;
  for (auto _ : state) lignes = construire()->CSVListeAutorite->count();
  state.counters["lines"] = lignes;
}
BENCHMARK(BM_ConstruireListeAuteurs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The line of a heading filed under 100 to 200 documents (or the most filed one under 200),
// so the consultation asks nothing.
int ligneAConsulter(search::lexoj12C* c, int& documents) {
  int meilleure = -1;
  documents = 0;
  for (int i = 0; i < c->CSVListeAutorite->count(); ++i) {
    const long long no = c->CSVListeAutorite->item(i)->data(Qt::UserRole).toLongLong();
    const int n = core::db()
                      .scalar(QStringLiteral("SELECT count(*) FROM \"cllau\" WHERE \"no_auteur\" = ?"), {no})
                      .toInt();
    if (n <= 200 && n > documents) {
      documents = n;
      meilleure = i;
    }
    if (documents >= 100) break;
  }
  if (meilleure < 0) throw std::runtime_error("no heading to consult");
  return meilleure;
}

void BM_ConsulterAutorite(benchmark::State& state) {
  const int taille = int(state.range(0));
  benchsupport::CatalogueGenere(taille);
  search::lexoj12C* c = construire();
  int documents = 0;
  const int ligne = ligneAConsulter(c, documents);
  static std::set<int> plans;
  for (auto _ : state) {
    c->CSVListeAutorite->setCurrentRow(ligne);
    c->Command3D2_Click();
    state.PauseTiming();
    if (search::NbLivresTrouves == 0 || !Screens::isLoaded<search::ListeHomonymes>())
      throw std::runtime_error("consulting listed nothing");
    Screens::get<search::ListeHomonymes>()->Retour_Click();  // back to the authority list
    Screens::flushUnloaded();
    state.ResumeTiming();
  }
  if (plans.insert(taille).second)
    benchsupport::VerifierPlansPrepares(QStringLiteral("Authority browsing plans at %1 documents").arg(taille));
  state.counters["documents"] = documents;
}
BENCHMARK(BM_ConsulterAutorite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
