// The game document's operations that go through the hint solver and the hint
// list.
#include <cstring>

#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "engine/hints/hint_solver.h"
#include "engine/hints/hint_step.h"
#include "engine/solver/candidate_board.h"
#include "engine/solver/solve_guard.h"
#include "model/cell_display.h"
#include "model/options.h"

namespace {

void CopyCandidates(uint16_t* to, const uint16_t* from) {
  std::memcpy(to, from, sizeof(uint16_t) * kCells);
}

}  // namespace

void CGameDocument::AddIncorrectStep(int column, int row) {
  g_hintList.Add(new CIncorrectStep(nullptr, board.values, board.candidates, column, row));
}

int CGameDocument::RunHint(int request) {
  SolveGuard guard;
  if (!guard.Held()) return kSolverBusy;
  // The solver reports a broken board without computing candidates; its
  // output must not replace the board's masks then.
  const bool broken = HasWrongDigits();
  CHintSolver solver;
  const int found =
      solver.NextHint(request, board.values, board.solution, board.glRelation, board.glFlag, &history);
  if (request == kHintApplyNextStep && !broken) {
    CopyCandidates(board.candidates, solver.candidatesOut);
    // The solver's masks are those the step worked on, from before its
    // placement: the placed cell must read as filled and its peers must lose
    // the digit, as after any other entry.
    for (int cell = 0; cell < kCells; ++cell) {
      const int digit = solver.values[cell];
      if (digit == board.values[cell]) continue;
      board.values[cell] = static_cast<int16_t>(digit);
      if (digit >= 1 && digit <= 9) PlaceDigit(board.values, board.candidates, cell / 9, cell % 9, digit);
    }
  }
  return found;
}

bool CGameDocument::TogglePencilHint() {
  if (g_hintList.HasKind(kHintPencil)) {
    g_hintList.RemoveKind(kHintPencil);
    return true;
  }

  if (g_options.pencilHintSolves) {
    SolveGuard guard;
    if (!guard.Held()) return false;
    const bool broken = HasWrongDigits();
    CHintSolver solver;
    solver.HintForCell(-1, -1, board.values, board.solution, board.glRelation, board.glFlag, &history, 0,
                       kHintSolveOnly);
    if (broken) {
      RecomputeCandidates(board.values, board.candidates);
    } else {
      CopyCandidates(board.candidates, solver.candidatesOut);
    }
  } else {
    RecomputeCandidates(board.values, board.candidates);
  }

  g_hintList.RemoveKind(kHintCannotSolve);
  g_hintList.Add(new CPencilHintStep(nullptr, board.values, board.candidates, &board));
  if (g_options.stickyPencil) CopyCandidates(board.pencil, board.candidates);
  return true;
}

bool CGameDocument::ShowTechniqueHints() {
  SolveGuard guard;
  if (!guard.Held()) return false;
  const bool broken = HasWrongDigits();
  CHintSolver solver;
  solver.HintForCell(-1, -1, board.values, board.solution, board.glRelation, board.glFlag, &history, 1,
                     kHintTechniques);
  if (!broken) CopyCandidates(board.candidates, solver.candidatesOut);
  g_hintList.DropDisabledKinds();
  return true;
}

bool CGameDocument::ComputeCellPoints() {
  SolveGuard guard;
  if (!guard.Held()) return false;
  for (CCellDisplayState& cell : g_cellDisplay) {
    cell.tier = 1;
    cell.points = 0;
  }
  CHintSolver solver;
  solver.SolveCandidates(board.values, board.solution, board.glRelation, board.glFlag);
  return true;
}
