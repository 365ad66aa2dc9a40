// The member look-ups and records on synthetic catalogues of 10,000 and 100,000 documents
// with 10,000 members: a member by card with their identity line, the completion list of a
// name prefix, a member by a list line's name and first name, and the creation and the
// deletion of a member with their counters. None may grow with the catalogue or the members.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <map>

#include "bench_support.h"
#include "circulation/member_records.h"
#include "circulation/members_lookup.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/members.h"
#include "core/text.h"
#include "members_generator.h"
#include "plan_check.h"
#include "platform/db/transaction.h"

using benchsupport::AdherentsSynthetiques;
using benchsupport::CatalogueGenere;

namespace {

constexpr int kAdherents = 10000;
constexpr std::uint64_t kGraineAdherents = 20260315;

// The members of the catalogue of `taille` documents, registered at the first call; every
// statement of this file then goes once through the plan check.
const AdherentsSynthetiques& adherents(int taille) {
  static std::map<int, AdherentsSynthetiques> faits;
  CatalogueGenere(taille);
  auto it = faits.find(taille);
  if (it != faits.end()) return it->second;
  const AdherentsSynthetiques& a = faits[taille] = benchsupport::AdherentsDuCatalogue(kAdherents, kGraineAdherents);
  int count = 0;
  circulation::RechercherAdherentCodeBarre(core::Pad(a.cartes.front(), 20), count);
  QString identite;
  circulation::FormaterIdentiteAdherent(identite);
  const QString cle = core::Trim(core::CalculerComp(a.noms.front(), 20, 0));
  circulation::RechercherAdherentsNom(cle.left(6), 0, count);
  circulation::RechercherAdherentsNom(cle.left(6), 6, count);
  circulation::RechercherAdherentsNom(core::CalculerComp(a.noms.front(), 20, 0), 20, count);
  circulation::ChercherAdherentLigne(a.lignes.front());
  {
    platform::db::Transaction t(core::db());
    circulation::FicheAdherent f;
    f.nom = QStringLiteral("Plan");
    circulation::SupprimerAdherent(circulation::CreerAdherent(f));
    // A modification that writes the type across the youth line, as the form's save does.
    core::NoAdherentCourant = 1;
    core::LireAdherent();
    const circulation::FicheAdherent ouverte = circulation::LireFicheAdherent(core::TableAdher);
    circulation::FicheAdherent modifiee = ouverte;
    modifiee.type = ouverte.type == QLatin1String("J") ? QStringLiteral("A") : QStringLiteral("J");
    circulation::ModifierAdherent(
        1, modifiee,
        circulation::ChampsModifies(ouverte, modifiee, circulation::LireColonnesAdherent(core::TableAdher)));
  }
  benchsupport::VerifierPlansPrepares(QStringLiteral("Member plans at %1 documents").arg(taille));
  std::fprintf(stderr, "  %zu members with a card (%d sharing one), %zu unique name lines, %zu homonym lines\n",
               a.cartes.size(), a.cartesPartagees, a.lignes.size(), a.homonymes.size());
  return a;
}

void BM_AdherentParCarte(benchmark::State& state) {
  const AdherentsSynthetiques& a = adherents(int(state.range(0)));
  std::size_t k = 0;
  for (auto _ : state) {
    int count = 0;
    circulation::RechercherAdherentCodeBarre(core::Pad(a.cartes[k++ % a.cartes.size()], 20), count);
    QString identite;
    if (count == 1) circulation::FormaterIdentiteAdherent(identite);
    benchmark::DoNotOptimize(identite);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AdherentParCarte)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The list a member screen loads when the typed name's key reaches six characters.
void BM_ListeNomsAdherents(benchmark::State& state) {
  const AdherentsSynthetiques& a = adherents(int(state.range(0)));
  std::size_t k = 0;
  long long lignes = 0;
  for (auto _ : state) {
    const QString cle = core::Trim(core::CalculerComp(a.noms[(k++ * 37) % a.noms.size()], 20, 0)).left(6);
    int count = 0;
    circulation::RechercherAdherentsNom(cle, int(cle.size()), count);
    lignes += circulation::LignesNomsAdherents(count).size();
  }
  state.counters["lines"] = benchmark::Counter(double(lignes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ListeNomsAdherents)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_AdherentParLigne(benchmark::State& state) {
  const AdherentsSynthetiques& a = adherents(int(state.range(0)));
  std::size_t k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(circulation::ChercherAdherentLigne(a.lignes[k++ % a.lignes.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AdherentParLigne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A creation and a deletion with their counters, in a transaction rolled back, so the
// members stay as generated and no disk sync is timed.
void BM_CreerSupprimerAdherent(benchmark::State& state) {
  adherents(int(state.range(0)));
  circulation::FicheAdherent f;
  f.nom = QStringLiteral("Nouveau");
  f.prenom = QStringLiteral("Membre");
  f.codeBarre = QStringLiteral("3000000000001");
  f.dateCreat = QDate(2026, 3, 14);
  for (auto _ : state) {
    platform::db::Transaction t(core::db());
    circulation::SupprimerAdherent(circulation::CreerAdherent(f));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreerSupprimerAdherent)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
