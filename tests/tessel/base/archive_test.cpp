/*
 * Tests the archive that writes values to, and reads them from, a caller's fixed buffer. Each
 * value goes little-endian at the next offset that is a multiple of its width, and the bytes
 * skipped on the way are left untouched. An access that does not fit sets the overrun flag and
 * stops the archive: later writes are dropped and later reads give zero. Calling BeginRead or
 * BeginWrite starts afresh.
 */
#include "tessel/base/archive.h"

#include <array>
#include <cstdint>
#include <vector>

#include "gtest/gtest.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A buffer prefilled with 0xCC, so that untouched padding shows.
Bytes Fresh(size_t n) {
  return Bytes(n, 0xCC);
}

TEST(ArchiveTest, LayoutOfMixedWidths) {
  Bytes buf = Fresh(16);
  CTsArchive ar;
  ar.BeginWrite(buf.data(), buf.size());
  EXPECT_FALSE(ar.IsLoading());
  const uint8_t b = 0x11;
  const int16_t h = 0x2233;
  const uint32_t d = 0x44556677;
  ar.WriteByte(&b);
  ar.WriteInt16(&h);
  ar.WriteDword(&d);
  EXPECT_EQ(ar.GetSize(), 8u);
  // The 16-bit value moves from offset 1 to 2, leaving the 0xCC at 1 as it was; the 32-bit value
  // then fits at 4 without a gap.
  EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 8), (Bytes{0x11, 0xCC, 0x33, 0x22, 0x77, 0x66, 0x55, 0x44}));
  EXPECT_FALSE(ar.HasOverrun());
}

TEST(ArchiveTest, LayoutOfARecordWithPadding) {
  Bytes buf = Fresh(32);
  CTsArchive ar;
  ar.BeginWrite(buf.data(), buf.size());
  const uint8_t b1 = 1, b2 = 2, b3 = 3;
  const int32_t minusOne = -1;
  const bool yes = true, no = false;
  const int16_t minusTwo = -2;
  const uint16_t big = 0xBEEF;
  ar.WriteByte(&b1);
  ar.WriteByte(&b2);
  ar.WriteByte(&b3);
  ar.WriteDword(&minusOne);  // after three bytes: offset 4
  ar.WriteByte(&yes);
  ar.WriteInt16(&minusTwo);  // odd offset 9: moves to 10
  ar.WriteInt16(&big);       // already even: 12
  ar.WriteByte(&no);
  ar.WriteDword(&minusOne);  // offset 15: moves to 16
  EXPECT_EQ(ar.GetSize(), 20u);
  const Bytes golden = {0x01, 0x02, 0x03, 0xCC, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0xCC,
                        0xFE, 0xFF, 0xEF, 0xBE, 0x00, 0xCC, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 20), golden);
}

TEST(ArchiveTest, ReadsBackTheSameSequenceWhateverThePaddingHolds) {
  // The padding at offsets 3, 9 and 15 holds arbitrary bytes here, so a reader that relied on a
  // certain filler would fail.
  Bytes buf = {0x01, 0x02, 0x03, 0x5A, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0xA5,
               0xFE, 0xFF, 0xEF, 0xBE, 0x00, 0x99, 0x78, 0x56, 0x34, 0x12};
  CTsArchive ar;
  ar.BeginRead(buf.data(), buf.size());
  EXPECT_TRUE(ar.IsLoading());
  uint8_t b1 = 0, b2 = 0, b3 = 0;
  int32_t d = 0;
  // Each flag starts as the opposite of what is expected, so a read that stored nothing would
  // show.
  bool yes = false, no = true;
  int16_t h = 0;
  uint16_t u = 0;
  uint32_t last = 0;
  ar.ReadByte(&b1);
  ar.ReadByte(&b2);
  ar.ReadByte(&b3);
  ar.ReadDword(&d);
  ar.ReadByte(&yes);  // 7 is not a valid bool: reads as true
  ar.ReadInt16(&h);
  ar.ReadInt16(&u);
  ar.ReadByte(&no);
  ar.ReadDword(&last);
  EXPECT_EQ(b1 + b2 + b3, 6);
  EXPECT_EQ(d, -1);
  EXPECT_TRUE(yes);
  EXPECT_EQ(h, -2);
  EXPECT_EQ(u, 0xBEEF);
  EXPECT_FALSE(no);
  EXPECT_EQ(last, 0x12345678u);
  EXPECT_EQ(ar.GetSize(), 20u);
  EXPECT_FALSE(ar.HasOverrun());
}

