/*
 * Runs the bars of ten toggle buttons, a blank and nine digits or colours, with which the player
 * picks a pen digit, pencil marks or a mark colour. CDigitBar makes the buttons, lays them out and
 * connects their signals to OnButtonDown and OnButtonUp, which the pen, pencil and colour bars
 * replace to release rival buttons and pass the choice on. The choice is read from the buttons'
 * down states; there is no second record of it. Typed keys come in through HandleKeys and end as
 * clicks on the same buttons, and the bar that takes a key marks it consumed.
 */
#include "game/play/digit_bar.h"

#include "game/board/board_view.h"
#include "game/board/colour_swatch.h"
#include "game/board/mark_colours.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/controller/game_screen_link.h"
#include "game/play/play_screen.h"
#include "game/resources/game_resources.h"
#include "model/game_flags.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/widgets/canvas.h"

namespace {

// A button's index is its digit, with the blank at 0; the masks, keys and colours below all rely
// on that.
constexpr const char16_t* kDigitCaptions[CDigitBar::kButtons] = {u" ", u"1", u"2", u"3", u"4",
                                                                 u"5", u"6", u"7", u"8", u"9"};

// Outside this mode the pencil and colour bars let their buttons up again on a press; the pen bar
// does not ask.
bool PlayMode() {
  return g_gameMode == 3;
}

bool CanvasShown() {
  CTsFrameCanvas* canvas = BoardCanvas();
  return canvas != nullptr && canvas->IsVisible();
}

void SetBrush(uint32_t colour) {
  if (CTsFrameCanvas* canvas = BoardCanvas()) canvas->SetBrushColour(colour);
}

// Writes the state directly instead of calling SetDown or SetUp, so no toggled signal goes out
// from here. The toggle handlers use it on sibling buttons, which would otherwise start the
// handlers again.
void SetDownQuietly(CTsFrameButton* button, bool down) {
  if (button == nullptr || button->IsDown() == down) return;
  button->m_down = down ? 1 : 0;
  button->Invalidate();
}

}  // namespace

CTsFrameCanvas* BoardCanvas() {
  CBoardView* board = GameScreenLink().BoardView();
  return board != nullptr ? board->Canvas() : nullptr;
}

CDigitBar::CDigitBar(const CDigitBarProps& props)
    : CTsFrame(props),
      m_stripCell(props.m_stripCell),
      m_columns(props.m_columns),
      m_rows(props.m_rows),
      m_gapX(props.m_gapX),
      m_gapY(props.m_gapY) {
  m_downHandler = CreateEventHandler(this, nullptr, nullptr,
                                     CTsMethodDelegate::Bind<&CDigitBar::OnButtonDown>(this).Clone());
  m_upHandler = CreateEventHandler(this, nullptr, nullptr,
                                   CTsMethodDelegate::Bind<&CDigitBar::OnButtonUp>(this).Clone());
  if (g_gameResources != nullptr) m_style = g_gameResources->m_digitBarStyle;
}

// Kept out of the constructor, where a call to CreateButtons could not reach the colour bar's
// version.
void CDigitBar::Create() {
  CreateButtons();
}

void CDigitBar::CreateButtons() {
  CTsImageButtonProps props;
  props.m_toggle = 1;
  props.m_normalCell = m_stripCell;
  props.m_cellHeight = m_style.m_buttonHeight;
  props.m_cellWidth = m_style.m_buttonWidth;
  props.m_image.Assign(m_style.m_strip);
  // One props object serves all ten buttons; CreateButton changes only its caption.
  for (int i = 0; i < kButtons; ++i) CreateButton(props, i, kDigitCaptions[i]);
}

