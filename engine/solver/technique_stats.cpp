#include "engine/solver/technique_stats.h"

#include <cstring>

#include "engine/solver/solver_step.h"
#include "engine/solver/solver_tables.h"

namespace {

// The record that the trace counts into, named by TraceAndApply before it
// traces (single solve at a time, like the rest of the working state).
TechniqueStats s_dummyStats;
TechniqueStats* s_traceStats = &s_dummyStats;

bool IsTechnique(int32_t type) {
  switch (type) {
    case kStepXWing:
    case kStepSwordfish:
    case kStepJellyfish:
    case kStepXYWing:
    case kStepColours:
      return true;
    default:
      return false;
  }
}

bool IsGreaterLess(int32_t type) {
  return type == kStepGLSingle || type == kStepGLDirect || type == kStepGLIndirect;
}

bool HoldsDigit(uint16_t mask, int d) {
  return (mask >> d) & 1;
}

// Counts one use of a technique; a flag of 0 counts it without rating it.
int Count(uint16_t& counter, uint16_t flag, int points) {
  ++counter;
  s_traceStats->flags |= flag;
  return points;
}

// The records whose needed and visited flags a trace has set since
// ClearTraceMarks last ran: a trace reaches few of the records, so clearing
// these is what clearing every older record comes to. Each record enters
// once, when it is first visited; more than the pool holds means traces ran
// without a clear in between, and the next clear walks the whole list.
SolverStep* s_marked[kSolverStepPoolSize];
int s_markedCount = 0;
bool s_markedOverflow = false;

void Remember(SolverStep* q) {
  if (s_markedCount < kSolverStepPoolSize)
    s_marked[s_markedCount++] = q;
  else
    s_markedOverflow = true;
}

// Marking counts a record without tracing it further. It also sets the
// visited flag, so a record counts at most once per traced placement.
void Mark(SolverStep* q, uint8_t sub) {
  Remember(q);
  q->needed = 1;
  q->visited = 1;
  q->sub = sub;
}

int MarkElimination(SolverStep* q, uint8_t sub) {
  Mark(q, sub);
  return Count(s_traceStats->eliminations, kTechElimination, 10);
}

int MarkIsolation(SolverStep* q) {
  Mark(q, 0);
  return Count(s_traceStats->isolations, kTechIsolation, 50);
}

int MarkGLSingle(SolverStep* q) {
  Mark(q, 1);
  return Count(s_traceStats->glSingles, 0, 40);
}

int MarkGLDirect(SolverStep* q) {
  Mark(q, 1);
  return Count(s_traceStats->glDirect, kTechGLDirect, 80);
}

int TraceWithSub(SolverStep* q) {
  q->sub = 1;
  return TraceStep(q);
}

bool Touched(const SolverStep* q, int32_t unitKind, int unitIndex) {
  switch (unitKind) {
    case kUnitRow:
      return q->TouchedRow(unitIndex);
    case kUnitColumn:
      return q->TouchedColumn(unitIndex);
    case kUnitBox:
      return q->TouchedBox(unitIndex);
    default:
      return false;
  }
}

// The indexed eliminations of digit d that can have removed a candidate in
// unit (kind, index): the unit's own and those of the units crossing it.
// Each is a record of g_eliminationIndex, older than every record that is
// not.
template <typename Each>
void ForEliminationsTouching(int d, int32_t kind, int index, Each each) {
  if (d < 0 || d > 8 || index < 0 || index > 8) return;
  SolverStep* const(&units)[27] = g_eliminationIndex.byUnit[d];
  auto take = [&each](SolverStep* q) {
    if (q) each(q);
  };
  switch (kind) {
    case kUnitRow:
      take(units[index]);
      for (int c = 0; c < 9; ++c) take(units[kColumnKey + c]);
      for (int b = 3 * (index / 3); b < 3 * (index / 3) + 3; ++b) take(units[kBoxKey + b]);
      break;
    case kUnitColumn:
      take(units[kColumnKey + index]);
      for (int r = 0; r < 9; ++r) take(units[r]);
      for (int b = index / 3; b < 9; b += 3) take(units[kBoxKey + b]);
      break;
    case kUnitBox:
      take(units[kBoxKey + index]);
      for (int i = 0; i < 3; ++i) {
        take(units[3 * (index / 3) + i]);
        take(units[kColumnKey + 3 * (index % 3) + i]);
      }
      break;
    default:
      break;
  }
}

// The indexed eliminations of digit d that can have removed a candidate at
// the cell: those of its row, column and box.
template <typename Each>
void ForEliminationsAt(int d, int column, int row, Each each) {
  if (d < 0 || d > 8 || column < 0 || column > 8 || row < 0 || row > 8) return;
  SolverStep* const(&units)[27] = g_eliminationIndex.byUnit[d];
  SolverStep* const cellUnits[3] = {units[row], units[kColumnKey + column],
                                    units[kBoxKey + BoxOf(column, row)]};
  for (SolverStep* q : cellUnits)
    if (q) each(q);
}

// The walks below go from the record to older ones. Once one meets an
// indexed record, only indexed eliminations are left, and the walk takes
// those of them that its rule can match from the index instead. A walk's
// rule only marks an elimination (never traces further from one), so the
// order among them does not change what it marks.

int TracePlacement(SolverStep* r) {
  const int d = r->digit;
  const int box = r->unitIndex;
  const int position = g_solverTables.singleFree[r->mask & kAllDigits];
  if (position < 0 || box > 8) return 0;
  const int column = BoxColumn(box, position);
  const int row = BoxRow(box, position);
  int points = 0;
  if (r->sub == 0) {
    SolverStep* q = r->next;
    for (; q && !q->indexed; q = q->next) {
      if (q->visited) continue;
      switch (q->type) {
        case kStepElimination:
          if (q->digit != d && q->RemovedAt(column, row)) points += MarkIsolation(q);
          break;
        case kStepProjection:
          if (q->digit != d && q->RemovedAt(column, row)) points += TraceStep(q);
          break;
        case kStepNRule:
          if (HoldsDigit(q->digit, d)) break;
          if (q->unitKind == kUnitBox ? q->unitIndex == box : q->RemovedAt(column, row))
            points += TraceStep(q);
          break;
        default:
          if (IsTechnique(q->type)) {
            if (q->RemovedAt(column, row)) points += TraceStep(q);
          } else if (IsGreaterLess(q->type)) {
            if (!HoldsDigit(q->digit, d) && q->TouchedRow(row) && q->TouchedColumn(column))
              points += TraceStep(q);
          }
          break;
      }
    }
    if (q) {
      for (int e = 0; e < 9; ++e) {
        if (e == d) continue;
        ForEliminationsAt(e, column, row, [&](SolverStep* x) {
          if (!x->visited && x->RemovedAt(column, row)) points += MarkIsolation(x);
        });
      }
    }
    return points;
  }
  SolverStep* q = r->next;
  for (; q && !q->indexed; q = q->next) {
    if (q->type == kStepSingle || q->type == kStepReduction) return points + TraceStep(q);
    if (q->visited) continue;
    if (q->type == kStepElimination) {
      if (q->digit == d && q->TouchedBox(box)) points += MarkElimination(q, 1);
    } else if ((q->type == kStepProjection && q->digit == d) || q->type == kStepNRule ||
               IsTechnique(q->type)) {
      if (q->TouchedBox(box)) points += TraceStep(q);
    } else if (IsGreaterLess(q->type)) {
      if (HoldsDigit(q->digit, d) && !HoldsDigit(q->mask, d)) {
        bool touched = r->unitKind == kUnitRow      ? q->TouchedRow(row)
                       : r->unitKind == kUnitColumn ? q->TouchedColumn(column)
                                                    : q->TouchedBox(box);
        if (touched) points += TraceStep(q);
      }
    }
  }
  if (q) {
    ForEliminationsTouching(d, kUnitBox, box, [&](SolverStep* x) {
      if (!x->visited && x->TouchedBox(box)) points += MarkElimination(x, 1);
    });
  }
  return points;
}

// A reduction (the digit confined to a line within a box) and a projection
// (confined to a box within a line) take the same later records in the unit
// they cleared. Only a reduction limits the eliminations it takes to the
// crossing lines and boxes, and goes on to indirect greater-less steps.
int TraceConfinement(SolverStep* r, int32_t kind, int index, bool reduction, int points) {
  const int d = r->digit;
  const int32_t crossing = kind == kUnitRow ? kUnitColumn : kUnitRow;
  SolverStep* q = r->next;
  for (; q && !q->indexed; q = q->next) {
    if (q->visited || !Touched(q, kind, index)) continue;
    switch (q->type) {
      case kStepElimination:
        if (q->digit == d && (!reduction || q->unitKind == kUnitBox || q->unitKind == crossing))
          points += MarkElimination(q, 1);
        break;
      case kStepProjection:
        if (q->digit == d) points += TraceWithSub(q);
        break;
      case kStepNRule:
        points += TraceWithSub(q);
        break;
      case kStepGLSingle:
        if (HoldsDigit(q->digit, d)) points += MarkGLSingle(q);
        break;
      case kStepGLDirect:
        if (HoldsDigit(q->digit, d)) points += MarkGLDirect(q);
        break;
      case kStepGLIndirect:
        if (reduction && HoldsDigit(q->digit, d) && !HoldsDigit(q->mask, d)) points += TraceStep(q);
        break;
      default:
        if (IsTechnique(q->type)) points += TraceStep(q);
        break;
    }
  }
  if (q) {
    ForEliminationsTouching(d, kind, index, [&](SolverStep* x) {
      if (!x->visited && Touched(x, kind, index) &&
          (!reduction || x->unitKind == kUnitBox || x->unitKind == crossing))
        points += MarkElimination(x, 1);
    });
  }
  return points;
}

int TraceReduction(SolverStep* r) {
  const int points = Count(s_traceStats->reductions, kTechReduction, 110);
  return TraceConfinement(r, r->unitKind, r->unitIndex, true, points);
}

int TraceProjection(SolverStep* r) {
  const int points = Count(s_traceStats->projections, kTechProjection, 150);
  return TraceConfinement(r, kUnitBox, r->unitIndex, false, points);
}

int TraceNRule(SolverStep* r) {
  TechniqueStats& s = *s_traceStats;
  int points;
  switch (g_solverTables.freeCount[r->digit & kAllDigits]) {
    case 7:
      points = Count(s.pairs, kTechPair, 200);
      break;
    case 6:
      points = Count(s.triples, kTechTriple, 300);
      break;
    default:
      points = Count(s.quads, kTechQuad, 1000);
      break;
  }
  SolverStep* q = r->next;
  for (; q && !q->indexed; q = q->next) {
    if (q->visited || !Touched(q, r->unitKind, r->unitIndex)) continue;
    if (q->type == kStepElimination) {
      if (HoldsDigit(r->digit, q->digit)) points += MarkElimination(q, 1);
    } else if ((q->type == kStepProjection && HoldsDigit(r->digit, q->digit)) || q->type == kStepNRule ||
               IsTechnique(q->type)) {
      points += TraceWithSub(q);
    }
  }
  if (q) {
    for (int e = 0; e < 9; ++e) {
      if (!HoldsDigit(r->digit, e)) continue;
      ForEliminationsTouching(e, r->unitKind, r->unitIndex, [&](SolverStep* x) {
        if (!x->visited && Touched(x, r->unitKind, r->unitIndex)) points += MarkElimination(x, 1);
      });
    }
  }
  return points;
}

int TraceFish(SolverStep* r, uint16_t& counter, uint16_t bit, int ownPoints) {
  int points = Count(counter, bit, ownPoints);
  const int d = r->digit;
  SolverStep* q = r->next;
  for (; q && !q->indexed; q = q->next) {
    if (q->visited) continue;
    bool concerns = q->type == kStepNRule ? !HoldsDigit(q->digit, d) : q->digit == d;
    if (concerns) points += TraceWithSub(q);
  }
  if (q && d < 9) {
    for (SolverStep* x : g_eliminationIndex.byUnit[d])
      if (x && !x->visited) points += TraceWithSub(x);
  }
  return points;
}

int TraceXYWing(SolverStep* r) {
  int points = Count(s_traceStats->xyWings, kTechXYWing, 800);
  const int cells[3][2] = {{r->mask, r->unitIndex}, {r->extra[0], r->extra[1]}, {r->extra[2], r->extra[3]}};
  auto removedAtACell = [&cells](const SolverStep* q) {
    for (const auto& cell : cells)
      if (cell[0] < 9 && cell[1] < 9 && q->RemovedAt(cell[0], cell[1])) return true;
    return false;
  };
  SolverStep* q = r->next;
  for (; q && !q->indexed; q = q->next)
    if (!q->visited && removedAtACell(q)) points += TraceWithSub(q);
  if (q) {
    for (const auto& cell : cells) {
      if (cell[0] >= 9 || cell[1] >= 9) continue;
      for (int e = 0; e < 9; ++e)
        ForEliminationsAt(e, cell[0], cell[1], [&](SolverStep* x) {
          if (!x->visited && removedAtACell(x)) points += TraceWithSub(x);
        });
    }
  }
  return points;
}

int TraceGLIndirect(SolverStep* r) {
  int points = Count(s_traceStats->glIndirect, kTechGLIndirect, 200);
  r->sub = r->digit & 1 ? 1 : 0;
  const int sourceColumn = r->unitIndex % 9;
  const int sourceRow = r->unitIndex / 9;
  SolverStep* q = r->next;
  for (; q && !q->indexed; q = q->next) {
    if (q->visited || !q->TouchedColumn(sourceColumn) || !q->TouchedRow(sourceRow)) continue;
    switch (q->type) {
      case kStepElimination:
        points += MarkElimination(q, 1);
        break;
      case kStepProjection:
      case kStepNRule:
      case kStepGLSingle:
        points += TraceStep(q);
        break;
      case kStepGLDirect:
      case kStepGLIndirect:
        if ((q->digit & 1) == r->sub) points += TraceStep(q);
        break;
      default:
        if (IsTechnique(q->type)) points += TraceStep(q);
        break;
    }
  }
  if (q) {
    for (int e = 0; e < 9; ++e)
      ForEliminationsAt(e, sourceColumn, sourceRow, [&](SolverStep* x) {
        if (!x->visited && x->TouchedColumn(sourceColumn) && x->TouchedRow(sourceRow))
          points += MarkElimination(x, 1);
      });
  }
  return points;
}

}  // namespace

