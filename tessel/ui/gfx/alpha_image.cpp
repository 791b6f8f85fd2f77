/*
 * Draws and loads pictures whose opacity comes from a second surface, the mask. Two-pass drawing,
 * partial tiling and text all end in Blit, which needs both surfaces, while the tiling and
 * stretching inherited from CTsImage reach the mask through KitBlit and KitStretch. Each loader
 * releases both surfaces, reads two new ones, records whether one picture served for both and
 * resets the bounds. For a font, CompactGlyphStrip must come before SetCharacterSet, which looks
 * for white marks in the colour surface, and SetFontColour must come last, because it floods those
 * marks away.
 */
#include "tessel/ui/gfx/alpha_image.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/gfx/game_display.h"
#include "platform/gfx/image.h"
#include "tessel/ui/gfx/image_draw.h"

// Frees only the mask; the CTsImage destructor runs next and deals with the colour surface, which
// may be borrowed.
CTsAlphaImage::~CTsAlphaImage() {
  platform::HalDestroySurface(m_alphaSurface);
  m_alphaSurface = nullptr;
}

void CTsAlphaImage::KitBlit(platform::GameDisplay* display, int32_t x, int32_t y, const TsRect& source) {
  display->BlitWithMask(x, y, m_surface, m_alphaSurface, &source);
}

void CTsAlphaImage::KitStretch(platform::GameDisplay* display, const TsRect& destination,
                               const TsRect& source) {
  display->BlitStretchedWithMask(destination, m_surface, m_alphaSurface, &source);
}

void CTsAlphaImage::Blit(const TsRect& clip, int32_t alpha, int32_t sl, int32_t st, int32_t sr, int32_t sb,
                         int32_t x, int32_t y, CTsImage* target) {
  if (!CanBlit()) return;
  tsdraw::Scope scope(target, TsCombineAlpha(alpha, m_alpha));
  if (!scope) return;
  scope.ClipToBounds(clip);
  KitBlit(scope.Display(), x, y, TsRect{sl, st, sr, sb});
}

void CTsAlphaImage::BlitTwoPass(const TsRect& clip, int32_t alpha, const TsRect& source, int32_t x, int32_t y,
                                CTsImage* target) {
  Blit(clip, alpha, source.left, source.top, source.right, source.bottom, x, y, target);
}

void CTsAlphaImage::TileRectPart(const TsRect& clip, int32_t alpha, CTsImage* target,
                                 const TsRect& destination, const TsRect& source) {
  const int32_t sw = source.Width(), sh = source.Height();
  if (sw <= 0 || sh <= 0 || destination.Empty()) return;
  // Cutting each tile to the destination is the same as drawing it through
  // the destination as clip.
  const TsRect cut = platform::Intersect(clip, destination);
  if (cut.Empty()) return;
  // Index of the last tile, rounded down. A destination 100 wide with tiles 30 wide gives 3: tiles
  // start at 0, 30, 60 and 90, and the cut trims the last to 10. At exactly 90 wide the index is
  // also 3, but the break below stops at the tile that starts on the edge. The 64-bit sums keep
  // positions near the int32_t limits from overflowing.
  const int64_t lastI = (int64_t{destination.right} - destination.left) / sw;
  const int64_t lastJ = (int64_t{destination.bottom} - destination.top) / sh;
  for (int64_t j = 0; j <= lastJ; ++j) {
    const int64_t y = destination.top + j * sh;
    if (y >= cut.bottom) break;
    if (y + sh <= cut.top) continue;
    for (int64_t i = 0; i <= lastI; ++i) {
      const int64_t x = destination.left + i * sw;
      if (x >= cut.right) break;
      if (x + sw <= cut.left) continue;
      Blit(cut, alpha, source.left, source.top, source.right, source.bottom, static_cast<int32_t>(x),
           static_cast<int32_t>(y), target);
    }
  }
}

