/*
 * Resets, solves and stores a play board, held as parallel arrays with one entry per cell. Pencil
 * masks mark the digits that are not pencilled, so a full mask means no marks. The Greater/Less
 * mode, read through GlModeOption, affects both the search for the solution and the fields of a
 * stored record.
 */
#include "engine/solver/play_board.h"

#include <cstring>

#include "engine/solver/brute_force.h"
#include "engine/solver/game_records.h"
#include "tessel/base/archive.h"

void CPlayBoard::Clear() {
  std::memset(values, 0, sizeof values);
  std::memset(candidates, 0, sizeof candidates);
  std::memset(givens, 0, sizeof givens);
  for (uint16_t& p : pencil) p = kAllDigits;
  std::memset(solution, 0, sizeof solution);
  std::memset(glRelation, 0, sizeof glRelation);
  std::memset(glFlag, 0, sizeof glFlag);
}

// Keeps the solution and the Greater/Less layers. The candidates are recomputed only after the
// player's digits are gone, since they follow from the values.
void CPlayBoard::ResetToGivens() {
  for (int cell = 0; cell < kCells; ++cell)
    if (!givens[cell]) values[cell] = 0;
  RecomputeCandidates(values, candidates);
  for (uint16_t& p : pencil) p = kAllDigits;
}

bool CPlayBoard::SolveFromGivens() {
  int16_t start[kCells];
  // Only givens enter the search, so a wrong digit of the player cannot make the board unsolvable
  // or change the solution.
  for (int cell = 0; cell < kCells; ++cell) start[cell] = givens[cell] ? values[cell] : 0;
  int16_t found[kCells];
  int32_t count = 0;
  if (!BruteForceSolve(found, start, glRelation, glFlag, GlModeOption(), false, &count, 2)) {
    std::memset(solution, 0, sizeof solution);
    return false;
  }
  for (int cell = 0; cell < kCells; ++cell) solution[cell] = static_cast<uint16_t>(found[cell]);
  return true;
}

namespace {

bool IsDigitOrEmpty(int v) {
  return v >= 0 && v <= 9;
}
bool IsMask(unsigned m) {
  return m <= kAllDigits;
}

}  // namespace

bool CPlayBoard::Serialize(CTsArchive& archive) {
  // The mode is not stored in the record, yet it decides whether each cell carries a relation and
  // a flag. A record must be read in the mode it was written in, or every later field shifts.
  const bool greaterLess = GlModeOption();
  if (!archive.IsLoading()) {
    int16_t version = kVersion;
    archive.WriteInt16(&version);
    for (int cell = 0; cell < kCells; ++cell) {
      int16_t filler = 3;
      bool given = givens[cell] != 0;
      archive.WriteInt16(&filler);
      archive.WriteInt16(&values[cell]);
      archive.WriteInt16(&candidates[cell]);
      archive.WriteByte(&given);
      archive.WriteInt16(&pencil[cell]);
      archive.WriteInt16(&solution[cell]);
      if (greaterLess) {
        bool flag = glFlag[cell] != 0;
        archive.WriteInt16(&glRelation[cell]);
        archive.WriteByte(&flag);
      }
    }
    return !archive.HasOverrun();
  }

  int16_t version = 0;
  archive.ReadInt16(&version);
  if (archive.HasOverrun() || version < 1 || version > 3) return false;
  // Read into a copy, so that a bad record changes nothing. Layers that an
  // older version does not hold keep their current contents.
  CPlayBoard read(*this);
  bool ok = true;
  for (int cell = 0; cell < kCells; ++cell) {
    int16_t filler = 0;
    bool given = false;
    archive.ReadInt16(&filler);
    archive.ReadInt16(&read.values[cell]);
    ok = ok && IsDigitOrEmpty(read.values[cell]);
    if (version == 3) {
      archive.ReadInt16(&read.candidates[cell]);
      ok = ok && IsMask(read.candidates[cell]);
    }
    archive.ReadByte(&given);
    read.givens[cell] = given ? 1 : 0;
    // Digits 1 and 3 pencilled are bits 0 and 2, so version 1 holds 5, which becomes 511 - 5 =
    // 506: every digit but those two excluded.
    uint16_t pencilWord = 0;
    archive.ReadInt16(&pencilWord);
    ok = ok && IsMask(pencilWord);
    // Version 1 stored the pencilled digits themselves.
    read.pencil[cell] = version == 1 && ok ? static_cast<uint16_t>(kAllDigits - pencilWord) : pencilWord;
    if (version == 3) {
      archive.ReadInt16(&read.solution[cell]);
      ok = ok && IsDigitOrEmpty(read.solution[cell]);
    }
    if (version >= 2 && greaterLess) {
      bool flag = false;
      archive.ReadInt16(&read.glRelation[cell]);
      archive.ReadByte(&flag);
      read.glFlag[cell] = flag ? 1 : 0;
      ok = ok && IsDigitOrEmpty(read.glRelation[cell]);
    }
  }
  // Before version 3 the candidates follow in a block of their own after all the cells, each with
  // a second word that is read only to get past it.
  if (version < 3) {
    for (int cell = 0; cell < kCells; ++cell) {
      uint16_t ignored = 0;
      archive.ReadInt16(&read.candidates[cell]);
      archive.ReadInt16(&ignored);
      ok = ok && IsMask(read.candidates[cell]);
    }
  }
  if (!ok || archive.HasOverrun()) return false;
  *this = read;
  return true;
}
