// The solver's hint entry points: the next-step hint and its requests, the
// hint for one cell, the technique hints, the broken-board check, the rating
// step, and the hint steps made from the solver's records.
#include "engine/hints/hint_solver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/document/game_link.h"
#include "engine/document/move_history.h"
#include "engine/hints/hint_list.h"
#include "engine/hints/hint_step.h"
#include "engine/solver/brute_force.h"
#include "engine/solver/candidate_board.h"
#include "engine/solver/techniques.h"
#include "model/cell_display.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/base/ts_string.h"
#include "tests/engine/solver_test_boards.h"

namespace {

// Empties the list and the marks as the game does, and counts the calls.
class HintGame : public CGameLink {
 public:
  void ClearHintsAndRefresh() override {
    ++clears;
    g_hintList.DeleteAll();
    g_hintList.ClearCellMarks(1);
  }
  // Tests read this to tell whether a request dropped the old list through the game link: the
  // apply request expects 1, while solve-only and a broken board expect 0.
  int clears = 0;
};

// A board with its finished solution. Both arrays use CellIndex order, column times 9 plus row, so
// index 12 is column 1, row 3. A zero in values is an empty cell.
struct Puzzle {
  Values values;
  uint16_t solution[81];
};

// Solves the board by brute force so that tests can compare each placed digit with a known answer.
// That only works when the answer is unique; with two solutions a valid step could disagree with
// the stored one.
Puzzle Load(std::string_view text) {
  Puzzle p{FromText(text), {}};
  int16_t solved[81];
  int32_t count = 0;
  BruteForceSolve(solved, p.values.data(), nullptr, nullptr, false, true, &count, 2);
  // EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns void.
  EXPECT_EQ(count, 1) << text;
  for (int i = 0; i < 81; ++i) p.solution[i] = static_cast<uint16_t>(solved[i]);
  return p;
}

// Keeps the list order and repeats, so comparing two results checks which steps were made and in
// what sequence.
std::vector<int32_t> Kinds() {
  std::vector<int32_t> kinds;
  for (int i = 0; i < g_hintList.Count(); ++i) kinds.push_back(g_hintList.At(i)->kind);
  return kinds;
}

// Clears the marks first, so that what an earlier step left on the board does not mix with this
// one's.
std::string Explained(CHintStep* step) {
  g_hintList.ClearCellMarks(1);
  CTsString sink;
  step->Explain(&sink);
  std::string text = TsUtf16ToUtf8(sink.Buffer());
  std::string escaped;
  // A carriage return becomes a backslash and an r. The fixture files hold one case per line and
  // are compared as plain text, so expected texts can spell the break in that form.
  for (char ch : text) escaped += ch == '\r' ? std::string("\\r") : std::string(1, ch);
  return escaped;
}

// The hint list, cell marks, options and scramble flag are globals shared by the tests. The
// fixture sets them to a known state and puts the options back afterwards, so the tests do not
// depend on their order.
class HintSolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The link has to be in place before a solver runs, since an apply request clears the old
    // hints through it.
    SetGameLink(&game);
    g_hintList.DeleteAll();
    for (CCellDisplayState& cell : g_cellDisplay) cell.Reset();
    // Saved before the next lines switch on every hint kind and turn greater/less mode off; saving
    // later would make TearDown restore the test's own settings.
    savedOptions = g_options;
    for (uint8_t& show : g_options.showHintKinds) show = 1;
    g_options.glMode = 0;
    g_scrambleOn = 0;
  }
  void TearDown() override {
    g_hintList.DeleteAll();
    // The game object is a member that dies with the fixture, so the global link must not keep
    // pointing at it.
    SetGameLink(nullptr);
    g_options = savedOptions;
    g_scrambleOn = 0;
  }

  HintGame game;
  GameOptions savedOptions;
};

// The technique states: kind, board, expected text of the first step of
// that kind in the next-step hint.
struct StateCase {
  int32_t kind;
  std::string board;
  std::string text;
};

