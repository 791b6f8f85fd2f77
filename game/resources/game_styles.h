// The style records of the game's resource set. The board, every cell, the
// digit bars and the number pad copy one of these when they are built and
// never read the resource set again. Sizes are the screen's: LoadSkin writes
// the doubled values on a high-resolution screen.
//
// Copying a record copies its image handles as references only: the copy
// acquires and releases on its own.
#pragma once

#include <cstdint>

#include "tessel/ui/gfx/image_ref.h"

class CBoardStyle {
 public:
  virtual ~CBoardStyle() = default;

  // One box (3 x 3 cells) of the chosen board background.
  CTsImageHandle m_boxBackground;
  int32_t m_cellWidth = 0;
  int32_t m_cellHeight = 0;
  // The lines between the boxes.
  int32_t m_lineWidth = 0;
  uint32_t m_lineColour = 0;
  int32_t m_lineAlpha = 0;
  // The Greater/Less signs.
  CTsImageHandle m_signFont;
};

class CCellStyle {
 public:
  virtual ~CCellStyle() = default;

  // Strip of cell faces: cell 0 clear, 1 a cell without points, 2 to 10 the
  // Scramble tiers.
  CTsImageHandle m_tiles;
  int32_t m_cellWidth = 0;
  int32_t m_cellHeight = 0;
  CTsImageHandle m_pencilFont;
};

class CNumberPadStyle {
 public:
  virtual ~CNumberPadStyle() = default;

  CTsImageHandle m_tiles;
  int32_t m_buttonWidth = 0;
  int32_t m_buttonHeight = 0;
  CTsImageHandle m_rightShadow;
  CTsImageHandle m_bottomShadow;
  CTsImageHandle m_tilesAgain;
};

class CDigitBarStyle {
 public:
  virtual ~CDigitBarStyle() = default;

  CTsImageHandle m_strip;
  int32_t m_buttonWidth = 0;
  int32_t m_buttonHeight = 0;
};