namespace {

// What every bar button shares: its strip cell, caption, font and alphas.
void SetUpBarButton(CTsFrameImageButton* button, int index, const char16_t* caption) {
  // The blank uses the same cell up and down, and the space passed as its caption is replaced by
  // an empty text.
  if (index == 0) {
    button->m_normalCell = CDigitBar::kBlankCell;
    button->m_pressedCell = CDigitBar::kBlankCell;
    button->m_caption.Assign(u"");
  } else {
    button->m_caption.Assign(caption);
  }
  button->m_skin.m_faceAlphaUp = CDigitBar::kAlphaUp;
  button->m_skin.m_faceAlphaDown = CDigitBar::kAlphaDown;
  // The cast gives null for a missing image set as well as for one of another kind, and the button
  // then keeps the font it has.
  auto* set = dynamic_cast<CGameImageSet*>(g_imageSet);
  CTsImageSlot* font = set != nullptr ? set->GameSlot(kDigitBarFontSlot) : nullptr;
  if (font != nullptr && font->GetHandle() != nullptr) button->m_skin.m_painter.SetFont(*font->GetHandle());
}

}  // namespace

CTsFrameButton* CDigitBar::CreateButton(CTsImageButtonProps& props, int index, const char16_t* caption) {
  props.m_caption.Assign(caption);
  auto* button = new CTsFrameImageButton(props);
  SetUpBarButton(button, index, caption);
  // Stored before the signals are connected, so that IndexOf can find the sender in any handler.
  m_buttons[index] = button;
  AddChild(button);
  button->ToggledDownSignal()->Connect(m_downHandler);
  button->ToggledUpSignal()->Connect(m_upHandler);
  return button;
}

void CDigitBar::HandleKeys() {
  CTsFrame::HandleKeys();
}

// The bar's style and each image button hold the strip, so both have to let go of it.
void CDigitBar::OnSkipDraw() {
  m_style.m_strip.Release();
  for (CTsFrameButton* button : m_buttons) {
    if (auto* image = dynamic_cast<CTsFrameImageButton*>(button)) image->m_image.Release();
  }
}

// Fills the grid row by row: with 5 columns, button 7 sits in row 1, column 2. The gap is part of
// each button's bounds, so neighbours touch. A grid with more than ten places ends at the last
// button.
void CDigitBar::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  const int32_t w = m_style.m_buttonWidth + m_gapX;
  const int32_t h = m_style.m_buttonHeight + m_gapY;
  for (int r = 0; r < m_rows; ++r) {
    for (int c = 0; c < m_columns; ++c) {
      const int i = r * m_columns + c;
      if (i >= kButtons) return;
      if (m_buttons[i] == nullptr) continue;
      m_buttons[i]->SetBounds(left + c * w, top + r * h, left + (c + 1) * w, top + (r + 1) * h);
    }
  }
}

bool CDigitBar::AnySelected() const {
  return SelectedMask() != 0;
}

bool CDigitBar::IsBlankDown() const {
  return IsDown(0);
}

bool CDigitBar::IsDown(int index) const {
  const CTsFrameButton* button = Button(index);
  return button != nullptr && button->IsDown();
}

// The lowest digit that is down, or 0 for none. The blank is not counted, so 0 does not tell
// whether it is down.
int CDigitBar::SelectedDigit() const {
  for (int d = 1; d < kButtons; ++d)
    if (IsDown(d)) return d;
  return 0;
}

// Digit d is bit d - 1: digits 1 and 3 give 1 + 4 = 5, and 9 alone gives 256. The blank has no
// bit.
uint16_t CDigitBar::SelectedMask() const {
  uint16_t mask = 0;
  for (int d = 1; d < kButtons; ++d)
    if (IsDown(d)) mask = static_cast<uint16_t>(mask | (1u << (d - 1)));
  return mask;
}

// Gives -1 for a sender that is not on this bar. The null test keeps a null sender from matching
// an empty place.
int CDigitBar::IndexOf(const CTsObject* button) const {
  for (int i = 0; i < kButtons; ++i)
    if (m_buttons[i] != nullptr && m_buttons[i] == button) return i;
  return -1;
}

int CDigitBar::OnButtonDown(const CTsEventArgs&) {
  CommonEnding();
  return 0;
}

int CDigitBar::OnButtonUp(const CTsEventArgs&) {
  CommonEnding();
  return 0;
}

// Goes from 4 to 5, and from 9 or anything outside 1 to 9 to 1. The new button goes down quietly,
// so OnButtonDown does not run for it.
void CDigitBar::SelectNext(int digit) {
  ReleaseAll();
  const int next = digit >= 1 && digit < 9 ? digit + 1 : 1;
  SetDownQuietly(m_buttons[next], true);
  Invalidate();
}

