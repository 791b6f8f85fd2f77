// Scroll bar: the thumb paged and dragged by the stylus and paged by keys,
// clamped to the range and reported through Changed; auto-hide passing the
// stylus on; the drawn track, thumb and border.
#include "tessel/ui/widgets/scroll_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gfx/types.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

// Counts Changed and keeps the senders.
class ChangeLog : public CTsEventOwner {
 public:
  // The handler is bound to this object's address, so a log must stay where it was built. The
  // tests declare it after the bar, so it is destroyed before the bar whose event it listens to.
  explicit ChangeLog(CTsEvent* event) {
    event->Connect(CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&ChangeLog::On>(this).Clone()));
  }
  int On(const CTsEventArgs& args) {
    // Keeping the sender lets one vector answer both questions: how often Changed fired and
    // whether the bar itself was named as its source.
    senders.push_back(args.m_sender);
    return 0;
  }
  std::vector<CTsObject*> senders;
};

enum class Ev { kDown, kMove, kUp };

class ScrollBars : public uitest::SkinnedScreen {
 protected:
  // Capture and key state are globals that outlive the bars. A test that ends on a press without a
  // release could leave the captured frame pointing at a destroyed bar, and a held function or
  // control key would leak into the next test.
  void TearDown() override {
    g_stylusState.m_capturedFrame = nullptr;
    g_keyState.Clear();
    g_keyState.m_function = false;
    g_keyState.m_control = false;
    uitest::SkinnedScreen::TearDown();
  }
  // A vertical bar 10 x 100 at (10, 20) over 0..100.
  static std::unique_ptr<CTsFrameScrollBar> Bar(float start, float end, bool autoHide = false,
                                                bool interactive = true) {
    // The range and the length in pixels are both 100, so one unit is one pixel and value v lies
    // at y 20 + v. The cases below rely on this.
    CTsScrollBarProps p;
    p.m_interactive = interactive;
    p.m_autoHide = autoHide;
    p.m_vertical = 1;
    p.m_minimum = 0;
    p.m_maximum = 100;
    p.m_thumbStart = start;
    p.m_thumbEnd = end;
    auto bar = std::make_unique<CTsFrameScrollBar>(p);
    bar->SetBounds(10, 20, 20, 120);
    return bar;
  }
  // One stylus event at (x, y); a move's delta is the shell's, from the
  // previous point.
  // Returns whether the bar took the event.
  static bool Stylus(CTsFrame& frame, Ev kind, int x, int y) {
    if (kind == Ev::kDown) return uitest::Press(frame, x, y);
    if (kind == Ev::kMove) return uitest::Move(frame, x, y);
    return uitest::Release(frame, x, y);
  }
};

// Bar sets none of these in its props, so the values must have come from the skin the fixture
// loaded.
TEST_F(ScrollBars, TakesTheSkinLook) {
  auto bar = Bar(0, 10);
  EXPECT_EQ(bar->m_trackColour, 0xFFFFFFu);
  EXPECT_EQ(bar->m_thumbColour, 0x0000FFu);
  EXPECT_EQ(bar->m_alpha, 150);
  EXPECT_EQ(bar->m_thickness, 8);
  EXPECT_EQ(bar->m_border, 1);
  EXPECT_EQ(bar->m_borderAlpha, 100);
}

