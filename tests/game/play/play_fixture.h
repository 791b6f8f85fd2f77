// A play screen under a board and a number pad, in a root frame that stands
// for the game screen (it carries the message box), on a headless screen of
// one of the seven shapes, with the game's resources from the build's
// packages and the controller installed. The frames are reached by the
// controller and the board through a game screen link.
//
// Input goes to the root frame through the shell's entry points.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "engine/solver/board_geometry.h"
#include "engine/solver/candidate_board.h"
#include "game/board/board_geometry.h"
#include "game/board/board_view.h"
#include "game/board/cell_control.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/controller/game_screen_link.h"
#include "game/controller/mode_entry.h"
#include "game/play/number_pad.h"
#include "game/play/play_screen.h"
#include "model/cell_display.h"
#include "model/game_flags.h"
#include "model/level_stats.h"
#include "platform/sound/sound_backend.h"
#include "tessel/base/delegate.h"
#include "tessel/base/stopwatch.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/res/audio.h"
#include "tessel/ui/widgets/canvas.h"
#include "tests/game/game_fixture.h"

namespace playtest {

// A classic puzzle with one solution, row by row; cell index 9 x column + row.
inline constexpr std::string_view kPuzzle =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
inline constexpr std::string_view kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

inline int Digit(std::string_view text, int column, int row) {
  const char c = text[9 * row + column];
  return c >= '1' && c <= '9' ? c - '0' : 0;
}

// The document, the hints, the cell records, the statistics and the
// stopwatch as a fresh process has them.
inline void ResetGame() {
  gametest::ResetGameFlags();
  g_gameDocument.board.Clear();
  g_gameDocument.history.Reset();
  g_gameDocument.seed = BoardSeed();
  g_gameDocument.snapshot.CopyFrom(g_gameDocument.board);
  g_hintList.DeleteAll();
  for (CCellDisplayState& cell : g_cellDisplay) cell.Reset();
  for (int level = 1; level <= CLevelStatsTable::kLevels; ++level) g_levelStats.ForLevel(level).Reset();
  g_stopwatch.m_elapsed = 0;
  g_stopwatch.m_running = false;
  g_stopwatch.m_resume = false;
  g_scribbleKeepsColourBar = 0;
}

// The puzzle's givens with its solution; the rest empty.
inline void LoadPuzzle() {
  CPlayBoard& board = g_gameDocument.board;
  board.Clear();
  for (int column = 0; column < 9; ++column) {
    for (int row = 0; row < 9; ++row) {
      const int cell = CellIndex(column, row);
      board.values[cell] = static_cast<int16_t>(Digit(kPuzzle, column, row));
      board.givens[cell] = board.values[cell] != 0 ? 1 : 0;
      board.solution[cell] = static_cast<uint16_t>(Digit(kSolution, column, row));
    }
  }
  RecomputeCandidates(board.values, board.candidates);
  g_gameDocument.snapshot.CopyFrom(board);
}

// The root frame's part as the game screen: its message box asks the
// questions; the pause's OK resumes the game.
class Link : public CGameScreenLink {
 public:
  CTsFrame* MessageFrame() override { return root; }
  CBoardView* BoardView() override { return board; }
  CPlayScreen* PlayScreen() override { return play; }
  CNumberPad* NumberPad() override { return pad; }
  void ConnectAnswers(GameQuestion question) override {
    asked = question;
    ++questions;
    if (question == GameQuestion::kPause && root != nullptr) TsMessageBox(root)->m_okSignal->Connect(pauseOk);
  }

  int OnPauseOk(const CTsEventArgs&) {
    DisconnectHandler(TsMessageBox(root)->m_okSignal, pauseOk);
    ResumeFromPause();
    return 0;
  }

