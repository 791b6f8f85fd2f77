/*
 * Tests board generation from its parts up to whole searches: how positions group mirrored cells,
 * how a candidate is judged, how a random grid is drawn, and then finished boards for each level
 * and symmetry in both modes. Finished boards are solved and rated again rather than taken at
 * their word, and repeated requests are compared byte for byte. The options and the random draws
 * are shared state, so each test leaves them reset, and jobs carry their own copy of the mode and
 * limits.
 */
#include "engine/generator/generator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/generator/random.h"
#include "engine/solver/brute_force.h"
#include "engine/solver/logical_solver.h"
#include "engine/solver/technique_stats.h"
#include "model/options.h"

namespace {

constexpr GeneratorSymmetry kSymmetries[] = {GeneratorSymmetry::kPoint, GeneratorSymmetry::kVertical,
                                             GeneratorSymmetry::kHorizontal, GeneratorSymmetry::kQuad,
                                             GeneratorSymmetry::kNone};

// Gives a cell's partner under the symmetry. Quad symmetry has two mirrors, picked by which, and
// using one after the other reaches the fourth cell: (1, 1) goes to (7, 1), then to (7, 7). The
// other symmetries ignore which.
int Mirror(GeneratorSymmetry symmetry, int cell, int which) {
  int column = cell / 9, row = cell % 9;
  switch (symmetry) {
    case GeneratorSymmetry::kPoint:
      return CellIndex(8 - column, 8 - row);
    case GeneratorSymmetry::kVertical:
      return CellIndex(column, 8 - row);
    case GeneratorSymmetry::kHorizontal:
      return CellIndex(8 - column, row);
    case GeneratorSymmetry::kQuad:
      return which == 0 ? CellIndex(8 - column, row) : CellIndex(column, 8 - row);
    case GeneratorSymmetry::kNone:
      // Without symmetry a cell is its own partner, so mirror checks hold trivially.
      break;
  }
  return cell;
}

// The options the generator reads, put back after each test.
class GeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = g_options; }
  // Besides the options, the draws are shared state; a fixed seed keeps one test's draws from
  // reaching the next.
  void TearDown() override {
    g_options = saved_;
    LcgSeed(0);
  }

  // Builds a request and also writes the mode to the option, so the last call decides what code
  // reading the option sees. At most one symmetry flag is set, none for kNone. The eXtreme limits
  // are copied from the options as they stand at the call.
  static CGeneratorJob MakeJob(int32_t seed, int32_t level, GeneratorSymmetry symmetry, bool gl, bool pure) {
    g_options.glMode = gl ? 1 : 0;
    CGeneratorJob job;
    job.seed = seed;
    job.level = level;
    job.S = symmetry == GeneratorSymmetry::kPoint;
    job.V = symmetry == GeneratorSymmetry::kVertical;
    job.H = symmetry == GeneratorSymmetry::kHorizontal;
    job.Q = symmetry == GeneratorSymmetry::kQuad;
    job.P = pure;
    job.glMode = gl ? 1 : 0;
    std::memcpy(job.extremeMin, g_options.extremeMin, sizeof job.extremeMin);
    std::memcpy(job.extremeMax, g_options.extremeMax, sizeof job.extremeMax);
    return job;
  }

  GameOptions saved_;
};

TEST_F(GeneratorTest, PositionsCoverEveryCellOnceInGroupsClosedUnderTheMirrors) {
  for (GeneratorSymmetry symmetry : kSymmetries) {
    // Counts the positions that hold each cell; the groups must split the board with no gap and no
    // overlap.
    int seen[kCells] = {};
    for (int p = 0; p < PositionCount(symmetry); ++p) {
      int cells[4];
      const int n = PositionCells(symmetry, p, cells);
      std::set<int> group(cells, cells + n);
      ASSERT_EQ(group.size(), static_cast<size_t>(n)) << "repeated cell at position " << p;
      for (int cell : group) {
        ++seen[cell];
        // Both mirrors of a member must be members too; otherwise removing the group would break
        // the symmetry.
        for (int which = 0; which < 2; ++which)
          EXPECT_TRUE(group.count(Mirror(symmetry, cell, which)))
              << "position " << p << " cell " << cell << " symmetry " << static_cast<int>(symmetry);
      }
    }
    for (int cell = 0; cell < kCells; ++cell) EXPECT_EQ(seen[cell], 1) << cell;
  }
}

