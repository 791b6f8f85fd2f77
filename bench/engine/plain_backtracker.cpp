/*
 * Loads the clues into digit masks, then counts the completions by depth-first search. Free
 * derives a cell's open digits from the masks, Set changes masks and value together, and Search
 * takes back each trial before the next. Clues are checked one by one as they are placed, before
 * any search.
 */
#include "bench/engine/plain_backtracker.h"

#include <bit>

#include "engine/solver/board_geometry.h"

namespace {

struct Plain {
  uint16_t row[9] = {}, column[9] = {}, box[9] = {};  // digits used, bit d - 1
  int8_t value[kCells] = {};
  int32_t count = 0;
  int32_t limit = 1;

  uint16_t Free(int cell) const {
    const int c = cell / 9, r = cell % 9;
    return static_cast<uint16_t>(~(row[r] | column[c] | box[BoxOf(c, r)]) & kAllDigits);
  }

  void Set(int cell, int digit, bool on) {
    const int c = cell / 9, r = cell % 9;
    const uint16_t bit = DigitBit(digit);
    // XOR both places and removes a digit, so calls for one cell and digit must alternate; placing
    // it twice would mark it free.
    row[r] ^= bit;
    column[c] ^= bit;
    box[BoxOf(c, r)] ^= bit;
    value[cell] = static_cast<int8_t>(on ? digit : 0);
  }

  void Search() {
    int best = -1, bestCount = 10;
    for (int cell = 0; cell < kCells && bestCount > 1; ++cell) {
      if (value[cell]) continue;
      const int n = std::popcount(Free(cell));
      if (n == 0) return;
      if (n < bestCount) best = cell, bestCount = n;
    }
    if (best < 0) {
      ++count;
      return;
    }
    // Clearing the lowest set bit steps through the digits upward: 0b10010 tries 2, then 5.
    for (uint16_t free = Free(best); free && count < limit; free &= free - 1) {
      const int digit = std::countr_zero(free) + 1;
      Set(best, digit, true);
      Search();
      Set(best, digit, false);
    }
  }
};

}  // namespace

int32_t PlainBacktrackerCount(const int16_t* values, int32_t limit) {
  Plain p;
  p.limit = limit;
  for (int cell = 0; cell < kCells; ++cell) {
    const int v = values[cell];
    if (v < 1 || v > 9) continue;
    if (!(p.Free(cell) & DigitBit(v))) return 0;
    p.Set(cell, v, true);
  }
  p.Search();
  return p.count;
}
