// The controller's and the commands' effects on the game's state, without a
// screen: every frame is absent, so only the state can tell.
#include "game/controller/game_controller.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "engine/generator/generator.h"
#include "engine/hints/hint_step.h"
#include "engine/solver/solve_guard.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_screen_link.h"
#include "game/controller/mode_entry.h"
#include "tessel/base/archive.h"
#include "tessel/ui/core/application.h"
#include "tessel/ui/res/audio.h"
#include "tests/game/controller/controller_fixture.h"

namespace {

using controllertest::Digit;
using controllertest::kSolution;
using controllertest::LoadPuzzle;

class Controller : public controllertest::ControllerTest {
 protected:
  // The puzzle in play, not timed by the test's clock.
  void Play() {
    // Entering edit mode drops entered digits and the move history, so it comes before the load.
    // GameStart comes last because it starts the clock and the play on the board it finds.
    EnterEditMode();
    LoadPuzzle();
    GameStart();
  }
  // Every cell but (column, row) holds its solution digit.
  void FillAllBut(int column, int row) {
    // Writes straight into the values, past EnterDigit, so no move is recorded, nothing is scored
    // and no win is noticed. The solution layer must already be filled, so call it after Play. The
    // candidate masks are recomputed because they would otherwise still describe the old values.
    CPlayBoard& board = g_gameDocument.board;
    for (int cell = 0; cell < kCells; ++cell) board.values[cell] = static_cast<int16_t>(board.solution[cell]);
    board.values[CellIndex(column, row)] = 0;
    RecomputeCandidates(board.values, board.candidates);
  }
  int Value(int column, int row) const { return g_gameDocument.board.values[CellIndex(column, row)]; }
};

// Shows both sides of the install: with the controller in place, an entry made on the document
// reaches the score. After the uninstall an entry is still accepted, but the score stays at 120
// although the cell was worth 500.
TEST_F(Controller, InstallingPutsTheControllerBehindTheEnginesLinkTheSoundSwitchAndTheFrameRate) {
  InstallGameController();
  Play();
  // Set after Play, because a game started outside Scramble has scoring off and all cell points at
  // 0.
  g_scrambleOn = g_scoringOn = 1;
  g_cellDisplay[CellIndex(2, 0)].points = 120;
  // The engine scores the entry through the link.
  ASSERT_EQ(g_gameDocument.EnterDigit(2, 0, Digit(kSolution, 2, 0)), 1);
  EXPECT_EQ(g_score, 120);

  const TsFrameRate rate = g_frameRate;
  const int32_t period = g_framePeriod;
  SetGeneratorFrameRate(3, 333);
  EXPECT_EQ(g_frameRate.current, 3);
  EXPECT_EQ(g_framePeriod, 333);
  SetGeneratorFrameRate(15, 66);
  EXPECT_EQ(g_frameRate.current, 15);
  EXPECT_EQ(g_framePeriod, 66);
  g_frameRate = rate;
  g_framePeriod = period;

  // A stored options record switches the sound as it is read.
  std::vector<uint8_t> bytes(256);
  CTsArchive archive;
  archive.BeginWrite(bytes.data(), bytes.size());
  GameOptions quiet;
  quiet.soundOn = 0;
  ASSERT_TRUE(quiet.Serialize(archive));
  archive.BeginRead(bytes.data(), archive.GetSize());
  ASSERT_TRUE(g_options.Serialize(archive));
  EXPECT_EQ(g_soundMuted, 1);

  UninstallGameController();
  g_audio.SetMute(false);
  g_cellDisplay[CellIndex(3, 0)].points = 500;
  ASSERT_EQ(g_gameDocument.EnterDigit(3, 0, Digit(kSolution, 3, 0)), 1);
  EXPECT_EQ(g_score, 120);
}

TEST_F(Controller, ResettingTheGameStateClearsEveryFlagButTheMoveTrail) {
  g_boardGenerated = g_editMode = g_blackoutOn = g_scrambleOn = g_scoringOn = g_timingOn = g_timerPaused = 1;
  g_showMoveTrail = 1;
  g_score = 80;
  g_lastScoreChange = -20;
  ResetGameState();
  for (uint8_t flag :
       {g_boardGenerated, g_editMode, g_blackoutOn, g_scrambleOn, g_scoringOn, g_timingOn, g_timerPaused})
    EXPECT_EQ(flag, 0);
  EXPECT_EQ(g_showMoveTrail, 1);
  EXPECT_EQ(g_score, 0);
  EXPECT_EQ(g_lastScoreChange, 0);
}

// One entry: what the cell is worth, whether the digit is right, and the two results. The return
// value is the size of the change without its sign, so 200 points lost return 200 but record -200.
struct ScoreCase {
  int32_t points;
  bool correct;
  int expectedReturn;
  int32_t expectedChange;
};

TEST_F(Controller, ScoringAnEntryWinsOrLosesTheCellsPointsAndFiftyForAWorthlessMiss) {
  const ScoreCase cases[] = {
      {0, false, 50, -50},   {200, false, 200, -200},    {0, true, 0, 0},
      {300, true, 300, 300}, {1500, false, 1500, -1500},
  };
  g_scoringOn = 1;
  // The cases share one game, so the expected total runs on: -50, -250, -250, 50, -1450.
  int32_t score = 0;
  for (const ScoreCase& c : cases) {
    g_cellDisplay[CellIndex(4, 5)].points = c.points;
    EXPECT_EQ(ScoreCellEntry(4, 5, c.correct), c.expectedReturn) << c.points;
    EXPECT_EQ(g_lastScoreChange, c.expectedChange);
    score += c.expectedChange;
    EXPECT_EQ(g_score, score);
  }
  // The score may go below zero.
  EXPECT_LT(g_score, 0);

  g_scoringOn = 0;
  // The 7 is a marker: with scoring off the call returns 0 and must not even overwrite the last
  // change.
  g_lastScoreChange = 7;
  EXPECT_EQ(ScoreCellEntry(4, 5, false), 0);
  EXPECT_EQ(g_score, score);
  EXPECT_EQ(g_lastScoreChange, 7);
}

// Traces of an earlier game are planted first: cell points, an entered digit, a recorded move and
// a score. GameStart has to clear them itself, since nothing else runs in between.
TEST_F(Controller, AGameOutsideScrambleIsTimedButNotScored) {
  g_cellDisplay[7].points = 500;
  g_cellDisplay[7].tier = 4;
  EnterEditMode();
  LoadPuzzle();
  g_gameDocument.board.values[CellIndex(2, 0)] = 4;
  g_gameDocument.history.Push(2, 0, 0, 4);
  g_score = 300;
  GameStart();
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(g_editMode, 0);
  EXPECT_EQ(g_timingOn, 1);
  EXPECT_TRUE(g_stopwatch.m_running);
  EXPECT_EQ(g_stopwatch.m_elapsed, 0u);
  EXPECT_EQ(g_scoringOn, 0);
  EXPECT_EQ(g_score, 0);
  for (const CCellDisplayState& cell : g_cellDisplay) EXPECT_EQ(cell.points, 0);
  // The board starts again from its givens.
  EXPECT_EQ(Value(2, 0), 0);
  EXPECT_EQ(g_gameDocument.history.end, 0);
}

TEST_F(Controller, AScrambleGameIsScoredAndItsCellsAreRated) {
  g_options.scramble = 1;
  Play();
  EXPECT_EQ(g_scrambleOn, 1);
  EXPECT_EQ(g_scoringOn, 1);
  int rated = 0;
  for (int cell = 0; cell < kCells; ++cell) {
    if (g_gameDocument.board.values[cell] == 0) rated += g_cellDisplay[cell].points > 0;
  }
  EXPECT_GT(rated, 0);
}

// A blinking tier is marked by adding 10, so 3 becomes 13 and a second call takes it back to 3.
// Cell 41 in tier 4 shows that another tier is left alone.
TEST_F(Controller, BlinkingATierTwiceBringsItsCellsBack) {
  g_cellDisplay[3].tier = 3;
  g_cellDisplay[40].tier = 3;
  g_cellDisplay[41].tier = 4;
  BlinkTier(3);
  EXPECT_EQ(g_cellDisplay[3].tier, 13);
  EXPECT_EQ(g_cellDisplay[40].tier, 13);
  EXPECT_EQ(g_cellDisplay[41].tier, 4);
  BlinkTier(3);
  EXPECT_EQ(g_cellDisplay[3].tier, 3);
  EXPECT_EQ(g_cellDisplay[40].tier, 3);
}

TEST_F(Controller, TheSolutionShowsAndGoesWithThePlayersBoardKept) {
  Play();
  ASSERT_EQ(EnterDigitCommand(2, 0, Digit(kSolution, 2, 0)), 1);
  ShowSolutionCommand();  // timed: asks first, and nothing answers here
  EXPECT_EQ(g_gameMode, 3);
  // Called directly to get past the question. It stops the timing and puts the solution's digits
  // into the board's values.
  ShowSolution();
  EXPECT_EQ(g_gameMode, 4);
  EXPECT_EQ(g_timingOn, 0);
  EXPECT_EQ(Value(3, 0), Digit(kSolution, 3, 0));
  PlayCommand();  // hides the solution
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(Value(2, 0), Digit(kSolution, 2, 0));
  EXPECT_EQ(Value(3, 0), 0);
}

TEST_F(Controller, EditModeEnteredTwiceStillResetsTheBoardAndTheHistory) {
  Play();
  ASSERT_EQ(EnterDigitCommand(2, 0, Digit(kSolution, 2, 0)), 1);
  EnterEditMode();
  EXPECT_EQ(Value(2, 0), 0);
  EXPECT_EQ(g_gameDocument.history.end, 0);
  // The game is already in edit mode here. The digit and the history length are planted by hand,
  // so that an early return for an unchanged mode would leave them behind.
  g_gameDocument.board.values[CellIndex(2, 0)] = 4;
  g_gameDocument.history.end = 1;
  EnterEditMode();
  EXPECT_EQ(Value(2, 0), 0);
  EXPECT_EQ(g_gameDocument.history.end, 0);
  EXPECT_EQ(g_editMode, 1);
}

// No puzzle is loaded and PlayCommand still starts the game, whereas a classic board with two
// solutions is kept in edit mode.
TEST_F(Controller, PlayInGreaterLessModeStartsWithoutCountingSolutions) {
  g_options.glMode = 1;
  EnterEditMode();
  PlayCommand();
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(g_timingOn, 1);
}

TEST_F(Controller, PlayOnATwoSolutionBoardStaysInEditMode) {
  EnterEditMode();
  ASSERT_TRUE(controllertest::LoadTwoSolutionBoard());
  EXPECT_EQ(CheckSolutions(false, false), 2);
  PlayCommand();
  EXPECT_EQ(g_gameMode, 2);
  EXPECT_EQ(g_timingOn, 0);
}

// Resetting to the givens solves them again, and only a board with one
// solution gets a solution layer: two solutions or none leave it as it was.
TEST_F(Controller, ResettingToTheGivensWritesTheSolutionOnlyForOneSolution) {
  EnterEditMode();
  ASSERT_TRUE(controllertest::LoadTwoSolutionBoard());
  CPlayBoard& board = g_gameDocument.board;
  // No solved grid is 7 throughout, so a write to the layer would be seen.
  for (uint16_t& digit : board.solution) digit = 7;
  ResetBoardToGivens();
  for (uint16_t digit : board.solution) ASSERT_EQ(digit, 7);
  board.values[0] = board.values[1];  // two equal givens in one column: no solution
  ResetBoardToGivens();
  for (uint16_t digit : board.solution) ASSERT_EQ(digit, 7);

  controllertest::LoadPuzzle();
  // The known answer is copied before the layer is zeroed. The reset must then rebuild the same
  // grid.
  const std::vector<uint16_t> solved(board.solution, board.solution + kCells);
  for (uint16_t& digit : board.solution) digit = 0;
  ResetBoardToGivens();
  EXPECT_EQ(std::vector<uint16_t>(board.solution, board.solution + kCells), solved);
}

TEST_F(Controller, AutoPencilRemoveTakesTheMarkFromEveryCellThatCanNoLongerHoldIt) {
  g_options.autoPencilRemove = 1;
  Play();
  CPlayBoard& board = g_gameDocument.board;
  // In a pencil mask a clear bit is a shown mark and a set bit is none, so every cell starts with
  // just a 4 marked.
  for (uint16_t& pencil : board.pencil) pencil = static_cast<uint16_t>(kAllDigits & ~DigitBit(4));
  // (2, 0) takes its 4: the row, column and box lose the 4 mark, and so does
  // every other cell whose mask already excluded 4.
  ASSERT_EQ(EnterDigitCommand(2, 0, 4), 1);
  for (int cell = 0; cell < kCells; ++cell) {
    // The candidate masks work the same way: a set bit means the digit is excluded. The pencil bit
    // must match in both directions, so a cell that can still hold 4 has to keep its mark.
    const bool excluded = (board.candidates[cell] & DigitBit(4)) != 0;
    EXPECT_EQ((board.pencil[cell] & DigitBit(4)) != 0, excluded) << cell;
  }
  EXPECT_NE(board.pencil[CellIndex(8, 8)] & DigitBit(4), 0);  // 4 stands in its column
}

TEST_F(Controller, ARefusedDigitChangesNothingAndAnErasedEmptyCellToo) {
  Play();
  // Steps to the next digit and wraps 9 to 1, so the result stays in 1 to 9 and differs from the
  // solution: the 4 here gives 5.
  const int wrong = Digit(kSolution, 2, 0) % 9 + 1;
  EXPECT_EQ(EnterDigitCommand(2, 0, wrong), 0);
  EXPECT_EQ(Value(2, 0), 0);
  EXPECT_TRUE(g_hintList.HasKind(kHintIncorrect));
  // Digit 0 erases. The cell is already empty, so nothing changes and no move is recorded.
  EXPECT_EQ(EnterDigitCommand(2, 0, 0), 0);
  EXPECT_EQ(g_gameDocument.history.end, 0);
}

TEST_F(Controller, PencilAndColourMarksToggle) {
  Play();
  EXPECT_EQ(TogglePencilMark(2, 0, 6, false), 1);
  EXPECT_EQ(TogglePencilMark(2, 0, 8, false), 1);
  EXPECT_EQ(TogglePencilMark(2, 0, 6, false), 0);
  // Marks 6 and 8 were set and 6 taken away, which leaves only the bit of 8 clear. Digit 0 then
  // removes all marks at once by setting every bit again.
  EXPECT_EQ(g_gameDocument.board.pencil[CellIndex(2, 0)], kAllDigits & ~DigitBit(8));
  EXPECT_EQ(TogglePencilMark(2, 0, 0, false), 0);
  EXPECT_EQ(g_gameDocument.board.pencil[CellIndex(2, 0)], kAllDigits);

  EXPECT_EQ(SetColourMark(2, 0, 3), 1);
  EXPECT_EQ(g_cellDisplay[CellIndex(2, 0)].colourMark, 3);
  // A different colour replaces the old one; the same colour given again clears it to 0.
  SetColourMark(2, 0, 5);
  EXPECT_EQ(g_cellDisplay[CellIndex(2, 0)].colourMark, 5);
  SetColourMark(2, 0, 5);
  EXPECT_EQ(g_cellDisplay[CellIndex(2, 0)].colourMark, 0);
}

// The board completed by the game's own solving ends the game like an entry.
TEST_F(Controller, ABoardCompletedByRevealCellTheNextStepOrScrambleIsSolved) {
  const struct {
    const char* name;
    void (*complete)();
  } paths[] = {
      {"reveal cell", [] { RevealCellCommand(2, 0); }},
      {"next step", [] { NextStepCommand(); }},
      {"Scramble step", [] { ScrambleAutoStep(); }},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path.name);
    controllertest::ResetGameGlobals();
    Play();
    FillAllBut(2, 0);
    g_stopwatch.m_elapsed = 60000;
    path.complete();
    EXPECT_EQ(Value(2, 0), Digit(kSolution, 2, 0));
    EXPECT_EQ(g_gameMode, 4);
    EXPECT_EQ(g_timingOn, 0);
    EXPECT_FALSE(g_stopwatch.m_running);
  }
}

