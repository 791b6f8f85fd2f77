// Cell controls drawn with the real packages on both resolutions: the tile of
// each tier, the hint shapes in the colour of each mark kind and the fixed
// frames, colour marks, grey and red candidate squares, the 3 x 3 pencil
// grid, the three layer orders and the Blackout fade. Expected pixels come
// from the kit's blend rule applied to the colour each layer names.
#include "game/board/cell_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/board/colour_swatch.h"
#include "game/board/mark_colours.h"
#include "tests/game/game_fixture.h"

namespace {

using gametest::kScreens;

constexpr uint16_t kGround = 0xFFFF;

uint16_t Rgb565(uint32_t colour) {
  return platform::ColourToRGB565(colour);
}

// The kit's blend of s over d at alpha a (0..255), channel by channel.
uint16_t Blend(uint16_t s, uint16_t d, int a) {
  if (a <= 0) return d;
  if (a >= 252) return s;
  auto channel = [&](int shift, int bits) {
    const int mask = (1 << bits) - 1;
    const int sc = (s >> shift) & mask, dc = (d >> shift) & mask;
    return ((dc + (((sc - dc) * (a + 1)) >> 8)) & mask) << shift;
  };
  return static_cast<uint16_t>(channel(11, 5) | channel(5, 6) | channel(0, 5));
}

class CellControls : public gametest::GameScreen {
 protected:
  void Shutdown() override {
    cell_.reset();
    gametest::GameScreen::Shutdown();
  }

  // A cell set up as the board sets up its cells, at (40, 40) on the screen.
  void MakeCell(const gametest::ScreenShape& shape) {
    Use(shape);
    const int size = 26 * Scale();
    CTsImageButtonProps props;
    props.m_caption.Assign(u"0");
    props.m_cellWidth = size;
    props.m_cellHeight = size;
    cell_ = std::make_unique<CCellControl>(props);
    cell_->m_image.Assign(cell_->m_style.m_tiles);
    cell_->m_skin.m_painter.SetFont(resources_->m_bigDigitFont);
    cell_->m_skin.m_painter.SetColour(0);
    cell_->m_skin.m_faceAlphaUp = cell_->m_skin.m_faceAlphaDown = 255;
    cell_->m_display = &record_;
    cell_->SetBounds(40, 40, 40 + size, 40 + size);
    record_.Reset();
  }

  void SetDigit(int digit) {
    cell_->m_own.digit = static_cast<int16_t>(digit);
    cell_->m_own.DigitText(cell_->m_caption);
  }

  void Draw() {
    Fill(kGround);
    cell_->Draw(nullptr, cell_->GetBounds(), 255);
  }

  // A pixel at (dx, dy) from the cell's top-left, given in normal-screen
  // pixels or, with `exact`, as they stand.
  uint16_t At(int dx, int dy, bool exact = false) {
    const int s = exact ? 1 : Scale();
    return Pixel(40 + dx * s, 40 + dy * s);
  }

  // Pixels of the cell's square that differ from the ground.
  int InkIn(int left, int top, int right, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) ink += Pixel(40 + x, 40 + y) != kGround;
    return ink;
  }

  CCellDisplayState record_;
  std::unique_ptr<CCellControl> cell_;
};

TEST_F(CellControls, EachTierDrawsItsTileAndTiersPastTenTheNoPointsTile) {
  for (const auto& shape : {kScreens[0], kScreens[4]}) {
    MakeCell(shape);
    const int size = 26 * Scale();
    CTsImage* tiles = cell_->m_style.m_tiles.GetImage();
    ASSERT_NE(tiles, nullptr);
    const std::pair<int, int> kCases[] = {{1, 1},   {2, 2},  {5, 5},  {9, 9},
                                          {10, 10}, {11, 1}, {15, 1}, {-3, 1}};
    for (const auto& [tier, strip] : kCases) {
      record_.tier = tier;
      Draw();
      for (const auto& [x, y] : {std::pair{size / 2, size / 2}, std::pair{size / 4, size - 5}})
        EXPECT_EQ(Pixel(40 + x, 40 + y), tiles->GetPixel(strip * size + x, y)) << "tier " << tier;
    }
    // Tier 0 (no Scramble) is the clear cell: the board shows through.
    record_.tier = 0;
    Draw();
    EXPECT_EQ(InkIn(0, 0, size, size), 0);
  }
}

