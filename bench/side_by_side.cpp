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
  while (sqlite3_step(st_) == SQLITE_ROW) {
    if (garder && !garder(st_)) continue;
    for (int c = 0; c < sqlite3_column_count(st_); ++c) {
      const auto* t = sqlite3_column_text(st_, c);
      if (t) tampon.assign(reinterpret_cast<const char*>(t), std::size_t(sqlite3_column_bytes(st_, c)));
    }
    ++n;
  }
  sqlite3_reset(st_);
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
    const double c0 = cpu();
    const auto t0 = Horloge::now();
    nous(i);
    const auto t1 = Horloge::now();
    const double c1 = cpu();
    if (entre) entre(i);
    const double c2 = cpu();
    const auto t2 = Horloge::now();
    brut(i);
    const auto t3 = Horloge::now();
    const double c3 = cpu();
    cNous += c1 - c0;
    cBrut += c3 - c2;
    state.SetIterationTime(secondes(t0, t1));
    tNous += secondes(t0, t1);
    tBrut += secondes(t2, t3);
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
