/*
 * Turns the solver's findings into steps that can word themselves for the player and mark the
 * board. A step copies the board and the candidate masks when it is built, so its text does not
 * depend on the solver afterwards. Explain writes the text and sets mark kinds, shapes and shown
 * candidates in the shared g_cellDisplay; MarkPass adds the digits to strike, in red or grey.
 * Shapes and struck digits accumulate there, and several steps give way to marks already set, so
 * the drawing order affects the result. In the candidate masks a set bit excludes a digit, while
 * digit sets passed to the marking helpers use a set bit for a member.
 */
#include "engine/hints/hint_step.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/solver/play_board.h"
#include "engine/solver/solver_step.h"
#include "engine/solver/solver_tables.h"
#include "model/cell_display.h"
#include "tessel/base/ts_string.h"

namespace {

// Constructors store coordinates unchecked, so the Explain methods that use them test here before
// they index the display.
bool ValidCell(int column, int row) {
  return column >= 0 && column < 9 && row >= 0 && row < 9;
}

// A cell already marked as a subset (7) or projection (8) cell keeps its mark.
bool Protected(const CCellDisplayState& cell) {
  return cell.markKind == kMarkSubset || cell.markKind == kMarkProjection;
}

// For the crossing lines of X-Wings and fish, which must not paint over the cell about to be
// filled either.
bool ProtectedOrPlaced(const CCellDisplayState& cell) {
  return Protected(cell) || cell.markKind == kMarkPlacement;
}

// Shapes are OR-ed in, so one cell can carry the shapes of several steps at once.
void AddShapes(CCellDisplayState& cell, int shapes) {
  cell.markShapes = static_cast<int16_t>(cell.markShapes | shapes);
}

void AddCandidates(CCellDisplayState& cell, uint16_t digitBits) {
  cell.candidates = static_cast<int16_t>(cell.candidates | digitBits);
}

void AddMarks(CCellDisplayState& cell, uint16_t digitBits, int red) {
  int16_t& marks = red ? cell.redMarks : cell.greyMarks;
  marks = static_cast<int16_t>(marks | digitBits);
}

// Counts the members of a digit set. The table counts clear bits, so the set is inverted first:
// digits 2 and 5 are 0x012, the inverse is 0x1ED, and its two clear bits give 2.
int DigitCount(uint16_t digitBits) {
  return g_solverTables.freeCount[~digitBits & kAllDigits];
}

}  // namespace

// ---------------------------------------------------------------------------
// CHintStep

CHintStep::CHintStep(int32_t stepKind, const SolverStep* record, const int16_t* boardValues,
                     const uint16_t* candidateMasks)
    : kind(stepKind) {
  // Both arrays must be present and full size; only the record may be null. The copies keep the
  // step usable when the solver that made it is gone.
  std::memcpy(values, boardValues, sizeof values);
  std::memcpy(candidates, candidateMasks, sizeof candidates);
  // One mask per row, with a bit for each column whose cell the step affects. Without a record the
  // masks are empty and MarkTargets marks nothing.
  for (int r = 0; r < 9; ++r) highlight[r] = record ? record->byRow[r] : 0;
}

CHintStep::~CHintStep() = default;

// The bit is the column and maskIndex the row. Values outside 0-8 are ignored, and the result is 1
// in that case too.
int CHintStep::SetHighlight(int bit, int maskIndex) {
  if (bit >= 0 && bit < 9 && maskIndex >= 0 && maskIndex < 9)
    highlight[maskIndex] = static_cast<uint16_t>(highlight[maskIndex] | Bit(bit));
  return 1;
}

void CHintStep::Explain(CTsString*) {}

void CHintStep::MarkPass(int) {}

// With a null sink Say and AppendDigits return at once, so the same Explain that words the step
// leaves only its marks. An override must therefore do its marking whether or not there is a sink.
void CHintStep::ShowMarks() {
  Explain(nullptr);
}

// The digit is 1-9 and a clear bit means possible. A position or digit out of range counts as not
// possible.
bool CHintStep::IsCandidate(int column, int row, int digit) const {
  if (!ValidCell(column, row) || digit < 1 || digit > 9) return false;
  return !(candidates[CellIndex(column, row)] & Bit(digit - 1));
}

// A result of 0 can mean a cell outside the board as well as one with every digit excluded.
int CHintStep::CandidateCount(int column, int row) const {
  if (!ValidCell(column, row)) return 0;
  return g_solverTables.freeCount[candidates[CellIndex(column, row)] & kAllDigits];
}

bool CHintStep::AppliesTo(int, int, int) const {
  return true;
}

// Hands out a writable record of the shared display although the method is const, since the step
// itself does not change. There is no range check here, so callers must make sure of the cell
// first.
CCellDisplayState& CHintStep::CellDisplay(int column, int row) const {
  return g_cellDisplay[CellIndex(column, row)];
}

void CHintStep::FlushText(CTsString* sink) {
  if (sink) sink->AppendText(text);
}

void CHintStep::AppendCell(CTsString* sink, int column, int row) {
  // Column first, both counted from 1: column 4, row 0 reads "(5,1)".
  Say(sink, "(%d,%d)", column + 1, row + 1);
}

// Lists the digits whose bits are clear. A caller holding a set of members must pass its
// complement, kAllDigits minus the set.
void CHintStep::AppendDigits(CTsString* sink, uint16_t mask) {
  if (!sink) return;
  for (int d = 1; d <= 9; ++d)
    if (!(mask & Bit(d - 1))) Say(sink, "%d ", d);
  const int length = sink->Length();
  // Each digit is followed by a space and the last space is cut, so the text that comes next has
  // to bring its own. The mask needs at least one clear bit, or there is no such space to cut.
  if (length > 0) sink->Mid(0, length - 1);
}

// Formats into a byte buffer, widens the result into the member text and sends it to the sink.
// Each call overwrites text, so a sentence is built from successive calls and not kept in the
// step. The format is interpreted, so a literal percent sign would have to be doubled.
void CHintStep::Say(CTsString* sink, const char* format, ...) {
  if (!sink) return;
  char narrow[sizeof text / sizeof text[0]];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(narrow, sizeof narrow, format, args);
  va_end(args);
  if (n < 0) n = 0;
  // vsnprintf returns the length the whole text would have needed. A longer text is cut to one
  // less than the buffer, which keeps text[n] inside the array for the terminator.
  if (n >= static_cast<int>(sizeof narrow)) n = static_cast<int>(sizeof narrow) - 1;
  // Every text of the steps is ASCII.
  for (int i = 0; i < n; ++i) text[i] = static_cast<unsigned char>(narrow[i]);
  text[n] = 0;
  FlushText(sink);
}

