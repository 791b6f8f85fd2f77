/*
 * Checks the XY-Wing search, first on empty boards with a few cells narrowed to two digits, then
 * on a fixture board through a single step and a full run. A pivot {x, y} and two wings {x, z} and
 * {y, z} take z from the cells that see both wings. The table cases compare the record with the
 * change in the global working masks, and also fix the order in which wing pairs are met.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/solver/brute_force.h"
#include "engine/solver/techniques.h"
#include "tests/engine/candidate_state_helpers.h"

namespace {

struct Bivalue {
  int column, row, a, b;  // the cell and its two digits (1-9)
};

// Cells narrowed to two digits; 3 removed from `zGone` before the search.
struct NoXYWingCase {
  const char* name;
  std::vector<Bivalue> cells;
  std::vector<std::pair<int, int>> zGone;
};

struct XYWingCase {
  const char* name;
  std::vector<Bivalue> cells;
  // The record when found: pivot, wings, packed x/y, z (indices).
  int pivot[2], wing1[2], wing2[2];
  // Digits count from 0, with y in the low byte and x, the digit shared by the pivot and the first
  // wing, in the high byte. For x = 1 and y = 2 this is 1 | 0 << 8 = 1; with the wings swapped it
  // is 0 | 1 << 8 = 256.
  uint16_t packed, z;
  Cells removed;
};

class XYWingTest : public CandidateStateTest {};

TEST_F(XYWingTest, FindsTheFirstWingPair) {
  // x = 1, y = 2 and z = 3 throughout: packed y | x << 8 = 1 (indices).
  const XYWingCase cases[] = {
      {"wings in the pivot's row and column",
       {{4, 4, 1, 2}, {7, 4, 1, 3}, {4, 0, 2, 3}},
       {4, 4},
       {7, 4},
       {4, 0},
       1,
       2,
       {{7, 0}}},
      {"second wing first in the pivot's box",
       {{4, 4, 1, 2}, {7, 4, 1, 3}, {3, 3, 2, 3}},
       {4, 4},
       {7, 4},
       {3, 3},
       1,
       2,
       {{3, 4}, {5, 4}, {6, 3}, {7, 3}, {8, 3}}},
      {"second wing in the box's last row and column",
       {{4, 4, 1, 2}, {7, 4, 1, 3}, {5, 5, 2, 3}},
       {4, 4},
       {7, 4},
       {5, 5},
       1,
       2,
       {{3, 4}, {5, 4}, {6, 5}, {7, 5}, {8, 5}}},
      {"a wing in the box comes before one in the column",
       {{4, 4, 1, 2}, {7, 4, 1, 3}, {4, 0, 2, 3}, {5, 5, 2, 3}},
       {4, 4},
       {7, 4},
       {5, 5},
       1,
       2,
       {{3, 4}, {5, 4}, {6, 5}, {7, 5}, {8, 5}}},
      {"first wing in the pivot's column, second in its box",
       {{4, 4, 1, 2}, {4, 7, 1, 3}, {3, 3, 2, 3}},
       {4, 4},
       {4, 7},
       {3, 3},
       1,
       2,
       {{3, 6}, {3, 7}, {3, 8}, {4, 3}, {4, 5}}},
      // The pair is met through the row with the wings swapped, so x = 2 and
      // y = 1: packed 0 | 1 << 8.
      {"column and row wings come from the row scan",
       {{4, 4, 1, 2}, {4, 7, 1, 3}, {0, 4, 2, 3}},
       {4, 4},
       {0, 4},
       {4, 7},
       256,
       2,
       {{0, 7}}},
  };
  for (const XYWingCase& xc : cases) {
    SCOPED_TRACE(xc.name);
    Load(Values{});
    for (const Bivalue& cell : xc.cells) CellAllows(cell.column, cell.row, {cell.a, cell.b});
    // Taken after the cells are narrowed, so that only the search's own eliminations count as
    // lost.
    const SolverMaskSet before = g_solverWork.working;
    const int count = g_solverStepPool.count;
    ASSERT_EQ(XYWing(solver_), 1);
    ASSERT_EQ(g_solverStepPool.count, count + 1);
    const SolverStep& record = *g_solverStepPool.newest;
    EXPECT_EQ(record.type, kStepXYWing);
    // For this record type, mask and unitIndex hold the pivot's column and row, not an exclusion
    // mask and a unit.
    EXPECT_EQ(record.mask, xc.pivot[0]);
    EXPECT_EQ(record.unitIndex, xc.pivot[1]);
    EXPECT_EQ(record.extra[0], xc.wing1[0]);
    EXPECT_EQ(record.extra[1], xc.wing1[1]);
    EXPECT_EQ(record.extra[2], xc.wing2[0]);
    EXPECT_EQ(record.extra[3], xc.wing2[1]);
    EXPECT_EQ(record.extra[4], xc.packed);
    EXPECT_EQ(record.digit, xc.z);
    EXPECT_EQ(CellsOf(record), xc.removed);
    EXPECT_EQ(LostDigit(before, xc.z), xc.removed);
    EXPECT_TRUE(OnlyDigitChanged(before, xc.z));
    EXPECT_TRUE(WorkingMasksAgree());
  }

  // In the first case the pivot and both wings lie in box 4, a shape the search leaves alone. In
  // the second, (7,0) is the only cell outside the pattern that sees both wings, and it has lost
  // its 3 already. In the third, (7,4) repeats the pivot's pair and so brings no z.
  const NoXYWingCase none[] = {
      {"both wings in one box", {{4, 4, 1, 2}, {5, 4, 1, 3}, {4, 3, 2, 3}}, {}},
      {"nothing to remove", {{4, 4, 1, 2}, {7, 4, 1, 3}, {4, 0, 2, 3}}, {{7, 0}}},
      {"a wing must share exactly one digit", {{4, 4, 1, 2}, {7, 4, 1, 2}, {4, 0, 2, 3}}, {}},
  };
  for (const NoXYWingCase& nc : none) {
    SCOPED_TRACE(nc.name);
    Load(Values{});
    for (const Bivalue& cell : nc.cells) CellAllows(cell.column, cell.row, {cell.a, cell.b});
    // Must come before the snapshot, or this loss would be taken for a change made by the search.
    for (auto [c, r] : nc.zGone) Exclude(c, r, 3);
    const SolverMaskSet before = g_solverWork.working;
    const int count = g_solverStepPool.count;
    EXPECT_EQ(XYWing(solver_), 0);
    EXPECT_EQ(g_solverStepPool.count, count);
    EXPECT_EQ(std::memcmp(&before, &g_solverWork.working, sizeof before), 0);
  }
}

TEST_F(XYWingTest, BoardStepAndRun) {
  const Values board = FixtureBoard("engine/fish/boards.txt", "xywing");

  Load(board);
  EXPECT_EQ(solver_.Step(4), 0);
  EXPECT_EQ(solver_.stats->xyWings, 0);

  Load(board);
  ASSERT_EQ(solver_.Step(0), 1);
  const SolverStep* record = nullptr;
  // The walk goes from the newest record back and overwrites the pointer on each match, so it ends
  // on the oldest XY-Wing.
  for (SolverStep* q = g_solverStepPool.newest; q; q = q->next)
    if (q->type == kStepXYWing) record = q;
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->needed);
  // Pivot r1c1 {5,8}, wings r1c4 {5,9} and r3c2 {8,9}: x = 5, y = 8, z = 9.
  EXPECT_EQ(record->mask, 0);
  EXPECT_EQ(record->unitIndex, 0);
  EXPECT_EQ(record->extra[0], 3);
  EXPECT_EQ(record->extra[1], 0);
  EXPECT_EQ(record->extra[2], 1);
  EXPECT_EQ(record->extra[3], 2);
  EXPECT_EQ(record->extra[4], 7 | 4 << 8);
  EXPECT_EQ(record->digit, 8);
  // Column 3, row 2 is r3c4: it sees r1c4 along its column and r3c2 along its row.
  EXPECT_EQ(CellsOf(*record), (Cells{{3, 2}}));
  // 9 is then alone at r1c4 in box 2.
  EXPECT_EQ(solver_.values[CellIndex(3, 0)], 9);
  // 800 for the wing, 10 for each elimination of a wing cell's other digits
  // and of 9 in box 2.
  EXPECT_EQ(solver_.points, 950);
  EXPECT_EQ(solver_.stats->xyWings, 1);
  // 15 eliminations at 10 points and 800 for the wing make up the 950 above.
  EXPECT_EQ(solver_.stats->eliminations, 15);
  EXPECT_EQ(solver_.stats->flags, kTechXYWing | kTechElimination);
  EXPECT_EQ(solver_.stats->RateLevel(false), 5);

  int16_t truth[81];
  int32_t count = 0;
  BruteForceSolve(truth, board.data(), nullptr, nullptr, false, true, &count, 2);
  ASSERT_EQ(count, 1);
  solver_.LoadBoard(board.data());
  EXPECT_GT(solver_.Run(0, false), 950);
  EXPECT_TRUE(solver_.solved);
  EXPECT_EQ(std::memcmp(solver_.values, truth, sizeof truth), 0);
  EXPECT_GE(solver_.stats->xyWings, 1);
  EXPECT_EQ(solver_.stats->RateLevel(false), 5);
  solver_.LoadBoard(board.data());
  // Stopped at limit 4 the run ends stuck, so this board cannot be solved without the later
  // techniques.
  EXPECT_EQ(solver_.Run(4, false), -1);
}

}  // namespace
