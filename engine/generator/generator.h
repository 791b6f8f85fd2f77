// The board generator: a random complete grid, then a randomised depth-first
// search that removes clues in symmetric groups and rates every candidate
// board with the logical solver until one of the requested level is found.
// Everything random comes from g_lcgState seeded with the board seed, so a
// seed (with level, symmetry, Greater/Less mode, pure-logic flag and eXtreme
// limits) names its board.
//
// The worker thread only computes. When its search ends it posts the
// hand-over (the generation's time, the frame-rate change, the board into the
// document or the batch receiver, and only then the cleared running flag) to a
// queue that the UI thread drains with DrainGeneratorHandOvers at the start of
// each frame.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/solver/candidate_board.h"
#include "engine/solver/solver_tables.h"
#include "tessel/base/object.h"

struct TechniqueStats;

// The group of cells that one removal position names, by the request's
// symmetry (the first of S, V, H, Q that is set; none when no flag is).
enum class GeneratorSymmetry { kPoint, kVertical, kHorizontal, kQuad, kNone };

GeneratorSymmetry SymmetryFromFlags(bool S, bool V, bool H, bool Q);
// Removal positions: 41 (point), 45 (vertical, horizontal), 25 (quad), 81.
int PositionCount(GeneratorSymmetry symmetry);
// The cell indexes of position p, the position's own cell first; returns 1, 2
// or 4.
int PositionCells(GeneratorSymmetry symmetry, int p, int cells[4]);

// Greater/Less layers of one board: relation words, then group flags.
struct GlRelationRecord {
  uint16_t relation[kCells];
  uint8_t flag[kCells];
};

// Empties the cells of position p; returns how many there are.
int RemoveAtPosition(GeneratorSymmetry symmetry, int16_t* values, int p);
// Point symmetry and none: every cell of position p gets the flag bit. The
// mirror symmetries: p's own cell gets 1 and its partners get bit. Returns the
// number of cells.
int SetRelationFlags(GeneratorSymmetry symmetry, uint16_t* relation, uint8_t* flag, int p, uint8_t bit);
inline int SetRelationFlags(GeneratorSymmetry symmetry, GlRelationRecord& record, int p, uint8_t bit) {
  return SetRelationFlags(symmetry, record.relation, record.flag, p, bit);
}

// The attempts (rated test boards) that one seed's search may make. The
// search ends only when it accepts a board, and some requests would run for
// hours; a count rather than a time keeps the result reproducible. Each lies
// far above the most that a recorded request of its mode took (137,661
// classic, 103,062 Greater/Less: tests/engine/generator/generated_boards.txt),
// so those keep their boards. A Greater/Less attempt costs several times a
// classic one (its rating steps through many more passes, and its boards
// rarely repeat), hence the smaller count.
inline constexpr uint32_t kGeneratorAttemptBudget = 1000000;
inline constexpr uint32_t kGeneratorGlAttemptBudget = 400000;

// The seed after a seed whose search ran out of attempts: the next one,
// wrapping after 999999.
constexpr int32_t NextBoardSeed(int32_t seed) {
  return (seed + 1) % 1000000;
}

class CGeneratorJob : public CTsObject {
 public:
  // The request, as the board's seed record holds it.
  int32_t seed = 0;
  int32_t level = 1;
  bool S = false, V = false, H = false, Q = false;
  // "Ensure pure logic solutions" when the generation started.
  bool P = false;
  // Raised when the owner is being destroyed; polled without waiting.
  const std::atomic<bool>* cancel = nullptr;

  // Result: the puzzle's values (givens only) with candidate masks that the
  // generator leaves at 0, the givens, the solution and the Greater/Less
  // layers (in classic mode the solution digits with every flag 0).
  CandidateBoard board{};
  uint8_t givens[kCells] = {};
  uint16_t solution[kCells] = {};
  uint16_t glRelation[kCells] = {};
  uint8_t glFlag[kCells] = {};

  // The attempts each seed may take (0: the budget of the job's mode); when
  // a seed's search uses them all without accepting a board, the generation
  // starts again from the next seed, and `seed` names the board that was
  // made in the end.
  uint32_t attemptBudget = 0;
  // Result: the seed first asked for, the seeds given up on the way, and the
  // attempts of the seed that gave the board.
  int32_t requestedSeed = 0;
  int32_t seedsGivenUp = 0;
  uint32_t attempts = 0;

