// The package stream: the decompressor against hand-written streams and
// damaged ones, and our compressor round-tripping through it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tessel/ui/res/package.h"
#include "tools/vfs-pack/lz77.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Unpacks into a heap block of exactly `size` bytes, so that the sanitizer
// sees any write past it.
bool UnpackExact(const Bytes& stream, int32_t size, Bytes* out) {
  // A size of zero or less still allocates one byte, so dst.get() is a real pointer in the assign
  // below.
  std::unique_ptr<uint8_t[]> dst(new uint8_t[size > 0 ? size : 1]);
  std::unique_ptr<uint8_t[]> src(new uint8_t[stream.empty() ? 1 : stream.size()]);
  std::copy(stream.begin(), stream.end(), src.get());
  // With no room to write, the destination is null, so a stream that unpacks to nothing must
  // succeed without touching it.
  bool ok = CTsPackage::Unpack(src.get(), size > 0 ? dst.get() : nullptr, static_cast<int32_t>(stream.size()),
                               size);
  // Filled whatever the result was; the bytes mean something only when the call returned true.
  out->assign(dst.get(), dst.get() + (size > 0 ? size : 0));
  return ok;
}

struct GoodStream {
  const char* what;
  Bytes stream;
  Bytes expected;
};

Bytes Far() {
  Bytes out;
  for (int i = 0; i < 130; ++i) out.push_back(static_cast<uint8_t>(i));
  out.insert(out.end(), {0, 1, 2});
  return out;
}

// The first byte names the marker, here 0xFF. The literals run from 0 to 129 and never equal it,
// so none needs escaping.
Bytes FarStream() {
  Bytes s{0xFF};
  for (int i = 0; i < 130; ++i) s.push_back(static_cast<uint8_t>(i));
  // Numbers are stored in groups of seven bits, high group first, with the top bit set on all but
  // the last: 0x81 0x02 is 1 * 128 + 2 = 130. From position 130 that reaches back to position 0
  // and copies 0, 1, 2.
  s.insert(s.end(), {0xFF, 0x03, 0x81, 0x02});  // length 3, distance 130
  return s;
}

// After the marker byte, a marker followed by 0 stands for the marker value itself, and otherwise
// for a length and a distance. In the worked example FF 06 03 copies 6 bytes from 3 back, and FF
// 00 adds 0xFF, 10 bytes in all. A copy may overlap its own output: the run case writes one Z and
// copies 10 more from distance 1.
TEST(PackageUnpack, DecodesWellFormedStreams) {
  const std::vector<GoodStream> cases = {
      {"worked example",
       {0xFF, 0x61, 0x62, 0x63, 0xFF, 0x06, 0x03, 0xFF, 0x00},
       {0x61, 0x62, 0x63, 0x61, 0x62, 0x63, 0x61, 0x62, 0x63, 0xFF}},
      {"literals only", {0x00, 'A', 'B', 'C'}, {'A', 'B', 'C'}},
      {"escaped markers", {0x41, 0x41, 0x00, 0x41, 0x00, 0x42}, {'A', 'A', 'B'}},
      {"run of distance 1", {0x7E, 'Z', 0x7E, 0x0A, 0x01}, Bytes(11, 'Z')},
      {"marker alone", {0x99}, {}},
      {"empty stream", {}, {}},
      {"length with a leading 0x80 group",
       {0xFF, 'a', 'b', 0xFF, 0x80, 0x05, 0x02},
       {'a', 'b', 'a', 'b', 'a', 'b', 'a'}},
      {"two-group distance", FarStream(), Far()},
      {"distance equal to what was written", {0xFF, 'x', 'y', 0xFF, 0x02, 0x02}, {'x', 'y', 'x', 'y'}},
  };
  for (const GoodStream& c : cases) {
    Bytes out;
    EXPECT_TRUE(UnpackExact(c.stream, static_cast<int32_t>(c.expected.size()), &out)) << c.what;
    EXPECT_EQ(out, c.expected) << c.what;
  }
}

struct BadStream {
  const char* what;
  Bytes stream;
  // The unpacked size claimed for the stream, which it must fill exactly.
  int32_t size;
};

