/*
 * Carries out the player's requests: commands check, where it matters, that the solver is free and
 * the mode fits, then change the shared document, hint list and flags, and refresh the view or
 * play a sound. Commands that would cost the player something show a question first, and the work
 * is left to the connected answer. Hint commands fill g_hintList under a SolveGuard or through the
 * document and share ShowHintResult as their ending. Steps that can complete the board finish with
 * CheckSolved, after the solver has been released.
 */
#include "game/controller/game_commands.h"

#include <bit>
#include <cstdio>

#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "engine/hints/hint_solver.h"
#include "engine/hints/hint_step.h"
#include "engine/solver/board_geometry.h"
#include "engine/solver/candidate_board.h"
#include "engine/solver/solve_guard.h"
#include "game/board/cell_control.h"
#include "game/controller/controller_view.h"
#include "game/controller/game_controller.h"
#include "game/controller/game_screen_link.h"
#include "game/controller/mode_entry.h"
#include "game/resources/sound_effects.h"
#include "model/cell_display.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/base/stopwatch.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/res/skin_manager.h"

namespace {

const CTsImageHandle* SkinTextFont() {
  return g_skinManager != nullptr ? &g_skinManager->m_images[CTsSkinManager::kRegularFont] : nullptr;
}

bool ValidCell(int column, int row) {
  return column >= 0 && column < 9 && row >= 0 && row < 9;
}

// Another solve owns the solver: a generation, or one still handing over.
bool SolverBusy() {
  return GenerationBlocksPlay() || SolveGuard::Busy();
}

// The latest step of kind in the hint list, or null.
CNumberHintStep* LatestNumberHint(int32_t kind) {
  // Searching from the end finds the newest step. The cast holds because the kinds asked for here
  // are added by ShowDigitHint as CNumberHintStep objects.
  for (int i = g_hintList.Count() - 1; i >= 0; --i) {
    CHintStep* step = g_hintList.At(i);
    if (step->kind == kind) return static_cast<CNumberHintStep*>(step);
  }
  return nullptr;
}

int LowestDigit(uint16_t mask) {
  // An empty mask gives 0, which callers read as no digit; the mask 18 (digits 2 and 5) has one
  // trailing zero and gives 2.
  return mask == 0 ? 0 : std::countr_zero(mask) + 1;
}

void AddCurrentStep(CHintStep* step) {
  g_hintList.Add(step);
  g_hintList.steps.m_current = g_hintList.Count() - 1;
}

// The hint marks go before a solving command runs, the board redrawn.
void ClearForHint() {
  ClearHintsAndRefresh();
  g_hintList.ClearCellMarks(1);
  RedrawBoardView();
}

}  // namespace

void AskQuestion(GameQuestion question, const char16_t* text, uint32_t colour, bool withCancel) {
  CTsFrame* frame = GameScreenLink().MessageFrame();
  // Without a message frame no answer is connected either, so the action asked about does not run.
  if (frame == nullptr) return;
  const CTsString message(text);
  if (question == GameQuestion::kPause) {
    // The pause keeps whatever font the box last had.
    frame->SetMessageColour(static_cast<int32_t>(colour));
    frame->ShowMessageString(message, withCancel);
  } else {
    frame->ShowMessageStyledString(colour, SkinTextFont(), message, withCancel);
  }
  GameScreenLink().ConnectAnswers(question);
}

void ShowGameMessage(const CTsString& text, uint32_t colour) {
  CTsFrame* frame = GameScreenLink().MessageFrame();
  if (frame == nullptr) return;
  frame->ShowMessageStyledString(colour, SkinTextFont(), text, false);
}

void ReturnFromFileOrSolution() {
  // Modes other than 4 (solution) and 1 (file) are left alone, which lets commands call this
  // without testing first. Going from play (3) to the solution (4) records 3 as the previous mode,
  // so the return enters play.
  if (g_gameMode != 4 && g_gameMode != 1) return;
  if (g_previousGameMode == 3) {
    EnterPlayMode();
  } else {
    EnterEditMode();
  }
}

