#include "engine/solver/solution_counter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/solver/board_geometry.h"
#include "engine/solver/brute_force.h"
#include "model/options.h"
#include "tests/engine/solver_test_boards.h"

namespace {

// Every board of the repository's sets with the number of boards each holds.
struct PuzzleSet {
  const char* name;
  size_t boards;
};
constexpr PuzzleSet kSets[] = {
    {"puzzles2_17_clue", 400},
    {"puzzles3_magictour_top1465", 1465},
    {"puzzles5_forum_hardest_1905_11+", 400},
    {"puzzles6_forum_hardest_1106", 375},
    {"puzzles7_serg_benchmark", 400},
};

// The ordered search's answer and the counter's must agree in the count and,
// for a board with one solution, in the solution; the counter leaves its
// output alone otherwise.
void ExpectSameCount(const int16_t* values, const uint16_t* relation, const uint8_t* flag, bool gl,
                     int32_t limit, const std::string& what) {
  int16_t ordered[81], fast[81];
  std::memset(fast, 0x5A, sizeof fast);
  int32_t expected = 0;
  BruteForceSolveInOrder(ordered, values, relation, flag, gl, true, &expected, limit);
  const int32_t count = CountSolutions(values, relation, flag, gl, limit, fast);
  ASSERT_EQ(count, expected) << what << " limit " << limit;
  if (count == 1) {
    ASSERT_EQ(ToText(fast), ToText(ordered)) << what;
  } else {
    for (int16_t v : fast) ASSERT_EQ(v, 0x5A5A) << what;
  }
}

TEST(SolutionCounterTest, AgreesWithTheOrderedSearchOnEveryBoardOfTheSets) {
  for (const PuzzleSet& set : kSets) {
    const std::vector<Values> boards = ReadPuzzles(set.name, set.boards);
    for (size_t i = 0; i < boards.size(); ++i) {
      const std::string what = std::string(set.name) + " #" + std::to_string(i);
      ExpectSameCount(boards[i].data(), nullptr, nullptr, false, 2, what);
      ExpectSameCount(boards[i].data(), nullptr, nullptr, false, 1000, what);
    }
  }
}

// The test file of the fast public solver states every board's exact count.
TEST(SolutionCounterTest, CountsTheStatedNumberOfSolutions) {
  std::ifstream in(std::string(LS_PUZZLE_DATA) + "/tdoku_test_puzzles.txt");
  std::string line;
  int boards = 0;
  while (std::getline(in, line)) {
    if (line.size() < 83 || line[81] != ':') continue;
    const Values v = FromText(line.substr(0, 81));
    const int stated = std::atoi(line.c_str() + 82);
    int16_t solution[81];
    EXPECT_EQ(CountSolutions(v.data(), nullptr, nullptr, false, 1000, solution), stated) << line;
    const size_t second = line.find(':', 82);
    if (stated == 1 && second != std::string::npos) {
      EXPECT_EQ(ToText(solution), line.substr(second + 1, 81));
    }
    ExpectSameCount(v.data(), nullptr, nullptr, false, 2, line);
    ++boards;
  }
  EXPECT_EQ(boards, 43);
}

TEST(SolutionCounterTest, EdgeBoards) {
  const Values empty{};
  EXPECT_EQ(CountSolutions(empty.data(), nullptr, nullptr, false, 1000, nullptr), 1000);
  const Values grid = FromText(kSolvedGrid);
  int16_t solution[81] = {};
  EXPECT_EQ(CountSolutions(grid.data(), nullptr, nullptr, false, 2, solution), 1);
  EXPECT_EQ(ToText(solution), std::string(kSolvedGrid));
  EXPECT_EQ(CountSolutions(FromText(kSolvedGridPuzzle).data(), nullptr, nullptr, false, 1, nullptr), 1);
  // A repeated given and a value outside 0-9 are rejected before any search:
  // two 1s in a row, in a column (across bands and within one), in a box
  // (another row and column of it); either one alone leaves many solutions.
  struct Repeat {
    const char* unit;
    int row1, column1, row2, column2;
  };
  constexpr Repeat kRepeats[] = {
      {"row", 0, 0, 0, 4},       {"column across bands", 0, 0, 3, 0}, {"column in a band", 7, 8, 8, 8},
      {"first box", 0, 1, 2, 2}, {"middle box", 3, 5, 5, 3},
  };
  for (const Repeat& r : kRepeats) {
    Values v{};
    v[CellIndex(r.column1, r.row1)] = 1;
    EXPECT_EQ(CountSolutions(v.data(), nullptr, nullptr, false, 2, nullptr), 2) << r.unit;
    v[CellIndex(r.column2, r.row2)] = 1;
    EXPECT_EQ(CountSolutions(v.data(), nullptr, nullptr, false, 2, nullptr), 0) << r.unit;
  }
  Values bad = grid;
  bad[40] = 10;
  EXPECT_EQ(CountSolutions(bad.data(), nullptr, nullptr, false, 2, nullptr), 0);
  bad[40] = -1;
  EXPECT_EQ(CountSolutions(bad.data(), nullptr, nullptr, false, 2, nullptr), 0);
}

uint32_t Next(uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return seed >> 8;
}

// Solution grids of the 17-clue set, for boards made from them.
std::vector<Values> Grids(size_t count) {
  std::vector<Values> grids;
  for (const Values& v : ReadPuzzles("puzzles2_17_clue", count)) {
    Values grid{};
    EXPECT_EQ(CountSolutions(v.data(), nullptr, nullptr, false, 2, grid.data()), 1);
    grids.push_back(grid);
  }
  return grids;
}

// Random partial grids, some with a wrong digit, many with several solutions
// (the count then depends on the limit alone).
TEST(SolutionCounterTest, AgreesOnRandomPartialBoards) {
  const std::vector<Values> grids = Grids(50);
  uint32_t seed = 2024;
  for (int t = 0; t < 3000; ++t) {
    const Values& grid = grids[Next(seed) % grids.size()];
    Values v{};
    const int keep = 10 + static_cast<int>(Next(seed) % 30);
    for (int k = 0; k < keep; ++k) {
      const int cell = static_cast<int>(Next(seed) % 81);
      v[cell] = grid[cell];
    }
    if (Next(seed) % 4 == 0) v[Next(seed) % 81] = static_cast<int16_t>(1 + Next(seed) % 9);
    ExpectSameCount(v.data(), nullptr, nullptr, false, 2, "partial " + std::to_string(t));
    if (t % 10 == 0) ExpectSameCount(v.data(), nullptr, nullptr, false, 50, "partial " + std::to_string(t));
  }
}

class SolutionCounterGlTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = g_options.glMode; }
  void TearDown() override { g_options.glMode = saved_; }
  uint8_t saved_ = 0;
};

