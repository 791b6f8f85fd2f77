// The hint entry points of the logical solver and the making of hint steps
// from its step records.
#include "engine/hints/hint_solver.h"

#include <cstring>

#include "engine/document/game_link.h"
#include "engine/document/move_history.h"
#include "engine/hints/hint_step.h"
#include "engine/solver/candidate_board.h"
#include "engine/solver/game_records.h"
#include "engine/solver/solver_tables.h"

namespace {

// Loads one request's board into the solver. Only the values are required. A null solution,
// relation or flag layer is replaced by zeros, so nothing of an earlier request stays behind. The
// solver's array sizes set the byte counts, so each array passed in must be at least that long.
void CopyLayers(CSolverState& solver, const int16_t* boardValues, const uint16_t* boardSolution,
                const uint16_t* relation, const uint8_t* flag) {
  std::memcpy(solver.values, boardValues, sizeof solver.values);
  if (boardSolution)
    std::memcpy(solver.solution, boardSolution, sizeof solver.solution);
  else
    std::memset(solver.solution, 0, sizeof solver.solution);
  if (relation)
    std::memcpy(solver.glRelation, relation, sizeof solver.glRelation);
  else
    std::memset(solver.glRelation, 0, sizeof solver.glRelation);
  if (flag)
    std::memcpy(solver.glFlag, flag, sizeof solver.glFlag);
  else
    std::memset(solver.glFlag, 0, sizeof solver.glFlag);
}

// The cell of a unit at `position`; false when the position is not 0-8.
bool UnitCell(int32_t unitKind, int unit, int position, int* column, int* row) {
  // Callers pass a table lookup straight in as the position, so this test also turns a mask
  // without a usable single position into "no step". The unit is checked because it indexes the
  // tables below.
  if (position < 0 || position > 8 || unit < 0 || unit > 8) return false;
  if (unitKind == kUnitRow) {
    *column = position, *row = unit;
  } else if (unitKind == kUnitColumn) {
    *column = unit, *row = position;
  } else if (unitKind == kUnitBox) {
    *column = g_solverTables.mod3Times3[unit] + g_solverTables.mod3[position];
    *row = g_solverTables.div3Times3[unit] + g_solverTables.div3[position];
  } else {
    return false;
  }
  return true;
}

// The candidates after a step: the techniques' eliminations (working set)
// together with what the placed digits exclude. The placement itself only
// reaches the base set, and without it the placed cell and its peers would
// still allow what the board already rules out.
void TakeCandidates(uint16_t* out) {
  // A set bit means "excluded", so the OR keeps a digit possible only where neither set rules it
  // out: 0x001 in one and 0x004 in the other give 0x005, which excludes digits 1 and 3.
  for (int cell = 0; cell < kCells; ++cell)
    out[cell] = static_cast<uint16_t>(g_solverWork.working.cell[cell] | g_solverWork.base.cell[cell]);
}

bool KnownUnit(int32_t unitKind) {
  return unitKind == kUnitRow || unitKind == kUnitColumn || unitKind == kUnitBox;
}

// The hint step of one record; null for records that make none.
CHintStep* MakeStep(const SolverStep& q, const int16_t* v, const uint16_t* cand) {
  // The mask has a set bit for each excluded position, so its one clear bit is the position
  // wanted. It is looked up before the switch, though several record types never use it.
  const int single = g_solverTables.singleFree[q.mask & kAllDigits];
  int column = 0, row = 0;
  switch (q.type) {
    case kStepPlacement:
      // A placement's mask counts positions within its box, whichever unit led to it. The record's
      // own unit kind is passed on only for the wording.
      if (!UnitCell(kUnitBox, q.unitIndex, single, &column, &row)) return nullptr;
      return new CPlacementStep(&q, v, cand, column, row, q.digit, q.sub, q.unitKind);
    case kStepSingle:
      if (!UnitCell(q.unitKind, q.unitIndex, single, &column, &row)) return nullptr;
      // Records hold the digit as 0-8. This step and several others take 1-9, hence the + 1, while
      // the placement, reduction and projection steps take the index unchanged.
      return new CSingleStep(&q, v, cand, column, row, q.unitKind, q.digit + 1);
    case kStepElimination:
      if (q.unitKind == kUnitBox) {
        if (q.unitIndex > 8) return nullptr;
        // For a box only the corner cell is passed. The step searches the box for the digit
        // itself.
        column = g_solverTables.mod3Times3[q.unitIndex];
        row = g_solverTables.div3Times3[q.unitIndex];
      } else if (!KnownUnit(q.unitKind) || !UnitCell(q.unitKind, q.unitIndex, single, &column, &row)) {
        return nullptr;
      }
      return new CEliminationStep(&q, v, cand, column, row, q.digit + 1, q.unitKind);
    case kStepReduction:
      if (q.unitKind == kUnitBox || !UnitCell(q.unitKind, q.unitIndex, single, &column, &row)) return nullptr;
      return new CReductionStep(&q, v, cand, column, row, q.digit, q.unitKind);
    case kStepProjection: {
      if (!KnownUnit(q.unitKind) || q.unitIndex > 8) return nullptr;
      const int box = q.unitIndex;
      // A line of -1 tells the step that the next argument is a box number and not the first cell
      // on a line.
      if (q.unitKind == kUnitBox) return new CProjectionStep(&q, v, cand, false, -1, box, q.digit, q.mask);
      // Within the box the digit is confined to one row (or column): the
      // projection runs along that line.
      const BoxProjectionEntry& entry = g_solverTables.boxProjection[q.mask & kAllDigits];
      const bool rows = q.unitKind == kUnitRow;
      // The table must agree with the record about the direction, 1 for a row and 2 for a column.
      // Otherwise the line computed below would be meaningless, so no step is made.
      if (entry.kind != (rows ? 1 : 2)) return nullptr;
      const int line = rows ? g_solverTables.div3Times3[box] + entry.rowOffset
                            : g_solverTables.mod3Times3[box] + entry.columnOffset;
      // Where the box begins along the line. For box 5 with row offset 2, the line is row 3 + 2 =
      // 5 and the start is column 6, so the box covers columns 6 to 8 of it.
      const int start = rows ? g_solverTables.mod3Times3[box] : g_solverTables.div3Times3[box];
      return new CProjectionStep(&q, v, cand, rows, line, start, q.digit, q.mask);
    }
    case kStepNRule:
      if (!KnownUnit(q.unitKind) || q.unitIndex > 8) return nullptr;
      if (q.unitKind == kUnitRow)
        column = 0, row = q.unitIndex;
      else if (q.unitKind == kUnitColumn)
        column = q.unitIndex, row = 0;
      else
        column = g_solverTables.mod3Times3[q.unitIndex], row = g_solverTables.div3Times3[q.unitIndex];
      return new CNRuleStep(&q, v, cand, column, row, q.mask, q.unitKind, q.digit);
    case kStepXWing: {
      const uint16_t m = q.mask & kAllDigits;
      if (g_solverTables.freeCount[m] != 2) return nullptr;
      // The free-digit tables count from 1. With positions 2 and 6 clear they give 3 and 7, and
      // the subtraction restores 2 and 6. These are columns for a row X-Wing and rows for a column
      // one.
      const int p1 = g_solverTables.lowestFree[m] - 1, p2 = g_solverTables.highestFree[m] - 1;
      if (q.unitKind == kUnitRow)
        return new CXWingStep(&q, v, cand, p1, q.unitIndex, p2, q.extra[1], q.digit + 1, true);
      return new CXWingStep(&q, v, cand, q.unitIndex, p1, q.extra[1], p2, q.digit + 1, false);
    }
    case kStepSwordfish:
    case kStepJellyfish: {
      // The first line sits in unitIndex and mask, the others in pairs of extra with the mask
      // before the index. The fourth pair is built for a swordfish too but is not passed on.
      CFishStep::Line lines[4] = {{static_cast<int16_t>(q.unitIndex), q.mask},
                                  {static_cast<int16_t>(q.extra[1]), q.extra[0]},
                                  {static_cast<int16_t>(q.extra[3]), q.extra[2]},
                                  {static_cast<int16_t>(q.extra[5]), q.extra[4]}};
      if (q.type == kStepSwordfish)
        return new CSwordfishStep(&q, v, cand, q.unitKind, q.digit + 1, q.fishMask,
                                  {lines[0], lines[1], lines[2]});
      return new CJellyfishStep(&q, v, cand, q.unitKind, q.digit + 1, q.fishMask, lines);
    }
    case kStepXYWing:
      // Here mask and unitIndex carry the pivot's column and row, not a mask and a unit. The two
      // wings follow in extra, column first, and extra[4] packs x and y.
      return new CXYWingStep(&q, v, cand, q.digit + 1, q.mask, q.unitIndex, q.extra[0], q.extra[1],
                             q.extra[2], q.extra[3], q.extra[4]);
    case kStepColours:
      // Here mask and unitIndex carry the first chain and its state, and extra[0] and extra[1] the
      // second chain and its state.
      return new CColourStep(&q, v, cand, q.digit + 1, q.colourMap, q.mask, q.unitIndex, q.extra[0],
                             q.extra[1], q.variant);
    case kStepGLSingle:
      if (q.unitIndex > 80) return nullptr;
      // In the three GL records digit carries a mask of forbidden digits, mask the exclusions in
      // force before the step, and unitIndex a cell number: 41 is column 5, row 4.
      return new CGLSingleStep(&q, v, cand, q.unitIndex % 9, q.unitIndex / 9, q.digit, q.extra[1], q.extra[3],
                               q.mask);
    case kStepGLDirect:
      if (q.unitIndex > 80) return nullptr;
      return new CGLDirectStep(&q, v, cand, q.unitIndex % 9, q.unitIndex / 9, q.digit, q.extra[1], q.mask);
    case kStepGLIndirect:
      if (q.unitIndex > 80) return nullptr;
      return new CGLIndirectStep(&q, v, cand, q.unitIndex % 9, q.unitIndex / 9, q.digit, q.extra[1], q.mask);
    default:
      return nullptr;
  }
}

}  // namespace

