/*
 * Fills a board with full houses and box singles until it is full, contradictory or out of such
 * moves. The constructor sends each given through Place, which narrows the bit masks; FillBoard
 * scans those masks and sends what it finds back to Place. A run uses up the masks, so both free
 * functions at the end build a fresh object.
 */
#include "engine/solver/first_steps.h"

#include <bit>
#include <utility>

#include "engine/solver/board_geometry.h"

namespace {

class FirstSteps {
 public:
  explicit FirstSteps(const int16_t* values) {
    for (auto& digit : m_open)
      for (uint16_t& box : digit) box = kAllDigits;
    for (int i = 0; i < 9; ++i) {
      m_rowEmpty[i] = m_columnEmpty[i] = kAllDigits;
      m_rowDigits[i] = m_columnDigits[i] = m_boxDigits[i] = 0;
    }
    for (int cell = 0; cell < kCells; ++cell)
      if (values[cell] >= 1 && values[cell] <= 9) Place(cell / 9, cell % 9, values[cell] - 1);
  }

  // Fills until the board is full, or until the given cells are filled.
  bool FillBoard(const int* cells = nullptr, int count = 0) {
    // Each pass that places something lowers m_empty or sets m_broken, so the loop ends. A pass
    // that places nothing leaves the masks as they were, and another would find nothing either.
    while (m_empty > 0 && !m_broken) {
      if (cells && Filled(cells, count)) return true;
      bool placed = false;
      for (int d = 0; d < 9; ++d) {
        for (int b = 0; b < 9; ++b) {
          const uint16_t open = m_open[d][b];
          if (!OneBit(open)) continue;
          const int position = std::countr_zero(open);
          Place(BoxColumn(b, position), BoxRow(b, position), d);
          placed = true;
        }
      }
      // Boxes need no such check: a box with one empty cell leaves its missing digit at most that
      // position in m_open, which the scan above picks up.
      for (int i = 0; i < 9; ++i) {
        placed |= FullHouse(m_rowEmpty[i], m_rowDigits[i], [i](int k) { return std::pair{k, i}; });
        placed |= FullHouse(m_columnEmpty[i], m_columnDigits[i], [i](int k) { return std::pair{i, k}; });
      }
      if (!placed) return false;
    }
    return !m_broken;
  }

 private:
  bool Filled(const int* cells, int count) const {
    for (int i = 0; i < count; ++i)
      if (m_rowEmpty[cells[i] % 9] & Bit(cells[i] / 9)) return false;
    return true;
  }

  static bool OneBit(uint16_t x) { return x != 0 && (x & (x - 1)) == 0; }

  template <typename CellAt>
  bool FullHouse(uint16_t empty, uint16_t digits, CellAt cellAt) {
    const uint16_t missing = static_cast<uint16_t>(kAllDigits & ~digits);
    if (!OneBit(empty) || !OneBit(missing)) return false;
    const auto [column, row] = cellAt(std::countr_zero(empty));
    Place(column, row, std::countr_zero(missing));
    return true;
  }

  void Place(int column, int row, int d) {
    const int box = BoxOf(column, row);
    const uint16_t position = Bit(BoxPosition(column, row));
    // A digit twice in a unit: the board has no solution.
    if ((m_rowDigits[row] | m_columnDigits[column] | m_boxDigits[box]) & Bit(d)) m_broken = true;
    if (m_broken || !(m_rowEmpty[row] & Bit(column))) return;
    // The filled cell closes for every digit and the digit closes for its whole box, so the scan
    // cannot offer either again.
    for (auto& digit : m_open) digit[box] &= static_cast<uint16_t>(~position);
    m_open[d][box] = 0;
    // Row 4 gives 7 << 3 = 56, box positions 3 to 5; column 5 gives 73 << 2 = 292, positions 2, 5
    // and 8.
    const uint16_t rowInBox = static_cast<uint16_t>(7 << (3 * (row % 3)));
    const uint16_t columnInBox = static_cast<uint16_t>((1 | 8 | 64) << (column % 3));
    for (int i = 0; i < 3; ++i) {
      m_open[d][3 * (row / 3) + i] &= static_cast<uint16_t>(~rowInBox);
      m_open[d][3 * i + column / 3] &= static_cast<uint16_t>(~columnInBox);
    }
    m_rowEmpty[row] &= static_cast<uint16_t>(~Bit(column));
    m_columnEmpty[column] &= static_cast<uint16_t>(~Bit(row));
    m_rowDigits[row] |= Bit(d);
    m_columnDigits[column] |= Bit(d);
    m_boxDigits[box] |= Bit(d);
    --m_empty;
  }

  uint16_t m_open[9][9];      // [digit][box]: positions the digit may still take
  uint16_t m_rowEmpty[9];     // bit c: cell (c, row) empty
  uint16_t m_columnEmpty[9];  // bit r
  uint16_t m_rowDigits[9];    // digits placed in the row
  uint16_t m_columnDigits[9];
  uint16_t m_boxDigits[9];
  int m_empty = kCells;
  bool m_broken = false;
};

}  // namespace

bool FilledByFirstSteps(const int16_t* values) {
  return FirstSteps(values).FillBoard();
}

bool FirstStepsRefill(const int16_t* values, const int* cells, int count) {
  return FirstSteps(values).FillBoard(cells, count);
}
