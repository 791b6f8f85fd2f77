// Boards for the solver tests, written as text row by row from the top
// ('.' empty), and converted to the board order (9 x column + row).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

using Values = std::array<int16_t, 81>;

inline Values FromText(std::string_view text) {
  Values v{};
  for (int i = 0; i < 81; ++i) {
    char ch = i < static_cast<int>(text.size()) ? text[i] : '.';
    v[9 * (i % 9) + i / 9] = static_cast<int16_t>(ch >= '1' && ch <= '9' ? ch - '0' : 0);
  }
  return v;
}

// The first `count` boards of one of the repository's puzzle sets, one per
// line, '#' comments; a missing or short file fails the calling test.
inline std::vector<Values> ReadPuzzles(const std::string& name, size_t count) {
  std::vector<Values> boards;
  const std::string path = std::string(LS_PUZZLE_DATA) + "/" + name;
  std::ifstream in(path);
  std::string line;
  while (boards.size() < count && std::getline(in, line)) {
    if (line.size() < 81 || line[0] == '#') continue;
    boards.push_back(FromText(line));
  }
  if (boards.size() != count)
    ADD_FAILURE() << path << ": " << boards.size() << " boards read, " << count << " expected";
  return boards;
}

template <typename T>
inline std::string ToText(const T* values) {
  std::string text(81, '.');
  for (int i = 0; i < 81; ++i) {
    int v = values[9 * (i % 9) + i / 9];
    if (v >= 1 && v <= 9) text[i] = static_cast<char>('0' + v);
  }
  return text;
}

// A valid complete grid.
inline constexpr std::string_view kSolvedGrid =
    "652483917"
    "978162435"
    "314975628"
    "825736149"
    "791824563"
    "436519872"
    "269348751"
    "547291386"
    "183657294";

// A puzzle with one solution, kSolvedGrid.
inline constexpr std::string_view kSolvedGridPuzzle =
    ".5..83.17...1..4..3.4..56.8....3...9.9.8245....6....7...9....5...729..861.36.72.4";

// True when every row, column and box holds 1-9 once.
template <typename T>
inline bool IsValidSolution(const T* values) {
  for (int u = 0; u < 27; ++u) {
    unsigned seen = 0;
    for (int k = 0; k < 9; ++k) {
      int c, r;
      if (u < 9) {
        c = k, r = u;
      } else if (u < 18) {
        c = u - 9, r = k;
      } else {
        int b = u - 18;
        c = 3 * (b % 3) + k % 3, r = 3 * (b / 3) + k / 3;
      }
      int v = values[9 * c + r];
      if (v < 1 || v > 9) return false;
      seen |= 1u << v;
    }
    if (seen != 0x3FE) return false;
  }
  return true;
}
