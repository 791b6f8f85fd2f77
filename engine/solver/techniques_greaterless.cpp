// The Greater/Less deductions: a relation between two neighbours in a box
// bounds the digits either of them can take.
//
// Relations are never stored per pair: two cells are related when they are
// orthogonal neighbours within one box, both relation words are non-zero and
// both group flags are equal; the smaller word holds the smaller digit.
#include <bit>
#include <cstdint>

#include "engine/solver/solver_tables.h"
#include "engine/solver/techniques.h"

namespace {

// Where the target lies as seen from the source, as the step records store it.
enum Direction : uint16_t { kRight = 0, kBelow = 1, kLeft = 2, kAbove = 3 };

bool Related(const CLogicalSolver& solver, int a, int b) {
  return solver.glRelation[a] != 0 && solver.glRelation[b] != 0 && solver.glFlag[a] == solver.glFlag[b];
}

// Adds the exclusion mask to the cell in the working set and marks the cell.
// The caller has checked that at least one of the digits is still open.
void Exclude(SolverStep* record, int column, int row, unsigned exclusion) {
  const unsigned open = exclusion & ~static_cast<unsigned>(g_solverWork.working.cell[CellIndex(column, row)]);
  for (unsigned bits = open & kAllDigits; bits; bits &= bits - 1)
    EliminateCandidate(record, column, row, std::countr_zero(bits));
}

// One source/target pair: 1 when the source's bound removed something from
// the target. The record is allocated only then: a failed try leaves the
// pool exactly as an allocation followed by a release would.
int GLPairStep(CLogicalSolver& solver, int targetColumn, int targetRow, int sourceColumn, int sourceRow,
               Direction direction, int mode) {
  const int target = CellIndex(targetColumn, targetRow);
  const int source = CellIndex(sourceColumn, sourceRow);
  if (solver.values[target] != 0 || !Related(solver, target, source)) return 0;
  const bool targetSmaller = solver.glRelation[target] < solver.glRelation[source];
  int bound;
  if (mode == 0) {
    bound = solver.glRelation[source];
  } else {
    const uint16_t sourceMask = g_solverWork.working.cell[source];
    bound = targetSmaller ? g_solverTables.highestFree[sourceMask & kAllDigits]
                          : g_solverTables.lowestFree[sourceMask & kAllDigits];
  }
  const unsigned exclusion = static_cast<unsigned>(targetSmaller ? g_solverTables.lessThanMask[bound]
                                                                 : g_solverTables.greaterThanMask[bound]);
  const uint16_t targetMask = g_solverWork.working.cell[target];
  if ((targetMask & exclusion) == exclusion) return 0;

  SolverStep* record = SolverStepAllocate();
  record->type = mode == 0 ? kStepGLDirect : kStepGLIndirect;
  record->unitKind = 0;
  record->unitIndex = static_cast<uint16_t>(9 * sourceRow + sourceColumn);
  record->mask = targetMask;
  record->digit = static_cast<uint16_t>(exclusion);
  record->extra[1] = direction;
  Exclude(record, targetColumn, targetRow, exclusion);
  return 1;
}

}  // namespace

int GLSingle(CLogicalSolver& solver) {
  const uint16_t* cells = g_solverWork.working.cell;
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      const int cell = CellIndex(column, row);
      if (solver.values[cell] != 0 || solver.glRelation[cell] == 0) continue;
      // k: related neighbours below the cell, l: above it. Filled or not,
      // k smaller neighbours in one box hold k different digits.
      int k = 0, l = 0;
      auto count = [&](int neighbour) {
        if (!Related(solver, cell, neighbour)) return;
        if (solver.glRelation[cell] < solver.glRelation[neighbour])
          ++l;
        else
          ++k;
      };
      const int columnInBox = column % 3, rowInBox = row % 3;
      if (columnInBox != 0) count(cell - 9);
      if (columnInBox != 2) count(cell + 9);
      if (rowInBox != 0) count(cell - 1);
      if (rowInBox != 2) count(cell + 1);
      if (k == 0 && l == 0) continue;
      unsigned exclusion = 0;
      if (k > 0) exclusion |= static_cast<unsigned>(g_solverTables.greaterThanMask[k]);
      if (l > 0) exclusion |= static_cast<unsigned>(g_solverTables.lessThanMask[10 - l]);
      const uint16_t mask = cells[cell];
      if ((mask & exclusion) == exclusion) continue;

      SolverStep* record = SolverStepAllocate();
      record->type = kStepGLSingle;
      record->unitKind = 0;
      record->unitIndex = static_cast<uint16_t>(9 * row + column);
      record->mask = mask;
      record->digit = static_cast<uint16_t>(exclusion);
      record->extra[1] = static_cast<uint16_t>(k);
      record->extra[3] = static_cast<uint16_t>(l);
      Exclude(record, column, row, exclusion);
      return 1;
    }
  }
  return 0;
}

int GLPairs(CLogicalSolver& solver, int mode) {
  const uint16_t* cells = g_solverWork.working.cell;
  for (int box = 0; box < 9; ++box) {
    for (int position = 0; position < 9; ++position) {
      const int column = BoxColumn(box, position), row = BoxRow(box, position);
      const int cell = CellIndex(column, row);
      if (solver.glRelation[cell] == 0) continue;
      const bool filled = solver.values[cell] != 0;
      if (filled != (mode == 0)) continue;
      // An empty cell with no candidate left (a contradictory board) bounds
      // nothing: its smallest and largest candidate do not exist.
      if (mode == 1 && (cells[cell] & kAllDigits) == kAllDigits) continue;
      const int columnInBox = column % 3, rowInBox = row % 3;
      if (columnInBox != 0 && GLPairStep(solver, column - 1, row, column, row, kLeft, mode)) return 1;
      if (columnInBox != 2 && GLPairStep(solver, column + 1, row, column, row, kRight, mode)) return 1;
      if (rowInBox != 0 && GLPairStep(solver, column, row - 1, column, row, kAbove, mode)) return 1;
      if (rowInBox != 2 && GLPairStep(solver, column, row + 1, column, row, kBelow, mode)) return 1;
    }
  }
  return 0;
}
