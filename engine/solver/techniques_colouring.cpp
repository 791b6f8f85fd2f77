// Colouring (type 13 records): see engine/colour_engine.h.
#include <cstring>

#include "engine/solver/colour_engine.h"
#include "engine/solver/solver_tables.h"
#include "engine/solver/techniques.h"

namespace {

// Peer sets with the cell itself left in, so a union of them also covers the cells it was built
// from. StrongIntersection has to take the chain cells out again, while IntersectionEliminate
// relies on their being there.
struct PeerTable {
  ColourCellSet cells[81];  // every cell that shares a row, column or box, and the cell itself
};

constexpr PeerTable BuildPeerTable() {
  PeerTable t{};
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r)
      for (int c2 = 0; c2 < 9; ++c2)
        for (int r2 = 0; r2 < 9; ++r2)
          if (c2 == c || r2 == r || BoxOf(c2, r2) == BoxOf(c, r))
            t.cells[CellIndex(c, r)].Add(CellIndex(c2, r2));
  return t;
}

constexpr PeerTable kPeers = BuildPeerTable();

struct UnitTable {
  ColourCellSet row[9], column[9], box[9];
};

constexpr UnitTable BuildUnitTable() {
  UnitTable t{};
  for (int c = 0; c < 9; ++c) {
    for (int r = 0; r < 9; ++r) {
      t.row[r].Add(CellIndex(c, r));
      t.column[c].Add(CellIndex(c, r));
      t.box[BoxOf(c, r)].Add(CellIndex(c, r));
    }
  }
  return t;
}

constexpr UnitTable kUnits = BuildUnitTable();

bool SameCell(const ColourLinkEnd& x, const ColourLinkEnd& y) {
  return x.column == y.column && x.row == y.row;
}

// Copies chain and state only; the column and row of the target stay as they are.
void TakeColour(ColourLinkEnd* to, const ColourLinkEnd& from) {
  to->chain = from.chain;
  to->state = from.state;
}

int EndCell(const ColourLinkEnd& end) {
  return CellIndex(end.column, end.row);
}

}  // namespace

bool CColourEngine::Eliminate(int column, int row) {
  return EliminateCandidateIn(*masks_, record, column, row, digit);
}

// The pointers and the digit must be set first, because Eliminate and the collecting steps read
// them from the members. Links are collected, then numbered, then compared, each step working on
// the result of the one before. On 0 the record holds no finding and the caller releases it.
int CColourEngine::Run(SolverMaskSet& masks, int d, SolverStep* step) {
  masks_ = &masks;
  digit = static_cast<uint16_t>(d);
  record = step;
  std::memset(record->byRow, 0, sizeof record->byRow);
  std::memset(record->byColumn, 0, sizeof record->byColumn);
  std::memset(record->byBox, 0, sizeof record->byBox);
  record->masksClear = 1;

  CollectLinks();
  NumberChains();
  bool found = false;
  // The || chain stops at the first search that eliminates something, so one record describes one
  // finding.
  if (FindWeakLinks())
    found = StrongContradiction() || StrongIntersection() || WeakContradiction() || WeakIntersection();
  // The links are not updated by eliminations, so the map still shows the colours the finding was
  // based on.
  ExportColours(record->colourMap);
  record->type = kStepColours;
  record->digit = digit;
  return found ? 1 : 0;
}

// Rows and columns come before boxes, so where a line pair and a box pair cover the same two cells
// the line link has the lower index. Propagate then reaches it first, and the box link is the one
// removed.
void CColourEngine::CollectLinks() {
  linkCount = 0;
  pairRows = pairColumns = pairBoxes = 0;
  CollectLinksOfKind(masks_->row[digit], kUnitRow, &pairRows);
  CollectLinksOfKind(masks_->column[digit], kUnitColumn, &pairColumns);
  CollectLinksOfKind(masks_->box[digit], kUnitBox, &pairBoxes);
}

