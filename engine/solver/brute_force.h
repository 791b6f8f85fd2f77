// Backtracking solver and solution counter. The search order is fixed (the
// first cell in cell order with the fewest candidates, digits ascending), so
// the first solution found, and with it every generated board, depends on it.
//
// The search state is one static instance: only one search runs at a time
// (the generator and the UI thread never search together).
#pragma once

#include <cstdint>

#include "engine/solver/candidate_board.h"

// Result 1: stopped early (first-solution mode: found one; counting mode: the
// count reached the limit). Result 0: ran to the end or the board was
// rejected. The count is only increased; callers set it to 0 first (it may be
// null when counting is off).
//
// BruteForceSolve rejects a digit repeated among the values before any search
// and writes the 81 solution values to solutionOut only when the search found
// a solution (in counting mode: the last one found); otherwise solutionOut is
// left as it was. glRelation/glFlag may be null when useRelations is false.
//
// Its results are those of the ordered search, but it asks the exact counter
// (solution_counter.h) first: a board with no solution or with exactly one
// gives the same answer in any order, so only a board with several solutions
// is searched in order, for the one solution that the order picks.
int BruteForceSolve(int16_t* solutionOut, const int16_t* values, const uint16_t* glRelation,
                    const uint8_t* glFlag, bool useRelations, bool counting, int32_t* count, int32_t limit);

// The same, always by the ordered search.
int BruteForceSolveInOrder(int16_t* solutionOut, const int16_t* values, const uint16_t* glRelation,
                           const uint8_t* glFlag, bool useRelations, bool counting, int32_t* count,
                           int32_t limit);

// The search proper. solution receives the whole candidate board of a
// solution found (all masks 511); it may be the same object as start. The
// start must be a candidate board as PlaceDigit builds it: a filled cell is
// never searched again. Relations are used
// only when useRelations and the Greater/Less mode option are both on.
int BruteForceSearch(CandidateBoard* solution, const CandidateBoard& start, const uint16_t* glRelation,
                     const uint8_t* glFlag, bool useRelations, bool counting, int32_t* count, int32_t limit);

// True when the last BruteForceSearch wrote its solution buffer.
bool BruteForceFoundSolution();

// One level of the search on the static state; recursive.
int BruteForceLevel();
