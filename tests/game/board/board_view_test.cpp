// The board view on the seven screens and with the real packages: where the
// board and every cell stand, what it draws under and over the cells (box
// backgrounds, box lines, outer frame, region tints, Greater/Less signs, the
// move trail), the Blackout digit counts and its 250 ms ticks (the pause and
// the Scramble countdown).
#include "game/board/board_view.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/solver/candidate_board.h"
#include "game/resources/game_resources.h"
#include "platform/sound/sound_backend.h"
#include "tessel/ui/core/redraw.h"
#include "tessel/ui/res/audio.h"
#include "tessel/ui/widgets/canvas.h"
#include "tests/game/board/board_fixture.h"

namespace {

using gametest::Blend;
using gametest::kScreens;
using gametest::Rgb565;
using gametest::ShapeName;

class BoardView : public gametest::BoardScreen {};

struct Placement {
  gametest::ScreenShape shape;
  int x, y, width, height;  // the board rectangle
};

TEST_F(BoardView, BoardAndCellsStandWhereTheGeometrySaysOnEveryScreen) {
  // X is -1 on the wide screens, else the centred left edge truncated toward
  // zero; Y is 0 on square portrait and wide screens, else under the top bar.
  const Placement kPlacements[] = {
      {{240, 320}, 0, 18, 241, 240},  {{320, 240}, -1, 0, 241, 240}, {{240, 240}, 0, 0, 241, 240},
      {{320, 320}, 39, 18, 241, 240}, {{480, 640}, 0, 36, 481, 480}, {{640, 480}, -1, 0, 481, 480},
      {{480, 480}, 0, 0, 481, 480},
  };
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(ShapeName(p.shape));
    MakeBoard(p.shape);
    EXPECT_EQ(rect_, (TsRect{p.x, p.y, p.x + p.width, p.y + p.height}));
    EXPECT_EQ(BoardWidth(board_->Style()), p.width);
    EXPECT_EQ(BoardHeight(board_->Style()), p.height);
    const int s = Scale();
    for (int c = 0; c < 9; ++c) {
      for (int r = 0; r < 9; ++r) {
        const int x = p.x + 26 * s * c + 3 * s * (c / 3), y = p.y + 26 * s * r + 3 * s * (r / 3);
        ASSERT_EQ(CellRect(c, r), (TsRect{x, y, x + 26 * s, y + 26 * s})) << c << "," << r;
        platform::Point centre;
        board_->GetCellCentre(c, r, &centre);
        EXPECT_EQ(centre, (platform::Point{x + 13 * s, y + 13 * s}));
        EXPECT_EQ(board_->Cell(c, r)->m_display, &g_cellDisplay[9 * c + r]);
      }
    }
    ASSERT_NE(board_->Canvas(), nullptr);
    EXPECT_EQ(board_->Canvas()->GetBounds(), rect_);
    EXPECT_FALSE(board_->Canvas()->IsVisible());
    // The canvas lies above the cells.
    EXPECT_EQ(board_->ChildAt(board_->ChildCount() - 1), board_->Canvas());
  }
}

