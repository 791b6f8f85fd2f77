#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/solver/brute_force.h"
#include "engine/solver/logical_solver.h"
#include "engine/solver/solver_tables.h"
#include "engine/solver/techniques.h"
#include "model/options.h"
#include "tests/engine/candidate_state_helpers.h"

namespace {

struct Layers {
  uint16_t relation[81] = {};
  uint8_t flag[81] = {};
  void Set(int column, int row, uint16_t word, uint8_t group = 0) {
    relation[CellIndex(column, row)] = word;
    flag[CellIndex(column, row)] = group;
  }
};

Values Place(std::initializer_list<std::pair<std::pair<int, int>, int>> cells) {
  Values v{};
  for (const auto& [at, digit] : cells) v[CellIndex(at.first, at.second)] = static_cast<int16_t>(digit);
  return v;
}

uint16_t Allowing(std::initializer_list<int> digits) {
  unsigned mask = kAllDigits;
  for (int d : digits) mask &= ~(1u << (d - 1));
  return static_cast<uint16_t>(mask);
}

std::string SwapDigits(std::string_view text, char a, char b) {
  std::string out(text);
  for (char& ch : out) ch = ch == a ? b : ch == b ? a : ch;
  return out;
}

// The record marks exactly one cell, in all three of its mask groups.
::testing::AssertionResult MarksOnly(const SolverStep& s, int column, int row) {
  for (int i = 0; i < 9; ++i) {
    const uint16_t rowBits = i == row ? static_cast<uint16_t>(1u << column) : 0;
    const uint16_t columnBits = i == column ? static_cast<uint16_t>(1u << row) : 0;
    const uint16_t boxBits =
        i == BoxOf(column, row) ? static_cast<uint16_t>(1u << BoxPosition(column, row)) : 0;
    if (s.byRow[i] != rowBits || s.byColumn[i] != columnBits || s.byBox[i] != boxBits)
      return ::testing::AssertionFailure() << "cell marks differ at unit " << i;
  }
  return ::testing::AssertionSuccess();
}

// What one call of a technique is expected to record.
struct Finding {
  int column, row;  // the cell that loses candidates
  uint16_t unitIndex, maskBefore, exclusion;
  uint16_t extra1, extra3;
};

class GlTechniqueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedGl_ = g_options.glMode;
    g_options.glMode = 1;
    SolverStepPoolInit();
  }
  void TearDown() override { g_options.glMode = savedGl_; }

  void Load(const Values& values, const Layers& layers) {
    solver_.LoadBoard(values.data(), layers.relation, layers.flag);
    solver_.InitState();
  }

  // Narrows a cell of the working set to the given digits, as an earlier
  // technique of the step would have.
  static void Narrow(int column, int row, uint16_t mask) {
    SolverStep scratch{};
    for (int d = 0; d < 9; ++d)
      if ((mask >> d) & 1) EliminateCandidate(&scratch, column, row, d);
  }

  static uint16_t Working(int column, int row) { return g_solverWork.working.cell[CellIndex(column, row)]; }

  // Calls the technique once per finding and checks each record, then once
  // more to see it find nothing.
  template <typename Technique>
  void ExpectFindings(Technique technique, int32_t type, const std::vector<Finding>& findings) {
    for (size_t i = 0; i < findings.size(); ++i) {
      SCOPED_TRACE("finding " + std::to_string(i));
      const Finding& f = findings[i];
      const int used = g_solverStepPool.count;
      ASSERT_EQ(technique(), 1);
      ASSERT_EQ(g_solverStepPool.count, used + 1);
      const SolverStep& s = *g_solverStepPool.newest;
      EXPECT_EQ(s.type, type);
      EXPECT_EQ(s.unitKind, 0);
      EXPECT_EQ(s.unitIndex, f.unitIndex);
      EXPECT_EQ(s.mask, f.maskBefore);
      EXPECT_EQ(s.digit, f.exclusion);
      EXPECT_EQ(s.extra[1], f.extra1);
      EXPECT_EQ(s.extra[3], f.extra3);
      EXPECT_TRUE(MarksOnly(s, f.column, f.row));
      EXPECT_EQ(Working(f.column, f.row), f.maskBefore | f.exclusion);
      EXPECT_TRUE(WorkingMasksAgree());
    }
    const int used = g_solverStepPool.count;
    EXPECT_EQ(technique(), 0);
    EXPECT_EQ(g_solverStepPool.count, used) << "a record was left behind";
  }

  CLogicalSolver solver_;
  uint8_t savedGl_ = 0;
};

