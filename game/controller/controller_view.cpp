/*
 * Turns the controller's requests into calls on the screen's frames. A call starts by asking
 * GameScreenLink for the board, play screen or number pad and tests the pointer before use, so a
 * request made without a screen simply ends or answers with null, false or 0. Play-screen controls
 * are addressed by enum value, which Button and Control map to member pointers, and the digit bars
 * are read as bit masks and stepped by digit. Nothing is cached here, so a screen can come and go
 * between calls.
 */
#include "game/controller/controller_view.h"

#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "game/board/board_view.h"
#include "game/board/cell_control.h"
#include "game/controller/game_screen_link.h"
#include "game/play/digit_bar.h"
#include "game/play/number_pad.h"
#include "game/play/play_screen.h"
#include "model/game_flags.h"

namespace {

CBoardView* Board() {
  return GameScreenLink().BoardView();
}

CPlayScreen* Play() {
  return GameScreenLink().PlayScreen();
}

CNumberPad* Pad() {
  return GameScreenLink().NumberPad();
}

// Null means either no play screen or a control that isn't a button; Control relies on this to try
// the labels and bars next.
CTsFrameButton* Button(PlayControl control) {
  CPlayScreen* play = Play();
  if (play == nullptr) return nullptr;
  switch (control) {
    case PlayControl::kFileMenu:
      return play->m_fileButton;
    case PlayControl::kNewBoardMenu:
      return play->m_newBoardButton;
    case PlayControl::kPlayMenu:
      return play->m_playButton;
    case PlayControl::kRestartMenu:
      return play->m_restartButton;
    case PlayControl::kSolutionMenu:
      return play->m_solutionButton;
    case PlayControl::kGameMenu:
      return play->m_gameMenuButton;
    case PlayControl::kCheckMenu:
      return play->m_checkButton;
    case PlayControl::kLoad:
      return play->m_loadButton;
    case PlayControl::kSave:
      return play->m_saveButton;
    case PlayControl::kNewBoardState:
      return play->m_newBoardStateButton;
    case PlayControl::kClearBoard:
      return play->m_clearBoardButton;
    case PlayControl::kCheckState:
      return play->m_checkStateButton;
    case PlayControl::kLevel1:
    case PlayControl::kLevel2:
    case PlayControl::kLevel3:
    case PlayControl::kLevel4:
    case PlayControl::kLevel5:
      // The level entries must stay consecutive in the enum and in button order, since the offset
      // is the array index: kLevel3 gives 2.
      return play->m_levelButtons[static_cast<int>(control) - static_cast<int>(PlayControl::kLevel1)];
    case PlayControl::kBoxHint:
      return play->m_boxHintButton;
    case PlayControl::kDigitHint:
      return play->m_digitHintButton;
    case PlayControl::kCellHint:
      return play->m_cellHintButton;
    case PlayControl::kTechniqueHints:
      return play->m_techniqueHintsButton;
    case PlayControl::kPencilHint:
      return play->m_pencilHintButton;
    case PlayControl::kFullHint:
      return play->m_fullHintButton;
    case PlayControl::kBack:
      return play->m_backButton;
    case PlayControl::kRevealCell:
      return play->m_revealCellToggle;
    case PlayControl::kScribble:
      return play->m_scribbleToggle;
    case PlayControl::kMoveTrail:
      return play->m_moveTrailToggle;
    case PlayControl::kBarSwitch:
      return play->m_barSwitchToggle;
    case PlayControl::kHintViewer:
      return play->m_hintViewerButton;
    case PlayControl::kPause:
      return play->m_pauseButton;
    default:
      return nullptr;
  }
}

CTsFrame* Control(PlayControl control) {
  // Buttons are tried first, so the switch below needs only the frames that Button does not know,
  // and a new button has to be added there alone.
  if (CTsFrameButton* button = Button(control)) return button;
  CPlayScreen* play = Play();
  if (play == nullptr) return nullptr;
  switch (control) {
    case PlayControl::kElapsedTime:
      return play->m_timeLabel;
    case PlayControl::kScore:
      return play->m_scoreLabel;
    case PlayControl::kColourBar:
      return play->m_colourBar;
    case PlayControl::kPenBar:
      return play->m_penBar;
    case PlayControl::kPencilBar:
      return play->m_pencilBar;
    default:
      return nullptr;
  }
}

uint16_t Selection(const CDigitBar* bar) {
  if (bar == nullptr) return 0;
  uint16_t mask = 0;
  for (int digit = 1; digit <= 9; ++digit) {
    // Digit d takes bit d - 1: with 2 and 5 down the mask is 2 + 16 = 18.
    if (bar->IsDown(digit)) mask |= static_cast<uint16_t>(1u << (digit - 1));
  }
  return mask;
}

}  // namespace

