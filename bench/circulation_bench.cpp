// The lending desk on synthetic catalogues of 10,000 and 100,000 documents with 10,000
// members and their circulation history: a loan and a return through the desk and the real
// routines (statistics and commit included), each beside raw SQLite writing the same rows,
// and opening a member by card and by name.
// None may grow with the catalogue: each reads and writes through indexes.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <map>

#include "bench_support.h"
#include "circulation/lexoj21.h"
#include "circulation/lexoj21c.h"
#include "circulation/lexoj21d.h"
#include "circulation_generator.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/settings.h"
#include "desk_side_by_side.h"
#include "plan_check.h"
#include "side_by_side.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/screens.h"

using benchsupport::CatalogueGenere;
using benchsupport::HistoriqueCirculation;
using circulation::Lexoj21;
using platform::ui::Screens;

namespace {

constexpr int kAdherents = 10000;

// Every question of the desk answered Yes (the re-loan and reservation questions).
class ToujoursOui : public platform::ui::ScriptedDialogs {
 public:
  platform::ui::Answer message(const QString& text, platform::ui::Icon icon, platform::ui::Buttons buttons,
                               const QString& title, std::optional<platform::ui::Answer> d) override {
    if (buttons == platform::ui::Buttons::Ok) {
      std::fprintf(stderr, "message: %s\n", qPrintable(text));
      return platform::ui::Answer::Ok;
    }
    (void)icon, (void)title, (void)d;
    return platform::ui::Answer::Yes;
  }
  void beep() override {}
};

// The member chooser (a card several members hold, a name several members bear) picks the
// line asked for, else its first; the title chooser its first.
QString LigneVoulue;
void PiloterChoix(QWidget* w) {
  if (auto* c = qobject_cast<circulation::Lexoj21C*>(w)) {
    const auto trouves = c->ListeAdherents->findItems(LigneVoulue, Qt::MatchExactly);
    c->ListeAdherents->setCurrentRow(trouves.isEmpty() ? 0 : c->ListeAdherents->row(trouves.first()));
    c->SSCommand1_Click();
    if (Screens::isLoaded<circulation::Lexoj21C>()) c->SSCommand2_Click();
  } else if (auto* t = qobject_cast<circulation::Lexoj21D*>(w)) {
    t->ListeDocuments->setCurrentRow(0);
    t->SSCommand1_Click();
  }
}

// The catalogue of that size with its members and history, generated once per run; its
// circulation statements go through the plan check once.
// A member by name, as typed: the name alone; among homonyms the chooser picks the line.
void ouvrirParNom(Lexoj21* d, const QString& ligne) {
  LigneVoulue = ligne;
  d->Cb_Adher_Doc->setText(ligne.section(QLatin1Char(','), 0, 0));
  d->Entree1_Click();
}

const HistoriqueCirculation& Circulation(int taille) {
  static std::map<int, HistoriqueCirculation> faits;
  benchsupport::ApplicationQt();
  static ToujoursOui oui;
  platform::ui::setDialogs(&oui);
  Screens::setModalDriver(PiloterChoix);
  core::TitreMessages = QStringLiteral("LEXORA");
  core::DureePret1 = QStringLiteral("21");
  CatalogueGenere(taille);
  auto it = faits.find(taille);
  if (it != faits.end()) return it->second;
  HistoriqueCirculation h = benchsupport::GenererCirculation(taille, kAdherents, 0x1E5D);
  // The loans go to members whose card is theirs alone: a shared card opens the chooser.
  {
    std::map<QString, int> parCarte;
    for (const QString& c : h.membres.cartes) ++parCarte[c];
    std::vector<QString> seules;
    for (const QString& c : h.membres.cartes)
      if (parCarte[c] == 1) seules.push_back(c);
    h.membres.cartes = std::move(seules);
    // Likewise by name: lines whose two keys no other member shares (keys are cut to 20
    // and 10 characters, so two names may share them).
    std::map<QString, int> parCles;
    auto cles = [](const QString& ligne) {
      return core::CalculerComp(ligne.section(QStringLiteral(", "), 0, 0), 20, 0) +
             core::CalculerComp(ligne.section(QStringLiteral(", "), 1).left(30), 10, 0);
    };
    for (const auto* liste : {&h.membres.lignes, &h.membres.homonymes})
      for (const QString& l : *liste) ++parCles[cles(l)];
    std::vector<QString> lignes;
    for (const QString& l : h.membres.lignes)
      if (parCles[cles(l)] == 1) lignes.push_back(l);
    h.membres.lignes = std::move(lignes);
  }
  std::fprintf(stderr, "  circulation: %d members (%d shared cards), %d current loans, %d history rows, %d reservations\n",
               h.adherents, h.membres.cartesPartagees, h.pretsEnCours, h.lignesHistorique, h.reservations);
  // Reopened, so that the plan check sees the desk's statements and not the generator's.
  core::FermerBase();
  core::OuvrirBase();
  core::LireParametres();

  // One of each: a member by card and by name, a loan, a return.
  Lexoj21* d = Screens::show<Lexoj21>();
  d->Cb_Adher_Doc->setText(h.membres.cartes.at(0));
  d->Entree1_Click();
  d->Cb_Doc->setText(h.codesDisponibles.at(0));
  d->Entree2_Click();
  d->FinPret_Click();
  d->Cb_Adher_Doc->setText(h.codesDisponibles.at(0));
  d->Entree1_Click();
  ouvrirParNom(d, h.membres.lignes.at(0));
  d->FinPret_Click();
  benchsupport::VerifierPlansPrepares(QStringLiteral("Desk plans at %1 documents").arg(taille));
  return faits.emplace(taille, std::move(h)).first->second;
}

void ouvrir(Lexoj21* d, const QString& entree) {
  d->FinPret_Click();
  d->Cb_Adher_Doc->setText(entree);
  d->Entree1_Click();
}

// A loan through the desk (the document's code typed at an open member), side by side with
// raw SQLite lending the same document to the same member (see desk_side_by_side.h); the
// document goes back on the shelf through the desk between the two and after them.
void BM_Pret(benchmark::State& state) {
  const HistoriqueCirculation& h = Circulation(int(state.range(0)));
  Lexoj21* d = Screens::show<Lexoj21>();
  benchsupport::GuichetBrut brut;
  QString code, rendre;
  long long membre = 0;
  const auto echec = [&](const char* quoi) {
    if (!state.error_occurred()) state.SkipWithError(quoi);
  };
  benchsupport::coteACote(
      state,
      [&](std::size_t k) {
        if (!rendre.isEmpty()) ouvrir(d, rendre);  // back on the shelf for this round
        code = h.codesDisponibles[k % h.codesDisponibles.size()];
        ouvrir(d, h.membres.cartes[(k * 7919) % h.membres.cartes.size()]);
        membre = circulation::NoAdherentOuvert;
        d->Cb_Doc->setText(code);
      },
      [&](std::size_t) { d->Entree2_Click(); },
      [&](std::size_t) {
        if (d->ListDocuments->count() == 0 || !d->Cb_Doc->text().isEmpty()) echec("the loan failed");
        ouvrir(d, code);
      },
      [&](std::size_t) {
        if (!brut.preter(code, membre, 21)) echec("the raw loan failed");
        rendre = code;
      });
  if (!rendre.isEmpty()) ouvrir(d, rendre);
  state.SetItemsProcessed(state.iterations());
  d->FinPret_Click();
}
BENCHMARK(BM_Pret)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A return through the desk (the document's code typed with no member open), side by side
// with raw SQLite taking the same document back; the desk lends it again between the two.
void BM_Retour(benchmark::State& state) {
  const HistoriqueCirculation& h = Circulation(int(state.range(0)));
  Lexoj21* d = Screens::show<Lexoj21>();
  benchsupport::GuichetBrut brut;
  QString code, carte;
  const auto echec = [&](const char* quoi) {
    if (!state.error_occurred()) state.SkipWithError(quoi);
  };
  const auto preter = [&] {
    ouvrir(d, carte);
    d->Cb_Doc->setText(code);
    d->Entree2_Click();
    d->FinPret_Click();
  };
  benchsupport::coteACote(
      state,
      [&](std::size_t k) {
        code = h.codesDisponibles[k % h.codesDisponibles.size()];
        carte = h.membres.cartes[(k * 7919) % h.membres.cartes.size()];
        preter();
        d->Cb_Adher_Doc->setText(code);
      },
      [&](std::size_t) { d->Entree1_Click(); },
      [&](std::size_t) {
        if (!d->Cb_Adher_Doc->text().isEmpty()) echec("the return failed");
        preter();
      },
      [&](std::size_t) {
        if (!brut.rendre(code)) echec("the raw return failed");
      });
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Retour)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

template <bool ParNom>
void BM_OuvrirAdherent(benchmark::State& state) {
  const HistoriqueCirculation& h = Circulation(int(state.range(0)));
  Lexoj21* d = Screens::show<Lexoj21>();
  std::size_t k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    d->FinPret_Click();
    const QString& entree =
        ParNom ? h.membres.lignes[(k * 7919) % h.membres.lignes.size()] : h.membres.cartes[(k * 7919) % h.membres.cartes.size()];
    ++k;
    LigneVoulue = entree;
    d->Cb_Adher_Doc->setText(ParNom ? entree.section(QLatin1Char(','), 0, 0) : entree);
    state.ResumeTiming();
    d->Entree1_Click();
    state.PauseTiming();
    if (circulation::NoAdherentOuvert == 0) {
      std::fprintf(stderr, "no member opened for \"%s\": %s\n", qPrintable(entree), qPrintable(d->Message_erreur->text()));
      state.SkipWithError("no member opened");
      break;
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
  d->FinPret_Click();
}
BENCHMARK_TEMPLATE(BM_OuvrirAdherent, false)->Name("BM_OuvrirAdherentCarte")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OuvrirAdherent, true)->Name("BM_OuvrirAdherentNom")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