// Adds the same digits to every highlighted cell. Here a set bit is a digit to mark, the opposite
// of the candidate masks.
void CHintStep::MarkTargets(uint16_t digitBits, int red) {
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c)
      if (highlight[r] & Bit(c)) AddMarks(CellDisplay(c, r), digitBits, red);
}

// Turns the stored exclusions into a set of possible digits: an excluded mask of 0x1ED gives
// 0x012, digits 2 and 5. Unlike CandidateCount it does not check the cell.
uint16_t CHintStep::PossibleDigits(int column, int row) const {
  return static_cast<uint16_t>(~candidates[CellIndex(column, row)] & kAllDigits);
}

// ---------------------------------------------------------------------------
// Kinds 1 and 21

CPlacementStep::CPlacementStep(const SolverStep* record, const int16_t* boardValues,
                               const uint16_t* candidateMasks, int column_, int row_, int digitIndex_,
                               int hidden_, int unitKind_)
    : CHintStep(kHintPlacement, record, boardValues, candidateMasks),
      column(static_cast<int16_t>(column_)),
      row(static_cast<int16_t>(row_)),
      digitIndex(static_cast<int16_t>(digitIndex_)),
      hidden(static_cast<uint8_t>(hidden_ ? 1 : 0)),
      unitKind(unitKind_) {}

// The kind is read here and not fixed by the constructor's value: as a cell hint the text names
// the cell but keeps the digit back. Otherwise hidden chooses between the two kinds of single, and
// the digit index is printed plus 1.
void CPlacementStep::Explain(CTsString* sink) {
  if (!ValidCell(column, row)) return;
  CCellDisplayState& cell = CellDisplay(column, row);
  // Set without regard to an earlier mark. Steps drawn later that test ProtectedOrPlaced then
  // leave this cell alone.
  cell.markKind = kMarkPlacement;
  if (kind == kHintCell) {
    AddShapes(cell, hidden ? kShapeFill : kShapeKindFrame);
    Say(sink, "CELL HINT:\rThe next solution found is in cell ");
    AppendCell(sink, column, row);
    Say(sink, ".");
  } else if (hidden) {
    AddShapes(cell, kShapeFill);
    Say(sink, "HIDDEN SINGLE:\rThe only remaining cell left for number %d in the ", digitIndex + 1);
    Say(sink, unitKind == kUnitRow ? "row is " : unitKind == kUnitColumn ? "column is " : "3x3 grid is ");
    AppendCell(sink, column, row);
    Say(sink, ".");
  } else {
    AddShapes(cell, kShapeKindFrame);
    Say(sink, "NAKED SINGLE:\rThe number %d must go in cell ", digitIndex + 1);
    AppendCell(sink, column, row);
    Say(sink, ".\rAll other candidates have been eliminated.");
  }
}

// ---------------------------------------------------------------------------
// Kind 2

CSingleStep::CSingleStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                         int column_, int row_, int unitKind_, int digit_)
    : CHintStep(kHintSingle, record, boardValues, candidateMasks),
      column(static_cast<int16_t>(column_)),
      row(static_cast<int16_t>(row_)),
      unitKind(unitKind_),
      digit(static_cast<int16_t>(digit_)) {}

// The stored cell is the one still open in the unit. The marks go on the other eight, which are
// the reason for the step.
void CSingleStep::Explain(CTsString* sink) {
  if (!ValidCell(column, row)) return;
  Say(sink, "SINGLE:\rAll but one numbers in the ");
  if (unitKind == kUnitRow) {
    Say(sink, "row");
    MarkRow();
  } else if (unitKind == kUnitColumn) {
    Say(sink, "column");
    MarkColumn();
  } else {
    Say(sink, "3x3 grid");
    MarkBox();
  }
  Say(sink, " are complete.");
}

void CSingleStep::MarkBox() {
  // Integer division finds the corner of the box: column 7 gives 6, so columns 6 to 8 are visited.
  const int c0 = 3 * (column / 3), r0 = 3 * (row / 3);
  for (int c = c0; c < c0 + 3; ++c)
    for (int r = r0; r < r0 + 3; ++r)
      if (c != column || r != row) MarkPeer(c, r);
}

void CSingleStep::MarkRow() {
  for (int c = 0; c < 9; ++c)
    if (c != column) MarkPeer(c, row);
}

void CSingleStep::MarkColumn() {
  for (int r = 0; r < 9; ++r)
    if (r != row) MarkPeer(column, r);
}

void CSingleStep::MarkPeer(int peerColumn, int peerRow) {
  CCellDisplayState& cell = CellDisplay(peerColumn, peerRow);
  // Only subset and projection marks hold out here. Another mark on the peer, such as a source
  // mark, is replaced by the affected mark.
  if (Protected(cell)) return;
  cell.markKind = kMarkAffected;
  AddShapes(cell, kShapeFill);
}

// ---------------------------------------------------------------------------
// Kind 3

CEliminationStep::CEliminationStep(const SolverStep* record, const int16_t* boardValues,
                                   const uint16_t* candidateMasks, int column_, int row_, int digit_,
                                   int unitKind_)
    : CHintStep(kHintElimination, record, boardValues, candidateMasks),
      column(static_cast<int16_t>(column_)),
      row(static_cast<int16_t>(row_)),
      digit(static_cast<int16_t>(digit_)),
      unitKind(unitKind_) {}

// For a row or column the stored cell is the one holding the digit. For a box it is only a corner,
// so the digit is looked up in the step's copy of the board.
void CEliminationStep::Explain(CTsString* sink) {
  if (!ValidCell(column, row)) return;
  if (unitKind == kUnitRow || unitKind == kUnitColumn) {
    const bool alongRow = unitKind == kUnitRow;
    Say(sink, "ELIMINATION: The number %d at ", digit);
    AppendCell(sink, column, row);
    Say(sink, alongRow ? " excludes it from other cells in the row."
                       : " excludes it from other cells in the column.");
    for (int k = 0; k < 9; ++k) {
      const int c = alongRow ? k : column, r = alongRow ? row : k;
      CCellDisplayState& cell = CellDisplay(c, r);
      // Cells already marked as something stronger than affected are skipped, so the bars of one
      // elimination do not wipe out the source cell of another.
      if (cell.markKind != 0 && cell.markKind != kMarkAffected) continue;
      // The source test comes after the skip above, which lets a cell that was merely affected be
      // raised to a source.
      if (c == column && r == row) {
        cell.markKind = kMarkSource;
        AddShapes(cell, kShapeFill);
      } else {
        AddShapes(cell, alongRow ? kShapeHorizontalBar : kShapeVerticalBar);
        cell.markKind = kMarkAffected;
      }
    }
    return;
  }
  Say(sink, "ELIMINATION:\rThe number %d at ", digit);
  const int c0 = 3 * (column / 3), r0 = 3 * (row / 3);
  for (int c = c0; c < c0 + 3; ++c) {
    for (int r = r0; r < r0 + 3; ++r) {
      CCellDisplayState& cell = CellDisplay(c, r);
      if (Value(c, r) != digit || (cell.markKind != 0 && cell.markKind != kMarkAffected)) continue;
      cell.markKind = kMarkSource;
      AddShapes(cell, kShapeFill);
      AppendCell(sink, c, r);
    }
  }
  Say(sink, " excludes it from other cells in the 3x3 grid.");
}

