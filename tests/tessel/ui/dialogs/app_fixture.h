// An application booted on the headless kit with the default skin from the
// build's packages, at 240 x 320 or 480 x 640. Input goes through the kit's
// queue to the shell's entry points; frames run on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/kit/harness.h"
#include "platform/os/device.h"
#include "platform/os/files.h"
#include "tessel/base/stopwatch.h"
#include "tessel/ui/core/application.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/res/skin_manager.h"

namespace uitest {

class BootedApplication {
 public:
  // Names with a leading backslash live below deviceRoot when one is given.
  BootedApplication(int width, int height, const std::string& deviceRoot = {})
      : device_(deviceRoot), harness_(width, height) {
    savedMetrics_ = g_screen.m_metrics;
    savedFolder_ = platform::ProgramFolder();
    savedSet_ = g_imageSet;
    savedSkin_ = g_skinManager;
    g_screen.m_metrics.Query();
    platform::SetProgramFolderForTesting(LS_BIN_DIR);
    set_ = std::make_unique<CTsImageSet>();
    g_imageSet = set_.get();
    skin_ = std::make_unique<CTsSkinManager>();
    g_skinManager = skin_.get();
    skin_->LoadSkin();
    // As the product sets the loop up.
    g_frameRate = TsFrameRate{30, 0};
    g_framePeriod = 33;
    g_quitRequested = 0;
    g_stopwatch.m_running = false;
    g_keyState.Clear();
    g_keyState.m_held = false;
    g_keyState.m_repeatPending = false;
    g_stylusState.m_held = false;
    g_stylusState.m_repeatArmed = false;
    g_stylusState.m_repeatOwner = nullptr;
    g_stylusState.m_capturedFrame = nullptr;
    g_stylusState.m_activeTextBox = nullptr;
  }
  ~BootedApplication() {
    app_.reset();
    g_focusedFrame = nullptr;
    skin_.reset();
    set_.reset();
    g_imageSet = savedSet_;
    g_skinManager = savedSkin_;
    platform::SetProgramFolderForTesting(savedFolder_);
    g_screen.m_metrics = savedMetrics_;
  }
  BootedApplication(const BootedApplication&) = delete;
  BootedApplication& operator=(const BootedApplication&) = delete;

  // Takes the application over and starts it as the kit's loop would.
  bool Boot(std::unique_ptr<CTsApplication> app) {
    app_ = std::move(app);
    return harness_.Boot(app_.get());
  }

  CTsApplication* App() const { return app_.get(); }
  platform::HeadlessHarness& Harness() { return harness_; }
  int StepFrames(int frames) { return harness_.StepFrames(frames); }
  void Tap(int x, int y) { harness_.Tap(x, y); }
  void TapOn(const CTsFrame* frame) {
    const TsRect& b = frame->GetBounds();
    harness_.Tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }

 private:
  // Puts the device settings back after the harness has put back its own.
  struct DeviceRoot {
    explicit DeviceRoot(const std::string& root) : saved(platform::Device()) {
      if (root.empty()) return;
      platform::DeviceSettings d = saved;
      d.deviceRoot = root;
      platform::SetDeviceForTesting(d);
    }
    ~DeviceRoot() { platform::SetDeviceForTesting(saved); }
    platform::DeviceSettings saved;
  };

  DeviceRoot device_;
  platform::HeadlessHarness harness_;
  CTsScreenMetrics savedMetrics_;
  std::string savedFolder_;
  CTsImageSet* savedSet_ = nullptr;
  CTsSkinManager* savedSkin_ = nullptr;
  std::unique_ptr<CTsImageSet> set_;
  std::unique_ptr<CTsSkinManager> skin_;
  std::unique_ptr<CTsApplication> app_;
};

}  // namespace uitest
