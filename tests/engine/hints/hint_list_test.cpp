// The hint list: its operations, every request's filter and the hint kinds
// that the options switch off.
#include "engine/hints/hint_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/hints/hint_step.h"
#include "engine/solver/candidate_board.h"
#include "engine/solver/solver_step.h"
#include "model/cell_display.h"
#include "model/options.h"
#include "tests/engine/solver_test_boards.h"

namespace {

// Builds hint lists by hand from ready-made steps and checks what filtering, removing and
// redrawing leave behind. The list, the cell display and the options are global, so the fixture
// empties or resets them around each test, and tests that loop over several cases call SetUp again
// between them. The helper functions create steps on the heap and the list owns them once they are
// added. Most checks compare the kinds in the list from front to back, so the order in which steps
// are added matters.
class HintListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_hintList.DeleteAll();
    // Sets the viewed position to none, so that an index left by an earlier test cannot affect a
    // removal.
    g_hintList.steps.m_current = -1;
    for (CCellDisplayState& cell : g_cellDisplay) cell.Reset();
    // The steps receive these masks, so they have to be filled before a helper creates one. The
    // values themselves are ready by now, as member initializers run before SetUp.
    RecomputeCandidates(values.data(), candidates);
    savedOptions = g_options;
  }
  void TearDown() override {
    g_hintList.DeleteAll();
    for (CCellDisplayState& cell : g_cellDisplay) cell.Reset();
    g_options = savedOptions;
  }

  CPlacementStep* Placement(int column, int row, int digitIndex) {
    return new CPlacementStep(nullptr, values.data(), candidates, column, row, digitIndex, 1, kUnitBox);
  }
  CHintStep* Elimination() {
    return new CEliminationStep(nullptr, values.data(), candidates, 1, 0, 5, kUnitRow);
  }
  // The number of bits in digitSet decides the size of the set: 0x44 has two and makes a pair,
  // 0x07 has three and makes a triple.
  CHintStep* NRule(uint16_t digitSet) {
    return new CNRuleStep(nullptr, values.data(), candidates, 0, 1, 3, kUnitRow, digitSet);
  }
  // Makes a step of the given kind with fixed arguments; the filters tested here go by kind, so
  // the positions hardly matter. A kind without a case of its own becomes an incorrect-digit step.
  CHintStep* Simple(int32_t kind) {
    switch (kind) {
      case kHintProjection:
        return new CProjectionStep(nullptr, values.data(), candidates, false, -1, 4, 2, 508);
      case kHintXWing:
        return new CXWingStep(nullptr, values.data(), candidates, 5, 1, 8, 5, 7, true);
      case kHintSwordfish:
      case kHintJellyfish: {
        // Four lines are supplied for both fish, while the size passed below, 3 or 4, tells them
        // apart.
        const CFishStep::Line lines[4] = {{0, 500}, {1, 500}, {2, 500}, {3, 500}};
        return new CFishStep(kind, kind == kHintSwordfish ? 3 : 4, nullptr, values.data(), candidates,
                             kUnitRow, 1, 500, lines);
      }
      case kHintXYWing:
        return new CXYWingStep(nullptr, values.data(), candidates, 3, 4, 4, 7, 4, 4, 0, 1);
      case kHintColours:
        return new CColourStep(nullptr, values.data(), candidates, 4, nullptr, 1, 0, 0, 0, 2);
      case kHintPencil:
        return new CPencilHintStep(nullptr, values.data(), candidates, nullptr);
      case kHintCannotSolve:
        return new CCannotSolveStep(nullptr, values.data(), candidates);
      default:
        return new CIncorrectStep(nullptr, values.data(), candidates, 0, 0);
    }
  }

  // Reads the list from front to back, so that a single comparison checks both what is left and
  // its order.
  static std::vector<int32_t> Kinds() {
    std::vector<int32_t> kinds;
    for (int i = 0; i < g_hintList.Count(); ++i) kinds.push_back(g_hintList.At(i)->kind);
    return kinds;
  }

  Values values = FromText(kSolvedGridPuzzle);
  uint16_t candidates[81];
  GameOptions savedOptions;
};

