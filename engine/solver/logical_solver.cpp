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

struct CellPlace {
  uint8_t column, row, box, position;
};

// Each cell's place, and the cells of each box in position order.
constexpr struct CellPlaces {
  CellPlace place[kCells];
  uint8_t boxCell[9][9];
} kCellPlaces = [] {
  CellPlaces t{};
  for (int b = 0; b < 9; ++b)
    for (int p = 0; p < 9; ++p)
      t.boxCell[b][p] = static_cast<uint8_t>(CellIndex(BoxColumn(b, p), BoxRow(b, p)));
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r)
      t.place[CellIndex(c, r)] = {static_cast<uint8_t>(c), static_cast<uint8_t>(r),
                                  static_cast<uint8_t>(BoxOf(c, r)), static_cast<uint8_t>(BoxPosition(c, r))};
  return t;
}();

// The rows of a box position mask's column (bits 0, 3, 6 of `positions`) as
// bits 0-2, and back.
constexpr uint16_t GatherColumn(unsigned positions) {
  return static_cast<uint16_t>((positions & 1) | ((positions >> 2) & 2) | ((positions >> 4) & 4));
}
constexpr uint16_t SpreadColumn(unsigned rows) {
  return static_cast<uint16_t>((rows & 1) | ((rows & 2) << 2) | ((rows & 4) << 4));
}

// The eliminations of a placed digit from one unit of the base set: the
// digit leaves every cell of the unit that still allowed it, and the record
// marks those cells. The base set's position masks always agree with its
// cell masks, so the unit's own mask tells which cells those are. An
// elimination that marks no cell leaves no record behind.
struct BaseElimination {
  SolverMaskSet& base = g_solverWork.base;
  int d;
  uint16_t bit;
  SolverStep* record = nullptr;

  explicit BaseElimination(int digitIndex) : d(digitIndex), bit(Bit(digitIndex)) {}

  // Takes a record for the unit's open positions and closes them in its
  // mask; false when none is open.
  bool Begin(uint16_t& unitMask, uint16_t* open) {
    *open = static_cast<uint16_t>(~unitMask & kAllDigits);
    if (!*open) {
      SolverStepSkipAllocation();
      return false;
    }
    unitMask = kAllDigits;
    record = SolverStepAllocate();
    return true;
  }

  void Finish(int32_t unitKind, int unitIndex, int position) {
    record->type = kStepElimination;
    record->unitKind = unitKind;
    record->unitIndex = static_cast<uint16_t>(unitIndex);
    record->mask = static_cast<uint16_t>(kAllDigits - Bit(position));
    record->digit = static_cast<uint16_t>(d);
    record->baseElimination = 1;
    IndexBaseElimination(record);
  }

  void Row(int column, int row) {
    uint16_t open;
    if (!Begin(base.row[d][row], &open)) return;
    record->byRow[row] = open;
    const uint16_t rowBit = Bit(row);
    const int shift = 3 * (row % 3);
    for (int i = 0; i < 3; ++i) {
      const uint16_t inBox = static_cast<uint16_t>(((open >> (3 * i)) & 7) << shift);
      base.box[d][3 * (row / 3) + i] |= inBox;
      record->byBox[3 * (row / 3) + i] = inBox;
    }
    ForEachBit(open, [&](int c) {
      base.cell[CellIndex(c, row)] |= bit;
      base.column[d][c] |= rowBit;
      record->byColumn[c] = rowBit;
    });
    Finish(kUnitRow, row, column);
  }

  void Column(int column, int row) {
    uint16_t open;
    if (!Begin(base.column[d][column], &open)) return;
    record->byColumn[column] = open;
    const uint16_t columnBit = Bit(column);
    for (int i = 0; i < 3; ++i) {
      const uint16_t inBox = static_cast<uint16_t>(SpreadColumn((open >> (3 * i)) & 7) << (column % 3));
      base.box[d][3 * i + column / 3] |= inBox;
      record->byBox[3 * i + column / 3] = inBox;
    }
    ForEachBit(open, [&](int r) {
      base.cell[CellIndex(column, r)] |= bit;
      base.row[d][r] |= columnBit;
      record->byRow[r] = columnBit;
    });
    Finish(kUnitColumn, column, row);
  }

  void Box(int column, int row) {
    const int box = BoxOf(column, row);
    uint16_t open;
    if (!Begin(base.box[d][box], &open)) return;
    record->byBox[box] = open;
    const int c0 = BoxStart(column), r0 = BoxStart(row);
    for (int i = 0; i < 3; ++i) {
      const uint16_t inRow = static_cast<uint16_t>(((open >> (3 * i)) & 7) << c0);
      base.row[d][r0 + i] |= inRow;
      record->byRow[r0 + i] = inRow;
      const uint16_t inColumn = static_cast<uint16_t>(GatherColumn(open >> i) << r0);
      base.column[d][c0 + i] |= inColumn;
      record->byColumn[c0 + i] = inColumn;
    }
    ForEachBit(open, [&](int p) { base.cell[kCellPlaces.boxCell[box][p]] |= bit; });
    Finish(kUnitBox, box, BoxPosition(column, row));
  }
};

void EliminateFromBox(int column, int row, int digitIndex) {
  if (digitIndex < 0) return;
  BaseElimination(digitIndex).Box(column, row);
}

void EliminateFromRowAndColumn(int column, int row, int digitIndex) {
  if (digitIndex < 0) return;
  BaseElimination elimination(digitIndex);
  elimination.Row(column, row);
  elimination.Column(column, row);
}

// Fills the cell in the base set once its digit has left the cell's units:
// every other digit it still allowed leaves the cell too.
void PlaceInMasks(int column, int row) {
  SolverWorkingState& w = g_solverWork;
  SolverMaskSet& base = w.base;
  const int cell = CellIndex(column, row);
  const CellPlace at = kCellPlaces.place[cell];
  const uint16_t open = static_cast<uint16_t>(~base.cell[cell] & kAllDigits);
  base.cell[cell] = kAllDigits;
  w.rowOccupied[row] |= Bit(column);
  w.columnOccupied[column] |= Bit(row);
  w.boxOccupied[at.box] |= Bit(at.position);
  ForEachBit(open, [&](int e) {
    base.row[e][row] |= Bit(column);
    base.column[e][column] |= Bit(row);
    base.box[e][at.box] |= Bit(at.position);
  });
}

}  // namespace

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
    if (values[cell] == 0) {
      w.base.cell[cell] = 0;
    } else {
      const CellPlace at = kCellPlaces.place[cell];
      w.base.cell[cell] = kAllDigits;
      w.rowOccupied[at.row] |= Bit(at.column);
      w.columnOccupied[at.column] |= Bit(at.row);
      w.boxOccupied[at.box] |= Bit(at.position);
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
  // A given's cell is filled from the start, so its digit leaving its row
  // and column is all there is to place it.
  for (int cell = 0; cell < kCells; ++cell)
    if (values[cell]) EliminateFromRowAndColumn(cell / 9, cell % 9, values[cell] - 1);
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
    // Read before the eliminations: a full pool hands them the scratch
    // record, which may be the placement itself.
    const int position = g_solverTables.singleFree[last->mask & kAllDigits];
    const int column = BoxColumn(last->unitIndex, position);
    const int row = BoxRow(last->unitIndex, position);
    const int digitIndex = last->digit;
    EliminateFromBox(column, row, digitIndex);
    EliminateFromRowAndColumn(column, row, digitIndex);
    PlaceInMasks(column, row);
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
