// The frames the controller drives, reached through the game screen link.
// Each operation does nothing (or answers as an empty screen would) while
// the frame is absent, so the controller runs without a screen.
//
// UI thread only.
#pragma once

#include <cstdint>

class CCellControl;

// The play screen's controls that the mode entries set.
enum class PlayControl : int {
  kFileMenu,
  kNewBoardMenu,
  kPlayMenu,
  kRestartMenu,
  kSolutionMenu,
  kGameMenu,
  kCheckMenu,
  kLoad,
  kSave,
  kNewBoardState,
  kClearBoard,
  kCheckState,
  kLevel1,
  kLevel2,
  kLevel3,
  kLevel4,
  kLevel5,
  kBoxHint,
  kDigitHint,
  kCellHint,
  kTechniqueHints,
  kPencilHint,
  kFullHint,
  kBack,
  kRevealCell,
  kScribble,
  kMoveTrail,
  kBarSwitch,
  kHintViewer,
  kPause,
  kElapsedTime,
  kScore,
  kColourBar,
  kPenBar,
  kPencilBar,
  kCount
};

// Board view.
void RedrawBoardView();
void RedrawBoardCell(int column, int row);
void SetBoardTicking(bool on);
void ResetBoardTicks();
void EnableBoardView(bool on);
CCellControl* BoardCell(int column, int row);

// Play screen.
void UpdatePlayToolbar();
void SetScoreText(int32_t score);
void ShowScoreChange(int32_t change);
void ShowPlayControl(PlayControl control, bool visible);
// The pressed state of a button or toggle, set without its signals.
void SetPlayControlDown(PlayControl control, bool down);
bool IsPlayControlShown(PlayControl control);
bool IsPlayControlDown(PlayControl control);
// Every button of the colour, pen and pencil bars up.
void ReleaseDigitBars();

// The digit bars as ShowDigitHint reads and steps them: digit masks have
// bit d - 1 for digit d.
uint16_t PenBarSelection();
uint16_t PencilBarSelection();
void PenBarSelectNext(int digit);
void PencilBarSelectNext(int digit);
// Only digit d down in the pen bar; the colour and pencil bars released.
void PenBarSelectOnly(int digit);
// The pencil bar's next press starts a new selection.
void PencilBarRestartSelection();

// Number pad.
void HideNumberPad();
bool NumberPadInPencilMode();
