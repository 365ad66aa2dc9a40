#pragma once
// A user action timed side by side with raw SQLite doing the same work on the same file in
// the same run: the same rows read through SQLite's C API with statements prepared
// beforehand, every column read (numbers as numbers, the rest as text), nothing drawn. The benchmark's time is the
// program's; the counters give both (ours_ms, raw_ms) and their ratio.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <cstddef>
#include <functional>

namespace benchsupport {

// One raw statement, prepared once on the program's connection.
class Brut {
 public:
  explicit Brut(const char* sql);
  ~Brut();
  Brut(const Brut&) = delete;
  Brut& operator=(const Brut&) = delete;
  Brut& texte(int i, const QString& v);
  Brut& entier(int i, long long v);
  // Steps to the end, reading every column; `garder` says whether a row is kept (a filter
  // the program applies in its own code). Returns the rows kept.
  int lire(const std::function<bool(sqlite3_stmt*)>& garder = {});

 private:
  sqlite3_stmt* st_ = nullptr;
};

// Runs `nous` and `brut` once each per iteration, after `preparer` (untimed), and reports both;
// they take turns at running first. The benchmark must use manual time.
void coteACote(benchmark::State& state, const std::function<void(std::size_t)>& preparer,
               const std::function<void(std::size_t)>& nous, const std::function<void(std::size_t)>& brut);
// The same for writes: `entre` (untimed) puts the rows `nous` wrote back as they were, so
// that `brut` writes the same rows.
void coteACote(benchmark::State& state, const std::function<void(std::size_t)>& preparer,
               const std::function<void(std::size_t)>& nous, const std::function<void(std::size_t)>& entre,
               const std::function<void(std::size_t)>& brut);

}  // namespace benchsupport
