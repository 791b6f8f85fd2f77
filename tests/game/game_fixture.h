// A headless screen of one of the device's seven shapes with the game's
// resource set loaded from the packages the build writes to bin/: a fresh
// image set and resource set behind g_imageSet, g_skinManager and
// g_gameResources, the screen's metrics measured for that shape, and the
// options and game flags as a fresh process has them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/program_resources.h"
#include "game/resources/game_resources.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "platform/kit/game.h"
#include "platform/kit/harness.h"
#include "platform/os/files.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/audio.h"
#include "tests/tessel/ui/input.h"

namespace gametest {

struct ScreenShape {
  int width, height;
};
inline std::string ShapeName(const ScreenShape& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}
inline constexpr ScreenShape kScreens[7] = {{240, 320}, {320, 240}, {240, 240}, {320, 320},
                                            {480, 640}, {640, 480}, {480, 480}};

// A kit game of the screen's size.
class SizedGame : public platform::Game {
 public:
  SizedGame(int width, int height) {
    m_width = width;
    m_height = height;
  }
};

// The game state flags as they stand at load.
inline void ResetGameFlags() {
  g_gameMode = 2;
  g_previousGameMode = 2;
  g_editMode = g_timingOn = g_scoringOn = g_scrambleOn = g_blackoutOn = g_timerPaused = 0;
  g_showMoveTrail = g_boardGenerated = 0;
  g_score = g_lastScoreChange = 0;
}

class GameScreen : public testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = g_options;
    savedMetrics_ = g_screen.m_metrics;
    savedFolder_ = platform::ProgramFolder();
    savedSet_ = g_imageSet;
    savedSkin_ = g_skinManager;
    savedResources_ = g_gameResources;
    RegisterProgramResources();
    platform::SetProgramFolderForTesting(LS_BIN_DIR);
    g_options = GameOptions();
    ResetGameFlags();
  }
  void TearDown() override {
    Shutdown();
    g_imageSet = savedSet_;
    g_skinManager = savedSkin_;
    g_gameResources = savedResources_;
    platform::SetProgramFolderForTesting(savedFolder_);
    g_screen.m_metrics = savedMetrics_;
    g_options = savedOptions_;
    ResetGameFlags();
    uitest::ResetInput();
  }

  // Boots a headless screen of the shape and loads the game's skin for it;
  // whatever an earlier call made goes first.
  void Use(const ScreenShape& shape) {
    Shutdown();
    harness_ = std::make_unique<platform::HeadlessHarness>(shape.width, shape.height);
    game_ = std::make_unique<SizedGame>(shape.width, shape.height);
    ASSERT_TRUE(harness_->Boot(game_.get()));
    g_screen.m_metrics.Query();
    g_screen.m_metrics.m_layoutKindKnown = 0;
    g_screen.AttachDisplay(game_->GetDisplay(), game_->GetHalDisplay());
    ASSERT_NE(g_screen.GetBackBufferImage(), nullptr);
    set_ = std::make_unique<CGameImageSet>();
    g_imageSet = set_.get();
    resources_ = std::make_unique<CGameResources>();
    g_skinManager = resources_.get();
    g_gameResources = resources_.get();
    resources_->LoadSkin();
  }

  // Frames and other holders of handles go before this runs. The speaker a
  // test opened goes too, and the sound is unmuted, as a fresh process has it.
  virtual void Shutdown() {
    if (g_speaker != nullptr) {
      g_speaker->Close();
      delete g_speaker;
      g_speaker = nullptr;
    }
    g_soundMuted = 0;
    resources_.reset();
    set_.reset();
    if (harness_) g_screen.ReleaseBackBufferImage();
    game_.reset();
    harness_.reset();
  }

  bool HiRes() const { return g_screen.m_metrics.m_hiRes != 0; }
  int Scale() const { return HiRes() ? 2 : 1; }
  CTsBitmapImage* Screen() const { return g_screen.GetBackBufferImage(); }
  platform::Surface* BackBuffer() { return game_->GetDisplay()->GetBackBuffer(); }
  uint16_t Pixel(int x, int y) { return platform::GetPixel(BackBuffer(), x, y); }
  void Fill(uint16_t value) {
    platform::Surface* s = BackBuffer();
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) s->Row(y)[x] = value;
  }

  std::unique_ptr<platform::HeadlessHarness> harness_;
  std::unique_ptr<SizedGame> game_;
  std::unique_ptr<CGameImageSet> set_;
  std::unique_ptr<CGameResources> resources_;

 private:
  GameOptions savedOptions_;
  CTsScreenMetrics savedMetrics_;
  std::string savedFolder_;
  CTsImageSet* savedSet_ = nullptr;
  CTsSkinManager* savedSkin_ = nullptr;
  CGameResources* savedResources_ = nullptr;
};

}  // namespace gametest