void CHintSolver::MakeHintSteps(int neededFlag) {
  // Returning before the clear leaves the hint list as it was.
  if (requestKind == kHintSolveOnly) return;
  GameLink().ClearHintsAndRefresh();
  SolverStepPool& pool = g_solverStepPool;
  if (neededFlag)
    for (SolverStep* q = pool.newest; q; q = q == pool.head ? nullptr : q->next) q->needed = 1;

  // The candidates of the board the player sees: this step's placement, if
  // any, is not on it yet.
  CandidateBoard before;
  std::memcpy(before.values, values, sizeof before.values);
  // The solver's values already hold the new digit, so it is taken off the copy only. The steps
  // made below therefore store a board with the placement but candidates from before it.
  if (const SolverStep* last = pool.lastPlacement; last && !IsScratchStep(last)) {
    const int position = g_solverTables.singleFree[last->mask & kAllDigits];
    if (position >= 0 && last->unitIndex < 9)
      before.values[CellIndex(BoxColumn(last->unitIndex, position), BoxRow(last->unitIndex, position))] = 0;
  }
  RecomputeCandidates(before);

  // The walk ends at head, whatever head's own link holds. Going from the newest record gives the
  // list the order that FindPlacement searches in.
  for (SolverStep* q = pool.newest; q; q = q == pool.head ? nullptr : q->next) {
    if (!q->needed && q->type != kStepColours) continue;
    g_hintList.Add(MakeStep(*q, values, before.candidates));
  }
}

