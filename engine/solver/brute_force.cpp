#include "engine/solver/brute_force.h"

#include <cstring>

#include "engine/solver/game_records.h"
#include "engine/solver/solution_counter.h"

namespace {

constexpr int kLevels = 81;

// Cells as an 81-bit set (bit = cell index).
using CellSet = unsigned __int128;

constexpr CellSet CellBit(int cell) {
  return static_cast<CellSet>(1) << cell;
}

struct UnitTable {
  CellSet unit[27];  // 9 rows, 9 columns, 9 boxes
  CellSet peers[kCells];
  uint8_t unitsOf[kCells][3];
};

constexpr UnitTable BuildUnitTable() {
  UnitTable t{};
  for (int cell = 0; cell < kCells; ++cell) {
    int c = cell / 9, r = cell % 9, b = BoxOf(c, r);
    t.unit[r] |= CellBit(cell);
    t.unit[9 + c] |= CellBit(cell);
    t.unit[18 + b] |= CellBit(cell);
    t.unitsOf[cell][0] = static_cast<uint8_t>(r);
    t.unitsOf[cell][1] = static_cast<uint8_t>(9 + c);
    t.unitsOf[cell][2] = static_cast<uint8_t>(18 + b);
  }
  for (int cell = 0; cell < kCells; ++cell)
    for (int u = 0; u < 3; ++u) t.peers[cell] |= t.unit[t.unitsOf[cell][u]];
  for (int cell = 0; cell < kCells; ++cell) t.peers[cell] &= ~CellBit(cell);
  return t;
}

constinit const UnitTable g_units = BuildUnitTable();

// A search level. The search order is defined on the candidate board; here
// the board is kept as, per digit, the set of cells that hold it or may
// still take it (a filled cell is in its digit's set only; an empty cell's
// candidate mask is the complement of the digits whose sets hold it), and
// the set of empty cells. The sets also prune: a
// branch in which an empty cell has no candidate left, or some unit has no
// cell left for some digit, has no solution and is abandoned at once
// instead of being searched to its dead ends. Which branches are tried, in
// which order, and what they find is exactly what the candidate board gives.
struct Level {
  CellSet covered[9];
  CellSet empty;
};

struct BruteForceState {
  Level stack[kLevels];
  int32_t column[kLevels];
  int32_t row[kLevels];
  int32_t tried[kLevels];
  int depth;
  CandidateBoard* solution;
  const uint16_t* glRelation;
  const uint8_t* glFlag;
  bool useRelations;
  bool counting;
  bool found;
  int32_t* count;
  int32_t limit;
};

// Single instance by design: see the header.
BruteForceState s_search;

void LevelFromBoard(Level& level, const CandidateBoard& board) {
  for (CellSet& set : level.covered) set = 0;
  level.empty = 0;
  for (int cell = 0; cell < kCells; ++cell) {
    int v = board.values[cell];
    if (v >= 1 && v <= 9) {
      level.covered[v - 1] |= CellBit(cell);
      continue;
    }
    level.empty |= CellBit(cell);
    unsigned allowed = ~board.candidates[cell] & kAllDigits;
    for (int d = 0; d < 9; ++d)
      if (allowed & (1u << d)) level.covered[d] |= CellBit(cell);
  }
}

// The digit of a cell, 0 when it is empty.
int ValueAt(const Level& level, int cell) {
  if ((level.empty >> cell) & 1) return 0;
  for (int d = 0; d < 9; ++d)
    if ((level.covered[d] >> cell) & 1) return d + 1;
  return 0;
}

// The candidate digits of an empty cell, as a digit mask of allowed digits.
unsigned Allowed(const Level& level, int cell) {
  unsigned allowed = 0;
  for (int d = 0; d < 9; ++d) allowed |= static_cast<unsigned>((level.covered[d] >> cell) & 1) << d;
  return allowed;
}

CellSet AnyCandidate(const Level& level) {
  CellSet any = 0;
  for (const CellSet& set : level.covered) any |= set;
  return any;
}

// True when every row, column and box keeps a cell for the digit whose
// cells are `covered` (columns are the 9-bit fields of the cell set).
bool DigitEverywhere(CellSet covered) {
  const uint64_t low = static_cast<uint64_t>(covered);
  const uint64_t high = static_cast<uint64_t>(covered >> 64);
  unsigned f[9];
  for (int c = 0; c < 7; ++c) f[c] = static_cast<unsigned>(low >> (9 * c)) & kAllDigits;
  f[7] = static_cast<unsigned>((low >> 63) | (high << 1)) & kAllDigits;
  f[8] = static_cast<unsigned>(high >> 8) & kAllDigits;
  unsigned rows = 0;
  for (int c = 0; c < 9; ++c) {
    if (!f[c]) return false;
    rows |= f[c];
  }
  if (rows != kAllDigits) return false;
  for (int bc = 0; bc < 3; ++bc) {
    unsigned g = f[3 * bc] | f[3 * bc + 1] | f[3 * bc + 2];
    if (!(g & 7) || !(g & 0x38) || !(g & 0x1C0)) return false;
  }
  return true;
}

// PlaceDigit on the level, for a cell whose other candidates are `others`;
// false when the placement leaves an empty peer without candidates or a
// digit without a place in some unit.
bool Place(Level& level, int cell, int digit, unsigned others) {
  const int d = digit - 1;
  const CellSet here = CellBit(cell);
  level.empty &= ~here;
  for (int e = 0; e < 9; ++e) level.covered[e] &= ~here;
  const CellSet lost = level.covered[d] & g_units.peers[cell];
  level.covered[d] = (level.covered[d] & ~lost) | here;
  // Only the peers that lost the digit can have died.
  if (lost && (lost & ~AnyCandidate(level))) return false;
  // The cell's other candidates lost this cell in its three units.
  if (others) {
    for (int u = 0; u < 3; ++u) {
      const CellSet unit = g_units.unit[g_units.unitsOf[cell][u]];
      for (int e = 0; e < 9; ++e)
        if ((others & (1u << e)) && !(level.covered[e] & unit)) return false;
    }
  }
  return !lost || DigitEverywhere(level.covered[d]);
}

// Excludes digits from an empty cell; false when it is left with none.
bool Exclude(Level& level, int cell, unsigned bits) {
  const CellSet here = CellBit(cell);
  for (int d = 0; d < 9; ++d)
    if (bits & (1u << d)) level.covered[d] &= ~here;
  return (AnyCandidate(level) & here) != 0;
}

template <typename ValueOf>
uint16_t RelationMask(ValueOf valueOf, const uint16_t* relation, const uint8_t* flag, int column, int row) {
  int cell = CellIndex(column, row);
  uint16_t word = relation[cell];
  uint16_t mask = 0;
  auto consider = [&](int c, int r) {
    if (c < 0 || c > 8 || r < 0 || r > 8) return;
    if (c / 3 != column / 3 || r / 3 != row / 3) return;
    int n = CellIndex(c, r);
    int v = valueOf(n);
    if (v < 1 || v > 9 || relation[n] == 0 || flag[n] != flag[cell]) return;
    mask |= static_cast<uint16_t>(word < relation[n] ? g_solverTables.lessThanMask[v]
                                                     : g_solverTables.greaterThanMask[v]);
  };
  consider(column - 1, row);
  consider(column + 1, row);
  consider(column, row - 1);
  consider(column, row + 1);
  return mask;
}

// After a placement at (column, row): its related neighbours' bounds. A
// filled neighbour's mask is already full, so only empty ones change.
bool RefreshRelations(Level& level, int column, int row) {
  const int dc[4] = {-1, 1, 0, 0};
  const int dr[4] = {0, 0, -1, 1};
  bool alive = true;
  for (int i = 0; i < 4; ++i) {
    int c = column + dc[i], r = row + dr[i];
    if (c < 0 || c > 8 || r < 0 || r > 8) continue;
    int cell = CellIndex(c, r);
    if (s_search.glRelation[cell] == 0 || !((level.empty >> cell) & 1)) continue;
    uint16_t mask = RelationMask([&level](int n) { return ValueAt(level, n); }, s_search.glRelation,
                                 s_search.glFlag, c, r);
    if (!Exclude(level, cell, mask)) alive = false;
  }
  return alive;
}

// The lowest cell of a non-empty set.
int LowestCell(CellSet set) {
  const uint64_t low = static_cast<uint64_t>(set);
  return low ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<uint64_t>(set >> 64));
}

