/*
 * Holds the running game together: it switches modes, starts and ends games, keeps score, and
 * copies the document's board into the cell controls. The engine reaches it through the link and
 * hooks set by InstallGameController, while the game commands call it directly. The document owns
 * values and masks, g_cellDisplay holds shared display state, and RefreshBoard is the step that
 * brings the cells into line with the board. CheckSolved closes the loop after a change: it
 * recomputes Scramble points, refreshes and, in play mode, compares the board with its solution.
 */
#include "game/controller/game_controller.h"

#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/document/game_document.h"
#include "engine/document/game_link.h"
#include "engine/generator/generator.h"
#include "engine/hints/hint_list.h"
#include "engine/solver/board_geometry.h"
#include "engine/solver/brute_force.h"
#include "engine/solver/solve_guard.h"
#include "game/board/cell_control.h"
#include "game/controller/controller_view.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_screen_link.h"
#include "game/controller/mode_entry.h"
#include "game/resources/game_resources.h"
#include "game/resources/sound_effects.h"
#include "model/cell_display.h"
#include "model/game_flags.h"
#include "model/level_stats.h"
#include "model/options.h"
#include "tessel/base/stopwatch.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/application.h"
#include "tessel/ui/res/audio.h"

namespace {

class ControllerLink : public CGameLink {
 public:
  // The leading :: matters: without it the call would find this member itself and recurse forever.
  void ClearHintsAndRefresh() override { ::ClearHintsAndRefresh(); }
  int ScoreCellEntry(int column, int row, bool correct) override {
    return ::ScoreCellEntry(column, row, correct);
  }
  void ResetBoardForNewGame() override { ::ResetBoardForNewGame(); }
  void LoadGeneratedBoard(const CGeneratorJob& job) override { ::LoadGeneratedBoard(job); }
  void ShowBoardDescription(const BoardSeed& seed) override { GameScreenLink().ShowBoardDescription(seed); }
  void OnGenerationFinished(bool dismissStats) override {
    GameScreenLink().OnGenerationFinished(dismissStats);
  }
};

// A static object, since the address given to SetGameLink must stay valid after
// InstallGameController returns.
ControllerLink g_controllerLink;
bool g_installed = false;

// The generator sets the rate itself rather than requesting it: the change
// must hold from this frame on, not from the end of it.
void SetFrameRate(int32_t framesPerSecond, int32_t periodMs) {
  g_frameRate.current = framesPerSecond;
  g_frameRate.requested = 0;
  g_framePeriod = periodMs;
}

void AppendText(CTsString& text, const char* ascii) {
  text.Append(CTsString(TsUtf8ToUtf16(ascii).c_str()));
}

void AppendNumber(CTsString& text, int value) {
  // The longest int, -2147483648, takes 11 characters and the terminator, so 16 are enough.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  AppendText(text, digits);
}

void AppendElapsed(CTsString& text, uint32_t ms) {
  char16_t buffer[kTsElapsedTimeUnits];
  FormatElapsedTime(buffer, ms);
  text.AppendText(buffer);
}

}  // namespace

OptionsMuteHook InstalledMuteHook() {
  return g_installed ? TsAudioMuteHook : nullptr;
}

void InstallGameController() {
  g_installed = true;
  SetGameLink(&g_controllerLink);
  SetOptionsMuteHook(TsAudioMuteHook);
  SetGeneratorFrameRateHook(SetFrameRate);
}

void UninstallGameController() {
  g_installed = false;
  SetGameLink(nullptr);
  SetOptionsMuteHook(nullptr);
  SetGeneratorFrameRateHook(nullptr);
}

void ResetGameState() {
  g_boardGenerated = 0;
  g_editMode = 0;
  g_blackoutOn = 0;
  g_scrambleOn = 0;
  g_scoringOn = 0;
  g_timingOn = 0;
  g_timerPaused = 0;
  g_score = 0;
  g_lastScoreChange = 0;
}

bool GenerationBlocksPlay() {
  // The generator gives the solver back just before its hand-over, which
  // runs here on the UI thread with the running flag still set: what the
  // hand-over starts (play, when the statistics are skipped) must run.
  return GeneratorRunning() && SolveGuard::Busy();
}

