// Pictures as the generators build them: 24-bit RGB pixels drawn with cairo,
// flattened to the forms the game's loaders read (opaque, keyed on magenta,
// or a colour picture with a separate alpha picture), and written as BMP or
// JPEG files.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr uint32_t kMagenta = 0xFF00FF;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top down

  Picture() = default;
  Picture(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Copies `other` with its top-left corner at (x, y), cut to this picture.
  void Paste(const Picture& other, int x, int y);
};

// A cairo ARGB32 drawing surface. `scale` (1 or 2) is applied to the
// context, so drawing code works in normal-screen units for both sizes.
class Canvas {
 public:
  Canvas(int width, int height, double scale = 1.0);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Premultiplied ARGB of one pixel.
  void Pixel(int x, int y, double* r, double* g, double* b, double* a) const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void SetSource(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
uint32_t Mix(uint32_t a, uint32_t b, double t);  // a at t = 0, b at t = 1
uint32_t FromHsv(double hueDegrees, double saturation, double value);

// The canvas over an opaque ground colour.
Picture Flatten(const Canvas& canvas, uint32_t ground);
// Keyed: pixels with coverage below `threshold` become magenta, the others
// are blended over `ground`. No drawn pixel can turn into the key.
Picture FlattenKeyed(const Canvas& canvas, uint32_t ground, double threshold = 0.45);
// Colour (un-premultiplied, black where empty) and alpha (grey levels).
void FlattenAlpha(const Canvas& canvas, Picture* colour, Picture* alpha);
// A drawn pixel that would read as the colour key after RGB565 truncation
// is nudged off it.
uint32_t AvoidKey(uint32_t rgb);

bool WriteBmp24(const std::string& path, const Picture& picture);
// 32-bit BMP with an alpha channel (BITMAPV4HEADER, bit fields), for the icon.
bool WriteBmp32(const std::string& path, const Picture& colour, const std::vector<uint8_t>& alpha);
bool WriteJpeg(const std::string& path, const Picture& picture, int quality);

}  // namespace assetgen
