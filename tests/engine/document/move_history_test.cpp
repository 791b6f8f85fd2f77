/*
 * Drives a move history through a fake board: digits entered there are pushed into the history,
 * and UndoRedoAt calls back into the same EnterDigit to replay them. The tests read the public
 * fields directly: entries below position can be undone, those from position up to end can be
 * redone. The later tests write a history to a byte buffer and load it back, damaged or cut short,
 * and expect a refused load to change nothing.
 */
#include "engine/document/move_history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "tessel/base/archive.h"

namespace {

// Stands in for the game document: keeps values, may refuse digits, and
// records through the history as the document does.
struct FakeDocument {
  explicit FakeDocument(CMoveHistory& h) : history(h) {}

  CMoveHistory& history;
  // Stored column by column: column 2, row 3 is element 9 * 2 + 3 = 21.
  int values[81] = {};
  bool refuse = false;
  std::vector<std::tuple<int, int, int>> calls;

  // Logs the call before any check, so refused replays show up in calls too. Returns 1 when the
  // cell changed, and 0 when the digit was refused or already there.
  int EnterDigit(int column, int row, int digit) {
    calls.emplace_back(column, row, digit);
    int& value = values[9 * column + row];
    if (refuse || value == digit) return 0;
    // Has to come before the assignment, which overwrites the old value. A replay passes here as
    // well, and the history itself must then ignore the push.
    history.Push(column, row, value, digit);
    value = digit;
    return 1;
  }
};

struct Move {
  int column, row, oldValue, newValue;
};

// Checks the moves below position only; undone moves kept for redo are not looked at, so tests
// compare end on their own.
void ExpectMoves(const CMoveHistory& h, const std::vector<Move>& moves) {
  ASSERT_EQ(h.position, static_cast<int>(moves.size()));
  for (size_t i = 0; i < moves.size(); ++i) {
    const MoveRecord& e = h.entries[i];
    EXPECT_EQ(e.column, moves[i].column) << i;
    EXPECT_EQ(e.row, moves[i].row) << i;
    EXPECT_EQ(e.oldValue, moves[i].oldValue) << i;
    EXPECT_EQ(e.newValue, moves[i].newValue) << i;
  }
}

TEST(MoveHistoryTest, RecordsMergesAndDropsMoves) {
  struct Entry {
    int column, row, digit;
  };
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::vector<Move> moves;
  };
  // Consecutive moves in one cell collapse into one that keeps the first old value: 0 -> 5 and 5
  // -> 7 become 0 -> 7. If the result is 0 -> 0, the entry goes away and position falls back by
  // one.
  const Case cases[] = {
      {"5 then 7 in one cell", {{2, 3, 5}, {2, 3, 7}}, {{2, 3, 0, 7}}},
      {"5 then 0 in one cell", {{2, 3, 5}, {2, 3, 0}}, {}},
      {"back to the first value", {{0, 0, 4}, {1, 1, 5}, {1, 1, 6}, {1, 1, 0}}, {{0, 0, 0, 4}}},
      {"same cell, not consecutive",
       {{0, 0, 4}, {1, 1, 5}, {0, 0, 7}},
       {{0, 0, 0, 4}, {1, 1, 0, 5}, {0, 0, 4, 7}}},
      {"erasing is a move", {{8, 8, 9}, {0, 8, 1}, {8, 8, 0}}, {{8, 8, 0, 9}, {0, 8, 0, 1}, {8, 8, 9, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMoveHistory h;
    FakeDocument doc{h};
    for (const Entry& e : c.entries) doc.EnterDigit(e.column, e.row, e.digit);
    ExpectMoves(h, c.moves);
    EXPECT_EQ(h.end, h.position);
  }
}

TEST(MoveHistoryTest, NewMoveAfterUndoEndsTheRedoList) {
  // A merge into the move before the undone one.
  CMoveHistory merged;
  FakeDocument a{merged};
  a.EnterDigit(0, 0, 5);
  a.EnterDigit(1, 0, 3);
  merged.UndoRedoAt(a, 1, 0);
  ASSERT_EQ(merged.end, 2);
  // 5 -> 7 merges into entry 0, so position stays at 1, yet end must still drop from 2 to 1.
  a.EnterDigit(0, 0, 7);
  ExpectMoves(merged, {{0, 0, 0, 7}});
  EXPECT_EQ(merged.end, 1);

  // A move in another cell takes the undone move's place.
  CMoveHistory replaced;
  FakeDocument b{replaced};
  b.EnterDigit(0, 0, 5);
  b.EnterDigit(1, 0, 3);
  replaced.UndoRedoAt(b, 1, 0);
  b.EnterDigit(4, 4, 8);
  ExpectMoves(replaced, {{0, 0, 0, 5}, {4, 4, 0, 8}});
  EXPECT_EQ(replaced.end, 2);
}

TEST(MoveHistoryTest, UndoAndRedoAtTheTappedCell) {
  CMoveHistory h;
  FakeDocument doc{h};
  doc.EnterDigit(0, 0, 5);
  doc.EnterDigit(1, 0, 3);
  doc.EnterDigit(2, 0, 4);

  h.UndoRedoAt(doc, 0, 0);  // not the previous move: nothing
  EXPECT_EQ(h.position, 3);
  h.UndoRedoAt(doc, 2, 0);
  h.UndoRedoAt(doc, 1, 0);
  EXPECT_EQ(h.position, 1);
  EXPECT_EQ(doc.values[9 * 2], 0);
  EXPECT_EQ(doc.values[9 * 1], 0);
  // With position 1 the next move is entry 1, in this cell; the previous one is entry 0, in
  // another.
  h.UndoRedoAt(doc, 1, 0);  // the next move: redo
  EXPECT_EQ(h.position, 2);
  EXPECT_EQ(doc.values[9 * 1], 3);

  // Replaying does not record: entries and end are as before.
  ExpectMoves(h, {{0, 0, 0, 5}, {1, 0, 0, 3}});
  EXPECT_EQ(h.end, 3);
  EXPECT_EQ(h.entries[2].newValue, 4);
  EXPECT_FALSE(h.recordingSuppressed);
}

TEST(MoveHistoryTest, RedoWinsWhenBothMovesAreAtTheCell) {
  CMoveHistory h;
  // Written directly, because two pushes in a row for one cell would merge. Position 1 lies
  // between 0 -> 2 and 2 -> 6, so undo would give 0 and redo gives 6.
  h.entries[0] = {3, 3, 0, 0, 2};
  h.entries[1] = {3, 3, 0, 2, 6};
  h.position = 1;
  h.end = 2;
  FakeDocument doc{h};
  doc.values[9 * 3 + 3] = 2;
  h.UndoRedoAt(doc, 3, 3);
  EXPECT_EQ(h.position, 2);
  EXPECT_EQ(doc.values[9 * 3 + 3], 6);
}

TEST(MoveHistoryTest, RefusedReplayStillMovesThePosition) {
  CMoveHistory h;
  FakeDocument doc{h};
  doc.EnterDigit(5, 5, 5);
  // The undo asks for 0 and the redo for 5. The document ignores both, so the cell keeps its 5
  // while position goes 1, 0, 1.
  doc.refuse = true;
  h.UndoRedoAt(doc, 5, 5);
  EXPECT_EQ(h.position, 0);
  EXPECT_EQ(doc.values[9 * 5 + 5], 5);
  h.UndoRedoAt(doc, 5, 5);
  EXPECT_EQ(h.position, 1);
  ASSERT_EQ(doc.calls.size(), 3u);
  EXPECT_EQ(doc.calls[1], std::make_tuple(5, 5, 0));
  EXPECT_EQ(doc.calls[2], std::make_tuple(5, 5, 5));
}

TEST(MoveHistoryTest, AFullHistoryRecordsNothingMore) {
  CMoveHistory h;
  FakeDocument doc{h};
  // The first 81 moves put 1 in every cell, the other 19 put 2 in the first cells again. No two in
  // a row share a cell, so none merge; the last, i = 99, is 1 -> 2 in column 0, row 2.
  for (int i = 0; i < CMoveHistory::kMaxMoves; ++i) doc.EnterDigit(i % 9, (i / 9) % 9, 1 + i / 81);
  ASSERT_EQ(h.position, 100);
  const MoveRecord last = h.entries[99];

  doc.EnterDigit(8, 8, 9);  // a new cell
  doc.EnterDigit(0, 2, 7);  // the last move's cell: no merge either
  EXPECT_EQ(h.position, 100);
  EXPECT_EQ(h.end, 100);
  EXPECT_EQ(h.entries[99].newValue, last.newValue);
  EXPECT_EQ(doc.values[9 * 8 + 8], 9);  // the board still changed

  h.UndoRedoAt(doc, 0, 2);
  EXPECT_EQ(h.position, 99);
  doc.EnterDigit(4, 4, 4);
  EXPECT_EQ(h.position, 100);
  EXPECT_EQ(h.entries[99].column, 4);
}

TEST(MoveHistoryTest, PreviousAndNextMovesFillUpToThree) {
  CMoveHistory h;
  FakeDocument doc{h};
  for (int i = 0; i < 5; ++i) doc.EnterDigit(i, 0, i + 1);
  h.UndoRedoAt(doc, 4, 0);
  h.UndoRedoAt(doc, 3, 0);  // position 3, end 5

  MoveRecord first, second, third;
  // The mark shows whether a call overwrites the caller's reserved field.
  first.reserved = second.reserved = third.reserved = 77;
  int count = -1;
  // Nearest move first: entries 2, 1, 0 going back, and below entries 3 and 4 going forward.
  h.PreviousMoves(first, second, third, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(first.column, 2);
  EXPECT_EQ(second.column, 1);
  EXPECT_EQ(third.column, 0);
  EXPECT_EQ(first.reserved, 77);

  h.NextMoves(first, second, third, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(first.column, 3);
  EXPECT_EQ(first.oldValue, 0);
  EXPECT_EQ(first.newValue, 4);
  EXPECT_EQ(second.column, 4);

  CMoveHistory empty;
  empty.PreviousMoves(first, second, third, count);
  EXPECT_EQ(count, 0);
  empty.NextMoves(first, second, third, count);
  EXPECT_EQ(count, 0);
}

// Byte layout of a stored history: marker, padding to 4, end, position, then
// 100 entries of five 16-bit words.
constexpr size_t kRecordSize = 4 + 4 + 4 + 100 * 10;

// One move stays undone, so that end (2) and position (1) differ and a swap of the two would show.
CMoveHistory SampleHistory() {
  CMoveHistory h;
  h.Push(1, 2, 0, 5);
  h.Push(8, 7, 3, 9);
  h.position = 1;
  return h;
}

// Serialize writes or reads depending on how the archive was opened. The 16 spare bytes let a
// record that is too long show up in the size.
std::vector<uint8_t> Store(CMoveHistory& h) {
  std::vector<uint8_t> bytes(kRecordSize + 16, 0);
  CTsArchive archive;
  archive.BeginWrite(bytes.data(), bytes.size());
  EXPECT_TRUE(h.Serialize(archive));
  bytes.resize(archive.GetSize());
  return bytes;
}

bool Load(CMoveHistory& h, std::vector<uint8_t> bytes) {
  CTsArchive archive;
  archive.BeginRead(bytes.data(), bytes.size());
  return h.Serialize(archive);
}

TEST(MoveHistoryTest, StoresTheFixedLayout) {
  CMoveHistory h = SampleHistory();
  const std::vector<uint8_t> bytes = Store(h);
  ASSERT_EQ(bytes.size(), kRecordSize);
  const uint8_t head[] = {
      1, 0, 0, 0,                    // marker and padding
      2, 0, 0, 0,                    // end
      1, 0, 0, 0,                    // position
      1, 0, 2, 0, 0, 0, 0, 0, 5, 0,  // column 1, row 2, 0 -> 5
      8, 0, 7, 0, 0, 0, 3, 0, 9, 0,  // column 8, row 7, 3 -> 9
  };
  ASSERT_TRUE(std::equal(std::begin(head), std::end(head), bytes.begin()));
  for (size_t i = sizeof head; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;

  CMoveHistory back;
  ASSERT_TRUE(Load(back, bytes));
  EXPECT_EQ(back.position, 1);
  EXPECT_EQ(back.end, 2);
  EXPECT_EQ(std::memcmp(back.entries, h.entries, sizeof h.entries), 0);
}

TEST(MoveHistoryTest, RefusesBadRecordsAndKeepsTheHistory) {
  CMoveHistory source = SampleHistory();
  const std::vector<uint8_t> good = Store(source);
  struct Patch {
    const char* name;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // Entry fields start at 12 + 10 * index: column at +0, row at +2, old value at +6, new value at
  // +8. The last patch hits byte 1010, in entry 99 beyond end, so unused entries are checked too.
  const Patch patches[] = {
      {"position after end", 8, {3}},
      {"negative position", 8, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"end past 100", 4, {101}},
      {"column 9", 12, {9}},
      {"negative row", 14, {0xFF, 0xFF}},
      {"old value 10", 18, {10}},
      {"new value -1 in an unused entry", 12 + 99 * 10 + 8, {0xFF, 0xFF}},
  };
  for (const Patch& p : patches) {
    SCOPED_TRACE(p.name);
    std::vector<uint8_t> bad = good;
    std::copy(p.bytes.begin(), p.bytes.end(), bad.begin() + p.offset);
    CMoveHistory h;
    FakeDocument doc{h};
    doc.EnterDigit(4, 4, 4);
    EXPECT_FALSE(Load(h, bad));
    ExpectMoves(h, {{4, 4, 0, 4}});
    EXPECT_EQ(h.end, 1);
  }
  // Cut off before the marker, in the padding, inside position and one byte before the end.
  for (size_t size : {size_t{0}, size_t{3}, size_t{11}, kRecordSize - 1}) {
    SCOPED_TRACE(size);
    CMoveHistory h;
    h.Push(4, 4, 0, 4);
    EXPECT_FALSE(Load(h, std::vector<uint8_t>(good.begin(), good.begin() + size)));
    ExpectMoves(h, {{4, 4, 0, 4}});
  }
}

TEST(MoveHistoryTest, IgnoresAnUnknownMarker) {
  for (uint8_t marker : {0, 2, 255}) {
    CMoveHistory source = SampleHistory();
    std::vector<uint8_t> bytes = Store(source);
    bytes[0] = marker;
    CMoveHistory h;
    h.Push(4, 4, 0, 4);
    CTsArchive archive;
    archive.BeginRead(bytes.data(), bytes.size());
    EXPECT_TRUE(h.Serialize(archive));
    EXPECT_EQ(archive.GetSize(), 1u);
    ExpectMoves(h, {{4, 4, 0, 4}});
  }
}

}  // namespace
