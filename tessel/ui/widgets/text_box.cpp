/*
 * Connects keys, stylus and an optional scroll bar to a CTsTextLayout that holds the text, its
 * words and the caret. Edits go to the layout and end in FireChanged, while Commit writes the
 * layout's current text back as its source text. The global m_activeTextBox names the box being
 * edited, so starting one ends another. Drawing lays the text out, scrolls the caret into view,
 * paints, and then hands the offset to the scroll bar; a moved bar hands its offset back through
 * OnScrollBarChanged.
 */
#include "tessel/ui/widgets/text_box.h"

#include "platform/gfx/types.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/skin_manager.h"
#include "tessel/ui/widgets/scroll_bar.h"

namespace {

// The text lies this far inside the bounds on every side.
constexpr int32_t kInset = 2;

}  // namespace

CTsTextProps::CTsTextProps() {
  m_text.Assign(u"FrameText");
}

CTsFrameText::CTsFrameText(const CTsTextProps& props) : CTsFrame(props) {
  if (g_skinManager != nullptr) m_skin = g_skinManager->m_textBox;
  // The setters below work through m_layout, and SetText fires m_changed, so both have to exist
  // first.
  m_layout = std::make_unique<CTsTextLayout>();
  m_changed = CreateNamedEvent(this, u"", u"");
  m_entered = CreateNamedEvent(this, u"", u"");
  m_scrollBarHandler = CreateEventHandler(
      this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameText::OnScrollBarChanged>(this).Clone());
  m_label = props.m_label;
  m_centred = props.m_centred;
  m_rightAligned = props.m_rightAligned;
  m_clearOnFirstEdit = props.m_clearOnFirstEdit;
  m_spareA = props.m_spareA;
  m_textFocusable = props.m_textFocusable;
  m_spareB = props.m_spareB;
  m_hasScrollBar = props.m_scrollBar;
  // If the props ask for both alignments, centring wins: SetCentred clears m_rightAligned before
  // the next line reads it.
  SetCentred(m_centred != 0);
  SetRightAligned(m_rightAligned != 0);
  m_layout->SetFont(m_skin.m_painter.m_font);
  m_layout->m_singleLine = props.m_singleLine;
  SetText(props.m_text.Buffer());
  m_props->m_focusable = m_textFocusable != 0;
  if (m_hasScrollBar) m_scrollBar = CreateScrollBar();
}

CTsFrameText::~CTsFrameText() {
  // BeginEditing in another box would otherwise call EndEditing on a destroyed one.
  if (g_stylusState.m_activeTextBox == this) g_stylusState.m_activeTextBox = nullptr;
  m_layout->m_editing = 0;
  Invalidate();
}

TsRect CTsFrameText::TextArea() const {
  return TsRect{m_bounds.left + kInset, m_bounds.top + kInset, m_bounds.right - kInset,
                m_bounds.bottom - kInset};
}

void CTsFrameText::UpdateLayout() {
  const TsRect area = TextArea();
  // Unchanged bounds leave m_dirty alone, so the layout is marked only when the area has moved or
  // changed size.
  if (!(area == m_layout->m_textRect)) {
    m_layout->m_textRect = area;
    m_layout->m_dirty = 1;
  }
  m_layout->Reflow();
}

int32_t CTsFrameText::GetHeight() const {
  // Uses the lines as last built: 5 lines of a 12-pixel font give 60, and no font gives 0.
  CTsImage* font = m_layout->m_font.GetImage();
  return font != nullptr ? font->GetHeight() * m_layout->m_lines.Count() : 0;
}

const CTsString& CTsFrameText::GetSourceText() const {
  return m_layout->m_sourceText;
}

CTsTextLayout* CTsFrameText::GetLayout() const {
  return m_layout.get();
}

const CTsString& CTsFrameText::GetText() {
  return m_layout->GetText();
}

void CTsFrameText::Commit() {
  CTsTextLayout& l = *m_layout;
  const CTsString& gathered = l.GetText();
  // Equal text returns without a new split, so the words stay as they are. A null buffer on either
  // side counts as a difference.
  if (l.m_sourceText.Buffer() != nullptr && gathered.Buffer() != nullptr &&
      l.m_sourceText.Equals(gathered.Buffer()))
    return;
  l.m_sourceText.AssignString(gathered);
  l.m_dirty = 1;
  l.Split();
}

