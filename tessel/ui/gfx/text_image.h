// Text drawn through the platform's fonts instead of a bitmap strip: the
// text is rendered black on magenta into the font scratch image and reaches
// the target in one keyed blit.
#pragma once

#include <cstdint>

#include "platform/gfx/text.h"
#include "tessel/ui/gfx/image.h"

class CTsTextImage : public CTsImage {
 public:
  CTsTextImage() = default;
  ~CTsTextImage() override;

  // Draws the text set by SetText (then forgets it); nothing without one.
  void DrawText(const TsRect& clip, int32_t alpha, int32_t boxLeft, int32_t boxTop, int32_t boxRight,
                int32_t boxBottom, int32_t originX, int32_t originY, CTsImage* scratch, CTsImage* target,
                bool centreVertically, bool centreHorizontally, int32_t textWidth, int32_t textHeight,
                CTsRawPtrArray* glyphs) override;
  void CreateFont(int32_t height, int32_t width, const char16_t* faceName) override;
  int32_t GetTextWidth(const char16_t* text, CTsRawPtrArray* glyphs) override;
  int32_t GetTextHeight(const char16_t* text) override;
  void FreeGlyphs() override;
  // The pointer is borrowed until the next DrawText.
  void SetText(const char16_t* text) override { m_text = text; }

  // The text's extent in the font, measured on the back buffer's device
  // context, starting from (0, 0, 100, 100).
  virtual TsRect MeasureText(const char16_t* text);

  platform::Font* m_font = nullptr;
  const char16_t* m_text = nullptr;
};
