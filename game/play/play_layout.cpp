/*
 * Computes every control's rectangle from the edges of the play area, with all sizes multiplied by
 * the scale s. One branch fills a column layout for wide screens and the other a bottom-up layout
 * for the rest; both set the same fields, so the caller need not know which ran. The hint-viewer
 * button's second place is worked out last, because it depends on the score label's rectangle from
 * either branch.
 */
#include "game/play/play_layout.h"

#include <algorithm>

#include "tessel/ui/core/screen.h"

// At most one of wide and compact is true. A screen that is both landscape and square, or neither,
// gets false for both and takes the non-wide layout.
PlayScreenShape PlayScreenShape::From(const CTsScreenMetrics& metrics) {
  PlayScreenShape shape;
  shape.hiRes = metrics.m_hiRes != 0;
  shape.wide = metrics.m_landscape != 0 && metrics.m_square == 0;
  shape.compact = metrics.m_square != 0 && metrics.m_landscape == 0;
  return shape;
}

namespace {

// Edges are half-open: rectangles that merely share an edge do not overlap.
bool Overlap(const TsRect& a, const TsRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TsRect Shifted(const TsRect& r, int32_t dy) {
  return TsRect{r.left, r.top + dy, r.right, r.bottom + dy};
}

}  // namespace

PlayScreenGeometry PlayScreenLayout(const TsRect& area, const PlayScreenShape& shape, int32_t screenHeight) {
  PlayScreenGeometry g;
  const int32_t s = shape.hiRes ? 2 : 1;
  const int32_t L = area.left, T = area.top, R = area.right, B = area.bottom;
  g.s = s;

  g.scoreChange = TsRect{L + 5 * s, T + 5 * s, L + 75 * s, B - 21 * s};
  g.hintViewer = area;

  const int32_t button = 16 * s, buttonHigh = 14 * s;
  if (shape.wide) {
    g.platePageWidth = 80 * s;
    g.platePageHeight = screenHeight;
    // The page is the screen's whole height; the top bar shows its first
    // rows, the plate the rest.
    g.plateSkipTop = std::clamp(T, 0, screenHeight);
    g.plate = area;

    // Six rows of two fill the bottom right corner, 80 x 90 before scaling. Slot 5 is column 1,
    // row 2, so it starts at R - 40s, B - 60s.
    for (int k = 0; k < PlayScreenGeometry::kSlotCount; ++k) {
      const int32_t x = R - 80 * s + (k % 2) * 40 * s;
      const int32_t y = B - 90 * s + (k / 2) * 15 * s;
      g.slots[k] = TsRect{x, y, x + 40 * s, y + 15 * s};
    }

    // The bars' vertical gap is one pixel on every screen.
    const int32_t row = buttonHigh + 1;
    // Five rows of buttons end at y1. The row pitch is 14 + 1 = 15 at scale 1 but 28 + 1 = 29 at
    // scale 2, so y1 is T + 91 or T + 177.
    const int32_t y0 = T + 16 * s;
    const int32_t y1 = y0 + 5 * row;
    g.barGrid = DigitBarGrid{2, 5, 0, 1};
    g.penBar = TsRect{L, y0, L + 32 * s, y1};
    g.pencilBar = TsRect{L + 32 * s, y0, L + 64 * s, y1};
    // The bar switch lies over the pencil bar's first cell, which is free because that bar's blank
    // button is hidden.
    g.barSwitch = TsRect{L + 32 * s, y0, L + 48 * s, y0 + buttonHigh};
    // Uses the bars' row pitch, so the small buttons line up with the bar rows beside them.
    auto column = [&](int i) {
      const int32_t y = y0 + i * row;
      return TsRect{L + 64 * s, y, L + 64 * s + button, y + buttonHigh};
    };
    g.revealCell = column(0);
    g.hintViewerButton = column(1);
    g.moveTrail = column(2);
    g.scribble = column(3);
    g.timeLabel = TsRect{L, y1, R - 16 * s, y1 + 15 * s};
    g.pause = TsRect{R - 16 * s, y1, R, y1 + 15 * s};
    g.scoreLabel = TsRect{L, y1 + 15 * s, R, y1 + 30 * s};
  } else {
    g.platePageWidth = R - L;
    g.platePageHeight = 61 * s;
    g.plate = TsRect{L, T, R, std::min(B, T + g.platePageHeight)};

    // The slots' x is measured from the screen's left, not the play
    // screen's.
    const int32_t step = (R - 40 * s - L) / 5;
    // The step spreads six buttons over the width: 240 pixels give (240 - 40) / 5 = 40 and 320
    // give 56. When L is 0 the last button ends at R, less up to 4 pixels lost in the division.
    for (int k = 0; k < PlayScreenGeometry::kSlotCount; ++k) {
      const int32_t x = (k % 6) * step;
      const int32_t y = B - 30 * s + (k / 6) * 15 * s;
      g.slots[k] = TsRect{x, y, x + 40 * s, y + 15 * s};
    }

    // Ten buttons of 16s take 160s, and one more s is left free at the right edge. The bar switch
    // again covers the pencil bar's first cell.
    const int32_t x0 = R - s - 160 * s;
    g.barGrid = DigitBarGrid{10, 1, 0, s};
    g.penBar = TsRect{x0, B - 60 * s, R - s, B - 45 * s};
    g.pencilBar = TsRect{x0, B - 45 * s, R - s, B - 30 * s};
    g.barSwitch = TsRect{x0, B - 45 * s, x0 + button, B - 31 * s};
    g.scribble = TsRect{x0 - button, B - 45 * s, x0, B - 31 * s};
    g.scoreLabel = TsRect{26 * s, B - 45 * s, 75 * s, B - 30 * s};
    g.timeLabel = TsRect{26 * s, B - 61 * s, 75 * s, B - 46 * s};
    g.pause = TsRect{s, B - 60 * s, 17 * s, B - 45 * s};
    g.revealCell = TsRect{s, B - 45 * s, 17 * s, B - 30 * s};
    g.moveTrail = TsRect{17 * s, B - 45 * s, 33 * s, B - 30 * s};
    g.hintViewerButton = TsRect{33 * s, B - 45 * s, 49 * s, B - 30 * s};
  }

  // Both places are the same unless the button meets the label. In the non-wide layout the shift
  // is (B - 30s) - (B - 45s) = 15s; in the wide layout the button's row ends above the label, so
  // it stays.
  g.hintViewerButtonBesideScore = g.hintViewerButton;
  if (Overlap(g.hintViewerButton, g.scoreLabel))
    g.hintViewerButtonBesideScore = Shifted(g.hintViewerButton, g.scoreLabel.bottom - g.hintViewerButton.top);
  return g;
}
