/*
 * Holds the drawing helpers, the step from a cairo canvas to plain pixels, and the picture file
 * writers. Drawing goes onto a Canvas, whose pixels have colour already multiplied by alpha. One
 * of the Flatten functions then turns it into a 24-bit Picture: over a ground colour, with a
 * magenta key, or as separate colour and alpha. The writers take such Pictures and save them as
 * BMP or JPEG.
 */
#include "tools/asset-gen/raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>

// jpeglib needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace assetgen {

namespace {

int Channel(uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}

// Rounds each channel and clamps it to 0 to 255, so callers may pass results slightly out of
// range.
uint32_t Pack(double r, double g, double b) {
  auto c = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// BMP fields are little-endian whatever the host: through Put32, 0x12345678 is stored as 78 56 34
// 12.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(v & 0xFF);
  out->push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
}

}  // namespace

// Pixels that fall outside this picture are skipped, so the position may be negative. The rest
// overwrite what was there; magenta is copied like any other colour.
void Picture::Paste(const Picture& other, int x, int y) {
  for (int j = 0; j < other.height; ++j) {
    for (int i = 0; i < other.width; ++i) {
      int tx = x + i, ty = y + j;
      if (tx >= 0 && ty >= 0 && tx < width && ty < height) at(tx, ty) = other.at(i, j);
    }
  }
}

// Width and height are real pixels; only the drawing coordinates are multiplied by scale. At scale
// 2, a line to x = 10 ends at pixel 20. The surface starts fully transparent.
Canvas::Canvas(int width, int height, double scale) : width_(width), height_(height) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
  cairo_scale(cr_, scale, scale);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// The flush makes pending drawing visible in the memory read here. Cairo keeps each pixel as a
// native 32-bit word, so the shifts hold on any byte order. The colours come back premultiplied,
// and x and y are not checked.
void Canvas::Pixel(int x, int y, double* r, double* g, double* b, double* a) const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  uint32_t v = *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + 4 * x);
  *a = ((v >> 24) & 0xFF) / 255.0;
  *r = ((v >> 16) & 0xFF) / 255.0;
  *g = ((v >> 8) & 0xFF) / 255.0;
  *b = (v & 0xFF) / 255.0;
}

void SetSource(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, Channel(rgb, 16) / 255.0, Channel(rgb, 8) / 255.0, Channel(rgb, 0) / 255.0,
                        alpha);
}

// Only adds a closed outline to the path; the caller strokes or fills it. A radius over half the
// shorter side is reduced, which gives round ends. The new sub-path prevents a line from the
// previous point to the first arc.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Gives a at t = 0 and b at t = 1: from 100 to 200 at 0.25 it is 125.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
  auto m = [&](int shift) { return Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t; };
  return Pack(m(16), m(8), m(0));
}

uint32_t FromHsv(double h, double s, double v) {
  // The second fmod brings negative hues into range: -30 becomes 330, then 5.5, which is sector 5
  // with f = 0.5. At full s and v this gives 255, 0, 128. Sector 0 uses the values set before the
  // switch.
  h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
  int i = static_cast<int>(h);
  double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r = v, g = t, b = p;
  switch (i) {
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    case 5:
      r = v, g = p, b = q;
      break;
    default:
      break;
  }
  return Pack(r * 255, g * 255, b * 255);
}

// Colours in this range become the same RGB565 value as magenta and would vanish as key. Green 4
// is the smallest that survives the cut to 6 bits, so 0xFA02F9 becomes 0xFA04F9.
uint32_t AvoidKey(uint32_t rgb) {
  if (Channel(rgb, 16) >= 248 && Channel(rgb, 8) < 4 && Channel(rgb, 0) >= 248)
    return (rgb & 0xFF00FF) | 0x0400;
  return rgb;
}

Picture Flatten(const Canvas& canvas, uint32_t ground) {
  Picture out(canvas.width(), canvas.height());
  double gr = Channel(ground, 16) / 255.0, gg = Channel(ground, 8) / 255.0, gb = Channel(ground, 0) / 255.0;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      double r, g, b, a;
      canvas.Pixel(x, y, &r, &g, &b, &a);
      // The colour is already multiplied by alpha, so only the ground is weighted. Half-covered
      // white over black gives 0.5 * 255, rounded to 128.
      out.at(x, y) = Pack((r + gr * (1 - a)) * 255, (g + gg * (1 - a)) * 255, (b + gb * (1 - a)) * 255);
    }
  }
  return out;
}

Picture FlattenKeyed(const Canvas& canvas, uint32_t ground, double threshold) {
  Picture out = Flatten(canvas, ground);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      double r, g, b, a;
      canvas.Pixel(x, y, &r, &g, &b, &a);
      // Compares alpha, not colour, so a drawn magenta above the threshold stays visible after
      // AvoidKey.
      out.at(x, y) = a < threshold ? kMagenta : AvoidKey(out.at(x, y));
    }
  }
  return out;
}

