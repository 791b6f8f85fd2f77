/*
 * Steps live in one static array threaded as a doubly linked list: used records run from head to
 * newest, free ones follow from firstFree, with forward leading to the younger record and next to
 * the older. Releasing the newest record just moves that boundary. Beside the list, an index maps
 * a digit and unit to a base elimination; it covers an unbroken run of the oldest used records, is
 * extended from its last entry, and is emptied when a record in it is released.
 */
#include "engine/solver/solver_step.h"

#include <cstddef>
#include <cstring>

#include "engine/solver/board_geometry.h"

SolverStep g_solverSteps[kSolverStepPoolSize];
SolverStepPool g_solverStepPool;
EliminationIndex g_eliminationIndex;

namespace {

struct CellPlace {
  uint8_t box, position;
};

constexpr struct CellPlaces {
  CellPlace at[kCells];
} kCellPlaces = [] {
  CellPlaces t{};
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r)
      t.at[CellIndex(c, r)] = {static_cast<uint8_t>(BoxOf(c, r)), static_cast<uint8_t>(BoxPosition(c, r))};
  return t;
}();

void ClearCellMasks(SolverStep* record) {
  std::memset(record->byRow, 0, sizeof record->byRow);
  std::memset(record->byColumn, 0, sizeof record->byColumn);
  std::memset(record->byBox, 0, sizeof record->byBox);
  record->masksClear = 1;
}

// A null head means the list was never linked; once linked, head stays non-null even when no
// record is used.
void EnsureLinked() {
  if (!g_solverStepPool.head) SolverStepPoolInit();
}

// Leaves the records' own indexed flags alone; DropIndex clears those first.
void EmptyIndex() {
  EliminationIndex& x = g_eliminationIndex;
  std::memset(x.byUnit, 0, sizeof x.byUnit);
  x.newest = nullptr;
  x.stopped = false;
}

// The indexed records are the oldest used ones.
void DropIndex() {
  if (g_eliminationIndex.newest) {
    for (SolverStep* q = g_solverStepPool.head; q && q->indexed; q = q->forward) {
      q->indexed = 0;
      if (q == g_eliminationIndex.newest) break;
    }
  }
  EmptyIndex();
}

int UnitKey(const SolverStep& q) {
  switch (q.unitKind) {
    case kUnitRow:
      return q.unitIndex;
    case kUnitColumn:
      return kColumnKey + q.unitIndex;
    default:
      return kBoxKey + q.unitIndex;
  }
}

}  // namespace

void SolverStep::MarkCell(SolverStep* record, int column, int row) {
  // masksClear means the masks were zeroed once, not that they are empty: it stays 1 while bits
  // accumulate, so later marks add to earlier ones. Column 4, row 7 sets bit 4 of byRow[7] and bit
  // 7 of byColumn[4].
  if (!record->masksClear) ClearCellMasks(record);
  const CellPlace place = kCellPlaces.at[CellIndex(column, row)];
  record->byRow[row] |= static_cast<uint16_t>(1u << column);
  record->byColumn[column] |= static_cast<uint16_t>(1u << row);
  record->byBox[place.box] |= static_cast<uint16_t>(1u << place.position);
}

void SolverStepPoolInit() {
  SolverStepPool& p = g_solverStepPool;
  for (int i = 0; i < kSolverStepPoolSize; ++i) {
    SolverStep* r = &g_solverSteps[i];
    r->forward = i + 1 < kSolverStepPoolSize ? &g_solverSteps[i + 1] : nullptr;
    r->next = i > 0 ? &g_solverSteps[i - 1] : nullptr;
    r->indexed = 0;
    ClearCellMasks(r);
  }
  p.head = &g_solverSteps[0];
  p.newest = nullptr;
  p.firstFree = &g_solverSteps[0];
  p.count = 0;
  p.lastPlacement = nullptr;
  p.scratch.forward = nullptr;
  p.scratch.next = nullptr;
  EmptyIndex();
}

SolverStep* SolverStepAllocateAside() {
  EnsureLinked();
  if (SolverStepPoolOpen()) return SolverStepAllocate();
  SolverStepPool& p = g_solverStepPool;
  SolverStepClearFields(&p.scratch);
  p.scratch.forward = nullptr;
  p.scratch.next = nullptr;
  // The single scratch record is neither linked nor counted, and the next call that finds the pool
  // closed clears it again.
  return &p.scratch;
}

void SolverStepSkipAside() {
  EnsureLinked();
  if (!SolverStepPoolOpen()) SolverStepClearFields(&g_solverStepPool.scratch);
}

void SolverStepReleaseNewest(SolverStep* record) {
  SolverStepPool& p = g_solverStepPool;
  if (!record || IsScratchStep(record) || !p.newest) return;
  if (record != p.newest) {
    SolverStepRelease(record);
    return;
  }
  if (record->indexed) DropIndex();
  p.firstFree = p.newest;
  // The links stay as they are: with A B C used, releasing C makes B the newest and C the first
  // free record.
  p.newest = p.newest == p.head ? nullptr : p.newest->next;
  --p.count;
  if (p.lastPlacement == record) p.lastPlacement = nullptr;
}

void SolverStepRelease(SolverStep* record) {
  SolverStepPool& p = g_solverStepPool;
  if (!record || IsScratchStep(record) || !p.newest) return;
  if (record == p.newest) {
    SolverStepReleaseNewest(record);
    return;
  }
  // Must precede the unlinking, since DropIndex walks the used list to reach this record's flag.
  if (record->indexed) DropIndex();
  // Unlink from the used part (it is not the newest, so record->forward is
  // a used record).
  SolverStep* older = record == p.head ? nullptr : record->next;
  SolverStep* newer = record->forward;
  newer->next = older;
  if (older)
    older->forward = newer;
  else
    p.head = newer;
  // Insert right after the first free record.
  SolverStep* first = p.firstFree;
  SolverStep* after = first->forward;
  // Going in behind firstFree keeps the link from newest to firstFree intact: A B C | D E becomes
  // A C | D B E when B is released.
  first->forward = record;
  record->next = first;
  record->forward = after;
  if (after) after->next = record;
  --p.count;
  if (p.lastPlacement == record) p.lastPlacement = nullptr;
}

void SolverStepPoolReset() {
  EnsureLinked();
  SolverStepPool& p = g_solverStepPool;
  p.newest = nullptr;
  p.firstFree = p.head;
  p.count = 0;
  p.lastPlacement = nullptr;
  // The records are free now: their flags are cleared when they are handed
  // out again, and nothing reads a free record's.
  EmptyIndex();
}

bool IndexOldestElimination(SolverStep* q) {
  EliminationIndex& x = g_eliminationIndex;
  if (!q->baseElimination || q->digit > 8 || q->unitIndex > 8) return false;
  SolverStep*& slot = x.byUnit[q->digit][UnitKey(*q)];
  if (slot) {
    // A second elimination for the same digit and unit leaves the older one in its slot and halts
    // indexing until the index is emptied.
    x.stopped = true;
    return false;
  }
  slot = q;
  q->indexed = 1;
  x.newest = q;
  return true;
}

void ExtendEliminationIndex() {
  EliminationIndex& x = g_eliminationIndex;
  const SolverStepPool& p = g_solverStepPool;
  // With newest already indexed, its forward link would lead into the free records.
  if (x.stopped || !p.newest || x.newest == p.newest) return;
  SolverStep* q = x.newest ? x.newest->forward : p.head;
  while (IndexOldestElimination(q) && q != p.newest) q = q->forward;
}
