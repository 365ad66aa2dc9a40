// The two imports at 10,000 and 100,000 documents into an empty catalogue: the exchange file
// written by the exchange record's encoder, and the same documents as UNIMARC records written
// by the ISO 2709 writer. Each run is one transaction; the baseline replays the rows an import
// wrote (documents, title index, headings and links) as raw prepared inserts in one
// transaction, each after the look-up of its heading, and makes the word index of the new
// titles once at the end, as the import does. Goals: each import within 1.5 times the
// baseline, records per second flat from 10,000 to 100,000.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>

#include "bench_support.h"
#include "core/database.h"
#include "core/settings.h"
#include "core/bulk_writing.h"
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

exchange::ChampsEchange versEchange(const DocumentSynthetique& d) {
  exchange::ChampsEchange c;
  c.codbarre = d.codbarre;
  c.ISBN = d.isbn;
  c.titre = d.titre.left(60);
  c.ExtTitre = d.titre.mid(60, 60);
  c.Ext2_Titre = d.titre.mid(120, 60);
  c.Stitre1 = d.stitre1;
  c.Stitre2 = d.stitre2;
  for (std::size_t i = 0; i < 5; ++i) {
    c.auteurs[i] = d.auteurs[i];
    c.roles[i] = d.roles[i];
  }
  c.annee = d.annee;
  c.lieu = d.lieu;
  c.editeur = d.editeur;
  c.Editeur2 = d.editeur2;
  c.Cote = d.cote;
  c.numcollec = d.numcollec;
  c.Collection = d.collection;
  c.Dewey = d.dewey;
  c.codegenre = d.codegenre;
  for (std::size_t i = 0; i < 4 && i < d.matieres.size(); ++i) c.matieres[i] = d.matieres[i];
  c.PrixLivre = d.prix;
  c.NBREPAGES = d.pages;
  c.Lieustock = d.lieustock;
  c.support = QStringLiteral("B");
  c.Section = QStringLiteral("A");
  return c;
}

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
      e.write(exchange::CoderFicheEchange(versEchange(d)));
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

template <class F>
void importer(benchmark::State& state, F&& lancer, const char* nom) {
  const int taille = int(state.range(0));
  preparer();
  static std::map<std::pair<std::string, int>, bool> plansVus;
  for (auto _ : state) {
    state.PauseTiming();
    auto catalogue = std::make_unique<Catalogue>();
    state.ResumeTiming();
    const exchange::ResultatImport r = lancer(taille);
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
    catalogue.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * taille);
  state.counters["records/s"] = benchmark::Counter(double(state.iterations() * taille), benchmark::Counter::kIsRate);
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

void BM_ImportReference(benchmark::State& state) {
  const int taille = int(state.range(0));
  preparer();
  static std::map<int, std::vector<Table>> captures;
  auto& tables = captures[taille];
  if (tables.empty()) {
    Catalogue c;
    exchange::ImporterFichierEchange(fichiers(taille).echange, false, false, {});
    tables = capturer();
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto catalogue = std::make_unique<Catalogue>();
    state.ResumeTiming();
    {
      // The word index made once at the end, as the import makes it.
      core::EcritureEnBloc t;
      t.differerIndexMots(core::EcritureEnBloc::Portee::Ajouts);
      benchsupport::RejouerTables(tables);
      t.commit();
    }
    state.PauseTiming();
    catalogue.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * taille);
  state.counters["records/s"] = benchmark::Counter(double(state.iterations() * taille), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportReference)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
