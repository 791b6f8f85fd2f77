// Images: 16-bit RGB565 surfaces of the game kit behind one interface of
// drawing, loading and measuring. An image is a blit source and a drawing
// target alike; the screen's back buffer is itself an image.
//
// The drawing rule every operation follows:
//  1. the caller's alpha a and the image's own alpha combine as
//     ((a + 1) * (alpha + 1) >> 8) - 1; at 0 or below nothing is drawn;
//  2. the target (for a blit the target image, for a line or rectangle this
//     image) becomes the kit's render target; an image without a surface is
//     drawn into only when it stands for the back buffer;
//  3. the kit's alpha is set to the combined alpha;
//  4. the clip is limited to the target (and, for some operations, to the
//     target's bounds);
//  5. the kit draws;
//  6. the back buffer becomes the render target again.
//
// Colours are platform colour values (red in the low byte), turned into
// RGB565 by truncation.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/gfx/types.h"
#include "platform/os/resources.h"
#include "tessel/base/ptr_array.h"
#include "tessel/base/ts_string.h"

namespace platform {
class GameDisplay;
}

class CTsImage;
class CTsPackage;

using TsRect = platform::Rect;

// Where an image loader reads from. The program defines the interface only;
// a raw stream also tells the picture's width and height.
class CTsImageStream {
 public:
  virtual ~CTsImageStream() = default;
  virtual void* Open() = 0;
  virtual void Begin(void* handle) = 0;
  // Bytes the next Read delivers.
  virtual int32_t Size() = 0;
  // Writes exactly Size() bytes into `buffer`; false on failure.
  virtual bool Read(void* handle, void* buffer) = 0;
  virtual void End(void* handle) = 0;
  virtual int32_t Width() { return 0; }
  virtual int32_t Height() { return 0; }
};

// The parameter block of BlitScaledCentred.
struct TsScaledBlit {
  TsRect source;
  int32_t cx = 0;
  int32_t cy = 0;
  CTsImage* target = nullptr;
  TsRect area;  // the destination may not leave it
  float scale = 1.0f;
};

// The abstract drawable: every operation does nothing or returns 0 or none.
class CTsDrawable {
 public:
  virtual ~CTsDrawable() = default;

