/*
 * Keeps the game in play: it applies entered digits, solves or counts the board, and loads and
 * saves it. These steps share the board's layers, so EnterDigit follows each change of values with
 * RecomputeCandidates and may compare a digit with the stored solution. Counting and loading from
 * a file first take a SolveGuard and give up when it is not held. A load also resets or replaces
 * the move history, while the snapshot lets the solution be shown and the player's board be put
 * back.
 */
#include "engine/document/game_document.h"

#include <cstring>

#include "engine/document/board_file.h"
#include "engine/document/game_link.h"
#include "engine/solver/board_geometry.h"
#include "engine/solver/brute_force.h"
#include "engine/solver/candidate_board.h"
#include "engine/solver/solution_counter.h"
#include "engine/solver/solve_guard.h"
#include "model/cell_display.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/base/archive.h"
#include "tessel/base/file.h"

CGameDocument g_gameDocument;

void CBoardSnapshot::CopyFrom(const CPlayBoard& board) {
  // The sizes are those of the snapshot's arrays, so each layer needs the same type and length in
  // both classes.
  std::memcpy(values, board.values, sizeof values);
  std::memcpy(candidates, board.candidates, sizeof candidates);
  std::memcpy(givens, board.givens, sizeof givens);
  std::memcpy(pencil, board.pencil, sizeof pencil);
  std::memcpy(solution, board.solution, sizeof solution);
  std::memcpy(glRelation, board.glRelation, sizeof glRelation);
  std::memcpy(glFlag, board.glFlag, sizeof glFlag);
}

void CBoardSnapshot::CopyTo(CPlayBoard& board) const {
  std::memcpy(board.values, values, sizeof values);
  std::memcpy(board.candidates, candidates, sizeof candidates);
  std::memcpy(board.givens, givens, sizeof givens);
  std::memcpy(board.pencil, pencil, sizeof pencil);
  std::memcpy(board.solution, solution, sizeof solution);
  std::memcpy(board.glRelation, glRelation, sizeof glRelation);
  std::memcpy(board.glFlag, glFlag, sizeof glFlag);
}

CGameDocument::CGameDocument() {
  board.Clear();
}

CGameDocument::~CGameDocument() {
  CancelGeneration();
}

void CGameDocument::MergePencilWithCandidates(uint16_t out[kCells]) const {
  for (int cell = 0; cell < kCells; ++cell) {
    const unsigned shown = static_cast<uint16_t>(g_cellDisplay[cell].candidates) & kAllDigits;
    // Pencil bits are set for unpencilled digits but shown bits for visible ones, so the pencil is
    // inverted first. Pencil 510 gives pencilled 1; with shown 4 the result is 511 - 5 = 506, a
    // clear bit for each digit pencilled or shown.
    const unsigned pencilled = kAllDigits - (board.pencil[cell] & kAllDigits);
    out[cell] = static_cast<uint16_t>(kAllDigits - (pencilled | shown));
  }
}

uint16_t CGameDocument::MaskIfEmpty(int column, int row) const {
  // Must number the boxes as BoxOf does: column 7, row 4 gives 5.
  const int box = 3 * (row / 3) + column / 3;
  unsigned mask = 0;
  for (int c = 0; c < 9; ++c) {
    for (int r = 0; r < 9; ++r) {
      if (c == column && r == row) continue;
      const int v = board.values[CellIndex(c, r)];
      if (v < 1 || v > 9) continue;
      if (c == column || r == row || BoxOf(c, r) == box) mask |= DigitBit(v);
    }
  }
  return static_cast<uint16_t>(mask);
}

bool CGameDocument::HasWrongDigits() const {
  for (int cell = 0; cell < kCells; ++cell) {
    // An empty cell does not count as wrong.
    if (board.values[cell] != 0 && board.values[cell] != static_cast<int16_t>(board.solution[cell]))
      return true;
  }
  return false;
}

