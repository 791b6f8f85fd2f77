// A headless screen with the default skin loaded from the build's packages:
// an image set behind g_imageSet and a skin manager behind g_skinManager.
#pragma once

#include <memory>
#include <string>

#include "platform/os/files.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/res/skin_manager.h"
#include "tests/tessel/ui/image_fixture.h"

namespace uitest {

class SkinnedScreen : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    savedMetrics_ = g_screen.m_metrics;
    savedFolder_ = platform::ProgramFolder();
    savedSet_ = g_imageSet;
    savedSkin_ = g_skinManager;
    UseSkin(LS_BIN_DIR, false);
  }
  void TearDown() override {
    skin_.reset();
    set_.reset();
    g_imageSet = savedSet_;
    g_skinManager = savedSkin_;
    platform::SetProgramFolderForTesting(savedFolder_);
    g_screen.m_metrics = savedMetrics_;
    HeadlessScreen::TearDown();
  }

  // A fresh set and skin from the packages in `folder`, for a normal or a
  // high-resolution screen.
  void UseSkin(const std::string& folder, bool hiRes) {
    skin_.reset();
    set_.reset();
    g_screen.m_metrics.m_width = hiRes ? 480 : 240;
    g_screen.m_metrics.m_height = hiRes ? 640 : 320;
    g_screen.m_metrics.m_hiRes = hiRes ? 1 : 0;
    g_screen.m_metrics.m_square = 0;
    g_screen.m_metrics.m_landscape = 0;
    platform::SetProgramFolderForTesting(folder);
    set_ = std::make_unique<CTsImageSet>();
    g_imageSet = set_.get();
    skin_ = std::make_unique<CTsSkinManager>();
    g_skinManager = skin_.get();
    skin_->LoadSkin();
  }

  std::unique_ptr<CTsImageSet> set_;
  std::unique_ptr<CTsSkinManager> skin_;
  CTsScreenMetrics savedMetrics_;
  std::string savedFolder_;
  CTsImageSet* savedSet_ = nullptr;
  CTsSkinManager* savedSkin_ = nullptr;
};

}  // namespace uitest
