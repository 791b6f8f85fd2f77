/*
 * Builds the main game screen and keeps its parts in place. The constructor creates the child
 * frames, then the event handlers are connected, the controller is linked to the screen and the
 * saved game is loaded, in that order. Layout derives nearly all positions from the board's
 * rectangle and the screen metrics, with separate arrangements for wide, compact and other
 * screens. While a board is generated, translucent labels lie over the board; a press on them
 * makes them grow to the full board in one draw and request a wait in the next. When generation
 * ends, the labels go and the statistics page leads into play.
 */
#include "game/app/game_screen.h"

#include <initializer_list>

#include "engine/document/game_document.h"
#include "game/board/board_geometry.h"
#include "game/controller/mode_entry.h"
#include "game/controller/saved_state.h"
#include "game/dialogs/about_dialog.h"
#include "game/dialogs/board_stats_dialog.h"
#include "game/dialogs/game_menu_dialog.h"
#include "game/dialogs/load_save_dialog.h"
#include "game/dialogs/new_game_dialog.h"
#include "game/dialogs/options_dialog.h"
#include "game/play/number_pad.h"
#include "game/play/play_screen.h"
#include "game/resources/game_resources.h"
#include "model/options.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/dialogs/app_window.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/keyboard.h"
#include "tessel/ui/widgets/label.h"

CGameScreen* g_gameScreen = nullptr;
// Set at start-up to 1 on a square screen that is not landscape. HandleKeys lets the up and down
// keys show and hide the controls only while it is non-zero.
uint8_t g_compactLayout = 0;
uint8_t g_toolbarShown = 0;

namespace {

constexpr uint32_t kOverlayColour = 0x0000FF;
constexpr int32_t kOverlayAlpha = 125;
constexpr uint32_t kMarginGrey = 0x828282;

bool HiRes() {
  return g_screen.m_metrics.m_hiRes != 0;
}

// Layout sizes in this code are written for the normal resolution and multiplied by this, so a new
// constant needs the factor too. The top bar, for instance, is 18 pixels high, or 36 in high
// resolution.
int32_t Scale() {
  return HiRes() ? 2 : 1;
}

// The top bar's height, and the size of its buttons.
int32_t TopBar() {
  return 18 * Scale();
}

bool WideScreen() {
  const CTsScreenMetrics& m = g_screen.m_metrics;
  return m.m_landscape && !m.m_square;
}

// A square portrait screen: the play screen and the top bar lie over the
// board.
bool CompactScreen() {
  const CTsScreenMetrics& m = g_screen.m_metrics;
  return m.m_square && !m.m_landscape;
}

// The default style is static so that the returned reference stays valid when there are no
// resources.
const CBoardStyle& Style() {
  static const CBoardStyle kNone;
  return g_gameResources != nullptr ? g_gameResources->m_boardStyle : kNone;
}

// The framework's white status font.
const CTsImageHandle* StatusFont() {
  return g_skinManager != nullptr ? &g_skinManager->m_images[7] : nullptr;
}

// Place and Show both accept null, which lets the layout and the controls run when a child was not
// created. The rectangle is passed on as four edges, not as a position and a size.
void Place(CTsFrame* frame, const TsRect& r) {
  if (frame != nullptr) frame->SetBounds(r.left, r.top, r.right, r.bottom);
}

void Show(CTsFrame* frame, bool on) {
  if (frame != nullptr) frame->SetVisible(on);
}

CTsFrameProps ClickThroughProps() {
  CTsFrameProps props;
  props.m_clickThrough = true;
  return props;
}

}  // namespace

