// Where the play screen puts its controls: one pure computation from the play
// screen's rectangle and the screen's shape, so that the layout can be read,
// checked and drawn without building a frame.
//
// Two families of layout: portrait and square screens put the toolbar in two
// rows of six at the bottom, with the bars above it; wide landscape screens
// (landscape and not square) stack the bars, small toggles and labels in the
// column beside the board and the toolbar in six rows of two below them.
// Every size doubles on a high-resolution screen.
#pragma once

#include <cstdint>

#include "tessel/ui/gfx/image.h"

class CTsScreenMetrics;

// The screen's properties the layout depends on.
struct PlayScreenShape {
  bool hiRes = false;
  // Landscape and not square.
  bool wide = false;
  // Square and not landscape (240 x 240, 480 x 480).
  bool compact = false;

  static PlayScreenShape From(const CTsScreenMetrics& metrics);
};

// How a digit bar arranges its ten buttons.
struct DigitBarGrid {
  int32_t columns = 10;
  int32_t rows = 1;
  int32_t gapX = 0;
  int32_t gapY = 0;
};

struct PlayScreenGeometry {
  static constexpr int kSlotCount = 12;

  // The scale: 2 on a high-resolution screen, else 1.
  int32_t s = 1;

  TsRect scoreChange;  // the score-change popup
  TsRect plate;
  // The page of the plate picture: its size, and the source rows it leaves
  // out at the top (so that the page continues the top bar's plate).
  int32_t platePageWidth = 0;
  int32_t platePageHeight = 0;
  int32_t plateSkipTop = 0;
  TsRect hintViewer;
  TsRect slots[kSlotCount];
  // The pen and the colour bar share one rectangle.
  TsRect penBar;
  TsRect pencilBar;
  DigitBarGrid barGrid;
  TsRect barSwitch;
  TsRect scribble;
  TsRect scoreLabel;
  TsRect timeLabel;
  TsRect pause;
  TsRect revealCell;
  TsRect moveTrail;
  TsRect hintViewerButton;
  // Where the hint-viewer button goes while the score label shows, when its
  // own place lies over the label (see PlayScreenLayout).
  TsRect hintViewerButtonBesideScore;
};

// The layout of a play screen over `area` (L, T, R, B) on a screen of the
// given shape: each control's designed rectangle, with two changes where
// the design would hide one control under another.
//
// - The hint-viewer button's place lies inside the score label on portrait
//   and square screens. Every other place in those rows is taken by a
//   control that shows in play mode, but the label shows only while a
//   Scramble game is scored, when the hint buttons of the toolbar's first
//   row are hidden: the button then moves down one row (15 pixels, the
//   least move that clears the label), into that empty row.
// - The plate's page is taller than the plate's rectangle (61 rows in 47 on
//   portrait and square screens, the screen's height beside the board on
//   wide ones), so the picture was cut. The plate takes the page's height
//   from the play screen's top (portrait and square), or the whole column
//   with the page's rows above the play screen left out (wide), so that the
//   whole page shows and continues the top bar's plate.
PlayScreenGeometry PlayScreenLayout(const TsRect& area, const PlayScreenShape& shape, int32_t screenHeight);