TEST_F(GeneratorTest, PositionNumbersNameTheirCells) {
  // The position's own cell comes first: it is the one that a mirrored
  // relation change always keeps in group 1.
  struct Case {
    GeneratorSymmetry symmetry;
    int p;
    std::set<int> cells;
    int own;
  };
  // Cells on a mirror axis are their own partners, so groups shrink there: under quad symmetry
  // position 6 has four cells, but position 21, in row 4, has two, as 8 - 4 = 4. The centre, at
  // point position 40, stands alone.
  const Case cases[] = {
      {GeneratorSymmetry::kPoint, 40, {CellIndex(4, 4)}, CellIndex(4, 4)},
      {GeneratorSymmetry::kPoint, 10, {CellIndex(1, 1), CellIndex(7, 7)}, CellIndex(1, 1)},
      {GeneratorSymmetry::kVertical, 38, {CellIndex(2, 4)}, CellIndex(2, 4)},
      {GeneratorSymmetry::kHorizontal, 11, {CellIndex(1, 2), CellIndex(7, 2)}, CellIndex(1, 2)},
      {GeneratorSymmetry::kQuad,
       6,
       {CellIndex(1, 1), CellIndex(7, 1), CellIndex(1, 7), CellIndex(7, 7)},
       CellIndex(1, 1)},
      {GeneratorSymmetry::kQuad, 21, {CellIndex(1, 4), CellIndex(7, 4)}, CellIndex(1, 4)},
      {GeneratorSymmetry::kNone, 80, {CellIndex(8, 8)}, CellIndex(8, 8)},
  };
  for (const Case& c : cases) {
    int cells[4];
    const int n = PositionCells(c.symmetry, c.p, cells);
    EXPECT_EQ(std::set<int>(cells, cells + n), c.cells) << c.p;
    EXPECT_EQ(cells[0], c.own) << c.p;

    int16_t values[kCells];
    // No cell is empty at first, so the zeros afterwards are the removed cells, and the returned
    // number must equal the group's size.
    for (int16_t& v : values) v = 5;
    EXPECT_EQ(RemoveAtPosition(c.symmetry, values, c.p), n);
    for (int cell = 0; cell < kCells; ++cell) EXPECT_EQ(values[cell] == 0, c.cells.count(cell) == 1) << cell;
  }
}

TEST_F(GeneratorTest, RelationFlagsMoveWholeGroupsOnlyUnderPointSymmetryAndNone) {
  for (GeneratorSymmetry symmetry : kSymmetries) {
    GlRelationRecord record{};
    // Quad symmetry numbers its positions differently; its position 6 is the group of four that
    // starts at (1, 1).
    const int p = symmetry == GeneratorSymmetry::kQuad ? 6 : 10;
    int cells[4];
    const int n = PositionCells(symmetry, p, cells);
    // The call reports the whole group under each symmetry, even where the first cell's flag does
    // not become 0.
    EXPECT_EQ(SetRelationFlags(symmetry, record, p, 0), n);
    const bool whole = symmetry == GeneratorSymmetry::kPoint || symmetry == GeneratorSymmetry::kNone;
    // The vertical, horizontal and quad symmetries set the position's own cell to 1 although 0 is
    // asked for; its partners get 0.
    EXPECT_EQ(record.flag[cells[0]], whole ? 0 : 1);
    for (int i = 1; i < n; ++i) EXPECT_EQ(record.flag[cells[i]], 0);
    // The sum over the board shows that no cell outside the group was flagged.
    int flagged = 0;
    for (uint8_t f : record.flag) flagged += f;
    EXPECT_EQ(flagged, whole ? 0 : 1);
  }
}

