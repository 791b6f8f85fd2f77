// The list of current hint steps, g_hintList, and the hint requests that
// filter it after a hint run of the logical solver. The steps stand newest
// first: the step that places a digit is at index 0.
#pragma once

#include <cstdint>

#include "tessel/base/ptr_array.h"

class CHintStep;

enum HintRequest : int32_t {
  kHintSolveOnly = 1,      // no hint steps are made
  kHintNumberHint = 2,     // the first placement becomes a number hint
  kHintCellHints = 3,      // placements become cell hints, nothing else stays
  kHintApplyNextStep = 4,  // every step stays; the caller applies the placement
  kHintBoxHint = 5,        // the first placement becomes a 3x3 hint
  kHintTechniques = 6,     // only the technique steps stay
};

class CHintList {
 public:
  // Allocates nothing, so the list is usable before any static initialiser
  // runs and outlives every object built by one.
  constexpr CHintList() noexcept : steps(TsNoStorage{}) {}
  CHintList(const CHintList&) = delete;
  CHintList& operator=(const CHintList&) = delete;
  virtual ~CHintList() = default;

  void RemoveKind(int32_t kind);
  bool HasKind(int32_t kind) const;
  void RemoveAllButPencilHint();
  // Clears the hint marks of all 81 cell records; the colour marks only with
  // the flag. Tier and points stay.
  void ClearCellMarks(int flag);
  // The first placement step (kind 1) from the front: its cell and digit - 1
  // go into g_hintColumn, g_hintRow and g_hintDigit.
  bool FindPlacement();
  // Redraws every step's marks, the eliminations in red.
  void Refresh(int flag);
  void FilterByRequest(int32_t request);
  // Removes the technique steps whose hints the options switch off.
  void DropDisabledKinds();

  int Count() const { return steps.Count(); }
  CHintStep* At(int i) const;
  // The list owns the step from here on; null is ignored.
  void Add(CHintStep* step);
  void DeleteAll() { steps.DeleteAll(); }

  // Owns its steps. The current index is the step the hint viewer shows.
  CTsPtrArray steps;

 private:
  void Remove(CHintStep* step);
};

extern constinit CHintList g_hintList;

// Written by CHintList::FindPlacement.
extern int16_t g_hintColumn;
extern int16_t g_hintRow;
extern int16_t g_hintDigit;
