/*
 * Pops up twelve cell-control keys and turns their clicks into moves on the cell at
 * m_targetColumn, m_targetRow. The constructor copies the style, makes the four handlers and then
 * builds the keys, which need both. A key click reaches OnDigit, OnClear, OnModeButton or Close;
 * m_penMode decides whether a digit is placed or a pencil mark toggled. Keys are numbered down the
 * columns, four to a column, while the digits run across the rows, so code here converts between
 * the two orders.
 */
#include "game/play/number_pad.h"

#include "engine/document/game_document.h"
#include "game/board/cell_control.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/resources/game_resources.h"
#include "game/resources/sound_effects.h"
#include "model/game_flags.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"

namespace {

bool HiRes() {
  return g_screen.m_metrics.m_hiRes != 0;
}

// The room the shadows take right of and below the keys.
int32_t ShadowRoom(bool hiRes) {
  return hiRes ? 32 : 16;
}

// A key's index is 4 x column + row, so the bottom row, row 3, holds 4 x 0 + 3 = 3, 4 x 1 + 3 = 7
// and 4 x 2 + 3 = 11. These three are the indexes that IsDigitKey rejects.
constexpr int kClearKey = 3;   // column 0, row 3
constexpr int kModeKey = 7;    // column 1, row 3
constexpr int kCloseKey = 11;  // column 2, row 3

bool IsDigitKey(int i) {
  return i % CNumberPad::kRows != CNumberPad::kRows - 1;
}

// Valid for digit keys only. Key 6 is column 1, row 2, which gives 1 + 3 x 2 + 1 = 8, the middle
// of the third row.
int DigitOf(int i) {
  return i / CNumberPad::kRows + 3 * (i % CNumberPad::kRows) + 1;
}

}  // namespace

int32_t NumberPadWidth(const CNumberPadStyle& style) {
  return CNumberPad::kColumns * style.m_buttonWidth;
}

int32_t NumberPadHeight(const CNumberPadStyle& style) {
  return CNumberPad::kRows * style.m_buttonHeight;
}

// Works on the pad's centre first, then steps back half the size. With a board from 0 to 180, a
// cell centre at 170 and keys 20 wide, the centre is 0.8 x 80 + 90 = 154 and x is 154 - 30 = 124;
// the right edge is 124 + 60 + 16 = 200 at normal resolution. For a cell on the board the sum
// before the cast is not negative, so the cast rounds down.
TsRect NumberPadBounds(const TsRect& board, int32_t cellX, int32_t cellY, const CNumberPadStyle& style,
                       bool hiRes) {
  const int32_t cx = board.left + board.Width() / 2;
  const int32_t cy = board.top + board.Height() / 2;
  const int32_t w = NumberPadWidth(style), h = NumberPadHeight(style);
  const int32_t x = board.left + static_cast<int32_t>(0.8 * (cellX - cx) + (cx - board.left)) - w / 2;
  const int32_t y = board.top + static_cast<int32_t>(0.7 * (cellY - cy) + (cy - board.top)) - h / 2;
  const int32_t room = ShadowRoom(hiRes);
  return TsRect{x, y, x + w + room, y + h + room};
}

CNumberPad::CNumberPad(const CTsFrameProps& props) : CTsFrame(props) {
  if (g_gameResources != nullptr) m_style = g_gameResources->m_numberPadStyle;
  m_closeShow = CreateNamedEvent(this, u"Scratch", u"CloseShow");
  m_minimiseShow = CreateNamedEvent(this, u"Scratch", u"MinimiseShow");
  m_clearHandler =
      CreateEventHandler(this, nullptr, nullptr, CTsMethodDelegate::Bind<&CNumberPad::OnClear>(this).Clone());
  m_digitHandler =
      CreateEventHandler(this, nullptr, nullptr, CTsMethodDelegate::Bind<&CNumberPad::OnDigit>(this).Clone());
  m_closeHandler =
      CreateEventHandler(this, nullptr, nullptr, CTsMethodDelegate::Bind<&CNumberPad::Close>(this).Clone());
  m_modeHandler = CreateEventHandler(this, nullptr, nullptr,
                                     CTsMethodDelegate::Bind<&CNumberPad::OnModeButton>(this).Clone());
  // The keys connect to the handlers as they are made, so all four handlers must exist by now.
  // SetPenMode follows because it writes to the keys.
  CreateButtons();
  SetPenMode();
}

