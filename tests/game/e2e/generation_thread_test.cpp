// The generator's worker thread against the whole game: new boards asked
// for through the level buttons and the new-game dialog, handed over by the
// frames to the game screen's real handlers while the screen keeps drawing
// its overlay and taking taps, and a window closed in mid-generation. These
// run under ThreadSanitizer in CI (label "threads").
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/document/game_document.h"
#include "engine/generator/generator.h"
#include "engine/solver/board_geometry.h"
#include "game/dialogs/board_stats_dialog.h"
#include "game/dialogs/new_game_dialog.h"
#include "game/play/play_screen.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tests/game/app/app_fixture.h"

namespace e2e {
namespace {

class GenerationThread : public apptest::AppTest {
 protected:
  void TearDown() override {
    AppTest::TearDown();
    // Closing the program cancels for good; the next test generates again.
    g_gameDocument.cancelSignal.store(false);
  }

  CNewGameDialog& NewGameDialog() const { return *static_cast<CNewGameDialog*>(Screen().m_newGameDialog); }

  // The level's button, then the dialog's OK (or GL) button.
  void AskForBoard(int level, bool greaterLess) {
    Tap(Screen().m_playScreen->m_levelButtons[level - 1]);
    harness_->StepFrames(2);
    ASSERT_TRUE(NewGameDialog().IsVisible());
    Tap(greaterLess ? NewGameDialog().m_glButton : NewGameDialog().m_okButton);
    ASSERT_TRUE(GeneratorRunning()) << "no generation started";
  }

  // Frames on the UI thread, as the loop runs them, until the worker has
  // handed its board over.
  bool FramesUntilHandedOver(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (GeneratorRunning() && std::chrono::steady_clock::now() < deadline) {
      harness_->StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    harness_->StepFrames(2);
    return !GeneratorRunning();
  }

  // The board's statistics, shown once it has arrived; their OK starts play.
  void PlayFromStatistics() {
    CBoardStatsButton* page = static_cast<CBoardStatsButton*>(Screen().m_boardStatsPage);
    ASSERT_TRUE(page->IsVisible()) << "the board's statistics are not shown";
    ASSERT_NE(page->Dialog(), nullptr);
    Tap(page->Dialog()->m_okButton);
    harness_->StepFrames(2);
    EXPECT_FALSE(page->IsVisible());
  }

  static int Givens() {
    int givens = 0;
    for (int cell = 0; cell < kCells; ++cell) givens += g_gameDocument.board.givens[cell] != 0;
    return givens;
  }
};

TEST_F(GenerationThread, BoardAskedForByItsLevelArrivesThroughTheFramesAndIsPlayed) {
  Start();
  RunPastSplash();
  AskForBoard(1, false);
  EXPECT_TRUE(Screen().m_overlay[0]->IsVisible());
  ASSERT_TRUE(FramesUntilHandedOver(120));
  for (const CTsFrameLabel* label : Screen().m_overlay) EXPECT_FALSE(label->IsVisible());
  PlayFromStatistics();
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_TRUE(g_timingOn);
  EXPECT_EQ(g_gameDocument.seed.level, 1);
  EXPECT_GE(Givens(), 17);
  EXPECT_EQ(g_frameRate.current, 15);

  // A second board over the first, this time Greater/Less: New, its
  // question answered, then the level.
  Tap(Screen().m_playScreen->m_newBoardButton);
  harness_->StepFrames(2);
  ASSERT_TRUE(TsMessageBox(&Screen())->IsVisible());
  Tap(TsMessageBox(&Screen())->m_okButton);
  harness_->StepFrames(2);
  ASSERT_EQ(g_gameMode, 2);
  AskForBoard(2, true);
  ASSERT_TRUE(FramesUntilHandedOver(120));
  PlayFromStatistics();
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(g_options.glMode, 1);
  EXPECT_EQ(g_gameDocument.seed.level, 2);
}

TEST_F(GenerationThread, TapHeldOnTheOverlayWaitsForTheBoardWhileTheWorkerHandsItOver) {
  Start();
  RunPastSplash();
  g_options.symmetry[0] = 1;  // the overlay stands on the centre cell
  AskForBoard(3, false);
  CTsFrameLabel* overlay = Screen().m_overlay[0];
  const TsRect r = overlay->GetBounds();
  const int x = r.left + r.Width() / 2, y = r.top + r.Height() / 2;
  uitest::Press(Window(), x, y);
  harness_->StepFrames(4);
  // The release waits for the worker, running the hand-over on this thread.
  uitest::Release(Window(), x, y);
  EXPECT_FALSE(GeneratorRunning());
  harness_->StepFrames(2);
  EXPECT_FALSE(overlay->IsVisible());
  PlayFromStatistics();
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_GE(Givens(), 17);
}

TEST_F(GenerationThread, WindowClosedInMidGenerationStoresTheGameAndTheWorkerStops) {
  Start();
  RunPastSplash();
  // A slow request: eXtreme Greater/Less without symmetry, pure logic.
  for (uint8_t& s : g_options.symmetry) s = 0;
  g_options.ensurePureLogic = 1;
  AskForBoard(5, true);
  harness_->StepFrames(4);
  Stop();
  EXPECT_FALSE(StoredState().empty());
  // What the program does after its loop, before the static destructors.
  g_gameDocument.CancelGeneration();
  EXPECT_FALSE(GeneratorRunning());
}

}  // namespace
}  // namespace e2e
