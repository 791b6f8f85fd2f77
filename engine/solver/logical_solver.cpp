#include "engine/solver/logical_solver.h"

#include <cstring>

#include "engine/solver/candidate_board.h"
#include "engine/solver/game_records.h"
#include "engine/solver/solution_counter.h"
#include "engine/solver/solver_tables.h"
#include "engine/solver/techniques.h"

// One solve at a time: see the header.
SolverWorkingState g_solverWork;

CLogicalSolver g_generatorSolver;

namespace {

// A pass that reports a finding always adds an exclusion, and there are at
// most 729 of them; a technique that claims a finding without one must not
// spin the step forever.
constexpr int kMaxPassesPerStep = 1024;

}  // namespace

CSolverState::CSolverState() : stats(std::make_unique<TechniqueStats>()) {
  stats->Clear();
}

CSolverState::~CSolverState() = default;

CLogicalSolver::CLogicalSolver() = default;

CLogicalSolver::~CLogicalSolver() = default;

void CLogicalSolver::LoadBoard(const int16_t* boardValues, const uint16_t* relation, const uint8_t* flag) {
  std::memcpy(values, boardValues, sizeof values);
  std::memset(solution, 0, sizeof solution);
  if (relation)
    std::memcpy(glRelation, relation, sizeof glRelation);
  else
    std::memset(glRelation, 0, sizeof glRelation);
  if (flag)
    std::memcpy(glFlag, flag, sizeof glFlag);
  else
    std::memset(glFlag, 0, sizeof glFlag);
  ResetCandidatesOut();
}

void CLogicalSolver::ResetCandidatesOut() {
  int16_t board[kCells];
  std::memcpy(board, values, sizeof board);
  RecomputeCandidates(board, candidatesOut);
}

void SnapshotWorkingMasks() {
  g_solverWork.working = g_solverWork.base;
}

namespace {

// Excludes the digit from one cell of the base masks, marking the cell in the
// record when the digit was still open there.
bool ExcludeFromBase(SolverStep* record, int column, int row, uint16_t bit) {
  uint16_t& mask = g_solverWork.base.cell[CellIndex(column, row)];
  if (mask & bit) return false;
  mask |= bit;
  SolverStep::MarkCell(record, column, row);
  return true;
}

// An elimination that marked no cell leaves no record behind.
void FinishElimination(SolverStep* record, bool marked, int32_t unitKind, int unitIndex, int position,
                       int digitIndex) {
  if (!marked) {
    SolverStepReleaseNewest(record);
    return;
  }
  record->type = kStepElimination;
  record->unitKind = unitKind;
  record->unitIndex = static_cast<uint16_t>(unitIndex);
  record->mask = static_cast<uint16_t>(kAllDigits - Bit(position));
  record->digit = static_cast<uint16_t>(digitIndex);
}

}  // namespace

void EliminateFromBox(int column, int row, int digitIndex) {
  if (digitIndex < 0) return;
  const uint16_t bit = Bit(digitIndex);
  const int c0 = 3 * (column / 3), r0 = 3 * (row / 3);
  SolverStep* record = SolverStepAllocate();
  bool marked = false;
  for (int c = c0; c < c0 + 3; ++c)
    for (int r = r0; r < r0 + 3; ++r) marked |= ExcludeFromBase(record, c, r, bit);
  FinishElimination(record, marked, kUnitBox, BoxOf(column, row), BoxPosition(column, row), digitIndex);
}

void EliminateFromRowAndColumn(int column, int row, int digitIndex) {
  if (digitIndex < 0) return;
  const uint16_t bit = Bit(digitIndex);
  for (int pass = 0; pass < 2; ++pass) {
    const bool alongRow = pass == 0;
    SolverStep* record = SolverStepAllocate();
    bool marked = false;
    for (int k = 0; k < 9; ++k)
      marked |= ExcludeFromBase(record, alongRow ? k : column, alongRow ? row : k, bit);
    FinishElimination(record, marked, alongRow ? kUnitRow : kUnitColumn, alongRow ? row : column,
                      alongRow ? column : row, digitIndex);
  }
}

