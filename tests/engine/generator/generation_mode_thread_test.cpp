// The option written on this thread while a generation's worker searches: the
// worker reads its job's mode only (under ThreadSanitizer a read of the
// option would race with the writes), and the board is the one the job's
// mode gives.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/generator/generator.h"
#include "model/options.h"

namespace {

CGeneratorJob GreaterLessJob() {
  CGeneratorJob job;
  job.seed = 14;
  job.level = 1;
  job.S = true;
  job.P = true;
  job.glMode = 1;
  std::memcpy(job.extremeMin, g_options.extremeMin, sizeof job.extremeMin);
  std::memcpy(job.extremeMax, g_options.extremeMax, sizeof job.extremeMax);
  return job;
}

TEST(GenerationModeThread, OptionWrittenDuringTheSearchLeavesTheBoardAlone) {
  const GameOptions saved = g_options;
  g_options.glMode = 1;
  CGeneratorJob expected = GreaterLessJob();
  ASSERT_TRUE(GenerateBoard(expected));

  CGenerator generator;
  generator.job = GreaterLessJob();
  bool handedOver = false;
  ASSERT_TRUE(generator.Start([&handedOver](CGeneratorJob&) { handedOver = true; }));
  // The new-game dialog's OK while the board is on its way.
  for (int i = 0; i < 2000; ++i) g_options.glMode = static_cast<uint8_t>(i & 1);
  generator.Join();
  EXPECT_EQ(DrainGeneratorHandOvers(), 1);
  EXPECT_TRUE(handedOver);
  EXPECT_EQ(std::memcmp(generator.job.board.values, expected.board.values, sizeof expected.board.values), 0);
  EXPECT_EQ(std::memcmp(generator.job.glRelation, expected.glRelation, sizeof expected.glRelation), 0);
  EXPECT_EQ(std::memcmp(generator.job.glFlag, expected.glFlag, sizeof expected.glFlag), 0);
  g_options = saved;
}

}  // namespace
