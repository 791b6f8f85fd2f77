// The generator's worker thread and its hand-over to the draining thread.
// These run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/generator.h"
#include "engine/random.h"
#include "game/state/options.h"
#include "tessel/base/stopwatch.h"

namespace {

// What the hand-over did, in order, with the thread it ran on; written on
// the draining thread only, except where a test says otherwise.
struct Trace {
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  void Add(const std::string& event) {
    events.push_back(event);
    threads.push_back(std::this_thread::get_id());
  }
};
Trace* g_trace = nullptr;

void RecordFrameRate(int32_t fps, int32_t periodMs) {
  if (g_trace) g_trace->Add("rate " + std::to_string(fps) + "/" + std::to_string(periodMs));
}

class GeneratorThread : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_options;
    g_trace = &trace_;
    SetGeneratorFrameRateHook(RecordFrameRate);
  }
  void TearDown() override {
    SetGeneratorFrameRateHook(nullptr);
    g_trace = nullptr;
    g_options = saved_;
    LcgSeed(0);
  }

  // A quick request (classic Easy), or a slow one (Greater/Less eXtreme
  // without symmetry and with pure logic) that a test cancels.
  void Fill(CGeneratorJob& job, bool slow) {
    g_options.glMode = slow ? 1 : 0;
    job.seed = 31;
    job.level = slow ? 5 : 1;
    job.S = !slow;
    job.V = job.H = job.Q = false;
    job.P = true;
    job.glMode = g_options.glMode;
    std::memcpy(job.extremeMin, g_options.extremeMin, sizeof job.extremeMin);
    std::memcpy(job.extremeMax, g_options.extremeMax, sizeof job.extremeMax);
    job.cancel = &cancel_;
  }

  CGenerator::HandOver Recorder() {
    return [this](CGeneratorJob& job) {
      trace_.Add(std::string("hand-over ") + (GeneratorRunning() ? "running" : "idle"));
      int clues = 0;
      for (int16_t v : job.board.values) clues += v != 0;
      clues_ = clues;
    };
  }

  GameOptions saved_;
  Trace trace_;
  std::atomic<bool> cancel_{false};
  int clues_ = 0;
};

TEST_F(GeneratorThread, HandOverRunsOnTheDrainingThreadInOrderBeforeTheFlagClears) {
  CGenerator generator;
  Fill(generator.job, false);
  ASSERT_TRUE(ClaimGeneratorRunning());
  generator.Start(Recorder());
  // The worker is done, but nothing reaches the game before the drain.
  generator.Join();
  EXPECT_TRUE(GeneratorRunning());
  EXPECT_EQ(trace_.events, std::vector<std::string>{"rate 3/333"});

  EXPECT_EQ(DrainGeneratorHandOvers(), 1);
  EXPECT_FALSE(GeneratorRunning());
  EXPECT_EQ(trace_.events, (std::vector<std::string>{"rate 3/333", "rate 15/66", "hand-over running"}));
  for (std::thread::id id : trace_.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_GT(clues_, 0);
  EXPECT_LT(clues_, 37);
  EXPECT_EQ(g_stopwatch.m_elapsed, generator.job.elapsed);
  EXPECT_EQ(DrainGeneratorHandOvers(), 0);
}

TEST_F(GeneratorThread, WaitDrainsTheHandOverAndReturnsOnceTheFlagClears) {
  CGenerator generator;
  Fill(generator.job, false);
  ASSERT_TRUE(ClaimGeneratorRunning());
  generator.Start(Recorder());
  WaitForGenerator();
  EXPECT_FALSE(GeneratorRunning());
  EXPECT_EQ(trace_.events.back(), "hand-over running");

  // A second generation from the same generator gives the same board.
  const int first = clues_;
  Fill(generator.job, false);
  ASSERT_TRUE(ClaimGeneratorRunning());
  generator.Start(Recorder());
  WaitForGenerator();
  EXPECT_EQ(clues_, first);
}

TEST_F(GeneratorThread, TheRunningFlagAdmitsOneGenerationAtATime) {
  ASSERT_TRUE(ClaimGeneratorRunning());
  EXPECT_FALSE(ClaimGeneratorRunning());
  CGenerator generator;  // a new generator clears the flag
  EXPECT_FALSE(GeneratorRunning());
}

TEST_F(GeneratorThread, CancelledGenerationHandsNothingOverAndClearsTheFlag) {
  CGenerator generator;
  Fill(generator.job, true);
  ASSERT_TRUE(ClaimGeneratorRunning());
  generator.Start(Recorder());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  cancel_.store(true);
  generator.Join();
  EXPECT_FALSE(GeneratorRunning());
  EXPECT_EQ(DrainGeneratorHandOvers(), 0);
  EXPECT_EQ(trace_.events, std::vector<std::string>{"rate 3/333"});
}

TEST_F(GeneratorThread, DestroyingTheGeneratorDropsAHandOverThatHasNotRun) {
  {
    CGenerator generator;
    Fill(generator.job, false);
    ASSERT_TRUE(ClaimGeneratorRunning());
    generator.Start(Recorder());
    generator.Join();
    EXPECT_TRUE(GeneratorRunning());
  }
  EXPECT_FALSE(GeneratorRunning());
  EXPECT_EQ(DrainGeneratorHandOvers(), 0);
  EXPECT_EQ(trace_.events, std::vector<std::string>{"rate 3/333"});
}

}  // namespace