TEST_F(GeneratorTest, AcceptanceTable) {
  struct Case {
    bool gl;
    // level is the one asked for, rated the one the solver's statistics give.
    int level, rated, clues, budget;
    uint16_t stuck, xyWings, colours;
    GeneratorVerdict verdict;
  };
  using V = GeneratorVerdict;
  // Clue limits are exclusive: a classic level 1 board passes with 36 clues and fails with 37. A
  // rating above the request is kTooHard, one below it normally kNeither. At level 5 a stuck run
  // replaces the required techniques; a classic board still needs rating 5 then, while a
  // Greater/Less board passes with rating 3 at budget 59 but not at 60.
  const Case cases[] = {
      {false, 1, 1, 36, 0, 0, 0, 0, V::kAccepted},
      {false, 1, 1, 37, 0, 0, 0, 0, V::kNeither},
      {false, 1, 2, 30, 0, 0, 0, 0, V::kTooHard},
      {false, 2, 1, 30, 0, 0, 0, 0, V::kNeither},
      {false, 3, 3, 30, 0, 0, 0, 0, V::kAccepted},
      {false, 4, 4, 30, 0, 0, 0, 0, V::kNeither},
      {false, 4, 5, 20, 0, 0, 0, 0, V::kTooHard},
      // Default eXtreme limits ask for an XY-Wing and a colouring.
      {false, 5, 5, 29, 0, 0, 1, 1, V::kAccepted},
      {false, 5, 5, 29, 0, 0, 0, 1, V::kNeither},
      {false, 5, 5, 29, 0, 1, 0, 0, V::kAccepted},
      {false, 5, 4, 29, 0, 1, 0, 0, V::kNeither},
      {false, 5, 5, 30, 0, 0, 1, 1, V::kNeither},
      {true, 1, 1, 31, 0, 0, 0, 0, V::kAccepted},
      {true, 2, 2, 24, 0, 0, 0, 0, V::kNeither},
      {true, 4, 4, 15, 0, 0, 0, 0, V::kAccepted},
      {true, 4, 5, 15, 0, 0, 0, 0, V::kTooHard},
      {true, 5, 3, 11, 59, 1, 0, 0, V::kAccepted},
      {true, 5, 3, 11, 60, 1, 0, 0, V::kNeither},
      {true, 5, 5, 11, 10, 0, 1, 1, V::kAccepted},
      {true, 5, 4, 11, 10, 0, 1, 1, V::kNeither},
      {true, 5, 5, 12, 10, 1, 1, 1, V::kNeither},
  };
  for (const Case& c : cases) {
    CGeneratorJob job = MakeJob(1, c.level, GeneratorSymmetry::kPoint, c.gl, true);
    TechniqueStats stats{};
    stats.stuckRuns = c.stuck;
    stats.xyWings = c.xyWings;
    stats.colours = c.colours;
    EXPECT_EQ(JudgeCandidate(job, c.rated, c.clues, c.budget, stats), c.verdict)
        << "gl " << c.gl << " level " << c.level << " rated " << c.rated << " clues " << c.clues;
  }
}

TEST_F(GeneratorTest, RandomGridIsACompleteValidSudokuDrawnFromTheSeed) {
  LcgSeed(4242);
  CandidateBoard grid;
  FillRandomGrid(grid);
  int16_t solution[kCells];
  int32_t count = 0;
  // Solving a grid that is already full has to find one solution, the grid itself. The relation
  // layers are null because the Greater/Less flag is false.
  BruteForceSolve(solution, grid.values, nullptr, nullptr, false, true, &count, 2);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(std::memcmp(solution, grid.values, sizeof solution), 0);

  LcgSeed(4242);
  CandidateBoard again;
  FillRandomGrid(again);
  EXPECT_EQ(std::memcmp(again.values, grid.values, sizeof grid.values), 0);
  LcgSeed(4243);
  FillRandomGrid(again);
  EXPECT_NE(std::memcmp(again.values, grid.values, sizeof grid.values), 0);
}

