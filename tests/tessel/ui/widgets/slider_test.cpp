// Slider: the value set by taps and drags in both orientations, clamped and
// floored, reset by a cancel, reported through Changed; the drawn fill.
#include "tessel/ui/widgets/slider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gfx/types.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

class ChangeLog : public CTsEventOwner {
 public:
  // The delegate holds this object's address, so the log must not be moved. Declared after the
  // slider, it is also destroyed before it.
  explicit ChangeLog(CTsEvent* event) {
    event->Connect(CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&ChangeLog::On>(this).Clone()));
  }
  int On(const CTsEventArgs& args) {
    senders.push_back(args.m_sender);
    return 0;
  }
  std::vector<CTsObject*> senders;
};

enum class Ev { kDown, kMove, kUp, kCancel };

class Sliders : public uitest::SkinnedScreen {
 protected:
  // The captured frame is a global pointer; clearing it keeps the next test from starting with a
  // capture on a slider that no longer exists.
  void TearDown() override {
    g_stylusState.m_capturedFrame = nullptr;
    uitest::SkinnedScreen::TearDown();
  }
  // 0..1 over 100 x 20 pixels at (20, 40), or 20 x 100 vertically.
  static std::unique_ptr<CTsFrameSlider> Slider(bool vertical, float value = 0.1f, float def = 0.5f) {
    // A range of 1 over 100 pixels makes one pixel worth 0.01 in both orientations. The start
    // value and the default differ, so a reset to the default can be told from no change.
    CTsSliderProps p;
    p.m_vertical = vertical;
    p.m_value = value;
    p.m_defaultValue = def;
    p.m_minimum = 0;
    p.m_maximum = 1;
    auto s = std::make_unique<CTsFrameSlider>(p);
    if (vertical)
      s->SetBounds(20, 40, 40, 140);
    else
      s->SetBounds(20, 40, 120, 60);
    return s;
  }
  static void Stylus(CTsFrame& frame, Ev kind, int x, int y) {
    if (kind == Ev::kDown) uitest::Press(frame, x, y);
    if (kind == Ev::kMove) uitest::Move(frame, x, y);
    if (kind == Ev::kUp) uitest::Release(frame, x, y);
    if (kind == Ev::kCancel) uitest::Cancel(frame, x, y);
  }
};

// The props leave these alone, so they show the skin's look. The floor is off here, and the cases
// that need it switch it on themselves.
TEST_F(Sliders, TakesTheSkinLook) {
  auto s = Slider(false);
  EXPECT_EQ(s->m_trackAlpha, 150);
  EXPECT_EQ(s->m_emptyColour, 0xFFFFFFu);
  EXPECT_EQ(s->m_filledColour, 0x969696u);
  EXPECT_EQ(s->m_thickness, 10);
  EXPECT_EQ(s->m_floor, 0);
  EXPECT_EQ(s->m_barOutline, 1);
}

// The value follows the position itself, not the distance moved: x 45 gives (45 - 20) / 100 =
// 0.25. Vertically it is measured from the bottom, so y 115 gives (140 - 115) / 100 = 0.25. With
// the floor on, anything under the default of 0.5 is raised to it, while 0.8 passes.
TEST_F(Sliders, StylusSetsTheValueAlongTheBar) {
  struct Case {
    const char* what;
    bool vertical, floor;
    int margin, x, y;
    float want;
  };
  const Case cases[] = {
      {"a quarter across", false, false, 0, 45, 50, 0.25f},
      {"floored at the default", false, true, 0, 45, 50, 0.5f},
      {"above the floor", false, true, 0, 100, 50, 0.8f},
      {"before the start clamps", false, false, 0, 5, 50, 0.0f},
      {"past the end clamps", false, false, 0, 200, 50, 1.0f},
      {"with a margin", false, false, 10, 50, 50, 0.25f},  // (50 - 10 - 20) / 80
      {"vertical: bottom is the minimum", true, false, 0, 30, 115, 0.25f},
      {"vertical: above the top clamps", true, false, 0, 30, 10, 1.0f},
  };
  for (const Case& c : cases) {
    auto s = Slider(c.vertical);
    // Floor and margin are set before the first event, so the press and the move are both worked
    // out with them.
    s->m_floor = c.floor;
    s->m_margin = c.margin;
    ChangeLog log(s->m_changed);
    // Down inside; a drag that leaves the bar stays with it (captured).
    Stylus(*s, Ev::kDown, c.vertical ? 30 : 60, c.vertical ? 90 : 50);
    EXPECT_EQ(g_stylusState.m_capturedFrame, s.get()) << c.what;
    Stylus(*s, Ev::kMove, c.x, c.y);
    EXPECT_FLOAT_EQ(s->m_value, c.want) << c.what;
    // One report for the press and one for the move, including moves whose result was clamped or
    // floored.
    EXPECT_EQ(log.senders, (std::vector<CTsObject*>{s.get(), s.get()})) << c.what;
    Stylus(*s, Ev::kUp, c.x, c.y);
    EXPECT_FLOAT_EQ(s->m_value, c.want) << c.what;
    EXPECT_EQ(log.senders.size(), 2u) << c.what;  // the up changes nothing
  }
}

TEST_F(Sliders, CancelPutsTheDefaultBack) {
  auto s = Slider(false, 0.9f, 0.3f);
  ChangeLog log(s->m_changed);
  // A cancel needs no press before it: it sets the default of 0.3 directly, whatever the value
  // was, and reports that once like any other change.
  Stylus(*s, Ev::kCancel, 60, 50);
  EXPECT_FLOAT_EQ(s->m_value, 0.3f);
  EXPECT_EQ(log.senders, std::vector<CTsObject*>{s.get()});
}

TEST_F(Sliders, DrawsTheFilledPartUpToTheValue) {
  const uint16_t filled = platform::ColourToRGB565(0x969696);
  const uint16_t empty = platform::ColourToRGB565(0xFFFFFF);
  {
    auto s = Slider(false, 0.3f);
    // Full opacity gives exact colours to compare, and without the outline the pixels at the bar's
    // ends show the fill.
    s->m_barAlpha = 255;
    s->m_barOutline = 0;
    s->DrawSelf(nullptr, kAll, 255);
    // A value of 0.3 fills 30 pixels from x 20, so 49 is the last filled column and 50 the first
    // empty one. The pixel at 130 is past the bar and must stay untouched.
    EXPECT_EQ(Pixel(21, 50), filled);
    EXPECT_EQ(Pixel(49, 50), filled);  // 20 + 30 - 1
    EXPECT_EQ(Pixel(50, 50), empty);
    EXPECT_EQ(Pixel(118, 50), empty);
    EXPECT_EQ(Pixel(130, 50), 0x0000);
  }
  // The vertical slider overlaps the area of the first one, so what that one drew has to be wiped.
  Fill(0x0000);
  {
    auto s = Slider(true, 0.25f);
    s->m_barAlpha = 255;
    s->DrawSelf(nullptr, kAll, 255);
    // Filling goes upwards from the bottom: 0.25 covers the 25 lines from y 115 to 139. The
    // outline is left on here, which is why the top line is black.
    EXPECT_EQ(Pixel(30, 138), filled);
    EXPECT_EQ(Pixel(30, 115), filled);  // 140 - 25
    EXPECT_EQ(Pixel(30, 114), empty);
    EXPECT_EQ(Pixel(30, 41), empty);
    EXPECT_EQ(Pixel(30, 40), 0x0000);  // the bar's black outline
  }
}

}  // namespace
