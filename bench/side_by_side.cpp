#include "side_by_side.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>

#include "core/database.h"
#include "platform/db/database.h"

namespace benchsupport {

Brut::Brut(const char* sql) {
  if (sqlite3_prepare_v2(core::db().handle(), sql, -1, &st_, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(core::db().handle()));
}

Brut::~Brut() { sqlite3_finalize(st_); }

Brut& Brut::texte(int i, const QString& v) {
  const QByteArray u = v.toUtf8();
  sqlite3_bind_text(st_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
  return *this;
}

Brut& Brut::entier(int i, long long v) {
  sqlite3_bind_int64(st_, i, v);
  return *this;
}

int Brut::lire(const std::function<bool(sqlite3_stmt*)>& garder) {
  int n = 0;
  std::string tampon;
  long long entiers = 0;
  while (sqlite3_step(st_) == SQLITE_ROW) {
    if (garder && !garder(st_)) continue;
    // Each value as it is stored: a number read as text would charge the baseline a
    // conversion the program does not make.
    for (int c = 0; c < sqlite3_column_count(st_); ++c) {
      if (sqlite3_column_type(st_, c) == SQLITE_INTEGER) {
        entiers += sqlite3_column_int64(st_, c);
        continue;
      }
      const auto* t = sqlite3_column_text(st_, c);
      if (t) tampon.assign(reinterpret_cast<const char*>(t), std::size_t(sqlite3_column_bytes(st_, c)));
    }
    ++n;
  }
  sqlite3_reset(st_);
  benchmark::DoNotOptimize(entiers);
  benchmark::DoNotOptimize(tampon);
  return n;
}

void coteACote(benchmark::State& state, const std::function<void(std::size_t)>& preparer,
               const std::function<void(std::size_t)>& nous, const std::function<void(std::size_t)>& brut) {
  coteACote(state, preparer, nous, {}, brut);
}

void coteACote(benchmark::State& state, const std::function<void(std::size_t)>& preparer,
               const std::function<void(std::size_t)>& nous, const std::function<void(std::size_t)>& entre,
               const std::function<void(std::size_t)>& brut) {
  using Horloge = std::chrono::steady_clock;
  const auto secondes = [](Horloge::time_point a, Horloge::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  };
  // Processor time of this thread as well: a commit waits for the disk, whose time swamps the
  // work of either side.
  const auto cpu = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  };
  double tNous = 0, tBrut = 0, cNous = 0, cBrut = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    if (preparer) preparer(i);
    // The second to run finds the rows the first read in the processor's caches: each side
    // goes first every other iteration, so neither gets the warm rows every time. A write
    // (`entre` given) runs the program first, since `entre` puts back what it wrote.
    const bool nousDAbord = entre || i % 2 == 0;
    const auto& premier = nousDAbord ? nous : brut;
    const auto& second = nousDAbord ? brut : nous;
    const double c0 = cpu();
    const auto t0 = Horloge::now();
    premier(i);
    const auto t1 = Horloge::now();
    const double c1 = cpu();
    if (entre) entre(i);
    const double c2 = cpu();
    const auto t2 = Horloge::now();
    second(i);
    const auto t3 = Horloge::now();
    const double c3 = cpu();
    const double dNous = nousDAbord ? secondes(t0, t1) : secondes(t2, t3);
    const double dBrut = nousDAbord ? secondes(t2, t3) : secondes(t0, t1);
    state.SetIterationTime(dNous);
    tNous += dNous;
    tBrut += dBrut;
    cNous += nousDAbord ? c1 - c0 : c3 - c2;
    cBrut += nousDAbord ? c3 - c2 : c1 - c0;
    ++i;
  }
  const double n = double(std::max<std::int64_t>(1, state.iterations()));
  state.counters["ours_ms"] = tNous / n * 1e3;
  state.counters["raw_ms"] = tBrut / n * 1e3;
  state.counters["ratio"] = tBrut > 0 ? tNous / tBrut : 0;
  state.counters["ours_cpu_ms"] = cNous / n * 1e3;
  state.counters["raw_cpu_ms"] = cBrut / n * 1e3;
  state.counters["cpu_ratio"] = cBrut > 0 ? cNous / cBrut : 0;
}

}  // namespace benchsupport