void CEliminationStep::MarkPass(int red) {
  // The digit is checked because it becomes a bit number; a value outside 1-9 marks nothing.
  if (digit >= 1 && digit <= 9) MarkTargets(Bit(digit - 1), red);
}

// ---------------------------------------------------------------------------
// Kind 4

CReductionStep::CReductionStep(const SolverStep* record, const int16_t* boardValues,
                               const uint16_t* candidateMasks, int column_, int row_, int digitIndex_,
                               int unitKind_)
    : CHintStep(kHintReduction, record, boardValues, candidateMasks),
      column(static_cast<int16_t>(column_)),
      row(static_cast<int16_t>(row_)),
      digitIndex(static_cast<int16_t>(digitIndex_)),
      unitKind(unitKind_) {}

// Marks the cells where the digit is no longer possible. The stored cell is the one position left,
// and it is passed over so that it stands out from the rest.
void CReductionStep::Explain(CTsString* sink) {
  if (!ValidCell(column, row)) return;
  const bool alongRow = unitKind == kUnitRow;
  for (int k = 0; k < 9; ++k) {
    const int c = alongRow ? k : column, r = alongRow ? row : k;
    if (c == column && r == row) continue;
    CCellDisplayState& cell = CellDisplay(c, r);
    if (Protected(cell)) continue;
    AddShapes(cell, kShapeInnerSquare);
    cell.markKind = kMarkAffected;
  }
  if (alongRow)
    Say(sink, "REDUCTION:\rAll but one possible positions for the number %d in row %d have been eliminated.",
        digitIndex + 1, row + 1);
  else
    Say(sink,
        "REDUCTION:\rAll but one possible positions for the number %d in column %d have been eliminated.",
        digitIndex + 1, column + 1);
}

// ---------------------------------------------------------------------------
// Kind 5

CProjectionStep::CProjectionStep(const SolverStep* record, const int16_t* boardValues,
                                 const uint16_t* candidateMasks, bool rowFormation_, int line_, int start_,
                                 int digitIndex_, uint16_t positionMask_)
    : CHintStep(kHintProjection, record, boardValues, candidateMasks),
      rowFormation(rowFormation_ ? 1 : 0),
      line(static_cast<int16_t>(line_)),
      start(static_cast<int16_t>(start_)),
      digitIndex(static_cast<int16_t>(digitIndex_)),
      positionMask(positionMask_) {}

// A negative line means start is a box number; otherwise line is a row or column and start is the
// first of the box's three cells on it. In positionMask a clear bit is a place within the box
// where the digit is still possible.
void CProjectionStep::Explain(CTsString* sink) {
  const int d = digitIndex + 1;
  const uint16_t bit = Bit(digitIndex);
  Say(sink, "PROJECTION:\rThe number %d is only possible in cells ", d);
  if (line < 0) {
    if (start < 0 || start > 8) return;
    // Box 5 has its corner at column 3 * 2 = 6 and row 3 * 1 = 3. Position 7 is then column 6 + 1
    // = 7 and row 3 + 2 = 5.
    const int c0 = 3 * (start % 3), r0 = 3 * (start / 3);
    for (int k = 0; k < 9; ++k) {
      if (positionMask & Bit(k)) continue;
      const int c = c0 + k % 3, r = r0 + k / 3;
      CCellDisplayState& cell = CellDisplay(c, r);
      if (cell.markKind == kMarkSubset) continue;
      cell.markKind = kMarkProjection;
      AddShapes(cell, kShapeInnerSquare);
      AddCandidates(cell, bit);
      AppendCell(sink, c, r);
    }
    // The same mask tells whether the remaining cells share a row or a column. The offset counts
    // from the box's corner, so corner row 3 with offset 2 prints as row 6.
    const BoxProjectionEntry& entry = g_solverTables.boxProjection[positionMask & kAllDigits];
    if (entry.kind == 1)
      Say(sink, " in row %d, eliminating it from all other cells in the grid.", r0 + entry.rowOffset + 1);
    else
      Say(sink, " in column %d, eliminating it from all other cells in the grid.",
          c0 + entry.columnOffset + 1);
    return;
  }
  if (line > 8) return;
  const int lineShape = rowFormation ? kShapeHorizontalBar : kShapeVerticalBar;
  for (int i = 0; i < 9; ++i) {
    const int c = rowFormation ? i : line, r = rowFormation ? line : i;
    CCellDisplayState& cell = CellDisplay(c, r);
    // A cell whose display already shows this digit gets neither a bar nor a mark.
    if (cell.digit == d) continue;
    const bool inSegment = i >= start && i < start + 3;
    // The mask counts places within a box while i counts along the line, so the cell is converted
    // first. The result matters only inside the segment, as other cells belong to other boxes.
    const bool possible = !(positionMask & Bit(BoxPosition(c, r)));
    if (inSegment && possible && cell.markKind != kMarkSubset) {
      cell.markKind = kMarkProjection;
      AddShapes(cell, lineShape | kShapeInnerSquare);
      AddCandidates(cell, bit);
      AppendCell(sink, c, r);
    } else if (!Protected(cell) && (inSegment || cell.markKind != kMarkPlacement)) {
      AddShapes(cell, lineShape);
      cell.markKind = kMarkAffected;
    }
  }
  Say(sink, " within the 3x3 grid ");
  Say(sink, rowFormation ? "in a row formation, eliminating it from all other cells along the row."
                         : "in a column formation, eliminating it from all other cells within the column.");
}

void CProjectionStep::MarkPass(int red) {
  // Used without a check, so digitIndex must be within 0-8.
  MarkTargets(Bit(digitIndex), red);
}

