// The solver of hint requests and "How hard?": a logical solver whose step
// records become hint steps in g_hintList. Built on the caller's stack for
// one request; one solve at a time, as for every solver.
#pragma once

#include "engine/hints/hint_list.h"
#include "engine/solver/logical_solver.h"

class CHintSolver : public CLogicalSolver {
 public:
  // Unless the request is solve-only: empties the hint list through the
  // game, then makes a step of every needed record (every record with the
  // flag) and of every colouring record, newest first.
  void MakeHintSteps(int neededFlag) override;
};
