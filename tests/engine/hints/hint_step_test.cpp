// Hint steps built directly over a small fixture board: the exact
// explanation of every kind and the marks it leaves in g_cellDisplay.
#include "engine/hints/hint_step.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/solver/board_geometry.h"
#include "engine/solver/candidate_board.h"
#include "engine/solver/play_board.h"
#include "engine/solver/solver_step.h"
#include "model/cell_display.h"
#include "tessel/base/ts_string.h"
#include "tests/engine/solver_test_boards.h"

namespace {

// Converts the sink's UTF-16 text to UTF-8, so it can be compared with the narrow literals below.
std::string Text(const CTsString& s) {
  return TsUtf16ToUtf8(s.Buffer());
}

// Returns a reference, so tests can also plant a mark before a step runs and see whether it
// survives.
CCellDisplayState& At(int column, int row) {
  return g_cellDisplay[CellIndex(column, row)];
}

// The fixture puzzle and its candidate masks. A set bit in candidates means the digit is ruled
// out, the reverse of what Possible returns. Cell (0,0) allows 2 6 9, so Possible gives 2 + 32 +
// 256 = 290 and the stored mask is 511 - 290 = 221.
struct Board {
  Values values = FromText(kSolvedGridPuzzle);
  uint16_t candidates[81];
  Board() { RecomputeCandidates(values.data(), candidates); }
  uint16_t Possible(int column, int row) const {
    // The complement is computed as an int and sets the bits above the ninth too, so it is cut
    // back to the nine digit bits before the cast.
    return static_cast<uint16_t>(~candidates[CellIndex(column, row)] & kAllDigits);
  }
};

// Function statics give the array a lifetime as long as the program's, which kTextCases needs: it
// takes this pointer while globals are being initialised, and its steps are built much later.
// Later calls write the same digits again.
const uint16_t* SolvedDigits() {
  static const Values grid = FromText(kSolvedGrid);
  static uint16_t digits[81];
  for (int i = 0; i < 81; ++i) digits[i] = static_cast<uint16_t>(grid[i]);
  return digits;
}

// The expected display state of one cell. The candidates default to zero, so cells that show no
// digits can leave them out.
struct Mark {
  int column, row;
  int16_t kind, shapes, candidates = 0;
};

// The steps write into the global g_cellDisplay, so it is wiped before and after each test. Tests
// that draw several steps call SetUp themselves in between, since marks would otherwise add up.
class HintStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (CCellDisplayState& cell : g_cellDisplay) cell.Reset();
  }
  void TearDown() override {
    for (CCellDisplayState& cell : g_cellDisplay) cell.Reset();
  }

  static std::string Explain(CHintStep& step) {
    CTsString sink;
    step.Explain(&sink);
    return Text(sink);
  }

  // Exactly the listed cells carry a mark kind, shapes or candidates.
  static void ExpectMarks(const std::vector<Mark>& marks) {
    for (int c = 0; c < 9; ++c) {
      for (int r = 0; r < 9; ++r) {
        // A cell missing from the list is expected to be blank, so stray marks fail too. If a cell
        // is listed twice, the last entry counts.
        Mark want{c, r, 0, 0, 0};
        for (const Mark& m : marks)
          if (m.column == c && m.row == r) want = m;
        const CCellDisplayState& got = At(c, r);
        // Red, grey and colour marks are not compared here; tests that expect them check them
        // separately.
        EXPECT_EQ(got.markKind, want.kind) << "(" << c << "," << r << ")";
        EXPECT_EQ(got.markShapes, want.shapes) << "(" << c << "," << r << ")";
        EXPECT_EQ(got.candidates, want.candidates) << "(" << c << "," << r << ")";
      }
    }
  }

  Board board;
};

// A record that removed candidates at the given cells.
SolverStep RecordAt(std::initializer_list<std::pair<int, int>> cells) {
  SolverStep record{};
  record.masksClear = 0;
  for (const auto& [c, r] : cells) SolverStep::MarkCell(&record, c, r);
  return record;
}

// --- Texts of all kinds ----------------------------------------------------

struct TextCase {
  // The name becomes part of the gtest test name, so it must be unique and made of letters, digits
  // or underscores.
  const char* name;
  // A factory and not a finished step: the table is built before any fixture exists, while a step
  // needs the board of the test that runs it.
  std::function<std::unique_ptr<CHintStep>(const Board&)> make;
  const char* text;
};

class HintTextTest : public HintStepTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(HintTextTest, ExplainsItselfExactly) {
  // The step is made from this test's own board and copies it, so the cases cannot affect each
  // other.
  std::unique_ptr<CHintStep> step = GetParam().make(board);
  EXPECT_EQ(Explain(*step), GetParam().text);
}

// Returns a factory that keeps the arguments by value and adds the parameters these constructors
// share: no solver record, then the board's values and candidates. Without a record a step can
// still explain itself, but it has no row masks of removed candidates.
template <class Step, class... Args>
std::function<std::unique_ptr<CHintStep>(const Board&)> Make(Args... args) {
  return [=](const Board& b) -> std::unique_ptr<CHintStep> {
    return std::make_unique<Step>(nullptr, b.values.data(), b.candidates, args...);
  };
}

// The same for step classes that serve several kinds and take the kind as their first constructor
// argument, as CNumberHintStep does.
template <class Step, class... Args>
std::function<std::unique_ptr<CHintStep>(const Board&)> MakeKind(int32_t kind, Args... args) {
  return [=](const Board& b) -> std::unique_ptr<CHintStep> {
    return std::make_unique<Step>(kind, nullptr, b.values.data(), b.candidates, args...);
  };
}