CCellControl* CNumberPad::Button(int column, int row) const {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return nullptr;
  return m_buttons[kRows * column + row];
}

void CNumberPad::CreateButtons() {
  CTsImageButtonProps props;
  props.m_image.Assign(m_style.m_tiles);
  props.m_cellWidth = m_style.m_buttonWidth;
  props.m_cellHeight = m_style.m_buttonHeight;
  for (int i = 0; i < kButtons; ++i) {
    auto* key = new CCellControl(props);
    key->m_image.Assign(m_style.m_tiles);
    key->m_cellWidth = m_style.m_buttonWidth;
    key->m_cellHeight = m_style.m_buttonHeight;
    m_records[i].Reset();
    // The key points into the pad's own m_records, so the array must stay in place for as long as
    // the key lives.
    key->m_display = &m_records[i];
    if (g_gameResources != nullptr) key->m_skin.m_painter.SetFont(g_gameResources->m_bigDigitFont);
    key->m_skin.m_faceAlphaUp = 255;
    key->m_skin.m_faceAlphaDown = kPressedAlpha;
    key->m_column = static_cast<int16_t>(i / kRows);
    key->m_row = static_cast<int16_t>(i % kRows);
    CTsEventHandler* handler = m_digitHandler;
    // A digit key carries both faces from the start: its digit for pen mode and its one mark bit
    // for pencil mode. For 5 that bit is 1 << 4 = 16. Switching modes later changes the digit
    // alone.
    if (IsDigitKey(i)) {
      const int d = DigitOf(i);
      key->m_own.digit = static_cast<int16_t>(d);
      key->m_own.pencilMarks = static_cast<int16_t>(1 << (d - 1));
      key->m_own.DigitText(key->m_caption);
    } else {
      // Past the digits, so that the key draws its caption, not a pencil grid.
      key->m_own.digit = 10;
      key->m_caption.Assign(i == kModeKey ? u"?" : i == kCloseKey ? u"X" : u"");
      // Exactly one handler is connected to each key, and m_digitHandler stays the choice for the
      // nine digit keys.
      handler = i == kClearKey ? m_clearHandler : i == kModeKey ? m_modeHandler : m_closeHandler;
    }
    m_buttons[i] = key;
    AddChild(key);
    key->ClickedSignal()->Connect(handler);
  }
  m_modeButton = m_buttons[kModeKey];
}

// Gives the digit keys their digits back. The bottom row is skipped because its digit of 10 makes
// those keys draw their captions.
void CNumberPad::SetPenMode() {
  m_penMode = 1;
  for (int i = 0; i < kButtons; ++i)
    if (IsDigitKey(i) && m_buttons[i] != nullptr)
      m_buttons[i]->m_own.digit = static_cast<int16_t>(DigitOf(i));
  Invalidate();
}

// With the digit at 0 a key shows the pencil mark that CreateButtons left in pencilMarks, so
// nothing else needs setting.
void CNumberPad::SetPencilMode() {
  m_penMode = 0;
  for (int i = 0; i < kButtons; ++i)
    if (IsDigitKey(i) && m_buttons[i] != nullptr) m_buttons[i]->m_own.digit = 0;
  Invalidate();
}

// OnVisibleChanging must run before m_visible is written, because it compares the new state with
// the old one through IsVisible. Showing a pad that is already open also puts it back into pen
// mode.
bool CNumberPad::SetVisible(bool on) {
  if (on) SetPenMode();
  const bool result = OnVisibleChanging(on);
  if (on != IsVisible()) Invalidate();
  m_props->m_visible = on;
  return result;
}

// Hiding a pad that is already hidden leaves the focus alone, so a focus saved earlier is restored
// once per showing. The result is true in every case.
bool CNumberPad::OnVisibleChanging(bool on) {
  if (on) {
    if (m_modeButton != nullptr) m_modeButton->m_caption.Assign(g_editMode ? u"X" : u"?");
    // Shown again while open: the focus saved at the first show stays.
    if (!IsVisible()) SaveFocusAndFocus(Button(1, 1));
  } else if (IsVisible()) {
    RestoreFocus();
  }
  return true;
}

// The keys get the tap first; the pad closes when none of them has consumed it.
void CNumberPad::StylusToChildren() {
  CTsFrame::StylusToChildren();
  if (!g_stylusState.m_consumed) SetVisible(false);
}