TEST_F(Controller, ASolvedTimedGameEntersItsTimeInTheLevelsStatistics) {
  Play();
  // Set after Play and before the last entry, since the level at the moment of solving picks the
  // statistics that receive the time.
  g_gameDocument.seed.level = BoardSeed::kMedium;
  FillAllBut(2, 0);
  g_stopwatch.m_elapsed = 75000;
  ASSERT_EQ(EnterDigitCommand(2, 0, Digit(kSolution, 2, 0)), 1);
  EXPECT_EQ(g_gameMode, 4);
  EXPECT_EQ(g_levelStats.ForLevel(BoardSeed::kMedium).Average(), 75000u);
  EXPECT_EQ(g_levelStats.ForLevel(BoardSeed::kMedium).GamesSolved(), 1u);

  // A Scramble game's time counts only when it beats the best: a level
  // without one never records it.
  controllertest::ResetGameGlobals();
  g_options.scramble = 1;
  Play();
  g_gameDocument.seed.level = BoardSeed::kHard;
  FillAllBut(2, 0);
  g_cellDisplay[CellIndex(2, 0)].points = 100;
  g_stopwatch.m_elapsed = 50000;
  ASSERT_EQ(EnterDigitCommand(2, 0, Digit(kSolution, 2, 0)), 1);
  EXPECT_EQ(g_gameMode, 4);
  EXPECT_EQ(g_levelStats.ForLevel(BoardSeed::kHard).GamesSolved(), 0u);
}

