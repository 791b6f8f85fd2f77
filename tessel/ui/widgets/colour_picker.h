// The colour picker: shows the skin's colour palette and reports the colour
// of the screen pixel under the stylus on every down and move event.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/ui/core/frame.h"

class CTsFrameColourPicker : public CTsFrame {
 public:
  explicit CTsFrameColourPicker(const CTsFrameProps& props) : CTsFrame(props) {}
  ~CTsFrameColourPicker() override = default;

  // Picks on down and move events; the frame walk delivers only those
  // inside the bounds, so the pixel read lies on the screen.
  void OnStylus() override;
  // A black one-pixel outline, then the palette stretched onto the bounds.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // Reads the back buffer's pixel at the current stylus point as a COLORREF
  // (red in the low byte), stores it and fires ColourPicked.
  virtual void PickColour();
  virtual CTsEvent* ColourPickedSignal();

  uint32_t m_pickedColour = 0;
  CTsEvent* m_colourPicked = nullptr;
};

// The COLORREF of an RGB565 pixel; the low bits of each channel stay zero.
uint32_t TsColourFromRGB565(uint16_t pixel);