TEST_F(BoardView, BoxBackgroundsLinesAndFrameUnderTheCells) {
  for (const auto& shape : {kScreens[0], kScreens[4], kScreens[3]}) {
    SCOPED_TRACE(ShapeName(shape));
    MakeBoard(shape);
    ASSERT_EQ(resources_->CopyBoardTile(1), 1);
    CTsImage* box = resources_->m_boardStyle.m_boxBackground.GetImage();
    ASSERT_NE(box, nullptr);
    Draw();
    const int s = Scale(), X = rect_.left, Y = rect_.top;
    const uint16_t line = Rgb565(0x646464);
    // Each box shows the tile from its own origin.
    for (int b = 0; b < 3; ++b) {
      const int o = b * 81 * s;
      EXPECT_EQ(Pixel(X + o + 10 * s, Y + o + 11 * s), box->GetPixel(10 * s, 11 * s)) << b;
      EXPECT_EQ(Pixel(X + o + 60 * s, Y + 5 * s), box->GetPixel(60 * s, 5 * s)) << b;
    }
    // Box lines after the third and sixth cell, 3 (6) wide.
    for (int i = 0; i < 3 * s; ++i) {
      EXPECT_EQ(Pixel(X + 78 * s + i, Y + 40 * s), line);
      EXPECT_EQ(Pixel(X + 159 * s + i, Y + 40 * s), line);
      EXPECT_EQ(Pixel(X + 40 * s, Y + 78 * s + i), line);
      EXPECT_EQ(Pixel(X + 40 * s, Y + 159 * s + i), line);
    }
    EXPECT_NE(Pixel(X + 78 * s - 1, Y + 40 * s), line);
    EXPECT_NE(Pixel(X + 81 * s, Y + 40 * s), line);
    // The outer frame: the board's edges, the right one just past the cells.
    if (X >= 0) {
      EXPECT_EQ(Pixel(X, Y + 40 * s), line);
    }
    EXPECT_EQ(Pixel(X + 40 * s, Y), line);
    EXPECT_EQ(Pixel(X + 40 * s, Y + 240 * s - 1), line);
    // The right edge (X + 240 (481 wide) - 1) lies off a screen as wide as the board.
    const int right = X + 240 * s + (s - 1);
    if (right < shape.width) {
      EXPECT_EQ(Pixel(right, Y + 40 * s), line);
      EXPECT_EQ(Pixel(right + 1, Y + 40 * s), 0xFFFF);
    }
  }
}

TEST_F(BoardView, TintedRegionsDarkenEveryOtherBox) {
  MakeBoard(kScreens[0]);
  resources_->CopyBoardTile(0);
  Draw();
  const int X = rect_.left, Y = rect_.top;
  std::vector<uint16_t> plain;
  for (int b = 0; b < 9; ++b) plain.push_back(Pixel(X + (b % 3) * 81 + 40, Y + (b / 3) * 81 + 40));
  g_options.tintRegions = 1;
  Draw();
  for (int b = 0; b < 9; ++b) {
    const bool odd = (b % 3 + b / 3) % 2 == 1;
    EXPECT_EQ(Pixel(X + (b % 3) * 81 + 40, Y + (b / 3) * 81 + 40),
              odd ? Blend(Rgb565(0x646464), plain[b], 25) : plain[b])
        << b;
  }
}

TEST_F(BoardView, GreaterLessSignsFollowTheRelationWordsNotTheValues) {
  MakeBoard(kScreens[0]);
  resources_->CopyBoardTile(0);
  Draw();
  Remember();
  g_options.glMode = 1;
  CPlayBoard& b = g_gameDocument.board;
  const int a = 9 * 0 + 0, right = 9 * 1 + 0, below = 9 * 0 + 1;
  // Ink within a few pixels of the edge between two cells.
  const TsRect ra = CellRect(0, 0);
  auto sideInk = [&] { return ChangedIn(ra.right - 4, ra.top + 6, ra.right + 4, ra.bottom - 6); };
  auto stackInk = [&] { return ChangedIn(ra.left + 6, ra.bottom - 4, ra.right - 6, ra.bottom + 4); };

  struct Case {
    uint16_t wa, wb;
    uint8_t fa, fb, ga, gb;
    bool shown;
  };
  const Case kCases[] = {
      {3, 5, 0, 0, 0, 0, true},  {5, 3, 1, 1, 1, 0, true},  {3, 5, 0, 0, 0, 1, true},
      {0, 5, 0, 0, 0, 0, false}, {3, 0, 0, 0, 0, 0, false}, {3, 5, 0, 1, 0, 0, false},
      {3, 5, 1, 1, 1, 1, false},
  };
  for (const Case& c : kCases) {
    for (int cell : {right, below}) {
      b.glRelation[a] = c.wa;
      b.glRelation[cell] = c.wb;
      b.glFlag[a] = c.fa;
      b.glFlag[cell] = c.fb;
      b.givens[a] = c.ga;
      b.givens[cell] = c.gb;
      Draw();
      const int ink = cell == right ? sideInk() : stackInk();
      if (c.shown)
        EXPECT_GT(ink, 0) << c.wa << " " << c.wb << " cell " << cell;
      else
        EXPECT_EQ(ink, 0) << c.wa << " " << c.wb << " cell " << cell;
      b.glRelation[cell] = 0;
    }
  }
  // The two directions draw different signs; the values play no part.
  auto picture = [&](int x0, int y0, int x1, int y1) {
    std::vector<uint16_t> out;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) out.push_back(Pixel(x, y));
    return out;
  };
  b.glRelation[a] = 3;
  b.glRelation[right] = 5;
  b.glRelation[below] = 5;
  b.givens[a] = b.givens[right] = b.givens[below] = 0;
  b.glFlag[a] = b.glFlag[right] = b.glFlag[below] = 0;
  Draw();
  const auto less = picture(ra.right - 5, ra.top, ra.right + 5, ra.bottom);
  const auto above = picture(ra.left, ra.bottom - 5, ra.right, ra.bottom + 5);
  b.glRelation[right] = 2;
  b.glRelation[below] = 2;
  b.values[a] = 9;
  Draw();
  EXPECT_NE(picture(ra.right - 5, ra.top, ra.right + 5, ra.bottom), less);
  EXPECT_NE(picture(ra.left, ra.bottom - 5, ra.right, ra.bottom + 5), above);
  // Without the option nothing shows.
  g_options.glMode = 0;
  Draw();
  EXPECT_EQ(sideInk(), 0);
}