TEST_F(Controller, RevealingACellTheLogicCannotReachAloneStillGivesItsDigit) {
  Play();
  // The fresh puzzle's (2, 0) needs other cells placed before the logic can
  // place it.
  RevealCellCommand(2, 0);
  EXPECT_EQ(Value(2, 0), Digit(kSolution, 2, 0));
  EXPECT_EQ(g_gameDocument.history.end, 1);
  EXPECT_FALSE(g_hintList.HasKind(kHintCannotSolve));
  // Revealing stops the timing but not the game, which stays in mode 3 while other cells are
  // empty.
  EXPECT_EQ(g_timingOn, 0);
  EXPECT_EQ(g_gameMode, 3);
  // A filled cell is left alone.
  RevealCellCommand(0, 0);
  EXPECT_EQ(g_gameDocument.history.end, 1);
}

TEST_F(Controller, TheBatchHandOverCopiesTheBoardLayersOnly) {
  CGeneratorJob job;
  for (int cell = 0; cell < kCells; ++cell) {
    // Cells are stored column by column: cell / 9 is the column and cell % 9 the row, so cell 18
    // is (2, 0).
    job.board.values[cell] = static_cast<int16_t>(Digit(controllertest::kPuzzle, cell / 9, cell % 9));
    job.givens[cell] = job.board.values[cell] != 0;
    job.solution[cell] = static_cast<uint16_t>(Digit(kSolution, cell / 9, cell % 9));
    job.glRelation[cell] = job.solution[cell];
    job.glFlag[cell] = 1;
  }
  g_gameDocument.history.end = 3;
  LoadGeneratedBoard(job);
  EXPECT_EQ(Value(0, 0), 5);
  EXPECT_EQ(g_gameDocument.board.solution[CellIndex(2, 0)], 4);
  EXPECT_EQ(g_gameDocument.board.glRelation[0], 0);  // classic mode: no relations
  EXPECT_EQ(g_gameDocument.history.end, 3);
  g_options.glMode = 1;
  // The same job again: the mode decides whether its relations are copied, so relation 0 goes from
  // 0 to 5, the digit at (0, 0).
  LoadGeneratedBoard(job);
  EXPECT_EQ(g_gameDocument.board.glRelation[0], 5);
  EXPECT_EQ(g_gameDocument.board.glFlag[0], 1);
}

