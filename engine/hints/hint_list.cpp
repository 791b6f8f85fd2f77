/*
 * Keeps the list of hint steps and narrows it to what should be shown. Refresh picks the first
 * placement, publishes its cell and digit in the g_hint globals, and drops the steps that do not
 * apply to it before the rest mark and explain themselves. FilterByRequest and DropDisabledKinds
 * then cut by step kind, the one by the request, the other by the options. A step's kind also
 * decides the class it is cast to, so the two must agree.
 */
#include "engine/hints/hint_list.h"

#include "engine/hints/hint_step.h"
#include "model/cell_display.h"
#include "model/options.h"

// Constant initialisation makes the list usable by other files' static constructors, whatever
// their order.
constinit CHintList g_hintList;

int16_t g_hintColumn = 0;
int16_t g_hintRow = 0;
int16_t g_hintDigit = 0;

namespace {

int DigitCount(uint16_t digitBits) {
  int n = 0;
  for (int d = 0; d < 9; ++d) n += (digitBits >> d) & 1;
  return n;
}

bool IsTechniqueKind(int32_t kind) {
  // The range test depends on the numeric order of the kind constants; colourings are tested apart
  // from it.
  return (kind >= kHintProjection && kind <= kHintXYWing) || kind == kHintColours;
}

}  // namespace

CHintStep* CHintList::At(int i) const {
  return static_cast<CHintStep*>(steps.At(i));
}

void CHintList::Add(CHintStep* step) {
  if (step) steps.Add(step);
}

void CHintList::Remove(CHintStep* step) {
  steps.RemoveAt(steps.Find(step));
}

void CHintList::RemoveKind(int32_t kind) {
  // Counting down keeps the indexes still to be visited valid after a removal.
  for (int i = Count() - 1; i >= 0; --i)
    if (At(i)->kind == kind) Remove(At(i));
}

bool CHintList::HasKind(int32_t kind) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (At(i)->kind == kind) return true;
  return false;
}

void CHintList::RemoveAllButPencilHint() {
  for (int i = Count() - 1; i >= 0; --i)
    if (At(i)->kind != kHintPencil) Remove(At(i));
}

void CHintList::ClearCellMarks(int flag) {
  for (CCellDisplayState& cell : g_cellDisplay) cell.Clear(flag);
}

// Without a placement the three globals keep their earlier values.
bool CHintList::FindPlacement() {
  for (int i = 0; i < Count(); ++i) {
    CHintStep* step = At(i);
    if (step->kind != kHintPlacement) continue;
    const CPlacementStep* placement = static_cast<const CPlacementStep*>(step);
    g_hintColumn = placement->column;
    g_hintRow = placement->row;
    g_hintDigit = placement->digitIndex;
    return true;
  }
  return false;
}

void CHintList::Refresh(int flag) {
  ClearCellMarks(flag);
  FindPlacement();
  for (int i = Count() - 1; i >= 0; --i) {
    CHintStep* step = At(i);
    if (step->kind != kHintPencil && !step->AppliesTo(g_hintColumn, g_hintRow, g_hintDigit)) Remove(step);
  }
  // Every step marks its cells before the first one explains itself.
  for (int i = 0; i < Count(); ++i) At(i)->MarkPass(1);
  for (int i = 0; i < Count(); ++i) At(i)->Explain(nullptr);
}

void CHintList::FilterByRequest(int32_t request) {
  if (request == kHintNumberHint || request == kHintBoxHint) {
    CHintStep* first = nullptr;
    for (int i = Count() - 1; i >= 0; --i) {
      CHintStep* step = At(i);
      if (step->kind == kHintPlacement)
        first = step;
      else
        Remove(step);
    }
    if (!first) return;
    const CPlacementStep* p = static_cast<const CPlacementStep*>(first);
    CHintStep* hint;
    if (request == kHintNumberHint)
      hint = new CNumberHintStep(kHintNumber, nullptr, p->values, p->candidates, p->column, p->row,
                                 p->digitIndex);
    else
      hint = new CBoxHintStep(nullptr, p->values, p->candidates, p->column, p->row, p->digitIndex);
    Add(hint);
    // Removed only now, because the new hint is built from this step's fields.
    Remove(first);
  } else if (request == kHintCellHints) {
    for (int i = Count() - 1; i >= 0; --i) {
      CHintStep* step = At(i);
      if (step->kind == kHintPlacement)
        step->kind = kHintCell;
      else
        Remove(step);
    }
  } else if (request == kHintTechniques) {
    for (int i = Count() - 1; i >= 0; --i)
      if (!IsTechniqueKind(At(i)->kind)) Remove(At(i));
  }
}

void CHintList::DropDisabledKinds() {
  const uint8_t* show = g_options.showHintKinds;
  for (int i = Count() - 1; i >= 0; --i) {
    CHintStep* step = At(i);
    bool drop = false;
    switch (step->kind) {
      case kHintProjection:
        drop = !show[0];
        break;
      case kHintNRule: {
        // The number of digits picks the option: digitSet 0x016 has bits 1, 2 and 4 set, so n is 3
        // and show[2] decides.
        const int n = DigitCount(static_cast<const CNRuleStep*>(step)->digitSet);
        drop = n <= 2 ? !show[1] : n == 3 ? !show[2] : !show[3];
        break;
      }
      case kHintXWing:
        drop = !show[4];
        break;
      case kHintXYWing:
        drop = !show[5];
        break;
      case kHintSwordfish:
        drop = !show[6];
        break;
      case kHintJellyfish:
        drop = !show[7];
        break;
      case kHintColours:
        drop = !show[8];
        break;
      // Kinds without an option, such as placements and pencil hints, stay.
      default:
        break;
    }
    if (drop) Remove(step);
  }
}
