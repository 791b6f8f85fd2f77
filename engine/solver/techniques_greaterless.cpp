// The Greater/Less deductions: a relation between two neighbours in a box
// bounds the digits either of them can take.
//
// Relations are never stored per pair: two cells are related when they are
// orthogonal neighbours within one box, both relation words are non-zero and
// both group flags are equal; the smaller word holds the smaller digit.
#include <bit>
#include <cstdint>
#include <cstring>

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

// One related source/target pair: 1 when the source's bound removed
// something from the target. The record is allocated only then: a failed try leaves the
// pool exactly as an allocation followed by a release would.
int GLPairStep(CLogicalSolver& solver, int target, int source, bool targetSmaller, Direction direction,
               int mode) {
  if (solver.values[target] != 0) return 0;
  const int targetColumn = target / 9, targetRow = target % 9;
  const int sourceColumn = source / 9, sourceRow = source % 9;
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

namespace {

// What the relations alone decide, worked out once per set of Greater/Less
// layers instead of on every pass: each cell's bound by its count of smaller
// and larger neighbours, and every related (source, target) pair in the order
// GLPairs visits them. Only the filled cells and the candidates change during
// a solve, and those are still read on every call.
struct GlLayout {
  uint16_t relation[kCells];
  uint8_t flag[kCells];
  bool built = false;
  // Cells with a bound, in reading order (row by row), with their counts.
  struct Single {
    uint8_t cell, k, l;
    uint16_t exclusion;
  };
  Single singles[kCells];
  int singleCount = 0;
  // Related neighbours of every cell with a relation word, by box and box
  // position, each cell's neighbours left, right, above, below.
  struct Pair {
    uint8_t source, target;
    Direction direction;
    bool targetSmaller;
  };
  Pair pairs[4 * kCells];
  // pairs[pairStart[i] .. pairStart[i + 1]) belong to sources[i].
  uint8_t sources[kCells];
  uint16_t pairStart[kCells + 1];
  int sourceCount = 0;
};

// One solve at a time, like the rest of the solver's working state.
GlLayout s_glLayout;

const GlLayout& LayoutOf(const CLogicalSolver& solver) {
  GlLayout& g = s_glLayout;
  if (g.built && std::memcmp(g.relation, solver.glRelation, sizeof g.relation) == 0 &&
      std::memcmp(g.flag, solver.glFlag, sizeof g.flag) == 0)
    return g;
  std::memcpy(g.relation, solver.glRelation, sizeof g.relation);
  std::memcpy(g.flag, solver.glFlag, sizeof g.flag);
  g.built = true;
  g.singleCount = 0;
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      const int cell = CellIndex(column, row);
      if (solver.glRelation[cell] == 0) continue;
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
      g.singles[g.singleCount++] = {static_cast<uint8_t>(cell), static_cast<uint8_t>(k),
                                    static_cast<uint8_t>(l), static_cast<uint16_t>(exclusion)};
    }
  }
  g.sourceCount = 0;
  int pairs = 0;
  for (int box = 0; box < 9; ++box) {
    for (int position = 0; position < 9; ++position) {
      const int column = BoxColumn(box, position), row = BoxRow(box, position);
      const int cell = CellIndex(column, row);
      if (solver.glRelation[cell] == 0) continue;
      g.sources[g.sourceCount] = static_cast<uint8_t>(cell);
      g.pairStart[g.sourceCount] = static_cast<uint16_t>(pairs);
      ++g.sourceCount;
      auto add = [&](int target, Direction direction) {
        if (!Related(solver, target, cell)) return;
        g.pairs[pairs++] = {static_cast<uint8_t>(cell), static_cast<uint8_t>(target), direction,
                            solver.glRelation[target] < solver.glRelation[cell]};
      };
      const int columnInBox = column % 3, rowInBox = row % 3;
      if (columnInBox != 0) add(cell - 9, kLeft);
      if (columnInBox != 2) add(cell + 9, kRight);
      if (rowInBox != 0) add(cell - 1, kAbove);
      if (rowInBox != 2) add(cell + 1, kBelow);
    }
  }
  g.pairStart[g.sourceCount] = static_cast<uint16_t>(pairs);
  return g;
}

}  // namespace

int GLSingle(CLogicalSolver& solver) {
  const uint16_t* cells = g_solverWork.working.cell;
  const GlLayout& layout = LayoutOf(solver);
  for (int i = 0; i < layout.singleCount; ++i) {
    const GlLayout::Single& single = layout.singles[i];
    const int cell = single.cell;
    if (solver.values[cell] != 0) continue;
    const uint16_t mask = cells[cell];
    if ((mask & single.exclusion) == single.exclusion) continue;
    const int column = cell / 9, row = cell % 9;
    SolverStep* record = SolverStepAllocate();
    record->type = kStepGLSingle;
    record->unitKind = 0;
    record->unitIndex = static_cast<uint16_t>(9 * row + column);
    record->mask = mask;
    record->digit = single.exclusion;
    record->extra[1] = single.k;
    record->extra[3] = single.l;
    Exclude(record, column, row, single.exclusion);
    return 1;
  }
  return 0;
}

int GLPairs(CLogicalSolver& solver, int mode) {
  const uint16_t* cells = g_solverWork.working.cell;
  const GlLayout& layout = LayoutOf(solver);
  for (int i = 0; i < layout.sourceCount; ++i) {
    const int cell = layout.sources[i];
    const bool filled = solver.values[cell] != 0;
    if (filled != (mode == 0)) continue;
    // An empty cell with no candidate left (a contradictory board) bounds
    // nothing: its smallest and largest candidate do not exist.
    if (mode == 1 && (cells[cell] & kAllDigits) == kAllDigits) continue;
    for (int j = layout.pairStart[i]; j < layout.pairStart[i + 1]; ++j) {
      const GlLayout::Pair& pair = layout.pairs[j];
      if (GLPairStep(solver, pair.target, pair.source, pair.targetSmaller, pair.direction, mode)) return 1;
    }
  }
  return 0;
}
