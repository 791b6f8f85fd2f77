// The game menu: Blackout and Scramble written at once but applied at the
// next game, Continue, and Restart in and outside play mode.
#include "game/dialogs/game_menu_dialog.h"

#include <gtest/gtest.h>

#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/controller/mode_entry.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/check_box.h"
#include "tessel/ui/widgets/text_box.h"
#include "tests/game/dialogs/dialog_fixture.h"

namespace {

// Drives the menu by taps and compares two sets of state: g_options, which a tick writes at once,
// and the running game's g_scrambleOn and g_blackoutOn, which change when a game starts. Build
// comes first in a test because it boots the screen and creates menu_; Play then loads a puzzle
// and starts it, ending in game mode 3. Questions raised on the way are counted in link_ and
// answered through the message box under root_.
class GameMenu : public dialogtest::DialogTest {
 protected:
  void Build(const gametest::ScreenShape& shape = gametest::kScreens[0]) {
    Boot(shape);
    menu_ = Add(new CGameMenuDialog(dialogtest::GameDialogProps()));
  }
  // The puzzle played, as the menu finds a running game.
  void Play() {
    EnterEditMode();
    controllertest::LoadPuzzle();
    GameStart();
    // A failed ASSERT here leaves only Play; the calling test still runs on.
    ASSERT_EQ(g_gameMode, 3);
  }
  void TapTick(const CTsFrameCheckbox* box) { Tap(box->m_tick); }

  CGameMenuDialog* menu_ = nullptr;
};

TEST_F(GameMenu, VariationsApplyAtTheNextGame) {
  Build();
  Play();
  ASSERT_FALSE(g_scrambleOn);
  menu_->SetVisible(true);
  TapTick(menu_->m_scramble);
  TapTick(menu_->m_blackout);
  EXPECT_EQ(g_options.scramble, 1);
  EXPECT_EQ(g_options.blackout, 1);
  EXPECT_FALSE(g_scrambleOn);
  EXPECT_FALSE(g_blackoutOn);

  // In mode 3 Restart hides the menu and asks first; the tap on the box's OK below is what lets
  // the ticked options reach the new game.
  Tap(menu_->m_restartButton);
  EXPECT_FALSE(menu_->IsVisible());
  ASSERT_EQ(link_.questions, 1);
  EXPECT_EQ(link_.asked, GameQuestion::kRestart);
  CTsFrameMessage* box = TsMessageBox(root_.get());
  ASSERT_TRUE(box->IsVisible());
  EXPECT_EQ(BoxText(root_.get()), "\r\r\r\r\rRestart game?\r\rThe current board will be reset.");
  Tap(box->m_okButton);
  EXPECT_TRUE(g_scrambleOn);
  EXPECT_TRUE(g_blackoutOn);
  EXPECT_TRUE(g_scoringOn);
  EXPECT_EQ(g_gameMode, 3);

  // Unticked: the running Scramble game stays one until the next start.
  menu_->SetVisible(true);
  // The second tap on the same tick turns the option from 1 back to 0.
  TapTick(menu_->m_scramble);
  EXPECT_EQ(g_options.scramble, 0);
  EXPECT_TRUE(g_scrambleOn);
}

TEST_F(GameMenu, RestartOutsidePlayModePlaysTheBoard) {
  Build();
  EnterEditMode();
  controllertest::LoadPuzzle();
  // Set directly, without a tick, so the start must take the variation from g_options.
  g_options.scramble = 1;
  menu_->SetVisible(true);
  Tap(menu_->m_restartButton);
  EXPECT_FALSE(menu_->IsVisible());
  // Outside mode 3 no question comes up and the game starts on the tap itself.
  EXPECT_EQ(link_.questions, 0);
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_TRUE(g_scrambleOn);
  EXPECT_TRUE(g_timingOn);
}

TEST_F(GameMenu, ContinueOnlyCloses) {
  Build();
  Play();
  CTsCaptionProps props;
  auto* other = new CTsFrameButton(props);
  root_->AddChild(other);
  // Focused before the menu opens, so that closing has a known frame to give the focus back to.
  other->SetFocus();
  menu_->SetVisible(true);
  EXPECT_EQ(g_focusedFrame, menu_->m_continueButton);
  TapTick(menu_->m_blackout);
  Tap(menu_->m_continueButton);
  EXPECT_FALSE(menu_->IsVisible());
  EXPECT_EQ(g_focusedFrame, other);
  EXPECT_EQ(g_options.blackout, 1);
  EXPECT_FALSE(g_blackoutOn);
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(link_.questions, 0);
}

TEST_F(GameMenu, TicksFollowTheOptionsWhenShown) {
  Build();
  // Changed after Build, so ticks read only at construction would fail here.
  g_options.blackout = 1;
  menu_->SetVisible(true);
  EXPECT_TRUE(menu_->m_blackout->IsChecked());
  EXPECT_TRUE(menu_->m_blackout->m_tick->IsDown());
  EXPECT_FALSE(menu_->m_scramble->m_tick->IsDown());
}

TEST_F(GameMenu, LaidOutOnTheBoard) {
  for (const gametest::ScreenShape& shape : {gametest::kScreens[0], gametest::kScreens[4]}) {
    Build(shape);
    const int s = Scale();
    const TsRect b = menu_->GetBounds();
    // Two buttons 70 wide share the width with three gaps. At scale 1 and width 240, g is 100 / 3
    // = 33: Continue spans 33 to 103, Restart 136 to 206, and the spare pixel falls to the right
    // margin.
    const int32_t g = (b.Width() - 140 * s) / 3;
    EXPECT_EQ(menu_->m_blackout->GetBounds(),
              (TsRect{b.left + 10 * s, b.top + 10 * s, b.right - 10 * s, b.top + 27 * s}));
    EXPECT_EQ(menu_->m_scramble->GetBounds(),
              (TsRect{b.left + 10 * s, b.top + 30 * s, b.right - 10 * s, b.top + 47 * s}));
    EXPECT_EQ(menu_->m_note->GetBounds(),
              (TsRect{b.left + 10 * s, b.top + 90 * s, b.right - 10 * s, b.top + 187 * s}));
    EXPECT_EQ(menu_->m_continueButton->GetBounds(),
              (TsRect{b.left + g, b.bottom - 30 * s, b.left + g + 70 * s, b.bottom - 5 * s}));
    EXPECT_EQ(menu_->m_restartButton->GetBounds(), (TsRect{b.left + 2 * g + 70 * s, b.bottom - 30 * s,
                                                           b.left + 2 * g + 140 * s, b.bottom - 5 * s}));
    EXPECT_EQ(Text(menu_->m_note->GetSourceText()),
              "\r\r\rGame options will be applied\rwhen you start a new game.");
  }
}

}  // namespace