// Reads one case per line: kind number, tab, board, tab, expected text. A file that cannot be
// opened gives an empty vector, which is why the explaining tests assert a minimum count before
// they loop. The order of the lines is kept, and the stuck-logic test relies on it.
std::vector<StateCase> ReadStates(const char* name = "steps.txt") {
  std::vector<StateCase> cases;
  std::ifstream in(std::string(LS_FIXTURES) + "/engine/hints/" + name);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // For a one-digit kind and an 81-character board, a is 1 and b is 83, so the board is the 83 -
    // 1 - 1 = 81 characters from index 2. The text is all that follows the second tab.
    const size_t a = line.find('\t'), b = line.find('\t', a + 1);
    cases.push_back({std::stoi(line.substr(0, a)), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  return cases;
}

TEST_F(HintSolverTest, NextStepHintExplainsEachTechniqueFromItsRecord) {
  const std::vector<StateCase> cases = ReadStates();
  ASSERT_GE(cases.size(), 11u);
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.board);
    Puzzle p = Load(c.board);
    CMoveHistory history;
    CHintSolver solver;
    // Fills the global g_hintList, which the loop below searches for the first step of the wanted
    // kind. If there is none, text stays empty and the comparison fails with the kind in its
    // message.
    solver.NextHint(kHintApplyNextStep, p.values.data(), p.solution, nullptr, nullptr, &history);
    std::string text;
    for (int i = 0; i < g_hintList.Count() && text.empty(); ++i)
      if (g_hintList.At(i)->kind == c.kind) text = Explained(g_hintList.At(i));
    EXPECT_EQ(text, c.text) << "kind " << c.kind;
  }
}

TEST_F(HintSolverTest, TechniqueHintsExplainTheFishAndColouringRecords) {
  const std::vector<StateCase> cases = ReadStates("techniques.txt");
  ASSERT_GE(cases.size(), 4u);
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.board);
    Puzzle p = Load(c.board);
    // HintForCell gets a copy because it can write a placed digit into the array it is given, as
    // the one-cell test below shows.
    Values values = p.values;
    CHintSolver solver;
    // Column and row -1 ask for no particular cell, and kHintTechniques keeps the request to
    // technique steps.
    solver.HintForCell(-1, -1, values.data(), p.solution, nullptr, nullptr, nullptr, 1, kHintTechniques);
    std::string text;
    for (int i = 0; i < g_hintList.Count(); ++i) {
      CHintStep* s = g_hintList.At(i);
      if (s->kind == kHintSwordfish || s->kind == kHintJellyfish) {
        // Every cell of the fish lines that the step shows allows its digit.
        auto* fish = static_cast<CFishStep*>(s);
        // A clear bit in a line's mask is a position where the digit is still possible. With mask
        // 0x1EE, bits 0 and 4 are clear, so positions 0 and 4 of that line are checked.
        for (int k = 0; k < fish->lineCount; ++k)
          for (int pos = 0; pos < 9; ++pos)
            if (!(fish->lines[k].mask & (1u << pos))) {
              // In a column fish the line number is the column and the bit position the row; in a
              // row fish the two swap.
              const int column = fish->orientation == kUnitColumn ? fish->lines[k].line : pos;
              const int row = fish->orientation == kUnitColumn ? pos : fish->lines[k].line;
              EXPECT_TRUE(s->IsCandidate(column, row, fish->digit)) << column << "," << row;
              // The cover mask also uses clear bits, here for the covered cross lines. A fish cell
              // outside them would break the pattern, because the eliminations hold only if the
              // digit's places in these lines all lie in covered lines.
              EXPECT_FALSE(fish->coverMask & (1u << pos));
            }
      }
      if (s->kind == c.kind && text.empty()) text = Explained(s);
    }
    EXPECT_EQ(text, c.text) << "kind " << c.kind;
  }
}

