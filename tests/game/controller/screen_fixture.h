// The controller driving real frames: a board view, a play screen and a
// number pad in a root frame that stands for the game screen (it carries the
// message box and answers the pause), on a headless 240 x 320 screen with the
// game's resources from the build's packages, the recording speaker and the
// controller installed. Input goes to the root through the shell's entry
// points.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/board/board_geometry.h"
#include "game/board/board_view.h"
#include "game/board/cell_control.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/controller/game_screen_link.h"
#include "game/controller/mode_entry.h"
#include "game/play/number_pad.h"
#include "game/play/play_screen.h"
#include "platform/sound/sound_backend.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/res/audio.h"
#include "tessel/ui/widgets/text_box.h"
#include "tests/game/controller/controller_fixture.h"
#include "tests/game/game_fixture.h"

namespace controllertest {

// ScreenLink gives the controller raw pointers to the frames that ScreenTest builds, and records
// the last question put through it. SetUp registers the link by address while its pointers are
// still null, and Build then fills them in the same object. Tests start a game with StartPuzzle,
// tap cells and pen buttons at their centres, and read the results from the document, the message
// box and the sound log. Shutdown empties the link before it destroys the root frame.
class ScreenLink : public CGameScreenLink {
 public:
  CTsFrame* MessageFrame() override { return root; }
  CBoardView* BoardView() override { return board; }
  CPlayScreen* PlayScreen() override { return play; }
  CNumberPad* NumberPad() override { return pad; }
  void ConnectAnswers(GameQuestion question) override {
    asked = question;
    // A pause is the one question answered here; for the others only asked changes, and their OK
    // has no handler from this link.
    if (question == GameQuestion::kPause) TsMessageBox(root)->m_okSignal->Connect(pauseOk);
  }
  int OnPauseOk(const CTsEventArgs&) {
    // Each pause question connects the handler again, so it comes off here before play resumes;
    // otherwise a second pause would resume twice.
    DisconnectHandler(TsMessageBox(root)->m_okSignal, pauseOk);
    ResumeFromPause();
    return 0;
  }

  CTsFrame* root = nullptr;
  CBoardView* board = nullptr;
  CPlayScreen* play = nullptr;
  CNumberPad* pad = nullptr;
  CTsEventHandler* pauseOk = nullptr;
  // Starts at a question other than kPause, so a test that expects kPause fails if nothing was
  // asked.
  GameQuestion asked = GameQuestion::kRevealCell;
};

class ScreenTest : public gametest::GameScreen {
 protected:
  void SetUp() override {
    GameScreen::SetUp();
    ResetGameGlobals();
    TsInstallMessageBoxHooks();
    InstallGameController();
    SetGameScreenLink(&link_);
    Build();
  }
  void TearDown() override {
    GameScreen::TearDown();
    // The controller holds the address of link_, so it must be cleared before the fixture is
    // destroyed.
    SetGameScreenLink(nullptr);
    UninstallGameController();
    ResetGameGlobals();
  }
  void Shutdown() override {
    // Assigned in place: the registered address stays valid while its frame pointers go back to
    // null.
    link_ = ScreenLink();
    root_.reset();
    // The global may still point at a frame that went with the root.
    g_focusedFrame = nullptr;
    GameScreen::Shutdown();
  }

  void Build() {
    const gametest::ScreenShape shape = gametest::kScreens[0];
    Use(shape);
    g_audio.Open(nullptr);
    CTsFrameProps rootProps;
    rootProps.m_hasMessageBox = true;
    root_ = std::make_unique<CTsFrame>(rootProps);
    CTsFrameProps clickThrough;
    clickThrough.m_clickThrough = true;
    link_.root = root_.get();
    link_.board = new CBoardView(clickThrough);
    root_->AddChild(link_.board);
    link_.play = new CPlayScreen(clickThrough);
    root_->AddChild(link_.play);
    CTsFrameProps padProps;
    padProps.m_modal = true;
    padProps.m_visible = false;
    link_.pad = new CNumberPad(padProps);
    root_->AddChild(link_.pad);
    // The delegate keeps the address of link_, which therefore must not move while the root can
    // still fire the signal.
    link_.pauseOk = CreateEventHandler(root_.get(), nullptr, nullptr,
                                       CTsMethodDelegate::Bind<&ScreenLink::OnPauseOk>(&link_).Clone());
    root_->SetBounds(0, 0, shape.width, shape.height);
    const TsRect board = GameBoardRect(link_.board->Style(), g_screen.m_metrics, 0, shape.width);
    link_.board->SetBounds(board.left, board.top, board.right, board.bottom);
    // The play screen takes what the board leaves, from the board's lower edge to the bottom of
    // the screen.
    link_.play->SetBounds(0, board.bottom, shape.width, shape.height);
    link_.pad->SetBounds(0, 0, 76, 96);
    // Plays then counts only the sounds a test itself causes.
    platform::ClearSoundLog();
  }

  // The puzzle entered in edit mode, then played.
  void StartPuzzle() {
    EnterEditMode();
    LoadPuzzle();
    GameStart();
  }

  void Tap(const CTsFrame* frame) {
    const TsRect& r = frame->GetBounds();
    // The root takes the point in its own coordinates; the pad at 0, 0, 76, 96 is tapped at 38,
    // 48.
    uitest::Tap(*root_, r.left + r.Width() / 2, r.top + r.Height() / 2);
  }
  void TapCell(int column, int row) { Tap(link_.board->Cell(column, row)); }
  // A pen digit, then the cell.
  void PlaceWithPen(int column, int row, int digit) {
    // A digit that is already down is not tapped again, so several cells can be filled in a row
    // with one pen.
    if (!link_.play->m_penBar->IsDown(digit)) Tap(link_.play->m_penBar->Button(digit));
    TapCell(column, row);
  }

  CPlayScreen& Play() const { return *link_.play; }
  CTsFrameMessage* MessageBox() const { return TsMessageBox(root_.get()); }
  std::string MessageText() const {
    const CTsString& text = MessageBox()->m_textBox->GetSourceText();
    return TsUtf16ToUtf8(text.Buffer() != nullptr ? text.Buffer() : u"");
  }
  int Value(int column, int row) const { return g_gameDocument.board.values[CellIndex(column, row)]; }
  static int Plays(int id) {
    int n = 0;
    // The whole line must match, so asking for sound 13 does not count "play sound 134".
    for (const std::string& line : platform::SoundLog()) n += line == "play sound " + std::to_string(id);
    return n;
  }

  ScreenLink link_;
  std::unique_ptr<CTsFrame> root_;
};

}  // namespace controllertest
