/*
 * Builds the tabbed dialog that edits g_options, and the page that hosts it. The constructor makes
 * every control, then hangs each on its tab page and connects the signals. The check boxes and the
 * board-style chooser hold pointers straight into g_options and the colour handlers write there at
 * once, so only the eXtreme wheels keep values of their own, loaded on showing and copied back by
 * OnOk. COptionsPage makes the dialog when its content is asked for and forgets it when that
 * content is removed.
 */
#include "game/dialogs/options_dialog.h"

#include <algorithm>
#include <memory>

#include "game/controller/game_controller.h"
#include "game/resources/game_resources.h"
#include "model/options.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/res/skin_manager.h"
#include "tessel/ui/widgets/check_box.h"
#include "tessel/ui/widgets/colour_picker.h"
#include "tessel/ui/widgets/image_viewer.h"
#include "tessel/ui/widgets/label.h"
#include "tessel/ui/widgets/spin_digits.h"
#include "tessel/ui/widgets/tabs.h"

namespace {

// The picture every text button of the game is cut from.
constexpr int kTextButtonSlot = 8;

// The method is a template argument, so each use names its member function at compile time. The
// bound delegate is a temporary that ends with the statement, hence the clone handed to the event
// handler.
template <auto Method>
CTsEventHandler* Handler(COptionsDialog* dialog) {
  return CreateEventHandler(dialog, u"", u"", CTsMethodDelegate::Bind<Method>(dialog).Clone());
}

// Null when there is no image set or the slot is missing; the result goes to CreateTextButton as
// it is.
const CTsImageHandle* TextButtonPicture() {
  if (g_imageSet == nullptr) return nullptr;
  const CTsImageSlot* slot = g_imageSet->Slot(kTextButtonSlot);
  return slot != nullptr ? slot->GetHandle() : nullptr;
}

// Factor for the pixel distances of this dialog: a 19-pixel row step becomes 38 on a
// high-resolution screen.
int32_t Scale() {
  return g_screen.m_metrics.m_hiRes ? 2 : 1;
}

void Place(CTsFrame* frame, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (frame != nullptr) frame->SetBounds(left, top, right, bottom);
}

// Keeps a caption and the option byte it edits in one table row, so that reordering the rows
// cannot part them.
struct BoxText {
  const char16_t* text;
  uint8_t* byte;
};

// Indexed like g_options.extremeMin and extremeMax: a new order here would put the names beside
// the wrong counts.
const char16_t* const kExtremeRowNames[COptionsDialog::kExtremeRows] = {
    u"Triples", u"Quads+", u"XWings", u"XYWings", u"Swordfish", u"Jellyfish", u"Colours"};

}  // namespace