void CDigitBar::ReleaseAll() {
  for (CTsFrameButton* button : m_buttons)
    if (button != nullptr) button->SetUp();
}

// The last step of the press and release handlers: choosing on a bar ends the move-trail and
// reveal-cell toggles, quietly. The toolbar is refreshed after that, and also when the parent is
// not a play screen.
void CDigitBar::CommonEnding() {
  if (CPlayScreen* screen = PlayScreen()) {
    SetDownQuietly(screen->m_moveTrailToggle, false);
    SetDownQuietly(screen->m_revealCellToggle, false);
  }
  RefreshToolbar();
}

CPlayScreen* CDigitBar::PlayScreen() const {
  return dynamic_cast<CPlayScreen*>(GetParent());
}

// With -1, as IndexOf gives for an unknown sender, every button comes up.
void CDigitBar::ClearOthers(int keep) {
  for (int i = 0; i < kButtons; ++i)
    if (i != keep) SetDownQuietly(m_buttons[i], false);
}

void CDigitBar::ClickButton(int index) {
  if (CTsFrameButton* button = Button(index)) button->Click();
}

namespace {

// The character key "0" to "9" just typed, or -1.
int TypedDigit() {
  const CTsKeyState& k = g_keyState;
  if (!k.m_characterTyped || k.m_typedCharacter < u'0' || k.m_typedCharacter > u'9') return -1;
  return k.m_typedCharacter - u'0';
}

// The keys of the pen and colour bars: "0" to "9" press that button, or the
// pencil bar's of the same index when it is down already.
void ShownBarKeys(CDigitBar& bar, CDigitBar* pencil) {
  const CTsKeyState& k = g_keyState;
  // Keys with Control are left alone, because the pencil bar takes them.
  if (!bar.IsVisible() || k.m_consumed || k.m_control) return;
  const int index = TypedDigit();
  if (index < 0) return;
  // Marked before the click, and even if the button is missing, so that no other bar acts on the
  // same key. In play, typing 5 twice presses pen 5 and then pencil 5.
  g_keyState.m_consumed = true;
  CTsFrameButton* button = bar.Button(index);
  if (button != nullptr && button->IsDown()) {
    if (pencil != nullptr && pencil->Button(index) != nullptr) pencil->Button(index)->Click();
  } else if (button != nullptr) {
    button->Click();
  }
}

}  // namespace

void CPenBar::HandleKeys() {
  CDigitBar::HandleKeys();
  ShownBarKeys(*this, m_pencilBar);
}

int CPenBar::OnButtonDown(const CTsEventArgs& args) {
  // Pen and pencil exclude each other. The change is reported only after all releases, so the
  // receiver finds one pen digit down.
  if (m_pencilBar != nullptr) m_pencilBar->ReleaseAll();
  ClearOthers(IndexOf(args.m_sender));
  OnDigitBarChanged(false);
  CommonEnding();
  return 0;
}

int CPenBar::OnButtonUp(const CTsEventArgs&) {
  OnDigitBarChanged(false);
  CommonEnding();
  return 0;
}

void CPencilBar::Create() {
  CDigitBar::Create();
  // Hidden but not removed, so the digits keep their indices.
  if (m_buttons[0] != nullptr) m_buttons[0]->SetVisible(false);
}

void CPencilBar::HandleKeys() {
  CDigitBar::HandleKeys();
  const CTsKeyState& k = g_keyState;
  if (k.m_consumed) return;
  int index = -1;
  if (k.m_function) {
    // These are the key codes of F1 to F9: F3 is 114, and 114 - 111 = 3. Control with a digit is
    // the other way in. Unlike the pen and colour bars, this one does not test whether it is
    // visible.
    if (k.m_typedCharacter >= 112 && k.m_typedCharacter <= 120) index = k.m_typedCharacter - 111;
  } else if (k.m_control) {
    index = TypedDigit();
  }
  if (index < 0) return;
  g_keyState.m_consumed = true;
  ClickButton(index);
}