// The order of creation matters. Children added later lie over earlier ones, which is why the
// clock and battery are moved further down, and the handlers must exist before ConnectControls and
// before the two pages that take one in their constructor.
CGameScreen::CGameScreen(const CTsFrameProps& props) : CTsFrame(props) {
  if (g_gameResources != nullptr) m_plate.m_handle.Assign(g_gameResources->m_plate.m_handle);
  g_gameScreen = this;

  m_closeShow = CreateNamedEvent(this, u"GamePlay", u"CloseShow");
  m_minimiseShow = CreateNamedEvent(this, u"GamePlay", u"MinimiseShow");
  CreateHandlers();

  m_clock = CreateClockLabel(nullptr, StatusFont(), this);
  m_battery = CreateBatteryLabel(nullptr, StatusFont(), this);
  m_boardView = CreateBoardView();
  m_playScreen = CreatePlayScreen();
  m_captionBar = CreateCaptionBar();
  const CTsImageHandle* taskButtons =
      g_skinManager != nullptr ? &g_skinManager->m_captionBar.m_buttons : nullptr;
  m_helpButton = CreateImageButton(nullptr, taskButtons, 6, 7, TopBar(), TopBar(), false, this);
  m_optionsButton = CreateImageButton(nullptr, taskButtons, 4, 5, TopBar(), TopBar(), false, this);
  // The board would hide them: on a wide screen the clock stands on the
  // play screen's plate (see the layout), and on a square portrait screen
  // the whole top bar lies over the board.
  if (WideScreen() && m_clock != nullptr && m_playScreen != nullptr)
    m_children.MoveTo(m_clock, m_children.Find(m_playScreen));
  if (CompactScreen() && m_boardView != nullptr) {
    m_children.MoveTo(m_clock, m_children.Find(m_boardView));
    m_children.MoveTo(m_battery, m_children.Find(m_boardView));
  }
  m_numberPad = CreateNumberPad();
  // The number pad has no cell yet. These two values are kept as members because every layout pass
  // reads them to put the pad back where PlaceNumberPad left it.
  m_padX = m_padY = 0;
  m_newGameDialog = CreateNewGameDialog();
  m_aboutDialog = CreateAboutDialog();
  m_loadSaveDialog = CreateLoadSaveDialog();
  for (CTsFrameLabel*& label : m_overlay) label = CreateOverlayLabel();

  FocusBoard();
  m_keyboard = CreateKeyboard();

  // Needs both the handlers and the children made above, since it attaches the one to the signals
  // of the other.
  ConnectControls();
  if (CTsFrameMessage* box = Box()) box->m_movable = 0;
  m_overlayExpanded = m_overlayPressed = m_overlayWaitRequested = false;

  // From here on the controller drives these frames.
  SetGameScreenLink(this);
  EnterEditMode();
  ShowBoardDescription(g_gameDocument.seed);
  if (m_newGameDialog != nullptr) m_newGameDialog->ShowStats(1);
  ApplyBoardTile();
  // Loading comes after the link is set and edit mode is entered, because the controller may drive
  // this screen while it restores a game.
  LoadGameState();

  // These three are added last and so lie over the frames created before them.
  m_optionsPage = CreateOptionsPage();
  m_boardStatsPage = CreateBoardStatsPage();
  m_gameMenu = CreateGameMenu();
}

CGameScreen::~CGameScreen() {
  // The state is saved while the controller is still linked to this screen; the link is cut next,
  // so that the controller is not left with a pointer to a destroyed frame.
  SaveGameState();
  SetGameScreenLink(nullptr);
  // The global is cleared only if it still names this screen, so a screen created later keeps its
  // own entry.
  if (g_gameScreen == this) g_gameScreen = nullptr;
  m_plate.m_handle.Release();
}

