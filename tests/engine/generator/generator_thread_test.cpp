// The generator's worker thread and its hand-over to the draining thread.
// These run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/document/game_document.h"
#include "engine/generator/generator.h"
#include "engine/generator/random.h"
#include "engine/solver/solve_guard.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/base/stopwatch.h"
#include "tests/engine/recording_game.h"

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
// The frame-rate hook is a plain function pointer and can capture nothing, so it reaches the
// running fixture's trace through this global. It is null between tests.
Trace* g_trace = nullptr;

// Writes an event such as "rate 3/333", where the period is 1000 / 3 in whole milliseconds. The
// null check drops a call made while no fixture is set up.
void RecordFrameRate(int32_t fps, int32_t periodMs) {
  if (g_trace) g_trace->Add("rate " + std::to_string(fps) + "/" + std::to_string(periodMs));
}

// Fixture for the worker tests. Options, frame-rate hook and random state are process-wide, so
// SetUp saves or installs them and TearDown puts them back; otherwise the result of one test would
// depend on those run before it.
class GeneratorThread : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_options;
    g_trace = &trace_;
    SetGeneratorFrameRateHook(RecordFrameRate);
  }
  void TearDown() override {
    // The hook goes before the pointer it uses, and both go before the fixture that owns the trace
    // is destroyed.
    SetGeneratorFrameRateHook(nullptr);
    g_trace = nullptr;
    g_options = saved_;
    LcgSeed(0);
  }

  // A quick request (classic Easy), or a slow one (Greater/Less eXtreme
  // without symmetry and with pure logic) that a test cancels.
  void Fill(CGeneratorJob& job, bool slow) {
    // The mode goes into the global option first because the job copies it from there a few lines
    // down.
    g_options.glMode = slow ? 1 : 0;
    job.seed = 31;
    job.level = slow ? 5 : 1;
    job.S = !slow;
    job.V = job.H = job.Q = false;
    job.P = true;
    job.glMode = g_options.glMode;
    std::memcpy(job.extremeMin, g_options.extremeMin, sizeof job.extremeMin);
    std::memcpy(job.extremeMax, g_options.extremeMax, sizeof job.extremeMax);
    // The job holds a pointer, not a copy, so the flag has to outlive the worker. The generators
    // are locals of the test bodies and are gone before the fixture's members.
    job.cancel = &cancel_;
  }

  // The returned callback notes whether the running flag is still set at the moment it runs, and
  // counts the filled cells of the finished board. It captures the fixture, so it must not run
  // after the test has ended.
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
  // Atomic because the test thread sets it while the worker may be reading it through job.cancel.
  std::atomic<bool> cancel_{false};
  int clues_ = 0;
};