// A page is the thumb's own length, and clamping keeps that length. Tapping y 100 is value 80,
// past a thumb of 10 to 30, which moves by 20 to 30 to 50. A thumb of 85 to 95 would go to 95 to
// 105 and is pushed back to 90 to 100.
TEST_F(ScrollBars, TapsPageAndClampToTheRange) {
  struct Case {
    const char* what;
    float start, end;
    int y;  // tap point; the bar spans y 20..120, one unit per pixel
    float wantStart, wantEnd;
  };
  const Case cases[] = {
      {"below the thumb pages forward", 10, 30, 100, 30, 50},
      {"above the thumb pages back", 40, 60, 25, 20, 40},
      {"past the end clamps back", 85, 95, 117, 90, 100},
      {"before the start clamps forward", 5, 25, 21, 0, 20},
      {"a tap on the thumb does nothing", 40, 60, 70, 40, 60},
  };
  for (const Case& c : cases) {
    auto bar = Bar(c.start, c.end);
    ChangeLog log(bar->m_changed);
    Stylus(*bar, Ev::kDown, 15, c.y);
    EXPECT_FLOAT_EQ(bar->m_thumbStart, c.wantStart) << c.what;
    EXPECT_FLOAT_EQ(bar->m_thumbEnd, c.wantEnd) << c.what;
    // Changed fires once per press, even for the tap on the thumb that moves nothing, so a
    // listener cannot take the signal as proof of a new position.
    EXPECT_EQ(log.senders, std::vector<CTsObject*>{bar.get()}) << c.what;
    EXPECT_EQ(g_stylusState.m_capturedFrame, bar.get()) << c.what;
    // The release ends the press before this case's bar is destroyed at the end of the loop body.
    Stylus(*bar, Ev::kUp, 15, c.y);
  }
}

TEST_F(ScrollBars, DraggingTheThumbMovesItByTheStylusDelta) {
  auto bar = Bar(20, 40);
  ChangeLog log(bar->m_changed);
  Stylus(*bar, Ev::kDown, 15, 50);  // on the thumb: no move
  EXPECT_FLOAT_EQ(bar->m_thumbStart, 20);
  // The thumb moves by the distance since the previous point, 58 - 50 = 8, and does not jump to
  // the stylus.
  Stylus(*bar, Ev::kMove, 15, 58);
  EXPECT_FLOAT_EQ(bar->m_thumbStart, 28);
  EXPECT_FLOAT_EQ(bar->m_thumbEnd, 48);
  // Placed by hand while the press is still held. The next move adds 105 - 58 = 47, which would
  // give 117 to 137, so the thumb stops at 80 to 100 with its length kept.
  bar->m_thumbStart = 70;
  bar->m_thumbEnd = 90;
  Stylus(*bar, Ev::kMove, 15, 105);  // would end past the track
  EXPECT_FLOAT_EQ(bar->m_thumbStart, 80);
  EXPECT_FLOAT_EQ(bar->m_thumbEnd, 100);
  // One for the press on the thumb and one for each of the two moves.
  EXPECT_EQ(log.senders.size(), 3u);
}

TEST_F(ScrollBars, HiddenBarPassesTheStylusOnAndDrawsNothing) {
  // The thumb covers the whole range, so there is nothing to scroll and auto-hide applies.
  auto bar = Bar(0, 100, true);
  ChangeLog log(bar->m_changed);
  // Returning false is what lets the stylus event go on to whatever lies behind. A hidden bar must
  // also take no capture and no focus.
  EXPECT_FALSE(Stylus(*bar, Ev::kDown, 15, 50));
  EXPECT_EQ(g_stylusState.m_capturedFrame, nullptr);
  EXPECT_TRUE(log.senders.empty());
  EXPECT_FALSE(bar->IsFocusable());
  bar->DrawSelf(nullptr, kAll, 255);
  EXPECT_EQ(InkColumns(0, 320, 0x0000), std::make_pair(-1, -1));
  // A smaller thumb shows it again.
  bar->m_thumbEnd = 50;
  // No layout call is needed after the thumb shrinks: whether the bar is hidden follows from the
  // current thumb. The tap is at value 90, below a thumb that ends at 50.
  EXPECT_TRUE(Stylus(*bar, Ev::kDown, 15, 110));
  EXPECT_TRUE(bar->IsFocusable());
  EXPECT_EQ(log.senders.size(), 1u);
}