TEST_F(CellControls, HintShapesTakeTheColourOfTheirKind) {
  const std::pair<int, uint32_t> kKinds[] = {{2, 0x78FF78}, {3, 0x4678FF}, {5, 0x28FAFA},
                                             {6, 0x969696}, {7, 0xFFFF64}, {8, 0xFF64FF}};
  for (const auto& shape : {kScreens[0], kScreens[4]}) {
    MakeCell(shape);
    for (const auto& [kind, colour] : kKinds) {
      SCOPED_TRACE(kind);
      const uint16_t tinted = Blend(Rgb565(colour), kGround, 126);
      record_.markKind = static_cast<int16_t>(kind);
      record_.markShapes = 1;
      Draw();
      EXPECT_EQ(At(1, 1), tinted);
      EXPECT_EQ(At(24, 24), tinted);
      EXPECT_EQ(At(0, 0, true), kGround);  // the cell's first row and column stay clear
    }
  }
}

TEST_F(CellControls, EachShapeCoversItsOwnRectangle) {
  // Exact offsets from the cell's top-left: the high-resolution rectangles
  // are not all twice the normal ones.
  struct Case {
    int shapes;
    bool hiRes;
    std::vector<std::pair<int, int>> inside, outside;
  };
  const Case kCases[] = {
      // inner square (L+5, T+5, R-4, B-4); (L+10, T+10, R-8, B-8)
      {0x4, false, {{5, 5}, {21, 21}}, {{4, 13}, {13, 22}}},
      {0x4, true, {{10, 10}, {43, 43}}, {{9, 26}, {26, 44}}},
      // vertical bar (L+9, T+1, R-9, B); (L+19, T+2, R-17, B)
      {0x8, false, {{9, 1}, {16, 25}}, {{8, 13}, {17, 13}, {13, 0}}},
      {0x8, true, {{19, 2}, {34, 51}}, {{18, 26}, {35, 26}, {26, 1}}},
      // horizontal bar (L+1, T+9, R, B-9); (L+2, T+19, R, B-17)
      {0x2, false, {{1, 9}, {25, 16}}, {{13, 8}, {13, 17}, {0, 13}}},
      {0x2, true, {{2, 19}, {51, 34}}, {{26, 18}, {26, 35}, {1, 26}}},
      // frame: bars 4 (8) wide inside the cell's first row and column
      {0x20, false, {{1, 1}, {4, 13}, {22, 13}, {13, 25}}, {{5, 5}, {13, 13}, {21, 21}}},
      {0x20, true, {{2, 2}, {9, 26}, {44, 26}, {26, 51}}, {{10, 10}, {26, 26}, {43, 43}}},
  };
  for (const auto& shape : {kScreens[0], kScreens[4]}) {
    MakeCell(shape);
    const uint16_t tinted = Blend(Rgb565(0x78FF78), kGround, 126);
    for (const Case& c : kCases) {
      if (c.hiRes != HiRes()) continue;
      SCOPED_TRACE(c.shapes);
      record_.markKind = 2;
      record_.markShapes = static_cast<int16_t>(c.shapes);
      Draw();
      for (const auto& [x, y] : c.inside) EXPECT_EQ(At(x, y, true), tinted) << x << "," << y;
      for (const auto& [x, y] : c.outside) EXPECT_EQ(At(x, y, true), kGround) << x << "," << y;
    }
  }
}

TEST_F(CellControls, FixedFramesDrawWithoutAKindAndKindShapesNeedOne) {
  MakeCell(kScreens[0]);
  const std::pair<int, uint32_t> kFrames[] = {
      {0x10, 0x0000FF}, {0x100, 0x00FF00}, {0x40, 0xFF0000}, {0x80, 0xFFFF00}};
  for (const auto& [bit, colour] : kFrames) {
    record_.markKind = 0;
    record_.markShapes = static_cast<int16_t>(bit | 1);
    Draw();
    EXPECT_EQ(At(2, 2), Blend(Rgb565(colour), kGround, 126)) << bit;
    EXPECT_EQ(At(13, 13), kGround) << "no fill without a kind";
  }
}

TEST_F(CellControls, ColourMarksFrameTheCellInTheMarkColour) {
  for (const auto& shape : {kScreens[0], kScreens[4]}) {
    MakeCell(shape);
    for (int mark = 1; mark <= 10; ++mark) {
      record_.colourMark = static_cast<int16_t>(mark);
      Draw();
      const uint16_t framed = Blend(Rgb565(MarkColour(mark)), kGround, 201);
      EXPECT_EQ(At(2, 2), framed) << mark;
      EXPECT_EQ(At(23, 13), framed) << mark;
      EXPECT_EQ(At(13, 13), kGround) << mark;
    }
  }
}

