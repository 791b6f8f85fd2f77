/*
 * Checks a play board's reset, its solving from givens and its record format, mostly on one sample
 * board. The round-trip tests write a board to bytes, read those into another board and compare
 * the two layer by layer; version 1 and 2 records are built by hand, because Serialize writes
 * version 3. The record layout follows the global Greater/Less mode, so a record must be read in
 * the mode it was written in, and the fixture restores that mode after each test. Cells are
 * indexed as 9 * column + row.
 */
#include "engine/solver/play_board.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/options.h"
#include "tessel/base/archive.h"
#include "tests/engine/solver_test_boards.h"

namespace {

class PlayBoardTest : public ::testing::Test {
 protected:
  // Only saves the mode without choosing one, so a test that depends on the layout has to set
  // glMode itself.
  void SetUp() override { saved_ = g_options.glMode; }
  void TearDown() override { g_options.glMode = saved_; }

  // A board with something different in every layer.
  static CPlayBoard Sample() {
    CPlayBoard b;
    Values grid = FromText(kSolvedGrid);
    for (int i = 0; i < 81; ++i) {
      b.givens[i] = i % 3 == 0;
      // Cells such as 7 hold a digit without being givens, which gives ResetToGivens something to
      // erase; cell 1 stays empty.
      b.values[i] = i % 3 == 0 || i % 7 == 0 ? grid[i] : 0;
      b.solution[i] = static_cast<uint16_t>(grid[i]);
      b.pencil[i] = static_cast<uint16_t>(511 - (i % 9) * 3);
      b.glRelation[i] = static_cast<uint16_t>(i % 5 ? grid[i] : 0);
      b.glFlag[i] = i % 4 == 1;
    }
    // Has to follow the loop, because the candidates are derived from the finished values.
    RecomputeCandidates(b.values, b.candidates);
    return b;
  }

  static bool Same(const CPlayBoard& a, const CPlayBoard& b, bool withGreaterLess = true) {
    bool same = !std::memcmp(a.values, b.values, sizeof a.values) &&
                !std::memcmp(a.candidates, b.candidates, sizeof a.candidates) &&
                !std::memcmp(a.givens, b.givens, sizeof a.givens) &&
                !std::memcmp(a.pencil, b.pencil, sizeof a.pencil) &&
                !std::memcmp(a.solution, b.solution, sizeof a.solution);
    // Pass false when the record carried no Greater/Less layers, as the two boards may then
    // rightly differ in them.
    if (withGreaterLess)
      same = same && !std::memcmp(a.glRelation, b.glRelation, sizeof a.glRelation) &&
             !std::memcmp(a.glFlag, b.glFlag, sizeof a.glFlag);
    return same;
  }

  static std::vector<uint8_t> Write(CPlayBoard& b, size_t* size) {
    std::vector<uint8_t> buffer(4096, 0xEE);
    CTsArchive archive;
    archive.BeginWrite(buffer.data(), buffer.size());
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_TRUE(b.Serialize(archive));
    *size = archive.GetSize();
    // Trimmed to the bytes written, so that dropping the last element really cuts the record
    // short.
    buffer.resize(*size);
    return buffer;
  }

  // Hands back Serialize's result unchecked, because some tests expect the read to fail.
  static bool Read(CPlayBoard& b, const std::vector<uint8_t>& bytes) {
    CTsArchive archive;
    archive.BeginRead(bytes.data(), bytes.size());
    return b.Serialize(archive);
  }

