// The ten mark colours: a cell's colour mark, the colour bar's swatches and
// the scratch-pad brush. Platform colour values (red in the low byte).
#pragma once

#include <cstdint>

inline constexpr int kMarkColourCount = 10;

// Colour 1 to 10; 0 for any other index.
constexpr uint32_t MarkColour(int index) {
  constexpr uint32_t kColours[kMarkColourCount] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xC800FF,
                                                   0xFFFF00, 0x14B4FF, 0xFF14B4, 0x323232, 0x969696};
  return index >= 1 && index <= kMarkColourCount ? kColours[index - 1] : 0;
}