// Every delivered board: one solution (classic by the plain brute force,
// Greater/Less by the brute force over its relations), the solution layer is
// that solution, the givens are the values, the clue count and the level
// that the generator's own rating gives meet the table, and the givens have
// the requested symmetry.
void CheckBoard(const CGeneratorJob& job, GeneratorSymmetry symmetry) {
  const bool gl = job.glMode != 0;
  int clues = 0;
  for (int cell = 0; cell < kCells; ++cell) {
    clues += job.board.values[cell] != 0;
    ASSERT_EQ(job.givens[cell], job.board.values[cell] != 0 ? 1 : 0) << cell;
    if (job.board.values[cell]) {
      ASSERT_EQ(job.board.values[cell], job.solution[cell]) << cell;
    }
    ASSERT_EQ(job.board.candidates[cell], 0) << cell;
    if (gl) {
      ASSERT_EQ(job.glRelation[cell], job.solution[cell]) << cell;
    }
    for (int which = 0; which < 2; ++which)
      ASSERT_EQ(job.givens[cell], job.givens[Mirror(symmetry, cell, which)]) << cell;
  }
  int16_t solution[kCells];
  int32_t count = 0;
  // Solved afresh, and count is checked before the cells, since several solutions would make the
  // comparison meaningless.
  BruteForceSolve(solution, job.board.values, job.glRelation, job.glFlag, gl, true, &count, 2);
  ASSERT_EQ(count, 1);
  for (int cell = 0; cell < kCells; ++cell) ASSERT_EQ(solution[cell], job.solution[cell]) << cell;

  // Exclusive upper bounds, indexed by level - 1: a classic level 1 board has at most 36 clues.
  static constexpr int kClassicClues[5] = {37, 34, 31, 30, 30};
  static constexpr int kGlClues[5] = {32, 24, 20, 16, 12};
  EXPECT_LT(clues, gl ? kGlClues[job.level - 1] : kClassicClues[job.level - 1]);
  CLogicalSolver solver;
  solver.LoadBoard(job.board.values, job.glRelation, job.glFlag);
  const int16_t points = solver.Run(job.level, gl);
  const bool stuck = solver.stats->stuckRuns != 0;
  // Pure logic demands that the solver earn points; without it a run that got stuck is allowed as
  // well.
  if (job.P) {
    EXPECT_GT(points, 0);
  }
  EXPECT_TRUE(points > 0 || stuck);
  TechniqueStats& stats = *solver.stats;
  // The budget is passed as 0, so this repeats the clue, rating and technique checks but not the
  // budget limit.
  EXPECT_EQ(JudgeCandidate(job, stats.RateLevel(gl), clues, 0, stats), GeneratorVerdict::kAccepted);
}

struct BoardCase {
  bool gl;
  int level;
  GeneratorSymmetry symmetry;
  int32_t seed;
};

class GeneratedBoardTest : public GeneratorTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(GeneratedBoardTest, MeetsItsRequest) {
  const BoardCase c = GetParam();
  // eXtreme Greater/Less boards are searched without the pure-logic demand,
  // which is what makes them quick; the classic ones keep it.
  const bool pure = !(c.gl && c.level == 5);
  CGeneratorJob job = MakeJob(c.seed, c.level, c.symmetry, c.gl, pure);
  ASSERT_TRUE(GenerateBoard(job));
  CheckBoard(job, c.symmetry);
}

std::vector<BoardCase> AllRequests() {
  // eXtreme seeds are picked among the quick ones: some eXtreme requests
  // search for seconds (quad symmetry most of all).
  constexpr int32_t kExtremeSeeds[2][5] = {{58, 58, 58, 4, 58}, {4, 8, 5, 2, 1}};
  std::vector<BoardCase> cases;
  // Makes 2 * 5 * 5 = 50 cases. Levels 1 to 4 use 11 * level + 3, so 14 to 47; level 5 looks its
  // seed up by mode and by the symmetry's enum value, so reordering the enum would pair symmetries
  // with the wrong seeds.
  for (bool gl : {false, true})
    for (int level = 1; level <= 5; ++level)
      for (GeneratorSymmetry symmetry : kSymmetries)
        cases.push_back({gl, level, symmetry,
                         level == 5 ? kExtremeSeeds[gl][static_cast<int>(symmetry)] : 11 * level + 3});
  return cases;
}

