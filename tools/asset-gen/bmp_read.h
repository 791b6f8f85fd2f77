// Reads back the uncompressed 24-bit and 32-bit BMP files that asset-gen
// writes (for the contact sheet and the asset tests).
#pragma once

#include <string>
#include <vector>

#include "tools/asset-gen/raster.h"

namespace assetgen {

// False when the file is missing or is not a plain BMP of 24 or 32 bits.
bool ReadBmp(const std::vector<uint8_t>& bytes, Picture* out, std::vector<uint8_t>* alpha = nullptr);
bool ReadBmpFile(const std::string& path, Picture* out, std::vector<uint8_t>* alpha = nullptr);

// The RGB565 value the game's loader makes of a 24-bit colour.
inline uint16_t ToRgb565(uint32_t rgb) {
  return static_cast<uint16_t>((((rgb >> 16) & 0xFF) >> 3) << 11 | (((rgb >> 8) & 0xFF) >> 2) << 5 |
                               ((rgb & 0xFF) >> 3));
}

}  // namespace assetgen
