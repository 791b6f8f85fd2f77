/*
 * Gives the image classes their common drawing, loading and surface ownership, on top of a base
 * whose methods do nothing. A draw combines the caller's alpha with the image's m_alpha and opens
 * a tsdraw::Scope, which points the shared display at the target; it then sets a clip and makes
 * the display call, and the end of the scope detaches the target. A load releases the old surface
 * first, then reads a new one and resets m_bounds to its size. Derived classes change the outcome
 * by supplying their own KitBlit, KitStretch, CanBlit, TargetSurface or ReleaseSurface.
 */
#include "tessel/ui/gfx/image.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/gfx/game_display.h"
#include "platform/gfx/image.h"
#include "tessel/ui/gfx/image_draw.h"
#include "tessel/ui/res/package.h"

// --- the abstract drawable: nothing to draw, nothing to load -------------

void CTsDrawable::Blit(const TsRect&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                       CTsImage*) {}
void CTsDrawable::BlitMasked(const TsRect&, const int32_t*, const TsRect&, int32_t, int32_t, int32_t, int32_t,
                             CTsImage*, CTsImage*) {}
void CTsDrawable::BlitShaded(const TsRect&, int32_t, const TsRect&, int32_t, int32_t, CTsImage*) {}
void CTsDrawable::BlitTwoPass(const TsRect&, int32_t, const TsRect&, int32_t, int32_t, CTsImage*) {}
void CTsDrawable::TileRectPart(const TsRect&, int32_t, CTsImage*, const TsRect&, const TsRect&) {}
void CTsDrawable::TileRect(const TsRect&, int32_t, CTsImage*, const TsRect&) {}
void CTsDrawable::BlitRotated(const TsRect&, int32_t, int32_t, int32_t, CTsImage*, float) {}
TsRect CTsDrawable::BlitScaledCentred(const TsRect&, int32_t, const TsScaledBlit&) {
  return TsRect{};
}
void CTsDrawable::BlitStretched(const TsRect&, int32_t, const TsRect&, const TsRect&, CTsImage*) {}
void CTsDrawable::DrawText(const TsRect&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                           CTsImage*, CTsImage*, bool, bool, int32_t, int32_t, CTsRawPtrArray*) {}
void CTsDrawable::DrawLine(const TsRect&, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t) {}
void CTsDrawable::FrameRect(const TsRect&, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t) {}
void CTsDrawable::FillRect(const TsRect&, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t) {}
void CTsDrawable::FillRectPacked(const TsRect&, int32_t, int32_t, int32_t, int32_t, int32_t, uint16_t) {}
void CTsDrawable::CreateFont(int32_t, int32_t, const char16_t*) {}
void CTsDrawable::SetCharacterSet(const char16_t*) {}
int32_t CTsDrawable::GetTextWidth(const char16_t*, CTsRawPtrArray*) {
  return 0;
}
// A drawable without a font still reports the height CTsImage does, so a caller that measures
// lines gets a usable number.
int32_t CTsDrawable::GetTextHeight(const char16_t*) {
  return 14;
}
uint16_t CTsDrawable::GetPixel(int32_t, int32_t) {
  return 0;
}
void CTsDrawable::SetPixel(int32_t, int32_t, uint16_t) {}
void CTsDrawable::SetText(const char16_t*) {}
void CTsDrawable::LoadFile(const char16_t*) {}
void CTsDrawable::LoadModuleResourcePair(platform::ModuleHandle, int32_t, int32_t, const char16_t*) {}
void CTsDrawable::LoadResourcePair(int32_t, int32_t, const char16_t*) {}
void CTsDrawable::LoadStreamPair(CTsImageStream*, CTsImageStream*) {}
void CTsDrawable::LoadRawStreamPair(CTsImageStream*, CTsImageStream*) {}
void CTsDrawable::LoadPackagePair(CTsPackage*, const char16_t*, const char16_t*) {}
void CTsDrawable::LoadModuleResource(platform::ModuleHandle, int32_t, const char16_t*) {}
void CTsDrawable::LoadResource(int32_t, const char16_t*) {}
void CTsDrawable::LoadRawStream(CTsImageStream*) {}
void CTsDrawable::LoadStream(CTsImageStream*) {}
void CTsDrawable::LoadPackageEntry(CTsPackage*, const char16_t*) {}
void CTsDrawable::CreateBlank(int32_t, int32_t) {}
// False means that nothing is left to draw, the same sense as in CTsImage::ClipBounds.
bool CTsDrawable::ClipBounds(const TsRect&) {
  return false;
}
void CTsDrawable::SetColourKeyRGB(uint8_t, uint8_t, uint8_t) {}
void CTsDrawable::SetColourKey(uint32_t) {}
void CTsDrawable::SetFontColour(uint32_t) {}
void CTsDrawable::CompactGlyphStrip(bool) {}
void CTsDrawable::AttachSurface(platform::Surface*, bool) {}
void CTsDrawable::ShareSurface(CTsImage*) {}

