// Board generation over 50 seeds per level, symmetry (point, the default, or
// quad), mode and pure-logic flag, the default eXtreme limits. One iteration
// generates all 50 boards; the counters give the median, the 90th percentile
// and the maximum milliseconds of one board, and how many seeds ran out of
// attempts and gave way to the next.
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
  const bool quad = state.range(1) != 0;
  const bool gl = state.range(2) != 0;
  const bool pure = state.range(3) != 0;
  const GameOptions defaults;
  g_options = defaults;
  g_options.glMode = gl ? 1 : 0;
  g_options.ensurePureLogic = pure ? 1 : 0;
  std::vector<double> times;
  int givenUp = 0;
  for (auto _ : state) {
    times.clear();
    givenUp = 0;
    for (int seed = 101; seed < 101 + kSeeds; ++seed) {
      CGeneratorJob job;
      job.seed = seed;
      job.level = level;
      job.S = !quad;
      job.Q = quad;
      job.P = pure;
      job.glMode = g_options.glMode;
      std::memcpy(job.extremeMin, defaults.extremeMin, sizeof job.extremeMin);
      std::memcpy(job.extremeMax, defaults.extremeMax, sizeof job.extremeMax);
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(GenerateBoard(job));
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      givenUp += job.seedsGivenUp;
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = (times[kSeeds / 2 - 1] + times[kSeeds / 2]) / 2;
  state.counters["p90_ms"] = times[kSeeds * 9 / 10 - 1];
  state.counters["max_ms"] = times.back();
  state.counters["seeds_given_up"] = givenUp;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSeeds);
  g_options = defaults;
}

// Arguments: level, quad symmetry (1) or point (0), Greater/Less (1) or
// classic, pure logic (1) or not.
void Requests(benchmark::internal::Benchmark* b) {
  for (int pure : {1, 0})
    for (int gl : {0, 1})
      for (int quad : {0, 1})
        for (int level = 1; level <= 5; ++level) b->Args({level, quad, gl, pure});
}

BENCHMARK(BM_Generate)
    ->Apply(Requests)
    ->ArgNames({"level", "quad", "gl", "pure"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
