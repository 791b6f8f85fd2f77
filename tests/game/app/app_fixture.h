// The whole game on the headless harness: the game application booted as
// the kit's main loop boots it, with the game's resources from the build's
// packages, the recording speaker, the virtual clock and a registry of its
// own in a fresh folder (so a test's stored state is its own). Input goes
// through the shell's entry points into the application window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/program_resources.h"
#include "game/app/game_application.h"
#include "game/app/game_screen.h"
#include "game/app/root_frame.h"
#include "game/controller/saved_state.h"
#include "game/resources/game_resources.h"
#include "platform/kit/harness.h"
#include "platform/os/files.h"
#include "platform/os/registry.h"
#include "platform/sound/sound_backend.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/audio.h"
#include "tests/game/controller/controller_fixture.h"
#include "tests/platform/os/temp_folder.h"
#include "tests/tessel/ui/input.h"

namespace apptest {

class AppTest : public testing::Test {
 protected:
  void SetUp() override {
    savedFolder_ = platform::ProgramFolder();
    savedMetrics_ = g_screen.m_metrics;
    savedRate_ = g_frameRate;
    savedPeriod_ = g_framePeriod;
    savedSet_ = g_imageSet;
    savedSkin_ = g_skinManager;
    savedResources_ = g_gameResources;
    RegisterProgramResources();
    platform::SetProgramFolderForTesting(LS_BIN_DIR);
    controllertest::ResetGameGlobals();
    device_ = std::make_unique<platform::testing::ScopedDevice>(folder_);
  }

  void TearDown() override {
    Stop();
    device_.reset();
    g_imageSet = savedSet_;
    g_skinManager = savedSkin_;
    g_gameResources = savedResources_;
    platform::SetProgramFolderForTesting(savedFolder_);
    g_screen.m_metrics = savedMetrics_;
    g_frameRate = savedRate_;
    g_framePeriod = savedPeriod_;
    controllertest::ResetGameGlobals();
    uitest::ResetInput();
  }

  // Starts the game on a screen of that size, as the program does; the
  // stored state of an earlier run in this test is still there.
  void Start(int width = 240, int height = 320) {
    Stop();
    harness_ = std::make_unique<platform::HeadlessHarness>(width, height);
    g_screen.m_metrics.Query();
    g_screen.m_metrics.m_layoutKindKnown = 0;
    set_ = std::make_unique<CGameImageSet>();
    g_imageSet = set_.get();
    resources_ = std::make_unique<CGameResources>();
    g_skinManager = resources_.get();
    g_gameResources = resources_.get();
    app_ = std::make_unique<CGameApplication>();
    ASSERT_TRUE(harness_->Boot(app_.get()));
    platform::ClearSoundLog();
  }

  // Closes the window as the system would and runs the loop to its end,
  // then takes everything down.
  void Stop() {
    if (app_ != nullptr && !harness_->Finished()) {
      harness_->Close();
      harness_->DispatchPending();
    }
    app_.reset();
    g_focusedFrame = nullptr;
    if (g_speaker != nullptr) {
      g_speaker->Close();
      delete g_speaker;
      g_speaker = nullptr;
    }
    g_soundMuted = 0;
    resources_.reset();
    set_.reset();
    harness_.reset();
  }

  // A second run of the program: what the first stored, nothing else.
  void Restart(int width = 240, int height = 320) {
    Stop();
    controllertest::ResetGameGlobals();
    Start(width, height);
  }

  // The clock past the splash's five seconds; the splash is gone after
  // these frames.
  void RunPastSplash() {
    harness_->Clock().Advance(CSplashScreen::kDurationMs);
    harness_->StepFrames(3);
  }

  CGameRootFrame& Root() const { return *static_cast<CGameRootFrame*>(app_->ContentPanel()); }
  CGameScreen& Screen() const { return *Root().GameScreen(); }
  CTsFrame& Window() const { return *app_->AppWindow(); }
  uint32_t SplashElapsed() const { return platform::GetTickCount() - Root().Splash()->m_startTick; }

  void Tap(const CTsFrame* frame) {
    const TsRect& r = frame->GetBounds();
    uitest::Tap(Window(), r.left + r.Width() / 2, r.top + r.Height() / 2);
  }

  // The stored game state, as the registry holds it (empty when absent).
  static std::vector<uint8_t> StoredState() {
    platform::RegKey key = nullptr;
    if (platform::RegOpenKeyEx(platform::RegRoot::LocalMachine, u"SOFTWARE\\Quillbrook\\Lattisphere",
                               platform::kKeyRead, &key) != platform::kErrorSuccess)
      return {};
    std::vector<uint8_t> bytes(kGameStateReadLimit);
    uint32_t size = static_cast<uint32_t>(bytes.size());
    const long rc = platform::RegQueryValueEx(key, u"V108_State", nullptr, bytes.data(), &size);
    platform::RegCloseKey(key);
    if (rc != platform::kErrorSuccess) return {};
    bytes.resize(size);
    return bytes;
  }

  platform::testing::TempFolder folder_;
  std::unique_ptr<platform::testing::ScopedDevice> device_;
  std::unique_ptr<platform::HeadlessHarness> harness_;
  std::unique_ptr<CGameImageSet> set_;
  std::unique_ptr<CGameResources> resources_;
  std::unique_ptr<CGameApplication> app_;

 private:
  std::string savedFolder_;
  CTsScreenMetrics savedMetrics_;
  TsFrameRate savedRate_;
  int32_t savedPeriod_ = 0;
  CTsImageSet* savedSet_ = nullptr;
  CTsSkinManager* savedSkin_ = nullptr;
  CGameResources* savedResources_ = nullptr;
};

}  // namespace apptest
