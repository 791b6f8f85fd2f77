// The game document's operations that run the hint solver: the pencil hint,
// the next step applied, the technique hints and the Scramble cell points.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "engine/hints/hint_step.h"
#include "engine/solver/candidate_board.h"
#include "model/cell_display.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tests/engine/document_puzzle.h"
#include "tests/engine/recording_game.h"

namespace {

// Runs the document's hint operations on a fixed puzzle and checks the three places where their
// results land: the board, the global hint list and the calls made to the game. The options, mode
// flags, hint list and cell display are shared by the whole process, so they are put into a known
// state before the document is created. The candidates computed from the plain digits are kept as
// a baseline; a result of the solver must exclude at least as much. A test that wants an
// unsolvable position breaks the board first, which also renews the baseline.
class DocumentHintsTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_options;
    g_options.glMode = 0;
    g_options.pencilHintSolves = 0;
    g_options.stickyPencil = 0;
    for (uint8_t& show : g_options.showHintKinds) show = 1;
    g_editMode = g_scrambleOn = g_scoringOn = 0;
    g_hintList.DeleteAll();
    for (CCellDisplayState& cell : g_cellDisplay) cell.Reset();
    // Created after the options and flags are set, so that the document starts from the state the
    // tests expect.
    doc = std::make_unique<CGameDocument>();
    CPlayBoard& b = doc->board;
    PlacePuzzle(b);
    RecomputeCandidates(b.values, b.candidates);
    // The baseline has to be taken after RecomputeCandidates, which fills the masks from the
    // digits just placed.
    std::memcpy(recomputed, b.candidates, sizeof recomputed);
  }
  void TearDown() override {
    g_hintList.DeleteAll();
    g_options = saved_;
    g_editMode = g_scrambleOn = g_scoringOn = 0;
  }

  // A player's wrong digit: the solver reports the board as broken.
  void BreakBoard() {
    doc->board.values[Cell(1, 0)] = 2;
    // The masks and the baseline must follow the changed digit, or the comparisons would be made
    // against the unbroken puzzle.
    RecomputeCandidates(doc->board.values, doc->board.candidates);
    std::memcpy(recomputed, doc->board.candidates, sizeof recomputed);
  }

  int CountKind(int kind) const {
    int n = 0;
    for (int i = 0; i < g_hintList.Count(); ++i) n += g_hintList.At(i)->kind == kind;
    return n;
  }

  // Every digit the plain candidates exclude is excluded, and the logic
  // excluded more somewhere.
  void ExpectSolvedCandidates(const uint16_t* masks) const {
    bool more = false;
    for (int cell = 0; cell < kCells; ++cell) {
      // A set bit means an excluded digit, so the solver's mask must contain every bit of the
      // baseline. With a baseline of binary 0101, a mask of 0111 passes and 0011 fails, because it
      // has lost an exclusion.
      EXPECT_EQ(masks[cell] & recomputed[cell], recomputed[cell]) << cell;
      more = more || masks[cell] != recomputed[cell];
    }
    EXPECT_TRUE(more);
  }

  GameOptions saved_;
  RecordingGame game;
  std::unique_ptr<CGameDocument> doc;
  // Candidate masks derived from the digits alone, one bit per digit, set where the digit is
  // excluded.
  uint16_t recomputed[kCells];
};

