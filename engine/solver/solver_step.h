// Step records of the logical solver and their pool of 400.
//
// The pool is one chain linked both ways: the records in use, oldest to
// newest, then the free ones. At most 399 are in use; beyond that a step is
// written into an unlinked scratch record that is never released, so its
// deduction is still applied but can be neither traced nor shown. The used
// list is read newest first through `next`.
//
// Like the rest of the solver's working state the pool is a single static
// instance: only one solve runs at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

enum SolverStepType : int32_t {
  kStepPlacement = 1,
  kStepSingle = 2,
  kStepElimination = 3,
  kStepReduction = 4,
  kStepProjection = 5,
  kStepNRule = 6,
  kStepXWing = 7,
  kStepSwordfish = 8,
  kStepJellyfish = 9,
  kStepXYWing = 10,
  kStepColours = 13,
  kStepGLSingle = 14,
  kStepGLDirect = 15,
  kStepGLIndirect = 16,
};

// Unit kinds of unitKind.
inline constexpr int32_t kUnitRow = 1;
inline constexpr int32_t kUnitColumn = 2;
inline constexpr int32_t kUnitBox = 3;

struct SolverStep {
  // The fields an allocation clears come first, so that it clears one block.
  int32_t type;
  int32_t unitKind;  // 1 row, 2 column, 3 box
  uint16_t mask;     // position mask within the unit, meaning per type
  uint16_t unitIndex;
  uint16_t digit;  // digit index 0-8, or a digit mask for NRULE and the Greater/Less types
  uint16_t fishMask;
  uint16_t extra[6];  // technique-specific values
  int32_t variant;
  uint8_t sub;  // placements: 1 hidden single, 0 naked; other types: set by the trace
  uint8_t needed;
  uint8_t visited;
  uint8_t masksClear;
  // A placed digit's elimination from one unit of the base set: there is at
  // most one per digit and unit in a solve, and it is never changed again.
  uint8_t baseElimination;
  uint8_t indexed;  // in g_eliminationIndex
  // The cells at which this step removed a candidate, three ways:
  uint16_t byRow[9];       // bit c of byRow[r]: cell (c, r)
  uint16_t byColumn[9];    // bit r of byColumn[c]
  uint16_t byBox[9];       // bit = position in the box
  SolverStep* forward;     // towards newer and free records
  SolverStep* next;        // the next older record
  uint16_t colourMap[81];  // colouring only; not cleared by allocation

  // Records that the step removed a candidate at (column, row).
  static void MarkCell(SolverStep* record, int column, int row);

  bool RemovedAt(int column, int row) const { return (byRow[row] >> column) & 1; }
  bool TouchedRow(int row) const { return byRow[row] != 0; }
  bool TouchedColumn(int column) const { return byColumn[column] != 0; }
  bool TouchedBox(int box) const { return byBox[box] != 0; }
};

inline constexpr int kSolverStepPoolSize = 400;

extern SolverStep g_solverSteps[kSolverStepPoolSize];

struct SolverStepPool {
  SolverStep* head;       // oldest record of the chain
  SolverStep* newest;     // newest used record, null when none is in use
  SolverStep* firstFree;  // first free record
  int count;              // records in use
  SolverStep* lastPlacement;
  SolverStep scratch;
};

extern SolverStepPool g_solverStepPool;

// Links every record free in index order (the game calls it once at
// start-up; the solver also links the pool on first use).
void SolverStepPoolInit();
// Returns the newest used record, or the scratch record when 399 are in
// use. The record's type and fields are zeroed, its cell masks clear.
inline SolverStep* SolverStepAllocate();
// Releases the record a technique has just allocated (the newest); the
// scratch record is never released.
void SolverStepReleaseNewest(SolverStep* record);
// Takes any used record out of the used list.
void SolverStepRelease(SolverStep* record);
// All used records become free, in chain order; no last placement.
void SolverStepPoolReset();
// Does what an allocation released at once does: nothing but clear the
// scratch record that a full pool would have handed out.
inline void SolverStepSkipAllocation();
// True when the record is the unlinked scratch record.
inline bool IsScratchStep(const SolverStep* record) {
  return record == &g_solverStepPool.scratch;
}

// The allocations of a pool that is not linked yet or is full.
SolverStep* SolverStepAllocateAside();
void SolverStepSkipAside();

// Everything up to the links, the cell masks included. A record that marks
// no cell (placements, singles) still shows a clean set of masks to the hint
// steps made from it.
inline void SolverStepClearFields(SolverStep* record) {
  // A copy of a fixed block compiles to a few wide stores, where a memset of
  // this size may become a slow string instruction.
  static constexpr unsigned char kZeroFields[offsetof(SolverStep, forward)] = {};
  std::memcpy(static_cast<void*>(record), kZeroFields, sizeof kZeroFields);
  record->masksClear = 1;
}

inline bool SolverStepPoolOpen() {
  const SolverStepPool& p = g_solverStepPool;
  return p.head && p.count < kSolverStepPoolSize - 1 && p.firstFree;
}

inline SolverStep* SolverStepAllocate() {
  if (!SolverStepPoolOpen()) return SolverStepAllocateAside();
  SolverStepPool& p = g_solverStepPool;
  SolverStep* r = p.firstFree;
  p.firstFree = r->forward;
  p.newest = r;
  ++p.count;
  SolverStepClearFields(r);
  return r;
}

inline void SolverStepSkipAllocation() {
  if (!SolverStepPoolOpen()) SolverStepSkipAside();
}

// The base eliminations at the old end of the used list, indexed by digit and
// unit for the trace, which would otherwise walk every older record for each
// placement. The indexed records are always the oldest used ones, so a walk
// towards older records that meets one has only indexed records left.
// Any release of an indexed record drops the index; the pool's reset and
// init empty it.
struct EliminationIndex {
  // [digit][unit key]: rows 0-8, columns 9-17, boxes 18-26; null when none.
  SolverStep* byUnit[9][27];
  SolverStep* newest;  // the newest indexed record, null when none is
  bool stopped;        // a second record of one digit and unit was met
};

extern EliminationIndex g_eliminationIndex;

inline constexpr int kColumnKey = 9;
inline constexpr int kBoxKey = 18;

// Takes the base eliminations that have become the oldest unindexed records
// into the index.
void ExtendEliminationIndex();
// Takes the oldest record that is not indexed into the index; false when it
// cannot go in.
bool IndexOldestElimination(SolverStep* record);
// Takes a base elimination just made into the index when every older record
// is in it already, while the record is at hand.
inline void IndexBaseElimination(SolverStep* record) {
  const EliminationIndex& x = g_eliminationIndex;
  const SolverStepPool& p = g_solverStepPool;
  if (!x.stopped && record == p.newest && record == (x.newest ? x.newest->forward : p.head))
    IndexOldestElimination(record);
}