int CLogicalSolver::CheckAgainstSolution() {
  // Starts as solved; one empty or wrong cell clears it. A board with filled cells needs its
  // solution layer, because a filled cell compared with a zero counts as wrong.
  solved = 1;
  bool wrong = false;
  for (int cell = 0; cell < kCells; ++cell) {
    if (values[cell] == 0) {
      solved = 0;
    } else if (values[cell] != static_cast<int16_t>(solution[cell])) {
      solved = 0;
      wrong = true;
    }
  }
  if (!wrong) return 0;
  // The step copies candidatesOut, which is why callers reset it before this check.
  g_hintList.Add(new CBrokenStep(nullptr, values, candidatesOut, solution));
  return 1;
}

// Runs one solver step and turns it into hints. Returns 0 both for a board that contradicts its
// solution and for one where no step was found; the step added to the list tells the two apart.
int CLogicalSolver::NextHint(int request, const int16_t* boardValues, const uint16_t* boardSolution,
                             const uint16_t* relation, const uint8_t* flag, CMoveHistory* moves) {
  requestKind = request;
  CopyLayers(*this, boardValues, boardSolution, relation, flag);
  ResetCandidatesOut();
  history = moves;
  oneCell = ratingMode = notFound = solved = 0;
  if (CheckAgainstSolution()) return 0;
  InitState();
  const int found = Step(0);
  TakeCandidates(candidatesOut);
  MakeHintSteps(0);
  // Filtering comes before the search for the placement, and the cannot-solve step is added after
  // it, so the filter does not see that step.
  g_hintList.FilterByRequest(request);
  if (!found) {
    g_hintList.Add(new CCannotSolveStep(nullptr, values, candidatesOut));
  } else if (request == kHintApplyNextStep && g_hintList.FindPlacement() && history) {
    history->Push(g_hintColumn, g_hintRow, 0, g_hintDigit + 1);
  }
  return found;
}