void CGameScreen::CreateHandlers() {
  // The bound delegate is a by-value parameter that ends with the call, so the handler is given a
  // clone that can outlive it. The slots are addressed by their constants, and the order of the
  // lines below has no effect.
  auto make = [this](auto bound) { return CreateEventHandler(this, nullptr, nullptr, bound.Clone()); };
  m_handlers[kOnNewClassicGame] = make(CTsMethodDelegate::Bind<&CGameScreen::OnNewClassicGame>(this));
  m_handlers[kOnNewGLGame] = make(CTsMethodDelegate::Bind<&CGameScreen::OnNewGLGame>(this));
  m_handlers[kOnOverlayPressed] = make(CTsMethodDelegate::Bind<&CGameScreen::OnOverlayPressed>(this));
  m_handlers[kWaitForGenerator] = make(CTsMethodDelegate::Bind<&CGameScreen::WaitForGenerator>(this));
  m_handlers[kOnNewGameQuestionCancel] =
      make(CTsMethodDelegate::Bind<&CGameScreen::OnNewGameQuestionCancel>(this));
  m_handlers[kOnMessageOk] = make(CTsMethodDelegate::Bind<&CGameScreen::OnMessageOk>(this));
  m_handlers[kOnRevealCellOk] = make(CTsMethodDelegate::Bind<&CGameScreen::OnRevealCellOk>(this));
  m_handlers[kOnRevealCellCancel] = make(CTsMethodDelegate::Bind<&CGameScreen::OnRevealCellCancel>(this));
  m_handlers[kOnNewGameQuestionOk] = make(CTsMethodDelegate::Bind<&CGameScreen::OnNewGameQuestionOk>(this));
  m_handlers[kOnPauseOk] = make(CTsMethodDelegate::Bind<&CGameScreen::OnPauseOk>(this));
  m_handlers[kOnRestartCancel] = make(CTsMethodDelegate::Bind<&CGameScreen::OnRestartCancel>(this));
  m_handlers[kOnCreateBoardCancel] = make(CTsMethodDelegate::Bind<&CGameScreen::OnCreateBoardCancel>(this));
  m_handlers[kOnShowSolutionCancel] = make(CTsMethodDelegate::Bind<&CGameScreen::OnShowSolutionCancel>(this));
  m_handlers[kOnNextStepCancel] = make(CTsMethodDelegate::Bind<&CGameScreen::OnNextStepCancel>(this));
  m_handlers[kOnRestartOk] = make(CTsMethodDelegate::Bind<&CGameScreen::OnRestartOk>(this));
  m_handlers[kOnNextStepOk] = make(CTsMethodDelegate::Bind<&CGameScreen::OnNextStepOk>(this));
  m_handlers[kOnShowSolutionOk] = make(CTsMethodDelegate::Bind<&CGameScreen::OnShowSolutionOk>(this));
  m_handlers[kOnCreateBoardOk] = make(CTsMethodDelegate::Bind<&CGameScreen::OnCreateBoardOk>(this));
  m_handlers[kOnLoadSaveHidden] = make(CTsMethodDelegate::Bind<&CGameScreen::OnLoadSaveHidden>(this));
  m_handlers[kOnLoadSaveShown] = make(CTsMethodDelegate::Bind<&CGameScreen::OnLoadSaveShown>(this));
  m_handlers[kOnHelpButton] = make(CTsMethodDelegate::Bind<&CGameScreen::OnHelpButton>(this));
  m_handlers[kOnOptionsButton] = make(CTsMethodDelegate::Bind<&CGameScreen::OnOptionsButton>(this));
  m_handlers[kOnOptionsClosed] = make(CTsMethodDelegate::Bind<&CGameScreen::OnOptionsClosed>(this));
  m_handlers[kOnBoardStatsClosed] = make(CTsMethodDelegate::Bind<&CGameScreen::OnBoardStatsClosed>(this));
}

void CGameScreen::ConnectControls() {
  if (m_captionBar != nullptr) {
    // The Scratch events belong to the number pad.
    for (const char16_t* sender : {u"GamePlay", u"Scratch"}) {
      // The events are looked up by sender and name, so these strings must match those used where
      // the events are created. An event that is not found is left unconnected.
      if (CTsEvent* e = FindEvent(sender, u"CloseShow")) e->Connect(m_captionBar->m_showShutdownHandler);
      if (CTsEvent* e = FindEvent(sender, u"MinimiseShow")) e->Connect(m_captionBar->m_showMinimiseHandler);
    }
  }
  if (m_helpButton != nullptr) m_helpButton->ClickedSignal()->Connect(m_handlers[kOnHelpButton]);
  if (m_optionsButton != nullptr) m_optionsButton->ClickedSignal()->Connect(m_handlers[kOnOptionsButton]);
  if (CTsFrameMessage* box = Box()) box->m_okSignal->Connect(m_handlers[kOnMessageOk]);
  if (m_newGameDialog != nullptr) {
    m_newGameDialog->m_okButton->ClickedSignal()->Connect(m_handlers[kOnNewClassicGame]);
    m_newGameDialog->m_glButton->ClickedSignal()->Connect(m_handlers[kOnNewGLGame]);
  }
  if (m_loadSaveDialog != nullptr) {
    m_loadSaveDialog->NameEntrySignal()->Connect(m_handlers[kOnLoadSaveShown]);
    m_loadSaveDialog->ClosingSignal()->Connect(m_handlers[kOnLoadSaveHidden]);
  }
  // All the labels share the same two handlers, so it makes no difference which of them the stylus
  // touches: down reports the press, and up goes to the wait for the generator.
  for (CTsFrameLabel* label : m_overlay) {
    if (label != nullptr) label->StylusDownSignal()->Connect(m_handlers[kOnOverlayPressed]);
  }
  for (CTsFrameLabel* label : m_overlay) {
    if (label != nullptr) label->StylusUpSignal()->Connect(m_handlers[kWaitForGenerator]);
  }
}

