// XY-Wing: a pivot {x, y} that sees a wing {x, z} and a wing {y, z}. Whichever
// digit the pivot takes, one wing holds z, so z leaves every cell that sees
// both wings.
#include <cstdint>

#include "engine/solver/solver_tables.h"
#include "engine/solver/techniques.h"

namespace {

bool Sees(int c1, int r1, int c2, int r2) {
  return c1 == c2 || r1 == r2 || BoxOf(c1, r1) == BoxOf(c2, r2);
}

// The wings found for pivot P and first wing W1, whose common digit x and
// other digits y (pivot) and z (wing) are known.
struct WingPair {
  int pivot;
  int wing1;
  int x, y, z;
};

}  // namespace

int XYWingEliminate(CLogicalSolver&, int pivot, int wing1, int wing2, uint16_t packedXY, int z) {
  const int c1 = wing1 / 9, r1 = wing1 % 9;
  const int c2 = wing2 / 9, r2 = wing2 % 9;
  if (BoxOf(c1, r1) == BoxOf(c2, r2)) return 0;
  SolverStep* record = SolverStepAllocate();
  bool eliminated = false;
  for (int cell = 0; cell < kCells; ++cell) {
    if (cell == wing1 || cell == wing2) continue;
    const int c = cell / 9, r = cell % 9;
    if (Sees(c, r, c1, r1) && Sees(c, r, c2, r2)) eliminated |= EliminateCandidate(record, c, r, z);
  }
  if (!eliminated) {
    SolverStepReleaseNewest(record);
    return 0;
  }
  record->type = kStepXYWing;
  record->mask = static_cast<uint16_t>(pivot / 9);
  record->unitIndex = static_cast<uint16_t>(pivot % 9);
  record->extra[0] = static_cast<uint16_t>(c1);
  record->extra[1] = static_cast<uint16_t>(r1);
  record->extra[2] = static_cast<uint16_t>(c2);
  record->extra[3] = static_cast<uint16_t>(r2);
  record->extra[4] = packedXY;
  record->digit = static_cast<uint16_t>(z);
  return 1;
}

namespace {

// W1 qualifies when it has two candidates, exactly one of them shared with
// the pivot; fills x, y and z.
bool FirstWing(const uint16_t* cells, int pivot, int wing1, WingPair* pair) {
  const uint16_t pivotMask = cells[pivot] & kAllDigits;
  const uint16_t wingMask = cells[wing1] & kAllDigits;
  if (g_solverTables.freeCount[wingMask] != 2) return false;
  const int x = g_solverTables.singleFree[pivotMask | wingMask];
  if (x < 0) return false;
  *pair = {pivot, wing1, x, g_solverTables.singleFree[pivotMask | Bit(x)],
           g_solverTables.singleFree[wingMask | Bit(x)]};
  return true;
}

// Tries W2 = `wing2` for the pair; 1 when it made the finding.
int TrySecondWing(CLogicalSolver& solver, const uint16_t* cells, const WingPair& pair, int wing2) {
  const uint16_t wanted = static_cast<uint16_t>(kAllDigits & ~(Bit(pair.y) | Bit(pair.z)));
  if ((cells[wing2] & kAllDigits) != wanted) return 0;
  const uint16_t packed = static_cast<uint16_t>(pair.y | (pair.x << 8));
  return XYWingEliminate(solver, pair.pivot, pair.wing1, wing2, packed, pair.z);
}

int SecondWingInBox(CLogicalSolver& solver, const uint16_t* cells, const WingPair& pair) {
  const int c0 = 3 * (pair.pivot / 9 / 3), r0 = 3 * (pair.pivot % 9 / 3);
  for (int c = c0; c < c0 + 3; ++c)
    for (int r = r0; r < r0 + 3; ++r)
      if (TrySecondWing(solver, cells, pair, CellIndex(c, r))) return 1;
  return 0;
}

}  // namespace

int XYWing(CLogicalSolver& solver) {
  const uint16_t* cells = g_solverWork.working.cell;
  for (int pivot = 0; pivot < kCells; ++pivot) {
    if (g_solverTables.freeCount[cells[pivot] & kAllDigits] != 2) continue;
    const int pc = pivot / 9, pr = pivot % 9;
    WingPair pair;
    for (int c = 0; c < 9; ++c) {
      if (c == pc || !FirstWing(cells, pivot, CellIndex(c, pr), &pair)) continue;
      if (SecondWingInBox(solver, cells, pair)) return 1;
      for (int r = 0; r < 9; ++r)
        if (TrySecondWing(solver, cells, pair, CellIndex(pc, r))) return 1;
    }
    // W1 in the column with W2 in the row is the row case with the wings
    // swapped, already searched.
    for (int r = 0; r < 9; ++r) {
      if (r == pr || !FirstWing(cells, pivot, CellIndex(pc, r), &pair)) continue;
      if (SecondWingInBox(solver, cells, pair)) return 1;
    }
  }
  return 0;
}
