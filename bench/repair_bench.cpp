// The repair's copy of every row of a damaged catalogue of 10,000 and 100,000 documents: the
// document table's root page overwritten, so that every document is read from pages no
// tree reaches. Each iteration copies the damaged file and makes the fresh database from the
// schema untimed; the page reading and the rows' copy are timed. Goal: minutes at worst at
// 100,000 documents.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "bench_support.h"
#include "core/database.h"
#include "core/schema_text.h"
#include "maintenance/row_copy.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"

namespace {

void BM_ReparationRacineLivre(benchmark::State& state) {
  const int documents = int(state.range(0));
  benchsupport::CatalogueGenere(documents);
  const long long racine =
      core::db().scalar(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'Livre'")).toLongLong();
  const long long taille = core::db().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
  const QString original = QDir::current().absoluteFilePath(QStringLiteral("Lexora.mdb"));
  core::FermerBase();
  QTemporaryDir dir;
  const QString abimee = dir.filePath(QStringLiteral("Lexora.mdb")), copie = dir.filePath(QStringLiteral("Lexora1.mdb"));
  long long lignes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(abimee);
    QFile::remove(copie);
    if (!QFile::copy(original, abimee)) throw std::runtime_error("copy failed");
    {
      QFile f(abimee);
      if (!f.open(QIODevice::ReadWrite) || !f.seek((racine - 1) * taille)) throw std::runtime_error("open failed");
      f.write(QByteArray(int(taille), '\xA5'));
    }
    platform::db::Database::create(copie, core::TexteSchema()).reset();
    sqlite3 *s = nullptr, *c = nullptr;
    sqlite3_open_v2(abimee.toUtf8().constData(), &s, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_open_v2(copie.toUtf8().constData(), &c, SQLITE_OPEN_READWRITE, nullptr);
    platform::db::registerCollation(c);
    state.ResumeTiming();
    lignes = maintenance::RecopierLignes(s, c).lignes;
    state.PauseTiming();
    sqlite3_close(s);
    sqlite3_close(c);
    state.ResumeTiming();
  }
  state.counters["lignes"] = double(lignes);
  core::OuvrirBase();
}
BENCHMARK(BM_ReparationRacineLivre)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