// --- the drawing rule ----------------------------------------------------

namespace tsdraw {

// Opens a draw only if the alpha is above zero and the target has a surface; callers must test the
// scope before using it. The display is shared, so the alpha is set for each draw, or the previous
// one would carry over. No clip is set here: each draw has to choose its own afterwards.
Scope::Scope(CTsImage* target, int32_t combinedAlpha) {
  if (combinedAlpha <= 0 || target == nullptr) return;
  platform::GameDisplay* display = TsDrawingContext();
  platform::Surface* surface = target->TargetSurface();
  if (surface == nullptr) {
    // Nothing to draw into: leave the context as the previous draw left it.
    return;
  }
  if (display->GetRenderTarget() != surface) display->SetRenderTarget(surface);
  display->SetAlpha(combinedAlpha);
  display_ = display;
  surface_ = surface;
  target_ = target;
}

// Detaches the target for whoever draws next. Scopes must therefore not be nested: the end of an
// inner one would take the render target away from the outer one.
Scope::~Scope() {
  if (display_ != nullptr) display_->SetRenderTarget(nullptr);
}

void Scope::ClipToSurface(const TsRect& clip) {
  const TsRect r = platform::Intersect(clip, surface_->Bounds());
  display_->SetClip(&r);
}

// Also honours the target's m_bounds, which ClipBounds may have narrowed. On a surface 100 wide
// with bounds 20 to 60, a clip of 0 to 50 becomes 20 to 50 here but stays 0 to 50 in
// ClipToSurface. Both need a scope that opened, since they use target_ or surface_ unchecked.
void Scope::ClipToBounds(const TsRect& clip) {
  const TsRect r = platform::Intersect(platform::Intersect(clip, target_->m_bounds), surface_->Bounds());
  display_->SetClip(&r);
}

}  // namespace tsdraw

// --- CTsImage ------------------------------------------------------------

CTsImage::~CTsImage() {
  if (!m_borrowed) platform::HalDestroySurface(m_surface);
  m_surface = nullptr;
}

// This and KitStretch are the points where a subclass swaps the display call. CTsAlphaImage adds
// its mask here, so TileRect, BlitScaledCentred and BlitStretched serve masked images without a
// second copy of their arithmetic.
void CTsImage::KitBlit(platform::GameDisplay* display, int32_t x, int32_t y, const TsRect& source) {
  display->Blit(x, y, m_surface, &source);
}

void CTsImage::KitStretch(platform::GameDisplay* display, const TsRect& destination, const TsRect& source) {
  display->BlitStretched(destination, m_surface, &source);
}

void CTsImage::Blit(const TsRect& clip, int32_t alpha, int32_t sl, int32_t st, int32_t sr, int32_t sb,
                    int32_t x, int32_t y, CTsImage* target) {
  if (!CanBlit()) return;
  tsdraw::Scope scope(target, TsCombineAlpha(alpha, m_alpha));
  if (!scope) return;
  scope.ClipToSurface(clip);
  KitBlit(scope.Display(), x, y, TsRect{sl, st, sr, sb});
}

// The alpha arrives by pointer, and null means draw nothing. Both images need a surface, but only
// this image's m_alpha is combined.
void CTsImage::BlitMasked(const TsRect& clip, const int32_t* alpha, const TsRect& source, int32_t x,
                          int32_t y, int32_t x2, int32_t y2, CTsImage* second, CTsImage* target) {
  if (alpha == nullptr || second == nullptr || m_surface == nullptr || second->m_surface == nullptr) return;
  tsdraw::Scope scope(target, TsCombineAlpha(*alpha, m_alpha));
  if (!scope) return;
  scope.ClipToSurface(clip);
  scope.Display()->BlitTwoSource(x, y, m_surface, x2, y2, second->m_surface, &source);
}