void CTsFrameText::SetText(const char16_t* text) {
  CTsTextLayout& l = *m_layout;
  if (l.m_sourceText.Buffer() == nullptr || text == nullptr || !l.m_sourceText.Equals(text)) {
    l.m_sourceText.Assign(text);
    l.m_dirty = 1;
    l.Split();
  }
  // Changed fires even when the text is the same.
  FireChanged();
}

void CTsFrameText::FireChanged() {
  m_changed->Fire(CTsEventArgs(0, 0, this, 0));
  Invalidate();
}

void CTsFrameText::ClearInitialText() {
  if (!m_clearOnFirstEdit) return;
  // The flag goes down first, so a Changed handler that leads back here cannot clear the text
  // twice.
  m_clearOnFirstEdit = 0;
  SetText(u"");
}

void CTsFrameText::SetTextRect(const TsRect& rect) {
  if (!(rect == m_layout->m_textRect)) {
    m_layout->m_textRect = rect;
    m_layout->m_dirty = 1;
  }
  m_layout->Reflow();
  Invalidate();
}

void CTsFrameText::SetCentred(bool on) {
  m_centred = on ? 1 : 0;
  m_layout->m_centred = m_centred;
  // Centring and right alignment exclude each other, so turning one on turns the other off in both
  // the box and the layout.
  if (on) m_rightAligned = m_layout->m_rightAligned = 0;
  m_layout->m_dirty = 1;
  m_layout->Reflow();
  Invalidate();
}

void CTsFrameText::SetRightAligned(bool on) {
  m_rightAligned = on ? 1 : 0;
  m_layout->m_rightAligned = m_rightAligned;
  if (on) m_centred = m_layout->m_centred = 0;
  m_layout->m_dirty = 1;
  m_layout->Reflow();
  Invalidate();
}

void CTsFrameText::SetFont(const CTsImageHandle& font) {
  m_skin.m_painter.SetFont(font);
  m_layout->SetFont(m_skin.m_painter.m_font);
  Invalidate();
}

void CTsFrameText::SetSingleLine(bool on) {
  m_layout->m_singleLine = on ? 1 : 0;
}

void CTsFrameText::BeginEditing() {
  // If this box is the active one it ends too, and the caret then restarts at the first word.
  if (auto* active = dynamic_cast<CTsFrameText*>(g_stylusState.m_activeTextBox); active != nullptr)
    active->EndEditing();
  CTsTextLayout& l = *m_layout;
  // The caret needs a word to stand on, so editing does not start in a layout without words.
  if (!l.m_editing && l.m_words.Count() > 0) {
    l.m_editing = 1;
    l.m_caretWord = l.WordAt(0);
    l.m_caretIndex = 0;
  }
  g_stylusState.m_activeTextBox = this;
  Invalidate();
}

void CTsFrameText::EndEditing() {
  if (g_stylusState.m_activeTextBox == this) g_stylusState.m_activeTextBox = nullptr;
  m_layout->m_editing = 0;
  Invalidate();
}

CTsFrameScrollBar* CTsFrameText::CreateScrollBar() {
  auto* props = new CTsScrollBarProps();
  props->m_interactive = 1;
  props->m_autoHide = 1;
  props->m_vertical = 1;
  props->m_minimum = 0.0f;
  props->m_maximum = 100.0f;
  // These positions only hold until UpdateScrollBar sets the real ones during drawing.
  props->m_thumbStart = 40.0f;
  props->m_thumbEnd = 60.0f;
  props->m_focusable = true;
  auto* bar = new CTsFrameScrollBar(*props);
  AddChild(bar);
  delete props;
  bar->m_changed->Connect(m_scrollBarHandler);
  return bar;
}

int CTsFrameText::OnScrollBarChanged(const CTsEventArgs&) {
  // UpdateScrollBar gives the bar a range in pixels, so the thumb's start is the scroll offset
  // itself.
  if (m_scrollBar != nullptr) m_layout->m_scrollOffset = static_cast<int32_t>(m_scrollBar->m_thumbStart);
  Invalidate();
  return 0;
}

void CTsFrameText::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  if (m_scrollBar != nullptr) m_scrollBar->SetBounds(right - m_scrollBar->m_thickness, top, right, bottom);
}

// --- editing ---------------------------------------------------------------