void RedrawBoardView() {
  if (CBoardView* board = Board()) board->Invalidate();
}

void RedrawBoardCell(int column, int row) {
  if (CBoardView* board = Board()) {
    // The cell is tested apart from the board, so a board without this cell control is no error.
    if (CCellControl* cell = board->Cell(column, row)) cell->Invalidate();
  }
}

void SetBoardTicking(bool on) {
  if (CBoardView* board = Board()) board->SetTicking(on);
}

void ResetBoardTicks() {
  if (CBoardView* board = Board()) board->m_tickCount = 0;
}

void EnableBoardView(bool on) {
  if (CBoardView* board = Board()) board->SetEnabled(on);
}

CCellControl* BoardCell(int column, int row) {
  CBoardView* board = Board();
  return board != nullptr ? board->Cell(column, row) : nullptr;
}

void UpdatePlayToolbar() {
  if (CPlayScreen* play = Play()) {
    // The toolbar gets plain booleans computed at this moment, so a change to one of these flags,
    // the hint count or the move history shows only after another call.
    play->UpdateToolbar(g_timingOn != 0, g_scoringOn != 0, g_scrambleOn != 0, g_hintList.Count() > 0,
                        g_gameMode == 3, g_gameDocument.history.end > 0);
  }
}

void SetScoreText(int32_t score) {
  CPlayScreen* play = Play();
  if (play == nullptr || play->m_scoreLabel == nullptr) return;
  play->m_scoreLabel->m_text.SetNumber(score, 0);
  play->m_scoreLabel->Invalidate();
}

void ShowScoreChange(int32_t change) {
  if (CPlayScreen* play = Play()) play->ShowScoreChange(change);
}

void ShowPlayControl(PlayControl control, bool visible) {
  if (CTsFrame* frame = Control(control)) frame->SetVisible(visible);
}

void SetPlayControlDown(PlayControl control, bool down) {
  CTsFrameButton* button = Button(control);
  // m_down is an integer, so it is reduced to a boolean before the comparison; a control already
  // in the wanted state is left without a redraw.
  if (button == nullptr || (button->m_down != 0) == down) return;
  button->m_down = down ? 1 : 0;
  button->Invalidate();
}

bool IsPlayControlShown(PlayControl control) {
  CTsFrame* frame = Control(control);
  // An absent control counts as hidden.
  return frame != nullptr && frame->IsVisible();
}

bool IsPlayControlDown(PlayControl control) {
  CTsFrameButton* button = Button(control);
  return button != nullptr && button->IsDown();
}

void ReleaseDigitBars() {
  CPlayScreen* play = Play();
  if (play == nullptr) return;
  // The bars are gathered first and tested one at a time, so one absent bar does not keep the
  // others from being released.
  CDigitBar* bars[] = {play->m_colourBar, play->m_penBar, play->m_pencilBar};
  for (CDigitBar* bar : bars) {
    if (bar != nullptr) bar->ReleaseAll();
  }
}

uint16_t PenBarSelection() {
  CPlayScreen* play = Play();
  return play != nullptr ? Selection(play->m_penBar) : 0;
}

uint16_t PencilBarSelection() {
  CPlayScreen* play = Play();
  return play != nullptr ? Selection(play->m_pencilBar) : 0;
}

void PenBarSelectNext(int digit) {
  CPlayScreen* play = Play();
  if (play != nullptr && play->m_penBar != nullptr) play->m_penBar->SelectNext(digit);
}

void PencilBarSelectNext(int digit) {
  CPlayScreen* play = Play();
  if (play != nullptr && play->m_pencilBar != nullptr) play->m_pencilBar->SelectNext(digit);
}

void PenBarSelectOnly(int digit) {
  CPlayScreen* play = Play();
  if (play == nullptr) return;
  // The other two bars go up first, leaving the pen bar as the one with a selection.
  if (play->m_colourBar != nullptr) play->m_colourBar->ReleaseAll();
  if (play->m_pencilBar != nullptr) play->m_pencilBar->ReleaseAll();
  // SelectNext(d) puts d + 1 down, so d - 1 selects d (0 selects 1).
  if (play->m_penBar != nullptr) play->m_penBar->SelectNext(digit - 1);
}

void PencilBarRestartSelection() {
  CPlayScreen* play = Play();
  if (play != nullptr && play->m_pencilBar != nullptr) play->m_pencilBar->m_restartSelection = 1;
}

void HideNumberPad() {
  if (CNumberPad* pad = Pad()) pad->SetVisible(false);
}

bool NumberPadInPencilMode() {
  CNumberPad* pad = Pad();
  // A hidden pad answers false whatever mode it was left in, which matters to CheckSolved when it
  // decides whether to keep the pad open.
  return pad != nullptr && pad->IsVisible() && !pad->InPenMode();
}