void CColourEngine::CollectLinksOfKind(const uint16_t* positionMasks, int32_t unitKind, uint16_t* pairMask) {
  for (int u = 0; u < 9; ++u) {
    const uint16_t m = positionMasks[u] & kAllDigits;
    // Exactly two free positions make a strong link: one of the two cells must hold the digit. The
    // unit is noted in pairMask as well, which keeps FindWeakLinks from treating the same unit as
    // a weak connection.
    if (g_solverTables.freeCount[m] != 2) continue;
    *pairMask |= Bit(u);
    // The tables count positions from 1. With only positions 2 and 7 free they give 3 and 8, hence
    // the subtraction.
    const int low = g_solverTables.lowestFree[m] - 1;
    const int high = g_solverTables.highestFree[m] - 1;
    ColourLink& link = links[linkCount++];
    // The engine is reused for the next digit, so the slot may hold an old link. NumberChains
    // needs chain 0, meaning not yet numbered, and Propagate needs both flags clear.
    link = ColourLink{};
    link.unitKind = unitKind;
    int columns[2], rows[2];
    const int positions[2] = {low, high};
    for (int k = 0; k < 2; ++k) {
      const int p = positions[k];
      if (unitKind == kUnitRow) {
        columns[k] = p, rows[k] = u;
      } else if (unitKind == kUnitColumn) {
        columns[k] = u, rows[k] = p;
      } else {
        columns[k] = BoxColumn(u, p), rows[k] = BoxRow(u, p);
      }
    }
    link.a.column = static_cast<uint16_t>(columns[0]);
    link.a.row = static_cast<uint16_t>(rows[0]);
    link.b.column = static_cast<uint16_t>(columns[1]);
    link.b.row = static_cast<uint16_t>(rows[1]);
  }
}

// Gives each connected group of links a chain number from 1 up, with opposite states on the two
// ends of a link, then builds the cell sets the searches use. Afterwards nextChain is one more
// than the highest chain in use, which is why the loops over chains stop below it.
void CColourEngine::NumberChains() {
  nextChain = 1;
  for (int i = 0; i < linkCount; ++i) {
    ColourLink& link = links[i];
    // A link with a chain number was already reached from an earlier starting link.
    if (link.removed || link.a.chain != 0) continue;
    link.a.chain = link.b.chain = nextChain;
    link.a.state = 0;
    link.b.state = 1;
    ++nextChain;
    Propagate(i);
  }
  // A row or column pair and a box pair over the same two cells are one link.
  int kept = 0;
  for (int i = 0; i < linkCount; ++i)
    if (!links[i].removed) links[kept++] = links[i];
  linkCount = static_cast<uint16_t>(kept);

  chainCells_ = ColourCellSet{};
  // These sets are filled with |= below, so what the previous digit left must go first.
  for (int k = 0; k < nextChain; ++k) seenBy_[k][0] = seenBy_[k][1] = ColourCellSet{};
  for (int i = 0; i < linkCount; ++i) {
    for (const ColourLinkEnd* end : {&links[i].a, &links[i].b}) {
      const int cell = EndCell(*end);
      chainCells_.Add(cell);
      seenBy_[end->chain][end->state] |= kPeers.cells[cell];
    }
  }
  // Holds the free cells of columns with three or more candidates. In a column with exactly two,
  // both cells are already ends of a link.
  scanCells_ = ColourCellSet{};
  for (int c = 0; c < 9; ++c) {
    const uint16_t m = masks_->column[digit][c] & kAllDigits;
    if (g_solverTables.freeCount[m] <= 2) continue;
    const uint64_t rows = kAllDigits & ~m;  // bit r: cell 9c + r
    const int at = 9 * c;
    if (at + 9 <= 64) {
      scanCells_.low |= rows << at;
    } else if (at >= 64) {
      scanCells_.high |= rows << (at - 64);
    } else {
      // Only column 7 gets here: its cells 63 to 71 straddle the two words. Row 0 lands in bit 63
      // of the low word, and the shift right by 1 puts row 1 in bit 0 of the high word, which is
      // cell 64. The separate branches also keep each shift count below 64.
      scanCells_.low |= rows << at;
      scanCells_.high |= rows >> (64 - at);
    }
  }
}

