// The logical solver's results on a few hundred boards against
// rated_boards.txt, recorded before the solver was made faster: for every
// board its runs under several limits (points, solved, every statistic, the
// final values) and one rating-mode step (the cells' tiers), each with a
// digest of what the solver left after every step: its step records with
// their fields, order and trace flags, and the base and working masks, which
// the hints are made from.
//
// With LATTISPHERE_RATED_BOARDS_RECORD=<file> in the environment the test
// makes the boards anew (from the puzzle sets, from solved grids with cells
// taken out, and from the generator's Greater/Less boards) and writes the
// fixture there instead of comparing.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/solver/game_records.h"
#include "engine/solver/logical_solver.h"
#include "engine/solver/solution_counter.h"
#include "engine/solver/solver_step.h"
#include "model/cell_display.h"
#include "tests/engine/solver_test_boards.h"

namespace {

// A board as the fixture writes it, row by row; relation and flags are "-"
// on a classic board.
struct RatedBoard {
  std::string givens, relation = "-", flags = "-";
  std::vector<int> limits;  // the limits of its runs, in order
};

struct Layers {
  Values values{};
  uint16_t relation[81] = {};
  uint8_t flag[81] = {};
  bool gl = false;
};

Layers LayersOf(const RatedBoard& board) {
  Layers l;
  l.values = FromText(board.givens);
  l.gl = board.relation != "-";
  if (l.gl) {
    for (int i = 0; i < 81; ++i) {
      l.relation[9 * (i % 9) + i / 9] = static_cast<uint16_t>(board.relation[i] - '0');
      l.flag[9 * (i % 9) + i / 9] = static_cast<uint8_t>(board.flags[i] - '0');
    }
  }
  return l;
}

class Digest {
 public:
  void Add(uint64_t v) {
    h_ = (h_ ^ v) * 0x100000001b3ull;
    h_ ^= h_ >> 29;
  }
  template <typename T, size_t N>
  void AddAll(const T (&values)[N]) {
    for (const T& v : values) Add(static_cast<uint64_t>(v));
  }
  template <typename T, size_t N, size_t M>
  void AddAll(const T (&values)[N][M]) {
    for (const auto& row : values) AddAll(row);
  }
  std::string Text() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, h_);
    return text;
  }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

void AddMasks(Digest& d, const SolverMaskSet& set) {
  d.AddAll(set.cell);
  d.AddAll(set.row);
  d.AddAll(set.column);
  d.AddAll(set.box);
}

// The solver's state after InitState or a step. Records older than `before`
// were taken in whole when they were new, and only their trace flags can
// have changed since; `before` null takes every record in whole.
void AddState(Digest& d, const CLogicalSolver& solver, const SolverStep* before) {
  d.AddAll(solver.values);
  d.Add(static_cast<uint64_t>(solver.points));
  d.Add(solver.notFound);
  d.Add(solver.solved);
  const SolverStepPool& pool = g_solverStepPool;
  d.Add(static_cast<uint64_t>(pool.count));
  int index = 0, last = pool.lastPlacement && IsScratchStep(pool.lastPlacement) ? -2 : -1;
  bool whole = true;
  for (const SolverStep* q = pool.newest; q; q = q == pool.head ? nullptr : q->next, ++index) {
    if (q == before) whole = false;
    if (q == pool.lastPlacement) last = index;
    d.Add(static_cast<uint64_t>(q->type));
    d.Add(q->sub);
    d.Add(q->needed);
    d.Add(q->digit);
    if (!whole) continue;
    d.Add(static_cast<uint64_t>(q->unitKind));
    d.Add(q->mask);
    d.Add(q->unitIndex);
    d.AddAll(q->extra);
    d.Add(static_cast<uint64_t>(q->variant));
    d.Add(q->fishMask);
    d.AddAll(q->byRow);
    d.AddAll(q->byColumn);
    d.AddAll(q->byBox);
    if (q->type == kStepColours) d.AddAll(q->colourMap);
  }
  d.Add(static_cast<uint64_t>(last));
  const SolverWorkingState& w = g_solverWork;
  d.AddAll(w.rowOccupied);
  d.AddAll(w.columnOccupied);
  d.AddAll(w.boxOccupied);
  AddMasks(d, w.base);
  AddMasks(d, w.working);
  d.Add(w.glDirectFailed);
  d.Add(w.glSingleFailed);
}