  uint8_t saved_ = 0;
};

TEST_F(PlayBoardTest, ClearAndResetToGivens) {
  CPlayBoard b = Sample();
  CPlayBoard reset = b;
  reset.ResetToGivens();
  for (int i = 0; i < 81; ++i) {
    EXPECT_EQ(reset.values[i], b.givens[i] ? b.values[i] : 0);
    EXPECT_EQ(reset.pencil[i], 511);
  }
  // Recomputing on a copy means the comparison can fail only if the reset left candidates that
  // don't fit its values.
  CPlayBoard expected = reset;
  RecomputeCandidates(expected.values, expected.candidates);
  EXPECT_TRUE(Same(reset, expected));
  EXPECT_EQ(std::memcmp(reset.solution, b.solution, sizeof b.solution), 0);
  EXPECT_EQ(std::memcmp(reset.glRelation, b.glRelation, sizeof b.glRelation), 0);

  b.Clear();
  for (int i = 0; i < 81; ++i) {
    // The OR is 0 only if every one of these fields is 0.
    EXPECT_EQ(b.values[i] | b.candidates[i] | b.givens[i] | b.solution[i] | b.glRelation[i] | b.glFlag[i], 0);
    // An empty pencil layer is 511, all nine bits set, not 0: a set bit means the digit is not
    // pencilled.
    EXPECT_EQ(b.pencil[i], 511);
  }
}

TEST_F(PlayBoardTest, SolveFromGivensUsesOnlyTheGivens) {
  CPlayBoard b;
  Values grid = FromText(kSolvedGrid);
  Values puzzle = FromText(kSolvedGridPuzzle);
  for (int i = 0; i < 81; ++i) {
    b.givens[i] = puzzle[i] != 0;
    // The player's wrong digits in the other cells must not matter.
    b.values[i] = b.givens[i] ? grid[i] : static_cast<int16_t>(grid[i] % 9 + 1);
  }
  EXPECT_TRUE(b.SolveFromGivens());
  EXPECT_EQ(ToText(b.solution), std::string(kSolvedGrid));

  // Givens that contradict each other: no solution, and no stale one.
  b.values[9 * 4 + 0] = 5;  // the given 8 at (4,0) becomes a second 5 in row 0
  // Index 9 * 4 + 0 is column 4, row 0.
  EXPECT_FALSE(b.SolveFromGivens());
  // The successful solve above filled the solution, so zeros here show that the failed one cleared
  // it.
  for (uint16_t s : b.solution) EXPECT_EQ(s, 0);
}

TEST_F(PlayBoardTest, Version3RoundTripWithAndWithoutGreaterLess) {
  for (uint8_t gl : {0, 1}) {
    g_options.glMode = gl;
    CPlayBoard b = Sample();
    size_t size = 0;
    std::vector<uint8_t> bytes = Write(b, &size);
    // 12 bytes a cell (one padding byte after the given flag); in
    // Greater/Less mode 16, the last cell without its padding.
    EXPECT_EQ(size, gl ? 2u + 80 * 16 + 15 : 2u + 81 * 12);
    // The version is a 16-bit number stored low byte first.
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 3);  // the filler of cell 0

    CPlayBoard read;
    // The sample holds 0 in both of these places, so the presets reveal whether the read touched
    // the layers: they are overwritten in Greater/Less mode and survive without it.
    read.glRelation[5] = 9;
    read.glFlag[6] = 1;
    ASSERT_TRUE(Read(read, bytes));
    EXPECT_TRUE(Same(read, b, gl));
    if (!gl) {
      // Without the mode the Greater/Less layers are not in the record.
      EXPECT_EQ(read.glRelation[5], 9);
      EXPECT_EQ(read.glFlag[6], 1);
    }
  }
}

TEST_F(PlayBoardTest, GreaterLessRecordReadsBackOnlyInGreaterLessMode) {
  g_options.glMode = 1;
  CPlayBoard b = Sample();
  size_t size = 0;
  std::vector<uint8_t> bytes = Write(b, &size);
  // The record has 16 bytes a cell but is now read at 12, so cell 1 is looked for at byte 14
  // instead of 18.
  g_options.glMode = 0;
  CPlayBoard read;
  // Either rejected or read as something else; never the same board.
  bool ok = Read(read, bytes);
  EXPECT_FALSE(ok && Same(read, b, false));
}

// Builds an older record through the archive, cell by cell as stored.
std::vector<uint8_t> OldRecord(int16_t version, bool greaterLess, const CPlayBoard& b,
                               const uint16_t* storedPencil) {
  // The pencil masks come from the caller because version 1 stores them inverted compared with the
  // board.
  std::vector<uint8_t> buffer(4096);
  CTsArchive a;
  a.BeginWrite(buffer.data(), buffer.size());
  a.WriteInt16(&version);
  for (int i = 0; i < 81; ++i) {
    // A nonzero filler, like the one after each candidate mask below, would show up if the reader
    // took it for data.
    int16_t filler = 7;
    bool given = b.givens[i];
    a.WriteInt16(&filler);
    a.WriteInt16(&b.values[i]);
    a.WriteByte(&given);
    a.WriteInt16(&storedPencil[i]);
    if (version == 2 && greaterLess) {
      bool flag = b.glFlag[i];
      a.WriteInt16(&b.glRelation[i]);
      a.WriteByte(&flag);
    }
  }
  // Candidates follow in a second pass over the cells, unlike version 3, which keeps them within
  // each cell.
  for (int i = 0; i < 81; ++i) {
    uint16_t ignored = 0xABCD;
    a.WriteInt16(&b.candidates[i]);
    a.WriteInt16(&ignored);
  }
  buffer.resize(a.GetSize());
  return buffer;
}