TEST_F(GeneratorThread, HandOverRunsOnTheDrainingThreadInOrderBeforeTheFlagClears) {
  CGenerator generator;
  Fill(generator.job, false);
  ASSERT_TRUE(generator.Start(Recorder()));
  // The worker is done, but nothing reaches the game before the drain.
  generator.Join();
  // Join ends the thread but not the generation: the flag stays set as long as the hand-over is
  // waiting.
  EXPECT_TRUE(GeneratorRunning());
  // Just the slower rate set at the start has been recorded; the change back to 15 frames (1000 /
  // 15 = 66 ms) waits for the drain.
  EXPECT_EQ(trace_.events, std::vector<std::string>{"rate 3/333"});

  // The return value counts the hand-overs that ran, so the second drain at the end of this test
  // gives 0.
  EXPECT_EQ(DrainGeneratorHandOvers(), 1);
  EXPECT_FALSE(GeneratorRunning());
  // "running" shows that the callback ran with the flag still set, although the flag is clear once
  // the drain returns.
  EXPECT_EQ(trace_.events, (std::vector<std::string>{"rate 3/333", "rate 15/66", "hand-over running"}));
  for (std::thread::id id : trace_.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_GT(clues_, 0);
  EXPECT_LT(clues_, 37);
  // The drain also passes the time the search took on to the game's stopwatch.
  EXPECT_EQ(g_stopwatch.m_elapsed, generator.job.elapsed);
  EXPECT_EQ(DrainGeneratorHandOvers(), 0);
}

TEST_F(GeneratorThread, WaitDrainsTheHandOverAndReturnsOnceTheFlagClears) {
  CGenerator generator;
  Fill(generator.job, false);
  ASSERT_TRUE(generator.Start(Recorder()));
  // No Join is needed first: the wait itself runs the hand-over on this thread, which the last
  // recorded event confirms.
  WaitForGenerator();
  EXPECT_FALSE(GeneratorRunning());
  EXPECT_EQ(trace_.events.back(), "hand-over running");

  // A second generation from the same generator gives the same board.
  const int first = clues_;
  // Filling the job again puts the seed back to 31, since a search may move job.seed on when a
  // seed runs out of attempts.
  Fill(generator.job, false);
  ASSERT_TRUE(generator.Start(Recorder()));
  WaitForGenerator();
  EXPECT_EQ(clues_, first);
}

TEST_F(GeneratorThread, OneGenerationAtATimeAndNoOtherSolveMeanwhile) {
  CGenerator generator, second;
  Fill(generator.job, true);
  // This sets the global mode back to 0 before the slow job starts; that job keeps mode 1 in its
  // own field. Both jobs point at the same cancel_, which is why it is reset before the second one
  // really starts.
  Fill(second.job, false);
  ASSERT_TRUE(generator.Start(Recorder()));
  EXPECT_FALSE(second.Start(Recorder()));
  // The temporary guard tries to take the solver and lets go at the end of the statement. Held()
  // is false here because the generation has it.
  EXPECT_FALSE(SolveGuard().Held());
  // The cancel has to come before Join, which would otherwise wait for the whole long search.
  cancel_.store(true);
  generator.Join();
  // With nothing to hand over, the flag clears without a drain, unlike after a finished search.
  EXPECT_FALSE(GeneratorRunning());
  EXPECT_TRUE(SolveGuard().Held());

  // A solve of the UI's own keeps a generation from starting.
  cancel_.store(false);
  {
    SolveGuard uiSolve;
    // The refusal must also leave the running flag clear, or a later WaitForGenerator would have
    // no hand-over to wait for.
    EXPECT_FALSE(second.Start(Recorder()));
    EXPECT_FALSE(GeneratorRunning());
  }
  EXPECT_TRUE(second.Start(Recorder()));
  WaitForGenerator();
  EXPECT_TRUE(SolveGuard().Held());
}

TEST_F(GeneratorThread, CancelledGenerationHandsNothingOverAndClearsTheFlag) {
  CGenerator generator;
  Fill(generator.job, true);
  ASSERT_TRUE(generator.Start(Recorder()));
  // Gives the worker time to get into the search, so that the cancel arrives in the middle of it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  cancel_.store(true);
  generator.Join();
  EXPECT_FALSE(GeneratorRunning());
  EXPECT_EQ(DrainGeneratorHandOvers(), 0);
  // Neither the hand-over nor the return to rate 15/66 is recorded for a cancelled run.
  EXPECT_EQ(trace_.events, std::vector<std::string>{"rate 3/333"});
}

TEST_F(GeneratorThread, DestroyingTheGeneratorDropsAHandOverThatHasNotRun) {
  {
    CGenerator generator;
    Fill(generator.job, false);
    ASSERT_TRUE(generator.Start(Recorder()));
    generator.Join();
    EXPECT_TRUE(GeneratorRunning());
  }
  // The destructor has to take the waiting hand-over out of the queue as well as clear the flag;
  // the callback refers to the generator's job, which no longer exists.
  EXPECT_FALSE(GeneratorRunning());
  EXPECT_EQ(DrainGeneratorHandOvers(), 0);
  EXPECT_EQ(trace_.events, std::vector<std::string>{"rate 3/333"});
}

}  // namespace

