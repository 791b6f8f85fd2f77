/*
 * Shows a track with a thumb and moves the thumb by stylus or keys. Range and thumb are floats in
 * the owner's units, and pixels come in through Length when drawing and hit testing. A move
 * recomputes m_pageSize from the thumb, shifts both ends, calls Clamp and then fires m_changed,
 * after which the owner reads the new thumb from the fields. UpdateShown keeps the visible state
 * in the focusable flag, and both drawing and stylus handling stop there when the bar is hidden.
 */
#include "tessel/ui/widgets/scroll_bar.h"

#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/skin_manager.h"

CTsFrameScrollBar::CTsFrameScrollBar(const CTsScrollBarProps& props)
    : CTsFrame(props),
      m_interactive(props.m_interactive),
      m_autoHide(props.m_autoHide),
      m_vertical(props.m_vertical),
      m_minimum(props.m_minimum),
      m_maximum(props.m_maximum),
      m_thumbStart(props.m_thumbStart),
      m_thumbEnd(props.m_thumbEnd) {
  if (g_skinManager != nullptr) {
    const TsScrollBarStyle& s = g_skinManager->m_scrollBar;
    m_trackColour = s.m_trackColour;
    m_thumbColour = s.m_thumbColour;
    m_alpha = s.m_alpha;
    m_thickness = s.m_thickness;
    m_border = s.m_border;
    m_borderColour = s.m_borderColour;
    m_borderAlpha = s.m_borderAlpha;
  }
  m_changed = CreateNamedEvent(this, u"", u"");
}

bool CTsFrameScrollBar::UpdateShown() {
  // An auto-hiding bar goes away once the thumb covers the range: 0 to 160 in a range of 160 hides
  // it, 60 to 160 shows it.
  const bool shown = !(m_autoHide && m_thumbEnd - m_thumbStart >= m_maximum - m_minimum);
  m_props->m_focusable = shown;
  return shown;
}

int32_t CTsFrameScrollBar::Length() const {
  return m_vertical ? m_bounds.bottom - m_bounds.top : m_bounds.right - m_bounds.left;
}

void CTsFrameScrollBar::Clamp() {
  // Needs an up-to-date m_pageSize, since the opposite end is rebuilt from it to keep the thumb's
  // length. In a range of 0 to 160 with a page of 100, a thumb at 80 to 180 becomes 60 to 160.
  if (m_thumbStart < m_minimum) {
    m_thumbStart = m_minimum;
    m_thumbEnd = m_minimum + m_pageSize;
  }
  if (m_thumbEnd > m_maximum) {
    m_thumbEnd = m_maximum;
    m_thumbStart = m_maximum - m_pageSize;
  }
}

void CTsFrameScrollBar::FireChanged() {
  // The event carries no position; a handler reads the thumb from the bar, which is passed as the
  // sender.
  m_changed->Fire(CTsEventArgs(0, 0, this, 0));
}

void CTsFrameScrollBar::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (!UpdateShown()) return;
  if (target == nullptr) target = g_screen.GetBackBufferImage();
  if (target == nullptr) return;
  const TsRect& b = m_bounds;
  m_pageSize = m_thumbEnd - m_thumbStart;
  const float range = m_maximum - m_minimum;
  const int32_t length = Length();
  // An empty range has no units; the bar then shows its track only.
  if (range > 0.0f) {
    // Scales units to pixels and drops the fraction. A thumb of 60 to 160 in a range of 160 on a
    // bar 80 long covers pixels 30 to 80.
    const auto p1 = static_cast<int32_t>((m_thumbStart - m_minimum) * static_cast<float>(length) / range);
    const auto p2 = static_cast<int32_t>((m_thumbEnd - m_minimum) * static_cast<float>(length) / range);
    m_thumbRect = m_vertical ? TsRect{b.left, b.top + p1, b.right, b.top + p2}
                             : TsRect{b.left + p1, b.top, b.left + p2, b.bottom};
  } else {
    m_thumbRect = TsRect{b.left, b.top, b.left, b.top};
  }
  const int32_t a = TsCombineAlpha(m_alpha, alpha);
  target->FillRect(clip, a, b.left, b.top, b.right, b.bottom, m_trackColour);
  target->FillRect(clip, a, m_thumbRect.left, m_thumbRect.top, m_thumbRect.right, m_thumbRect.bottom,
                   m_thumbColour);
  if (m_border)
    target->FrameRect(clip, TsCombineAlpha(m_borderAlpha, alpha), b.left, b.top, b.right, b.bottom,
                      m_borderColour);
}

void CTsFrameScrollBar::OnStylus() {
  CTsStylusState& s = g_stylusState;
  if (!UpdateShown()) {
    // A hidden bar gives the event up, so that another frame can have it.
    s.m_consumed = false;
    return;
  }
  if (!m_interactive) return;
  // Marks the bar as the stylus owner; the list's OnTap checks this and keeps its rows out of a
  // drag.
  s.m_capturedFrame = this;
  const float range = m_maximum - m_minimum;
  const int32_t length = Length();
  // Nothing can be scrolled here, and the division below needs a positive length.
  if (range <= 0.0f || length <= 0) return;
  // The page of the last draw, or of the fields an owner wrote since.
  m_pageSize = m_thumbEnd - m_thumbStart;
  const float unitsPerPixel = range / static_cast<float>(length);
  const int32_t along = m_vertical ? s.m_currentY - m_bounds.top : s.m_currentX - m_bounds.left;
  const float under = static_cast<float>(along) * unitsPerPixel + m_minimum;
  // On the thumb, the stylus movement is converted to units so that the thumb keeps pace: at 2
  // units per pixel, 3 pixels move it by 6. Beside the thumb, it jumps one page towards the
  // stylus.
  if (under >= m_thumbStart && under <= m_thumbEnd) {
    const float move = static_cast<float>(m_vertical ? s.m_deltaY : s.m_deltaX) * unitsPerPixel;
    m_thumbStart += move;
    m_thumbEnd += move;
  } else if (under < m_thumbStart) {
    m_thumbStart -= m_pageSize;
    m_thumbEnd -= m_pageSize;
  } else {
    m_thumbStart += m_pageSize;
    m_thumbEnd += m_pageSize;
  }
  // Clamping comes before the event, so handlers read a corrected thumb.
  Clamp();
  FireChanged();
  if (GetParent() != nullptr) GetParent()->Invalidate();
}

void CTsFrameScrollBar::HandleKeys() {
  CTsDeviceKeyState& k = g_keyState;
  if (!HasFocus() || k.m_consumed) return;
  const int32_t c = k.m_typedCharacter;
  const bool typed = k.m_control && k.m_characterTyped;
  const bool back = (k.m_function && c == 112) || (typed && c == u'1');
  const bool forward = (k.m_function && c == 113) || (typed && c == u'2');
  // Other keys are left unconsumed for whoever handles them next.
  if (!back && !forward) return;
  m_pageSize = m_thumbEnd - m_thumbStart;
  if (back) {
    // The end takes the old start before the start moves, so pages join without a gap. Paging
    // forward from 20 to 60 gives 60 to 100.
    m_thumbEnd = m_thumbStart;
    m_thumbStart -= m_pageSize;
  } else {
    m_thumbStart = m_thumbEnd;
    m_thumbEnd += m_pageSize;
  }
  Clamp();
  // Fires even when the thumb was already at its limit and has not moved.
  FireChanged();
  k.m_consumed = true;
}