// ---------------------------------------------------------------------------
// Kind 6

CNRuleStep::CNRuleStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                       int column_, int row_, uint16_t positionMask_, int unitKind_, uint16_t digitSet_)
    : CHintStep(kHintNRule, record, boardValues, candidateMasks),
      column(static_cast<int16_t>(column_)),
      row(static_cast<int16_t>(row_)),
      positionMask(positionMask_),
      unitKind(unitKind_),
      digitSet(digitSet_) {}

void CNRuleStep::Explain(CTsString* sink) {
  Body(sink, 0, 0);
}

void CNRuleStep::MarkPass(int red) {
  Body(nullptr, 1, red);
}

// One body serves the text and the strike pass, so both visit the same cells. With pass 0 it words
// the step and marks its cells; with pass 1 it only adds struck digits. It works from positionMask
// and does not use the highlight masks.
void CNRuleStep::Body(CTsString* sink, int pass, int red) {
  if (!ValidCell(column, row)) return;
  // Unlike the candidate masks, digitSet has a bit set for each digit that belongs to the group,
  // so the members are counted. A size other than 2 or 3 takes the last wording, with the number
  // printed.
  const int n = DigitCount(digitSet);
  if (!pass) {
    if (n == 2)
      Say(sink, "NRULE PAIR:\r");
    else if (n == 3)
      Say(sink, "NRULE TRIPLE:\r");
    else
      Say(sink, "NRULE QUADx(%d):\r", n);
    Say(sink, "%d numbers - ", n);
    // AppendDigits lists clear bits, so the set is inverted. For digits 2 and 5, 0x012 becomes
    // 0x1ED and "2 5" is printed.
    AppendDigits(sink, static_cast<uint16_t>(kAllDigits - digitSet));
    Say(sink, " - are constrained within %d cells in ", n);
    Say(sink, unitKind == kUnitRow      ? "a row at positions "
              : unitKind == kUnitColumn ? "a column at positions "
                                        : "a 3x3 grid at positions ");
  }
  // In this step a set bit in positionMask is a cell of the group, the reverse of the projection's
  // mask. Of the stored cell only the part that names the unit counts: its row, its column or its
  // box.
  if (unitKind == kUnitRow)
    RowPositions(column, row, positionMask, kMarkSubset, sink, pass, red);
  else if (unitKind == kUnitColumn)
    ColumnPositions(column, row, positionMask, kMarkSubset, sink, pass, red);
  else
    BoxPositions(column, row, positionMask, kMarkSubset, sink, pass, red);
  if (!pass) {
    Say(sink, ". They must somehow fully occupy these cells, so candidate numbers ");
    // Passed as it stands, the set lists the digits outside the group: for 2 and 5 that is 1 3 4 6
    // 7 8 9.
    AppendDigits(sink, digitSet);
    Say(sink, " are eliminated.");
  }
}

// Here bits is the digit set of the group. If the cell allows 2, 5 and 7 and the group is 2 and 5,
// the first pass shows 2 and 5 as candidates and the strike pass marks 7.
void CNRuleStep::MarkCell(int cellColumn, int cellRow, uint16_t bits, int markKind, CTsString* sink, int pass,
                          int red) {
  CCellDisplayState& cell = CellDisplay(cellColumn, cellRow);
  const uint16_t possible = PossibleDigits(cellColumn, cellRow);
  if (pass) {
    AddMarks(cell, static_cast<uint16_t>(possible & ~bits), red);
    return;
  }
  // Only a placement mark is kept. Subset marks replace the others, projection marks included, and
  // later steps then respect them.
  if (cell.markKind != kMarkPlacement) cell.markKind = static_cast<int16_t>(markKind);
  AddShapes(cell, kShapeInnerSquare);
  AddCandidates(cell, static_cast<uint16_t>(possible & bits));
  AppendCell(sink, cellColumn, cellRow);
}

void CNRuleStep::BoxPositions(int originColumn, int originRow, uint16_t bits, int markKind, CTsString* sink,
                              int pass, int red) {
  const int c0 = 3 * (originColumn / 3), r0 = 3 * (originRow / 3);
  for (int k = 0; k < 9; ++k)
    if (bits & Bit(k)) MarkCell(c0 + k % 3, r0 + k / 3, digitSet, markKind, sink, pass, red);
}

void CNRuleStep::ColumnPositions(int originColumn, int, uint16_t bits, int markKind, CTsString* sink,
                                 int pass, int red) {
  for (int k = 0; k < 9; ++k)
    if (bits & Bit(k)) MarkCell(originColumn, k, digitSet, markKind, sink, pass, red);
}

void CNRuleStep::RowPositions(int, int originRow, uint16_t bits, int markKind, CTsString* sink, int pass,
                              int red) {
  for (int k = 0; k < 9; ++k)
    if (bits & Bit(k)) MarkCell(k, originRow, digitSet, markKind, sink, pass, red);
}

// ---------------------------------------------------------------------------
// Kind 7

CXWingStep::CXWingStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                       int c1_, int r1_, int c2_, int r2_, int digit_, bool rows_)
    : CHintStep(kHintXWing, record, boardValues, candidateMasks),
      c1(static_cast<int16_t>(c1_)),
      r1(static_cast<int16_t>(r1_)),
      c2(static_cast<int16_t>(c2_)),
      r2(static_cast<int16_t>(r2_)),
      digit(static_cast<int16_t>(digit_)),
      rows(rows_ ? 1 : 0) {}

