#include <gtest/gtest.h>

#include "engine/solver/logical_solver.h"
#include "engine/solver/solver_tables.h"
#include "engine/solver/techniques.h"
#include "model/options.h"
#include "tests/engine/solver_test_boards.h"

namespace {

Values Rows(std::initializer_list<std::string_view> rows) {
  std::string text;
  for (std::string_view r : rows) text += r;
  return FromText(text);
}

class TechniquesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_options.glMode;
    g_options.glMode = 0;
  }
  void TearDown() override { g_options.glMode = saved_; }

  void Load(const Values& board) {
    solver_.LoadBoard(board.data());
    solver_.stats->Clear();
    solver_.InitState();
  }

  // Traces a technique record on its own, as a placement's trace would.
  int Trace(SolverStep* record) {
    for (SolverStep* q = record; q; q = q->next) q->needed = q->visited = 0;
    solver_.stats->Clear();
    SetTraceStats(solver_.stats.get());
    return TraceStep(record);
  }

  static uint16_t Allowed(int column, int row) {
    return static_cast<uint16_t>(511 & ~g_solverWork.working.cell[9 * column + row]);
  }

  CLogicalSolver solver_;
  uint8_t saved_ = 0;
};

struct SubsetCase {
  const char* name;
  Values board;
  int smallest, largest;
  int32_t unitKind;
  int unitIndex;
  uint16_t positions, digits;
  int points;  // of the record traced on its own
  int eliminations;
  int level;
};

TEST_F(TechniquesTest, NRuleFindsHiddenSubsets) {
  const SubsetCase cases[] = {
      // 3 and 7 only at (0,0) and (1,0): column 2 holds both further down.
      {"pair in a row",
       Rows({"...124568", ".........", ".........", ".........", "..3......", ".........", ".........",
             "..7......"}),
       2, 2, kUnitRow, 0, 0x003, 0x044, 220, 2, 4},
      // Box 0 keeps 1, 2 and 3 in its top row: boxes 1 and 2 hold them in
      // rows 1 and 2.
      {"triple in a box", Rows({"......789", "...123...", "......123"}), 3, 3, kUnitBox, 0, 0x007, 0x007, 360,
       6, 4},
      // Row 0 keeps 1-4 in columns 0-3: box 2 holds them, 5 and 6 fill
      // columns 4 and 5.
      {"quad in a row", Rows({"....56...", "......12.", "......34."}), 4, 6, kUnitRow, 0, 0x00F, 0x00F, 1040,
       4, 4},
  };
  for (const SubsetCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    Load(sc.board);
    ASSERT_EQ(NRule(solver_, sc.smallest, sc.largest), 1);
    SolverStep* r = g_solverStepPool.newest;
    ASSERT_EQ(r->type, kStepNRule);
    EXPECT_EQ(r->unitKind, sc.unitKind);
    EXPECT_EQ(r->unitIndex, sc.unitIndex);
    EXPECT_EQ(r->mask, sc.positions);
    EXPECT_EQ(r->digit, sc.digits);
    // Every cell of the subset keeps only the subset's digits.
    for (int p = 0; p < 9; ++p) {
      if (!(sc.positions & (1 << p))) continue;
      int column = sc.unitKind == kUnitBox ? BoxColumn(sc.unitIndex, p) : p;
      int row = sc.unitKind == kUnitBox ? BoxRow(sc.unitIndex, p) : sc.unitIndex;
      EXPECT_EQ(Allowed(column, row) & ~sc.digits, 0) << p;
      EXPECT_TRUE(r->RemovedAt(column, row)) << p;
    }
    EXPECT_EQ(Trace(r), sc.points);
    EXPECT_EQ(solver_.stats->eliminations, sc.eliminations);
    EXPECT_EQ(solver_.stats->RateLevel(false), sc.level);
  }
}

TEST_F(TechniquesTest, NRuleNeverCoversAllEmptyCellsOfAUnit) {
  // As the pair board, but (2,0) holds 9: 3 and 7 fill the only two empty
  // cells of row 0, which is no subset.
  Load(Rows({"..9124568", ".........", ".........", ".........", "..3......", ".........", ".........",
             "..7......"}));
  EXPECT_EQ(NRule(solver_, 2, 2), 0);
  EXPECT_EQ(g_solverStepPool.newest ? g_solverStepPool.newest->type : 0, kStepElimination);
}

TEST_F(TechniquesTest, ProjectionFromABoxRowUpdatesTheWholeBand) {
  // Rows 3 and 5 of box 4 are filled, so 1 can only go in row 4 there, and
  // is still possible along row 4 in boxes 3 and 5.
  Load(Rows({".........", ".........", ".........", "...234...", ".........", "...567..."}));
  ASSERT_EQ(Projection(solver_), 1);
  SolverStep* r = g_solverStepPool.newest;
  ASSERT_EQ(r->type, kStepProjection);
  EXPECT_EQ(r->digit, 0);
  EXPECT_EQ(r->unitKind, kUnitRow);
  EXPECT_EQ(r->unitIndex, 4);
  EXPECT_EQ(r->mask, g_solverWork.working.box[0][4]);
  // Row 4 outside box 4 lost the digit ...
  for (int c = 0; c < 9; ++c) {
    const bool outside = c < 3 || c > 5;
    EXPECT_EQ(((g_solverWork.working.cell[9 * c + 4]) & 1) != 0, outside) << c;
    EXPECT_EQ(r->RemovedAt(c, 4), outside) << c;
  }
  // ... and boxes 3 and 5 lost the three positions of that row.
  EXPECT_EQ(g_solverWork.working.box[0][3] & 0x038, 0x038);
  EXPECT_EQ(g_solverWork.working.box[0][5] & 0x038, 0x038);
  EXPECT_EQ(g_solverWork.working.row[0][4], 511 & ~0x038);
}

}  // namespace