// Calls the display with m_surface directly instead of through KitBlit, so it tests only that
// surface and no mask takes part. BlitTwoPass and BlitRotated below do the same.
void CTsImage::BlitShaded(const TsRect& clip, int32_t alpha, const TsRect& source, int32_t x, int32_t y,
                          CTsImage* target) {
  if (m_surface == nullptr) return;
  tsdraw::Scope scope(target, TsCombineAlpha(alpha, m_alpha));
  if (!scope) return;
  scope.ClipToBounds(clip);
  scope.Display()->BlitShaded(x, y, m_surface, &source);
}

void CTsImage::BlitTwoPass(const TsRect& clip, int32_t alpha, const TsRect& source, int32_t x, int32_t y,
                           CTsImage* target) {
  if (m_surface == nullptr) return;
  tsdraw::Scope scope(target, TsCombineAlpha(alpha, m_alpha));
  if (!scope) return;
  scope.ClipToBounds(clip);
  // Both passes run in one scope, so they share the same clip and alpha.
  scope.Display()->Blit(x, y, m_surface, &source);
  scope.Display()->BlitSecondPass(x, y, m_surface, &source);
}

// Repeats the whole picture from the destination's top left corner. The tiles are cut by the clip
// and the target's bounds, not by the destination, so a caller that needs a sharp edge must pass
// it in the clip.
void CTsImage::TileRect(const TsRect& clip, int32_t alpha, CTsImage* target, const TsRect& destination) {
  if (!CanBlit() || destination.Empty()) return;
  const int32_t w = m_surface->width, h = m_surface->height;
  tsdraw::Scope scope(target, TsCombineAlpha(alpha, m_alpha));
  if (!scope) return;
  scope.ClipToBounds(clip);
  const TsRect kitClip = scope.Display()->GetClip();
  if (kitClip.Empty()) return;
  // Only the tiles that meet the clip are visited: the others draw nothing.
  const int64_t lastI = (int64_t{destination.right} - destination.left) / w;
  const int64_t lastJ = (int64_t{destination.bottom} - destination.top) / h;
  // Rounding down may start one tile early but does not miss a visible one. With the destination
  // at 0, tiles 10 wide and the clip starting at 25, this gives 16 / 10 = 1: tile 1 covers 10 to
  // 20 and is clipped away, and tile 2 is the first seen. The max keeps a clip that begins before
  // the destination from giving a negative index.
  const int64_t firstI = std::max<int64_t>(0, (int64_t{kitClip.left} - destination.left - w + 1) / w);
  const int64_t firstJ = std::max<int64_t>(0, (int64_t{kitClip.top} - destination.top - h + 1) / h);
  const TsRect whole{0, 0, w, h};
  for (int64_t j = firstJ; j <= lastJ; ++j) {
    const int64_t y = destination.top + j * h;
    if (y >= kitClip.bottom) break;
    for (int64_t i = firstI; i <= lastI; ++i) {
      const int64_t x = destination.left + i * w;
      if (x >= kitClip.right) break;
      KitBlit(scope.Display(), static_cast<int32_t>(x), static_cast<int32_t>(y), whole);
    }
  }
}

void CTsImage::BlitRotated(const TsRect&, int32_t alpha, int32_t x, int32_t y, CTsImage* target,
                           float angle) {
  if (m_surface == nullptr) return;
  tsdraw::Scope scope(target, TsCombineAlpha(alpha, m_alpha));
  if (!scope) return;
  // The caller's clip is not used; resetting it here keeps the clip of an earlier draw from
  // applying.
  scope.Display()->SetClip(nullptr);
  scope.Display()->BlitRotated(x, y, angle, m_surface);
}

namespace {

// Cuts `destination` to `area` and the source by the overhang, scaled back.
bool CutToArea(const TsRect& area, double scale, TsRect* destination, TsRect* source) {
  // Destination pixels are turned back into source pixels by dividing by the scale. At scale 2, a
  // destination starting at 10 against an area starting at 30 hangs over by 20, so the source
  // loses 10 columns on the left. Fractions are dropped: an overhang of 5 removes 2.
  if (destination->left < area.left) {
    source->left += static_cast<int>((area.left - destination->left) / scale);
    destination->left = area.left;
  }
  if (destination->top < area.top) {
    source->top += static_cast<int>((area.top - destination->top) / scale);
    destination->top = area.top;
  }
  if (destination->right > area.right) {
    source->right -= static_cast<int>((destination->right - area.right) / scale);
    destination->right = area.right;
  }
  if (destination->bottom > area.bottom) {
    source->bottom -= static_cast<int>((destination->bottom - area.bottom) / scale);
    destination->bottom = area.bottom;
  }
  return !destination->Empty() && !source->Empty();
}

}  // namespace

