/*
 * Decodes BMP bytes into a Picture and, on request, a separate alpha list. The file variant loads
 * the whole file and hands its bytes to the same decoder. Size, signature and header are checked
 * before the outputs are touched, so a refusal leaves them as they were.
 */
#include "tools/asset-gen/bmp_read.h"

#include <fstream>
#include <iterator>

namespace assetgen {

namespace {

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint32_t Get16(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8;
}

}  // namespace

bool ReadBmp(const std::vector<uint8_t>& b, Picture* out, std::vector<uint8_t>* alpha) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  const uint32_t offset = Get32(b, 10);
  const int32_t width = static_cast<int32_t>(Get32(b, 18)), height = static_cast<int32_t>(Get32(b, 22));
  const uint32_t bits = Get16(b, 28);
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || (bits != 24 && bits != 32)) return false;
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes, stored as 12.
  const size_t rowBytes = (static_cast<size_t>(width) * (bits / 8) + 3) & ~size_t{3};
  // The offset is tested first so that the unsigned subtraction cannot wrap.
  if (offset > b.size() || rowBytes * height > b.size() - offset) return false;
  *out = Picture(width, height);
  // Stays 255 throughout for 24-bit files, which carry no alpha.
  if (alpha) alpha->assign(static_cast<size_t>(width) * height, 255);
  for (int y = 0; y < height; ++y) {
    size_t row = offset + rowBytes * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      size_t at = row + static_cast<size_t>(x) * (bits / 8);
      out->at(x, y) = b[at] | b[at + 1] << 8 | b[at + 2] << 16;
      if (alpha && bits == 32) (*alpha)[static_cast<size_t>(y) * width + x] = b[at + 3];
    }
  }
  return true;
}

bool ReadBmpFile(const std::string& path, Picture* out, std::vector<uint8_t>* alpha) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return ReadBmp(bytes, out, alpha);
}

}  // namespace assetgen
