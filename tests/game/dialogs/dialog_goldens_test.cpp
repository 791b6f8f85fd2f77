// Golden screenshots of the new-game dialog, "How hard?", the game menu and
// the about box over the real game screen at 240 x 320 and 480 x 640, each as
// the player finds it on opening. The screen's clock and battery are hidden
// (they show the host's time and charge). scripts/update-goldens.sh
// rewrites the pictures in tests/fixtures/game/golden/.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/document/game_document.h"
#include "game/app/game_screen.h"
#include "game/controller/mode_entry.h"
#include "game/dialogs/about_dialog.h"
#include "game/dialogs/board_stats_dialog.h"
#include "game/dialogs/game_menu_dialog.h"
#include "game/dialogs/new_game_dialog.h"
#include "model/level_stats.h"
#include "model/options.h"
#include "tessel/ui/widgets/label.h"
#include "tests/game/dialogs/dialog_fixture.h"
#include "tests/platform/os/temp_folder.h"
#include "tests/tessel/ui/dialogs/golden.h"

namespace {

class DialogGoldens : public gametest::GameScreen, public testing::WithParamInterface<gametest::ScreenShape> {
 protected:
  void SetUp() override {
    GameScreen::SetUp();
    controllertest::ResetGameGlobals();
    device_ = std::make_unique<platform::testing::ScopedDevice>(folder_);
    TsInstallMessageBoxHooks();
    InstallGameController();
    Use(GetParam());
    CTsFrameProps props;
    props.m_clickThrough = true;
    props.m_hasMessageBox = true;
    screen_ = std::make_unique<CGameScreen>(props);
    screen_->SetBounds(0, 0, GetParam().width, GetParam().height);
    screen_->m_clock->SetVisible(false);
    screen_->m_battery->SetVisible(false);
    // The board a generation of level 1 might have given, in edit mode.
    EnterEditMode();
    controllertest::LoadPuzzle();
    BoardSeed& seed = g_gameDocument.seed;
    seed.seed = 123456;
    seed.level = 1;
    seed.S = true;
    seed.V = seed.H = seed.Q = false;
    seed.P = true;
  }
  void TearDown() override {
    GameScreen::TearDown();
    device_.reset();
    UninstallGameController();
    SetGameScreenLink(nullptr);
    controllertest::ResetGameGlobals();
  }
  void Shutdown() override {
    screen_.reset();
    TsFlushDeferredDeletes();
    g_focusedFrame = nullptr;
    GameScreen::Shutdown();
  }

  template <typename T>
  T* Add(T* frame) {
    screen_->AddChild(frame);
    const TsRect board = screen_->BoardRect();
    frame->SetBounds(board.left, board.top, board.right, board.bottom);
    return frame;
  }
  void Draw(int times = 1) {
    // As the shell draws: into the back buffer's image.
    for (int i = 0; i < times; ++i) screen_->Draw(Screen(), screen_->GetBounds(), 255);
  }
  testing::AssertionResult Matches(const char* name) {
    return uitest::MatchesGolden(BackBuffer(), std::string(name) + "-" + gametest::ShapeName(GetParam()));
  }

  platform::testing::TempFolder folder_;
  std::unique_ptr<platform::testing::ScopedDevice> device_;
  std::unique_ptr<CGameScreen> screen_;
};

TEST_P(DialogGoldens, NewGame) {
  CLevelStats& medium = g_levelStats.ForLevel(3);
  for (uint32_t ms : {754000u, 301000u, 1800000u, 612000u}) medium.AddTime(ms);
  auto* dialog = Add(new CNewGameDialog(dialogtest::GameDialogProps()));
  dialog->SetSeedDigits(123456);
  dialog->ShowStats(3);
  dialog->SetVisible(true);
  // The wheels roll to their digits.
  Draw(40);
  EXPECT_TRUE(Matches("new-game"));
}

TEST_P(DialogGoldens, HowHard) {
  CTsFrameProps props;
  props.m_modal = true;
  props.m_clickThrough = true;
  props.m_visible = false;
  auto* page = Add(new CBoardStatsButton(props, nullptr));
  page->SetVisible(true);
  ASSERT_NE(page->Dialog(), nullptr);
  Draw();
  EXPECT_TRUE(Matches("how-hard"));
}

TEST_P(DialogGoldens, GameMenu) {
  g_options.scramble = 1;
  auto* menu = Add(new CGameMenuDialog(dialogtest::GameDialogProps()));
  menu->SetVisible(true);
  Draw();
  EXPECT_TRUE(Matches("game-menu"));
}

TEST_P(DialogGoldens, About) {
  auto* about = Add(new CAboutDialog(dialogtest::GameDialogProps()));
  about->SetVisible(true);
  Draw();
  EXPECT_TRUE(Matches("about"));
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogGoldens,
                         testing::Values(gametest::kScreens[0], gametest::kScreens[4]),
                         [](const testing::TestParamInfo<gametest::ScreenShape>& info) {
                           return gametest::ShapeName(info.param);
                         });

}  // namespace