void SetGameMode(int mode) {
  ClearHintsAndRefresh();
  // Hints go even when the mode is unchanged, but the previous mode is recorded only on a real
  // change: asking for 4 twice from 3 keeps 3 as the mode to return to.
  if (mode == g_gameMode) return;
  if (g_gameMode == 4) {
    g_gameDocument.Snapshot(false);
    PrepareScramblePoints();
    RefreshToolbar();
    RedrawBoardView();
  }
  g_previousGameMode = g_gameMode;
  g_gameMode = mode;
  ReleaseDigitBars();
  SetPlayControlDown(PlayControl::kRevealCell, false);
  HideNumberPad();
}

void ClearHintsAndRefresh() {
  g_hintList.DeleteAll();
  g_hintList.ClearCellMarks(1);
  RedrawBoardView();
  RefreshToolbar();
}

void RefreshToolbar() {
  UpdatePlayToolbar();
}

void RefreshCellMarks(int flag) {
  g_hintList.Refresh(flag);
  if (g_options.autoPencil && !g_scrambleOn) {
    for (int cell = 0; cell < kCells; ++cell) {
      // The board's mask marks digits ruled out and the display wants those still possible, hence
      // the inversion: with all but 7 ruled out, 7 alone remains.
      g_cellDisplay[cell].candidates =
          static_cast<int16_t>(kAllDigits & ~g_gameDocument.board.candidates[cell]);
    }
  }
  RedrawBoardView();
  RefreshToolbar();
}

void RefreshBoard() {
  RefreshCellMarks(0);
  g_showMoveTrail = IsPlayControlDown(PlayControl::kMoveTrail) ? 1 : 0;
  for (int column = 0; column < 9; ++column) {
    for (int row = 0; row < 9; ++row) UpdateCell(column, row);
  }
  RedrawBoardView();
  RefreshToolbar();
  SyncSoundAndDescription();
}

void UpdateCell(int column, int row) {
  CCellControl* cell = BoardCell(column, row);
  if (cell == nullptr) return;
  const int index = CellIndex(column, row);
  CCellDisplayState& own = cell->m_own;
  own.given = g_gameDocument.board.givens[index];
  if (g_gameResources != nullptr) cell->m_skin.m_painter.SetFont(g_gameResources->m_bigDigitFont);
  cell->m_skin.m_painter.SetColour(own.given ? 0u : static_cast<uint32_t>(g_options.digitColour));
  const int16_t value = g_gameDocument.board.values[index];
  // The caption is rebuilt only when the digit differs from the one last shown.
  if (value != own.digit) {
    own.digit = value;
    own.DigitText(cell->m_caption);
  }
  // In the board's mask a set bit hides a mark; the subtraction flips the nine digit bits, and the
  // masking first keeps it from borrowing when other bits are set.
  own.pencilMarks = static_cast<int16_t>(kAllDigits - (g_gameDocument.board.pencil[index] & kAllDigits));
}

void SyncSoundAndDescription() {
  const bool muted = g_options.soundOn == 0;
  if ((g_soundMuted != 0) != muted) g_audio.SetMute(muted);
  GameScreenLink().ShowBoardDescription(g_gameDocument.seed);
}

void ShowScore() {
  SetScoreText(g_score);
}

void StopTiming() {
  g_stopwatch.m_running = false;
  // The elapsed time is lost here, so a caller that needs it must read it first, as
  // ShowSolvedMessage does.
  g_stopwatch.m_elapsed = 0;
  g_timingOn = 0;
  ShowPlayControl(PlayControl::kPause, false);
  ShowPlayControl(PlayControl::kElapsedTime, false);
}

void StopScoring() {
  g_scoringOn = 0;
  ShowPlayControl(PlayControl::kScore, false);
  SetBoardTicking(false);
}