void CTsAlphaImage::DrawText(const TsRect& clip, int32_t, int32_t boxLeft, int32_t boxTop, int32_t boxRight,
                             int32_t boxBottom, int32_t originX, int32_t originY, CTsImage*, CTsImage* target,
                             bool centreVertically, bool centreHorizontally, int32_t textWidth,
                             int32_t textHeight, CTsRawPtrArray* glyphs) {
  if (target == nullptr || glyphs == nullptr) return;
  int32_t y = originY + boxTop;
  if (centreVertically) y += (boxBottom - boxTop) / 2 - textHeight / 2;
  int32_t x = boxLeft + originX;
  if (centreHorizontally) x += (boxRight - boxLeft) / 2 - textWidth / 2;
  for (int k = 0; k < glyphs->Count(); ++k) {
    const TsRect* g = static_cast<const TsRect*>(glyphs->At(k));
    if (g == nullptr) continue;
    // With 255 passed here, only the image's own m_alpha can fade the text as a whole.
    Blit(clip, 255, g->left, g->top, g->right, g->bottom, x, y, target);
    x += g->Width();
  }
}

// The mask is freed even when the colour surface is borrowed. Clearing m_borrowed makes the next
// loaded surface count as owned.
void CTsAlphaImage::ReleaseSurface() {
  platform::HalDestroySurface(m_alphaSurface);
  m_alphaSurface = nullptr;
  if (!m_borrowed) platform::HalDestroySurface(m_surface);
  m_surface = nullptr;
  m_borrowed = 0;
}

void CTsAlphaImage::LoadModuleResourcePair(platform::ModuleHandle module, int32_t colourId, int32_t alphaId,
                                           const char16_t* type) {
  // The old surfaces go first, or they would leak.
  ReleaseSurface();
  if (type != nullptr) {
    m_surface = platform::LoadImageFromResource(module, colourId, std::u16string_view(type));
    m_alphaSurface = platform::LoadImageFromResource(module, alphaId, std::u16string_view(type));
  }
  m_selfMasked = 0;
  ResetBounds();
}

void CTsAlphaImage::LoadResourcePair(int32_t colourId, int32_t alphaId, const char16_t* type) {
  LoadModuleResourcePair(platform::GetModuleHandle(), colourId, alphaId, type);
}

void CTsAlphaImage::LoadStreamPair(CTsImageStream* colour, CTsImageStream* alpha) {
  ReleaseSurface();
  m_surface = tsdraw::ReadStream(colour);
  m_alphaSurface = tsdraw::ReadStream(alpha);
  m_selfMasked = 0;
  ResetBounds();
}

void CTsAlphaImage::LoadRawStreamPair(CTsImageStream* colour, CTsImageStream* alpha) {
  ReleaseSurface();
  m_surface = tsdraw::ReadRawStream(colour);
  m_alphaSurface = tsdraw::ReadRawStream(alpha);
  // A mask of another size would not cover the colour pixels one to one.
  if (m_surface != nullptr && m_alphaSurface != nullptr &&
      (m_alphaSurface->width != m_surface->width || m_alphaSurface->height != m_surface->height)) {
    // Without a mask CanBlit is false, so Blit draws nothing instead of using opacities that do
    // not line up.
    platform::HalDestroySurface(m_alphaSurface);
    m_alphaSurface = nullptr;
  }
  m_selfMasked = 0;
  ResetBounds();
}

void CTsAlphaImage::LoadPackagePair(CTsPackage* package, const char16_t* colourName,
                                    const char16_t* alphaName) {
  ReleaseSurface();
  m_surface = tsdraw::ReadPackageEntry(package, colourName);
  m_alphaSurface = tsdraw::ReadPackageEntry(package, alphaName);
  m_selfMasked = 0;
  ResetBounds();
}

// The stream is read twice, since each ReadRawStream opens and ends it. Two separate surfaces are
// needed because SetFontColour overwrites the colour one while the mask must keep the grey levels.
void CTsAlphaImage::LoadRawStream(CTsImageStream* stream) {
  ReleaseSurface();
  m_surface = tsdraw::ReadRawStream(stream);
  m_alphaSurface = tsdraw::ReadRawStream(stream);
  m_selfMasked = 1;
  ResetBounds();
}

void CTsAlphaImage::LoadPackageEntry(CTsPackage* package, const char16_t* name) {
  ReleaseSurface();
  m_surface = tsdraw::ReadPackageEntry(package, name);
  m_alphaSurface = tsdraw::ReadPackageEntry(package, name);
  m_selfMasked = 1;
  ResetBounds();
}