// The first cell in cell order with the fewest candidates among the empty
// cells, none of which has fewer than two: the candidate counts as four bit
// planes, then the lowest cell of the smallest count.
int FewestCell(const Level& level, int* cell) {
  CellSet b0 = 0, b1 = 0, b2 = 0, b3 = 0;
  for (int d = 0; d < 9; ++d) {
    CellSet x = level.covered[d] & level.empty;
    CellSet c0 = b0 & x;
    b0 ^= x;
    CellSet c1 = b1 & c0;
    b1 ^= c0;
    CellSet c2 = b2 & c1;
    b2 ^= c1;
    b3 |= c2;
  }
  for (int n = 2; n <= 9; ++n) {
    CellSet match =
        level.empty & (n & 1 ? b0 : ~b0) & (n & 2 ? b1 : ~b1) & (n & 4 ? b2 : ~b2) & (n & 8 ? b3 : ~b3);
    if (match) {
      *cell = LowestCell(match);
      return n;
    }
  }
  return 0;
}

// Fills every cell that has one candidate left, again and again, until none
// has. The search fills forced cells one at a time, the first in cell order
// each time; forced placements only remove candidates, so taking them in any
// order reaches the same board, or a contradiction in every order. Returns
// 10 when the board is full, 0 on a contradiction, else 2 (cells remain
// with two or more candidates each).
int FillForcedCells(Level& level) {
  const BruteForceState& s = s_search;
  for (;;) {
    if (!level.empty) return 10;
    CellSet ones = 0, twos = 0;
    for (const CellSet& set : level.covered) {
      const CellSet x = set & level.empty;
      twos |= ones & x;
      ones |= x;
    }
    if (level.empty & ~ones) return 0;
    const CellSet singles = ones & ~twos;
    if (!singles) return 2;
    for (int d = 0; d < 9; ++d) {
      for (CellSet forced = singles & level.covered[d]; forced; forced &= forced - 1) {
        const int cell = LowestCell(forced);
        // An earlier placement of this round took the cell's last candidate.
        if (!((level.covered[d] >> cell) & 1)) return 0;
        if (!Place(level, cell, d + 1, 0)) return 0;
        if (s.useRelations && !RefreshRelations(level, cell / 9, cell % 9)) return 0;
      }
    }
  }
}