// The four corners get a frame and the digit, and their mark kind is left alone. The remaining
// cells of the crossing lines get bars: columns when the X-Wing lies in two rows, rows when it
// lies in two columns.
void CXWingStep::Explain(CTsString* sink) {
  if (!ValidCell(c1, r1) || !ValidCell(c2, r2) || digit < 1 || digit > 9) return;
  const uint16_t bit = Bit(digit - 1);
  const int corners[4][2] = {{c1, r1}, {c1, r2}, {c2, r1}, {c2, r2}};
  for (const auto& corner : corners) {
    CCellDisplayState& cell = CellDisplay(corner[0], corner[1]);
    AddShapes(cell, kShapeFrame10);
    AddCandidates(cell, bit);
  }
  if (rows) {
    Say(sink,
        "XWING:\rOnly two positions remain for number %d in two rows (%d and %d) occurring in the same "
        "columns.",
        digit, r1 + 1, r2 + 1);
    Say(sink,
        "\rRegardless of which opposing corners the number %d will occupy, it will not be possible to place "
        "this "
        "number in any other cells in columns %d and %d.",
        digit, c1 + 1, c2 + 1);
  } else {
    Say(sink,
        "XWING:\rOnly two positions remain for number %d in columns %d and %d occurring in the same rows.",
        digit, c1 + 1, c2 + 1);
    Say(sink,
        "\rRegardless of which opposing corners the number %d will occupy, it will not be possible to place "
        "this "
        "number in any other cells in rows %d and %d.",
        digit, r1 + 1, r2 + 1);
  }
  for (int k = 0; k < 9; ++k) {
    for (int side = 0; side < 2; ++side) {
      int c, r;
      if (rows) {
        // Skips the lines that form the X-Wing itself. For rows 1 and 4, k runs over the other
        // seven rows and each visit marks both columns, so at most 14 cells are marked.
        if (k == r1 || k == r2) continue;
        c = side ? c2 : c1, r = k;
      } else {
        if (k == c1 || k == c2) continue;
        c = k, r = side ? r2 : r1;
      }
      CCellDisplayState& cell = CellDisplay(c, r);
      if (ProtectedOrPlaced(cell)) continue;
      cell.markKind = kMarkAffected;
      AddShapes(cell, rows ? kShapeVerticalBar : kShapeHorizontalBar);
    }
  }
}

void CXWingStep::MarkPass(int red) {
  if (digit >= 1 && digit <= 9) MarkTargets(Bit(digit - 1), red);
}

// ---------------------------------------------------------------------------
// Kinds 8 and 9

CFishStep::CFishStep(int32_t stepKind, int lineCount_, const SolverStep* record, const int16_t* boardValues,
                     const uint16_t* candidateMasks, int orientation_, int digit_, uint16_t coverMask_,
                     const Line* fishLines)
    : CHintStep(stepKind, record, boardValues, candidateMasks),
      orientation(orientation_),
      digit(static_cast<int16_t>(digit_)),
      coverMask(coverMask_),
      lineCount(lineCount_) {
  // The array holds four lines, which limits the copy. Explain later reads lineCount of them, so
  // lineCount must not exceed four and fishLines must hold that many.
  for (int i = 0; i < lineCount_ && i < 4; ++i) lines[i] = fishLines[i];
}

// Orientation names the direction of the fish's own lines; the covered lines run across them.
// Whatever is not kUnitColumn is treated as rows.
void CFishStep::Explain(CTsString* sink) {
  if (digit < 1 || digit > 9) return;
  const bool columns = orientation == kUnitColumn;
  const bool sword = lineCount == 3;
  if (sword)
    Say(sink,
        columns
            ? "SWORDFISH:\rOnly two or three positions are available for number %d in three columns %d, %d, "
              "%d "
              "covering exactly three rows "
            : "SWORDFISH:\rOnly two or three positions are available for number %d in three rows %d, %d, %d "
              "covering exactly three columns ",
        digit, lines[0].line + 1, lines[1].line + 1, lines[2].line + 1);
  else
    Say(sink,
        columns ? "JELLYFISH:\rOnly two, three or four positions are available for number %d in four columns "
                  "%d, %d, "
                  "%d, %d covering exactly four rows "
                : "JELLYFISH:\rOnly two, three or four positions are available for number %d in four rows "
                  "%d, %d, "
                  "%d, %d covering exactly four columns ",
        digit, lines[0].line + 1, lines[1].line + 1, lines[2].line + 1, lines[3].line + 1);
  AppendDigits(sink, coverMask);
  Say(sink,
      columns
          ? ".\rThis formation indicates that the number %d cannot occupy the remaining cells in the covered "
            "rows."
          : ".\rThis formation indicates that the number %d cannot occupy the remaining cells in the covered "
            "columns.",
      digit);

  const uint16_t bit = Bit(digit - 1);
  const int frame = sword ? kShapeFrame40 : kShapeFrame80;
  for (int c = 0; c < 9; ++c) {
    for (int r = 0; r < 9; ++r) {
      // Swaps the axes so that one loop serves both orientations: lineIndex is compared with the
      // fish's lines, position with their masks and the cover mask.
      const int lineIndex = columns ? c : r, position = columns ? r : c;
      bool onFish = false;
      for (int i = 0; i < lineCount; ++i)
        if (lines[i].line == lineIndex && !(lines[i].mask & Bit(position))) onFish = true;
      CCellDisplayState& cell = CellDisplay(c, r);
      if (onFish) {
        AddShapes(cell, frame);
        AddCandidates(cell, bit);
      } else if (!(coverMask & Bit(position)) && !ProtectedOrPlaced(cell)) {
        cell.markKind = kMarkAffected;
        AddShapes(cell, columns ? kShapeHorizontalBar : kShapeVerticalBar);
      }
    }
  }
}

void CFishStep::MarkPass(int red) {
  if (digit >= 1 && digit <= 9) MarkTargets(Bit(digit - 1), red);
}

// ---------------------------------------------------------------------------
// Kind 10

CXYWingStep::CXYWingStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                         int z_, int pivotColumn_, int pivotRow_, int wing1Column_, int wing1Row_,
                         int wing2Column_, int wing2Row_, uint16_t packedXY_)
    : CHintStep(kHintXYWing, record, boardValues, candidateMasks),
      z(static_cast<int16_t>(z_)),
      pivotRow(static_cast<int16_t>(pivotRow_)),
      pivotColumn(static_cast<int16_t>(pivotColumn_)),
      wing1Row(static_cast<int16_t>(wing1Row_)),
      wing1Column(static_cast<int16_t>(wing1Column_)),
      wing2Row(static_cast<int16_t>(wing2Row_)),
      wing2Column(static_cast<int16_t>(wing2Column_)),
      packedXY(packedXY_) {}