// While a generation runs the solver is the generator's and its board is on
// the way: nothing the player does may solve or change the board.
TEST_F(Controller, WhileAGenerationRunsNothingSolvesOrChangesTheBoard) {
  Play();
  // With one cell open, a command that placed the right digit would complete the board and change
  // the mode, so a leak is easy to see.
  FillAllBut(2, 0);
  const CPlayBoard before = g_gameDocument.board;
  {
    // The flag is written under its mutex, but the lock ends with the block. One thread cannot
    // lock a std::mutex twice, so a command that took it to read the flag would hang if it were
    // still held.
    std::lock_guard<std::mutex> lock(g_generatorMutex);
    g_generatorRunning = 1;
  }
  ASSERT_TRUE(SolveGuard::TryAcquire());
  EXPECT_EQ(EnterDigitCommand(2, 0, Digit(kSolution, 2, 0)), 0);
  EXPECT_EQ(TogglePencilMark(2, 0, 3, false), 0);
  EXPECT_EQ(CheckSolutions(true, true), CGameDocument::kSolverBusy);
  RevealCellCommand(2, 0);
  NextStepCommand();
  ScrambleAutoStep();
  SolverHintCommand(kHintCellHints);
  SolverHintCommand(kHintBoxHint);
  TechniqueHintsCommand();
  PencilHintCommand();
  ShowDigitHint(false);
  PlayCommand();
  RestartCommand();
  EXPECT_EQ(g_hintList.Count(), 0);
  EXPECT_EQ(0, std::memcmp(g_gameDocument.board.values, before.values, sizeof before.values));
  EXPECT_EQ(0, std::memcmp(g_gameDocument.board.pencil, before.pencil, sizeof before.pencil));
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(g_timingOn, 1);
  SolveGuard::Release();
  {
    std::lock_guard<std::mutex> lock(g_generatorMutex);
    g_generatorRunning = 0;
  }
  // The command that did nothing above now fills the cell and ends the game, so it was the running
  // generation that held it back.
  RevealCellCommand(2, 0);
  EXPECT_EQ(g_gameMode, 4);
}

