/*
 * Checks the splash screen's timing, first through its alpha function alone and then in a running
 * app driven by a hand-advanced clock. The fixture moves that clock to a chosen splash age and
 * steps one frame, so pixels, label alphas, taps and the game stopwatch can be checked at exact
 * moments. Stopwatch, options and game mode are globals that the tests read directly, and the last
 * two tests restart the app to see how a stored game resumes.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/app/root_frame.h"
#include "game/controller/game_controller.h"
#include "game/play/play_screen.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/base/stopwatch.h"
#include "tessel/ui/widgets/label.h"
#include "tests/game/app/app_fixture.h"

namespace apptest {
namespace {

TEST(SplashAlphasTest, LogoFadesInBetweenOneAndOneAndAHalfSecondsAndTheSplashFadesOverItsLastSecond) {
  struct Case {
    uint32_t elapsed;
    int32_t alpha;
    int32_t logo;
    int32_t splash;
  };
  // Fades truncate: at 1250 ms the logo has 250 of its 500 ms, 255 * 250 / 500 = 127. The incoming
  // alpha scales only the splash: at 4500 ms and alpha 100 it gives 50 while the logo stays at
  // 255.
  const Case cases[] = {
      {0, 255, 0, 255},      {1000, 255, 0, 255},   {1250, 255, 127, 255}, {1400, 255, 204, 255},
      {1500, 255, 255, 255}, {1501, 255, 255, 255}, {4000, 255, 255, 255}, {4500, 255, 255, 127},
      {4500, 100, 255, 50},  {4999, 255, 255, 0},   {5000, 255, 255, 0},   {70000, 255, 255, 0},
  };
  for (const Case& c : cases) {
    const SplashAlphas got = ComputeSplashAlphas(c.elapsed, c.alpha);
    EXPECT_EQ(got.logo, c.logo) << c.elapsed;
    EXPECT_EQ(got.splash, c.splash) << c.elapsed << " at " << c.alpha;
  }
}

class SplashTest : public AppTest {
 protected:
  // The clock stands so that the next frame draws at e milliseconds after
  // the splash was made.
  void DrawAt(uint32_t e) {
    const uint32_t now = SplashElapsed();
    // Both times are unsigned, so an earlier e would wrap to a huge advance; calls within a test
    // must go forward in time.
    ASSERT_LE(now, e);
    harness_->Clock().Advance(e - now);
    ASSERT_EQ(harness_->StepFrames(1), 1);
  }
  // A running game on the classic puzzle.
  void StartTimedGame() {
    RunPastSplash();
    controllertest::LoadPuzzle();
    GameStart();
    ASSERT_TRUE(g_timingOn);
    // Lets the stopwatch gather some time, so that a stored value can be told from a fresh zero.
    harness_->StepFrames(30);
    ASSERT_TRUE(g_stopwatch.m_running);
    ASSERT_GT(g_stopwatch.m_elapsed, 0u);
  }
};

TEST_F(SplashTest, LogoAndVersionAreHalfFadedInAt1250Milliseconds) {
  Start();
  harness_->StepFrames(2);
  ASSERT_NE(Root().Splash(), nullptr);
  DrawAt(1250);
  EXPECT_EQ(Root().Splash()->m_logo->GetAlpha(), 127);
  EXPECT_EQ(Root().Splash()->m_version->GetAlpha(), 127);
  DrawAt(2000);
  EXPECT_EQ(Root().Splash()->m_logo->GetAlpha(), 255);
}

TEST_F(SplashTest, SplashPictureIsDrawnAtHalfItsAlphaHalfwayThroughItsLastSecond) {
  Start();
  harness_->StepFrames(2);
  // A point of the picture away from the logo, over the board.
  const int x = 20, y = 40;
  DrawAt(3000);
  const uint16_t splash = harness_->Pixel(x, y);
  DrawAt(4500);
  const uint16_t half = harness_->Pixel(x, y);
  RunPastSplash();
  ASSERT_EQ(Root().Splash(), nullptr);
  const uint16_t game = harness_->Pixel(x, y);
  // If both pictures had the same colour here, the blend check below would pass without any fade.
  ASSERT_NE(splash, game);
  auto channels = [](uint16_t p) { return std::array<int, 3>{p >> 11, (p >> 5) & 63, p & 31}; };
  const auto s = channels(splash), h = channels(half), g = channels(game);
  // The tolerance of 2 steps absorbs rounding in the 5, 6 and 5 bit channels and an alpha of 127,
  // just under half.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(h[i], (s[i] + g[i]) / 2.0, 2.0) << "channel " << i;
}

TEST_F(SplashTest, TapsAreSwallowedWhileItShowsAndReachTheGameOnceItIsGone) {
  Start();
  harness_->StepFrames(2);
  const CTsFrame* file = Screen().m_playScreen->m_fileButton;
  ASSERT_TRUE(file->IsVisible());
  ASSERT_EQ(g_gameMode, 2);
  Tap(file);
  harness_->StepFrames(2);
  EXPECT_EQ(g_gameMode, 2) << "the file command ran under the splash";

  DrawAt(4990);
  ASSERT_NE(Root().Splash(), nullptr);
  DrawAt(5000);
  // At 5000 ms the splash is hidden but still exists; it takes a further drawing to delete it, so
  // the pointer is fetched anew each time.
  EXPECT_FALSE(Root().Splash()->IsVisible());
  harness_->StepFrames(2);
  EXPECT_EQ(Root().Splash(), nullptr) << "the root deletes the finished splash at its next drawing";
  Tap(file);
  EXPECT_EQ(g_gameMode, 1);
}

TEST_F(SplashTest, StoredTimedGameStandsStillUnderTheSplashAndRunsOnWhenItEnds) {
  Start();
  StartTimedGame();
  Stop();
  const uint32_t stored = g_stopwatch.m_elapsed;

  Restart();
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_FALSE(g_stopwatch.m_running);
  // The pending resume is what tells this halted clock from one that was simply stopped.
  EXPECT_TRUE(g_stopwatch.m_resume);
  harness_->StepFrames(40);
  EXPECT_EQ(g_stopwatch.m_elapsed, stored) << "the clock ran under the splash";
  RunPastSplash();
  EXPECT_TRUE(g_stopwatch.m_running);
  harness_->StepFrames(10);
  EXPECT_GT(g_stopwatch.m_elapsed, stored);
}

TEST_F(SplashTest, SwitchedOffItEndsAtItsFirstDrawingAndTheClockRunsOnAtOnce) {
  Start();
  StartTimedGame();
  // Must be set before the restart, which turns it into the skip flag checked below.
  g_options.showSplash = 0;
  Restart();
  ASSERT_TRUE(g_skipSplash);
  EXPECT_FALSE(g_stopwatch.m_running);
  harness_->StepFrames(1);
  EXPECT_TRUE(g_stopwatch.m_running);
  harness_->StepFrames(2);
  EXPECT_EQ(Root().Splash(), nullptr);
}

}  // namespace
}  // namespace apptest
