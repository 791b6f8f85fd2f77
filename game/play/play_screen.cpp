/*
 * Creates the play screen's controls, places them and keeps their visibility in step with the game
 * state. The constructor builds the controls first, then links the three bars and connects the
 * signals; positions come later, when LayoutMessageBox stores a PlayScreenGeometry in m_geometry
 * and applies it. UpdateToolbar shows or hides controls, and the hint-viewer button's place
 * follows the score label, so it is checked after layout, after each update and before each draw.
 * A tap that no child consumes clears the selections.
 */
#include "game/play/play_screen.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "engine/hints/hint_list.h"
#include "game/controller/controller_view.h"
#include "game/controller/game_controller.h"
#include "game/dialogs/hint_viewer_dialog.h"
#include "game/resources/game_resources.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/widgets/image_viewer.h"

uint8_t g_scribbleKeepsColourBar = 0;

namespace {

int32_t Scale() {
  return g_screen.m_metrics.m_hiRes ? 2 : 1;
}

// The result points into g_gameResources itself, so it is valid no longer than that object. Null
// stands for no picture while the resources are not there.
const CTsImageHandle* GameImage(CTsImageHandle CGameResources::*member) {
  return g_gameResources != nullptr ? &(g_gameResources->*member) : nullptr;
}

// The framework's white status font, which the score and play-time labels use.
const CTsImageHandle* StatusFont() {
  return g_skinManager != nullptr ? &g_skinManager->m_images[7] : nullptr;
}

// Null frames are accepted because the slot table in LayoutMessageBox pads its short rows with
// nullptr.
void Place(CTsFrame* frame, const TsRect& r) {
  if (frame != nullptr) frame->SetBounds(r.left, r.top, r.right, r.bottom);
}

void SetAlphas(CTsFrameButton* button, int32_t up, int32_t down) {
  button->m_skin.m_faceAlphaUp = up;
  button->m_skin.m_faceAlphaDown = down;
}

}  // namespace

// Showing restarts the fade from the full start value, even when the label is already visible.
bool CFadingLabel::SetVisible(bool on) {
  if (on) m_props->m_alpha = kStartAlpha;
  return CTsFrameLabel::SetVisible(on);
}

// The fade is kept in m_props->m_alpha and the alpha passed in is ignored. Each draw takes off a
// tenth in whole numbers: 200 becomes 180, then 162. Below 10 the tenth is 0 and the value stops
// at 9, so kHideBelow must be at least 10 for the label ever to hide. The draw that hides it still
// paints once more.
void CFadingLabel::DrawSelf(CTsImage* target, const TsRect& clip, int32_t) {
  int32_t& alpha = m_props->m_alpha;
  alpha -= alpha / 10;
  if (alpha < kHideBelow) SetVisible(false);
  // Redraws cover only what changed, so the fade asks for its next step
  // itself; it then lasts its draws at the frame rate, not at the tick's.
  if (IsVisible()) Invalidate();
  CTsFrameLabel::DrawSelf(target, clip, alpha);
}

