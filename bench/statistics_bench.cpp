// The statistics screen's work on synthetic catalogues of 10,000 and 100,000 documents with
// 10,000 members: the holdings recount (every document and member read once), the summary
// load, and the monthly table over a year of counters. The recount is linear in the catalogue
// by nature; its cost per document must stay flat, and no statement may scan a table whole.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QHash>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "bench_support.h"
#include "core/database.h"
#include "core/statistics.h"
#include "core/text.h"
#include "generator.h"
#include "platform/db/transaction.h"
#include "statistics/statistics_routines.h"

using benchsupport::CatalogueGenere;

namespace {

constexpr int kMembres = 10000;
const QString kAnnee = QStringLiteral("2025");

// Aborts when a statement of ours reads a catalogue table from end to end.
void verifierPlan(const QString& sql, const QVariantList& params) {
  sqlite3* h = core::db().handle();
  const QByteArray texte = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, texte.constData(), int(texte.size()), &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot prepare %s: %s\n", texte.constData(), sqlite3_errmsg(h));
    std::abort();
  }
  core::db().bind(st, params);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    for (const char* table : {"Livre", "adher", "statistiques"}) {
      if (detail.startsWith(QStringLiteral("SCAN ") + QLatin1String(table))) {
        std::fprintf(stderr, "full scan: %s\n  %s\n", qPrintable(sql), qPrintable(detail));
        std::abort();
      }
    }
  }
  sqlite3_finalize(st);
}

