/*
 * Saves screens as PNG files and compares a live screen with a saved one. MatchesGolden drives the
 * rest: Capture copies the surface into a Picture, then either WritePng stores it as the golden,
 * or ReadPng loads the golden for a size check and a pixel comparison. Pixels are RGB565 in memory
 * and 8-bit RGB on disk, and the two conversions undo each other, so a stored screen compares
 * equal to itself.
 */
#include "tests/tessel/ui/dialogs/golden.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/gfx/surface.h"

namespace uitest {

namespace {

// Closes the file on each way out of the owning function. It must not be copied, since both copies
// would close the same file.
struct File {
  std::FILE* f;
  ~File() {
    if (f != nullptr) std::fclose(f);
  }
};

}  // namespace

bool WritePng(const Picture& picture, const std::string& path) {
  File file{std::fopen(path.c_str(), "wb")};
  if (file.f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // Built before setjmp, so a libpng error that jumps back there does not skip its construction,
  // and its destructor runs on return.
  std::vector<png_byte> row(size_t(picture.width) * 3);
  // An error in a later libpng call jumps back here with a nonzero value, which leads to the
  // cleanup and false.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.f);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint16_t p = picture.pixels[size_t(y) * picture.width + x];
      const unsigned r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
      // For example, a 5-bit 19 becomes 152 | 4 = 156, and 156 >> 3 is 19 again; the full 31
      // becomes 255.
      row[3 * x] = png_byte((r << 3) | (r >> 2));
      row[3 * x + 1] = png_byte((g << 2) | (g >> 4));
      row[3 * x + 2] = png_byte((b << 3) | (b >> 2));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool ReadPng(const std::string& path, Picture* picture) {
  File file{std::fopen(path.c_str(), "rb")};
  if (file.f == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.f);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  // The loop below reads three bytes a pixel in a single pass, which fits only 8-bit RGB without
  // interlacing. The size limit also bounds the allocation.
  if (png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || width == 0 || height == 0 || width > 4096 ||
      height > 4096) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // The caller's picture changes only from here on; a file rejected above leaves it as it was.
  picture->width = int(width);
  picture->height = int(height);
  picture->pixels.assign(size_t(width) * height, 0);
  std::vector<png_byte> row(size_t(width) * 3);
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (png_uint_32 x = 0; x < width; ++x) {
      const unsigned r = row[3 * x] >> 3, g = row[3 * x + 1] >> 2, b = row[3 * x + 2] >> 3;
      picture->pixels[size_t(y) * width + x] = uint16_t((r << 11) | (g << 5) | b);
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Gives tightly packed rows, going through Row() for each line of the surface. A null surface
// gives an empty 0 x 0 picture.
Picture Capture(const platform::Surface* surface) {
  Picture p;
  if (surface == nullptr) return p;
  p.width = surface->width;
  p.height = surface->height;
  p.pixels.reserve(size_t(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.pixels.push_back(surface->Row(y)[x]);
  return p;
}

testing::AssertionResult MatchesGolden(const platform::Surface* screen, const std::string& name) {
  if (screen == nullptr) return testing::AssertionFailure() << "nothing was presented";
  const Picture actual = Capture(screen);
  const std::string golden = std::string(LS_UI_FIXTURES) + "/golden/" + name + ".png";
  // Only the variable's presence counts, so even an empty value turns updating on. Nothing is
  // compared in this mode.
  if (std::getenv("LS_UPDATE_GOLDEN") != nullptr) {
    if (!WritePng(actual, golden)) return testing::AssertionFailure() << "cannot write " << golden;
    return testing::AssertionSuccess() << "wrote " << golden;
  }
  Picture expected;
  if (!ReadPng(golden, &expected)) return testing::AssertionFailure() << "cannot read " << golden;
  // Sizes must agree before the loop, because one index is used for both pixel arrays.
  if (expected.width != actual.width || expected.height != actual.height)
    return testing::AssertionFailure() << name << ": " << actual.width << "x" << actual.height << " against "
                                       << expected.width << "x" << expected.height;
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x) {
      const size_t i = size_t(y) * actual.width + x;
      if (actual.pixels[i] == expected.pixels[i]) continue;
      // True only for the first difference, which in this scan is the leftmost one in the topmost
      // differing row.
      if (differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  if (differing == 0) return testing::AssertionSuccess();
  WritePng(actual, name + ".actual.png");
  return testing::AssertionFailure() << name << ": " << differing << " pixels differ, the first at ("
                                     << firstX << ", " << firstY << "); the screen is in " << name
                                     << ".actual.png";
}

}  // namespace uitest