TEST_F(BoardView, MoveTrailMarksTheLastThreeMovesAndTheThreeToRedo) {
  for (const auto& shape : {kScreens[0], kScreens[4]}) {
    SCOPED_TRACE(ShapeName(shape));
    MakeBoard(shape);
    const int s = Scale();
    CMoveHistory& h = g_gameDocument.history;
    h.Reset();
    for (int i = 0; i < 6; ++i) h.Push(i, i, 0, 1 + i);
    h.position = 3;  // moves 0-2 made, 3-5 to redo
    resources_->CopyBoardTile(0);
    Draw();
    Remember();
    g_showMoveTrail = 1;
    const uint16_t back = Rgb565(0x5050FF), forward = Rgb565(0x00FF00);
    Draw();
    struct Mark {
      int cell, nearInset, farInset, alpha;
      uint16_t colour;
    };
    // Cell i on the diagonal holds move i.
    const Mark kMarks[] = {{2, 1, 0, 127, back},    {1, 4, 3, 100, back},    {0, 7, 6, 75, back},
                           {3, 1, 0, 125, forward}, {4, 4, 3, 100, forward}, {5, 7, 6, 75, forward}};
    for (const Mark& m : kMarks) {
      SCOPED_TRACE(m.cell);
      const TsRect r = CellRect(m.cell, m.cell);
      auto marked = [&](int x, int y) { return Blend(m.colour, Before(x, y), m.alpha); };
      const int x0 = r.left + m.nearInset * s, y0 = r.top + m.nearInset * s;
      const int x1 = r.right - m.farInset * s - 1, y1 = r.bottom - m.farInset * s - 1;
      EXPECT_EQ(Pixel(x0, y0), marked(x0, y0));
      EXPECT_EQ(Pixel(x1, y1), marked(x1, y1));
      EXPECT_EQ(Pixel(x0 - 1, r.top + 13 * s), Before(x0 - 1, r.top + 13 * s));
      EXPECT_EQ(Pixel(r.left + 13 * s, y0 - 1), Before(r.left + 13 * s, y0 - 1));
      if (m.farInset > 0) {
        EXPECT_EQ(Pixel(x1 + 1, r.top + 13 * s), Before(x1 + 1, r.top + 13 * s));
      }
    }
    // At the start of the history only the redo trail; at its end only the back trail.
    auto cellChanged = [&](int i) {
      const TsRect r = CellRect(i, i);
      return ChangedIn(r.left, r.top, r.right, r.bottom) > 0;
    };
    auto probe = [&](int i, int inset) {
      const TsRect r = CellRect(i, i);
      return std::pair{r.left + inset * s, r.top + inset * s};
    };
    h.position = 1;
    Draw();
    auto [x, y] = probe(0, 2);
    EXPECT_EQ(Pixel(x, y), Blend(back, Before(x, y), 127));
    std::tie(x, y) = probe(1, 2);
    EXPECT_EQ(Pixel(x, y), Blend(forward, Before(x, y), 125));
    for (int i = 2; i < 6; ++i) EXPECT_EQ(cellChanged(i), i < 4) << i;
    h.position = 6;
    Draw();
    std::tie(x, y) = probe(5, 2);
    EXPECT_EQ(Pixel(x, y), Blend(back, Before(x, y), 127));
    std::tie(x, y) = probe(3, 8);
    EXPECT_EQ(Pixel(x, y), Blend(back, Before(x, y), 75));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cellChanged(i)) << i;
    // Without the flag no trail.
    g_showMoveTrail = 0;
    Draw();
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(cellChanged(i)) << i;
    h.Reset();
  }
}

