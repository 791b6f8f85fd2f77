// The real game screen on a headless screen of one of the device's shapes,
// with the game's resources from the build's packages, the recording
// speaker, the controller installed and a device of its own (root folder
// and registry in a fresh folder), so that saved boards and the stored game
// state of one test are its own. The clock and battery labels are hidden:
// they show the host's time and charge, which no screenshot can hold.
//
// Input goes to the game screen through the shell's entry points.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/document/game_document.h"
#include "engine/solver/board_geometry.h"
#include "engine/solver/candidate_board.h"
#include "game/app/game_screen.h"
#include "game/controller/game_controller.h"
#include "game/controller/game_screen_link.h"
#include "model/game_flags.h"
#include "platform/sound/sound_backend.h"
#include "tessel/base/delegate.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/core/redraw.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/res/audio.h"
#include "tessel/ui/widgets/label.h"
#include "tessel/ui/widgets/text_box.h"
#include "tests/game/controller/controller_fixture.h"
#include "tests/game/game_fixture.h"
#include "tests/platform/os/temp_folder.h"
#include "tests/tessel/ui/input.h"

namespace screentest {

inline constexpr gametest::ScreenShape kLow{240, 320};
inline constexpr gametest::ScreenShape kHigh{480, 640};

// A board whose next step needs eliminations and a projection before its
// placement (from the top1465 list in tests/data), with its solution.
inline constexpr std::string_view kStepsPuzzle =
    ".8..1......5....3.......4.....6.5.7.89....2.....3.....2.....1.9..67........4.....";

inline std::string Utf8(const CTsString& text) {
  return TsUtf16ToUtf8(text.Buffer() != nullptr ? text.Buffer() : u"");
}

class GameScreenTest : public gametest::GameScreen {
 protected:
  void SetUp() override {
    GameScreen::SetUp();
    controllertest::ResetGameGlobals();
    device_ = std::make_unique<platform::testing::ScopedDevice>(folder_);
    TsInstallMessageBoxHooks();
    InstallGameController();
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
    g_compactLayout = 0;
    GameScreen::Shutdown();
  }

  void Boot(const gametest::ScreenShape& shape) {
    Use(shape);
    const CTsScreenMetrics& m = g_screen.m_metrics;
    g_compactLayout = m.m_square && !m.m_landscape ? 1 : 0;
    g_audio.Open(nullptr);
    CTsFrameProps props;
    props.m_clickThrough = true;
    props.m_hasMessageBox = true;
    screen_ = std::make_unique<CGameScreen>(props);
    screen_->SetBounds(0, 0, shape.width, shape.height);
    screen_->m_clock->SetVisible(false);
    screen_->m_battery->SetVisible(false);
    platform::ClearSoundLog();
  }

  // A handler of the game screen bound to one of its operations.
  template <auto Method>
  CTsEventHandler* ScreenHandler() {
    return CreateEventHandler(screen_.get(), u"", u"",
                              CTsMethodDelegate::Bind<Method>(screen_.get()).Clone());
  }

  void Draw() { screen_->Draw(nullptr, screen_->GetBounds(), 255); }
  // The end of a frame: the deletions queued during it.
  static void EndFrame() { TsFlushDeferredDeletes(); }

  void TapAt(int32_t x, int32_t y) { uitest::Tap(*screen_, x, y); }
  void Tap(const CTsFrame* frame) {
    const TsRect& r = frame->GetBounds();
    TapAt(r.left + r.Width() / 2, r.top + r.Height() / 2);
  }
  bool Visible(const CTsFrame* frame) const { return frame != nullptr && frame->IsVisible(); }

  std::string MessageText(const CTsFrame* owner) const {
    const CTsFrameMessage* box = TsMessageBox(owner);
    return box != nullptr && box->IsVisible() ? Utf8(box->m_textBox->GetSourceText()) : std::string();
  }
  static int Plays(int id) {
    int n = 0;
    for (const std::string& line : platform::SoundLog()) n += line == "play sound " + std::to_string(id);
    return n;
  }

  // The puzzle's givens with their one solution, in play mode.
  static void StartPuzzle(std::string_view puzzle) {
    CPlayBoard& board = g_gameDocument.board;
    board.Clear();
    for (int i = 0; i < kCells; ++i) {
      const char c = puzzle[static_cast<size_t>(i)];
      const int cell = CellIndex(i % 9, i / 9);
      board.values[cell] = static_cast<int16_t>(c >= '1' && c <= '9' ? c - '0' : 0);
      board.givens[cell] = board.values[cell] != 0 ? 1 : 0;
    }
    RecomputeCandidates(board.values, board.candidates);
    g_editMode = 1;
    g_gameDocument.CountSolutions();
    g_editMode = 0;
    GameStart();
  }

  std::filesystem::path DeviceRoot() const { return folder_.path() / "device"; }

  platform::testing::TempFolder folder_;
  std::unique_ptr<platform::testing::ScopedDevice> device_;
  std::unique_ptr<CGameScreen> screen_;
};

}  // namespace screentest
