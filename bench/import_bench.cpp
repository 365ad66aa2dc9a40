// The two imports at 10,000 and 100,000 documents into an empty catalogue: the exchange file
// written by the exchange record's encoder, and the same documents as UNIMARC records written
// by the ISO 2709 writer. Each run is one transaction; the baseline replays the rows an import
// wrote (documents, title index, headings and links) as raw prepared inserts in one
// transaction, each after the look-up of its heading, stores the settings row's counters once
// and makes the word index of the new titles once at the end, as the import does; each import
// benchmark also replays its own rows so, in the same iteration, and gives the ratio. Goals:
// each import within 1.5 times the baseline, records per second flat from 10,000 to 100,000.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

#include "bench_support.h"
#include "core/database.h"
#include "core/settings.h"
#include "core/bulk_writing.h"
#include "exchange_record.h"
#include "exchange/fiche_echange.h"
#include "exchange/import_run.h"
#include "generator.h"
#include "iso2709_writer.h"
#include "plan_check.h"
#include "replay.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripted_dialogs.h"

#include <sqlite3.h>

using benchsupport::Catalogue;
using benchsupport::DocumentSynthetique;
using benchsupport::Generateur;
using core::db;

namespace {

struct Fichiers {
  QString echange, unimarc;
};

// The two files of `taille` documents, written once per size.
const Fichiers& fichiers(int taille) {
  static QTemporaryDir dossier;
  static std::map<int, Fichiers> faits;
  auto& f = faits[taille];
  if (f.echange.isEmpty()) {
    Generateur g(taille, 110);
    QFile e(dossier.filePath(QStringLiteral("Lexorium%1.dat").arg(taille)));
    QFile u(dossier.filePath(QStringLiteral("notices%1.mrc").arg(taille)));
    if (!e.open(QIODevice::WriteOnly) || !u.open(QIODevice::WriteOnly)) throw std::runtime_error("bench files");
    for (int i = 0; i < taille; ++i) {
      const DocumentSynthetique d = g.suivant();
      e.write(exchange::CoderFicheEchange(benchsupport::FicheEchange(d)));
      u.write(benchsupport::NoticeUnimarc(d));
    }
    f = {e.fileName(), u.fileName()};
  }
  return f;
}

void preparer() {
  benchsupport::ApplicationQt();
  benchsupport::DialoguesScripts();
  core::TitreMessages = QStringLiteral("LEXORA");
}

// ---- Baseline

using Table = benchsupport::TableRejouee;

std::vector<Table> capturer() {
  std::vector<Table> r = {
      {"Livre", {}, {}, {}, {}, {}},
      {"cllti", {}, {}, {}, {}, {}},
      {"Auteur", "auteurcomp", "Auteur", "auteurcomp", {}, {}},
      {"cllau", "No_int_auteur", "Auteur", "no_auteur", {}, {}},
      {"Editeur", "editeurcomp", "Editeur", "editeurcomp", {}, {}},
      {"clled", "No_int_editeur", "Editeur", "No_editeur", {}, {}},
      {"Collection", "collec_comp", "Collection", "collec_comp", {}, {}},
      {"cllco", "No_int_collec", "Collection", "No_collec", {}, {}},
      {"Matière", "MATCOMP", "Matière", "MATCOMP", {}, {}},
      {"cllma", "No_int_mat", "Matière", "no_mat", {}, {}},
      {"Genre", "codegenre", "Genre", "codegenre", {}, {}},
      {"cllcg", "codegenre", "Genre", "codegenre", {}, {}},
      {"classif", "Dewey", "classif", "Dewey", {}, {}},
      {"cllrf", "No_int_dewey", "classif", "No_dewey", {}, {}},
      {"classifd", "Dewey", "classifd", "Dewey", {}, {}},
      {"cldrf", "No_int_dewey", "classifd", "No_dewey", {}, {}},
      {"Localisation", "Lieustock", "Localisation", "Lieustock", {}, {}},
      {"cllst", "no_int_lieu", "Localisation", "No_lieu", {}, {}},
      {"cllor", {}, {}, {}, {}, {}},
  };
  benchsupport::CapturerTables(r);
  return r;
}

// The settings row as the import left it: its counters, stored once at the end of the run.
struct Compteurs {
  QStringList colonnes;
  QVariantList valeurs;
};

Compteurs capturerCompteurs() {
  Compteurs c;
  core::Recordset q = db().query(QStringLiteral("SELECT * FROM \"Paramètres\" ORDER BY rowid LIMIT 1"));
  q.moveFirst();
  for (int i = 0; i < q.fieldCount(); ++i) {
    c.colonnes << QLatin1Char('"') + q.fieldName(i) + QStringLiteral("\" = ?");
    c.valeurs << q.field(i);
  }
  return c;
}

void ecrireCompteurs(const Compteurs& c) {
  db().exec(QStringLiteral("UPDATE \"Paramètres\" SET ") + c.colonnes.join(QLatin1Char(',')) +
                QStringLiteral(" WHERE rowid = (SELECT min(rowid) FROM \"Paramètres\")"),
            c.valeurs);
}

// Replays `tables` and `compteurs` into the open, empty catalogue as the baseline does.
void rejouer(const std::vector<Table>& tables, const Compteurs& compteurs) {
  // The word index made once at the end, as the import makes it.
  core::EcritureEnBloc t;
  t.differerIndexMots(core::EcritureEnBloc::Portee::Ajouts);
  // The filing checks that an author's or a subject's link is not there already.
  static const QHash<QString, QStringList> sondes = {
      {QStringLiteral("cllau"), {QStringLiteral("no_auteur"), QStringLiteral("no_livre")}},
      {QString::fromUtf8("cllma"), {QStringLiteral("no_mat"), QStringLiteral("no_livre")}}};
  benchsupport::RejouerTables(tables, sondes);
  ecrireCompteurs(compteurs);
  t.commit();
}

double millisecondes(std::chrono::steady_clock::time_point debut) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
}