// May give null, and the callers here test for it before they use the box.
CTsFrameMessage* CGameScreen::Box() const {
  return TsMessageBox(this);
}

CBoardView* CGameScreen::CreateBoardView() {
  auto* view = new CBoardView(ClickThroughProps());
  view->m_host = this;
  AddChild(view);
  return view;
}

CTsFrameLabel* CGameScreen::CreateOverlayLabel() {
  CTsLabelProps props;
  props.m_modal = true;
  props.m_centre = 1;
  props.m_text.Assign(u"");
  props.m_visible = false;
  auto* label = new CTsFrameLabel(props);
  label->m_skin.m_background = 1;
  label->m_skin.m_backgroundColour = kOverlayColour;
  // At 125 of 255 the fill is about half opaque, so the board stays visible beneath the label.
  label->m_skin.m_backgroundAlpha = kOverlayAlpha;
  AddChild(label);
  return label;
}

CPlayScreen* CGameScreen::CreatePlayScreen() {
  auto* play = new CPlayScreen(ClickThroughProps());
  AddChild(play);
  return play;
}

CNumberPad* CGameScreen::CreateNumberPad() {
  CTsFrameProps props;
  props.m_modal = true;
  props.m_visible = false;
  auto* pad = new CNumberPad(props);
  AddChild(pad);
  return pad;
}

CTsFrameKeyboard* CGameScreen::CreateKeyboard() {
  CTsFrameProps props;
  props.m_visible = false;
  auto* keyboard = new CTsFrameKeyboard(props);
  AddChild(keyboard);
  return keyboard;
}

CTsFrameCaptionBar* CGameScreen::CreateCaptionBar() {
  CTsCaptionBarProps props;
  props.m_clickThrough = true;
  props.m_closeShown = 1;
  props.m_minimiseShown = 1;
  auto* bar = new CTsFrameCaptionBar(props);
  AddChild(bar);
  return bar;
}

namespace {

// The dialogs are built once, hidden, and shown on request.
CTsDialogProps DialogProps(bool withMessageBox) {
  CTsDialogProps props;
  props.m_movable = 0;
  props.m_modal = true;
  props.m_hasMessageBox = withMessageBox;
  props.m_visible = false;
  return props;
}

}  // namespace

COptionsPage* CGameScreen::CreateOptionsPage() {
  CTsFrameProps props;
  props.m_modal = true;
  props.m_clickThrough = true;
  props.m_visible = false;
  // The page receives its closing handler here, which is why CreateHandlers has to run before this
  // method.
  auto* page = new COptionsPage(props, m_handlers[kOnOptionsClosed]);
  AddChild(page);
  return page;
}

CBoardStatsButton* CGameScreen::CreateBoardStatsPage() {
  CTsFrameProps props;
  props.m_modal = true;
  props.m_clickThrough = true;
  props.m_visible = false;
  auto* page = new CBoardStatsButton(props, m_handlers[kOnBoardStatsClosed]);
  AddChild(page);
  return page;
}

CNewGameDialog* CGameScreen::CreateNewGameDialog() {
  auto* dialog = new CNewGameDialog(DialogProps(true));
  AddChild(dialog);
  return dialog;
}

CAboutDialog* CGameScreen::CreateAboutDialog() {
  auto* dialog = new CAboutDialog(DialogProps(true));
  AddChild(dialog);
  return dialog;
}

CLoadSaveDialog* CGameScreen::CreateLoadSaveDialog() {
  auto* dialog = new CLoadSaveDialog(DialogProps(true));
  AddChild(dialog);
  return dialog;
}

CGameMenuDialog* CGameScreen::CreateGameMenu() {
  auto* menu = new CGameMenuDialog(DialogProps(false));
  AddChild(menu);
  return menu;
}

