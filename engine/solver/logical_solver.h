// The logical solver: works through a board as a person does, one placement
// per Step, trying named techniques from the simplest to the hardest and
// recording each deduction as a step record (engine/solver_step.h).
//
// ONE SOLVE AT A TIME: the working masks below, the step pool and the
// Greater/Less step flags are single static instances shared by every solver
// object. The generator thread and the UI thread must never solve at once.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/solver/solver_step.h"
#include "engine/solver/technique_stats.h"

class CMoveHistory;

// Candidate masks of a solve, in exclusion sense (bit set = excluded).
struct SolverMaskSet {
  uint16_t cell[81];      // per cell; 511 when filled
  uint16_t row[9][9];     // [digit][row]: bit c set = the digit cannot go to column c
  uint16_t column[9][9];  // [digit][column]: bit r set = cannot go to row r
  uint16_t box[9][9];     // [digit][box]: bit = box position
};

struct SolverWorkingState {
  uint16_t rowOccupied[9];     // bit c set when cell (c, row) is filled
  uint16_t columnOccupied[9];  // bit r
  uint16_t boxOccupied[9];     // bit = box position
  // base: what follows from the placed digits. working: a copy of base to
  // which the techniques add their eliminations during one step.
  SolverMaskSet base;
  SolverMaskSet working;
  bool glDirectFailed;
  bool glSingleFailed;
};

extern SolverWorkingState g_solverWork;

class CSolverState {
 public:
  CSolverState();
  virtual ~CSolverState();

  uint8_t oneCell = 0;     // only a placement in the target cell counts
  uint8_t ratingMode = 0;  // placements rate cells instead of being made
  uint8_t notFound = 0;
  uint8_t solved = 0;
  int32_t ratedPlacements = 0;
  int32_t points = 0;
  uint16_t solutions = 0;
  int16_t values[81] = {};
  uint16_t solution[81] = {};
  uint16_t glRelation[81] = {};
  uint8_t glFlag[81] = {};
  uint16_t candidatesOut[81] = {};
  std::unique_ptr<TechniqueStats> stats;
  int16_t targetColumn = -1;
  int16_t targetRow = -1;
  int32_t requestKind = 1;
  CMoveHistory* history = nullptr;
};

class CLogicalSolver : public CSolverState {
 public:
  CLogicalSolver();
  ~CLogicalSolver() override;

  // 1 when a digit was placed or the board is solved, 0 when the limit
  // stopped the search or nothing was found. Limit 0 (or 5 and above): none;
  // 1 singles only; 2 up to projections; 3 up to pairs and line singles;
  // 4 up to triples.
  virtual int Step(int limit);
  // Counts a stuck step; returns 0.
  virtual int OnStuck();

  // Solves to the end: the board's points, -1 when logic got stuck or the
  // limit stopped it, 0 when the board has no unique solution (or is already
  // complete). skipCheck skips the brute-force uniqueness check.
  int16_t Run(int limit, bool skipCheck);

  // Copies values and layers in, runs Run(0, skip when Greater/Less mode is
  // on) and copies the statistics out with `clues` set.
  void RateBoard(const int16_t* boardValues, const uint16_t* relation, const uint8_t* flag,
                 TechniqueStats* out);

  // Hint runs (engine/hint_solver.cpp). One step from the player's board,
  // turned into hint steps and filtered by the request (a HintRequest);
  // relation and flag may be null. 1 when a step was found.
  int NextHint(int request, const int16_t* boardValues, const uint16_t* boardSolution,
               const uint16_t* relation, const uint8_t* flag, CMoveHistory* moves);
  // As NextHint, but only a placement in (column, row) counts; (-1, -1)
  // lets no placement count, so the step runs every technique. The values
  // are copied back, with the placed digit if any.
  int HintForCell(int column, int row, int16_t* boardValues, const uint16_t* boardSolution,
                  const uint16_t* relation, const uint8_t* flag, CMoveHistory* moves, int makeHints,
                  int request);
  // One rating-mode step (in a Scramble game) that rates cells.
  void SolveCandidates(const int16_t* boardValues, const uint16_t* boardSolution, const uint16_t* relation,
                       const uint8_t* flag);
  // 1 when a filled cell differs from the solution; a BROKEN hint step then
  // joins the hint list. Sets `solved` when the board is complete and right.
  int CheckAgainstSolution();
  // Turns the step records into hint steps; the plain solver makes none.
  virtual void MakeHintSteps(int neededFlag) { (void)neededFlag; }

  // Builds the working state from `values`.
  void InitState();
  // Records a placement; 1 when the step is complete (outside rating mode
  // always), 0 when rating mode only rated the cell.
  int PlaceFound(int column, int row, int digitIndex, int hidden, int unitKind);
  int TraceAndApply(TechniqueStats* statistics);

  // Loads a board into the solver: values, Greater/Less layers (0 when
  // null), solution cleared, candidatesOut from the values.
  void LoadBoard(const int16_t* boardValues, const uint16_t* relation = nullptr,
                 const uint8_t* flag = nullptr);
  // candidatesOut := the candidate masks that follow from `values`, so that
  // no path reads it before a step has filled it. InitState does the same
  // from the masks it builds.
  void ResetCandidatesOut();

 private:
  int Pass(int limit, bool greaterLess);
  int AfterPassSingles();
};

void SnapshotWorkingMasks();

// The generator's solver.
extern CLogicalSolver g_generatorSolver;