TEST(ArchiveTest, WritePastTheEndIsDroppedAndFlagged) {
  // A byte, a 16-bit and a 32-bit value need 8 bytes; then one more byte,
  // which would fit in the short buffers but must stay dropped.
  struct Case {
    size_t size;
    // The offset reached by the last value that fitted. With size 3 the byte is kept, but the
    // 16-bit value needs offsets 2 and 3; the result is 1, so the skipped byte does not count.
    size_t kept;
  } cases[] = {{9, 9}, {8, 8}, {7, 4}, {4, 4}, {3, 1}, {1, 1}, {0, 0}};
  const Bytes all = {0x11, 0xCC, 0x33, 0x22, 0x77, 0x66, 0x55, 0x44, 0x11};
  for (const Case& c : cases) {
    // Longer than any size under test, so a write beyond the stated size lands in real memory and
    // shows up as a changed 0xCC.
    Bytes buf = Fresh(12);
    CTsArchive ar;
    ar.BeginWrite(buf.data(), c.size);
    const uint8_t b = 0x11;
    const uint16_t h = 0x2233;
    const uint32_t d = 0x44556677;
    ar.WriteByte(&b);
    ar.WriteInt16(&h);
    ar.WriteDword(&d);
    ar.WriteByte(&b);
    EXPECT_EQ(ar.HasOverrun(), c.kept < 9) << "size " << c.size;
    EXPECT_EQ(ar.GetSize(), c.kept) << "size " << c.size;
    for (size_t i = 0; i < buf.size(); ++i) {
      EXPECT_EQ(buf[i], i < c.kept ? all[i] : 0xCC) << "size " << c.size << " byte " << i;
    }
  }
}

TEST(ArchiveTest, ReadPastTheEndYieldsZeroAndFlags) {
  const Bytes buf = {0x05, 0xCC, 0x34, 0x12, 0x78};
  CTsArchive ar;
  ar.BeginRead(buf.data(), buf.size());
  // Nonzero starting values make it visible that a failed read stores zero instead of leaving the
  // destination alone.
  uint8_t b = 0xEE;
  uint16_t h = 0xEEEE;
  uint32_t d = 0xEEEEEEEE;
  ar.ReadByte(&b);
  ar.ReadInt16(&h);
  EXPECT_FALSE(ar.HasOverrun());
  ar.ReadDword(&d);  // needs offsets 4..7 of a 5-byte buffer
  EXPECT_TRUE(ar.HasOverrun());
  EXPECT_EQ(b, 5);
  EXPECT_EQ(h, 0x1234);
  EXPECT_EQ(d, 0u);
  b = 0xEE;
  ar.ReadByte(&b);  // offset 4 exists, but the archive stays stopped
  EXPECT_EQ(b, 0);
}

TEST(ArchiveTest, NullBufferOverrunsAtOnce) {
  CTsArchive ar;
  ar.BeginRead(nullptr, 100);
  bool flag = true;
  ar.ReadByte(&flag);
  EXPECT_FALSE(flag);
  EXPECT_TRUE(ar.HasOverrun());
  // Starting again clears the flag left by the read. The null buffer is reported at the first
  // access, whatever size was claimed.
  ar.BeginWrite(nullptr, 100);
  EXPECT_FALSE(ar.HasOverrun());
  ar.WriteByte(&flag);
  EXPECT_TRUE(ar.HasOverrun());
  EXPECT_EQ(ar.GetSize(), 0u);
}

}  // namespace