TEST_F(DocumentHintsTest, PencilHintTogglesOnAndOff) {
  // The list takes over the raw pointers; DeleteAll in TearDown frees whatever is left in it.
  g_hintList.Add(new CCannotSolveStep(nullptr, doc->board.values, doc->board.candidates));
  g_hintList.Add(new CIncorrectStep(nullptr, doc->board.values, doc->board.candidates, 1, 0));
  doc->board.candidates[Cell(1, 0)] = 0;  // stale masks are rebuilt
  const CPlayBoard before = doc->board;

  ASSERT_TRUE(doc->TogglePencilHint());
  ASSERT_EQ(CountKind(kHintPencil), 1);
  // Switching the pencil hint on clears an old cannot-solve report but leaves the report of an
  // incorrect digit.
  EXPECT_EQ(CountKind(kHintCannotSolve), 0);
  EXPECT_EQ(CountKind(kHintIncorrect), 1);
  EXPECT_EQ(std::memcmp(doc->board.candidates, recomputed, sizeof recomputed), 0);
  // New steps are added at the back, so the pencil hint is the last entry. The cast relies on
  // that.
  const auto* step = static_cast<const CPencilHintStep*>(g_hintList.At(g_hintList.Count() - 1));
  EXPECT_EQ(step->kind, kHintPencil);
  EXPECT_EQ(std::memcmp(step->pencilCandidates, recomputed, sizeof recomputed), 0);
  // Without the sticky option the player's own pencil marks stay as they were.
  EXPECT_EQ(std::memcmp(doc->board.pencil, before.pencil, sizeof before.pencil), 0);

  ASSERT_TRUE(doc->TogglePencilHint());
  EXPECT_EQ(CountKind(kHintPencil), 0);
  EXPECT_EQ(CountKind(kHintIncorrect), 1);
  EXPECT_EQ(std::memcmp(doc->board.values, before.values, sizeof before.values), 0);
  // Switching the hint either way makes no call to the game; the hint list and the masks carry the
  // change.
  EXPECT_TRUE(game.calls.empty());
}

TEST_F(DocumentHintsTest, StickyPencilHintSolvedByLogic) {
  g_options.pencilHintSolves = 1;
  g_options.stickyPencil = 1;
  const CMoveHistory history = doc->history;
  ASSERT_TRUE(doc->TogglePencilHint());
  ExpectSolvedCandidates(doc->board.candidates);
  // The sticky option copies the candidates found by the solver into the pencil marks.
  EXPECT_EQ(std::memcmp(doc->board.pencil, doc->board.candidates, sizeof doc->board.pencil), 0);
  // The steps the solver took on the way must not remain in the list.
  EXPECT_EQ(g_hintList.Count(), 1);
  EXPECT_EQ(CountKind(kHintPencil), 1);
  // The puzzle text runs row by row: index 10 is column 1, row 1. A dot stands for an empty cell,
  // stored as 0.
  for (int i = 0; i < 81; ++i)
    EXPECT_EQ(doc->board.values[Cell(i % 9, i / 9)], kPuzzle[i] == '.' ? 0 : kPuzzle[i] - '0');
  EXPECT_EQ(doc->history.position, history.position);
}

// The solver computes no candidates for a broken board; the pencil hint then
// shows the plain ones beside the solver's report.
TEST_F(DocumentHintsTest, PencilHintOnABrokenBoard) {
  BreakBoard();
  g_options.pencilHintSolves = 1;
  g_options.stickyPencil = 1;
  ASSERT_TRUE(doc->TogglePencilHint());
  EXPECT_EQ(std::memcmp(doc->board.candidates, recomputed, sizeof recomputed), 0);
  EXPECT_EQ(std::memcmp(doc->board.pencil, recomputed, sizeof recomputed), 0);
  EXPECT_EQ(CountKind(kHintBroken), 1);
  EXPECT_EQ(CountKind(kHintPencil), 1);
}

TEST_F(DocumentHintsTest, NextStepIsAppliedAndRecorded) {
  const CPlayBoard before = doc->board;
  ASSERT_EQ(doc->RunHint(kHintApplyNextStep), 1);
  int changed = 0;
  int changedCell = -1;
  for (int cell = 0; cell < kCells; ++cell) {
    // Comparing with the copy finds the cell that was filled, without assuming which step the
    // solver picks.
    if (doc->board.values[cell] == before.values[cell]) continue;
    ++changed;
    changedCell = cell;
  }
  ASSERT_EQ(changed, 1);
  EXPECT_EQ(doc->board.values[changedCell], doc->board.solution[changedCell]);
  // 511 is all nine bits: a filled cell has no candidates left.
  EXPECT_EQ(doc->board.candidates[changedCell], 511);
  ASSERT_EQ(doc->history.position, 1);
  const MoveRecord& move = doc->history.entries[0];
  // The move must name the same cell and digits as the board change, since the history is the
  // record of what was played.
  EXPECT_EQ(Cell(move.column, move.row), changedCell);
  EXPECT_EQ(move.oldValue, 0);
  EXPECT_EQ(move.newValue, doc->board.values[changedCell]);
  EXPECT_GE(CountKind(kHintPlacement), 1);
  EXPECT_EQ(game.calls, std::vector<std::string>{"ClearHintsAndRefresh"});
}

