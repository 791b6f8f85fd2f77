// Small value types of the game kit: rectangles, points and colours.
#pragma once

#include <cstdint>

namespace platform {

// Right and bottom are exclusive, as everywhere in the kit.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// The intersection of two rectangles; empty results come back as (0,0,0,0).
Rect Intersect(const Rect& a, const Rect& b);

// True when p lies inside r (left and top inclusive, right and bottom exclusive).
bool PtInRect(const Rect* r, Point p);

// A platform colour value: red in the low byte, then green, then blue.
constexpr uint32_t RGB(uint32_t red, uint32_t green, uint32_t blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// Truncates a platform colour value to RGB565 (0xFF00FF gives 0xF81F).
constexpr uint16_t ColourToRGB565(uint32_t colour) {
  const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Truncates 8-bit channels to RGB565.
constexpr uint16_t PackRGB565(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>((((r & 0xFF) >> 3) << 11) | (((g & 0xFF) >> 2) << 5) | ((b & 0xFF) >> 3));
}

// The magenta colour key the framework draws text and fonts on.
constexpr uint16_t kMagenta565 = 0xF81F;

}  // namespace platform
