/*
 * Tests how a game document takes digits, replays moves, counts solutions, swaps in a snapshot,
 * and loads or writes board files, working mostly from one known puzzle. The fixture resets the
 * global options, mode flags, hint list and cell display, then lays the puzzle into a new
 * document. Tests set the flags they need, call the document, and compare board layers, history,
 * seed, hints and recorded game calls with expected values or with copies taken beforehand. Two
 * tables drive the parameterised tests for digit entry and solution counting. Since the options
 * and flags are globals, they are put back after each test.
 */
#include "engine/document/game_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/hints/hint_list.h"
#include "engine/hints/hint_step.h"
#include "engine/solver/brute_force.h"
#include "engine/solver/candidate_board.h"
#include "engine/solver/solve_guard.h"
#include "model/cell_display.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/base/archive.h"
#include "tessel/base/file.h"
#include "tests/engine/document_puzzle.h"
#include "tests/engine/recording_game.h"

namespace {

// Clearing first drops digits, marks and relations from any earlier use. The masks are rebuilt
// last because they depend on the placed values, and tests read them straight away.
void LoadPuzzle(CPlayBoard& board) {
  board.Clear();
  PlacePuzzle(board);
  RecomputeCandidates(board.values, board.candidates);
}

// kSolution is text running along the screen rows, so column 2 of row 1 is character 9 * 1 + 2 =
// 11. Board layers are indexed through Cell() instead; the two indexes should not be mixed.
int SolutionAt(int column, int row) {
  return kSolution[9 * row + column] - '0';
}

// Compares whole layers byte for byte, so a stray write to any cell of any listed layer shows up.
// A layer added to the board has to be added here too, or the "nothing changed" checks will miss
// it.
bool SameLayers(const CPlayBoard& a, const CPlayBoard& b) {
  return std::memcmp(a.values, b.values, sizeof a.values) == 0 &&
         std::memcmp(a.candidates, b.candidates, sizeof a.candidates) == 0 &&
         std::memcmp(a.givens, b.givens, sizeof a.givens) == 0 &&
         std::memcmp(a.pencil, b.pencil, sizeof a.pencil) == 0 &&
         std::memcmp(a.solution, b.solution, sizeof a.solution) == 0 &&
         std::memcmp(a.glRelation, b.glRelation, sizeof a.glRelation) == 0 &&
         std::memcmp(a.glFlag, b.glFlag, sizeof a.glFlag) == 0;
}

// Slots past the end are compared as well, so a refused entry may not even overwrite a move that
// could no longer be redone.
bool SameHistory(const CMoveHistory& a, const CMoveHistory& b) {
  if (a.position != b.position || a.end != b.end) return false;
  for (int i = 0; i < CMoveHistory::kMaxMoves; ++i) {
    const MoveRecord& x = a.entries[i];
    const MoveRecord& y = b.entries[i];
    if (x.column != y.column || x.row != y.row || x.oldValue != y.oldValue || x.newValue != y.newValue)
      return false;
  }
  return true;
}

bool SameSeed(const BoardSeed& a, const BoardSeed& b) {
  return a.seed == b.seed && a.level == b.level && a.S == b.S && a.V == b.V && a.H == b.H && a.Q == b.Q &&
         a.P == b.P;
}

// Rebuilds the masks from the values on a separate board, so the document's own masks are checked
// against a full recomputation without being altered.
bool CandidatesMatchValues(const CPlayBoard& board) {
  CandidateBoard expected;
  std::memcpy(expected.values, board.values, sizeof expected.values);
  RecomputeCandidates(expected);
  return std::memcmp(expected.candidates, board.candidates, sizeof expected.candidates) == 0;
}

class DocumentTest : public testing::Test {
 protected:
  // Runs before each test and switches off every option and mode that the digit checks read, so a
  // test turns on only what it is about. The options are saved before the first one is
  // overwritten.
  void SetUp() override {
    saved_ = g_options;
    g_options.highlightMistakes = 0;
    g_options.highlightIncorrect = 0;
    g_options.glMode = 0;
    g_options.pencilHintSolves = 0;
    g_options.stickyPencil = 0;
    g_editMode = 0;
    g_scrambleOn = 0;
    g_scoringOn = 0;
    g_hintList.DeleteAll();
    for (CCellDisplayState& cell : g_cellDisplay) cell.Reset();
    doc = std::make_unique<CGameDocument>();
    LoadPuzzle(doc->board);
    // A numbered Medium seed, so that a change to Custom with seed 0 is visible after an edit or a
    // load.
    doc->seed = BoardSeed{123456, BoardSeed::kMedium, false, true, false, false, false};
  }
  void TearDown() override {
    // Steps may point at this document's board.
    g_hintList.DeleteAll();
    g_options = saved_;
    g_editMode = g_scrambleOn = g_scoringOn = 0;
  }