void NewGameAtLevel(int level) {
  PlaySoundEffect(132);
  EnterEditMode();
  GameScreenLink().LayoutOverlay();
  GameScreenLink().ShowNewGameDialog(level);
}

void NewBoardCommand() {
  ReturnFromFileOrSolution();
  PlayCommandSound();
  if (g_gameMode == 2) {
    EnterEditMode();
    return;
  }
  AskQuestion(GameQuestion::kCreateBoard, u"\r\r\r\r\rCreate new game?\r\rThe current board will be reset.",
              kQuestionColour, true);
}

void FileCommand() {
  ReturnFromFileOrSolution();
  EnterFileMode();
  PlayCommandSound();
}

void MenuCommand() {
  GameScreenLink().ShowGameMenu();
  ReturnFromFileOrSolution();
  PlayCommandSound();
}

void PlayCommand() {
  if (SolverBusy()) {
    PlayFailureSound();
    return;
  }
  if (g_gameMode == 4) {
    HideSolution();
    return;
  }
  PlayCommandSound();
  ReturnFromFileOrSolution();
  // A game that was under way is resumed by the return alone; running GameStart would reset its
  // board, score and time.
  if (g_gameMode == 3) return;
  // CheckSolutions reports a failure itself, so leaving quietly is enough. Outside glMode a game
  // starts only from a board with exactly one solution.
  if (!g_options.glMode && CheckSolutions(false, false) != 1) return;
  GameStart();
}

void RestartCommand() {
  if (SolverBusy()) {
    PlayFailureSound();
    return;
  }
  ReturnFromFileOrSolution();
  AskQuestion(GameQuestion::kRestart, u"\r\r\r\r\rRestart game?\r\rThe current board will be reset.",
              kQuestionColour, true);
}

void ShowSolutionCommand() {
  // This test comes before the busy test, so hiding the solution works even while the solver is
  // taken.
  if (g_gameMode == 4) {
    HideSolution();
    return;
  }
  if (SolverBusy()) {
    PlayFailureSound();
    return;
  }
  PlayCommandSound();
  ReturnFromFileOrSolution();
  if (g_gameMode == 2 && CheckSolutions(false, true) != 1) return;
  // Scoring is tested first because a Scramble game sets both flags, and its question has to
  // mention both losses.
  if (g_scoringOn) {
    AskQuestion(GameQuestion::kShowSolution,
                u"\r\r\r\r\rShow the solution?\r\rGame timing and scoring will be stopped.", kQuestionColour,
                true);
  } else if (g_timingOn) {
    AskQuestion(GameQuestion::kShowSolution, u"\r\r\r\r\rShow the solution?\r\rGame timing will be stopped.",
                kQuestionColour, true);
  } else {
    ShowSolution();
  }
}

void ShowSolution() {
  // The snapshot comes before the clearing below and is paired with the Snapshot(false) that
  // SetGameMode makes on leaving mode 4.
  g_gameDocument.Snapshot(true);
  StopTimingAndScoring();
  ClearCellPoints();
  g_hintList.ClearCellMarks(1);
  RedrawBoardView();
  RefreshToolbar();
  RefreshBoard();
  EnterSolutionMode();
}

void HideSolution() {
  // The mode changes first: PrepareScramblePoints computes points only in mode 3.
  ReturnFromFileOrSolution();
  g_gameDocument.Snapshot(false);
  PrepareScramblePoints();
  RefreshBoard();
  PlayCommandSound();
}

void ClearBoardCommand() {
  g_gameDocument.board.Clear();
  ClearHintsAndRefresh();
  RefreshBoard();
  PlayCommandSound();
}

