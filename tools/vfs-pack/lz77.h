// The byte-oriented LZ77 stream of our resource packages, compressor side.
//
// A stream is a marker byte M followed by tokens: a byte other than M stands
// for itself; M 0 stands for one byte M; M length distance copies `length`
// bytes from `distance` bytes back in the output (both numbers base 128, most
// significant group first, bit 7 set on every byte but the last).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vfspack {

enum class Lz77Parse {
  kGreedy,   // take the best match at each position
  kLazy,     // look one byte ahead before committing to a match
  kOptimal,  // the cheapest stream over all matches found (shortest path)
};

struct Lz77Options {
  Lz77Parse parse = Lz77Parse::kOptimal;
  // Candidates looked at per position along a hash chain.
  int maxChainDepth = 256;
  // A match this long is taken without looking further down the chain (and,
  // in the optimal parse, without weighing the positions inside it).
  size_t niceLength = 256;
};

// The marker for `data`: its least frequent byte value (lowest on ties).
uint8_t ChooseMarker(const uint8_t* data, size_t size);

// Bytes a number takes in base 128.
size_t VarintSize(uint64_t value);

// Compresses `data` into a complete stream (marker first). An empty input
// gives an empty stream, which unpacks to nothing.
std::vector<uint8_t> Compress(const uint8_t* data, size_t size, const Lz77Options& options = {});

inline std::vector<uint8_t> Compress(const std::vector<uint8_t>& data, const Lz77Options& options = {}) {
  return Compress(data.data(), data.size(), options);
}

}  // namespace vfspack
