// A stored game state built field by field, the way the registry value
// "V108_State" lays it out, so that a test can plant one for the program to
// find and compare what the program stored with what it should have.
//
//   0 version   2 options (85)   88 score   92 last change   96 timing, scoring,
//   Scramble    99 stopwatch (version, elapsed at 100, running at 104)
//   106 mode    108 statistics (140)   248 document: seed, level, S V H Q P,
//   the board from 264 (12 bytes a cell, 16 in Greater/Less mode), the history
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/document/board_seed.h"
#include "engine/document/move_history.h"
#include "engine/solver/board_geometry.h"
#include "engine/solver/candidate_board.h"
#include "model/level_stats.h"
#include "model/options.h"
#include "tessel/base/archive.h"

namespace e2e {

struct StoredCell {
  int16_t value = 0;
  uint16_t candidates = 0;
  uint8_t given = 0;
  uint16_t pencil = 511;  // a set bit: that digit is not pencilled
  uint16_t solution = 0;
  uint16_t relation = 0;
  uint8_t flag = 0;
};

struct StoredRecord {
  int16_t version = 11;
  GameOptions options;
  int32_t score = 0;
  int32_t lastScoreChange = 0;
  uint8_t timingOn = 0, scoringOn = 0, scrambleOn = 0;
  uint32_t elapsed = 0;
  uint8_t running = 0;
  int16_t mode = 2;
  CLevelStatsTable stats;
  uint32_t seed = 0;
  int16_t level = BoardSeed::kCustom;
  uint8_t S = 1, V = 1, H = 1, Q = 1, P = 1;
  StoredCell cells[kCells];
  int32_t end = 0, position = 0;
  MoveRecord moves[CMoveHistory::kMaxMoves];

  // Rows of 81 characters, '1' to '9' or '.'; cell index 9 x column + row.
  void PutGivens(std::string_view puzzle, std::string_view solution) {
    for (int column = 0; column < 9; ++column) {
      for (int row = 0; row < 9; ++row) {
        StoredCell& cell = cells[CellIndex(column, row)];
        const char given = puzzle[size_t(9 * row + column)];
        cell.value = static_cast<int16_t>(given >= '1' && given <= '9' ? given - '0' : 0);
        cell.given = cell.value != 0 ? 1 : 0;
        cell.solution = static_cast<uint16_t>(solution[size_t(9 * row + column)] - '0');
      }
    }
    UpdateCandidates();
  }
  // The player's digit, with its move at the end of the history.
  void Enter(int column, int row, int digit) {
    StoredCell& cell = cells[CellIndex(column, row)];
    MoveRecord& move = moves[end++];
    move.column = static_cast<int16_t>(column);
    move.row = static_cast<int16_t>(row);
    move.oldValue = cell.value;
    move.newValue = static_cast<int16_t>(digit);
    position = end;
    cell.value = static_cast<int16_t>(digit);
    UpdateCandidates();
  }
  void Pencil(int column, int row, int digit) {
    cells[CellIndex(column, row)].pencil &= static_cast<uint16_t>(~(1u << (digit - 1)));
  }
  // The candidate masks the game keeps: what the values rule out.
  void UpdateCandidates() {
    int16_t values[kCells];
    uint16_t candidates[kCells];
    for (int i = 0; i < kCells; ++i) values[i] = cells[i].value;
    RecomputeCandidates(values, candidates);
    for (int i = 0; i < kCells; ++i) cells[i].candidates = candidates[i];
  }

  std::vector<uint8_t> Bytes() {
    std::vector<uint8_t> bytes(8192);
    CTsArchive a;
    a.BeginWrite(bytes.data(), bytes.size());
    a.WriteInt16(&version);
    options.Serialize(a);
    a.WriteDword(&score);
    a.WriteDword(&lastScoreChange);
    if (version >= 11) a.WriteByte(&timingOn);
    if (version >= 10) {
      a.WriteByte(&scoringOn);
      a.WriteByte(&scrambleOn);
    }
    const uint8_t clockVersion = 3;
    a.WriteByte(&clockVersion);
    a.WriteDword(&elapsed);
    a.WriteByte(&running);
    a.WriteInt16(&mode);
    stats.Serialize(a);
    const int16_t documentVersion = 2, boardVersion = 3, filler = 3;
    a.WriteInt16(&documentVersion);
    a.WriteDword(&seed);
    a.WriteInt16(&level);
    for (const uint8_t* flag : {&S, &V, &H, &Q, &P}) a.WriteByte(flag);
    a.WriteInt16(&boardVersion);
    for (const StoredCell& cell : cells) {
      a.WriteInt16(&filler);
      a.WriteInt16(&cell.value);
      a.WriteInt16(&cell.candidates);
      a.WriteByte(&cell.given);
      a.WriteInt16(&cell.pencil);
      a.WriteInt16(&cell.solution);
      if (options.glMode) {
        a.WriteInt16(&cell.relation);
        a.WriteByte(&cell.flag);
      }
    }
    const uint8_t historyMarker = 1;
    a.WriteByte(&historyMarker);
    a.WriteDword(&end);
    a.WriteDword(&position);
    for (const MoveRecord& m : moves)
      for (const int16_t* v : {&m.column, &m.row, &m.reserved, &m.oldValue, &m.newValue}) a.WriteInt16(v);
    bytes.resize(a.HasOverrun() ? 0 : a.GetSize());
    return bytes;
  }
};

inline int Read16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(b.at(at) | b.at(at + 1) << 8);
}
inline uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b.at(at)} | uint32_t{b.at(at + 1)} << 8 | uint32_t{b.at(at + 2)} << 16 |
         uint32_t{b.at(at + 3)} << 24;
}

// Offsets the program may change between runs without changing the game:
// the stopwatch's elapsed time counts on once the splash screen has gone.
inline constexpr size_t kElapsedAt = 100;

}  // namespace e2e