TEST_F(PlayBoardTest, Version1StoresPencilledDigitsAndNoSolution) {
  CPlayBoard b = Sample();
  uint16_t stored[81];
  for (int i = 0; i < 81; ++i) stored[i] = static_cast<uint16_t>(i % 4 == 0 ? 0 : i % 4 == 1 ? 5 : 511);
  CPlayBoard read;
  // Version 1 carries neither layer, so these presets must still be there after the read.
  read.solution[3] = 8;
  read.glRelation[3] = 2;
  ASSERT_TRUE(Read(read, OldRecord(1, false, b, stored)));
  EXPECT_EQ(std::memcmp(read.values, b.values, sizeof b.values), 0);
  EXPECT_EQ(std::memcmp(read.candidates, b.candidates, sizeof b.candidates), 0);
  EXPECT_EQ(std::memcmp(read.givens, b.givens, sizeof b.givens), 0);
  EXPECT_EQ(read.pencil[0], 511);  // stored 0: nothing pencilled
  // Stored 5 has bits 0 and 2 set; inverting within nine bits gives 511 - 5 = 506.
  EXPECT_EQ(read.pencil[1], 506);  // digits 1 and 3 pencilled
  EXPECT_EQ(read.pencil[2], 0);
  EXPECT_EQ(read.solution[3], 8);
  EXPECT_EQ(read.glRelation[3], 2);
}

TEST_F(PlayBoardTest, Version2KeepsPencilAsStoredAndReadsRelationsInMode) {
  CPlayBoard b = Sample();
  for (uint8_t gl : {0, 1}) {
    g_options.glMode = gl;
    CPlayBoard read;
    read.solution[0] = 4;
    ASSERT_TRUE(Read(read, OldRecord(2, gl, b, b.pencil)));
    EXPECT_EQ(std::memcmp(read.pencil, b.pencil, sizeof b.pencil), 0);
    EXPECT_EQ(std::memcmp(read.candidates, b.candidates, sizeof b.candidates), 0);
    EXPECT_EQ(read.solution[0], 4);
    if (gl) {
      EXPECT_EQ(std::memcmp(read.glRelation, b.glRelation, sizeof b.glRelation), 0);
      EXPECT_EQ(std::memcmp(read.glFlag, b.glFlag, sizeof b.glFlag), 0);
    } else {
      // The record has no relations in this mode, so the new board keeps its zeros.
      for (uint16_t r : read.glRelation) EXPECT_EQ(r, 0);
    }
  }
}

TEST_F(PlayBoardTest, BadRecordsLeaveTheBoardUnchanged) {
  CPlayBoard b = Sample();
  size_t size = 0;
  const std::vector<uint8_t> good = Write(b, &size);

  std::vector<std::vector<uint8_t>> bad;
  bad.push_back({4, 0});                                              // unknown version
  bad.push_back({0, 0});                                              // version 0
  // Everything up to the final byte is valid, so the failure comes only at the very end of the
  // read.
  bad.push_back(std::vector<uint8_t>(good.begin(), good.end() - 1));  // cut short
  std::vector<uint8_t> value = good;
  // One above the largest digit; the first two bytes are the version and the next two cell 0's
  // filler.
  value[4] = 10;  // cell 0's value
  bad.push_back(value);
  std::vector<uint8_t> mask = good;
  mask[7] = 2;  // cell 0's candidate mask high byte: 512 and above
  bad.push_back(mask);
  std::vector<uint8_t> solution = good;
  solution[12] = 0xFF;  // cell 0's solution
  bad.push_back(solution);

  for (size_t i = 0; i < bad.size(); ++i) {
    CPlayBoard target = Sample();
    target.values[10] = 0;
    CPlayBoard before = target;
    // The index printed on failure follows the order of the push_back calls, so 3 is the bad
    // value.
    EXPECT_FALSE(Read(target, bad[i])) << i;
    EXPECT_TRUE(Same(target, before)) << i;
  }
}

}  // namespace
