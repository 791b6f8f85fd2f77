// Feeds bytes to the saved game state's reader as one whole stored value. A
// refused value must leave the game exactly as it was (the writer, which
// changes nothing, stores the same record before and after); a taken one
// must hold only values in range and read back the same from what it
// writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "game/controller/mode_entry.h"
#include "game/controller/saved_state.h"
#include "model/cell_display.h"
#include "model/game_flags.h"
#include "model/level_stats.h"
#include "model/options.h"
#include "tessel/base/archive.h"
#include "tessel/base/stopwatch.h"

namespace {

// A game in progress, the same before every input.
void StartingState() {
  g_options = GameOptions();
  g_options.digitColour = 0x224466;
  g_skipSplash = 0;
  g_gameMode = 3;
  g_previousGameMode = 2;
  g_editMode = 0;
  g_timingOn = 1;
  g_scoringOn = g_scrambleOn = g_blackoutOn = g_timerPaused = g_showMoveTrail = g_boardGenerated = 0;
  g_score = 12;
  g_lastScoreChange = -3;
  CGameDocument& document = g_gameDocument;
  document.board.Clear();
  document.board.values[10] = 3;
  document.board.givens[10] = 1;
  document.board.pencil[20] = 0x0F0;
  document.history.Reset();
  for (MoveRecord& move : document.history.entries) move = MoveRecord();
  document.history.Push(1, 1, 0, 3);
  document.seed = BoardSeed();
  document.seed.seed = 4711;
  document.snapshot.CopyFrom(document.board);
  for (int level = 1; level <= CLevelStatsTable::kLevels; ++level) g_levelStats.ForLevel(level).Reset();
  g_levelStats.ForLevel(3).AddTime(1000);
  g_stopwatch.m_elapsed = 500;
  g_stopwatch.m_running = true;
  g_stopwatch.m_resume = false;
  g_hintList.DeleteAll();
  for (CCellDisplayState& cell : g_cellDisplay) cell.Reset();
}

std::vector<uint8_t> Written() {
  std::vector<uint8_t> bytes(kGameStateWriteLimit);
  CTsArchive out;
  out.BeginWrite(bytes.data(), bytes.size());
  if (!SerializeGameState(out)) std::abort();
  bytes.resize(out.GetSize());
  return bytes;
}

void CheckInRange() {
  if (g_gameMode != 2 && g_gameMode != 3) std::abort();
  const uint8_t flags[] = {g_timingOn, g_scoringOn, g_scrambleOn, g_editMode};
  for (uint8_t flag : flags) {
    if (flag > 1) std::abort();
  }
  const CPlayBoard& b = g_gameDocument.board;
  for (int cell = 0; cell < kCells; ++cell) {
    if (b.values[cell] < 0 || b.values[cell] > 9 || b.candidates[cell] > 511 || b.pencil[cell] > 511 ||
        b.solution[cell] > 9 || b.glRelation[cell] > 9 || b.givens[cell] > 1 || b.glFlag[cell] > 1)
      std::abort();
  }
  const CMoveHistory& h = g_gameDocument.history;
  if (h.position < 0 || h.position > h.end || h.end > CMoveHistory::kMaxMoves) std::abort();
  if (g_gameDocument.seed.level < BoardSeed::kEasy || g_gameDocument.seed.level > BoardSeed::kCustom)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kGameStateReadLimit) return 0;
  StartingState();
  const std::vector<uint8_t> before = Written();

  CTsArchive in;
  in.BeginRead(data, size);
  if (!SerializeGameState(in)) {
    if (Written() != before || g_gameMode != 3 || g_skipSplash != 0) std::abort();
    return 0;
  }
  CheckInRange();

  const std::vector<uint8_t> written = Written();
  StartingState();
  CTsArchive again;
  again.BeginRead(written.data(), written.size());
  if (!SerializeGameState(again) || Written() != written) std::abort();
  return 0;
}