void CTsAlphaImage::CreateBlank(int32_t width, int32_t height) {
  ReleaseSurface();
  m_surface = platform::HalCreateSurface(width, height);
  m_alphaSurface = platform::HalCreateSurface(width, height);
  ResetBounds();
}

void CTsAlphaImage::SetFontColour(uint32_t colour) {
  if (!m_selfMasked || static_cast<int32_t>(colour) == m_lastColour) return;
  // The last colour is left as it is: the painter sets its colour before
  // every text, and each call floods again.
  FillRect(m_bounds, 255, 0, 0, GetWidth(), GetHeight(), colour);
}

namespace {

constexpr uint16_t kMark = 0xFFFF;
constexpr uint16_t kBlackish = 32;

}  // namespace

void CTsAlphaImage::CompactGlyphStrip(bool narrow) {
  if (m_surface == nullptr) return;
  const platform::Surface& in = *m_surface;
  const int32_t w = in.width, h = in.height;
  auto blank = [&](int32_t x, int32_t fromRow) {
    // This compares the packed RGB565 value, not the brightness: 32 or less takes in black, any
    // pure blue and the lowest step of green.
    for (int32_t y = fromRow; y < h; ++y)
      if (in.Row(y)[x] > kBlackish) return false;
    return true;
  };

  int32_t i = 0;
  while (i < w && in.Row(0)[i] != kMark) ++i;
  if (i >= w) return;  // no space mark: not a font strip
  while (i < w && in.Row(0)[i] == kMark) ++i;
  // Here i is the first column after the space's marks. With marks in columns 0 to 5, i is 6:
  // columns 0 to 6 are copied unchanged, output continues at b = 7 and input at 8.
  int32_t b = i + 1;
  i += 2;

  // Written column by column into a copy, so no output column can overtake
  // an input column that has not been read; the result is the in-place
  // rewriting's wherever that works. Each input column yields at most one
  // output column and each glyph at most two separators.
  const int32_t capacity = std::max(b, 0) + 3 * std::max(w - i, 0) + 3;
  std::vector<uint16_t> out(static_cast<size_t>(capacity) * h, 0);
  auto column = [&](int32_t x) { return &out[static_cast<size_t>(x) * h]; };
  for (int32_t x = 0; x < std::min(b, w); ++x)
    for (int32_t y = 0; y < h; ++y) column(x)[y] = in.Row(y)[x];

  // One round per glyph. Skipping blank columns stops at the last column, because the copying
  // below reads column i before testing it against w.
  while (i < w) {
    while (i < w - 1 && blank(i, 0)) ++i;
    for (;;) {
      uint16_t* c = column(b);
      c[0] = kMark;
      for (int32_t y = 1; y < h; ++y) c[y] = in.Row(y)[i];
      // The blank column that ends a glyph is already copied and marked, so it joins the run as
      // spacing: four inked columns and a blank make a run of five. The break leaves b on the
      // run's last column, so adding 2 or 3 leaves one or two separators.
      const bool end = blank(i, 1);
      ++i;
      if (end || i >= w) break;
      ++b;
    }
    // The separators are already clear in the copy.
    b += narrow ? 2 : 3;
  }

  platform::Surface* colour = platform::HalCreateSurface(b, h);
  platform::Surface* alpha = platform::HalCreateSurface(b, h);
  if (colour == nullptr || alpha == nullptr) {
    platform::HalDestroySurface(colour);
    platform::HalDestroySurface(alpha);
    return;
  }
  for (int32_t y = 0; y < h; ++y) {
    uint16_t* cr = colour->Row(y);
    uint16_t* ar = alpha->Row(y);
    for (int32_t x = 0; x < b; ++x) cr[x] = ar[x] = column(x)[y];
  }
  // Released only now, because a failed creation above must leave the image as it was and `in`
  // refers to the old colour surface. m_selfMasked is kept, so a strip loaded from one picture can
  // still be flooded.
  ReleaseSurface();
  m_surface = colour;
  m_alphaSurface = alpha;
  ResetBounds();
}
