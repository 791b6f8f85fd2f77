#include "engine/solver/logical_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/solver/brute_force.h"
#include "engine/solver/candidate_board.h"
#include "engine/solver/solver_tables.h"
#include "engine/solver/techniques.h"
#include "model/cell_display.h"
#include "model/options.h"
#include "tests/engine/candidate_state_helpers.h"
#include "tests/engine/solver_test_boards.h"

namespace {

Values Rows(std::initializer_list<std::string_view> rows) {
  std::string text;
  for (std::string_view r : rows) text += r;
  return FromText(text);
}

// The grid with one cell emptied.
Values FullHouseBoard() {
  Values v = FromText(kSolvedGrid);
  v[0] = 0;
  return v;
}

// Box 0 keeps one place for 1: rows 0 and 1 are barred by the 1s at (4,0)
// and (7,1), and row 2 holds 2 and 3.
Values BoxHiddenSingleBoard() {
  return Rows({"....1....", ".......1.", "23......."});
}

// Row 0 misses 1 and 9 at (5,0) and (8,0); column 5 holds a 1, so (8,0) is
// the row's only place for 1. Nothing simpler applies first.
Values RowHiddenSingleBoard() {
  return Rows({"23456.78.", ".........", ".........", ".........", ".....1..."});
}

// Box 0 is filled except column 0, so 1 is projected out of column 0; box 3
// then keeps only (2,5) for it.
Values ProjectionBoard() {
  return Rows({".25......", ".36......", ".47......", "....1....", ".......1.", ".8......."});
}

// (0,0) sees 1 and 2 along row 0, 3 and 4 down column 0 and 5-8 in its box:
// a naked 9, reached after a projection of 1 in the first pass.
Values NakedSingleBoard() {
  return Rows({"...1..2..", ".56......", ".78......", "3........", ".........", ".........", "4........"});
}

Values TwoSolutionBoard() {
  Values v = FromText(kSolvedGrid);
  for (int c1 = 0; c1 < 9; ++c1)
    for (int c2 = c1 + 1; c2 < 9; ++c2)
      for (int r1 = 0; r1 < 9; ++r1)
        for (int r2 = r1 + 1; r2 < 9; ++r2) {
          bool twoBoxes = (c1 / 3 == c2 / 3) != (r1 / 3 == r2 / 3);
          int a = v[9 * c1 + r1], b = v[9 * c2 + r1];
          if (twoBoxes && v[9 * c1 + r2] == b && v[9 * c2 + r2] == a) {
            for (int cell : {9 * c1 + r1, 9 * c2 + r1, 9 * c1 + r2, 9 * c2 + r2}) v[cell] = 0;
            return v;
          }
        }
  return v;
}

class LogicalSolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedGl_ = g_options.glMode;
    g_options.glMode = 0;
    for (CCellDisplayState& cell : g_cellDisplay) cell.ClearPoints();
  }
  void TearDown() override { g_options.glMode = savedGl_; }

  // One step from a fresh working state; returns Step's result.
  int StepOn(const Values& board, int limit = 0) {
    solver_.LoadBoard(board.data());
    solver_.stats->Clear();
    solver_.points = 0;
    solver_.notFound = solver_.solved = 0;
    solver_.InitState();
    return solver_.Step(limit);
  }

  CLogicalSolver solver_;
  uint8_t savedGl_ = 0;
};

struct StepCase {
  const char* name;
  Values board;
  int column, row, digit;  // the placement
  int points;
  TechniqueStats counts;  // only the counters below are compared
  uint16_t flags;
  int level;
};

TechniqueStats Counts(uint16_t singles, uint16_t eliminations, uint16_t isolations, uint16_t reductions,
                      uint16_t projections) {
  TechniqueStats s{};
  s.singles = singles;
  s.eliminations = eliminations;
  s.isolations = isolations;
  s.reductions = reductions;
  s.projections = projections;
  return s;
}