// Box 0 around the empty (1,1), word 5: smaller words at (0,1) and the
// filled (1,0), a larger one at (2,1). (2,2) has another flag and (3,1) lies
// across the box border, so neither is related to anything. Givens of 1 in
// columns 1 and 2 have already taken digit 1 from (1,1) and (2,1). The pair
// in box 3 comes after row 1: cells go in reading order, not cell order.
TEST_F(GlTechniqueTest, SingleBoundsACellByItsRelatedNeighbours) {
  Layers layers;
  layers.Set(1, 0, 3);
  layers.Set(0, 1, 2);
  layers.Set(1, 1, 5);
  layers.Set(2, 1, 9);
  layers.Set(2, 2, 4, 1);
  layers.Set(3, 1, 1);
  layers.Set(0, 4, 6);
  layers.Set(0, 5, 8);
  Load(Place({{{1, 0}, 3}, {{1, 8}, 1}, {{2, 7}, 1}}), layers);
  const uint16_t three = 4, one = 1;
  const uint16_t before21 = Working(2, 1);
  ExpectFindings([&] { return GLSingle(solver_); }, kStepGLSingle,
                 {
                     // below one neighbour: 9 goes
                     {0, 1, 9, three, 256, 0, 1},
                     // above two (one of them filled), below one: 259 = {1, 2, 9}, 1 already gone
                     {1, 1, 10, static_cast<uint16_t>(three | one), 259, 2, 1},
                     // (2,1) above one neighbour would lose 1, which it has lost already
                     // box 3, after all of row 1:
                     {0, 4, 36, 0, 256, 0, 1},
                     {0, 5, 45, 0, 1, 1, 0},
                 });
  EXPECT_EQ(Working(2, 1), before21);
  EXPECT_EQ(Working(2, 2), three | one);
  EXPECT_EQ(Working(3, 1), 0);
}

// GL DIRECT from filled cells: the 4 at (1,1) bounds its smaller neighbour on
// the left to 1-3 and its larger one on the right to 5-9; box 0 comes before
// box 1 although the 5 at (4,0) stands in an earlier row. (1,2) has another
// flag; the 8 at (3,1) is across the box border from (2,1).
TEST_F(GlTechniqueTest, DirectBoundsEmptyNeighboursByAPlacedDigit) {
  Layers layers;
  layers.Set(1, 1, 4);
  layers.Set(0, 1, 2);
  layers.Set(2, 1, 7);
  layers.Set(1, 2, 6, 1);
  layers.Set(3, 1, 8);
  layers.Set(4, 0, 5);
  layers.Set(5, 0, 9);
  Load(Place({{{1, 1}, 4}, {{3, 1}, 8}, {{4, 0}, 5}}), layers);
  const uint16_t four = 8, five = 16, eight = 128;
  const uint16_t before12 = Working(1, 2);
  ExpectFindings([&] { return GLPairs(solver_, 0); }, kStepGLDirect,
                 {
                     {0, 1, 10, four | eight, 504, 2, 0},  // left: 4-9 go
                     {2, 1, 10, four | eight, 15, 0, 0},   // right: 1-4 go
                     {5, 0, 4, five | eight, 31, 0, 0},    // (4,0) to its right: 1-5 go
                 });
  EXPECT_EQ(Working(1, 2), before12);
  EXPECT_EQ(GLPairs(solver_, 1), 0) << "indirect pairs need an empty source with candidates of its own";
}

// GL INDIRECT: the empty (1,1) holds {3, 7}; its smaller neighbour on the
// left loses 7-9, its larger one on the right 1-3. The later sources bound
// nothing new.
TEST_F(GlTechniqueTest, IndirectBoundsNeighboursByTheSourcesCandidates) {
  Layers layers;
  layers.Set(0, 1, 2);
  layers.Set(1, 1, 5);
  layers.Set(2, 1, 8);
  Load(Values{}, layers);
  Narrow(1, 1, Allowing({3, 7}));
  EXPECT_EQ(GLPairs(solver_, 0), 0) << "direct pairs need a filled source";
  ExpectFindings([&] { return GLPairs(solver_, 1); }, kStepGLIndirect,
                 {
                     {0, 1, 10, 0, 448, 2, 0},
                     {2, 1, 10, 0, 7, 0, 0},
                 });
}

