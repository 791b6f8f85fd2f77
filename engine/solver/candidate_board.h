// The candidate board: 81 values followed directly by 81 candidate masks
// (bit d-1 set = digit d excluded; 511 for a filled cell), and the few
// operations every solver and the generator share on it.
#pragma once

#include <cstdint>

#include "engine/solver/solver_tables.h"

struct CandidateBoard {
  int16_t values[kCells];
  uint16_t candidates[kCells];
};

// Writes the digit (1-9), sets the cell's mask to 511 and excludes the digit
// from the cell's row, column and box. No test: a filled cell is overwritten
// and repeated digits simply accumulate in the masks.
void PlaceDigit(int16_t* values, uint16_t* candidates, int column, int row, int digit);
inline void PlaceDigit(CandidateBoard& board, int column, int row, int digit) {
  PlaceDigit(board.values, board.candidates, column, row, digit);
}

// All masks 0, then PlaceDigit for every non-empty cell in cell order.
void RecomputeCandidates(int16_t* values, uint16_t* candidates);
inline void RecomputeCandidates(CandidateBoard& board) {
  RecomputeCandidates(board.values, board.candidates);
}

// The first cell in cell order with the fewest candidates. Returns 0 when an
// empty cell has no candidate left (seen before the first one-candidate
// cell), else 1. The count is 10 on entry, and stays 10 (column and row not
// written) on a board without empty cells.
int FindFewestCandidatesCell(const int16_t* values, const uint16_t* candidates, int* column, int* row,
                             int* count);
inline int FindFewestCandidatesCell(const CandidateBoard& board, int* column, int* row, int* count) {
  return FindFewestCandidatesCell(board.values, board.candidates, column, row, count);
}

// flags[i] = 1 when values[i] is non-zero.
void GivensFromValues(uint8_t* flags, const int16_t* values);

// The 20 cells that share a row, column or box with each cell (the row's
// eight, the column's eight, then the box's four not yet listed).
struct PeerTable {
  uint8_t peers[kCells][20];
};
extern const PeerTable g_peerTable;
