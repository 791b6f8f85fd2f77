// Bitmap-font strips rendered with FreeType, laid out as the game's loaders
// read them: keyed strips with a white ruler row, and anti-aliased glyph
// strips in the input form that the alpha image's compaction rewrites.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/fonts.h"
#include "tools/asset-gen/raster.h"

namespace assetgen {

// The characters of each set, in glyph order.
std::u32string CharacterSet(assets::CharSet set);

// One glyph: `width` columns of coverage over the strip's glyph rows
// (rows 1 to height - 1 of the strip), bearings included.
struct Glyph {
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;
  uint8_t at(int x, int y) const { return coverage[static_cast<size_t>(y) * width + x]; }
  uint8_t& at(int x, int y) { return coverage[static_cast<size_t>(y) * width + x]; }
};

// A glyph drawn by code (icons, signs): `draw` gets the cairo context and the
// glyph's width and height in pixels.
Glyph DrawnGlyph(int width, int rows, const std::function<void(cairo_t*, double, double)>& draw);

// Glyph strip: row 0 marks the space's columns in white; every further glyph
// follows after two blank columns, each ending in one blank column, with no
// blank column inside it (a blank one gets an invisible pixel).
Picture BuildGlyphStrip(const std::vector<Glyph>& glyphs);
// Keyed strip: white ruler runs over each glyph's columns, one magenta
// column between glyphs, glyphs in `ink` on magenta with edges toward `ground`.
Picture BuildKeyedStrip(const std::vector<Glyph>& glyphs, uint32_t ink, uint32_t ground);

// The whole font strip for a screen scale of 1 or 2; empty on failure.
Picture MakeFont(const assets::FontChoice& font, int scale, std::string* error);

}  // namespace assetgen