void PlaceInMasks(int column, int row, int digitIndex) {
  SolverWorkingState& w = g_solverWork;
  SolverMaskSet& base = w.base;
  const int box = BoxOf(column, row);
  const int position = BoxPosition(column, row);
  base.cell[CellIndex(column, row)] = kAllDigits;
  w.rowOccupied[row] |= Bit(column);
  w.columnOccupied[column] |= Bit(row);
  w.boxOccupied[box] |= Bit(position);
  for (int e = 0; e < 9; ++e) {
    base.row[e][row] |= Bit(column);
    base.column[e][column] |= Bit(row);
    base.box[e][box] |= Bit(position);
  }
  const int d = digitIndex;
  const int boxColumn = box % 3, boxRow = box / 3;
  const uint16_t columnInBox = static_cast<uint16_t>((1 | 8 | 64) << (column % 3));
  const uint16_t rowInBox = static_cast<uint16_t>(7 << (3 * (row % 3)));
  base.box[d][box] = kAllDigits;
  for (int i = 0; i < 3; ++i) {
    base.box[d][3 * i + boxColumn] |= columnInBox;
    base.box[d][3 * boxRow + i] |= rowInBox;
  }
  const uint16_t boxColumns = static_cast<uint16_t>(7 << (3 * (column / 3)));
  const uint16_t boxRows = static_cast<uint16_t>(7 << (3 * (row / 3)));
  base.row[d][row] = kAllDigits;
  base.column[d][column] = kAllDigits;
  for (int i = 0; i < 3; ++i) {
    base.row[d][3 * (row / 3) + i] |= boxColumns;
    base.column[d][3 * (column / 3) + i] |= boxRows;
  }
  for (int k = 0; k < 9; ++k) {
    base.row[d][k] |= Bit(column);
    base.column[d][k] |= Bit(row);
  }
}

bool EliminateCandidateIn(SolverMaskSet& set, SolverStep* record, int column, int row, int digitIndex) {
  const uint16_t bit = Bit(digitIndex);
  uint16_t& mask = set.cell[CellIndex(column, row)];
  if (mask & bit) return false;
  mask |= bit;
  set.row[digitIndex][row] |= Bit(column);
  set.column[digitIndex][column] |= Bit(row);
  set.box[digitIndex][BoxOf(column, row)] |= Bit(BoxPosition(column, row));
  SolverStep::MarkCell(record, column, row);
  return true;
}

bool EliminateCandidate(SolverStep* record, int column, int row, int digitIndex) {
  return EliminateCandidateIn(g_solverWork.working, record, column, row, digitIndex);
}

bool PlacementQualifies(const CLogicalSolver& solver, int column, int row) {
  if (solver.ratingMode && CellTier(CellIndex(column, row)) > 1) return false;
  if (solver.oneCell && (column != solver.targetColumn || row != solver.targetRow)) return false;
  return true;
}

void CLogicalSolver::InitState() {
  SolverWorkingState& w = g_solverWork;
  std::memset(w.rowOccupied, 0, sizeof w.rowOccupied);
  std::memset(w.columnOccupied, 0, sizeof w.columnOccupied);
  std::memset(w.boxOccupied, 0, sizeof w.boxOccupied);
  for (int cell = 0; cell < kCells; ++cell) {
    int c = cell / 9, r = cell % 9;
    if (values[cell] == 0) {
      w.base.cell[cell] = 0;
    } else {
      w.base.cell[cell] = kAllDigits;
      w.rowOccupied[r] |= Bit(c);
      w.columnOccupied[c] |= Bit(r);
      w.boxOccupied[BoxOf(c, r)] |= Bit(BoxPosition(c, r));
    }
  }
  for (int d = 0; d < 9; ++d) {
    std::memcpy(w.base.row[d], w.rowOccupied, sizeof w.rowOccupied);
    std::memcpy(w.base.column[d], w.columnOccupied, sizeof w.columnOccupied);
    std::memcpy(w.base.box[d], w.boxOccupied, sizeof w.boxOccupied);
  }
  SolverStepPoolReset();
  w.glDirectFailed = false;
  w.glSingleFailed = false;
  for (int cell = 0; cell < kCells; ++cell)
    if (values[cell]) EliminateFromBox(cell / 9, cell % 9, values[cell] - 1);
  for (int cell = 0; cell < kCells; ++cell) {
    if (!values[cell]) continue;
    EliminateFromRowAndColumn(cell / 9, cell % 9, values[cell] - 1);
    PlaceInMasks(cell / 9, cell % 9, values[cell] - 1);
  }
  SnapshotWorkingMasks();
  std::memcpy(candidatesOut, g_solverWork.base.cell, sizeof candidatesOut);
}