void SetTraceStats(TechniqueStats* stats) {
  s_traceStats = stats ? stats : &s_dummyStats;
}

void ClearTraceMarks(SolverStep* last) {
  ExtendEliminationIndex();
  if (s_markedOverflow) {
    for (SolverStep* q = last; q; q = q->next) {
      q->needed = 0;
      q->visited = 0;
      if (q == g_solverStepPool.head) break;
    }
  } else {
    for (int i = 0; i < s_markedCount; ++i) s_marked[i]->needed = s_marked[i]->visited = 0;
    last->needed = 0;
    last->visited = 0;
  }
  s_markedCount = 0;
  s_markedOverflow = false;
}

int TraceStep(SolverStep* r) {
  if (r->visited) return 0;
  Remember(r);
  r->needed = 1;
  r->visited = 1;
  TechniqueStats& s = *s_traceStats;
  switch (r->type) {
    case kStepPlacement:
      return TracePlacement(r);
    case kStepSingle:
      return Count(s.singles, kTechSingle, 5);
    case kStepElimination:
      r->sub = 1;
      return Count(s.eliminations, kTechElimination, 10);
    case kStepReduction:
      return TraceReduction(r);
    case kStepProjection:
      return TraceProjection(r);
    case kStepNRule:
      return TraceNRule(r);
    case kStepXWing:
      return TraceFish(r, s.xWings, kTechXWing, 500);
    case kStepSwordfish:
      return TraceFish(r, s.swordfish, kTechSwordfish, 1000);
    case kStepJellyfish:
      return TraceFish(r, s.jellyfish, kTechJellyfish, 1000);
    case kStepColours:
      return TraceFish(r, s.colours, kTechColours, 1500);
    case kStepXYWing:
      return TraceXYWing(r);
    case kStepGLSingle:
      return Count(s.glSingles, 0, 40);
    case kStepGLDirect:
      return Count(s.glDirect, kTechGLDirect, 80);
    case kStepGLIndirect:
      return TraceGLIndirect(r);
    default:
      return 0;
  }
}

int TechniqueStats::RateLevel(bool greaterLess) const {
  if (flags & 0x1780) return 5;
  if (flags & 0x0860) return 4;
  if (greaterLess) {
    if (reductions > 0) return 3;
    if (isolations > 0) return 2;
    return 1;
  }
  if (projections > 1) return 3;
  if (flags & 0x0028) return 3;
  if (flags & 0x0004) return 2;
  if (projections == 1) return 2;
  return 1;
}

const char16_t* TechniqueStats::LevelLetter(bool greaterLess) {
  static const char16_t kLetters[] = u"ERMHX";
  int level = RateLevel(greaterLess);
  letter[0] = level >= 1 && level <= 5 ? kLetters[level - 1] : u'?';
  letter[1] = 0;
  return letter;
}

void TechniqueStats::CopyFrom(const TechniqueStats& other) {
  std::memcpy(this, &other, sizeof *this);
}

void TechniqueStats::Clear() {
  std::memset(this, 0, sizeof *this);
}
