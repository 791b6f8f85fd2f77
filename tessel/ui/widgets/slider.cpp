/*
 * Turns a stylus position along the bar into a value between the minimum and maximum, and paints
 * the bar filled up to that value. OnStylus either restores the default or hands over to
 * SetFromStylus; both store the value before they fire Changed, so a listener reading it from the
 * sender finds the new one. Drawing uses the same margin and range as the stylus reading, so the
 * filled edge and the read position agree.
 */
#include "tessel/ui/widgets/slider.h"

#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/skin_manager.h"

CTsFrameSlider::CTsFrameSlider(const CTsSliderProps& props)
    : CTsFrame(props),
      m_value(props.m_value),
      m_defaultValue(props.m_defaultValue),
      m_minimum(props.m_minimum),
      m_maximum(props.m_maximum),
      m_vertical(props.m_vertical) {
  if (g_skinManager != nullptr) {
    const TsSliderStyle& s = g_skinManager->m_slider;
    m_trackColour = s.m_trackColour;
    m_margin = s.m_margin;
    m_trackAlpha = s.m_trackAlpha;
    m_trackOutlineColour = s.m_trackOutlineColour;
    m_emptyColour = s.m_emptyColour;
    m_filledColour = s.m_filledColour;
    m_barOutlineColour = s.m_barOutlineColour;
    m_thickness = s.m_thickness;
    m_floor = s.m_floor;
    m_barAlpha = s.m_barAlpha;
    m_barOutline = s.m_barOutline;
  }
  m_changed = CreateNamedEvent(this, u"", u"");
}

void CTsFrameSlider::ResetToDefault() {
  m_value = m_defaultValue;
  m_changed->Fire(CTsEventArgs(0, 0, this, 0));
  Invalidate();
}

void CTsFrameSlider::SetFromStylus() {
  CTsStylusState& s = g_stylusState;
  const TsRect& b = m_bounds;
  const int32_t m = m_margin;
  int32_t offset, length;
  // The vertical bar is measured up from its bottom inner edge, so the value grows upward.
  // Horizontally, bounds 0 to 110 with a margin of 5 give a length of 100, and x 30 gives offset
  // 25.
  if (m_vertical) {
    offset = (b.bottom - m) - s.m_currentY;
    length = b.bottom - 2 * m - b.top;
  } else {
    offset = s.m_currentX - m - b.left;
    length = b.right - b.left - 2 * m;
  }
  s.m_capturedFrame = this;
  // A bar with no length has no position to read.
  if (length <= 0) return;
  // Offsets outside the bar give values outside the range, which the next two lines cut back.
  // Offset 25 of 100 on a range of 0 to 200 gives 50.
  float v = (m_maximum - m_minimum) * static_cast<float>(offset) / static_cast<float>(length) + m_minimum;
  if (v < m_minimum) v = m_minimum;
  if (v > m_maximum) v = m_maximum;
  // With m_floor set, the default is also the lowest value the stylus can reach.
  if (m_floor && v < m_defaultValue) v = m_defaultValue;
  m_value = v;
  m_changed->Fire(CTsEventArgs(0, 0, this, 0));
  Invalidate();
}

void CTsFrameSlider::OnStylus() {
  const CTsStylusState& s = g_stylusState;
  if (s.m_cancel)
    ResetToDefault();
  else if (s.m_down || s.m_move)
    SetFromStylus();
}

void CTsFrameSlider::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (target == nullptr) target = g_screen.GetBackBufferImage();
  if (target == nullptr) return;
  DrawTrack(target, clip, alpha);
  DrawBar(target, clip, alpha);
}

void CTsFrameSlider::DrawTrack(CTsImage* target, const TsRect& clip, int32_t alpha) {
  const TsRect& b = m_bounds;
  const int32_t a = TsCombineAlpha(m_trackAlpha, alpha);
  target->FillRect(clip, a, b.left, b.top, b.right, b.bottom, m_trackColour);
  target->FrameRect(clip, a, b.left, b.top, b.right, b.bottom, m_trackOutlineColour);
}

void CTsFrameSlider::DrawBar(CTsImage* target, const TsRect& clip, int32_t alpha) {
  const int32_t m = m_margin;
  const TsRect in{m_bounds.left + m, m_bounds.top + m, m_bounds.right - m, m_bounds.bottom - m};
  const float range = m_maximum - m_minimum;
  const int32_t extent = m_vertical ? in.bottom - in.top : in.right - in.left;
  int32_t f = 0;
  // An empty range would divide by zero, so the bar is then drawn wholly empty. Value 25 of 0 to
  // 100 over 200 pixels fills 50.
  if (range > 0.0f) f = static_cast<int32_t>((m_value - m_minimum) * static_cast<float>(extent) / range);
  const int32_t a = TsCombineAlpha(m_barAlpha, alpha);
  if (m_vertical) {
    target->FillRect(clip, a, in.left, in.bottom - f, in.right, in.bottom, m_filledColour);
    target->FillRect(clip, a, in.left, in.top, in.right, in.bottom - f, m_emptyColour);
  } else {
    target->FillRect(clip, a, in.left, in.top, in.left + f, in.bottom, m_filledColour);
    target->FillRect(clip, a, in.left + f, in.top, in.right, in.bottom, m_emptyColour);
  }
  if (m_barOutline) target->FrameRect(clip, a, in.left, in.top, in.right, in.bottom, m_barOutlineColour);
}