// Cell hints have no class of their own. They are placement steps whose kind is changed after
// construction, which switches the text to the one that names only the cell.
std::unique_ptr<CHintStep> CellHint(const Board& b, int hidden) {
  auto step =
      std::make_unique<CPlacementStep>(nullptr, b.values.data(), b.candidates, 0, 0, 8, hidden, kUnitBox);
  step->kind = kHintCell;
  return step;
}

// Digit 4 with the two chains that the texts name. The pair 1, 1 is the green side of red-green
// and 2, 0 the blue side of blue-yellow, so the weak intersection speaks of red and yellow as the
// linked states and of green and blue as the sides left. No colour map is passed because only the
// text is checked.
std::function<std::unique_ptr<CHintStep>(const Board&)> Colour(int subKind) {
  return [=](const Board& b) -> std::unique_ptr<CHintStep> {
    return std::make_unique<CColourStep>(nullptr, b.values.data(), b.candidates, 4, nullptr, 1, 1, 2, 0,
                                         subKind);
  };
}

// Builds a swordfish for three lines and a jellyfish for any other count, both for digit 1 and on
// the same base lines.
std::function<std::unique_ptr<CHintStep>(const Board&)> Fish(int lineCount, int orientation) {
  return [=](const Board& b) -> std::unique_ptr<CHintStep> {
    // Lines 1, 6, 7 (and 9) cover the cross lines 3, 4, 8 (and 9).
    const uint16_t cover =
        static_cast<uint16_t>(kAllDigits & ~(DigitBit(3) | DigitBit(4) | DigitBit(8) | DigitBit(9)));
    CFishStep::Line lines[4] = {{0, cover}, {5, cover}, {6, cover}, {8, cover}};
    if (lineCount == 3) {
      // The swordfish takes the first three lines, and setting the bit for 9 again in its cover
      // mask removes that cross line. The mask becomes 115 + 256 = 371, and the text lists 3 4 8.
      const CFishStep::Line three[3] = {lines[0], lines[1], lines[2]};
      return std::make_unique<CSwordfishStep>(nullptr, b.values.data(), b.candidates, orientation, 1,
                                              static_cast<uint16_t>(cover | DigitBit(9)), three);
    }
    return std::make_unique<CJellyfishStep>(nullptr, b.values.data(), b.candidates, orientation, 1, cover,
                                            lines);
  };
}