  virtual void Blit(const TsRect& clip, int32_t alpha, int32_t sl, int32_t st, int32_t sr, int32_t sb,
                    int32_t x, int32_t y, CTsImage* target);
  virtual void BlitMasked(const TsRect& clip, const int32_t* alpha, const TsRect& source, int32_t x,
                          int32_t y, int32_t x2, int32_t y2, CTsImage* second, CTsImage* target);
  virtual void BlitShaded(const TsRect& clip, int32_t alpha, const TsRect& source, int32_t x, int32_t y,
                          CTsImage* target);
  virtual void BlitTwoPass(const TsRect& clip, int32_t alpha, const TsRect& source, int32_t x, int32_t y,
                           CTsImage* target);
  virtual void TileRectPart(const TsRect& clip, int32_t alpha, CTsImage* target, const TsRect& destination,
                            const TsRect& source);
  virtual void TileRect(const TsRect& clip, int32_t alpha, CTsImage* target, const TsRect& destination);
  virtual void BlitRotated(const TsRect& ignored, int32_t alpha, int32_t x, int32_t y, CTsImage* target,
                           float angle);
  // The part of the source that was drawn; (-1, -1, -1, -1) when nothing.
  virtual TsRect BlitScaledCentred(const TsRect& clip, int32_t alpha, const TsScaledBlit& params);
  virtual void BlitStretched(const TsRect& clip, int32_t alpha, const TsRect& source,
                             const TsRect& destination, CTsImage* target);
  // Draws text measured by GetTextWidth, whose glyph rectangles stand in
  // `glyphs`, at (origin + box), centred in the box on request.
  virtual void DrawText(const TsRect& clip, int32_t alpha, int32_t boxLeft, int32_t boxTop, int32_t boxRight,
                        int32_t boxBottom, int32_t originX, int32_t originY, CTsImage* scratch,
                        CTsImage* target, bool centreVertically, bool centreHorizontally, int32_t textWidth,
                        int32_t textHeight, CTsRawPtrArray* glyphs);
  virtual void Spare() {}
  virtual void DrawLine(const TsRect& clip, int32_t alpha, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        uint32_t colour);
  virtual void FrameRect(const TsRect& clip, int32_t alpha, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, uint32_t colour);
  virtual void FillRect(const TsRect& clip, int32_t alpha, int32_t left, int32_t top, int32_t right,
                        int32_t bottom, uint32_t colour);
  virtual void FillRectPacked(const TsRect& clip, int32_t alpha, int32_t left, int32_t top, int32_t right,
                              int32_t bottom, uint16_t value);
  virtual void CreateFont(int32_t height, int32_t width, const char16_t* faceName);
  virtual void SetCharacterSet(const char16_t* characters);
  virtual int32_t GetWidth() { return 0; }
  virtual int32_t GetHeight() { return 0; }
  // Fills `glyphs` (emptied first) with one heap rectangle per drawn
  // character and returns the text's width.
  virtual int32_t GetTextWidth(const char16_t* text, CTsRawPtrArray* glyphs);
  virtual int32_t GetTextHeight(const char16_t* text);
  virtual uint16_t GetPixel(int32_t x, int32_t y);
  virtual void SetPixel(int32_t x, int32_t y, uint16_t value);
  virtual void FreeGlyphs() {}
  virtual void ReleaseSurface() {}
  virtual void DropSurface() {}
  virtual const CTsString* GetCharacterSet() { return nullptr; }
  // One rectangle per character of the set, or none.
  virtual const TsRect* GetGlyphRects() { return nullptr; }
  virtual void SetText(const char16_t* text);
  virtual void LoadFile(const char16_t* name);
  virtual void LoadModuleResourcePair(platform::ModuleHandle module, int32_t colourId, int32_t alphaId,
                                      const char16_t* type);
  virtual void LoadResourcePair(int32_t colourId, int32_t alphaId, const char16_t* type);
  virtual void LoadStreamPair(CTsImageStream* colour, CTsImageStream* alpha);
  virtual void LoadRawStreamPair(CTsImageStream* colour, CTsImageStream* alpha);
  virtual void LoadPackagePair(CTsPackage* package, const char16_t* colourName, const char16_t* alphaName);
  virtual void LoadModuleResource(platform::ModuleHandle module, int32_t id, const char16_t* type);
  virtual void LoadResource(int32_t id, const char16_t* type);
  virtual void LoadRawStream(CTsImageStream* stream);
  virtual void LoadStream(CTsImageStream* stream);
  virtual void LoadPackageEntry(CTsPackage* package, const char16_t* name);
  virtual void CreateBlank(int32_t width, int32_t height);
  virtual void ResetBounds() {}
  virtual bool ClipBounds(const TsRect& rect);
  virtual void Spare2() {}
  virtual void SetColourKeyRGB(uint8_t red, uint8_t green, uint8_t blue);
  virtual void SetColourKey(uint32_t colour);
  virtual void SetFontColour(uint32_t colour);
  virtual void CompactGlyphStrip(bool narrow);
  virtual void AttachSurface(platform::Surface* surface, bool borrowed);
  virtual void ShareSurface(CTsImage* other);
};

class CTsImage : public CTsDrawable {
 public:
  CTsImage() = default;
  ~CTsImage() override;
  CTsImage(const CTsImage&) = delete;
  CTsImage& operator=(const CTsImage&) = delete;

