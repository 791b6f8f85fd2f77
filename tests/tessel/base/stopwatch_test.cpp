/*
 * Checks a millisecond stopwatch: its archive record in two versions, its counting across the wrap
 * of a 32-bit tick counter, and the text form of an elapsed time. The stopwatch does not sample
 * time itself when advanced; the caller passes the last and the current tick, usually taken from
 * Now. Now reads a replaceable tick source, which one test swaps for a variable and then puts
 * back.
 */
#include "tessel/base/stopwatch.h"

#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tessel/base/archive.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(StopwatchTest, WritesVersion3) {
  CTsStopwatch watch;
  // Four different bytes make the byte order visible: the low byte 04 comes first in the record.
  watch.m_elapsed = 0x01020304;
  watch.m_running = true;
  // The filler survives in bytes 1 to 3, so the writer skips over them without setting them.
  Bytes buf(16, 0xCC);
  CTsArchive ar;
  ar.BeginWrite(buf.data(), buf.size());
  EXPECT_TRUE(watch.Serialize(ar));
  ASSERT_EQ(ar.GetSize(), 9u);
  EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 9),
            (Bytes{0x03, 0xCC, 0xCC, 0xCC, 0x04, 0x03, 0x02, 0x01, 0x01}));

  // One byte short of the 9 that a record needs.
  ar.BeginWrite(buf.data(), 8);
  EXPECT_FALSE(watch.Serialize(ar));
}

struct ReadCase {
  const char* what;
  Bytes bytes;
  bool ok;
  // Bytes taken before success or failure; a refused version stops after its single byte.
  size_t consumed;
  uint32_t elapsed;
  bool running;
  bool resume;
};

// Version 3 ends in one flag, which sets the resume field while running is cleared. Version 2 ends
// in two bytes, and only the last one sets running. A failed read leaves all three fields as they
// were, even when the elapsed time had already been read: 7 stays 7.
TEST(StopwatchTest, ReadsVersions2And3AndRejectsTheRest) {
  // The stopwatch starts from elapsed 7, running, no resume.
  const ReadCase cases[] = {
      {"v3 running", {3, 0, 0, 0, 0x10, 0x27, 0, 0, 1}, true, 9, 10000, false, true},
      {"v3 stopped", {3, 9, 9, 9, 0x10, 0x27, 0, 0, 0}, true, 9, 10000, false, false},
      {"v2 running", {2, 0, 0, 0, 0xE8, 0x03, 0, 0, 0, 1}, true, 10, 1000, true, false},
      {"v2 stopped", {2, 0, 0, 0, 0xE8, 0x03, 0, 0, 1, 0}, true, 10, 1000, false, false},
      {"v4", {4, 0, 0, 0, 0xE8, 0x03, 0, 0, 1}, false, 1, 7, true, false},
      {"v1", {1}, false, 1, 7, true, false},
      {"v3 cut short", {3, 0, 0, 0, 0x10, 0x27, 0, 0}, false, 8, 7, true, false},
      {"v2 cut short", {2, 0, 0, 0, 0xE8, 0x03, 0, 0, 1}, false, 9, 7, true, false},
      {"empty", {}, false, 0, 7, true, false},
  };
  for (const ReadCase& c : cases) {
    CTsStopwatch watch;
    watch.m_elapsed = 7;
    watch.m_running = true;
    CTsArchive ar;
    ar.BeginRead(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(watch.Serialize(ar), c.ok) << c.what;
    EXPECT_EQ(ar.GetSize(), c.consumed) << c.what;
    EXPECT_EQ(watch.m_elapsed, c.elapsed) << c.what;
    EXPECT_EQ(watch.m_running, c.running) << c.what;
    EXPECT_EQ(watch.m_resume, c.resume) << c.what;
  }
}

TEST(StopwatchTest, AdvanceCountsOnlyWhileRunningAndAcrossTheWrap) {
  CTsStopwatch watch;
  watch.m_elapsed = 500;
  for (uint32_t t = 0; t < 10; ++t) watch.Advance(t * 33, t * 33 + 33);
  EXPECT_EQ(watch.m_elapsed, 500u);
  watch.m_running = true;
  watch.Advance(1000, 1033);
  EXPECT_EQ(watch.m_elapsed, 533u);
  // Unsigned subtraction carries over the wrap: 0x10 minus 0xFFFFFFF0 is 32, and 533 + 32 = 565.
  watch.Advance(0xFFFFFFF0u, 0x10u);
  EXPECT_EQ(watch.m_elapsed, 565u);
}

uint32_t s_fakeTicks = 0;

TEST(StopwatchTest, ClockReadsTheTickSource) {
  TsSetTickSource([] { return s_fakeTicks; });
  s_fakeTicks = 0xFFFFFFFEu;
  CTsStopwatch watch;
  uint32_t out = 0;
  EXPECT_EQ(watch.ReadNow(&out), 0xFFFFFFFEu);
  EXPECT_EQ(out, 0xFFFFFFFEu);
  const uint32_t last = watch.Now();
  s_fakeTicks += 40;  // wraps to 38
  watch.m_running = true;
  watch.Advance(last, watch.Now());
  EXPECT_EQ(watch.m_elapsed, 40u);
  // Restores the default source, since the setting outlives this test.
  TsSetTickSource(nullptr);

  CTsClock base;
  out = 5;
  EXPECT_EQ(base.Now(), 0u);
  // The base clock reports 0 and leaves the output alone, so 5 remains.
  EXPECT_EQ(base.ReadNow(&out), 0u);
  EXPECT_EQ(out, 5u);
}

// Hours wrap at 24 and part seconds are dropped: UINT32_MAX ms is 1193 h 2 min 47 s, and 1193 mod
// 24 is 17.
TEST(StopwatchTest, FormatElapsedTime) {
  const struct {
    uint32_t ms;
    const char16_t* text;
  } cases[] = {
      {3723000, u"01:02:03"}, {25 * 3600000u, u"01:00:00"}, {0, u"00:00:00"},
      {59999, u"00:00:59"},   {86399999, u"23:59:59"},      {UINT32_MAX, u"17:02:47"},
  };
  for (const auto& c : cases) {
    char16_t buffer[kTsElapsedTimeUnits];
    FormatElapsedTime(buffer, c.ms);
    EXPECT_EQ(std::u16string(buffer), std::u16string(c.text)) << c.ms;
  }
}

// Holds only while nothing earlier in the same process has used the global stopwatch.
TEST(StopwatchTest, GlobalStartsStopped) {
  EXPECT_EQ(g_stopwatch.m_elapsed, 0u);
  EXPECT_FALSE(g_stopwatch.m_running);
  EXPECT_FALSE(g_stopwatch.m_resume);
}

}  // namespace