TsRect CGameScreen::BoardRect() const {
  // Worked out anew on each call from the style, the metrics and this frame's left and right
  // edges, so a change in any of them takes effect without a cached value to refresh.
  return GameBoardRect(Style(), g_screen.m_metrics, m_bounds.left, m_bounds.right);
}

int32_t CGameScreen::BoardLeft() const {
  return BoardRect().left;
}

int32_t CGameScreen::BoardTop() const {
  return BoardRect().top;
}

int32_t CGameScreen::BoardWidth() const {
  // The leading :: is required: inside the class the plain name finds this member, which takes no
  // argument, and the call would not compile. BoardHeight needs it for the same reason.
  return ::BoardWidth(Style());
}

int32_t CGameScreen::BoardHeight() const {
  return ::BoardHeight(Style());
}

// Places all the child frames and not just the message box. Apart from the caption bar and the
// frames that reach the right or bottom edge, positions follow from the board's rectangle, the
// scale and the stored pad position.
void CGameScreen::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t P = TopBar();
  const int32_t S = Scale();
  const TsRect board = BoardRect();
  const int32_t X = board.left, Y = board.top, W = board.Width(), H = board.Height();

  Place(m_captionBar, TsRect{left, top, right, P});
  LayoutOverlay();

  if (m_numberPad != nullptr) {
    const CNumberPadStyle& pad = m_numberPad->m_style;
    const int32_t M = 16 * S;
    // The pad keeps its stored corner and is sized from its button grid plus 16 scaled pixels each
    // way, so a new layout pass does not move it off its cell.
    Place(m_numberPad, TsRect{m_padX, m_padY, m_padX + CNumberPad::kColumns * pad.m_buttonWidth + M,
                              m_padY + CNumberPad::kRows * pad.m_buttonHeight + M});
  }

  const std::initializer_list<CTsFrame*> onBoard = {m_messageBox,    m_optionsPage,   m_boardStatsPage,
                                                    m_gameMenu,      m_newGameDialog, m_aboutDialog,
                                                    m_loadSaveDialog};
  // The message box, the pages and the dialogs all take exactly the board's rectangle, whatever
  // their content.
  for (CTsFrame* frame : onBoard) Place(frame, board);

  const bool wide = WideScreen();
  if (wide) {
    // On a wide screen the two buttons stand side by side just right of the board; otherwise they
    // fill the top left corner, at 0 to 18 and 18 to 36 in normal resolution.
    Place(m_helpButton, TsRect{X + W, 0, X + W + P, P});
    Place(m_optionsButton, TsRect{X + W + P, 0, X + W + 2 * P, P});
  } else {
    Place(m_helpButton, TsRect{0, 0, P, P});
    Place(m_optionsButton, TsRect{P, 0, 2 * P, P});
  }

  Place(m_boardView, board);

  // On a compact screen the controls start 62 scaled pixels above the board's lower edge, 124 in
  // high resolution, and overlap it. On other screens that are not wide they start right below the
  // board.
  const int32_t D = CompactScreen() ? 62 * S : 0;
  const TsRect controls = wide ? TsRect{X + W, P, right, bottom} : TsRect{0, Y + H - D, right, bottom};
  Place(m_playScreen, controls);
  // The keyboard shares the play screen's rectangle. It is created later and hidden, so it covers
  // the controls once it is shown.
  Place(m_keyboard, controls);

  // Centres the battery on one third of the width and the clock on two thirds. With a width of 240
  // at scale 1 the battery runs from 50 to 110, around 80, and the clock from 136 to 185, around
  // 160.
  const int32_t batteryX = (right - left) / 3 - 30 * S;
  Place(m_battery, TsRect{batteryX, 0, batteryX + 60 * S, 15 * S});
  const int32_t clockW = 49 * S;
  const int32_t clockX = 2 * (right - left) / 3 - clockW / 2;
  if (wide) {
    // The board covers the top bar's left part, clock and battery with it.
    // The clock takes the nearest free place, the strip below the top bar's
    // buttons beside the board; there is no room for the battery as well.
    Place(m_clock, TsRect{X + W, P, X + W + clockW, P + 15 * S});
  } else {
    Place(m_clock, TsRect{clockX, 0, clockX + clockW, 15 * S});
  }
}