// The members and a year of counters the statistics read, added once per catalogue: loans
// of half the documents spread over the months, media and sections varied as a library's
// are, counted in the rows the lending desk writes.
void preparer(int documents) {
  static std::set<int> faits;
  CatalogueGenere(documents);
  if (!faits.insert(documents).second) return;
  using core::db;
  platform::db::Transaction t(db());
  const long long dejaLa = db().scalar(QStringLiteral("SELECT count(*) FROM adher")).toLongLong();
  for (long long n = dejaLa + 1; n <= kMembres; ++n)
    db().exec(QStringLiteral("INSERT INTO adher (no_int_adher, Typadher) VALUES (?, ?)"),
              {n, n % 7 == 0   ? QStringLiteral("C")
                  : n % 3 == 0 ? QStringLiteral("J")
                               : QStringLiteral("A")});
  db().exec(QStringLiteral("UPDATE \"Paramètres\" SET Adher = max(Adher, ?)"), {kMembres});

  // Classes of the documents, as the counters file them.
  QStringList classes;
  {
    auto r = db().query(QStringLiteral("SELECT codegenre, Dewey FROM Livre"));
    for (r.moveTo(0); !r.eof(); r.moveNext())
      classes << core::ClasseStatistique(r.str(QStringLiteral("codegenre")), r.str(QStringLiteral("Dewey")));
  }
  struct Compte {
    long long nb = 0, j = 0, a = 0, c = 0;
  };
  QHash<QString, Compte> lignes;
  benchsupport::Alea alea(0x57A7);
  const QStringList supports{"L", "L", "L", "B", "D", "V", "C"};
  const QStringList sections{"A", "A", "J", "C"};
  auto compter = [&](const QString& cle, int type) {
    Compte& c = lignes[cle];
    ++c.nb;
    ++(type == 0 ? c.j : type == 1 ? c.a : c.c);
  };
  for (int i = 0; i < documents / 2; ++i) {
    const QString classe = classes[alea.entier(int(classes.size()))];
    const QString support = supports[alea.entier(int(supports.size()))];
    const QString section = sections[alea.entier(int(sections.size()))];
    const QString mois = QStringLiteral("%1").arg(1 + alea.entier(12), 2, 10, QLatin1Char('0'));
    const int type = alea.entier(3);
    const QString base = kAnnee + '|' + mois + '|' + support + '|' + section + '|';
    compter(base + classe, type);
    compter(base + core::kStatToutesClasses, type);
    compter(core::kStatAnneeTotale + '|' + core::kStatMoisTotal + '|' + support + '|' + section + '|' +
                core::kStatToutesClasses,
            type);
  }
  for (auto it = lignes.cbegin(); it != lignes.cend(); ++it) {
    const QStringList k = it.key().split('|');
    db().exec(QStringLiteral("INSERT INTO statistiques (\"année\", mois, support, \"Fonds\", genre_dewey, Nb_Livre, "
                             "Nb_adh_jeune, Nb_adh_adult, Nb_adh_collect) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {k[0], k[1], k[2], k[3], k[4], it->nb, it->j, it->a, it->c});
  }
  t.commit();
  std::fprintf(stderr, "  %d members, %lld counter rows\n", kMembres, (long long)lignes.size());

  verifierPlan(QStringLiteral("SELECT \"No_int_livre\", \"support\", \"Section\" FROM \"Livre\" WHERE "
                              "\"No_int_livre\" BETWEEN 1 AND ? ORDER BY \"No_int_livre\""),
               {documents});
  verifierPlan(QStringLiteral("SELECT \"no_int_adher\", \"Typadher\" FROM \"adher\" WHERE \"no_int_adher\" "
                              "BETWEEN 1 AND ? ORDER BY \"no_int_adher\""),
               {kMembres});
  verifierPlan(
      QStringLiteral("SELECT count(*), total(\"Nb_Livre\") FROM \"statistiques\" WHERE \"année\" = ? AND "
                     "\"mois\" = ? AND \"support\" IN (?, ?, ?) AND \"Fonds\" IN (?, ?) AND \"genre_dewey\" = ?"),
      {kAnnee, "03", "L", "B", " ", "J", "C", "TTT"});
  verifierPlan(QStringLiteral("SELECT \"genre_dewey\", \"Nb_Livre\" FROM \"statistiques\" WHERE \"année\" = ? AND "
                              "\"mois\" = ? AND \"genre_dewey\" >= ? AND \"genre_dewey\" < ? ORDER BY \"genre_dewey\""),
               {kAnnee, "03", "8", "9"});
}

// The recount of stat_fonds from every document and member, rolled back after each run.
void BM_RecalculerStatFonds(benchmark::State& state) {
  const int taille = int(state.range(0));
  preparer(taille);
  statistics::PreparerTableauStats();
  for (auto _ : state) {
    platform::db::Transaction t(core::db());
    const auto r = statistics::RecalculerStatFonds();
    benchmark::DoNotOptimize(r.lignes[1].total);
  }
  state.SetItemsProcessed(state.iterations() * (taille + kMembres));
  state.counters["per_document"] = benchmark::Counter(
      double(taille + kMembres), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecalculerStatFonds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the statistics screen reads when it opens: holdings, this month's loans and documents out.
void BM_ChargerStatistiques(benchmark::State& state) {
  preparer(int(state.range(0)));
  for (auto _ : state) {
    statistics::PreparerTableauStats();
    statistics::ChargerStatistiquesFonds();
    statistics::ChargerStatistiquesMois();
    benchmark::DoNotOptimize(statistics::TableauStats[5][1].constData());
  }
}
BENCHMARK(BM_ChargerStatistiques)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The monthly table of a year: every row, one medium and section, one Dewey prefix.
void BM_AfficherStatistiques(benchmark::State& state) {
  preparer(int(state.range(0)));
  using S = statistics::FiltreStatistiques::Support;
  statistics::FiltreStatistiques tout{kAnnee, S::Tous, {}, 0, {}, {}};
  // A prefix that some classes of the catalogue begin with.
  statistics::AfficherStatistiques(tout);
  const QString prefixe =
      statistics::ListeAffichage2.isEmpty() ? QStringLiteral("8") : statistics::ListeAffichage2[0].left(1);
  const statistics::FiltreStatistiques filtres[] = {
      tout,
      {kAnnee, S::Livres, {}, 2, {}, {}},
      {kAnnee, S::Tous, {}, 0, {}, prefixe},
  };
  const auto& f = filtres[state.range(1)];
  for (auto _ : state) benchmark::DoNotOptimize(statistics::AfficherStatistiques(f));
  const long long lignes =
      core::db().scalar(QStringLiteral("SELECT count(*) FROM statistiques WHERE \"année\" = ?"), {kAnnee}).toLongLong();
  state.counters["classes"] = double(statistics::ListeAffichage2.size());
  state.counters["year_rows"] = double(lignes);
}
BENCHMARK(BM_AfficherStatistiques)->ArgsProduct({{10000, 100000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace
