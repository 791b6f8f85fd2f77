/*
 * Implements the shared behaviour of the frame tree: owning children, handing out input, marking
 * areas for redraw, drawing and moving the focus. Child order ties these together: drawing runs
 * from first to last, while keys, stylus events and focus searches run from last to first, so the
 * frame drawn on top is asked first. Input walks end once the consumed flag in g_keyState or
 * g_stylusState is set. Changes to a frame mark dirty rectangles, which Draw paints later.
 * Handlers delete frames through DeleteLater, and TsFlushDeferredDeletes carries that out once the
 * walks are over.
 */
#include "tessel/ui/core/frame.h"

#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"

CTsFrame* g_focusedFrame = nullptr;
TsMessageBoxHooks g_messageBoxHooks;
CTsRawPtrArray g_deferredDeletes{TsNoStorage{}};

namespace {

// Right and bottom are exclusive: a rectangle from 0 to 10 contains 9 but not 10, so two adjoining
// frames never both claim a point.
bool Contains(const TsRect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool Meets(const TsRect& a, const TsRect& b) {
  return !platform::Intersect(a, b).Empty();
}

}  // namespace

// Every field but m_name is listed by hand. A field added to the record must be added here too, or
// each frame's clone silently gets its default.
CTsFrameProps::CTsFrameProps(const CTsFrameProps& other)
    : CTsObject(),
      m_alwaysUpdate(other.m_alwaysUpdate),
      m_ticking(other.m_ticking),
      m_redrawCountdown(other.m_redrawCountdown),
      m_clip(other.m_clip),
      m_enabled(other.m_enabled),
      m_modal(other.m_modal),
      m_hasMessageBox(other.m_hasMessageBox),
      m_focusable(other.m_focusable),
      m_hasFocus(other.m_hasFocus),
      m_clickThrough(other.m_clickThrough),
      m_visible(other.m_visible),
      m_alpha(other.m_alpha),
      m_parent(other.m_parent) {}

CTsFrameProps* CTsFrameProps::Clone() const {
  return new CTsFrameProps(*this);
}

// Virtual calls made here run the CTsFrame versions, even when a subclass is being built. A parent
// given in the props is only recorded; AddChild is what puts a frame in its parent's list.
CTsFrame::CTsFrame(const CTsFrameProps& props) : m_props(props.Clone()) {
  if (m_props->m_alwaysUpdate) g_alwaysUpdateFrames.Join(this);
  if (m_props->m_ticking) SetTicking(true);
  SetRedrawCountdown(m_props->m_redrawCountdown);
  m_messageBox = CreateMessageBox();
}

CTsFrame::~CTsFrame() {
  // The lists are left whether or not the frame ever joined them, since its props do not track
  // later changes.
  g_alwaysUpdateFrames.Leave(this);
  g_countdownFrames.Leave(this);
  g_tickFrames.Leave(this);
  delete m_props;
  m_props = nullptr;
  // m_props is already null here, so a child's destructor must not ask this frame for its parent,
  // visibility or other props. The message box is one of these children and goes with them.
  m_children.DeleteAll();
  m_messageBox = nullptr;
  // Nothing may keep pointing at a dead frame: the focus, the stylus
  // capture and queued deletions that name it.
  if (g_focusedFrame == this) g_focusedFrame = nullptr;
  g_stylusState.ForgetFrame(this);
  // Walks backwards so that removing an entry does not make the loop skip the next one. A frame
  // queued twice is deleted once, because this drops the second record.
  for (int i = g_deferredDeletes.Count() - 1; i >= 0; --i) {
    auto* record = static_cast<TsDeferredDelete*>(g_deferredDeletes.At(i));
    if (record->owner == this || record->object == this) g_deferredDeletes.RemoveAt(i);
  }
}

// The child goes on top of its siblings and belongs to this frame from now on.
void CTsFrame::AddChild(CTsFrame* child) {
  if (child == nullptr) return;
  m_children.Add(child);
  child->SetParent(this);
}

void CTsFrame::AddChildFirst(CTsFrame* child) {
  InsertChild(child, 0);
}

// Index 0 is the bottom of the stack: drawn first and offered input last.
void CTsFrame::InsertChild(CTsFrame* child, int index) {
  AddChild(child);
  m_children.MoveTo(child, index);
}

// The notice climbs to the root and does nothing by itself; a subclass acts on it by overriding
// this.
void CTsFrame::LayoutChanged() {
  if (CTsFrame* parent = GetParent()) parent->LayoutChanged();
}

void CTsFrame::DeleteLater(CTsFrame* owner, CTsObject* object) {
  if (object == nullptr) return;
  g_deferredDeletes.Add(new TsDeferredDelete{owner, object});
}

void CTsFrame::DeleteChild(CTsFrame* child) {
  const int index = m_children.Find(child);
  if (index >= 0) m_children.RemoveAt(index);
}

// The message box is among the children, so its pointer must be cleared as well; message calls
// then do nothing.
void CTsFrame::DeleteAllChildren() {
  m_children.DeleteAll();
  m_messageBox = nullptr;
}

void CTsFrame::InvalidateLayer(int layer) {
  DirtyRectsAdd(m_bounds, layer);
  // Children of a frame that does not clip may lie outside m_bounds, so they need rectangles of
  // their own. They are marked on layer 0, whatever layer was asked for.
  if (!m_props->m_clip) {
    for (int i = 0; i < m_children.Count(); ++i) ChildAt(i)->Invalidate();
  }
}

void CTsFrame::Invalidate() {
  InvalidateLayer(0);
}

// Membership of g_tickFrames is the real state; m_ticking in the props is only the starting value
// and is not updated.
void CTsFrame::SetTicking(bool on) {
  if (on) {
    g_tickFrames.Join(this);
  } else {
    g_tickFrames.Leave(this);
  }
}

void CTsFrame::TimerTick() {
  InvalidateLayer(1);
}

// Zero or a negative count takes the frame off the list. The count is stored before joining, so a
// frame joins with a positive one.
void CTsFrame::SetRedrawCountdown(int32_t count) {
  if (count > 0) {
    m_redrawCountdown = count;
    g_countdownFrames.Join(this);
  } else {
    g_countdownFrames.Leave(this);
    m_redrawCountdown = 0;
  }
}

void CTsFrame::SetEnabled(bool on) {
  // Runs before the flag is stored, so IsEnabled still gives the old state inside the hook. It is
  // called even when the state does not change.
  OnEnabledChanged(on);
  m_props->m_enabled = on;
  Invalidate();
}

bool CTsFrame::IsEnabled() const {
  return m_props->m_enabled;
}

void CTsFrame::OnEnabledChanged(bool) {}

bool CTsFrame::SetVisible(bool on) {
  // The hook's result is only passed on to the caller; the new state is stored either way.
  const bool result = OnVisibleChanging(on);
  if (on != m_props->m_visible) Invalidate();
  m_props->m_visible = on;
  return result;
}

bool CTsFrame::IsVisible() const {
  return m_props->m_visible;
}

bool CTsFrame::OnVisibleChanging(bool) {
  return true;
}

// The background is not owned: the one replaced is not deleted, and null just removes it. The new
// one gets its bounds at the next SetBounds, not here.
void CTsFrame::SetBackground(CTsFrame* frame) {
  if (frame != nullptr) frame->SetParent(this);
  m_background = frame;
  Invalidate();
}

CTsFrame* CTsFrame::GetBackground() const {
  return m_background;
}

// Unlike SetBackground with null, this marks nothing for redraw.
void CTsFrame::ClearBackground() {
  m_background = nullptr;
}

void CTsFrame::BringChildToFront(CTsFrame* child) {
  m_children.MoveTo(child, m_children.Count() - 1);
}

int32_t CTsFrame::GetHeight() const {
  return m_height;
}

int32_t CTsFrame::GetWidth() const {
  return m_width;
}

CTsFrame* CTsFrame::GetParent() const {
  return m_props->m_parent;
}

const TsRect& CTsFrame::GetBounds() const {
  return m_bounds;
}

// Created on first request. Until then the pointer stays null, which StylusToChildren takes to
// mean that nobody is listening.
CTsEvent* CTsFrame::StylusUpSignal() {
  if (m_stylusUpSignal == nullptr) m_stylusUpSignal = CreateNamedEvent(this, m_name.Buffer(), u"");
  return m_stylusUpSignal;
}

CTsEvent* CTsFrame::StylusDownSignal() {
  if (m_stylusDownSignal == nullptr) m_stylusDownSignal = CreateNamedEvent(this, m_name.Buffer(), u"");
  return m_stylusDownSignal;
}

// Created on first request. The delegate is bound to a virtual method, so a subclass only has to
// override OnHandlerA to receive the call.
CTsEventHandler* CTsFrame::HandlerA() {
  if (m_handlerA == nullptr) {
    m_handlerA = CreateEventHandler(
        this, nullptr, nullptr, new CTsMethodDelegate(CTsMethodDelegate::Bind<&CTsFrame::OnHandlerA>(this)));
  }
  return m_handlerA;
}

CTsEventHandler* CTsFrame::HandlerB() {
  if (m_handlerB == nullptr) {
    m_handlerB = CreateEventHandler(
        this, nullptr, nullptr, new CTsMethodDelegate(CTsMethodDelegate::Bind<&CTsFrame::OnHandlerB>(this)));
  }
  return m_handlerB;
}

// Offers the key to the enabled children from the top down, then to the background. The base
// consumes nothing itself; a subclass that uses the key sets m_consumed to end the walk.
void CTsFrame::HandleKeys() {
  if (g_keyState.m_consumed) return;
  for (int i = m_children.Count() - 1; i >= 0 && !g_keyState.m_consumed; --i) {
    CTsFrame* child = ChildAt(i);
    if (child != nullptr && child->IsEnabled()) child->HandleKeys();
  }
  if (!g_keyState.m_consumed && m_background != nullptr && m_background->IsEnabled())
    m_background->HandleKeys();
}

void CTsFrame::KeyDown() {
  if (!g_keyState.m_consumed) HandleKeys();
}

void CTsFrame::OnStylus() {}

void CTsFrame::HandleStylus() {
  if (!IsEnabled() || !IsVisible()) return;
  CTsStylusState& s = g_stylusState;
  // The deepest, topmost frame gets the first chance: children, then the background, then this
  // frame.
  if (!s.m_consumed && (!m_props->m_clip || Contains(m_bounds, s.m_hitX, s.m_hitY))) StylusToChildren();
  if (!s.m_consumed) StylusToBackground();
  if (s.m_consumed) return;
  // A captured frame is the target even when the point is outside it, and while one is captured no
  // other frame becomes a target by lying under the point.
  const bool target =
      s.m_capturedFrame == this || (s.m_capturedFrame == nullptr && Contains(m_bounds, s.m_hitX, s.m_hitY));
  if (target && !m_props->m_clickThrough) {
    s.m_consumed = true;
    OnStylus();
  }
}

void CTsFrame::StylusToChildren() {
  CTsStylusState& s = g_stylusState;
  // Handlers may remove children; ChildAt checks the index on every step.
  for (int i = m_children.Count() - 1; i >= 0 && !s.m_consumed; --i) {
    CTsFrame* child = ChildAt(i);
    if (child == nullptr) continue;
    // The child is used again after this call, so a handler must queue its deletion with
    // DeleteLater instead of deleting it directly.
    child->HandleStylus();
    // Tested after the child has handled the event, so a modal frame that was hidden by its own
    // handler no longer counts. The signals fire even if something inside the child consumed the
    // event.
    if (child->IsModal() && child->IsVisible() && child->IsEnabled()) {
      // Only connected handlers could hear the signal, so an absent one is
      // not created just to fire it.
      if (s.m_down && child->m_stylusDownSignal != nullptr) child->m_stylusDownSignal->FireEmpty();
      if (s.m_up && child->m_stylusUpSignal != nullptr) child->m_stylusUpSignal->FireEmpty();
      // Set even when the point missed the modal child, so siblings below it and the background
      // get nothing.
      s.m_consumed = true;
      return;
    }
  }
}

void CTsFrame::StylusToBackground() {
  if (m_background != nullptr) m_background->HandleStylus();
}

void CTsFrame::ShowMessage(const char16_t* text, bool withCancel) {
  ShowMessageString(CTsString(text), withCancel);
}

void CTsFrame::ShowMessageString(const CTsString& text, bool withCancel) {
  if (m_messageBox == nullptr || g_messageBoxHooks.show == nullptr) return;
  // On top, the modal box is drawn over its siblings and is offered stylus events before them.
  BringChildToFront(m_messageBox);
  g_messageBoxHooks.show(m_messageBox, text, withCancel);
}

void CTsFrame::ShowMessageStyled(uint32_t colour, const CTsImageHandle* font, const char16_t* text,
                                 bool withCancel) {
  // The cast keeps the bits: 0xFF000000 reaches the hook as -16777216.
  SetMessageColour(static_cast<int32_t>(colour));
  SetMessageFont(font);
  ShowMessage(text, withCancel);
}

void CTsFrame::ShowMessageStyledString(uint32_t colour, const CTsImageHandle* font, const CTsString& text,
                                       bool withCancel) {
  SetMessageColour(static_cast<int32_t>(colour));
  SetMessageFont(font);
  ShowMessageString(text, withCancel);
}

void CTsFrame::SetMessageColour(int32_t colour, int32_t second) {
  if (m_messageBox != nullptr && g_messageBoxHooks.setColour != nullptr) {
    g_messageBoxHooks.setColour(m_messageBox, colour, second);
  }
}

void CTsFrame::SetMessageFont(const CTsImageHandle* font) {
  if (m_messageBox != nullptr && g_messageBoxHooks.setFont != nullptr)
    g_messageBoxHooks.setFont(m_messageBox, font);
}

// Draw calls this in place of drawing a hidden child. It reaches the whole subtree, including
// descendants whose own flag says visible. Frames merely outside the clip do not get it.
void CTsFrame::SkipDraw() {
  OnSkipDraw();
  if (m_background != nullptr) m_background->SkipDraw();
  for (int i = 0; i < m_children.Count(); ++i) ChildAt(i)->SkipDraw();
}

void CTsFrame::OnSkipDraw() {}

void CTsFrame::DrawSelf(CTsImage*, const TsRect&, int32_t) {}

// The clip narrows at each level: with a clip from 0 to 100 across, a child spanning 80 to 140 is
// asked to draw only 80 to 100. Alpha is likewise combined on the way down.
void CTsFrame::Draw(CTsImage* target, const TsRect& clip, int32_t alpha) {
  DrawSelf(target, clip, alpha);
  if (m_background != nullptr && Meets(m_background->GetBounds(), clip)) {
    m_background->Draw(target, platform::Intersect(m_background->GetBounds(), clip),
                       TsCombineAlpha(alpha, m_background->GetAlpha()));
  }
  for (int i = 0; i < m_children.Count(); ++i) {
    CTsFrame* child = ChildAt(i);
    if (!child->IsVisible()) {
      child->SkipDraw();
    } else if (Meets(child->GetBounds(), clip)) {
      child->Draw(target, platform::Intersect(child->GetBounds(), clip),
                  TsCombineAlpha(alpha, child->GetAlpha()));
    }
  }
  DrawAfterChildren(target, clip, alpha);
  DrawFinal(target, clip, alpha);
}

void CTsFrame::DrawAfterChildren(CTsImage*, const TsRect&, int32_t) {}

void CTsFrame::DrawFinal(CTsImage*, const TsRect&, int32_t) {}

int CTsFrame::OnHandlerA(const CTsEventArgs&) {
  return 0;
}

int CTsFrame::OnHandlerB(const CTsEventArgs&) {
  return 0;
}

void CTsFrame::SetParent(CTsFrame* frame) {
  m_props->m_parent = frame;
}

// Bounds of 10, 20, 110, 70 give a width of 100 and a height of 50. The size is stored first, so
// code run by the later steps already sees it.
void CTsFrame::SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  m_width = right - left;
  m_height = bottom - top;
  const TsRect rect{left, top, right, bottom};
  SetBoundsRaw(rect);
  LayoutMessageBox(left, top, right, bottom);
  LayoutBackground(rect);
}

// Repeats the layout in place, including a subclass's SetBounds, and resets width and height from
// the bounds.
void CTsFrame::Relayout() {
  SetBounds(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
}

// Changes only the stored number; m_bounds stays as it is, and the next SetBounds overwrites the
// value.
void CTsFrame::SetHeight(int32_t height) {
  m_height = height;
}

void CTsFrame::SetWidth(int32_t width) {
  m_width = width;
}

// A frame that is not focusable leaves the focus where it was. The old holder's flag is cleared
// before the new one is set, so focusing the same frame again still ends with the flag on.
void CTsFrame::SetFocus() {
  if (!m_props->m_focusable) return;
  if (g_focusedFrame != nullptr) {
    g_focusedFrame->m_props->m_hasFocus = false;
    g_focusedFrame->Invalidate();
  }
  m_props->m_hasFocus = true;
  g_focusedFrame = this;
  Invalidate();
}

namespace {

enum class Arrow { kNone, kLeft, kRight, kUp, kDown };

// With several arrows held, the first in this order wins: left and up together count as left.
Arrow PressedArrow() {
  if (g_keyState.m_left) return Arrow::kLeft;
  if (g_keyState.m_right) return Arrow::kRight;
  if (g_keyState.m_up) return Arrow::kUp;
  if (g_keyState.m_down) return Arrow::kDown;
  return Arrow::kNone;
}

// Forgets the frame found but keeps the origin, so the search goes on from the same point. The
// limit is a squared distance, so only centres less than 1000 units away can qualify.
void Empty(TsFocusCandidate* record) {
  record->frame = nullptr;
  record->bestDistance = 1000000;
}

// Example with right pressed and origin 100,100: a frame from 140,90 to 180,130 has its centre at
// 160,110, so the squared distance is 60*60 + 10*10 = 3700. It lies ahead, and its height spans y
// 100, so it also counts as aligned.
void Score(CTsFrame* frame, TsFocusCandidate* record, bool aligned) {
  const TsRect& b = frame->GetBounds();
  const int32_t cx = b.left + (b.right - b.left) / 2;
  const int32_t cy = b.top + (b.bottom - b.top) / 2;
  const int64_t dx = int64_t{cx} - record->originX;
  const int64_t dy = int64_t{cy} - record->originY;
  const int64_t d = dx * dx + dy * dy;
  // On a tie the frame found earlier stays. The test also keeps d below 1000000, so the narrowing
  // cast at the end cannot overflow.
  if (d >= record->bestDistance) return;
  const int32_t ox = record->originX, oy = record->originY;
  bool ahead = false;
  bool spans = false;
  switch (PressedArrow()) {
    case Arrow::kLeft:
      ahead = cx < ox;
      spans = b.top < oy && oy < b.bottom;
      break;
    case Arrow::kRight:
      ahead = cx > ox;
      spans = b.top < oy && oy < b.bottom;
      break;
    case Arrow::kUp:
      ahead = cy < oy;
      spans = b.left < ox && ox < b.right;
      break;
    case Arrow::kDown:
      ahead = cy > oy;
      spans = b.left < ox && ox < b.right;
      break;
    case Arrow::kNone:
      return;
  }
  if (!ahead || (aligned && !spans)) return;
  record->frame = frame;
  record->bestX = cx;
  record->bestY = cy;
  record->bestDistance = static_cast<int32_t>(d);
}

}  // namespace

// Searches the tree below this frame, starting from the centre of the focused one. An aligned
// frame wins over a nearer one off to the side: aligned at 200 units beats unaligned at 50. If
// neither is found, the focus stays.
void CTsFrame::MoveFocus() {
  // Without a focused frame there is no origin to move from.
  if (g_focusedFrame == nullptr) return;
  const TsRect& b = g_focusedFrame->GetBounds();
  TsFocusCandidate any, aligned;
  any.originX = aligned.originX = any.bestX = aligned.bestX = b.left + (b.right - b.left) / 2;
  any.originY = aligned.originY = any.bestY = aligned.bestY = b.top + (b.bottom - b.top) / 2;
  CollectFocusCandidates(&any, &aligned);
  if (aligned.frame != nullptr) {
    aligned.frame->SetFocus();
  } else if (any.frame != nullptr) {
    any.frame->SetFocus();
  }
}

void CTsFrame::CollectFocusCandidates(TsFocusCandidate* any, TsFocusCandidate* aligned) {
  const bool live = IsVisible() && IsEnabled();
  // Whatever was found outside a modal frame is dropped, so the focus can only land inside it.
  if (IsModal() && live) {
    Empty(any);
    Empty(aligned);
  }
  if (!IsFocusable() && !IsClickThrough()) {
    // A frame that would take the tap hides what lies under it.
    if (Contains(m_bounds, any->bestX, any->bestY)) Empty(any);
    if (Contains(m_bounds, aligned->bestX, aligned->bestY)) Empty(aligned);
  }
  for (int i = m_children.Count() - 1; i >= 0 && !any->done; --i) {
    CTsFrame* child = ChildAt(i);
    if (child->IsEnabled() && child->IsVisible()) child->CollectFocusCandidates(any, aligned);
  }
  if (!any->done && m_background != nullptr && m_background->IsEnabled() && m_background->IsVisible()) {
    m_background->CollectFocusCandidates(any, aligned);
  }
  if (!any->done && this != g_focusedFrame && IsFocusable() && live) {
    Score(this, any, false);
    Score(this, aligned, true);
  }
  // Set after the modal frame's own subtree and the frame itself were scored. Callers further up
  // then skip their remaining children, their background and themselves. Both records are marked
  // together, so testing any->done is enough.
  if (IsModal()) any->done = aligned->done = true;
}

// There is one slot per frame, so a second save replaces the first.
void CTsFrame::SaveFocus() {
  m_savedFocus = g_focusedFrame;
}

void CTsFrame::SaveFocusAndFocus(CTsFrame* frame) {
  if (frame == nullptr) return;
  SaveFocus();
  frame->SetFocus();
}

// With nothing saved, the focus stays where it is. A saved frame that is no longer focusable does
// not get it back, but the slot is emptied all the same.
void CTsFrame::RestoreFocus() {
  if (m_savedFocus == nullptr) return;
  m_savedFocus->SetFocus();
  m_savedFocus = nullptr;
}

void CTsFrame::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (m_messageBox != nullptr) m_messageBox->SetBounds(left, top, right, bottom);
}

