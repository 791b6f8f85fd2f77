// The screen device's measurements on each of the handheld's screens.
#include "tessel/ui/core/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/device.h"
#include "platform/os/display_settings.h"

namespace {

// Plays one screen for the life of the object.
class ScreenAs {
 public:
  ScreenAs(int width, int height, int rotation = 0) : saved_(platform::Device()) {
    platform::DeviceSettings s = saved_;
    s.screenWidth = width;
    s.screenHeight = height;
    s.rotation = rotation;
    platform::SetDeviceForTesting(s);
  }
  ~ScreenAs() {
    platform::SetDeviceForTesting(saved_);
    // Set back even when a test left the query alone, so a test that switches it off needs no
    // cleanup of its own.
    platform::SetDisplayQueryAvailableForTesting(true);
  }

 private:
  platform::DeviceSettings saved_;
};

TEST(Screen, MetricsFlagsAndLayoutKindOfEachScreen) {
  struct Case {
    int width, height;
    bool hiRes, square, landscape;
    int kind;
  };
  // Low-res screens take kinds 1 to 4 and hi-res ones 5 to 7. 320 x 320 is both square and
  // landscape and has kind 4 to itself, while 480 x 480 counts as square only.
  const std::vector<Case> cases = {
      {240, 320, false, false, false, 2},
      {320, 240, false, false, true, 3},
      {240, 240, false, true, false, 1},
      {320, 320, false, true, true, 4},
      {480, 640, true, false, false, 6},
      {640, 480, true, false, true, 7},
      {480, 480, true, true, false, 5},
      // The hi-res boundary lies at a width of 480.
      {479, 640, false, false, false, 2},
      {480, 800, true, false, false, 6},
  };
  for (const Case& c : cases) {
    ScreenAs screen(c.width, c.height);
    CTsScreen device;
    CTsScreenMetrics& m = device.m_metrics;
    const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(m.m_width, c.width) << where;
    EXPECT_EQ(m.m_height, c.height) << where;
    EXPECT_EQ(m.m_hiRes, c.hiRes) << where;
    EXPECT_EQ(m.m_square, c.square) << where;
    EXPECT_EQ(m.m_landscape, c.landscape) << where;
    EXPECT_EQ(m.m_orientation, 0) << where;
    EXPECT_EQ(m.m_rotation, 0) << where;
    EXPECT_EQ(m.GetLayoutKind(), c.kind) << where;
  }
}

TEST(Screen, RotationFromTheDisplayQuery) {
  for (int rotation : {0, 90, 180, 270}) {
    ScreenAs screen(240, 320, rotation);
    CTsScreenMetrics m;
    m.Query();
    EXPECT_EQ(m.m_rotation, rotation);
    // Rotation leaves the measured size and flags alone.
    EXPECT_EQ(m.m_width, 240);
    EXPECT_EQ(m.m_landscape, 0);
  }
}

TEST(Screen, RotationIsZeroWhenTheQueryIsUnavailable) {
  ScreenAs screen(320, 240, 90);
  platform::SetDisplayQueryAvailableForTesting(false);
  CTsScreenMetrics m;
  m.Query();
  // The device is turned by 90, but without the query the result is 0; the landscape flag does not
  // depend on it.
  EXPECT_EQ(m.m_rotation, 0);
  EXPECT_EQ(m.m_landscape, 1);
}

TEST(Screen, QueryStartsFromClearedFlags) {
  ScreenAs screen(240, 320);
  CTsScreenMetrics m;
  // A fresh object holds 4 until Query has run; afterwards it is 0.
  EXPECT_EQ(m.m_orientation, 4);
  // A 240 x 320 screen sets none of the three, so a 1 that survived would show up in the sum.
  m.m_hiRes = m.m_square = m.m_landscape = 1;
  m.Query();
  EXPECT_EQ(m.m_orientation, 0);
  EXPECT_EQ(m.m_hiRes + m.m_square + m.m_landscape, 0);
}

TEST(Screen, LayoutKindIsComputedOnce) {
  ScreenAs screen(240, 320);
  CTsScreenMetrics m;
  m.Query();
  EXPECT_EQ(m.GetLayoutKind(), 2);
  // The first call stored the kind, so flags changed afterwards no longer count.
  m.m_hiRes = 1;
  m.m_landscape = 1;
  EXPECT_EQ(m.GetLayoutKind(), 2);
  CTsScreenMetrics fresh = m;
  // The copy brings the stored kind along; clearing the known flag makes it compute afresh, and
  // hi-res with landscape gives 7.
  fresh.m_layoutKindKnown = 0;
  EXPECT_EQ(fresh.GetLayoutKind(), 7);
}

}  // namespace