COptionsDialog::COptionsDialog(const CTsDialogProps& props) : CTsFrameDialog(props) {
  GameOptions& o = g_options;

  // 1. The handlers and the OK button.
  m_okHandler = Handler<&COptionsDialog::OnOk>(this);
  m_digitColourHandler = Handler<&COptionsDialog::OnDigitColourPicked>(this);
  m_pencilColourHandler = Handler<&COptionsDialog::OnPencilColourPicked>(this);
  m_okButton = CreateTextButton(nullptr, u"OK", TextButtonPicture(), this);

  // 2. The tabs and the pages; the tabs show them in another order than the
  // pages are made.
  m_tabs = AddTabs();
  m_pages[kGamePage] = AddTabPage(u"Game");
  m_pages[kSymPage] = AddTabPage(u"Sym");
  m_pages[kPencilPage] = AddTabPage(u"Pencil");
  m_pages[kBoardPage] = AddTabPage(u"Board");
  m_pages[kShapesPage] = AddTabPage(u"Shapes");
  m_pages[kExtremePage] = AddTabPage(u"Extreme");
  for (Page page : {kGamePage, kSymPage, kBoardPage, kPencilPage, kShapesPage})
    m_tabs->AddPage(m_pages[page]);
  // In Greater/Less mode the page is still made and filled, but no tab takes it. The flag records
  // this for the destructor, which then has to delete the page.
  if (!o.glMode) {
    m_tabs->AddPage(m_pages[kExtremePage]);
    m_extremePageAdded = true;
  }

  // 3. The check boxes, the Game page's in the order of its rows.
  const BoxText game[kGameBoxes] = {
      {u"Show splashscreen", &o.showSplash},
      {u"Play sound effects", &o.soundOn},
      {u"Highlight obvious mistakes", &o.highlightMistakes},
      {u"Highlight incorrect answer", &o.highlightIncorrect},
      {u"Ensure pure logic solutions", &o.ensurePureLogic},
      {u"Show numbers over highlights", &o.numbersOverHighlights},
      {u"Default save name to board seed", &o.saveNameIsSeed},
      {u"Show stats after generation", &o.showStatsAfterGeneration},
      {u"Screenshot on help", &o.screenshotOnHelp},
  };
  // Each box gets the address of its byte in g_options, so a tick changes the option without
  // waiting for OK. The index is also the row the layout gives the box.
  for (int k = 0; k < kGameBoxes; ++k) m_gameBoxes[k] = AddCheckbox(game[k].text, game[k].byte);
  const BoxText pencil[kPencilBoxes] = {
      {u"Enable auto-pencil", &o.autoPencil},
      {u"Enable auto-pencil remove", &o.autoPencilRemove},
      {u"Enable sticky-pencil", &o.stickyPencil},
      {u"Enable auto-complete", &o.autoComplete},
      {u"Pencil hint solves candidates", &o.pencilHintSolves},
  };
  for (int k = 0; k < kPencilBoxes; ++k) m_pencilBoxes[k] = AddCheckbox(pencil[k].text, pencil[k].byte);
  m_tintRegionsBox = AddCheckbox(u"Tint Regions", &o.tintRegions);
  const char16_t* const symmetry[kSymmetryBoxes] = {u"Point Symmetrical", u"Vertically Symmetrical",
                                                    u"Horizontally Symmetrical", u"Quad Symmetrical"};
  m_symmetryGroup.m_exclusive = 1;
  for (int k = 0; k < kSymmetryBoxes; ++k) {
    m_symmetryBoxes[k] = AddCheckbox(symmetry[k], &o.symmetry[k]);
    // The group works on the inner tick and not on the box around it, so m_tick must exist as soon
    // as AddCheckbox returns.
    m_symmetryGroup.Add(m_symmetryBoxes[k]->m_tick);
  }
  const char16_t* const hintKinds[kHintKindBoxes] = {
      u"Show Projection hints",  u"Show NRule Pair hints", u"Show NRule Triple hints",
      u"Show NRule Quad+ hints", u"Show XWing hints",      u"Show XYWing hints",
      u"Show Swordfish hints",   u"Show Jellyfish hints",  u"Show Colour hints"};
  // The caption's index is the index into showHintKinds, so both orders must change together.
  for (int k = 0; k < kHintKindBoxes; ++k)
    m_hintKindBoxes[k] = AddCheckbox(hintKinds[k], &o.showHintKinds[k]);

  // 4. The eXtreme rows; each minimum stays at or below its maximum.
  m_minLabel = AddLabel(u"Min");
  m_maxLabel = AddLabel(u"Max");
  for (int k = 0; k < kExtremeRows; ++k) {
    m_minWheels[k] = AddDigitWheel();
    m_minWheels[k]->SetValue(o.extremeMin[k], false);
    m_extremeLabels[k] = AddLabel(kExtremeRowNames[k]);
  }
  for (int k = 0; k < kExtremeRows; ++k) {
    m_maxWheels[k] = AddDigitWheel();
    m_maxWheels[k]->SetValue(o.extremeMax[k], false);
    // Each link points at the other wheel's live m_value, so the limit moves as that wheel is
    // turned: with the maximum at 4 the minimum stops at 4, and with the minimum at 2 the maximum
    // stops at 2. Both wheels have their stored values before they are linked.
    m_minWheels[k]->SetUpperLink(&m_maxWheels[k]->m_value);
    m_maxWheels[k]->SetLowerLink(&m_minWheels[k]->m_value);
  }

  // 5. The previews, the pickers and the board-style chooser.
  m_digitPreview = AddDigitColourPreview();
  m_pencilPreview = AddPencilColourPreview();
  m_digitPicker = AddColourPicker();
  m_pencilPicker = AddColourPicker();
  m_boardStyleChooser = AddBoardStyleChooser(&o.boardStyle);

  // 6. Every control onto its page.
  for (CTsFrameCheckbox* box : m_gameBoxes) m_pages[kGamePage]->AddChild(box);
  for (CTsFrameCheckbox* box : m_symmetryBoxes) m_pages[kSymPage]->AddChild(box);
  m_pages[kBoardPage]->AddChild(m_tintRegionsBox);
  m_pages[kBoardPage]->AddChild(m_boardStyleChooser);
  CTsFrameTab* pencilPage = m_pages[kPencilPage];
  for (CTsFrameCheckbox* box : m_pencilBoxes) pencilPage->AddChild(box);
  // The casts give the braced list one element type; label and picker pointers side by side would
  // not compile in this loop.
  for (CTsFrame* control : {static_cast<CTsFrame*>(m_pencilPreview), static_cast<CTsFrame*>(m_digitPreview),
                            static_cast<CTsFrame*>(m_pencilPicker), static_cast<CTsFrame*>(m_digitPicker)})
    pencilPage->AddChild(control);
  for (CTsFrameCheckbox* box : m_hintKindBoxes) m_pages[kShapesPage]->AddChild(box);
  CTsFrameTab* extremePage = m_pages[kExtremePage];
  // Done in Greater/Less mode too, because the layout, OnVisibleChanging and OnOk use these wheels
  // without asking for the mode.
  for (int k = 0; k < kExtremeRows; ++k) {
    extremePage->AddChild(m_minWheels[k]);
    extremePage->AddChild(m_maxWheels[k]);
    extremePage->AddChild(m_extremeLabels[k]);
  }
  extremePage->AddChild(m_minLabel);
  extremePage->AddChild(m_maxLabel);

  // 7. The signals.
  m_okButton->ClickedSignal()->Connect(m_okHandler);
  m_digitPicker->ColourPickedSignal()->Connect(m_digitColourHandler);
  m_pencilPicker->ColourPickedSignal()->Connect(m_pencilColourHandler);
}

