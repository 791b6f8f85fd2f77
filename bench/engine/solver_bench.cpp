// Counting up to 2 solutions (as the uniqueness check does) four ways, and
// the logical solver's Run (as "How hard?" rates a board) over the puzzle
// sets; items are boards. The sets are read from
// the folder named by LATTISPHERE_PUZZLE_DATA, or the repository's boards.
// The counting also runs over boards of the kind the generator tests, made
// here from the grids of one set.
#include <benchmark/benchmark.h>

#include <algorithm>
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

const char* const kSets[] = {"puzzles2_17_clue",
                             "puzzles3_magictour_top1465",
                             "puzzles5_forum_hardest_1905_11+",
                             "puzzles6_forum_hardest_1106",
                             "puzzles7_serg_benchmark",
                             "generator boards"};
constexpr int kGeneratorBoards = 5;

std::vector<Board> GeneratorBoards();

// The first 5000 boards of a set, in board order (9 x column + row); the
// generator boards are made on first use.
const std::vector<Board>& Boards(const std::string& name) {
  static std::vector<std::pair<std::string, std::vector<Board>>> cache;
  for (auto& entry : cache)
    if (entry.first == name) return entry.second;
  if (name == kSets[kGeneratorBoards]) {
    std::vector<Board> boards = GeneratorBoards();
    cache.emplace_back(name, std::move(boards));
    return cache.back().second;
  }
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

uint32_t Next(uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return seed >> 8;
}

// The cells of removal group p: a cell and its mirror through the centre, or
// with quad symmetry the up to four mirrors of a cell of the top-left 5 x 5.
int GroupCells(bool quad, int p, int cells[4]) {
  int n = 0;
  auto add = [&](int column, int row) {
    const int cell = 9 * column + row;
    for (int i = 0; i < n; ++i)
      if (cells[i] == cell) return;
    cells[n++] = cell;
  };
  if (!quad) {
    add(p % 9, p / 9);
    add(8 - p % 9, 8 - p / 9);
  } else {
    const int column = p % 5, row = p / 5;
    add(column, row);
    add(8 - column, row);
    add(column, 8 - row);
    add(8 - column, 8 - row);
  }
  return n;
}

// The generator's test boards: a board with one solution less one more
// group of cells, 26 to 36 clues left. From each grid of the top1465 set (the
// same file in every data folder, so the boards are the same every run) one
// walk removes groups in random order, keeping a removal while the board
// keeps one solution, point and quad symmetry in turn; of the boards it tests
// in that range, one with one solution and one with several are taken.
std::vector<Board> GeneratorBoards() {
  std::vector<Board> boards;
  uint32_t seed = 7;
  int walk = 0, withOne = 0;
  for (const Board& puzzle : Boards(kSets[1])) {
    if (walk == 600) break;
    Board grid(81);
    int32_t count = 0;  // the ordered search only adds to it
    BruteForceSolveInOrder(grid.data(), puzzle.data(), nullptr, nullptr, false, true, &count, 2);
    if (count != 1) continue;
    const bool quad = walk++ % 2 == 1;
    int order[41];
    const int groups = quad ? 25 : 41;
    for (int i = 0; i < groups; ++i) order[i] = i;
    for (int i = groups - 1; i > 0; --i) std::swap(order[i], order[Next(seed) % (i + 1)]);
    Board board = grid;
    int clues = 81;
    std::vector<Board> tested[2];  // several, one
    for (int i = 0; i < groups; ++i) {
      int cells[4];
      const int n = GroupCells(quad, order[i], cells);
      Board test = board;
      for (int k = 0; k < n; ++k) test[cells[k]] = 0;
      if (clues - n < 26) continue;
      int16_t solution[81];
      count = 0;
      BruteForceSolveInOrder(solution, test.data(), nullptr, nullptr, false, true, &count, 2);
      if (clues - n <= 36) tested[count == 1].push_back(test);
      if (count == 1) {
        board = test;
        clues -= n;
      }
    }
    for (int unique = 0; unique < 2; ++unique) {
      if (tested[unique].empty()) continue;
      boards.push_back(tested[unique][Next(seed) % tested[unique].size()]);
      withOne += unique;
    }
  }
  std::fprintf(stderr, "generator boards: %zu boards, %d with one solution\n", boards.size(), withOne);
  return boards;
}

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

BENCHMARK(BM_CountLimit2)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicalRun)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicalRunSkipCheck)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
