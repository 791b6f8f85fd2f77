/*
 * Checks the solving-time and score record of one level and the table that holds six of them, both
 * in memory and as stored bytes. Record feeds times into a record, Image turns a table into bytes,
 * and Read and ReadRecord parse bytes back through the same Serialize method, whose direction is
 * set by how the archive was begun. The storage tests take a good image, change or shorten it, and
 * compare images before and after to show that a refused read alters nothing. An image holds
 * levels 1 to 5 but not the sixth, Custom, record, so that one is checked separately.
 */
#include "model/level_stats.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tessel/base/archive.h"

namespace {

// The table version takes 2 bytes, level 1 takes 26 and levels 2 to 5 take 28 each: 2 + 26 + 4 *
// 28 = 140. Level 1 is shorter because its version ends at offset 4, where the 32-bit average
// needs no padding.
constexpr size_t kTableSize = 140;
// Offsets of the third level's record in a stored table.
constexpr size_t kLevel3 = 56;

// The buffer starts zeroed because padding is part of the returned bytes, and images are compared
// byte for byte. Its 4-byte alignment makes offsets and addresses agree on where a 32-bit value
// may start.
std::vector<uint8_t> Image(CLevelStatsTable& table) {
  alignas(4) uint8_t buffer[256] = {};
  CTsArchive archive;
  archive.BeginWrite(buffer, sizeof buffer);
  EXPECT_TRUE(table.Serialize(archive));
  return std::vector<uint8_t>(buffer, buffer + archive.GetSize());
}

// The archive is told the length of the input, not of the buffer, so a shortened image runs out
// where it was cut. The input must fit the 256 bytes.
bool Read(CLevelStatsTable& table, const std::vector<uint8_t>& bytes) {
  alignas(4) uint8_t buffer[256] = {};
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  CTsArchive archive;
  archive.BeginRead(buffer, bytes.size());
  return table.Serialize(archive);
}

bool ReadRecord(CLevelStats& stats, const std::vector<uint8_t>& bytes) {
  alignas(4) uint8_t buffer[64] = {};
  std::memcpy(buffer, bytes.data(), bytes.size());
  CTsArchive archive;
  archive.BeginRead(buffer, bytes.size());
  return stats.Serialize(archive);
}

// Overwrites two bytes in place, low byte first as in the stored records; the vector must already
// reach past at + 1.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The order of the times matters, since the average is rounded down after each one.
void Record(CLevelStats& s, std::initializer_list<uint32_t> times) {
  for (uint32_t t : times) s.AddTime(t);
}

TEST(LevelStats, RecordsTimesAsAMovingAverage) {
  CLevelStats s;
  EXPECT_EQ(s.Average(), 0u);
  EXPECT_EQ(s.Best(), 0u);
  EXPECT_EQ(s.Worst(), 0u);

  struct Step {
    uint32_t ms, average, best, worst;
    int16_t samples;
  };
  // Until the window is full the new average is (old * n + time) / (n + 1): the fourth time gives
  // (3 * 1500 + 900) / 4 = 1350. With five samples the count stays put and the next gives (4 *
  // 1400 + 2400) / 5 = 1600.
  const Step steps[] = {
      {1000, 1000, 1000, 1000, 1},
      {2000, 1500, 1000, 2000, 2},
      {1500, 1500, 1000, 2000, 3},
      {900, 1350, 900, 2000, 4},
      // (4 * 1350 + 1601) / 5 truncates.
      {1601, 1400, 900, 2000, 5},
      // Window full: the old average keeps 4/5.
      {2400, 1600, 900, 2400, 5},
  };
  uint32_t games = 0;
  for (const Step& step : steps) {
    s.AddTime(step.ms);
    ++games;
    SCOPED_TRACE(step.ms);
    EXPECT_EQ(s.Average(), step.average);
    EXPECT_EQ(s.Best(), step.best);
    EXPECT_EQ(s.Worst(), step.worst);
    EXPECT_EQ(s.samples, step.samples);
    EXPECT_EQ(s.GamesSolved(), games);
  }
}

TEST(LevelStats, LongTimesDoNotWrapTheAverage) {
  CLevelStats s;
  // Already the second time brings the sum to 6000000000, past 32 bits, so the sum needs a wider
  // type. The last step is (4 * 3000000000 + 4000000000) / 5 = 3200000000, which fits again.
  Record(s, {3000000000u, 3000000000u, 3000000000u, 3000000000u, 3000000000u});
  s.AddTime(4000000000u);
  EXPECT_EQ(s.Average(), 3200000000u);
  EXPECT_EQ(s.Worst(), 4000000000u);
}

TEST(LevelStats, AddTimeIfFasterRecordsOnlyANewBest) {
  CLevelStats s;
  // An empty record has no best time to beat, so the call records nothing, though Best() reads 0.
  s.AddTimeIfFaster(500);
  EXPECT_EQ(s.GamesSolved(), 0u);
  EXPECT_EQ(s.Best(), 0u);

  s.AddTime(2000);
  // A tie with the best time does not count as faster.
  s.AddTimeIfFaster(2000);
  s.AddTimeIfFaster(3000);
  EXPECT_EQ(s.GamesSolved(), 1u);
  s.AddTimeIfFaster(1000);
  EXPECT_EQ(s.GamesSolved(), 2u);
  EXPECT_EQ(s.Best(), 1000u);
  EXPECT_EQ(s.Average(), 1500u);
}

TEST(LevelStats, BestScoreRisesOnlyOnAHigherScore) {
  CLevelStats s;
  // The result is 1 if the score was raised and 0 if not. The best score starts at 0, so neither 0
  // nor a negative score can raise it.
  EXPECT_EQ(s.UpdateBestScore(0), 0);
  EXPECT_EQ(s.UpdateBestScore(-5), 0);
  EXPECT_EQ(s.BestScore(), 0);
  EXPECT_EQ(s.UpdateBestScore(10), 1);
  EXPECT_EQ(s.UpdateBestScore(10), 0);
  EXPECT_EQ(s.UpdateBestScore(9), 0);
  EXPECT_EQ(s.BestScore(), 10);
}

TEST(LevelStats, ResetEmptiesTheRecord) {
  CLevelStats s;
  // A window other than 5 shows that Reset restores the window too, not just the times.
  s.window = 3;
  Record(s, {1000, 2000});
  s.UpdateBestScore(40);
  s.Reset();
  EXPECT_EQ(s.window, 5);
  EXPECT_EQ(s.samples, 0);
  EXPECT_EQ(s.GamesSolved(), 0u);
  EXPECT_EQ(s.BestScore(), 0);
  EXPECT_EQ(s.average, 0u);
  EXPECT_EQ(s.best, 0u);
  EXPECT_EQ(s.worst, 0u);
  // The zero in an empty record means no time yet; taken as a real minimum, it would keep the best
  // at 0.
  s.AddTime(700);
  EXPECT_EQ(s.Best(), 700u);
}

TEST(LevelStatsTable, OutOfRangeLevelsShareTheCustomRecord) {
  CLevelStatsTable table;
  for (int level = 1; level <= 5; ++level) {
    for (int other = level + 1; other <= 6; ++other) {
      EXPECT_NE(&table.ForLevel(level), &table.ForLevel(other));
    }
  }
  // Both sides of the range 1 to 6 lead to record 6, so every int is a valid argument here.
  for (int level : {0, 7, -1, 100}) EXPECT_EQ(&table.ForLevel(level), &table.ForLevel(6));
}

// Level 1 with three games and a score, the others empty; Custom holds data
// that must not be stored.
CLevelStatsTable Sample() {
  CLevelStatsTable table;
  Record(table.ForLevel(1), {1000, 2000, 1500});
  table.ForLevel(1).UpdateBestScore(10);
  Record(table.ForLevel(6), {77, 88});
  table.ForLevel(6).UpdateBestScore(99);
  return table;
}

TEST(LevelStatsTable, StoredBytes) {
  CLevelStatsTable table = Sample();
  const std::vector<uint8_t> level1 = {
      0x03, 0x00,              // version
      0xDC, 0x05, 0x00, 0x00,  // average 1500
      0x03, 0x00,              // samples
      0x05, 0x00,              // window
      0xE8, 0x03, 0x00, 0x00,  // best 1000
      0xD0, 0x07, 0x00, 0x00,  // worst 2000
      0x0A, 0x00, 0x00, 0x00,  // best score
      0x03, 0x00, 0x00, 0x00,  // games solved
  };
  // Later records start two bytes before a multiple of 4 and so carry padding.
  const std::vector<uint8_t> empty = {
      0x03, 0x00, 0x00, 0x00,  // version, padding
      0x00, 0x00, 0x00, 0x00,  // average
      0x00, 0x00, 0x05, 0x00,  // samples, window
      0x00, 0x00, 0x00, 0x00,  // best
      0x00, 0x00, 0x00, 0x00,  // worst
      0x00, 0x00, 0x00, 0x00,  // best score
      0x00, 0x00, 0x00, 0x00,  // games solved
  };
  std::vector<uint8_t> expected = {0x01, 0x00};
  expected.insert(expected.end(), level1.begin(), level1.end());
  for (int i = 0; i < 4; ++i) expected.insert(expected.end(), empty.begin(), empty.end());
  ASSERT_EQ(expected.size(), kTableSize);
  EXPECT_EQ(Image(table), expected);
}

TEST(LevelStatsTable, WritingWithoutRoomFails) {
  CLevelStatsTable table = Sample();
  // One byte short of the full table, so only the very last field finds no room.
  alignas(4) uint8_t buffer[kTableSize - 1];
  CTsArchive archive;
  archive.BeginWrite(buffer, sizeof buffer);
  EXPECT_FALSE(table.Serialize(archive));
}

TEST(LevelStatsTable, ReadingRestoresLevelsAndKeepsCustom) {
  CLevelStatsTable stored;
  for (int level = 1; level <= 5; ++level) {
    // Six times overfill the window of five, so the stored records have samples 5 but six games
    // solved.
    Record(stored.ForLevel(level), {1000u * level, 3000, 500u + level, 4000, 2000, 2500});
    stored.ForLevel(level).UpdateBestScore(100 * level);
  }
  // An empty record among full ones must also be restored: it has to wipe the 1234 that the
  // reading table holds for level 2.
  stored.ForLevel(2).Reset();
  const std::vector<uint8_t> bytes = Image(stored);

  CLevelStatsTable read;
  Record(read.ForLevel(2), {1234});
  Record(read.ForLevel(6), {4321, 5000});
  ASSERT_TRUE(Read(read, bytes));
  EXPECT_EQ(Image(read), bytes);
  EXPECT_EQ(read.ForLevel(5).Average(), stored.ForLevel(5).Average());
  EXPECT_EQ(read.ForLevel(2).GamesSolved(), 0u);
  // (4321 + 5000) / 2 rounded down: the Custom record is what it was before the read.
  EXPECT_EQ(read.ForLevel(6).Average(), 4660u);
  EXPECT_EQ(read.ForLevel(6).GamesSolved(), 2u);

  // The restored record goes on averaging over its window.
  read.ForLevel(5).AddTime(stored.ForLevel(5).Average());
  // A time equal to the average leaves a full window unchanged, (4a + a) / 5 = a, while the game
  // count goes from 6 to 7.
  EXPECT_EQ(read.ForLevel(5).Average(), stored.ForLevel(5).Average());
  EXPECT_EQ(read.ForLevel(5).GamesSolved(), 7u);
}

TEST(LevelStats, OlderVersionsClearTheFieldsTheyLack) {
  struct Case {
    uint16_t version;
    int32_t bestScore;
    uint32_t gamesSolved;
  };
  for (const Case c : {Case{1, 0, 0}, Case{2, 12, 0}, Case{3, 12, 9}}) {
    SCOPED_TRACE(c.version);
    std::vector<uint8_t> bytes = {
        0x00, 0x00, 0x00, 0x00,  // version, padding
        0xB8, 0x0B, 0x00, 0x00,  // average 3000
        0x02, 0x00, 0x03, 0x00,  // samples 2, window 3
        0xD0, 0x07, 0x00, 0x00,  // best 2000
        0xA0, 0x0F, 0x00, 0x00,  // worst 4000
    };
    Put16(bytes, 0, c.version);
    // Each newer version appends one 32-bit field, so the records are 20, 24 and 28 bytes long.
    if (c.version >= 2) bytes.insert(bytes.end(), {0x0C, 0x00, 0x00, 0x00});
    if (c.version >= 3) bytes.insert(bytes.end(), {0x09, 0x00, 0x00, 0x00});

    CLevelStats s;
    // Old contents make a field that the version lacks visible: it must become 0, not keep the 50
    // or the two games.
    Record(s, {100, 200});
    s.UpdateBestScore(50);
    ASSERT_TRUE(ReadRecord(s, bytes));
    EXPECT_EQ(s.Average(), 3000u);
    EXPECT_EQ(s.samples, 2);
    EXPECT_EQ(s.window, 3);
    EXPECT_EQ(s.Best(), 2000u);
    EXPECT_EQ(s.Worst(), 4000u);
    EXPECT_EQ(s.BestScore(), c.bestScore);
    EXPECT_EQ(s.GamesSolved(), c.gamesSolved);

    // The stored window holds: a third and fourth time stay at three samples.
    s.AddTime(3000);
    s.AddTime(3000);
    EXPECT_EQ(s.samples, 3);
  }
}

TEST(LevelStatsTable, RefusedRecordsChangeNothing) {
  CLevelStatsTable source;
  Record(source.ForLevel(3), {1000, 2000, 1500});
  source.ForLevel(3).UpdateBestScore(10);
  const std::vector<uint8_t> good = Image(source);
  ASSERT_EQ(good.size(), kTableSize);

  struct Case {
    const char* what;
    size_t at;
    int width;
    uint32_t value;
  };
  // Each case breaks one rule of the good image, whose third level has average 1500, best 1000,
  // worst 2000 and 3 samples in a window of 5. As signed 16-bit values 0xFFFB is -5 and 0xFFFF is
  // -1. The cases at offset 112 fail in the last record, after four others have been read, so no
  // level may be taken over before all of them pass.
  const Case cases[] = {
      {"table version 0", 0, 16, 0},
      {"table version 2", 0, 16, 2},
      {"last record version 0", 112, 16, 0},
      {"last record version 4", 112, 16, 4},
      {"window 0", kLevel3 + 10, 16, 0},
      {"window negative", kLevel3 + 10, 16, 0xFFFB},
      {"samples above window", kLevel3 + 8, 16, 6},
      {"samples negative", kLevel3 + 8, 16, 0xFFFF},
      {"negative best score", kLevel3 + 20, 32, 0x80000000u},
      {"times without samples", kLevel3 + 8, 16, 0},
      {"best above average", kLevel3 + 12, 32, 1600},
      {"average above worst", kLevel3 + 4, 32, 2500},
  };

  CLevelStatsTable table;
  for (int level = 1; level <= 6; ++level) Record(table.ForLevel(level), {111u * level, 50});
  const std::vector<uint8_t> before = Image(table);
  // Image leaves Custom out, so its average is kept apart for the check at the end.
  const uint32_t customBefore = table.ForLevel(6).Average();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    if (c.width == 16) {
      Put16(bytes, c.at, static_cast<uint16_t>(c.value));
    } else {
      Put32(bytes, c.at, c.value);
    }
    EXPECT_FALSE(Read(table, bytes));
    EXPECT_EQ(Image(table), before);
  }
  // Tries every cut from no bytes at all to one byte short.
  for (size_t length = 0; length < good.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_FALSE(Read(table, std::vector<uint8_t>(good.begin(), good.begin() + length)));
    EXPECT_EQ(Image(table), before);
  }
  EXPECT_EQ(table.ForLevel(6).Average(), customBefore);

  // A sound record of the same shape is taken.
  std::vector<uint8_t> bytes = good;
  // A best time equal to the average is still in order; the limit is inclusive.
  Put32(bytes, kLevel3 + 12, 1500);
  ASSERT_TRUE(Read(table, bytes));
  EXPECT_EQ(table.ForLevel(3).Best(), 1500u);
  EXPECT_EQ(table.ForLevel(1).GamesSolved(), 0u);
}

TEST(LevelStats, RefusedRecordLeavesTheRecordAsItWas) {
  CLevelStats s;
  Record(s, {1000, 3000});
  const std::vector<uint8_t> badVersion = {0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
  // The version is good here, but the record ends after the average.
  const std::vector<uint8_t> cutShort = {0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
  EXPECT_FALSE(ReadRecord(s, badVersion));
  EXPECT_FALSE(ReadRecord(s, cutShort));
  EXPECT_EQ(s.Average(), 2000u);
  EXPECT_EQ(s.samples, 2);
  EXPECT_EQ(s.GamesSolved(), 2u);
}

}  // namespace
