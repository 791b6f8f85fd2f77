// Hint steps: one explained solving step as the player sees it. A step keeps
// copies of the board and its candidates from the moment it was made, marks
// the board (g_cellDisplay) and explains itself in words.
#pragma once

#include <cstdint>

#include "tessel/base/object.h"

class CCellDisplayState;
class CPlayBoard;
class CTsString;
struct SolverStep;

enum HintStepKind : int32_t {
  kHintPlacement = 1,
  kHintSingle = 2,
  kHintElimination = 3,
  kHintReduction = 4,
  kHintProjection = 5,
  kHintNRule = 6,
  kHintXWing = 7,
  kHintSwordfish = 8,
  kHintJellyfish = 9,
  kHintXYWing = 10,
  kHintCannotSolve = 11,
  kHintBroken = 12,
  kHintColours = 13,
  kHintGLSingle = 14,
  kHintGLDirect = 15,
  kHintGLIndirect = 16,
  kHintBox = 17,
  kHintNumber = 18,
  kHintIncorrect = 19,
  kHintPencil = 20,
  kHintCell = 21,
  kHintPlacedNumber = 22,
  kHintCandidateNumbers = 23,
};

// Values of CCellDisplayState::markKind and markShapes that the steps write.
inline constexpr int16_t kMarkPlacement = 2;
inline constexpr int16_t kMarkAffected = 3;
inline constexpr int16_t kMarkSource = 5;
inline constexpr int16_t kMarkFewest = 6;
inline constexpr int16_t kMarkSubset = 7;
inline constexpr int16_t kMarkProjection = 8;

inline constexpr int16_t kShapeFill = 0x1;
inline constexpr int16_t kShapeHorizontalBar = 0x2;
inline constexpr int16_t kShapeInnerSquare = 0x4;
inline constexpr int16_t kShapeVerticalBar = 0x8;
inline constexpr int16_t kShapeFrame10 = 0x10;
inline constexpr int16_t kShapeKindFrame = 0x20;
inline constexpr int16_t kShapeFrame40 = 0x40;
inline constexpr int16_t kShapeFrame80 = 0x80;
inline constexpr int16_t kShapeFrame100 = 0x100;

class CHintStep : public CTsObject {
 public:
  // Copies the 81 values and candidate masks (exclusion sense); highlight
  // mask r is the record's byRow[r]. A null record stands for a blank one.
  CHintStep(int32_t stepKind, const SolverStep* record, const int16_t* boardValues,
            const uint16_t* candidateMasks);
  ~CHintStep() override;

  // Sets bit `bit` (a column) in highlight mask `maskIndex` (a row); 1.
  virtual int SetHighlight(int bit, int maskIndex);
  // Marks the board and, with a sink, appends the explanation.
  virtual void Explain(CTsString* sink);
  // Marks the eliminated candidates: red with the flag, grey without.
  virtual void MarkPass(int red);
  virtual void ShowMarks();
  // digit 1-9.
  virtual bool IsCandidate(int column, int row, int digit) const;
  virtual int CandidateCount(int column, int row) const;
  virtual bool AppliesTo(int column, int row, int digit) const;
  virtual CCellDisplayState& CellDisplay(int column, int row) const;
  virtual void FlushText(CTsString* sink);
  // "(column,row)", both 1-based.
  virtual void AppendCell(CTsString* sink, int column, int row);
  // "d " for every digit whose bit is clear in mask, then the sink's last
  // character goes.
  virtual void AppendDigits(CTsString* sink, uint16_t mask);

  // Scratch buffer for one piece of the explanation.
  char16_t text[512] = {};
  int32_t kind;
  int16_t values[81];
  uint16_t candidates[81];
  // Bit c of mask r: cell (column c, row r) is one of the step's targets.
  uint16_t highlight[9];

 protected:
  // Formats one piece into the buffer and appends it; nothing without a sink.
  void Say(CTsString* sink, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // Red or grey marks of the digits in `digitBits` on every target cell.
  void MarkTargets(uint16_t digitBits, int red);
  int16_t Value(int column, int row) const { return values[9 * column + row]; }
  // Bit d-1 set for every digit the copy still allows.
  uint16_t PossibleDigits(int column, int row) const;
};

// Kinds 1 (hidden or naked single) and 21 (cell hint).
class CPlacementStep : public CHintStep {
 public:
  CPlacementStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                 int column, int row, int digitIndex, int hidden, int unitKind);
  void Explain(CTsString* sink) override;

  int16_t column, row, digitIndex;
  uint8_t hidden;
  int32_t unitKind;
};

// Kind 2: a unit with one empty cell.
class CSingleStep : public CHintStep {
 public:
  CSingleStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
              int column, int row, int unitKind, int digit);
  void Explain(CTsString* sink) override;
  virtual void MarkBox();
  virtual void MarkRow();
  virtual void MarkColumn();
  virtual void MarkPeer(int peerColumn, int peerRow);

  int16_t column, row;
  int32_t unitKind;
  int16_t digit;
};

