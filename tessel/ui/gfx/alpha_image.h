// Images with a second surface of the same size that gives every pixel its
// own opacity (the kit's mask rule reads its green bits): anti-aliased
// button faces, shadows and fonts.
#pragma once

#include <cstdint>

#include "tessel/ui/gfx/image.h"

class CTsAlphaImage : public CTsGlyphImage {
 public:
  CTsAlphaImage() = default;
  ~CTsAlphaImage() override;

  // Masked blit; needs both surfaces.
  void Blit(const TsRect& clip, int32_t alpha, int32_t sl, int32_t st, int32_t sr, int32_t sb, int32_t x,
            int32_t y, CTsImage* target) override;
  void BlitTwoPass(const TsRect& clip, int32_t alpha, const TsRect& source, int32_t x, int32_t y,
                   CTsImage* target) override;
  // Tiles of the source rectangle over the destination, cut to it.
  void TileRectPart(const TsRect& clip, int32_t alpha, CTsImage* target, const TsRect& destination,
                    const TsRect& source) override;
  // Each glyph straight onto the target through its own opacity (the
  // caller's alpha is not applied); the scratch image is not used.
  void DrawText(const TsRect& clip, int32_t alpha, int32_t boxLeft, int32_t boxTop, int32_t boxRight,
                int32_t boxBottom, int32_t originX, int32_t originY, CTsImage* scratch, CTsImage* target,
                bool centreVertically, bool centreHorizontally, int32_t textWidth, int32_t textHeight,
                CTsRawPtrArray* glyphs) override;
  void ReleaseSurface() override;
  void LoadModuleResourcePair(platform::ModuleHandle module, int32_t colourId, int32_t alphaId,
                              const char16_t* type) override;
  void LoadResourcePair(int32_t colourId, int32_t alphaId, const char16_t* type) override;
  void LoadStreamPair(CTsImageStream* colour, CTsImageStream* alpha) override;
  void LoadRawStreamPair(CTsImageStream* colour, CTsImageStream* alpha) override;
  void LoadPackagePair(CTsPackage* package, const char16_t* colourName, const char16_t* alphaName) override;
  // One picture serves as colour and as its own opacity (self-masked).
  void LoadRawStream(CTsImageStream* stream) override;
  void LoadPackageEntry(CTsPackage* package, const char16_t* name) override;
  void CreateBlank(int32_t width, int32_t height) override;
  // Floods the colour surface of a self-masked image with the colour, so
  // that the picture's grey levels become the text's opacity.
  void SetFontColour(uint32_t colour) override;
  // Rewrites an anti-aliased font strip (a marked space, then unmarked
  // glyphs on black separated by blank columns) into a glyph strip with one
  // white-marked run per glyph and one (narrow) or two blank separator
  // columns between runs.
  void CompactGlyphStrip(bool narrow) override;

  platform::Surface* m_alphaSurface = nullptr;
  uint8_t m_selfMasked = 0;
  int32_t m_lastColour = -1;

 protected:
  void KitBlit(platform::GameDisplay* display, int32_t x, int32_t y, const TsRect& source) override;
  void KitStretch(platform::GameDisplay* display, const TsRect& destination, const TsRect& source) override;
  bool CanBlit() const override { return m_surface != nullptr && m_alphaSurface != nullptr; }
};
