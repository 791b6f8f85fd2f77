#include "engine/solver/solution_counter.h"

#include <bit>
#include <cstring>
#include <utility>

#include "engine/solver/board_geometry.h"
#include "engine/solver/brute_force.h"
#include "engine/solver/game_records.h"

// The board is held digit by digit, in three bands of three rows:
//
//   cand[b][d]: bit 9 * r + c set = digit d may still stand in row 3b + r,
//               column c (r 0-2, c 0-8); 27 bits of a word.
//
//         c: 0 1 2 | 3 4 5 | 6 7 8
//   r = 0:   0 1 2 | 3 4 5 | 6 7 8         one row: 9 contiguous bits
//   r = 1:   9 . . | . . . | . . 17        one box: three 3-bit segments,
//   r = 2:  18 . . | . . . | . . 26        9 bits apart (mask 0x1C0E07)
//
// A band is where a digit's rows and boxes meet: each of its three rows takes
// the digit in exactly one of its three boxes, and each box in exactly one
// row, so the (row, box) segments that can hold it form a permutation. One
// table lookup on which segments are non-empty says which segments some
// permutation can still use; clearing the others does the box-line
// eliminations of the digit and finds its hidden singles in rows and boxes.
// Columns cross the bands: a stack's three columns and three bands form the
// same kind of permutation, looked at once a digit's bands have settled.
// Naked singles are counted across the nine digits of a band, bit-sliced.
//
// A cell is `fixed` once its digit is known; placing clears the digit from
// the rest of its row, box and column and every other digit from the cell, so
// fixed cells never conflict. Propagation runs to a fixpoint, where each step
// only looks at what changed: a band of a digit (`dirty`) by the cheap band
// update, a digit by the column analysis. The fixpoint is the same in any
// order. Branching takes a two-candidate cell (see ChooseCell).
//
// A board-wide candidate-mask layout (one 81-bit set per digit, as the
// ordered search keeps it) was the first form; finding hidden singles there
// takes a pass over 27 units per digit, which the band table replaces with
// three lookups.