// No control gets bounds here; that waits for LayoutMessageBox. Controls that share a toolbar slot
// are all created now and later told apart by visibility.
CPlayScreen::CPlayScreen(const CTsFrameProps& props) : CTsFrame(props) {
  CreateHandlers();
  m_plate = CreatePlate();
  m_pauseButton = CreatePauseButton();
  m_hintViewerButton = CreateHintViewerButton();
  m_fileButton = CreateMenuButton(kMenuFileCell);
  m_newBoardButton = CreateMenuButton(kMenuNewBoardCell);
  m_restartButton = CreateMenuButton(kMenuRestartCell);
  m_playButton = CreateMenuButton(kMenuPlayCell);
  m_solutionButton = CreateMenuButton(kMenuSolutionCell);
  m_gameMenuButton = CreateMenuButton(kMenuGameMenuCell);
  m_checkButton = CreateMenuButton(kMenuCheckCell);
  m_loadButton = CreateStateButton(kStateLoadCell);
  m_saveButton = CreateStateButton(kStateSaveCell);
  m_clearBoardButton = CreateStateButton(kStateClearBoardCell);
  m_checkStateButton = CreateStateButton(kStateCheckCell);
  // Maps a level index to its strip cell, so the cells need not follow one another in the strip.
  static constexpr int32_t kLevelCells[kLevels] = {kStateLevel1Cell, kStateLevel2Cell, kStateLevel3Cell,
                                                   kStateLevel4Cell, kStateLevel5Cell};
  for (int i = 0; i < kLevels; ++i) m_levelButtons[i] = CreateStateButton(kLevelCells[i]);
  m_boxHintButton = CreateStateButton(kStateBoxHintCell);
  m_digitHintButton = CreateStateButton(kStateDigitHintCell);
  m_cellHintButton = CreateStateButton(kStateCellHintCell);
  m_techniqueHintsButton = CreateStateButton(kStateTechniqueHintsCell);
  m_pencilHintButton = CreateStateButton(kStatePencilHintCell);
  m_fullHintButton = CreateStateButton(kStateFullHintCell);
  m_backButton = CreateStateButton(kStateBackCell);
  m_newBoardStateButton = CreateStateButton(kStateNewBoardCell);
  m_colourBar = CreateColourBar(0);
  m_penBar = CreatePenBar(0);
  m_pencilBar = CreatePencilBar(1);
  m_barSwitchToggle = CreateBarSwitchToggle();
  m_moveTrailToggle = CreateMoveTrailToggle();
  m_revealCellToggle = CreateRevealCellToggle();
  m_scribbleToggle = CreateScribbleToggle();
  m_scoreLabel = CreateScoreLabel();
  m_timeLabel = CreateElapsedTimeLabel(nullptr, StatusFont(), this);
  m_hintViewer = CreateHintViewer();
  m_scoreChange = CreateScoreChangeLabel();

  // The links are plain pointers between siblings, set once all three bars exist. The bars' own
  // Create calls have already run by then, with these links still null.
  m_penBar->m_pencilBar = m_pencilBar;
  m_colourBar->m_pencilBar = m_pencilBar;
  m_pencilBar->m_penBar = m_penBar;
  m_pencilBar->m_colourBar = m_colourBar;
  if (g_options.glMode) m_clearBoardButton->SetVisible(false);
  ConnectControls();
}

// The small buttons are 14 high and 16 wide before scaling, the height being passed first. The
// flag true makes this one a toggle, which stays down until it is released.
CTsFrameImageButton* CPlayScreen::CreateRevealCellToggle() {
  const int32_t s = Scale();
  auto* b = CreateImageButton(nullptr, GameImage(&CGameResources::m_smallButtons), kSmallRevealCell, -1,
                              14 * s, 16 * s, true, this);
  SetAlphas(b, kSmallAlphaUp, kSmallAlphaDown);
  return b;
}

CTsFrameImageButton* CPlayScreen::CreateMoveTrailToggle() {
  const int32_t s = Scale();
  auto* b = CreateImageButton(nullptr, GameImage(&CGameResources::m_smallButtons), kSmallMoveTrailCell, -1,
                              14 * s, 16 * s, true, this);
  SetAlphas(b, kSmallAlphaUp, kSmallAlphaDown);
  return b;
}

CTsFrameImageButton* CPlayScreen::CreateScribbleToggle() {
  const int32_t s = Scale();
  auto* b = CreateImageButton(nullptr, GameImage(&CGameResources::m_smallButtons), kSmallScribbleCell, -1,
                              14 * s, 16 * s, true, this);
  SetAlphas(b, kSmallAlphaUp, kSmallAlphaDown);
  return b;
}

// Not a toggle: the flag is false, so a press is a single click with no lasting down state.
CTsFrameImageButton* CPlayScreen::CreatePauseButton() {
  const int32_t s = Scale();
  auto* b = CreateImageButton(nullptr, GameImage(&CGameResources::m_smallButtons), kSmallPauseCell, -1,
                              14 * s, 16 * s, false, this);
  SetAlphas(b, kSmallAlphaUp, kSmallAlphaDown);
  return b;
}

CTsFrameImageButton* CPlayScreen::CreateBarSwitchToggle() {
  const int32_t s = Scale();
  auto* b = CreateImageButton(nullptr, GameImage(&CGameResources::m_smallButtons), kSmallBarSwitchCell, -1,
                              14 * s, 16 * s, true, this);
  SetAlphas(b, kSmallAlphaUp, kSmallAlphaDown);
  return b;
}

CTsFrameImageButton* CPlayScreen::CreateHintViewerButton() {
  const int32_t s = Scale();
  auto* b = CreateImageButton(nullptr, GameImage(&CGameResources::m_smallButtons), kSmallHintViewerCell, -1,
                              14 * s, 16 * s, false, this);
  SetAlphas(b, kSmallAlphaUp, kSmallAlphaDown);
  return b;
}

