/*
 * Draws one line of text inside a frame and keeps computed texts up to date. An ordinary draw
 * calls the virtual RefreshText first, then fills the background and paints GetText inside
 * TextRect, so a computing subclass needs to do no more than update m_text. The status labels run
 * the same RefreshText from TimerTick and ask for a redraw when AssignIfChanged reports a new
 * text. The marquee has a draw of its own, which moves m_offset and then invalidates the frame to
 * get its next step.
 */
#include "tessel/ui/widgets/label.h"

#include <algorithm>
#include <cstdio>

#include "platform/os/power.h"
#include "tessel/base/stopwatch.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/skin_manager.h"

namespace {

// Widens an ASCII-formatted text after an optional leading status glyph
// (0 for none) and assigns it unless the label shows it already; true when
// the text changed.
bool AssignIfChanged(CTsString& text, char16_t glyph, const char* rest) {
  // Holds 23 characters and the terminator. The loop stops one place short of the end, so a longer
  // text is cut instead of running past the buffer.
  char16_t buffer[24];
  size_t n = 0;
  if (glyph != 0) buffer[n++] = glyph;
  for (; *rest != '\0' && n + 1 < sizeof buffer / sizeof buffer[0]; ++rest) buffer[n++] = char16_t(*rest);
  buffer[n] = 0;
  // A text without a buffer counts as changed, and is sorted out here before Equals is called.
  if (text.Buffer() != nullptr && text.Equals(buffer)) return false;
  text.Assign(buffer);
  return true;
}

}  // namespace

CTsFrameLabel::CTsFrameLabel(const CTsLabelProps& props)
    : CTsFrame(props),
      m_centre(props.m_centre),
      m_rightAlign(props.m_rightAlign),
      m_inset(props.m_inset),
      m_margins(props.m_margins),
      m_text(props.m_text) {
  // Without a skin manager m_skin stays as its own type initialises it.
  if (g_skinManager == nullptr) return;
  const CTsLabelTextSkin& skin = g_skinManager->m_labelText;
  m_skin.m_background = skin.m_background;
  m_skin.m_backgroundColour = skin.m_backgroundColour;
  m_skin.m_backgroundAlpha = skin.m_backgroundAlpha;
  m_skin.m_painter = skin.m_painter;
  m_skin.m_border = skin.m_border;
  m_skin.m_borderColour = skin.m_borderColour;
  m_skin.m_borderAlpha = skin.m_borderAlpha;
}

int32_t CTsFrameLabel::GetHeight() const {
  const char16_t* text = GetText();
  // Measuring refills the painter's glyph scratch list, nothing the label
  // shows.
  auto& painter = const_cast<CTsTextPainter&>(m_skin.m_painter);
  // A null text is not measured, which leaves a height of 4.
  return (text != nullptr ? painter.TextHeight(text) : 0) + 4;
}

const char16_t* CTsFrameLabel::GetText() const {
  return m_text.Buffer();
}

TsRect CTsFrameLabel::TextRect() const {
  // The inset shrinks the rectangle, while margins shift its edges by their sign. With bounds 10
  // to 110 across, an inset of 2, a left margin of 3 and a right margin of -5, the text runs from
  // 15 to 103.
  return TsRect{m_bounds.left + m_inset + m_margins.left, m_bounds.top + m_inset + m_margins.top,
                m_bounds.right + m_margins.right - m_inset, m_bounds.bottom + m_margins.bottom - m_inset};
}

bool CTsFrameLabel::RefreshText() {
  return false;
}

void CTsFrameLabel::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  // This has to come before GetText below, so that the current draw already shows the new text.
  if (RefreshText()) Invalidate();
  if (alpha > 255) alpha = 255;
  if (!IsEnabled()) alpha = TsCombineAlpha(alpha, 125);
  CTsImage* t = target != nullptr ? target : g_screen.GetBackBufferImage();
  if (t == nullptr) return;
  if (m_skin.m_background)
    t->FillRect(clip, TsCombineAlpha(alpha, m_skin.m_backgroundAlpha), m_bounds.left, m_bounds.top,
                m_bounds.right, m_bounds.bottom, m_skin.m_backgroundColour);
  const char16_t* text = GetText();
  if (text == nullptr) return;
  const TsRect r = TextRect();
  CTsTextPainter& painter = m_skin.m_painter;
  int32_t xOffset = 0;
  // Centring wins when both flags are set. A text 30 wide in a rectangle 100 wide is shifted by
  // 70; one wider than the rectangle gets a negative shift.
  if (!m_centre && m_rightAlign) xOffset = r.Width() - painter.TextWidth(text);
  painter.Draw(text, clip, alpha, r.left, r.top, r.right, r.bottom, xOffset, 0, TsFontScratch(), t,
               m_centre != 0, true);
}

bool CTsFrameBattery::RefreshText() {
  platform::SystemPowerStatusEx status;
  platform::GetSystemPowerStatusEx(&status, true);
  const uint8_t percent = status.batteryLifePercent;
  // A value above 100 cannot be a charge. It is handled before the charging flag is read, so an
  // unknown charge shows the plain battery glyph even while charging.
  if (percent > 100) return AssignIfChanged(m_text, u'\u00AC', "??%");
  char digits[8];
  std::snprintf(digits, sizeof digits, "%d%%", int(percent));
  const bool charging = (status.batteryFlag & platform::kBatteryFlagCharging) != 0;
  return AssignIfChanged(m_text, charging ? u'\u00A6' : u'\u00AC', digits);
}

