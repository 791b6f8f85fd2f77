#include "engine/generator/random.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomTest, StepFollowsTheFixedSequence) {
  uint32_t state = 0;
  EXPECT_EQ(LcgStep(state), 12345u);
  EXPECT_EQ(LcgStep(state), 3554416254u);
  // Wraps modulo 2^32 rather than saturating.
  state = 0xFFFFFFFFu;
  EXPECT_EQ(LcgStep(state), 3191464396u);
}

TEST(RandomTest, DrawIsTheStepModuloN) {
  uint32_t state = 0;
  EXPECT_EQ(LcgDraw(state, 9), 6u);
  EXPECT_EQ(state, 12345u);
  // The state is reduced as an unsigned value: these next states have the top
  // bit set, which a signed remainder would turn negative.
  struct Case {
    uint32_t state;
    uint32_t draw;
  };
  for (Case c : {Case{0x80000000u, 6}, Case{0xFFFFFFFFu, 1}}) {
    uint32_t s = c.state;
    EXPECT_EQ(LcgDraw(s, 7), c.draw) << c.state;
  }
  uint32_t one = 42;
  EXPECT_EQ(LcgDraw(one, 1), 0u);
}

TEST(RandomTest, SeedingRestartsTheGlobalSequence) {
  LcgSeed(123456);
  const uint32_t a = LcgStep();
  const uint32_t b = LcgDraw(1000);
  LcgSeed(123456);
  EXPECT_EQ(LcgStep(), a);
  EXPECT_EQ(LcgDraw(1000), b);
  LcgSeed(0);
}

TEST(RandomTest, NewGameSeedLeavesTheGeneratorStateAlone) {
  LcgSeed(777);
  EXPECT_EQ(RandomSeedFromTicks(0), 12345);
  EXPECT_EQ(RandomSeedFromTicks(1000), 629569);
  EXPECT_EQ(g_lcgState, 777u);
  for (uint32_t t : {1u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    EXPECT_GE(RandomSeedFromTicks(t), 0);
    EXPECT_LT(RandomSeedFromTicks(t), 1000000);
  }
  LcgSeed(0);
}

}  // namespace
