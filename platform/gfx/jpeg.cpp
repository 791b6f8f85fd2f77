// JPEG through libjpeg-turbo, with errors turned into a clean failure.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

// After <cstdio>: the library's header uses size_t and FILE.
#include <jpeglib.h>

#include "platform/gfx/image.h"

namespace platform {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void OnMessage(j_common_ptr, int) {}

}  // namespace

Surface* DecodeJpeg(const uint8_t* data, size_t size) {
  if (!data || size < 4 || size > 0xFFFFFFFFu) return nullptr;
  jpeg_decompress_struct info;
  ErrorManager error;
  info.err = jpeg_std_error(&error.base);
  error.base.error_exit = OnError;
  error.base.emit_message = OnMessage;
  // What the decoding fills in lives on the heap, reached through a pointer
  // that is set before setjmp and never changed, so a jump leaves it intact.
  struct Work {
    std::unique_ptr<Surface> surface;
    std::vector<uint8_t> row;
  };
  const std::unique_ptr<Work> work = std::make_unique<Work>();
  std::unique_ptr<Surface>& surface = work->surface;
  std::vector<uint8_t>& row = work->row;
  jpeg_create_decompress(&info);
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > unsigned(Surface::kMaxSide) ||
      info.image_height > unsigned(Surface::kMaxSide) ||
      int64_t{info.image_width} * info.image_height > Surface::kMaxPixels ||
      (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
       info.jpeg_color_space != JCS_RGB)) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  surface.reset(HalCreateSurface(int(info.output_width), int(info.output_height)));
  if (!surface || info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  row.resize(size_t(info.output_width) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    const int y = int(info.output_scanline);
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    uint16_t* dst = surface->Row(y);
    for (unsigned x = 0; x < info.output_width; ++x)
      dst[x] = PackRGB565(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return surface.release();
}

}  // namespace platform