void CTsFrame::LayoutBackground(const TsRect& rect) {
  if (m_background != nullptr) m_background->SetBounds(rect.left, rect.top, rect.right, rect.bottom);
}

// Does not touch m_width or m_height; SetBounds keeps those in step.
void CTsFrame::SetBoundsRaw(const TsRect& rect) {
  Invalidate();
  m_bounds = rect;
  Invalidate();
}

// The box is owned through m_children, and the returned pointer is only a shortcut to it. It
// starts hidden, so as a modal child it blocks no input until a message is shown.
CTsFrame* CTsFrame::CreateMessageBox() {
  if (!m_props->m_hasMessageBox || g_messageBoxHooks.create == nullptr) return nullptr;
  CTsFrame* box = g_messageBoxHooks.create(this);
  if (box == nullptr) return nullptr;
  AddChild(box);
  box->SetVisible(false);
  return box;
}

void TsFlushDeferredDeletes() {
  while (g_deferredDeletes.Count() > 0) {
    const int last = g_deferredDeletes.Count() - 1;
    // Copied and taken off the queue before anything is deleted, because destructors edit the
    // queue. Example: child C queued with owner P, then P queued without an owner. P goes first
    // and takes C with it, and C's destructor drops the record that still named it.
    const TsDeferredDelete record = *static_cast<TsDeferredDelete*>(g_deferredDeletes.At(last));
    g_deferredDeletes.RemoveAt(last);
    if (record.owner != nullptr) {
      record.owner->DeleteChild(dynamic_cast<CTsFrame*>(record.object));
    } else {
      delete record.object;
    }
  }
}
