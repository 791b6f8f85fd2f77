// Board geometry shared by the whole engine. A board is 81 cells stored
// column by column:
//
//   cell = 9 x column + row          column, row in 0..8
//   box  = 3 x (row / 3) + column / 3, boxes numbered left to right, top down
//   position in a box = 3 x (row % 3) + column % 3
//
// A digit mask holds digit d (1..9) in bit d - 1; a position mask holds
// position p (0..8) of a unit in bit p.
#pragma once

#include <bit>
#include <cstdint>

inline constexpr int kCells = 81;
inline constexpr uint16_t kAllDigits = 511;

inline constexpr int CellIndex(int column, int row) {
  return 9 * column + row;
}
inline constexpr int BoxOf(int column, int row) {
  return 3 * (row / 3) + column / 3;
}
inline constexpr int BoxPosition(int column, int row) {
  return 3 * (row % 3) + column % 3;
}
inline constexpr int BoxColumn(int box, int position) {
  return 3 * (box % 3) + position % 3;
}
inline constexpr int BoxRow(int box, int position) {
  return 3 * (box / 3) + position / 3;
}
// The first column or row of the box holding column or row i.
inline constexpr int BoxStart(int i) {
  return 3 * (i / 3);
}

// Bit i (0-based): a position, or digit i + 1.
inline constexpr uint16_t Bit(int i) {
  return static_cast<uint16_t>(1u << i);
}
// The mask bit of digit 1..9.
inline constexpr uint16_t DigitBit(int digit) {
  return static_cast<uint16_t>(1u << (digit - 1));
}

// Calls each(i) for every set bit i of mask, lowest first.
template <typename Each>
inline void ForEachBit(uint32_t mask, Each each) {
  for (; mask != 0; mask &= mask - 1) each(std::countr_zero(mask));
}