// Kind 3: the effect of one placed digit on one unit.
class CEliminationStep : public CHintStep {
 public:
  CEliminationStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                   int column, int row, int digit, int unitKind);
  void Explain(CTsString* sink) override;
  void MarkPass(int red) override;

  // The placed digit's cell; for a box the box's top-left cell.
  int16_t column, row, digit;
  int32_t unitKind;
};

// Kind 4: a hidden single in a row or column.
class CReductionStep : public CHintStep {
 public:
  CReductionStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                 int column, int row, int digitIndex, int unitKind);
  void Explain(CTsString* sink) override;

  int16_t column, row, digitIndex;
  int32_t unitKind;
};

// Kind 5. Line variant: the digit is confined within a box to one line
// (rowFormation, line, start = the segment's first index along the line).
// Box variant (line -1): the digit is confined within a line to one box
// (start = the box).
class CProjectionStep : public CHintStep {
 public:
  CProjectionStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                  bool rowFormation, int line, int start, int digitIndex, uint16_t positionMask);
  void Explain(CTsString* sink) override;
  void MarkPass(int red) override;

  uint8_t rowFormation;
  int16_t line, start, digitIndex;
  // Box positions; bit k clear = the digit is possible at position k.
  uint16_t positionMask;
};

// Kind 6: N digits confined to N cells of a unit.
class CNRuleStep : public CHintStep {
 public:
  CNRuleStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks, int column,
             int row, uint16_t positionMask, int unitKind, uint16_t digitSet);
  void Explain(CTsString* sink) override;
  void MarkPass(int red) override;

  virtual void Body(CTsString* sink, int pass, int red);
  virtual void MarkCell(int cellColumn, int cellRow, uint16_t bits, int markKind, CTsString* sink, int pass,
                        int red);
  virtual void BoxPositions(int originColumn, int originRow, uint16_t bits, int markKind, CTsString* sink,
                            int pass, int red);
  virtual void ColumnPositions(int originColumn, int originRow, uint16_t bits, int markKind, CTsString* sink,
                               int pass, int red);
  virtual void RowPositions(int originColumn, int originRow, uint16_t bits, int markKind, CTsString* sink,
                            int pass, int red);

  int16_t column, row;
  // Bit k set: position k of the unit holds the subset.
  uint16_t positionMask;
  int32_t unitKind;
  // Bit d-1 set: digit d is in the subset.
  uint16_t digitSet;
};

// Kind 7. Corners (c1, r1), (c1, r2), (c2, r1), (c2, r2).
class CXWingStep : public CHintStep {
 public:
  CXWingStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks, int c1,
             int r1, int c2, int r2, int digit, bool rows);
  void Explain(CTsString* sink) override;
  void MarkPass(int red) override;

  int16_t c1, r1, c2, r2, digit;
  uint8_t rows;
};

// Kinds 8 and 9.
class CFishStep : public CHintStep {
 public:
  struct Line {
    int16_t line;
    // Bit clear: the digit is possible at that position of the line.
    uint16_t mask;
  };
  CFishStep(int32_t stepKind, int lineCount, const SolverStep* record, const int16_t* boardValues,
            const uint16_t* candidateMasks, int orientation, int digit, uint16_t coverMask,
            const Line* fishLines);
  void Explain(CTsString* sink) override;
  void MarkPass(int red) override;

  // 2: the fish lines are columns; otherwise rows.
  int32_t orientation;
  int16_t digit;
  // Bit k clear: line k of the other direction is covered.
  uint16_t coverMask;
  int32_t lineCount;
  Line lines[4] = {};
};

class CSwordfishStep : public CFishStep {
 public:
  CSwordfishStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                 int orientation, int digit, uint16_t coverMask, const Line (&fishLines)[3])
      : CFishStep(kHintSwordfish, 3, record, boardValues, candidateMasks, orientation, digit, coverMask,
                  fishLines) {}
};

class CJellyfishStep : public CFishStep {
 public:
  CJellyfishStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                 int orientation, int digit, uint16_t coverMask, const Line (&fishLines)[4])
      : CFishStep(kHintJellyfish, 4, record, boardValues, candidateMasks, orientation, digit, coverMask,
                  fishLines) {}
};

// Kind 10. packedXY: y (0-8) in the low four bits, x (0-8) in the high byte.
class CXYWingStep : public CHintStep {
 public:
  CXYWingStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks, int z,
              int pivotColumn, int pivotRow, int wing1Column, int wing1Row, int wing2Column, int wing2Row,
              uint16_t packedXY);
  void Explain(CTsString* sink) override;
  void MarkPass(int red) override;

  int16_t z;
  int16_t pivotRow, pivotColumn, wing1Row, wing1Column, wing2Row, wing2Column;
  uint16_t packedXY;
};