int CLogicalSolver::PlaceFound(int column, int row, int digitIndex, int hidden, int unitKind) {
  SolverStep* record = SolverStepAllocate();
  g_solverStepPool.lastPlacement = record;
  record->type = kStepPlacement;
  record->sub = static_cast<uint8_t>(hidden);
  record->unitKind = unitKind;
  record->unitIndex = static_cast<uint16_t>(BoxOf(column, row));
  record->mask = static_cast<uint16_t>(kAllDigits - Bit(BoxPosition(column, row)));
  record->digit = static_cast<uint16_t>(digitIndex);
  const int cell = CellIndex(column, row);
  if (!ratingMode) {
    values[cell] = static_cast<int16_t>(digitIndex + 1);
    return 1;
  }

  TraceAndApply(stats.get());
  ++ratedPlacements;
  const TechniqueStats& s = *stats;
  int tier = 0, cellPoints = 0;
  if (s.colours) {
    tier = 9, cellPoints = 1500;
  } else if (s.jellyfish) {
    tier = 9, cellPoints = 1200;
  } else if (s.swordfish || s.quads) {
    tier = 9, cellPoints = 1000;
  }
  if (tier == 9) {
    CellTier(cell) = tier;
    CellPoints(cell) = cellPoints;
    return 1;
  }
  if (s.xWings || s.xyWings) {
    tier = 8, cellPoints = 500;
  } else if (s.triples) {
    tier = 7, cellPoints = 300;
  } else if (s.reductions) {
    tier = 6, cellPoints = 200;
  } else if (s.pairs || s.projections) {
    tier = 5, cellPoints = 100;
  } else if (s.isolations) {
    tier = 4, cellPoints = 50;
  } else if (s.eliminations) {
    tier = 3, cellPoints = 20;
  } else if (s.singles) {
    tier = 2, cellPoints = 10;
  }
  if (tier) {
    CellTier(cell) = tier;
    CellPoints(cell) = cellPoints;
  }
  // Nothing was applied, so the placement is still the newest record.
  SolverStepReleaseNewest(record);
  g_solverStepPool.lastPlacement = nullptr;
  SolverStep* q = g_solverStepPool.newest;
  while (q) {
    SolverStep* older = q == g_solverStepPool.head ? nullptr : q->next;
    if (q->type == kStepSingle || q->type == kStepReduction) SolverStepRelease(q);
    q = older;
  }
  return 0;
}

int CLogicalSolver::TraceAndApply(TechniqueStats* statistics) {
  SolverStep* last = g_solverStepPool.lastPlacement;
  if (!last) return 0;
  ClearTraceMarks(last);
  SetTraceStats(statistics);
  const int tracedPoints = TraceStep(last);
  if (!ratingMode) {
    const int position = g_solverTables.singleFree[last->mask & kAllDigits];
    const int column = BoxColumn(last->unitIndex, position);
    const int row = BoxRow(last->unitIndex, position);
    EliminateFromBox(column, row, last->digit);
    EliminateFromRowAndColumn(column, row, last->digit);
    PlaceInMasks(column, row, last->digit);
  }
  return tracedPoints;
}

int CLogicalSolver::OnStuck() {
  ++stats->stuckRuns;
  points = 0;
  notFound = 1;
  return 0;
}

int CLogicalSolver::AfterPassSingles() {
  SolverMaskSet& working = g_solverWork.working;
  if (BoxHiddenSingle(*this, working.box)) return 1;
  if (LineHiddenSingle(*this, working.row, working.column)) return 1;
  return NakedSingle(*this);
}

