// Colouring: the four deductions on crafted candidate patterns of one digit,
// the engine's bookkeeping (duplicate links, many chains, the colour map),
// the technique inside the step loop, and its soundness over real boards.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/solver/brute_force.h"
#include "engine/solver/colour_engine.h"
#include "engine/solver/logical_solver.h"
#include "engine/solver/solver_tables.h"
#include "engine/solver/techniques.h"
#include "tests/engine/solver_test_boards.h"

namespace {

using Grid = std::vector<std::string>;  // 9 rows from the top, each 9 columns from the left

// A mask set in which only `digit` is possible anywhere: at the cells marked
// 'x' (stays) or 'o' (the deduction removes it). With `removed` the 'o'
// cells are left out, giving the masks the deduction should leave.
SolverMaskSet PatternMasks(int digit, const Grid& grid, bool removed = false) {
  SolverMaskSet m;
  for (uint16_t& v : m.cell) v = kAllDigits;
  for (int d = 0; d < 9; ++d)
    for (int u = 0; u < 9; ++u) m.row[d][u] = m.column[d][u] = m.box[d][u] = kAllDigits;
  const uint16_t bit = static_cast<uint16_t>(1u << digit);
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      const char ch = grid[r][c];
      if (ch != 'x' && (ch != 'o' || removed)) continue;
      m.cell[CellIndex(c, r)] &= static_cast<uint16_t>(~bit);
      m.row[digit][r] &= static_cast<uint16_t>(~(1u << c));
      m.column[digit][c] &= static_cast<uint16_t>(~(1u << r));
      m.box[digit][BoxOf(c, r)] &= static_cast<uint16_t>(~(1u << BoxPosition(c, r)));
    }
  }
  return m;
}

// The cells marked in the record, as a grid of 'o' on '.'.
Grid RemovedGrid(const SolverStep& record) {
  Grid g(9, std::string(9, '.'));
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c)
      if (record.RemovedAt(c, r)) g[r][c] = 'o';
  return g;
}

Grid OnlyRemoved(const Grid& pattern) {
  Grid g(9, std::string(9, '.'));
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c)
      if (pattern[r][c] == 'o') g[r][c] = 'o';
  return g;
}

// Colour codes as one character each: '.' 0, '1'-'9', then 'a' = 10 on.
Grid ColourGrid(const uint16_t* colourMap) {
  Grid g(9, std::string(9, '.'));
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      const int code = colourMap[CellIndex(c, r)];
      if (code) g[r][c] = static_cast<char>(code < 10 ? '0' + code : 'a' + code - 10);
    }
  }
  return g;
}

