/*
 * Steps a digit through arrow clicks and animates a wheel toward it from inside the draw calls.
 * Increment, Decrement and SetValue change m_value at once, then Changed aims the wheel by one
 * digit and asks for a redraw. DrawSelf advances that roll, and on landing calls UpdateRollTarget
 * for the next digit, invalidating for as long as the shown digit and the value differ. The layout
 * flag decides both which picture an arrow gets and which way its handler counts, so those choices
 * have to change together.
 */
#include "tessel/ui/widgets/spin_digits.h"

#include "tessel/base/delegate.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/skin_manager.h"

CTsFrameSpin::CTsFrameSpin(const CTsSpinProps& props)
    : CTsFrame(props),
      m_verticalLayout(props.m_verticalLayout),
      m_rollStep(props.m_rollStep),
      m_maximum(props.m_maximum),
      m_minimum(props.m_minimum) {
  // The skin has to be in place before the arrows are made, since they take their pictures from
  // it.
  if (g_skinManager != nullptr) m_skin = g_skinManager->m_spin;
  m_stepAHandler =
      CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameSpin::StepA>(this).Clone());
  m_stepBHandler =
      CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameSpin::StepB>(this).Clone());
  m_arrowA = CreateArrowA();
  m_arrowB = CreateArrowB();
  m_arrowA->ClickedSignal()->Connect(m_stepAHandler);
  m_arrowB->ClickedSignal()->Connect(m_stepBHandler);
}

CTsFrameImageButton* CTsFrameSpin::CreateArrow(const CTsImageHandle& image) {
  const int32_t scale = g_screen.m_metrics.m_hiRes ? 2 : 1;
  CTsImageButtonProps p;
  p.m_normalCell = 0;
  p.m_pressedCell = -1;
  p.m_image = image;
  p.m_cellHeight = (m_verticalLayout ? 10 : 20) * scale;
  p.m_cellWidth = (m_verticalLayout ? 20 : 10) * scale;
  auto* arrow = new CTsFrameImageButton(p);
  AddChild(arrow);
  return arrow;
}

CTsFrameImageButton* CTsFrameSpin::CreateArrowA() {
  return CreateArrow(m_verticalLayout ? m_skin.m_verticalDown : m_skin.m_horizontalUp);
}

CTsFrameImageButton* CTsFrameSpin::CreateArrowB() {
  return CreateArrow(m_verticalLayout ? m_skin.m_verticalUp : m_skin.m_horizontalDown);
}

void CTsFrameSpin::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  if (m_arrowA == nullptr || m_arrowB == nullptr) return;
  // DrawSelf leaves the same thickness free at both ends of the wheel, so the two have to agree.
  const int32_t g = m_skin.m_arrowThickness;
  if (m_verticalLayout) {
    m_arrowB->SetBounds(left, top, right, top + g);
    m_arrowA->SetBounds(left, bottom - g, right, bottom);
  } else {
    m_arrowB->SetBounds(left, top, left + g, bottom);
    m_arrowA->SetBounds(right - g, top, right, bottom);
  }
}

void CTsFrameSpin::OnEnabledChanged(bool on) {
  CTsFrame::OnEnabledChanged(on);
  if (m_arrowA != nullptr) m_arrowA->SetEnabled(on);
  if (m_arrowB != nullptr) m_arrowB->SetEnabled(on);
}

void CTsFrameSpin::OnSkipDraw() {
  m_skin.m_verticalDown.Release();
  m_skin.m_verticalUp.Release();
  m_skin.m_horizontalDown.Release();
  m_skin.m_horizontalUp.Release();
  m_skin.m_digits.Release();
  m_skin.m_overlay.Release();
  // The arrows draw through their own copies of the handles; those
  // acquisitions would keep the arrow pictures loaded while hidden.
  if (m_arrowA != nullptr) m_arrowA->m_image.Release();
  if (m_arrowB != nullptr) m_arrowB->m_image.Release();
}

void CTsFrameSpin::Changed() {
  UpdateRollTarget();
  Invalidate();
}

void CTsFrameSpin::Increment() {
  if (m_upperLink != nullptr && m_value == *m_upperLink) return;
  // At the maximum the value wraps to the minimum, unless the lower link lies above it: with a
  // range of 0 to 9 and a lower link of 3, a step up from 9 changes nothing.
  if (m_value + 1 > m_maximum) {
    // A wrap would jump past the lower link.
    if (m_lowerLink != nullptr && *m_lowerLink > m_minimum) return;
    m_value = m_minimum;
  } else {
    ++m_value;
  }
  Changed();
}

void CTsFrameSpin::Decrement() {
  if (m_lowerLink != nullptr && m_value == *m_lowerLink) return;
  if (m_value - 1 < m_minimum) {
    if (m_upperLink != nullptr && *m_upperLink < m_maximum) return;
    m_value = m_maximum;
  } else {
    --m_value;
  }
  Changed();
}

