/*
 * Runs a grid of image buttons that type whatever their captions show. Relabel copies the current
 * layout's characters into the captions, and TypeKey reads them back when a key is tapped or
 * repeats. Taps arrive through the Clicked handlers and repeats through OnKeyPressed and Act;
 * either way a key that types ends in Deliver, which fills the shared g_keyState, has the parent
 * handle it and clears it. The handlers and layout texts must be ready before the keys are created
 * and labelled.
 */
#include "tessel/ui/widgets/keyboard.h"

#include "platform/gfx/types.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/skin_manager.h"

namespace {

// Character k belongs to the key in row k / 10 (from the bottom) and column
// k % 10. A, B, C and D stand on the four special keys in every layout; the
// special-key font draws them as their symbols.
constexpr const char16_t* kLayoutTexts[CTsFrameKeyboard::kLayouts] = {
    u"AzxcvbnmBDasdfghjklCqwertyuiop1234567890",
    u"AZXCVBNMBDASDFGHJKLCQWERTYUIOP!\"\u00A3$%^&*()",
    u"A\\   ,./BD      ;'#C        []`       -=",
    u"A|   <>?BD      :@~C        {}\u00AC       _+",
};

// Index of the upper-case text in kLayoutTexts; it has to follow if the layouts are reordered.
constexpr int kUpperCase = 1;

// These positions must match both the letters A, B, D and C in the layout texts and the cases in
// CreateKeys.
bool IsSpecial(int row, int column) {
  return (row == 0 && (column == 0 || column == 8 || column == 9)) || (row == 1 && column == 9);
}

}  // namespace

CTsFrameKeyboard::CTsFrameKeyboard(const CTsFrameProps& props) : CTsFrame(props) {
  if (g_skinManager != nullptr) m_skin = g_skinManager->m_keyboard;
  m_rowHeight = m_skin.m_rowHeight;
  m_keyHandler =
      CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameKeyboard::OnKey>(this).Clone());
  m_backspaceHandler = CreateEventHandler(
      this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameKeyboard::OnBackspace>(this).Clone());
  m_enterHandler =
      CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameKeyboard::OnEnter>(this).Clone());
  m_nextLayoutHandler = CreateEventHandler(
      this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameKeyboard::OnNextLayout>(this).Clone());
  m_spaceHandler =
      CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameKeyboard::OnSpace>(this).Clone());
  m_pressHandler = CreateEventHandler(this, u"", u"",
                                      CTsMethodDelegate::Bind<&CTsFrameKeyboard::OnKeyPressed>(this).Clone());
  // Has to come before Relabel, which takes the captions from these copies.
  for (int i = 0; i < kLayouts; ++i) m_layouts[i].Assign(kLayoutTexts[i]);
  m_layout = 0;
  CreateKeys();
  Relabel();
}

// Counts rows as in the wide arrangement: a row height of 24 gives 96.
int32_t CTsFrameKeyboard::GetHeight() const {
  return kRows * m_rowHeight;
}

void CTsFrameKeyboard::CreateKeys() {
  // A starting size for the key pictures' cells; LayoutMessageBox sets it to the real key size
  // later.
  const int32_t cell = g_screen.m_metrics.m_hiRes ? 48 : 24;
  CTsImageButtonProps p;
  p.m_image = m_skin.m_keyImage;
  p.m_cellHeight = cell;
  p.m_cellWidth = cell;
  p.m_pressedCell = -1;
  for (int i = 0; i < kRows; ++i) {
    for (int j = 0; j < kColumns; ++j) {
      const bool special = IsSpecial(i, j);
      // Special keys use the second cell of the key picture, the others the first.
      p.m_normalCell = special ? 1 : 0;
      auto* key = new CTsFrameImageButton(p);
      key->m_skin.m_faceAlphaDown = m_skin.m_keyAlphaDown;
      key->m_skin.m_faceAlphaUp = m_skin.m_keyAlphaUp;
      key->m_skin.m_painter.SetFont(special ? m_skin.m_specialKeyPainter.m_font : m_skin.m_keyPainter.m_font);
      // Plain keys keep this handler. The four special ones replace it and are also remembered by
      // pointer, since Act recognises them that way.
      CTsEventHandler* handler = m_keyHandler;
      if (i == 0 && j == 0) {
        handler = m_nextLayoutHandler;
        m_nextLayoutKey = key;
      } else if (i == 0 && j == 8) {
        handler = m_spaceHandler;
        m_spaceKey = key;
      } else if (i == 0 && j == 9) {
        handler = m_backspaceHandler;
        m_backspaceKey = key;
      } else if (i == 1 && j == 9) {
        handler = m_enterHandler;
        m_enterKey = key;
      }
      key->ClickedSignal()->Connect(handler);
      key->PressedSignal()->Connect(m_pressHandler);
      // Stored by column, as Key() expects: row 1, column 9 goes to 4 * 9 + 1 = 37.
      m_keys[4 * j + i] = key;
      AddChild(key);
    }
  }
}

