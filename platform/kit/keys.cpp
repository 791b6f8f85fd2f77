/*
 * Holds the quarter-turn arithmetic for keys, points and pixels. Orientations are reduced to 0..3
 * first, negative ones included. TurnPoint takes a screen point to the back buffer and
 * TurnOntoScreen takes pixels the other way, so their formulas must stay inverses.
 */
#include "platform/kit/keys.h"

#include <algorithm>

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
  // The inner expression keeps the step non-negative: orientation -1 gives 3, so up (index 0)
  // becomes left (index 3).
  return kClockwise[(i + (orientation % 4 + 4) % 4) % 4];
}

// The direction slots use the inverse turn. In orientation 1, slot 0 turns up by 4 - 1 = 3 steps
// to left, the key that TurnDirectionKey maps back to up.
void HalGetKeyList(uint16_t* list, int orientation) {
  if (!list) return;
  static constexpr uint16_t kDefaults[8] = {VK_UP,     VK_DOWN,  VK_LEFT,    VK_RIGHT,
                                            VK_RETURN, VK_SPACE, VK_CONTROL, VK_SHIFT};
  for (int i = 0; i < kKeyListSize; ++i) list[i] = i < 8 ? kDefaults[i] : 0;
  // Slot k holds the key that turns into kDefaults[k].
  for (int k = 0; k < 4; ++k)
    list[k] = uint16_t(TurnDirectionKey(kDefaults[k], 4 - (orientation % 4 + 4) % 4));
}

// Width and height are the screen's. On 240 x 320 in orientation 1, (10, 20) becomes (299, 10),
// which TurnOntoScreen puts back at (10, 20).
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

// The rectangle is in back buffer pixels and is clipped to it; screen pixels it does not reach are
// left alone.
void TurnOntoScreen(const Surface& backBuffer, const Rect& rect, int orientation, Surface* screen) {
  if (!screen) return;
  const Rect r = Intersect(rect, backBuffer.Bounds());
  if (r.Empty()) return;
  const int o = (orientation % 4 + 4) % 4;
  const int w = screen->width, h = screen->height;
  if (o == 0) {
    const Rect c = Intersect(r, screen->Bounds());
    for (int y = c.top; y < c.bottom; ++y)
      std::copy_n(backBuffer.Row(y) + c.left, c.Width(), screen->Row(y) + c.left);
    return;
  }
  // Walk the back buffer row by row; each row lands on a screen column (odd
  // orientations) or a reversed screen row.
  for (int by = r.top; by < r.bottom; ++by) {
    const uint16_t* src = backBuffer.Row(by);
    for (int bx = r.left; bx < r.right; ++bx) {
      int x, y;
      if (o == 1) {
        x = by;
        y = h - 1 - bx;
      } else if (o == 2) {
        x = w - 1 - bx;
        y = h - 1 - by;
      } else {
        x = w - 1 - by;
        y = bx;
      }
      // The turned back buffer need not match the screen's size, so each target is checked.
      if (x >= 0 && y >= 0 && x < w && y < h) screen->Row(y)[x] = src[bx];
    }
  }
}

}  // namespace platform