TEST_F(ScrollBars, NonInteractiveBarTakesTheEventAndStaysPut) {
  auto bar = Bar(20, 40, false, false);
  ChangeLog log(bar->m_changed);
  // In contrast to a hidden bar, this one uses up the press, so nothing behind it reacts, but it
  // takes no capture and fires no signal.
  EXPECT_TRUE(Stylus(*bar, Ev::kDown, 15, 100));
  EXPECT_EQ(g_stylusState.m_capturedFrame, nullptr);
  EXPECT_FLOAT_EQ(bar->m_thumbStart, 20);
  EXPECT_TRUE(log.senders.empty());
}

TEST_F(ScrollBars, KeysPageOnlyWithTheFocus) {
  struct Case {
    const char* what;
    bool function, control;
    int32_t character;
    float start, end, wantStart, wantEnd;
  };
  const Case cases[] = {
      {"F1 at the start clamps", true, false, 112, 0, 20, 0, 20},
      {"F1 pages back", true, false, 112, 50, 70, 30, 50},
      {"F2 pages forward", true, false, 113, 50, 70, 70, 90},
      {"control 1 pages back", false, true, u'1', 50, 70, 30, 50},
      {"control 2 at the end clamps", false, true, u'2', 85, 95, 90, 100},
  };
  for (const Case& c : cases) {
    auto bar = Bar(c.start, c.end);
    ChangeLog log(bar->m_changed);
    CTsDeviceKeyState& k = g_keyState;
    k.Clear();
    k.m_function = c.function;
    k.m_control = c.control;
    // Function keys are recognised without a typed character, while the control combinations need
    // one, so the flag is the opposite of the function case.
    k.m_characterTyped = !c.function;
    k.m_typedCharacter = c.character;
    // The same key state is offered twice. Without the focus the bar must leave it unconsumed, so
    // that it is still there for the second call.
    bar->HandleKeys();  // no focus yet
    EXPECT_FALSE(k.m_consumed) << c.what;
    EXPECT_FLOAT_EQ(bar->m_thumbStart, c.start) << c.what;
    bar->m_props->m_hasFocus = true;
    bar->HandleKeys();
    EXPECT_TRUE(k.m_consumed) << c.what;
    EXPECT_FLOAT_EQ(bar->m_thumbStart, c.wantStart) << c.what;
    EXPECT_FLOAT_EQ(bar->m_thumbEnd, c.wantEnd) << c.what;
    // As with taps, a key that is clamped to no movement, such as F1 at the start, still reports
    // one change.
    EXPECT_EQ(log.senders.size(), 1u) << c.what;
    bar->m_props->m_hasFocus = false;
  }
}

TEST_F(ScrollBars, DrawsTrackThumbAndBorder) {
  auto bar = Bar(25, 50);
  // The skin's bar and border are translucent and would mix with the screen. Full opacity makes
  // the pixels below exact colours.
  bar->m_alpha = 255;
  bar->m_borderAlpha = 255;
  bar->DrawSelf(nullptr, kAll, 255);
  const uint16_t track = platform::ColourToRGB565(0xFFFFFF);
  const uint16_t thumb = platform::ColourToRGB565(0x0000FF);
  EXPECT_EQ(Pixel(15, 30), track);
  // The thumb from 25 to 50 covers y 45 up to but not including 70, so 44 and 70 are track while
  // 45 and 69 are thumb.
  EXPECT_EQ(Pixel(15, 44), track);
  EXPECT_EQ(Pixel(15, 45), thumb);  // 20 + 25
  EXPECT_EQ(Pixel(15, 69), thumb);
  EXPECT_EQ(Pixel(15, 70), track);
  EXPECT_EQ(Pixel(10, 60), 0x0000);  // black border
  EXPECT_EQ(Pixel(21, 60), 0x0000);  // outside
  const TsRect want{10, 45, 20, 70};
  EXPECT_EQ(bar->m_thumbRect.top, want.top);
  EXPECT_EQ(bar->m_thumbRect.bottom, want.bottom);
  // The page size is the length of the thumb, 50 - 25.
  EXPECT_FLOAT_EQ(bar->m_pageSize, 25);
}

}  // namespace