// Cells are passed counting from 0 and printed counting from 1. Digits are not uniform:
// placements, reductions, projections and number hints take an index, so 4 prints as 5, while
// eliminations, X-Wings, fish and colours take the digit itself. Mask senses differ as well. In
// 508 the clear bits 0 and 1 name the projection's cells, counted row by row in the box, whereas
// the NRule masks use set bits: 0x44 is the digits 3 and 7, and cells 3 the first two of the unit.
const TextCase kTextCases[] = {
    {"HiddenSingleRow", Make<CPlacementStep>(6, 2, 4, 1, kUnitRow),
     "HIDDEN SINGLE:\rThe only remaining cell left for number 5 in the row is (7,3)."},
    {"HiddenSingleColumn", Make<CPlacementStep>(6, 2, 4, 1, kUnitColumn),
     "HIDDEN SINGLE:\rThe only remaining cell left for number 5 in the column is (7,3)."},
    {"HiddenSingleBox", Make<CPlacementStep>(6, 2, 4, 1, kUnitBox),
     "HIDDEN SINGLE:\rThe only remaining cell left for number 5 in the 3x3 grid is (7,3)."},
    {"NakedSingle", Make<CPlacementStep>(0, 0, 8, 0, kUnitBox),
     "NAKED SINGLE:\rThe number 9 must go in cell (1,1).\rAll other candidates have been eliminated."},
    {"CellHint", [](const Board& b) { return CellHint(b, 1); },
     "CELL HINT:\rThe next solution found is in cell (1,1)."},
    {"SingleRow", Make<CSingleStep>(0, 0, kUnitRow, 6),
     "SINGLE:\rAll but one numbers in the row are complete."},
    {"SingleColumn", Make<CSingleStep>(0, 0, kUnitColumn, 6),
     "SINGLE:\rAll but one numbers in the column are complete."},
    {"SingleBox", Make<CSingleStep>(0, 0, kUnitBox, 6),
     "SINGLE:\rAll but one numbers in the 3x3 grid are complete."},
    {"EliminationRow", Make<CEliminationStep>(1, 0, 5, kUnitRow),
     "ELIMINATION: The number 5 at (2,1) excludes it from other cells in the row."},
    {"EliminationColumn", Make<CEliminationStep>(1, 4, 9, kUnitColumn),
     "ELIMINATION: The number 9 at (2,5) excludes it from other cells in the column."},
    {"EliminationBox", Make<CEliminationStep>(0, 0, 5, kUnitBox),
     "ELIMINATION:\rThe number 5 at (2,1) excludes it from other cells in the 3x3 grid."},
    {"ReductionRow", Make<CReductionStep>(7, 0, 0, kUnitRow),
     "REDUCTION:\rAll but one possible positions for the number 1 in row 1 have been eliminated."},
    {"ReductionColumn", Make<CReductionStep>(7, 0, 0, kUnitColumn),
     "REDUCTION:\rAll but one possible positions for the number 1 in column 8 have been eliminated."},
    {"ProjectionBoxInRow", Make<CProjectionStep>(false, -1, 4, 2, uint16_t{508}),
     "PROJECTION:\rThe number 3 is only possible in cells (4,4)(5,4) in row 4, eliminating it from all other "
     "cells "
     "in the grid."},
    {"ProjectionBoxInColumn", Make<CProjectionStep>(false, -1, 4, 2, uint16_t{kAllDigits & ~(2 | 16)}),
     "PROJECTION:\rThe number 3 is only possible in cells (5,4)(5,5) in column 5, eliminating it from all "
     "other "
     "cells in the grid."},
    {"ProjectionRowFormation", Make<CProjectionStep>(true, 3, 3, 2, uint16_t{508}),
     "PROJECTION:\rThe number 3 is only possible in cells (4,4)(5,4) within the 3x3 grid in a row formation, "
     "eliminating it from all other cells along the row."},
    {"ProjectionColumnFormation", Make<CProjectionStep>(false, 4, 3, 2, uint16_t{kAllDigits & ~(2 | 16)}),
     "PROJECTION:\rThe number 3 is only possible in cells (5,4)(5,5) within the 3x3 grid in a column "
     "formation, "
     "eliminating it from all other cells within the column."},
    {"NRulePair", Make<CNRuleStep>(0, 1, uint16_t{3}, kUnitRow, uint16_t{0x44}),
     "NRULE PAIR:\r2 numbers - 3 7 - are constrained within 2 cells in a row at positions (1,2)(2,2). They "
     "must "
     "somehow fully occupy these cells, so candidate numbers 1 2 4 5 6 8 9 are eliminated."},
    {"NRuleTripleColumn", Make<CNRuleStep>(1, 0, uint16_t{0x111}, kUnitColumn, uint16_t{0x07}),
     "NRULE TRIPLE:\r3 numbers - 1 2 3 - are constrained within 3 cells in a column at positions "
     "(2,1)(2,5)(2,9). "
     "They must somehow fully occupy these cells, so candidate numbers 4 5 6 7 8 9 are eliminated."},
    {"NRuleFiveInBox", Make<CNRuleStep>(3, 6, uint16_t{0x1F}, kUnitBox, uint16_t{0x1F}),
     "NRULE QUADx(5):\r5 numbers - 1 2 3 4 5 - are constrained within 5 cells in a 3x3 grid at positions "
     "(4,7)(5,7)(6,7)(4,8)(5,8). They must somehow fully occupy these cells, so candidate numbers 6 7 8 9 "
     "are "
     "eliminated."},
    {"XWingRows", Make<CXWingStep>(5, 1, 8, 5, 7, true),
     "XWING:\rOnly two positions remain for number 7 in two rows (2 and 6) occurring in the same "
     "columns.\rRegardless "
     "of which opposing corners the number 7 will occupy, it will not be possible to place this number in "
     "any other "
     "cells in columns 6 and 9."},
    {"XWingColumns", Make<CXWingStep>(5, 1, 8, 5, 7, false),
     "XWING:\rOnly two positions remain for number 7 in columns 6 and 9 occurring in the same "
     "rows.\rRegardless of "
     "which opposing corners the number 7 will occupy, it will not be possible to place this number in any "
     "other "
     "cells in rows 2 and 6."},
    {"SwordfishColumns", Fish(3, kUnitColumn),
     "SWORDFISH:\rOnly two or three positions are available for number 1 in three columns 1, 6, 7 covering "
     "exactly "
     "three rows 3 4 8.\rThis formation indicates that the number 1 cannot occupy the remaining cells in the "
     "covered "
     "rows."},
    {"SwordfishRows", Fish(3, kUnitRow),
     "SWORDFISH:\rOnly two or three positions are available for number 1 in three rows 1, 6, 7 covering "
     "exactly "
     "three columns 3 4 8.\rThis formation indicates that the number 1 cannot occupy the remaining cells in "
     "the "
     "covered columns."},
    {"JellyfishColumns", Fish(4, kUnitColumn),
     "JELLYFISH:\rOnly two, three or four positions are available for number 1 in four columns 1, 6, 7, 9 "
     "covering "
     "exactly four rows 3 4 8 9.\rThis formation indicates that the number 1 cannot occupy the remaining "
     "cells in "
     "the covered rows."},
    {"JellyfishRows", Fish(4, kUnitRow),
     "JELLYFISH:\rOnly two, three or four positions are available for number 1 in four rows 1, 6, 7, 9 "
     "covering "
     "exactly four columns 3 4 8 9.\rThis formation indicates that the number 1 cannot occupy the remaining "
     "cells "
     "in the covered columns."},
    {"XYWing", Make<CXYWingStep>(3, 4, 4, 7, 4, 4, 0, uint16_t{1}),
     "XYWING:\rThere is an xy-xz-yz candidate configuration in cells (5,5)(8,5)(5,1).\rThis formation "
     "indicates that "
     "the number z(3) cannot occupy the intersection of the cells containing candidate number 3."},
    {"CannotSolve", Make<CCannotSolveStep>(),
     "The next step or cell cannot be solved.\rFor the solve-a-cell feature, other cells should be completed "
     "first, "
     "otherwise the cells with the fewest possible candidates are shown."},
    {"Broken", Make<CBrokenStep>(SolvedDigits()),
     "BROKEN:\rThe numbers in the highlighted cells are incorrect."},
    {"StrongContradiction", Colour(2),
     "COLOURS:\rStrong Contradiction - the 'green' state of the 'red-green' colour chain would eliminate "
     "itself, "
     "hence it cannot be true."},
    {"StrongIntersection", Colour(3),
     "COLOURS: Strong Intersection - one of the truth states of the 'red-green' colour chain must be true. "
     "Any "
     "candidate which would eliminate both truth states of the colour chain (at the intersection of 'red' "
     "and "
     "'green') cannot be true."},
    {"WeakContradiction", Colour(4),
     "COLOURS: Weak Contradiction - the 'green' state of the 'red-green' colour chain would eliminate both "
     "truth "
     "states of the 'blue-yellow' colour chain, hence it cannot be true."},
    {"WeakIntersection", Colour(5),
     "COLOURS: Weak Intersection - the 'red-green' and 'blue-yellow' colour chains are weakly linked through "
     "truth "
     "states 'red' and 'yellow'. Both states cannot both be true, so any candidate which would eliminate "
     "both "
     "opposing truth states of each colour chain (at the intersection of 'green' and 'blue') cannot be "
     "true."},
    {"ColouringNoSolution", Colour(0), "COLOURS: Colouring revealed no solutions for candidate number 4."},
    {"GLSingleBothWays", Make<CGLSingleStep>(1, 1, uint16_t{259}, 2, 1, uint16_t{1}),
     "GL SINGLE:\rThe number in cell (2,2) must be greater than 2 and less than 1 surrounding cells. The "
     "numbers 2 9 "
     "are eliminated."},
    {"GLSingleLess", Make<CGLSingleStep>(1, 1, uint16_t{256}, 0, 1, uint16_t{0}),
     "GL SINGLE:\rThe number in cell (2,2) must be less than 1 surrounding cells. . The number 9 is "
     "eliminated."},
    {"GLDirectGreater", Make<CGLDirectStep>(1, 0, uint16_t{15}, 0, uint16_t{1}),
     "GL DIRECT:\rThe number in cell (3,1) must be greater than the number 5 in cell (2,1). The numbers 2 3 "
     "4 are "
     "eliminated."},
    {"GLDirectLess",
     Make<CGLDirectStep>(1, 0, uint16_t{kAllDigits & ~15}, 2, uint16_t{kAllDigits & ~(16 | 32)}),
     "GL DIRECT:\rThe number in cell (1,1) must be less than the number 5 in cell (2,1). The numbers 5 6 are "
     "eliminated."},
    // (1,1) allows 2 6 9: its largest candidate is 9, its smallest 2.
    {"GLIndirectLess", Make<CGLIndirectStep>(0, 0, uint16_t{448}, 1, uint16_t{0}),
     "GL INDIRECT:\rThe number in cell (1,2) must be less than the largest candidate 9 in cell (1,1). The "
     "numbers 7 "
     "8 9 are eliminated."},
    {"GLIndirectGreater", Make<CGLIndirectStep>(0, 0, uint16_t{1}, 0, uint16_t{0}),
     "GL INDIRECT:\rThe number in cell (2,1) must be greater than the smallest candidate 2 in cell (1,1). "
     "The number "
     "1 is eliminated."},
    {"BoxHint", Make<CBoxHintStep>(4, 4, 0),
     "3x3 HINT:\rThe next solution found is contained within the highlighted 3x3 grid."},
    {"NumberHint", MakeKind<CNumberHintStep>(kHintNumber, 0, 0, 4),
     "NUMBER HINT:\rThe number 5 may be placed next somewhere on the board."},
    {"PlacedNumberHint", MakeKind<CNumberHintStep>(kHintPlacedNumber, 1, 0, 4),
     "NUMBER HINT:\rAll the placed number 5's are highlighted."},
    {"CandidateNumbersHint", MakeKind<CNumberHintStep>(kHintCandidateNumbers, -1, -1, 0x11),
     "NUMBER HINT:\rAll the selected candidate numbers are highlighted."},
    {"Incorrect", Make<CIncorrectStep>(3, 4), "INCORRECT:\rThe number in cell (4,5) is incorrect."},
    {"PencilHint", Make<CPencilHintStep>(static_cast<const CPlayBoard*>(nullptr)),
     "PENCIL HINT:\rThe possible candidates for each cell are shown. Red candidates may be eliminated."},
};