TEST_F(CellControls, CandidateSquaresAreGreyOrRedAtTheDigitsPencilPlace) {
  for (const auto& shape : {kScreens[0], kScreens[4]}) {
    MakeCell(shape);
    const int w3 = 26 * Scale() / 3;
    record_.greyMarks = 0x1 | 0x10;   // digits 1 and 5
    record_.redMarks = 0x100 | 0x10;  // digits 9 and 5: grey wins on 5
    Draw();
    const uint16_t grey = Blend(Rgb565(0x969696), kGround, 181);
    const uint16_t red = Blend(Rgb565(0x0032FF), kGround, 181);
    // Square of row i, column k: (L + 2 + k w3, T + 2 + i w3) to
    // (L + 1 + (k + 1) w3, T + 1 + (i + 1) w3), at the same offsets on both
    // resolutions.
    auto square = [&](int i, int k) { return Pixel(40 + 2 + k * w3 + w3 / 2, 40 + 2 + i * w3 + w3 / 2); };
    EXPECT_EQ(square(0, 0), grey);
    EXPECT_EQ(square(1, 1), grey);
    EXPECT_EQ(square(2, 2), red);
    EXPECT_EQ(square(0, 1), kGround);
    EXPECT_EQ(square(2, 0), kGround);
    EXPECT_EQ(Pixel(40 + 2 + w3 - 1, 40 + 5), kGround);  // a one-pixel gap between squares
    EXPECT_EQ(Pixel(40 + 1, 40 + 5), kGround);
  }
}

TEST_F(CellControls, PencilGridPutsEachDigitInItsPlace) {
  for (const auto& shape : {kScreens[0], kScreens[4]}) {
    MakeCell(shape);
    g_options.pencilColour = 0x0000FF;
    const int w3 = 26 * Scale() / 3, s = Scale();
    // Place 3i + k is drawn centred in (k w3 + s, i w3 + s + 1) to
    // ((k + 1) w3 + s, (i + 1) w3 + s + 1); a glyph's edge may reach a row
    // past it, so only the place's middle rows are counted.
    auto inkAt = [&](int place) {
      const int i = place / 3, k = place % 3;
      return InkIn(k * w3 + s, i * w3 + s + 2, (k + 1) * w3 + s, (i + 1) * w3 + s);
    };
    // The player's mark 1 and the hint's candidate 5.
    cell_->m_own.pencilMarks = 0x1;
    record_.candidates = 0x10;
    Draw();
    for (int place = 0; place < 9; ++place) {
      if (place == 0 || place == 4)
        EXPECT_GT(inkAt(place), 0) << place;
      else
        EXPECT_EQ(inkAt(place), 0) << place;
    }
    // All nine, each in the pencil colour: pure red over white keeps the red
    // channel whole and takes from the blue.
    cell_->m_own.pencilMarks = 511;
    Draw();
    for (int place = 0; place < 9; ++place) EXPECT_GT(inkAt(place), 0) << place;
    int ink = 0;
    for (int y = 0; y < 26 * s; ++y)
      for (int x = 0; x < 26 * s; ++x) {
        const uint16_t p = Pixel(40 + x, 40 + y);
        if (p == kGround) continue;
        ++ink;
        EXPECT_EQ(p >> 11, 31) << x << "," << y;
        EXPECT_LT(p & 31, 31) << x << "," << y;
      }
    EXPECT_GT(ink, 9 * 4);
    // A digit hides the grid.
    SetDigit(3);
    record_.candidates = 0;
    g_options.digitColour = 0xFF0000;
    Draw();
    EXPECT_EQ(InkIn(0, 0, w3, w3), 0);
  }
}

TEST_F(CellControls, LayerOrderFollowsTheShowNumbersOverHighlightsOption) {
  for (const auto& shape : {kScreens[0], kScreens[4]}) {
    MakeCell(shape);
    const int size = 26 * Scale();
    const uint16_t digitColour = Rgb565(0xFF0000);
    g_options.digitColour = 0xFF0000;
    SetDigit(8);
    Draw();
    // A pixel of the digit's solid core.
    int cx = -1, cy = -1;
    for (int y = 0; y < size && cx < 0; ++y)
      for (int x = 0; x < size && cx < 0; ++x)
        if (Pixel(40 + x, 40 + y) == digitColour) cx = x, cy = y;
    ASSERT_GE(cx, 0);

    record_.markKind = 3;
    record_.markShapes = 1;
    g_options.numbersOverHighlights = 0;
    Draw();
    EXPECT_EQ(Pixel(40 + cx, 40 + cy), Blend(Rgb565(0x4678FF), digitColour, 126))
        << "highlight over the digit";
    g_options.numbersOverHighlights = 1;
    Draw();
    EXPECT_EQ(Pixel(40 + cx, 40 + cy), digitColour) << "digit over the highlight";
    EXPECT_EQ(At(2, 2), Blend(Rgb565(0x4678FF), kGround, 126));

    // A given keeps the painter's own colour (black).
    cell_->m_own.given = 1;
    cell_->m_skin.m_painter.SetColour(0);
    Draw();
    EXPECT_EQ(Pixel(40 + cx, 40 + cy), 0x0000);
  }
}

