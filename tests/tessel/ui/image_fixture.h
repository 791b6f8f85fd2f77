// A headless screen for image tests: a booted game whose display is
// attached to the screen device, so that images draw into its back buffer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/game.h"
#include "platform/kit/harness.h"
#include "platform/os/files.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/gfx/image.h"

namespace uitest {

class HeadlessScreen : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness_.Boot(&game_));
    g_screen.AttachDisplay(game_.GetDisplay(), game_.GetHalDisplay());
    ASSERT_NE(g_screen.GetBackBufferImage(), nullptr);
    screen_ = g_screen.GetBackBufferImage();
    Fill(0x0000);
  }
  void TearDown() override { g_screen.ReleaseBackBufferImage(); }

  platform::Surface* BackBuffer() { return game_.GetDisplay()->GetBackBuffer(); }
  uint16_t Pixel(int x, int y) { return platform::GetPixel(BackBuffer(), x, y); }
  void Fill(uint16_t value) {
    platform::Surface* s = BackBuffer();
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) s->Row(y)[x] = value;
  }
  // Columns of row y that differ from `ground`, as [first, last]; (-1, -1)
  // when none.
  std::pair<int, int> InkColumns(int top, int bottom, uint16_t ground) {
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < BackBuffer()->width; ++x)
        if (Pixel(x, y) != ground) {
          if (first < 0 || x < first) first = x;
          if (x > last) last = x;
        }
    return {first, last};
  }

  static constexpr TsRect kAll{0, 0, 10000, 10000};

  platform::HeadlessHarness harness_{240, 320};
  platform::Game game_;
  CTsBitmapImage* screen_ = nullptr;
};

// The headless screen with the program's folder at the build's bin/ folder,
// where the build writes the real resource packages.
class BuiltPackagesScreen : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    savedFolder_ = platform::ProgramFolder();
    platform::SetProgramFolderForTesting(LS_BIN_DIR);
  }
  void TearDown() override {
    platform::SetProgramFolderForTesting(savedFolder_);
    HeadlessScreen::TearDown();
  }

 private:
  std::string savedFolder_;
};

// A blank image of the size, every pixel `value`.
inline std::unique_ptr<CTsBitmapImage> SolidImage(int w, int h, uint16_t value) {
  auto image = std::make_unique<CTsBitmapImage>();
  image->CreateBlank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image->SetPixel(x, y, value);
  return image;
}

}  // namespace uitest
