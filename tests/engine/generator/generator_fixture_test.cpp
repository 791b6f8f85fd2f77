// The generator's boards against generated_boards.txt, byte for byte: the
// givens, the solution, both Greater/Less layers and the number of attempts.
// By default the requests that took at most kSampleAttempts attempts run (most
// of them, one test per level and mode); with LATTISPHERE_GENERATOR_FIXTURE=all
// in the environment every request does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/generator/generator.h"
#include "model/options.h"

namespace {

constexpr uint32_t kSampleAttempts = 1000;

// One recorded request with its result. Givens are 81 characters in rows, '.' for an empty cell;
// flags are 81 digits, or "-" for a classic board.
struct Request {
  int seed, level;
  char symmetry;
  bool gl, pure;
  std::string givens, flags;
  uint32_t attempts;
};

struct Fixture {
  std::map<int, std::string> grids;
  std::vector<Request> requests;
};

// Parses the file on the first call and keeps it for the later tests. A file that cannot be opened
// gives an empty fixture, which the size checks in the test catch.
const Fixture& LoadFixture() {
  static const Fixture fixture = [] {
    Fixture f;
    std::ifstream in(LS_GENERATOR_FIXTURE);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      // Searching at position 0 only makes this a prefix test.
      if (line.rfind("grid ", 0) == 0) {
        std::string word, grid;
        int seed = 0;
        fields >> word >> seed >> grid;
        f.grids[seed] = grid;
        continue;
      }
      Request r{};
      int gl = 0, pure = 0;
      fields >> r.seed >> r.level >> r.symmetry >> gl >> pure >> r.givens >> r.flags >> r.attempts;
      r.gl = gl != 0;
      r.pure = pure != 0;
      f.requests.push_back(r);
    }
    return f;
  }();
  return fixture;
}

// Row-by-row text of a board layer (stored column by column).
template <typename T>
std::string RowText(const T* layer, char empty) {
  std::string text(81, empty);
  for (int i = 0; i < 81; ++i) {
    // i runs along the rows: i = 1 is column 1, row 0, stored at index 9.
    const int v = layer[9 * (i % 9) + i / 9];
    if (v) text[i] = static_cast<char>('0' + v);
  }
  return text;
}

struct Shard {
  int level;
  bool gl;
};

class GeneratorFixtureTest : public ::testing::TestWithParam<Shard> {
 protected:
  // The test overwrites the global options, so they are saved here and put back after it.
  void SetUp() override { saved_ = g_options; }
  void TearDown() override { g_options = saved_; }
  GameOptions saved_;
};

TEST_P(GeneratorFixtureTest, MakesTheRecordedBoards) {
  const Fixture& fixture = LoadFixture();
  // Exact counts, so that a shortened file fails instead of testing less.
  ASSERT_EQ(fixture.grids.size(), 20u);
  ASSERT_EQ(fixture.requests.size(), 1973u);
  const char* all = std::getenv("LATTISPHERE_GENERATOR_FIXTURE");
  const bool everything = all && std::strcmp(all, "all") == 0;
  const GameOptions defaults;
  int made = 0;
  for (const Request& r : fixture.requests) {
    if (r.level != GetParam().level || r.gl != GetParam().gl) continue;
    if (!everything && r.attempts > kSampleAttempts) continue;
    // Starts from the default options for each request, so none inherits the mode of the one
    // before.
    g_options = defaults;
    g_options.glMode = r.gl ? 1 : 0;
    g_options.ensurePureLogic = r.pure ? 1 : 0;
    CGeneratorJob job;
    job.seed = r.seed;
    job.level = r.level;
    // Any other letter leaves the four flags false, which asks for no symmetry.
    job.S = r.symmetry == 'S';
    job.V = r.symmetry == 'V';
    job.H = r.symmetry == 'H';
    job.Q = r.symmetry == 'Q';
    job.P = r.pure;
    job.glMode = r.gl ? 1 : 0;
    std::memcpy(job.extremeMin, defaults.extremeMin, sizeof job.extremeMin);
    std::memcpy(job.extremeMax, defaults.extremeMax, sizeof job.extremeMax);
    ASSERT_TRUE(GenerateBoard(job));
    const std::string what = std::to_string(r.seed) + " " + std::to_string(r.level) + " " + r.symmetry +
                             (r.gl ? " gl" : "") + (r.pure ? " pure" : "");
    const std::string& grid = fixture.grids.at(r.seed);
    // An unchanged seed means that the search did not run out of attempts and go on to the next
    // seed.
    EXPECT_EQ(job.seed, r.seed) << what;
    EXPECT_EQ(job.attempts, r.attempts) << what;
    EXPECT_EQ(RowText(job.board.values, '.'), r.givens) << what;
    EXPECT_EQ(RowText(job.solution, '0'), grid) << what;
    // The relation layer holds the solution for classic boards too.
    EXPECT_EQ(RowText(job.glRelation, '0'), grid) << what;
    std::string flags(81, '0'), givens(81, '0'), expectedGivens(81, '0');
    for (int i = 0; i < 81; ++i) {
      flags[i] = static_cast<char>('0' + job.glFlag[9 * (i % 9) + i / 9]);
      givens[i] = static_cast<char>('0' + job.givens[9 * (i % 9) + i / 9]);
      expectedGivens[i] = r.givens[i] == '.' ? '0' : '1';
    }
    EXPECT_EQ(givens, expectedGivens) << what;
    // Flags are compared for Greater/Less only; a classic request just has to carry "-".
    EXPECT_EQ(r.gl ? flags : "-", r.flags) << what;
    // Candidate masks must be delivered empty.
    for (uint16_t mask : job.board.candidates) ASSERT_EQ(mask, 0) << what;
    ++made;
  }
  // Guards against a filter that skips nearly everything and lets the test pass with hardly a
  // board made.
  EXPECT_GT(made, 20);
}

INSTANTIATE_TEST_SUITE_P(Recorded, GeneratorFixtureTest,
                         ::testing::Values(Shard{1, false}, Shard{2, false}, Shard{3, false}, Shard{4, false},
                                           Shard{5, false}, Shard{1, true}, Shard{2, true}, Shard{3, true},
                                           Shard{4, true}, Shard{5, true}),
                         [](const ::testing::TestParamInfo<Shard>& info) {
                           // Googletest accepts only letters, digits and underscores here, as in
                           // Level3GreaterLess.
                           return "Level" + std::to_string(info.param.level) +
                                  (info.param.gl ? "GreaterLess" : "Classic");
                         });

}  // namespace