bool HasDeadCell(const CandidateBoard& board) {
  for (int cell = 0; cell < kCells; ++cell)
    if (board.values[cell] == 0 && (board.candidates[cell] & kAllDigits) == kAllDigits) return true;
  return false;
}

bool LevelConsistent(const Level& level) {
  for (const CellSet& set : level.covered)
    if (!DigitEverywhere(set)) return false;
  return true;
}

}  // namespace

int BruteForceLevel() {
  BruteForceState& s = s_search;
  const int d = s.depth;
  Level& level = s.stack[d];
  const int state = FillForcedCells(level);
  if (state == 0) return 0;
  if (state == 10) {
    // A full board: every mask is 511.
    for (int cell = 0; cell < kCells; ++cell)
      s.solution->values[cell] = static_cast<int16_t>(ValueAt(level, cell));
    for (uint16_t& mask : s.solution->candidates) mask = kAllDigits;
    s.found = true;
    if (!s.counting) return 1;
    ++*s.count;
    return *s.count == s.limit ? 1 : 0;
  }
  int cell = 0;
  if (!FewestCell(level, &cell)) return 0;
  const int column = cell / 9, row = cell % 9;
  s.column[d] = column;
  s.row[d] = row;
  // Every branch fills at least one cell, so a valid board never gets here
  // at the last level; the guard keeps a corrupt start inside the stack.
  if (d + 1 >= kLevels) return 0;
  const unsigned allowed = Allowed(level, cell);
  s.tried[d] = static_cast<int32_t>(~allowed & kAllDigits);
  while (s.tried[d] != kAllDigits) {
    int digit = g_solverTables.lowestFree[s.tried[d]];
    s.tried[d] |= 1 << (digit - 1);
    Level& next = s.stack[d + 1];
    next = level;
    if (!Place(next, cell, digit, allowed & ~(1u << (digit - 1)))) continue;
    if (s.useRelations && !RefreshRelations(next, column, row)) continue;
    s.depth = d + 1;
    int result = BruteForceLevel();
    s.depth = d;
    if (result == 1) return 1;
  }
  return 0;
}