TEST_F(HintListTest, NumberAndBoxRequestsReplaceTheFrontPlacement) {
  for (int32_t request : {kHintNumberHint, kHintBoxHint}) {
    // Empties the list again, as the previous request left its result in it.
    SetUp();
    // Newest first: the front placement is the one the request is about.
    g_hintList.Add(Placement(6, 2, 4));
    g_hintList.Add(Elimination());
    g_hintList.Add(Placement(0, 0, 8));
    g_hintList.Add(Simple(kHintXWing));
    // Before the call the list is placement (6,2), elimination, placement (0,0), X-Wing.
    // Afterwards placement (0,0) comes first and the new hint about (6,2) second: the front
    // placement and the non-placements are gone, and the hint is added at the back.
    g_hintList.FilterByRequest(request);
    const int32_t made = request == kHintNumberHint ? kHintNumber : kHintBox;
    ASSERT_EQ(Kinds(), (std::vector<int32_t>{kHintPlacement, made}));
    EXPECT_EQ(static_cast<CPlacementStep*>(g_hintList.At(0))->column, 0);
    if (request == kHintNumberHint) {
      const auto* hint = static_cast<CNumberHintStep*>(g_hintList.At(1));
      EXPECT_EQ(hint->column, 6);
      EXPECT_EQ(hint->row, 2);
      EXPECT_EQ(hint->digit, 4);
    } else {
      const auto* hint = static_cast<CBoxHintStep*>(g_hintList.At(1));
      EXPECT_EQ(hint->column, 6);
      EXPECT_EQ(hint->row, 2);
      EXPECT_EQ(hint->digitIndex, 4);
    }
    // The new hint highlights no cells of its own.
    for (uint16_t mask : g_hintList.At(1)->highlight) EXPECT_EQ(mask, 0);
  }
}

TEST_F(HintListTest, NumberRequestOverASinglePlacementLeavesOneNumberHint) {
  g_hintList.Add(Placement(6, 2, 4));
  g_hintList.FilterByRequest(kHintNumberHint);
  // The one placement is used up by the hint made from it and must not stay beside it.
  ASSERT_EQ(Kinds(), std::vector<int32_t>{kHintNumber});
}

TEST_F(HintListTest, NumberRequestWithoutAPlacementEmptiesTheList) {
  g_hintList.Add(Elimination());
  g_hintList.Add(Simple(kHintXWing));
  // This sends the box request. With no placement to build a hint from, the other steps are still
  // removed and nothing is added.
  g_hintList.FilterByRequest(kHintBoxHint);
  EXPECT_EQ(g_hintList.Count(), 0);
}

TEST_F(HintListTest, CellRequestKeepsOnlyPlacementsAsCellHints) {
  CPlacementStep* placement = Placement(6, 2, 4);
  g_hintList.Add(placement);
  g_hintList.Add(Elimination());
  // Two eliminations in a row: a loop that moves on after removing the first would skip the
  // second, which has slid into its place.
  g_hintList.Add(Elimination());
  g_hintList.FilterByRequest(kHintCellHints);
  ASSERT_EQ(Kinds(), std::vector<int32_t>{kHintCell});
  // The pointer is unchanged, so the placement was given a new kind in place and not replaced by
  // another step.
  EXPECT_EQ(g_hintList.At(0), placement);
}

TEST_F(HintListTest, TechniqueRequestKeepsOnlyTechniqueKinds) {
  const int32_t all[] = {kHintPlacement, kHintElimination, kHintProjection, kHintNRule,
                         kHintXWing,     kHintSwordfish,   kHintJellyfish,  kHintXYWing,
                         kHintColours,   kHintCannotSolve, kHintPencil,     kHintIncorrect};
  for (int32_t kind : all) {
    if (kind == kHintPlacement)
      g_hintList.Add(Placement(0, 0, 0));
    else if (kind == kHintElimination)
      g_hintList.Add(Elimination());
    else if (kind == kHintNRule)
      g_hintList.Add(NRule(0x44));
    else
      g_hintList.Add(Simple(kind));
  }
  // Seven of the twelve kinds stay, in the order they were added. Placement, elimination,
  // cannot-solve, pencil and incorrect go.
  g_hintList.FilterByRequest(kHintTechniques);
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{kHintProjection, kHintNRule, kHintXWing, kHintSwordfish,
                                           kHintJellyfish, kHintXYWing, kHintColours}));
}

