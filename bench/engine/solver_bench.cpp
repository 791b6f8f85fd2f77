// Counting up to 2 solutions (as the uniqueness check does) four ways, and
// the logical solver's Run (as "How hard?" rates a board) over the puzzle
// sets; items are boards. The sets are read from
// the folder named by LATTISPHERE_PUZZLE_DATA, or the repository's boards.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/engine/plain_backtracker.h"
#include "engine/solver/brute_force.h"
#include "engine/solver/logical_solver.h"
#include "engine/solver/solution_counter.h"

namespace {

using Board = std::vector<int16_t>;

// The first 5000 boards of a set, in board order (9 x column + row).
const std::vector<Board>& Boards(const std::string& name) {
  static std::vector<std::pair<std::string, std::vector<Board>>> cache;
  for (auto& entry : cache)
    if (entry.first == name) return entry.second;
  std::vector<Board> boards;
  const char* folder = std::getenv("LATTISPHERE_PUZZLE_DATA");
  const std::string path =
      std::string(folder != nullptr && *folder != '\0' ? folder : LS_PUZZLE_DATA) + "/" + name;
  std::ifstream in(path);
  std::string line;
  while (boards.size() < 5000 && std::getline(in, line)) {
    if (line.size() < 81 || line[0] == '#') continue;
    Board b(81);
    for (int i = 0; i < 81; ++i) {
      char ch = line[i];
      b[9 * (i % 9) + i / 9] = static_cast<int16_t>(ch >= '1' && ch <= '9' ? ch - '0' : 0);
    }
    boards.push_back(std::move(b));
  }
  std::fprintf(stderr, "%s: %zu boards\n", path.c_str(), boards.size());
  cache.emplace_back(name, std::move(boards));
  return cache.back().second;
}

const char* const kSets[] = {"puzzles2_17_clue", "puzzles3_magictour_top1465",
                             "puzzles5_forum_hardest_1905_11+", "puzzles6_forum_hardest_1106",
                             "puzzles7_serg_benchmark"};

// The ways of counting up to 2 solutions, side by side on one set.
enum Counter { kExactCounter, kOrderedSearch, kBruteForceSolve, kPlainBacktracker };
const char* const kCounterNames[] = {"exact counter", "ordered search", "BruteForceSolve",
                                     "plain backtracker"};

int32_t Count(Counter counter, const int16_t* values) {
  int16_t solution[81];
  int32_t count = 0;
  switch (counter) {
    case kExactCounter:
      return CountSolutions(values, nullptr, nullptr, false, 2, solution);
    case kOrderedSearch:
      BruteForceSolveInOrder(solution, values, nullptr, nullptr, false, true, &count, 2);
      return count;
    case kBruteForceSolve:
      BruteForceSolve(solution, values, nullptr, nullptr, false, true, &count, 2);
      return count;
    case kPlainBacktracker:
      return PlainBacktrackerCount(values, 2);
  }
  return 0;
}

// Arguments: the set, the counter. One iteration counts one board, so the
// time per iteration is the time per board.
void BM_CountLimit2(benchmark::State& state) {
  const std::vector<Board>& boards = Boards(kSets[state.range(0)]);
  const Counter counter = static_cast<Counter>(state.range(1));
  if (boards.empty()) {
    state.SkipWithError("puzzle set missing");
    return;
  }
  // Every counter must agree with the exact one before its time means anything.
  for (const Board& b : boards) {
    if (Count(counter, b.data()) != Count(kExactCounter, b.data())) {
      state.SkipWithError("counts differ");
      return;
    }
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Count(counter, boards[i].data()));
    i = i + 1 == boards.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::string(kSets[state.range(0)]) + ", " + kCounterNames[counter]);
}

void LogicalRun(benchmark::State& state, bool skipCheck) {
  const std::vector<Board>& boards = Boards(kSets[state.range(0)]);
  if (boards.empty()) {
    state.SkipWithError("puzzle set missing");
    return;
  }
  CLogicalSolver solver;
  size_t i = 0;
  for (auto _ : state) {
    solver.LoadBoard(boards[i].data());
    benchmark::DoNotOptimize(solver.Run(0, skipCheck));
    i = i + 1 == boards.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(kSets[state.range(0)]);
}

void BM_LogicalRun(benchmark::State& state) {
  LogicalRun(state, false);
}

// The logic alone, without the brute-force uniqueness check.
void BM_LogicalRunSkipCheck(benchmark::State& state) {
  LogicalRun(state, true);
}

BENCHMARK(BM_CountLimit2)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicalRun)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicalRunSkipCheck)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