// Greater/Less boards: partial grids whose relation words are mostly the
// grid's digits (true relations) and partly random words (false ones, equal
// words among them), with random group flags.
TEST_F(SolutionCounterGlTest, AgreesOnRandomRelations) {
  g_options.glMode = 1;
  const std::vector<Values> grids = Grids(50);
  uint32_t seed = 99;
  for (int t = 0; t < 3000; ++t) {
    const Values& grid = grids[Next(seed) % grids.size()];
    Values v{};
    uint16_t relation[81];
    uint8_t flag[81];
    const int keep = 18 + static_cast<int>(Next(seed) % 18);
    for (int k = 0; k < keep; ++k) {
      const int cell = static_cast<int>(Next(seed) % 81);
      v[cell] = grid[cell];
    }
    const int falseness = static_cast<int>(Next(seed) % 3);
    for (int cell = 0; cell < 81; ++cell) {
      relation[cell] = static_cast<uint16_t>(grid[cell]);
      if (falseness > 0 && Next(seed) % 8 == 0) relation[cell] = static_cast<uint16_t>(Next(seed) % 10);
      if (falseness == 2 && Next(seed) % 30 == 0) relation[cell] = static_cast<uint16_t>(10 + Next(seed) % 5);
      flag[cell] = Next(seed) % 4 == 0;
    }
    const std::string what = "gl " + std::to_string(t);
    ExpectSameCount(v.data(), relation, flag, true, 2, what);
    if (t % 10 == 0) ExpectSameCount(v.data(), relation, flag, true, 30, what);
  }
}

