/*
 * Checks the solver's lookup tables and cell numbering against slow, direct recomputation. The
 * mask tables are compared for all 512 nine-bit masks, the relation masks for each pair of digits,
 * and the box numbering for all 81 cells. In the masks a set bit means excluded, so the free
 * entries are the clear bits.
 */
#include "engine/solver/solver_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Plain recomputation from the definitions, bit by bit.
TEST(SolverTablesTest, MaskTablesMatchTheirDefinitions) {
  // With m = 507 only bit 2 is clear: freeCount is 1, singleFree is the bit number 2, and
  // lowestFree and highestFree are both the digit 3. Those two count from 1, so that 0 can mean
  // nothing is free, while singleFree needs -1 for that.
  for (int m = 0; m < 512; ++m) {
    std::vector<int> free;
    for (int b = 0; b < 9; ++b)
      if (!(m & (1 << b))) free.push_back(b);
    const int n = static_cast<int>(free.size());
    EXPECT_EQ(g_solverTables.freeCount[m], n) << m;
    EXPECT_EQ(g_solverTables.singleFree[m], n == 1 ? free[0] : -1) << m;
    EXPECT_EQ(g_solverTables.lowestFree[m], n ? free.front() + 1 : 0) << m;
    EXPECT_EQ(g_solverTables.highestFree[m], n ? free.back() + 1 : 0) << m;

    // Box positions: row = p / 3, column = p % 3.
    bool oneRow = n >= 2, oneColumn = n >= 2;
    // At least two free positions are required, as a single one would count as both a row and a
    // column. Positions 1 and 4 share column 1 and give kind 2.
    for (int p : free) {
      oneRow = oneRow && p / 3 == free[0] / 3;
      oneColumn = oneColumn && p % 3 == free[0] % 3;
    }
    const BoxProjectionEntry& bp = g_solverTables.boxProjection[m];
    if (oneRow) {
      EXPECT_EQ(bp.kind, 1) << m;
      EXPECT_EQ(bp.rowOffset, free[0] / 3) << m;
      EXPECT_EQ(bp.columnOffset, 0) << m;
    } else if (oneColumn) {
      EXPECT_EQ(bp.kind, 2) << m;
      EXPECT_EQ(bp.columnOffset, free[0] % 3) << m;
      EXPECT_EQ(bp.rowOffset, 0) << m;
    } else {
      EXPECT_EQ(bp.kind, 0) << m;
    }

    // Here the nine bits are places along a line, cut into thirds: free places 6 and 8 give a
    // start of 3 * (6 / 3) = 6.
    bool oneThird = n == 2 || n == 3;
    for (int p : free) oneThird = oneThird && p / 3 == free[0] / 3;
    const LineSegmentEntry& ls = g_solverTables.lineSegment[m];
    if (oneThird) {
      EXPECT_EQ(ls.kind, 3) << m;
      EXPECT_EQ(ls.start, 3 * (free[0] / 3)) << m;
      EXPECT_EQ(ls.start2, 3 * (free[0] / 3)) << m;
    } else {
      EXPECT_EQ(ls.kind, 0) << m;
    }
  }
}

// Both masks also exclude v itself. For v = 4, "less" excludes bits 3 to 8, which is 504, and
// "greater" excludes bits 0 to 3, which is 15.
TEST(SolverTablesTest, RelationMasksLeaveOnlyDigitsBelowOrAbove) {
  for (int v = 1; v <= 9; ++v) {
    for (int digit = 1; digit <= 9; ++digit) {
      const bool excludedBelow = g_solverTables.lessThanMask[v] & (1 << (digit - 1));
      const bool excludedAbove = g_solverTables.greaterThanMask[v] & (1 << (digit - 1));
      EXPECT_EQ(excludedBelow, digit >= v) << v << " " << digit;
      EXPECT_EQ(excludedAbove, digit <= v) << v << " " << digit;
    }
  }
  EXPECT_EQ(g_solverTables.lessThanMask[4], 504);
  EXPECT_EQ(g_solverTables.greaterThanMask[4], 15);
}

// The cell, box and position numbering must be one bijection: every cell
// has one box and position, and they lead back to it.
TEST(SolverTablesTest, BoxNumberingCoversEveryCellOnce) {
  // Counts the hits on each box and position pair; 81 cells on 81 pairs, each hit once, rules out
  // both gaps and duplicates.
  int seen[9][9] = {};
  for (int column = 0; column < 9; ++column) {
    for (int row = 0; row < 9; ++row) {
      const int box = BoxOf(column, row), position = BoxPosition(column, row);
      ASSERT_EQ(BoxColumn(box, position), column);
      ASSERT_EQ(BoxRow(box, position), row);
      EXPECT_EQ(BoxStart(column), BoxColumn(box, 0));
      EXPECT_EQ(BoxStart(row), BoxRow(box, 0));
      ++seen[box][position];
    }
  }
  for (auto& box : seen)
    for (int count : box) EXPECT_EQ(count, 1);
  // Box 7 is the bottom middle box; cell (4, 7) is its centre-bottom cell.
  EXPECT_EQ(BoxOf(4, 7), 7);
  EXPECT_EQ(BoxPosition(4, 7), 4);
  // Cells are numbered down the columns: 9 * 4 + 7 = 43.
  EXPECT_EQ(CellIndex(4, 7), 43);
}

}  // namespace