  uint32_t startTick = 0, elapsed = 0, endTick = 0;
  uint8_t batch = 0;
  uint8_t glMode = 0;
  // The eXtreme limits when the generation started: triples, quads, X-Wings,
  // XY-Wings, Swordfish, Jellyfish, colourings.
  int16_t extremeMin[7] = {};
  int16_t extremeMax[7] = {};
};

// The attempts one seed of the job may take.
uint32_t AttemptBudget(const CGeneratorJob& job);

// The search's verdict on one rated candidate board.
enum class GeneratorVerdict { kNeither, kTooHard, kAccepted };

// The acceptance table. level and rated are 1-5, clues the candidate's clue
// count, relationBudget what is left of the Greater/Less budget.
GeneratorVerdict JudgeCandidate(const CGeneratorJob& job, int rated, int clues, int relationBudget,
                                const TechniqueStats& stats);
// The same from what the statistics say: stuck runs, and every counter
// within the eXtreme limits.
GeneratorVerdict JudgeRating(const CGeneratorJob& job, int rated, int clues, int relationBudget, bool stuck,
                             bool withinLimits);

// The whole generation on the calling thread: seeds g_lcgState, fills a
// random grid, runs the search and writes the result into job; a seed whose
// search runs out of attempts gives way to the next seed (job.seed then
// names the board). False when the job's cancel signal stopped it (the
// result layers are then undefined).
// Uses g_generatorSolver and the solver's single working state.
// The search counts each test board's solutions before it rates it, and
// rates only the boards with one. checkEveryAttempt rates every test board
// instead, counting a classic board inside the rating run and a
// Greater/Less board only when the logic did not solve it; the boards are
// the same, only slower (tests compare the two).
bool GenerateBoard(CGeneratorJob& job, bool checkEveryAttempt = false);

// The random complete grid of a generation's start, drawn from g_lcgState.
void FillRandomGrid(CandidateBoard& grid);

// Guarded by g_generatorMutex: 1 while a generation runs, cleared only after
// its hand-over has run (or when a cancelled one ends).
extern std::mutex g_generatorMutex;
extern uint8_t g_generatorRunning;
bool GeneratorRunning();

// The frame loop's rate: 3 frames per second while a generation runs, 15 once
// it has handed over. The game installs the hook; without one nothing is set.
using GeneratorFrameRateHook = void (*)(int32_t framesPerSecond, int32_t periodMs);
void SetGeneratorFrameRateHook(GeneratorFrameRateHook hook);
void SetGeneratorFrameRate(int32_t framesPerSecond, int32_t periodMs);

class CGenerator : public CTsObject {
 public:
  // Receives the finished job on the UI thread.
  using HandOver = std::function<void(CGeneratorJob&)>;

  CGenerator();
  // Cancels nothing by itself (the job's cancel signal is the owner's), but
  // joins the worker and drops a hand-over that has not run yet.
  ~CGenerator() override;

  // Claims the running flag and the solve guard and starts ThreadProc on a
  // new worker thread over the job the caller filled; a finished earlier
  // worker is joined first. False, with nothing started, while a generation
  // runs or another solve holds the guard. The guard is given back before the
  // hand-over runs, or when a cancelled generation ends.
  bool Start(HandOver handOver);
  // Waits for the worker to end; a hand-over it posted stays queued.
  void Join();
  // Drops a posted hand-over that has not run, clearing the running flag for
  // it; true when there was one.
  bool DropPendingHandOver();

  // The worker's procedure: the generation, then the hand-over is posted; a
  // cancelled generation posts nothing and clears the running flag itself.
  static void ThreadProc(CGenerator* generator);

  CGeneratorJob job;

 private:
  friend int DrainGeneratorHandOvers();
  void RunHandOver();

  std::thread m_thread;
  HandOver m_handOver;
};

// Runs every posted hand-over, in order, on the calling (UI) thread; returns
// how many ran.
int DrainGeneratorHandOvers();

// Blocks the UI thread until no generation runs, draining hand-overs as they
// arrive. The game's waits use it (a plain poll of the flag would never see
// it clear, since the hand-over runs on this thread).
void WaitForGenerator();