int CheckSolutions(bool showStatistics, bool playSound) {
  const int count = SolverBusy() ? CGameDocument::kSolverBusy : g_gameDocument.CountSolutions();
  if (count == CGameDocument::kSolverBusy) {
    PlayFailureSound();
    return count;
  }
  if (count == 1) {
    if (showStatistics) {
      GameScreenLink().ShowStatusChild();
      if (playSound) PlayCommandSound();
    }
    return count;
  }
  char text[96];
  if (count == 0) {
    std::snprintf(text, sizeof text, "\r\r\r\r\rFAIL!\r\rThis board has no solution.");
  } else if (count < CGameDocument::kMaxSolutionCount) {
    std::snprintf(text, sizeof text, "\r\r\r\r\rFAIL!\r\rThis board has %d solutions!", count);
  } else {
    std::snprintf(text, sizeof text, "\r\r\r\r\rFAIL!\r\rThis board has more than %d solutions!",
                  CGameDocument::kMaxSolutionCount);
  }
  ShowGameMessage(CTsString(TsUtf8ToUtf16(text).c_str()), kFailureColour);
  PlayFailureSound();
  return count;
}

void AskRevealCell() {
  if (!g_timingOn && !g_scoringOn) return;
  AskQuestion(GameQuestion::kRevealCell, u"\r\r\r\r\rSolve a cell?\r\rThe timer and score will be reset.",
              kQuestionColour, true);
}

int EnterDigitCommand(int column, int row, int digit) {
  if (GenerationBlocksPlay()) return 0;
  ClearHintsAndRefresh();
  if (g_gameDocument.EnterDigit(column, row, digit)) {
    if (g_options.autoPencilRemove && digit != 0) {
      CPlayBoard& board = g_gameDocument.board;
      for (int cell = 0; cell < kCells; ++cell) {
        // Both masks are inverted: a set bit in candidates rules the digit out, and a set bit in
        // pencil hides its mark. Cells that can no longer take the digit therefore lose its mark.
        if (board.candidates[cell] & DigitBit(digit)) board.pencil[cell] |= DigitBit(digit);
      }
    }
    PlayPlacementSound();
    CheckSolved();
    return 1;
  }
  PlayFailureSound();
  if (digit != 0) RefreshBoard();
  return 0;
}

int TogglePencilMark(int column, int row, int digit, bool withSound) {
  if (GenerationBlocksPlay() || !ValidCell(column, row) || digit < 0 || digit > 9) return 0;
  if (withSound) PlayPlacementSound();
  uint16_t& pencil = g_gameDocument.board.pencil[CellIndex(column, row)];
  int shown = 0;
  if (digit == 0) {
    // Set bits mean hidden, so digit 0 wipes the cell's marks by setting them all.
    pencil = kAllDigits;
  } else {
    pencil ^= DigitBit(digit);
    shown = (pencil & DigitBit(digit)) == 0 ? 1 : 0;
  }
  UpdateCell(column, row);
  RedrawBoardCell(column, row);
  return shown;
}

int SetColourMark(int column, int row, int colour) {
  if (GenerationBlocksPlay() || !ValidCell(column, row)) return 0;
  PlayPlacementSound();
  CCellDisplayState& overlay = g_cellDisplay[CellIndex(column, row)];
  // Asking for the colour a cell already has removes it: on colour 3, another 3 gives 0 and a 5
  // gives 5.
  const int16_t mark = overlay.colourMark == colour ? 0 : static_cast<int16_t>(colour);
  overlay.colourMark = mark;
  // UpdateCell does not copy colour marks, so the control's own state is written here along with
  // the shared one.
  if (CCellControl* cell = BoardCell(column, row)) cell->m_own.colourMark = mark;
  RedrawBoardCell(column, row);
  return 1;
}

