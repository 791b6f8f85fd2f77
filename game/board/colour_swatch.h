// A button of the colour bar: an image-strip button with one of the ten mark
// colours laid over its face.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/ui/widgets/button.h"

class CColourSwatch : public CTsFrameImageButton {
 public:
  explicit CColourSwatch(const CTsImageButtonProps& props, int16_t colourIndex = 0)
      : CTsFrameImageButton(props), m_colourIndex(colourIndex) {}
  ~CColourSwatch() override = default;

  // Face, border and caption (at the reduced alpha while disabled), then the
  // mark colour inset from the edges at the full alpha.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;

  // 0 (no colour: the blank button) to 10.
  int16_t m_colourIndex;
};