void CTsFrameKeyboard::Relabel() {
  const CTsString& layout = m_layouts[m_layout];
  const char16_t* text = layout.Buffer();
  const int length = layout.Length();
  for (int i = 0; i < kRows; ++i) {
    for (int j = 0; j < kColumns; ++j) {
      CTsFrameImageButton* key = Key(i, j);
      if (key == nullptr) continue;
      // The text runs by row, unlike m_keys: row 2, column 3 takes character 23, an r in the first
      // layout, while its button sits at index 14.
      const int k = kColumns * i + j;
      // A text that is too short leaves the remaining keys with an empty caption, and TypeKey
      // ignores those.
      const char16_t caption[2] = {k < length ? text[k] : u'\0', 0};
      key->m_caption.Assign(caption);
      key->Invalidate();
    }
  }
}

void CTsFrameKeyboard::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  const int32_t width = right - left, height = bottom - top;
  // A square area counts as landscape.
  const bool landscape = width >= height;
  // Whole pixels only: a landscape width of 245 gives keys 24 wide and leaves 5 pixels free at the
  // right.
  const int32_t kw = landscape ? width / kColumns : width / kRows;
  const int32_t kh = landscape ? height / kRows : height / kColumns;
  for (int i = 0; i < kRows; ++i) {
    for (int j = 0; j < kColumns; ++j) {
      CTsFrameImageButton* key = Key(i, j);
      if (key == nullptr) continue;
      // Row 0, column 0 lands at the bottom left in landscape. Turned, it lands at the bottom
      // right, with columns running upwards and rows to the left.
      if (landscape)
        key->SetBounds(left + j * kw, bottom - (i + 1) * kh, left + (j + 1) * kw, bottom - i * kh);
      else
        key->SetBounds(right - (i + 1) * kw, bottom - (j + 1) * kh, right - i * kw, bottom - j * kh);
      key->m_cellHeight = kh;
      key->m_cellWidth = kw;
    }
  }
}

// Fills the background alone; the keys are child frames.
void CTsFrameKeyboard::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (target == nullptr) target = g_screen.GetBackBufferImage();
  if (target == nullptr) return;
  target->FillRect(clip, alpha, m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom,
                   m_skin.m_backgroundColour);
}

void CTsFrameKeyboard::OnSkipDraw() {
  m_skin.m_keyImage.Release();
  m_skin.m_secondImage.Release();
  // Each key draws through its own copy of the handle.
  for (CTsFrameImageButton* key : m_keys)
    if (key != nullptr) key->m_image.Release();
}

// --- keys ------------------------------------------------------------------

int CTsFrameKeyboard::OnKeyPressed(const CTsEventArgs& args) {
  // A sender that is not an image button gives null and is ignored below.
  auto* key = dynamic_cast<CTsFrameImageButton*>(args.m_sender);
  CTsStylusState& s = g_stylusState;
  // Only a held press arms, so no arming can outlive its press.
  if (key == nullptr || !s.m_held) return 0;
  // The shell re-delivers a held press as a stylus-down while the repeat
  // fires.
  const bool repeat = s.m_repeatFire && s.m_repeatOwner == this;
  // Armed again before the position test, so a stylus that slides off and comes back goes on
  // typing.
  s.ArmRepeat(this, kRepeatDelay, kRepeatInterval);
  if (!repeat) {
    // Forgets a key whose repeated press ended without a click; otherwise its next tap would be
    // swallowed.
    m_repeatedKey = nullptr;
    return 0;
  }
  // A stylus that has slid off the key holds it down but types nothing.
  if (!platform::PtInRect(&key->GetBounds(), platform::Point{s.m_currentX, s.m_currentY})) return 0;
  m_repeatedKey = key;
  Act(key);
  return 0;
}