// Every step of every hint along the way names cells and digits that agree
// with the board: the placement is the one cell the step filled, an
// elimination's source holds its digit, a fish's cells allow its digit.
TEST_F(HintSolverTest, HintStepsAgreeWithTheBoardAlongWholeSolves) {
  std::ifstream in(std::string(LS_PUZZLE_DATA) + "/puzzles3_magictour_top1465");
  std::vector<std::string> boards;
  std::string line;
  while (std::getline(in, line) && boards.size() < 12)
    if (!line.empty() && line[0] != '#') boards.push_back(line.substr(0, 81));
  boards.push_back(std::string(kSolvedGridPuzzle));
  ASSERT_EQ(boards.size(), 13u);
  int placements = 0, techniques = 0;
  for (const std::string& text : boards) {
    Puzzle p = Load(text);
    CMoveHistory history;
    // A step fills one empty cell, so 81 rounds are enough for any board. The solver is new in
    // each round, and progress is carried by p.values and the history.
    for (int step = 0; step < 81; ++step) {
      CHintSolver solver;
      const int found =
          solver.NextHint(kHintApplyNextStep, p.values.data(), p.solution, nullptr, nullptr, &history);
      // NextHint also returns 1 for a board that is already complete, so the solved flag is needed
      // to end the loop before a placement is looked for.
      if (!found || solver.solved) break;
      // solver.values holds the board after the step and p.values the one before it, so the
      // difference gives the cell that was filled.
      int changed = -1;
      for (int cell = 0; cell < 81; ++cell)
        if (solver.values[cell] != p.values[cell]) changed = cell;
      ASSERT_GE(changed, 0);
      ASSERT_GT(g_hintList.Count(), 0);
      ASSERT_EQ(g_hintList.At(0)->kind, kHintPlacement);
      for (int i = 0; i < g_hintList.Count(); ++i) {
        CHintStep* s = g_hintList.At(i);
        // Steps carry the board as it stands after the placement, including the steps that explain
        // how it was reached.
        EXPECT_EQ(std::memcmp(s->values, solver.values, sizeof s->values), 0);
        switch (s->kind) {
          case kHintPlacement: {
            auto* q = static_cast<CPlacementStep*>(s);
            EXPECT_EQ(CellIndex(q->column, q->row), changed);
            EXPECT_EQ(q->digitIndex + 1, p.solution[changed]);
            // The values already hold the digit, yet it must still count as a candidate of its
            // cell. The step's candidates are therefore those from before the placement, which the
            // explanations are about.
            EXPECT_TRUE(s->IsCandidate(q->column, q->row, q->digitIndex + 1));
            ++placements;
            break;
          }
          case kHintSingle:
          case kHintReduction: {
            // The cell is a field of each step class and not of CHintStep, so the kind has to be
            // checked before the cast.
            const int16_t column = s->kind == kHintSingle ? static_cast<CSingleStep*>(s)->column
                                                          : static_cast<CReductionStep*>(s)->column;
            const int16_t row = s->kind == kHintSingle ? static_cast<CSingleStep*>(s)->row
                                                       : static_cast<CReductionStep*>(s)->row;
            EXPECT_EQ(CellIndex(column, row), changed);
            break;
          }
          case kHintElimination: {
            auto* q = static_cast<CEliminationStep*>(s);
            // For a box elimination, column and row name the box and need not be the cell that
            // holds the digit, so only row and column eliminations are compared here.
            if (q->unitKind != kUnitBox) {
              EXPECT_EQ(s->values[CellIndex(q->column, q->row)], q->digit);
            }
            break;
          }
          case kHintXWing: {
            auto* q = static_cast<CXWingStep*>(s);
            // All four corners must allow the digit, since the pattern rests on either pair of
            // opposite corners holding it.
            for (int c : {q->c1, q->c2})
              for (int r : {q->r1, q->r2}) EXPECT_TRUE(s->IsCandidate(c, r, q->digit));
            ++techniques;
            break;
          }
          case kHintXYWing: {
            auto* q = static_cast<CXYWingStep*>(s);
            // Both wings must allow z: whichever digit the pivot takes, one of the wings is left
            // with z.
            EXPECT_TRUE(s->IsCandidate(q->wing1Column, q->wing1Row, q->z));
            EXPECT_TRUE(s->IsCandidate(q->wing2Column, q->wing2Row, q->z));
            ++techniques;
            break;
          }
          case kHintNRule:
          case kHintProjection:
          case kHintSwordfish:
          case kHintJellyfish:
          case kHintColours:
            ++techniques;
            break;
          default:
            // A kind that is not listed above fails the test, so a new kind in next-step hints
            // needs its own case here.
            ADD_FAILURE() << "kind " << s->kind << " in a next-step hint";
        }
      }
      // Only now is the move played on the test's board; doing it earlier would leave nothing to
      // compare with solver.values.
      p.values[changed] = solver.values[changed];
    }
  }
  // These floors keep the test from passing when the solves stop early and the checks in the loop
  // hardly run.
  EXPECT_GT(placements, 100);
  EXPECT_GT(techniques, 10);
}