namespace {

constexpr uint32_t kBandCells = 0x7FFFFFF;
constexpr uint32_t kBoxColumns = 0x1C0E07;  // the three columns 0-2 of a band's first box
constexpr uint32_t kColumn = 0x40201;       // column 0 of a band

struct CounterTables {
  uint8_t rowBoxes[512];     // 9-bit row: bit k set when box k of the row holds a candidate
  uint32_t allowed[512];     // segment presence (bit 3r + k) -> 27-bit mask of usable segments, 0 if none
  uint16_t allowedSeg[512];  // the same as 9 bits (bit 3r + k)
  uint32_t rowOf[27];        // the row of a band position
  uint32_t boxOf[27];        // the box of a band position (three rows)
};

constexpr CounterTables BuildCounterTables() {
  CounterTables t{};
  for (int m = 0; m < 512; ++m) {
    uint8_t boxes = 0;
    for (int k = 0; k < 3; ++k)
      if ((m >> (3 * k)) & 7) boxes = static_cast<uint8_t>(boxes | (1 << k));
    t.rowBoxes[m] = boxes;
  }
  constexpr int kPermutations[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (int seg = 0; seg < 512; ++seg) {
    uint32_t allowed = 0;
    uint16_t allowedSeg = 0;
    for (const auto& box : kPermutations) {
      bool usable = true;
      for (int r = 0; r < 3; ++r) usable = usable && ((seg >> (3 * r + box[r])) & 1);
      if (!usable) continue;
      for (int r = 0; r < 3; ++r) {
        allowed |= 7u << (9 * r + 3 * box[r]);
        allowedSeg = static_cast<uint16_t>(allowedSeg | (1 << (3 * r + box[r])));
      }
    }
    t.allowed[seg] = allowed;
    t.allowedSeg[seg] = allowedSeg;
  }
  for (int p = 0; p < 27; ++p) {
    t.rowOf[p] = 0x1FFu << (9 * (p / 9));
    t.boxOf[p] = kBoxColumns << (3 * (p % 9 / 3));
  }
  return t;
}

constexpr CounterTables kTables = BuildCounterTables();

// A related pair: the cell at (lowBand, lowPos) holds the smaller digit.
struct Relation {
  uint8_t lowBand, lowPos, highBand, highPos;
};

struct Board {
  uint32_t cand[3][9];  // a band's nine digits side by side: placing clears a cell from all at once
  uint32_t fixed[3];
  uint32_t dirty;  // bit 3d + b: band b of digit d changed since it was last looked at
};

struct Context {
  const Relation* relations = nullptr;
  int relationCount = 0;
  int32_t limit = 1;
  int32_t count = 0;
  Board solution{};
  // No branch has met a contradiction yet (see Search).
  bool descending = true;
};

inline void Narrow(Board& s, int d, int b, uint32_t keep) {
  const uint32_t x = s.cand[b][d];
  if (x & ~keep) {
    s.cand[b][d] = x & keep;
    s.dirty |= 1u << (3 * d + b);
  }
}

// Places digit d at position p of band b. The caller has checked that d is
// still a candidate there.
inline void Fix(Board& s, int d, int b, int p) {
  const uint32_t bit = 1u << p;
  uint32_t had = 0;
  for (int e = 0; e < 9; ++e) {
    had |= ((s.cand[b][e] >> p) & 1u) << (3 * e);
    s.cand[b][e] &= ~bit;
  }
  s.dirty |= (had & ~(1u << (3 * d))) << b;
  s.cand[b][d] = (s.cand[b][d] & ~(kTables.rowOf[p] | kTables.boxOf[p])) | bit;
  s.dirty |= 1u << (3 * d + b);
  const uint32_t column = ~(kColumn << (p % 9));
  Narrow(s, d, b == 0 ? 1 : 0, column);
  Narrow(s, d, b == 2 ? 1 : 2, column);
  s.fixed[b] |= bit;
}

inline uint32_t Columns(uint32_t x) {
  return (x | (x >> 9) | (x >> 18)) & 0x1FF;
}

// Band b of digit d after a change: the row-box permutations, then every row
// left with one open cell (a hidden single in its row or, through the
// permutations, its box) placed: cleared from the band's other digits and
// its column cleared in the digit's other bands. False on a contradiction.
template <int d, int b>
inline bool UpdateBand(Board& s) {
  uint32_t x = s.cand[b][d];
  const uint32_t seg = kTables.rowBoxes[x & 0x1FF] | (kTables.rowBoxes[(x >> 9) & 0x1FF] << 3) |
                       (kTables.rowBoxes[x >> 18] << 6);
  const uint32_t allowed = kTables.allowed[seg];
  if (!allowed) return false;
  x &= allowed;
  s.cand[b][d] = x;
  const uint32_t r0 = x & 0x1FF, r1 = (x >> 9) & 0x1FF, r2 = x >> 18;
  uint32_t singles = 0;
  if (!(r0 & (r0 - 1))) singles |= r0;
  if (!(r1 & (r1 - 1))) singles |= r1 << 9;
  if (!(r2 & (r2 - 1))) singles |= r2 << 18;
  singles &= ~s.fixed[b];
  if (!singles) return true;
  s.fixed[b] |= singles;
  uint32_t changed = 0;
  for (int e = 0; e < 9; ++e) {
    if (e == d) continue;
    const uint32_t y = s.cand[b][e];
    changed |= static_cast<uint32_t>((y & singles) != 0) << (3 * e + b);
    s.cand[b][e] = y & ~singles;
  }
  constexpr int b1 = b == 0 ? 1 : 0, b2 = b == 2 ? 1 : 2;
  const uint32_t column = Columns(singles) * kColumn;
  const uint32_t y1 = s.cand[b1][d], y2 = s.cand[b2][d];
  changed |= static_cast<uint32_t>((y1 & column) != 0) << (3 * d + b1);
  changed |= static_cast<uint32_t>((y2 & column) != 0) << (3 * d + b2);
  s.cand[b1][d] = y1 & ~column;
  s.cand[b2][d] = y2 & ~column;
  s.dirty |= changed;
  return true;
}

// One pass over the changed bands in index order (3d + b), each update an
// instance of its own: a run of predictable tests rather than an indirect
// call per band. A change to a band already passed waits for the next pass.
template <int... i>
bool UpdateBands(Board& s, std::integer_sequence<int, i...>) {
  return (((s.dirty >> i) & 1 ? (s.dirty &= ~(1u << i), UpdateBand<i / 3, i % 3>(s)) : true) && ...);
}

// Narrows the cell at position p of band b to digit d; the update of the band
// then places it.
inline void Single(Board& s, int d, int b, int p) {
  Narrow(s, d, b, ~(kTables.rowOf[p] | kTables.boxOf[p]) | (1u << p));
}

// One digit across the bands, once its bands have settled: the band-column
// permutations of its three stacks (each stack takes the digit once in every
// band, in a different column), and its hidden singles in columns: a column
// left in one band and in one row there. False on a contradiction.
bool AnalyseColumns(Board& s, int d) {
  const uint32_t c0 = Columns(s.cand[0][d]), c1 = Columns(s.cand[1][d]), c2 = Columns(s.cand[2][d]);
  uint32_t keep0 = 0, keep1 = 0, keep2 = 0;
  for (int stack = 0; stack < 3; ++stack) {
    const int shift = 3 * stack;
    const uint32_t seg = ((c0 >> shift) & 7) | (((c1 >> shift) & 7) << 3) | (((c2 >> shift) & 7) << 6);
    const uint32_t allowed = kTables.allowedSeg[seg];
    if (!allowed) return false;
    keep0 |= (allowed & 7) << shift;
    keep1 |= ((allowed >> 3) & 7) << shift;
    keep2 |= ((allowed >> 6) & 7) << shift;
  }
  Narrow(s, d, 0, keep0 * kColumn);
  Narrow(s, d, 1, keep1 * kColumn);
  Narrow(s, d, 2, keep2 * kColumn);
  const uint32_t only[3] = {keep0 & ~(keep1 | keep2), keep1 & ~(keep0 | keep2), keep2 & ~(keep0 | keep1)};
  for (int b = 0; b < 3; ++b) {
    const uint32_t x = s.cand[b][d];
    const uint32_t r0 = x & 0x1FF, r1 = (x >> 9) & 0x1FF, r2 = x >> 18;
    // A column with the digit in exactly one of the band's rows: odd, not three.
    uint32_t singles = x & (((r0 ^ r1 ^ r2) & ~(r0 & r1 & r2) & only[b]) * kColumn) & ~s.fixed[b];
    for (; singles; singles &= singles - 1) {
      const int p = std::countr_zero(singles);
      // An earlier single of the digit in this band took the cell.
      if (!(s.cand[b][d] & (1u << p))) return false;
      Single(s, d, b, p);
    }
  }
  return true;
}

// Naked singles of every band; false on an open cell without candidates.
bool NakedSingles(Board& s) {
  for (int b = 0; b < 3; ++b) {
    uint32_t once = 0, twice = 0;
    for (int d = 0; d < 9; ++d) {
      twice |= once & s.cand[b][d];
      once |= s.cand[b][d];
    }
    const uint32_t open = ~s.fixed[b] & kBandCells;
    if (open & ~once) return false;
    const uint32_t single = once & ~twice & open;
    if (!single) continue;
    for (int d = 0; d < 9; ++d) {
      for (uint32_t m = s.cand[b][d] & single; m; m &= m - 1) {
        const int p = std::countr_zero(m);
        // Two singles of one digit in a row or box.
        if (!(s.cand[b][d] & (1u << p))) return false;
        Single(s, d, b, p);
      }
    }
  }
  return true;
}

// Set bits of a band word; a library call where the target has no
// population count instruction, so counted here.
inline int Bits(uint32_t x) {
  x -= (x >> 1) & 0x55555555u;
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((x * 0x01010101u) >> 24);
}

inline uint32_t CellMask(const Board& s, int b, int p) {
  uint32_t m = 0;
  for (int d = 0; d < 9; ++d) m |= ((s.cand[b][d] >> p) & 1u) << d;
  return m;
}

inline void Remove(Board& s, int b, int p, uint32_t digits) {
  for (; digits; digits &= digits - 1) {
    const int d = std::countr_zero(digits);
    s.cand[b][d] &= ~(1u << p);
    s.dirty |= 1u << (3 * d + b);
  }
}

// Bounds of every related pair: the smaller cell below the larger one's
// highest candidate, the larger above the smaller one's lowest. False when a
// cell is left without candidates; sets `changed` when a bound removed one.
bool Relations(Board& s, const Context& ctx, bool* changed) {
  for (int i = 0; i < ctx.relationCount; ++i) {
    const Relation& rel = ctx.relations[i];
    const uint32_t low = CellMask(s, rel.lowBand, rel.lowPos);
    const uint32_t high = CellMask(s, rel.highBand, rel.highPos);
    if (!low || !high) return false;
    const int lowest = std::countr_zero(low);         // digit index of the smallest candidate
    const int highest = 31 - std::countl_zero(high);  // of the largest
    const uint32_t lowTooBig = low & ~((1u << highest) - 1);
    const uint32_t highTooSmall = high & ((2u << lowest) - 1);
    if (lowTooBig == low || highTooSmall == high) return false;
    if (lowTooBig) {
      Remove(s, rel.lowBand, rel.lowPos, lowTooBig);
      *changed = true;
    }
    if (highTooSmall) {
      Remove(s, rel.highBand, rel.highPos, highTooSmall);
      *changed = true;
    }
  }
  return true;
}

// To a fixpoint: the changed bands first, then naked singles, then the
// columns of the digits that changed, then the relations; each step starts
// over when it changed something.
bool Propagate(Board& s, const Context& ctx) {
  uint32_t touched = 0;  // bands changed since their digits' columns were analysed
  for (;;) {
    while (s.dirty) {
      touched |= s.dirty;
      if (!UpdateBands(s, std::make_integer_sequence<int, 27>{})) return false;
    }
    if (!NakedSingles(s)) return false;
    if (s.dirty) continue;
    for (int d = 0; d < 9; ++d)
      if (((touched >> (3 * d)) & 7) && !AnalyseColumns(s, d)) return false;
    touched = 0;
    if (s.dirty) continue;
    bool changed = false;
    if (ctx.relationCount && !Relations(s, ctx, &changed)) return false;
    if (!changed) return true;
  }
}

bool Complete(const Board& s) {
  return (s.fixed[0] & s.fixed[1] & s.fixed[2]) == kBandCells;
}

// The branching cell: of the open cells with two candidates, the one that
// sees the most other such cells holding one of its digits (in its row and
// box in the band, its column across the bands); with `first`, simply the
// first of them; else the first with the fewest. Returns its candidate
// digits. Either branch of the one that sees the most leaves a crowd of
// peers with one candidate: on hard boards this takes some 40% fewer
// branches than the first pair in cell order, at the price of weighing
// every pair.
uint32_t ChooseCell(const Board& s, int* band, int* pos, bool first) {
  uint32_t pairs[3];
  for (int b = 0; b < 3; ++b) {
    uint32_t once = 0, twice = 0, more = 0;
    for (int d = 0; d < 9; ++d) {
      const uint32_t x = s.cand[b][d];
      more |= twice & x;
      twice |= once & x;
      once |= x;
    }
    pairs[b] = twice & ~more & ~s.fixed[b] & kBandCells;
  }
  if (first) {
    for (int b = 0; b < 3; ++b) {
      if (pairs[b]) {
        *band = b, *pos = std::countr_zero(pairs[b]);
        return CellMask(s, b, *pos);
      }
    }
  }
  int bestSeen = -1;
  for (int b = 0; b < 3; ++b) {
    const int above = b == 0 ? 1 : 0, below = b == 2 ? 1 : 2;
    for (uint32_t open = pairs[b]; open; open &= open - 1) {
      const int p = std::countr_zero(open);
      const uint32_t m = CellMask(s, b, p);
      const int d0 = std::countr_zero(m), d1 = 31 - std::countl_zero(m);
      auto pairsWith = [&](int band) { return pairs[band] & (s.cand[band][d0] | s.cand[band][d1]); };
      const uint32_t column = kColumn << (p % 9);
      const int seen = Bits(pairsWith(b) & (kTables.rowOf[p] | kTables.boxOf[p])) +
                       Bits(pairsWith(above) & column) + Bits(pairsWith(below) & column);
      if (seen > bestSeen) {
        bestSeen = seen, *band = b, *pos = p;
      }
    }
  }
  if (bestSeen >= 0) return CellMask(s, *band, *pos);
  int best = 10;
  uint32_t bestMask = 0;
  for (int b = 0; b < 3; ++b) {
    for (uint32_t open = ~s.fixed[b] & kBandCells; open; open &= open - 1) {
      const int p = std::countr_zero(open);
      const uint32_t m = CellMask(s, b, p);
      const int n = Bits(m);
      if (n < best) {
        best = n, bestMask = m, *band = b, *pos = p;
      }
    }
  }
  return bestMask;
}

// Most boards with several solutions are a straight descent to the first
// solution and one step back to the second, where no choice of cell saves a
// branch and the cheapest choice is best. So branching takes the first
// two-candidate cell until a branch meets a contradiction, which marks a
// board whose tree the weighed choice makes smaller.
void Search(const Board& start, Context& ctx) {
  int band = 0, pos = 0;
  uint32_t digits = ChooseCell(start, &band, &pos, ctx.descending);
  for (; digits; digits &= digits - 1) {
    Board next = start;
    Fix(next, std::countr_zero(digits), band, pos);
    if (!Propagate(next, ctx)) {
      ctx.descending = false;
      continue;
    }
    if (Complete(next)) {
      if (++ctx.count == 1) ctx.solution = next;
    } else {
      Search(next, ctx);
    }
    if (ctx.count >= ctx.limit) return;
  }
}

int32_t Run(Board& board, Context& ctx) {
  if (!Propagate(board, ctx)) return 0;
  if (Complete(board)) {
    ctx.count = 1;
    ctx.solution = board;
    return 1;
  }
  Search(board, ctx);
  return ctx.count;
}

inline void BandOf(int cell, int* band, int* pos) {
  const int column = cell / 9, row = cell % 9;
  *band = row / 3;
  *pos = 9 * (row % 3) + column;
}

// The board of the givens, built in one pass rather than by a Fix per given:
// a digit's candidates are the open cells outside the rows, boxes and
// columns of its givens. False for a given outside 0-9 or one that repeats
// a digit in a unit.
bool StartBoard(Board& s, const int16_t* values) {
  uint32_t givens[3][9] = {}, peers[3][9] = {}, columns[9] = {};
  uint32_t filled[3] = {};
  // Cells in board order, column by column: the band and position follow
  // from the loop indices.
  for (int c = 0; c < 9; ++c, values += 9) {
    for (int b = 0; b < 3; ++b) {
      for (int r = 0; r < 3; ++r) {
        const int v = values[3 * b + r];
        if (v == 0) continue;
        if (v < 0 || v > 9) return false;
        const int p = 9 * r + c, d = v - 1;
        const uint32_t column = 1u << c;
        if (((peers[b][d] >> p) & 1) || (columns[d] & column)) return false;
        peers[b][d] |= kTables.rowOf[p] | kTables.boxOf[p];
        columns[d] |= column;
        givens[b][d] |= 1u << p;
        filled[b] |= 1u << p;
      }
    }
  }
  for (int b = 0; b < 3; ++b) {
    for (int d = 0; d < 9; ++d)
      s.cand[b][d] = (kBandCells & ~filled[b] & ~peers[b][d] & ~(columns[d] * kColumn)) | givens[b][d];
    s.fixed[b] = filled[b];
  }
  s.dirty = kBandCells;
  return true;
}

// The values of a complete board: each digit's 27 cells, three to a band.
void WriteValues(const Board& s, int16_t* values) {
  for (int b = 0; b < 3; ++b) {
    for (int d = 0; d < 9; ++d) {
      for (uint32_t x = s.cand[b][d]; x; x &= x - 1) {
        const int p = std::countr_zero(x);
        values[9 * (p % 9) + 3 * b + p / 9] = static_cast<int16_t>(d + 1);
      }
    }
  }
}

// Related pairs as the ordered search reads them: orthogonal neighbours in
// one box, both words non-zero, equal flags; pairs of two filled cells are
// not tested. Returns -1 for a pair of equal words, whose bound depends on
// which of the two cells the search fills first.
int CollectRelations(const int16_t* values, const uint16_t* relation, const uint8_t* flag, Relation* out) {
  int n = 0;
  for (int cell = 0; cell < kCells; ++cell) {
    const int column = cell / 9, row = cell % 9;
    if (!relation[cell]) continue;
    // Each pair once: the right and the lower neighbour.
    const int neighbours[2] = {column % 3 < 2 ? cell + 9 : -1, row % 3 < 2 ? cell + 1 : -1};
    for (int other : neighbours) {
      if (other < 0 || !relation[other] || flag[other] != flag[cell]) continue;
      if (values[cell] && values[other]) continue;
      if (relation[cell] == relation[other]) return -1;
      const bool cellLow = relation[cell] < relation[other];
      int lb, lp, hb, hp;
      BandOf(cellLow ? cell : other, &lb, &lp);
      BandOf(cellLow ? other : cell, &hb, &hp);
      out[n++] = {static_cast<uint8_t>(lb), static_cast<uint8_t>(lp), static_cast<uint8_t>(hb),
                  static_cast<uint8_t>(hp)};
    }
  }
  return n;
}

}  // namespace

int32_t CountSolutions(const int16_t* values, const uint16_t* glRelation, const uint8_t* glFlag,
                       bool useRelations, int32_t limit, int16_t* uniqueSolution) {
  if (limit < 1) limit = 1;
  Board board;
  if (!StartBoard(board, values)) return 0;
  Context ctx;
  ctx.limit = limit;
  Relation relations[2 * kCells];
  if (useRelations && glRelation && glFlag && GlModeOption()) {
    const int n = CollectRelations(values, glRelation, glFlag, relations);
    if (n < 0) {
      int16_t found[kCells];
      int32_t count = 0;
      BruteForceSolveInOrder(found, values, glRelation, glFlag, true, true, &count, limit);
      if (count == 1 && uniqueSolution) std::memcpy(uniqueSolution, found, sizeof found);
      return count;
    }
    ctx.relations = relations;
    ctx.relationCount = n;
  }
  const int32_t count = Run(board, ctx);
  if (count == 1 && uniqueSolution) WriteValues(ctx.solution, uniqueSolution);
  return count;
}

bool CanComplete(const CandidateBoard& start) {
  Board board;
  for (auto& digit : board.cand)
    for (uint32_t& band : digit) band = 0;
  board.fixed[0] = board.fixed[1] = board.fixed[2] = 0;
  board.dirty = 0;
  for (int cell = 0; cell < kCells; ++cell) {
    int b = 0, p = 0;
    BandOf(cell, &b, &p);
    const int v = start.values[cell];
    const uint32_t allowed = v >= 1 && v <= 9 ? 1u << (v - 1) : ~start.candidates[cell] & kAllDigits;
    for (int d = 0; d < 9; ++d)
      if (allowed & (1u << d)) board.cand[b][d] |= 1u << p;
  }
  for (int cell = 0; cell < kCells; ++cell) {
    const int v = start.values[cell];
    if (v < 1 || v > 9) continue;
    int b = 0, p = 0;
    BandOf(cell, &b, &p);
    if (!((board.cand[b][v - 1] >> p) & 1)) return false;
    Fix(board, v - 1, b, p);
  }
  board.dirty = kBandCells;
  Context ctx;
  ctx.limit = 1;
  return Run(board, ctx) > 0;
}
