#include "tools/vfs-pack/lz77.h"

#include <algorithm>
#include <array>
#include <utility>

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

  std::vector<uint8_t> Run() { return options_.parse == Lz77Parse::kOptimal ? RunOptimal() : RunGreedy(); }

 private:
  std::vector<uint8_t> RunGreedy() {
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
      if (m.savings > 0 && options_.parse == Lz77Parse::kLazy && i + 1 < size_) {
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

  // Shortest path over the positions: price[i] is the fewest bytes that
  // encode the first i bytes; each step is a literal or a match found at its
  // start, with every length up to the match's own weighed.
  std::vector<uint8_t> RunOptimal() {
    constexpr uint32_t kUnreached = UINT32_MAX;
    std::vector<uint32_t> price(size_ + 1, kUnreached);
    std::vector<uint32_t> stepLength(size_ + 1, 0);  // 0: a literal led here
    std::vector<uint32_t> stepDistance(size_ + 1, 0);
    price[0] = 0;
    // Inside a long match only literals are weighed, so that a long run costs
    // linear time; the position right after the match's start is still
    // searched, since a match from there (a run's distance 1) may reach further.
    size_t skipUntil = 0;
    size_t secondLook = SIZE_MAX;
    for (size_t i = 0; i < size_; ++i) {
      const uint32_t here = price[i];
      if (here != kUnreached) {
        const uint32_t lit = here + (data_[i] == marker_ ? 2 : 1);
        if (lit < price[i + 1]) {
          price[i + 1] = lit;
          stepLength[i + 1] = 0;
        }
        if (i >= skipUntil || i == secondLook) {
          const bool mayLookAgain = i != secondLook;
          size_t covered = kMinMatch - 1;  // lengths up to here are weighed already
          ForEachCandidate(i, [&](size_t len, size_t dist) {
            const uint32_t fixed = here + 1 + static_cast<uint32_t>(VarintSize(dist));
            const size_t upTo = std::min(len, options_.niceLength);
            for (size_t l = covered + 1; l <= upTo; ++l) {
              const uint32_t c = fixed + static_cast<uint32_t>(VarintSize(l));
              if (c < price[i + l]) {
                price[i + l] = c;
                stepLength[i + l] = static_cast<uint32_t>(l);
                stepDistance[i + l] = static_cast<uint32_t>(dist);
              }
            }
            covered = std::max(covered, upTo);
            if (len >= options_.niceLength) {
              const uint32_t c = fixed + static_cast<uint32_t>(VarintSize(len));
              if (c < price[i + len]) {
                price[i + len] = c;
                stepLength[i + len] = static_cast<uint32_t>(len);
                stepDistance[i + len] = static_cast<uint32_t>(dist);
              }
              skipUntil = std::max(skipUntil, i + len);
              if (mayLookAgain) secondLook = i + 1;
            }
          });
        }
      }
      Insert(i);
    }
    // Walk back from the end, then write the steps in order.
    std::vector<std::pair<uint32_t, uint32_t>> steps;
    for (size_t j = size_; j > 0;) {
      const uint32_t len = stepLength[j];
      steps.emplace_back(len, stepDistance[j]);
      j -= len == 0 ? 1 : len;
    }
    std::vector<uint8_t> out;
    out.reserve(price[size_] + 1);
    out.push_back(marker_);
    size_t pos = 0;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      if (it->first == 0) {
        PutLiteral(out, data_[pos++]);
      } else {
        out.push_back(marker_);
        PutVarint(out, it->first);
        PutVarint(out, it->second);
        pos += it->first;
      }
    }
    return out;
  }

  // Calls f(length, distance) for the matches at `pos` along its hash chain
  // that are longer than every nearer one (no other can be cheaper), at
  // least kMinMatch long, stopping after one of niceLength or more.
  template <class F>
  void ForEachCandidate(size_t pos, F f) const {
    if (pos + kMinMatch > size_) return;
    const size_t limit = size_ - pos;
    const uint8_t* here = data_ + pos;
    size_t best = kMinMatch - 1;
    int64_t cand = head_[Hash3(here)];
    for (int depth = 0; cand >= 0 && depth < options_.maxChainDepth; ++depth) {
      const uint8_t* there = data_ + cand;
      if (there[best] == here[best]) {
        size_t len = 0;
        while (len < limit && there[len] == here[len]) ++len;
        if (len > best) {
          best = len;
          f(len, pos - static_cast<size_t>(cand));
          if (len >= options_.niceLength || len == limit) return;
        }
      }
      cand = prev_[static_cast<size_t>(cand)];
    }
  }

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