TEST_F(HintListTest, SolveOnlyAndApplyRequestsChangeNothing) {
  // The last two values, 0 and 7, stand beside the named requests to show that the filter leaves
  // the list alone for them too.
  for (int32_t request : {int32_t{kHintSolveOnly}, int32_t{kHintApplyNextStep}, int32_t{0}, int32_t{7}}) {
    SetUp();
    g_hintList.Add(Placement(0, 0, 0));
    g_hintList.Add(Elimination());
    g_hintList.Add(Simple(kHintPencil));
    g_hintList.FilterByRequest(request);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{kHintPlacement, kHintElimination, kHintPencil})) << request;
  }
}

TEST_F(HintListTest, DropDisabledKindsFollowsEachOption) {
  struct Case {
    int option;
    std::vector<int32_t> kept;
  };
  // The list: projection, pair, triple, quad (4), five, X-Wing, XY-Wing,
  // Swordfish, Jellyfish, colours, and a placement that always stays.
  const std::vector<int32_t> all{kHintProjection, kHintNRule,   kHintNRule,    kHintNRule,
                                 kHintNRule,      kHintXWing,   kHintXYWing,   kHintSwordfish,
                                 kHintJellyfish,  kHintColours, kHintPlacement};
  // Gives the expected list as the full one minus the steps at these positions. Positions count
  // the entries of all, so they must match the order of the Add calls below.
  auto without = [&](std::initializer_list<int> positions) {
    std::vector<int32_t> kept;
    for (int i = 0; i < static_cast<int>(all.size()); ++i)
      if (std::find(positions.begin(), positions.end(), i) == positions.end()) kept.push_back(all[i]);
    return kept;
  };
  // The first number is the option switched off. Option 3 covers positions 3 and 4, since sets of
  // four and of five share a switch; -1 switches nothing off.
  const Case cases[] = {{0, without({0})}, {1, without({1})}, {2, without({2})}, {3, without({3, 4})},
                        {4, without({5})}, {5, without({6})}, {6, without({7})}, {7, without({8})},
                        {8, without({9})}, {-1, all}};
  for (const Case& c : cases) {
    SetUp();
    // Turns every switch back on, because the previous case left one off.
    for (uint8_t& show : g_options.showHintKinds) show = 1;
    if (c.option >= 0) g_options.showHintKinds[c.option] = 0;
    g_hintList.Add(Simple(kHintProjection));
    g_hintList.Add(NRule(0x44));
    g_hintList.Add(NRule(0x07));
    g_hintList.Add(NRule(0x0F));
    // Five bits: the set of five that disappears together with the four above it when option 3 is
    // off.
    g_hintList.Add(NRule(0x1F));
    for (int32_t kind : {kHintXWing, kHintXYWing, kHintSwordfish, kHintJellyfish, kHintColours})
      g_hintList.Add(Simple(kind));
    g_hintList.Add(Placement(0, 0, 0));
    g_hintList.DropDisabledKinds();
    EXPECT_EQ(Kinds(), c.kept) << "option " << c.option;
  }
}

TEST_F(HintListTest, FindPlacementReportsTheFirstPlacementFromTheFront) {
  // An empty list is reported as false rather than as a cell.
  EXPECT_FALSE(g_hintList.FindPlacement());
  g_hintList.Add(Elimination());
  g_hintList.Add(Placement(6, 2, 4));
  g_hintList.Add(Placement(0, 0, 8));
  ASSERT_TRUE(g_hintList.FindPlacement());
  // The result comes back through these globals. The first placement is at (6,2), behind an
  // elimination that has to be passed over.
  EXPECT_EQ(g_hintColumn, 6);
  EXPECT_EQ(g_hintRow, 2);
  EXPECT_EQ(g_hintDigit, 4);
  // A cell hint is no longer a placement.
  g_hintList.At(1)->kind = kHintCell;
  ASSERT_TRUE(g_hintList.FindPlacement());
  // With the first placement renamed to a cell hint, the search goes on to the one at (0,0).
  EXPECT_EQ(g_hintColumn, 0);
}