// Each iteration times the import, then (untimed for the benchmark) replays the rows it wrote
// as the baseline does on a new empty catalogue and times that too: ours_ms, raw_ms and their
// ratio come from the same iteration, under the same load of the machine.
template <class F>
void importer(benchmark::State& state, F&& lancer, const char* nom) {
  const int taille = int(state.range(0));
  preparer();
  static std::map<std::pair<std::string, int>, bool> plansVus;
  double nous = 0, brut = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto catalogue = std::make_unique<Catalogue>();
    state.ResumeTiming();
    const auto debut = std::chrono::steady_clock::now();
    const exchange::ResultatImport r = lancer(taille);
    nous += millisecondes(debut);
    state.PauseTiming();
    if (r.annule || exchange::EtatImport != taille) {
      state.SkipWithError("the import did not import every document");
      break;
    }
    bool& vus = plansVus[{nom, taille}];
    if (!vus) {
      benchsupport::VerifierPlansPrepares(QStringLiteral("%1 at %2 documents").arg(QString::fromLatin1(nom)).arg(taille));
      vus = true;
    }
    {
      const std::vector<Table> tables = capturer();
      const Compteurs compteurs = capturerCompteurs();
      catalogue.reset();
      catalogue = std::make_unique<Catalogue>();
      const auto debutBrut = std::chrono::steady_clock::now();
      rejouer(tables, compteurs);
      brut += millisecondes(debutBrut);
    }
    catalogue.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * taille);
  state.counters["records/s"] = benchmark::Counter(double(state.iterations() * taille), benchmark::Counter::kIsRate);
  const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["ours_ms"] = nous / n;
  state.counters["raw_ms"] = brut / n;
  state.counters["ratio"] = brut > 0 ? nous / brut : 0;
}

void BM_ImportEchange(benchmark::State& state) {
  importer(
      state,
      [](int taille) { return exchange::ImporterFichierEchange(fichiers(taille).echange, false, false, {}); },
      "Exchange import");
}
BENCHMARK(BM_ImportEchange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ImportUnimarc(benchmark::State& state) {
  importer(state, [](int taille) { return exchange::ImporterFichierUnimarc(fichiers(taille).unimarc, {}); },
           "UNIMARC import");
}
BENCHMARK(BM_ImportUnimarc)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ImportReference(benchmark::State& state) {
  const int taille = int(state.range(0));
  preparer();
  static std::map<int, std::pair<std::vector<Table>, Compteurs>> captures;
  auto& [tables, compteurs] = captures[taille];
  if (tables.empty()) {
    Catalogue c;
    exchange::ImporterFichierEchange(fichiers(taille).echange, false, false, {});
    tables = capturer();
    compteurs = capturerCompteurs();
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto catalogue = std::make_unique<Catalogue>();
    state.ResumeTiming();
    rejouer(tables, compteurs);
    state.PauseTiming();
    catalogue.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * taille);
  state.counters["records/s"] = benchmark::Counter(double(state.iterations() * taille), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportReference)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
