// Colouring: for one digit, the cells of every unit where the digit has
// exactly two places (a conjugate pair: one of them holds it) are linked,
// the links are joined into chains, and each chain's cells are coloured
// alternately with two truth states. The digit then goes where a chain
// contradicts itself or where a cell sees states that cannot all be false.
//
// One engine lives on the stack for one colouring run and serves every digit
// of it. Everything is fixed-size: a digit has at most 27 conjugate pairs
// (one per row, column and box), hence at most 27 links and 27 chains.
#pragma once

#include <cstdint>

#include "engine/solver/logical_solver.h"
#include "engine/solver/solver_step.h"

// Variants of a COLOURS record, in the order the deductions are tried.
inline constexpr int32_t kColourStrongContradiction = 2;
inline constexpr int32_t kColourStrongIntersection = 3;
inline constexpr int32_t kColourWeakContradiction = 4;
inline constexpr int32_t kColourWeakIntersection = 5;

inline constexpr int kMaxColourLinks = 27;
// Chains are numbered from 1; a digit cannot have more chains than links.
inline constexpr int kMaxColourChains = kMaxColourLinks;

struct ColourLinkEnd {
  uint16_t chain;  // 0 until numbered
  uint8_t state;   // 0 or 1
  uint16_t column;
  uint16_t row;
};

struct ColourLink {
  ColourLinkEnd a;  // the cell at the lower free position of the unit
  ColourLinkEnd b;  // the cell at the higher one
  int32_t unitKind;
  uint8_t visited;
  uint8_t removed;  // joins the same two cells as a link met before it
};

// 81 cells, bit 9 x column + row.
struct ColourCellSet {
  uint64_t low = 0;   // cells 0-63
  uint64_t high = 0;  // cells 64-80

  constexpr bool Has(int cell) const { return cell < 64 ? (low >> cell) & 1 : (high >> (cell - 64)) & 1; }
  constexpr void Add(int cell) {
    if (cell < 64)
      low |= uint64_t{1} << cell;
    else
      high |= uint64_t{1} << (cell - 64);
  }
  constexpr ColourCellSet& operator|=(const ColourCellSet& other) {
    low |= other.low;
    high |= other.high;
    return *this;
  }
  constexpr ColourCellSet operator&(const ColourCellSet& other) const {
    return {low & other.low, high & other.high};
  }
  constexpr ColourCellSet Without(const ColourCellSet& other) const {
    return {low & ~other.low, high & ~other.high};
  }
  constexpr bool Empty() const { return !(low | high); }
  // The highest cell in the set; the set must not be empty.
  int Last() const { return high ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(low); }
  // Calls each(cell) in increasing cell order.
  template <typename Each>
  void ForEach(Each each) const {
    for (uint64_t bits = low; bits; bits &= bits - 1) each(__builtin_ctzll(bits));
    for (uint64_t bits = high; bits; bits &= bits - 1) each(64 + __builtin_ctzll(bits));
  }
};

class CColourEngine final {
 public:
  CColourEngine() = default;
  virtual ~CColourEngine() = default;

  // Colours digit `digit` (0-8) on `masks` and makes the first deduction
  // that eliminates, recording it in `record`; 1 when something went. The
  // record also gets type, digit and the colour map when nothing was found.
  virtual int Run(SolverMaskSet& masks, int digit, SolverStep* record);

  virtual bool StrongIntersection();
  virtual bool StrongContradiction();
  virtual bool WeakContradiction();
  virtual bool WeakIntersection();
  // Every cell of chain `chain` in state `state` loses the digit.
  virtual bool EliminateChainState(int chain, int state);
  // The cell is an end of some link.
  virtual bool IsInChain(int column, int row) const;
  // Some cell of (chainA, stateA) and some cell of (chainB, stateB) see the
  // cell; the cell sees itself.
  virtual bool SeesBoth(int column, int row, int chainA, int stateA, int chainB, int stateB) const;
  // The two ends are different cells that share a unit which is not a
  // conjugate pair of the digit.
  virtual bool SeeEachOther(const ColourLinkEnd& first, const ColourLinkEnd& second) const;
  // 0 for cells in no chain, else 2 x chain - 1 + state.
  virtual void ExportColours(uint16_t* colourMap) const;
  virtual void CollectLinks();
  virtual void CollectLinksOfKind(const uint16_t* positionMasks, int32_t unitKind, uint16_t* pairMask);
  virtual void NumberChains();
  virtual void Propagate(int link);
  virtual bool IntersectionEliminate(int chainA, int stateA, int chainB, int stateB);
  virtual void RecordWeakLink(const ColourLinkEnd& first, const ColourLinkEnd& second);
  // False when no two chain ends are weakly linked.
  virtual bool FindWeakLinks();

  // The flag of (chain p, chain q, state of p, state of q), p <= q.
  bool WeakLink(int p, int q, int stateP, int stateQ) const {
    return (weakLinks[p][stateP] >> (2 * q + stateQ)) & 1;
  }

  ColourLink links[kMaxColourLinks];
  uint16_t linkCount = 0;
  uint16_t pairRows = 0;
  uint16_t pairColumns = 0;
  uint16_t pairBoxes = 0;
  uint16_t nextChain = 1;
  // [p][state of p]: bit 2 x q + state of q, for every pair of chains p <= q.
  uint64_t weakLinks[kMaxColourChains + 1][2];
  uint16_t digit = 0;
  SolverStep* record = nullptr;

 private:
  bool Eliminate(int column, int row);

  SolverMaskSet* masks_ = nullptr;
  ColourCellSet chainCells_;
  // Cells that still allow the digit, in columns where it has more than two
  // places: the cells the two intersections may clear.
  ColourCellSet scanCells_;
  ColourCellSet seenBy_[kMaxColourChains + 1][2];
};