// Lets the pictures unload while the pad is not drawn.
void CNumberPad::OnSkipDraw() {
  m_style.m_tiles.Release();
  m_style.m_rightShadow.Release();
  m_style.m_bottomShadow.Release();
  m_style.m_tilesAgain.Release();
}

// A null target means the back buffer. The offsets are fixed for keys of 20 x 20 pixels before
// scaling: 3 x 20 = 60 across and 4 x 20 = 80 down. The bottom shadow is 60 + 16 = 76 wide, so it
// also fills the corner below the right shadow. A change of key size in the style needs a matching
// change here.
void CNumberPad::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = target != nullptr ? target : g_screen.GetBackBufferImage();
  if (t == nullptr) return;
  const int32_t k = HiRes() ? 2 : 1;
  const TsRect& b = m_bounds;
  if (CTsImage* right = m_style.m_rightShadow.GetImage())
    right->Blit(clip, alpha, 0, 0, 16 * k, 80 * k, b.left + 60 * k, b.top, t);
  if (CTsImage* bottom = m_style.m_bottomShadow.GetImage())
    bottom->Blit(clip, alpha, 0, 0, 76 * k, 16 * k, b.left, b.top + 80 * k, t);
}

void CNumberPad::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  // Keys are laid out from the left and top edges and the style's key size. The right and bottom
  // edges are not used, since the pad's bounds include the shadow room. Key 6 starts at left + w,
  // top + 2h.
  const int32_t w = m_style.m_buttonWidth, h = m_style.m_buttonHeight;
  for (int i = 0; i < kButtons; ++i) {
    if (m_buttons[i] == nullptr) continue;
    const int32_t c = i / kRows, r = i % kRows;
    m_buttons[i]->SetBounds(left + w * c, top + h * r, left + w * (c + 1), top + h * (r + 1));
  }
}

bool CNumberPad::TargetOnBoard() const {
  return m_targetColumn >= 0 && m_targetColumn < 9 && m_targetRow >= 0 && m_targetRow < 9;
}

int CNumberPad::OnDigit(const CTsEventArgs& args) {
  const auto* key = dynamic_cast<const CCellControl*>(args.m_sender);
  // The sender must be the very key this pad holds at that column and row, and the target must be
  // on the board before any command is given its coordinates.
  if (key == nullptr || Button(key->m_column, key->m_row) != key || !TargetOnBoard()) return 0;
  if (GenerationBlocksPlay()) {
    PlayFailureSound();
    return 0;
  }
  // The digit comes from the key's position, by the same sum as DigitOf, because in pencil mode
  // m_own.digit is 0. Column 2, row 1 gives 2 + 3 + 1 = 6.
  const int d = key->m_column + 3 * key->m_row + 1;
  if (m_penMode)
    EnterDigitCommand(m_targetColumn, m_targetRow, d);
  else
    TogglePencilMark(m_targetColumn, m_targetRow, d, true);
  CheckSolved();
  return 0;
}

// Hiding the pad does not change m_penMode, which is reset at the next showing, so the mode can
// still be read after SetVisible(false). The pad closes even when the target is off the board.
int CNumberPad::OnClear(const CTsEventArgs&) {
  if (GenerationBlocksPlay()) {
    PlayFailureSound();
    return 0;
  }
  PlayPlacementSound();
  SetVisible(false);
  if (!TargetOnBoard()) return 0;
  // Board arrays run down the columns: column 2, row 4 is cell 22. In pen mode a filled cell loses
  // its digit; an empty cell, or any cell in pencil mode, gets 511, the low nine bits all set.
  const int cell = 9 * m_targetColumn + m_targetRow;
  if (m_penMode && g_gameDocument.board.values[cell] != 0)
    g_gameDocument.EnterDigit(m_targetColumn, m_targetRow, 0);
  else
    g_gameDocument.board.pencil[cell] = 511;
  CheckSolved();
  return 0;
}

int CNumberPad::Close(const CTsEventArgs&) {
  SetVisible(false);
  return 0;
}

int CNumberPad::OnModeButton(const CTsEventArgs&) {
  // In edit mode the key reads "X" and closes the pad; otherwise it switches between the two
  // modes.
  if (g_editMode) {
    SetVisible(false);
  } else if (m_penMode) {
    SetPencilMode();
  } else {
    SetPenMode();
  }
  Invalidate();
  return 0;
}