CTsFrameLabel* CPlayScreen::CreateScoreLabel() {
  CTsLabelProps props;
  props.m_text.Assign(u"0");
  props.m_centre = 1;
  auto* label = new CTsFrameLabel(props);
  // Without a skin manager the label keeps the font it was built with.
  if (const CTsImageHandle* font = StatusFont()) label->m_skin.m_painter.SetFont(*font);
  label->m_skin.m_background = 0;
  AddChild(label);
  return label;
}

// Starts hidden; ShowScoreChange sets its number and background colour each time it appears. The
// background is opaque in the skin, while the label's own alpha does the fading.
CFadingLabel* CPlayScreen::CreateScoreChangeLabel() {
  CTsLabelProps props;
  props.m_text.Assign(u"0");
  props.m_centre = 1;
  props.m_ticking = true;
  props.m_visible = false;
  auto* label = new CFadingLabel(props);
  if (const CTsImageHandle* font = GameImage(&CGameResources::m_bigDigitFont))
    label->m_skin.m_painter.SetFont(*font);
  label->m_skin.m_background = 1;
  label->m_skin.m_backgroundAlpha = 255;
  AddChild(label);
  return label;
}

// Menu pictures come in pairs, the second being cell + 1, and both alphas are 255. The state
// buttons pass -1 instead and take their alphas from the kStateAlpha constants. Both kinds are 15
// high and 40 wide before scaling, the size of a toolbar slot.
CTsFrameImageButton* CPlayScreen::CreateMenuButton(int32_t cell) {
  const int32_t s = Scale();
  auto* b = CreateImageButton(nullptr, GameImage(&CGameResources::m_menuButtons), cell, cell + 1, 15 * s,
                              40 * s, false, this);
  SetAlphas(b, 255, 255);
  return b;
}

// The cell size set here follows the same rule as the layout, 80s by the screen height when wide
// and the screen width by 61s otherwise. LayoutMessageBox replaces it with the page size from the
// geometry. The alpha of 200 on compact screens is set here and not touched by the layout.
CTsFrameImageViewer* CPlayScreen::CreatePlate() {
  const PlayScreenShape shape = PlayScreenShape::From(g_screen.m_metrics);
  CTsImageViewerProps props;
  props.m_clickThrough = true;
  props.m_page = 0;
  props.m_alpha = shape.compact ? 200 : 255;
  const int32_t s = Scale();
  props.m_cellWidth = shape.wide ? 80 * s : g_screen.m_metrics.m_width;
  props.m_cellHeight = shape.wide ? g_screen.m_metrics.m_height : 61 * s;
  if (g_gameResources != nullptr) props.m_image.Assign(g_gameResources->m_plate.m_handle);
  auto* plate = new CTsFrameImageViewer(props);
  AddChild(plate);
  return plate;
}

CTsFrameImageButton* CPlayScreen::CreateStateButton(int32_t cell) {
  const int32_t s = Scale();
  auto* b = CreateImageButton(nullptr, GameImage(&CGameResources::m_stateButtons), cell, -1, 15 * s, 40 * s,
                              false, this);
  SetAlphas(b, kStateAlphaUp, kStateAlphaDown);
  return b;
}

namespace {

// Create is called after construction because it is virtual, as is CreateButtons: called from the
// base class constructor, neither would reach the overrides in CPencilBar and CColourBar. The
// template returns the concrete type, which the links between the bars need.
template <class Bar>
Bar* CreateBar(CPlayScreen* screen, int32_t stripCell) {
  CDigitBarProps props;
  props.m_stripCell = stripCell;
  auto* bar = new Bar(props);
  bar->Create();
  screen->AddChild(bar);
  return bar;
}

}  // namespace

CColourBar* CPlayScreen::CreateColourBar(int32_t stripCell) {
  return CreateBar<CColourBar>(this, stripCell);
}

CPenBar* CPlayScreen::CreatePenBar(int32_t stripCell) {
  return CreateBar<CPenBar>(this, stripCell);
}

CPencilBar* CPlayScreen::CreatePencilBar(int32_t stripCell) {
  return CreateBar<CPencilBar>(this, stripCell);
}

