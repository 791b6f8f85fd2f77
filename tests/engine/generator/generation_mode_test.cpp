// A generation reads the Greater/Less mode it was started with, from its job,
// and never the option: the new-game dialog writes the option on the UI
// thread, and a board must not change (or race) because it did so while the
// worker searched.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "engine/document/game_document.h"
#include "engine/generator/generator.h"
#include "engine/solver/game_records.h"
#include "model/options.h"

namespace {

class GenerationMode : public testing::Test {
 protected:
  void SetUp() override { saved_ = g_options; }
  void TearDown() override { g_options = saved_; }

  static CGeneratorJob Job(bool gl) {
    CGeneratorJob job;
    job.seed = 14;
    job.level = 1;
    job.S = true;
    job.P = true;
    job.glMode = gl ? 1 : 0;
    std::memcpy(job.extremeMin, g_options.extremeMin, sizeof job.extremeMin);
    std::memcpy(job.extremeMax, g_options.extremeMax, sizeof job.extremeMax);
    return job;
  }
  static bool SameBoard(const CGeneratorJob& a, const CGeneratorJob& b) {
    return a.seed == b.seed && std::memcmp(a.board.values, b.board.values, sizeof a.board.values) == 0 &&
           std::memcmp(a.solution, b.solution, sizeof a.solution) == 0 &&
           std::memcmp(a.glRelation, b.glRelation, sizeof a.glRelation) == 0 &&
           std::memcmp(a.glFlag, b.glFlag, sizeof a.glFlag) == 0;
  }

  GameOptions saved_;
};

TEST_F(GenerationMode, TheJobsModeAloneMakesTheBoard) {
  for (bool gl : {true, false}) {
    g_options.glMode = gl ? 1 : 0;
    CGeneratorJob steady = Job(gl);
    ASSERT_TRUE(GenerateBoard(steady));
    // The option says the other mode all along.
    g_options.glMode = gl ? 0 : 1;
    CGeneratorJob other = Job(gl);
    ASSERT_TRUE(GenerateBoard(other));
    EXPECT_TRUE(SameBoard(steady, other)) << "gl " << gl;
    // Afterwards this thread's solves read the option again.
    EXPECT_EQ(GlModeOption(), !gl);
  }
}

TEST_F(GenerationMode, ScopedModeBelongsToItsThread) {
  g_options.glMode = 0;
  {
    const ScopedGlMode mode(true);
    EXPECT_TRUE(GlModeOption());
    bool seen = true;
    std::thread other([&seen] { seen = GlModeOption(); });
    other.join();
    EXPECT_FALSE(seen);
    {
      const ScopedGlMode inner(false);
      EXPECT_FALSE(GlModeOption());
    }
    EXPECT_TRUE(GlModeOption());
  }
  EXPECT_FALSE(GlModeOption());
}

}  // namespace
