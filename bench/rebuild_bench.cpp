// The whole index rebuild (twelve steps, see-references through the save file) on synthetic
// catalogues of 10,000 and 100,000 documents with 10,000 members, a tenth of the documents
// on loan, reservations, and see-references on one accepted author in twenty and one
// subject in fifty. Goals: under 10 s at 100,000 documents, a cost per document flat from
// 10,000 to 100,000, and within 1.5 times the baseline: the same derived rows written back
// as raw prepared inserts in one transaction, each after the look-up of its heading, with
// the document table read once per step as the rebuild reads it, the link tables' indexes
// set aside and made again after the rows are in, as the steps do, and the word index made
// again once at the end, as the title step makes it. The baseline with those indexes kept
// row by row, as the rebuild kept them before, is measured beside it.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "bench_support.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/bulk_writing.h"
#include "maintenance/rebuild.h"
#include "plan_check.h"
#include "replay.h"
#include "platform/db/transaction.h"

namespace {

using core::db;
using platform::db::Transaction;

constexpr int kMembres = 10000;

// Members, loans, reservations and see-references, added once per catalogue and kept.
void preparer(int documents) {
  static std::set<int> faits;
  benchsupport::CatalogueGenere(documents);
  core::RepertoireDonnees = QDir::currentPath() + QDir::separator();
  if (!faits.insert(documents).second) return;
  Transaction t(db());
  const long long dejaLa = db().scalar(QStringLiteral("SELECT COALESCE(max(no_int_adher), 0) FROM adher")).toLongLong();
  for (long long n = dejaLa + 1; n <= kMembres; ++n)
    db().exec(QStringLiteral("INSERT INTO adher (no_int_adher, Typadher, NbDocEmprunt, NbDocReserv) VALUES (?, 'A', 0, 0)"),
              {n});
  db().exec(QStringLiteral("UPDATE \"Paramètres\" SET Adher = max(Adher, ?)"), {kMembres});
  db().exec(QStringLiteral("UPDATE Livre SET Emprunteur = 1 + No_int_livre % ?, DatePret = '2026-02-01 10:00:00', "
                           "DuréePret = 21, dispo = '2' WHERE No_int_livre BETWEEN 1 AND ? AND No_int_livre % 10 = 0"),
            {kMembres, documents});
  db().exec(QStringLiteral("UPDATE Livre SET NbreResa = 2, AdhResa1 = 1 + (No_int_livre * 7) % ?, DateResa1 = "
                           "'2026-02-03', AdhResa2 = 1 + (No_int_livre * 13) % ?, DateResa2 = '2026-02-04' "
                           "WHERE No_int_livre BETWEEN 1 AND ? AND No_int_livre % 20 = 0"),
            {kMembres, kMembres, documents});

  // Three forms for one accepted author in twenty, two for one subject in fifty.
  const auto renvois = [](const char* table, const char* num, const char* texte, const char* cle, const char* code,
                          const char* accepte, const char* liens, const char* compteur, int tous, int formes,
                          const QString& extra) {
    long long suivant =
        db().scalar(QStringLiteral("SELECT \"%1\" FROM \"Paramètres\"").arg(QString::fromUtf8(compteur))).toLongLong();
    core::Recordset a = db().query(QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\" WHERE \"%1\" >= 1 AND \"%4\" = ? ORDER BY 1")
                                       .arg(QString::fromUtf8(num), QString::fromUtf8(texte), QString::fromUtf8(table),
                                            QString::fromUtf8(code)),
                                   {QString::fromUtf8(accepte)});
    for (int i = 0; i < a.count(); i += tous) {
      a.moveTo(i);
      for (int f = 1; f <= formes; ++f) {
        const QString forme = core::Pad(core::RTrim(a.field(1).toString()).left(25) + QStringLiteral(" %1").arg(f), 70);
        ++suivant;
        db().exec(QStringLiteral("INSERT INTO \"%1\" (\"%2\", \"%3\", \"%4\", \"%5\"%6) VALUES (?, ?, ?, 'R'%7)")
                      .arg(QString::fromUtf8(table), QString::fromUtf8(num), QString::fromUtf8(texte),
                           QString::fromUtf8(cle), QString::fromUtf8(code), extra.isEmpty() ? QString() : QStringLiteral(", ") + extra,
                           extra.isEmpty() ? QString() : QStringLiteral(", ' '")),
                  {suivant, forme, core::CalculerComp(forme, 20, 0)});
        db().exec(QStringLiteral("INSERT INTO \"%1\" VALUES (?, ?)").arg(QString::fromUtf8(liens)),
                  {suivant, a.field(0)});
      }
    }
    db().exec(QStringLiteral("UPDATE \"Paramètres\" SET \"%1\" = ?").arg(QString::fromUtf8(compteur)), {suivant});
  };
  renvois("Auteur", "No_int_auteur", "auteur", "auteurcomp", "CodeAR", "A", "cllar", "no_auteur", 20, 3,
          QStringLiteral("\"Codauteur\""));
  renvois("Matière", "No_int_mat", "vedette", "MATCOMP", "CodeMR", "M", "cllmr", "no_matière", 50, 2, {});
  t.commit();
  core::LireParametres();
}

