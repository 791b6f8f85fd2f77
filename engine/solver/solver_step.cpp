#include "engine/solver/solver_step.h"

#include <cstring>

SolverStep g_solverSteps[kSolverStepPoolSize];
SolverStepPool g_solverStepPool;

namespace {

void ClearCellMasks(SolverStep* record) {
  std::memset(record->byRow, 0, sizeof record->byRow);
  std::memset(record->byColumn, 0, sizeof record->byColumn);
  std::memset(record->byBox, 0, sizeof record->byBox);
  record->masksClear = 1;
}

void ClearFields(SolverStep* record) {
  record->type = 0;
  record->sub = 0;
  record->unitKind = 0;
  record->mask = 0;
  record->unitIndex = 0;
  std::memset(record->extra, 0, sizeof record->extra);
  record->digit = 0;
  record->variant = 0;
  record->fishMask = 0;
  record->needed = 0;
  record->visited = 0;
  // A record that marks no cell (placements, singles) still shows a clean
  // set of masks to the hint steps made from it.
  ClearCellMasks(record);
}

void EnsureLinked() {
  if (!g_solverStepPool.head) SolverStepPoolInit();
}

}  // namespace

void SolverStep::MarkCell(SolverStep* record, int column, int row) {
  if (!record->masksClear) ClearCellMasks(record);
  record->byRow[row] |= static_cast<uint16_t>(1u << column);
  record->byColumn[column] |= static_cast<uint16_t>(1u << row);
  record->byBox[3 * (row / 3) + column / 3] |= static_cast<uint16_t>(1u << (3 * (row % 3) + column % 3));
}

void SolverStepPoolInit() {
  SolverStepPool& p = g_solverStepPool;
  for (int i = 0; i < kSolverStepPoolSize; ++i) {
    SolverStep* r = &g_solverSteps[i];
    r->forward = i + 1 < kSolverStepPoolSize ? &g_solverSteps[i + 1] : nullptr;
    r->next = i > 0 ? &g_solverSteps[i - 1] : nullptr;
    ClearCellMasks(r);
  }
  p.head = &g_solverSteps[0];
  p.newest = nullptr;
  p.firstFree = &g_solverSteps[0];
  p.count = 0;
  p.lastPlacement = nullptr;
  p.scratch.forward = nullptr;
  p.scratch.next = nullptr;
}

SolverStep* SolverStepAllocate() {
  EnsureLinked();
  SolverStepPool& p = g_solverStepPool;
  if (p.count >= kSolverStepPoolSize - 1 || !p.firstFree) {
    ClearFields(&p.scratch);
    p.scratch.forward = nullptr;
    p.scratch.next = nullptr;
    return &p.scratch;
  }
  SolverStep* r = p.firstFree;
  p.firstFree = r->forward;
  p.newest = r;
  ++p.count;
  ClearFields(r);
  return r;
}

void SolverStepReleaseNewest(SolverStep* record) {
  SolverStepPool& p = g_solverStepPool;
  if (!record || IsScratchStep(record) || !p.newest) return;
  if (record != p.newest) {
    SolverStepRelease(record);
    return;
  }
  p.firstFree = p.newest;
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
}