TEST_F(CellControls, BlackoutHidesAndDarkensACompletedDigitOnlyInPlay) {
  MakeCell(kScreens[0]);
  g_options.digitColour = 0xFF0000;
  SetDigit(7);
  g_blackoutOn = 1;
  g_gameMode = 3;
  g_digitCounts[7] = 9;
  g_blackoutFade[7] = 100.0f;
  record_.markKind = 2;
  record_.markShapes = 0x4;
  Draw();
  // No digit; the fade starts from nothing; the hint still shows.
  EXPECT_EQ(InkIn(1, 1, 5, 26), 0);
  EXPECT_EQ(At(13, 13), Blend(Rgb565(0x78FF78), kGround, 126));
  EXPECT_FLOAT_EQ(g_blackoutFade[7], 95.0f);

  uint16_t previous = At(2, 2);
  float fade = 95.0f;
  for (int draw = 0; draw < 30; ++draw) {
    Draw();
    const int v = static_cast<int>((100.0 - fade) * 0.01 * -255.0);
    EXPECT_EQ(At(2, 2), Blend(Rgb565(0x5A5A5A), kGround, (((1 - v) * 256) >> 8) - 1)) << draw;
    EXPECT_LE(At(2, 2), previous);
    previous = At(2, 2);
    fade *= 0.95f;
  }
  EXPECT_FLOAT_EQ(g_blackoutFade[7], fade);
  EXPECT_EQ(At(0, 0, true), kGround);  // the fade keeps clear of the cell's first row and column

  // Outside play (the solution shown) the digit is back and nothing fades.
  g_gameMode = 4;
  Draw();
  EXPECT_GT(InkIn(1, 1, 25, 25), 0);
  EXPECT_EQ(At(2, 2), kGround);
  // An incomplete digit restarts its fade.
  g_gameMode = 3;
  g_digitCounts[7] = 8;
  Draw();
  EXPECT_FLOAT_EQ(g_blackoutFade[7], 100.0f);
  g_digitCounts[7] = 0;
}

TEST_F(CellControls, HidingLetsTheTilesAndFontsUnload) {
  MakeCell(kScreens[0]);
  SetDigit(4);
  Draw();
  cell_->m_own.digit = 0;
  cell_->m_own.pencilMarks = 511;
  Draw();
  auto loaded = [this](int slot) { return set_->GameSlot(slot)->GetRef()->IsLoaded(); };
  EXPECT_TRUE(loaded(kCellTilesSlot));
  EXPECT_TRUE(loaded(kPencilFontSlot));
  EXPECT_TRUE(loaded(kBigDigitFontSlot));
  cell_->SkipDraw();
  EXPECT_FALSE(loaded(kCellTilesSlot));
  EXPECT_FALSE(loaded(kPencilFontSlot));
  EXPECT_FALSE(loaded(kBigDigitFontSlot));
  // And they come back at the next draw.
  Draw();
  EXPECT_GT(InkIn(0, 0, 26, 26), 0);
}

}  // namespace

namespace {

class ColourSwatches : public gametest::GameScreen {};

TEST_F(ColourSwatches, TheMarkColourFillsTheFaceInsideItsEdgesAtTheFullAlpha) {
  for (const auto& shape : {kScreens[0], kScreens[4]}) {
    Use(shape);
    const int s = Scale();
    CTsImageButtonProps props;
    props.m_cellWidth = 16 * s;
    props.m_cellHeight = 14 * s;
    props.m_toggle = 1;
    props.m_image.Assign(resources_->m_smallButtons);
    for (int colour = 0; colour <= 10; ++colour) {
      uint16_t edges[2] = {};
      CColourSwatch swatch(props, static_cast<int16_t>(colour));
      swatch.SetBounds(20, 20, 20 + 16 * s, 20 + 14 * s);
      for (bool enabled : {true, false}) {
        swatch.SetEnabled(enabled);
        Fill(kGround);
        swatch.Draw(nullptr, swatch.GetBounds(), 255);
        const uint16_t inside = Pixel(20 + 4 * s, 20 + 4 * s);
        const uint16_t edge = Pixel(20 + 4 * s - 1, 20 + 7 * s);
        edges[enabled] = edge;
        if (colour == 0) {
          EXPECT_NE(inside, Rgb565(MarkColour(1)));
        } else {
          EXPECT_EQ(inside, Rgb565(MarkColour(colour))) << colour << " enabled " << enabled;
          EXPECT_EQ(Pixel(20 + 12 * s - 1, 20 + 10 * s - 1), Rgb565(MarkColour(colour))) << colour;
          EXPECT_NE(edge, inside) << colour;
        }
      }
      // Disabled, the face (not the colour) is drawn at the reduced alpha.
      EXPECT_NE(edges[0], edges[1]) << colour;
    }
  }
}

}  // namespace
