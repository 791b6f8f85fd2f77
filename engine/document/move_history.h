#pragma once

#include <cstdint>

class CTsArchive;

// One change of one cell's value.
struct MoveRecord {
  int16_t column = 0;
  int16_t row = 0;
  int16_t reserved = 0;  // always 0 in recorded moves; kept in the stored record
  int16_t oldValue = 0;
  int16_t newValue = 0;
};

// The undo and redo list of the game document: entries 0 to position - 1 can
// be undone (the last first), entries position to end - 1 redone (position
// first). Invariant: 0 <= position <= end <= kMaxMoves.
class CMoveHistory {
 public:
  static constexpr int kMaxMoves = 100;

  CMoveHistory() = default;
  virtual ~CMoveHistory() = default;

  // Reads or writes the history; the archive's mode decides. A stored record
  // that is cut short or out of range leaves the history as it was and gives
  // false. A record with an unknown marker is ignored (true, nothing read).
  virtual bool Serialize(CTsArchive& archive);

  // Records a move. Consecutive changes of one cell merge into one move, and a
  // merge that brings the cell back to where it was drops the move. A new
  // move always ends the redo list; a full history records nothing.
  void Push(int column, int row, int oldValue, int newValue);

  // Up to three moves before the position, the most recent first, and their
  // count. Only cell and values are copied; the reserved fields stay.
  void PreviousMoves(MoveRecord& first, MoveRecord& second, MoveRecord& third, int& count) const;
  // Up to three moves from the position on, the next first.
  void NextMoves(MoveRecord& first, MoveRecord& second, MoveRecord& third, int& count) const;

  // Redoes the next move when it is at the tapped cell, otherwise undoes the
  // previous move when it is there, through document.EnterDigit(column, row,
  // digit). The position moves even when the document refuses the digit.
  template <class Document>
  void UndoRedoAt(Document& document, int column, int row);

  // Empties the undo and redo lists (a new game or a generated board).
  void Reset();

  MoveRecord entries[kMaxMoves];
  int32_t position = 0;
  int32_t end = 0;
  bool recordingSuppressed = false;

 private:
  // The move to replay at (column, row): +1 redo, -1 undo, 0 none.
  int UndoRedoDirection(int column, int row, int& digit) const;
};

template <class Document>
void CMoveHistory::UndoRedoAt(Document& document, int column, int row) {
  int digit = 0;
  const int direction = UndoRedoDirection(column, row, digit);
  if (direction == 0) return;
  recordingSuppressed = true;
  document.EnterDigit(column, row, digit);
  recordingSuppressed = false;
  position += direction;
}
