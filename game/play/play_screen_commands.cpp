// What the play screen's buttons and toggles do. Most hand over to the game's
// commands; the bar switch, the scribble toggle, the two board toggles and
// clearing the pencil marks are carried out here.
#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "game/controller/controller_view.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/controller/game_screen_link.h"
#include "game/dialogs/hint_viewer_dialog.h"
#include "game/play/play_screen.h"
#include "game/resources/sound_effects.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/widgets/canvas.h"

namespace {

// The commands in the order of their operations.
enum Command : int {
  // These values index m_commandHandlers. The thirty of them run from 0 to 29 and fill
  // kCommandCount exactly, so a command added here needs a larger count, a handler in
  // CreateHandlers and a connection in ConnectControls.
  kPause,
  kBarSwitch,
  kScribble,
  kHintViewer,
  kRevealCell,
  kMoveTrail,
  kNewBoard,
  kFile,
  kMenu,
  kPlay,
  kRestart,
  kShowSolution,
  kCheck,
  kClearBoard,
  kBack,
  // The five levels must stay consecutive and in ascending order, because ConnectControls reaches
  // them as kLevel1 + i.
  kLevel1,
  kLevel2,
  kLevel3,
  kLevel4,
  kLevel5,
  kCellHint,
  kDigitHint,
  kFullHint,
  kBoxHint,
  kTechniqueHints,
  kPencilHint,
  kClearPencilMarks,
  kLoad,
  kSave,
  kCheckState,
};

// The method is a template argument, so each command gets its own binding to this screen. The
// event handler is given a clone of the bound delegate, not the one Bind yields.
template <auto Method>
CTsEventHandler* Handler(CPlayScreen* screen) {
  return CreateEventHandler(screen, nullptr, nullptr, CTsMethodDelegate::Bind<Method>(screen).Clone());
}

// The right and bottom edges lie outside: a rectangle from left 10 to right 30 holds x from 10 to
// 29. An empty rectangle holds no point.
bool Inside(const TsRect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

// Fills every slot of the table and the two extra pencil-hint handlers. It has to run before
// ConnectControls, which hands these pointers to the signals as it finds them.
void CPlayScreen::CreateHandlers() {
  CTsEventHandler** h = m_commandHandlers;
  h[kPause] = Handler<&CPlayScreen::OnPause>(this);
  h[kBarSwitch] = Handler<&CPlayScreen::OnBarSwitch>(this);
  h[kScribble] = Handler<&CPlayScreen::OnScribbleToggle>(this);
  h[kHintViewer] = Handler<&CPlayScreen::OnHintViewerButton>(this);
  h[kRevealCell] = Handler<&CPlayScreen::OnRevealCellToggle>(this);
  h[kMoveTrail] = Handler<&CPlayScreen::OnMoveTrailToggle>(this);
  h[kNewBoard] = Handler<&CPlayScreen::OnNewBoard>(this);
  h[kFile] = Handler<&CPlayScreen::OnFile>(this);
  h[kMenu] = Handler<&CPlayScreen::OnMenu>(this);
  h[kPlay] = Handler<&CPlayScreen::OnPlay>(this);
  h[kRestart] = Handler<&CPlayScreen::OnRestart>(this);
  h[kShowSolution] = Handler<&CPlayScreen::OnShowSolution>(this);
  h[kCheck] = Handler<&CPlayScreen::OnCheck>(this);
  h[kClearBoard] = Handler<&CPlayScreen::OnClearBoard>(this);
  h[kBack] = Handler<&CPlayScreen::OnBack>(this);
  h[kLevel1] = Handler<&CPlayScreen::OnLevel1>(this);
  h[kLevel2] = Handler<&CPlayScreen::OnLevel2>(this);
  h[kLevel3] = Handler<&CPlayScreen::OnLevel3>(this);
  h[kLevel4] = Handler<&CPlayScreen::OnLevel4>(this);
  h[kLevel5] = Handler<&CPlayScreen::OnLevel5>(this);
  h[kCellHint] = Handler<&CPlayScreen::OnCellHint>(this);
  h[kDigitHint] = Handler<&CPlayScreen::OnDigitHint>(this);
  h[kFullHint] = Handler<&CPlayScreen::OnFullHint>(this);
  h[kBoxHint] = Handler<&CPlayScreen::On3x3Hint>(this);
  h[kTechniqueHints] = Handler<&CPlayScreen::OnTechniqueHints>(this);
  h[kPencilHint] = Handler<&CPlayScreen::OnPencilHint>(this);
  h[kClearPencilMarks] = Handler<&CPlayScreen::OnClearPencilMarks>(this);
  h[kLoad] = Handler<&CPlayScreen::OnLoad>(this);
  h[kSave] = Handler<&CPlayScreen::OnSave>(this);
  h[kCheckState] = Handler<&CPlayScreen::OnCheckState>(this);
  m_pencilHintPressedHandler = Handler<&CPlayScreen::OnPencilHintPressed>(this);
  m_pencilHintDraggedHandler = Handler<&CPlayScreen::OnPencilHintDragged>(this);
}

// Every control is dereferenced without a null test, so all of them must have been created by now.
// A toggle sends both of its signals to one handler, which reads the toggle's state itself where
// the direction matters.
void CPlayScreen::ConnectControls() {
  CTsEventHandler** h = m_commandHandlers;
  auto clicked = [](CTsFrameButton* b, CTsEventHandler* handler) { b->ClickedSignal()->Connect(handler); };
  auto toggled = [](CTsFrameButton* b, CTsEventHandler* handler) {
    b->ToggledUpSignal()->Connect(handler);
    b->ToggledDownSignal()->Connect(handler);
  };
  clicked(m_pauseButton, h[kPause]);
  toggled(m_barSwitchToggle, h[kBarSwitch]);
  toggled(m_scribbleToggle, h[kScribble]);
  clicked(m_hintViewerButton, h[kHintViewer]);
  // Only going down is connected, so letting this toggle up runs no command.
  m_revealCellToggle->ToggledDownSignal()->Connect(h[kRevealCell]);
  toggled(m_moveTrailToggle, h[kMoveTrail]);
  clicked(m_newBoardButton, h[kNewBoard]);
  // The menu strip and the state strip each have a new-board button; both share one handler.
  clicked(m_newBoardStateButton, h[kNewBoard]);
  clicked(m_fileButton, h[kFile]);
  clicked(m_gameMenuButton, h[kMenu]);
  clicked(m_playButton, h[kPlay]);
  clicked(m_restartButton, h[kRestart]);
  clicked(m_solutionButton, h[kShowSolution]);
  clicked(m_checkButton, h[kCheck]);
  clicked(m_clearBoardButton, h[kClearBoard]);
  clicked(m_backButton, h[kBack]);
  // Button index and level differ by one: i = 2 connects m_levelButtons[2] to kLevel3, whose
  // method starts a game at level 3.
  for (int i = 0; i < kLevels; ++i) clicked(m_levelButtons[i], h[kLevel1 + i]);
  clicked(m_cellHintButton, h[kCellHint]);
  clicked(m_digitHintButton, h[kDigitHint]);
  clicked(m_fullHintButton, h[kFullHint]);
  clicked(m_boxHintButton, h[kBoxHint]);
  clicked(m_techniqueHintsButton, h[kTechniqueHints]);
  clicked(m_pencilHintButton, h[kPencilHint]);
  // This button has two outcomes. A click gives the hint, while a cancelled press clears the
  // pencil marks. The pressed and dragged handlers below decide when a press counts as cancelled.
  m_pencilHintButton->CancelledSignal()->Connect(h[kClearPencilMarks]);
  m_pencilHintButton->PressedSignal()->Connect(m_pencilHintPressedHandler);
  m_pencilHintButton->DraggedSignal()->Connect(m_pencilHintDraggedHandler);
  clicked(m_loadButton, h[kLoad]);
  clicked(m_saveButton, h[kSave]);
  clicked(m_checkStateButton, h[kCheckState]);
}

int CPlayScreen::OnPause(const CTsEventArgs&) {
  PauseCommand();
  return 0;
}

// Down shows the colour bar and up shows the pen bar, so exactly one of the two is visible after a
// switch.
int CPlayScreen::OnBarSwitch(const CTsEventArgs&) {
  const bool down = m_barSwitchToggle->IsDown();
  if (!down && m_scribbleToggle->IsDown()) {
    // While scribbling the colour bar stays: the toggle goes down again
    // without switching.
    m_barSwitchToggle->m_down = 1;
    // The state was written straight into the field, without SetDown, so the redraw has to be
    // asked for here.
    m_barSwitchToggle->Invalidate();
    return 0;
  }
  m_penBar->SetVisible(!down);
  m_colourBar->SetVisible(down);
  // Both bars are released, the hidden one too, so that no button stays down in a bar the player
  // can't see.
  m_penBar->ReleaseAll();
  m_colourBar->ReleaseAll();
  return 0;
}

// Scribbling needs the colour bar, so going down shows the canvas and pulls the bar switch down as
// well. Going up hides the canvas and puts the bar switch back as it was. A null canvas skips only
// the showing or hiding; the bars still change.
int CPlayScreen::OnScribbleToggle(const CTsEventArgs&) {
  CTsFrameCanvas* canvas = BoardCanvas();
  if (m_scribbleToggle->IsDown()) {
    if (canvas != nullptr) canvas->SetVisible(true);
    // Must be read before SetDown below, or it would always be 1. With the bar switch up at the
    // start, 0 is stored and leaving scribble mode lets the switch up again; with it down, 1 is
    // stored and the switch stays down.
    g_scribbleKeepsColourBar = m_barSwitchToggle->IsDown() ? 1 : 0;
    if (!m_barSwitchToggle->IsDown()) m_barSwitchToggle->SetDown();
    m_colourBar->SyncColourToCanvas();
  } else {
    if (canvas != nullptr) canvas->SetVisible(false);
    // The scribble toggle is already up at this point, so the test in OnBarSwitch that holds the
    // switch down while scribbling doesn't stop this.
    if (!g_scribbleKeepsColourBar) m_barSwitchToggle->SetUp();
  }
  return 0;
}

int CPlayScreen::OnHintViewerButton(const CTsEventArgs&) {
  // The toolbar update that ran while the viewer was last closing left the
  // step the player had reached.
  m_hintViewer->LearnStepCount();
  m_hintViewer->SetVisible(true);
  return 0;
}

namespace {

// Letting the bars go up lets every board toggle up too (the bars' common
// ending); the toggle that asked for it keeps its own state.
void ReleaseBarsKeeping(CPlayScreen& screen, CTsFrameButton* toggle) {
  // The state has to be saved before the release, which may change it.
  const bool down = toggle->IsDown();
  screen.ReleaseAllBars();
  if (toggle->IsDown() != down) {
    // Set through the field and not through SetDown or SetUp, so that restoring the state doesn't
    // raise the toggled signals that lead back to the calling handler.
    toggle->m_down = down ? 1 : 0;
    toggle->Invalidate();
  }
}

}  // namespace

// Old hints are cleared before the cell is asked for, and the board view is redrawn last so that
// it shows the outcome of both steps.
int CPlayScreen::OnRevealCellToggle(const CTsEventArgs&) {
  ReleaseBarsKeeping(*this, m_revealCellToggle);
  ClearHintsAndRefresh();
  AskRevealCell();
  RedrawBoardView();
  return 0;
}

// Runs for both directions and does the same work in each; the direction survives only in the
// toggle's own state, which ReleaseBarsKeeping preserves.
int CPlayScreen::OnMoveTrailToggle(const CTsEventArgs&) {
  ReleaseBarsKeeping(*this, m_moveTrailToggle);
  g_hintList.ClearCellMarks(1);
  RedrawBoardView();
  RefreshBoard();
  return 0;
}

int CPlayScreen::OnNewBoard(const CTsEventArgs&) {
  NewBoardCommand();
  return 0;
}

int CPlayScreen::OnFile(const CTsEventArgs&) {
  FileCommand();
  return 0;
}

int CPlayScreen::OnMenu(const CTsEventArgs&) {
  MenuCommand();
  return 0;
}

int CPlayScreen::OnPlay(const CTsEventArgs&) {
  PlayCommand();
  return 0;
}

int CPlayScreen::OnRestart(const CTsEventArgs&) {
  RestartCommand();
  return 0;
}

int CPlayScreen::OnShowSolution(const CTsEventArgs&) {
  ShowSolutionCommand();
  return 0;
}

int CPlayScreen::OnCheck(const CTsEventArgs&) {
  CheckSolutions(true, true);
  RedrawBoardView();
  return 0;
}

int CPlayScreen::OnClearBoard(const CTsEventArgs&) {
  ClearBoardCommand();
  return 0;
}

int CPlayScreen::OnBack(const CTsEventArgs&) {
  HideSolution();
  return 0;
}

// Levels count from 1 here, while m_levelButtons counts from 0.
int CPlayScreen::OnLevel1(const CTsEventArgs&) {
  NewGameAtLevel(1);
  return 0;
}

int CPlayScreen::OnLevel2(const CTsEventArgs&) {
  NewGameAtLevel(2);
  return 0;
}

int CPlayScreen::OnLevel3(const CTsEventArgs&) {
  NewGameAtLevel(3);
  return 0;
}

int CPlayScreen::OnLevel4(const CTsEventArgs&) {
  NewGameAtLevel(4);
  return 0;
}

int CPlayScreen::OnLevel5(const CTsEventArgs&) {
  NewGameAtLevel(5);
  return 0;
}

// Cell and box hints go through the same solver command and differ only in the kind passed.
int CPlayScreen::OnCellHint(const CTsEventArgs&) {
  SolverHintCommand(kHintCellHints);
  return 0;
}

int CPlayScreen::OnDigitHint(const CTsEventArgs&) {
  ShowDigitHint(true);
  return 0;
}

int CPlayScreen::OnFullHint(const CTsEventArgs&) {
  FullHintCommand();
  return 0;
}

int CPlayScreen::On3x3Hint(const CTsEventArgs&) {
  SolverHintCommand(kHintBoxHint);
  return 0;
}

int CPlayScreen::OnTechniqueHints(const CTsEventArgs&) {
  TechniqueHintsCommand();
  return 0;
}

// A click that still arrives after a cancelled press is swallowed once, and the flag is reset so
// that the next click gives its hint.
int CPlayScreen::OnPencilHint(const CTsEventArgs&) {
  if (m_pencilHintCancelled) {
    m_pencilHintCancelled = false;
    return 0;
  }
  PencilHintCommand();
  return 0;
}

// Runs when the pencil-hint button is cancelled. Hints go first, then every cell's entry in the
// document is overwritten through the reference. The value stored for a cleared cell is 511, the
// low nine bits set, and not 0.
int CPlayScreen::OnClearPencilMarks(const CTsEventArgs&) {
  ClearHintsAndRefresh();
  for (uint16_t& marks : g_gameDocument.board.pencil) marks = 511;
  PlaySoundEffect(132);
  // The cells show the marks they copied from the board until refreshed.
  RefreshBoard();
  return 0;
}

// Load and save open the same dialog; true asks for loading, false for saving.
int CPlayScreen::OnLoad(const CTsEventArgs&) {
  PlayCommandSound();
  GameScreenLink().OpenLoadSaveDialog(true);
  return 0;
}

int CPlayScreen::OnSave(const CTsEventArgs&) {
  PlayCommandSound();
  GameScreenLink().OpenLoadSaveDialog(false);
  return 0;
}

// Goes through the virtual OnCheck, so an override of that method serves both check buttons.
int CPlayScreen::OnCheckState(const CTsEventArgs& args) {
  return OnCheck(args);
}

// Each press starts uncancelled. A cancelled press may end without a click, and then OnPencilHint
// never gets to reset the flag.
int CPlayScreen::OnPencilHintPressed(const CTsEventArgs&) {
  m_pencilHintCancelled = false;
  return 0;
}

// Cancels the press as soon as the held stylus is outside the button's bounds. Moves within the
// bounds change nothing, and once cancelled, later moves of the same press return at the top, so
// the marks are cleared only once.
int CPlayScreen::OnPencilHintDragged(const CTsEventArgs&) {
  const CTsStylusState& s = g_stylusState;
  if (m_pencilHintCancelled || !s.m_held) return 0;
  if (Inside(m_pencilHintButton->GetBounds(), s.m_currentX, s.m_currentY)) return 0;
  // Set before Cancel, so that anything Cancel sets off already finds the press marked as
  // cancelled.
  m_pencilHintCancelled = true;
  m_pencilHintButton->Cancel();
  return 0;
}
