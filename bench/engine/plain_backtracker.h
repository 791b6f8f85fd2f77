// A plain fewest-candidates backtracker, the yardstick the solvers are
// measured against: per cell the digits its row, column and box leave, the
// empty cell with the fewest of them tried digit by digit, nothing else (no
// singles propagated, no hidden singles, no bit tricks beyond the masks).
#pragma once

#include <cstdint>

// Counts the solutions of the values (81, board order, 0 empty) up to limit;
// 0 for a board whose givens repeat a digit in a unit.
int32_t PlainBacktrackerCount(const int16_t* values, int32_t limit);
