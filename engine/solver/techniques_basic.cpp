// Singles, projections and hidden subsets: the everyday techniques.
#include <cstdint>
#include <cstring>

#include "engine/solver/solver_tables.h"
#include "engine/solver/techniques.h"

namespace {

// A 9-bit mask (bit set = excluded) that leaves exactly one position free.
constexpr bool SingleFree(uint16_t mask) {
  const unsigned free = ~mask & kAllDigits;
  return free && !(free & (free - 1));
}

using EightMasks = uint16_t __attribute__((vector_size(16)));

// True when one of masks[0 .. 7] leaves exactly one position free: eight
// masks tested at once, most often none.
inline bool AnySingleFree(const uint16_t* masks) {
  EightMasks v;
  std::memcpy(&v, masks, sizeof v);
  const EightMasks free = ~v & kAllDigits;
  const auto single = (free != 0) & ((free & (free - 1)) == 0);
  uint64_t halves[2];
  std::memcpy(halves, &single, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

// Calls each(i) for the masks[i] that leave exactly one position free, i
// rising, until it returns true; true then.
template <typename Each>
bool FirstSingleFree(const uint16_t* masks, int count, Each each) {
  for (int i = 0; i < count; i += 8) {
    if (i + 8 <= count && !AnySingleFree(masks + i)) continue;
    for (int k = i; k < i + 8 && k < count; ++k)
      if (SingleFree(masks[k]) && each(k)) return true;
  }
  return false;
}

// The same over two arrays in step, first[i] before second[i]: each(i, 0)
// for the first, each(i, 1) for the second.
template <typename Each>
bool FirstSingleFreeOfTwo(const uint16_t* first, const uint16_t* second, int count, Each each) {
  for (int i = 0; i < count; i += 8) {
    if (i + 8 <= count && !AnySingleFree(first + i) && !AnySingleFree(second + i)) continue;
    for (int k = i; k < i + 8 && k < count; ++k) {
      if (SingleFree(first[k]) && each(k, 0)) return true;
      if (SingleFree(second[k]) && each(k, 1)) return true;
    }
  }
  return false;
}

// The digit index that the given cells lack, or -1 when the cells do not
// leave exactly one digit (a board with a repeated digit).
template <typename CellOf>
int MissingDigit(const CLogicalSolver& solver, CellOf cellOf) {
  unsigned present = 0;
  for (int k = 0; k < 9; ++k) {
    int v = solver.values[cellOf(k)];
    if (v >= 1 && v <= 9) present |= 1u << (v - 1);
  }
  return g_solverTables.singleFree[present & kAllDigits];
}

int FullHouseIn(CLogicalSolver& solver, int32_t unitKind, int unit, int column, int row, int digit) {
  if (digit < 0 || !PlacementQualifies(solver, column, row)) return 0;
  SolverStep* record = SolverStepAllocate();
  const SolverWorkingState& w = g_solverWork;
  record->type = kStepSingle;
  record->unitKind = unitKind;
  record->unitIndex = static_cast<uint16_t>(unit);
  record->mask = unitKind == kUnitBox   ? w.boxOccupied[unit]
                 : unitKind == kUnitRow ? w.rowOccupied[unit]
                                        : w.columnOccupied[unit];
  record->digit = static_cast<uint16_t>(digit);
  return solver.PlaceFound(column, row, digit, 1, unitKind);
}

}  // namespace

int FullHouse(CLogicalSolver& solver) {
  const SolverWorkingState& w = g_solverWork;
  if (FirstSingleFree(w.boxOccupied, 9, [&](int b) {
        const int p = g_solverTables.singleFree[w.boxOccupied[b]];
        const int digit =
            MissingDigit(solver, [b](int k) { return CellIndex(BoxColumn(b, k), BoxRow(b, k)); });
        return FullHouseIn(solver, kUnitBox, b, BoxColumn(b, p), BoxRow(b, p), digit) != 0;
      }))
    return 1;
  // Rows and columns take turns: row k, then column k.
  return FirstSingleFreeOfTwo(w.rowOccupied, w.columnOccupied, 9, [&](int k, int column) {
    if (!column) {
      const int digit = MissingDigit(solver, [k](int i) { return CellIndex(i, k); });
      return FullHouseIn(solver, kUnitRow, k, g_solverTables.singleFree[w.rowOccupied[k]], k, digit) != 0;
    }
    const int digit = MissingDigit(solver, [k](int i) { return CellIndex(k, i); });
    return FullHouseIn(solver, kUnitColumn, k, k, g_solverTables.singleFree[w.columnOccupied[k]], digit) != 0;
  });
}

int BoxHiddenSingle(CLogicalSolver& solver, const uint16_t (&boxMasks)[9][9]) {
  // Digit by digit, box by box: the order of the masks in memory.
  return FirstSingleFree(&boxMasks[0][0], 81, [&](int i) {
    const int d = i / 9, b = i % 9;
    const int p = g_solverTables.singleFree[boxMasks[d][b] & kAllDigits];
    const int column = BoxColumn(b, p), row = BoxRow(b, p);
    return PlacementQualifies(solver, column, row) && solver.PlaceFound(column, row, d, 1, kUnitBox) != 0;
  });
}

namespace {

// A line's hidden single is recorded as a reduction of that line before it
// is placed; `position` is the cell's place along the line.
bool PlaceLineSingle(CLogicalSolver& solver, int32_t kind, int line, int position, int d) {
  SolverStep* record = SolverStepAllocate();
  record->type = kStepReduction;
  record->unitKind = kind;
  record->unitIndex = static_cast<uint16_t>(line);
  record->mask = static_cast<uint16_t>(kAllDigits - Bit(position));
  record->digit = static_cast<uint16_t>(d);
  const bool alongRow = kind == kUnitRow;
  return solver.PlaceFound(alongRow ? position : line, alongRow ? line : position, d, 1, kind);
}

}  // namespace

int LineHiddenSingle(CLogicalSolver& solver, const uint16_t (&rowMasks)[9][9],
                     const uint16_t (&columnMasks)[9][9]) {
  // Digit by digit, row k and then column k.
  return FirstSingleFreeOfTwo(&rowMasks[0][0], &columnMasks[0][0], 81, [&](int i, int column) {
    const int d = i / 9, k = i % 9;
    if (!column) {
      const int c = g_solverTables.singleFree[rowMasks[d][k] & kAllDigits];
      return PlacementQualifies(solver, c, k) && PlaceLineSingle(solver, kUnitRow, k, c, d);
    }
    const int r = g_solverTables.singleFree[columnMasks[d][k] & kAllDigits];
    return PlacementQualifies(solver, k, r) && PlaceLineSingle(solver, kUnitColumn, k, r, d);
  });
}

int NakedSingle(CLogicalSolver& solver) {
  const uint16_t* cells = g_solverWork.working.cell;
  return FirstSingleFree(cells, kCells, [&](int cell) {
    const int digit = g_solverTables.singleFree[cells[cell] & kAllDigits];
    const int column = cell / 9, row = cell % 9;
    return PlacementQualifies(solver, column, row) && solver.PlaceFound(column, row, digit, 0, kUnitBox) != 0;
  });
}

namespace {

// The position masks of each digit on which Projection last found nothing.
// What it finds for a digit depends on that digit's masks alone (the cell
// masks agree with them), and a pass after a later technique's finding
// mostly meets the same masks again.
struct ProjectionMemo {
  uint16_t box[9][9], row[9][9], column[9][9];
  bool barren[9];
};

// One solve at a time, like the rest of the solver's working state.
ProjectionMemo s_projectionMemo;

bool Barren(const SolverMaskSet& working, int d) {
  const ProjectionMemo& m = s_projectionMemo;
  return m.barren[d] && std::memcmp(m.box[d], working.box[d], sizeof m.box[d]) == 0 &&
         std::memcmp(m.row[d], working.row[d], sizeof m.row[d]) == 0 &&
         std::memcmp(m.column[d], working.column[d], sizeof m.column[d]) == 0;
}

void RememberBarren(const SolverMaskSet& working, int d) {
  ProjectionMemo& m = s_projectionMemo;
  std::memcpy(m.box[d], working.box[d], sizeof m.box[d]);
  std::memcpy(m.row[d], working.row[d], sizeof m.row[d]);
  std::memcpy(m.column[d], working.column[d], sizeof m.column[d]);
  m.barren[d] = true;
}

}  // namespace

int Projection(CLogicalSolver& solver) {
  (void)solver;
  SolverMaskSet& working = g_solverWork.working;
  for (int d = 0; d < 9; ++d) {
    if (Barren(working, d)) continue;
    // A digit confined to one line within a box leaves the rest of the line.
    for (int b = 0; b < 9; ++b) {
      const uint16_t boxMask = working.box[d][b];
      const BoxProjectionEntry& entry = g_solverTables.boxProjection[boxMask & kAllDigits];
      if (!entry.kind) continue;
      const int c0 = 3 * (b % 3), r0 = 3 * (b / 3);
      // Most confinements leave nothing to eliminate: look before taking a
      // record, at the line's mask, which agrees with the cells.
      const uint16_t freeOutside =
          entry.kind == 1 ? static_cast<uint16_t>(~working.row[d][r0 + entry.rowOffset] & ~(7 << c0))
                          : static_cast<uint16_t>(~working.column[d][c0 + entry.columnOffset] & ~(7 << r0));
      if (!(freeOutside & kAllDigits)) continue;
      SolverStep* record = SolverStepAllocate();
      bool eliminated = false;
      if (entry.kind == 1) {
        const int row = r0 + entry.rowOffset;
        for (int c = 0; c < 9; ++c)
          if (c / 3 != b % 3) eliminated |= EliminateCandidate(record, c, row, d);
      } else {
        const int column = c0 + entry.columnOffset;
        for (int r = 0; r < 9; ++r)
          if (r / 3 != b / 3) eliminated |= EliminateCandidate(record, column, r, d);
      }
      if (!eliminated) {
        SolverStepReleaseNewest(record);
        continue;
      }
      record->type = kStepProjection;
      record->unitKind = entry.kind == 1 ? kUnitRow : kUnitColumn;
      record->unitIndex = static_cast<uint16_t>(b);
      record->mask = boxMask;
      record->digit = static_cast<uint16_t>(d);
      return 1;
    }
    // A digit confined to one box within a line leaves the rest of the box.
    for (int pass = 0; pass < 2; ++pass) {
      const bool rows = pass == 0;
      for (int k = 0; k < 9; ++k) {
        const uint16_t lineMask = rows ? working.row[d][k] : working.column[d][k];
        const LineSegmentEntry& entry = g_solverTables.lineSegment[lineMask & kAllDigits];
        if (entry.kind != 3) continue;
        const int s = entry.start;
        const int box = rows ? 3 * (k / 3) + s / 3 : 3 * (s / 3) + k / 3;
        const uint16_t lineInBox = static_cast<uint16_t>(rows ? 7 << (3 * (k % 3)) : (1 | 8 | 64) << (k % 3));
        if (!(~working.box[d][box] & ~lineInBox & kAllDigits)) continue;
        SolverStep* record = SolverStepAllocate();
        bool eliminated = false;
        if (rows) {
          for (int c = s; c < s + 3; ++c)
            for (int r = 3 * (k / 3); r < 3 * (k / 3) + 3; ++r)
              if (r != k) eliminated |= EliminateCandidate(record, c, r, d);
        } else {
          for (int c = 3 * (k / 3); c < 3 * (k / 3) + 3; ++c)
            if (c != k)
              for (int r = s; r < s + 3; ++r) eliminated |= EliminateCandidate(record, c, r, d);
        }
        if (!eliminated) {
          SolverStepReleaseNewest(record);
          continue;
        }
        record->type = kStepProjection;
        record->unitKind = kUnitBox;
        record->unitIndex = static_cast<uint16_t>(box);
        record->mask = working.box[d][box];
        record->digit = static_cast<uint16_t>(d);
        return 1;
      }
    }
    RememberBarren(working, d);
  }
  return 0;
}

namespace {

struct SubsetSearch {
  int32_t unitKind;
  int unit;
  int size;
  int digits[9];
  uint16_t masks[9];  // the unit's position masks of the candidate digits
  int digitCount;
};

template <typename Set>
auto& UnitMask(Set& set, int32_t unitKind, int digit, int unit) {
  return unitKind == kUnitBox   ? set.box[digit][unit]
         : unitKind == kUnitRow ? set.row[digit][unit]
                                : set.column[digit][unit];
}

void UnitCell(int32_t unitKind, int unit, int position, int* column, int* row) {
  if (unitKind == kUnitBox) {
    *column = BoxColumn(unit, position);
    *row = BoxRow(unit, position);
  } else if (unitKind == kUnitRow) {
    *column = position;
    *row = unit;
  } else {
    *column = unit;
    *row = position;
  }
}

// Applies the subset (digit mask, free positions); true when it eliminated.
bool ApplySubset(const SubsetSearch& s, uint16_t digitSet, uint16_t positions) {
  SolverMaskSet& working = g_solverWork.working;
  SolverStep* record = SolverStepAllocate();
  bool changed = false;
  for (int e = 0; e < 9; ++e) {
    if (digitSet & Bit(e)) continue;
    uint16_t& mask = UnitMask(working, s.unitKind, e, s.unit);
    if ((mask & positions) != positions) {
      mask |= positions;
      changed = true;
    }
  }
  if (!changed) {
    SolverStepReleaseNewest(record);
    return false;
  }
  for (int p = 0; p < 9; ++p) {
    if (!(positions & Bit(p))) continue;
    int column, row;
    UnitCell(s.unitKind, s.unit, p, &column, &row);
    for (int e = 0; e < 9; ++e)
      if (!(digitSet & Bit(e))) EliminateCandidate(record, column, row, e);
  }
  record->type = kStepNRule;
  record->unitKind = s.unitKind;
  record->unitIndex = static_cast<uint16_t>(s.unit);
  record->mask = positions;
  record->digit = digitSet;
  return true;
}

// Combinations of `size` candidate digits in lexicographic order; `freeAnd`
// is the AND of the chosen masks (its clear bits: the union of positions).
bool ChooseSubset(const SubsetSearch& s, int from, int chosen, uint16_t digitSet, uint16_t freeAnd) {
  if (chosen == s.size) {
    if (g_solverTables.freeCount[freeAnd] != s.size) return false;
    return ApplySubset(s, digitSet, static_cast<uint16_t>(kAllDigits & ~freeAnd));
  }
  for (int i = from; i <= s.digitCount - (s.size - chosen); ++i) {
    const uint16_t next = freeAnd & s.masks[i];
    if (g_solverTables.freeCount[next] > s.size) continue;
    if (ChooseSubset(s, i + 1, chosen + 1, digitSet | Bit(s.digits[i]), next)) return true;
  }
  return false;
}

}  // namespace

int NRule(CLogicalSolver& solver, int smallestN, int largestN) {
  (void)solver;
  const SolverWorkingState& w = g_solverWork;
  const int32_t kinds[3] = {kUnitBox, kUnitRow, kUnitColumn};
  for (int32_t unitKind : kinds) {
    const uint16_t* occupied = unitKind == kUnitBox   ? w.boxOccupied
                               : unitKind == kUnitRow ? w.rowOccupied
                                                      : w.columnOccupied;
    for (int u = 0; u < 9; ++u) {
      const int empty = g_solverTables.freeCount[occupied[u]];
      const int last = (empty < largestN + 1 ? empty : largestN + 1) - 1;
      if (last < smallestN) continue;
      SubsetSearch s{unitKind, u, 0, {}, {}, 0};
      for (int d = 0; d < 9; ++d) {
        uint16_t mask = UnitMask(w.working, unitKind, d, u) & kAllDigits;
        int n = g_solverTables.freeCount[mask];
        if (mask == kAllDigits || n < 2 || n > largestN) continue;
        s.digits[s.digitCount] = d;
        s.masks[s.digitCount] = mask;
        ++s.digitCount;
      }
      for (int n = smallestN; n <= last; ++n) {
        if (s.digitCount < n) break;
        s.size = n;
        if (ChooseSubset(s, 0, 0, 0, kAllDigits)) return 1;
      }
    }
  }
  return 0;
}