TEST_F(LogicalSolverTest, OneStepPlacesAndTracesWhatItNeeded) {
  const StepCase cases[] = {
      // The placement traces only its SINGLE record.
      {"full house", FullHouseBoard(), 0, 0, 6, 5, Counts(1, 0, 0, 0, 0), 0x0001, 1},
      // Two row eliminations of 1 that touch box 0, 10 points each.
      {"hidden single in a box", BoxHiddenSingleBoard(), 2, 2, 1, 20, Counts(0, 2, 0, 0, 0), 0x0002, 1},
      // REDUCTION (110) plus the column-5 elimination that crosses row 0.
      {"hidden single in a row", RowHiddenSingleBoard(), 8, 0, 1, 120, Counts(0, 1, 0, 1, 0), 0x000A, 3},
      // PROJECTION (150) plus the eliminations of rows 3 and 4 in box 3.
      {"projection", ProjectionBoard(), 2, 5, 1, 170, Counts(0, 2, 0, 0, 1), 0x0012, 2},
      // Eight eliminations of the other digits at the cell, 50 points each.
      {"naked single", NakedSingleBoard(), 0, 0, 9, 400, Counts(0, 0, 8, 0, 0), 0x0004, 2},
  };
  for (const StepCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    ASSERT_EQ(StepOn(sc.board), 1);
    EXPECT_FALSE(solver_.notFound);
    EXPECT_EQ(solver_.values[9 * sc.column + sc.row], sc.digit);
    int placed = 0;
    for (int i = 0; i < 81; ++i) placed += solver_.values[i] != sc.board[i];
    EXPECT_EQ(placed, 1);
    const TechniqueStats& s = *solver_.stats;
    EXPECT_EQ(solver_.points, sc.points);
    EXPECT_EQ(s.singles, sc.counts.singles);
    EXPECT_EQ(s.eliminations, sc.counts.eliminations);
    EXPECT_EQ(s.isolations, sc.counts.isolations);
    EXPECT_EQ(s.reductions, sc.counts.reductions);
    EXPECT_EQ(s.projections, sc.counts.projections);
    EXPECT_EQ(s.flags, sc.flags);
    EXPECT_EQ(s.RateLevel(false), sc.level);
    EXPECT_EQ(s.logicPlacements, 1u);
    // The placement was applied to the base masks.
    EXPECT_EQ(g_solverWork.base.cell[9 * sc.column + sc.row], 511);
    EXPECT_TRUE(MasksAgree(g_solverWork.base, solver_.values));
    EXPECT_TRUE(MasksAgree(g_solverWork.working, nullptr));
  }
}

TEST_F(LogicalSolverTest, PlacementRecordDescribesTheCell) {
  ASSERT_EQ(StepOn(RowHiddenSingleBoard()), 1);
  // Applying the placement added its eliminations after it; older than the
  // placement is the REDUCTION it was found with.
  SolverStep* placement = g_solverStepPool.lastPlacement;
  ASSERT_NE(placement, nullptr);
  EXPECT_EQ(placement->type, kStepPlacement);
  EXPECT_EQ(placement->sub, 1);
  EXPECT_EQ(placement->unitKind, kUnitRow);
  EXPECT_EQ(placement->unitIndex, 2);          // box of (8,0)
  EXPECT_EQ(placement->mask, 511 - (1 << 2));  // position 2 in the box
  EXPECT_EQ(placement->digit, 0);
  EXPECT_TRUE(placement->needed);
  SolverStep* reduction = placement->next;
  ASSERT_NE(reduction, nullptr);
  EXPECT_EQ(reduction->type, kStepReduction);
  EXPECT_EQ(reduction->unitKind, kUnitRow);
  EXPECT_EQ(reduction->unitIndex, 0);
  EXPECT_EQ(reduction->mask, 511 - (1 << 8));
  EXPECT_TRUE(reduction->needed);
}

TEST_F(LogicalSolverTest, LimitStopsBeforeHarderTechniques) {
  struct LimitCase {
    const char* name;
    Values board;
    int limit;
    int result;
  } cases[] = {
      {"singles only: the row single needs a pass", RowHiddenSingleBoard(), 1, 0},
      {"projections: no pair, stop", RowHiddenSingleBoard(), 2, 0},
      {"pairs: stops before line singles", RowHiddenSingleBoard(), 3, 0},
      {"triples: line singles come first", RowHiddenSingleBoard(), 4, 1},
      {"5 and above mean no limit", RowHiddenSingleBoard(), 7, 1},
      {"singles only: no projection", ProjectionBoard(), 1, 0},
      {"projections allowed", ProjectionBoard(), 2, 1},
      {"box singles need no pass", BoxHiddenSingleBoard(), 1, 1},
  };
  for (const LimitCase& lc : cases) {
    SCOPED_TRACE(lc.name);
    EXPECT_EQ(StepOn(lc.board, lc.limit), lc.result);
    EXPECT_EQ(solver_.notFound, lc.result ? 0 : 1);
    EXPECT_EQ(solver_.stats->stuckRuns, 0);
  }
}