int CGameDocument::EnterDigit(int column, int row, int digit) {
  if (column < 0 || column > 8 || row < 0 || row > 8 || digit < 0 || digit > 9) return 0;
  const int cell = CellIndex(column, row);
  const int old = board.values[cell];
  if (digit == old) return 0;

  // In edit mode the digit becomes a given, unchecked and without a move in the history. The board
  // no longer follows from its seed, hence the custom record.
  if (g_editMode) {
    board.givens[cell] = digit != 0 ? 1 : 0;
    board.values[cell] = static_cast<int16_t>(digit);
    RecomputeCandidates(board.values, board.candidates);
    seed.seed = 0;
    seed.level = BoardSeed::kCustom;
    GameLink().ShowBoardDescription(seed);
    return 1;
  }

  if (board.givens[cell]) return 0;

  if (digit == 0) {
    // Erasing a cell must not dodge the points a Scramble game takes back.
    if (g_scrambleOn && g_scoringOn) return 1;
    board.values[cell] = 0;
    RecomputeCandidates(board.values, board.candidates);
    history.Push(column, row, old, 0);
    return 1;
  }

  // A filled cell's own mask is 511 and would refuse every digit, the right
  // one too: judge a replacement by the cell's row, column and box.
  const uint16_t mask = old == 0 ? board.candidates[cell] : MaskIfEmpty(column, row);
  const bool obviousMistake = g_options.highlightMistakes && (mask & DigitBit(digit)) != 0;
  // With highlightIncorrect and Scramble both off, a digit that differs from the solution is
  // accepted unless the first test refuses it.
  const bool wrong = digit != board.solution[cell] && (g_options.highlightIncorrect || g_scrambleOn);
  if (obviousMistake || wrong) {
    if (g_scrambleOn) GameLink().ScoreCellEntry(column, row, false);
    AddIncorrectStep(column, row);
    return 0;
  }

  GameLink().ScoreCellEntry(column, row, true);
  board.values[cell] = static_cast<int16_t>(digit);
  RecomputeCandidates(board.values, board.candidates);
  history.Push(column, row, old, digit);
  return 1;
}

// Saving also puts the solution into the board's values; a call with false brings the player's
// board back. Two saves in a row would keep the solved values as the snapshot and lose the
// player's.
void CGameDocument::Snapshot(bool save) {
  if (!save) {
    snapshot.CopyTo(board);
    return;
  }
  snapshot.CopyFrom(board);
  for (int cell = 0; cell < kCells; ++cell) board.values[cell] = static_cast<int16_t>(board.solution[cell]);
}

int CGameDocument::CountSolutions() {
  SolveGuard guard;
  if (!guard.Held()) return kSolverBusy;
  // Counting on copies: in play mode the player's partial board must not
  // become the solution that later checks compare with. Neither the count
  // nor a unique solution depends on the search order, so the exact counter
  // gives both.
  int16_t found[kCells];
  const bool greaterLess = g_options.glMode != 0;
  // The leading :: selects the free function; the bare name would find this method.
  const int32_t count =
      ::CountSolutions(board.values, board.glRelation, board.glFlag, greaterLess, kMaxSolutionCount, found);
  if (g_editMode && count == 1) {
    for (int cell = 0; cell < kCells; ++cell) board.solution[cell] = static_cast<uint16_t>(found[cell]);
  }
  return count;
}

// The caller must hold the SolveGuard, since none is taken here. If both attempts find nothing,
// the stored solution stays as it was.
void CGameDocument::SolveLoadedBoard() {
  const bool greaterLess = g_options.glMode != 0;
  int16_t found[kCells];
  int32_t count = 0;
  BruteForceSolve(found, board.values, board.glRelation, board.glFlag, greaterLess, true, &count, 2);
  if (count == 0) {
    // A saved wrong digit of the player's leaves the values without any
    // solution; the puzzle's own solution still follows from its givens.
    int16_t givens[kCells];
    for (int cell = 0; cell < kCells; ++cell) givens[cell] = board.givens[cell] ? board.values[cell] : 0;
    BruteForceSolve(found, givens, board.glRelation, board.glFlag, greaterLess, true, &count, 2);
  }
  if (count == 0) return;
  for (int cell = 0; cell < kCells; ++cell) board.solution[cell] = static_cast<uint16_t>(found[cell]);
}

