// The text painter and the text-skin records in which every control keeps
// its fonts, colours, alphas and sizes.
//
// Records are copied member by member; copying a painter copies its font
// reference (not an acquisition) and its colour only, so a copy releases
// nothing it did not acquire itself.
#pragma once

#include <cstdint>

#include "tessel/base/object.h"
#include "tessel/base/ptr_array.h"
#include "tessel/ui/gfx/image.h"
#include "tessel/ui/gfx/image_ref.h"

class CTsSound;

// Draws and measures text in one bitmap font and one colour.
class CTsTextPainter : public CTsObject {
 public:
  CTsTextPainter() = default;
  CTsTextPainter(const CTsTextPainter& other) : CTsObject() { CopyFrom(other); }
  CTsTextPainter& operator=(const CTsTextPainter& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }
  // The glyph list frees its rectangles; the font handle releases what it
  // acquired.
  ~CTsTextPainter() override = default;

  virtual void CopyFrom(const CTsTextPainter& other);
  // Draws `text` in the box (left, top, right, bottom) shifted by the
  // offsets, centred on request. The scratch image is the shared font
  // surface keyed bitmap fonts compose on; a null target is the back
  // buffer. Returns the text's width, 0 (drawing nothing) without a font
  // image.
  virtual int32_t Draw(const char16_t* text, const TsRect& clip, int32_t alpha, int32_t left, int32_t top,
                       int32_t right, int32_t bottom, int32_t xOffset, int32_t yOffset, CTsImage* scratch,
                       CTsImage* target, bool centreHorizontally, bool centreVertically);
  // Fills the glyph list with the text's glyph rectangles; 0 without a font.
  virtual int32_t TextWidth(const char16_t* text);
  virtual int32_t TextHeight(const char16_t* text);
  // Takes the other handle's reference without acquiring it.
  virtual void SetFont(const CTsImageHandle& font);
  virtual void SetColour(uint32_t colour);

  CTsImageHandle m_font;
  uint32_t m_colour = 0;  // red in the low byte
  CTsRawPtrArray m_glyphs;
};

// The skin's shared font surface (the skin manager's first image), or none
// before a skin is loaded.
CTsImage* TsFontScratch();

class CTsButtonTextSkin : public CTsObject {
 public:
  uint32_t m_faceColourUp = 0;
  int32_t m_faceAlphaUp = 0;
  uint32_t m_faceColourDown = 0;
  int32_t m_faceAlphaDown = 0;
  CTsTextPainter m_painter;
  uint8_t m_border = 0;
  uint32_t m_borderColourUp = 0;
  uint32_t m_borderColourDown = 0;
  int32_t m_borderAlphaUp = 0;
  int32_t m_borderAlphaDown = 0;
  int32_t m_tickHeight = 0;
  int32_t m_tickWidth = 0;
  int32_t m_buttonHeight = 0;
  int32_t m_buttonWidth = 0;
  CTsSound* m_clickSound = nullptr;  // none: silent clicks
};

class CTsLabelTextSkin : public CTsObject {
 public:
  uint8_t m_background = 0;
  uint32_t m_backgroundColour = 0;
  int32_t m_backgroundAlpha = 0;
  CTsTextPainter m_painter;
  uint8_t m_border = 0;
  uint32_t m_borderColour = 0;
  int32_t m_borderAlpha = 0;
};

class CTsDialogTextSkin : public CTsObject {
 public:
  uint32_t m_backgroundColour = 0;
  int32_t m_backgroundAlpha = 0;
  CTsTextPainter m_painter;  // the title's
  // Colours, alphas and a size that the titled dialog reads in this order.
  int32_t m_values[7] = {};
};

class CTsListitemTextSkin : public CTsObject {
 public:
  uint8_t m_border = 0;
  uint32_t m_borderColour = 0;
  int32_t m_borderAlpha = 0;
  uint8_t m_fill = 0;
  uint32_t m_fillColour = 0;
  int32_t m_fillAlpha = 0;
  uint32_t m_selectedFillColour = 0;
  int32_t m_selectedFillAlpha = 0;
  CTsTextPainter m_painter;
  int32_t m_rowHeight = 0;
};

class CTsTextSkin : public CTsObject {
 public:
  CTsTextPainter m_painter;
};

class CTsKeyboardSkin : public CTsObject {
 public:
  int32_t m_keyAlphaDown = 0;
  int32_t m_keyAlphaUp = 0;
  uint32_t m_backgroundColour = 0;
  CTsTextPainter m_keyPainter;
  CTsTextPainter m_specialKeyPainter;
  CTsImageHandle m_keyImage;
  CTsImageHandle m_secondImage;
  int32_t m_rowHeight = 0;
};

class CTsSpinSkin : public CTsObject {
 public:
  int32_t m_arrowThickness = 0;
  CTsImageHandle m_verticalDown;
  CTsImageHandle m_verticalUp;
  CTsImageHandle m_horizontalDown;
  CTsImageHandle m_horizontalUp;
  CTsImageHandle m_digits;
  // Two values the spin digits do not read.
  int32_t m_unusedValue = 0;
  uint8_t m_unusedFlag = 0;
  CTsImageHandle m_overlay;
  int32_t m_overlayAlpha = 0;
};

class CTsCaptionBarSkin : public CTsObject {
 public:
  CTsImageHandle m_background;
  CTsImageHandle m_buttons;
  int32_t m_buttonSize = 0;
  int32_t m_closeCell = 0;
  int32_t m_minimiseCell = 0;
};

class CTsTextBoxSkin : public CTsObject {
 public:
  uint8_t m_border = 0;
  uint32_t m_borderColour = 0;
  int32_t m_borderAlpha = 0;
  uint32_t m_caretColour = 0;
  uint8_t m_fill = 0;
  uint32_t m_fillColour = 0;
  int32_t m_fillAlpha = 0;
  CTsTextPainter m_painter;
  int32_t m_size = 0;  // not read by the text box
  int32_t m_textAlpha = 0;
};

class CTsPicture : public CTsObject {
 public:
  // Lets the picture unload while its owner is hidden.
  virtual void Release() { m_image.Release(); }

  CTsImageHandle m_image;
};