// Gives names such as ClassicLevel3Quad; they must be unique, and kNames must follow the enum's
// order.
std::string CaseName(const ::testing::TestParamInfo<BoardCase>& info) {
  static const char* const kNames[] = {"Point", "Vertical", "Horizontal", "Quad", "None"};
  return std::string(info.param.gl ? "GreaterLess" : "Classic") + "Level" + std::to_string(info.param.level) +
         kNames[static_cast<int>(info.param.symmetry)];
}

INSTANTIATE_TEST_SUITE_P(EveryLevelAndSymmetry, GeneratedBoardTest, ::testing::ValuesIn(AllRequests()),
                         CaseName);

TEST_F(GeneratorTest, TheSameRequestGivesTheSameBoardAndAnotherSeedAnother) {
  struct Case {
    bool gl;
    int level;
  };
  for (Case c : {Case{false, 3}, Case{true, 2}}) {
    CGeneratorJob first = MakeJob(123, c.level, GeneratorSymmetry::kPoint, c.gl, true);
    // Copied before the run, because GenerateBoard writes its result into the job.
    CGeneratorJob second = first;
    ASSERT_TRUE(GenerateBoard(first));
    // State left by an earlier solve or draw must not leak into the next.
    LcgSeed(99);
    ASSERT_TRUE(GenerateBoard(second));
    EXPECT_EQ(std::memcmp(first.board.values, second.board.values, sizeof first.board.values), 0);
    EXPECT_EQ(std::memcmp(first.glFlag, second.glFlag, sizeof first.glFlag), 0);
    CGeneratorJob other = MakeJob(124, c.level, GeneratorSymmetry::kPoint, c.gl, true);
    ASSERT_TRUE(GenerateBoard(other));
    EXPECT_NE(std::memcmp(first.board.values, other.board.values, sizeof first.board.values), 0);
  }
}

TEST_F(GeneratorTest, CountingBeforeRatingChangesNoBoard) {
  // The search rates only the test boards with one solution that full houses
  // and box hidden singles do not fill, and counts no classic board that
  // misses a set of cells whose digits could trade places, or whose removed
  // position left several solutions higher up; the older forms rate every
  // board (classic: after a count in the solver run; Greater/Less: counting
  // only the boards left unsolved).
  struct Case {
    bool gl;
    int level;
    GeneratorSymmetry symmetry;
    bool pure;
  };
  const Case cases[] = {{false, 1, GeneratorSymmetry::kPoint, true},    {false, 2, GeneratorSymmetry::kNone, true},
                        {false, 3, GeneratorSymmetry::kVertical, true}, {false, 4, GeneratorSymmetry::kHorizontal, true},
                        {false, 4, GeneratorSymmetry::kQuad, true},     {false, 5, GeneratorSymmetry::kPoint, true},
                        {false, 5, GeneratorSymmetry::kNone, false},    {false, 5, GeneratorSymmetry::kPoint, false},
                        {true, 2, GeneratorSymmetry::kPoint, false},    {true, 4, GeneratorSymmetry::kQuad, true},
                        {true, 5, GeneratorSymmetry::kNone, false},     {true, 5, GeneratorSymmetry::kQuad, false}};
  for (const Case& c : cases) {
    for (int32_t seed : {2, 47}) {
      CGeneratorJob fast = MakeJob(seed, c.level, c.symmetry, c.gl, c.pure);
      CGeneratorJob plain = fast;
      ASSERT_TRUE(GenerateBoard(fast));
      // Passing true selects the older search. Both jobs start equal, so a difference can only
      // come from the shortcuts.
      ASSERT_TRUE(GenerateBoard(plain, true));
      EXPECT_EQ(std::memcmp(fast.board.values, plain.board.values, sizeof fast.board.values), 0)
          << "gl " << c.gl << " level " << c.level << " seed " << seed << " pure " << c.pure;
      EXPECT_EQ(std::memcmp(fast.glFlag, plain.glFlag, sizeof fast.glFlag), 0);
      EXPECT_EQ(std::memcmp(fast.solution, plain.solution, sizeof fast.solution), 0);
      // Equal counts show that the shortcuts save work within an attempt but skip no attempt.
      EXPECT_EQ(fast.attempts, plain.attempts);
    }
  }
}

