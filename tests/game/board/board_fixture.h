// A board view on a headless screen of one shape, at the place the game
// screen gives it, reached by the controller through a game screen link.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "game/board/board_geometry.h"
#include "game/board/board_view.h"
#include "game/board/cell_control.h"
#include "game/controller/game_screen_link.h"
#include "model/cell_display.h"
#include "tests/game/game_fixture.h"

namespace gametest {

constexpr uint16_t Rgb565(uint32_t colour) {
  return platform::ColourToRGB565(colour);
}

// The kit's blend of s over d at alpha a (0..255), channel by channel.
inline uint16_t Blend(uint16_t s, uint16_t d, int a) {
  if (a <= 0) return d;
  if (a >= 252) return s;
  auto channel = [&](int shift, int bits) {
    const int mask = (1 << bits) - 1;
    const int sc = (s >> shift) & mask, dc = (d >> shift) & mask;
    return ((dc + (((sc - dc) * (a + 1)) >> 8)) & mask) << shift;
  };
  return static_cast<uint16_t>(channel(11, 5) | channel(5, 6) | channel(0, 5));
}

// The board, the play screen and the pad as a game screen would offer them.
class TestScreenLink : public CGameScreenLink {
 public:
  CBoardView* BoardView() override { return board; }
  CPlayScreen* PlayScreen() override { return play; }
  CNumberPad* NumberPad() override { return pad; }

  CBoardView* board = nullptr;
  CPlayScreen* play = nullptr;
  CNumberPad* pad = nullptr;
};

class BoardScreen : public GameScreen {
 protected:
  void SetUp() override {
    GameScreen::SetUp();
    ClearDocument();
    SetGameScreenLink(&link_);
  }
  void TearDown() override {
    GameScreen::TearDown();
    SetGameScreenLink(nullptr);
    ClearDocument();
  }
  void Shutdown() override {
    link_.board = nullptr;
    board_.reset();
    GameScreen::Shutdown();
  }
  static void ClearDocument() {
    g_gameDocument.board.Clear();
    g_gameDocument.history.Reset();
    g_hintList.DeleteAll();
    for (CCellDisplayState& cell : g_cellDisplay) cell.Reset();
    for (int16_t& count : g_digitCounts) count = 0;
    for (float& fade : g_blackoutFade) fade = 100.0f;
  }

  // The board of the shape, where the game screen puts it.
  void MakeBoard(const ScreenShape& shape) {
    Use(shape);
    CTsFrameProps props;
    props.m_clickThrough = true;
    board_ = std::make_unique<CBoardView>(props);
    rect_ = GameBoardRect(board_->Style(), g_screen.m_metrics, 0, shape.width);
    board_->SetBounds(rect_.left, rect_.top, rect_.right, rect_.bottom);
    link_.board = board_.get();
  }

  void Draw(uint16_t ground = 0xFFFF) {
    Fill(ground);
    board_->Draw(nullptr, board_->GetBounds(), 255);
  }

  TsRect CellRect(int column, int row) const { return board_->Cell(column, row)->GetBounds(); }

  // Keeps the screen as it stands, for pixels to be compared with later.
  void Remember() {
    const platform::Surface* s = BackBuffer();
    before_.assign(static_cast<size_t>(s->width * s->height), 0);
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) before_[static_cast<size_t>(y * s->width + x)] = s->Row(y)[x];
  }
  uint16_t Before(int x, int y) { return before_[static_cast<size_t>(y * BackBuffer()->width + x)]; }
  // Pixels of the rectangle (within the screen) that differ from the
  // remembered screen.
  int ChangedIn(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, BackBuffer()->width), y1 = std::min(y1, BackBuffer()->height);
    int changed = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) changed += Pixel(x, y) != Before(x, y);
    return changed;
  }

  TestScreenLink link_;
  std::unique_ptr<CBoardView> board_;
  TsRect rect_;
  std::vector<uint16_t> before_;
};

}  // namespace gametest