// The twelve steps as the settings screen runs them, each committing; the step times are
// printed when asked.
void reconstruireTout(bool detailler = false) {
  QElapsedTimer chrono;
  chrono.start();
  maintenance::JaugesReconstruction j;
  const maintenance::MemoireTris tris;  // as the settings screen's run holds
  for (int e = 1; e <= maintenance::kNbEtapesReconstruction; ++e) {
    maintenance::ReconstruireEtape(maintenance::EtapeReconstruction(e), j);
    if (detailler) std::fprintf(stderr, "  step %d done at %.2f s\n", e, double(chrono.elapsed()) / 1000.0);
  }
}

// Each iteration rebuilds a fresh copy of the prepared catalogue with the steps' own
// commits, as a user's rebuild runs; making the copy is not timed.
class Copie {
 public:
  explicit Copie(const benchsupport::Catalogue& c) : source_(c.path()) {
    core::FermerBase();
    QFile::remove(dir_.filePath(QStringLiteral("Lexora.mdb")));
    if (!QFile::copy(QDir(source_).filePath(QStringLiteral("Lexora.mdb")), dir_.filePath(QStringLiteral("Lexora.mdb"))))
      throw std::runtime_error("cannot copy the catalogue");
    QDir::setCurrent(dir_.path());
    core::RepertoireDonnees = dir_.path() + QDir::separator();
    core::OuvrirBase();
    core::LireParametres();
  }
  ~Copie() {
    core::FermerBase();
    QDir::setCurrent(source_);
    core::RepertoireDonnees = source_ + QDir::separator();
    core::OuvrirBase();
    core::LireParametres();
  }

 private:
  QString source_;
  QTemporaryDir dir_;
};

void BM_ReconstructionComplete(benchmark::State& state) {
  const int taille = int(state.range(0));
  preparer(taille);
  benchsupport::Catalogue& catalogue = benchsupport::CatalogueGenere(taille);
  static std::set<int> plansVerifies;
  if (plansVerifies.insert(taille).second) {
    Copie c(catalogue);
    std::fprintf(stderr, "Rebuild of %d documents, step by step:\n", taille);
    reconstruireTout(true);
    benchsupport::VerifierPlansPrepares(QStringLiteral("Rebuild plans at %1 documents").arg(taille));
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto c = std::make_unique<Copie>(catalogue);
    state.ResumeTiming();
    reconstruireTout();
    state.PauseTiming();
    c.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * taille);
  state.counters["documents"] = taille;
}
BENCHMARK(BM_ReconstructionComplete)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Baseline

using Table = benchsupport::TableRejouee;

// The rows the rebuild writes, read back from a rebuilt catalogue.
std::vector<Table> capturer() {
  std::vector<Table> r = {
      {"cllti", {}, {}, {}, {}, {}},
      {"Auteur", "auteurcomp", "Auteur", "auteurcomp", {}, {}},
      {"cllau", "No_int_auteur", "Auteur", "no_auteur", {}, {}},
      {"cllar", "No_int_auteur", "Auteur", "no_auteur_destination", {}, {}},
      {"Editeur", "editeurcomp", "Editeur", "editeurcomp", {}, {}},
      {"clled", "No_int_editeur", "Editeur", "No_editeur", {}, {}},
      {"Collection", "collec_comp", "Collection", "collec_comp", {}, {}},
      {"cllco", "No_int_collec", "Collection", "No_collec", {}, {}},
      {"Matière", "MATCOMP", "Matière", "MATCOMP", {}, {}},
      {"cllma", "No_int_mat", "Matière", "no_mat", {}, {}},
      {"cllmr", "No_int_mat", "Matière", "no_mat_dest", {}, {}},
      {"cllcg", "codegenre", "Genre", "codegenre", {}, {}},
      {"cllrf", "No_int_dewey", "classif", "No_dewey", {}, {}},
      {"cldrf", "No_int_dewey", "classifd", "No_dewey", {}, {}},
      {"Localisation", "Lieustock", "Localisation", "Lieustock", {}, {}},
      {"cllst", "no_int_lieu", "Localisation", "No_lieu", {}, {}},
      {"cllor", {}, {}, {}, {}, {}},
      {"Pret", "no_int_adher", "adher", "No_adher", {}, {}},
      {"reservation", "no_int_adher", "adher", "No_adher", {}, {}},
  };
  benchsupport::CapturerTables(r);
  return r;
}

