/*
 * Moves the game between its four modes, pairing each switch with the flags and play-screen
 * controls that belong to it. An entry calls SetGameMode first, so a solution on display gives way
 * to the player's board before anything else touches the document, then sets g_editMode and
 * enables or disables the board view. The controls come from one table with a column per mode. The
 * Scramble flag and the board's level override that table, so they are applied after it.
 */
#include "game/controller/mode_entry.h"

#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "game/controller/controller_view.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/base/stopwatch.h"

namespace {

// What an entry does to one control: show or hide it (or leave it), and put
// it up or down (or leave it).
enum Shown : uint8_t { kKeep, kShow, kHide };
enum Pressed : uint8_t { kAsIs, kUp, kDown };

struct ControlState {
  Shown shown;
  Pressed pressed;
};

// The rows are filled by position, so the columns must stay in this order; it is not the numeric
// order, as these are modes 2, 3, 1 and 4.
struct ModeRow {
  PlayControl control;
  ControlState edit, play, file, solution;
};

// The controls per mode. The controls that RefreshToolbar sets from the
// controller's flags are left alone here where the entry refreshes the
// toolbar before the table (play mode), so the refresh keeps its word.
constexpr ModeRow kModeTable[] = {
    {PlayControl::kFileMenu, {kKeep, kUp}, {kKeep, kUp}, {kKeep, kDown}, {kKeep, kUp}},
    {PlayControl::kNewBoardMenu, {kKeep, kDown}, {kKeep, kUp}, {kKeep, kUp}, {kKeep, kUp}},
    {PlayControl::kPlayMenu, {kShow, kUp}, {kHide, kUp}, {kShow, kUp}, {kShow, kUp}},
    {PlayControl::kRestartMenu, {kHide, kUp}, {kShow, kDown}, {kHide, kUp}, {kHide, kUp}},
    {PlayControl::kSolutionMenu, {kKeep, kUp}, {kKeep, kUp}, {kKeep, kUp}, {kKeep, kDown}},
    {PlayControl::kGameMenu, {kKeep, kUp}, {kKeep, kUp}, {kKeep, kUp}, {kKeep, kUp}},
    {PlayControl::kCheckMenu, {kKeep, kUp}, {kKeep, kUp}, {kKeep, kUp}, {kKeep, kUp}},
    {PlayControl::kSave, {kHide, kAsIs}, {kHide, kAsIs}, {kShow, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kLoad, {kHide, kAsIs}, {kHide, kAsIs}, {kShow, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kNewBoardState, {kHide, kAsIs}, {kHide, kAsIs}, {kShow, kAsIs}, {kHide, kAsIs}},
    // In Greater/Less mode the entry into edit mode leaves it alone.
    {PlayControl::kClearBoard, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kCheckState, {kHide, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    // Solution mode then shows the board's own level.
    {PlayControl::kLevel1, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kLevel2, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kLevel3, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kLevel4, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kLevel5, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    // Play mode shows them outside a Scramble game only.
    {PlayControl::kBoxHint, {kHide, kAsIs}, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kDigitHint, {kHide, kAsIs}, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kCellHint, {kHide, kAsIs}, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kTechniqueHints, {kHide, kAsIs}, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kPencilHint, {kHide, kAsIs}, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kFullHint, {kHide, kAsIs}, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kBack, {kHide, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}, {kShow, kAsIs}},
    {PlayControl::kRevealCell, {kHide, kAsIs}, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kScribble, {kHide, kAsIs}, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kMoveTrail, {kHide, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kBarSwitch, {kHide, kUp}, {kKeep, kUp}, {kHide, kUp}, {kHide, kUp}},
    {PlayControl::kHintViewer, {kHide, kAsIs}, {kKeep, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kPause, {kHide, kAsIs}, {kKeep, kAsIs}, {kKeep, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kElapsedTime, {kHide, kAsIs}, {kKeep, kAsIs}, {kKeep, kAsIs}, {kKeep, kAsIs}},
    {PlayControl::kScore, {kHide, kAsIs}, {kKeep, kAsIs}, {kKeep, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kColourBar, {kHide, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kPenBar, {kShow, kAsIs}, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
    {PlayControl::kPencilBar, {kHide, kAsIs}, {kShow, kAsIs}, {kHide, kAsIs}, {kHide, kAsIs}},
};

enum class Mode { kEdit, kPlay, kFile, kSolution };

// With glMode set, entering edit mode makes no call for kClearBoard, so it stays hidden if play
// mode hid it before. The other three modes still hide it.
bool Skipped(PlayControl control, Mode mode) {
  if (mode == Mode::kEdit && control == PlayControl::kClearBoard) return g_options.glMode != 0;
  return false;
}

// kKeep and kAsIs make no call at all, which lets an earlier setting survive. For kFileMenu in
// file mode, {kKeep, kDown} leaves the visibility alone and only presses the button.
void ApplyModeTable(Mode mode) {
  for (const ModeRow& row : kModeTable) {
    if (Skipped(row.control, mode)) continue;
    // Solution is the fall-through case: a further Mode value would silently use its column.
    const ControlState& state = mode == Mode::kEdit   ? row.edit
                                : mode == Mode::kPlay ? row.play
                                : mode == Mode::kFile ? row.file
                                                      : row.solution;
    if (state.shown != kKeep) ShowPlayControl(row.control, state.shown == kShow);
    if (state.pressed != kAsIs) SetPlayControlDown(row.control, state.pressed == kDown);
  }
}

// The same six buttons that the play column shows; a hint button added there belongs here too.
constexpr PlayControl kHintButtons[] = {PlayControl::kBoxHint,    PlayControl::kDigitHint,
                                        PlayControl::kCellHint,   PlayControl::kTechniqueHints,
                                        PlayControl::kPencilHint, PlayControl::kFullHint};
// Indexed by level minus 1, so the order matters.
constexpr PlayControl kLevelButtons[] = {PlayControl::kLevel1, PlayControl::kLevel2, PlayControl::kLevel3,
                                         PlayControl::kLevel4, PlayControl::kLevel5};

}  // namespace

void EnterEditMode() {
  // Must come before the reset: leaving mode 4 restores the board from the snapshot, which would
  // otherwise overwrite the board just put back to its givens.
  SetGameMode(2);
  ResetBoardToGivens();
  g_editMode = 1;
  EnableBoardView(true);
  StopTimingAndScoring();
  ApplyModeTable(Mode::kEdit);
  g_hintList.ClearCellMarks(1);
  RedrawBoardView();
  ClearCellPoints();
  // The refreshes follow the table here, so the toolbar is set from the flags as they stand once
  // timing and scoring have stopped.
  RefreshBoard();
  RefreshToolbar();
}

void EnterPlayMode() {
  SetGameMode(3);
  g_editMode = 0;
  EnableBoardView(true);
  RefreshToolbar();
  ApplyModeTable(Mode::kPlay);
  // The play column has just shown the hint buttons, so a Scramble game has to hide them after the
  // table, not before.
  if (g_scrambleOn) {
    for (PlayControl button : kHintButtons) ShowPlayControl(button, false);
  }
}

// Timing and scoring flags are left as they are, so a game interrupted for loading or saving can
// carry on.
void EnterFileMode() {
  SetGameMode(1);
  g_editMode = 0;
  EnableBoardView(false);
  ApplyModeTable(Mode::kFile);
}

void EnterSolutionMode() {
  SetGameMode(4);
  // Cleared before the table runs, whose solution column hides the score but keeps the elapsed
  // time as it was.
  g_scoringOn = 0;
  ShowPlayControl(PlayControl::kScore, false);
  SetBoardTicking(false);
  g_editMode = 0;
  EnableBoardView(false);
  g_stopwatch.m_running = false;
  // The time played is dropped, not paused: going back to play mode does not bring it back.
  g_stopwatch.m_elapsed = 0;
  ApplyModeTable(Mode::kSolution);
  const int level = g_gameDocument.seed.level;
  // The table has hidden all five level buttons, so level 3 shows kLevelButtons[2], kLevel3,
  // alone. A level outside 1 to 5 shows none and never indexes the array.
  if (level >= 1 && level <= 5) ShowPlayControl(kLevelButtons[level - 1], true);
}