// Gives the labels one of two forms: all of them over the whole board once expanded, or each on a
// cell that stands for the chosen symmetry. It must run again whenever m_overlayExpanded changes.
void CGameScreen::LayoutOverlay() {
  const TsRect board = BoardRect();
  if (m_overlayExpanded) {
    for (CTsFrameLabel* label : m_overlay) Place(label, board);
    return;
  }
  struct Cell {
    int column, row;
  };
  // Each table has one cell, as column and row, for every label. Where a symmetry marks fewer than
  // four cells, the entries repeat: kVertical puts two labels on the middle cell of the top row
  // and two on that of the bottom row.
  static constexpr Cell kPoint[kOverlayLabels] = {{4, 4}, {4, 4}, {4, 4}, {4, 4}};
  static constexpr Cell kVertical[kOverlayLabels] = {{4, 0}, {4, 0}, {4, 8}, {4, 8}};
  static constexpr Cell kHorizontal[kOverlayLabels] = {{0, 4}, {0, 4}, {8, 4}, {8, 4}};
  static constexpr Cell kQuad[kOverlayLabels] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
  const uint8_t* symmetry = g_options.symmetry;
  // The flags are tested in order and the first one set wins, so later flags have no effect on the
  // labels. With none set the pointer is null and the loop takes its other branch.
  const Cell* cells = symmetry[0]   ? kPoint
                      : symmetry[1] ? kVertical
                      : symmetry[2] ? kHorizontal
                      : symmetry[3] ? kQuad
                                    : nullptr;
  const CBoardStyle& style = Style();
  for (int i = 0; i < kOverlayLabels; ++i) {
    if (cells != nullptr) {
      Place(m_overlay[i], BoardCellRect(style, board.left, board.top, cells[i].column, cells[i].row));
    } else {
      // No cell is mirrored: the labels stand off the screen.
      const int32_t x = -10 * style.m_cellWidth, y = -10 * style.m_cellHeight;
      // With cells 24 pixels wide, for example, a label runs from -240 to -216. It keeps its size
      // and its visible flag.
      Place(m_overlay[i], TsRect{x, y, x + style.m_cellWidth, y + style.m_cellHeight});
    }
  }
}

void CGameScreen::ApplyBoardTile() {
  // The tile must be copied before the board view is invalidated, so that the redraw shows the
  // newly chosen style.
  if (g_gameResources != nullptr) g_gameResources->CopyBoardTile(g_options.boardStyle);
  if (m_boardView != nullptr) m_boardView->Invalidate();
}

void CGameScreen::OnGenerationFinished(bool dismissStats) {
  for (CTsFrameLabel* label : m_overlay) Show(label, false);
  FocusBoard();
  if (m_boardView != nullptr) m_boardView->Invalidate();
  ShowStatusChild();
  // The dialog is asked for only after ShowStatusChild has shown the page, since a page that did
  // not open has none to give.
  CBoardStatsDialog* stats = m_boardStatsPage != nullptr ? m_boardStatsPage->Dialog() : nullptr;
  if (stats != nullptr) {
    // Its Clicked signal closes the page and starts play.
    if (dismissStats) stats->m_okButton->Release();
  } else {
    // No statistics to close (the page could not be opened): the board is
    // played at once.
    OnBoardStatsClosed(CTsEventArgs());
  }
}

void CGameScreen::ShowGeneratingOverlay() {
  for (CTsFrameLabel* label : m_overlay) Show(label, true);
}

void CGameScreen::ShowStatusChild() {
  Show(m_boardStatsPage, true);
}

void CGameScreen::ShowBoardDescription(const BoardSeed& seed) {
  if (m_newGameDialog == nullptr) return;
  m_newGameDialog->SetSeedDigits(seed.seed);
  m_newGameDialog->ShowStats(seed.level);
}

void CGameScreen::ShowNewGameDialog(int level) {
  if (m_newGameDialog == nullptr) return;
  // The level is filled in before the dialog becomes visible, so it does not appear with the
  // previous one.
  m_newGameDialog->ShowStats(level);
  m_newGameDialog->SetVisible(true);
}

void CGameScreen::ShowGameMenu() {
  Show(m_gameMenu, true);
}