// The pivot holds x and y, the first wing x and z, the second y and z. Whichever digit the pivot
// takes, one wing becomes z, so a cell that sees both wings cannot hold it.
void CXYWingStep::Explain(CTsString* sink) {
  if (!ValidCell(pivotColumn, pivotRow) || !ValidCell(wing1Column, wing1Row) ||
      !ValidCell(wing2Column, wing2Row) || z < 1 || z > 9)
    return;
  Say(sink, "XYWING:\rThere is an xy-xz-yz candidate configuration in cells ");
  AppendCell(sink, pivotColumn, pivotRow);
  AppendCell(sink, wing1Column, wing1Row);
  AppendCell(sink, wing2Column, wing2Row);
  Say(sink,
      ".\rThis formation indicates that the number z(%d) cannot occupy the intersection of the cells "
      "containing "
      "candidate number %d.",
      z, z);
  // x is packed from bit 8 upwards and y in the lowest four bits, both as indices: 0x0306 gives x
  // index 3, digit 4, and y index 6, digit 7. The remainder by 9 keeps the bit numbers within a
  // digit mask.
  const uint16_t x = Bit((packedXY >> 8) % 9), y = Bit((packedXY & 0xF) % 9), zBit = Bit(z - 1);
  CCellDisplayState& pivot = CellDisplay(pivotColumn, pivotRow);
  CCellDisplayState& wing1 = CellDisplay(wing1Column, wing1Row);
  CCellDisplayState& wing2 = CellDisplay(wing2Column, wing2Row);
  AddShapes(pivot, kShapeFrame100);
  AddShapes(wing1, kShapeFrame100);
  AddShapes(wing2, kShapeFrame100);
  // Assigned and not OR-ed, so the pivot shows just x and y even if an earlier step had shown more
  // there. The wings add to what is shown.
  pivot.candidates = static_cast<int16_t>(x | y);
  AddCandidates(wing1, static_cast<uint16_t>(x | zBit));
  AddCandidates(wing2, static_cast<uint16_t>(y | zBit));
}

void CXYWingStep::MarkPass(int red) {
  if (z >= 1 && z <= 9) MarkTargets(Bit(z - 1), red);
}

// ---------------------------------------------------------------------------
// Kind 11

void CCannotSolveStep::Explain(CTsString* sink) {
  // Zero stands for "nothing found yet". Cells without candidates are not counted, and if no cell
  // has one the value stays 0 and the board is left unmarked.
  int fewest = 0;
  for (int c = 0; c < 9; ++c) {
    for (int r = 0; r < 9; ++r) {
      const int count = CandidateCount(c, r);
      if (count > 0 && (fewest == 0 || count < fewest)) fewest = count;
    }
  }
  if (fewest >= 1 && fewest <= 9) {
    for (int c = 0; c < 9; ++c) {
      for (int r = 0; r < 9; ++r) {
        CCellDisplayState& cell = CellDisplay(c, r);
        // Comes before the test on the count, so the candidates appear in every cell while the
        // mark goes only to those tied for the fewest.
        cell.candidates = static_cast<int16_t>(PossibleDigits(c, r));
        if (CandidateCount(c, r) != fewest) continue;
        cell.markKind = kMarkFewest;
        AddShapes(cell, kShapeInnerSquare);
      }
    }
  }
  Say(sink,
      "The next step or cell cannot be solved.\rFor the solve-a-cell feature, other cells should be "
      "completed "
      "first, otherwise the cells with the fewest possible candidates are shown.");
}

// ---------------------------------------------------------------------------
// Kind 12

CBrokenStep::CBrokenStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                         const uint16_t* solutionDigits)
    : CHintStep(kHintBroken, record, boardValues, candidateMasks) {
  std::memcpy(solution, solutionDigits, sizeof solution);
}

void CBrokenStep::Explain(CTsString* sink) {
  for (int cell = 0; cell < kCells; ++cell) {
    // Compares the step's own copies, so the marks show the board as it was when the step was
    // made. Empty cells are unfinished, not incorrect.
    if (values[cell] == 0 || values[cell] == static_cast<int16_t>(solution[cell])) continue;
    CCellDisplayState& display = g_cellDisplay[cell];
    display.markKind = kMarkAffected;
    AddShapes(display, kShapeInnerSquare);
  }
  Say(sink, "BROKEN:\rThe numbers in the highlighted cells are incorrect.");
}

// ---------------------------------------------------------------------------
// Kind 13

CColourStep::CColourStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                         int digit_, const uint16_t* colourCodes, int chain1_, int state1_, int chain2_,
                         int state2_, int subKind_)
    : CHintStep(kHintColours, record, boardValues, candidateMasks),
      digit(static_cast<int16_t>(digit_)),
      chain1(static_cast<int16_t>(chain1_)),
      state1(state1_ ? 1 : 0),
      chain2(static_cast<int16_t>(chain2_)),
      state2(state2_ ? 1 : 0),
      subKind(subKind_) {
  // Without a colour map the codes are zero and Explain gives every cell an empty colour mark.
  if (colourCodes)
    std::memcpy(colours, colourCodes, sizeof colours);
  else
    std::memset(colours, 0, sizeof colours);
}

const char* CColourStep::ColourName(int chain, int flag) {
  static const char* const kNames[] = {"red",  "green",  "blue",   "yellow", "pink",
                                       "cyan", "orange", "purple", "dark",   "light"};
  // Each chain owns two neighbouring names, and chains count from 1. Chain 2 gives index 3,
  // "blue", for state 0 and index 4, "yellow", for state 1. A chain outside 1-5 reads as
  // "undefined".
  const int index = 2 * chain - 1 + (flag ? 1 : 0);
  return index >= 1 && index <= 10 ? kNames[index - 1] : "undefined";
}

void CColourStep::Explain(CTsString* sink) {
  // Only the wording depends on the sink; the colours below are drawn without one too.
  if (sink) {
    const char* chainA0 = ColourName(chain1, 0);
    const char* chainA1 = ColourName(chain1, 1);
    const char* chainB0 = ColourName(chain2, 0);
    const char* chainB1 = ColourName(chain2, 1);
    switch (subKind) {
      case 2:
        Say(sink,
            "COLOURS:\rStrong Contradiction - the '%s' state of the '%s-%s' colour chain would eliminate "
            "itself, "
            "hence it cannot be true.",
            ColourName(chain1, state1), chainA0, chainA1);
        break;
      case 3:
        Say(sink,
            "COLOURS: Strong Intersection - one of the truth states of the '%s-%s' colour chain must be "
            "true. Any "
            "candidate which would eliminate both truth states of the colour chain (at the intersection of "
            "'%s' and "
            "'%s') cannot be true.",
            chainA0, chainA1, chainA0, chainA1);
        break;
      case 4:
        Say(sink,
            "COLOURS: Weak Contradiction - the '%s' state of the '%s-%s' colour chain would eliminate both "
            "truth "
            "states of the '%s-%s' colour chain, hence it cannot be true.",
            ColourName(chain1, state1), chainA0, chainA1, chainB0, chainB1);
        break;
      case 5:
        // The link is named by the opposites of the stored states and the elimination by the
        // states themselves. With chain 1 and state1 at 0, the link runs through "green" and the
        // intersection uses "red".
        Say(sink,
            "COLOURS: Weak Intersection - the '%s-%s' and '%s-%s' colour chains are weakly linked through "
            "truth "
            "states '%s' and '%s'. ",
            chainA0, chainA1, chainB0, chainB1, ColourName(chain1, !state1), ColourName(chain2, !state2));
        Say(sink,
            "Both states cannot both be true, so any candidate which would eliminate both opposing truth "
            "states of "
            "each colour chain (at the intersection of '%s' and '%s') cannot be true.",
            ColourName(chain1, state1), ColourName(chain2, state2));
        break;
      default:
        Say(sink, "COLOURS: Colouring revealed no solutions for candidate number %d.", digit);
        break;
    }
  }
  // A digit out of range gives an empty bit, which turns off the candidate part of the loop while
  // the colours are still set.
  const uint16_t bit = digit >= 1 && digit <= 9 ? Bit(digit - 1) : 0;
  for (int cell = 0; cell < kCells; ++cell) {
    CCellDisplayState& display = g_cellDisplay[cell];
    // The board has ten mark colours; a chain beyond the fifth has none.
    display.colourMark = static_cast<int16_t>(colours[cell] <= 10 ? colours[cell] : 0);
    // Shows the digit where this step's candidates allow it, unless it is already marked for
    // striking there in either colour.
    if (bit && !(candidates[cell] & bit) && !((display.greyMarks | display.redMarks) & bit))
      AddCandidates(display, bit);
  }
}

