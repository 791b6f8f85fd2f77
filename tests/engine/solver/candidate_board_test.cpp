/*
 * Checks the candidate masks kept beside the 81 cell values and the search for the cell with the
 * fewest digits left. A cell's index is 9 * column + row, and a set bit d - 1 in its mask means
 * digit d is excluded, so 511 marks a filled cell. Boards come from text read row by row, and
 * their masks are rebuilt from the values before a search runs.
 */
#include "engine/solver/candidate_board.h"

#include <gtest/gtest.h>

#include "tests/engine/solver_test_boards.h"

namespace {

CandidateBoard Board(std::string_view text) {
  CandidateBoard b{};
  Values v = FromText(text);
  for (int i = 0; i < 81; ++i) b.values[i] = v[i];
  RecomputeCandidates(b);
  return b;
}

TEST(CandidateBoardTest, PlaceDigitExcludesTheDigitFromRowColumnAndBox) {
  CandidateBoard b{};
  // Column 4, row 7 is cell 9 * 4 + 7 = 43; digit 5 is bit 4, hence 0x10 in its peers.
  PlaceDigit(b, 4, 7, 5);
  EXPECT_EQ(b.values[43], 5);
  for (int c = 0; c < 9; ++c) {
    for (int r = 0; r < 9; ++r) {
      const int cell = 9 * c + r;
      const bool peer = r == 7 || c == 4 || (c >= 3 && c <= 5 && r >= 6);
      if (cell == 43)
        EXPECT_EQ(b.candidates[cell], 511);
      else
        EXPECT_EQ(b.candidates[cell], peer ? 0x10 : 0) << c << "," << r;
    }
  }
  // Placing over a filled cell overwrites it; repeats accumulate.
  PlaceDigit(b, 4, 7, 6);
  EXPECT_EQ(b.values[43], 6);
  // Cell 44 is (4,8), in the same column: bits 4 and 5 together give 0x30.
  EXPECT_EQ(b.candidates[44], 0x30);
}

TEST(CandidateBoardTest, RecomputeCandidatesRebuildsEveryMask) {
  CandidateBoard b = Board(kSolvedGrid);
  for (uint16_t m : b.candidates) EXPECT_EQ(m, 511);
  b.values[0] = 0;
  b.candidates[5] = 0;  // stale masks go
  RecomputeCandidates(b);
  EXPECT_EQ(b.candidates[0], 511 - (1 << 5));  // only 6 remains at (0,0)
  EXPECT_EQ(b.candidates[5], 511);
}

struct FewestCase {
  const char* name;
  std::string_view text;
  int result, column, row, count;
};

TEST(CandidateBoardTest, FindFewestCandidatesCell) {
  const FewestCase cases[] = {
      {"empty board: first cell, nine candidates", "", 1, 0, 0, 9},
      // (1,0) and (0,1) have one candidate each; the first in cell order
      // (column 0 first) wins.
      // (1,0) and (0,1) have one candidate (9) each; cell order is column
      // by column, so (0,1) comes first.
      {"tie goes to the first cell in cell order",
       "1.2345678"
       ".345678..",
       1, 0, 1, 1},
      {"dead cell before any single",
       ".23456789"
       "1",
       0, -1, -1, -1},
      // The single at (0,0) stops the scan before the dead cell at (8,8).
      {"dead cell after the first single is not seen",
       ".23456789"
       "........."
       "........."
       "........."
       "........."
       "........."
       "........."
       "........."
       "23456781.",
       1, 0, 0, 1},
  };
  for (const FewestCase& fc : cases) {
    CandidateBoard b = Board(fc.text);
    int column = -1, row = -1, count = -1;
    EXPECT_EQ(FindFewestCandidatesCell(b, &column, &row, &count), fc.result) << fc.name;
    // A result of 0 reports a dead cell, so the outputs are compared only otherwise and the -1
    // entries in the table are never read.
    if (fc.result) {
      EXPECT_EQ(column, fc.column) << fc.name;
      EXPECT_EQ(row, fc.row) << fc.name;
      EXPECT_EQ(count, fc.count) << fc.name;
    }
  }
}

TEST(CandidateBoardTest, FullBoardLeavesCountTenAndCellUnwritten) {
  CandidateBoard b = Board(kSolvedGrid);
  // 77 and 88 lie outside 0 to 8, so a write of a real cell would show. The count of 10 is one
  // above the nine candidates a cell can have.
  int column = 77, row = 88, count = 0;
  EXPECT_EQ(FindFewestCandidatesCell(b, &column, &row, &count), 1);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(column, 77);
  EXPECT_EQ(row, 88);
}

TEST(CandidateBoardTest, GivensFromValues) {
  // The three characters fill row 0 from the left, which lands at indexes 0, 9 and 18.
  Values v = FromText("1.3");
  uint8_t flags[81];
  GivensFromValues(flags, v.data());
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[9], 0);
  EXPECT_EQ(flags[18], 1);
  EXPECT_EQ(flags[80], 0);
}

}  // namespace