// Centres the scaled source on (cx, cy) and returns the part of the source left after cutting to
// the area, or -1 in all four fields when there is none. A 40 by 20 source at scale 1.5 around
// (100, 50) becomes 60 by 30 with its corner at (70, 35). If the area starts at x = 100, the
// overhang of 30 takes 30 / 1.5 = 20 columns off the source.
TsRect CTsImage::BlitScaledCentred(const TsRect& clip, int32_t alpha, const TsScaledBlit& params) {
  const TsRect none{-1, -1, -1, -1};
  CTsImage* target = params.target;
  const TsRect& src = params.source;
  const int32_t sw = src.Width(), sh = src.Height();
  if (!CanBlit() || target == nullptr || sw <= 0 || sh <= 0) return none;
  // Checked early because Blit returns nothing: at scale 1 a fully transparent draw would
  // otherwise still report a rectangle.
  if (TsCombineAlpha(alpha, m_alpha) <= 0) return none;
  platform::Surface* targetSurface = target->TargetSurface();
  if (targetSurface == nullptr) return none;
  const TsRect area = platform::Intersect(
      platform::Intersect(platform::Intersect(params.area, clip), target->m_bounds), targetSurface->Bounds());

  if (params.scale == 1.0f) {
    const int32_t x = params.cx - sw / 2, y = params.cy - sh / 2;
    // Blit combines the alpha itself, so it gets the caller's value; passing the combined one
    // would apply m_alpha twice. It also opens its own scope, which is why none is open yet.
    Blit(clip, alpha, src.left, src.top, src.right, src.bottom, x, y, target);
    TsRect destination{x, y, x + sw, y + sh};
    TsRect drawn = src;
    return CutToArea(area, 1.0, &destination, &drawn) ? drawn : none;
  }
  // Written as a negation so that a NaN scale is turned away along with zero and negative ones.
  if (!(params.scale > 0.0f)) return none;
  const double scale = params.scale;
  const int32_t w = static_cast<int32_t>(sw * scale), h = static_cast<int32_t>(sh * scale);
  const int32_t left = static_cast<int32_t>(params.cx - w * 0.5);
  const int32_t top = static_cast<int32_t>(params.cy - h * 0.5);
  TsRect destination{left, top, left + w, top + h};
  TsRect drawn = src;
  if (!CutToArea(area, scale, &destination, &drawn)) return none;
  tsdraw::Scope scope(target, TsCombineAlpha(alpha, m_alpha));
  if (!scope) return none;
  // The area already includes the caller's clip, the target's bounds and its surface, so it can be
  // set as it is.
  scope.Display()->SetClip(&area);
  KitStretch(scope.Display(), destination, drawn);
  return drawn;
}

void CTsImage::BlitStretched(const TsRect& clip, int32_t alpha, const TsRect& source,
                             const TsRect& destination, CTsImage* target) {
  if (!CanBlit()) return;
  tsdraw::Scope scope(target, TsCombineAlpha(alpha, m_alpha));
  if (!scope) return;
  scope.ClipToBounds(clip);
  KitStretch(scope.Display(), destination, source);
}

// In this and the frame and fill methods below the image itself is the target, so its own m_alpha
// weakens what is drawn onto it.
void CTsImage::DrawLine(const TsRect& clip, int32_t alpha, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        uint32_t colour) {
  tsdraw::Scope scope(this, TsCombineAlpha(alpha, m_alpha));
  if (!scope) return;
  scope.ClipToSurface(clip);
  scope.Display()->DrawLine(x1, y1, x2, y2, platform::ColourToRGB565(colour));
}

void CTsImage::FrameRect(const TsRect& clip, int32_t alpha, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, uint32_t colour) {
  tsdraw::Scope scope(this, TsCombineAlpha(alpha, m_alpha));
  if (!scope) return;
  scope.ClipToSurface(clip);
  const uint16_t c = platform::ColourToRGB565(colour);
  // The right and bottom edges are exclusive: a frame from 0 to 10 has its far edge at 9.
  const int32_t r = right - 1, b = bottom - 1;
  platform::GameDisplay* d = scope.Display();
  d->DrawHLine(left, top, r - left, c);
  d->DrawVLine(left, top, b - top, c);
  d->DrawVLine(r, top, b - top, c);
  d->DrawHLine(left, b, r - left, c);
}