// Kind 11: no step found.
class CCannotSolveStep : public CHintStep {
 public:
  CCannotSolveStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks)
      : CHintStep(kHintCannotSolve, record, boardValues, candidateMasks) {}
  void Explain(CTsString* sink) override;
};

// Kind 12: filled cells that differ from the solution.
class CBrokenStep : public CHintStep {
 public:
  CBrokenStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
              const uint16_t* solutionDigits);
  void Explain(CTsString* sink) override;

  uint16_t solution[81];
};

// Kind 13.
class CColourStep : public CHintStep {
 public:
  // colourCodes: 81 colour codes (0 none, 2 x chain - 1 + state).
  CColourStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks, int digit,
              const uint16_t* colourCodes, int chain1, int state1, int chain2, int state2, int subKind);
  void Explain(CTsString* sink) override;
  void MarkPass(int red) override;

  // "red", "green", ... for index 2 x chain - 1 (+1 with the flag); "undefined" past 10.
  static const char* ColourName(int chain, int flag);

  int16_t digit;
  uint16_t colours[81];
  int16_t chain1;
  uint8_t state1;
  int16_t chain2;
  uint8_t state2;
  // 2 strong contradiction, 3 strong intersection, 4 weak contradiction,
  // 5 weak intersection, otherwise no solution for the digit.
  int32_t subKind;
};

// Kind 14.
class CGLSingleStep : public CHintStep {
 public:
  CGLSingleStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                int column, int row, uint16_t relationMask, int greaterCount, int lessCount,
                uint16_t maskBefore);
  void Explain(CTsString* sink) override;
  void MarkPass(int red) override;

  int16_t column, row;
  uint16_t relationMask;
  int16_t greaterCount, lessCount;
  uint16_t maskBefore;
};

// Kinds 15 and 16: the cell (column, row) bounds its neighbour in
// `direction` (0 column + 1, 1 row + 1, 2 column - 1, 3 row - 1).
class CGLPairStep : public CHintStep {
 public:
  CGLPairStep(int32_t stepKind, const SolverStep* record, const int16_t* boardValues,
              const uint16_t* candidateMasks, int column, int row, uint16_t relationMask, int direction,
              uint16_t maskBefore);
  void MarkPass(int red) override;

  int16_t column, row;
  uint16_t relationMask;
  int16_t direction;
  uint16_t maskBefore;

 protected:
  void NeighbourOf(int* neighbourColumn, int* neighbourRow) const;
  void AppendEliminated(CTsString* sink);
};

class CGLDirectStep : public CGLPairStep {
 public:
  CGLDirectStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                int column, int row, uint16_t relationMask, int direction, uint16_t maskBefore)
      : CGLPairStep(kHintGLDirect, record, boardValues, candidateMasks, column, row, relationMask, direction,
                    maskBefore) {}
  void Explain(CTsString* sink) override;
};

class CGLIndirectStep : public CGLPairStep {
 public:
  CGLIndirectStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                  int column, int row, uint16_t relationMask, int direction, uint16_t maskBefore)
      : CGLPairStep(kHintGLIndirect, record, boardValues, candidateMasks, column, row, relationMask,
                    direction, maskBefore) {}
  void Explain(CTsString* sink) override;
};

// Kind 17.
class CBoxHintStep : public CHintStep {
 public:
  CBoxHintStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
               int column, int row, int digitIndex);
  void Explain(CTsString* sink) override;

  int16_t column, row, digitIndex;
};

// Kinds 18 (next number), 22 (placed number) and 23 (selected candidates;
// `digit` is then a mask, bit d-1 = digit d). column and row -1 for none.
class CNumberHintStep : public CHintStep {
 public:
  CNumberHintStep(int32_t stepKind, const SolverStep* record, const int16_t* boardValues,
                  const uint16_t* candidateMasks, int column, int row, int digit);
  void Explain(CTsString* sink) override;

  int16_t column, row, digit;
};

// Kind 19: a refused entry.
class CIncorrectStep : public CHintStep {
 public:
  CIncorrectStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                 int column, int row);
  void Explain(CTsString* sink) override;

  int16_t column, row;
};

// Kind 20. Its mark pass reads the live board's values and pencil layer.
class CPencilHintStep : public CHintStep {
 public:
  CPencilHintStep(const SolverStep* record, const int16_t* boardValues, const uint16_t* candidateMasks,
                  const CPlayBoard* liveBoard);
  void Explain(CTsString* sink) override;
  void MarkPass(int red) override;

  uint16_t pencilCandidates[81];
  const CPlayBoard* board;
};