void FlattenAlpha(const Canvas& canvas, Picture* colour, Picture* alpha) {
  *colour = Picture(canvas.width(), canvas.height());
  *alpha = Picture(canvas.width(), canvas.height());
  for (int y = 0; y < colour->height; ++y) {
    for (int x = 0; x < colour->width; ++x) {
      double r, g, b, a;
      canvas.Pixel(x, y, &r, &g, &b, &a);
      // Divides the alpha back out: 0.25 at alpha 0.5 is a true 0.5, stored as 128. Fully
      // transparent pixels have no colour to recover and become black, which also avoids dividing
      // by zero.
      colour->at(x, y) = a > 0 ? Pack(r / a * 255, g / a * 255, b / a * 255) : 0;
      uint32_t level = Pack(a * 255, a * 255, a * 255);
      alpha->at(x, y) = level;
    }
  }
}

bool WriteBmp24(const std::string& path, const Picture& p) {
  // Rounds up to whole 4-byte units: 5 pixels need 15 bytes and take 16. The padding loop below
  // must fill exactly this difference, or later rows would be skewed.
  const uint32_t rowBytes = (static_cast<uint32_t>(p.width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * p.height;
  std::vector<uint8_t> out;
  out.reserve(54 + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(&out, 54 + imageBytes);
  Put32(&out, 0);
  Put32(&out, 54);
  Put32(&out, 40);
  Put32(&out, p.width);
  Put32(&out, p.height);  // positive: bottom-up rows
  Put16(&out, 1);
  Put16(&out, 24);
  Put32(&out, 0);  // BI_RGB
  Put32(&out, imageBytes);
  Put32(&out, 2835);
  Put32(&out, 2835);
  Put32(&out, 0);
  Put32(&out, 0);
  for (int y = p.height - 1; y >= 0; --y) {
    for (int x = 0; x < p.width; ++x) {
      uint32_t v = p.at(x, y);
      out.push_back(v & 0xFF);
      out.push_back((v >> 8) & 0xFF);
      out.push_back((v >> 16) & 0xFF);
    }
    for (uint32_t pad = p.width * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return WriteAll(path, out);
}

// The alpha list needs one entry per pixel, top row first like the picture, though rows are
// written bottom-up. Four bytes per pixel need no row padding.
bool WriteBmp32(const std::string& path, const Picture& p, const std::vector<uint8_t>& alpha) {
  const uint32_t headerBytes = 14 + 108;
  const uint32_t imageBytes = static_cast<uint32_t>(p.width) * p.height * 4;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(&out, headerBytes + imageBytes);
  Put32(&out, 0);
  Put32(&out, headerBytes);
  Put32(&out, 108);
  Put32(&out, p.width);
  Put32(&out, p.height);
  Put16(&out, 1);
  Put16(&out, 32);
  Put32(&out, 3);  // BI_BITFIELDS
  Put32(&out, imageBytes);
  Put32(&out, 2835);
  Put32(&out, 2835);
  Put32(&out, 0);
  Put32(&out, 0);
  // Masks for red, green, blue and alpha. They must agree with the byte order blue, green, red,
  // alpha written below.
  Put32(&out, 0x00FF0000);
  Put32(&out, 0x0000FF00);
  Put32(&out, 0x000000FF);
  Put32(&out, 0xFF000000);
  Put32(&out, 0x73524742);                      // 'sRGB'
  for (int i = 0; i < 12; ++i) Put32(&out, 0);  // endpoints and gamma, unused with sRGB
  for (int y = p.height - 1; y >= 0; --y) {
    for (int x = 0; x < p.width; ++x) {
      uint32_t v = p.at(x, y);
      out.push_back(v & 0xFF);
      out.push_back((v >> 8) & 0xFF);
      out.push_back((v >> 16) & 0xFF);
      out.push_back(alpha[static_cast<size_t>(y) * p.width + x]);
    }
  }
  return WriteAll(path, out);
}

bool WriteJpeg(const std::string& path, const Picture& p, int quality) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f.get());
  cinfo.image_width = p.width;
  cinfo.image_height = p.height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Needs the input colour space set first, and resets the other parameters, so the quality has to
  // come after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(p.width) * 3);
  // The library advances next_scanline with each row written, which is what ends the loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < p.width; ++x) {
      uint32_t v = p.at(x, y);
      row[3 * x] = (v >> 16) & 0xFF;
      row[3 * x + 1] = (v >> 8) & 0xFF;
      row[3 * x + 2] = v & 0xFF;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Asked after finishing, when the last compressed data has been passed to the file.
  return std::ferror(f.get()) == 0;
}

}  // namespace assetgen