int CTsFrameSpin::StepA(const CTsEventArgs&) {
  if (m_verticalLayout)
    Decrement();
  else
    Increment();
  return 0;
}

int CTsFrameSpin::StepB(const CTsEventArgs&) {
  if (m_verticalLayout)
    Increment();
  else
    Decrement();
  return 0;
}

void CTsFrameSpin::SetValue(int32_t v, bool reset) {
  // 27 becomes 7. The remainder of a negative number is zero or negative, so -3 stays -3 and the
  // clamp raises it to the minimum.
  m_value = (reset && !IsEnabled()) ? m_minimum : v % 10;
  if (m_value < m_minimum) m_value = m_minimum;
  if (m_value > m_maximum) m_value = m_maximum;
  Changed();
}

void CTsFrameSpin::UpdateRollTarget() {
  const int32_t d = m_displayed;
  const int32_t v = m_value;
  // A roll under way is left to finish; DrawSelf calls again when it lands.
  if (d == v || m_rollTarget != d) return;
  const int32_t n = m_maximum - m_minimum + 1;
  // Compares the way down with the way up over n digits. From 1 to 9 in a range of 0 to 9, going
  // up takes 8 steps and going down 2, so the wheel heads for 0 and then -1, which DrawSelf turns
  // into 9.
  const bool down = d >= v ? d - v < v + n - d : v - d >= d + n - v;
  m_rollTarget = down ? d - 1 : d + 1;
}

void CTsFrameSpin::SetLowerLink(const int32_t* link) {
  m_lowerLink = link;
}

void CTsFrameSpin::SetUpperLink(const int32_t* link) {
  m_upperLink = link;
}

void CTsFrameSpin::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (!IsEnabled()) alpha = ((alpha + 1) * 151 >> 8) - 1;
  // The wheel rolls one step per draw, so it asks for the next.
  if (m_displayed != m_value) Invalidate();
  if (target == nullptr) target = g_screen.GetBackBufferImage();
  CTsImage* strip = m_skin.m_digits.GetImage();
  if (target == nullptr || strip == nullptr) return;
  const int32_t g = m_skin.m_arrowThickness;
  const TsRect& b = m_bounds;
  const TsRect area = m_verticalLayout ? TsRect{b.left, b.top + g, b.right, b.bottom - g}
                                       : TsRect{b.left + g, b.top, b.right - g, b.bottom};

  if (m_rollTarget != m_displayed && m_progress < 1.0f) {
    m_progress += m_rollStep;
    if (m_progress >= 1.0f) {
      // A target one past either end is folded back into the range: with 0 to 9, 10 becomes 0 and
      // -1 becomes 9.
      if (m_rollTarget > m_maximum) m_rollTarget = m_rollTarget + m_minimum - m_maximum - 1;
      if (m_rollTarget < m_minimum) m_rollTarget = m_maximum + m_rollTarget - m_minimum + 1;
      m_displayed = m_rollTarget;
      m_progress = 0.0f;
      UpdateRollTarget();
    }
  }

  const int32_t t = strip->GetHeight();
  const int32_t cellWidth = strip->GetWidth() / 10;
  if (t > 0 && cellWidth > 0) {
    int32_t base, offset;
    // The offset is how far down the base digit sits, with the digit before it showing above.
    // Rolling from 5 to 4 at progress 0.25 and t 40 puts 5 ten rows down; rolling from 4 to 5 puts
    // 5 thirty rows down, on its way up.
    if (m_displayed > m_rollTarget) {
      base = m_displayed;
      offset = static_cast<int32_t>(static_cast<float>(t * (m_displayed - m_rollTarget)) * m_progress);
    } else {
      base = m_rollTarget;
      offset =
          static_cast<int32_t>(static_cast<float>(t * (m_rollTarget - m_displayed)) * (1.0f - m_progress));
    }
    // At the start of an upward roll the offset equals t, so whole is 1 and the cell drawn is the
    // digit still on show.
    const int32_t whole = offset / t;
    const int32_t r = offset % t;
    auto cellLeft = [cellWidth](int32_t cell) {
      while (cell < 0) cell += 10;
      while (cell >= 10) cell -= 10;
      return cell * cellWidth;
    };
    const int32_t upper = cellLeft(base - whole - 1);
    const int32_t lower = cellLeft(base - whole);
    if (r > 0) strip->Blit(clip, alpha, upper, t - r, upper + cellWidth, t, area.left, area.top, target);
    if (t - r > 0)
      strip->Blit(clip, alpha, lower, 0, lower + cellWidth, t - r, area.left, area.top + r, target);
  }

  if (CTsImage* overlay = m_skin.m_overlay.GetImage(); overlay != nullptr)
    overlay->Blit(clip, TsCombineAlpha(m_skin.m_overlayAlpha, alpha), 0, 0, overlay->GetWidth(),
                  overlay->GetHeight(), area.left, area.top, target);
  target->FrameRect(clip, alpha, area.left, area.top, area.right, area.bottom, 0x000000);
}