// A generation whose statistics are skipped starts play from its own
// hand-over, before the generator has cleared its running flag.
TEST_F(Controller, AGeneratedBoardStartsPlayFromTheHandOver) {
  struct Screen : CGameScreenLink {
    void OnGenerationFinished(bool dismissStats) override {
      finished = true;
      if (dismissStats && g_boardGenerated) {
        g_boardGenerated = 0;
        PlayCommand();
      }
    }
    bool finished = false;
  } screen;
  SetGameScreenLink(&screen);
  InstallGameController();
  g_options.showStatsAfterGeneration = 0;
  EnterEditMode();
  ASSERT_TRUE(g_gameDocument.StartGeneration(4711, BoardSeed::kEasy, true, false, false, false, true, false));
  EXPECT_TRUE(GenerationBlocksPlay() || !GeneratorRunning());
  // Waiting comes before the unlinking: the screen is a local object, so the callback must have
  // run and the links be gone before it is destroyed.
  WaitForGenerator();
  UninstallGameController();
  SetGameScreenLink(nullptr);
  EXPECT_TRUE(screen.finished);
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(g_timingOn, 1);
  int givens = 0;
  // A given is stored as 1 and another cell as 0, so the sum counts the givens; 17 or more pass.
  for (uint8_t given : g_gameDocument.board.givens) givens += given;
  EXPECT_GT(givens, 16);
}

}  // namespace