// Uses the name from the table in place of a running number, so a failing text can be recognised
// from the test's name.
INSTANTIATE_TEST_SUITE_P(AllKinds, HintTextTest, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// --- Marks ------------------------------------------------------------------

TEST_F(HintStepTest, AppendDigitsDropsTheLastCharacterEvenWhenItPrintsNothing) {
  // Any step will do here, since only its AppendDigits helper is used.
  CPlacementStep step(nullptr, board.values.data(), board.candidates, 0, 0, 0, 1, kUnitBox);
  CTsString sink(u"ab");
  // A clear bit is a digit to print, so kAllDigits prints nothing. The helper still cuts one
  // character, here the b, because it removes the space after the last digit without checking that
  // one was written. A caller must have a character to spare in the sink.
  step.AppendDigits(&sink, kAllDigits);
  EXPECT_EQ(Text(sink), "a");
  // With the bits for 2 and 9 clear, the digits go in with a space after each, and the last space
  // is cut: a becomes a2 9.
  step.AppendDigits(&sink, static_cast<uint16_t>(kAllDigits & ~(DigitBit(2) | DigitBit(9))));
  EXPECT_EQ(Text(sink), "a2 9");
}

TEST_F(HintStepTest, PlacementsFillHiddenCellsAndFrameNakedOnes) {
  // The hidden flag decides the shape, for a placement and for a cell hint alike: 1 fills the cell
  // and 0 frames it.
  struct Case {
    int hidden;
    int32_t kind;
    int16_t shape;
  } cases[] = {{1, kHintPlacement, kShapeFill},
               {0, kHintPlacement, kShapeKindFrame},
               {1, kHintCell, kShapeFill},
               {0, kHintCell, kShapeKindFrame}};
  for (const Case& c : cases) {
    // Clears the marks of the previous case, which sit in the same cell.
    SetUp();
    CPlacementStep step(nullptr, board.values.data(), board.candidates, 6, 2, 4, c.hidden, kUnitRow);
    step.kind = c.kind;
    step.ShowMarks();
    ExpectMarks({{6, 2, kMarkPlacement, c.shape}});
  }
}

TEST_F(HintStepTest, SingleMarksTheRestOfItsUnitButLeavesSubsetCells) {
  // Planted before the step runs: a subset mark from another step must win over the plain affected
  // mark.
  At(3, 0).markKind = kMarkSubset;
  CSingleStep step(nullptr, board.values.data(), board.candidates, 0, 0, kUnitRow, 6);
  step.ShowMarks();
  // The planted cell is expected with shape 0, so the step may not add its fill there either. The
  // step's own cell (0,0) is not listed and must stay blank.
  std::vector<Mark> want{{3, 0, kMarkSubset, 0}};
  for (int c = 1; c < 9; ++c)
    if (c != 3) want.push_back({c, 0, kMarkAffected, kShapeFill});
  ExpectMarks(want);

  // Wipes the row's marks so that the box step is checked on a blank board.
  SetUp();
  CSingleStep box(nullptr, board.values.data(), board.candidates, 4, 4, kUnitBox, 6);
  box.ShowMarks();
  want.clear();
  // The box of (4,4) spans columns and rows 3 to 5. Its other eight cells are marked and the cell
  // itself is left out.
  for (int c = 3; c < 6; ++c)
    for (int r = 3; r < 6; ++r)
      if (c != 4 || r != 4) want.push_back({c, r, kMarkAffected, kShapeFill});
  ExpectMarks(want);
}

TEST_F(HintStepTest, EliminationMarksItsSourceAndLineAndPassMarksTheDigit) {
  // The record names two of the row's cells. ShowMarks bars the whole row whatever the record
  // says, while MarkPass touches only the recorded cells.
  SolverStep record = RecordAt({{0, 0}, {2, 0}});
  CEliminationStep step(&record, board.values.data(), board.candidates, 1, 0, 5, kUnitRow);
  step.ShowMarks();
  std::vector<Mark> want{{1, 0, kMarkSource, kShapeFill}};
  for (int c = 0; c < 9; ++c)
    if (c != 1) want.push_back({c, 0, kMarkAffected, kShapeHorizontalBar});
  ExpectMarks(want);
  // Pass 1 writes the removed digit as red marks and pass 0 as grey ones. Cell (3,0) is barred but
  // not in the record, so it gets neither.
  step.MarkPass(1);
  EXPECT_EQ(At(0, 0).redMarks, DigitBit(5));
  EXPECT_EQ(At(2, 0).redMarks, DigitBit(5));
  EXPECT_EQ(At(3, 0).redMarks, 0);
  step.MarkPass(0);
  EXPECT_EQ(At(2, 0).greyMarks, DigitBit(5));

  SetUp();
  // The same step along a column: the bars turn vertical and the source at (1,4) stays filled.
  CEliminationStep column(nullptr, board.values.data(), board.candidates, 1, 4, 9, kUnitColumn);
  column.ShowMarks();
  want = {{1, 4, kMarkSource, kShapeFill}};
  for (int r = 0; r < 9; ++r)
    if (r != 4) want.push_back({1, r, kMarkAffected, kShapeVerticalBar});
  ExpectMarks(want);

  SetUp();
  // Here (0,0) only names the box. The step has to look up where the 5 stands, finds it at (1,0),
  // and marks that cell without any bars.
  CEliminationStep box(nullptr, board.values.data(), board.candidates, 0, 0, 5, kUnitBox);
  box.ShowMarks();
  ExpectMarks({{1, 0, kMarkSource, kShapeFill}});
}

TEST_F(HintStepTest, ReductionSquaresTheLineExceptTheRemainingCell) {
  // A projection mark set earlier must survive, so this cell is expected with neither the affected
  // mark nor the square.
  At(2, 0).markKind = kMarkProjection;
  // Cell (7,0) is the position left for the digit and stays blank; the squares go on the places
  // that were ruled out.
  CReductionStep step(nullptr, board.values.data(), board.candidates, 7, 0, 0, kUnitRow);
  step.ShowMarks();
  std::vector<Mark> want{{2, 0, kMarkProjection, 0}};
  for (int c = 0; c < 9; ++c)
    if (c != 7 && c != 2) want.push_back({c, 0, kMarkAffected, kShapeInnerSquare});
  ExpectMarks(want);
}

TEST_F(HintStepTest, ProjectionMarksTheBoxCellsOrTheWholeLine) {
  // Box 4 is the middle one. Mask 508 has bits 0 and 1 clear, which are its first two cells, (3,3)
  // and (4,3). The digit index 2 makes the shown candidate a 3.
  CProjectionStep box(nullptr, board.values.data(), board.candidates, false, -1, 4, 2, 508);
  box.ShowMarks();
  ExpectMarks({{3, 3, kMarkProjection, kShapeInnerSquare, DigitBit(3)},
               {4, 3, kMarkProjection, kShapeInnerSquare, DigitBit(3)}});

  SetUp();
  // A placed cell outside the segment keeps its mark; one inside does not.
  At(0, 3).markKind = kMarkPlacement;
  // (5,3) lies in the box segment of row 3, columns 3 to 5, so its placement mark gives way to the
  // affected one. (0,3) lies outside and keeps its own.
  At(5, 3).markKind = kMarkPlacement;
  CProjectionStep line(nullptr, board.values.data(), board.candidates, true, 3, 3, 2, 508);
  line.ShowMarks();
  // The two cells of the projection belong to the line as well, so they carry the bar together
  // with their square.
  const int16_t both = kShapeHorizontalBar | kShapeInnerSquare;
  std::vector<Mark> want{{0, 3, kMarkPlacement, 0},
                         {3, 3, kMarkProjection, both, DigitBit(3)},
                         {4, 3, kMarkProjection, both, DigitBit(3)},
                         {5, 3, kMarkAffected, kShapeHorizontalBar}};
  // The rest of the row, without column 0, whose planted mark was kept.
  for (int c : {1, 2, 6, 7, 8}) want.push_back({c, 3, kMarkAffected, kShapeHorizontalBar});
  ExpectMarks(want);
  // MarkPass reddens the cells named in the record, so a step with one is needed; the steps above
  // were built without.
  SolverStep record = RecordAt({{7, 3}});
  CProjectionStep passed(&record, board.values.data(), board.candidates, true, 3, 3, 2, 508);
  passed.MarkPass(1);
  EXPECT_EQ(At(7, 3).redMarks, DigitBit(3));
}

TEST_F(HintStepTest, NRuleShowsTheSubsetAndItsPassMarksTheOtherCandidates) {
  // Row 2 of the board: (0,1) and (1,1) are empty.
  CNRuleStep step(nullptr, board.values.data(), board.candidates, 0, 1, 3, kUnitRow, 0x44);
  step.ShowMarks();
  // The subset's digits are 3 and 7, from mask 0x44, but each cell shows just those it can still
  // take. That is why the expected value is worked out from the board.
  const int16_t shown0 = static_cast<int16_t>(board.Possible(0, 1) & 0x44);
  const int16_t shown1 = static_cast<int16_t>(board.Possible(1, 1) & 0x44);
  ExpectMarks(
      {{0, 1, kMarkSubset, kShapeInnerSquare, shown0}, {1, 1, kMarkSubset, kShapeInnerSquare, shown1}});
  // This step has no record. Its pass works on the subset's own cells and reddens the candidates
  // they hold besides 3 and 7.
  step.MarkPass(1);
  EXPECT_EQ(At(0, 1).redMarks, board.Possible(0, 1) & ~0x44);
  EXPECT_EQ(At(1, 1).redMarks, board.Possible(1, 1) & ~0x44);
  // Makes sure that something was really eliminated; otherwise the comparisons above could pass
  // with zero on both sides.
  EXPECT_NE(At(0, 1).redMarks, 0);
}

TEST_F(HintStepTest, XWingFramesTheCornersAndBarsTheirOtherCells) {
  // The arguments are two opposite corners, (5,1) and (8,5), then the digit 7 and the flag for a
  // pattern found in rows.
  CXWingStep step(nullptr, board.values.data(), board.candidates, 5, 1, 8, 5, 7, true);
  step.ShowMarks();
  std::vector<Mark> want;
  // In a row pattern the digit is removed along the columns, so the bars run down columns 5 and 8.
  // The corners in rows 1 and 5 get a frame and the digit, but no mark kind.
  for (int c : {5, 8})
    for (int r = 0; r < 9; ++r)
      want.push_back(r == 1 || r == 5 ? Mark{c, r, 0, kShapeFrame10, DigitBit(7)}
                                      : Mark{c, r, kMarkAffected, kShapeVerticalBar});
  ExpectMarks(want);
}

TEST_F(HintStepTest, FishFramesItsCellsAndBarsTheCoveredLinesAndPassMarksItsDigit) {
  // Bits 0 and 4 are clear, so the covered rows are 0 and 4.
  const uint16_t cover = static_cast<uint16_t>(kAllDigits & ~(DigitBit(1) | DigitBit(5)));
  // Columns 0 and 3 hold the digit in rows 0 and 4 (column 3 only in row 4).
  CFishStep::Line lines[3] = {{0, cover}, {3, static_cast<uint16_t>(kAllDigits & ~DigitBit(5))}, {6, cover}};
  SolverStep record = RecordAt({{8, 4}});
  CSwordfishStep step(&record, board.values.data(), board.candidates, kUnitColumn, 2, cover, lines);
  step.ShowMarks();
  std::vector<Mark> want;
  for (int c = 0; c < 9; ++c) {
    for (int r : {0, 4}) {
      // Cell (3,0) lies in a fish column and in a covered row, but column 3 has the digit in row 4
      // only. It must get a bar like any other cell of the row and not a frame.
      const bool onFish = c == 0 || c == 6 || (c == 3 && r == 4);
      want.push_back(onFish ? Mark{c, r, 0, kShapeFrame40, DigitBit(2)}
                            : Mark{c, r, kMarkAffected, kShapeHorizontalBar});
    }
  }
  ExpectMarks(want);
  // Only the recorded cell gets the red digit, although both covered rows are barred.
  step.MarkPass(1);
  EXPECT_EQ(At(8, 4).redMarks, DigitBit(2));
}

TEST_F(HintStepTest, XYWingShowsThePivotsPairAndTheWingsDigits) {
  // z is 3, the pivot is (4,4) and the wings are (7,4) and (4,0).
  CXYWingStep step(nullptr, board.values.data(), board.candidates, 3, 4, 4, 7, 4, 4, 0, 1);
  // A leftover candidate on the pivot. The expected marks have no 9, so the step must replace what
  // the cell shows and not add to it.
  At(4, 4).candidates = DigitBit(9);
  step.ShowMarks();
  // The pivot shows 1 and 2, and each wing shows one of these with z: 1 and 3 on the first, 2 and
  // 3 on the second.
  ExpectMarks({{4, 4, 0, kShapeFrame100, static_cast<int16_t>(DigitBit(1) | DigitBit(2))},
               {7, 4, 0, kShapeFrame100, static_cast<int16_t>(DigitBit(1) | DigitBit(3))},
               {4, 0, 0, kShapeFrame100, static_cast<int16_t>(DigitBit(2) | DigitBit(3))}});
}

TEST_F(HintStepTest, CannotSolveShowsEveryCandidateAndSquaresTheFewest) {
  CCannotSolveStep step(nullptr, board.values.data(), board.candidates);
  step.ShowMarks();
  // Starts one above the highest possible count, so the first open cell sets it. Cells with a
  // count of 0 are skipped, or filled cells would win.
  int fewest = 10;
  for (int cell = 0; cell < 81; ++cell) {
    const int n = step.CandidateCount(cell / 9, cell % 9);
    if (n > 0 && n < fewest) fewest = n;
  }
  ASSERT_LT(fewest, 10);
  int squared = 0;
  for (int cell = 0; cell < 81; ++cell) {
    const int c = cell / 9, r = cell % 9;
    // Every cell is compared, so the step must also leave the filled ones without candidates.
    EXPECT_EQ(At(c, r).candidates, board.Possible(c, r));
    // Several cells can share the lowest count, and each of them has to be marked.
    const bool fewestCell = step.CandidateCount(c, r) == fewest;
    EXPECT_EQ(At(c, r).markKind, fewestCell ? kMarkFewest : 0);
    squared += fewestCell;
  }
  EXPECT_GT(squared, 0);
}

TEST_F(HintStepTest, BrokenSquaresOnlyTheWrongDigits) {
  Values wrong = board.values;
  // The fives stand at (1,0) among others, so a 6 there contradicts the solution. The empty cells
  // differ from the solution too, but they are not wrong digits and must stay unmarked.
  wrong[CellIndex(1, 0)] = 6;
  CBrokenStep step(nullptr, wrong.data(), board.candidates, SolvedDigits());
  step.ShowMarks();
  ExpectMarks({{1, 0, kMarkAffected, kShapeInnerSquare}});
}

TEST_F(HintStepTest, ColouringWritesTheColourMarksAndTheDigitWhereItIsPossible) {
  // One entry per cell, with 0 for no colour. Values 1 to 10 are copied into the colour mark, two
  // for each of five chains.
  uint16_t colours[81] = {};
  colours[CellIndex(0, 0)] = 1;
  colours[CellIndex(0, 1)] = 10;
  // A sixth chain has no mark colour of its own.
  colours[CellIndex(1, 1)] = 11;
  // An old colour on a cell that is in no chain. The step writes the whole board, so this one has
  // to go back to 0.
  At(2, 2).colourMark = 4;
  // (0,1) allows 2; it already shows 2 as eliminated.
  At(0, 1).greyMarks = DigitBit(2);
  CColourStep step(nullptr, board.values.data(), board.candidates, 2, colours, 1, 0, 0, 0, 2);
  step.ShowMarks();
  EXPECT_EQ(At(0, 0).colourMark, 1);
  EXPECT_EQ(At(0, 1).colourMark, 10);
  // The value 11 belongs to the sixth chain and leaves the cell uncoloured instead of running past
  // the known colours.
  EXPECT_EQ(At(1, 1).colourMark, 0);
  EXPECT_EQ(At(2, 2).colourMark, 0);
  for (int cell = 0; cell < 81; ++cell) {
    const int c = cell / 9, r = cell % 9;
    // The digit is shown wherever the board allows it, not just on coloured cells. Cell (0,1) is
    // the exception because its 2 is already marked as eliminated.
    const bool shown = (board.Possible(c, r) & DigitBit(2)) && !(c == 0 && r == 1);
    EXPECT_EQ(At(c, r).candidates, shown ? DigitBit(2) : 0) << cell;
  }
  // Chains count from 1 and states are 0 or 1. Chain 0 and any chain above 5 have no name, so the
  // lookup answers undefined and does not fail.
  EXPECT_STREQ(CColourStep::ColourName(3, 0), "pink");
  EXPECT_STREQ(CColourStep::ColourName(6, 1), "undefined");
  EXPECT_STREQ(CColourStep::ColourName(5, 1), "light");
  EXPECT_STREQ(CColourStep::ColourName(1, 0), "red");
  EXPECT_STREQ(CColourStep::ColourName(0, 0), "undefined");
}

TEST_F(HintStepTest, GreaterLessStepsFrameTheirCellAndPassMarksTheEliminatedDigits) {
  // One record serves all three steps, so the red marks always land on (2,0), whichever cell the
  // step frames.
  SolverStep record = RecordAt({{2, 0}});
  CGLSingleStep single(&record, board.values.data(), board.candidates, 2, 0, 259, 2, 1, 1);
  CGLDirectStep direct(&record, board.values.data(), board.candidates, 1, 0, 15, 0, 1);
  CGLIndirectStep indirect(&record, board.values.data(), board.candidates, 3, 0, 15, 2, 0);
  // The eliminated digits are the step's mask without those that were ruled out before, the last
  // constructor argument. The single gives 259 without 1, which is 258 or digits 2 and 9; the
  // direct step gives 15 without 1, which is 14 or digits 2 3 4; the indirect step had nothing
  // ruled out and keeps 15.
  const struct {
    CHintStep* step;
    int column;
    int16_t shape;
    uint16_t eliminated;
  } cases[] = {
      {&single, 2, kShapeFrame10, 258}, {&direct, 1, kShapeFrame40, 14}, {&indirect, 3, kShapeFrame80, 15}};
  for (const auto& c : cases) {
    // Each step is checked on a blank board, because all three write their red marks to the same
    // cell.
    SetUp();
    c.step->ShowMarks();
    // The direct and indirect steps frame the neighbour they reason from, in columns 1 and 3, and
    // the single frames the cell that loses digits.
    ExpectMarks({{c.column, 0, 0, c.shape}});
    c.step->MarkPass(1);
    EXPECT_EQ(At(2, 0).redMarks, c.eliminated);
  }
}

TEST_F(HintStepTest, BoxAndNumberHintsMarkTheirCells) {
  // Any cell can name the box; the marks cover all nine cells around (4,4), that cell included.
  CBoxHintStep box(nullptr, board.values.data(), board.candidates, 4, 4, 0);
  box.ShowMarks();
  std::vector<Mark> want;
  for (int c = 3; c < 6; ++c)
    for (int r = 3; r < 6; ++r) want.push_back({c, r, kMarkPlacement, kShapeFill});
  ExpectMarks(want);

  // The fives stand at (1,0), (5,2), (6,4) and (7,6); the placed-number hint
  // leaves its own cell out.
  SetUp();
  // The digit argument is the index 4, meaning the number 5, and (1,0) is the hint's own cell.
  CNumberHintStep placed(kHintPlacedNumber, nullptr, board.values.data(), board.candidates, 1, 0, 4);
  placed.ShowMarks();
  ExpectMarks(
      {{5, 2, kMarkSource, kShapeFill}, {6, 4, kMarkSource, kShapeFill}, {7, 6, kMarkSource, kShapeFill}});

  SetUp();
  // Cell (0,0) is where the number would go next. It must not be marked, since the hint gives away
  // the number only; the fives already placed are filled instead.
  CNumberHintStep next(kHintNumber, nullptr, board.values.data(), board.candidates, 0, 0, 4);
  next.ShowMarks();
  ExpectMarks({{1, 0, kMarkSource, kShapeFill},
               {5, 2, kMarkSource, kShapeFill},
               {6, 4, kMarkSource, kShapeFill},
               {7, 6, kMarkSource, kShapeFill}});

  SetUp();
  // Set bits are the chosen digits here, unlike in the candidate masks. The value is 2 + 32 = 34,
  // and -1 stands for no cell.
  const uint16_t selected = DigitBit(2) | DigitBit(6);
  CNumberHintStep digits(kHintCandidateNumbers, nullptr, board.values.data(), board.candidates, -1, -1,
                         selected);
  digits.ShowMarks();
  want.clear();
  // One matching candidate is enough to mark a cell. Filled cells are left out even if they hold a
  // chosen digit.
  for (int cell = 0; cell < 81; ++cell)
    if (board.values[cell] == 0 && (board.Possible(cell / 9, cell % 9) & selected))
      want.push_back({cell / 9, cell % 9, kMarkSource, kShapeFill});
  // An empty list would make the comparison pass for a step that draws nothing.
  ASSERT_FALSE(want.empty());
  ExpectMarks(want);
}

TEST_F(HintStepTest, IncorrectSquaresItsCell) {
  // The cell is marked because the step names it; this class is given no solution to compare with.
  CIncorrectStep step(nullptr, board.values.data(), board.candidates, 3, 4);
  step.ShowMarks();
  ExpectMarks({{3, 4, kMarkAffected, kShapeInnerSquare}});
}

TEST_F(HintStepTest, PencilHintShowsItsCandidatesAndRedsThePencilMarksTheyExclude) {
  // The player's live board is separate from the board the step copies: its pencil marks are
  // judged against the step's candidates.
  CPlayBoard live;
  std::copy(board.values.begin(), board.values.end(), live.values);
  // (0,0) allows 2 6 9: the player pencilled 2 and 3, and 1 in the filled (1,0).
  live.pencil[CellIndex(0, 0)] = static_cast<uint16_t>(kAllDigits & ~(DigitBit(2) | DigitBit(3)));
  live.pencil[CellIndex(1, 0)] = static_cast<uint16_t>(kAllDigits & ~DigitBit(1));
  CPencilHintStep step(nullptr, board.values.data(), board.candidates, &live);
  step.ShowMarks();
  // ShowMarks puts up the step's own candidates and not the player's pencil marks.
  for (int cell = 0; cell < 81; ++cell)
    EXPECT_EQ(At(cell / 9, cell % 9).candidates, board.Possible(cell / 9, cell % 9)) << cell;
  step.MarkPass(1);
  // The 2 is a real candidate and stays plain, while the 3 is not possible in this cell and turns
  // red.
  EXPECT_EQ(At(0, 0).redMarks, DigitBit(3));
  // The pencilled 1 sits under a placed digit, and filled cells are passed over.
  EXPECT_EQ(At(1, 0).redMarks, 0);
  step.MarkPass(0);
  EXPECT_EQ(At(0, 0).greyMarks, DigitBit(3));
}

TEST_F(HintStepTest, CopiesTheBoardAndTheRecordsRowMasks) {
  SolverStep record = RecordAt({{4, 2}, {7, 2}, {0, 8}});
  // The simplest step class is used because what is tested here, the copied board and the row
  // masks, is common to the hint steps.
  CIncorrectStep step(&record, board.values.data(), board.candidates, 0, 0);
  // Changed after the step was built. The step has to keep its own copy, or a hint still in the
  // list would change with the player's moves.
  board.values[0] = 9;
  EXPECT_EQ(step.values[0], 0);
  // The index is the row and the bit the column: cells (4,2) and (7,2) give 16 + 128 = 144 in row
  // 2.
  EXPECT_EQ(step.highlight[2], (1 << 4) | (1 << 7));
  EXPECT_EQ(step.highlight[8], 1);
  EXPECT_TRUE(step.IsCandidate(0, 0, 2));
  EXPECT_FALSE(step.IsCandidate(0, 0, 3));
  // The three candidates of (0,0) are 2, 6 and 9.
  EXPECT_EQ(step.CandidateCount(0, 0), 3);
  // Sets a cell by hand, in addition to those copied from the record.
  step.SetHighlight(5, 5);
  EXPECT_EQ(step.highlight[5], 1 << 5);
}

}  // namespace