TEST_F(LogicalSolverTest, GreaterLessTechniquesRunBeforeTheSinglesLimitStops) {
  // (0,0) holds 4 and is related to the empty (1,0) beside it in box 0,
  // whose relation word is larger: 1-4 leave (1,0) by GL DIRECT.
  Values board = Rows({"4"});
  uint16_t relation[81] = {};
  uint8_t flag[81] = {};
  relation[0] = 4;
  relation[9] = 7;
  g_options.glMode = 1;
  solver_.LoadBoard(board.data(), relation, flag);
  solver_.InitState();
  EXPECT_EQ(solver_.Step(1), 0);
  EXPECT_TRUE(solver_.notFound);
  bool direct = false;
  for (SolverStep* q = g_solverStepPool.newest; q; q = q->next) direct = direct || q->type == kStepGLDirect;
  EXPECT_TRUE(direct);
  EXPECT_EQ(g_solverWork.working.cell[9] & 0x00F, 0x00F);
  // Classic mode with limit 1 stops before any pass.
  g_options.glMode = 0;
  solver_.InitState();
  EXPECT_EQ(solver_.Step(1), 0);
  EXPECT_EQ(g_solverWork.working.cell[9] & 0x00F, 0x008);  // only the 4 of its box
}

TEST_F(LogicalSolverTest, RunSolvesAFullHouse) {
  Values board = FullHouseBoard();
  solver_.LoadBoard(board.data());
  EXPECT_EQ(solver_.Run(0, false), 5);
  EXPECT_TRUE(solver_.solved);
  EXPECT_EQ(solver_.solutions, 1);
  EXPECT_EQ(ToText(solver_.solution), std::string(kSolvedGrid));
  EXPECT_EQ(solver_.stats->runs, 1u);
  EXPECT_EQ(solver_.stats->logicPlacements, 1u);
  EXPECT_EQ(solver_.stats->RateLevel(false), 1);
  EXPECT_EQ(std::u16string(solver_.stats->LevelLetter(false)), u"E");
}

TEST_F(LogicalSolverTest, RunOnACompleteBoardIsSolvedWithNoPoints) {
  Values grid = FromText(kSolvedGrid);
  solver_.LoadBoard(grid.data());
  solver_.InitState();
  EXPECT_EQ(solver_.Step(0), 1);
  EXPECT_TRUE(solver_.solved);
  EXPECT_EQ(g_solverStepPool.lastPlacement, nullptr);
  EXPECT_EQ(solver_.Run(0, false), 0);
  EXPECT_TRUE(solver_.solved);
}

TEST_F(LogicalSolverTest, RunRejectsABoardWithTwoSolutions) {
  Values board = TwoSolutionBoard();
  solver_.LoadBoard(board.data());
  solver_.stats->eliminations = 33;  // a previous run's statistics stay
  EXPECT_EQ(solver_.Run(0, false), 0);
  EXPECT_EQ(solver_.solutions, 2);
  EXPECT_EQ(solver_.stats->runs, 1u);
  EXPECT_EQ(solver_.stats->eliminations, 33);
  EXPECT_EQ(solver_.stats->logicPlacements, 0u);
  // Skipping the check runs the logic, which cannot decide the rectangle.
  solver_.LoadBoard(board.data());
  EXPECT_EQ(solver_.Run(0, true), -1);
  EXPECT_EQ(solver_.solutions, 0);
  EXPECT_EQ(solver_.stats->stuckRuns, 1);
  EXPECT_EQ(solver_.stats->runs, 2u);
}

TEST_F(LogicalSolverTest, RunThatGetsStuckReturnsMinusOne) {
  std::vector<Values> hard = ReadPuzzles("puzzles6_forum_hardest_1106", 1);
  ASSERT_EQ(hard.size(), 1u);
  solver_.LoadBoard(hard[0].data());
  EXPECT_EQ(solver_.Run(0, false), -1);
  EXPECT_FALSE(solver_.solved);
  EXPECT_EQ(solver_.solutions, 0);
  EXPECT_EQ(solver_.stats->stuckRuns, 1);
  // A limit stops the run without counting it as stuck.
  std::vector<Values> easy = ReadPuzzles("puzzles2_17_clue", 1);
  solver_.LoadBoard(easy[0].data());
  EXPECT_EQ(solver_.Run(1, false), -1);
  EXPECT_EQ(solver_.stats->stuckRuns, 0);
  EXPECT_EQ(solver_.stats->runs, 2u);
}

