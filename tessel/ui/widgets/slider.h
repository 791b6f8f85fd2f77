// The slider: a level bar whose value follows the stylus along it and whose
// bar is filled up to the value. A cancelled stylus puts the default back.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/base/object.h"
#include "tessel/ui/core/frame.h"

class CTsSliderProps : public CTsFrameProps {
 public:
  uint8_t m_vertical = 0;
  float m_value = 0.0f;
  float m_defaultValue = 0.0f;
  float m_minimum = 0.0f;
  float m_maximum = 0.0f;
};

class CTsFrameSlider : public CTsFrame {
 public:
  explicit CTsFrameSlider(const CTsSliderProps& props);
  ~CTsFrameSlider() override = default;

  virtual void ResetToDefault();
  virtual void SetFromStylus();
  virtual void DrawTrack(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawBar(CTsImage* target, const TsRect& clip, int32_t alpha);
  void OnStylus() override;
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;

  CTsObject m_object;
  uint32_t m_trackColour = 0;
  int32_t m_margin = 0;
  int32_t m_trackAlpha = 0;
  uint32_t m_trackOutlineColour = 0;
  uint32_t m_emptyColour = 0;
  uint32_t m_filledColour = 0;
  uint32_t m_barOutlineColour = 0;
  int32_t m_thickness = 0;  // for owners laying the slider out
  uint8_t m_floor = 0;
  int32_t m_barAlpha = 0;
  uint8_t m_barOutline = 0;
  // Fires with the slider as sender.
  CTsEvent* m_changed = nullptr;
  float m_value;
  float m_defaultValue;
  float m_minimum;
  float m_maximum;
  uint8_t m_vertical;
};
