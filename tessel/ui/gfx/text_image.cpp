/*
 * Measures and draws text with the platform font that CreateFont makes. SetText hands over a
 * string and the next DrawText uses it up: it paints black on magenta into the scratch image, with
 * a margin of two pixels, and blits that area to the target. The scratch image therefore needs
 * magenta as its colour key. DrawText does not measure; the caller passes the size in.
 */
#include "tessel/ui/gfx/text_image.h"

#include <memory>

#include "platform/gfx/game_display.h"

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;

// The context MeasureText borrows: the back buffer's, or before a display
// exists a surface of its own, so measuring never depends on the screen.
platform::Surface* MeasuringSurface() {
  if (platform::Surface* s = TsDrawingContext()->GetBackBuffer()) return s;
  static std::unique_ptr<platform::Surface> own(platform::HalCreateSurface(1, 1));
  return own.get();
}

}  // namespace

CTsTextImage::~CTsTextImage() {
  platform::DeleteObject(m_font);
  m_font = nullptr;
}

// The old font goes first, so the object owns one at a time; a null face name keeps the LogFont
// default.
void CTsTextImage::CreateFont(int32_t height, int32_t width, const char16_t* faceName) {
  platform::DeleteObject(m_font);
  platform::LogFont lf;
  lf.height = height;
  lf.width = width;
  if (faceName != nullptr) lf.faceName = faceName;
  m_font = platform::CreateFontIndirect(&lf);
}

void CTsTextImage::FreeGlyphs() {
  platform::DeleteObject(m_font);
  m_font = nullptr;
}

TsRect CTsTextImage::MeasureText(const char16_t* text) {
  // Also the answer for null text or a missing surface, so width and height are then 100 each.
  TsRect r{0, 0, 100, 100};
  platform::Surface* surface = MeasuringSurface();
  if (surface == nullptr || text == nullptr) return r;
  platform::DeviceContext* dc = platform::SurfaceGetDC(surface);
  platform::Font* old = platform::SelectObject(dc, m_font);
  platform::DrawText(dc, text, -1, &r, platform::DT_CALCRECT);
  // The old font goes back before the context is released, so m_font is not left selected when it
  // is deleted later.
  platform::SelectObject(dc, old);
  platform::SurfaceReleaseDC(surface, dc);
  return r;
}

int32_t CTsTextImage::GetTextWidth(const char16_t* text, CTsRawPtrArray*) {
  const TsRect r = MeasureText(text);
  return r.right - r.left;
}

int32_t CTsTextImage::GetTextHeight(const char16_t* text) {
  const TsRect r = MeasureText(text);
  return r.bottom - r.top;
}

void CTsTextImage::DrawText(const TsRect& clip, int32_t alpha, int32_t boxLeft, int32_t boxTop,
                            int32_t boxRight, int32_t boxBottom, int32_t originX, int32_t originY,
                            CTsImage* scratch, CTsImage* target, bool centreVertically,
                            bool centreHorizontally, int32_t textWidth, int32_t textHeight, CTsRawPtrArray*) {
  const char16_t* text = m_text;
  // Cleared before the early return, so the borrowed pointer is dropped even when nothing is
  // drawn.
  m_text = nullptr;
  if (text == nullptr || scratch == nullptr || scratch->m_surface == nullptr || target == nullptr) return;
  const int32_t w = textWidth, h = textHeight;
  const TsRect scratchClip = scratch->m_bounds;
  scratch->FillRect(scratchClip, 255, 0, 0, w + 4, h + 4, kMagenta);

  platform::Surface* surface = scratch->m_surface;
  platform::DeviceContext* dc = platform::SurfaceGetDC(surface);
  platform::Font* old = platform::SelectObject(dc, m_font);
  platform::SetBkColor(dc, kMagenta);
  platform::SetTextColor(dc, 0x000000);
  // With w = 50 and h = 12 the cleared area is 54 x 16 and the text box runs from (2, 2) to (52,
  // 14).
  TsRect box{2, 2, w + 2, h + 2};
  platform::DrawText(dc, text, -1, &box, 0);
  platform::SelectObject(dc, old);
  platform::SurfaceReleaseDC(surface, dc);

  // Whatever the text put into the margin goes again.
  scratch->FrameRect(scratchClip, 255, 0, 0, w + 4, h + 4, kMagenta);
  scratch->FrameRect(scratchClip, 255, 1, 1, w + 3, h + 3, kMagenta);

  int32_t left = boxLeft, top = boxTop;
  // The halves are rounded separately: a box 100 wide with w = 33 shifts by 50 - 16 = 34. Text
  // wider than the box starts left of it.
  if (centreHorizontally) left += (boxRight - boxLeft) / 2 - w / 2;
  if (centreVertically) top += (boxBottom - boxTop) / 2 - h / 2;
  const int32_t combined = TsCombineAlpha(alpha, m_alpha);
  if (combined <= 0) return;
  const TsRect whole{0, 0, w + 4, h + 4};
  if (m_effect) {
    // Minus 2 takes the margin back, so the text itself lands on left and top.
    scratch->BlitTwoPass(clip, combined, whole, originX + left - 2, originY + top - 2, target);
  } else {
    scratch->Blit(clip, combined, 0, 0, w + 4, h + 4, originX + left - 2, originY + top - 2, target);
  }
}
