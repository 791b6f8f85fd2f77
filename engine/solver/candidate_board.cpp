/*
 * Keeps values and exclusion masks in step by ORing a placed digit's bit into the masks of the
 * cell's peers, which come from a table built at compile time. Placement only adds bits, so once a
 * value is erased the masks must be recomputed from all values.
 */
#include "engine/solver/candidate_board.h"

#include <cstring>

namespace {

constexpr PeerTable BuildPeerTable() {
  PeerTable t{};
  for (int column = 0; column < 9; ++column) {
    for (int row = 0; row < 9; ++row) {
      int cell = CellIndex(column, row);
      int n = 0;
      for (int c = 0; c < 9; ++c)
        if (c != column) t.peers[cell][n++] = static_cast<uint8_t>(CellIndex(c, row));
      for (int r = 0; r < 9; ++r)
        if (r != row) t.peers[cell][n++] = static_cast<uint8_t>(CellIndex(column, r));
      // Skipping the cell's own row and column leaves four box cells, so n ends at 8 + 8 + 4 = 20.
      int c0 = 3 * (column / 3), r0 = 3 * (row / 3);
      for (int c = c0; c < c0 + 3; ++c)
        for (int r = r0; r < r0 + 3; ++r)
          if (c != column && r != row) t.peers[cell][n++] = static_cast<uint8_t>(CellIndex(c, r));
    }
  }
  return t;
}

}  // namespace

constinit const PeerTable g_peerTable = BuildPeerTable();

void PlaceDigit(int16_t* values, uint16_t* candidates, int column, int row, int digit) {
  int cell = CellIndex(column, row);
  values[cell] = static_cast<int16_t>(digit);
  candidates[cell] = kAllDigits;
  // Digit 5 gives 1 << 4 = 16; digit 0 would shift by -1.
  uint16_t bit = static_cast<uint16_t>(1u << (digit - 1));
  const uint8_t* peers = g_peerTable.peers[cell];
  for (int i = 0; i < 20; ++i) candidates[peers[i]] |= bit;
}

void RecomputeCandidates(int16_t* values, uint16_t* candidates) {
  std::memset(candidates, 0, kCells * sizeof(uint16_t));
  for (int cell = 0; cell < kCells; ++cell)
    if (values[cell]) PlaceDigit(values, candidates, cell / 9, cell % 9, values[cell]);
}

int FindFewestCandidatesCell(const int16_t* values, const uint16_t* candidates, int* column, int* row,
                             int* count) {
  *count = 10;
  int best = 10;
  for (int cell = 0; cell < kCells; ++cell) {
    int n = g_solverTables.freeCount[candidates[cell] & kAllDigits];
    // Only the value tells a filled cell from a dead one; on the 0 return the outputs may already
    // hold an earlier cell.
    if (n == 0) {
      if (values[cell] == 0) return 0;
      continue;
    }
    // The strict test keeps the earliest cell on a tie.
    if (n < best) {
      best = n;
      *column = cell / 9;
      *row = cell % 9;
      *count = n;
      if (n == 1) break;
    }
  }
  return 1;
}

void GivensFromValues(uint8_t* flags, const int16_t* values) {
  for (int cell = 0; cell < kCells; ++cell) flags[cell] = values[cell] ? 1 : 0;
}