void ShowDigitHint(bool advance) {
  if (SolverBusy()) {
    PlayFailureSound();
    return;
  }
  if (advance) {
    if (CNumberHintStep* hint = LatestNumberHint(kHintPlacedNumber)) {
      const int digit = LowestDigit(PenBarSelection());
      // The hint stores its digit from 0. With 4 shown (stored 3) and 4 still down, the bar moves
      // to 5; if the player has pressed another digit, that one is kept.
      if (digit != 0 && digit == hint->digit + 1) PenBarSelectNext(digit);
    } else if (CNumberHintStep* digits = LatestNumberHint(kHintCandidateNumbers)) {
      const uint16_t selection = PencilBarSelection();
      if (std::popcount(selection) == 1) {
        const int digit = LowestDigit(selection);
        // This kind stores a mask instead. If the mask just shown is still selected the bar steps
        // on; otherwise digit - 1 makes SelectNext put the player's own digit down again.
        PencilBarSelectNext(selection == static_cast<uint16_t>(digits->digit) ? digit : digit - 1);
      }
    }
  }

  const CPlayBoard& board = g_gameDocument.board;
  if (const int digit = LowestDigit(PenBarSelection()); digit != 0) {
    ClearHintsAndRefresh();
    AddCurrentStep(
        new CNumberHintStep(kHintPlacedNumber, nullptr, board.values, board.candidates, -1, -1, digit - 1));
    ShowHintResult();
    return;
  }
  if (const uint16_t selection = PencilBarSelection(); selection != 0) {
    g_hintList.RemoveAllButPencilHint();
    uint16_t view[kCells];
    g_gameDocument.MergePencilWithCandidates(view);
    AddCurrentStep(
        new CNumberHintStep(kHintCandidateNumbers, nullptr, board.values, view, -1, -1, selection));
    PencilBarRestartSelection();
    ShowHintResult();
    return;
  }

  {
    SolveGuard guard;
    // The SolverBusy test above only looks; this guard takes the solver, so its result has to be
    // tested too.
    if (!guard.Held()) {
      PlayFailureSound();
      return;
    }
    ClearHintsAndRefresh();
    CPlayBoard& live = g_gameDocument.board;
    CHintSolver solver;
    solver.NextHint(kHintNumberHint, live.values, live.solution, live.glRelation, live.glFlag,
                    &g_gameDocument.history);
  }
  for (int i = 0; i < g_hintList.Count(); ++i) {
    CHintStep* step = g_hintList.At(i);
    if (step->kind != kHintNumber) continue;
    // The first number hint found is put down in the pen bar, so the next request takes the
    // pen-bar branch above.
    PenBarSelectOnly(static_cast<CNumberHintStep*>(step)->digit + 1);
    break;
  }
  ShowHintResult();
}

void OnDigitBarChanged(bool pencilBar) {
  if (!pencilBar) {
    // A digit press redraws a digit hint only if one is already showing. The old step is removed
    // first, and advance is false so that the digit just pressed is used as it is.
    if (g_hintList.HasKind(kHintPlacedNumber) && PenBarSelection() != 0) {
      g_hintList.RemoveKind(kHintPlacedNumber);
      ShowDigitHint(false);
    }
    return;
  }
  if (g_hintList.HasKind(kHintCandidateNumbers) && PencilBarSelection() != 0) {
    g_hintList.RemoveKind(kHintCandidateNumbers);
    ShowDigitHint(false);
  }
}

void ShowHintResult() {
  RefreshCellMarks(1);
  RefreshBoard();
  RefreshToolbar();
  RedrawBoardView();
  PlaySoundEffect(132);
}

void AfterBoardLoaded() {
  ReturnFromFileOrSolution();
  PlayCommandSound();
}

void StopTimingAndScoring() {
  StopTiming();
  StopScoring();
}

void StartStopwatch() {
  g_stopwatch.m_running = true;
}

void PauseCommand() {
  if (!g_timingOn && !g_scoringOn) return;
  // The watch stops before the message, so time spent paused is not counted.
  g_stopwatch.m_running = false;
  g_timerPaused = 1;
  AskQuestion(GameQuestion::kPause, u"\r\r\r\r\r\rPAUSED", kPauseColour, false);
  RefreshToolbar();
}