  // Holds the options as they stood before the test, for TearDown to put back.
  GameOptions saved_;
  // Keeps each call into the game as text, such as "ScoreCellEntry(1,0,1)", so order and arguments
  // are compared together. Declared ahead of doc, it is destroyed after it.
  RecordingGame game;
  std::unique_ptr<CGameDocument> doc;
};

// ---- EnterDigit ----

// The cell most cases use: empty in the puzzle, solution 1; 4 is a given of
// its row, so its mask excludes 4.
constexpr int kColumn = 1;
constexpr int kRow = 0;
// Barred by the given 4 at (0, 0) in the same row, so it fails the candidate check and the
// solution check alike.
constexpr int kExcluded = 4;
// An empty peer of it in row 0 whose solution is 3.
constexpr int kPeerColumn = 3;

// The state of the target cell before the entry. Only kGiven moves the target, from (1, 0) to (0,
// 0).
enum class Start {
  kEmpty,
  kPlayerDigit,        // holds a wrong candidate the player entered
  kGiven,              // the given 4 at (0, 0)
  kPeerHoldsSolution,  // empty, but a wrong player's 1 in its row excludes the solution
};
// The digit to enter, worked out in the test from the start state. kWrong is a digit the masks
// still allow but the solution does not, while kExcluded is one the row already rules out; this is
// what tells the two mistake options apart.
enum class Entry { kRight, kWrong, kExcluded, kErase, kSame };
enum class Outcome {
  kPlaced,     // value written, a move recorded, candidates rebuilt
  kUnchanged,  // board and history as before, no hint step
  kRefused,    // as kUnchanged plus one INCORRECT step at the cell
  kEdited,     // value and given flag written, seed made Custom, no move
};

// The values are given by position, so the order here must match the rows below: edit, scramble,
// scoring, mistakes, incorrect.
struct Flags {
  bool edit, scramble, scoring, mistakes, incorrect;
};

// The returned result and the outcome are separate on purpose: an erase while scoring returns 1
// although the board stays as it was. The calls must match exactly, so an empty list means the
// game is not called at all.
struct EntryCase {
  const char* name;
  Flags flags;
  Start start;
  Entry entry;
  int result;
  Outcome outcome;
  std::vector<std::string> calls;
};

// Candidates of the target cell that are not its solution, ascending.
std::vector<int> WrongCandidates(const CPlayBoard& board) {
  std::vector<int> out;
  for (int d = 1; d <= 9; ++d) {
    // A set bit in a mask means the digit is excluded, and digit d uses bit d - 1. For d = 4 the
    // test bit is 1 << 3 = 8, which is set here because of the given 4 in the row.
    if (d != SolutionAt(kColumn, kRow) && !(board.candidates[Cell(kColumn, kRow)] & (1u << (d - 1))))
      out.push_back(d);
  }
  return out;
}

const Flags kPlay{false, false, false, false, false};
const Flags kMistakes{false, false, false, true, false};
const Flags kIncorrect{false, false, false, false, true};
const Flags kBoth{false, false, false, true, true};
const Flags kScramble{false, true, true, false, false};
const Flags kScrambleUnscored{false, true, false, false, false};
const Flags kEdit{true, false, false, false, false};
const Flags kEditAllChecks{true, true, true, true, true};

// The last argument tells whether the digit was placed, not whether it is correct: a wrong digit
// in plain play still scores 1. These strings must stay above the table, which copies them while
// the file's globals are initialised in order.
const std::string kScoreRight = "ScoreCellEntry(1,0,1)";
const std::string kScoreWrong = "ScoreCellEntry(1,0,0)";
const std::string kDescribeCustom = "ShowBoardDescription(000000CVN)";

// Rules the rows pin down: a given never changes outside edit mode; the mistakes option refuses
// digits barred by row, column or box, even the solution's own; the incorrect option and scramble
// mode refuse any digit that differs from the solution. Only scramble reports a refusal to the
// scorer, with 0, and it does so even with scoring off. Erasing calls no scorer. Edit mode skips
// all the checks.
const EntryCase kEntryCases[] = {
    {"PlayRight", kPlay, Start::kEmpty, Entry::kRight, 1, Outcome::kPlaced, {kScoreRight}},
    {"PlayWrongIsPlaced", kPlay, Start::kEmpty, Entry::kWrong, 1, Outcome::kPlaced, {kScoreRight}},
    {"PlayExcludedIsPlaced", kPlay, Start::kEmpty, Entry::kExcluded, 1, Outcome::kPlaced, {kScoreRight}},
    {"PlayReplacesPlayersDigit",
     kPlay,
     Start::kPlayerDigit,
     Entry::kRight,
     1,
     Outcome::kPlaced,
     {kScoreRight}},
    {"PlaySameDigit", kPlay, Start::kPlayerDigit, Entry::kSame, 0, Outcome::kUnchanged, {}},
    {"PlayZeroOnEmpty", kPlay, Start::kEmpty, Entry::kErase, 0, Outcome::kUnchanged, {}},
    {"PlayErase", kPlay, Start::kPlayerDigit, Entry::kErase, 1, Outcome::kPlaced, {}},
    {"PlayGiven", kPlay, Start::kGiven, Entry::kWrong, 0, Outcome::kUnchanged, {}},
    {"PlayEraseGiven", kPlay, Start::kGiven, Entry::kErase, 0, Outcome::kUnchanged, {}},
    {"PlayGivenSame", kPlay, Start::kGiven, Entry::kSame, 0, Outcome::kUnchanged, {}},
    {"MistakesExcludedRefused", kMistakes, Start::kEmpty, Entry::kExcluded, 0, Outcome::kRefused, {}},
    {"MistakesWrongCandidatePlaced",
     kMistakes,
     Start::kEmpty,
     Entry::kWrong,
     1,
     Outcome::kPlaced,
     {kScoreRight}},
    {"MistakesRefuseMaskedSolution",
     kMistakes,
     Start::kPeerHoldsSolution,
     Entry::kRight,
     0,
     Outcome::kRefused,
     {}},
    // A filled cell is judged by its row, column and box, not by its own 511.
    {"MistakesRightOverPlayersDigit",
     kMistakes,
     Start::kPlayerDigit,
     Entry::kRight,
     1,
     Outcome::kPlaced,
     {kScoreRight}},
    {"MistakesExcludedOverPlayersDigit",
     kMistakes,
     Start::kPlayerDigit,
     Entry::kExcluded,
     0,
     Outcome::kRefused,
     {}},
    {"MistakesGiven", kMistakes, Start::kGiven, Entry::kWrong, 0, Outcome::kUnchanged, {}},
    {"IncorrectWrongRefused", kIncorrect, Start::kEmpty, Entry::kWrong, 0, Outcome::kRefused, {}},
    {"IncorrectWrongOverPlayersDigit",
     kIncorrect,
     Start::kPlayerDigit,
     Entry::kWrong,
     0,
     Outcome::kRefused,
     {}},
    {"IncorrectRightPlaced", kIncorrect, Start::kEmpty, Entry::kRight, 1, Outcome::kPlaced, {kScoreRight}},
    {"IncorrectErase", kIncorrect, Start::kPlayerDigit, Entry::kErase, 1, Outcome::kPlaced, {}},
    {"BothOptionsOneStep", kBoth, Start::kEmpty, Entry::kExcluded, 0, Outcome::kRefused, {}},
    {"ScrambleWrongRefusedAndScored",
     kScramble,
     Start::kEmpty,
     Entry::kWrong,
     0,
     Outcome::kRefused,
     {kScoreWrong}},
    {"ScrambleExcludedRefusedAndScored",
     kScramble,
     Start::kEmpty,
     Entry::kExcluded,
     0,
     Outcome::kRefused,
     {kScoreWrong}},
    {"ScrambleRightScored", kScramble, Start::kEmpty, Entry::kRight, 1, Outcome::kPlaced, {kScoreRight}},
    {"ScrambleEraseWhileScoring", kScramble, Start::kPlayerDigit, Entry::kErase, 1, Outcome::kUnchanged, {}},
    {"ScrambleGiven", kScramble, Start::kGiven, Entry::kWrong, 0, Outcome::kUnchanged, {}},
    {"ScrambleUnscoredErase", kScrambleUnscored, Start::kPlayerDigit, Entry::kErase, 1, Outcome::kPlaced, {}},
    {"ScrambleUnscoredWrongRefused",
     kScrambleUnscored,
     Start::kEmpty,
     Entry::kWrong,
     0,
     Outcome::kRefused,
     {kScoreWrong}},
    {"EditDigitBecomesGiven", kEdit, Start::kEmpty, Entry::kWrong, 1, Outcome::kEdited, {kDescribeCustom}},
    {"EditIgnoresChecks",
     kEditAllChecks,
     Start::kEmpty,
     Entry::kExcluded,
     1,
     Outcome::kEdited,
     {kDescribeCustom}},
    {"EditReplacesGiven", kEdit, Start::kGiven, Entry::kWrong, 1, Outcome::kEdited, {kDescribeCustom}},
    {"EditErasesGiven", kEdit, Start::kGiven, Entry::kErase, 1, Outcome::kEdited, {kDescribeCustom}},
    {"EditSameDigit", kEdit, Start::kGiven, Entry::kSame, 0, Outcome::kUnchanged, {}},
};

class EnterDigitTest : public DocumentTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(EnterDigitTest, Case) {
  const EntryCase& c = GetParam();
  CPlayBoard& board = doc->board;
  // Taken from the untouched puzzle, before the start state is applied, because a filled cell's
  // own mask is 511 and would yield no candidates.
  const std::vector<int> wrong = WrongCandidates(board);
  // Two are needed: one may already be in the cell, and the wrong entry must then be a different
  // one.
  ASSERT_GE(wrong.size(), 2u);

