// What a cell shows besides its value. g_cellDisplay is the overlay that the
// engine's hint steps and rating and the game controller write; every cell
// control also keeps a record of its own, filled from the game document.
#pragma once

#include <cstdint>

class CTsString;

class CCellDisplayState {
 public:
  CCellDisplayState() = default;
  virtual ~CCellDisplayState() = default;

  // Clear(1), then the Scramble tier and points go too.
  virtual void Reset();
  // Removes the marks and the own copy's value; the colour mark only when
  // flag is non-zero. Tier and points stay.
  virtual void Clear(int flag);
  virtual void ClearPoints();
  // "" for an empty cell, else the digit's single character.
  virtual void DigitText(CTsString& text) const;

  // Set only in a cell's own copy; the global records keep 0.
  uint8_t given = 0;
  int16_t digit = 0;
  // 0 none, or 2, 3, 5, 6, 7, 8: picks the colour of the kind-coloured shapes.
  int16_t markKind = 0;
  // 1 fill, 2 horizontal bar, 4 inner square, 8 vertical bar, 0x20 frame in
  // the kind's colour; 0x10, 0x40, 0x80, 0x100 frames in fixed colours.
  int16_t markShapes = 0;
  // 0 none, 1 to 10.
  int16_t colourMark = 0;
  // Own copy only: bit d-1 set = digit d pencilled (the inverse of the
  // board's pencil layer).
  int16_t pencilMarks = 0;
  // Hint candidates shown as small digits, bit d-1 = digit d.
  int16_t candidates = 0;
  int16_t greyMarks = 0;
  int16_t redMarks = 0;
  // Scramble: 0 outside scoring, 1 default, 2-9 rated, +10 while blinking.
  int32_t tier = 0;
  int32_t points = 0;
};

// Index 9 x column + row, column 0 at the left, row 0 at the top.
constexpr int kCellDisplayCount = 81;
extern CCellDisplayState g_cellDisplay[kCellDisplayCount];
