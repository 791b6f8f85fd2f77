// Fuzz target: a font strip's pixels as a picture may hold them, through
// the compaction, the glyph scan, measuring and drawing. Byte 0 gives the
// width (1-64), byte 1 the height (1-16) and the separator mode, the rest
// the pixels (two bytes each, missing ones 0).
#include <cstddef>
#include <cstdint>

#include "tessel/ui/gfx/alpha_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int w = 1 + data[0] % 64;
  const int h = 1 + (data[1] & 15);
  const bool narrow = (data[1] & 16) != 0;
  CTsAlphaImage strip;
  strip.CreateBlank(w, h);
  size_t at = 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint16_t v = 0;
      if (at + 1 < size) v = static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
      at += 2;
      strip.SetPixel(x, y, v);
    }
  strip.CompactGlyphStrip(narrow);
  strip.SetCharacterSet(u" 0123456789AB");
  CTsRawPtrArray glyphs;
  const int32_t width = strip.GetTextWidth(u"A1?B0 9", &glyphs);
  CTsBitmapImage target;
  target.CreateBlank(96, 24);
  strip.DrawText(TsRect{0, 0, 96, 24}, 255, 0, 0, 96, 24, 0, 0, nullptr, &target, true, true, width,
                 strip.GetTextHeight(nullptr), &glyphs);
  return 0;
}