// Built hidden and laid over the whole play area; UpdateToolbar keeps its step count current.
CHintViewerDialog* CPlayScreen::CreateHintViewer() {
  CTsDialogProps props;
  props.m_movable = 0;
  props.m_modal = true;
  props.m_visible = false;
  auto* viewer = new CHintViewerDialog(props);
  viewer->m_style.m_fillAlpha = 230;
  AddChild(viewer);
  return viewer;
}

// ReleaseAll fires the toggled-up signals, so the bars' OnButtonUp handlers run as part of this
// call.
void CPlayScreen::ReleaseAllBars() {
  m_colourBar->ReleaseAll();
  m_penBar->ReleaseAll();
  m_pencilBar->ReleaseAll();
}

// The children get the tap first. If none consumes it, the tap fell beside the controls, and
// hints, bar selections, both cell toggles, the move trail and the number pad are all reset
// together.
void CPlayScreen::StylusToChildren() {
  CTsFrame::StylusToChildren();
  if (g_stylusState.m_consumed) return;
  ClearHintsAndRefresh();
  ReleaseAllBars();
  m_moveTrailToggle->SetUp();
  m_revealCellToggle->SetUp();
  RefreshCellMarks(1);
  g_showMoveTrail = 0;
  HideNumberPad();
}

void CPlayScreen::Draw(CTsImage* target, const TsRect& clip, int32_t alpha) {
  // The score label can change visibility between layouts, so the button's place is checked again
  // before anything is painted.
  PlaceHintViewerButton();
  // The strip is filled before the children draw, or it would cover them. It runs from the file
  // button's top to the bottom of the screen's bounds; the file button is in slot 6, which starts
  // the second toolbar row in the non-wide layout.
  if (g_screen.m_metrics.GetLayoutKind() == 4) {
    CTsImage* t = target != nullptr ? target : g_screen.GetBackBufferImage();
    const TsRect& file = m_fileButton->GetBounds();
    if (t != nullptr) t->FillRect(clip, 255, m_bounds.left, file.top, m_bounds.right, m_bounds.bottom, 0);
  }
  CTsFrame::Draw(target, clip, alpha);
}

void CPlayScreen::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  const PlayScreenShape shape = PlayScreenShape::From(g_screen.m_metrics);
  // Kept as a member because PlaceHintViewerButton chooses between two of its rectangles long
  // after the layout is done.
  m_geometry = PlayScreenLayout(TsRect{left, top, right, bottom}, shape, g_screen.m_metrics.m_height);
  const PlayScreenGeometry& g = m_geometry;

  Place(m_scoreChange, g.scoreChange);
  // The page size and the rows left out at the top go in with the plate's rectangle, so that the
  // picture and its frame agree. On non-wide screens the skipped part is 0.
  m_plate->m_cellWidth = g.platePageWidth;
  m_plate->m_cellHeight = g.platePageHeight;
  m_plate->m_marginTop = g.plateSkipTop;
  Place(m_plate, g.plate);
  Place(m_hintViewer, g.hintViewer);

  // Buttons that share a slot are never shown together.
  CTsFrame* const slotted[][4] = {
      {m_newBoardStateButton, m_clearBoardButton, m_boxHintButton, m_backButton},
      {m_loadButton, m_checkStateButton, m_levelButtons[0], m_digitHintButton},
      {m_saveButton, m_levelButtons[1], m_cellHintButton, nullptr},
      {m_levelButtons[2], m_techniqueHintsButton, nullptr, nullptr},
      {m_levelButtons[3], m_pencilHintButton, nullptr, nullptr},
      {m_levelButtons[4], m_fullHintButton, nullptr, nullptr},
      {m_fileButton, nullptr, nullptr, nullptr},
      {m_newBoardButton, nullptr, nullptr, nullptr},
      {m_restartButton, m_playButton, nullptr, nullptr},
      {m_solutionButton, nullptr, nullptr, nullptr},
      {m_gameMenuButton, nullptr, nullptr, nullptr},
      {m_checkButton, nullptr, nullptr, nullptr},
  };
  // Row k of the table goes to slot k, so the table needs kSlotCount rows in slot order: the first
  // six are the first toolbar row of the non-wide layout. Slot 8, for example, holds both the
  // restart and the play button.
  for (int k = 0; k < PlayScreenGeometry::kSlotCount; ++k)
    for (CTsFrame* button : slotted[k]) Place(button, g.slots[k]);

  // A bar places its buttons from these four values when it is laid out, so they are set before
  // its bounds. With 10 columns button 7 is in row 0; with 2 columns it is in row 3, column 1.
  for (CDigitBar* bar : {static_cast<CDigitBar*>(m_colourBar), static_cast<CDigitBar*>(m_penBar),
                         static_cast<CDigitBar*>(m_pencilBar)}) {
    bar->m_columns = g.barGrid.columns;
    bar->m_rows = g.barGrid.rows;
    bar->m_gapX = g.barGrid.gapX;
    bar->m_gapY = g.barGrid.gapY;
  }
  // The colour bar and the pen bar get the same rectangle, so one of them should be visible at a
  // time.
  Place(m_colourBar, g.penBar);
  Place(m_penBar, g.penBar);
  Place(m_pencilBar, g.pencilBar);
  Place(m_barSwitchToggle, g.barSwitch);
  Place(m_scribbleToggle, g.scribble);
  Place(m_scoreLabel, g.scoreLabel);
  m_timeLabel->m_centre = shape.wide ? 1 : 0;
  Place(m_timeLabel, g.timeLabel);
  Place(m_pauseButton, g.pause);
  Place(m_revealCellToggle, g.revealCell);
  Place(m_moveTrailToggle, g.moveTrail);
  Place(m_hintViewerButton, g.hintViewerButton);
  // The line before gives the button its usual place; this moves it if the score label is showing.
  PlaceHintViewerButton();
}