void CColourStep::MarkPass(int red) {
  if (digit >= 1 && digit <= 9) MarkTargets(Bit(digit - 1), red);
}

// ---------------------------------------------------------------------------
// Kinds 14, 15 and 16

namespace {

// Yields just the digits this step newly rules out, as a set. With 1 to 3 forbidden, 0x007, and 1
// excluded before, 0x001, the result is 0x006: digits 2 and 3.
uint16_t Eliminated(uint16_t relationMask, uint16_t maskBefore) {
  return static_cast<uint16_t>(relationMask & ~maskBefore & kAllDigits);
}

}  // namespace

CGLSingleStep::CGLSingleStep(const SolverStep* record, const int16_t* boardValues,
                             const uint16_t* candidateMasks, int column_, int row_, uint16_t relationMask_,
                             int greaterCount_, int lessCount_, uint16_t maskBefore_)
    : CHintStep(kHintGLSingle, record, boardValues, candidateMasks),
      column(static_cast<int16_t>(column_)),
      row(static_cast<int16_t>(row_)),
      relationMask(relationMask_),
      greaterCount(static_cast<int16_t>(greaterCount_)),
      lessCount(static_cast<int16_t>(lessCount_)),
      maskBefore(maskBefore_) {}

// Both counts speak of neighbouring cells, not digits. The less-than part follows the greater-than
// part only if both apply.
void CGLSingleStep::Explain(CTsString* sink) {
  if (!ValidCell(column, row)) return;
  Say(sink, "GL SINGLE:\rThe number in cell ");
  AppendCell(sink, column, row);
  Say(sink, " must be ");
  if (greaterCount > 0) {
    Say(sink, "greater than %d ", greaterCount);
    if (lessCount > 0) Say(sink, "and less than %d ", lessCount);
  } else {
    Say(sink, "less than %d ", lessCount);
  }
  Say(sink, "surrounding cells. ");
  AddShapes(CellDisplay(column, row), kShapeFrame10);
  const uint16_t e = Eliminated(relationMask, maskBefore);
  // The set of eliminated digits chooses singular or plural, and is inverted for AppendDigits,
  // which lists clear bits.
  if (DigitCount(e) < 2) {
    Say(sink, ". The number ");
    AppendDigits(sink, static_cast<uint16_t>(kAllDigits - e));
    Say(sink, " is eliminated.");
  } else {
    Say(sink, "The numbers ");
    AppendDigits(sink, static_cast<uint16_t>(kAllDigits - e));
    Say(sink, " are eliminated.");
  }
}

void CGLSingleStep::MarkPass(int red) {
  MarkTargets(Eliminated(relationMask, maskBefore), red);
}

CGLPairStep::CGLPairStep(int32_t stepKind, const SolverStep* record, const int16_t* boardValues,
                         const uint16_t* candidateMasks, int column_, int row_, uint16_t relationMask_,
                         int direction_, uint16_t maskBefore_)
    : CHintStep(stepKind, record, boardValues, candidateMasks),
      column(static_cast<int16_t>(column_)),
      row(static_cast<int16_t>(row_)),
      relationMask(relationMask_),
      direction(static_cast<int16_t>(direction_)),
      maskBefore(maskBefore_) {}