// The mark is used up by the click it answers, so the following tap of the same key acts again.
// The null test keeps a missing sender from matching an empty mark.
bool CTsFrameKeyboard::ClickAlreadyActed(const CTsEventArgs& args) {
  if (args.m_sender == nullptr || args.m_sender != m_repeatedKey) return false;
  m_repeatedKey = nullptr;
  return true;
}

// Mirrors the Clicked handlers for repeats; a change to what a special key does has to be made in
// both places.
void CTsFrameKeyboard::Act(CTsFrameImageButton* key) {
  if (key == m_nextLayoutKey)
    NextLayout();
  else if (key == m_spaceKey)
    Deliver(Meaning::kCharacter, 32);
  else if (key == m_enterKey)
    Deliver(Meaning::kEnter, 0);
  else if (key == m_backspaceKey)
    Deliver(Meaning::kBackspace, 0);
  else
    TypeKey(key);
}

// A tap types here; after a hold that repeated, the click only clears the mark.
int CTsFrameKeyboard::OnKey(const CTsEventArgs& args) {
  auto* key = dynamic_cast<CTsFrameImageButton*>(args.m_sender);
  if (key != nullptr && !ClickAlreadyActed(args)) TypeKey(key);
  return 0;
}

int CTsFrameKeyboard::OnSpace(const CTsEventArgs& args) {
  if (!ClickAlreadyActed(args)) Deliver(Meaning::kCharacter, 32);
  return 0;
}

int CTsFrameKeyboard::OnEnter(const CTsEventArgs& args) {
  if (!ClickAlreadyActed(args)) Deliver(Meaning::kEnter, 0);
  return 0;
}

int CTsFrameKeyboard::OnBackspace(const CTsEventArgs& args) {
  if (!ClickAlreadyActed(args)) Deliver(Meaning::kBackspace, 0);
  return 0;
}

int CTsFrameKeyboard::OnNextLayout(const CTsEventArgs& args) {
  if (!ClickAlreadyActed(args)) NextLayout();
  return 0;
}

// Space, Enter and Backspace do not come through here, so they leave upper case on. Holding a
// letter in upper case types one capital, and later repeats read the new lower-case caption.
void CTsFrameKeyboard::TypeKey(CTsFrameImageButton* key) {
  const char16_t* caption = key->m_caption.Buffer();
  if (caption == nullptr || caption[0] == 0) return;
  Deliver(Meaning::kCharacter, caption[0]);
  // Upper case lasts for one character.
  if (m_layout == kUpperCase) {
    m_layout = 0;
    Relabel();
    Invalidate();
  }
}

// Steps through 0, 1, 2, 3 and back to 0.
void CTsFrameKeyboard::NextLayout() {
  m_layout = (m_layout + 1) % kLayouts;
  Relabel();
  Invalidate();
}

void CTsFrameKeyboard::Deliver(Meaning meaning, int32_t character) {
  CTsKeyState& k = g_keyState;
  // Cleared first so that no earlier key mixes with this one, and again at the end so that the key
  // is not seen a second time.
  k.Clear();
  switch (meaning) {
    case Meaning::kCharacter:
      k.TypeCharacter(character);
      break;
    case Meaning::kEnter:
      // Not the enter flag: a text box with the focus would take that for
      // the hardware Enter.
      k.m_enterOnly = true;
      break;
    case Meaning::kBackspace:
      k.m_backspace = true;
      break;
  }
  // The parent handles the key within this call, before the state is cleared; without a parent the
  // key is dropped.
  if (CTsFrame* parent = GetParent(); parent != nullptr) parent->HandleKeys();
  k.Clear();
}