// Returns early when the button is already in place, so that calling it from Draw does not set the
// bounds again on every frame.
void CPlayScreen::PlaceHintViewerButton() {
  const TsRect& want =
      m_scoreLabel->IsVisible() ? m_geometry.hintViewerButtonBesideScore : m_geometry.hintViewerButton;
  if (m_hintViewerButton->GetBounds() == want) return;
  Place(m_hintViewerButton, want);
}

// The number is shown without its sign, and the background colour tells a loss from a gain; zero
// counts as a gain. The magnitude is taken in 64 bits because the lowest int32_t has no positive
// counterpart: -2147483648 becomes 2147483648 and is then capped at 2147483647.
void CPlayScreen::ShowScoreChange(int32_t change) {
  const int64_t magnitude = std::llabs(static_cast<int64_t>(change));
  m_scoreChange->m_text.SetNumber(static_cast<int>(std::min<int64_t>(magnitude, INT32_MAX)), 0);
  m_scoreChange->SetVisible(true);
  m_scoreChange->m_skin.m_backgroundColour = change < 0 ? 0x6464FF : 0x64FF64;
}

void CPlayScreen::UpdateToolbar(bool timingOn, bool scoringOn, bool scrambleGame, bool hintsPresent,
                                bool playMode, bool movesRecorded) {
  m_timeLabel->SetVisible(timingOn);
  // The pause button serves both the clock and the score, so either one is enough to show it.
  m_pauseButton->SetVisible(timingOn || scoringOn);
  m_scoreLabel->SetVisible(scoringOn);
  m_hintViewerButton->SetVisible(hintsPresent);
  m_barSwitchToggle->SetVisible(playMode);
  // An open viewer keeps the step it shows while the list is the one it
  // shows: starting it over at the oldest step here would leave its text and
  // arrows out of step with the index. A list that changed under it is shown
  // as it now stands. Its button tells it the steps again before showing it.
  if (!m_hintViewer->IsVisible()) {
    m_hintViewer->LearnStepCount();
  } else if (m_hintViewer->StepCount() != g_hintList.Count()) {
    // The count must be learned before the step is shown, since the step is drawn for the list as
    // it now stands.
    m_hintViewer->LearnStepCount();
    m_hintViewer->ShowStep();
  }
  // Outside play mode the move-trail toggle is left as it is. In play mode it needs recorded moves
  // and no scoring. Otherwise m_down is cleared directly, without going through a click, and the
  // toggle is hidden. In an unscored Scramble game with recorded moves it is hidden but keeps its
  // down state.
  if (playMode) {
    if (movesRecorded && !scoringOn) {
      m_moveTrailToggle->SetVisible(!scrambleGame);
    } else {
      m_moveTrailToggle->m_down = 0;
      m_moveTrailToggle->SetVisible(false);
    }
  }
  // Must follow the change to the score label's visibility above, which decides between the
  // button's two places.
  PlaceHintViewerButton();
  Invalidate();
}
