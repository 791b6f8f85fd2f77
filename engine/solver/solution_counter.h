// The exact solution counter: how many solutions a board has, up to a limit,
// and the solution of a board that has exactly one. Those answers do not
// depend on the order in which a search visits the branches, so this counter
// is free to propagate and branch as it likes; the first (or n-th) solution of
// a board with several does depend on it, and only the ordered search of
// brute_force.h gives that.
//
// The counter keeps its state on the caller's stack: it allocates nothing and
// may run on any thread, beside any other solve.
#pragma once

#include <cstdint>

#include "engine/solver/candidate_board.h"

// Counts the solutions of the values (81, 0 empty, 1-9 a digit) up to limit
// (at least 1) and returns the count, capped at the limit. A digit repeated
// among the values, or a value outside 0-9, gives 0 without a search. Greater/
// Less relations constrain the board when useRelations and the Greater/Less
// mode option are both on, as they constrain the ordered search: a pair of
// related cells that are both filled at the start is not tested. glRelation
// and glFlag may be null when useRelations is false. When the count is exactly
// 1 and uniqueSolution is not null, the solution's 81 values are written
// there; otherwise uniqueSolution is left as it was.
int32_t CountSolutions(const int16_t* values, const uint16_t* glRelation, const uint8_t* glFlag,
                       bool useRelations, int32_t limit, int16_t* uniqueSolution);

// True when the candidate board can still be completed: its filled cells
// kept, every empty cell given a digit that its candidate mask allows, with
// no repeat in any unit. The board must be as PlaceDigit builds it from
// digits its masks allowed; the masks may exclude more than the filled cells
// imply. No relations.
bool CanComplete(const CandidateBoard& board);