void SolveBoardValues(CPlayBoard& board) {
  if (g_options.glMode) return;
  SolveGuard guard;
  // If the solver is taken, the old solution layer stays as it was.
  if (!guard.Held()) return;
  int16_t found[kCells];
  std::memcpy(found, board.values, sizeof found);
  int32_t count = 0;
  // Two is enough as a limit: it already tells one solution from several.
  BruteForceSolve(found, board.values, board.glRelation, board.glFlag, false, true, &count, 2);
  // Only a board with one solution has a solution layer to write: with none
  // the search leaves the board's own gaps, with two it picks one of them.
  if (count != 1) return;
  for (int cell = 0; cell < kCells; ++cell) board.solution[cell] = static_cast<uint16_t>(found[cell]);
}

void ResetBoardToGivens() {
  g_gameDocument.board.ResetToGivens();
  SolveBoardValues(g_gameDocument.board);
  // Emptying the history goes with the reset: its moves belong to values that are no longer on the
  // board.
  g_gameDocument.history.position = 0;
  g_gameDocument.history.end = 0;
  g_gameDocument.history.recordingSuppressed = false;
  ClearHintsAndRefresh();
}

void GameStart() {
  g_blackoutOn = g_options.blackout;
  g_scrambleOn = g_options.scramble;
  ResetBoardToGivens();
  g_score = 0;
  g_lastScoreChange = 0;
  if (g_scrambleOn) {
    // Scoring is switched on and play mode entered before the points are prepared, because
    // PrepareScramblePoints needs mode 3 and starts the ticks only while scoring.
    g_scoringOn = 1;
    EnterPlayMode();
    PrepareScramblePoints();
  } else {
    g_scoringOn = 0;
    EnterPlayMode();
    ClearCellPoints();
  }
  PlaySoundEffect(133);
  g_stopwatch.m_running = false;
  g_stopwatch.m_elapsed = 0;
  g_timingOn = 1;
  StartStopwatch();
  ShowPlayControl(PlayControl::kElapsedTime, true);
  ShowPlayControl(PlayControl::kPause, true);
  g_timerPaused = 0;
  ShowScore();
  SyncSoundAndDescription();
  RefreshBoard();
  RefreshToolbar();
}

int ScoreCellEntry(int column, int row, bool correct) {
  if (!g_scoringOn) return 0;
  if (column < 0 || column > 8 || row < 0 || row > 8) return 0;
  int points = static_cast<int16_t>(g_cellDisplay[CellIndex(column, row)].points);
  int change = points;
  if (!correct) {
    // A wrong entry costs what the cell was worth, or 50 if it was worth nothing: at 120 points a
    // right digit adds 120 and a wrong one takes 120, and both return 120.
    if (points == 0) points = 50;
    change = -points;
  }
  g_lastScoreChange = change;
  g_score += change;
  ShowScoreChange(change);
  ShowScore();
  return points;
}

void PrepareScramblePoints() {
  if (!g_scrambleOn || g_gameMode != 3) {
    RedrawBoardView();
    return;
  }
  g_gameDocument.ComputeCellPoints();
  SetBoardTicking(g_scoringOn != 0);
  ResetBoardTicks();
  RedrawBoardView();
}

void ClearCellPoints() {
  for (CCellDisplayState& cell : g_cellDisplay) cell.ClearPoints();
  RedrawBoardView();
}

void BlinkTier(int tier) {
  bool ended = false;
  for (CCellDisplayState& cell : g_cellDisplay) {
    if (cell.tier == tier) {
      // A tier blinks by moving between its own number and that plus 10: tier 3 becomes 13 on one
      // call and 3 again on the next, when the sound plays. The else keeps a cell from changing
      // twice in one call.
      cell.tier = tier + 10;
    } else if (cell.tier == tier + 10) {
      cell.tier = tier;
      ended = true;
    }
  }
  if (ended) PlaySoundEffect(123);
}

void CheckSolved() {
  PrepareScramblePoints();
  RefreshBoard();
  // The pad stays open only if it is in pencil mode and the option asks for it.
  if (!(NumberPadInPencilMode() && g_options.keepNumberPadOpen)) HideNumberPad();
  if (g_gameMode != 3) return;
  const CPlayBoard& board = g_gameDocument.board;
  for (int cell = 0; cell < kCells; ++cell) {
    if (board.values[cell] != static_cast<int16_t>(board.solution[cell])) return;
  }
  ShowSolvedMessage();
}