// A contradictory board: (0,0) has no candidate left (1-4 in its row, 5-8 in
// its column, 9 in its box). It has no smallest or largest candidate, so it
// bounds nothing; its smaller neighbour below keeps {1, 2, 3, 4}.
TEST_F(GlTechniqueTest, IndirectSkipsASourceWithNoCandidate) {
  const Values board = Place({{{3, 0}, 1},
                              {{4, 0}, 2},
                              {{5, 0}, 3},
                              {{6, 0}, 4},
                              {{0, 3}, 5},
                              {{0, 4}, 6},
                              {{0, 5}, 7},
                              {{0, 6}, 8},
                              {{1, 1}, 9}});
  Layers layers;
  layers.Set(0, 0, 5);
  layers.Set(0, 1, 3);
  Load(board, layers);
  ASSERT_EQ(Working(0, 0), kAllDigits);
  const int used = g_solverStepPool.count;
  EXPECT_EQ(GLPairs(solver_, 1), 0);
  EXPECT_EQ(Working(0, 1), Allowing({1, 2, 3, 4}));
  EXPECT_EQ(g_solverStepPool.count, used);

  // A whole run on it ends stuck, without a solution.
  solver_.LoadBoard(board.data(), layers.relation, layers.flag);
  EXPECT_EQ(solver_.Run(0, true), -1);
  EXPECT_EQ(solver_.solved, 0);
}

// The grid with the rectangle (0,1) (1,1) / (0,4) (1,4) emptied: its two
// digits x < y at (0,1) and (1,1) could swap with the pair in box 3, so only
// the relation between the two cells of box 0 decides. The digits are
// relabelled to give each deduction its case.
struct Counts {
  uint16_t glSingles, glDirect, glIndirect, eliminations, flags;
};

struct RectangleCase {
  const char* name;
  char swapA, swapB;                         // relabelling of the grid
  std::vector<std::pair<int, int>> related;  // cells with relation words
  int32_t type;                              // the Greater/Less record of the first step
  Finding first;
  int points;
  Counts counts;
};

void PrintTo(const RectangleCase& c, std::ostream* os) {
  *os << c.name;
}

class GlRectangleTest : public GlTechniqueTest, public ::testing::WithParamInterface<RectangleCase> {
 protected:
  void LoadRectangle(const RectangleCase& c) {
    solution_ = FromText(SwapDigits(kSolvedGrid, c.swapA, c.swapB));
    board_ = solution_;
    for (int cell : {CellIndex(0, 1), CellIndex(1, 1), CellIndex(0, 4), CellIndex(1, 4)}) board_[cell] = 0;
    for (auto [column, row] : c.related)
      layers_.Set(column, row, static_cast<uint16_t>(solution_[CellIndex(column, row)]));
    solver_.LoadBoard(board_.data(), layers_.relation, layers_.flag);
  }
  Values solution_{}, board_{};
  Layers layers_;
};

const RectangleCase kRectangleCases[] = {
    // x = 1, y = 7: (1,1) is above one neighbour and so not 1.
    {"Single",
     '1',
     '9',
     {{0, 1}, {1, 1}},
     kStepGLSingle,
     {1, 1, 10, Allowing({1, 7}), 1, 1, 0},
     40 + 15,
     {1, 0, 0, 0, kTechSingle}},
    // x = 3, y = 7, and the filled 6 above (0,1) takes 7 from it.
    {"Direct",
     '3',
     '9',
     {{0, 0}, {0, 1}, {1, 1}},
     kStepGLDirect,
     {0, 1, 0, Allowing({3, 7}), 480, 1, 0},
     80 + 15,
     {0, 1, 0, 0, kTechSingle | kTechGLDirect}},
    // x = 3, y = 7: the smallest candidate of (0,1) takes 3 from (1,1); the
    // trace marks the seven box eliminations that left (0,1) its pair.
    {"Indirect",
     '3',
     '9',
     {{0, 1}, {1, 1}},
     kStepGLIndirect,
     {1, 1, 9, Allowing({3, 7}), 7, 0, 0},
     200 + 7 * 10 + 15,
     {0, 0, 1, 7, kTechSingle | kTechElimination | kTechGLIndirect}},
};

TEST_P(GlRectangleTest, FirstStepRecordsTheDeduction) {
  const RectangleCase& c = GetParam();
  LoadRectangle(c);
  solver_.InitState();
  ASSERT_EQ(solver_.Step(0), 1);
  // The placement was recorded right after the Greater/Less record it needed.
  const SolverStep* placement = g_solverStepPool.lastPlacement;
  ASSERT_NE(placement, nullptr);
  ASSERT_EQ(placement->type, kStepPlacement);
  const SolverStep* s = placement->next;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, c.type);
  EXPECT_EQ(s->unitKind, 0);
  EXPECT_EQ(s->unitIndex, c.first.unitIndex);
  EXPECT_EQ(s->mask, c.first.maskBefore);
  EXPECT_EQ(s->digit, c.first.exclusion);
  EXPECT_EQ(s->extra[1], c.first.extra1);
  EXPECT_EQ(s->extra[3], c.first.extra3);
  EXPECT_TRUE(MarksOnly(*s, c.first.column, c.first.row));
  EXPECT_EQ(s->needed, 1);
  // The placement is the one the deduction left in box 0.
  int placedColumn = -1, placedRow = -1;
  for (auto [column, row] : {std::pair{0, 1}, std::pair{1, 1}})
    if (solver_.values[CellIndex(column, row)]) placedColumn = column, placedRow = row;
  ASSERT_GE(placedColumn, 0);
  EXPECT_EQ(solver_.values[CellIndex(placedColumn, placedRow)],
            solution_[CellIndex(placedColumn, placedRow)]);
}