std::string StatsText(const TechniqueStats& s) {
  std::ostringstream out;
  out << s.singles << ',' << s.eliminations << ',' << s.isolations << ',' << s.reductions << ','
      << s.projections << ',' << s.pairs << ',' << s.triples << ',' << s.xWings << ',' << s.xyWings << ','
      << s.swordfish << ',' << s.jellyfish << ',' << s.quads << ',' << s.colours << ',' << s.stuckRuns << ','
      << s.glSingles << ',' << s.glDirect << ',' << s.glIndirect << ',' << s.clues << ',' << s.runs << ','
      << s.logicPlacements << ',' << s.flags;
  return out.str();
}

// "R limit points result solved stats values digest": a run as the
// generator starts it, then the same run step by step for the digest.
std::string RunLine(const RatedBoard& board, int limit) {
  const Layers l = LayersOf(board);
  ScopedGlMode mode(l.gl);
  std::ostringstream out;
  {
    CLogicalSolver solver;
    solver.LoadBoard(l.values.data(), l.relation, l.flag);
    const int16_t result = solver.Run(limit, true);
    out << "R " << limit << ' ' << solver.points << ' ' << result << ' ' << int{solver.solved} << ' '
        << StatsText(*solver.stats) << ' ' << ToText(solver.values);
  }
  CLogicalSolver solver;
  solver.LoadBoard(l.values.data(), l.relation, l.flag);
  solver.stats->Clear();
  solver.points = 0;
  solver.InitState();
  Digest d;
  AddState(d, solver, nullptr);
  while (!solver.solved && !solver.notFound) {
    const SolverStep* before = g_solverStepPool.newest;
    d.Add(static_cast<uint64_t>(solver.Step(limit)));
    AddState(d, solver, before);
    // What Run keeps between steps: the eliminations of the placed digits.
    SolverStep* q = g_solverStepPool.newest;
    while (q && q != before) {
      SolverStep* older = q == g_solverStepPool.head ? nullptr : q->next;
      if (q->type != kStepElimination) SolverStepRelease(q);
      q = older;
    }
  }
  out << ' ' << d.Text();
  return out.str();
}

// "S found ratedPlacements stats tiers digest": one rating-mode step, as a
// Scramble game rates the cells, from tier 1 everywhere.
std::string RatingLine(const RatedBoard& board) {
  const Layers l = LayersOf(board);
  ScopedGlMode mode(l.gl);
  for (int cell = 0; cell < 81; ++cell) {
    CellTier(cell) = 1;
    CellPoints(cell) = 0;
  }
  CLogicalSolver solver;
  solver.LoadBoard(l.values.data(), l.relation, l.flag);
  solver.stats->Clear();
  solver.ratingMode = 1;
  solver.InitState();
  Digest d;
  AddState(d, solver, nullptr);
  const SolverStep* before = g_solverStepPool.newest;
  const int found = solver.Step(0);
  AddState(d, solver, before);
  std::string tiers(81, '0');
  for (int i = 0; i < 81; ++i) {
    const int cell = 9 * (i % 9) + i / 9;
    tiers[i] = static_cast<char>('0' + CellTier(cell));
    d.Add(static_cast<uint64_t>(CellPoints(cell)));
  }
  std::ostringstream out;
  out << "S " << found << ' ' << solver.ratedPlacements << ' ' << StatsText(*solver.stats) << ' ' << tiers
      << ' ' << d.Text();
  for (int cell = 0; cell < 81; ++cell) {
    CellTier(cell) = 0;
    CellPoints(cell) = 0;
  }
  return out.str();
}

std::vector<std::string> LinesOf(const RatedBoard& board) {
  std::vector<std::string> lines;
  for (int limit : board.limits) lines.push_back(RunLine(board, limit));
  lines.push_back(RatingLine(board));
  return lines;
}