// One pass of eliminating techniques: 1 when something was found (placed or
// eliminated), 0 when the limit stopped it, -1 when it got stuck.
int CLogicalSolver::Pass(int limit, bool greaterLess) {
  SolverWorkingState& w = g_solverWork;
  SolverMaskSet& base = w.base;
  if (greaterLess) {
    if (!w.glDirectFailed) {
      if (GLPairs(*this, 0)) return 1;
      w.glDirectFailed = true;
    }
    if (!w.glSingleFailed) {
      if (GLSingle(*this)) return 1;
      w.glSingleFailed = true;
    }
    if (GLPairs(*this, 1)) return 1;
    if (limit == 1) return 0;
  }
  if (Projection(*this)) return 1;
  if (limit == 2) return 0;
  if (NRule(*this, 2, 2)) return 1;
  if (limit == 3) return 0;
  if (LineHiddenSingle(*this, base.row, base.column)) return 2;
  if (NRule(*this, 3, 3)) return 1;
  if (limit == 4) return 0;
  if (XWingRows(*this) || XWingColumns(*this)) return 1;
  if (XYWing(*this)) return 1;
  if (NRule(*this, 4, 6)) return 1;
  if (Swordfish(*this) || Jellyfish(*this)) return 1;
  if (Colouring(*this)) return 1;
  return -1;
}

int CLogicalSolver::Step(int limit) {
  if (limit >= 5) limit = 0;
  g_solverStepPool.lastPlacement = nullptr;
  notFound = 1;
  SolverWorkingState& w = g_solverWork;
  bool complete = true;
  for (int b = 0; b < 9; ++b) complete = complete && w.boxOccupied[b] == kAllDigits;
  if (complete) {
    notFound = 0;
    solved = 1;
    return 1;
  }
  const bool greaterLess = GlModeOption();
  bool placed = FullHouse(*this) || BoxHiddenSingle(*this, w.base.box);
  if (!placed) {
    if (!greaterLess && limit == 1) return 0;
    SnapshotWorkingMasks();
    w.glDirectFailed = false;
    w.glSingleFailed = false;
    for (int passes = 0; !placed; ++passes) {
      if (passes == kMaxPassesPerStep) return OnStuck();
      int result = Pass(limit, greaterLess);
      if (result == 0) return 0;
      if (result < 0) return OnStuck();
      // A pass that placed ends the step; the singles would otherwise place
      // a second digit that is never applied to the masks.
      placed = result == 2 || AfterPassSingles();
    }
  }
  notFound = 0;
  points += TraceAndApply(stats.get());
  ++stats->logicPlacements;
  return 1;
}

int16_t CLogicalSolver::Run(int limit, bool skipCheck) {
  const uint32_t runs = stats->runs;
  const uint32_t placements = stats->logicPlacements;
  uint32_t placedNow = 0;
  bool checked = false;
  if (!skipCheck) {
    // Only the count and a unique solution are used, so no ordered search.
    int16_t found[kCells];
    solutions = static_cast<uint16_t>(CountSolutions(values, nullptr, nullptr, false, 2, found));
    if (solutions == 1)
      for (int cell = 0; cell < kCells; ++cell) solution[cell] = static_cast<uint16_t>(found[cell]);
    checked = true;
  } else {
    solutions = 1;
  }
  if (checked && solutions != 1) {
    points = 0;
  } else {
    oneCell = ratingMode = notFound = solved = 0;
    stats->Clear();
    points = 0;
    InitState();
    while (!solved && !notFound) {
      // Every record older than this one is an elimination kept from the
      // steps before, and a step only adds records after it.
      const SolverStep* before = g_solverStepPool.newest;
      Step(limit);
      // Only the eliminations of placed digits carry over between steps.
      SolverStep* q = g_solverStepPool.newest;
      while (q && q != before) {
        SolverStep* older = q == g_solverStepPool.head ? nullptr : q->next;
        if (q->type != kStepElimination) SolverStepRelease(q);
        q = older;
      }
    }
    placedNow = stats->logicPlacements;
    if (solved) {
      std::memcpy(solution, values, sizeof solution);
    } else {
      points = -1;
      solutions = 0;
    }
  }
  stats->runs = runs + 1;
  stats->logicPlacements = placements + placedNow;
  return static_cast<int16_t>(points);
}

void CLogicalSolver::RateBoard(const int16_t* boardValues, const uint16_t* relation, const uint8_t* flag,
                               TechniqueStats* out) {
  std::memcpy(values, boardValues, sizeof values);
  if (relation) std::memcpy(glRelation, relation, sizeof glRelation);
  if (flag) std::memcpy(glFlag, flag, sizeof glFlag);
  Run(0, GlModeOption());
  out->CopyFrom(*stats);
  int clues = 0;
  for (int cell = 0; cell < kCells; ++cell) clues += boardValues[cell] != 0;
  out->clues = static_cast<uint16_t>(clues);
}
