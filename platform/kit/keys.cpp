#include "platform/kit/keys.h"

#include "platform/kit/backend.h"

namespace platform {
namespace {

// Direction keys in clockwise order.
constexpr int kClockwise[4] = {VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT};

int ClockwiseIndex(int key) {
  for (int i = 0; i < 4; ++i) {
    if (kClockwise[i] == key) return i;
  }
  return -1;
}

}  // namespace

int TurnDirectionKey(int key, int orientation) {
  const int i = ClockwiseIndex(key);
  if (i < 0) return key;
  return kClockwise[(i + (orientation % 4 + 4) % 4) % 4];
}

void HalGetKeyList(uint16_t* list, int orientation) {
  if (!list) return;
  static constexpr uint16_t kDefaults[8] = {VK_UP,     VK_DOWN,  VK_LEFT,    VK_RIGHT,
                                            VK_RETURN, VK_SPACE, VK_CONTROL, VK_SHIFT};
  for (int i = 0; i < kKeyListSize; ++i) list[i] = i < 8 ? kDefaults[i] : 0;
  // Slot k holds the key that turns into kDefaults[k].
  for (int k = 0; k < 4; ++k)
    list[k] = uint16_t(TurnDirectionKey(kDefaults[k], 4 - (orientation % 4 + 4) % 4));
}

Point TurnPoint(Point p, int orientation, int width, int height) {
  switch ((orientation % 4 + 4) % 4) {
    case 1:
      return Point{height - 1 - p.y, p.x};
    case 2:
      return Point{width - 1 - p.x, height - 1 - p.y};
    case 3:
      return Point{p.y, width - 1 - p.x};
    default:
      return p;
  }
}

}  // namespace platform
