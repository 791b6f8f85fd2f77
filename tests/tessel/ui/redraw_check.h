// Checks that the redraw scheduler's partial draws add up to the picture a
// whole redraw of the tree gives: a frame that draws outside its bounds or
// its clip, or a change that invalidates too little, leaves the presented
// screen different from a fresh draw of everything.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/kit/harness.h"
#include "tessel/ui/core/application.h"

namespace uitest {

// Compares what the harness's screen shows with a whole redraw of the
// application's tree into the back buffer (which that redraw overwrites).
// Call it between frames, once the frames after the last change have run.
inline testing::AssertionResult ShowsWholeRedraw(platform::HeadlessHarness& harness, CTsApplication& app) {
  const platform::Surface* screen = harness.Screen();
  if (screen == nullptr) return testing::AssertionFailure() << "nothing was presented";
  std::vector<uint16_t> shown;
  shown.reserve(size_t(screen->width) * size_t(screen->height));
  for (int y = 0; y < screen->height; ++y)
    shown.insert(shown.end(), screen->Row(y), screen->Row(y) + screen->width);
  app.DrawRoot(app.ScreenRect());
  const platform::Surface* drawn = harness.BackBuffer();
  if (drawn == nullptr || drawn->width != screen->width || drawn->height != screen->height)
    return testing::AssertionFailure() << "the back buffer is not the screen's size";
  int differing = 0;
  platform::Rect box{screen->width, screen->height, 0, 0};
  for (int y = 0; y < drawn->height; ++y) {
    const uint16_t* row = drawn->Row(y);
    for (int x = 0; x < drawn->width; ++x) {
      if (row[x] == shown[size_t(y) * size_t(screen->width) + size_t(x)]) continue;
      ++differing;
      box = platform::Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
    }
  }
  if (differing == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differing
                                     << " pixels of the screen differ from a whole redraw, within ("
                                     << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom
                                     << ")";
}

}  // namespace uitest