void CGameScreen::OpenLoadSaveDialog(bool loading) {
  if (m_loadSaveDialog == nullptr) return;
  // The dialog is told which document to use and whether to load or save before it is shown; it
  // works on the global document and not on a copy made here.
  m_loadSaveDialog->Open(&g_gameDocument, loading);
  m_loadSaveDialog->SetVisible(true);
}

int32_t CGameScreen::NewGameSeed() {
  // Without a dialog there is no entered number, so the seed of the current document stands in.
  return m_newGameDialog != nullptr ? m_newGameDialog->GetSeed() : g_gameDocument.seed.seed;
}

void CGameScreen::HandleKeys() {
  // Keys already consumed elsewhere are left alone. Up wins if both keys are down, and neither is
  // marked as consumed here, so the base class still gets to see them.
  if (g_compactLayout && !g_keyState.m_consumed) {
    if (g_keyState.m_up) {
      g_toolbarShown = 1;
      ShowTopBar(true);
    } else if (g_keyState.m_down) {
      g_toolbarShown = 0;
      ShowTopBar(false);
    }
  }
  CTsFrame::HandleKeys();
}

void CGameScreen::ShowTopBar(bool on) {
  // The casts give the braced list a single element type, which the loop needs because the frames
  // are of different classes. The play screen is hidden and shown along with the bar.
  for (CTsFrame* frame : {static_cast<CTsFrame*>(m_playScreen), static_cast<CTsFrame*>(m_helpButton),
                          static_cast<CTsFrame*>(m_optionsButton), static_cast<CTsFrame*>(m_captionBar),
                          static_cast<CTsFrame*>(m_clock), static_cast<CTsFrame*>(m_battery)})
    Show(frame, on);
}

void CGameScreen::OnSkipDraw() {
  m_plate.m_handle.Release();
}

void CGameScreen::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  DrawBackground(target, clip, alpha);
  // Spreads a press over two draws. The first finds the labels small, expands them and lays them
  // out; the second finds them expanded and requests the wait. The wait test comes first on
  // purpose: the other way round, both would happen in one draw and the wait could begin before
  // the large overlay had been seen.
  if (m_overlayPressed) {
    if (m_overlayExpanded) m_overlayWaitRequested = true;
    if (!m_overlayExpanded) {
      m_overlayExpanded = true;
      LayoutOverlay();
    }
  }
}

void CGameScreen::DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha) {
  const int32_t P = TopBar();
  // The handle is asked for its image at every draw, and the bar is simply left out when there is
  // none.
  if (CTsImage* plate = m_plate.m_handle.GetImage()) {
    // A clip that does not touch the top bar gives an empty rectangle, and the blit is skipped.
    const TsRect bar = platform::Intersect(clip, TsRect{0, 0, m_bounds.right, P});
    if (!bar.Empty()) plate->Blit(bar, alpha, 0, 0, m_bounds.right, P, 0, 0, target);
  }
  if (g_screen.m_metrics.GetLayoutKind() == 4 && target != nullptr) {
    const TsRect board = BoardRect();
    // The grey margins on both sides of the board end where the play screen starts, or at the
    // bottom of this frame if there is no play screen.
    const int32_t playTop = m_playScreen != nullptr ? m_playScreen->GetBounds().top : m_bounds.bottom;
    target->FillRect(clip, 255, 0, P, board.left, playTop, kMarginGrey);
    target->FillRect(clip, 255, board.right, P, m_bounds.right, playTop, kMarginGrey);
  }
}

// Opens no pad by itself: it computes the rectangle from the cell's centre and the board, stores
// the corner for later layout passes and records the cell as the pad's target.
void CGameScreen::PlaceNumberPad(int column, int row) {
  if (m_numberPad == nullptr || m_boardView == nullptr) return;
  platform::Point centre;
  m_boardView->GetCellCentre(column, row, &centre);
  const TsRect r = NumberPadBounds(BoardRect(), centre.x, centre.y, m_numberPad->m_style, HiRes());
  m_padX = r.left;
  m_padY = r.top;
  m_numberPad->m_targetColumn = column;
  m_numberPad->m_targetRow = row;
  Place(m_numberPad, r);
}

void CGameScreen::FocusBoard() {
  // Called at construction and again after a generation, so that the focus returns to the board
  // once the overlay is hidden.
  if (m_boardView != nullptr) m_boardView->SetFocus();
}