void ShowSolvedMessage() {
  CTsString text;
  if (!g_timingOn && !g_scoringOn) {
    AppendText(text, "\r\r\r\r\r\rSolved");
  } else {
    CLevelStats& stats = g_levelStats.ForLevel(g_gameDocument.seed.level);
    g_stopwatch.m_running = false;
    AppendText(text, "\r\r\rSolved\r\rWell Done!\r\r");
    if (g_scoringOn) {
      AppendText(text, "\rScore: ");
      AppendNumber(text, g_score);
      if (stats.UpdateBestScore(g_score)) {
        AppendText(text, "\rYour best score!");
      } else {
        AppendText(text, "\rBest Score: ");
        AppendNumber(text, stats.BestScore());
      }
    }
    if (g_timingOn) {
      const uint32_t elapsed = g_stopwatch.m_elapsed;
      AppendText(text, "\rTime: ");
      AppendElapsed(text, elapsed);
      // The comparison is made before the time is added, or the new time would be measured against
      // itself. A best of 0 means none is recorded yet, so no line is written.
      if (stats.Best() != 0) {
        if (elapsed < stats.Best()) {
          AppendText(text, "\rYour fastest yet!");
        } else {
          AppendText(text, "\rBest Time: ");
          AppendElapsed(text, stats.Best());
        }
      }
      if (g_scrambleOn) {
        stats.AddTimeIfFaster(elapsed);
      } else {
        stats.AddTime(elapsed);
      }
      if (stats.Average() != 0) {
        AppendText(text, "\rAverage Time: ");
        AppendElapsed(text, stats.Average());
      }
    }
    // This must follow the reading of score and time, since it zeroes the watch, and precede
    // ShowSolutionCommand, which would otherwise ask for confirmation instead of showing the
    // solution.
    StopTimingAndScoring();
  }
  ShowGameMessage(text, kSuccessColour);
  ShowSolutionCommand();
}

void ResetBoardForNewGame() {
  g_gameDocument.board.Clear();
  ClearHintsAndRefresh();
  RefreshBoard();
  PlaySoundEffect(122);
  GameScreenLink().ShowGeneratingOverlay();
}

void LoadGeneratedBoard(const CGeneratorJob& job) {
  CPlayBoard& board = g_gameDocument.board;
  // The sizes come from the destination, so the job's arrays must have the same element types and
  // length.
  std::memcpy(board.values, job.board.values, sizeof board.values);
  std::memcpy(board.candidates, job.board.candidates, sizeof board.candidates);
  std::memcpy(board.givens, job.givens, sizeof board.givens);
  std::memcpy(board.solution, job.solution, sizeof board.solution);
  if (g_options.glMode) {
    std::memcpy(board.glRelation, job.glRelation, sizeof board.glRelation);
    std::memcpy(board.glFlag, job.glFlag, sizeof board.glFlag);
  }
}

void GenerateDailyBoards() {
  if (GenerationBlocksPlay()) {
    PlayFailureSound();
    return;
  }
  // The base stays below 100000 so the levels get separate seed ranges: 12345 gives 12345 for
  // level 1, 112345 for level 2 and 412345 for level 5.
  const int32_t seed = GameScreenLink().NewGameSeed() % 100000;
  const uint8_t* symmetry = g_options.symmetry;
  const bool pureLogic = g_options.ensurePureLogic != 0;
  for (int level = 1; level <= 5; ++level) {
    ResetBoardToGivens();
    g_gameDocument.StartGeneration(seed + 100000 * (level - 1), level, symmetry[0] != 0, symmetry[1] != 0,
                                   symmetry[2] != 0, symmetry[3] != 0, pureLogic, true);
    // The hand-over runs on this thread, so the wait must drain it.
    WaitForGenerator();
    // Runs once the generated board has been handed over, and before the next pass resets it.
    g_gameDocument.board.SolveFromGivens();
  }
}