// Marks the link's duplicates removed instead of moving later links down,
// so that the indices held by the callers up the recursion stay valid; the
// array is compacted once numbering is done.
void CColourEngine::Propagate(int i) {
  // Set before the scan so that the recursion cannot come back to this link. The scan starts at 0
  // because a link reached by recursion may have unvisited neighbours with lower indices.
  links[i].visited = 1;
  for (int j = 0; j < linkCount; ++j) {
    ColourLink& other = links[j];
    if (other.visited || other.removed) continue;
    const ColourLink& link = links[i];
    if ((SameCell(other.a, link.a) && SameCell(other.b, link.b)) ||
        (SameCell(other.a, link.b) && SameCell(other.b, link.a))) {
      other.removed = 1;
      continue;
    }
    // The shared cell is the same end in both links, so the colours are copied straight across.
    if (SameCell(other.a, link.a) || SameCell(other.b, link.b)) {
      TakeColour(&other.a, link.a);
      TakeColour(&other.b, link.b);
      Propagate(j);
    } else if (SameCell(other.b, link.a) || SameCell(other.a, link.b)) {
      // The shared cell is end a in one link and end b in the other, so the colours are copied
      // crosswise. Either way the shared cell keeps its state and the far end gets the opposite
      // one.
      TakeColour(&other.a, link.b);
      TakeColour(&other.b, link.a);
      Propagate(j);
    }
  }
}

// A shared unit counts only when it is not a pair, since the two cells of a pair are already
// joined by a strong link.
bool CColourEngine::SeeEachOther(const ColourLinkEnd& first, const ColourLinkEnd& second) const {
  if (SameCell(first, second)) return false;
  if (first.column == second.column && !(pairColumns & Bit(first.column))) return true;
  if (first.row == second.row && !(pairRows & Bit(first.row))) return true;
  const int box = BoxOf(first.column, first.row);
  return box == BoxOf(second.column, second.row) && !(pairBoxes & Bit(box));
}

// Stored once, under the lower chain, so readers must ask with the lower chain first. Chain 2
// state 1 against chain 5 state 0 sets bit 2 * 5 + 0 = 10 of weakLinks[2][1]. The 64 bits have
// room for chains up to 31, and the 27 units of a board give at most 27 links.
void CColourEngine::RecordWeakLink(const ColourLinkEnd& first, const ColourLinkEnd& second) {
  const ColourLinkEnd& p = first.chain < second.chain ? first : second;
  const ColourLinkEnd& q = first.chain < second.chain ? second : first;
  weakLinks[p.chain][p.state] |= uint64_t{1} << (2 * q.chain + q.state);
}

// SeeEachOther as one set per end (the cells it shares a non-pair unit
// with), so that the pairs of ends cost a bit test each.
bool CColourEngine::FindWeakLinks() {
  // Clears just the rows of chains in use; the searches read no others.
  std::memset(weakLinks, 0, sizeof weakLinks[0] * nextChain);
  ColourCellSet weakPeers[kMaxColourLinks][2];
  for (int i = 0; i < linkCount; ++i) {
    const ColourLinkEnd* ends[2] = {&links[i].a, &links[i].b};
    for (int e = 0; e < 2; ++e) {
      const int c = ends[e]->column, r = ends[e]->row, b = BoxOf(c, r);
      ColourCellSet peers;
      if (!(pairColumns & Bit(c))) peers |= kUnits.column[c];
      if (!(pairRows & Bit(r))) peers |= kUnits.row[r];
      if (!(pairBoxes & Bit(b))) peers |= kUnits.box[b];
      ColourCellSet self;
      self.Add(CellIndex(c, r));
      // Another link may end on this same cell, and a cell is not weakly linked to itself.
      weakPeers[i][e] = peers.Without(self);
    }
  }
  int8_t cells[2 * kMaxColourLinks];
  for (int i = 0; i < linkCount; ++i) {
    cells[2 * i] = static_cast<int8_t>(EndCell(links[i].a));
    cells[2 * i + 1] = static_cast<int8_t>(EndCell(links[i].b));
  }
  bool any = false;
  for (int i = 0; i < linkCount; ++i) {
    for (int e = 0; e < 2; ++e) {
      const ColourCellSet& peers = weakPeers[i][e];
      // Starts at the next link, so two links are compared once and the two ends of one link
      // never. Entry y belongs to link y / 2, end a when y is even and b when odd.
      for (int y = 2 * (i + 1); y < 2 * linkCount; ++y) {
        if (!peers.Has(cells[y])) continue;
        const ColourLink& other = links[y / 2];
        RecordWeakLink(e == 0 ? links[i].a : links[i].b, y % 2 == 0 ? other.a : other.b);
        any = true;
      }
    }
  }
  return any;
}

