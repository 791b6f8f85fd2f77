// The handheld's virtual key codes, as the kit reports keys.
#pragma once

#include <cstdint>

namespace platform {

enum VirtualKey : int {
  VK_BACK = 8,
  VK_RETURN = 13,
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_SPACE = 32,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_DELETE = 46,
  // '0'..'9' are 48..57 and 'A'..'Z' are 65..90.
  VK_F1 = 112,
  VK_F9 = 120,
  // The punctuation keys of the UK layout.
  VK_OEM_1 = 186,       // ;
  VK_OEM_PLUS = 187,    // =
  VK_OEM_COMMA = 188,   // ,
  VK_OEM_MINUS = 189,   // -
  VK_OEM_PERIOD = 190,  // .
  VK_OEM_2 = 191,       // /
  VK_OEM_3 = 192,       // '
  VK_OEM_4 = 219,       // [
  VK_OEM_5 = 220,       // backslash
  VK_OEM_6 = 221,       // ]
  VK_OEM_7 = 222,       // #
  VK_OEM_8 = 223,       // `
};

// The hardware key list: up, down, left, right, action keys A to D, then up
// to eight more (0 = none).
constexpr int kKeyListSize = 16;

// Fills the 16 slots: the device's own keys, which on this stand-in are the
// keyboard's defaults 38, 40, 37, 39, 13, 32, 17, 16. For an orientation
// other than 0 the four direction slots hold the keys that the kit turns into
// up, down, left and right in that orientation.
void HalGetKeyList(uint16_t* list, int orientation);

// The direction key `key` turned by `orientation` quarter turns (other keys
// come back unchanged): in orientation 1 up becomes right, right down, down
// left and left up, matching the stylus formulas.
int TurnDirectionKey(int key, int orientation);

}  // namespace platform