int BruteForceSearch(CandidateBoard* solution, const CandidateBoard& start, const uint16_t* glRelation,
                     const uint8_t* glFlag, bool useRelations, bool counting, int32_t* count, int32_t limit) {
  BruteForceState& s = s_search;
  CandidateBoard board = start;
  s.solution = solution;
  s.glRelation = glRelation;
  s.glFlag = glFlag;
  s.useRelations = useRelations && glRelation && glFlag && GlModeOption();
  s.counting = counting;
  s.found = false;
  s.count = count;
  s.limit = limit;
  s.depth = 1;
  if (s.useRelations) {
    for (int cell = 0; cell < kCells; ++cell)
      if (glRelation[cell])
        board.candidates[cell] |=
            RelationMask([&board](int n) { return board.values[n]; }, glRelation, glFlag, cell / 9, cell % 9);
  }
  // A start with an empty cell without candidates, or with a digit that has
  // no place in some unit, has no solution (a full board passes both). Every
  // later level is kept free of dead cells by Place and Exclude.
  if (HasDeadCell(board)) return 0;
  LevelFromBoard(s.stack[0], start);
  LevelFromBoard(s.stack[1], board);
  if (!LevelConsistent(s.stack[1])) return 0;
  return BruteForceLevel();
}

bool BruteForceFoundSolution() {
  return s_search.found;
}

int BruteForceSolveInOrder(int16_t* solutionOut, const int16_t* values, const uint16_t* glRelation,
                           const uint8_t* glFlag, bool useRelations, bool counting, int32_t* count,
                           int32_t limit) {
  CandidateBoard start;
  std::memset(start.candidates, 0, sizeof start.candidates);
  std::memset(start.values, 0, sizeof start.values);
  for (int cell = 0; cell < kCells; ++cell) {
    int v = values[cell];
    if (v == 0) continue;
    // Values outside 1-9 cannot come from a board, but a bad one must not
    // reach the shifts below.
    if (v < 0 || v > 9) return 0;
    if (start.candidates[cell] & (1u << (v - 1))) return 0;
    PlaceDigit(start, cell / 9, cell % 9, v);
  }
  CandidateBoard buffer;
  int result = BruteForceSearch(&buffer, start, glRelation, glFlag, useRelations, counting, count, limit);
  if (s_search.found) std::memcpy(solutionOut, buffer.values, sizeof buffer.values);
  return result;
}

int BruteForceSolve(int16_t* solutionOut, const int16_t* values, const uint16_t* glRelation,
                    const uint8_t* glFlag, bool useRelations, bool counting, int32_t* count, int32_t limit) {
  // A count that does not start at 0, or no limit at all, is left to the
  // ordered search, whose stopping rule compares the running count.
  if (counting && (!count || *count != 0 || limit < 1))
    return BruteForceSolveInOrder(solutionOut, values, glRelation, glFlag, useRelations, counting, count,
                                  limit);
  const int32_t found = CountSolutions(values, glRelation, glFlag, useRelations, 2, solutionOut);
  if (found < 2) {
    if (!counting) return found;
    *count = found;
    return found == limit ? 1 : 0;
  }
  // Several solutions: which one is reported depends on the order.
  return BruteForceSolveInOrder(solutionOut, values, glRelation, glFlag, useRelations, counting, count,
                                limit);
}
