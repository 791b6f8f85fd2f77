// The mode entries and the game commands on real frames: the play screen's
// controls per mode, refused digits and their cost, the check and Play
// messages, the Scramble countdown of a rated game, the pause, the solved
// message and the digit hint's stepping.
#include <gtest/gtest.h>

#include <string>

#include "engine/hints/hint_step.h"
#include "game/controller/controller_view.h"
#include "tessel/ui/core/redraw.h"
#include "tests/game/controller/screen_fixture.h"

namespace {

using controllertest::Digit;
using controllertest::kPuzzle;
using controllertest::kSolution;
using controllertest::LoadPuzzle;

// Two suites over the same screen fixture: ModeEntry checks which controls a mode shows and
// presses, Commands checks what a tap or a pen placement does to the score, sounds and messages.
class ModeEntry : public controllertest::ScreenTest {};
class Commands : public controllertest::ScreenTest {};

// Each control in the four modes, reached as a game reaches them: edit mode
// at start, play (a timed game without moves), file from play, solution
// from play. S shown, H hidden; u up, d down, - not a pressed state.
struct ModeRow {
  const char* name;
  PlayControl control;
  // ExpectMode reads both characters of each string without a null check, so a new row must fill
  // all four columns with two characters, as in "Su" or "H-".
  const char* edit;
  const char* play;
  const char* file;
  const char* solution;
};

// The table holds only for the game the test sets up. In the solution column "Hard" is the one
// level shown, because the test gives the seed kHard; another level there would need its own row
// changed.
constexpr ModeRow kModeRows[] = {
    {"file", PlayControl::kFileMenu, "Su", "Su", "Sd", "Su"},
    {"new board", PlayControl::kNewBoardMenu, "Sd", "Su", "Su", "Su"},
    {"play", PlayControl::kPlayMenu, "Su", "Hu", "Su", "Su"},
    {"restart", PlayControl::kRestartMenu, "Hu", "Sd", "Hu", "Hu"},
    {"solution", PlayControl::kSolutionMenu, "Su", "Su", "Su", "Sd"},
    {"game menu", PlayControl::kGameMenu, "Su", "Su", "Su", "Su"},
    {"check", PlayControl::kCheckMenu, "Su", "Su", "Su", "Su"},
    {"load", PlayControl::kLoad, "H-", "H-", "S-", "H-"},
    {"save", PlayControl::kSave, "H-", "H-", "S-", "H-"},
    {"new board state", PlayControl::kNewBoardState, "H-", "H-", "S-", "H-"},
    {"clear board", PlayControl::kClearBoard, "S-", "H-", "H-", "H-"},
    {"check state", PlayControl::kCheckState, "H-", "H-", "H-", "H-"},
    {"Easy", PlayControl::kLevel1, "S-", "H-", "H-", "H-"},
    {"Regular", PlayControl::kLevel2, "S-", "H-", "H-", "H-"},
    {"Medium", PlayControl::kLevel3, "S-", "H-", "H-", "H-"},
    {"Hard", PlayControl::kLevel4, "S-", "H-", "H-", "S-"},
    {"eXtreme", PlayControl::kLevel5, "S-", "H-", "H-", "H-"},
    {"3x3 hint", PlayControl::kBoxHint, "H-", "S-", "H-", "H-"},
    {"digit hint", PlayControl::kDigitHint, "H-", "S-", "H-", "H-"},
    {"cell hint", PlayControl::kCellHint, "H-", "S-", "H-", "H-"},
    {"technique hints", PlayControl::kTechniqueHints, "H-", "S-", "H-", "H-"},
    {"pencil hint", PlayControl::kPencilHint, "H-", "S-", "H-", "H-"},
    {"full hint", PlayControl::kFullHint, "H-", "S-", "H-", "H-"},
    {"back", PlayControl::kBack, "H-", "H-", "H-", "S-"},
    {"reveal cell", PlayControl::kRevealCell, "Hu", "Su", "Hu", "Hu"},
    {"scribble", PlayControl::kScribble, "Hu", "Su", "Hu", "Hu"},
    {"move trail", PlayControl::kMoveTrail, "Hu", "Hu", "Hu", "Hu"},
    {"bar switch", PlayControl::kBarSwitch, "Hu", "Su", "Hu", "Hu"},
    {"hint viewer", PlayControl::kHintViewer, "H-", "H-", "H-", "H-"},
    {"pause", PlayControl::kPause, "H-", "S-", "S-", "H-"},
    {"elapsed time", PlayControl::kElapsedTime, "H-", "S-", "S-", "H-"},
    {"score", PlayControl::kScore, "H-", "H-", "H-", "H-"},
    {"colour bar", PlayControl::kColourBar, "H-", "H-", "H-", "H-"},
    {"pen bar", PlayControl::kPenBar, "S-", "S-", "H-", "H-"},
    {"pencil bar", PlayControl::kPencilBar, "H-", "S-", "H-", "H-"},
};

// The member pointer picks the column, so one loop serves all four modes. Any first letter but S
// counts as hidden and any second but d or - as up, so a mistyped letter is not reported as such.
// EXPECT lets the loop run on, and one run lists each row that is wrong.
void ExpectMode(const char* mode, const char* ModeRow::*column) {
  SCOPED_TRACE(mode);
  for (const ModeRow& row : kModeRows) {
    const char* want = row.*column;
    EXPECT_EQ(IsPlayControlShown(row.control), want[0] == 'S') << row.name;
    if (want[1] != '-') {
      EXPECT_EQ(IsPlayControlDown(row.control), want[1] == 'd') << row.name;
    }
  }
}

// The modes are walked in one chain, each entered from the one before, so the order of the steps
// is part of what the table describes. Only edit mode starts from the known state set here; the
// later entries start from whatever the previous one left.
TEST_F(ModeEntry, EachModeShowsHidesAndPressesThePlayScreensControlsByTheTable) {
  // Every control starts out shown and up, so that each entry must set it.
  for (const ModeRow& row : kModeRows) {
    ShowPlayControl(row.control, true);
    SetPlayControlDown(row.control, false);
  }
  EnterEditMode();
  ExpectMode("edit", &ModeRow::edit);

  LoadPuzzle();
  // Set before the game starts, as the level decides which of the five level controls the solution
  // column expects.
  g_gameDocument.seed.level = BoardSeed::kHard;
  GameStart();
  ExpectMode("play", &ModeRow::play);

  FileCommand();
  EXPECT_EQ(g_gameMode, 1);
  ExpectMode("file", &ModeRow::file);

  // File mode was entered from play, so returning must give mode 3 again. The check is an ASSERT
  // because the solution column is defined as reached from play and would mean nothing from
  // elsewhere.
  ReturnFromFileOrSolution();
  ASSERT_EQ(g_gameMode, 3);
  ShowSolution();
  EXPECT_EQ(g_gameMode, 4);
  ExpectMode("solution", &ModeRow::solution);
}

TEST_F(ModeEntry, ScrambleHidesTheHintsGreaterLessKeepsClearBoardACustomBoardShowsNoLevel) {
  g_options.scramble = 1;
  EnterEditMode();
  LoadPuzzle();
  GameStart();
  for (PlayControl hint : {PlayControl::kBoxHint, PlayControl::kDigitHint, PlayControl::kCellHint,
                           PlayControl::kTechniqueHints, PlayControl::kPencilHint, PlayControl::kFullHint})
    EXPECT_FALSE(IsPlayControlShown(hint));
  EXPECT_TRUE(IsPlayControlShown(PlayControl::kScore));

  // No level is given to the seed in this test, so none of the five level controls may show, where
  // the table test with kHard expects one.
  ShowSolution();
  for (PlayControl level : {PlayControl::kLevel1, PlayControl::kLevel2, PlayControl::kLevel3,
                            PlayControl::kLevel4, PlayControl::kLevel5})
    EXPECT_FALSE(IsPlayControlShown(level));

  // In this mode the edit entry must leave Clear Board as it found it. Both starting states are
  // tried, since an entry that always hid it would pass the first check and one that always showed
  // it the second.
  g_options.glMode = 1;
  ShowPlayControl(PlayControl::kClearBoard, false);
  EnterEditMode();
  EXPECT_FALSE(IsPlayControlShown(PlayControl::kClearBoard));
  ShowPlayControl(PlayControl::kClearBoard, true);
  EnterEditMode();
  EXPECT_TRUE(IsPlayControlShown(PlayControl::kClearBoard));
}

TEST_F(Commands, AWrongDigitCostsTheCellsPointsOrFiftyAndPlaysTheRefusal) {
  g_options.scramble = 1;
  StartPuzzle();
  // Two empty cells, one worth points and one made worth nothing.
  int worth = -1, worthless = -1;
  // The first empty cell with points becomes the scoring one. Of the other empty cells the first
  // met is taken whatever its points, which is why they are set to zero afterwards.
  for (int cell = 0; cell < kCells; ++cell) {
    if (g_gameDocument.board.values[cell] != 0) continue;
    if (worth < 0 && g_cellDisplay[cell].points > 0) {
      worth = cell;
    } else if (worthless < 0) {
      worthless = cell;
    }
  }
  ASSERT_GE(worth, 0);
  ASSERT_GE(worthless, 0);
  g_cellDisplay[worthless].points = 0;
  // Read before the digit is placed, so that the expected cost does not depend on what the refusal
  // does to the cell's record.
  const int points = g_cellDisplay[worth].points;
  platform::ClearSoundLog();

  // Turns the right digit into a different one that is still 1 to 9: 4 gives 5, and 9 wraps to 1.
  // The cell index is 9 x column + row, so / 9 gives the column and % 9 the row.
  const int wrong = Digit(kSolution, worth / 9, worth % 9) % 9 + 1;
  PlaceWithPen(worth / 9, worth % 9, wrong);
  EXPECT_EQ(Value(worth / 9, worth % 9), 0);
  EXPECT_EQ(g_score, -points);
  EXPECT_EQ(Plays(134), 1);
  EXPECT_EQ(Plays(145), 0);
  EXPECT_TRUE(g_hintList.HasKind(kHintIncorrect));
  EXPECT_TRUE(Play().m_scoreChange->IsVisible());
  // The change label shows the cost without a sign, while the score itself goes below zero.
  EXPECT_EQ(TsUtf16ToUtf8(Play().m_scoreChange->m_text.Buffer()), std::to_string(points));

  const int wrongToo = Digit(kSolution, worthless / 9, worthless % 9) % 9 + 1;
  PlaceWithPen(worthless / 9, worthless % 9, wrongToo);
  // Both refusals add up: the first cell's points, then the flat fifty for a cell worth nothing.
  // The sound log is not cleared in between either, so the count below reaches two.
  EXPECT_EQ(g_score, -points - 50);
  EXPECT_EQ(Plays(134), 2);
  EXPECT_EQ(TsUtf16ToUtf8(Play().m_scoreLabel->m_text.Buffer()), std::to_string(-points - 50));
}

TEST_F(Commands, CheckOnABoardWithAWrongDigitShowsTheFailText) {
  // With both options off the wrong digit stays on the board instead of being refused, which the
  // ASSERT below makes sure of before the check is tapped.
  g_options.highlightIncorrect = 0;
  g_options.highlightMistakes = 0;
  StartPuzzle();
  // The solution has 4 here, so 5 is placed. The row already holds a given 5, which leaves the
  // board without a solution.
  const int wrong = Digit(kSolution, 2, 0) % 9 + 1;
  PlaceWithPen(2, 0, wrong);
  ASSERT_EQ(Value(2, 0), wrong);
  platform::ClearSoundLog();
  Tap(Play().m_checkButton);
  ASSERT_TRUE(MessageBox()->IsVisible());
  EXPECT_EQ(MessageText(), "\r\r\r\r\rFAIL!\r\rThis board has no solution.");
  EXPECT_FALSE(MessageBox()->m_cancelButton->IsVisible());
  EXPECT_EQ(Plays(134), 1);
  EXPECT_EQ(g_gameMode, 3);
}

TEST_F(Commands, PlayOnABoardWithoutExactlyOneSolutionRefusesAndSaysHowMany) {
  // The board is still empty here, so the count of its solutions runs past the limit and the
  // message names the limit instead of a number.
  EnterEditMode();
  Tap(Play().m_playButton);
  ASSERT_TRUE(MessageBox()->IsVisible());
  EXPECT_EQ(MessageText(), "\r\r\r\r\rFAIL!\r\rThis board has more than 1000 solutions!");
  EXPECT_EQ(g_gameMode, 2);
  Tap(MessageBox()->m_okButton);
  ASSERT_FALSE(MessageBox()->IsVisible());

  // The loader returns false when it finds no rectangle to empty, and the message check would then
  // run on the wrong board.
  ASSERT_TRUE(controllertest::LoadTwoSolutionBoard());
  platform::ClearSoundLog();
  Tap(Play().m_playButton);
  ASSERT_TRUE(MessageBox()->IsVisible());
  EXPECT_EQ(MessageText(), "\r\r\r\r\rFAIL!\r\rThis board has 2 solutions!");
  EXPECT_EQ(g_gameMode, 2);
  EXPECT_EQ(g_timingOn, 0);
  EXPECT_EQ(Plays(134), 1);
}

TEST_F(Commands, ARatedScrambleGamesEasiestCellsBlinkThenLoseTheirPointsTwentyTicksLater) {
  g_options.scramble = 1;
  StartPuzzle();
  // Each tier has 40 ticks, tier 2 first: 20 of blinking, then the loss.
  int lowest = 10;
  for (const CCellDisplayState& cell : g_cellDisplay) {
    // Tier 1 is left out because it is where a cell ends up once its points are gone. The start
    // value 10 doubles as "none found", so the test needs a cell of tier 2 to 9.
    if (cell.tier >= 2 && cell.tier < lowest) lowest = cell.tier;
  }
  ASSERT_LT(lowest, 10);
  std::vector<int> easiest;
  for (int cell = 0; cell < kCells; ++cell) {
    if (g_cellDisplay[cell].tier == lowest) easiest.push_back(cell);
  }
  // Ticks that pass before the loss: 20 when the lowest tier is 2, 60 when it is 3. The loop stops
  // right there with all points intact, and the single tick after it takes them.
  const int loss = 40 * (lowest - 2) + 20;
  const int score = g_score;
  platform::ClearSoundLog();
  for (int t = 0; t < loss; ++t) TickInvalidate();
  EXPECT_EQ(Plays(176), 0);
  EXPECT_EQ(Plays(123), 5);  // ten blinks, each ending with the sound
  for (int cell : easiest) EXPECT_GT(g_cellDisplay[cell].points, 0) << cell;
  TickInvalidate();
  for (int cell : easiest) {
    EXPECT_EQ(g_cellDisplay[cell].tier, 1) << cell;
    EXPECT_EQ(g_cellDisplay[cell].points, 0) << cell;
  }
  EXPECT_EQ(Plays(176), 2);
  // The countdown takes points from the cells only; what the player has already scored stays.
  EXPECT_EQ(g_score, score);

  // No tier above 1 left: the game solves the next step and rates again.
  for (CCellDisplayState& cell : g_cellDisplay) cell.tier = 1;
  int filled = 0;
  for (int16_t value : g_gameDocument.board.values) filled += value != 0;
  // Starts the count afresh, so that the step is expected on the very next tick whatever count the
  // loop above left.
  link_.board->m_tickCount = 0;
  TickInvalidate();
  int filledAfter = 0;
  for (int16_t value : g_gameDocument.board.values) filledAfter += value != 0;
  EXPECT_EQ(filledAfter, filled + 1);
  // All tiers were forced to 1 above, so any higher one now can only come from a new rating.
  int rated = 0;
  for (const CCellDisplayState& cell : g_cellDisplay) rated += cell.tier > 1;
  EXPECT_GT(rated, 0);
}

TEST_F(Commands, PauseShowsPausedAndHoldsTheClockUntilOk) {
  StartPuzzle();
  g_stopwatch.m_elapsed = 5000;
  Tap(Play().m_pauseButton);
  ASSERT_TRUE(MessageBox()->IsVisible());
  EXPECT_EQ(MessageText(), "\r\r\r\r\r\rPAUSED");
  EXPECT_EQ(g_timerPaused, 1);
  // The clock is advanced by hand, so no real time has to pass: 3000 is ignored while paused and
  // brings 5000 to 8000 after OK.
  g_stopwatch.Advance(0, 3000);
  EXPECT_EQ(g_stopwatch.m_elapsed, 5000u);
  Tap(MessageBox()->m_okButton);
  EXPECT_EQ(g_timerPaused, 0);
  g_stopwatch.Advance(0, 3000);
  EXPECT_EQ(g_stopwatch.m_elapsed, 8000u);
}

TEST_F(Commands, ASolvedBoardSaysSoWithItsTimeThenShowsTheSolution) {
  StartPuzzle();
  g_gameDocument.seed.level = BoardSeed::kRegular;
  CPlayBoard& board = g_gameDocument.board;
  // The values are written straight into the board, past the commands, so the candidates must be
  // recomputed before the last digit is placed.
  for (int cell = 0; cell < kCells; ++cell) board.values[cell] = static_cast<int16_t>(board.solution[cell]);
  board.values[CellIndex(2, 0)] = 0;
  RecomputeCandidates(board.values, board.candidates);
  // 65 seconds in milliseconds, shown as 00:01:05. With one time on record the average is that
  // same time.
  g_stopwatch.m_elapsed = 65000;
  PlaceWithPen(2, 0, Digit(kSolution, 2, 0));
  ASSERT_TRUE(MessageBox()->IsVisible());
  // The level's first time: no best time yet, but an average.
  EXPECT_EQ(MessageText(), "\r\r\rSolved\r\rWell Done!\r\r\rTime: 00:01:05\rAverage Time: 00:01:05");
  EXPECT_EQ(g_gameMode, 4);
  EXPECT_EQ(g_timingOn, 0);
  EXPECT_FALSE(IsPlayControlShown(PlayControl::kElapsedTime));

  // Untimed (the last cell revealed): only "Solved".
  Tap(MessageBox()->m_okButton);
  PlayCommand();
  ASSERT_EQ(g_gameMode, 3);
  // Play brought the solved board back, so the same cell is emptied again to leave one to reveal.
  // The reference taken above still names this board.
  g_gameDocument.board.values[CellIndex(2, 0)] = 0;
  RecomputeCandidates(board.values, board.candidates);
  RevealCellCommand(2, 0);
  EXPECT_EQ(MessageText(), "\r\r\r\r\r\rSolved");
  EXPECT_EQ(g_gameMode, 4);
}

TEST_F(Commands, TheDigitHintStepsFromNineToOne) {
  StartPuzzle();
  // Starting at nine makes the second tap of the hint button wrap round to one; the first only
  // puts the hint for nine in the list.
  Tap(Play().m_penBar->Button(9));
  Tap(Play().m_digitHintButton);
  ASSERT_TRUE(g_hintList.HasKind(kHintPlacedNumber));
  Tap(Play().m_digitHintButton);
  EXPECT_TRUE(Play().m_penBar->IsDown(1));
  EXPECT_FALSE(Play().m_penBar->IsDown(9));
  int steps = 0;
  for (int i = 0; i < g_hintList.Count(); ++i) {
    if (g_hintList.At(i)->kind != kHintPlacedNumber) continue;
    ++steps;
    // The step counts digits from zero, so the pen bar's 1 is 0 here. The cast relies on the kind
    // test above, as the list may hold steps of other kinds.
    EXPECT_EQ(static_cast<CNumberHintStep*>(g_hintList.At(i))->digit, 0);
  }
  // One step means the hint for nine was replaced, not kept beside the new one.
  EXPECT_EQ(steps, 1);
}

}  // namespace
