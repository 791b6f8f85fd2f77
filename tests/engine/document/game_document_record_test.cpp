// The game document's stored record: its layout, both versions, and records
// that must be refused without changing anything.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/document/game_document.h"
#include "engine/solver/candidate_board.h"
#include "model/options.h"
#include "tessel/base/archive.h"
#include "tests/engine/document_puzzle.h"

namespace {

// Offsets within the record: the seed header, then the play board (12 bytes
// a cell, 16 with the Greater/Less layers, where the last cell's padding is
// not written), then the move history: its marker, padding up to the next
// multiple of 4, end, position and 100 moves of 10 bytes.
constexpr size_t kBoardAt = 16;
// 16 + 2 + 972: a two-byte marker precedes the 81 cells.
constexpr size_t kHistoryAt = kBoardAt + 2 + 81 * 12;  // 990
// The one-byte marker at 990 is followed by one byte of padding.
constexpr size_t kEndAt = kHistoryAt + 2;              // 992
constexpr size_t kPositionAt = kEndAt + 4;
constexpr size_t kMovesAt = kPositionAt + 4;
constexpr size_t kClassicSize = kMovesAt + 100 * 10;                  // 2000
constexpr size_t kGreaterLessHistoryAt = kBoardAt + 2 + 81 * 16 - 1;  // 1313
// The marker at 1313 needs two bytes of padding to reach 1316; end and position take 8 bytes and
// the moves 1000, which gives 2324.
constexpr size_t kGreaterLessSize = kGreaterLessHistoryAt + 3 + 8 + 100 * 10;

// Reads low byte first. The top byte is cast before the shift because as a plain int it could run
// into the sign bit.
uint32_t Dword(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// The cast restores the sign, so the bytes FF FF read as -1.
int Word(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(b[at] | b[at + 1] << 8);
}

// Prepares a sample document and the helpers that write and read it. The Greater/Less mode is a
// global that decides the record's layout, so it is set to classic before each test and put back
// afterwards; a test that needs the other layout switches it before calling Write or Read.
class RecordTest : public testing::Test {
 protected:
  void SetUp() override {
    savedGlMode_ = g_options.glMode;
    g_options.glMode = 0;
    doc = Sample();
  }
  void TearDown() override { g_options.glMode = savedGlMode_; }

  static std::unique_ptr<CGameDocument> Sample() {
    auto d = std::make_unique<CGameDocument>();
    CPlayBoard& b = d->board;
    for (int i = 0; i < 81; ++i) {
      if (kPuzzle[i] == '.') continue;
      // The puzzle text runs row by row, the board column by column.
      b.values[Cell(i % 9, i / 9)] = static_cast<int16_t>(kPuzzle[i] - '0');
      b.givens[Cell(i % 9, i / 9)] = 1;
    }
    b.values[Cell(1, 0)] = 1;
    // Clears bit 2, the bit of digit 3, and leaves the other eight set.
    b.pencil[Cell(3, 0)] = 0x1FB;
    b.solution[Cell(1, 0)] = 1;
    // Set even though the classic layout does not store it, so tests can tell whether relations
    // were written, kept or lost.
    b.glRelation[Cell(2, 2)] = 6;
    b.glFlag[Cell(2, 2)] = 1;
    RecomputeCandidates(b.values, b.candidates);
    d->history.Push(1, 0, 0, 1);
    d->history.Push(2, 0, 0, 7);
    // Steps back over the second move: it stays in the list and end remains 2, so the record must
    // hold an undone move as well.
    d->history.position = 1;
    d->seed = BoardSeed{654321, BoardSeed::kHard, false, false, true, false, true};
    return d;
  }

  static std::vector<uint8_t> Write(CGameDocument& d) {
    // Larger than either layout, whose sizes are 2000 and 2324 bytes; the buffer is cut to the
    // written length afterwards. Writing also refreshes the document's snapshot, which later
    // comparisons with SameDocument rely on.
    std::vector<uint8_t> bytes(4096);
    CTsArchive out;
    out.BeginWrite(bytes.data(), bytes.size());
    EXPECT_TRUE(d.Serialize(out));
    bytes.resize(out.GetSize());
    return bytes;
  }

  static bool Read(CGameDocument& d, const std::vector<uint8_t>& bytes) {
    CTsArchive in;
    in.BeginRead(bytes.data(), bytes.size());
    // The same Serialize call reads or writes, depending on how the archive was begun.
    return d.Serialize(in);
  }

  uint8_t savedGlMode_ = 0;
  std::unique_ptr<CGameDocument> doc;
};

// Compares board, snapshot, seed and history. Moves are compared by their four meaningful fields,
// leaving out the reserved one, and over all 100 entries, including those past the end.
bool SameDocument(const CGameDocument& a, const CGameDocument& b) {
  // Taking the arrays by reference keeps their full type, so sizeof covers the whole layer and not
  // just a pointer.
  auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  const CPlayBoard& p = a.board;
  const CPlayBoard& q = b.board;
  bool moves = a.history.position == b.history.position && a.history.end == b.history.end;
  for (int i = 0; i < CMoveHistory::kMaxMoves && moves; ++i) {
    const MoveRecord& x = a.history.entries[i];
    const MoveRecord& y = b.history.entries[i];
    moves = x.column == y.column && x.row == y.row && x.oldValue == y.oldValue && x.newValue == y.newValue;
  }
  const CBoardSnapshot& s = a.snapshot;
  const CBoardSnapshot& t = b.snapshot;
  return moves && same(p.values, q.values) && same(p.candidates, q.candidates) && same(p.givens, q.givens) &&
         same(p.pencil, q.pencil) && same(p.solution, q.solution) && same(p.glRelation, q.glRelation) &&
         same(p.glFlag, q.glFlag) && same(s.values, t.values) && same(s.candidates, t.candidates) &&
         same(s.givens, t.givens) && same(s.pencil, t.pencil) && same(s.solution, t.solution) &&
         same(s.glRelation, t.glRelation) && same(s.glFlag, t.glFlag) && a.seed.seed == b.seed.seed &&
         a.seed.level == b.seed.level && a.seed.S == b.seed.S && a.seed.V == b.seed.V &&
         a.seed.H == b.seed.H && a.seed.Q == b.seed.Q && a.seed.P == b.seed.P;
}

TEST_F(RecordTest, ClassicLayout) {
  const std::vector<uint8_t> bytes = Write(*doc);
  ASSERT_EQ(bytes.size(), kClassicSize);
  EXPECT_EQ(Word(bytes, 0), 2);
  EXPECT_EQ(Dword(bytes, 4), 654321u);
  EXPECT_EQ(Word(bytes, 8), 4);
  // One byte each for S, V, H, Q and P; only H and P are set in the sample.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 10, bytes.begin() + 15),
            (std::vector<uint8_t>{0, 0, 1, 0, 1}));
  EXPECT_EQ(Word(bytes, kBoardAt), 3);
  // Cell 0 (the given 4), then cell 9 = (1, 0), the player's 1.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 18, bytes.begin() + 30),
            (std::vector<uint8_t>{3, 0, 4, 0, 0xFF, 1, 1, 0, 0xFF, 1, 0, 0}));
  // Cell 9 starts at 126. Within a cell the value is at +2, the candidates at +4, the given flag
  // at +6, the pencil mask at +8 and the solution at +10.
  const size_t cell9 = kBoardAt + 2 + 9 * 12;
  EXPECT_EQ(Word(bytes, cell9 + 2), 1);
  EXPECT_EQ(bytes[cell9 + 6], 0);
  EXPECT_EQ(Word(bytes, cell9 + 10), 1);
  EXPECT_EQ(bytes[kHistoryAt], 1);
  EXPECT_EQ(Dword(bytes, kEndAt), 2u);
  EXPECT_EQ(Dword(bytes, kPositionAt), 1u);
  // The second move: column, row, reserved, old, new.
  EXPECT_EQ(
      std::vector<int>({Word(bytes, kMovesAt + 10), Word(bytes, kMovesAt + 12), Word(bytes, kMovesAt + 14),
                        Word(bytes, kMovesAt + 16), Word(bytes, kMovesAt + 18)}),
      (std::vector<int>{2, 0, 0, 0, 7}));
  // Writing keeps a copy of the layers.
  EXPECT_EQ(std::memcmp(doc->snapshot.values, doc->board.values, sizeof doc->board.values), 0);
  // The snapshot takes the relations too, although the classic bytes leave them out.
  EXPECT_EQ(doc->snapshot.glRelation[Cell(2, 2)], 6);
}