TEST_F(DocumentHintsTest, OtherRequestsLeaveTheBoard) {
  const CPlayBoard before = doc->board;
  ASSERT_EQ(doc->RunHint(kHintNumberHint), 1);
  EXPECT_EQ(std::memcmp(doc->board.values, before.values, sizeof before.values), 0);
  EXPECT_EQ(std::memcmp(doc->board.candidates, before.candidates, sizeof before.candidates), 0);
  EXPECT_EQ(doc->history.position, 0);
  // The number hint ends up in the list, while the digit it is about is not placed.
  EXPECT_EQ(CountKind(kHintNumber), 1);
}

// On a broken board nothing is applied and the candidate masks stay sound.
TEST_F(DocumentHintsTest, NextStepOnABrokenBoard) {
  BreakBoard();
  const CPlayBoard before = doc->board;
  // The result is 0 here and 1 for a step that could be applied. The solver's report still reaches
  // the list.
  EXPECT_EQ(doc->RunHint(kHintApplyNextStep), 0);
  EXPECT_EQ(std::memcmp(doc->board.values, before.values, sizeof before.values), 0);
  EXPECT_EQ(std::memcmp(doc->board.candidates, before.candidates, sizeof before.candidates), 0);
  EXPECT_EQ(doc->history.position, 0);
  EXPECT_EQ(CountKind(kHintBroken), 1);
}

TEST_F(DocumentHintsTest, TechniqueHints) {
  ASSERT_TRUE(doc->ShowTechniqueHints());
  ExpectSolvedCandidates(doc->board.candidates);
  ASSERT_GT(g_hintList.Count(), 0);
  // Placements and eliminations are missing from this set on purpose: the solver uses them, but a
  // technique request does not show them.
  const std::set<int> techniques{kHintProjection, kHintNRule,  kHintXWing,  kHintSwordfish,
                                 kHintJellyfish,  kHintXYWing, kHintColours};
  for (int i = 0; i < g_hintList.Count(); ++i) EXPECT_EQ(techniques.count(g_hintList.At(i)->kind), 1u);
  EXPECT_EQ(doc->history.position, 0);

  for (uint8_t& show : g_options.showHintKinds) show = 0;
  ASSERT_TRUE(doc->ShowTechniqueHints());
  // With every kind switched off the call still succeeds; an empty list is not a failure.
  EXPECT_EQ(g_hintList.Count(), 0);
}

TEST_F(DocumentHintsTest, ScrambleCellPoints) {
  g_scrambleOn = 1;
  g_cellDisplay[0].tier = 7;  // a given: left at the default
  g_cellDisplay[0].points = 300;
  ASSERT_TRUE(doc->ComputeCellPoints());
  // The stale tier 7 and 300 points are replaced by the defaults, tier 1 and no points, because a
  // given is not rated.
  EXPECT_EQ(g_cellDisplay[0].tier, 1);
  EXPECT_EQ(g_cellDisplay[0].points, 0);
  int rated = 0;
  for (int cell = 0; cell < kCells; ++cell) {
    const CCellDisplayState& d = g_cellDisplay[cell];
    EXPECT_GE(d.tier, 1);
    EXPECT_LE(d.tier, 9);
    // Tier 1 is the default for a cell without a rating, so the checks below apply from tier 2 up.
    if (d.tier < 2) continue;
    ++rated;
    EXPECT_EQ(doc->board.values[cell], 0) << cell;
    EXPECT_GE(d.points, 10);
  }
  // Guards against a run that rates nothing, which would pass the loop without testing it.
  EXPECT_GT(rated, 0);
  EXPECT_EQ(doc->board.values[Cell(1, 0)], 0);  // rating places nothing
}

}  // namespace
