// One of the game's dialogs over the board's rectangle of a root frame that
// stands for the game screen, on a headless screen with the game's resources
// from the build's packages, the recording speaker, the message box and the
// controller installed and the game's state as a fresh process has it. The
// root paints a fixed backdrop, so that the dialog's see-through fill is
// drawn over the same pixels in every run. Input goes to the root through
// the shell's entry points, and the controller's questions to the root's
// message box.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/document/game_document.h"
#include "engine/generator/generator.h"
#include "game/board/board_geometry.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/controller/game_screen_link.h"
#include "game/dialogs/new_game_dialog.h"
#include "platform/sound/sound_backend.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/dialogs/dialog.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/res/audio.h"
#include "tessel/ui/widgets/text_box.h"
#include "tests/game/controller/controller_fixture.h"
#include "tests/game/game_fixture.h"

namespace dialogtest {

// Stripes of two greys, so that the dialog's see-through fill shows.
class Backdrop : public CTsFrame {
 public:
  using CTsFrame::CTsFrame;
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t) override {
    CTsImage* t = target != nullptr ? target : g_screen.GetBackBufferImage();
    if (t == nullptr) return;
    const int32_t band = 16;
    for (int32_t y = m_bounds.top; y < m_bounds.bottom; y += band)
      t->FillRect(clip, 255, m_bounds.left, y, m_bounds.right, y + band,
                  (y / band) % 2 == 0 ? 0x505050u : 0x8C8C8Cu);
  }
};

// The controller's questions go to the root's message box; the answer to
// "Restart game?" restarts, as the game screen's does; the daily boards
// take their seed from the new-game dialog.
class RootLink : public CGameScreenLink {
 public:
  CTsFrame* MessageFrame() override { return root; }
  void ConnectAnswers(GameQuestion question) override {
    asked = question;
    ++questions;
    if (question == GameQuestion::kRestart) TsMessageBox(root)->m_okSignal->Connect(restartOk);
  }
  int32_t NewGameSeed() override { return seedSource != nullptr ? seedSource->GetSeed() : 0; }
  int OnRestartOk(const CTsEventArgs&) {
    DisconnectHandler(TsMessageBox(root)->m_okSignal, restartOk);
    GameStart();
    return 0;
  }

  CTsFrame* root = nullptr;
  // The new-game dialog whose seed the daily boards take.
  CNewGameDialog* seedSource = nullptr;
  CTsEventHandler* restartOk = nullptr;
  GameQuestion asked = GameQuestion::kPause;
  int questions = 0;
};

inline CTsDialogProps GameDialogProps() {
  CTsDialogProps props;
  props.m_movable = 0;
  props.m_modal = true;
  props.m_hasMessageBox = true;
  props.m_visible = false;
  return props;
}

class DialogTest : public gametest::GameScreen {
 protected:
  void SetUp() override {
    GameScreen::SetUp();
    controllertest::ResetGameGlobals();
    TsInstallMessageBoxHooks();
    InstallGameController();
  }
  void TearDown() override {
    // A generation a test started hands its board over before anything goes.
    g_gameDocument.generator.Join();
    DrainGeneratorHandOvers();
    GameScreen::TearDown();
    SetGameScreenLink(nullptr);
    UninstallGameController();
    controllertest::ResetGameGlobals();
  }
  void Shutdown() override {
    SetGameScreenLink(nullptr);
    link_ = RootLink();
    root_.reset();
    g_focusedFrame = nullptr;
    GameScreen::Shutdown();
  }

  // The screen of the shape with the root over all of it; the frame the
  // caller builds goes on the board's rectangle.
  void Boot(const gametest::ScreenShape& shape) {
    Use(shape);
    g_audio.Open(nullptr);
    CTsFrameProps rootProps;
    rootProps.m_hasMessageBox = true;
    root_ = std::make_unique<Backdrop>(rootProps);
    root_->SetBounds(0, 0, shape.width, shape.height);
    link_.root = root_.get();
    link_.restartOk = CreateEventHandler(root_.get(), nullptr, nullptr,
                                         CTsMethodDelegate::Bind<&RootLink::OnRestartOk>(&link_).Clone());
    SetGameScreenLink(&link_);
    board_ = GameBoardRect(g_gameResources->m_boardStyle, g_screen.m_metrics, 0, shape.width);
    platform::ClearSoundLog();
  }
  template <typename T>
  T* Add(T* frame) {
    root_->AddChild(frame);
    frame->SetBounds(board_.left, board_.top, board_.right, board_.bottom);
    return frame;
  }

  void Draw() { root_->Draw(nullptr, root_->GetBounds(), 255); }
  void Tap(const CTsFrame* frame) {
    const TsRect& r = frame->GetBounds();
    uitest::Tap(*root_, r.left + r.Width() / 2, r.top + r.Height() / 2);
  }
  static int Plays(int id) {
    int n = 0;
    for (const std::string& line : platform::SoundLog()) n += line == "play sound " + std::to_string(id);
    return n;
  }
  static std::string Text(const CTsString& text) {
    return TsUtf16ToUtf8(text.Buffer() != nullptr ? text.Buffer() : u"");
  }
  std::string BoxText(const CTsFrame* owner) const {
    return Text(TsMessageBox(owner)->m_textBox->GetSourceText());
  }

  RootLink link_;
  std::unique_ptr<CTsFrame> root_;
  TsRect board_{};
};

}  // namespace dialogtest