// Like NextHint, but aimed at one cell through oneCell and the target fields. boardValues is both
// input and output, and makeHints is handed on as the flag that marks every record as needed.
int CLogicalSolver::HintForCell(int column, int row, int16_t* boardValues, const uint16_t* boardSolution,
                                const uint16_t* relation, const uint8_t* flag, CMoveHistory* moves,
                                int makeHints, int request) {
  requestKind = request;
  CopyLayers(*this, boardValues, boardSolution, relation, flag);
  ResetCandidatesOut();
  history = moves;
  notFound = solved = 0;
  oneCell = 1;
  ratingMode = 0;
  targetColumn = static_cast<int16_t>(column);
  targetRow = static_cast<int16_t>(row);
  int found = 0;
  if (!CheckAgainstSolution()) {
    InitState();
    found = Step(0);
    TakeCandidates(candidatesOut);
    MakeHintSteps(makeHints);
    if (found) {
      g_hintList.FilterByRequest(request);
      if (g_hintList.FindPlacement() && history) history->Push(g_hintColumn, g_hintRow, 0, g_hintDigit + 1);
    } else if (request == kHintTechniques) {
      // A technique request without a placement keeps the technique steps it found and gets no
      // cannot-solve notice.
      g_hintList.FilterByRequest(request);
    } else {
      g_hintList.Add(new CCannotSolveStep(nullptr, values, candidatesOut));
    }
  }
  // Runs on every path. After a failed check it writes back the values that came in.
  std::memcpy(boardValues, values, sizeof values);
  return found;
}

void CLogicalSolver::SolveCandidates(const int16_t* boardValues, const uint16_t* boardSolution,
                                     const uint16_t* relation, const uint8_t* flag) {
  oneCell = 0;
  ratingMode = ScrambleOn() ? 1 : 0;
  ratedPlacements = 0;
  notFound = solved = 0;
  history = nullptr;
  CopyLayers(*this, boardValues, boardSolution, relation, flag);
  ResetCandidatesOut();
  // Cleared before the check, so a board that contradicts its solution leaves empty statistics and
  // not those of the last run.
  stats->Clear();
  if (CheckAgainstSolution()) return;
  InitState();
  Step(0);
}