bool CColourEngine::IsInChain(int column, int row) const {
  return chainCells_.Has(CellIndex(column, row));
}

bool CColourEngine::SeesBoth(int column, int row, int chainA, int stateA, int chainB, int stateB) const {
  const int cell = CellIndex(column, row);
  return seenBy_[chainA][stateA].Has(cell) && seenBy_[chainB][stateB].Has(cell);
}

// Both ends of a link share a chain, so testing end a is enough. A cell that ends several links is
// passed to Eliminate more than once, and one success is enough for true.
bool CColourEngine::EliminateChainState(int chain, int state) {
  bool any = false;
  for (int i = 0; i < linkCount; ++i) {
    const ColourLink& link = links[i];
    if (link.a.chain != chain) continue;
    const ColourLinkEnd& end = link.a.state == state ? link.a : link.b;
    if (end.state == state) any |= Eliminate(end.column, end.row);
  }
  return any;
}

// All cells of one state are true together or false together. Two of them that see each other
// cannot both hold the digit, so the whole state is false. A state with nothing left to eliminate
// is passed over.
bool CColourEngine::StrongContradiction() {
  for (int k = 1; k < nextChain; ++k) {
    for (int state = 0; state < 2; ++state) {
      if (!WeakLink(k, k, state, state) || !EliminateChainState(k, state)) continue;
      record->variant = kColourStrongContradiction;
      record->mask = static_cast<uint16_t>(k);
      record->unitIndex = static_cast<uint16_t>(state);
      record->extra[0] = 0;
      record->extra[1] = 0;
      return true;
    }
  }
  return false;
}

// The cells are cleared together; the record names the highest chain whose
// colours the last cleared cell sees.
bool CColourEngine::StrongIntersection() {
  // One state of a chain is true, so a cell outside the chains that sees both states of one chain
  // cannot hold the digit.
  const ColourCellSet outside = scanCells_.Without(chainCells_);
  ColourCellSet hits[kMaxColourChains + 1];
  ColourCellSet all;
  for (int k = 1; k < nextChain; ++k) {
    hits[k] = outside & seenBy_[k][0] & seenBy_[k][1];
    all |= hits[k];
  }
  bool any = false;
  all.ForEach([this, &any](int cell) { any |= Eliminate(cell / 9, cell % 9); });
  if (!any) return false;
  const int last = all.Last();
  // The search downwards must end, because the last cell came from the union of these same sets.
  int chain = nextChain - 1;
  while (!hits[chain].Has(last)) --chain;
  record->variant = kColourStrongIntersection;
  record->mask = static_cast<uint16_t>(chain);
  record->unitIndex = 0;
  record->extra[0] = static_cast<uint16_t>(chain);
  record->extra[1] = 1;
  return true;
}

