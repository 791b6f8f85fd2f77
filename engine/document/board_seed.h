#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CTsString;

// The record that names a generated board: regenerating from the same record
// gives the same board. Symmetry flags are always tested in the order S, V, H,
// Q; the first one set is the board's symmetry.
struct BoardSeed {
  enum Level : int32_t { kEasy = 1, kRegular = 2, kMedium = 3, kHard = 4, kExtreme = 5, kCustom = 6 };
  static constexpr size_t kSeedTextLength = 9;

  int32_t seed = 0;  // at most six decimal digits
  int32_t level = kCustom;
  bool S = true;  // point symmetry
  bool V = true;  // vertical: rows mirrored top to bottom
  bool H = true;  // horizontal: columns mirrored left to right
  bool Q = true;  // quad: both mirrors
  bool P = true;  // generated with "Ensure pure logic solutions"

  // The 9-character seed text, e.g. "000042MVN", zero-terminated.
  std::array<char, kSeedTextLength + 1> SeedText() const;
  // Replaces out with the seed text.
  void FormatSeedText(CTsString& out) const;
  // Sets the record from the first nine characters of text: six digits, a
  // level letter (CERMHX), a symmetry letter (SVHQN) and P or N. Anything
  // else fails and leaves the record as it was.
  bool ParseSeedText(std::string_view text);

  // The one-line description and its colour (0xBBGGRR) as ASCII; empty, with
  // the colour untouched, for a level outside 1-6.
  std::string Description(uint32_t& colour) const;
  // Appends the description to text and sets colour.
  void FormatDescription(CTsString& text, uint32_t& colour) const;

  // Takes levels 1-6 and ignores anything else.
  void SetLevel(int32_t newLevel);
};