// Each stream breaks one rule; for example, 1 literal and a copy of 5 make 6 bytes where 4 are
// allowed. The huge numbers decode to 0xFFFFFFFF, which is -1 as a signed 32-bit value, so a
// bounds check on a signed sum could let them through.
TEST(PackageUnpack, RejectsDamagedStreams) {
  const std::vector<BadStream> cases = {
      {"distance 0", {0xFF, 'a', 0xFF, 0x01, 0x00}, 2},
      {"distance before the start", {0xFF, 'a', 'b', 0xFF, 0x01, 0x03}, 3},
      {"reference as the first token", {0xFF, 0xFF, 0x01, 0x01}, 1},
      {"copy past the unpacked size", {0xFF, 'a', 0xFF, 0x05, 0x01}, 4},
      {"literal past the unpacked size", {0x00, 'a', 'b', 'c'}, 2},
      {"escaped marker past the unpacked size", {0x41, 'a', 0x41, 0x00}, 1},
      {"ends right after a marker", {0xFF, 'a', 0xFF}, 1},
      {"ends inside the length", {0xFF, 'a', 0xFF, 0x81}, 10},
      {"ends before the distance", {0xFF, 'a', 0xFF, 0x02}, 3},
      {"ends inside the distance", {0xFF, 'a', 0xFF, 0x02, 0x80}, 3},
      {"huge length", {0xFF, 'a', 0xFF, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x01}, 16},
      {"huge distance", {0xFF, 'a', 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, 16},
      {"stops short of the unpacked size", {0x00, 'a', 'b'}, 3},
      {"bytes but no room", {0x00, 'a'}, 0},
  };
  for (const BadStream& c : cases) {
    Bytes out;
    EXPECT_FALSE(UnpackExact(c.stream, c.size, &out)) << c.what;
  }
}

TEST(PackageUnpack, RejectsNegativeSizes) {
  // The stream itself is good for one byte of output, so the negative size is the only reason to
  // refuse it.
  uint8_t src[2] = {0x00, 'a'};
  uint8_t dst[1] = {0};
  EXPECT_FALSE(CTsPackage::Unpack(src, dst, -1, 1));
  EXPECT_FALSE(CTsPackage::Unpack(src, dst, 2, -1));
}

// Inputs with different structure: noise, few symbols (long matches at every
// distance), runs, and text with every byte value present (so the marker
// itself must be escaped).
std::vector<Bytes> SampleInputs() {
  // The fixed seed makes every call return the same inputs, so each parse mode is tried on equal
  // data and a failure can be repeated.
  std::mt19937 rng(12345);
  std::vector<Bytes> inputs;
  for (size_t size : {1, 2, 3, 4, 7, 100, 4096, 70000}) {
    Bytes noise(size);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    inputs.push_back(noise);
    Bytes few(size);
    // The index stays below 3, so the string's closing zero is never picked.
    for (auto& b : few) b = static_cast<uint8_t>("ab\xFF"[rng() % 3]);
    inputs.push_back(few);
  }
  Bytes runs;
  while (runs.size() < 300000) runs.insert(runs.end(), 1 + rng() % 5000, static_cast<uint8_t>(rng() % 4));
  inputs.push_back(runs);
  // Each of the 50 rounds holds all 256 values plus 40 random ones, 14800 bytes in all, so
  // whichever marker is chosen occurs at least 50 times as data.
  Bytes allValues;
  for (int rep = 0; rep < 50; ++rep) {
    for (int v = 0; v < 256; ++v) allValues.push_back(static_cast<uint8_t>(v));
    for (int k = 0; k < 40; ++k) allValues.push_back(static_cast<uint8_t>(rng() % 256));
  }
  inputs.push_back(allValues);
  return inputs;
}

TEST(PackageCompressor, RoundTripsThroughTheReader) {
  for (vfspack::Lz77Parse parse :
       {vfspack::Lz77Parse::kGreedy, vfspack::Lz77Parse::kLazy, vfspack::Lz77Parse::kOptimal}) {
    vfspack::Lz77Options options;
    options.parse = parse;
    for (const Bytes& input : SampleInputs()) {
      Bytes stream = vfspack::Compress(input, options);
      Bytes out;
      const std::string where =
          "size " + std::to_string(input.size()) + " parse " + std::to_string(static_cast<int>(parse));
      ASSERT_TRUE(UnpackExact(stream, static_cast<int32_t>(input.size()), &out)) << where;
      ASSERT_EQ(out, input) << where;
    }
  }
}

TEST(PackageCompressor, FindsBackReferences) {
  // The block repeats 500 times, 100000 bytes in all, and must still pack into fewer than 400.
  std::mt19937 rng(7);
  Bytes block(200);
  for (auto& b : block) b = static_cast<uint8_t>(rng());
  Bytes repeated;
  for (int i = 0; i < 500; ++i) repeated.insert(repeated.end(), block.begin(), block.end());
  // One copy of the block as literals, then references of a few bytes each.
  EXPECT_LT(vfspack::Compress(repeated).size(), 400u);
  // A run of 1048576 equal bytes can be written as the marker, one literal, and a reference with a
  // three-byte length and distance 1: 7 bytes.
  EXPECT_LT(vfspack::Compress(Bytes(1 << 20, 0x55)).size(), 16u);
  // Noise cannot shrink, and costs little more than its own size.
  Bytes noise(10000);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  // The limit is 10200 bytes. The extra cost comes from the marker byte and from each data byte
  // equal to it, which takes two bytes instead of one.
  EXPECT_LT(vfspack::Compress(noise).size(), noise.size() + noise.size() / 50);
}

TEST(PackageCompressor, ChoosesTheLeastFrequentByteAsMarker) {
  // With the pass over all values below, 'x' occurs 1001 times, and the two bytes added last bring
  // 0 and 0x36 to two each.
  Bytes data(1000, 'x');
  for (int v = 0; v < 256; ++v) data.push_back(static_cast<uint8_t>(v));
  data.push_back(0);
  data.push_back(0x37 - 1);
  // Every value but 'x', 0 and 0x36 occurs once; the lowest of those wins.
  EXPECT_EQ(vfspack::ChooseMarker(data.data(), data.size()), 1);
  Bytes stream = vfspack::Compress(data);
  // The chosen marker is the first byte of the stream, where the reader picks it up.
  EXPECT_EQ(stream[0], 1);
}

}  // namespace