TEST_F(BoardView, TheScratchPadLiesOverTheCellsWhenShown) {
  MakeBoard(kScreens[0]);
  resources_->CopyBoardTile(0);
  board_->Cell(4, 4)->m_own.digit = 6;
  board_->Cell(4, 4)->m_own.DigitText(board_->Cell(4, 4)->m_caption);
  Draw();
  Remember();
  CTsFrameCanvas* canvas = board_->Canvas();
  EXPECT_EQ(canvas->GetBrushColour(), CTsFrameCanvas::kKeyColour);
  canvas->SetVisible(true);
  Draw();
  // A white veil at alpha 100 over everything, the digit included.
  const TsRect r = CellRect(4, 4);
  for (const auto& [x, y] : {std::pair{r.left + 13, r.top + 13}, std::pair{rect_.left + 5, rect_.top + 5}})
    EXPECT_EQ(Pixel(x, y), Blend(0xFFFF, Before(x, y), 100)) << x << "," << y;
  canvas->SetVisible(false);
  Draw();
  EXPECT_EQ(ChangedIn(rect_.left, rect_.top, rect_.right, rect_.bottom), 0);
}

TEST_F(BoardView, BlackoutCountsEveryValueOnlyInPlay) {
  MakeBoard(kScreens[0]);
  CPlayBoard& b = g_gameDocument.board;
  for (int cell = 0; cell < 81; ++cell) b.values[cell] = static_cast<int16_t>(cell % 10);
  g_blackoutOn = 1;
  g_gameMode = 3;
  Draw();
  EXPECT_EQ(g_digitCounts[0], 9);
  EXPECT_EQ(g_digitCounts[1], 8);
  EXPECT_EQ(g_digitCounts[9], 8);
  g_gameMode = 4;
  Draw();
  for (int d = 0; d < 10; ++d) EXPECT_EQ(g_digitCounts[d], 0) << d;
  g_gameMode = 3;
  g_blackoutOn = 0;
  Draw();
  for (int d = 0; d < 10; ++d) EXPECT_EQ(g_digitCounts[d], 0) << d;
}

TEST_F(BoardView, HidingLetsTheBoxBackgroundAndSignFontGo) {
  MakeBoard(kScreens[0]);
  g_options.glMode = 1;
  Draw();
  EXPECT_TRUE(board_->m_style.m_boxBackground.IsAcquired());
  board_->SkipDraw();
  EXPECT_FALSE(board_->m_style.m_boxBackground.IsAcquired());
  EXPECT_FALSE(board_->m_style.m_signFont.IsAcquired());
  for (const CTsTextRun& sign : board_->m_signs) EXPECT_FALSE(sign.m_font.IsAcquired());
  // The resource set keeps the box picture, so its tile survives.
  EXPECT_TRUE(set_->GameSlot(kBoxBackgroundSlot)->GetRef()->IsLoaded());
}

class BoardTicks : public gametest::BoardScreen {
 protected:
  void SetUp() override {
    BoardScreen::SetUp();
    MakeBoard(kScreens[0]);
    board_->SetTicking(true);
    g_audio.Open(nullptr);
    platform::ClearSoundLog();
  }
  void Shutdown() override {
    if (board_) board_->SetTicking(false);
    BoardScreen::Shutdown();
  }
  static int Plays(const std::string& what) {
    int n = 0;
    for (const std::string& line : platform::SoundLog()) n += line == "play sound " + what;
    return n;
  }
};