void CTsFrameText::CaretLeft() {
  m_layout->CaretLeft();
  Invalidate();
}

void CTsFrameText::CaretRight() {
  m_layout->CaretRight();
  Invalidate();
}

void CTsFrameText::CaretUp() {
  CTsTextLayout& l = *m_layout;
  if (l.m_editing && l.m_caretWord != nullptr) {
    UpdateLayout();
    const TsRect r = l.m_caretWord->m_rect;
    // Moves by hitting a point just above the caret word. HitTest takes positions in the view,
    // hence the scroll offset: a top of 24 scrolled by 10 aims at y 13.
    l.HitTest(r.left + l.CaretOffset() + 2, r.top - l.m_scrollOffset - 1);
  }
  Invalidate();
}

void CTsFrameText::CaretDown() {
  CTsTextLayout& l = *m_layout;
  if (l.m_editing && l.m_caretWord != nullptr) {
    UpdateLayout();
    const TsRect r = l.m_caretWord->m_rect;
    l.HitTest(r.left + l.CaretOffset() + 2, r.bottom - l.m_scrollOffset + 1);
  }
  Invalidate();
}

void CTsFrameText::InsertChar() {
  m_layout->InsertChar(static_cast<char16_t>(g_keyState.m_typedCharacter));
  FireChanged();
}

void CTsFrameText::Backspace() {
  CTsTextLayout& l = *m_layout;
  // From the start of a wrapped line the left move only crosses the wrap
  // marker; deleting from there would take the first character of the line
  // instead of the one before the caret, so move once more.
  const bool atWrap = l.m_caretWord != nullptr && l.m_caretWord->m_anchor && l.PreviousWord() != nullptr &&
                      l.PreviousWord()->m_wrapMarker;
  // A failed left move leaves no character to take back, so nothing is deleted.
  if (l.CaretLeft() && (!atWrap || l.CaretLeft())) l.DeleteForward();
  FireChanged();
}

void CTsFrameText::Delete() {
  m_layout->DeleteForward();
  FireChanged();
}

void CTsFrameText::Enter() {
  m_layout->InsertLineBreak();
  // Entered fires after the break is inserted but before Changed.
  m_entered->Fire(CTsEventArgs(0, 0, this, 0));
  FireChanged();
}

void CTsFrameText::Space() {
  m_layout->InsertSpace();
  FireChanged();
}

// --- input -----------------------------------------------------------------

void CTsFrameText::HandleKeys() {
  CTsFrame::HandleKeys();
  CTsKeyState& k = g_keyState;
  if (!m_layout->m_editing || k.m_consumed) return;
  // Order matters: a space also counts as a typed character, so the space, delete and backspace
  // tests come before the general one.
  if (HasFocus() && k.m_enter) {
    CaretFromStylus();
  } else if (k.m_left) {
    CaretLeft();
  } else if (k.m_right) {
    CaretRight();
  } else if (k.m_up) {
    CaretUp();
  } else if (k.m_down) {
    CaretDown();
  } else if (k.m_enterOnly) {
    Enter();
  } else if (k.m_characterTyped && k.m_typedCharacter == 32) {
    Space();
  } else if (k.m_delete) {
    Delete();
  } else if (k.m_backspace) {
    Backspace();
  } else if (k.m_characterTyped) {
    InsertChar();
  }
  // While editing, the key counts as used even when no branch took it.
  k.m_consumed = true;
}

void CTsFrameText::OnTap() {
  const CTsStylusState& s = g_stylusState;
  if (s.m_cancel)
    OnCancel();
  else if (s.m_down)
    CaretFromStylus();
}

void CTsFrameText::CaretFromStylus() {
  if (m_textFocusable) {
    if (!m_layout->m_editing) {
      // Clearing comes first because it splits the text anew, and BeginEditing takes the caret
      // word from the result.
      ClearInitialText();
      BeginEditing();
      g_stylusState.m_capturedFrame = this;
    } else {
      Invalidate();
    }
  }
  // The hit test does nothing while not editing, so a box that cannot take
  // the stylus never shows a caret.
  UpdateLayout();
  const TsRect area = TextArea();
  m_layout->HitTest(g_stylusState.m_currentX - area.left, g_stylusState.m_currentY - area.top);
}

