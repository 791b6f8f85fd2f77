// What the solver keeps from one step or call to the next: the base set's
// eliminations of placed digits, their index for the trace, and the masks on
// which a technique found nothing.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/solver/board_geometry.h"
#include "engine/solver/game_records.h"
#include "engine/solver/logical_solver.h"
#include "engine/solver/solver_step.h"
#include "engine/solver/techniques.h"
#include "tests/engine/candidate_state_helpers.h"
#include "tests/engine/solver_test_boards.h"

namespace {

std::vector<SolverStep*> Used() {
  std::vector<SolverStep*> used;
  for (SolverStep* q = g_solverStepPool.newest; q; q = q == g_solverStepPool.head ? nullptr : q->next)
    used.push_back(q);
  return used;
}

class BaseSetTest : public ::testing::Test {
 protected:
  void TearDown() override { SolverStepPoolInit(); }
  ScopedGlMode classic_{false};
  CLogicalSolver solver_;
};

TEST_F(BaseSetTest, PlacementMadeWithAFullPoolStillPlacesItsDigit) {
  // Box 1 keeps only (4,1) open: a full house of 6. The 6 then leaves (1,1)
  // with its row, and its column has no cell left to clear.
  Values board = FromText(kSolvedGrid);
  for (int cell : {CellIndex(0, 0), CellIndex(1, 1), CellIndex(1, 6), CellIndex(4, 1)}) board[cell] = 0;
  solver_.LoadBoard(board.data());
  solver_.InitState();
  ASSERT_FALSE((g_solverWork.base.cell[CellIndex(1, 1)] >> 5) & 1);
  // With 399 records in use every later one is the scratch record, the
  // placement's own among them.
  while (g_solverStepPool.count < kSolverStepPoolSize - 1) SolverStepAllocate();
  ASSERT_EQ(solver_.Step(0), 1);
  EXPECT_TRUE(IsScratchStep(g_solverStepPool.lastPlacement));
  EXPECT_EQ(solver_.values[CellIndex(4, 1)], 6);
  EXPECT_EQ(g_solverWork.base.cell[CellIndex(4, 1)], kAllDigits);
  EXPECT_TRUE((g_solverWork.base.cell[CellIndex(1, 1)] >> 5) & 1);
  EXPECT_TRUE(MasksAgree(g_solverWork.base));
}

TEST_F(BaseSetTest, IndexTakesTheOldestEliminationsAndIsDroppedWithAnyOfThem) {
  Values board = FromText(kSolvedGridPuzzle);
  solver_.LoadBoard(board.data());
  solver_.InitState();
  std::vector<SolverStep*> used = Used();
  ASSERT_GT(used.size(), 20u);
  for (SolverStep* q : used) ASSERT_TRUE(q->baseElimination);
  SolverStep* technique = SolverStepAllocate();
  technique->type = kStepNRule;
  ExtendEliminationIndex();
  // Every elimination is indexed under its digit and unit; the newer
  // record that is none is not, and stops the index.
  EXPECT_FALSE(technique->indexed);
  EXPECT_EQ(g_eliminationIndex.newest, used.front());
  for (SolverStep* q : used) {
    ASSERT_TRUE(q->indexed);
    const int key = q->unitKind == kUnitRow      ? q->unitIndex
                    : q->unitKind == kUnitColumn ? 9 + q->unitIndex
                                                 : 18 + q->unitIndex;
    EXPECT_EQ(g_eliminationIndex.byUnit[q->digit][key], q);
  }
  // An elimination newer than the technique record stays out of the index.
  SolverStep* later = SolverStepAllocate();
  later->type = kStepElimination;
  later->baseElimination = 1;
  ExtendEliminationIndex();
  EXPECT_FALSE(later->indexed);

  SolverStepRelease(used[used.size() / 2]);
  EXPECT_EQ(g_eliminationIndex.newest, nullptr);
  for (SolverStep* q : Used()) EXPECT_FALSE(q->indexed);
  for (const auto& units : g_eliminationIndex.byUnit)
    for (SolverStep* q : units) EXPECT_EQ(q, nullptr);
  // The next extension takes the oldest ones again.
  ExtendEliminationIndex();
  EXPECT_EQ(g_eliminationIndex.newest, used.front());
  EXPECT_TRUE(used.back()->indexed);
}

class ProjectionMemoTest : public CandidateStateTest {};

TEST_F(ProjectionMemoTest, ConfinementMadeAfterAFruitlessCallIsFound) {
  ASSERT_EQ(Projection(solver_), 0);
  // 1 left in box 4 only along row 4, which allows it elsewhere.
  for (int c = 3; c < 6; ++c) {
    Exclude(c, 3, 1);
    Exclude(c, 5, 1);
  }
  ASSERT_EQ(Projection(solver_), 1);
  EXPECT_EQ(g_solverStepPool.newest->type, kStepProjection);
  EXPECT_EQ(g_solverStepPool.newest->unitIndex, 4);
  EXPECT_EQ(Projection(solver_), 0);
  // Back to the masks of the first call, and then to those of the finding.
  SnapshotWorkingMasks();
  EXPECT_EQ(Projection(solver_), 0);
  for (int c = 3; c < 6; ++c) {
    Exclude(c, 3, 1);
    Exclude(c, 5, 1);
  }
  EXPECT_EQ(Projection(solver_), 1);
}

}  // namespace
