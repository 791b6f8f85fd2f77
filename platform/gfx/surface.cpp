/*
 * Allocates and frees zeroed pixel buffers, and answers the small geometry questions that drawing
 * and clipping rely on.
 */
#include "platform/gfx/surface.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/text.h"

namespace platform {

Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Disjoint inputs can give right < left, so every empty shape is folded into one value.
  return r.Empty() ? Rect{} : r;
}

bool PtInRect(const Rect* r, Point p) {
  return r != nullptr && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

Surface::~Surface() = default;

Surface* HalCreateSurface(int width, int height) {
  if (width <= 0 || height <= 0 || width > Surface::kMaxSide || height > Surface::kMaxSide) return nullptr;
  // Both sides can pass while the area fails: 16384 x 1024 is exactly the limit, 16384 x 1025 is
  // over.
  if (int64_t{width} * height > Surface::kMaxPixels) return nullptr;
  Surface* s = new Surface;
  s->width = width;
  s->height = height;
  s->pitch = SurfacePitch(width);
  s->storage_.reset(new uint8_t[s->SizeInBytes()]());
  s->pixels = reinterpret_cast<uint16_t*>(s->storage_.get());
  return s;
}

void HalDestroySurface(Surface* surface) {
  delete surface;
}

uint16_t GetPixel(const Surface* surface, int x, int y) {
  if (!surface || x < 0 || y < 0 || x >= surface->width || y >= surface->height) return 0;
  return surface->Row(y)[x];
}

}  // namespace platform