// Whole runs over real puzzles: every placement is the solution's digit,
// the masks stay consistent, and between steps only eliminations survive
// in a pool that never overflows.
TEST_F(LogicalSolverTest, LongRunsStayConsistent) {
  std::vector<Values> boards = ReadPuzzles("puzzles2_17_clue", 150);
  std::vector<Values> hard = ReadPuzzles("puzzles3_magictour_top1465", 50);
  boards.insert(boards.end(), hard.begin(), hard.end());
  int solvedRuns = 0;
  for (size_t i = 0; i < boards.size(); ++i) {
    int16_t truth[81];
    int32_t count = 0;
    BruteForceSolve(truth, boards[i].data(), nullptr, nullptr, false, true, &count, 2);
    ASSERT_EQ(count, 1);
    solver_.LoadBoard(boards[i].data());
    solver_.stats->Clear();
    solver_.notFound = solver_.solved = 0;
    solver_.InitState();
    while (!solver_.solved && !solver_.notFound) {
      solver_.Step(0);
      ASSERT_TRUE(MasksAgree(g_solverWork.base, solver_.values)) << i;
      ASSERT_TRUE(MasksAgree(g_solverWork.working, nullptr)) << i;
      for (int cell = 0; cell < 81; ++cell)
        if (solver_.values[cell]) {
          ASSERT_EQ(solver_.values[cell], truth[cell]) << i << " cell " << cell;
        }
      ASSERT_LE(g_solverStepPool.count, kSolverStepPoolSize - 1);
      for (SolverStep* q = g_solverStepPool.newest; q;) {
        SolverStep* older = q->next;
        if (q->type != kStepElimination) SolverStepRelease(q);
        q = older;
      }
    }
    solvedRuns += solver_.solved;
    // Run agrees with the hand-driven steps.
    solver_.LoadBoard(boards[i].data());
    int16_t points = solver_.Run(0, false);
    EXPECT_EQ(points > 0, solver_.solved == 1) << i;
    for (SolverStep* q = g_solverStepPool.newest; q; q = q->next) ASSERT_EQ(q->type, kStepElimination);
  }
  EXPECT_GT(solvedRuns, 100);
}

TEST_F(LogicalSolverTest, CandidateOutputIsFilledBeforeAnyStep) {
  Values board = NakedSingleBoard();
  for (uint16_t& m : solver_.candidatesOut) m = 0xBEEF;
  solver_.LoadBoard(board.data());
  CandidateBoard expected{};
  std::copy(board.begin(), board.end(), expected.values);
  RecomputeCandidates(expected);
  for (int i = 0; i < 81; ++i) ASSERT_EQ(solver_.candidatesOut[i], expected.candidates[i]) << i;
  solver_.InitState();
  for (int i = 0; i < 81; ++i) ASSERT_EQ(solver_.candidatesOut[i], g_solverWork.base.cell[i]) << i;
  EXPECT_EQ(solver_.candidatesOut[0], 511 - (1 << 8));  // only the 9 is left
}

TEST_F(LogicalSolverTest, RateBoardCountsClues) {
  TechniqueStats out{};
  Values board = FullHouseBoard();
  solver_.RateBoard(board.data(), nullptr, nullptr, &out);
  EXPECT_EQ(out.clues, 80);
  EXPECT_EQ(out.singles, 1);
  EXPECT_EQ(out.runs, 1u);
}

class RatingModeTest : public LogicalSolverTest {
 protected:
  int RateStep(const Values& board) {
    for (CCellDisplayState& cell : g_cellDisplay) {
      cell.tier = 1;
      cell.points = 0;
    }
    solver_.LoadBoard(board.data());
    solver_.stats->Clear();
    solver_.ratingMode = 1;
    solver_.ratedPlacements = 0;
    solver_.notFound = solver_.solved = 0;
    solver_.InitState();
    return solver_.Step(0);
  }
};

TEST_F(RatingModeTest, CellsGetTierAndPointsInsteadOfDigits) {
  RateStep(FullHouseBoard());
  EXPECT_EQ(g_cellDisplay[0].tier, 2);
  EXPECT_EQ(g_cellDisplay[0].points, 10);
  EXPECT_EQ(solver_.values[0], 0);  // nothing is placed in rating mode
  // The rated cell is not offered again by the other singles.
  EXPECT_EQ(solver_.ratedPlacements, 1);

  RateStep(ProjectionBoard());
  const int cell = 9 * 2 + 5;
  EXPECT_EQ(g_cellDisplay[cell].tier, 5);
  EXPECT_EQ(g_cellDisplay[cell].points, 100);
  EXPECT_EQ(solver_.values[cell], 0);
  for (int i = 0; i < 81; ++i) {
    EXPECT_GE(g_cellDisplay[i].tier, 1);
    EXPECT_LE(g_cellDisplay[i].tier, 9);
  }
}

}  // namespace