// The indexes the rebuild sets aside while its passes refill the link tables: all but the
// unique ones and the two its filing probes (whether a document is already linked to an
// author, to a subject). Dropped once the tables are emptied; returns their stored text.
QStringList mettreIndexesDeCote() {
  QStringList noms, sql;
  {
    platform::db::StatementUse l(
        db(), QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL AND sql NOT "
                             "LIKE 'CREATE UNIQUE%' AND tbl_name IN ('cllti', 'cllau', 'clled', 'cllco', 'cllma', "
                             "'cllcg', 'cllrf', 'cldrf', 'cllst', 'cllor', 'Pret', 'reservation') AND name NOT IN "
                             "('ix_cllau_no_auteur_no_livre', 'ix_cllma_no_mat_no_livre') ORDER BY rowid"));
    while (l.step()) {
      noms << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(l.get(), 0)));
      sql << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(l.get(), 1)));
    }
  }
  for (const QString& nom : noms) db().exec(QStringLiteral("DROP INDEX \"%1\"").arg(nom));
  return sql;
}

// The derived rows written again by raw statements, in one transaction; `deCote`: with the
// link tables' indexes set aside and made again at the end, and the file mapped and the
// page cache enlarged, as the rebuild's steps now do (the same work), else as the rebuild
// did before.
void reference(benchmark::State& state, bool deCote) {
  const int taille = int(state.range(0));
  preparer(taille);
  static std::map<int, std::vector<Table>> captures;
  auto& tables = captures[taille];
  if (tables.empty()) {
    Copie c(benchsupport::CatalogueGenere(taille));
    reconstruireTout();
    tables = capturer();
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto copie = std::make_unique<Copie>(benchsupport::CatalogueGenere(taille));
    state.ResumeTiming();
    // The connection's settings for the length of a step, as the rebuild takes them.
    if (deCote) {
      db().exec(QStringLiteral("PRAGMA mmap_size = 2147418112"));
      db().exec(QStringLiteral("PRAGMA cache_size = -262144"));
    }
    // The word index made again whole at the end, as the title step makes it.
    auto t = std::make_unique<core::EcritureEnBloc>();
    t->differerIndexMots(core::EcritureEnBloc::Portee::Tout);
    for (const Table& tb : tables) db().exec(QStringLiteral("DELETE FROM \"%1\"").arg(tb.nom));
    const QStringList indexes = deCote ? mettreIndexesDeCote() : QStringList();
    // The rebuild reads the documents once per step.
    for (int e = 0; e < maintenance::kNbEtapesReconstruction; ++e) {
      platform::db::StatementUse livres(db(), QStringLiteral("SELECT * FROM \"Livre\" WHERE \"No_int_livre\" "
                                                             "BETWEEN 1 AND ? ORDER BY \"No_int_livre\""),
                                        {taille});
      long long lus = 0;
      while (livres.step()) lus += sqlite3_column_count(livres.get()) > 0;
      benchmark::DoNotOptimize(lus);
    }
    benchsupport::RejouerTables(tables);
    for (const QString& sql : indexes) db().exec(sql);
    t->commit();
    state.PauseTiming();
    t.reset();
    copie.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * taille);
  state.counters["documents"] = taille;
}

void BM_ReconstructionReference(benchmark::State& state) { reference(state, true); }
BENCHMARK(BM_ReconstructionReference)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReconstructionReferenceIndexesGardes(benchmark::State& state) { reference(state, false); }
BENCHMARK(BM_ReconstructionReferenceIndexesGardes)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