bool SameMasks(const SolverMaskSet& a, const SolverMaskSet& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

struct DeductionCase {
  const char* name;
  Grid pattern;  // 'x' candidate, 'o' candidate the deduction removes
  int32_t variant;
  uint16_t mask, unitIndex, extra0, extra1;
  Grid colours;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DeductionCase& c, std::ostream* out) {
  *out << c.name;
}

const DeductionCase kDeductions[] = {
    // A five-cell chain whose two state-0 ends share box 0, which holds a
    // third candidate and so is no pair: state 0 would put the digit twice
    // in the box.
    {"StrongContradiction",
     {"o........", ".o..x....", "..x......", ".........", ".........", "x...o....", ".........", ".........",
      "........."},
     kColourStrongContradiction,
     1,
     0,
     0,
     0,
     {"1........", ".1..2....", ".........", ".........", ".........", "2...1....", ".........", ".........",
      "........."}},
    // Both cells of row 0 between the chain's two colours see one cell of
    // each; every such cell goes, the column-pair column is not scanned.
    {"StrongIntersection",
     {"xoo.x....", "..x......", "..x......", ".........", "x...x....", ".........", ".x.......", ".x.......",
      ".x......."},
     kColourStrongIntersection,
     1,
     0,
     1,
     1,
     {"2...1....", ".........", ".........", ".........", "1...2....", ".........", ".........", ".........",
      "........."}},
    // State 0 of chain 2 sees state 0 of chain 1 (column 0) and state 1 of
    // chain 1 (box 1), so it cannot be true.
    {"WeakContradiction",
     {"x...x....", "...o.....", ".....x...", ".........", "x........", ".........", ".........", "o..x.....",
      "........."},
     kColourWeakContradiction,
     2,
     0,
     1,
     0,
     {"1...2....", "...3.....", ".........", ".........", ".........", ".........", ".........", "3..4.....",
      "........."}},
    // The state-0 ends of chains 1 and 2 share column 0, so one of the
    // state-1 ends holds the digit; the cell that sees both loses it.
    {"WeakIntersection",
     {"x...x....", "...o.....", ".....x...", "...x.....", ".........", "x........", ".........", "x..x.....",
      "........."},
     kColourWeakIntersection,
     1,
     1,
     2,
     1,
     {"1...2....", ".........", ".........", ".........", ".........", ".........", ".........", "3..4.....",
      "........."}},
};

class ColouringDeduction : public testing::TestWithParam<DeductionCase> {};

TEST_P(ColouringDeduction, RemovesExactlyItsCellsAndRecordsTheChains) {
  const DeductionCase& c = GetParam();
  const int digit = 6;
  SolverMaskSet masks = PatternMasks(digit, c.pattern);
  SolverStep record{};
  std::memset(record.colourMap, 0xFF, sizeof record.colourMap);
  CColourEngine engine;
  ASSERT_EQ(engine.Run(masks, digit, &record), 1);
  EXPECT_EQ(RemovedGrid(record), OnlyRemoved(c.pattern));
  EXPECT_TRUE(SameMasks(masks, PatternMasks(digit, c.pattern, true)));
  EXPECT_EQ(record.type, kStepColours);
  EXPECT_EQ(record.digit, digit);
  EXPECT_EQ(record.variant, c.variant);
  EXPECT_EQ(record.mask, c.mask);
  EXPECT_EQ(record.unitIndex, c.unitIndex);
  EXPECT_EQ(record.extra[0], c.extra0);
  EXPECT_EQ(record.extra[1], c.extra1);
  EXPECT_EQ(ColourGrid(record.colourMap), c.colours);
}

INSTANTIATE_TEST_SUITE_P(Colouring, ColouringDeduction, testing::ValuesIn(kDeductions),
                         [](const testing::TestParamInfo<DeductionCase>& info) { return info.param.name; });

TEST(ColourEngine, NoConjugatePairGivesNoLinksAndClearsTheColourMap) {
  const Grid open(9, std::string(9, 'x'));
  SolverMaskSet masks = PatternMasks(0, open);
  SolverStep record{};
  std::memset(record.colourMap, 0xFF, sizeof record.colourMap);
  CColourEngine engine;
  EXPECT_EQ(engine.Run(masks, 0, &record), 0);
  EXPECT_EQ(engine.linkCount, 0);
  EXPECT_EQ(ColourGrid(record.colourMap), Grid(9, std::string(9, '.')));
  EXPECT_EQ(RemovedGrid(record), Grid(9, std::string(9, '.')));
}

TEST(ColourEngine, RowPairAndBoxPairOverTheSameCellsAreOneLink) {
  const Grid pattern = {"xx.......", "...xxxxxx", "...xxxxxx", "xxxxxxxxx", "xxxxxxxxx",
                        "xxxxxxxxx", "xxxxxxxxx", "xxxxxxxxx", "xxxxxxxxx"};
  SolverMaskSet masks = PatternMasks(3, pattern);
  SolverStep record{};
  CColourEngine engine;
  EXPECT_EQ(engine.Run(masks, 3, &record), 0);
  EXPECT_EQ(engine.linkCount, 1);
  EXPECT_EQ(engine.nextChain, 2);
  EXPECT_EQ(engine.pairRows, 1);
  EXPECT_EQ(engine.pairBoxes, 1);
  EXPECT_EQ(ColourGrid(record.colourMap)[0], "12.......");
}

// The state-0 ends of chains 1 and 2 share column 0 and their state-1 ends
// share column 4: exactly one of each pair holds the digit. A state-1 end
// sees itself and the other state-1 end, yet may well be the digit, so no
// weak intersection may clear it.
TEST(ColourEngine, NoWeakIntersectionWhenTheOppositeStatesAreLinkedToo) {
  const Grid pattern = {"x...x....", ".........", ".........", ".........", "....x....",
                        "x........", ".........", "x...x....", "........."};
  SolverMaskSet masks = PatternMasks(5, pattern);
  SolverStep record{};
  CColourEngine engine;
  EXPECT_EQ(engine.Run(masks, 5, &record), 0);
  EXPECT_TRUE(engine.WeakLink(1, 2, 0, 0));
  EXPECT_TRUE(engine.WeakLink(1, 2, 1, 1));
  EXPECT_EQ(RemovedGrid(record), Grid(9, std::string(9, '.')));
  EXPECT_TRUE(SameMasks(masks, PatternMasks(5, pattern)));
}

TEST(ColourEngine, QueriesFollowTheChains) {
  SolverMaskSet masks = PatternMasks(2, kDeductions[1].pattern);
  SolverStep record{};
  CColourEngine engine;
  ASSERT_EQ(engine.Run(masks, 2, &record), 1);
  EXPECT_TRUE(engine.IsInChain(0, 0));
  EXPECT_FALSE(engine.IsInChain(1, 0));
  // (1, 0) sees (4, 0) in state 0 and (0, 0) in state 1 of chain 1.
  EXPECT_TRUE(engine.SeesBoth(1, 0, 1, 0, 1, 1));
  EXPECT_FALSE(engine.SeesBoth(2, 1, 1, 0, 1, 1));
  const ColourLinkEnd a{1, 1, 0, 0}, b{1, 0, 0, 4}, d{1, 0, 4, 0};
  EXPECT_TRUE(engine.SeeEachOther(a, d));   // row 0 holds four candidates
  EXPECT_FALSE(engine.SeeEachOther(a, b));  // column 0 is their pair
  EXPECT_FALSE(engine.SeeEachOther(a, a));
}

// Ten single-link chains (no candidate pattern of a solvable board has more
// than nine, but a broken one can): chains 8 to 10 all lie in box 8, and the
// weak links of chain 10 must be kept like any other.
TEST(ColourEngine, MoreThanNineChainsAreNumberedAndLinked) {
  const Grid pattern = {"x..x.....", "x..x.....", "x..x.....", ".x..x....", ".x..x....",
                        ".x..x....", "......xox", "..x..x...", "......xxx"};
  SolverMaskSet masks = PatternMasks(8, pattern);
  SolverStep record{};
  CColourEngine engine;
  ASSERT_EQ(engine.Run(masks, 8, &record), 1);
  EXPECT_EQ(engine.linkCount, 10);
  EXPECT_EQ(engine.nextChain, 11);
  for (int s = 0; s < 2; ++s)
    for (int t = 0; t < 2; ++t) {
      EXPECT_TRUE(engine.WeakLink(9, 10, s, t));
      EXPECT_TRUE(engine.WeakLink(8, 10, s, t));
      EXPECT_FALSE(engine.WeakLink(7, 10, s, t));
    }
  EXPECT_EQ(ColourGrid(record.colourMap),
            (Grid{"1..2.....", "3..4.....", "5..6.....", ".7..8....", ".9..a....", ".b..c....", "......fhj",
                  "..d..e...", "......gik"}));
  // The first pair of chains that contradicts is (8, 9): state 0 of chain 9
  // sees both states of chain 8.
  EXPECT_EQ(record.variant, kColourWeakContradiction);
  EXPECT_EQ(record.mask, 9);
  EXPECT_EQ(record.unitIndex, 0);
  EXPECT_EQ(record.extra[0], 8);
  EXPECT_EQ(RemovedGrid(record), OnlyRemoved(pattern));
}

// Through the technique entry on the solver's working set: the digits
// before the one that yields a deduction leave no record behind.
TEST(Colouring, KeepsOnlyTheRecordOfTheDigitThatFound) {
  const DeductionCase& c = kDeductions[3];
  const int digit = 4;
  SolverStepPoolReset();
  g_solverWork.working = PatternMasks(digit, c.pattern);
  CLogicalSolver solver;
  ASSERT_EQ(Colouring(solver), 1);
  ASSERT_EQ(g_solverStepPool.count, 1);
  const SolverStep& record = *g_solverStepPool.newest;
  EXPECT_EQ(record.type, kStepColours);
  EXPECT_EQ(record.digit, digit);
  EXPECT_EQ(record.variant, kColourWeakIntersection);
  EXPECT_EQ(RemovedGrid(record), OnlyRemoved(c.pattern));
  EXPECT_TRUE(SameMasks(g_solverWork.working, PatternMasks(digit, c.pattern, true)));

  g_solverWork.working = PatternMasks(digit, Grid(9, std::string(9, 'x')));
  SolverStepPoolReset();
  EXPECT_EQ(Colouring(solver), 0);
  EXPECT_EQ(g_solverStepPool.count, 0);
}

struct RunBoard {
  std::string text;
  int points;
  int variant;
};

std::vector<RunBoard> ReadRunBoards() {
  std::vector<RunBoard> boards;
  std::ifstream in(std::string(LS_FIXTURES) + "/engine/colouring/run_boards.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    RunBoard b;
    fields >> b.text >> b.points >> b.variant;
    boards.push_back(b);
  }
  return boards;
}

// Runs the solve step by step as Run does and returns the variants of every
// COLOURS record, checking that none removed the digit of the solution.
std::vector<int> ColouringSteps(CLogicalSolver& solver, const Values& board, const int16_t* solution) {
  std::vector<int> variants;
  solver.LoadBoard(board.data());
  solver.solved = solver.notFound = 0;
  solver.InitState();
  while (!solver.solved && !solver.notFound) {
    solver.Step(0);
    for (SolverStep* q = g_solverStepPool.newest; q; q = q == g_solverStepPool.head ? nullptr : q->next) {
      if (q->type != kStepColours) continue;
      variants.push_back(q->variant);
      for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
          if (q->RemovedAt(c, r)) {
            EXPECT_NE(solution[CellIndex(c, r)], q->digit + 1)
                << ToText(board.data()) << " cell (" << c << ", " << r << ") variant " << q->variant;
          }
    }
    SolverStep* q = g_solverStepPool.newest;
    while (q) {
      SolverStep* older = q == g_solverStepPool.head ? nullptr : q->next;
      if (q->type != kStepElimination) SolverStepRelease(q);
      q = older;
    }
  }
  return variants;
}

TEST(ColouringRun, RatesBoardsThatNeedOneColouringStep) {
  const std::vector<RunBoard> boards = ReadRunBoards();
  ASSERT_EQ(boards.size(), 4u);
  for (const RunBoard& b : boards) {
    SCOPED_TRACE(b.text);
    const Values board = FromText(b.text);
    CLogicalSolver solver;
    solver.LoadBoard(board.data());
    EXPECT_EQ(solver.Run(0, false), b.points);
    const TechniqueStats& s = *solver.stats;
    EXPECT_EQ(s.colours, 1);
    EXPECT_TRUE(s.flags & kTechColours);
    EXPECT_EQ(s.xWings + s.xyWings + s.swordfish + s.jellyfish, 0);
    EXPECT_EQ(s.RateLevel(false), 5);
    EXPECT_TRUE(IsValidSolution(solver.solution));

    int16_t solution[81];
    for (int i = 0; i < 81; ++i) solution[i] = static_cast<int16_t>(solver.solution[i]);
    EXPECT_EQ(ColouringSteps(solver, board, solution), std::vector<int>{b.variant});
  }
}

TEST(ColouringRun, LimitStopsTheSolveBeforeColouring) {
  const RunBoard b = ReadRunBoards().at(0);
  CLogicalSolver solver;
  solver.LoadBoard(FromText(b.text).data());
  EXPECT_EQ(solver.Run(4, false), -1);
  EXPECT_EQ(solver.stats->colours, 0);
  EXPECT_EQ(solver.stats->stuckRuns, 0);
  EXPECT_FALSE(solver.stats->flags & kTechColours);
}

// Every colouring the solver makes over a sample of hard boards keeps the
// solution's digit, and the sample reaches all four deductions.
TEST(ColouringRun, NeverRemovesTheSolutionDigit) {
  bool seen[6] = {};
  CLogicalSolver solver;
  for (const Values& board : ReadPuzzles("puzzles3_magictour_top1465", 400)) {
    int16_t solution[81];
    int32_t count = 0;
    BruteForceSolve(solution, board.data(), nullptr, nullptr, false, true, &count, 2);
    if (count != 1) continue;
    for (int v : ColouringSteps(solver, board, solution))
      if (v >= 2 && v <= 5) seen[v] = true;
  }
  for (int v = 2; v <= 5; ++v) EXPECT_TRUE(seen[v]) << "variant " << v;
}

}  // namespace
