// Bitmap fonts: glyph rectangles found on a strip's ruler row, text
// measured glyph by glyph and composed in the font scratch image.
#include "platform/gfx/game_display.h"
#include "tessel/ui/gfx/image.h"
#include "tessel/ui/gfx/image_draw.h"

namespace {

constexpr uint16_t kRulerMark = 0xFFFF;
// The glyph that stands for a character missing from the set.
constexpr int kFallbackGlyph = 10;

int FindInSet(const CTsString& set, char16_t c) {
  const char16_t* s = set.Buffer();
  if (s == nullptr) return -1;
  for (int i = 0; s[i] != 0; ++i)
    if (s[i] == c) return i;
  return -1;
}

}  // namespace

void CTsGlyphImage::SetCharacterSet(const char16_t* characters) {
  m_characterSet.Assign(characters);
  m_glyphRects.clear();
  const int count = TsTextLength(characters);
  m_glyphRects.resize(static_cast<size_t>(count));
  const int32_t width = GetWidth(), height = GetHeight();
  int32_t x = 0;
  TsRect last;
  for (int k = 0; k < count; ++k) {
    while (x < width && GetPixel(x, 0) != kRulerMark) ++x;
    if (x < width) {
      int32_t end = x + 1;
      while (end < width && GetPixel(end, 0) == kRulerMark) ++end;
      last = TsRect{x, 1, end, height};
      x = end;
    }
    // Once the ruler is used up the remaining characters repeat the last glyph.
    m_glyphRects[static_cast<size_t>(k)] = last;
  }
}

int32_t CTsGlyphImage::GetTextWidth(const char16_t* text, CTsRawPtrArray* glyphs) {
  if (glyphs != nullptr) glyphs->FreeAll();
  if (text == nullptr) return 0;
  int32_t width = 0;
  for (const char16_t* p = text; *p != 0; ++p) {
    int index = FindInSet(m_characterSet, *p);
    if (index < 0) index = kFallbackGlyph;
    // A set too short for the fallback glyph draws nothing for the character.
    if (static_cast<size_t>(index) >= m_glyphRects.size()) continue;
    const TsRect& r = m_glyphRects[static_cast<size_t>(index)];
    if (glyphs != nullptr) glyphs->Add(new TsRect(r));
    width += r.Width();
  }
  return width;
}

int32_t CTsGlyphImage::GetTextHeight(const char16_t*) {
  return GetHeight();
}

void CTsGlyphImage::FreeGlyphs() {
  m_glyphRects.clear();
  m_glyphRects.shrink_to_fit();
}

void CTsBitmapImage::DrawText(const TsRect& clip, int32_t alpha, int32_t boxLeft, int32_t boxTop,
                              int32_t boxRight, int32_t boxBottom, int32_t originX, int32_t originY,
                              CTsImage* scratch, CTsImage* target, bool centreVertically,
                              bool centreHorizontally, int32_t textWidth, int32_t textHeight,
                              CTsRawPtrArray* glyphs) {
  if (scratch == nullptr || target == nullptr || glyphs == nullptr) return;
  const int32_t w = textWidth, h = textHeight;
  const TsRect scratchClip = scratch->m_bounds;
  scratch->FillRect(scratchClip, 255, 0, 0, w + 4, h + 4, 0xFF00FF);
  if (m_surface != nullptr) {
    // Composed opaque whatever this font's own alpha: a blended glyph would
    // spoil the scratch's key, and the alpha applies once, below.
    tsdraw::Scope scope(scratch, 255);
    if (scope) {
      scope.ClipToSurface(scratchClip);
      int32_t x = 2;
      for (int k = 0; k < glyphs->Count(); ++k) {
        const TsRect* g = static_cast<const TsRect*>(glyphs->At(k));
        if (g == nullptr) continue;
        scope.Display()->Blit(x, 2, m_surface, g);
        x += g->Width();
      }
    }
  }

  int32_t left = boxLeft, top = boxTop;
  if (centreHorizontally) left += (boxRight - boxLeft) / 2 - w / 2;
  if (centreVertically) top += (boxBottom - boxTop) / 2 - h / 2;
  const int32_t combined = TsCombineAlpha(alpha, m_alpha);
  if (combined <= 0) return;
  if (m_effect) {
    scratch->BlitTwoPass(clip, combined, TsRect{0, 0, w + 4, h + 4}, originX + left - 2, originY + top - 2,
                         target);
  } else {
    scratch->Blit(clip, combined, 2, 2, w + 2, h + 2, originX + left, originY + top, target);
  }
}
