// The game document's side of board generation: starting the worker and
// taking its board. Both run on the UI thread.
#include <cstring>

#include "engine/document/game_document.h"
#include "engine/document/game_link.h"
#include "engine/solver/solution_counter.h"
#include "model/game_flags.h"
#include "model/options.h"

bool CGameDocument::StartGeneration(int32_t seedNumber, int32_t level, bool S, bool V, bool H, bool Q, bool P,
                                    bool batch) {
  seed.seed = seedNumber;
  seed.level = level;
  seed.S = S, seed.V = V, seed.H = H, seed.Q = Q, seed.P = P;
  if (!batch) GameLink().ShowBoardDescription(seed);
  // A running generation is left alone; it delivers its own board.
  if (GeneratorRunning() || cancelSignal.load()) return false;
  if (!batch) GameLink().ResetBoardForNewGame();

  CGeneratorJob& job = generator.job;
  job.glMode = g_options.glMode ? 1 : 0;
  job.batch = batch ? 1 : 0;
  job.seed = seedNumber;
  job.level = level;
  job.S = S, job.V = V, job.H = H, job.Q = Q, job.P = P;
  // What the search reads of the options is fixed here: the worker must not
  // read a record that the UI thread may be writing.
  std::memcpy(job.extremeMin, g_options.extremeMin, sizeof job.extremeMin);
  std::memcpy(job.extremeMax, g_options.extremeMax, sizeof job.extremeMax);
  job.cancel = &cancelSignal;

  return generator.Start([this](CGeneratorJob& done) {
    // A seed whose search ran out of attempts gave way to a later one; the
    // seed record names the board the player gets.
    const bool moved = done.seed != done.requestedSeed;
    if (moved) seed.seed = done.seed;
    if (done.batch) {
      GameLink().LoadGeneratedBoard(done);
      return;
    }
    if (moved) GameLink().ShowBoardDescription(seed);
    TakeGeneratedBoard(done);
    g_boardGenerated = 1;
    GameLink().OnGenerationFinished(g_options.showStatsAfterGeneration == 0);
  });
}

void CGameDocument::CancelGeneration() {
  cancelSignal.store(true, std::memory_order_release);
  generator.Join();
  generator.DropPendingHandOver();
}

void CGameDocument::TakeGeneratedBoard(const CGeneratorJob& job) {
  std::memcpy(board.values, job.board.values, sizeof board.values);
  std::memcpy(board.candidates, job.board.candidates, sizeof board.candidates);
  std::memcpy(board.givens, job.givens, sizeof board.givens);
  std::memcpy(board.solution, job.solution, sizeof board.solution);
  std::memcpy(board.glRelation, job.glRelation, sizeof board.glRelation);
  std::memcpy(board.glFlag, job.glFlag, sizeof board.glFlag);
  board.ResetToGivens();
  // The mode the board was made in, whatever the option says by now.
  if (!job.glMode) {
    // The generator found exactly one solution, so this is the same one.
    int16_t found[kCells];
    if (::CountSolutions(board.values, board.glRelation, board.glFlag, false, 2, found) == 1) {
      for (int cell = 0; cell < kCells; ++cell) board.solution[cell] = static_cast<uint16_t>(found[cell]);
    }
  }
  history.Reset();
  GameLink().ClearHintsAndRefresh();
}
