// The first steps of a logical run: what each step of CLogicalSolver tries
// before any technique (engine/solver/logical_solver.h).
#pragma once

#include <cstdint>

// Whether full houses (a box, row or column with one empty cell) and digits
// left one position in a box, both read from the placed digits alone, fill
// the whole board. Placing a digit never takes one of these away, so when
// they fill the board in some order they fill it in a run's order too:
// every step of the run places one of them, whatever its limit, and the run
// solves the board with no technique. Its trace then counts singles and
// eliminations only, which rate the board level 1 (classic and
// Greater/Less), and its points lie between 5 and 21,870: the trace of a
// full house counts its single (5), that of a hidden single at most the 27
// eliminations of its digit (10 each). So they fit the run's 16-bit result.
//
// values: 81 cells, 9 x column + row, 0 empty.
bool FilledByFirstSteps(const int16_t* values);

// The same for a board that is a board they fill less some cells (count of
// them, cell numbers as above): it is filled once those cells are, since
// with them it holds every clue of the fuller board. So the answer comes
// as soon as those cells are filled.
bool FirstStepsRefill(const int16_t* values, const int* cells, int count);