TEST_F(RecordTest, GreaterLessLayoutAndRoundTrip) {
  g_options.glMode = 1;
  const std::vector<uint8_t> bytes = Write(*doc);
  ASSERT_EQ(bytes.size(), kGreaterLessSize);
  CGameDocument read;
  ASSERT_TRUE(Read(read, bytes));
  EXPECT_TRUE(SameDocument(read, *doc));
  EXPECT_EQ(read.board.glRelation[Cell(2, 2)], 6);
}

// A classic record holds no relations: the reader's stay as they were.
TEST_F(RecordTest, ClassicRoundTrip) {
  const std::vector<uint8_t> bytes = Write(*doc);
  CGameDocument read;
  // The comparison below includes relations, which the record cannot supply, so the reader gets
  // the same ones beforehand.
  std::memcpy(read.board.glRelation, doc->board.glRelation, sizeof read.board.glRelation);
  std::memcpy(read.board.glFlag, doc->board.glFlag, sizeof read.board.glFlag);
  ASSERT_TRUE(Read(read, bytes));
  EXPECT_TRUE(SameDocument(read, *doc));
}

std::vector<uint8_t> ReadFixture(const char* name) {
  std::ifstream in(std::string(LS_FIXTURES) + "/engine/document/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The golden records were written from the record's layout by a separate
// script: the puzzle with the player's 1 at (1, 0), its whole solution, one
// pencil cell, two moves of which one is undone.
TEST_F(RecordTest, GoldenBytes) {
  for (uint8_t glMode : {0, 1}) {
    g_options.glMode = glMode;
    CGameDocument d;
    CPlayBoard& b = d.board;
    PlacePuzzle(b);
    b.values[Cell(1, 0)] = 1;
    RecomputeCandidates(b.values, b.candidates);
    // Clears bits 0 to 3, the digits 1 to 4, in cell 27, which is (3, 0).
    b.pencil[27] = 0x1F0;
    // Relations are filled in the Greater/Less pass only. In the classic pass they would be
    // missing from the record, and the fresh document read from it would differ.
    for (int cell = 0; glMode && cell < kCells; ++cell) {
      b.glRelation[cell] = b.solution[cell];
      b.glFlag[cell] = cell % 2;
    }
    d.history.Push(1, 0, 0, 1);
    d.history.Push(2, 0, 0, 7);
    d.history.position = 1;
    d.seed = BoardSeed{123456, BoardSeed::kMedium, false, true, false, false, true};

    const std::vector<uint8_t> golden =
        ReadFixture(glMode ? "record_greater_less.bin" : "record_classic.bin");
    // This has to come before the comparison below: Write brings the snapshot of d up to date, as
    // reading does for the other document.
    EXPECT_EQ(Write(d), golden) << int{glMode};
    CGameDocument read;
    ASSERT_TRUE(Read(read, golden));
    EXPECT_TRUE(SameDocument(read, d));
  }
}

// Levels outside 1-5 are stored as Custom.
TEST_F(RecordTest, LevelsOtherThanTheFiveAreWrittenAsCustom) {
  for (int32_t level : {0, 6, 7, -3}) {
    doc->seed.level = level;
    EXPECT_EQ(Word(Write(*doc), 8), 6) << level;
  }
}

TEST_F(RecordTest, VersionOneHasNoMirrorSymmetries) {
  std::vector<uint8_t> bytes(4096);
  CTsArchive out;
  out.BeginWrite(bytes.data(), bytes.size());
  int16_t version = 1;
  uint32_t seedValue = 42;
  int16_t level = 2;
  bool s = true;
  bool p = false;
  // The version 1 header, written by hand in its order: version, seed, level, then S and P alone.
  // Board and history follow in their current form.
  out.WriteInt16(&version);
  out.WriteDword(&seedValue);
  out.WriteInt16(&level);
  out.WriteByte(&s);
  out.WriteByte(&p);
  ASSERT_TRUE(doc->board.Serialize(out));
  ASSERT_TRUE(doc->history.Serialize(out));
  bytes.resize(out.GetSize());

  CGameDocument read;
  // The flags start set, so finding V, H and Q false proves that the reader clears them and does
  // not merely skip them.
  read.seed = BoardSeed{};  // every flag set
  ASSERT_TRUE(Read(read, bytes));
  EXPECT_EQ(read.seed.seed, 42);
  EXPECT_EQ(read.seed.level, 2);
  EXPECT_TRUE(read.seed.S);
  EXPECT_FALSE(read.seed.V);
  EXPECT_FALSE(read.seed.H);
  EXPECT_FALSE(read.seed.Q);
  EXPECT_FALSE(read.seed.P);
  EXPECT_EQ(std::memcmp(read.board.values, doc->board.values, sizeof doc->board.values), 0);
  EXPECT_EQ(read.history.end, 2);
  EXPECT_EQ(std::memcmp(read.snapshot.values, doc->board.values, sizeof doc->board.values), 0);
}

struct BadRecord {
  // Also becomes the name of the generated test, so it must be unique and made of letters and
  // digits, without blanks.
  const char* name;
  // Damages a valid classic record in place.
  std::function<void(std::vector<uint8_t>&)> spoil;
};

void PutWord(std::vector<uint8_t>& b, size_t at, int value) {
  b[at] = static_cast<uint8_t>(value);
  b[at + 1] = static_cast<uint8_t>(value >> 8);
}

const size_t kCell9 = kBoardAt + 2 + 9 * 12;
// Each entry breaks one rule of an otherwise valid record, mostly by the smallest step: 512 is the
// first mask beyond nine bits, and position 3 lies past the sample's end of 2. The negative
// position needs two words because the field is four bytes wide. The offsets fit the classic
// layout only. A cut at 9 splits the level word, and the last cut drops a single byte.
const BadRecord kBadRecords[] = {
    {"UnknownVersion", [](auto& b) { PutWord(b, 0, 3); }},
    {"VersionZero", [](auto& b) { PutWord(b, 0, 0); }},
    {"LevelZero", [](auto& b) { PutWord(b, 8, 0); }},
    {"LevelSeven", [](auto& b) { PutWord(b, 8, 7); }},
    {"UnknownBoardVersion", [](auto& b) { PutWord(b, kBoardAt, 4); }},
    {"ValueTen", [](auto& b) { PutWord(b, kCell9 + 2, 10); }},
    {"CandidateMaskPast511", [](auto& b) { PutWord(b, kCell9 + 4, 512); }},
    {"PencilMaskPast511", [](auto& b) { PutWord(b, kCell9 + 8, 0x400); }},
    {"SolutionTen", [](auto& b) { PutWord(b, kCell9 + 10, 10); }},
    {"PositionAfterEnd", [](auto& b) { PutWord(b, kPositionAt, 3); }},
    {"NegativePosition", [](auto& b) { PutWord(b, kPositionAt, -1), PutWord(b, kPositionAt + 2, -1); }},
    {"EndPast100", [](auto& b) { PutWord(b, kEndAt, 101); }},
    {"MoveColumnNine", [](auto& b) { PutWord(b, kMovesAt, 9); }},
    {"MoveRowMinusOne", [](auto& b) { PutWord(b, kMovesAt + 2, -1); }},
    {"MoveValueTen", [](auto& b) { PutWord(b, kMovesAt + 8, 10); }},
    {"CutInTheHeader", [](auto& b) { b.resize(9); }},
    {"CutInTheBoard", [](auto& b) { b.resize(kCell9); }},
    {"CutBeforeTheHistory", [](auto& b) { b.resize(kHistoryAt); }},
    {"CutInTheHistory", [](auto& b) { b.resize(kClassicSize - 1); }},
    {"Empty", [](auto& b) { b.clear(); }},
};

class BadRecordTest : public RecordTest, public testing::WithParamInterface<BadRecord> {};

TEST_P(BadRecordTest, LeavesTheDocumentAsItWas) {
  std::vector<uint8_t> bytes = Write(*doc);
  GetParam().spoil(bytes);
  // A document with a game of its own, and a snapshot that differs from it.
  std::unique_ptr<CGameDocument> target = std::make_unique<CGameDocument>();
  target->board.values[40] = 5;
  target->history.Push(4, 4, 0, 5);
  target->seed = BoardSeed{7, BoardSeed::kEasy, true, false, false, false, false};
  // The board has no such value, so a refused read that still refreshed the snapshot would be
  // noticed.
  target->snapshot.values[3] = 2;
  CGameDocument& t = *target;
  // The reference copy must be complete before the read is attempted.
  std::unique_ptr<CGameDocument> before = std::make_unique<CGameDocument>();
  before->board = t.board;
  before->history = t.history;
  before->seed = t.seed;
  before->snapshot = t.snapshot;

  EXPECT_FALSE(Read(t, bytes));
  EXPECT_TRUE(SameDocument(t, *before));
}

INSTANTIATE_TEST_SUITE_P(Table, BadRecordTest, testing::ValuesIn(kBadRecords),
                         [](const testing::TestParamInfo<BadRecord>& info) { return info.param.name; });

// A history of an unknown marker is ignored, as it always was: the rest of
// the record is taken and the history stays.
TEST_F(RecordTest, UnknownHistoryMarkerKeepsTheHistory) {
  std::vector<uint8_t> bytes = Write(*doc);
  bytes[kHistoryAt] = 2;
  CGameDocument read;
  read.history.Push(4, 4, 0, 5);
  ASSERT_TRUE(Read(read, bytes));
  EXPECT_EQ(read.history.position, 1);
  // The position is 1 in the record as well, so the column decides: 4 is the reader's own move,
  // while the record's first move has column 1.
  EXPECT_EQ(read.history.entries[0].column, 4);
  EXPECT_EQ(read.seed.seed, 654321);
}

}  // namespace
