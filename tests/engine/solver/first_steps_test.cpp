#include "engine/solver/first_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/solver/logical_solver.h"
#include "engine/solver/solution_counter.h"
#include "engine/solver/technique_stats.h"
#include "model/options.h"
#include "tests/engine/solver_test_boards.h"

namespace {

uint32_t Next(uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return seed >> 8;
}

class FirstStepsTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = g_options.glMode; }
  void TearDown() override { g_options.glMode = saved_; }

  // Boards of 24 to 50 clues with one solution, from the solution grids of
  // the 17-clue set, with the grid's relation words and random group flags.
  struct Board {
    Values values;
    Values grid;
    uint16_t relation[81];
    uint8_t flag[81];
  };
  std::vector<Board> Boards(bool gl, uint32_t seed) {
    g_options.glMode = gl ? 1 : 0;
    std::vector<Board> boards;
    const std::vector<Values> puzzles = ReadPuzzles("puzzles2_17_clue", 60);
    for (int t = 0; t < 3000; ++t) {
      const Values& puzzle = puzzles[Next(seed) % puzzles.size()];
      Board b{};
      EXPECT_EQ(CountSolutions(puzzle.data(), nullptr, nullptr, false, 2, b.grid.data()), 1);
      const int keep = 24 + static_cast<int>(Next(seed) % 27);
      for (int k = 0; k < keep; ++k) {
        const int cell = static_cast<int>(Next(seed) % 81);
        b.values[cell] = b.grid[cell];
      }
      for (int cell = 0; cell < 81; ++cell) {
        b.relation[cell] = gl ? static_cast<uint16_t>(b.grid[cell]) : 0;
        b.flag[cell] = gl && Next(seed) % 3 == 0;
      }
      if (CountSolutions(b.values.data(), b.relation, b.flag, gl, 2, nullptr) == 1) boards.push_back(b);
    }
    return boards;
  }

  uint8_t saved_ = 0;
};

// What the generator takes for granted of a board that the first steps fill:
// a run at any limit solves it, rating it level 1 on singles and eliminations
// alone, with points that fit the run's result.
TEST_F(FirstStepsTest, ABoardTheyFillIsSolvedAtLevelOneWithinTheBound) {
  for (bool gl : {false, true}) {
    int filled = 0, other = 0;
    CLogicalSolver solver;
    for (const Board& b : Boards(gl, gl ? 7 : 3)) {
      const bool fills = FilledByFirstSteps(b.values.data());
      const std::string what = std::string(gl ? "gl " : "classic ") + ToText(b.values.data());
      for (int limit : {0, 1}) {
        solver.LoadBoard(b.values.data(), b.relation, b.flag);
        const int16_t points = solver.Run(limit, true);
        const TechniqueStats& s = *solver.stats;
        if (fills) {
          ASSERT_TRUE(solver.solved) << what;
          EXPECT_GE(points, 5) << what;
          EXPECT_LE(points, 21870) << what;
          EXPECT_EQ(s.flags & ~(kTechSingle | kTechElimination), 0) << what;
          EXPECT_EQ(s.RateLevel(gl), 1) << what;
          EXPECT_EQ(s.isolations + s.reductions + s.projections + s.stuckRuns, 0) << what;
          for (int cell = 0; cell < 81; ++cell) EXPECT_EQ(solver.values[cell], b.grid[cell]) << what;
        }
      }
      ++(fills ? filled : other);
    }
    // The sample holds both kinds.
    EXPECT_GT(filled, 30) << gl;
    EXPECT_GT(other, 30) << gl;
  }
}

// A board they fill, less one to four cells, is filled exactly when those
// cells are filled again.
TEST_F(FirstStepsTest, ARefillAgreesWithAFill) {
  uint32_t seed = 11;
  int filled = 0, other = 0;
  for (const Board& b : Boards(false, 5)) {
    if (!FilledByFirstSteps(b.values.data())) continue;
    for (int t = 0; t < 4; ++t) {
      Values less = b.values;
      int cells[4], n = 0;
      const int want = 1 + static_cast<int>(Next(seed) % 4);
      for (int k = 0; k < 40 && n < want; ++k) {
        const int cell = static_cast<int>(Next(seed) % 81);
        if (!less[cell]) continue;
        less[cell] = 0;
        cells[n++] = cell;
      }
      const bool fills = FilledByFirstSteps(less.data());
      EXPECT_EQ(FirstStepsRefill(less.data(), cells, n), fills) << ToText(less.data());
      ++(fills ? filled : other);
    }
  }
  EXPECT_GT(filled, 30);
  EXPECT_GT(other, 30);
}

TEST_F(FirstStepsTest, ABoardWithoutASolutionIsNotFilled) {
  g_options.glMode = 0;
  Values grid = FromText(kSolvedGrid);
  // The grid less one cell is filled; the same with a digit twice in a row
  // is not, nor is an empty board.
  Values v = grid;
  v[0] = 0;
  EXPECT_TRUE(FilledByFirstSteps(v.data()));
  v[9] = v[18];
  EXPECT_FALSE(FilledByFirstSteps(v.data()));
  Values empty{};
  EXPECT_FALSE(FilledByFirstSteps(empty.data()));
}

}  // namespace