void CTsImage::FillRect(const TsRect& clip, int32_t alpha, int32_t left, int32_t top, int32_t right,
                        int32_t bottom, uint32_t colour) {
  FillRectPacked(clip, alpha, left, top, right, bottom, platform::ColourToRGB565(colour));
}

void CTsImage::FillRectPacked(const TsRect& clip, int32_t alpha, int32_t left, int32_t top, int32_t right,
                              int32_t bottom, uint16_t value) {
  tsdraw::Scope scope(this, TsCombineAlpha(alpha, m_alpha));
  if (!scope) return;
  scope.ClipToSurface(clip);
  scope.Display()->FillRect(TsRect{left, top, right, bottom}, value);
}

int32_t CTsImage::GetWidth() {
  return m_surface != nullptr ? m_surface->width : 0;
}

int32_t CTsImage::GetHeight() {
  return m_surface != nullptr ? m_surface->height : 0;
}

int32_t CTsImage::GetTextHeight(const char16_t*) {
  return 14;
}

uint16_t CTsImage::GetPixel(int32_t x, int32_t y) {
  return platform::GetPixel(m_surface, x, y);
}

// Writes straight to memory without a scope, so no clip or alpha applies; the range test is all
// that keeps the write inside the surface.
void CTsImage::SetPixel(int32_t x, int32_t y, uint16_t value) {
  if (m_surface == nullptr || x < 0 || y < 0 || x >= m_surface->width || y >= m_surface->height) return;
  m_surface->Row(y)[x] = value;
}

// Destroys the surface only if this image owns it. Clearing m_borrowed matters for the loaders,
// which store an owned surface next; a flag left set would keep that one from ever being
// destroyed.
void CTsImage::ReleaseSurface() {
  if (!m_borrowed) platform::HalDestroySurface(m_surface);
  m_surface = nullptr;
  m_borrowed = 0;
}

void CTsImage::DropSurface() {
  ReleaseSurface();
  // Needed for a CTsBitmapImage on the back buffer, whose ReleaseSurface returns without touching
  // this flag.
  m_borrowed = 0;
}

void CTsImage::LoadFile(const char16_t* name) {
  ReleaseSurface();
  // A null name still drops the old picture and leaves an empty image.
  if (name != nullptr) m_surface = platform::LoadImageFromFile(std::u16string_view(name));
  ResetBounds();
}

void CTsImage::LoadModuleResource(platform::ModuleHandle module, int32_t id, const char16_t* type) {
  ReleaseSurface();
  if (type != nullptr) m_surface = platform::LoadImageFromResource(module, id, std::u16string_view(type));
  ResetBounds();
}

void CTsImage::LoadResource(int32_t id, const char16_t* type) {
  LoadModuleResource(platform::GetModuleHandle(), id, type);
}

void CTsImage::LoadRawStream(CTsImageStream* stream) {
  ReleaseSurface();
  m_surface = tsdraw::ReadRawStream(stream);
  ResetBounds();
}

void CTsImage::LoadStream(CTsImageStream* stream) {
  ReleaseSurface();
  m_surface = tsdraw::ReadStream(stream);
  ResetBounds();
}

void CTsImage::LoadPackageEntry(CTsPackage* package, const char16_t* name) {
  ReleaseSurface();
  m_surface = tsdraw::ReadPackageEntry(package, name);
  ResetBounds();
}

void CTsImage::CreateBlank(int32_t width, int32_t height) {
  ReleaseSurface();
  m_surface = platform::HalCreateSurface(width, height);
  ResetBounds();
}

void CTsImage::ResetBounds() {
  m_bounds = TsRect{0, 0, GetWidth(), GetHeight()};
}

// Starts again from the full size, so calls do not add up: on an image 100 wide, limiting to 20 to
// 60 and then to 50 to 90 leaves 50 to 90, not 50 to 60.
bool CTsImage::ClipBounds(const TsRect& rect) {
  ResetBounds();
  m_bounds = platform::Intersect(m_bounds, rect);
  return !m_bounds.Empty();
}