void CTsFrameText::OnSkipDraw() {
  // The text stays, but HandleKeys ignores keys until editing begins again.
  m_layout->m_editing = 0;
}

// --- drawing ---------------------------------------------------------------

void CTsFrameText::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (target == nullptr) target = g_screen.GetBackBufferImage();
  DrawBackground(target, clip, alpha);
  DrawText(target, clip, alpha);
  // Comes last because DrawText may change the overflow and the scroll offset.
  UpdateScrollBar();
}

void CTsFrameText::DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (target == nullptr) return;
  const TsRect& b = m_bounds;
  if (m_skin.m_fill)
    target->FillRect(clip, TsCombineAlpha(alpha, m_skin.m_fillAlpha), b.left, b.top, b.right, b.bottom,
                     m_skin.m_fillColour);
  if (m_skin.m_border)
    target->FrameRect(clip, TsCombineAlpha(alpha, m_skin.m_borderAlpha), b.left, b.top, b.right, b.bottom,
                      m_skin.m_borderColour);
}

void CTsFrameText::DrawText(CTsImage* target, const TsRect& clip, int32_t alpha) {
  UpdateLayout();
  CTsTextLayout& l = *m_layout;
  const TsRect area = TextArea();
  CTsTextWord* caret = l.m_editing ? l.m_caretWord : nullptr;
  // Scrolls just enough to show the caret word: 60 to 72 in a view of 50 at offset 0 moves the
  // offset to 22. A word taller than the view is aligned by its top. This runs before the target
  // check, so the offset is kept up even with nothing to draw on.
  if (caret != nullptr) {
    const int32_t view = area.Height();
    const TsRect& r = caret->m_rect;
    if (view < r.Height())
      l.m_scrollOffset = r.top;
    else if (r.top - l.m_scrollOffset < -1)
      l.m_scrollOffset = r.top;
    else if (r.bottom - l.m_scrollOffset > view)
      l.m_scrollOffset = r.bottom - view;
  }
  if (target == nullptr) return;

  const int32_t a = TsCombineAlpha(alpha, m_skin.m_textAlpha);
  // Words scrolled partly out of view stay off the border.
  const TsRect textClip = platform::Intersect(clip, area);
  CTsImage* scratch = TsFontScratch();
  for (int i = 0; i < l.m_lines.Count(); ++i) {
    const CTsTextLine* line = l.LineAt(i);
    for (int k = 0; k < line->Count(); ++k) {
      CTsTextWord* w = line->WordAt(k);
      if (w == nullptr || w->m_lineBreak || w->m_anchor || w->m_wrapMarker) continue;
      w->m_run->Draw(textClip, a, area.left, area.top, area.right, area.bottom, w->m_rect.left,
                     w->m_rect.top - l.m_scrollOffset, scratch, target, false, false);
    }
  }

  if (caret != nullptr) {
    // The caret is two pixels wide and uses the outer clip, since at a line's start its left
    // column falls in the inset, which textClip cuts off.
    const int32_t x = area.left + caret->m_rect.left + l.CaretOffset();
    const int32_t y1 = caret->m_rect.top - l.m_scrollOffset + area.top - 1;
    const int32_t y2 = caret->m_rect.bottom - l.m_scrollOffset + area.top - 1;
    target->DrawLine(clip, a, x, y1, x, y2, m_skin.m_caretColour);
    target->DrawLine(clip, a, x - 1, y1, x - 1, y2, m_skin.m_caretColour);
  }
}

void CTsFrameText::UpdateScrollBar() {
  if (m_scrollBar == nullptr) return;
  const int32_t height = m_bounds.Height();
  // A height of 100 with an overflow of 40 gives a range of 0 to 140; at offset 20 the thumb spans
  // 20 to 120. The fields are written directly, so Changed does not fire back into
  // OnScrollBarChanged.
  const auto total = static_cast<float>(m_layout->m_overflow + height);
  m_scrollBar->m_minimum = 0.0f;
  m_scrollBar->m_maximum = total;
  if (m_layout->m_overflow == 0) {
    m_scrollBar->m_thumbStart = 0.0f;
    m_scrollBar->m_thumbEnd = total;
  } else {
    m_scrollBar->m_thumbStart = static_cast<float>(m_layout->m_scrollOffset);
    m_scrollBar->m_thumbEnd = static_cast<float>(m_layout->m_scrollOffset + height);
  }
}