TEST_F(SolutionCounterGlTest, RelationsOfTwoFilledCellsAreNotTested) {
  g_options.glMode = 1;
  Values v = FromText(kSolvedGrid);
  uint16_t relation[81] = {};
  uint8_t flag[81] = {};
  // (0,0) holds 6 and (1,0) holds 5: a relation that says the reverse.
  relation[0] = 1;
  relation[9] = 2;
  EXPECT_EQ(CountSolutions(v.data(), relation, flag, true, 2, nullptr), 1);
  // With one of the two empty the relation decides, and here forbids.
  v[9] = 0;
  EXPECT_EQ(CountSolutions(v.data(), relation, flag, true, 2, nullptr), 0);
  EXPECT_EQ(CountSolutions(v.data(), relation, flag, false, 2, nullptr), 1);
  g_options.glMode = 0;
  EXPECT_EQ(CountSolutions(v.data(), relation, flag, true, 2, nullptr), 1);
}

// The exact form of the solver: the same result, count and solution as the
// ordered search on boards with none, one and several solutions.
TEST(SolutionCounterTest, BruteForceSolveGivesTheOrderedSearchResults) {
  std::vector<Values> boards = ReadPuzzles("puzzles7_serg_benchmark", 30);
  for (const Values& v : ReadPuzzles("puzzles3_magictour_top1465", 30)) boards.push_back(v);
  boards.push_back(FromText("12345678.........................................................9"));
  for (size_t i = 0; i < boards.size(); ++i) {
    for (int32_t limit : {0, 1, 2, 1000}) {
      const bool counting = limit > 0;
      int16_t a[81], b[81];
      std::memset(a, 0x33, sizeof a);
      std::memset(b, 0x33, sizeof b);
      int32_t countA = 0, countB = 0;
      const int ra = BruteForceSolve(a, boards[i].data(), nullptr, nullptr, false, counting, &countA, limit);
      const int rb =
          BruteForceSolveInOrder(b, boards[i].data(), nullptr, nullptr, false, counting, &countB, limit);
      ASSERT_EQ(ra, rb) << i << " limit " << limit;
      ASSERT_EQ(countA, countB) << i << " limit " << limit;
      ASSERT_EQ(std::memcmp(a, b, sizeof a), 0) << i << " limit " << limit;
    }
  }
}

TEST(SolutionCounterTest, CanCompleteHonoursTheCandidateMasks) {
  CandidateBoard board{};
  const Values puzzle = FromText(kSolvedGridPuzzle);
  for (int cell = 0; cell < 81; ++cell)
    if (puzzle[cell]) PlaceDigit(board, cell / 9, cell % 9, puzzle[cell]);
  EXPECT_TRUE(CanComplete(board));
  // Excluding the one digit that completes an empty cell leaves no way.
  const Values grid = FromText(kSolvedGrid);
  int empty = 0;
  while (puzzle[empty]) ++empty;
  board.candidates[empty] |= DigitBit(grid[empty]);
  EXPECT_FALSE(CanComplete(board));
  // The ordered search agrees on random partial grids with random extra
  // exclusions.
  const std::vector<Values> grids = Grids(20);
  uint32_t seed = 5;
  for (int t = 0; t < 2000; ++t) {
    const Values& g = grids[Next(seed) % grids.size()];
    CandidateBoard b{};
    const int keep = static_cast<int>(Next(seed) % 40);
    for (int k = 0; k < keep; ++k) {
      const int cell = static_cast<int>(Next(seed) % 81);
      if (!b.values[cell] && !(b.candidates[cell] & DigitBit(g[cell])))
        PlaceDigit(b, cell / 9, cell % 9, g[cell]);
    }
    for (int k = Next(seed) % 60; k > 0; --k) {
      const int cell = static_cast<int>(Next(seed) % 81);
      if (!b.values[cell]) b.candidates[cell] |= Bit(static_cast<int>(Next(seed) % 9));
    }
    CandidateBoard scratch = b;
    const bool ordered = BruteForceSearch(&scratch, b, nullptr, nullptr, false, false, nullptr, 0) == 1;
    ASSERT_EQ(CanComplete(b), ordered) << t;
  }
}

}  // namespace
