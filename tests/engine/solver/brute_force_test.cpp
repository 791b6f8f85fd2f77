#include "engine/solver/brute_force.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/options.h"
#include "tests/engine/reference_search.h"
#include "tests/engine/solver_test_boards.h"

namespace {

TEST(BruteForceTest, EmptyBoardGivesTheFirstSolutionOfTheSearchOrder) {
  Values empty{};
  int16_t solution[81];
  EXPECT_EQ(BruteForceSolve(solution, empty.data(), nullptr, nullptr, false, false, nullptr, 0), 1);
  EXPECT_TRUE(IsValidSolution(solution));
  EXPECT_EQ(solution[0], 1);  // branches on (0,0) with digit 1 first
  ReferenceSearch ref;
  ASSERT_EQ(ref.Solve(empty.data(), false, 0), 1);
  EXPECT_EQ(ToText(solution), ToText(ref.solution.values));
}

TEST(BruteForceTest, CompleteBoardIsItsOwnSolution) {
  Values grid = FromText(kSolvedGrid);
  int16_t solution[81] = {};
  EXPECT_EQ(BruteForceSolve(solution, grid.data(), nullptr, nullptr, false, false, nullptr, 0), 1);
  EXPECT_EQ(ToText(solution), std::string(kSolvedGrid));
  int32_t count = 0;
  EXPECT_EQ(BruteForceSolve(solution, grid.data(), nullptr, nullptr, false, true, &count, 2), 0);
  EXPECT_EQ(count, 1);
}

TEST(BruteForceTest, RepeatedGivenIsRejectedBeforeAnySearch) {
  const std::string boards[] = {
      "1...1....",                                   // same row
      std::string("1........") + "........." + "1",  // same column
      std::string("1........") + ".1",               // same box
  };
  for (const std::string& text : boards) {
    Values v = FromText(text);
    int16_t solution[81];
    std::memset(solution, 0x5A, sizeof solution);
    int32_t count = 7;
    EXPECT_EQ(BruteForceSolve(solution, v.data(), nullptr, nullptr, false, true, &count, 2), 0) << text;
    EXPECT_EQ(count, 7) << text;
    for (int16_t s : solution) ASSERT_EQ(s, 0x5A5A) << text;
  }
}

TEST(BruteForceTest, NoSolutionLeavesOutputAndCountAlone) {
  // Row 0 needs a 9 at (8,0), which column 8 already holds further down.
  Values v = FromText(
      "12345678."
      "........."
      "........."
      "........9");
  int16_t solution[81];
  std::memset(solution, 0x11, sizeof solution);
  int32_t count = 0;
  EXPECT_EQ(BruteForceSolve(solution, v.data(), nullptr, nullptr, false, true, &count, 1000), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(BruteForceSolve(solution, v.data(), nullptr, nullptr, false, false, nullptr, 0), 0);
  for (int16_t s : solution) ASSERT_EQ(s, 0x1111);
}

TEST(BruteForceTest, TwoSolutionsCountedUpToTheLimit) {
  // The grid with an emptied rectangle whose corners hold a, b / b, a and
  // lie in two boxes: both ways round complete the grid.
  Values v = FromText(kSolvedGrid);
  bool found = false;
  for (int c1 = 0; c1 < 9 && !found; ++c1)
    for (int c2 = c1 + 1; c2 < 9 && !found; ++c2)
      for (int r1 = 0; r1 < 9 && !found; ++r1)
        for (int r2 = r1 + 1; r2 < 9 && !found; ++r2) {
          bool twoBoxes = (c1 / 3 == c2 / 3) != (r1 / 3 == r2 / 3);
          int a = v[9 * c1 + r1], b = v[9 * c2 + r1];
          if (twoBoxes && v[9 * c1 + r2] == b && v[9 * c2 + r2] == a) {
            for (int cell : {9 * c1 + r1, 9 * c2 + r1, 9 * c1 + r2, 9 * c2 + r2}) v[cell] = 0;
            found = true;
          }
        }
  ASSERT_TRUE(found);
  int16_t solution[81];
  int32_t count = 0;
  EXPECT_EQ(BruteForceSolve(solution, v.data(), nullptr, nullptr, false, true, &count, 2), 1);
  EXPECT_EQ(count, 2);
  count = 0;
  EXPECT_EQ(BruteForceSolve(solution, v.data(), nullptr, nullptr, false, true, &count, 1000), 0);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(IsValidSolution(solution));
  // Limit 1 stops at the first solution found.
  count = 0;
  EXPECT_EQ(BruteForceSolve(solution, v.data(), nullptr, nullptr, false, true, &count, 1), 1);
  EXPECT_EQ(count, 1);
}

TEST(BruteForceTest, UniquePuzzleCountsOne) {
  std::vector<Values> boards = ReadPuzzles("puzzles2_17_clue", 3);
  ASSERT_EQ(boards.size(), 3u);
  for (const Values& v : boards) {
    int16_t solution[81];
    int32_t count = 0;
    EXPECT_EQ(BruteForceSolve(solution, v.data(), nullptr, nullptr, false, true, &count, 2), 0);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(IsValidSolution(solution));
    for (int i = 0; i < 81; ++i)
      if (v[i]) {
        EXPECT_EQ(solution[i], v[i]);
      }
  }
}

// The pruning inside the search must not change which solutions are found
// or in which order: compare with a plain transcription of the search on
// puzzles, and on puzzles with a third of their givens taken away (many
// solutions, so the 50th and the last found are compared).
TEST(BruteForceTest, SameSolutionsInTheSameOrderAsThePlainSearch) {
  std::vector<Values> boards = ReadPuzzles("puzzles3_magictour_top1465", 40);
  std::vector<Values> serg = ReadPuzzles("puzzles7_serg_benchmark", 20);
  boards.insert(boards.end(), serg.begin(), serg.end());
  uint32_t seed = 12345;
  const size_t puzzles = boards.size();
  for (size_t i = 0; i < puzzles; ++i) {
    Values thinned = boards[i];
    for (int16_t& cell : thinned) {
      seed = seed * 1103515245u + 12345u;
      if ((seed >> 16) % 3 == 0) cell = 0;
    }
    boards.push_back(thinned);
  }
  for (size_t i = 0; i < boards.size(); ++i) {
    const Values& v = boards[i];
    for (int32_t limit : {0, 2, 50}) {
      const bool counting = limit > 0;
      int16_t solution[81] = {};
      int32_t count = 0;
      int result =
          BruteForceSolveInOrder(solution, v.data(), nullptr, nullptr, false, counting, &count, limit);
      ReferenceSearch ref;
      int expected = ref.Solve(v.data(), counting, limit);
      ASSERT_EQ(result, expected) << i << " limit " << limit;
      ASSERT_EQ(count, ref.count) << i << " limit " << limit;
      ASSERT_EQ(BruteForceFoundSolution(), ref.found) << i;
      if (ref.found) {
        ASSERT_EQ(ToText(solution), ToText(ref.solution.values)) << i << " limit " << limit;
      }
    }
  }
}

class GreaterLessTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = g_options.glMode; }
  void TearDown() override { g_options.glMode = saved_; }
  uint8_t saved_ = 0;
};

