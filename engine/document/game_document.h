// The game document: the board of the running game and everything the engine
// keeps with it. The game's screens and controller read its layers, seed
// record and history directly and call the operations below for every change
// that needs the engine. UI thread only.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/document/board_seed.h"
#include "engine/document/move_history.h"
#include "engine/generator/generator.h"
#include "engine/solver/play_board.h"
#include "tessel/base/event.h"
#include "tessel/base/object.h"

class CTsArchive;
class CTsFile;

// A second copy of the seven board layers, in the board's order.
class CBoardSnapshot : public CTsObject {
 public:
  int16_t values[kCells] = {};
  uint16_t candidates[kCells] = {};
  uint8_t givens[kCells] = {};
  uint16_t pencil[kCells] = {};
  uint16_t solution[kCells] = {};
  uint16_t glRelation[kCells] = {};
  uint8_t glFlag[kCells] = {};

  void CopyFrom(const CPlayBoard& board);
  void CopyTo(CPlayBoard& board) const;
};

class CGameDocument : public CTsEventOwner {
 public:
  // Results of the solving operations when another solve (a generation) holds
  // the solver: nothing was done.
  static constexpr int kSolverBusy = -1;
  static constexpr int kMaxSolutionCount = 1000;
  static constexpr int16_t kVersion = 2;

  CGameDocument();
  ~CGameDocument() override;

  // out = the pencil marks together with the hint candidates the cells show,
  // in exclusion sense: a bit is clear for a digit that is pencilled or shown.
  void MergePencilWithCandidates(uint16_t out[kCells]) const;

  // One hint request (a HintRequest) over the board; the solver's result, or
  // kSolverBusy. Request 4 applies the step it found to the board.
  int RunHint(int request);
  // Switches the pencil hint off when it is shown, else computes the
  // candidates and shows them. False (nothing changed) when the candidates
  // need the solver and it is busy.
  bool TogglePencilHint();
  // Every technique step that the logic finds from the board, with the kinds
  // the player switched off dropped. False when the solver is busy.
  bool ShowTechniqueHints();

  // Enters digit (0 erases) at the cell. 1 when the entry counts as a change,
  // 0 when nothing changed (the same digit, a given outside edit mode, or a
  // digit the checks refuse, which leaves an INCORRECT hint step).
  int EnterDigit(int column, int row, int digit);

  // save: keeps the layers and shows the solution in the values; otherwise
  // brings the kept layers back.
  void Snapshot(bool save);

  // Solutions of the board, at most kMaxSolutionCount, or kSolverBusy. The
  // count works on copies; in edit mode a board with exactly one solution
  // gets it as its solution layer.
  int CountSolutions();

  // Reads (versions 1 and 2) or writes (version 2) the document. A record of
  // another version, cut short or holding a value out of range leaves the
  // document as it was and gives false.
  bool Serialize(CTsArchive& archive);

  // Gives every cell its Scramble tier and points from a rating step. False,
  // with nothing changed, when the solver is busy.
  bool ComputeCellPoints();

  // Opens and reads a saved board, then solves it. False, with the board, the
  // seed record and the history as they were, when the file does not open,
  // does not parse or the solver is busy.
  bool LoadBoardFile(CTsFile& file);
  // Reader and writer of the saved-board text on the file's open stream.
  bool ParseBoardText(CTsFile& file);
  bool WriteBoardText(CTsFile& file);

  CMoveHistory history;
  CPlayBoard board;
  BoardSeed seed;
  CBoardSnapshot snapshot;
  CGenerator generator;
  // Raised once, by the destructor: a running generation stops at its next
  // look and hands nothing over.
  std::atomic<bool> cancelSignal{false};

  // A new board on the generator's worker thread. The seed record takes the
  // request at once (and, unless batch, the game shows it); while another
  // generation runs nothing more happens. Otherwise the board is emptied
  // (unless batch) and the worker starts; its board arrives through the
  // hand-over that DrainGeneratorHandOvers runs: TakeGeneratedBoard, then
  // g_boardGenerated and the game's OnGenerationFinished, or for a batch the
  // game's LoadGeneratedBoard. True when a generation was started.
  bool StartGeneration(int32_t seedNumber, int32_t level, bool S, bool V, bool H, bool Q, bool P, bool batch);
  // For the program's exit, before the static destructors run (the generator
  // thread uses globals of other files, whose destruction order is not this
  // one's): a running generation stops without a hand-over and its thread is
  // joined; a hand-over not yet run is dropped. No generation starts after it.
  // The destructor does the same.
  void CancelGeneration();
  // The generated board into the board layers, solved again from its givens
  // in classic mode, with an empty history; then the game refreshes.
  void TakeGeneratedBoard(const CGeneratorJob& job);

 private:
  // The solution layer from the values (or the givens when the player's
  // digits contradict it) by brute force, two solutions at most.
  void SolveLoadedBoard();
  // The candidate mask the cell would have if it were empty.
  uint16_t MaskIfEmpty(int column, int row) const;
  // True when a filled cell differs from the solution layer: the hint solver
  // then reports the board as broken and computes no candidates.
  bool HasWrongDigits() const;
  void AddIncorrectStep(int column, int row);
};

extern CGameDocument g_gameDocument;