// --- Making the boards (recording only) ---

uint32_t s_lcg = 1;
uint32_t Draw(uint32_t n) {
  s_lcg = s_lcg * 1103515245u + 12345u;
  return (s_lcg >> 8) % n;
}

// Takes cells out of the board in a random order while it keeps one
// solution, until `clues` are left or no cell can go.
void ThinOut(Values& values, const uint16_t* relation, const uint8_t* flag, bool gl, int clues) {
  int order[81];
  for (int i = 0; i < 81; ++i) order[i] = i;
  for (int i = 80; i > 0; --i) std::swap(order[i], order[Draw(static_cast<uint32_t>(i + 1))]);
  int left = 0;
  for (int16_t v : values) left += v != 0;
  for (int cell : order) {
    if (left <= clues) break;
    if (!values[cell]) continue;
    const int16_t digit = values[cell];
    values[cell] = 0;
    if (CountSolutions(values.data(), relation, flag, gl, 2, nullptr) == 1)
      --left;
    else
      values[cell] = digit;
  }
}

std::vector<RatedBoard> MakeBoards() {
  std::vector<RatedBoard> boards;
  auto classic = [&](const Values& v, std::vector<int> limits) {
    RatedBoard b;
    b.givens = ToText(v.data());
    b.limits = std::move(limits);
    boards.push_back(b);
  };
  const std::vector<Values> top = ReadPuzzles("puzzles3_magictour_top1465", 1465);
  for (size_t i = 0; i < top.size(); i += 12) classic(top[i], {4, 0});
  const struct {
    const char* name;
    size_t count;
  } sets[] = {{"puzzles2_17_clue", 30},
              {"puzzles6_forum_hardest_1106", 25},
              {"puzzles5_forum_hardest_1905_11+", 15},
              {"puzzles7_serg_benchmark", 8},
              {"tdoku_test_puzzles.txt", 43}};
  for (const auto& set : sets)
    for (const Values& v : ReadPuzzles(set.name, set.count)) classic(v, {4, 0});

  // Easy boards of 28-40 clues, as most of the generator's test boards are.
  for (uint32_t i = 0; i < 80; ++i) {
    Values grid{};
    if (CountSolutions(top[7 * i].data(), nullptr, nullptr, false, 2, grid.data()) != 1) continue;
    s_lcg = 1000 + i;
    ThinOut(grid, nullptr, nullptr, false, 28 + static_cast<int>(i % 13));
    classic(grid, {1, 2, 3, 4, 0});
  }

  // Boards that need the techniques the sets above seldom need, from the
  // generator's classic boards and from grids thinned out further.
  std::vector<Values> candidates;
  std::ifstream in(LS_GENERATOR_FIXTURE);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int seed = 0, level = 0, isGl = 1, pure = 0;
    char symmetry = 0;
    std::string givens;
    if (line.empty() || line[0] == '#' || line[0] == 'g') continue;
    fields >> seed >> level >> symmetry >> isGl >> pure >> givens;
    if (!isGl) candidates.push_back(FromText(givens));
  }
  for (uint32_t i = 0; i < 3000; ++i) {
    Values grid{};
    if (CountSolutions(top[i % top.size()].data(), nullptr, nullptr, false, 2, grid.data()) != 1) continue;
    s_lcg = 5000 + i;
    ThinOut(grid, nullptr, nullptr, false, 17);
    candidates.push_back(grid);
  }
  {
    int taken[6] = {};
    for (const Values& v : candidates) {
      CLogicalSolver solver;
      solver.LoadBoard(v.data());
      solver.Run(0, true);
      const TechniqueStats& s = *solver.stats;
      const uint16_t uses[6] = {s.xWings, s.swordfish, s.jellyfish, s.xyWings, s.quads, s.colours};
      bool take = false;
      for (int t = 0; t < 6; ++t)
        if (uses[t] && taken[t] < 12) take = true;
      if (!take) continue;
      for (int t = 0; t < 6; ++t) taken[t] += uses[t] != 0;
      classic(v, {4, 0});
    }
  }

  // Greater/Less boards the generator made, and some of them with fewer givens.
  in.clear();
  in.seekg(0);
  std::map<int, std::string> grids;
  std::vector<RatedBoard> gl;
  int glRequests = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int seed = 0;
    if (line.rfind("grid ", 0) == 0) {
      std::string word;
      fields >> word >> seed;
      fields >> grids[seed];
      continue;
    }
    int level = 0, isGl = 0, pure = 0;
    char symmetry = 0;
    RatedBoard b;
    fields >> seed >> level >> symmetry >> isGl >> pure >> b.givens >> b.flags;
    if (!isGl || glRequests++ % 25 != 0) continue;
    b.relation = grids.at(seed);
    b.limits = {1, 3, 0};
    gl.push_back(b);
  }
  const size_t made = gl.size();
  for (size_t i = 0; i < made && i < 20; ++i) {
    RatedBoard b = gl[i];
    Layers l = LayersOf(b);
    ScopedGlMode mode(true);
    s_lcg = 2000 + static_cast<uint32_t>(i);
    ThinOut(l.values, l.relation, l.flag, true, 8 + static_cast<int>(i % 10));
    b.givens = ToText(l.values.data());
    gl.push_back(b);
  }
  boards.insert(boards.end(), gl.begin(), gl.end());
  return boards;
}