TEST_F(HintSolverTest, ApplyRequestRecordsThePlacementInTheHistory) {
  Puzzle p = Load(kSolvedGridPuzzle);
  CMoveHistory history;
  CHintSolver solver;
  ASSERT_EQ(solver.NextHint(kHintApplyNextStep, p.values.data(), p.solution, nullptr, nullptr, &history), 1);
  EXPECT_EQ(game.clears, 1);
  ASSERT_TRUE(g_hintList.FindPlacement());
  const int cell = CellIndex(g_hintColumn, g_hintRow);
  // The caller's board stays as it was. The move shows in solver.values and in the history, and
  // playing it is left to the caller.
  EXPECT_EQ(p.values[cell], 0);
  EXPECT_EQ(solver.values[cell], p.solution[cell]);
  // The board's candidates after the step: the placed digit is ruled out
  // in its cell and its peers.
  EXPECT_EQ(solver.candidatesOut[cell], kAllDigits);
  for (int peer : g_peerTable.peers[cell])
    EXPECT_TRUE(solver.candidatesOut[peer] & (1u << (p.solution[cell] - 1))) << peer;
  ASSERT_EQ(history.end, 1);
  EXPECT_EQ(history.entries[0].column, g_hintColumn);
  EXPECT_EQ(history.entries[0].row, g_hintRow);
  EXPECT_EQ(history.entries[0].oldValue, 0);
  EXPECT_EQ(history.entries[0].newValue, p.solution[cell]);
}

TEST_F(HintSolverTest, RequestsFilterTheStepsOfOneHint) {
  Puzzle p = Load(kSolvedGridPuzzle);
  CHintSolver reference;
  CMoveHistory unused;
  // This run finds out which placement comes next. The three requests below start from the same
  // board, so they must point at the same cell and digit.
  reference.NextHint(kHintApplyNextStep, p.values.data(), p.solution, nullptr, nullptr, &unused);
  ASSERT_TRUE(g_hintList.FindPlacement());
  const int column = g_hintColumn, row = g_hintRow, digitIndex = g_hintDigit;

  const struct {
    int32_t request;
    int32_t kind;
  } cases[] = {{kHintNumberHint, kHintNumber}, {kHintCellHints, kHintCell}, {kHintBoxHint, kHintBox}};
  for (const auto& c : cases) {
    CMoveHistory history;
    CHintSolver solver;
    EXPECT_EQ(solver.NextHint(c.request, p.values.data(), p.solution, nullptr, nullptr, &history), 1);
    // The list is not emptied between rounds by the test, so a single kind also shows that each
    // request replaced the steps before it.
    ASSERT_EQ(Kinds(), std::vector<int32_t>{c.kind}) << c.request;
    CHintStep* s = g_hintList.At(0);
    if (c.kind == kHintNumber) {
      auto* q = static_cast<CNumberHintStep*>(s);
      EXPECT_EQ(q->column, column);
      EXPECT_EQ(q->row, row);
      // Despite its name, this digit is a zero-based index like g_hintDigit: 4 stands for the
      // number 5.
      EXPECT_EQ(q->digit, digitIndex);
    } else if (c.kind == kHintBox) {
      // The box step keeps the cell of the coming placement and not the corner of its box.
      auto* q = static_cast<CBoxHintStep*>(s);
      EXPECT_EQ(q->column, column);
      EXPECT_EQ(q->row, row);
    } else {
      // A cell hint is a CPlacementStep whose kind is kHintCell, hence this cast.
      auto* q = static_cast<CPlacementStep*>(s);
      EXPECT_EQ(q->column, column);
      EXPECT_EQ(q->row, row);
    }
    // Only the apply request records a move.
    EXPECT_EQ(history.end, 0);
  }
}