TEST_F(HintListTest, RemoveKindAndRemoveAllButPencilHint) {
  g_hintList.Add(Elimination());
  g_hintList.Add(Simple(kHintCannotSolve));
  // Removing a kind that is not in the list changes nothing.
  g_hintList.RemoveKind(kHintPencil);
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{kHintElimination, kHintCannotSolve}));
  EXPECT_FALSE(g_hintList.HasKind(kHintPencil));
  g_hintList.Add(Simple(kHintPencil));
  g_hintList.Add(Elimination());
  EXPECT_TRUE(g_hintList.HasKind(kHintPencil));
  // The list is elimination, cannot-solve, pencil, elimination, so this removes the first and the
  // last entry while the two between them keep their order.
  g_hintList.RemoveKind(kHintElimination);
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{kHintCannotSolve, kHintPencil}));
  g_hintList.RemoveAllButPencilHint();
  EXPECT_EQ(Kinds(), std::vector<int32_t>{kHintPencil});
}

TEST_F(HintListTest, RemovingAStepBeforeTheViewedOneMovesTheCurrentIndexBack) {
  g_hintList.Add(Elimination());
  g_hintList.Add(Simple(kHintCannotSolve));
  g_hintList.Add(Elimination());
  // Index 1 is the cannot-solve step. Removing the elimination before it moves it to 0, and the
  // index must follow; removing the one behind it must not move the index again.
  g_hintList.steps.m_current = 1;
  g_hintList.RemoveKind(kHintElimination);
  EXPECT_EQ(g_hintList.Count(), 1);
  EXPECT_EQ(g_hintList.steps.m_current, 0);
}

TEST_F(HintListTest, ClearCellMarksKeepsColourMarksUnlessAskedAndAlwaysKeepsPoints) {
  CCellDisplayState& cell = g_cellDisplay[CellIndex(2, 3)];
  for (int flag : {0, 1}) {
    // The marks are set anew on each pass, since the pass before has cleared them.
    cell.markKind = kMarkAffected;
    cell.markShapes = kShapeFill;
    cell.candidates = 5;
    cell.redMarks = 1;
    cell.greyMarks = 2;
    cell.colourMark = 4;
    cell.tier = 3;
    cell.points = 20;
    g_hintList.ClearCellMarks(flag);
    EXPECT_EQ(cell.markKind, 0);
    EXPECT_EQ(cell.markShapes, 0);
    EXPECT_EQ(cell.candidates, 0);
    EXPECT_EQ(cell.redMarks, 0);
    EXPECT_EQ(cell.greyMarks, 0);
    // The flag decides about the colour mark alone: 0 keeps the 4, 1 clears it.
    EXPECT_EQ(cell.colourMark, flag ? 0 : 4);
    EXPECT_EQ(cell.tier, 3);
    EXPECT_EQ(cell.points, 20);
  }
}

TEST_F(HintListTest, RefreshRedrawsEveryStepWithItsEliminationsInRed) {
  CCellDisplayState& stale = g_cellDisplay[CellIndex(8, 8)];
  // A mark that belongs to no step in the list, to show that the display is wiped before the steps
  // are drawn.
  stale.markKind = kMarkFewest;
  SolverStep record{};
  // Marks column 3, row 0 in the record, which makes it the cell where the step below eliminates
  // its digit. The step must be created after this to find the mark.
  SolverStep::MarkCell(&record, 3, 0);
  g_hintList.Add(Placement(6, 2, 4));
  g_hintList.Add(new CEliminationStep(&record, values.data(), candidates, 1, 0, 5, kUnitRow));
  g_hintList.Refresh(1);
  EXPECT_EQ(g_hintList.Count(), 2);
  EXPECT_EQ(stale.markKind, 0);
  EXPECT_EQ(g_cellDisplay[CellIndex(6, 2)].markKind, kMarkPlacement);
  EXPECT_EQ(g_cellDisplay[CellIndex(1, 0)].markKind, kMarkSource);
  // Digits count from 1 and bits from 0, so the elimination of digit 5 shows as bit 4, the value
  // 16.
  EXPECT_EQ(g_cellDisplay[CellIndex(3, 0)].redMarks, 1 << 4);
  EXPECT_EQ(g_cellDisplay[CellIndex(3, 0)].greyMarks, 0);
  // The redraw also leaves the hint globals pointing at the placement in the list.
  EXPECT_EQ(g_hintColumn, 6);
}

}  // namespace
