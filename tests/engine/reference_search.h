// A plain transcription of the brute-force search order (no pruning, no
// bit sets), used to check that the fast search finds the same solutions in
// the same order, with and without Greater/Less relations.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/solver/candidate_board.h"
#include "engine/solver/solver_tables.h"

// Set relation and flag together before Solve, or leave both null. The solution field holds the
// last one found and means something only while found is true.
struct ReferenceSearch {
  bool counting = false;
  int32_t count = 0;
  int32_t limit = 0;
  bool found = false;
  CandidateBoard solution{};
  const uint16_t* relation = nullptr;  // relations used when set
  const uint8_t* flag = nullptr;

  // Returns the digits excluded here by placed neighbours in the same box with an equal flag, as
  // bits digit - 1. The relation words decide the direction, not the digits: word 3 beside a word
  // 7 cell holding 5 takes lessThanMask[5]. Callers skip cells whose own word is 0.
  uint16_t RelationMask(const CandidateBoard& board, int column, int row) const {
    const int cell = 9 * column + row;
    uint16_t mask = 0;
    const int dc[4] = {-1, 1, 0, 0}, dr[4] = {0, 0, -1, 1};
    for (int i = 0; i < 4; ++i) {
      int c = column + dc[i], r = row + dr[i];
      if (c < 0 || c > 8 || r < 0 || r > 8 || c / 3 != column / 3 || r / 3 != row / 3) continue;
      int n = 9 * c + r, v = board.values[n];
      if (v == 0 || relation[n] == 0 || flag[n] != flag[cell]) continue;
      mask |= static_cast<uint16_t>(relation[cell] < relation[n] ? g_solverTables.lessThanMask[v]
                                                                 : g_solverTables.greaterThanMask[v]);
    }
    return mask;
  }

  // Only the four neighbours can gain exclusions from the digit just placed.
  void Refresh(CandidateBoard& board, int column, int row) const {
    if (!relation) return;
    const int dc[4] = {-1, 1, 0, 0}, dr[4] = {0, 0, -1, 1};
    for (int i = 0; i < 4; ++i) {
      int c = column + dc[i], r = row + dr[i];
      if (c < 0 || c > 8 || r < 0 || r > 8 || relation[9 * c + r] == 0) continue;
      board.candidates[9 * c + r] |= RelationMask(board, c, r);
    }
  }

  // Returns 1 to stop the whole search, 0 to carry on. The board is passed by value, so a failed
  // digit leaves the caller's copy intact.
  int Level(CandidateBoard board) {
    for (;;) {
      int column = 0, row = 0, n = 10;
      if (!FindFewestCandidatesCell(board, &column, &row, &n)) return 0;
      // n keeps its initial 10 when no open cell is left.
      if (n == 10) {
        solution = board;
        found = true;
        if (!counting) return 1;
        // With limit 2 the first solution returns 0 and the search goes on; the second returns 1.
        return ++count == limit ? 1 : 0;
      }
      uint16_t mask = board.candidates[9 * column + row];
      if (n == 1) {
        PlaceDigit(board, column, row, g_solverTables.singleFree[mask] + 1);
        Refresh(board, column, row);
        continue;
      }
      for (int digit = 1; digit <= 9; ++digit) {
        // A set bit means the digit is excluded.
        if (mask & (1u << (digit - 1))) continue;
        CandidateBoard next = board;
        PlaceDigit(next, column, row, digit);
        Refresh(next, column, row);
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
    // Runs after all givens are placed, because RelationMask reads neighbour values and would miss
    // later ones.
    if (relation)
      for (int cell = 0; cell < kCells; ++cell)
        if (relation[cell]) board.candidates[cell] |= RelationMask(board, cell / 9, cell % 9);
    return Level(board);
  }
};
