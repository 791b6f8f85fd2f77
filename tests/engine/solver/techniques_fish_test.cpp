/*
 * Checks the X-Wing, Swordfish and Jellyfish searches against tables of expected results. One
 * group narrows a digit or two on an empty board, calls a search once, and compares the step
 * record it leaves with the change in the working candidate masks. The other runs single steps and
 * full solves on fixture boards, where points, counters and flags count too. Both depend on global
 * state, the candidate sets in g_solverWork and the records in g_solverStepPool, so table cases
 * load a fresh board and take their snapshots just before the call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/solver/brute_force.h"
#include "engine/solver/techniques.h"
#include "tests/engine/candidate_state_helpers.h"

namespace {

// Every (column, row) of the two lists, in cell order.
Cells Grid(std::initializer_list<int> columns, std::initializer_list<int> rows) {
  Cells cells;
  // Columns run in the outer loop because the result is compared as an ordered list, so both
  // arguments must be ascending. Grid({1, 7}, {0, 1}) yields (1,0), (1,1), (7,0), (7,1).
  for (int c : columns)
    for (int r : rows) cells.emplace_back(c, r);
  return cells;
}

constexpr uint16_t Free(std::initializer_list<int> positions) {
  // A set bit means the digit is excluded at that position, so all nine bits start set and the
  // listed ones are cleared: Free({1, 7}) is 511 - 2 - 128 = 381.
  unsigned mask = 511;
  for (int p : positions) mask &= ~(1u << p);
  return static_cast<uint16_t>(mask);
}

using Technique = int (*)(CLogicalSolver&);

// Lines are the digit's rows or columns, narrowed by `setup`.
struct FishCase {
  const char* name;
  void (*setup)();
  Technique technique;
  int32_t type, unitKind;
  // The first line of the fish and that line's exclusion mask.
  uint16_t unitIndex, mask;
  // An X-Wing puts its second line in extra[1] and leaves the rest 0. Larger fish store a mask and
  // a line number for each further line, so a Swordfish fills four slots and a Jellyfish six.
  uint16_t extra[6];
  // fishMask is the AND of the line masks, so its zero bits are the union of the free positions:
  // Free({0, 4}) & Free({4, 8}) is Free({0, 4, 8}). It is 0 for an X-Wing. The digit counts from
  // 0, so 5 is stored as 4.
  uint16_t fishMask, digit;
  Cells removed;
};

// Patterns in which the technique must find nothing and change nothing.
struct NoFishCase {
  const char* name;
  void (*setup)();
  Technique technique;
};

class FishTest : public CandidateStateTest {
 protected:
  // A failing ASSERT returns from this helper only, so the loop in the test body still goes on to
  // the next case.
  void Check(const FishCase& fc) {
    SCOPED_TRACE(fc.name);
    Load(Values{});
    fc.setup();
    // Taken after setup, so that only the technique's own eliminations show up as differences.
    const SolverMaskSet before = g_solverWork.working;
    const SolverMaskSet base = g_solverWork.base;
    const int count = g_solverStepPool.count;
    ASSERT_EQ(fc.technique(solver_), 1);
    // A technique may eliminate from the working set only; the base set must stay as setup left
    // it.
    EXPECT_EQ(std::memcmp(&base, &g_solverWork.base, sizeof base), 0);
    ASSERT_EQ(g_solverStepPool.count, count + 1);
    const SolverStep& record = *g_solverStepPool.newest;
    EXPECT_EQ(record.type, fc.type);
    EXPECT_EQ(record.unitKind, fc.unitKind);
    EXPECT_EQ(record.unitIndex, fc.unitIndex);
    EXPECT_EQ(record.mask, fc.mask);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(record.extra[i], fc.extra[i]) << "extra " << i;
    EXPECT_EQ(record.fishMask, fc.fishMask);
    EXPECT_EQ(record.digit, fc.digit);
    EXPECT_EQ(CellsOf(record), fc.removed);
    // The record's marks and the real losses are held against the same list, so a cell marked but
    // not eliminated, or the reverse, fails.
    EXPECT_EQ(LostDigit(before, fc.digit), fc.removed);
    EXPECT_TRUE(OnlyDigitChanged(before, fc.digit));
    EXPECT_TRUE(WorkingMasksAgree());
  }

  void Check(const NoFishCase& nc) {
    SCOPED_TRACE(nc.name);
    Load(Values{});
    nc.setup();
    const SolverMaskSet before = g_solverWork.working;
    const int count = g_solverStepPool.count;
    EXPECT_EQ(nc.technique(solver_), 0);
    // A record taken for a pattern that turns out to remove nothing must not stay in the pool.
    EXPECT_EQ(g_solverStepPool.count, count);
    EXPECT_EQ(std::memcmp(&before, &g_solverWork.working, sizeof before), 0);
  }
};

TEST_F(FishTest, XWings) {
  const FishCase cases[] = {
      {"digit 5 in columns 1 and 7 of rows 2 and 6",
       [] {
         // Rows 2 and 6 use up the 5 of columns 1 and 7, so the seven other rows lose it there: 14
         // cells.
         RowAllows(5, 2, {1, 7});
         RowAllows(5, 6, {1, 7});
       },
       XWingRows,
       kStepXWing,
       kUnitRow,
       2,
       Free({1, 7}),
       {0, 6, 0, 0, 0, 0},
       0,
       4,
       Grid({1, 7}, {0, 1, 3, 4, 5, 7, 8})},
      {"the same in columns",
       [] {
         ColumnAllows(5, 2, {1, 7});
         ColumnAllows(5, 6, {1, 7});
       },
       XWingColumns,
       kStepXWing,
       kUnitColumn,
       2,
       Free({1, 7}),
       {0, 6, 0, 0, 0, 0},
       0,
       4,
       Grid({0, 1, 3, 4, 5, 7, 8}, {1, 7})},
      {"one that removes nothing gives way to the next",
       [] {
         // Rows 0 and 4 at columns 0 and 4, with both columns already clear.
         RowAllows(1, 0, {0, 4});
         RowAllows(1, 4, {0, 4});
         ColumnAllows(1, 0, {0, 4});
         ColumnAllows(1, 4, {0, 4});
         // The first X-Wing with something to remove. Rows 0 and 4 have already lost digit 1 in
         // columns 2 and 6, which leaves rows 1, 2, 3, 6 and 7.
         RowAllows(1, 5, {2, 6});
         RowAllows(1, 8, {2, 6});
       },
       XWingRows,
       kStepXWing,
       kUnitRow,
       5,
       Free({2, 6}),
       {0, 8, 0, 0, 0, 0},
       0,
       0,
       Grid({2, 6}, {1, 2, 3, 6, 7})},
      {"lower digits first, whatever the rows",
       [] {
         // Digit 2 has its X-Wing in earlier rows than digit 1, yet the record must be for digit
         // 1: the digit takes precedence over the row.
         RowAllows(2, 0, {3, 6});
         RowAllows(2, 1, {3, 6});
         RowAllows(1, 7, {0, 8});
         RowAllows(1, 8, {0, 8});
       },
       XWingRows,
       kStepXWing,
       kUnitRow,
       7,
       Free({0, 8}),
       {0, 8, 0, 0, 0, 0},
       0,
       0,
       Grid({0, 8}, {0, 1, 2, 3, 4, 5, 6})},
  };
  for (const FishCase& fc : cases) Check(fc);

  const NoFishCase none[] = {
      {"rows do not see a column X-Wing",
       [] {
         ColumnAllows(5, 2, {1, 7});
         ColumnAllows(5, 6, {1, 7});
       },
       XWingRows},
      {"the two free positions must match",
       [] {
         RowAllows(5, 2, {1, 7});
         RowAllows(5, 6, {1, 8});
       },
       XWingRows},
      {"all four corners in one box",
       [] {
         // Both rows would need their 3 inside box 0, which can hold only one, so the search must
         // pass over this shape.
         RowAllows(3, 0, {0, 1});
         RowAllows(3, 1, {0, 1});
       },
       XWingRows},
  };
  for (const NoFishCase& nc : none) Check(nc);
}

TEST_F(FishTest, SwordfishAndJellyfish) {
  const FishCase cases[] = {
      {"digit 4 in columns 1, 4 and 7 only in rows 0, 4 and 8",
       [] {
         // No line needs all three cross lines. It is enough that the columns together use only
         // rows 0, 4 and 8; the six other columns then lose the 4 in those rows, 18 cells.
         ColumnAllows(4, 1, {0, 4});
         ColumnAllows(4, 4, {4, 8});
         ColumnAllows(4, 7, {0, 4, 8});
       },
       Swordfish,
       kStepSwordfish,
       kUnitColumn,
       1,
       Free({0, 4}),
       {Free({4, 8}), 4, Free({0, 4, 8}), 7, 0, 0},
       Free({0, 4, 8}),
       3,
       Grid({0, 2, 3, 5, 6, 8}, {0, 4, 8})},
      {"a 2-2-2 Swordfish in rows",
       [] {
         RowAllows(6, 1, {0, 4});
         RowAllows(6, 4, {4, 8});
         RowAllows(6, 7, {0, 8});
       },
       Swordfish,
       kStepSwordfish,
       kUnitRow,
       1,
       Free({0, 4}),
       {Free({4, 8}), 4, Free({0, 8}), 7, 0, 0},
       Free({0, 4, 8}),
       5,
       Grid({0, 4, 8}, {0, 2, 3, 5, 6, 8})},
      {"columns before rows for one digit",
       [] {
         // These rows form a Swordfish that could also remove candidates, so the expected column
         // record shows which direction is tried first.
         RowAllows(2, 1, {0, 4, 8});
         RowAllows(2, 4, {0, 4, 8});
         RowAllows(2, 7, {0, 4, 8});
         ColumnAllows(2, 2, {0, 3});
         ColumnAllows(2, 5, {3, 8});
         ColumnAllows(2, 7, {0, 8});
       },
       Swordfish,
       kStepSwordfish,
       kUnitColumn,
       2,
       Free({0, 3}),
       {Free({3, 8}), 5, Free({0, 8}), 7, 0, 0},
       Free({0, 3, 8}),
       1,
       Grid({0, 1, 3, 4, 6, 8}, {0, 3, 8})},
      {"lower digits before columns",
       [] {
         ColumnAllows(2, 2, {0, 3});
         ColumnAllows(2, 5, {3, 8});
         ColumnAllows(2, 7, {0, 8});
         // Digit 1 has its fish in rows and digit 2 in columns. The row record is expected, so
         // both directions of a digit come before the next digit.
         RowAllows(1, 1, {0, 4, 8});
         RowAllows(1, 4, {0, 4, 8});
         RowAllows(1, 7, {0, 4, 8});
       },
       Swordfish,
       kStepSwordfish,
       kUnitRow,
       1,
       Free({0, 4, 8}),
       {Free({0, 4, 8}), 4, Free({0, 4, 8}), 7, 0, 0},
       Free({0, 4, 8}),
       0,
       Grid({0, 4, 8}, {0, 2, 3, 5, 6, 8})},
      {"one that removes nothing gives way to the next combination",
       [] {
         // Columns 1, 4, 7 over rows 0, 4, 8, and those rows already clear.
         for (int line : {1, 4, 7}) ColumnAllows(7, line, {0, 4, 8});
         for (int line : {0, 4, 8}) RowAllows(7, line, {1, 4, 7});
         // Columns 1, 4 and 7 are confined to rows 0, 4 and 8, so this second fish can take the 7
         // only from columns 0, 3 and 6.
         ColumnAllows(7, 2, {1, 3});
         ColumnAllows(7, 5, {3, 6});
         ColumnAllows(7, 8, {1, 6});
       },
       Swordfish,
       kStepSwordfish,
       kUnitColumn,
       2,
       Free({1, 3}),
       {Free({3, 6}), 5, Free({1, 6}), 8, 0, 0},
       Free({1, 3, 6}),
       6,
       Grid({0, 3, 6}, {1, 3, 6})},
      {"a 2-2-2-2 Jellyfish in columns",
       [] {
         // Each column has two of the four rows, and the pairs 1-3, 3-5, 5-7 and 1-7 tie four
         // columns to four rows.
         ColumnAllows(9, 0, {1, 3});
         ColumnAllows(9, 2, {3, 5});
         ColumnAllows(9, 5, {5, 7});
         ColumnAllows(9, 7, {1, 7});
       },
       Jellyfish,
       kStepJellyfish,
       kUnitColumn,
       0,
       Free({1, 3}),
       {Free({3, 5}), 2, Free({5, 7}), 5, Free({1, 7}), 7},
       Free({1, 3, 5, 7}),
       8,
       Grid({1, 3, 4, 6, 8}, {1, 3, 5, 7})},
      {"a Jellyfish in rows with a line of four",
       [] {
         RowAllows(3, 0, {2, 3, 5, 6});
         RowAllows(3, 3, {2, 5});
         RowAllows(3, 6, {3, 6});
         RowAllows(3, 8, {2, 6});
       },
       Jellyfish,
       kStepJellyfish,
       kUnitRow,
       0,
       Free({2, 3, 5, 6}),
       {Free({2, 5}), 3, Free({3, 6}), 6, Free({2, 6}), 8},
       Free({2, 3, 5, 6}),
       2,
       Grid({2, 3, 5, 6}, {1, 2, 4, 5, 7})},
  };
  for (const FishCase& fc : cases) Check(fc);

  const NoFishCase none[] = {
      {"a line with one free position is no part of a fish",
       [] {
         // The three columns still cover just rows 0, 4 and 8, so only the minimum of two free
         // positions per line rejects this pattern.
         ColumnAllows(4, 1, {0});
         ColumnAllows(4, 4, {4, 8});
         ColumnAllows(4, 7, {0, 4, 8});
       },
       Swordfish},
      {"a Swordfish does not take four cross lines",
       [] {
         // Any three of these columns already cover rows 1, 3, 5 and 7, one row too many: columns
         // 0, 2 and 5 give {1, 3}, {3, 5} and {5, 7}.
         ColumnAllows(9, 0, {1, 3});
         ColumnAllows(9, 2, {3, 5});
         ColumnAllows(9, 5, {5, 7});
         ColumnAllows(9, 7, {1, 7});
       },
       Swordfish},
  };
  for (const NoFishCase& nc : none) Check(nc);
}

// With 399 records in use a finding goes into the unlinked scratch record:
// the eliminations still apply, and nothing joins or leaves the used list.
TEST_F(FishTest, FullPoolUsesTheScratchRecord) {
  RowAllows(5, 2, {1, 7});
  RowAllows(5, 6, {1, 7});
  while (g_solverStepPool.count < kSolverStepPoolSize - 1) SolverStepAllocate();
  // The head of the used list must not move when the finding goes to the scratch record.
  SolverStep* newest = g_solverStepPool.newest;
  ASSERT_EQ(XWingRows(solver_), 1);
  EXPECT_EQ(g_solverStepPool.count, kSolverStepPoolSize - 1);
  EXPECT_EQ(g_solverStepPool.newest, newest);
  EXPECT_EQ(g_solverStepPool.scratch.type, kStepXWing);
  EXPECT_EQ(CellsOf(g_solverStepPool.scratch), Grid({1, 7}, {0, 1, 3, 4, 5, 7, 8}));
  EXPECT_TRUE(WorkingMasksAgree());
  // A second search finds the same X-Wing with nothing left to remove.
  EXPECT_EQ(XWingRows(solver_), 0);
  EXPECT_EQ(g_solverStepPool.count, kSolverStepPoolSize - 1);
  EXPECT_EQ(g_solverStepPool.newest, newest);
}

// Boards whose first step needs the technique; the step's whole trace and
// the run over the board.
struct BoardCase {
  const char* name;
  int32_t type, unitKind;
  uint16_t unitIndex, mask;
  uint16_t extra[6];
  uint16_t fishMask, digit;
  Cells removed;
  int column, row, placed;  // the step's placement
  // Total after the first step, with 10 for each elimination: 530 is 500 + 3 * 10 and 1050 is 1000
  // + 5 * 10.
  int points;
  uint16_t eliminations;
  uint16_t flags;
  uint16_t TechniqueStats::*counter;
};

class FishBoardTest : public CandidateStateTest {};

TEST_F(FishBoardTest, StepAndRun) {
  const BoardCase cases[] = {
      {"xwing-rows",
       kStepXWing,
       kUnitRow,
       0,
       Free({4, 7}),
       {0, 5, 0, 0, 0, 0},
       0,
       8,
       {{4, 3}, {4, 7}},
       5,
       6,
       9,
       530,
       3,
       0x0082,
       &TechniqueStats::xWings},
      {"xwing-columns",
       kStepXWing,
       kUnitColumn,
       2,
       Free({1, 3}),
       {0, 7, 0, 0, 0, 0},
       0,
       8,
       {{4, 1}},
       4,
       0,
       9,
       540,
       4,
       0x0082,
       &TechniqueStats::xWings},
      {"swordfish-columns",
       kStepSwordfish,
       kUnitColumn,
       1,
       Free({1, 5, 8}),
       {Free({1, 5, 8}), 2, Free({5, 8}), 6, 0, 0},
       Free({1, 5, 8}),
       7,
       {{4, 1}},
       4,
       0,
       8,
       1050,
       5,
       0x0102,
       &TechniqueStats::swordfish},
      // The XY-Wing that follows adds 800 and its own support.
      {"jellyfish-columns",
       kStepJellyfish,
       kUnitColumn,
       2,
       Free({4, 5, 7}),
       {Free({0, 4, 5}), 3, Free({0, 5, 7}), 5, Free({4, 5}), 7},
       Free({0, 4, 5, 7}),
       8,
       {{0, 4}, {0, 7}, {4, 0}, {4, 5}},
       0,
       4,
       7,
       1950,
       15,
       0x0602,
       &TechniqueStats::jellyfish},
  };
  for (const BoardCase& bc : cases) {
    SCOPED_TRACE(bc.name);
    const Values board = FixtureBoard("engine/fish/boards.txt", bc.name);

    // A step stopped before the fish finds nothing and is not stuck.
    Load(board);
    EXPECT_EQ(solver_.Step(4), 0);
    EXPECT_EQ(solver_.stats->stuckRuns, 0);
    for (SolverStep* q = g_solverStepPool.newest; q; q = q->next) EXPECT_NE(q->type, bc.type);

    Load(board);
    ASSERT_EQ(solver_.Step(0), 1);
    const SolverStep* record = nullptr;
    int placed = 0;
    for (SolverStep* q = g_solverStepPool.newest; q; q = q->next)
      if (q->type == bc.type) {
        EXPECT_EQ(record, nullptr) << "a second record of the type";
        record = q;
      }
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->needed);
    EXPECT_EQ(record->unitKind, bc.unitKind);
    EXPECT_EQ(record->unitIndex, bc.unitIndex);
    EXPECT_EQ(record->mask, bc.mask);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(record->extra[i], bc.extra[i]) << "extra " << i;
    EXPECT_EQ(record->fishMask, bc.fishMask);
    EXPECT_EQ(record->digit, bc.digit);
    EXPECT_EQ(CellsOf(*record), bc.removed);
    // Counts the cells that differ from the board, so a step that placed more than the expected
    // digit fails.
    for (int cell = 0; cell < 81; ++cell) placed += solver_.values[cell] != board[cell];
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(solver_.values[CellIndex(bc.column, bc.row)], bc.placed);
    const TechniqueStats& s = *solver_.stats;
    EXPECT_EQ(solver_.points, bc.points);
    EXPECT_EQ(s.*bc.counter, 1);
    EXPECT_EQ(s.eliminations, bc.eliminations);
    EXPECT_EQ(s.flags, bc.flags);
    EXPECT_EQ(s.RateLevel(false), 5);

    // The whole run: solved to the one solution, rated eXtreme; without the
    // fish it gets stuck.
    int16_t truth[81];
    // The count must be exactly 1 before truth can serve as the answer; a limit of 2 is enough to
    // reveal a second solution.
    int32_t count = 0;
    BruteForceSolve(truth, board.data(), nullptr, nullptr, false, true, &count, 2);
    ASSERT_EQ(count, 1);
    solver_.LoadBoard(board.data());
    EXPECT_GT(solver_.Run(0, false), bc.points);
    EXPECT_TRUE(solver_.solved);
    EXPECT_EQ(std::memcmp(solver_.values, truth, sizeof truth), 0);
    EXPECT_GE((*solver_.stats).*bc.counter, 1);
    EXPECT_EQ(solver_.stats->RateLevel(false), 5);
    EXPECT_EQ(std::u16string(solver_.stats->LevelLetter(false)), u"X");
    // With limit 4 the same board must end stuck at -1, which shows that the fish is required and
    // not merely used.
    solver_.LoadBoard(board.data());
    EXPECT_EQ(solver_.Run(4, false), -1);
    EXPECT_EQ((*solver_.stats).*bc.counter, 0);
  }
}

// Rating mode rates the cell that the X-Wing opens at tier 8, and every cell
// rated after it in the same step at least as high.
TEST_F(FishBoardTest, RatingModeRatesTheXWingCell) {
  const Values board = FixtureBoard("engine/fish/boards.txt", "xwing-rows");
  // The display array is global, so it is reset first; tier 1 then marks the cells that the step
  // left unrated.
  for (CCellDisplayState& cell : g_cellDisplay) {
    cell.tier = 1;
    cell.points = 0;
  }
  Load(board);
  solver_.ratingMode = 1;
  solver_.ratedPlacements = 0;
  solver_.Step(0);
  solver_.ratingMode = 0;
  EXPECT_EQ(g_cellDisplay[CellIndex(5, 6)].tier, 8);
  EXPECT_EQ(g_cellDisplay[CellIndex(5, 6)].points, 500);
  EXPECT_EQ(solver_.values[CellIndex(5, 6)], 0);
  int rated = 0;
  for (int cell = 0; cell < 81; ++cell) {
    if (board[cell] || g_cellDisplay[cell].tier == 1) continue;
    ++rated;
    EXPECT_GE(g_cellDisplay[cell].tier, 8) << cell;
  }
  // At least one cell besides the X-Wing cell must be rated, or the loop would say nothing about
  // later ones.
  EXPECT_GT(rated, 1);
}

}  // namespace
