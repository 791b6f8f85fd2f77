// The game's state as a fresh process has it (options, flags, document,
// statistics, stopwatch, hints, cell records), put back before and after
// each controller test, and a classic board with its one solution.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "engine/solver/board_geometry.h"
#include "engine/solver/candidate_board.h"
#include "model/cell_display.h"
#include "model/game_flags.h"
#include "model/level_stats.h"
#include "model/options.h"
#include "tessel/base/stopwatch.h"
#include "tessel/ui/res/audio.h"

namespace controllertest {

// A classic puzzle and its solution, row by row (a text line is a screen
// row); cell index 9 x column + row.
inline constexpr std::string_view kPuzzle =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
inline constexpr std::string_view kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

inline int Digit(std::string_view text, int column, int row) {
  const char c = text[9 * row + column];
  return c >= '1' && c <= '9' ? c - '0' : 0;
}

inline void ResetGameGlobals() {
  g_options = GameOptions();
  g_skipSplash = 0;
  g_soundMuted = 0;
  g_gameMode = 2;
  g_previousGameMode = 2;
  g_editMode = g_timingOn = g_scoringOn = g_scrambleOn = g_blackoutOn = g_timerPaused = 0;
  g_showMoveTrail = g_boardGenerated = 0;
  g_score = g_lastScoreChange = 0;
  g_gameDocument.board.Clear();
  g_gameDocument.history.Reset();
  for (MoveRecord& move : g_gameDocument.history.entries) move = MoveRecord();
  g_gameDocument.seed = BoardSeed();
  g_gameDocument.snapshot.CopyFrom(g_gameDocument.board);
  for (int level = 1; level <= CLevelStatsTable::kLevels; ++level) g_levelStats.ForLevel(level).Reset();
  g_stopwatch.m_elapsed = 0;
  g_stopwatch.m_running = false;
  g_stopwatch.m_resume = false;
  g_hintList.DeleteAll();
  for (CCellDisplayState& cell : g_cellDisplay) cell.Reset();
}

// The puzzle's givens in the document, with its solution; the rest empty.
inline void LoadPuzzle() {
  CPlayBoard& board = g_gameDocument.board;
  board.Clear();
  for (int column = 0; column < 9; ++column) {
    for (int row = 0; row < 9; ++row) {
      const int cell = CellIndex(column, row);
      board.values[cell] = static_cast<int16_t>(Digit(kPuzzle, column, row));
      board.givens[cell] = board.values[cell] != 0 ? 1 : 0;
      board.solution[cell] = static_cast<uint16_t>(Digit(kSolution, column, row));
    }
  }
  RecomputeCandidates(board.values, board.candidates);
  g_gameDocument.snapshot.CopyFrom(board);
}

// The solved grid as givens with one rectangle of four cells emptied whose
// digits read a b / b a within two boxes: both ways round are solutions.
inline bool LoadTwoSolutionBoard() {
  LoadPuzzle();
  CPlayBoard& board = g_gameDocument.board;
  for (int cell = 0; cell < kCells; ++cell) {
    board.values[cell] = static_cast<int16_t>(board.solution[cell]);
    board.givens[cell] = 1;
  }
  for (int c1 = 0; c1 < 9; ++c1) {
    for (int c2 = c1 + 1; c2 < 9; ++c2) {
      for (int r1 = 0; r1 < 9; ++r1) {
        for (int r2 = r1 + 1; r2 < 9; ++r2) {
          const int corners[] = {CellIndex(c1, r1), CellIndex(c2, r1), CellIndex(c1, r2), CellIndex(c2, r2)};
          const uint16_t* s = board.solution;
          if (s[corners[0]] != s[corners[3]] || s[corners[1]] != s[corners[2]]) continue;
          if (c1 / 3 != c2 / 3 && r1 / 3 != r2 / 3) continue;
          for (int cell : corners) {
            board.values[cell] = 0;
            board.givens[cell] = 0;
          }
          RecomputeCandidates(board.values, board.candidates);
          return true;
        }
      }
    }
  }
  return false;
}

class ControllerTest : public testing::Test {
 protected:
  void SetUp() override { ResetGameGlobals(); }
  void TearDown() override { ResetGameGlobals(); }
};

}  // namespace controllertest
