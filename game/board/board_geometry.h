// Where the board and its cells stand. Nine cells a side with a box line
// after the third and the sixth:
//
//   column c starts at x = L + c x cell width + (c / 3) x line width
//   row r    starts at y = T + r x cell height + (r / 3) x line width
//
// so 26-pixel cells and 3-pixel lines make a 240 x 240 grid (480 x 480 with
// the doubled sizes of a high-resolution screen). The board's rectangle is
// one pixel wider, for the outer frame's right edge.
#pragma once

#include <cstdint>

#include "game/resources/game_styles.h"
#include "platform/gfx/types.h"

class CTsScreenMetrics;

using TsRect = platform::Rect;

inline int32_t BoardWidth(const CBoardStyle& style) {
  return 9 * style.m_cellWidth + 2 * style.m_lineWidth + 1;
}
inline int32_t BoardHeight(const CBoardStyle& style) {
  return 9 * style.m_cellHeight + 2 * style.m_lineWidth;
}

// The board's rectangle on a game screen spanning left to right: at x -1
// beside the play screen on a wide screen (landscape, not square), else
// centred (the half truncated toward zero); at y 0 on a square portrait or a
// wide screen, else below the top bar (18 pixels, 36 on high resolution).
TsRect GameBoardRect(const CBoardStyle& style, const CTsScreenMetrics& screen, int32_t left, int32_t right);

// The rectangle of cell (column, row) of a board whose top-left is
// (left, top): one cell wide and high.
inline TsRect BoardCellRect(const CBoardStyle& style, int32_t left, int32_t top, int column, int row) {
  const int32_t x = left + column * style.m_cellWidth + (column / 3) * style.m_lineWidth;
  const int32_t y = top + row * style.m_cellHeight + (row / 3) * style.m_lineWidth;
  return TsRect{x, y, x + style.m_cellWidth, y + style.m_cellHeight};
}

// Box b (0 to 2) starts at b x (3 x cell width + line width) from the edge.
inline int32_t BoxOffset(int32_t cellSize, int32_t lineWidth, int box) {
  return box * (3 * cellSize + lineWidth);
}