void Record(const char* path) {
  std::ofstream out(path);
  out << "# The logical solver's results, recorded before it was made faster; every later\n"
         "# version must give them unchanged. Made by rated_boards_test.cpp\n"
         "# (LATTISPHERE_RATED_BOARDS_RECORD=<file>). Per board: B givens relation flags,\n"
         "# row by row ('-' on a classic board), then its runs, R limit points result solved\n"
         "# stats values digest, and one rating-mode step, S found ratedPlacements stats tiers\n"
         "# digest. stats: singles eliminations isolations reductions projections pairs\n"
         "# triples xWings xyWings swordfish jellyfish quads colours stuckRuns glSingles\n"
         "# glDirect glIndirect clues runs logicPlacements flags.\n";
  for (const RatedBoard& b : MakeBoards()) {
    out << "B " << b.givens << ' ' << b.relation << ' ' << b.flags << '\n';
    for (const std::string& l : LinesOf(b)) out << l << '\n';
  }
}

TEST(RatedBoardsTest, SolverGivesTheRecordedResults) {
  if (const char* path = std::getenv("LATTISPHERE_RATED_BOARDS_RECORD")) {
    Record(path);
    GTEST_SKIP() << "fixture written to " << path;
  }
  std::ifstream in(LS_RATED_BOARDS);
  ASSERT_TRUE(in) << LS_RATED_BOARDS;
  std::string line;
  int lineNumber = 0, boards = 0, runs = 0, failures = 0;
  RatedBoard board;
  std::vector<std::string> expected;
  auto check = [&] {
    if (expected.empty()) return;
    const std::vector<std::string> actual = LinesOf(board);
    ASSERT_EQ(actual.size(), expected.size()) << board.givens;
    for (size_t i = 0; i < actual.size() && failures < 20; ++i) {
      EXPECT_EQ(actual[i], expected[i]) << "board " << boards << ": " << board.givens;
      failures += actual[i] != expected[i];
    }
    runs += static_cast<int>(actual.size());
    expected.clear();
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == 'B') {
      check();
      ++boards;
      std::istringstream fields(line.substr(2));
      board = RatedBoard{};
      fields >> board.givens >> board.relation >> board.flags;
      ASSERT_EQ(board.givens.size(), 81u) << "line " << lineNumber;
      continue;
    }
    ASSERT_TRUE(line[0] == 'R' || line[0] == 'S') << "line " << lineNumber;
    if (line[0] == 'R') board.limits.push_back(std::atoi(line.c_str() + 2));
    expected.push_back(line);
  }
  check();
  EXPECT_GT(boards, 300);
  EXPECT_GT(runs, 1000);
}

}  // namespace
