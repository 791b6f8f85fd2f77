// The techniques of the logical solver, one function each, as
// CLogicalSolver::Step calls them. Every technique returns 1 when it placed
// or eliminated something (its "found"), else 0.
//
// How a technique works:
//  - It reads the board from solver.values (0 empty, 1-9), the Greater/Less
//    layers from solver.glRelation / solver.glFlag, the occupancy masks from
//    g_solverWork.rowOccupied / columnOccupied / boxOccupied, and the
//    candidates from g_solverWork.working (eliminating techniques) or the
//    mask set Step passes in (the singles). Masks are in exclusion sense:
//    bit set = excluded; position masks are indexed [digit index][unit].
//  - Eliminations go into the working set only, through
//    EliminateCandidate(record, column, row, digit index), which keeps the
//    cell mask and the three position masks of the digit in step and marks
//    the cell in the record (SolverStep::MarkCell). A technique whose rule
//    adds several digits at once may call it per digit. It must never change
//    g_solverWork.base, solver.values or the occupancy masks.
//  - A finding is recorded in one step record: allocate it with
//    SolverStepAllocate() BEFORE making the eliminations (the allocation
//    zeroes its fields and cell masks), fill type and the fields that the
//    record's table gives, and return 1. When the candidate turns out to
//    eliminate nothing, release it with SolverStepReleaseNewest(record)
//    (a no-op for the scratch record that a full pool hands out) and go on.
//    Records are never freed by the technique once it has returned 1.
//  - A placement goes through solver.PlaceFound(column, row, digit index,
//    hidden flag, unit kind); a placement counts only when it returns 1.
//    Cells are offered only when PlacementQualifies(solver, column, row).
//  - Scans run in the fixed orders of each technique and stop at the first
//    finding; no state is kept between calls (but for what only spares a
//    scan its repetition over the same masks), and nothing is allocated.
//  - One solve at a time: all of this is shared static state.
#pragma once

#include <cstdint>

#include "engine/solver/logical_solver.h"

// Removes the digit (index 0-8) at (column, row) from the working set and
// marks the cell in the record. Returns true when the cell still allowed it;
// false (nothing changed, nothing marked) otherwise.
bool EliminateCandidate(SolverStep* record, int column, int row, int digitIndex);

// The same on another mask set, for a technique that works on a copy.
bool EliminateCandidateIn(SolverMaskSet& set, SolverStep* record, int column, int row, int digitIndex);

// The cell filter of every placement: in rating mode the cell's tier must be
// at most 1; in one-cell mode it must be the target cell.
bool PlacementQualifies(const CLogicalSolver& solver, int column, int row);

// Singles, projections, subsets (techniques_basic.cpp).
int FullHouse(CLogicalSolver& solver);
int BoxHiddenSingle(CLogicalSolver& solver, const uint16_t (&boxMasks)[9][9]);
int LineHiddenSingle(CLogicalSolver& solver, const uint16_t (&rowMasks)[9][9],
                     const uint16_t (&columnMasks)[9][9]);
int NakedSingle(CLogicalSolver& solver);
int Projection(CLogicalSolver& solver);
int NRule(CLogicalSolver& solver, int smallestN, int largestN);

// Fish (type 7, 8, 9 records).
int XWingRows(CLogicalSolver& solver);
int XWingColumns(CLogicalSolver& solver);
int Swordfish(CLogicalSolver& solver);
int Jellyfish(CLogicalSolver& solver);

// XY-Wing (type 10).
int XYWing(CLogicalSolver& solver);

// Colouring (type 13).
int Colouring(CLogicalSolver& solver);

// Greater/Less (types 14, 15, 16). mode 0: GL DIRECT, 1: GL INDIRECT.
int GLSingle(CLogicalSolver& solver);
int GLPairs(CLogicalSolver& solver, int mode);
