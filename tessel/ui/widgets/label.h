// Labels: one line of bitmap-font text inside the frame's bounds, with an
// optional filled background, an inset, margins and left, centred or right
// alignment; and three status labels that compute their text (battery
// charge, time of day, play time), and the scrolling marquee.
//
// A status label ticks four times a second but asks for a redraw only when
// its text has changed, so the clock costs one small redraw a second and
// the battery almost none.
//
// A label copies the skin manager's label record when it is built and never
// reads the skin again.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "platform/os/local_time.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/gfx/image_ref.h"
#include "tessel/ui/gfx/text_painter.h"

class CTsLabelProps : public CTsFrameProps {
 public:
  // Stylus events fall through a label unless the caller clears the flag.
  CTsLabelProps() {
    m_text.Assign(u"Label");
    m_clickThrough = true;
  }
  ~CTsLabelProps() override = default;

  CTsString m_text;
  uint8_t m_centre = 0;
  uint8_t m_rightAlign = 0;
  int32_t m_inset = 0;
  // Signed offsets added to the text rectangle's edges.
  TsRect m_margins{0, 0, 0, 0};
};

class CTsFrameLabel : public CTsFrame {
 public:
  explicit CTsFrameLabel(const CTsLabelProps& props);
  ~CTsFrameLabel() override = default;

  // The font height of the text plus 4.
  int32_t GetHeight() const override;
  // A disabled label draws at ((alpha + 1) * 126 >> 8) - 1. Without a font
  // image only the background is drawn. A computed text is brought up to
  // date first; when that changes it, the whole label is invalidated, since
  // this draw may cover only part of it.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // Owned by the label; null when the text was assigned a null buffer.
  virtual const char16_t* GetText() const;
  // Labels that compute their text rebuild it here and return whether it
  // changed; the others show what their owner assigned and return false.
  virtual bool RefreshText();

  // The rectangle the text is laid out in: inset on every side, margins
  // added to the edges.
  TsRect TextRect() const;

  uint8_t m_centre;
  uint8_t m_rightAlign;
  int32_t m_inset;
  TsRect m_margins;
  CTsString m_text;
  // The border values are carried for subclasses; the label draws none.
  CTsLabelTextSkin m_skin;
};

class CTsFrameBattery : public CTsFrameLabel {
 public:
  using CTsFrameLabel::CTsFrameLabel;
  // "¦NN%" while charging, "¬NN%" otherwise, "¬??%" for an unknown charge
  // (¦ and ¬ are the status font's charging and battery glyphs).
  bool RefreshText() override;
  // Invalidates the label only when the text changed.
  void TimerTick() override;
};

class CTsFrameClock : public CTsFrameLabel {
 public:
  using CTsFrameLabel::CTsFrameLabel;
  // "hh:mm:ss" from GetTime.
  bool RefreshText() override;
  // Invalidates the label only when the text changed.
  void TimerTick() override;
  // The platform's local time of day.
  virtual void GetTime(platform::SystemTime* time);
};

class CTsFrameElapsedTime : public CTsFrameClock {
 public:
  using CTsFrameClock::CTsFrameClock;
  // The play stopwatch's elapsed time as days, hours, minutes, seconds and
  // milliseconds (year and month 0), so the shown time wraps after a day.
  void GetTime(platform::SystemTime* time) override;
};

// Text that scrolls from right to left through the text rectangle, one step
// per draw; the builder chooses the speed.
class CTsFrameMarquee : public CTsFrameLabel {
 public:
  using CTsFrameLabel::CTsFrameLabel;
  // Draws the text at the current offset, clipped to the text rectangle,
  // advances the offset and invalidates the marquee so that it moves on
  // the next redraw.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // Both assign the text and start it again just beyond the right edge.
  virtual void SetTextString(const CTsString& text);
  virtual void SetText(const char16_t* text);

  int32_t m_speed = 0;   // pixels per drawn frame
  int32_t m_offset = 0;  // 0: the text starts just beyond the right edge
};

// Each builds a ticking, click-through status label (text "Label" until its
// first draw), sets its painter's font when one is given and adds it to
// `parent` when one is given. The context is not read.
CTsFrameBattery* CreateBatteryLabel(const void* context, const CTsImageHandle* font, CTsFrame* parent);
CTsFrameClock* CreateClockLabel(const void* context, const CTsImageHandle* font, CTsFrame* parent);
CTsFrameElapsedTime* CreateElapsedTimeLabel(const void* context, const CTsImageHandle* font,
                                            CTsFrame* parent);