  int column = kColumn;
  int row = kRow;
  int held = 0;
  switch (c.start) {
    case Start::kEmpty:
      break;
    case Start::kPlayerDigit:
      held = wrong[0];
      break;
    case Start::kGiven:
      column = 0;
      held = 4;
      break;
    case Start::kPeerHoldsSolution:
      // Written to the values only, without a given flag, so it counts as a player's digit. Once
      // the masks are rebuilt, the 1 at column 3 bars 1 from the target at column 1.
      board.values[Cell(kPeerColumn, kRow)] = static_cast<int16_t>(SolutionAt(kColumn, kRow));
      break;
  }
  if (c.start == Start::kPlayerDigit) board.values[Cell(column, row)] = static_cast<int16_t>(held);
  // Must follow the start state, since the mistakes check depends on the digits now on the board.
  RecomputeCandidates(board.values, board.candidates);
  // Moves of an earlier cell, so that an entry here cannot merge with them.
  doc->history.Push(8, 8, 0, 3);

  int digit = 0;
  switch (c.entry) {
    case Entry::kRight:
      digit = SolutionAt(column, row);
      break;
    case Entry::kWrong:
      // Avoids entering the digit already held, which would turn the case into kSame and change
      // nothing.
      digit = held == wrong[0] ? wrong[1] : wrong[0];
      break;
    case Entry::kExcluded:
      digit = kExcluded;
      break;
    case Entry::kErase:
      digit = 0;
      break;
    case Entry::kSame:
      digit = held;
      break;
  }

