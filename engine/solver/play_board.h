// The board layers of a game, 81 cells each in cell order (9 x column + row).
#pragma once

#include <cstdint>

#include "engine/solver/candidate_board.h"
#include "tessel/base/object.h"

class CTsArchive;

class CPlayBoard : public CTsObject {
 public:
  CPlayBoard() { Clear(); }

  // The first two layers together are a candidate board.
  int16_t values[kCells];       // 0 empty, 1-9
  uint16_t candidates[kCells];  // bit set = digit excluded; 511 when filled
  uint8_t givens[kCells];       // 1 = a clue of the puzzle
  uint16_t pencil[kCells];      // bit set = digit NOT pencilled; 511 = no marks
  uint16_t solution[kCells];
  // Greater/Less: the cell's solution digit where it takes part in
  // relations (else 0), and its group flag (0 or 1). Two orthogonal
  // neighbours within one box are related when both words are non-zero and
  // both flags are equal; the smaller word holds the smaller digit.
  uint16_t glRelation[kCells];
  uint8_t glFlag[kCells];

  // Values, candidates, givens, solution and Greater/Less layers 0; no pencil marks.
  void Clear();
  // Every cell that is not a given is emptied; candidates rebuilt; pencil
  // marks cleared. Givens, solution and Greater/Less layers stay.
  void ResetToGivens();
  // Solves the givens alone by brute force into the solution layer (with the
  // relations when the Greater/Less mode option is on). Returns true when a
  // solution was found; otherwise the solution layer is cleared to 0.
  bool SolveFromGivens();
  // Writes version 3, or reads versions 1 to 3. The Greater/Less layers are
  // in the record exactly while the Greater/Less mode option is on, so the
  // options must be restored first. Reading checks every value and leaves
  // the board unchanged (returning false) on an unknown version, an archive
  // overrun or a value out of range.
  bool Serialize(CTsArchive& archive);

  static constexpr int16_t kVersion = 3;
};