int CPencilBar::OnButtonDown(const CTsEventArgs& args) {
  if (PlayMode()) {
    if (m_penBar != nullptr) m_penBar->ReleaseAll();
    // Over the canvas the colour stays down, since it is the brush being drawn with.
    if (m_colourBar != nullptr && !CanvasShown()) m_colourBar->ReleaseAll();
    const int pressed = IndexOf(args.m_sender);
    // Pencil digits normally add up. This flag works once: the next press drops the earlier digits
    // and begins a new set.
    if (m_restartSelection) {
      m_restartSelection = 0;
      ClearOthers(pressed);
    }
    // The blank and the digits exclude each other; the quiet change keeps this from calling the
    // handler again.
    if (pressed == 0) {
      for (int d = 1; d < kButtons; ++d) SetDownQuietly(m_buttons[d], false);
    } else {
      SetDownQuietly(m_buttons[0], false);
    }
  } else {
    ReleaseAll();
  }
  OnDigitBarChanged(true);
  CommonEnding();
  return 0;
}

int CPencilBar::OnButtonUp(const CTsEventArgs&) {
  OnDigitBarChanged(true);
  CommonEnding();
  return 0;
}

void CColourBar::CreateButtons() {
  CTsImageButtonProps props;
  props.m_toggle = 1;
  props.m_normalCell = m_stripCell;
  props.m_cellHeight = m_style.m_buttonHeight;
  props.m_cellWidth = m_style.m_buttonWidth;
  props.m_image.Assign(m_style.m_strip);
  for (int i = 0; i < kButtons; ++i) CreateSwatchButton(props, i, u" ");
}

CTsFrameButton* CColourBar::CreateSwatchButton(CTsImageButtonProps& props, int index,
                                               const char16_t* caption) {
  props.m_caption.Assign(caption);
  // The swatch's index is also the number OnButtonDown passes to MarkColour, so button and brush
  // agree.
  auto* button = new CColourSwatch(props, static_cast<int16_t>(index));
  SetUpBarButton(button, index, caption);
  m_buttons[index] = button;
  AddChild(button);
  button->ToggledDownSignal()->Connect(m_downHandler);
  button->ToggledUpSignal()->Connect(m_upHandler);
  return button;
}

void CColourBar::HandleKeys() {
  CDigitBar::HandleKeys();
  ShownBarKeys(*this, m_pencilBar);
}

int CColourBar::OnButtonDown(const CTsEventArgs& args) {
  if (PlayMode()) {
    if (m_pencilBar != nullptr) m_pencilBar->ReleaseAll();
    const int pressed = IndexOf(args.m_sender);
    if (pressed == 0) {
      // Without the canvas the blank erases marks; over the canvas it wipes
      // the scribbles and comes up again.
      if (CanvasShown()) {
        BoardCanvas()->Clear();
        m_buttons[0]->SetUp();
      }
    } else if (pressed > 0) {
      // Leaves one colour down and gives it to the canvas; SetBrush does nothing when there is no
      // canvas.
      ClearOthers(pressed);
      SetBrush(MarkColour(pressed));
    }
  } else {
    ReleaseAll();
  }
  CommonEnding();
  return 0;
}

int CColourBar::OnButtonUp(const CTsEventArgs&) {
  if (!PlayMode()) {
    // The blank does not count in AnySelected, so the brush goes back to the key colour once no
    // colour from 1 to 9 is down.
    ReleaseAll();
  } else if (!AnySelected()) {
    SetBrush(CTsFrameCanvas::kKeyColour);
  }
  CommonEnding();
  return 0;
}

// The opposite direction to OnButtonDown: presses the button of the brush the canvas already has.
// The first match ends the search; a brush that is none of the nine colours leaves the bar as it
// is.
void CColourBar::SyncColourToCanvas() {
  CTsFrameCanvas* canvas = BoardCanvas();
  if (canvas == nullptr) return;
  const uint32_t brush = canvas->GetBrushColour();
  for (int c = 1; c < kButtons; ++c) {
    if (MarkColour(c) == brush) {
      m_buttons[c]->SetDown();
      return;
    }
  }
}
