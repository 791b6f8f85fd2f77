/*
 * Undo and redo share one array split at position: Push writes there and drops what lay beyond,
 * while a replay only shifts position and leaves the entries alone. UndoRedoDirection picks the
 * move and the digit to enter, and the suppressed flag keeps Push from recording that replay as a
 * new move. Serialize stores the whole array and, on loading, checks everything before a member
 * changes.
 */
#include "engine/document/move_history.h"

#include "tessel/base/archive.h"

namespace {

constexpr uint8_t kMarker = 1;

void CopyMove(const MoveRecord& from, MoveRecord& to) {
  to.column = from.column;
  to.row = from.row;
  to.oldValue = from.oldValue;
  to.newValue = from.newValue;
}

bool ValidMove(const MoveRecord& m) {
  return m.column >= 0 && m.column <= 8 && m.row >= 0 && m.row <= 8 && m.oldValue >= 0 && m.oldValue <= 9 &&
         m.newValue >= 0 && m.newValue <= 9;
}

}  // namespace

void CMoveHistory::Push(int column, int row, int oldValue, int newValue) {
  if (recordingSuppressed || position >= kMaxMoves) return;
  // Written before the merge test; after a merge this slot lies at or past end and is no longer a
  // move.
  MoveRecord& entry = entries[position];
  entry.column = static_cast<int16_t>(column);
  entry.row = static_cast<int16_t>(row);
  entry.oldValue = static_cast<int16_t>(oldValue);
  entry.newValue = static_cast<int16_t>(newValue);
  if (position > 0) {
    MoveRecord& last = entries[position - 1];
    if (last.column == column && last.row == row) {
      last.newValue = static_cast<int16_t>(newValue);
      // 0 to 5 then 5 to 7 in one cell becomes 0 to 7; 5 back to 0 instead leaves old and new
      // equal, so the move is dropped.
      if (last.oldValue == last.newValue) --position;
      end = position;
      return;
    }
  }
  ++position;
  end = position;
}

void CMoveHistory::PreviousMoves(MoveRecord& first, MoveRecord& second, MoveRecord& third, int& count) const {
  MoveRecord* out[] = {&first, &second, &third};
  count = 0;
  // With position 2 this gives entries 1 and 0 and a count of 2; third keeps what it held.
  for (int i = 1; i <= 3 && position - i >= 0; ++i) CopyMove(entries[position - i], *out[count++]);
}

void CMoveHistory::NextMoves(MoveRecord& first, MoveRecord& second, MoveRecord& third, int& count) const {
  MoveRecord* out[] = {&first, &second, &third};
  count = 0;
  for (int i = 0; i < 3 && position + i < end; ++i) CopyMove(entries[position + i], *out[count++]);
}

int CMoveHistory::UndoRedoDirection(int column, int row, int& digit) const {
  MoveRecord a, b, c;
  int count = 0;
  NextMoves(a, b, c, count);
  if (count > 0 && a.column == column && a.row == row) {
    digit = a.newValue;
    return 1;
  }
  PreviousMoves(a, b, c, count);
  if (count > 0 && a.column == column && a.row == row) {
    digit = a.oldValue;
    return -1;
  }
  return 0;
}

void CMoveHistory::Reset() {
  position = 0;
  end = 0;
  recordingSuppressed = false;
}

bool CMoveHistory::Serialize(CTsArchive& archive) {
  if (!archive.IsLoading()) {
    uint8_t marker = kMarker;
    archive.WriteByte(&marker);
    archive.WriteDword(&end);
    archive.WriteDword(&position);
    // All kMaxMoves slots are written, used or not, so the record's length never depends on end.
    for (MoveRecord& m : entries) {
      archive.WriteInt16(&m.column);
      archive.WriteInt16(&m.row);
      archive.WriteInt16(&m.reserved);
      archive.WriteInt16(&m.oldValue);
      archive.WriteInt16(&m.newValue);
    }
    return !archive.HasOverrun();
  }

  uint8_t marker = 0;
  archive.ReadByte(&marker);
  if (archive.HasOverrun()) return false;
  if (marker != kMarker) return true;

  // Read into a copy, so that a bad record changes nothing.
  int32_t newEnd = 0;
  int32_t newPosition = 0;
  MoveRecord newEntries[kMaxMoves];
  archive.ReadDword(&newEnd);
  archive.ReadDword(&newPosition);
  for (MoveRecord& m : newEntries) {
    archive.ReadInt16(&m.column);
    archive.ReadInt16(&m.row);
    archive.ReadInt16(&m.reserved);
    archive.ReadInt16(&m.oldValue);
    archive.ReadInt16(&m.newValue);
    if (!ValidMove(m)) return false;
  }
  if (archive.HasOverrun()) return false;
  // A negative newEnd fails too, since newPosition must be at least 0 and at most newEnd.
  if (newPosition < 0 || newPosition > newEnd || newEnd > kMaxMoves) return false;

  for (int i = 0; i < kMaxMoves; ++i) entries[i] = newEntries[i];
  end = newEnd;
  position = newPosition;
  return true;
}
