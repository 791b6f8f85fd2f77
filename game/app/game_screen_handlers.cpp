// The game screen's handlers: the answers to the controller's questions,
// the top bar's buttons, new games, the pages, the load and save dialog's
// two events and the generation overlay.
#include "engine/document/game_document.h"
#include "engine/generator/generator.h"
#include "game/app/game_screen.h"
#include "game/controller/controller_view.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/controller/mode_entry.h"
#include "game/dialogs/about_dialog.h"
#include "game/dialogs/board_stats_dialog.h"
#include "game/dialogs/new_game_dialog.h"
#include "game/dialogs/options_dialog.h"
#include "game/play/play_screen.h"
#include "game/resources/sound_effects.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/base/stopwatch.h"
#include "tessel/ui/core/application.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/widgets/keyboard.h"

// Each handler is taken off both signals, although ConnectAnswers puts each on just one of them,
// so the caller need not know which answer hangs where. Handlers run this first, before the
// command they carry out can ask another question through the same box.
void CGameScreen::DisconnectAnswers(Handler ok, Handler cancel) {
  CTsFrameMessage* box = Box();
  if (box == nullptr) return;
  for (Handler h : {ok, cancel}) {
    DisconnectHandler(box->m_okSignal, m_handlers[h]);
    DisconnectHandler(box->m_cancelSignal, m_handlers[h]);
  }
}

void CGameScreen::ConnectAnswers(GameQuestion question) {
  CTsFrameMessage* box = Box();
  if (box == nullptr) return;
  // These defaults are the pause case, which has one answer. kHandlerCount stands for "no cancel
  // handler": it lies one past the last slot of m_handlers, so it has to be tested before it is
  // used as an index.
  Handler ok = kOnPauseOk, cancel = kHandlerCount;
  switch (question) {
    case GameQuestion::kRevealCell:
      ok = kOnRevealCellOk, cancel = kOnRevealCellCancel;
      break;
    case GameQuestion::kCreateBoard:
      ok = kOnCreateBoardOk, cancel = kOnCreateBoardCancel;
      break;
    case GameQuestion::kRestart:
      ok = kOnRestartOk, cancel = kOnRestartCancel;
      break;
    case GameQuestion::kShowSolution:
      ok = kOnShowSolutionOk, cancel = kOnShowSolutionCancel;
      break;
    case GameQuestion::kNextStep:
      ok = kOnNextStepOk, cancel = kOnNextStepCancel;
      break;
    case GameQuestion::kPause:
      break;
  }
  if (cancel != kHandlerCount) box->m_cancelSignal->Connect(m_handlers[cancel]);
  box->m_okSignal->Connect(m_handlers[ok]);
}

int CGameScreen::OnNewClassicGame(const CTsEventArgs&) {
  // The mode goes into the options before the board is started, because StartBoard passes no mode
  // to the generation.
  g_options.glMode = 0;
  StartBoard();
  return 0;
}

int CGameScreen::OnNewGLGame(const CTsEventArgs&) {
  g_options.glMode = 1;
  StartBoard();
  return 0;
}

void CGameScreen::StartBoard() {
  // The seed and the level come from the new-game dialog, which alone asks
  // for a new board.
  if (m_newGameDialog == nullptr) return;
  const int32_t seed = m_newGameDialog->GetSeed();
  const int32_t level = m_newGameDialog->GetLevel();
  const uint8_t* symmetry = g_options.symmetry;
  // Clears what an earlier generation's overlay left behind; a stale wait request would make the
  // next stylus-up block at once.
  m_overlayExpanded = m_overlayPressed = m_overlayWaitRequested = false;
  m_newGameDialog->SetVisible(false);
  // Only starts the work: the finished board comes later through the hand-over. Any non-zero
  // symmetry byte counts as on.
  g_gameDocument.StartGeneration(seed, level, symmetry[0] != 0, symmetry[1] != 0, symmetry[2] != 0,
                                 symmetry[3] != 0, g_options.ensurePureLogic != 0, false);
  SyncSoundAndDescription();
}

// Just records the press, for readers of OverlayPressed(). StartBoard and the member
// WaitForGenerator clear it again.
int CGameScreen::OnOverlayPressed(const CTsEventArgs&) {
  m_overlayPressed = true;
  return 0;
}

// Without a wait request this only folds the overlay back and forgets the press. The leading ::
// picks the generator's free function; the bare name would find this member instead.
int CGameScreen::WaitForGenerator(const CTsEventArgs&) {
  // The hand-over runs on this thread, so the wait drains it as it comes;
  // it hides the overlay and starts play.
  if (m_overlayWaitRequested) ::WaitForGenerator();
  // Read after the wait, since the hand-over runs inside it and may change the overlay, and before
  // the reset, which would lose the value. LayoutOverlay comes after the reset so that it sees the
  // overlay as no longer expanded.
  const bool wasExpanded = m_overlayExpanded;
  m_overlayExpanded = m_overlayPressed = m_overlayWaitRequested = false;
  if (wasExpanded) LayoutOverlay();
  return 0;
}

int CGameScreen::OnNewGameQuestionCancel(const CTsEventArgs&) {
  DisconnectAnswers(kOnNewGameQuestionOk, kOnNewGameQuestionCancel);
  PlayCommandSound();
  return 0;
}

// Shows the dialog and starts nothing yet: generation begins when OnNewClassicGame or OnNewGLGame
// calls StartBoard, which reads the seed and the level from this dialog.
int CGameScreen::OnNewGameQuestionOk(const CTsEventArgs&) {
  DisconnectAnswers(kOnNewGameQuestionOk, kOnNewGameQuestionCancel);
  if (m_newGameDialog != nullptr) m_newGameDialog->SetVisible(true);
  return 0;
}

