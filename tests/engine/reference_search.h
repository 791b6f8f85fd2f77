// A plain transcription of the brute-force search order (no pruning, no
// bit sets), used to check that the fast search finds the same solutions in
// the same order.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/candidate_board.h"
#include "engine/solver_tables.h"

struct ReferenceSearch {
  bool counting = false;
  int32_t count = 0;
  int32_t limit = 0;
  bool found = false;
  CandidateBoard solution{};

  int Level(CandidateBoard board) {
    for (;;) {
      int column = 0, row = 0, n = 10;
      if (!FindFewestCandidatesCell(board, &column, &row, &n)) return 0;
      if (n == 10) {
        solution = board;
        found = true;
        if (!counting) return 1;
        return ++count == limit ? 1 : 0;
      }
      uint16_t mask = board.candidates[CellIndex(column, row)];
      if (n == 1) {
        PlaceDigit(board, column, row, g_solverTables.singleFree[mask] + 1);
        continue;
      }
      for (int digit = 1; digit <= 9; ++digit) {
        if (mask & (1u << (digit - 1))) continue;
        CandidateBoard next = board;
        PlaceDigit(next, column, row, digit);
        if (Level(next)) return 1;
      }
      return 0;
    }
  }

  // Returns the search result; values with a repeat are not searched.
  int Solve(const int16_t* values, bool countingMode, int32_t countLimit) {
    counting = countingMode;
    limit = countLimit;
    count = 0;
    found = false;
    CandidateBoard board{};
    for (int cell = 0; cell < kCells; ++cell) {
      int v = values[cell];
      if (!v) continue;
      if (board.candidates[cell] & (1u << (v - 1))) return 0;
      PlaceDigit(board, cell / 9, cell % 9, v);
    }
    return Level(board);
  }
};