  g_editMode = c.flags.edit;
  g_scrambleOn = c.flags.scramble;
  g_scoringOn = c.flags.scoring;
  g_options.highlightMistakes = c.flags.mistakes;
  g_options.highlightIncorrect = c.flags.incorrect;

  // Full copies, taken after the setup and just before the call, so any difference comes from
  // EnterDigit alone.
  const CPlayBoard before = board;
  const CMoveHistory historyBefore = doc->history;
  const BoardSeed seedBefore = doc->seed;

  EXPECT_EQ(doc->EnterDigit(column, row, digit), c.result);
  EXPECT_EQ(game.calls, c.calls);

  const int cell = Cell(column, row);
  switch (c.outcome) {
    case Outcome::kPlaced:
      EXPECT_EQ(board.values[cell], digit);
      EXPECT_EQ(board.givens[cell], 0);
      EXPECT_TRUE(CandidatesMatchValues(board));
      // The move pushed during setup fills entries[0], so the entry under test must be entries[1]
      // and the position 2. Any other position ends the test before that slot is read.
      ASSERT_EQ(doc->history.position, 2);
      EXPECT_EQ(doc->history.entries[1].column, column);
      EXPECT_EQ(doc->history.entries[1].row, row);
      EXPECT_EQ(doc->history.entries[1].oldValue, held);
      EXPECT_EQ(doc->history.entries[1].newValue, digit);
      EXPECT_EQ(g_hintList.Count(), 0);
      EXPECT_TRUE(SameSeed(doc->seed, seedBefore));
      break;
    case Outcome::kUnchanged:
    case Outcome::kRefused:
      EXPECT_TRUE(SameLayers(board, before));
      EXPECT_TRUE(SameHistory(doc->history, historyBefore));
      EXPECT_TRUE(SameSeed(doc->seed, seedBefore));
      if (c.outcome == Outcome::kUnchanged) {
        EXPECT_EQ(g_hintList.Count(), 0);
      } else {
        ASSERT_EQ(g_hintList.Count(), 1);
        // The kind has to be confirmed before the cast below, which does no checking of its own.
        ASSERT_EQ(g_hintList.At(0)->kind, kHintIncorrect);
        const auto* step = static_cast<const CIncorrectStep*>(g_hintList.At(0));
        EXPECT_EQ(step->column, column);
        EXPECT_EQ(step->row, row);
        // The step carries the board as it was without the refused digit.
        EXPECT_EQ(std::memcmp(step->values, board.values, sizeof board.values), 0);
      }
      break;
    case Outcome::kEdited:
      EXPECT_EQ(board.values[cell], digit);
      // In edit mode a digit becomes part of the puzzle, and erasing clears the given flag along
      // with the value.
      EXPECT_EQ(board.givens[cell], digit != 0 ? 1 : 0);
      EXPECT_TRUE(CandidatesMatchValues(board));
      EXPECT_TRUE(SameHistory(doc->history, historyBefore));
      // An edited board no longer matches the seed it was generated from, so the number drops to 0
      // and the level becomes Custom.
      EXPECT_EQ(doc->seed.seed, 0);
      EXPECT_EQ(doc->seed.level, BoardSeed::kCustom);
      EXPECT_TRUE(doc->seed.V);
      EXPECT_EQ(g_hintList.Count(), 0);
      break;
  }
}

// The case name becomes part of the test name, so it must be unique and use only characters
// GoogleTest accepts, with no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Table, EnterDigitTest, testing::ValuesIn(kEntryCases),
                         [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

TEST_F(DocumentTest, EntriesOutsideTheBoardChangeNothing) {
  const CPlayBoard before = doc->board;
  // One bad argument at a time: column below and above the range, row above it, digit above and
  // below it. The last two aim at an empty cell, so only the digit can be the cause of the
  // refusal.
  for (const auto& [column, row, digit] :
       {std::tuple{-1, 0, 1}, {9, 0, 1}, {1, 9, 1}, {1, 0, 10}, {1, 0, -1}})
    EXPECT_EQ(doc->EnterDigit(column, row, digit), 0);
  EXPECT_TRUE(SameLayers(doc->board, before));
  EXPECT_TRUE(game.calls.empty());
}

// Undo and redo replay through EnterDigit without recording; a redo that the
// checks refuse still moves the position.
TEST_F(DocumentTest, HistoryReplaysThroughTheDocument) {
  ASSERT_EQ(doc->EnterDigit(1, 0, 1), 1);
  ASSERT_EQ(doc->EnterDigit(2, 0, 7), 1);
  ASSERT_EQ(doc->history.position, 2);

  // Undoing the second move empties its cell and steps the position from 2 to 1. The end stays at
  // 2, which keeps the move available for redo.
  doc->history.UndoRedoAt(*doc, 2, 0);
  EXPECT_EQ(doc->board.values[Cell(2, 0)], 0);
  EXPECT_EQ(doc->history.position, 1);
  EXPECT_EQ(doc->history.end, 2);
  EXPECT_TRUE(CandidatesMatchValues(doc->board));

  doc->history.UndoRedoAt(*doc, 1, 0);
  EXPECT_EQ(doc->board.values[Cell(1, 0)], 0);
  EXPECT_EQ(doc->history.position, 0);

  g_options.highlightIncorrect = 1;
  doc->board.solution[Cell(1, 0)] = 2;  // the recorded 1 is now wrong
  // Same arguments as the undo just before, but with the position at 0 the call now redoes the
  // move. The 1 is refused against the altered solution, so the cell stays empty and one hint step
  // appears, yet the position still advances to 1.
  doc->history.UndoRedoAt(*doc, 1, 0);
  EXPECT_EQ(doc->board.values[Cell(1, 0)], 0);
  EXPECT_EQ(doc->history.position, 1);
  EXPECT_EQ(doc->history.end, 2);
  EXPECT_EQ(g_hintList.Count(), 1);
}

// The calls into the game over a short game, in order.
TEST_F(DocumentTest, CallsIntoTheGameInOrder) {
  g_editMode = 1;
  doc->EnterDigit(1, 0, 1);
  g_editMode = 0;
  g_scrambleOn = g_scoringOn = 1;
  doc->EnterDigit(2, 0, 3);  // wrong: solution 7
  doc->EnterDigit(2, 0, 7);
  doc->EnterDigit(2, 0, 0);  // no erasing while scoring
  g_scoringOn = 0;
  doc->EnterDigit(2, 0, 0);
  // Five entries give three calls: neither erase reports anything, whether scoring is on or off.
  EXPECT_EQ(game.calls,
            (std::vector<std::string>{kDescribeCustom, "ScoreCellEntry(2,0,0)", "ScoreCellEntry(2,0,1)"}));
}

// ---- Snapshot, merged pencil marks ----

TEST_F(DocumentTest, SnapshotShowsTheSolutionAndBringsTheBoardBack) {
  CPlayBoard& board = doc->board;
  // A digit that differs from the solution's 1, so bringing back the solution instead of the
  // player's board would be noticed.
  doc->EnterDigit(1, 0, 2);
  board.pencil[Cell(5, 5)] = 0x1F0;
  board.glRelation[Cell(4, 4)] = 7;
  board.glFlag[Cell(4, 4)] = 1;
  const CPlayBoard before = board;

  doc->Snapshot(true);
  for (int cell = 0; cell < kCells; ++cell) EXPECT_EQ(board.values[cell], board.solution[cell]) << cell;
  EXPECT_EQ(std::memcmp(board.pencil, before.pencil, sizeof board.pencil), 0);

  // Wiping every layer in between proves that the board is restored from the kept copy and not
  // from what was still lying in it.
  board.Clear();
  doc->Snapshot(false);
  EXPECT_TRUE(SameLayers(board, before));
}

// Pencil layers mark a digit by a cleared bit, while the display state marks a shown candidate by
// a set one. For cell 0 the marks 0x3 and 0x104 join to 0x107, and the merged mask is 511 - 0x107
// = 248.
TEST_F(DocumentTest, MergedPencilMarksIncludeShownCandidates) {
  CPlayBoard& board = doc->board;
  board.pencil[0] = 511 - 0x3;           // 1 and 2 pencilled
  g_cellDisplay[0].candidates = 0x104;   // 3 and 9 shown
  g_cellDisplay[1].candidates = 0x7E00;  // bits past the nine digits mean nothing
  uint16_t merged[kCells];
  doc->MergePencilWithCandidates(merged);
  EXPECT_EQ(merged[0], 511 - 0x107);
  EXPECT_EQ(merged[1], 511);
  EXPECT_EQ(merged[2], 511);
}

// ---- CountSolutions ----

struct CountCase {
  const char* name;
  bool edit;
  std::string givens;  // screen rows; '.' empty
  int count;
  bool solutionWritten;
};

// The solution with a rectangle of two digits over two boxes left open: two
// solutions.
constexpr char kTwoSolutions[] =
    "4.7.698256.2.58947958724316825437169791586432346912758289643571573291684164875293";
// The puzzle with a second 4 in its top row: no solution.
constexpr char kBrokenPuzzle[] =
    "4.....8.543..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......";
const std::string kEmptyBoard(81, '.');

// The solution layer is written only in edit mode and only when the count is exactly 1. EditTwo
// leaves (1, 0), (3, 0), (1, 1) and (3, 1) open, where 1 and 3 can trade places. EditNone has a 4
// at both (0, 0) and (0, 1), in one column and one box. The empty board stops at the cap.
const CountCase kCountCases[] = {
    {"EditUnique", true, kPuzzle, 1, true},
    {"PlayUniqueKeepsSolution", false, kPuzzle, 1, false},
    {"EditTwo", true, kTwoSolutions, 2, false},
    {"EditNone", true, kBrokenPuzzle, 0, false},
    {"EditEmptyBoardCapped", true, kEmptyBoard, CGameDocument::kMaxSolutionCount, false},
};

class CountSolutionsTest : public DocumentTest, public testing::WithParamInterface<CountCase> {};

TEST_P(CountSolutionsTest, Case) {
  const CountCase& c = GetParam();
  CPlayBoard& board = doc->board;
  board.Clear();
  for (int i = 0; i < 81; ++i) {
    // Only the values are filled; the given flags and masks stay as Clear left them, so the count
    // has to come from the values themselves.
    if (c.givens[i] != '.') board.values[Cell(i % 9, i / 9)] = static_cast<int16_t>(c.givens[i] - '0');
  }
  // A marker solution layer, to see whether counting wrote it.
  for (uint16_t& s : board.solution) s = 9;
  g_editMode = c.edit;
  const CPlayBoard before = board;

  const int count = doc->CountSolutions();
  EXPECT_EQ(count, c.count);
  // The search may not leave trial digits on the board, whatever the count.
  EXPECT_EQ(std::memcmp(board.values, before.values, sizeof board.values), 0);
  if (c.solutionWritten) {
    for (int i = 0; i < 81; ++i) EXPECT_EQ(board.solution[Cell(i % 9, i / 9)], kSolution[i] - '0') << i;
  } else {
    EXPECT_EQ(std::memcmp(board.solution, before.solution, sizeof board.solution), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CountSolutionsTest, testing::ValuesIn(kCountCases),
                         [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

// In play mode the player's digits count as part of the board, and a check
// leaves the solution layer alone: a wrong digit gives 0 and keeps it.
TEST_F(DocumentTest, CountInPlayModeKeepsTheSolution) {
  doc->EnterDigit(2, 0, 1);  // the solution is 7
  const CPlayBoard before = doc->board;
  EXPECT_EQ(doc->CountSolutions(), 0);
  EXPECT_TRUE(SameLayers(doc->board, before));
}

// With the Greater/Less option on the relations count; off, they do not.
TEST_F(DocumentTest, CountUsesRelationsOnlyInGreaterLessMode) {
  // Six full rows leave the bottom three blank. Without relations whole rows of that band can
  // change places, which already allows 3! = 6 boards; with them only one remains.
  CPlayBoard& board = doc->board;
  // The givens of the puzzle's top six rows with every relation of the
  // solution: relations pin down the rest.
  for (int r = 6; r < 9; ++r)
    for (int c = 0; c < 9; ++c) board.values[Cell(c, r)] = 0;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 9; ++c) board.values[Cell(c, r)] = static_cast<int16_t>(SolutionAt(c, r));
  for (int cell = 0; cell < kCells; ++cell) {
    board.glRelation[cell] = board.solution[cell];
    board.glFlag[cell] = 0;
  }
  g_editMode = 1;
  g_options.glMode = 0;
  EXPECT_GT(doc->CountSolutions(), 1);
  g_options.glMode = 1;
  EXPECT_EQ(doc->CountSolutions(), 1);
}

// ---- Loading board files ----

class LoadBoardTest : public DocumentTest {
 protected:
  // Loads are tried over a game in progress, so leftovers of the old board would show. The
  // recorded calls are cleared last, because entering the digit has already scored once.
  void SetUp() override {
    DocumentTest::SetUp();
    TsSetProgramFolder(std::string(LS_FIXTURES) + "/engine/document");
    // A game in progress, with a move and a pencil mark of its own.
    doc->EnterDigit(1, 0, 1);
    doc->board.pencil[Cell(4, 4)] = 0x1FE;
    game.calls.clear();
  }
  // Resets the folder before the base fixture cleans up, so later tests do not look for files
  // among these fixtures.
  void TearDown() override {
    TsSetProgramFolder("");
    DocumentTest::TearDown();
  }
  // Reuses one file object, which lets the tests check afterwards that a load has closed it,
  // whether it succeeded or not.
  bool Load(const char16_t* name) {
    file_.SetNameExt(name, u"");
    return doc->LoadBoardFile(file_);
  }
  void ExpectSolutionIsThePuzzles() {
    for (int i = 0; i < 81; ++i) EXPECT_EQ(doc->board.solution[Cell(i % 9, i / 9)], kSolution[i] - '0') << i;
  }

  CTsFile file_;
};

TEST_F(LoadBoardTest, SavedGameLoadsAndIsSolved) {
  ASSERT_TRUE(Load(u"play.sdk"));
  const CPlayBoard& board = doc->board;
  EXPECT_EQ(board.values[Cell(0, 0)], 4);
  EXPECT_EQ(board.givens[Cell(0, 0)], 1);
  EXPECT_EQ(board.values[Cell(1, 0)], 1);
  // The 1 at (1, 0) is the player's own: it has a value but no given flag.
  EXPECT_EQ(board.givens[Cell(1, 0)], 0);
  EXPECT_EQ(board.values[Cell(8, 8)], 3);
  // Digits 3, 6 and 9 are pencilled, so bits 2, 5 and 8 are cleared: 511 - 292 = 219.
  EXPECT_EQ(board.pencil[Cell(3, 0)], 511 - (0x4 | 0x20 | 0x100));
  // The mark made in SetUp, 0x1FE for a pencilled 1, must be gone.
  EXPECT_EQ(board.pencil[Cell(4, 4)], 511);
  EXPECT_TRUE(CandidatesMatchValues(board));
  ExpectSolutionIsThePuzzles();
  EXPECT_EQ(std::string(doc->seed.SeedText().data()), "123456HQP");
  // The moves of the board before cannot be undone on this one.
  EXPECT_EQ(doc->history.position, 0);
  EXPECT_EQ(doc->history.end, 0);
  EXPECT_EQ(game.calls, std::vector<std::string>{"ClearHintsAndRefresh"});
  EXPECT_FALSE(file_.m_open);
}

TEST_F(LoadBoardTest, BarePuzzleIsCustomAndSolved) {
  ASSERT_TRUE(Load(u"bare.sdk"));
  // The 1 entered in SetUp does not survive the load.
  EXPECT_EQ(doc->board.values[Cell(1, 0)], 0);
  ExpectSolutionIsThePuzzles();
  EXPECT_EQ(doc->seed.seed, 0);
  EXPECT_EQ(doc->seed.level, BoardSeed::kCustom);
}

// A saved wrong digit of the player's leaves the values with no solution; the
// solution still comes from the givens.
TEST_F(LoadBoardTest, WrongSavedDigitKeepsThePuzzlesSolution) {
  ASSERT_TRUE(Load(u"wrong_digit.sdk"));
  EXPECT_EQ(doc->board.values[Cell(2, 0)], 2);
  ExpectSolutionIsThePuzzles();
}

TEST_F(LoadBoardTest, RefusedFilesChangeNothing) {
  // Copies are taken anew for each name: a file that puts a digit on a given, a file that does not
  // exist, and an empty name.
  for (const char16_t* name : {u"digit_on_given.sdk", u"missing.sdk", u""}) {
    const CPlayBoard board = doc->board;
    const CMoveHistory history = doc->history;
    const BoardSeed seed = doc->seed;
    EXPECT_FALSE(Load(name));
    EXPECT_TRUE(SameLayers(doc->board, board));
    EXPECT_TRUE(SameHistory(doc->history, history));
    EXPECT_TRUE(SameSeed(doc->seed, seed));
    EXPECT_TRUE(game.calls.empty());
    EXPECT_FALSE(file_.m_open);
  }
}

// What the writer stores, the loader brings back: classic and Greater/Less.
TEST_F(LoadBoardTest, WrittenBoardLoadsBack) {
  const std::string folder = testing::TempDir() + "document_boards";
  std::filesystem::create_directories(folder);
  // Redirects writing away from the fixtures; TearDown clears the folder setting again.
  TsSetProgramFolder(folder);
  for (uint8_t glMode : {0, 1}) {
    g_options.glMode = glMode;
    // The classic pass stores zeros here, while the Greater/Less pass stores relation 6 with flag
    // 1, so losing either layer in the file would be caught.
    doc->board.glRelation[Cell(0, 1)] = glMode ? 6 : 0;
    doc->board.glFlag[Cell(0, 1)] = glMode;
    CTsFile out;
    out.SetNameExt(glMode ? u"saved.sgl" : u"saved.sdk", u"");
    ASSERT_TRUE(out.OpenWrite());
    ASSERT_TRUE(doc->WriteBoardText(out));
    out.Close();

    // A second document does the loading, so nothing already in memory can stand in for data
    // missing from the file.
    CGameDocument loaded;
    CTsFile in;
    in.SetNameExt(glMode ? u"saved.sgl" : u"saved.sdk", u"");
    ASSERT_TRUE(loaded.LoadBoardFile(in));
    EXPECT_EQ(std::memcmp(loaded.board.values, doc->board.values, sizeof doc->board.values), 0);
    EXPECT_EQ(std::memcmp(loaded.board.givens, doc->board.givens, sizeof doc->board.givens), 0);
    EXPECT_EQ(std::memcmp(loaded.board.pencil, doc->board.pencil, sizeof doc->board.pencil), 0);
    EXPECT_EQ(std::memcmp(loaded.board.glRelation, doc->board.glRelation, sizeof doc->board.glRelation), 0);
    EXPECT_EQ(std::memcmp(loaded.board.glFlag, doc->board.glFlag, sizeof doc->board.glFlag), 0);
    EXPECT_TRUE(SameSeed(loaded.seed, doc->seed));
    EXPECT_TRUE(CandidatesMatchValues(loaded.board));
  }
  std::filesystem::remove_all(folder);
}

// ---- The solver guard ----

TEST_F(DocumentTest, SolvesRefuseWhileTheSolverIsBusy) {
  TsSetProgramFolder(std::string(LS_FIXTURES) + "/engine/document");
  // With this option on, switching the pencil hint needs a solve, so it too has to be refused.
  g_options.pencilHintSolves = 1;
  // Takes the guard as a running solve would. It is static, so it must be released below, or later
  // solves would be refused as well.
  ASSERT_TRUE(SolveGuard::TryAcquire());
  const CPlayBoard board = doc->board;
  const CMoveHistory history = doc->history;
  // A marker in the display state, to show that a refused call does not reset the cells before it
  // gives up.
  for (CCellDisplayState& cell : g_cellDisplay) cell.tier = 5;

  CTsFile file;
  file.SetNameExt(u"play.sdk", u"");
  // This file loads in the test above, so the refusal here comes from the busy solver.
  EXPECT_FALSE(doc->LoadBoardFile(file));
  EXPECT_EQ(doc->CountSolutions(), CGameDocument::kSolverBusy);
  EXPECT_EQ(doc->RunHint(kHintApplyNextStep), CGameDocument::kSolverBusy);
  EXPECT_FALSE(doc->ShowTechniqueHints());
  EXPECT_FALSE(doc->TogglePencilHint());
  EXPECT_FALSE(doc->ComputeCellPoints());
  SolveGuard::Release();
  TsSetProgramFolder("");

  EXPECT_TRUE(SameLayers(doc->board, board));
  EXPECT_TRUE(SameHistory(doc->history, history));
  EXPECT_EQ(g_hintList.Count(), 0);
  EXPECT_EQ(g_cellDisplay[40].tier, 5);
  EXPECT_TRUE(game.calls.empty());
  // Released, the guard lets the next solve run.
  EXPECT_EQ(doc->CountSolutions(), 1);
}

}  // namespace
