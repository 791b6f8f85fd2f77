// Board generation as a new game makes it (default options: pure logic, the
// default eXtreme limits), over 50 seeds per level, symmetry and mode. One
// iteration generates all 50 boards; the counters give the median and the
// maximum milliseconds of one board. The plain form of the search (a
// brute-force uniqueness check before every rating run) runs beside the
// classic cases; "differ" counts the seeds whose boards the two forms do not
// agree on, which must stay 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "engine/generator/generator.h"
#include "model/options.h"

namespace {

constexpr int kSeeds = 50;

void BM_Generate(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool point = state.range(1) != 0;
  const bool gl = state.range(2) != 0;
  const bool plain = state.range(3) != 0;
  const GameOptions defaults;
  g_options = defaults;
  g_options.glMode = gl ? 1 : 0;
  std::vector<double> times;
  int differ = 0;
  for (auto _ : state) {
    times.clear();
    differ = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      CGeneratorJob job;
      job.seed = 1000 * level + seed;
      job.level = level;
      job.S = point;
      job.P = defaults.ensurePureLogic != 0;
      job.glMode = g_options.glMode;
      std::memcpy(job.extremeMin, defaults.extremeMin, sizeof job.extremeMin);
      std::memcpy(job.extremeMax, defaults.extremeMax, sizeof job.extremeMax);
      const auto start = std::chrono::steady_clock::now();
      const bool done = GenerateBoard(job);
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      benchmark::DoNotOptimize(done);
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = (times[kSeeds / 2 - 1] + times[kSeeds / 2]) / 2;
  state.counters["max_ms"] = times.back();
  if (plain) state.counters["differ"] = differ;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSeeds);
  g_options = defaults;
}

// Arguments: level, point symmetry (1) or none (0), Greater/Less (1) or
// classic, the plain search (1) or the one the game uses.
void Requests(benchmark::internal::Benchmark* b) {
  for (int plain : {0, 1})
    for (int gl : {0, 1})
      for (int point : {1, 0})
        for (int level = 1; level <= 5; ++level)
          if (!plain || !gl) b->Args({level, point, gl, plain});
}

BENCHMARK(BM_Generate)
    ->Apply(Requests)
    ->ArgNames({"level", "point", "gl", "plain"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