TEST_F(BoardTicks, APausedGameHoldsTheTickCount) {
  g_scrambleOn = 1;
  g_cellDisplay[5].tier = 2;
  g_timerPaused = 1;
  for (int i = 0; i < 30; ++i) TickInvalidate();
  EXPECT_EQ(board_->m_tickCount, 0);
  EXPECT_EQ(g_cellDisplay[5].tier, 2);
  g_timerPaused = 0;
  TickInvalidate();
  EXPECT_EQ(board_->m_tickCount, 1);
}

TEST_F(BoardTicks, ScrambleTiersBlinkThenLoseTheirPointsAfterTwentyTicks) {
  g_scrambleOn = 1;
  g_scoringOn = 1;
  g_gameMode = 3;
  for (CCellDisplayState& cell : g_cellDisplay) cell.tier = 1;
  g_cellDisplay[3].tier = 2;
  g_cellDisplay[3].points = 200;
  g_cellDisplay[40].tier = 2;
  g_cellDisplay[40].points = 200;
  g_cellDisplay[70].tier = 3;
  g_cellDisplay[70].points = 300;
  // Ticks 0 to 19: the tier-2 cells blink every other tick.
  for (int t = 0; t < 20; ++t) {
    TickInvalidate();
    EXPECT_EQ(g_cellDisplay[3].tier, t % 4 < 2 ? 12 : 2) << t;
    EXPECT_EQ(g_cellDisplay[3].points, 200) << t;
  }
  EXPECT_EQ(Plays("176"), 0);
  // Tick 20: they lose their points, with the decay sound twice.
  TickInvalidate();
  for (int cell : {3, 40}) {
    EXPECT_EQ(g_cellDisplay[cell].tier, 1) << cell;
    EXPECT_EQ(g_cellDisplay[cell].points, 0) << cell;
  }
  EXPECT_EQ(g_cellDisplay[70].tier, 3);
  EXPECT_EQ(g_cellDisplay[70].points, 300);
  EXPECT_EQ(Plays("176"), 2);
  // The next phase blinks tier 3.
  for (int t = 21; t < 40; ++t) TickInvalidate();
  TickInvalidate();
  EXPECT_EQ(g_cellDisplay[70].tier, 13);
}

TEST_F(BoardTicks, NoScrambleNoCountdown) {
  g_cellDisplay[3].tier = 2;
  g_cellDisplay[3].points = 200;
  for (int t = 0; t < 25; ++t) TickInvalidate();
  EXPECT_EQ(g_cellDisplay[3].tier, 2);
  EXPECT_EQ(g_cellDisplay[3].points, 200);
  EXPECT_EQ(board_->m_tickCount, 25);
}

}  // namespace

namespace {

// One solution; row by row, cell index 9 x column + row.
constexpr const char* kPuzzle =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
constexpr const char* kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

TEST_F(BoardTicks, WhenNoCellKeepsPointsTheNextStepIsSolvedAndTheBoardRatedAgain) {
  CPlayBoard& b = g_gameDocument.board;
  for (int column = 0; column < 9; ++column)
    for (int row = 0; row < 9; ++row) {
      const int cell = 9 * column + row;
      const char given = kPuzzle[9 * row + column];
      b.values[cell] = static_cast<int16_t>(given == '.' ? 0 : given - '0');
      b.givens[cell] = given != '.';
      b.solution[cell] = static_cast<uint16_t>(kSolution[9 * row + column] - '0');
    }
  RecomputeCandidates(b.values, b.candidates);
  g_scrambleOn = 1;
  g_scoringOn = 1;
  g_gameMode = 3;
  for (CCellDisplayState& cell : g_cellDisplay) cell.tier = 1;
  int filled = 0;
  for (int16_t v : b.values) filled += v != 0;
  board_->m_tickCount = 4;
  TickInvalidate();
  int after = 0;
  for (int16_t v : b.values) after += v != 0;
  EXPECT_EQ(after, filled + 1);
  EXPECT_EQ(Plays("132"), 1);  // the hint's sound
  // The board was rated again: some cell has a tier above 1 once more, and
  // the countdown starts over (the framework then counts this tick).
  bool rated = false;
  for (const CCellDisplayState& cell : g_cellDisplay) rated = rated || cell.tier > 1;
  EXPECT_TRUE(rated);
  EXPECT_EQ(board_->m_tickCount, 1);
}

}  // namespace