  CTsFrame* root = nullptr;
  CBoardView* board = nullptr;
  CPlayScreen* play = nullptr;
  CNumberPad* pad = nullptr;
  CTsEventHandler* pauseOk = nullptr;
  GameQuestion asked = GameQuestion::kRevealCell;
  int questions = 0;
};

class PlayScreenTest : public gametest::GameScreen {
 protected:
  void SetUp() override {
    GameScreen::SetUp();
    platform::ClearSoundLog();
    ResetGame();
    TsInstallMessageBoxHooks();
    InstallGameController();
    SetGameScreenLink(&link_);
  }
  void TearDown() override {
    GameScreen::TearDown();
    SetGameScreenLink(nullptr);
    UninstallGameController();
    ResetGame();
  }
  void Shutdown() override {
    link_ = Link();
    root_.reset();
    g_focusedFrame = nullptr;
    GameScreen::Shutdown();
  }

  // The frames of the shape where the game screen puts them: the board, the
  // play screen below it (beside it on wide screens), the pad hidden above
  // both.
  void Build(const gametest::ScreenShape& shape) {
    Use(shape);
    g_audio.Open(nullptr);
    CTsFrameProps rootProps;
    rootProps.m_hasMessageBox = true;
    root_ = std::make_unique<CTsFrame>(rootProps);
    CTsFrameProps clickThrough;
    clickThrough.m_clickThrough = true;
    auto* board = new CBoardView(clickThrough);
    root_->AddChild(board);
    auto* play = new CPlayScreen(clickThrough);
    root_->AddChild(play);
    CTsFrameProps padProps;
    padProps.m_modal = true;
    padProps.m_visible = false;
    auto* pad = new CNumberPad(padProps);
    root_->AddChild(pad);
    link_.root = root_.get();
    link_.board = board;
    link_.play = play;
    link_.pad = pad;
    link_.pauseOk = CreateEventHandler(root_.get(), nullptr, nullptr,
                                       CTsMethodDelegate::Bind<&Link::OnPauseOk>(&link_).Clone());

    root_->SetBounds(0, 0, shape.width, shape.height);
    boardRect_ = GameBoardRect(board->Style(), g_screen.m_metrics, 0, shape.width);
    board->SetBounds(boardRect_.left, boardRect_.top, boardRect_.right, boardRect_.bottom);
    const bool wide = g_screen.m_metrics.m_landscape && !g_screen.m_metrics.m_square;
    const bool compact = g_screen.m_metrics.m_square && !g_screen.m_metrics.m_landscape;
    const int s = Scale();
    if (wide) {
      playRect_ = TsRect{boardRect_.right, 18 * s, shape.width, shape.height};
    } else {
      playRect_ = TsRect{0, boardRect_.bottom - (compact ? 62 * s : 0), shape.width, shape.height};
    }
    play->SetBounds(playRect_.left, playRect_.top, playRect_.right, playRect_.bottom);
    pad->SetBounds(0, 0, 60 * s + 16 * s, 80 * s + 16 * s);
  }

  // A board entered and played: the puzzle's givens, play mode, timing on.
  void StartPuzzle() {
    LoadPuzzle();
    EnterEditMode();
    LoadPuzzle();
    GameStart();
  }

  void Tap(const TsRect& r) { uitest::Tap(*root_, r.left + r.Width() / 2, r.top + r.Height() / 2); }
  void TapCell(int column, int row) { Tap(Board()->Cell(column, row)->GetBounds()); }
  void Key(int key) { uitest::Key(*root_, key); }
  void DrawAll(uint16_t ground = 0) {
    Fill(ground);
    root_->Draw(nullptr, root_->GetBounds(), 255);
  }

  // How many times the effect of resource number id has played since the
  // last ClearSoundLog.
  static int Plays(int id) {
    int n = 0;
    for (const std::string& line : platform::SoundLog()) n += line == "play sound " + std::to_string(id);
    return n;
  }

  CBoardView* Board() const { return link_.board; }
  CPlayScreen* Play() const { return link_.play; }
  CNumberPad* Pad() const { return link_.pad; }
  CTsFrameMessage* MessageBox() const { return TsMessageBox(root_.get()); }
  int Value(int column, int row) const { return g_gameDocument.board.values[CellIndex(column, row)]; }
  uint16_t PencilMarks(int column, int row) const {
    return static_cast<uint16_t>(511 & ~g_gameDocument.board.pencil[CellIndex(column, row)]);
  }

  Link link_;
  std::unique_ptr<CTsFrame> root_;
  TsRect boardRect_;
  TsRect playRect_;
};

}  // namespace playtest