// Goes by the flag and not by g_options.glMode: the mode can change after the constructor has read
// it, and the page would then be deleted although the tabs hold it, or not at all.
COptionsDialog::~COptionsDialog() {
  if (!m_extremePageAdded) delete m_pages[kExtremePage];
}

// Returns a box that has no parent yet; the constructor adds it to a page. The byte is kept as a
// pointer, so it must outlive the box.
CTsFrameCheckbox* COptionsDialog::AddCheckbox(const char16_t* text, uint8_t* byte) {
  auto props = std::make_unique<CTsCheckboxProps>();
  props->m_caption.Assign(text);
  props->m_value = byte;
  auto* box = new CTsFrameCheckbox(*props);
  if (g_skinManager != nullptr && box->m_label != nullptr)
    box->m_label->m_skin.m_painter.SetFont(g_skinManager->m_images[CTsSkinManager::kRegularFont]);
  return box;
}

CTsFrameColourPicker* COptionsDialog::AddColourPicker() {
  CTsFrameProps props;
  return new CTsFrameColourPicker(props);
}

// Makes a viewer with cells of 78 by 78 pixels, doubled on high resolution, that moves by page
// buttons alone. The link hands it the option itself, so style must stay valid as long as the
// viewer.
CTsFrameImageViewer* COptionsDialog::AddBoardStyleChooser(int32_t* style) {
  const int32_t s = Scale();
  auto props = std::make_unique<CTsImageViewerProps>();
  props->m_pageButtons = 1;
  props->m_pannable = 0;
  props->m_zoomSlider = 0;
  props->m_cellWidth = 78 * s;
  props->m_cellHeight = 78 * s;
  props->m_pageLink = style;
  // A stored style outside the strip shows the tile the board gets for it.
  int32_t page = *style;
  // With 8 tiles a stored style of 12 or -1 opens on page 7. Only the page shown is corrected
  // here; *style keeps its value.
  if (g_gameResources != nullptr) {
    props->m_image.Assign(g_gameResources->m_boardBackgrounds);
    const int32_t pages = g_gameResources->BoardTileCount();
    if (pages > 0 && (page < 0 || page >= pages)) page = pages - 1;
  }
  // Catches a negative style when there are no resources or no tiles to limit it by.
  props->m_page = std::max(page, 0);
  auto* viewer = new CTsFrameImageViewer(*props);
  viewer->m_border = 1;
  viewer->m_borderColour = 0;
  viewer->m_borderAlpha = 125;
  viewer->m_background = 1;
  viewer->m_backgroundColour = 0x323232;
  viewer->m_backgroundAlpha = 25;
  viewer->m_imageAlpha = 255;
  return viewer;
}

namespace {

// Background and border are off, so that nothing but the digit shows its colour. A null font
// leaves the label's own font in place. The options hold the colour as a signed number; the cast
// keeps its bits.
CTsFrameLabel* ColourPreview(const CTsImageHandle* font, int32_t colour) {
  auto props = std::make_unique<CTsLabelProps>();
  props->m_text.Assign(u"0");
  props->m_centre = 1;
  auto* label = new CTsFrameLabel(*props);
  label->m_skin.m_background = 0;
  label->m_skin.m_border = 0;
  if (font != nullptr) label->m_skin.m_painter.SetFont(*font);
  label->m_skin.m_painter.SetColour(static_cast<uint32_t>(colour));
  return label;
}

}  // namespace

