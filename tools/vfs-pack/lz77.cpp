#include "tools/vfs-pack/lz77.h"

#include <array>

namespace vfspack {
namespace {

constexpr int kHashBits = 16;
constexpr size_t kMinMatch = 3;

struct Match {
  size_t length = 0;
  size_t distance = 0;
  int64_t savings = 0;  // bytes saved against writing the covered bytes as literals
};

uint32_t Hash3(const uint8_t* p) {
  uint32_t v = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  return (v * 2654435761u) >> (32 - kHashBits);
}

void PutVarint(std::vector<uint8_t>& out, uint64_t value) {
  size_t groups = VarintSize(value);
  for (size_t g = groups; g-- > 0;) {
    uint8_t b = static_cast<uint8_t>((value >> (7 * g)) & 0x7F);
    if (g != 0) b |= 0x80;
    out.push_back(b);
  }
}

class Compressor {
 public:
  Compressor(const uint8_t* data, size_t size, const Lz77Options& options)
      : data_(data), size_(size), options_(options), head_(size_t{1} << kHashBits, -1), prev_(size, -1) {
    marker_ = ChooseMarker(data, size);
    // Literal cost of every prefix, so that a match's savings are exact even
    // where it covers marker bytes (which cost two bytes as literals).
    literalCost_.resize(size + 1);
    literalCost_[0] = 0;
    for (size_t i = 0; i < size; ++i) literalCost_[i + 1] = literalCost_[i] + (data[i] == marker_ ? 2 : 1);
  }

  std::vector<uint8_t> Run() {
    std::vector<uint8_t> out;
    out.reserve(size_ / 2 + 16);
    out.push_back(marker_);
    size_t i = 0;
    size_t inserted = 0;  // positions below this are already in the chains
    auto insertUpTo = [&](size_t end) {
      for (; inserted < end; ++inserted) Insert(inserted);
    };
    Match pending;
    bool havePending = false;
    while (i < size_) {
      Match m = havePending ? pending : FindBest(i);
      havePending = false;
      if (m.savings > 0 && options_.lazy && i + 1 < size_) {
        insertUpTo(i + 1);
        Match next = FindBest(i + 1);
        if (next.savings > m.savings) {
          PutLiteral(out, data_[i]);
          ++i;
          pending = next;
          havePending = true;
          continue;
        }
      }
      if (m.savings <= 0) {
        PutLiteral(out, data_[i]);
        insertUpTo(i + 1);
        ++i;
        continue;
      }
      out.push_back(marker_);
      PutVarint(out, m.length);
      PutVarint(out, m.distance);
      i += m.length;
      insertUpTo(i);
    }
    return out;
  }

 private:
  void PutLiteral(std::vector<uint8_t>& out, uint8_t b) const {
    out.push_back(b);
    if (b == marker_) out.push_back(0);
  }

  void Insert(size_t pos) {
    if (pos + kMinMatch > size_) return;
    uint32_t h = Hash3(data_ + pos);
    prev_[pos] = head_[h];
    head_[h] = static_cast<int64_t>(pos);
  }

  Match FindBest(size_t pos) const {
    Match best;
    if (pos + kMinMatch > size_) return best;
    const size_t limit = size_ - pos;
    const uint8_t* here = data_ + pos;
    int64_t cand = head_[Hash3(here)];
    for (int depth = 0; cand >= 0 && depth < options_.maxChainDepth; ++depth) {
      const uint8_t* there = data_ + cand;
      // Candidates come nearest first, and a farther one costs at least as
      // much, so only a longer match can improve on the best so far.
      if (best.length == 0 || (best.length < limit && there[best.length] == here[best.length])) {
        size_t len = 0;
        while (len < limit && there[len] == here[len]) ++len;
        if (len >= kMinMatch) {
          size_t dist = pos - static_cast<size_t>(cand);
          int64_t cost = 1 + static_cast<int64_t>(VarintSize(len) + VarintSize(dist));
          int64_t savings = static_cast<int64_t>(literalCost_[pos + len] - literalCost_[pos]) - cost;
          if (savings > best.savings) best = Match{len, dist, savings};
          if (len >= options_.niceLength || len == limit) break;
        }
      }
      cand = prev_[static_cast<size_t>(cand)];
    }
    return best;
  }

  const uint8_t* data_;
  size_t size_;
  Lz77Options options_;
  uint8_t marker_ = 0;
  std::vector<int64_t> head_;
  std::vector<int64_t> prev_;
  std::vector<uint64_t> literalCost_;
};

}  // namespace

uint8_t ChooseMarker(const uint8_t* data, size_t size) {
  std::array<size_t, 256> counts{};
  for (size_t i = 0; i < size; ++i) ++counts[data[i]];
  size_t best = 0;
  for (size_t b = 1; b < 256; ++b) {
    if (counts[b] < counts[best]) best = b;
  }
  return static_cast<uint8_t>(best);
}

size_t VarintSize(uint64_t value) {
  size_t n = 1;
  while (value >= 128) {
    value >>= 7;
    ++n;
  }
  return n;
}

std::vector<uint8_t> Compress(const uint8_t* data, size_t size, const Lz77Options& options) {
  if (size == 0) return {};
  return Compressor(data, size, options).Run();
}

}  // namespace vfspack