bool CColourEngine::WeakContradiction() {
  for (int i = 1; i < nextChain; ++i) {
    for (int j = i + 1; j < nextChain; ++j) {
      const bool t00 = WeakLink(i, j, 0, 0), t01 = WeakLink(i, j, 0, 1);
      const bool t10 = WeakLink(i, j, 1, 0), t11 = WeakLink(i, j, 1, 1);
      // A state that sees both states of the other chain is false.
      int falseChain, falseState, otherChain;
      // One state of chain i is true, and here both of them exclude state 0 of chain j, so that
      // state is false. The other cases work alike, and when several hold the earliest branch is
      // taken.
      if (t00 && t10) {
        falseChain = j, falseState = 0, otherChain = i;
      } else if (t01 && t11) {
        falseChain = j, falseState = 1, otherChain = i;
      } else if (t00 && t01) {
        falseChain = i, falseState = 0, otherChain = j;
      } else if (t10 && t11) {
        falseChain = i, falseState = 1, otherChain = j;
      } else {
        continue;
      }
      if (!EliminateChainState(falseChain, falseState)) continue;
      record->variant = kColourWeakContradiction;
      record->mask = static_cast<uint16_t>(falseChain);
      record->unitIndex = static_cast<uint16_t>(falseState);
      record->extra[0] = static_cast<uint16_t>(otherChain);
      record->extra[1] = 0;
      return true;
    }
  }
  return false;
}

// With t00, state 0 of i and state 0 of j cannot both be true, so state 1 holds in at least one of
// the chains, and a cell that sees both of those states loses the digit. IntersectionEliminate
// therefore gets the opposites of the linked states, and fills in the record apart from the
// variant.
bool CColourEngine::WeakIntersection() {
  for (int i = 1; i < nextChain; ++i) {
    for (int j = i + 1; j < nextChain; ++j) {
      const bool t00 = WeakLink(i, j, 0, 0), t01 = WeakLink(i, j, 0, 1);
      const bool t10 = WeakLink(i, j, 1, 0), t11 = WeakLink(i, j, 1, 1);
      // Two weakly linked states are not both true, so one of their
      // opposites is; the guard keeps a cell of one opposite that sees the
      // other from being taken for a cell that sees both.
      if ((t00 && !t11 && IntersectionEliminate(i, 1, j, 1)) ||
          (t01 && !t10 && IntersectionEliminate(i, 1, j, 0)) ||
          (t10 && !t01 && IntersectionEliminate(i, 0, j, 1)) ||
          (t11 && !t00 && IntersectionEliminate(i, 0, j, 0))) {
        record->variant = kColourWeakIntersection;
        return true;
      }
    }
  }
  return false;
}

bool CColourEngine::IntersectionEliminate(int chainA, int stateA, int chainB, int stateB) {
  // Chain cells count too: a cell of (a, s) sees itself.
  const ColourCellSet hits = scanCells_ & seenBy_[chainA][stateA] & seenBy_[chainB][stateB];
  // The hits are fixed before the first elimination, so clearing one cell does not affect which
  // others are cleared. The record fields are written only after a success, as WeakIntersection
  // may go on to try another pair.
  bool any = false;
  hits.ForEach([this, &any](int cell) { any |= Eliminate(cell / 9, cell % 9); });
  if (!any) return false;
  record->mask = static_cast<uint16_t>(chainA);
  record->unitIndex = static_cast<uint16_t>(stateA);
  record->extra[0] = static_cast<uint16_t>(chainB);
  record->extra[1] = static_cast<uint16_t>(stateB);
  return true;
}

// Chain 1 becomes 1 and 2, chain 2 becomes 3 and 4, and so on: chain 3 with state 1 gives 2 * 3 -
// 1 + 1 = 6. Zero is left for cells in no chain.
void CColourEngine::ExportColours(uint16_t* colourMap) const {
  std::memset(colourMap, 0, sizeof(uint16_t) * kCells);
  for (int i = 0; i < linkCount; ++i)
    for (const ColourLinkEnd* end : {&links[i].a, &links[i].b})
      colourMap[EndCell(*end)] = static_cast<uint16_t>(2 * end->chain - 1 + end->state);
}

// Tries the digits in order and stops at the first finding. Each try takes a fresh record, which
// is given back before the next one is allocated, so it is still the newest when released.
int Colouring(CLogicalSolver& solver) {
  (void)solver;
  CColourEngine engine;
  for (int d = 0; d < 9; ++d) {
    SolverStep* record = SolverStepAllocate();
    if (engine.Run(g_solverWork.working, d, record)) return 1;
    SolverStepReleaseNewest(record);
  }
  return 0;
}