// Seed 1, classic Hard, quad symmetry, pure logic takes 723 attempts
// (generated_boards.txt). With one attempt fewer the seed gives way to the
// next, whose board is then the board of that seed asked for directly.
TEST_F(GeneratorTest, ASeedThatRunsOutOfAttemptsGivesWayToTheNext) {
  CGeneratorJob enough = MakeJob(1, 4, GeneratorSymmetry::kQuad, false, true);
  // Exactly enough: the budget is inclusive, and the seed is kept.
  enough.attemptBudget = 723;
  ASSERT_TRUE(GenerateBoard(enough));
  EXPECT_EQ(enough.seed, 1);
  EXPECT_EQ(enough.requestedSeed, 1);
  EXPECT_EQ(enough.seedsGivenUp, 0);
  EXPECT_EQ(enough.attempts, 723u);

  CGeneratorJob short1 = MakeJob(1, 4, GeneratorSymmetry::kQuad, false, true);
  short1.attemptBudget = 722;
  ASSERT_TRUE(GenerateBoard(short1));
  EXPECT_EQ(short1.requestedSeed, 1);
  EXPECT_GE(short1.seedsGivenUp, 1);
  // Later seeds may run out too, so the step is the number given up, not always 1.
  EXPECT_EQ(short1.seed, 1 + short1.seedsGivenUp);
  // Counts the final seed's attempts only, not those of the seeds given up.
  EXPECT_LE(short1.attempts, 722u);
  EXPECT_NE(std::memcmp(short1.board.values, enough.board.values, sizeof short1.board.values), 0);

  CGeneratorJob direct = MakeJob(short1.seed, 4, GeneratorSymmetry::kQuad, false, true);
  // Keeps the budget equal, so that the direct request and the fallback search under the same
  // conditions.
  direct.attemptBudget = 722;
  ASSERT_TRUE(GenerateBoard(direct));
  EXPECT_EQ(direct.seedsGivenUp, 0);
  EXPECT_EQ(direct.attempts, short1.attempts);
  EXPECT_EQ(std::memcmp(short1.board.values, direct.board.values, sizeof direct.board.values), 0);
  EXPECT_EQ(std::memcmp(short1.solution, direct.solution, sizeof direct.solution), 0);

  // And again the same, whatever ran before.
  CGeneratorJob again = MakeJob(1, 4, GeneratorSymmetry::kQuad, false, true);
  again.attemptBudget = 722;
  // Disturbs the draws to show that the search does not depend on their earlier state.
  LcgSeed(5);
  ASSERT_TRUE(GenerateBoard(again));
  EXPECT_EQ(again.seed, short1.seed);
  EXPECT_EQ(std::memcmp(short1.board.values, again.board.values, sizeof again.board.values), 0);

  EXPECT_EQ(NextBoardSeed(41), 42);
  // After 999999 the seeds start again at 0.
  EXPECT_EQ(NextBoardSeed(999999), 0);
}

TEST_F(GeneratorTest, ARaisedCancelSignalStopsTheSearchAtOnce) {
  std::atomic<bool> cancel{true};
  CGeneratorJob job = MakeJob(7, 5, GeneratorSymmetry::kNone, true, true);
  // The job holds a pointer, so the flag must outlive the call. It is raised beforehand, so the
  // search must give up without delivering a board.
  job.cancel = &cancel;
  EXPECT_FALSE(GenerateBoard(job));
}

}  // namespace