void CGLPairStep::NeighbourOf(int* neighbourColumn, int* neighbourRow) const {
  // Direction 0 is the next column, 1 the next row, 2 the previous column and 3 the previous row.
  // From column 8, direction 0 gives column 9, so callers must check the result before using it.
  static const int kStep[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  const int d = direction & 3;
  *neighbourColumn = column + kStep[d][0];
  *neighbourRow = row + kStep[d][1];
}

// Closes the sentence for both pair steps, so it has to come after the cell has been named.
void CGLPairStep::AppendEliminated(CTsString* sink) {
  const uint16_t e = Eliminated(relationMask, maskBefore);
  Say(sink, DigitCount(e) < 2 ? ". The number " : ". The numbers ");
  AppendDigits(sink, static_cast<uint16_t>(kAllDigits - e));
  Say(sink, DigitCount(e) < 2 ? " is eliminated." : " are eliminated.");
}

void CGLPairStep::MarkPass(int red) {
  MarkTargets(Eliminated(relationMask, maskBefore), red);
}

// The stored cell holds the known digit, and the text is about its neighbour. The frame goes on
// the stored cell; the struck digits come from MarkPass through the highlight masks.
void CGLDirectStep::Explain(CTsString* sink) {
  int nc, nr;
  NeighbourOf(&nc, &nr);
  if (!ValidCell(column, row) || !ValidCell(nc, nr)) return;
  Say(sink, "GL DIRECT:\rThe number in cell ");
  AppendCell(sink, nc, nr);
  Say(sink, " must be");
  // The lowest bit shows the direction of the relation. A neighbour greater than 4 loses 1 to 4,
  // 0x00F, with bit 0 set; one less than 4 loses 4 to 9, 0x1F8, with bit 0 clear.
  Say(sink, (relationMask & 1) ? " greater than " : " less than ");
  Say(sink, "the number %d in cell ", Value(column, row));
  AppendCell(sink, column, row);
  AddShapes(CellDisplay(column, row), kShapeFrame40);
  AppendEliminated(sink);
}

// The stored cell is still open here, so its extreme candidate serves as the bound. With 3, 5 and
// 8 possible, the neighbour must be greater than 3 or less than 8, and the lowest bit of
// relationMask tells which.
void CGLIndirectStep::Explain(CTsString* sink) {
  int nc, nr;
  NeighbourOf(&nc, &nr);
  if (!ValidCell(column, row) || !ValidCell(nc, nr)) return;
  const uint16_t mask = candidates[CellIndex(column, row)] & kAllDigits;
  Say(sink, "GL INDIRECT:\rThe number in cell ");
  AppendCell(sink, nc, nr);
  Say(sink, " must be");
  if (relationMask & 1)
    Say(sink, " greater than the smallest candidate %d in cell ", g_solverTables.lowestFree[mask]);
  else
    Say(sink, " less than the largest candidate %d in cell ", g_solverTables.highestFree[mask]);
  AppendCell(sink, column, row);
  AddShapes(CellDisplay(column, row), kShapeFrame80);
  AppendEliminated(sink);
}

// ---------------------------------------------------------------------------
// Kinds 17, 18, 22 and 23

CBoxHintStep::CBoxHintStep(const SolverStep* record, const int16_t* boardValues,
                           const uint16_t* candidateMasks, int column_, int row_, int digitIndex_)
    : CHintStep(kHintBox, record, boardValues, candidateMasks),
      column(static_cast<int16_t>(column_)),
      row(static_cast<int16_t>(row_)),
      digitIndex(static_cast<int16_t>(digitIndex_)) {}

void CBoxHintStep::Explain(CTsString* sink) {
  if (ValidCell(column, row)) {
    // The stored cell only picks the box: column 4, row 7 gives the corner at column 3, row 6. All
    // nine cells are marked alike, so neither the cell nor the digit is given away.
    const int c0 = 3 * (column / 3), r0 = 3 * (row / 3);
    for (int c = c0; c < c0 + 3; ++c) {
      for (int r = r0; r < r0 + 3; ++r) {
        CCellDisplayState& cell = CellDisplay(c, r);
        cell.markKind = kMarkPlacement;
        AddShapes(cell, kShapeFill);
      }
    }
  }
  Say(sink, "3x3 HINT:\rThe next solution found is contained within the highlighted 3x3 grid.");
}

CNumberHintStep::CNumberHintStep(int32_t stepKind, const SolverStep* record, const int16_t* boardValues,
                                 const uint16_t* candidateMasks, int column_, int row_, int digit_)
    : CHintStep(stepKind, record, boardValues, candidateMasks),
      column(static_cast<int16_t>(column_)),
      row(static_cast<int16_t>(row_)),
      digit(static_cast<int16_t>(digit_)) {}

// The field digit has two meanings. For the candidate kind it is a set of digit bits, and open
// cells that allow at least one of them are marked. For the other kinds it is an index 0-8, and
// cells that hold that number are marked.
void CNumberHintStep::Explain(CTsString* sink) {
  for (int c = 0; c < 9; ++c) {
    for (int r = 0; r < 9; ++r) {
      bool marked;
      if (kind == kHintCandidateNumbers)
        marked = Value(c, r) == 0 && (PossibleDigits(c, r) & digit & kAllDigits) != 0;
      else
        marked = Value(c, r) == digit + 1 && (c != column || r != row);
      if (!marked) continue;
      CCellDisplayState& cell = CellDisplay(c, r);
      cell.markKind = kMarkSource;
      AddShapes(cell, kShapeFill);
    }
  }
  if (kind == kHintCandidateNumbers)
    Say(sink, "NUMBER HINT:\rAll the selected candidate numbers are highlighted.");
  else if (kind == kHintPlacedNumber)
    Say(sink, "NUMBER HINT:\rAll the placed number %d's are highlighted.", digit + 1);
  else
    Say(sink, "NUMBER HINT:\rThe number %d may be placed next somewhere on the board.", digit + 1);
}

// ---------------------------------------------------------------------------
// Kind 19

CIncorrectStep::CIncorrectStep(const SolverStep* record, const int16_t* boardValues,
                               const uint16_t* candidateMasks, int column_, int row_)
    : CHintStep(kHintIncorrect, record, boardValues, candidateMasks),
      column(static_cast<int16_t>(column_)),
      row(static_cast<int16_t>(row_)) {}

// Marks the one stored cell without comparing it with a solution, so the decision that it is wrong
// rests with whoever creates the step.
void CIncorrectStep::Explain(CTsString* sink) {
  if (!ValidCell(column, row)) return;
  CCellDisplayState& cell = CellDisplay(column, row);
  cell.markKind = kMarkAffected;
  AddShapes(cell, kShapeInnerSquare);
  Say(sink, "INCORRECT:\rThe number in cell ");
  AppendCell(sink, column, row);
  Say(sink, " is incorrect.");
}

// ---------------------------------------------------------------------------
// Kind 20

CPencilHintStep::CPencilHintStep(const SolverStep* record, const int16_t* boardValues,
                                 const uint16_t* candidateMasks, const CPlayBoard* liveBoard)
    : CHintStep(kHintPencil, record, boardValues, candidateMasks), board(liveBoard) {
  // The step also keeps a plain pointer to the live board. It does not own that board, which must
  // stay alive for as long as MarkPass can be called.
  std::memcpy(pencilCandidates, candidateMasks, sizeof pencilCandidates);
}

// Replaces the shown candidates of the whole board, including those an earlier step had added,
// with the ones stored in this step.
void CPencilHintStep::Explain(CTsString* sink) {
  for (int cell = 0; cell < kCells; ++cell)
    g_cellDisplay[cell].candidates = static_cast<int16_t>(~pencilCandidates[cell] & kAllDigits);
  Say(sink,
      "PENCIL HINT:\rThe possible candidates for each cell are shown. Red candidates may be eliminated.");
}

// Reads the player's board at the time of the call, so the marks follow later pencilling while the
// candidates compared against stay as stored. A null board gives no marks.
void CPencilHintStep::MarkPass(int red) {
  if (!board) return;
  for (int cell = 0; cell < kCells; ++cell) {
    if (board->values[cell] != 0) continue;
    // In pencil, too, a clear bit is a digit written in. Inverted and combined with the stored
    // exclusions, it leaves the pencilled digits that are ruled out: with 2 and 7 written in and 7
    // excluded, 7 is marked.
    const uint16_t pencilled = static_cast<uint16_t>(~board->pencil[cell] & kAllDigits);
    AddMarks(g_cellDisplay[cell], static_cast<uint16_t>(pencilled & pencilCandidates[cell] & kAllDigits),
             red);
  }
}