bool CGameDocument::ParseBoardText(CTsFile& file) {
  return ParseSavedBoard(file.Stream(), board, seed);
}

bool CGameDocument::WriteBoardText(CTsFile& file) {
  return WriteSavedBoard(file.Stream(), board, seed, g_options.glMode != 0);
}

bool CGameDocument::LoadBoardFile(CTsFile& file) {
  // Taken before the file is read, because a successful parse already overwrites the board, ahead
  // of the solving below.
  SolveGuard guard;
  if (!guard.Held()) return false;
  // The reader changes nothing when it fails, so no copy of the layers is
  // needed to restore them.
  if (!file.OpenRead()) return false;
  const bool parsed = ParseBoardText(file);
  file.Close();
  if (!parsed) return false;

  // The moves of the board before must not be undone on this one.
  history.Reset();
  GameLink().ClearHintsAndRefresh();
  SolveLoadedBoard();
  RecomputeCandidates(board.values, board.candidates);
  return true;
}

namespace {

// SetLevel ignores a bad level silently, so Serialize asks here first and refuses the record.
bool ValidLevel(int32_t level) {
  return level >= BoardSeed::kEasy && level <= BoardSeed::kCustom;
}

}  // namespace

// The order of the writes is the format: version, seed, level, symmetry and purity flags, board,
// history. The reading half must follow it step by step.
bool CGameDocument::Serialize(CTsArchive& archive) {
  if (!archive.IsLoading()) {
    int16_t version = kVersion;
    uint32_t storedSeed = static_cast<uint32_t>(seed.seed);
    // A level outside the range is stored as Custom, which the loader accepts.
    int16_t level = seed.level >= BoardSeed::kEasy && seed.level <= BoardSeed::kExtreme
                        ? static_cast<int16_t>(seed.level)
                        : static_cast<int16_t>(BoardSeed::kCustom);
    archive.WriteInt16(&version);
    archive.WriteDword(&storedSeed);
    archive.WriteInt16(&level);
    archive.WriteByte(&seed.S);
    archive.WriteByte(&seed.V);
    archive.WriteByte(&seed.H);
    archive.WriteByte(&seed.Q);
    archive.WriteByte(&seed.P);
    const bool ok = board.Serialize(archive) && history.Serialize(archive);
    snapshot.CopyFrom(board);
    return ok && !archive.HasOverrun();
  }

  int16_t version = 0;
  archive.ReadInt16(&version);
  if (archive.HasOverrun() || (version != 1 && version != 2)) return false;

  // Everything is read into copies and taken only when the whole record is
  // sound, so that a bad record changes nothing.
  BoardSeed readSeed = seed;
  uint32_t storedSeed = 0;
  int16_t level = 0;
  archive.ReadDword(&storedSeed);
  archive.ReadInt16(&level);
  archive.ReadByte(&readSeed.S);
  // Version 1 has S and P only. The other flags must be cleared, as readSeed began as a copy of
  // the current seed.
  if (version == 1) {
    readSeed.V = false;
    readSeed.H = false;
    readSeed.Q = false;
  } else {
    archive.ReadByte(&readSeed.V);
    archive.ReadByte(&readSeed.H);
    archive.ReadByte(&readSeed.Q);
  }
  archive.ReadByte(&readSeed.P);
  if (archive.HasOverrun() || !ValidLevel(level)) return false;
  readSeed.seed = static_cast<int32_t>(storedSeed);
  readSeed.SetLevel(level);

  CPlayBoard readBoard(board);
  CMoveHistory readHistory(history);
  if (!readBoard.Serialize(archive) || !readHistory.Serialize(archive) || archive.HasOverrun()) return false;

  seed = readSeed;
  board = readBoard;
  history = readHistory;
  // The copy may have carried the flag over from the current history.
  history.recordingSuppressed = false;
  // Matches the loaded board, so Snapshot(false) cannot bring back an earlier one.
  snapshot.CopyFrom(board);
  return true;
}
