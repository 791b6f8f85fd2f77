/*
 * Checks the pure geometry of the play screen and the number pad against tables of literal
 * rectangles, with no screen built. A table row's width and height become metrics, the metrics
 * become a shape, and the shape with the row's area goes into PlayScreenLayout, whose result is
 * compared field by field. The other play layout tests run the same three steps and then check
 * relations between the controls, such as which may overlap. The number pad has its own table and
 * calls NumberPadBounds with the centre of a cell.
 */
#include "game/play/play_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "game/play/number_pad.h"
#include "tessel/ui/core/screen.h"

namespace {

using Rect = TsRect;

// The rectangles as the play screen's formulas give them, worked out by hand
// for each of the seven screens from the game screen's placement of the play
// screen (below the board, or beside it on wide screens).
struct Expected {
  // The size picks the metrics, and the height is also passed to the layout by itself. Rectangles
  // are left, top, right, bottom in screen pixels, with right and bottom just outside, so {79,
  // 260, 239, 275} is 160 wide and 15 high.
  int width, height;
  // The area is input as well as expectation: it is handed to the layout, and the hint viewer must
  // fill it. The plate is the formulas' shorter rectangle, which the layout is expected to exceed.
  Rect area, scoreChange, plate;
  Rect penBar, pencilBar, barSwitch, scribble, scoreLabel;
  Rect timeLabel, pause, revealCell, moveTrail, hintViewerButton;
  // Slots run left to right and then down: two rows of six when the toolbar lies along the bottom,
  // six rows of two on wide screens.
  Rect slots[12];
};

// High-resolution rows are mostly the normal row doubled, as area top 258 becomes 516. The wide
// one is not: its bars keep a one-pixel gap, so they end at 68 + 5 * 29 = 213 and not at 2 * 109 =
// 218, and what stands below them shifts too.
constexpr Expected kScreens[] = {
    {240,
     320,
     {0, 258, 240, 320},
     {5, 263, 75, 299},
     {0, 258, 240, 305},
     {79, 260, 239, 275},
     {79, 275, 239, 290},
     {79, 275, 95, 289},
     {63, 275, 79, 289},
     {26, 275, 75, 290},
     {26, 259, 75, 274},
     {1, 260, 17, 275},
     {1, 275, 17, 290},
     {17, 275, 33, 290},
     {33, 275, 49, 290},
     {{0, 290, 40, 305},
      {40, 290, 80, 305},
      {80, 290, 120, 305},
      {120, 290, 160, 305},
      {160, 290, 200, 305},
      {200, 290, 240, 305},
      {0, 305, 40, 320},
      {40, 305, 80, 320},
      {80, 305, 120, 320},
      {120, 305, 160, 320},
      {160, 305, 200, 320},
      {200, 305, 240, 320}}},
    {320,
     240,
     {240, 18, 320, 240},
     {245, 23, 315, 219},
     {240, 18, 320, 225},
     {240, 34, 272, 109},
     {272, 34, 304, 109},
     {272, 34, 288, 48},
     {304, 79, 320, 93},
     {240, 124, 320, 139},
     {240, 109, 304, 124},
     {304, 109, 320, 124},
     {304, 34, 320, 48},
     {304, 64, 320, 78},
     {304, 49, 320, 63},
     {{240, 150, 280, 165},
      {280, 150, 320, 165},
      {240, 165, 280, 180},
      {280, 165, 320, 180},
      {240, 180, 280, 195},
      {280, 180, 320, 195},
      {240, 195, 280, 210},
      {280, 195, 320, 210},
      {240, 210, 280, 225},
      {280, 210, 320, 225},
      {240, 225, 280, 240},
      {280, 225, 320, 240}}},
    {240,
     240,
     {0, 178, 240, 240},
     {5, 183, 75, 219},
     {0, 178, 240, 225},
     {79, 180, 239, 195},
     {79, 195, 239, 210},
     {79, 195, 95, 209},
     {63, 195, 79, 209},
     {26, 195, 75, 210},
     {26, 179, 75, 194},
     {1, 180, 17, 195},
     {1, 195, 17, 210},
     {17, 195, 33, 210},
     {33, 195, 49, 210},
     {{0, 210, 40, 225},
      {40, 210, 80, 225},
      {80, 210, 120, 225},
      {120, 210, 160, 225},
      {160, 210, 200, 225},
      {200, 210, 240, 225},
      {0, 225, 40, 240},
      {40, 225, 80, 240},
      {80, 225, 120, 240},
      {120, 225, 160, 240},
      {160, 225, 200, 240},
      {200, 225, 240, 240}}},
    {320,
     320,
     {0, 258, 320, 320},
     {5, 263, 75, 299},
     {0, 258, 320, 305},
     {159, 260, 319, 275},
     {159, 275, 319, 290},
     {159, 275, 175, 289},
     {143, 275, 159, 289},
     {26, 275, 75, 290},
     {26, 259, 75, 274},
     {1, 260, 17, 275},
     {1, 275, 17, 290},
     {17, 275, 33, 290},
     {33, 275, 49, 290},
     {{0, 290, 40, 305},
      {56, 290, 96, 305},
      {112, 290, 152, 305},
      {168, 290, 208, 305},
      {224, 290, 264, 305},
      {280, 290, 320, 305},
      {0, 305, 40, 320},
      {56, 305, 96, 320},
      {112, 305, 152, 320},
      {168, 305, 208, 320},
      {224, 305, 264, 320},
      {280, 305, 320, 320}}},
    {480,
     640,
     {0, 516, 480, 640},
     {10, 526, 150, 598},
     {0, 516, 480, 610},
     {158, 520, 478, 550},
     {158, 550, 478, 580},
     {158, 550, 190, 578},
     {126, 550, 158, 578},
     {52, 550, 150, 580},
     {52, 518, 150, 548},
     {2, 520, 34, 550},
     {2, 550, 34, 580},
     {34, 550, 66, 580},
     {66, 550, 98, 580},
     {{0, 580, 80, 610},
      {80, 580, 160, 610},
      {160, 580, 240, 610},
      {240, 580, 320, 610},
      {320, 580, 400, 610},
      {400, 580, 480, 610},
      {0, 610, 80, 640},
      {80, 610, 160, 640},
      {160, 610, 240, 640},
      {240, 610, 320, 640},
      {320, 610, 400, 640},
      {400, 610, 480, 640}}},
    {640,
     480,
     {480, 36, 640, 480},
     {490, 46, 630, 438},
     {480, 36, 640, 450},
     {480, 68, 544, 213},
     {544, 68, 608, 213},
     {544, 68, 576, 96},
     {608, 155, 640, 183},
     {480, 243, 640, 273},
     {480, 213, 608, 243},
     {608, 213, 640, 243},
     {608, 68, 640, 96},
     {608, 126, 640, 154},
     {608, 97, 640, 125},
     {{480, 300, 560, 330},
      {560, 300, 640, 330},
      {480, 330, 560, 360},
      {560, 330, 640, 360},
      {480, 360, 560, 390},
      {560, 360, 640, 390},
      {480, 390, 560, 420},
      {560, 390, 640, 420},
      {480, 420, 560, 450},
      {560, 420, 640, 450},
      {480, 450, 560, 480},
      {560, 450, 640, 480}}},
    {480,
     480,
     {0, 356, 480, 480},
     {10, 366, 150, 438},
     {0, 356, 480, 450},
     {158, 360, 478, 390},
     {158, 390, 478, 420},
     {158, 390, 190, 418},
     {126, 390, 158, 418},
     {52, 390, 150, 420},
     {52, 358, 150, 388},
     {2, 360, 34, 390},
     {2, 390, 34, 420},
     {34, 390, 66, 420},
     {66, 390, 98, 420},
     {{0, 420, 80, 450},
      {80, 420, 160, 450},
      {160, 420, 240, 450},
      {240, 420, 320, 450},
      {320, 420, 400, 450},
      {400, 420, 480, 450},
      {0, 450, 80, 480},
      {80, 450, 160, 480},
      {160, 450, 240, 480},
      {240, 450, 320, 480},
      {320, 450, 400, 480},
      {400, 450, 480, 480}}},
};

// Sets five metrics by hand, so no global screen has to be set up.
CTsScreenMetrics Metrics(int width, int height) {
  CTsScreenMetrics m;
  m.m_width = width;
  m.m_height = height;
  // Width alone decides the resolution: 480x640, 640x480 and 480x480 are high, while 320x240 and
  // 320x320 are normal.
  m.m_hiRes = width >= 480;
  m.m_square = width == height;
  // A square screen of width 320 counts as landscape and square at once; the 240 and 480 squares
  // are square only.
  m.m_landscape = width > height || (width == height && width == 320);
  return m;
}

// Labels a failure with its screen, since one loop runs through the whole table.
std::string Name(const Expected& e) {
  return std::to_string(e.width) + "x" + std::to_string(e.height);
}

// The plate is left out here because it differs from the table on purpose;
// ThePlateShowsItsWholePage covers it.
TEST(PlayLayout, EveryControlStandsWhereTheFormulasPutItOnTheSevenScreens) {
  for (const Expected& e : kScreens) {
    SCOPED_TRACE(Name(e));
    const PlayScreenShape shape = PlayScreenShape::From(Metrics(e.width, e.height));
    const PlayScreenGeometry g = PlayScreenLayout(e.area, shape, e.height);
    EXPECT_EQ(g.scoreChange, e.scoreChange);
    // The hint viewer covers the play screen's full area, so it is compared with the input
    // rectangle and has no field in the table.
    EXPECT_EQ(g.hintViewer, e.area);
    EXPECT_EQ(g.penBar, e.penBar);
    EXPECT_EQ(g.pencilBar, e.pencilBar);
    EXPECT_EQ(g.barSwitch, e.barSwitch);
    EXPECT_EQ(g.scribble, e.scribble);
    EXPECT_EQ(g.scoreLabel, e.scoreLabel);
    EXPECT_EQ(g.timeLabel, e.timeLabel);
    EXPECT_EQ(g.pause, e.pause);
    EXPECT_EQ(g.revealCell, e.revealCell);
    EXPECT_EQ(g.moveTrail, e.moveTrail);
    EXPECT_EQ(g.hintViewerButton, e.hintViewerButton);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(g.slots[k], e.slots[k]) << "slot " << k;
  }
}

TEST(PlayLayout, BarsAreOneRowOfTenOrTwoColumnsOfFive) {
  for (const Expected& e : kScreens) {
    SCOPED_TRACE(Name(e));
    const PlayScreenShape shape = PlayScreenShape::From(Metrics(e.width, e.height));
    const PlayScreenGeometry g = PlayScreenLayout(e.area, shape, e.height);
    // Pixel scale: sizes written for a normal screen double from width 480 up.
    const int s = e.width >= 480 ? 2 : 1;
    if (shape.wide) {
      // The vertical gap stays one pixel on a high-resolution screen.
      EXPECT_EQ(g.barGrid.columns, 2);
      EXPECT_EQ(g.barGrid.rows, 5);
      EXPECT_EQ(g.barGrid.gapY, 1);
      // Five rows of a 14-pixel button and its gap: 5 * 15 = 75 on 320x240 (34 to 109), and 5 * 29
      // = 145 on 640x480 (68 to 213).
      EXPECT_EQ(g.penBar.Height(), 5 * (14 * s + 1));
    } else {
      EXPECT_EQ(g.barGrid.columns, 10);
      EXPECT_EQ(g.barGrid.rows, 1);
      // In the single row the gap does scale, which gives a bar 15 or 30 pixels high.
      EXPECT_EQ(g.barGrid.gapY, s);
      // Ten buttons of 16 with no gap between them make 160, as from 79 to 239, or 320 in high
      // resolution.
      EXPECT_EQ(g.penBar.Width(), 10 * 16 * s);
    }
    EXPECT_EQ(g.barGrid.gapX, 0);
    // The bar switch lies over the pencil bar's hidden blank button.
    EXPECT_EQ(g.barSwitch.left, g.pencilBar.left);
    EXPECT_EQ(g.barSwitch.top, g.pencilBar.top);
  }
}

TEST(PlayLayout, PortraitSlotsTouchWhenTheStepIsTheButtonWidth) {
  // A default shape stands for the plain 240x320 case. Six buttons of 40 fill 240 exactly, so the
  // step equals the width; on 320x320 the step is 56 and gaps of 16 remain.
  const PlayScreenGeometry g = PlayScreenLayout(Rect{0, 258, 240, 320}, PlayScreenShape{}, 320);
  for (int k = 1; k < 6; ++k) EXPECT_EQ(g.slots[k].left, g.slots[k - 1].right);
}

// Touching edges do not count as overlap: slot 0 ends at 40 and slot 1 starts at 40, and 40 < 40
// is false.
bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The hint-viewer button's own place lies in the score label wherever the
// toolbar runs along the bottom; while the label shows it takes the first
// toolbar row's place below, which a scored (Scramble) game leaves empty.
TEST(PlayLayout, TheHintViewerButtonStepsBelowTheScoreLabelOnlyWhereItWouldCoverIt) {
  for (const Expected& e : kScreens) {
    SCOPED_TRACE(Name(e));
    const PlayScreenShape shape = PlayScreenShape::From(Metrics(e.width, e.height));
    const PlayScreenGeometry g = PlayScreenLayout(e.area, shape, e.height);
    const int s = e.width >= 480 ? 2 : 1;
    // This is the place used while the score label shows; hintViewerButton keeps the place used
    // otherwise.
    const Rect& moved = g.hintViewerButtonBesideScore;
    EXPECT_FALSE(Overlap(moved, g.scoreLabel));
    if (shape.wide) {
      EXPECT_FALSE(Overlap(e.hintViewerButton, e.scoreLabel));
      // On wide screens the label lies below the button, so both places are the same and the
      // checks for a shifted button are skipped.
      EXPECT_EQ(moved, e.hintViewerButton);
      continue;
    }
    // On 240x320 the button spans x 33 to 49 and the label 26 to 75, both from y 275 to 290, so a
    // move is needed.
    EXPECT_TRUE(Overlap(e.hintViewerButton, e.scoreLabel));
    const Rect down{e.hintViewerButton.left, e.hintViewerButton.top + 15 * s, e.hintViewerButton.right,
                    e.hintViewerButton.bottom + 15 * s};
    // The shift is one toolbar row: 275 + 15 = 290, the top of slot 0, or 550 + 30 = 580 in high
    // resolution.
    EXPECT_EQ(moved, down);
    EXPECT_EQ(moved.top, g.slots[0].top);
    // Under it lie only slots 0 and 1 of the first row: hint and state
    // buttons, all hidden while a game is scored.
    EXPECT_TRUE(Overlap(moved, g.slots[0]));
    // Slot 1 is not asserted because the answer varies: at x 33 to 49 the button reaches into a
    // slot starting at 40, but not into one starting at 56 on 320x320.
    for (int k = 2; k < 12; ++k) EXPECT_FALSE(Overlap(moved, g.slots[k])) << "slot " << k;
  }
}

// The plate's page is 61 rows (122) on portrait and square screens and the
// screen's height on wide ones; the formulas' rectangle is shorter, so the
// page would be cut. The plate takes the page's height.
TEST(PlayLayout, ThePlateShowsItsWholePage) {
  for (const Expected& e : kScreens) {
    SCOPED_TRACE(Name(e));
    const PlayScreenShape shape = PlayScreenShape::From(Metrics(e.width, e.height));
    const PlayScreenGeometry g = PlayScreenLayout(e.area, shape, e.height);
    const int s = e.width >= 480 ? 2 : 1;
    // Shows that the table's rectangle really would cut the page: on 240x320 it is 305 - 258 = 47
    // rows against 61, and on 320x240 it is 207 against 240 - 18 = 222.
    EXPECT_LT(e.plate.Height(), g.platePageHeight - g.plateSkipTop);
    EXPECT_EQ(g.plate.Height(), g.platePageHeight - g.plateSkipTop);
    EXPECT_EQ(g.plate.top, e.area.top);
    if (shape.wide) {
      EXPECT_EQ(g.platePageWidth, 80 * s);
      EXPECT_EQ(g.platePageHeight, e.height);
      // The rows above the play screen are the top bar's.
      EXPECT_EQ(g.plateSkipTop, e.area.top);
      EXPECT_EQ(g.plate, e.area);
    } else {
      EXPECT_EQ(g.platePageWidth, e.width);
      EXPECT_EQ(g.platePageHeight, 61 * s);
      EXPECT_EQ(g.plateSkipTop, 0);
      // The page ends one scaled pixel above the area's bottom: 258 + 61 = 319 of 320, or 516 +
      // 122 = 638 of 640. That leaves a strip the plate does not cover.
      EXPECT_EQ(g.plate.bottom, e.area.bottom - s);
    }
  }
}

struct PadExpected {
  int width, height;
  // The board is given in screen coordinates and may start at -1 or end one pixel past a 240-wide
  // screen.
  Rect board;
  // Cells (0, 0), (4, 4), (8, 8) and (8, 0).
  Rect pads[4];
};

// Each pad is 76 by 96, or 152 by 192: 60 by 80 of keys plus 16 on the right and below for the
// shadows. At the right edge the shadow may leave the board: 251 - 16 = 235 keeps the keys inside
// one that ends at 241.
constexpr PadExpected kPads[] = {
    {240,
     320,
     {0, 18, 241, 258},
     {{4, 23, 80, 119}, {90, 98, 166, 194}, {175, 172, 251, 268}, {175, 23, 251, 119}}},
    {320,
     240,
     {-1, 0, 240, 240},
     {{3, 5, 79, 101}, {89, 80, 165, 176}, {174, 154, 250, 250}, {174, 5, 250, 101}}},
    {240,
     240,
     {0, 0, 241, 240},
     {{4, 5, 80, 101}, {90, 80, 166, 176}, {175, 154, 251, 250}, {175, 5, 251, 101}}},
    {320,
     320,
     {39, 18, 280, 258},
     {{43, 23, 119, 119}, {129, 98, 205, 194}, {214, 172, 290, 268}, {214, 23, 290, 119}}},
    {480,
     640,
     {0, 36, 481, 516},
     {{8, 46, 160, 238}, {180, 196, 332, 388}, {351, 345, 503, 537}, {351, 46, 503, 238}}},
    {640,
     480,
     {-1, 0, 480, 480},
     {{7, 10, 159, 202}, {179, 160, 331, 352}, {350, 309, 502, 501}, {350, 10, 502, 202}}},
    {480,
     480,
     {0, 0, 481, 480},
     {{8, 10, 160, 202}, {180, 160, 332, 352}, {351, 309, 503, 501}, {351, 10, 503, 202}}},
};

TEST(PlayLayout, TheNumberPadOpensBesideTheCellWithRoomForItsShadows) {
  for (const PadExpected& e : kPads) {
    SCOPED_TRACE(std::to_string(e.width) + "x" + std::to_string(e.height));
    const bool hi = e.width >= 480;
    const int s = hi ? 2 : 1;
    CNumberPadStyle style;
    // The button size must be set before the call, as the pad's size follows from it; the rest of
    // the style keeps its defaults.
    style.m_buttonWidth = style.m_buttonHeight = 20 * s;
    // Pairs are column, row, in the order of the pads field: two opposite corners, the middle and
    // the top right corner.
    const int cells[4][2] = {{0, 0}, {4, 4}, {8, 8}, {8, 0}};
    for (int i = 0; i < 4; ++i) {
      const int c = cells[i][0], r = cells[i][1];
      // The centre of the cell: c / 3 counts the box lines already passed, each 3 wide. Column 4
      // gives 3 + 104 + 13 = 120 from the board's left, and the 60 pixels of keys from 90 to 150
      // are centred on it. Near an edge the pad is pushed inwards instead.
      const int x = e.board.left + (c / 3) * 3 * s + c * 26 * s + 13 * s;
      const int y = e.board.top + (r / 3) * 3 * s + r * 26 * s + 13 * s;
      EXPECT_EQ(NumberPadBounds(e.board, x, y, style, hi), e.pads[i]) << "cell " << c << "," << r;
    }
  }
}

}  // namespace
