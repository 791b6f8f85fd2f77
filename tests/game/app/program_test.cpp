// The lattisphere program in a real window: a digit tapped in, one running
// copy, and a game that survives being killed after a minimise.
#include <signal.h>

#include <chrono>
#include <thread>

#include "tests/game/app/program_session.h"

namespace apptest {
namespace {

// On the 240 x 320 screen the board stands at (0, 18) with 26-pixel cells
// and 3-pixel box lines. Cell (2, 1) is (52, 44)-(78, 70); a tap on it in
// edit mode opens the number pad with its visible centre 80 % (70 %) of the
// way from the board's centre (120, 138) to the cell's (65, 57): the pad's
// 60 x 80 keys start at (46, 41), so its "5" is centred at (76, 71).
constexpr int kCellTop = 44, kCellSize = 26;
constexpr int CellLeft(int column) {
  return column * kCellSize + 3 * (column / 3);
}
constexpr int kCellX = 65, kCellY = 57;
constexpr int kPadFiveX = 76, kPadFiveY = 71;
// The close and the minimise button of the top bar.
constexpr int kMinimiseX = 213, kMinimiseY = 9;

// Dark pixels inside one cell (its lines left out): a digit's ink.
int InkInCell(const XwdImage& image, int left, int top) {
  const int s = ProgramTest::kScale;
  int ink = 0;
  for (int y = (top + 2) * s; y < (top + kCellSize - 2) * s; ++y) {
    for (int x = (left + 2) * s; x < (left + kCellSize - 2) * s; ++x) {
      const uint32_t p = image.At(x, y);
      if (((p >> 16) & 255) < 64 && ((p >> 8) & 255) < 64 && (p & 255) < 64) ++ink;
    }
  }
  return ink;
}

// How long a check waits for the program to catch up: the tests may share
// the machine with a parallel build, so nothing is timed to the frame.
constexpr auto kPatience = std::chrono::seconds(20);

class GameProgramTest : public ProgramTest {
 protected:
  // The program's window once its splash has gone.
  std::string StartAndWaitForBoard(pid_t* pid) {
    *pid = StartGame();
    EXPECT_GT(*pid, 0);
    const std::string window = WaitForWindow(60);
    EXPECT_FALSE(window.empty()) << "the window never appeared";
    std::this_thread::sleep_for(std::chrono::milliseconds(5600));
    return window;
  }
  // Taps the cell, then the pad's 5.
  void EnterFive(const std::string& window) {
    ASSERT_TRUE(Click(window, kCellX, kCellY));
    // The pad must be up before its key is tapped, or the tap lands on the
    // board under it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(Click(window, kPadFiveX, kPadFiveY));
  }
  // Ink in cell (column, 1), or -1 when no screenshot could be taken.
  int Ink(const std::string& window, int column) {
    XwdImage image;
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (Screenshot(window, &image)) return InkInCell(image, CellLeft(column), kCellTop);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return -1;
  }
  // Ink in cell (column, 1) once it is at least `least` (or at most 0 when
  // least is 0), or the last reading when that never comes.
  int InkOnceItShows(const std::string& window, int column, int least) {
    const auto deadline = SteadyClock::now() + kPatience;
    int ink = Ink(window, column);
    while (!(least == 0 ? ink == 0 : ink >= least) && SteadyClock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ink = Ink(window, column);
    }
    return ink;
  }
};

TEST_F(GameProgramTest, TappedCellAndDigitShowTheDigitInThatCell) {
  pid_t game;
  const std::string window = StartAndWaitForBoard(&game);
  ASSERT_FALSE(window.empty());
  ASSERT_EQ(InkOnceItShows(window, 2, 0), 0) << "the cell is not empty";
  EnterFive(window);
  EXPECT_GT(InkOnceItShows(window, 2, 41), 40) << "no digit in the tapped cell";
  EXPECT_EQ(Ink(window, 1), 0) << "ink in the cell to its left";
  EXPECT_EQ(Ink(window, 3), 0) << "ink in the cell to its right";

  Kill(game, SIGTERM);
}

TEST_F(GameProgramTest, SecondStartBringsTheFirstWindowBackAndEndsWithZero) {
  const pid_t first = StartGame();
  ASSERT_GT(first, 0);
  const std::string window = WaitForWindow(60);
  ASSERT_FALSE(window.empty());
  // Hidden once the game runs its loop, so that it has heard of it before
  // the second copy asks.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // A window still being set up may map itself again; unmap until it stays.
  const auto hidden = SteadyClock::now() + kPatience;
  do {
    ASSERT_TRUE(X("windowunmap --sync " + window));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } while (!Windows(true).empty() && SteadyClock::now() < hidden);
  ASSERT_TRUE(Windows(true).empty()) << "the window is still shown";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  const pid_t second = StartGame();
  ASSERT_GT(second, 0);
  EXPECT_EQ(Reap(second, 20), 0);
  const auto deadline = SteadyClock::now() + std::chrono::seconds(10);
  while (Windows(true).empty() && SteadyClock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Windows(true), std::vector<std::string>{window}) << "the first window is not back in front";
  EXPECT_EQ(Windows(false).size(), 1u) << "a second window was made";
  EXPECT_EQ(Reap(first, 0), -2) << "the first copy ended";

  Kill(first, SIGTERM);
}

TEST_F(GameProgramTest, GameKilledAfterAMinimiseComesBackAsItWasAtTheMinimise) {
  pid_t game;
  std::string window = StartAndWaitForBoard(&game);
  ASSERT_FALSE(window.empty());
  EnterFive(window);
  ASSERT_GT(InkOnceItShows(window, 2, 41), 40);
  ASSERT_TRUE(Click(window, kMinimiseX, kMinimiseY));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The handheld ends a program in the background without a word.
  Kill(game, SIGKILL);

  window = StartAndWaitForBoard(&game);
  ASSERT_FALSE(window.empty());
  EXPECT_GT(InkOnceItShows(window, 2, 41), 40) << "the digit entered before the minimise is gone";
  EXPECT_EQ(Ink(window, 3), 0);
  Kill(game, SIGTERM);
}

}  // namespace
}  // namespace apptest
