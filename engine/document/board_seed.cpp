/*
 * Writes a board's seed record as nine characters, reads it back, and renders it as a coloured
 * description. Both outputs take their number from SixDigits and their symmetry from
 * SymmetryIndex, so they agree. The writer takes its letters from kLetters while ParseSeedText has
 * them in its own tests, so a changed letter must be changed in both places.
 */
#include "engine/document/board_seed.h"

#include <cstdio>

#include "tessel/base/ts_string.h"

namespace {

// Indexed by position: 0 is Custom, 1 to 5 are the level values themselves, 6 to 9 the symmetries,
// then N, P, N. H and N occur twice, so a search by letter would not do.
constexpr char kLetters[] = "CERMHXSVHQNPN";
constexpr int kSymmetryLetter = 6;  // S, V, H, Q follow in this order
constexpr int kNoSymmetryLetter = 10;
constexpr int kPureLetter = 11;
constexpr int kNotPureLetter = 12;

// Index of the first symmetry flag set (0 S, 1 V, 2 H, 3 Q), -1 for none.
int SymmetryIndex(const BoardSeed& s) {
  if (s.S) return 0;
  if (s.V) return 1;
  if (s.H) return 2;
  if (s.Q) return 3;
  return -1;
}

// Six digits whatever the stored value: a seed read from outside may be out of
// range, and the text must keep its nine characters.
uint32_t SixDigits(int32_t seed) {
  // The cast drops the sign before the division: -1 becomes 4294967295 and gives 967295.
  return static_cast<uint32_t>(seed) % 1000000u;
}

std::u16string Widen(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace

std::array<char, BoardSeed::kSeedTextLength + 1> BoardSeed::SeedText() const {
  std::array<char, kSeedTextLength + 1> text{};
  // The three dots hold places 6 to 8 until the letters replace them. A level outside 1 to 6 keeps
  // its dot, which ParseSeedText refuses.
  std::snprintf(text.data(), text.size(), "%.6u...", static_cast<unsigned>(SixDigits(seed)));
  if (level >= kEasy && level <= kExtreme) {
    text[6] = kLetters[level];
  } else if (level == kCustom) {
    text[6] = kLetters[0];
  }
  const int sym = SymmetryIndex(*this);
  text[7] = kLetters[sym < 0 ? kNoSymmetryLetter : kSymmetryLetter + sym];
  text[8] = kLetters[P ? kPureLetter : kNotPureLetter];
  return text;
}

void BoardSeed::FormatSeedText(CTsString& out) const {
  out.Assign(Widen(SeedText().data()).c_str());
}

bool BoardSeed::ParseSeedText(std::string_view text) {
  if (text.size() < kSeedTextLength) return false;
  int32_t newSeed = 0;
  for (size_t i = 0; i < 6; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    newSeed = newSeed * 10 + (text[i] - '0');
  }
  int32_t newLevel = 0;
  switch (text[6]) {
    case 'C':
      newLevel = kCustom;
      break;
    case 'E':
      newLevel = kEasy;
      break;
    case 'R':
      newLevel = kRegular;
      break;
    case 'M':
      newLevel = kMedium;
      break;
    case 'H':
      newLevel = kHard;
      break;
    case 'X':
      newLevel = kExtreme;
      break;
    default:
      return false;
  }
  const char sym = text[7];
  if (sym != 'S' && sym != 'V' && sym != 'H' && sym != 'Q' && sym != 'N') return false;
  if (text[8] != 'P' && text[8] != 'N') return false;

  // Assigned only after all checks. At most one symmetry flag is set, so a record with S and V
  // both set comes back with S alone.
  seed = newSeed;
  level = newLevel;
  S = sym == 'S';
  V = sym == 'V';
  H = sym == 'H';
  Q = sym == 'Q';
  P = text[8] == 'P';
  return true;
}

std::string BoardSeed::Description(uint32_t& colour) const {
  struct LevelText {
    const char* name;
    uint32_t colour;
  };
  static constexpr LevelText kLevels[] = {
      {" / Easy", 0x64FF64}, {" / Regular", 0x64FFAF}, {" / Medium", 0x64FFFF},
      {" / Hard", 0x64AFFF}, {" / Extreme", 0x6464FF},
  };
  if (level == kCustom) {
    colour = 0xC8C8C8;
    return "V2.00 / Custom";
  }
  // With Custom handled above, this bounds the table index: Easy uses entry 0, Extreme entry 4.
  if (level < kEasy || level > kExtreme) return {};

  const LevelText& lt = kLevels[level - kEasy];
  char number[16];
  std::snprintf(number, sizeof number, " / %.6u", static_cast<unsigned>(SixDigits(seed)));
  static constexpr const char* kSymmetry[] = {" / S", " / V", " / H", " / Q"};
  const int sym = SymmetryIndex(*this);

  std::string text = "V2.00";
  text += lt.name;
  text += number;
  text += sym < 0 ? " / NS" : kSymmetry[sym];
  text += P ? " / P" : " / NP";
  colour = lt.colour;
  return text;
}

void BoardSeed::FormatDescription(CTsString& text, uint32_t& colour) const {
  const std::string description = Description(colour);
  if (!description.empty()) text.AppendText(Widen(description).c_str());
}

void BoardSeed::SetLevel(int32_t newLevel) {
  if (newLevel >= kEasy && newLevel <= kCustom) level = newLevel;
}
