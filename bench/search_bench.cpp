// The searches on synthetic catalogues of 10,000 and 100,000 documents: title and
// word-in-title searches, a heading search from a picked completion line, a completion
// reload, a two-line "and"/"or" combination, and the filling of the result list. None may
// grow with the catalogue: every statement they prepare goes through the plan check.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "bench_support.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "generator.h"
#include "plan_check.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_dialogs.h"
#include "search/completion.h"
#include "search/listehomonymes.h"
#include "search/lookups.h"
#include "search/recherchedocumentaire.h"
#include "search/result_list.h"
#include "search/state.h"

using benchsupport::CatalogueGenere;
using benchsupport::Generateur;
using platform::ui::Screens;

namespace {

constexpr std::size_t kJeu = 256;

// Title keys and author headings drawn as the documents were.
struct Jeu {
  std::vector<QString> titres, auteurs;
};

const Jeu& jeu(int taille) {
  static std::map<int, Jeu> jeux;
  Jeu& j = jeux[taille];
  if (j.titres.empty()) {
    Generateur g(taille, 0x5EA2C4ull);
    for (std::size_t i = 0; i < kJeu; ++i) {
      j.titres.push_back(core::CalculerComp(g.titre(), 60, 1));
      j.auteurs.push_back(g.auteur());
    }
  }
  return j;
}

// A word of `n` characters from the middle of a title key.
QString mot(const QString& cle, int n) {
  const QString t = core::Trim(cle);
  const int debut = std::max(0, int(t.size()) / 2 - n / 2);
  return t.mid(debut, n);
}

// Runs each search once and checks the plans of everything prepared, once per catalogue.
void verifier(int taille) {
  static std::set<int> faits;
  if (!faits.insert(taille).second) return;
  benchsupport::ApplicationQt();
  const Jeu& j = jeu(taille);
  int n = 0;
  search::RechercherTitre(j.titres[0], 4, n);
  for (int l : {2, 3, 6}) search::RechercherTitreContenant(mot(j.titres[1], l), n);
  search::LignesAuteurs(core::CalculerComp(j.auteurs[0], 20, 0).left(6));
  search::LignesMatieres(QStringLiteral("HISTOI"));
  search::LignesEditeurs(QStringLiteral("GALLIM"));
  search::LignesDewey(true, QStringLiteral("843"));
  search::OuvrirLiensGenre(QStringLiteral("R"), n);
  search::OuvrirLiensDeweyLivre(1, n);
  search::RechercherLivreCodeBarre(QStringLiteral("1234"), n);
  search::RechercherLivresEntreNumeros(QStringLiteral("1"), QStringLiteral("10"), n);
  search::NouvelleListe(QString());
  search::RemplirListeTrouvesLivres(n);
  core::ResultatA = core::db().select(QStringLiteral("cllti"), QStringLiteral("rowid <= 10"));
  search::RemplirListeTrouvesTitres(10);
  Screens::unload<search::ListeHomonymes>();
  Screens::flushUnloaded();
  benchsupport::VerifierPlansPrepares(QStringLiteral("Search plans at %1 documents").arg(taille));
}

void preparer(benchmark::State& state) {
  CatalogueGenere(int(state.range(0)));
  verifier(int(state.range(0)));
}

// Title search by the beginning of its key (4 characters), as the title criterion runs it.
void BM_RechercherTitre(benchmark::State& state) {
  preparer(state);
  const Jeu& j = jeu(int(state.range(0)));
  std::size_t i = 0;
  long long trouves = 0;
  for (auto _ : state) {
    int n = 0;
    search::RechercherTitre(j.titres[i++ % kJeu], 4, n);
    trouves += n;
  }
  state.counters["rows"] = benchmark::Counter(double(trouves) / double(state.iterations()));
}
BENCHMARK(BM_RechercherTitre)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A word anywhere in the titles, keys of 2, 3 and 6 characters.
void BM_RechercherTitreContenant(benchmark::State& state) {
  preparer(state);
  const Jeu& j = jeu(int(state.range(0)));
  const int longueur = int(state.range(1));
  std::size_t i = 0;
  long long trouves = 0;
  for (auto _ : state) {
    int n = 0;
    search::RechercherTitreContenant(mot(j.titres[i++ % kJeu], longueur), n);
    trouves += n;
  }
  state.counters["rows"] = benchmark::Counter(double(trouves) / double(state.iterations()));
}
BENCHMARK(BM_RechercherTitreContenant)
    ->Args({10000, 2})
    ->Args({100000, 2})
    ->Args({10000, 3})
    ->Args({100000, 3})
    ->Args({10000, 6})
    ->Args({100000, 6})
    ->Unit(benchmark::kMillisecond);

// An author line picked from the completion list: the heading found by key and role, matched
// exactly, and its documents opened.
void BM_VedetteChoisie(benchmark::State& state) {
  preparer(state);
  const Jeu& j = jeu(int(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const QString& auteur = j.auteurs[i++ % kJeu];
    int n = 0;
    core::RechercherAuteurs(core::CalculerComp(auteur, 20, 0), QStringLiteral("A"), 21, n);
    long long numero = 0;
    if (n > 0) search::TrouverNoAuteur(core::Pad(auteur, 50), numero, n);
    if (numero != 0) core::OuvrirLiensAuteur(numero, n);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_VedetteChoisie)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The author list reloaded when the typed key reaches 6 characters.
void BM_RechargementCompletion(benchmark::State& state) {
  preparer(state);
  const Jeu& j = jeu(int(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto l = search::LignesAuteurs(core::CalculerComp(j.auteurs[i++ % kJeu], 20, 0).left(6));
    benchmark::DoNotOptimize(l.lignes.size());
  }
}
BENCHMARK(BM_RechargementCompletion)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Two multi-criteria lines, an author and a subject, each read in number order and merged
// with "and" (range(1) = 1) or "or" (0).
void BM_DeuxLignesEtOu(benchmark::State& state) {
  preparer(state);
  const Jeu& j = jeu(int(state.range(0)));
  const bool et = state.range(1) == 1;
  auto numeros = [] {
    std::vector<long long> r;
    for (int i = 0; i < core::ResultatA.count(); ++i) {
      core::ResultatA.moveTo(i);
      r.push_back(core::ResultatA.number(QStringLiteral("no_livre")));
    }
    std::sort(r.begin(), r.end());
    return r;
  };
  std::size_t i = 0;
  long long trouves = 0;
  for (auto _ : state) {
    int n = 0;
    core::RechercherAuteurs(core::CalculerComp(j.auteurs[i++ % kJeu], 20, 0), QStringLiteral("A"), 21, n);
    const long long auteur = n > 0 ? core::ResultatA.number(QStringLiteral("No_int_auteur")) : 0;
    core::OuvrirLiensAuteur(auteur, n);
    const auto l1 = numeros();
    core::RechercherMatieres(QStringLiteral("HISTOIRE"), 8, n);
    const long long matiere = n > 0 ? core::ResultatA.number(QStringLiteral("No_int_mat")) : 0;
    core::OuvrirLiensMatiere(matiere, n);
    const auto l2 = numeros();
    const auto r = search::CombinerListes(l1, l2, et);
    trouves += static_cast<long long>(l1.size() + l2.size());
    benchmark::DoNotOptimize(r.size());
  }
  state.counters["rows"] = benchmark::Counter(double(trouves) / double(state.iterations()));
}
BENCHMARK(BM_DeuxLignesEtOu)
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

// Filling the result list from range(1) title-index rows: one document read per row, the
// filter, the lines added in one batch and the progress window driven.
void BM_RemplirListe(benchmark::State& state) {
  preparer(state);
  const int lignes = int(state.range(1));
  platform::ui::ScriptedDialogs muets;
  platform::ui::setDialogs(&muets);
  core::FiltreSupport = core::FiltreFonds = 0;
  for (auto _ : state) {
    core::ResultatA = core::db().select(QStringLiteral("cllti"), QStringLiteral("rowid <= ?"), {lignes},
                                        QStringLiteral("rowid"), platform::db::Recordset::Mode::Snapshot);
    const int n = core::ResultatA.count();
    search::NouvelleListe(QStringLiteral("Titre"));
    int listes = 0;
    {
      search::PatienceListe patience(n);
      listes = search::RemplirListeTrouvesTitres(n);
    }
    benchmark::DoNotOptimize(listes);
    state.PauseTiming();
    Screens::unload<search::ListeHomonymes>();
    Screens::flushUnloaded();
    state.ResumeTiming();
  }
  platform::ui::setDialogs(nullptr);
  state.SetItemsProcessed(state.iterations() * lignes);
}
BENCHMARK(BM_RemplirListe)
    ->Args({10000, 1000})
    ->Args({100000, 1000})
    ->Args({10000, 5000})
    ->Args({100000, 5000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
