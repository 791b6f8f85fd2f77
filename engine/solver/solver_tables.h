// Lookup tables over 9-bit masks and small coordinate tables, so that the
// solvers answer "how many candidates", "which single one" and "do the free
// positions share a line" with one array read instead of bit counting.
#pragma once

#include <cstdint>

#include "engine/solver/board_geometry.h"

struct BoxProjectionEntry {
  int32_t kind;  // 0 none, 1 one row of the box, 2 one column of the box
  int16_t columnOffset;
  int16_t rowOffset;
};

struct LineSegmentEntry {
  int32_t kind;  // 0 none, 3 two or three free positions within one third
  int16_t start;
  int16_t start2;  // same value as start; both fields exist in the record
};

struct SolverTables {
  int32_t freeCount[512];
  int32_t singleFree[512];
  int32_t lowestFree[512];
  int32_t highestFree[512];
  BoxProjectionEntry boxProjection[512];
  LineSegmentEntry lineSegment[512];
  // Indexed by a digit 1-9; entry 0 is the limit case of the same rule
  // (nothing below 1, nothing excluded above 0) so that a dead cell's bound
  // of 0 reads a defined value.
  int32_t lessThanMask[10];
  int32_t greaterThanMask[10];
  int16_t mod3[9];
  int16_t div3[9];
  int16_t mod3Times3[9];
  int16_t div3Times3[9];
  int16_t indexMod9[81];
  int16_t indexDiv9[81];
  int16_t indexMod5[25];
  int16_t indexDiv5[25];
};

constexpr SolverTables BuildSolverTables() {
  SolverTables t{};
  for (int m = 0; m < 512; ++m) {
    int count = 0, lowest = 0, highest = 0, single = -1;
    for (int b = 0; b < 9; ++b) {
      if (!(m & (1 << b))) {
        ++count;
        if (!lowest) lowest = b + 1;
        highest = b + 1;
        single = b;
      }
    }
    t.freeCount[m] = count;
    t.singleFree[m] = count == 1 ? single : -1;
    t.lowestFree[m] = lowest;
    t.highestFree[m] = highest;

    t.boxProjection[m] = {0, 0, 0};
    if (count >= 2) {
      for (int r = 0; r < 3 && !t.boxProjection[m].kind; ++r) {
        int rowBits = 7 << (3 * r);
        if ((~m & 511 & ~rowBits) == 0) t.boxProjection[m] = {1, 0, static_cast<int16_t>(r)};
      }
      for (int c = 0; c < 3 && !t.boxProjection[m].kind; ++c) {
        int colBits = (1 | 8 | 64) << c;
        if ((~m & 511 & ~colBits) == 0) t.boxProjection[m] = {2, static_cast<int16_t>(c), 0};
      }
    }
    t.lineSegment[m] = {0, 0, 0};
    if (count == 2 || count == 3) {
      for (int s = 0; s < 9 && !t.lineSegment[m].kind; s += 3) {
        int thirdBits = 7 << s;
        if ((~m & 511 & ~thirdBits) == 0)
          t.lineSegment[m] = {3, static_cast<int16_t>(s), static_cast<int16_t>(s)};
      }
    }
  }
  for (int v = 0; v <= 9; ++v) {
    t.lessThanMask[v] = v == 0 ? 511 : (511 & ~((1 << (v - 1)) - 1));
    t.greaterThanMask[v] = (1 << v) - 1;
  }
  for (int i = 0; i < 9; ++i) {
    t.mod3[i] = static_cast<int16_t>(i % 3);
    t.div3[i] = static_cast<int16_t>(i / 3);
    t.mod3Times3[i] = static_cast<int16_t>(3 * (i % 3));
    t.div3Times3[i] = static_cast<int16_t>(3 * (i / 3));
  }
  for (int i = 0; i < 81; ++i) {
    t.indexMod9[i] = static_cast<int16_t>(i % 9);
    t.indexDiv9[i] = static_cast<int16_t>(i / 9);
  }
  for (int i = 0; i < 25; ++i) {
    t.indexMod5[i] = static_cast<int16_t>(i % 5);
    t.indexDiv5[i] = static_cast<int16_t>(i / 5);
  }
  return t;
}

// Computed by the compiler from the definitions above, so it exists before
// any static initialiser of the engine runs and is never written.
inline constexpr SolverTables g_solverTables = BuildSolverTables();