void ResumeFromPause() {
  g_timerPaused = 0;
  StartStopwatch();
}

void SolverHintCommand(int request) {
  {
    SolveGuard guard;
    if (GenerationBlocksPlay() || !guard.Held()) {
      PlayFailureSound();
      return;
    }
    ClearForHint();
    CPlayBoard& board = g_gameDocument.board;
    CHintSolver solver;
    solver.NextHint(request, board.values, board.solution, board.glRelation, board.glFlag,
                    &g_gameDocument.history);
  }
  ShowHintResult();
}

void FullHintCommand() {
  if (SolverBusy()) {
    PlayFailureSound();
    return;
  }
  if (g_timingOn) {
    AskQuestion(GameQuestion::kNextStep,
                u"\r\r\r\r\rSolve the next step?\r\rThe timer will be reset and will not count towards your "
                u"average.",
                kQuestionColour, true);
    return;
  }
  NextStepCommand();
}

void NextStepCommand() {
  if (SolverBusy()) {
    PlayFailureSound();
    return;
  }
  ClearForHint();
  if (g_gameDocument.RunHint(kHintApplyNextStep) == CGameDocument::kSolverBusy) {
    PlayFailureSound();
    return;
  }
  ShowHintResult();
  CheckSolved();
}

void TechniqueHintsCommand() {
  if (SolverBusy()) {
    PlayFailureSound();
    return;
  }
  ClearForHint();
  if (!g_gameDocument.ShowTechniqueHints()) {
    PlayFailureSound();
    return;
  }
  ShowHintResult();
}

void PencilHintCommand() {
  // Unlike the other hint commands, this one clears nothing before the call, leaving the hint list
  // for the toggle to change.
  if (SolverBusy() || !g_gameDocument.TogglePencilHint()) {
    PlayFailureSound();
    return;
  }
  ShowHintResult();
}

void RevealCellCommand(int column, int row) {
  if (!ValidCell(column, row)) return;
  CPlayBoard& board = g_gameDocument.board;
  if (board.values[CellIndex(column, row)] != 0 || g_editMode) return;
  {
    // The guard must be gone before CheckSolved: completing the board leads to
    // ShowSolutionCommand, which refuses while the solver is held.
    SolveGuard guard;
    if (GenerationBlocksPlay() || !guard.Held()) {
      PlayFailureSound();
      return;
    }
    CHintSolver solver;
    solver.HintForCell(column, row, board.values, board.solution, board.glRelation, board.glFlag,
                       &g_gameDocument.history, 0, kHintApplyNextStep);
  }
  // Only a placement in this cell counts, so the logic gets stuck on a cell
  // that needs others filled first; the player asked for the cell, so it
  // takes its solution digit then.
  const int cell = CellIndex(column, row);
  const int digit = board.solution[cell];
  if (board.values[cell] == 0 && digit >= 1 && digit <= 9) {
    g_hintList.RemoveKind(kHintCannotSolve);
    board.values[cell] = static_cast<int16_t>(digit);
    // The cell was empty, hence the 0; the direct write bypasses EnterDigit, so the move is
    // recorded by hand.
    g_gameDocument.history.Push(column, row, 0, digit);
  }
  RecomputeCandidates(board.values, board.candidates);
  // Both stop before CheckSolved, so a board completed this way gets the plain Solved text and no
  // time or score is entered in the statistics.
  StopScoring();
  StopTiming();
  RefreshCellMarks(1);
  PrepareScramblePoints();
  RefreshBoard();
  RefreshToolbar();
  CheckSolved();
}

void ScrambleAutoStep() {
  // The player did not ask for this step, so a refusal makes no sound.
  if (SolverBusy()) return;
  ClearForHint();
  if (g_gameDocument.RunHint(kHintApplyNextStep) == CGameDocument::kSolverBusy) return;
  ShowHintResult();
  // Rates the board again and restarts the Scramble ticks, or ends the game
  // when the step completed the board.
  CheckSolved();
}