namespace {

// The document's side: what it tells the game, and when.
class GeneratorThreadDocument : public GeneratorThread {
 protected:
  void SetUp() override {
    GeneratorThread::SetUp();
    g_boardGenerated = 0;
    g_options.glMode = 0;
    g_options.showStatsAfterGeneration = 0;
  }
  void TearDown() override {
    g_boardGenerated = 0;
    GeneratorThread::TearDown();
  }
  // It is not passed to the document; constructing it is enough for the document's calls to show
  // up in its list.
  RecordingGame game_;
};

TEST_F(GeneratorThreadDocument, NewGameBoardArrivesThroughTheDrainInTheGamesOrder) {
  CGameDocument document;
  // A move from the previous game, there so that the check for an empty history below has
  // something to detect.
  document.history.Push(0, 0, 0, 5);
  // The arguments are seed, level, the flags S, V, H, Q and P, and batch. Seed 31 at level 1 with
  // S and P set is described as 000031ESP.
  ASSERT_TRUE(document.StartGeneration(31, 1, true, false, false, false, true, false));
  EXPECT_EQ(game_.calls,
            (std::vector<std::string>{"ShowBoardDescription(000031ESP)", "ResetBoardForNewGame"}));
  WaitForGenerator();
  EXPECT_EQ(game_.calls, (std::vector<std::string>{"ShowBoardDescription(000031ESP)", "ResetBoardForNewGame",
                                                   "ClearHintsAndRefresh", "OnGenerationFinished(1)"}));
  // The flag goes up for a new game; the batch test below expects it to stay 0.
  EXPECT_EQ(g_boardGenerated, 1);
  EXPECT_EQ(document.history.end, 0);

  // The same board as the search gives on its own, with the layers a new
  // game needs: givens, the solution, candidates from the givens, no marks.
  CGeneratorJob job;
  Fill(job, false);
  ASSERT_TRUE(GenerateBoard(job));
  const CPlayBoard& board = document.board;
  EXPECT_EQ(std::memcmp(board.values, job.board.values, sizeof board.values), 0);
  EXPECT_EQ(std::memcmp(board.solution, job.solution, sizeof board.solution), 0);
  int16_t values[kCells];
  uint16_t candidates[kCells];
  std::memcpy(values, board.values, sizeof values);
  RecomputeCandidates(values, candidates);
  EXPECT_EQ(std::memcmp(board.candidates, candidates, sizeof candidates), 0);
  for (int cell = 0; cell < kCells; ++cell) {
    // A clue is marked 1 among the givens and an empty cell 0, whatever the digit.
    EXPECT_EQ(board.givens[cell], board.values[cell] ? 1 : 0);
    EXPECT_EQ(board.pencil[cell], kAllDigits);
  }
}

TEST_F(GeneratorThreadDocument, AStartWhileOneRunsTakesTheSeedButMakesNoSecondBoard) {
  g_options.showStatsAfterGeneration = 1;
  CGameDocument document;
  ASSERT_TRUE(document.StartGeneration(31, 1, true, false, false, false, true, false));
  // Whether or not the worker has finished, its hand-over has not run yet.
  EXPECT_FALSE(document.StartGeneration(32, 2, false, false, false, true, true, false));
  // The refused request has already overwritten the seed record, although the board on its way is
  // still that of seed 31.
  EXPECT_EQ(document.seed.seed, 32);
  EXPECT_EQ(document.seed.level, 2);
  WaitForGenerator();
  // The refused start adds its own description but no second reset. With statistics switched on
  // the game receives OnGenerationFinished(0), where the test above gets 1.
  EXPECT_EQ(game_.calls, (std::vector<std::string>{"ShowBoardDescription(000031ESP)", "ResetBoardForNewGame",
                                                   "ShowBoardDescription(000032RQP)", "ClearHintsAndRefresh",
                                                   "OnGenerationFinished(0)"}));
  EXPECT_EQ(DrainGeneratorHandOvers(), 0);
}

// A seed that runs out of attempts gives way to the next, and the seed record
// the game shows follows the board.
TEST_F(GeneratorThreadDocument, TheSeedRecordNamesTheSeedTheBoardCameFrom) {
  g_options.showStatsAfterGeneration = 1;
  CGameDocument document;
  // A budget small enough for seed 1 to run out, which forces the search on to a later seed.
  document.generator.job.attemptBudget = 722;
  ASSERT_TRUE(document.StartGeneration(1, 4, false, false, false, true, true, false));
  WaitForGenerator();
  const CGeneratorJob& job = document.generator.job;
  // Without a seed given up there would be no second description, and the test would not exercise
  // the move.
  ASSERT_GE(job.seedsGivenUp, 1);
  EXPECT_EQ(document.seed.seed, job.seed);
  EXPECT_EQ(document.seed.level, 4);
  char moved[32];
  std::snprintf(moved, sizeof moved, "ShowBoardDescription(%06dHQP)", job.seed);
  EXPECT_EQ(game_.calls,
            (std::vector<std::string>{"ShowBoardDescription(000001HQP)", "ResetBoardForNewGame", moved,
                                      "ClearHintsAndRefresh", "OnGenerationFinished(0)"}));
}

TEST_F(GeneratorThreadDocument, BatchBoardGoesToTheGameAlone) {
  CGameDocument document;
  ASSERT_TRUE(document.StartGeneration(31, 1, true, false, false, false, true, true));
  WaitForGenerator();
  EXPECT_EQ(game_.calls, std::vector<std::string>{"LoadGeneratedBoard"});
  EXPECT_EQ(g_boardGenerated, 0);
}

TEST_F(GeneratorThreadDocument, NoSolveOfTheUiWhileAGenerationRunsAndDestructionEndsItWithoutAHandOver) {
  g_options.glMode = 1;
  {
    CGameDocument document;
    // Greater/Less eXtreme without symmetry, pure logic: a long search.
    ASSERT_TRUE(document.StartGeneration(31, 5, false, false, false, false, true, false));
    // The refusal comes back at once as a result code instead of waiting for the search.
    EXPECT_EQ(document.CountSolutions(), CGameDocument::kSolverBusy);
    EXPECT_EQ(document.RunHint(2), CGameDocument::kSolverBusy);
    EXPECT_FALSE(document.ComputeCellPoints());
    EXPECT_FALSE(document.ShowTechniqueHints());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Nothing in the test cancels the search, so the document's destructor has to stop it and
  // release the solver.
  EXPECT_FALSE(GeneratorRunning());
  EXPECT_TRUE(SolveGuard().Held());
  EXPECT_EQ(DrainGeneratorHandOvers(), 0);
  EXPECT_EQ(game_.calls,
            (std::vector<std::string>{"ShowBoardDescription(000031XNP)", "ResetBoardForNewGame"}));
}

TEST_F(GeneratorThreadDocument, AHandOverPendingAtDestructionIsDropped) {
  {
    CGameDocument document;
    ASSERT_TRUE(document.StartGeneration(31, 1, true, false, false, false, true, false));
    // Waits for the worker but does not drain, so the hand-over is certain to be pending when the
    // document goes.
    document.generator.Join();
  }
  EXPECT_FALSE(GeneratorRunning());
  EXPECT_EQ(DrainGeneratorHandOvers(), 0);
  // The two calls are the ones StartGeneration makes itself, the description and the reset.
  EXPECT_EQ(game_.calls.size(), 2u);
}

}  // namespace
