// RGB565 surfaces: the pixels every blit reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gfx/types.h"

namespace platform {

struct DeviceContext;

// A 16-bit picture. Rows are `pitch` bytes apart, padded to a multiple of
// 4 bytes; pixels of the padding are never drawn. A colour key of -1 means
// none, otherwise pixels of that RGB565 value are transparent in blits.
class Surface {
 public:
  // Largest side and area the kit creates, so that a damaged or hostile
  // picture header can never ask for gigabytes.
  static constexpr int kMaxSide = 16384;
  static constexpr int64_t kMaxPixels = int64_t{1} << 24;

  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int width = 0;
  int height = 0;
  int pitch = 0;
  uint16_t* pixels = nullptr;
  int32_t colorKey = -1;

  uint16_t* Row(int y) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + ptrdiff_t{y} * pitch);
  }
  const uint16_t* Row(int y) const {
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) + ptrdiff_t{y} * pitch);
  }
  Rect Bounds() const { return Rect{0, 0, width, height}; }
  size_t SizeInBytes() const { return size_t(pitch) * size_t(height); }

 private:
  friend Surface* HalCreateSurface(int width, int height);
  friend DeviceContext* SurfaceGetDC(Surface* surface);
  friend void SurfaceReleaseDC(Surface* surface, DeviceContext* dc);
  Surface() = default;
  std::unique_ptr<uint8_t[]> storage_;
  std::unique_ptr<DeviceContext> dc_;  // lent out by SurfaceGetDC
  bool dcLent_ = false;
};

// Bytes from one row to the next for a surface `width` pixels wide.
constexpr int SurfacePitch(int width) {
  return (width * 2 + 3) & ~3;
}

// A zero-filled surface without colour key; null when either side is not
// positive or the surface would exceed the limits above. Free it with
// HalDestroySurface (or delete).
Surface* HalCreateSurface(int width, int height);
void HalDestroySurface(Surface* surface);

// The pixel at (x, y), or 0 outside the surface.
uint16_t GetPixel(const Surface* surface, int x, int y);

}  // namespace platform