  void Blit(const TsRect& clip, int32_t alpha, int32_t sl, int32_t st, int32_t sr, int32_t sb, int32_t x,
            int32_t y, CTsImage* target) override;
  void BlitMasked(const TsRect& clip, const int32_t* alpha, const TsRect& source, int32_t x, int32_t y,
                  int32_t x2, int32_t y2, CTsImage* second, CTsImage* target) override;
  void BlitShaded(const TsRect& clip, int32_t alpha, const TsRect& source, int32_t x, int32_t y,
                  CTsImage* target) override;
  void BlitTwoPass(const TsRect& clip, int32_t alpha, const TsRect& source, int32_t x, int32_t y,
                   CTsImage* target) override;
  void TileRect(const TsRect& clip, int32_t alpha, CTsImage* target, const TsRect& destination) override;
  void BlitRotated(const TsRect& ignored, int32_t alpha, int32_t x, int32_t y, CTsImage* target,
                   float angle) override;
  TsRect BlitScaledCentred(const TsRect& clip, int32_t alpha, const TsScaledBlit& params) override;
  void BlitStretched(const TsRect& clip, int32_t alpha, const TsRect& source, const TsRect& destination,
                     CTsImage* target) override;
  void DrawLine(const TsRect& clip, int32_t alpha, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                uint32_t colour) override;
  void FrameRect(const TsRect& clip, int32_t alpha, int32_t left, int32_t top, int32_t right, int32_t bottom,
                 uint32_t colour) override;
  void FillRect(const TsRect& clip, int32_t alpha, int32_t left, int32_t top, int32_t right, int32_t bottom,
                uint32_t colour) override;
  void FillRectPacked(const TsRect& clip, int32_t alpha, int32_t left, int32_t top, int32_t right,
                      int32_t bottom, uint16_t value) override;
  int32_t GetWidth() override;
  int32_t GetHeight() override;
  int32_t GetTextHeight(const char16_t* text) override;
  // Outside the surface a pixel reads as 0 and writes are ignored.
  uint16_t GetPixel(int32_t x, int32_t y) override;
  void SetPixel(int32_t x, int32_t y, uint16_t value) override;
  void ReleaseSurface() override;
  void DropSurface() override;
  void LoadFile(const char16_t* name) override;
  void LoadModuleResource(platform::ModuleHandle module, int32_t id, const char16_t* type) override;
  void LoadResource(int32_t id, const char16_t* type) override;
  void LoadRawStream(CTsImageStream* stream) override;
  void LoadStream(CTsImageStream* stream) override;
  void LoadPackageEntry(CTsPackage* package, const char16_t* name) override;
  void CreateBlank(int32_t width, int32_t height) override;
  void ResetBounds() override;
  bool ClipBounds(const TsRect& rect) override;
  void SetColourKeyRGB(uint8_t red, uint8_t green, uint8_t blue) override;
  void SetColourKey(uint32_t colour) override;
  void AttachSurface(platform::Surface* surface, bool borrowed) override;
  void ShareSurface(CTsImage* other) override;

  // The surface this image is drawn into: its own, or the display's current
  // back buffer for the back-buffer image.
  virtual platform::Surface* TargetSurface() { return m_surface; }

  uint8_t m_borrowed = 0;
  int32_t m_alpha = 255;
  TsRect m_bounds;
  uint8_t m_effect = 0;
  platform::Surface* m_surface = nullptr;

 protected:
  // The kit calls behind the blits, which the alpha image replaces by their
  // masked forms.
  virtual void KitBlit(platform::GameDisplay* display, int32_t x, int32_t y, const TsRect& source);
  virtual void KitStretch(platform::GameDisplay* display, const TsRect& destination, const TsRect& source);
  // Whether the image has what its blits need.
  virtual bool CanBlit() const { return m_surface != nullptr; }
};

// An image that can serve as a bitmap font: a strip whose top row marks
// each glyph's columns in white, with a character set in glyph order.
class CTsGlyphImage : public CTsImage {
 public:
  ~CTsGlyphImage() override = default;

  void SetCharacterSet(const char16_t* characters) override;
  // A character outside the set uses the set's eleventh glyph; in a set of
  // fewer than eleven it is left out.
  int32_t GetTextWidth(const char16_t* text, CTsRawPtrArray* glyphs) override;
  int32_t GetTextHeight(const char16_t* text) override;
  void FreeGlyphs() override;
  const CTsString* GetCharacterSet() override { return &m_characterSet; }
  const TsRect* GetGlyphRects() override { return m_glyphRects.empty() ? nullptr : m_glyphRects.data(); }

  std::vector<TsRect> m_glyphRects;
  CTsString m_characterSet;
};

// The plain image; with the back-buffer flag it stands for the display's
// back buffer, owns no surface and asks the display kit for it each time.
class CTsBitmapImage : public CTsGlyphImage {
 public:
  ~CTsBitmapImage() override = default;

  void DrawText(const TsRect& clip, int32_t alpha, int32_t boxLeft, int32_t boxTop, int32_t boxRight,
                int32_t boxBottom, int32_t originX, int32_t originY, CTsImage* scratch, CTsImage* target,
                bool centreVertically, bool centreHorizontally, int32_t textWidth, int32_t textHeight,
                CTsRawPtrArray* glyphs) override;
  int32_t GetWidth() override;
  int32_t GetHeight() override;
  void ReleaseSurface() override;
  platform::Surface* TargetSurface() override;

  uint8_t m_backBuffer = 0;
};

// Opacities combine as ((a + 1) * (b + 1) >> 8) - 1; 0 or below draws nothing.
constexpr int32_t TsCombineAlpha(int32_t a, int32_t b) {
  return (((a + 1) * (b + 1)) >> 8) - 1;
}

// The kit's drawing context that images draw through: the attached
// display's, or one without a back buffer before a display is attached.
platform::GameDisplay* TsDrawingContext();
