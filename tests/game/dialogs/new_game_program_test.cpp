// A new game in the program's real window: the Medium level button opens the
// new-game dialog, a seed is turned in on its wheels, OK generates the board,
// "How hard?" shows its description on the level's colour, and its OK starts
// play on exactly the board that seed, level and the default options make.
#include <chrono>
#include <thread>

#include "engine/generator/generator.h"
#include "model/options.h"
#include "tests/game/app/program_session.h"

namespace apptest {
namespace {

// The 240 x 320 screen: the dialogs lie on the board, (0, 18)-(241, 258);
// the board's cells are 26 pixels with 3-pixel box lines.
constexpr int kBoardTop = 18, kCellSize = 26;
constexpr int CellLeft(int column) {
  return column * kCellSize + 3 * (column / 3);
}
constexpr int CellTop(int row) {
  return kBoardTop + row * kCellSize + 3 * (row / 3);
}
// The play screen's Medium level button in edit mode.
constexpr int kMediumX = 139, kMediumY = 297;
// The new-game dialog: wheel k (hundred-thousands first) at x 60 + 20k, its
// arrows at the top and bottom of (67, 107); its level label from y 51 to 68;
// OK centred at (196, 235).
constexpr int WheelX(int k) {
  return 70 + 20 * k;
}
constexpr int kWheelUpY = 71, kWheelDownY = 103;
constexpr int kLevelLabelX = 66, kLevelLabelY = 55;
constexpr int kOkX = 196, kOkY = 235;
// "How hard?": its description label from (11, 29) to (230, 53), its OK
// centred at (120, 240).
constexpr int kDescriptionX = 16, kDescriptionY = 33;
constexpr int kStatsOkX = 120, kStatsOkY = 240;

// Medium's colour (COLORREF 0x64FFFF) on the screen, also where the label
// lets the white behind it show: bright red and green, far less blue.
bool IsMediumColour(uint32_t p) {
  return ((p >> 16) & 255) > 230 && ((p >> 8) & 255) > 230 && (p & 255) < 180;
}

class NewGameProgramTest : public ProgramTest {
 protected:
  uint32_t PixelAt(const XwdImage& image, int x, int y) const {
    return image.At(x * kScale + 1, y * kScale + 1);
  }
  // Dark pixels inside cell (column, row), its lines left out.
  static int Ink(const XwdImage& image, int column, int row) {
    int ink = 0;
    for (int y = (CellTop(row) + 2) * kScale; y < (CellTop(row) + kCellSize - 2) * kScale; ++y) {
      for (int x = (CellLeft(column) + 2) * kScale; x < (CellLeft(column) + kCellSize - 2) * kScale; ++x) {
        const uint32_t p = image.At(x, y);
        if (((p >> 16) & 255) < 64 && ((p >> 8) & 255) < 64 && (p & 255) < 64) ++ink;
      }
    }
    return ink;
  }
  void Tap(const std::string& window, int x, int y) {
    ASSERT_TRUE(Click(window, x, y));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  // Screenshots until `done` holds for one, or the time is up.
  template <typename Done>
  bool WaitForScreen(const std::string& window, int seconds, Done done, XwdImage* image) {
    const auto deadline = SteadyClock::now() + std::chrono::seconds(seconds);
    while (SteadyClock::now() < deadline) {
      if (Screenshot(window, image) && done(*image)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

TEST_F(NewGameProgramTest, SeedTurnedInOnTheWheelsIsTheBoardThatIsPlayed) {
  // The board the program must make: seed 042013, Medium, the options as a
  // fresh device has them.
  const GameOptions options;
  CGeneratorJob expected;
  expected.seed = 42013;
  expected.level = 3;
  expected.S = options.symmetry[0] != 0;
  expected.V = options.symmetry[1] != 0;
  expected.H = options.symmetry[2] != 0;
  expected.Q = options.symmetry[3] != 0;
  expected.P = options.ensurePureLogic != 0;
  std::copy(std::begin(options.extremeMin), std::end(options.extremeMin), expected.extremeMin);
  std::copy(std::begin(options.extremeMax), std::end(options.extremeMax), expected.extremeMax);
  ASSERT_TRUE(GenerateBoard(expected));

  ASSERT_GT(StartGame(), 0);
  const std::string window = WaitForWindow(60);
  ASSERT_FALSE(window.empty()) << "the window never appeared";
  std::this_thread::sleep_for(std::chrono::milliseconds(5600));

  Tap(window, kMediumX, kMediumY);
  XwdImage image;
  ASSERT_TRUE(WaitForScreen(
      window, 5, [&](const XwdImage& i) { return IsMediumColour(PixelAt(i, kLevelLabelX, kLevelLabelY)); },
      &image))
      << "no new-game dialog at Medium";

  // 0 4 2 0 1 3: up four times, up twice, nothing, up once, and 3 reached
  // by the long way round on the units wheel's lower arrow.
  for (int i = 0; i < 4; ++i) Tap(window, WheelX(1), kWheelUpY);
  for (int i = 0; i < 2; ++i) Tap(window, WheelX(2), kWheelUpY);
  Tap(window, WheelX(4), kWheelUpY);
  for (int i = 0; i < 7; ++i) Tap(window, WheelX(5), kWheelDownY);
  Tap(window, kOkX, kOkY);

  ASSERT_TRUE(WaitForScreen(
      window, 30, [&](const XwdImage& i) { return IsMediumColour(PixelAt(i, kDescriptionX, kDescriptionY)); },
      &image))
      << "\"How hard?\" did not show the Medium board";
  Tap(window, kStatsOkX, kStatsOkY);
  ASSERT_TRUE(WaitForScreen(
      window, 5, [&](const XwdImage& i) { return !IsMediumColour(PixelAt(i, kDescriptionX, kDescriptionY)); },
      &image))
      << "\"How hard?\" stayed";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Screenshot(window, &image));
  for (int column = 0; column < 9; ++column) {
    for (int row = 0; row < 9; ++row) {
      const bool given = expected.givens[9 * column + row] != 0;
      const int ink = Ink(image, column, row);
      if (given) {
        EXPECT_GT(ink, 40) << "no digit in the given cell " << column << "," << row;
      } else {
        EXPECT_EQ(ink, 0) << "ink in the empty cell " << column << "," << row;
      }
    }
  }
}

}  // namespace
}  // namespace apptest