void CTsFrameBattery::TimerTick() {
  // The refresh has already stored the new text, so the draw that follows finds no change unless
  // the charge has moved on again.
  if (RefreshText()) InvalidateLayer(1);
}

void CTsFrameClock::GetTime(platform::SystemTime* time) {
  platform::GetLocalTime(time);
}

bool CTsFrameClock::RefreshText() {
  platform::SystemTime time;
  // GetTime is virtual: the elapsed-time label replaces this source alone and shares the
  // formatting and the tick.
  GetTime(&time);
  // Room for three full 16-bit fields, however odd the record.
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", int(time.wHour), int(time.wMinute),
                int(time.wSecond));
  return AssignIfChanged(m_text, 0, buffer);
}

void CTsFrameClock::TimerTick() {
  if (RefreshText()) InvalidateLayer(1);
}

void CTsFrameElapsedTime::GetTime(platform::SystemTime* time) {
  const uint32_t m = g_stopwatch.m_elapsed;
  *time = platform::SystemTime{};
  // For 93784005 ms this gives day 1, 02:03:04 and 5 ms. The hour is taken modulo 24 because whole
  // days go to wDay, which the clock format does not show.
  time->wMilliseconds = uint16_t(m % 1000);
  time->wDay = uint16_t(m / 86400000);
  time->wHour = uint16_t((m / 3600000) % 24);
  time->wMinute = uint16_t((m / 60000) % 60);
  time->wSecond = uint16_t((m / 1000) % 60);
}

void CTsFrameMarquee::SetTextString(const CTsString& text) {
  m_text.AssignString(text);
  m_offset = 0;
}

void CTsFrameMarquee::SetText(const char16_t* text) {
  m_text.Assign(text);
  m_offset = 0;
}

void CTsFrameMarquee::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (alpha > 255) alpha = 255;
  if (!IsEnabled()) alpha = TsCombineAlpha(alpha, 125);
  CTsImage* t = target != nullptr ? target : g_screen.GetBackBufferImage();
  if (t == nullptr) return;
  if (m_skin.m_background)
    t->FillRect(clip, TsCombineAlpha(alpha, m_skin.m_backgroundAlpha), m_bounds.left, m_bounds.top,
                m_bounds.right, m_bounds.bottom, m_skin.m_backgroundColour);
  const char16_t* text = GetText();
  if (text != nullptr) {
    const TsRect r = TextRect();
    const int32_t w = r.Width();
    // The text box slides outside the text rectangle, so the clip is narrowed to that rectangle;
    // otherwise the text would run over the inset and margins.
    const TsRect cut{std::max(clip.left, r.left), std::max(clip.top, r.top), std::min(clip.right, r.right),
                     std::min(clip.bottom, r.bottom)};
    CTsTextPainter& painter = m_skin.m_painter;
    const int32_t textWidth = painter.TextWidth(text);
    if (cut.left < cut.right && cut.top < cut.bottom)
      painter.Draw(text, cut, alpha, r.right + m_offset, r.top, r.right + m_offset + w, r.bottom, 0, 0,
                   TsFontScratch(), t, false, true);
    // The step is taken even when nothing was visible to draw. With a rectangle 100 wide, a text
    // 40 wide and a speed of 2, the text reaches the left edge at -100 and has left it at -140;
    // the next step gives -142, which restarts it at 0.
    m_offset -= m_speed;
    if (m_offset < -(textWidth + w)) m_offset = 0;
  }
  // Requested even without a text, so the frame keeps drawing itself. Movement is counted in
  // draws, not in time, so the redraw rate sets the real speed.
  Invalidate();
}

namespace {

template <class Label>
Label* CreateStatusLabel(const CTsImageHandle* font, CTsFrame* parent) {
  // The frame keeps its own copy of the props.
  CTsLabelProps props;
  // TimerTick is where these labels notice a new text between draws, so the builder asks for
  // ticks.
  props.m_ticking = true;
  props.m_clickThrough = true;
  auto* label = new Label(props);
  // Set after construction, because the constructor copies the skin's painter and would replace a
  // font set earlier.
  if (font != nullptr) label->m_skin.m_painter.SetFont(*font);
  if (parent != nullptr) parent->AddChild(label);
  return label;
}

}  // namespace

CTsFrameBattery* CreateBatteryLabel(const void*, const CTsImageHandle* font, CTsFrame* parent) {
  return CreateStatusLabel<CTsFrameBattery>(font, parent);
}

CTsFrameClock* CreateClockLabel(const void*, const CTsImageHandle* font, CTsFrame* parent) {
  return CreateStatusLabel<CTsFrameClock>(font, parent);
}

CTsFrameElapsedTime* CreateElapsedTimeLabel(const void*, const CTsImageHandle* font, CTsFrame* parent) {
  return CreateStatusLabel<CTsFrameElapsedTime>(font, parent);
}