CTsFrameLabel* COptionsDialog::AddDigitColourPreview() {
  return ColourPreview(g_gameResources != nullptr ? &g_gameResources->m_bigDigitFont : nullptr,
                       g_options.digitColour);
}

CTsFrameLabel* COptionsDialog::AddPencilColourPreview() {
  return ColourPreview(g_gameResources != nullptr ? &g_gameResources->m_pencilFont : nullptr,
                       g_options.pencilColour);
}

CTsFrameLabel* COptionsDialog::AddLabel(const char16_t* text) {
  auto props = std::make_unique<CTsLabelProps>();
  props->m_text.Assign(text);
  return new CTsFrameLabel(*props);
}

// Minimum and maximum wheels both come from here and so share one range. The caller sets the value
// and adds the wheel to a page.
CTsFrameSpin* COptionsDialog::AddDigitWheel() {
  CTsSpinProps props;
  props.m_minimum = 0;
  props.m_maximum = GameOptions::kExtremeCountLimit;
  props.m_rollStep = 0.2f;
  return new CTsFrameSpin(props);
}

CTsFrameTab* COptionsDialog::AddTabPage(const char16_t* caption) {
  auto props = std::make_unique<CTsTabProps>();
  props->m_caption.Assign(caption);
  return new CTsFrameTab(*props);
}

// Adds its result to the dialog itself, whereas the pages and their controls are returned without
// a parent.
CTsFrameTabs* COptionsDialog::AddTabs() {
  CTsFrameProps props;
  auto* tabs = new CTsFrameTabs(props);
  tabs->m_tabBarHeight = 17 * Scale();
  AddChild(tabs);
  return tabs;
}

int COptionsDialog::OnOk(const CTsEventArgs&) {
  // Hiding leaves the wheels alone, since OnVisibleChanging loads them only on showing; the loop
  // below still reads what the player set.
  SetVisible(false);
  for (int k = 0; k < kExtremeRows; ++k) {
    const int32_t maximum = m_maxWheels[k]->m_value;
    // Keeps the stored pair in order whatever the wheels hold: minimum 5 with maximum 3 is stored
    // as 3 and 3. The wheels stop at kExtremeCountLimit, so the narrowing to 16 bits loses
    // nothing.
    g_options.extremeMin[k] = static_cast<int16_t>(std::min(m_minWheels[k]->m_value, maximum));
    g_options.extremeMax[k] = static_cast<int16_t>(maximum);
  }
  // The check box has already changed the option byte; this call makes the sound follow it.
  SyncSoundAndDescription();
  return 0;
}

// Takes the colour from the picker, not from the event. The preview's painter has its own copy of
// the colour, so it is set as well and the label redrawn.
int COptionsDialog::OnDigitColourPicked(const CTsEventArgs&) {
  g_options.digitColour = static_cast<int32_t>(m_digitPicker->m_pickedColour);
  m_digitPreview->m_skin.m_painter.SetColour(m_digitPicker->m_pickedColour);
  m_digitPreview->Invalidate();
  return 0;
}

int COptionsDialog::OnPencilColourPicked(const CTsEventArgs&) {
  g_options.pencilColour = static_cast<int32_t>(m_pencilPicker->m_pickedColour);
  m_pencilPreview->m_skin.m_painter.SetColour(m_pencilPicker->m_pickedColour);
  m_pencilPreview->Invalidate();
  return 0;
}

bool COptionsDialog::OnVisibleChanging(bool on) {
  // IsVisible still gives the old state here. Without this test a second showing would save the
  // focus again, losing the control to return to, and would reset wheels the player has turned.
  if (on == IsVisible()) return true;
  if (on) {
    for (int k = 0; k < kExtremeRows; ++k) {
      m_minWheels[k]->SetValue(g_options.extremeMin[k], false);
      m_maxWheels[k]->SetValue(g_options.extremeMax[k], false);
    }
    SaveFocusAndFocus(m_tabs->FirstTab());
  } else {
    RestoreFocus();
  }
  return true;
}

