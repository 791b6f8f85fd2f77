// The scroll bar: a thumb over a floating-point range that owners read
// after Changed fires. The stylus pages or drags the thumb; F1 and F2 (or
// control with "1" and "2") page while the bar has the focus.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/base/object.h"
#include "tessel/ui/core/frame.h"

class CTsScrollBarProps : public CTsFrameProps {
 public:
  uint8_t m_interactive = 0;
  uint8_t m_autoHide = 0;
  uint8_t m_vertical = 0;
  float m_minimum = 0.0f;
  float m_maximum = 0.0f;
  float m_thumbStart = 0.0f;
  float m_thumbEnd = 0.0f;
};

class CTsFrameScrollBar : public CTsFrame {
 public:
  explicit CTsFrameScrollBar(const CTsScrollBarProps& props);
  ~CTsFrameScrollBar() override = default;

  void HandleKeys() override;
  void OnStylus() override;
  void HandleStylus() override { CTsFrame::HandleStylus(); }
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;

  CTsObject m_object;
  uint32_t m_trackColour = 0;
  uint32_t m_thumbColour = 0;
  int32_t m_alpha = 0;
  int32_t m_thickness = 0;
  uint8_t m_border = 0;
  uint32_t m_borderColour = 0;
  int32_t m_borderAlpha = 0;
  // Fires with the bar as sender.
  CTsEvent* m_changed = nullptr;
  uint8_t m_interactive;
  uint8_t m_autoHide;
  uint8_t m_vertical;
  float m_minimum;
  float m_maximum;
  float m_thumbStart;
  float m_thumbEnd;
  TsRect m_thumbRect{0, 0, 0, 0};
  float m_pageSize = 0.0f;

 private:
  // Stores the shown state in the props' focusable flag.
  bool UpdateShown();
  int32_t Length() const;
  void Clamp();
  void FireChanged();
};