TEST_P(GlRectangleTest, RunCountsAndRatesTheDeduction) {
  const RectangleCase& c = GetParam();
  LoadRectangle(c);
  // Limit 1 stops before projections, but not before these deductions.
  for (int limit : {0, 1}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    solver_.LoadBoard(board_.data(), layers_.relation, layers_.flag);
    EXPECT_EQ(solver_.Run(limit, true), c.points);
    ASSERT_EQ(solver_.solved, 1);
    EXPECT_EQ(Values(std::to_array(solver_.values)), solution_);
    const TechniqueStats& s = *solver_.stats;
    EXPECT_EQ(s.glSingles, c.counts.glSingles);
    EXPECT_EQ(s.glDirect, c.counts.glDirect);
    EXPECT_EQ(s.glIndirect, c.counts.glIndirect);
    EXPECT_EQ(s.eliminations, c.counts.eliminations);
    EXPECT_EQ(s.singles, 3);
    EXPECT_EQ(s.isolations, 0);
    EXPECT_EQ(s.flags, c.counts.flags);
    EXPECT_EQ(s.RateLevel(true), 1);
  }
}

TEST_P(GlRectangleTest, ClassicModeDoesNotUseTheRelations) {
  g_options.glMode = 0;
  LoadRectangle(GetParam());
  EXPECT_EQ(solver_.Run(0, true), -1);
  const TechniqueStats& s = *solver_.stats;
  EXPECT_EQ(s.glSingles + s.glDirect + s.glIndirect, 0);
  EXPECT_EQ(s.stuckRuns, 1);
}

INSTANTIATE_TEST_SUITE_P(Deductions, GlRectangleTest, ::testing::ValuesIn(kRectangleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Relations taken from the true solution never cost a cell its digit: every
// digit that the logic places, stuck or not, is the solution's. Half of the
// boards break up the relations with a pattern of group flags.
TEST_F(GlTechniqueTest, RelationsFromTheSolutionNeverLoseItsDigits) {
  std::vector<Values> boards = ReadPuzzles("puzzles3_magictour_top1465", 60);
  const std::vector<Values> easy = ReadPuzzles("puzzles2_17_clue", 60);
  boards.insert(boards.end(), easy.begin(), easy.end());
  ASSERT_EQ(boards.size(), 120u);
  int solved = 0;
  uint32_t used = 0;
  for (size_t i = 0; i < boards.size(); ++i) {
    SCOPED_TRACE("board " + std::to_string(i));
    int16_t solution[81];
    ASSERT_EQ(BruteForceSolve(solution, boards[i].data(), nullptr, nullptr, false, false, nullptr, 0), 1);
    Layers layers;
    for (int cell = 0; cell < 81; ++cell) {
      layers.relation[cell] = static_cast<uint16_t>(solution[cell]);
      layers.flag[cell] = i % 2 ? static_cast<uint8_t>((cell * 7 + i) % 3 == 0) : 0;
    }
    solver_.LoadBoard(boards[i].data(), layers.relation, layers.flag);
    const int16_t points = solver_.Run(0, true);
    for (int cell = 0; cell < 81; ++cell)
      if (solver_.values[cell]) {
        ASSERT_EQ(solver_.values[cell], solution[cell]) << "cell " << cell;
      }
    if (solver_.solved) {
      ++solved;
      EXPECT_GT(points, 0);
    }
    used += solver_.stats->glSingles + solver_.stats->glDirect + solver_.stats->glIndirect;
  }
  EXPECT_GT(solved, 0);
  EXPECT_GT(used, 0u);
}

// Relations from a different grid contradict the givens; the solve must end
// (solved or stuck) without reading outside any table, whatever it places.
TEST_F(GlTechniqueTest, ContradictoryRelationsEndTheRun) {
  const std::vector<Values> boards = ReadPuzzles("puzzles3_magictour_top1465", 30);
  const Values other = FromText(kSolvedGrid);
  for (size_t i = 0; i < boards.size(); ++i) {
    Layers layers;
    for (int cell = 0; cell < 81; ++cell)
      layers.relation[cell] = static_cast<uint16_t>(other[(cell + i) % 81]);
    solver_.LoadBoard(boards[i].data(), layers.relation, layers.flag);
    const int16_t points = solver_.Run(0, true);
    EXPECT_TRUE(solver_.solved || points == -1) << "board " << i;
  }
}

}  // namespace