// Places the controls of all pages in one pass and in the dialog's coordinates. Controls of
// different pages may share a row, since one page shows at a time.
void COptionsDialog::LayoutMessageBox(int32_t l, int32_t t, int32_t r, int32_t b) {
  CTsFrameDialog::LayoutMessageBox(l, t, r, b);
  const int32_t s = Scale();
  int32_t w = 70 * s, h = 25 * s;
  // The skin's button size is used as it stands, without the factor; only the fallback of 70 by 25
  // is scaled here.
  if (g_skinManager != nullptr) {
    w = g_skinManager->m_buttonText.m_buttonWidth;
    h = g_skinManager->m_buttonText.m_buttonHeight;
  }
  const int32_t okLeft = l + (r - l - w) / 2;
  Place(m_okButton, okLeft, b - 5 * s - h, okLeft + w, b - 5 * s);
  // Ends 5 * s above the OK button, whose top is at b - 5 * s - h.
  Place(m_tabs, l + 5 * s, t + 5 * s, r - 5 * s, b - h - 10 * s);

  const int32_t x0 = l + 10 * s, x1 = r - 10 * s, y0 = t + 10 * s;
  // Rows are 17 high with a gap of 2. At factor 1 and t = 0, row 2 runs from 10 + 38 = 48 to 65.
  auto top = [&](int row) { return y0 + 19 * s * row; };
  auto bottom = [&](int row) { return top(row) + 17 * s; };
  auto row = [&](CTsFrame* frame, int k) { Place(frame, x0, top(k), x1, bottom(k)); };

  for (int k = 0; k < kGameBoxes; ++k) row(m_gameBoxes[k], k);
  for (int k = 0; k < kSymmetryBoxes; ++k) row(m_symmetryBoxes[k], k);
  for (int k = 0; k < kHintKindBoxes; ++k) row(m_hintKindBoxes[k], k);
  row(m_tintRegionsBox, 0);
  // Starts in row 1, below the tint box, and reaches 78 * s past that row's end: 95 * s in all,
  // enough for a whole tile.
  Place(m_boardStyleChooser, x0, top(1), x1, bottom(1) + 78 * s);
  for (int k = 0; k < kPencilBoxes; ++k) row(m_pencilBoxes[k], k);
  // The five pencil boxes fill rows 0 to 4, so the colours start at row 5. Each preview and its
  // picker span two rows, 36 * s high.
  Place(m_digitPreview, x0, top(5), x0 + 30 * s, bottom(6));
  Place(m_digitPicker, x0 + 40 * s, top(5), x1, bottom(6));
  Place(m_pencilPreview, x0, top(7), x0 + 30 * s, bottom(8));
  Place(m_pencilPicker, x0 + 40 * s, top(7), x1, bottom(8));

  // The eXtreme page has its own grid of 21 * s, for wheels 20 * s high.
  const int32_t p = 21 * s;
  const int32_t labelTop = y0 + static_cast<int32_t>(0.2 * p);
  Place(m_minLabel, x0 + 5 * s, labelTop, x0 + 45 * s, labelTop + 10 * s);
  Place(m_maxLabel, x1 - 45 * s, labelTop, x1 - 5 * s, labelTop + 10 * s);
  for (int k = 0; k < kExtremeRows; ++k) {
    // Each row is computed from its index and then cut to whole pixels, so rounding does not add
    // up: at factor 1 the offsets are 16, 37 and 58. The Min and Max labels end at 14, just above
    // the first.
    const int32_t y = y0 + static_cast<int32_t>((0.8 + k) * p);
    Place(m_minWheels[k], x0 + 5 * s, y, x0 + 45 * s, y + 20 * s);
    Place(m_maxWheels[k], x1 - 45 * s, y, x1 - 5 * s, y + 20 * s);
    Place(m_extremeLabels[k], x0 + 50 * s, y + 3 * s, x1 - 50 * s, y + 20 * s);
  }
}

COptionsPage::COptionsPage(const CTsFrameProps& props, CTsEventHandler* closedHandler)
    : CTsFramePage(props), m_closedHandler(closedHandler) {}

CTsFrame* COptionsPage::CreateContent() {
  CTsDialogProps props;
  props.m_movable = 0;
  props.m_modal = true;
  // Built hidden, so that showing it later counts as a change; otherwise OnVisibleChanging would
  // return early and neither load the wheels nor move the focus.
  props.m_visible = false;
  m_dialog = new COptionsDialog(props);
  if (m_closedHandler != nullptr) m_dialog->m_okButton->ClickedSignal()->Connect(m_closedHandler);
  return m_dialog;
}

// Needs the dialog still alive, as it reaches through it to the OK button. The handler belongs to
// the game screen, so it is taken off the signal and not deleted; clearing the pointer makes
// Dialog() return null.
void COptionsPage::OnContentRemoved() {
  if (m_dialog != nullptr && m_closedHandler != nullptr)
    DisconnectHandler(m_dialog->m_okButton->ClickedSignal(), m_closedHandler);
  m_dialog = nullptr;
}