TEST_F(GreaterLessTest, RelationOrdersTwoNeighboursOfOneBox) {
  // Without relations the first solution of the empty board has 7 at (1,3)
  // and 1 at (2,3), both in box 3.
  Values empty{};
  uint16_t relation[81] = {};
  uint8_t flag[81] = {};
  const int left = 9 * 1 + 3, right = 9 * 2 + 3;
  relation[left] = 3;
  relation[right] = 7;
  int16_t plain[81], related[81];
  g_options.glMode = 1;
  ASSERT_EQ(BruteForceSolve(plain, empty.data(), relation, flag, false, false, nullptr, 0), 1);
  ASSERT_GT(plain[left], plain[right]);

  ASSERT_EQ(BruteForceSolve(related, empty.data(), relation, flag, true, false, nullptr, 0), 1);
  EXPECT_TRUE(IsValidSolution(related));
  EXPECT_LT(related[left], related[right]);

  // Different group flags: no relation, so the plain solution again.
  flag[right] = 1;
  ASSERT_EQ(BruteForceSolve(related, empty.data(), relation, flag, true, false, nullptr, 0), 1);
  EXPECT_EQ(ToText(related), ToText(plain));

  // The relation needs the Greater/Less mode option as well.
  flag[right] = 0;
  g_options.glMode = 0;
  ASSERT_EQ(BruteForceSolve(related, empty.data(), relation, flag, true, false, nullptr, 0), 1);
  EXPECT_EQ(ToText(related), ToText(plain));
}

// The same comparison with relations: puzzles with a third of their givens taken away,
// their solution digits as relation words, and group flags that break a
// part of the relations.
TEST_F(GreaterLessTest, SameSolutionsInTheSameOrderAsThePlainSearch) {
  g_options.glMode = 1;
  std::vector<Values> boards = ReadPuzzles("puzzles7_serg_benchmark", 25);
  uint32_t seed = 777;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (size_t i = 0; i < boards.size(); ++i) {
    int16_t truth[81];
    ASSERT_EQ(BruteForceSolve(truth, boards[i].data(), nullptr, nullptr, false, false, nullptr, 0), 1);
    uint16_t relation[81];
    uint8_t flag[81];
    Values thinned = boards[i];
    for (int cell = 0; cell < 81; ++cell) {
      relation[cell] = next() % 8 ? static_cast<uint16_t>(truth[cell]) : 0;
      flag[cell] = next() % 3 == 0;
      if (next() % 3 == 0) thinned[cell] = 0;
    }
    for (int32_t limit : {0, 2, 20}) {
      const bool counting = limit > 0;
      int16_t solution[81] = {};
      int32_t count = 0;
      int result =
          BruteForceSolveInOrder(solution, thinned.data(), relation, flag, true, counting, &count, limit);
      ReferenceSearch ref;
      ref.relation = relation;
      ref.flag = flag;
      ASSERT_EQ(result, ref.Solve(thinned.data(), counting, limit)) << i << " limit " << limit;
      ASSERT_EQ(count, ref.count) << i << " limit " << limit;
      if (ref.found) {
        ASSERT_EQ(ToText(solution), ToText(ref.solution.values)) << i << " limit " << limit;
      }
    }
  }
}

TEST_F(GreaterLessTest, RelationsAcrossABoxBorderConstrainNothing) {
  Values empty{};
  uint16_t relation[81] = {};
  uint8_t flag[81] = {};
  // (2,3) and (3,3) are neighbours in different boxes; 1 and 6 unconstrained.
  relation[9 * 2 + 3] = 8;
  relation[9 * 3 + 3] = 2;
  int16_t plain[81], related[81];
  g_options.glMode = 1;
  ASSERT_EQ(BruteForceSolve(plain, empty.data(), relation, flag, false, false, nullptr, 0), 1);
  ASSERT_EQ(BruteForceSolve(related, empty.data(), relation, flag, true, false, nullptr, 0), 1);
  EXPECT_EQ(ToText(related), ToText(plain));
}

}  // namespace