TEST_F(HintSolverTest, SolveOnlyMakesNoSteps) {
  Puzzle p = Load(kSolvedGridPuzzle);
  CHintSolver solver;
  // The call reports success but leaves the hint list alone, and with no steps or moves to store
  // it runs without a history.
  EXPECT_EQ(solver.NextHint(kHintSolveOnly, p.values.data(), p.solution, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(g_hintList.Count(), 0);
  EXPECT_EQ(game.clears, 0);
}

TEST_F(HintSolverTest, WrongDigitGivesOneBrokenStepAndNoSolve) {
  Puzzle p = Load(kSolvedGridPuzzle);
  // (0,0) is empty; its solution is 6.
  p.values[CellIndex(0, 0)] = 2;
  CMoveHistory history;
  CHintSolver solver;
  // The digits are compared with the solution before anything else happens: the result is 0, the
  // old list is not cleared through the link, and no move is recorded.
  EXPECT_EQ(solver.NextHint(kHintApplyNextStep, p.values.data(), p.solution, nullptr, nullptr, &history), 0);
  ASSERT_EQ(Kinds(), std::vector<int32_t>{kHintBroken});
  EXPECT_EQ(game.clears, 0);
  EXPECT_EQ(history.end, 0);
  EXPECT_EQ(Explained(g_hintList.At(0)), "BROKEN:\\rThe numbers in the highlighted cells are incorrect.");
  // Index 0 is cell (0,0), the one with the wrong 2.
  EXPECT_EQ(g_cellDisplay[0].markKind, kMarkAffected);

  // The hint for a cell reports the same and still hands the values back.
  g_hintList.DeleteAll();
  Values values = p.values;
  CHintSolver cellSolver;
  EXPECT_EQ(
      cellSolver.HintForCell(1, 1, values.data(), p.solution, nullptr, nullptr, &history, 0, kHintCellHints),
      0);
  EXPECT_EQ(Kinds(), std::vector<int32_t>{kHintBroken});
  EXPECT_EQ(values, p.values);
}

TEST_F(HintSolverTest, StuckLogicEndsTheListWithACannotSolveStep) {
  const std::vector<StateCase> cases = ReadStates();
  const StateCase& stuck = cases.back();
  // The stuck board has to stay the last line of steps.txt; this check catches a case added after
  // it.
  ASSERT_EQ(stuck.kind, kHintCannotSolve);
  Puzzle p = Load(stuck.board);
  for (int32_t request : {kHintApplyNextStep, kHintNumberHint, kHintCellHints}) {
    CMoveHistory history;
    CHintSolver solver;
    EXPECT_EQ(solver.NextHint(request, p.values.data(), p.solution, nullptr, nullptr, &history), 0);
    ASSERT_GT(g_hintList.Count(), 0);
    // Steps found before the logic ran out stay in the list, and the cannot-solve step closes it.
    EXPECT_EQ(g_hintList.At(g_hintList.Count() - 1)->kind, kHintCannotSolve);
    EXPECT_EQ(history.end, 0);
    EXPECT_EQ(std::memcmp(solver.values, p.values.data(), sizeof solver.values), 0);
  }
}

TEST_F(HintSolverTest, HintForCellPlacesOnlyInItsCellAndHandsTheValuesBack) {
  Puzzle p = Load(kSolvedGridPuzzle);
  // Find a cell the next-step hint does not fill, then ask for that cell.
  CHintSolver first;
  // The next-step hint picks a cell by itself. Asking below for a different empty cell shows that
  // HintForCell follows the requested cell and not that choice.
  first.NextHint(kHintApplyNextStep, p.values.data(), p.solution, nullptr, nullptr, nullptr);
  ASSERT_TRUE(g_hintList.FindPlacement());
  const int skipped = CellIndex(g_hintColumn, g_hintRow);
  int target = -1;
  for (int cell = 0; cell < 81 && target < 0; ++cell)
    if (p.values[cell] == 0 && cell != skipped) target = cell;
  Values values = p.values;
  CMoveHistory history;
  CHintSolver solver;
  ASSERT_EQ(solver.HintForCell(target / 9, target % 9, values.data(), p.solution, nullptr, nullptr, &history,
                               0, kHintApplyNextStep),
            1);
  ASSERT_GT(g_hintList.Count(), 0);
  ASSERT_EQ(g_hintList.At(0)->kind, kHintPlacement);
  // The finished digit appears in the target cell alone. Anything else the solver filled on its
  // way there must not reach the caller's array.
  for (int cell = 0; cell < 81; ++cell)
    EXPECT_EQ(values[cell], cell == target ? static_cast<int16_t>(p.solution[cell]) : p.values[cell]);
  ASSERT_EQ(history.end, 1);
  EXPECT_EQ(CellIndex(history.entries[0].column, history.entries[0].row), target);
}

TEST_F(HintSolverTest, TechniqueHintsForNoCellKeepOnlyTechniquesAndHonourTheSwitches) {
  const std::vector<StateCase> cases = ReadStates();
  const StateCase* xwing = nullptr;
  for (const StateCase& c : cases)
    if (c.kind == kHintXWing) xwing = &c;
  ASSERT_NE(xwing, nullptr);
  Puzzle p = Load(xwing->board);

  // Each run starts from an empty list and a fresh copy of the board, so the second differs from
  // the first only by the option switches. DropDisabledKinds is called here to apply them.
  auto run = [&]() {
    g_hintList.DeleteAll();
    Values values = p.values;
    CMoveHistory history;
    CHintSolver solver;
    EXPECT_EQ(
        solver.HintForCell(-1, -1, values.data(), p.solution, nullptr, nullptr, &history, 1, kHintTechniques),
        0);
    EXPECT_EQ(values, p.values);
    EXPECT_EQ(history.end, 0);
    g_hintList.DropDisabledKinds();
    return Kinds();
  };
  const std::vector<int32_t> all = run();
  ASSERT_FALSE(all.empty());
  bool sawXWing = false;
  for (int32_t kind : all) {
    EXPECT_TRUE((kind >= kHintProjection && kind <= kHintXYWing) || kind == kHintColours) << kind;
    sawXWing = sawXWing || kind == kHintXWing;
  }
  EXPECT_TRUE(sawXWing);

  // The switches are numbered separately from the kinds, so an index here is not a kHint value.
  g_options.showHintKinds[4] = 0;  // X-Wing
  g_options.showHintKinds[0] = 0;  // Projection
  // Built from the first run by leaving out the two disabled kinds, so the second run must also
  // keep the order and the repeats of the others.
  std::vector<int32_t> expected;
  for (int32_t kind : all)
    if (kind != kHintXWing && kind != kHintProjection) expected.push_back(kind);
  EXPECT_EQ(run(), expected);
}

TEST_F(HintSolverTest, SolveOnlyHintForNoCellLeavesOnlyTheCannotSolveStep) {
  Puzzle p = Load(kSolvedGridPuzzle);
  Values values = p.values;
  CHintSolver solver;
  EXPECT_EQ(
      solver.HintForCell(-1, -1, values.data(), p.solution, nullptr, nullptr, nullptr, 0, kHintSolveOnly), 0);
  EXPECT_EQ(Kinds(), std::vector<int32_t>{kHintCannotSolve});
  // The candidates after every technique ran: never fewer exclusions than
  // the placed digits give.
  uint16_t plain[81];
  Values copy = p.values;
  RecomputeCandidates(copy.data(), plain);
  // This tests that plain is a subset: with plain 0x003, a result of 0x00B passes, while 0x001
  // fails because it lost an exclusion.
  for (int cell = 0; cell < 81; ++cell) EXPECT_EQ(solver.candidatesOut[cell] & plain[cell], plain[cell]);
}

TEST_F(HintSolverTest, CompleteBoardIsFoundSolvedWithoutSteps) {
  Puzzle p = Load(kSolvedGridPuzzle);
  Values full = FromText(kSolvedGrid);
  CMoveHistory history;
  CHintSolver solver;
  EXPECT_EQ(solver.NextHint(kHintApplyNextStep, full.data(), p.solution, nullptr, nullptr, &history), 1);
  // The return value is 1 for a found step as well, so this flag is what tells a finished board
  // apart.
  EXPECT_TRUE(solver.solved);
  EXPECT_EQ(g_hintList.Count(), 0);
  EXPECT_EQ(history.end, 0);
}

TEST_F(HintSolverTest, GreaterLessRecordsBecomeTheirSteps) {
  g_options.glMode = 1;
  // (0,0) holds 4; its right neighbour (1,0) is related and larger, its lower
  // neighbour (0,1) smaller.
  Values values{};
  values[CellIndex(0, 0)] = 4;
  uint16_t relation[81] = {};
  uint8_t flag[81] = {};
  relation[CellIndex(0, 0)] = 4;
  relation[CellIndex(1, 0)] = 6;
  relation[CellIndex(0, 1)] = 2;
  CHintSolver solver;
  // The techniques are called directly here, so the test does the set-up itself: load the board,
  // set the request, then InitState, and only then the techniques that write records.
  solver.LoadBoard(values.data(), relation, flag);
  solver.requestKind = kHintApplyNextStep;
  solver.InitState();
  ASSERT_EQ(GLPairs(solver, 0), 1);
  ASSERT_EQ(GLSingle(solver), 1);
  // Turns the records into steps in g_hintList. The single is expected ahead of the direct step
  // although GLPairs ran first, so the list does not follow the order of the calls.
  solver.MakeHintSteps(1);
  std::vector<std::string> texts;
  for (int i = 0; i < g_hintList.Count(); ++i)
    if (g_hintList.At(i)->kind >= kHintGLSingle && g_hintList.At(i)->kind <= kHintGLIndirect)
      texts.push_back(Explained(g_hintList.At(i)));
  // Cells are printed counting from 1, so (0,1) appears as (1,2). Being below one neighbour rules
  // out 9 there, and being above 4 rules out 1 2 3 in (1,0).
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "GL SINGLE:\\rThe number in cell (1,2) must be less than 1 surrounding cells. . The number 9 "
                "is eliminated.",
                "GL DIRECT:\\rThe number in cell (2,1) must be greater than the number 4 in cell (1,1). The "
                "numbers 1 2 3 are eliminated.",
            }));
}

TEST_F(HintSolverTest, ScrambleRatingStepRatesCellsWithoutPlacing) {
  Puzzle p = Load(kSolvedGridPuzzle);
  // Each cell starts at tier 1, so a tier of 2 or more afterwards must come from the rating step.
  for (CCellDisplayState& cell : g_cellDisplay) cell.tier = 1;
  g_scrambleOn = 1;
  CHintSolver solver;
  solver.SolveCandidates(p.values.data(), p.solution, nullptr, nullptr);
  // Rating works out which cells could be placed but must leave the board as it was.
  EXPECT_EQ(std::memcmp(solver.values, p.values.data(), sizeof solver.values), 0);
  int rated = 0;
  for (const CCellDisplayState& cell : g_cellDisplay) rated += cell.tier >= 2;
  EXPECT_GT(rated, 0);
  EXPECT_GT(solver.ratedPlacements, 0);
  EXPECT_EQ(g_hintList.Count(), 0);
}

}  // namespace