int CGameScreen::OnMessageOk(const CTsEventArgs&) {
  // g_boardGenerated works once: the first OK after a generation starts play, and clearing it
  // keeps the OK of a later, unrelated message from starting play again. OnBoardStatsClosed
  // consumes the same flag, so whichever of the two comes first starts the game.
  if (g_boardGenerated) {
    PlayCommand();
    g_boardGenerated = 0;
  }
  return 0;
}

int CGameScreen::OnRevealCellOk(const CTsEventArgs&) {
  DisconnectAnswers(kOnRevealCellOk, kOnRevealCellCancel);
  PlayCommandSound();
  StopTimingAndScoring();
  return 0;
}

int CGameScreen::OnRevealCellCancel(const CTsEventArgs&) {
  DisconnectAnswers(kOnRevealCellOk, kOnRevealCellCancel);
  PlayCommandSound();
  // Saying no puts the reveal-cell control back up, and the play screen is invalidated so that it
  // is redrawn with the control in that state.
  SetPlayControlDown(PlayControl::kRevealCell, false);
  if (m_playScreen != nullptr) m_playScreen->Invalidate();
  return 0;
}

int CGameScreen::OnPauseOk(const CTsEventArgs&) {
  // ConnectAnswers gives the pause box no cancel handler, so DisconnectAnswers does not fit here:
  // passing kHandlerCount for the missing one would read past the end of m_handlers.
  if (CTsFrameMessage* box = Box()) DisconnectHandler(box->m_okSignal, m_handlers[kOnPauseOk]);
  ResumeFromPause();
  return 0;
}

int CGameScreen::OnRestartCancel(const CTsEventArgs&) {
  DisconnectAnswers(kOnRestartOk, kOnRestartCancel);
  PlayCommandSound();
  // Declining the restart still enters play mode, unlike the other cancels here, which leave the
  // mode alone.
  EnterPlayMode();
  return 0;
}

int CGameScreen::OnRestartOk(const CTsEventArgs&) {
  DisconnectAnswers(kOnRestartOk, kOnRestartCancel);
  PlayCommandSound();
  GameStart();
  // Has to come before SaveFocus, which records the frame that holds the focus at that moment.
  FocusBoard();
  // The box gives the focus back to the board when it closes.
  if (m_messageBox != nullptr) m_messageBox->SaveFocus();
  return 0;
}

int CGameScreen::OnCreateBoardCancel(const CTsEventArgs&) {
  DisconnectAnswers(kOnCreateBoardOk, kOnCreateBoardCancel);
  PlayCommandSound();
  return 0;
}

int CGameScreen::OnCreateBoardOk(const CTsEventArgs&) {
  DisconnectAnswers(kOnCreateBoardOk, kOnCreateBoardCancel);
  PlayCommandSound();
  EnterEditMode();
  // Set after the mode change, so the stopwatch ends up halted at zero whatever EnterEditMode did
  // to it.
  g_stopwatch.m_running = false;
  g_stopwatch.m_elapsed = 0;
  return 0;
}

int CGameScreen::OnShowSolutionCancel(const CTsEventArgs&) {
  DisconnectAnswers(kOnShowSolutionOk, kOnShowSolutionCancel);
  PlayCommandSound();
  return 0;
}

int CGameScreen::OnShowSolutionOk(const CTsEventArgs&) {
  DisconnectAnswers(kOnShowSolutionOk, kOnShowSolutionCancel);
  ShowSolution();
  PlayCommandSound();
  return 0;
}

int CGameScreen::OnNextStepCancel(const CTsEventArgs&) {
  DisconnectAnswers(kOnNextStepOk, kOnNextStepCancel);
  PlayCommandSound();
  return 0;
}

int CGameScreen::OnNextStepOk(const CTsEventArgs&) {
  DisconnectAnswers(kOnNextStepOk, kOnNextStepCancel);
  PlayCommandSound();
  // Comes before the step: if the step completes the board, the end of the game already finds
  // timing and scoring stopped.
  StopTimingAndScoring();
  // The step, its hint and the after-move check, so that a step that
  // completes the board ends the game.
  NextStepCommand();
  return 0;
}

int CGameScreen::OnLoadSaveShown(const CTsEventArgs&) {
  // In compact layout this passes false, so a keyboard still showing from another screen shape is
  // hidden too.
  if (m_keyboard != nullptr) m_keyboard->SetVisible(!g_compactLayout);
  return 0;
}

int CGameScreen::OnLoadSaveHidden(const CTsEventArgs&) {
  if (m_keyboard != nullptr) m_keyboard->SetVisible(false);
  return 0;
}

int CGameScreen::OnHelpButton(const CTsEventArgs&) {
  // With this option set the button only raises the screenshot request, and the about dialog stays
  // closed.
  if (g_options.screenshotOnHelp) {
    g_screenshotRequested = 1;
  } else if (m_aboutDialog != nullptr) {
    m_aboutDialog->SetVisible(true);
  }
  return 0;
}

int CGameScreen::OnOptionsButton(const CTsEventArgs&) {
  if (m_optionsPage != nullptr) m_optionsPage->SetVisible(true);
  return 0;
}

int CGameScreen::OnOptionsClosed(const CTsEventArgs&) {
  ApplyBoardTile();
  if (m_optionsPage != nullptr) m_optionsPage->SetVisible(false);
  return 0;
}

int CGameScreen::OnBoardStatsClosed(const CTsEventArgs&) {
  if (m_boardStatsPage != nullptr) m_boardStatsPage->SetVisible(false);
  // Shares its one-time flag with OnMessageOk; if that handler has already started play, closing
  // the page only hides it.
  if (g_boardGenerated) {
    PlayCommand();
    g_boardGenerated = 0;
  }
  return 0;
}