// The key is stored in the surface, so it must be set after loading, is lost with the next load
// and is seen by images sharing the surface.
void CTsImage::SetColourKeyRGB(uint8_t red, uint8_t green, uint8_t blue) {
  if (m_surface != nullptr) m_surface->colorKey = platform::PackRGB565(red, green, blue);
}

void CTsImage::SetColourKey(uint32_t colour) {
  if (m_surface != nullptr) m_surface->colorKey = platform::ColourToRGB565(colour);
}

// With borrowed false this image takes ownership and will destroy the surface.
void CTsImage::AttachSurface(platform::Surface* surface, bool borrowed) {
  ReleaseSurface();
  m_surface = surface;
  m_borrowed = borrowed ? 1 : 0;
}

// The other image keeps ownership, so it must not release or reload its surface while this one
// still uses it. A null other leaves this image empty.
void CTsImage::ShareSurface(CTsImage* other) {
  ReleaseSurface();
  m_surface = other != nullptr ? other->m_surface : nullptr;
  m_borrowed = 1;
  ResetBounds();
}

// --- CTsBitmapImage ------------------------------------------------------

platform::Surface* CTsBitmapImage::TargetSurface() {
  // The back buffer is asked for at each use instead of being kept, so a replaced one is picked
  // up.
  return m_backBuffer ? TsDrawingContext()->GetBackBuffer() : m_surface;
}

int32_t CTsBitmapImage::GetWidth() {
  if (!m_backBuffer) return CTsImage::GetWidth();
  const platform::Surface* s = TsDrawingContext()->GetBackBuffer();
  return s != nullptr ? s->width : 0;
}

int32_t CTsBitmapImage::GetHeight() {
  if (!m_backBuffer) return CTsImage::GetHeight();
  const platform::Surface* s = TsDrawingContext()->GetBackBuffer();
  return s != nullptr ? s->height : 0;
}

// The loaders call this first, so loading a picture turns a back-buffer image into an ordinary
// one.
void CTsBitmapImage::ReleaseSurface() {
  if (m_backBuffer) {
    // The back buffer belongs to the display kit.
    m_backBuffer = 0;
    m_surface = nullptr;
    return;
  }
  CTsImage::ReleaseSurface();
}

// --- loaders shared by the image classes ---------------------------------

namespace tsdraw {

// Decodes a stream that holds an encoded picture. The size is tested before the buffer is
// allocated, and End runs even when the size is refused or the read fails, so each Begin has its
// match. Failure gives null.
platform::Surface* ReadStream(CTsImageStream* stream) {
  if (stream == nullptr) return nullptr;
  void* handle = stream->Open();
  stream->Begin(handle);
  const int32_t size = stream->Size();
  platform::Surface* surface = nullptr;
  if (size > 0 && size <= CTsPackage::kMaxUnpackedSize) {
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    if (stream->Read(handle, buffer.data()))
      surface = platform::LoadImageFromMemory(buffer.data(), buffer.size());
  }
  stream->End(handle);
  return surface;
}

// Here the stream holds bare pixels and gives the dimensions itself. A size of zero skips the read
// and returns the surface as created, while a failed read destroys it, so callers do not receive a
// half-filled picture.
platform::Surface* ReadRawStream(CTsImageStream* stream) {
  if (stream == nullptr) return nullptr;
  void* handle = stream->Open();
  stream->Begin(handle);
  platform::Surface* surface = platform::HalCreateSurface(stream->Width(), stream->Height());
  const int32_t size = stream->Size();
  // The pixels are read straight into the surface, so the stream may not
  // hold more than the surface has room for.
  if (surface != nullptr && (size < 0 || static_cast<size_t>(size) > surface->SizeInBytes() ||
                             (size > 0 && !stream->Read(handle, surface->pixels)))) {
    platform::HalDestroySurface(surface);
    surface = nullptr;
  }
  stream->End(handle);
  return surface;
}

platform::Surface* ReadPackageEntry(CTsPackage* package, const char16_t* name) {
  if (package == nullptr || name == nullptr) return nullptr;
  std::vector<uint8_t> bytes;
  // A missing entry and an empty one both give null, so the decoder is not handed an empty buffer.
  if (!package->UnpackEntry(name, &bytes) || bytes.empty()) return nullptr;
  return platform::LoadImageFromMemory(bytes.data(), bytes.size());
}

}  // namespace tsdraw
