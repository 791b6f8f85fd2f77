// Golden screenshots: the screen compared pixel for pixel with a PNG kept in
// tests/fixtures/ui/golden/. With LS_UPDATE_GOLDEN set in the environment
// the screen is written there instead (scripts/update-goldens.sh).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Surface;
}

namespace uitest {

// RGB565 pixels, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;
};

// Each 5- or 6-bit channel widened to 8 bits by repeating its top bits, so
// that reading narrows it back exactly.
bool WritePng(const Picture& picture, const std::string& path);
// False for a missing or unreadable file, or one that is not 8-bit RGB.
bool ReadPng(const std::string& path, Picture* picture);
Picture Capture(const platform::Surface* surface);

// Exact: every pixel must equal the golden one. On a mismatch the screen is
// written beside the test binary as <name>.actual.png for a look.
testing::AssertionResult MatchesGolden(const platform::Surface* screen, const std::string& name);

}  // namespace uitest
