/*
 * Measures and draws UTF-16 text on surfaces through FreeType. One font file is read into memory
 * once, and each Font is a sized face over those shared bytes. DrawText splits the text into
 * lines, measures each, fills its box and then puts the rendered glyphs over it. Font and colours
 * come from the device context, which belongs to the surface and only borrows its font.
 */
#include "platform/gfx/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

struct Font {
  FT_Face face = nullptr;
  int lineHeight = 0;
  int ascender = 0;
};

namespace {

struct FontLibrary {
  FT_Library library = nullptr;
  // FreeType reads a memory face straight from this buffer without copying it, so the bytes must
  // stay unchanged while a face is open.
  std::vector<uint8_t> fileBytes;
  bool ok = false;

  FontLibrary() {
    std::ifstream in(kDefaultFontFile, std::ios::binary);
    if (!in) return;
    fileBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ok = !fileBytes.empty() && FT_Init_FreeType(&library) == 0;
  }
  ~FontLibrary() {
    if (library) FT_Done_FreeType(library);
  }
};

FontLibrary& Library() {
  static FontLibrary lib;
  return lib;
}

Font* MakeFont(int height, int width) {
  FontLibrary& lib = Library();
  if (!lib.ok) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(lib.library, lib.fileBytes.data(), FT_Long(lib.fileBytes.size()), 0, &face) != 0)
    return nullptr;
  const int units = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  // The descender is negative in font units, so the difference is the full cell height.
  const int cell = std::max(1, int(face->ascender - face->descender));
  int ppem;
  if (height < 0) {
    ppem = -height;
  } else if (height > 0) {
    // Scales a cell height down to an em size. With 1000 units per em and a cell of 1200, a height
    // of 24 gives 24 * 1000 / 1200 = 20. A height of 0 takes the same route with 16.
    ppem = std::max(1, int(int64_t{height} * units / cell));
  } else {
    ppem = std::max(1, int(int64_t{16} * units / cell));
  }
  ppem = std::min(ppem, 1024);
  int xppem = ppem;
  if (width > 0) {
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const int avg = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : units / 2;
    // Only the horizontal size follows the requested width: with 1000 units per em and an average
    // of 500, a width of 10 gives 20. Without a usable average in the font, half an em stands in.
    xppem = std::clamp(int(int64_t{width} * units / avg), 1, 1024);
  }
  if (FT_Set_Pixel_Sizes(face, FT_UInt(xppem), FT_UInt(ppem)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  Font* font = new Font;
  font->face = face;
  // Scaled metrics are in 1/64 pixel, so the shift by 6 leaves whole pixels.
  font->ascender = int(face->size->metrics.ascender >> 6);
  font->lineHeight = int((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
  return font;
}

Font* DefaultFont() {
  // MakeFont finishes building the static library before this static is complete, so at exit the
  // face is released first and the library after it. A failed load is kept as null and not tried
  // again.
  static std::unique_ptr<Font, void (*)(Font*)> font(MakeFont(0, 0), [](Font* f) {
    if (f) {
      FT_Done_Face(f->face);
      delete f;
    }
  });
  return font.get();
}

// Splits UTF-16 into code points, one line at a time.
std::vector<std::vector<char32_t>> Lines(const char16_t* text, int count) {
  // Starts with one line, so empty text still counts as one line high, and a trailing break adds
  // an empty line.
  std::vector<std::vector<char32_t>> lines(1);
  size_t n = 0;
  if (count < 0) {
    while (text[n] != 0) ++n;
  } else {
    n = size_t(count);
  }
  for (size_t i = 0; i < n; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An
      // unpaired surrogate goes through as it is.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    // Drops the '\r' of a pair and lets the '\n' make the break; a '\r' alone breaks the line
    // itself.
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') continue;
    if (c == u'\n' || c == u'\r') {
      lines.emplace_back();
      continue;
    }
    lines.back().push_back(c);
  }
  return lines;
}

// Adds up whole-pixel advances, dropping each fraction as DrawText's pen does, so that the filled
// box matches the pen's travel. Characters that fail to load add nothing.
int LineWidth(FT_Face face, const std::vector<char32_t>& line) {
  int w = 0;
  for (char32_t c : line) {
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) w += int(face->glyph->advance.x >> 6);
  }
  return w;
}

inline uint16_t Mix(uint16_t fg, uint16_t bg, int coverage) {
  // Stretches 255 to 256 so that full coverage gives the text colour exactly; with a weight of
  // 255, a channel of 31 over 0 would come out as 30.
  const int a = coverage + (coverage >> 7);  // 0..256
  const int r = ((fg >> 11) * a + (bg >> 11) * (256 - a)) >> 8;
  const int g = (((fg >> 5) & 63) * a + ((bg >> 5) & 63) * (256 - a)) >> 8;
  const int b = ((fg & 31) * a + (bg & 31) * (256 - a)) >> 8;
  return uint16_t((r << 11) | (g << 5) | b);
}

}  // namespace

DeviceContext* SurfaceGetDC(Surface* surface) {
  if (!surface) return nullptr;
  if (!surface->dc_) {
    // Made on first use and kept as long as the surface, so a font or colour set on it is still
    // there the next time it is lent.
    surface->dc_ = std::make_unique<DeviceContext>();
    surface->dc_->surface = surface;
  }
  surface->dcLent_ = true;
  return surface->dc_.get();
}

void SurfaceReleaseDC(Surface* surface, DeviceContext* dc) {
  if (surface && surface->dc_.get() == dc) surface->dcLent_ = false;
}

Font* CreateFontIndirect(const LogFont* logFont) {
  if (!logFont) return nullptr;
  return MakeFont(logFont->height, logFont->width);
}

Font* SelectObject(DeviceContext* dc, Font* font) {
  if (!dc) return nullptr;
  Font* old = dc->font;
  // The context does not own the font. Select another one before deleting it, or the next DrawText
  // would use a freed face.
  dc->font = font;
  return old;
}

bool DeleteObject(Font* font) {
  if (!font) return false;
  FT_Done_Face(font->face);
  delete font;
  return true;
}

uint32_t SetBkColor(DeviceContext* dc, uint32_t colour) {
  if (!dc) return 0;
  // Dropping the top byte lets DrawText compare the colour with 0xFF00FF directly.
  return std::exchange(dc->backgroundColour, colour & 0xFFFFFF);
}

uint32_t SetTextColor(DeviceContext* dc, uint32_t colour) {
  if (!dc) return 0;
  return std::exchange(dc->textColour, colour & 0xFFFFFF);
}

int DrawText(DeviceContext* dc, const char16_t* text, int count, Rect* rect, unsigned format) {
  if (!dc || !text || !rect) return 0;
  Font* font = dc->font ? dc->font : DefaultFont();
  if (!font) return 0;
  FT_Face face = font->face;
  const auto lines = Lines(text, count);
  const int height = font->lineHeight * int(lines.size());
  // Measuring comes before the surface is looked at, so it also works on a context without one.
  if (format & DT_CALCRECT) {
    int width = 0;
    for (const auto& line : lines) width = std::max(width, LineWidth(face, line));
    rect->right = int(std::min<int64_t>(int64_t{rect->left} + width, INT32_MAX));
    rect->bottom = int(std::min<int64_t>(int64_t{rect->top} + height, INT32_MAX));
    return height;
  }
  Surface* s = dc->surface;
  if (!s) return height;
  const Rect box = Intersect(*rect, s->Bounds());
  if (box.Empty()) return height;
  const uint16_t fg = ColourToRGB565(dc->textColour), bg = ColourToRGB565(dc->backgroundColour);
  const bool keyed = dc->backgroundColour == 0xFF00FF;
  int64_t baseTop = rect->top;
  for (const auto& line : lines) {
    const int width = LineWidth(face, line);
    // The line's box in the background colour, then the glyphs.
    const Rect lineBox =
        Intersect(Rect{rect->left, int(std::clamp<int64_t>(baseTop, INT32_MIN, INT32_MAX)),
                       int(std::min<int64_t>(int64_t{rect->left} + width, INT32_MAX)),
                       int(std::clamp<int64_t>(baseTop + font->lineHeight, INT32_MIN, INT32_MAX))},
                  box);
    // The fill is only as wide as the line; the rest of the rectangle keeps its pixels. An empty
    // intersection is all zeros, so the loop does not run.
    for (int y = lineBox.top; y < lineBox.bottom; ++y)
      std::fill_n(s->Row(y) + lineBox.left, lineBox.Width(), bg);
    int64_t pen = rect->left;
    const int64_t baseline = baseTop + font->ascender;
    for (char32_t c : line) {
      if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot g = face->glyph;
      const FT_Bitmap& bm = g->bitmap;
      if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // bitmap_top counts upwards from the baseline while y grows downwards, hence the
        // subtraction.
        const int64_t gx = pen + g->bitmap_left, gy = baseline - g->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
          const int64_t y = gy + row;
          if (y < box.top || y >= box.bottom) continue;
          const uint8_t* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
          uint16_t* dst = s->Row(int(y));
          const int64_t x0 = std::max<int64_t>(gx, box.left),
                        x1 = std::min<int64_t>(gx + bm.width, box.right);
          for (int64_t x = x0; x < x1; ++x) {
            // Indexing from gx keeps the columns right when the left side is clipped: with gx = -3
            // and the box starting at 0, the first column read is 3.
            const int cov = src[x - gx];
            if (keyed) {
              if (cov >= 128) dst[x] = fg;
            } else if (cov > 0) {
              // Blends with the background colour, not with the pixel already there. Zero coverage
              // is skipped, so a neighbouring glyph's overhang survives.
              dst[x] = Mix(fg, bg, cov);
            }
          }
        }
      }
      pen += g->advance.x >> 6;
    }
    baseTop += font->lineHeight;
  }
  return height;
}

}  // namespace platform
