// Labels: text drawn in the skin's font and colour with each alignment, the
// inset and margins, the disabled and background opacities, and the three
// status labels' texts from a fake power supply, a fixed local time and the
// play stopwatch on the virtual clock.
#include "tessel/ui/widgets/label.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/local_time.h"
#include "platform/os/power.h"
#include "tessel/base/stopwatch.h"
#include "tessel/ui/core/redraw.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

// White in RGB565, and the ground most tests here draw on: `InkColumns` is given it so that
// whatever differs counts as ink.
constexpr uint16_t kWhite = 0xFFFF;

class LabelTest : public uitest::SkinnedScreen {
 protected:
  void SetUp() override {
    uitest::SkinnedScreen::SetUp();
    Fill(kWhite);
  }
  // The label's font handle goes before the skin it was copied from.
  void TearDown() override {
    label_.reset();
    uitest::SkinnedScreen::TearDown();
  }

  // A label with its bounds set, deleted with the test.
  CTsFrameLabel* Make(const CTsLabelProps& props, TsRect bounds) {
    // Replaces the fixture's one label, so a pointer from an earlier `Make` is dangling
    // afterwards.
    label_ = std::make_unique<CTsFrameLabel>(props);
    label_->SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
    return label_.get();
  }

  // The expected pixel of `colour` filled at `alpha` over `ground`.
  static uint16_t Blended(uint16_t ground, uint32_t colour, int32_t alpha) {
    // The expected value goes through the image's own fill, so it is rounded to RGB565 in the same
    // way as a real fill instead of being worked out by hand.
    auto image = uitest::SolidImage(2, 2, ground);
    image->FillRect(kAll, alpha, 0, 0, 2, 2, colour);
    return image->GetPixel(0, 0);
  }

  std::unique_ptr<CTsFrameLabel> label_;
};

TEST_F(LabelTest, TakesTheSkinsLookAndDefaults) {
  CTsLabelProps props;
  EXPECT_TRUE(props.m_clickThrough);
  CTsFrameLabel label(props);
  EXPECT_EQ(std::u16string(label.GetText()), u"Label");
  EXPECT_EQ(label.m_skin.m_background, 0);
  EXPECT_EQ(label.m_skin.m_backgroundColour, 0xFFFFFFu);
  EXPECT_EQ(label.m_skin.m_painter.m_colour, 0u);
  ASSERT_NE(label.m_skin.m_painter.m_font.GetImage(), nullptr);
  // A label without text is 4 high, so anything above that shows that the text's height is
  // counted.
  EXPECT_GT(label.GetHeight(), 4);
  // The copy is the label's own: changing it leaves the skin as it was.
  label.m_skin.m_painter.SetColour(0xFF);
  EXPECT_EQ(g_skinManager->m_labelText.m_painter.m_colour, 0u);
}

// One alignment with the columns where its ink should begin or end. Both are inclusive, so the
// right edge 140 of the test's rectangle appears as 139.
struct AlignCase {
  const char* name;
  uint8_t centre, right;
  int expectFirst, expectLast;  // -1: not checked
};

class LabelAlignTest : public LabelTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(LabelAlignTest, PlacesTheTextInItsRectangle) {
  const AlignCase& c = GetParam();
  CTsLabelProps props;
  props.m_text.Assign(u"Hi");
  props.m_centre = c.centre;
  props.m_rightAlign = c.right;
  CTsFrameLabel* label = Make(props, {40, 10, 140, 40});
  const int32_t width = label->m_skin.m_painter.TextWidth(u"Hi");
  // Makes sure there is a font with real widths; with an empty text the position checks would mean
  // nothing.
  ASSERT_GT(width, 4);
  label->DrawSelf(nullptr, kAll, 255);

  auto [first, last] = InkColumns(0, 320, kWhite);
  // `InkColumns` gives -1 when it finds no ink, so this must hold before the columns are compared.
  ASSERT_GE(first, 0);
  EXPECT_GE(first, 40);
  EXPECT_LE(last, 139);
  if (c.expectFirst >= 0) {
    EXPECT_NEAR(first, c.expectFirst, 2);
  }
  if (c.expectLast >= 0) {
    EXPECT_NEAR(last, c.expectLast, 2);
  }
  if (c.centre) {
    // The rectangle covers columns 40 to 139, with its middle at about 90. This branch is the
    // position check for the two centred cases, whose expected columns are both -1.
    EXPECT_NEAR((first + last) / 2, 90, 2);
  }
  // Vertically centred in every alignment, and in the skin's black.
  int top = -1, bottom = -1;
  bool black = false;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x) {
      // Scans the whole screen, not just the label, so ink that strayed above or below would shift
      // the middle and fail the check. The label runs from y 10 to 40, which puts the middle at
      // 25.
      if (Pixel(x, y) == kWhite) continue;
      if (top < 0) top = y;
      bottom = y;
      // One fully black pixel is enough.
      black |= Pixel(x, y) == 0x0000;
    }
  EXPECT_NEAR((top + bottom) / 2, 25, 3);
  EXPECT_TRUE(black);
}

// The last case sets both flags and must come out centred, which fixes that centring goes before
// right alignment.
INSTANTIATE_TEST_SUITE_P(Alignments, LabelAlignTest,
                         testing::Values(AlignCase{"left", 0, 0, 40, -1}, AlignCase{"right", 0, 1, -1, 139},
                                         AlignCase{"centre", 1, 0, -1, -1},
                                         AlignCase{"centreWins", 1, 1, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelTest, DrawsInThePaintersColour) {
  CTsFrameLabel* label = Make(CTsLabelProps{}, {0, 0, 100, 30});
  // Colours carry red in the low byte while RGB565 has it in the top five bits, so 0x0000FF must
  // appear as 0xF800.
  label->m_skin.m_painter.SetColour(0x0000FF);  // red in the low byte
  label->DrawSelf(nullptr, kAll, 255);
  bool red = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) red |= Pixel(x, y) == 0xF800;
  EXPECT_TRUE(red);
}

TEST_F(LabelTest, InsetAndMarginsShapeTheTextRectangle) {
  CTsLabelProps props;
  props.m_inset = 2;
  // The inset moves all four edges inwards: 100 - 2 = 98 and 20 - 2 = 18.
  EXPECT_EQ(Make(props, {0, 0, 100, 20})->TextRect(), (TsRect{2, 2, 98, 18}));
  props.m_margins = {3, 1, -4, 5};
  // Margins are added to the edges after the inset, so a positive right or bottom margin enlarges
  // the rectangle: 10 + 2 + 3 = 15, 10 + 2 + 1 = 13, 110 - 2 - 4 = 104 and 30 - 2 + 5 = 33. The
  // last lies below the label's own bottom edge at 30.
  EXPECT_EQ(Make(props, {10, 10, 110, 30})->TextRect(), (TsRect{15, 13, 104, 33}));

  // A right-aligned text ends at the inset edge.
  props.m_margins = {0, 0, 0, 0};
  props.m_inset = 6;
  props.m_rightAlign = 1;
  Make(props, {0, 0, 100, 30})->DrawSelf(nullptr, kAll, 255);
  auto [first, last] = InkColumns(0, 30, kWhite);
  EXPECT_GT(first, 6);
  // With an inset of 6 the text rectangle ends at 94, so 93 is the last column ink may reach.
  EXPECT_LE(last, 93);
  EXPECT_GE(last, 91);
}

TEST_F(LabelTest, RightAlignedTextWiderThanItsRectangleStartsLeftOfIt) {
  CTsLabelProps props;
  props.m_text.Assign(u"A rather long caption");
  props.m_rightAlign = 1;
  CTsFrameLabel* label = Make(props, {120, 0, 150, 30});
  // The case only means something if the text really is wider than the 30 pixels it gets.
  ASSERT_GT(label->m_skin.m_painter.TextWidth(props.m_text.Buffer()), 30);
  label->DrawSelf(nullptr, kAll, 255);
  auto [first, last] = InkColumns(0, 30, kWhite);
  // The right edge is kept and the overflow goes to the left, past the label's own bounds: a label
  // does not clip its text to its rectangle.
  EXPECT_LT(first, 120);
  EXPECT_NEAR(last, 149, 2);
}

// `alpha` is the opacity handed to the draw and `backgroundAlpha` the skin's own; `expected` is
// the single opacity that should give the same fill.
struct AlphaCase {
  const char* name;
  bool enabled;
  int32_t alpha, backgroundAlpha, expected;
};

class LabelAlphaTest : public LabelTest, public testing::WithParamInterface<AlphaCase> {};

TEST_P(LabelAlphaTest, BackgroundOpacity) {
  const AlphaCase& c = GetParam();
  // A black ground under a white background makes each opacity show as a shade of grey.
  Fill(0x0000);
  CTsLabelProps props;
  props.m_text.Assign(u"");
  CTsFrameLabel* label = Make(props, {0, 0, 50, 20});
  label->m_skin.m_background = 1;
  label->m_skin.m_backgroundColour = 0xFFFFFF;
  label->m_skin.m_backgroundAlpha = c.backgroundAlpha;
  label->SetEnabled(c.enabled);
  label->DrawSelf(nullptr, kAll, c.alpha);
  EXPECT_EQ(Pixel(10, 10), Blended(0x0000, 0xFFFFFF, c.expected));
  // The far corner must match too, and the first column beyond the label must stay black, so the
  // fill covers exactly 50 x 20.
  EXPECT_EQ(Pixel(49, 19), Pixel(10, 10));
  EXPECT_EQ(Pixel(50, 10), 0x0000);
}

// An opacity above 255 is cut to 255 before anything else, so 300 gives the same results as 255.
// The disabled figures fit half the opacity less two in whole numbers: 127 - 2 = 125 and 63 - 2 =
// 61. The skin's opacity then scales the result, as in 125 * 127 / 255 = 62.
INSTANTIATE_TEST_SUITE_P(Opacities, LabelAlphaTest,
                         testing::Values(AlphaCase{"enabled", true, 255, 255, 255},
                                         AlphaCase{"enabledClamped", true, 300, 255, 255},
                                         AlphaCase{"disabled", false, 255, 255, 125},
                                         AlphaCase{"disabledClamped", false, 300, 255, 125},
                                         AlphaCase{"disabledHalf", false, 127, 255, 61},
                                         AlphaCase{"combined", true, 255, 127, 127},
                                         AlphaCase{"disabledCombined", false, 255, 127, 62}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelTest, WithoutAFontOnlyTheBackgroundIsDrawn) {
  Fill(0x0000);
  CTsFrameLabel* label = Make(CTsLabelProps{}, {0, 0, 100, 30});
  label->m_skin.m_painter.SetFont(CTsImageHandle{});
  label->m_skin.m_background = 1;
  label->DrawSelf(nullptr, kAll, 255);
  // Any text pixel would break the solid white, so this proves both that the background is filled
  // and that no glyph is drawn.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(Pixel(x, y), kWhite) << x << "," << y;
  // A null text draws nothing either.
  label->m_text.Assign(nullptr);
  EXPECT_EQ(label->GetText(), nullptr);
  // The font is put back so that the null text is the only thing missing in the next draw.
  label->m_skin.m_painter = g_skinManager->m_labelText.m_painter;
  label->DrawSelf(nullptr, kAll, 255);
  // The height comes from the text and not from the bounds, which are 30 high: with a null text
  // only the fixed 4 remain.
  EXPECT_EQ(label->GetHeight(), 4);
}

// A power-supply folder with one battery.
class BatteryLabelTest : public LabelTest {
 protected:
  void SetUp() override {
    LabelTest::SetUp();
    // One folder per process: CTest runs these tests side by side.
    folder_ = std::filesystem::path(testing::TempDir()) / ("label_power_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so the test starts with an
    // empty battery folder.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "BAT0");
    platform::SetPowerSupplyFolderForTesting(folder_.string());
  }
  void TearDown() override {
    // The power code is pointed elsewhere before the folder it was reading is deleted.
    platform::SetPowerSupplyFolderForTesting("");
    std::filesystem::remove_all(folder_);
    LabelTest::TearDown();
  }

 public:
  // Writes the battery's three files anew. Each stream is a temporary that closes at the end of
  // its statement, so the data is on disk before a label reads it. Public because the steps of the
  // redraw test call it through a `BatteryLabelTest` pointer, which a derived test may not do with
  // a protected member.
  void Battery(const std::string& capacity, const std::string& status) {
    std::ofstream(folder_ / "BAT0" / "type") << "Battery\n";
    std::ofstream(folder_ / "BAT0" / "capacity") << capacity << "\n";
    std::ofstream(folder_ / "BAT0" / "status") << status << "\n";
  }
  std::filesystem::path folder_;
};

TEST_F(BatteryLabelTest, ShowsChargeAndChargingGlyph) {
  struct Case {
    const char* capacity;
    const char* status;
    const char16_t* text;
  };
  const Case cases[] = {
      {"100", "Charging", u"\u00A6100%"}, {"57", "Discharging", u"\u00AC57%"},
      {"0", "Discharging", u"\u00AC0%"},  {"101", "Discharging", u"\u00AC??%"},
      {"101", "Charging", u"\u00AC??%"},  {"", "Unknown", u"\u00AC??%"},
  };
  // Built without a parent, so the test owns the label; with a parent, the parent would.
  std::unique_ptr<CTsFrameBattery> label(CreateBatteryLabel(nullptr, nullptr, nullptr));
  label->SetBounds(0, 0, 100, 30);
  for (const Case& c : cases) {
    Battery(c.capacity, c.status);
    // The draw itself brings the text up to date, so no timer tick is needed between the cases.
    label->DrawSelf(nullptr, kAll, 255);
    EXPECT_EQ(std::u16string(label->GetText()), c.text) << c.capacity << " " << c.status;
  }
  // The text is drawn too.
  EXPECT_NE(InkColumns(0, 30, kWhite).first, -1);
}

TEST_F(LabelTest, ClockShowsTheLocalTime) {
  platform::SystemTime fixed;
  fixed.wYear = 2026;
  fixed.wHour = 7;
  fixed.wMinute = 5;
  fixed.wSecond = 9;
  platform::SetLocalTimeForTesting(&fixed);
  std::unique_ptr<CTsFrameClock> clock(CreateClockLabel(nullptr, nullptr, nullptr));
  // Until its first draw or tick the clock still has the default label text.
  EXPECT_EQ(std::u16string(clock->GetText()), u"Label");
  clock->SetBounds(0, 0, 100, 30);
  clock->DrawSelf(nullptr, kAll, 255);
  // Hours, minutes and seconds are padded to two digits, so 7:5:9 becomes 07:05:09.
  EXPECT_EQ(std::u16string(clock->GetText()), u"07:05:09");
  fixed.wHour = 23;
  fixed.wMinute = 59;
  fixed.wSecond = 58;
  platform::SetLocalTimeForTesting(&fixed);
  clock->DrawSelf(nullptr, kAll, 255);
  EXPECT_EQ(std::u16string(clock->GetText()), u"23:59:58");
  // Withdraws the pointer to the local `fixed` before the test ends.
  platform::SetLocalTimeForTesting(nullptr);
  EXPECT_NE(InkColumns(0, 30, kWhite).first, -1);
}

TEST_F(LabelTest, ElapsedTimeFollowsThePlayStopwatch) {
  // The play stopwatch is a global, so it is copied here and put back at the end for the tests
  // that follow.
  const CTsStopwatch saved = g_stopwatch;
  g_stopwatch.m_elapsed = 0;
  g_stopwatch.m_running = true;
  std::unique_ptr<CTsFrameElapsedTime> label(CreateElapsedTimeLabel(nullptr, nullptr, nullptr));
  label->SetBounds(0, 0, 100, 30);

  struct Step {
    uint32_t advance;
    const char16_t* text;
  };
  // Cumulative: 1 day 1 h 1 min 1 s 1 ms, then to 23:59:59.999 of the
  // second day, then over the day's end.
  const Step steps[] = {{0, u"00:00:00"},
                        {90061001, u"01:01:01"},
                        {2 * 86400000u - 1 - 90061001, u"23:59:59"},
                        {1, u"00:00:00"}};
  for (const Step& s : steps) {
    // The clock is read before and after it is moved, because the stopwatch is advanced by the
    // span between two readings and does not follow the clock by itself.
    const uint32_t before = g_stopwatch.Now();
    harness_.Clock().Advance(s.advance);
    g_stopwatch.Advance(before, g_stopwatch.Now());
    label->DrawSelf(nullptr, kAll, 255);
    EXPECT_EQ(std::u16string(label->GetText()), s.text) << g_stopwatch.m_elapsed;
  }
  platform::SystemTime t;
  g_stopwatch.m_elapsed = 90061001;
  label->GetTime(&t);
  // The parts are a duration and not a date: `wDay` counts whole days from 0, and year and month
  // stay 0.
  EXPECT_EQ(t.wDay, 1);
  EXPECT_EQ(t.wMilliseconds, 1);
  EXPECT_EQ(t.wYear, 0);
  EXPECT_EQ(t.wMonth, 0);
  g_stopwatch = saved;
}

// What is pending on a layer, its nodes freed.
std::vector<TsRect> Pending(int layer) {
  // Reading empties the layer: merged rectangles are taken out until none is left, so a second
  // call returns nothing unless a new request came in between.
  std::vector<TsRect> out;
  TsRect box;
  while (DirtyRectsMergeLayer(layer, &box)) out.push_back(box);
  return out;
}

// Both layers are emptied, so that what is found afterwards comes from the one call under test.
void ClearPending() {
  Pending(0);
  Pending(1);
}

TEST_F(BatteryLabelTest, StatusLabelsAskForARedrawOnlyWhenTheirTextChanges) {
  const CTsStopwatch savedWatch = g_stopwatch;
  // Five whole seconds of play. 5999 below is still second 5 and must not cause a redraw; 6000 is
  // the first value that changes the text.
  g_stopwatch.m_elapsed = 5000;
  platform::SystemTime time;
  time.wHour = 7;
  time.wMinute = 5;
  time.wSecond = 9;
  platform::SetLocalTimeForTesting(&time);
  Battery("57", "Discharging");
  const TsRect bounds{10, 20, 90, 40};
  // The order clock, battery, elapsed must match the flags in `Step` and the `changes` array,
  // which share one index.
  std::unique_ptr<CTsFrameLabel> labels[] = {
      std::unique_ptr<CTsFrameLabel>(CreateClockLabel(nullptr, nullptr, nullptr)),
      std::unique_ptr<CTsFrameLabel>(CreateBatteryLabel(nullptr, nullptr, nullptr)),
      std::unique_ptr<CTsFrameLabel>(CreateElapsedTimeLabel(nullptr, nullptr, nullptr))};
  for (auto& label : labels) label->SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);

  struct Step {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture; the fixture is passed in for those
    // that rewrite the battery files.
    void (*change)(BatteryLabelTest*);
    bool clock, battery, elapsed;  // whose text changes
  };
  const Step steps[] = {
      {"the first tick replaces \"Label\"", [](BatteryLabelTest*) {}, true, true, true},
      {"nothing changed", [](BatteryLabelTest*) {}, false, false, false},
      {"a second of the day",
       [](BatteryLabelTest*) {
         platform::SystemTime t;
         t.wHour = 7;
         t.wMinute = 5;
         t.wSecond = 10;
         platform::SetLocalTimeForTesting(&t);
       },
       true, false, false},
      {"less than a second of play", [](BatteryLabelTest*) { g_stopwatch.m_elapsed = 5999; }, false, false,
       false},
      {"a second of play", [](BatteryLabelTest*) { g_stopwatch.m_elapsed = 6000; }, false, false, true},
      {"the charger plugged in", [](BatteryLabelTest* t) { t->Battery("57", "Charging"); }, false, true,
       false},
      {"a percent more", [](BatteryLabelTest* t) { t->Battery("58", "Charging"); }, false, true, false},
  };
  // The steps build on one another: each starts from the texts the one before left behind, so they
  // cannot be reordered freely.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(this);
    const bool changes[] = {step.clock, step.battery, step.elapsed};
    for (int i = 0; i < 3; ++i) {
      // The labels share the same bounds, so without emptying the layers here one label's request
      // could pass for another's.
      ClearPending();
      labels[i]->TimerTick();
      // A tick puts its request on layer 1, with the label's full bounds, and leaves layer 0
      // alone.
      EXPECT_EQ(Pending(1), changes[i] ? std::vector<TsRect>{bounds} : std::vector<TsRect>{}) << i;
      EXPECT_EQ(Pending(0), std::vector<TsRect>{}) << i;
    }
  }
  platform::SetLocalTimeForTesting(nullptr);
  g_stopwatch = savedWatch;
}

// A draw may cover only part of the label; when it is the one that finds
// the text changed, the rest of the label must be drawn again too.
TEST_F(LabelTest, ADrawThatFindsANewTextInvalidatesTheWholeLabel) {
  platform::SystemTime time;
  time.wHour = 12;
  platform::SetLocalTimeForTesting(&time);
  std::unique_ptr<CTsFrameClock> clock(CreateClockLabel(nullptr, nullptr, nullptr));
  clock->SetBounds(0, 0, 100, 30);
  // Lets the clock take on 12:00:00 first; the request this causes is then thrown away, so the
  // first draw below finds nothing new.
  clock->TimerTick();
  ClearPending();
  const TsRect leftHalf{0, 0, 50, 30};
  clock->DrawSelf(nullptr, leftHalf, 255);
  EXPECT_EQ(Pending(0), std::vector<TsRect>{});
  time.wSecond = 1;
  platform::SetLocalTimeForTesting(&time);
  clock->DrawSelf(nullptr, leftHalf, 255);
  EXPECT_EQ(std::u16string(clock->GetText()), u"12:00:01");
  // The draw was limited to the left 50 columns, yet the request covers all 100. It goes to layer
  // 0, unlike a tick's request, which goes to layer 1.
  EXPECT_EQ(Pending(0), (std::vector<TsRect>{{0, 0, 100, 30}}));
  // The tick after it knows the text is shown already.
  clock->TimerTick();
  EXPECT_EQ(Pending(1), std::vector<TsRect>{});
  platform::SetLocalTimeForTesting(nullptr);
}

TEST_F(LabelTest, FactoriesBuildTickingClickThroughLabels) {
  CTsFrameProps rootProps;
  CTsFrame root(rootProps);
  CTsImageHandle bold;
  // Takes a font other than the skin's label font, so that a font given to a factory can be told
  // from the default.
  bold.Assign(g_skinManager->m_images[CTsSkinManager::kRegularFont + 1]);
  CTsFrameLabel* labels[] = {CreateBatteryLabel(nullptr, &bold, &root),
                             CreateClockLabel(nullptr, nullptr, &root),
                             CreateElapsedTimeLabel(nullptr, &bold, &root)};
  // The root owns the labels from here on, in the order they were created.
  ASSERT_EQ(root.ChildCount(), 3);
  for (int i = 0; i < 3; ++i) {
    CTsFrameLabel* l = labels[i];
    EXPECT_EQ(root.ChildAt(i), l);
    EXPECT_TRUE(l->Props()->m_ticking);
    EXPECT_TRUE(l->IsClickThrough());
    EXPECT_EQ(std::u16string(l->GetText()), u"Label");
  }
  // A font handle passed to the factory replaces the skin's font; with a null one the label keeps
  // the skin's. The last comparison makes sure the two fonts differ, without which the first two
  // would prove little.
  EXPECT_EQ(labels[0]->m_skin.m_painter.m_font.GetImage(), bold.GetImage());
  EXPECT_EQ(labels[1]->m_skin.m_painter.m_font.GetImage(),
            g_skinManager->m_labelText.m_painter.m_font.GetImage());
  EXPECT_NE(labels[0]->m_skin.m_painter.m_font.GetImage(), labels[1]->m_skin.m_painter.m_font.GetImage());
}

TEST_F(LabelTest, MarqueeScrollsLeftClippedToItsRectangle) {
  CTsLabelProps props;
  props.m_text.Assign(u"News");
  props.m_inset = 4;
  CTsFrameMarquee marquee(props);
  marquee.SetBounds(40, 10, 140, 40);  // text rectangle 44..136
  marquee.m_speed = 3;
  const int32_t width = marquee.m_skin.m_painter.TextWidth(u"News");
  ASSERT_GT(width, 10);

  // At offset 0 the text waits beyond the right edge.
  marquee.DrawSelf(nullptr, kAll, 255);
  EXPECT_EQ(InkColumns(0, 320, kWhite).first, -1);
  // The offset moves after drawing, by the speed: the draw used 0 and left -3 for the next one.
  EXPECT_EQ(marquee.m_offset, -3);

  // Half-way out on the left: cut at the rectangle's left edge.
  marquee.m_offset = -92 - width / 2;
  marquee.DrawSelf(nullptr, kAll, 255);
  auto [first, last] = InkColumns(0, 320, kWhite);
  ASSERT_GE(first, 0);
  EXPECT_GE(first, 44);
  EXPECT_LE(first, 46);
  EXPECT_LT(last, 44 + width / 2 + 2);

  marquee.SetText(u"Other");
  // A new text starts again from the right edge, whichever of the two setters brings it; the
  // offset is set to -7 in between so that the second reset can be seen.
  EXPECT_EQ(marquee.m_offset, 0);
  EXPECT_EQ(std::u16string(marquee.GetText()), u"Other");
  marquee.m_offset = -7;
  marquee.SetTextString(CTsString(u"Third"));
  EXPECT_EQ(marquee.m_offset, 0);
  EXPECT_EQ(std::u16string(marquee.GetText()), u"Third");
}

TEST_F(LabelTest, MarqueeRestartsOnceTheTextHasLeft) {
  struct Case {
    int32_t speed, left, right;
  };
  for (const Case& c : {Case{2, 0, 100}, Case{5, 0, 37}, Case{7, 20, 230}}) {
    CTsLabelProps props;
    props.m_text.Assign(u"Scrolling");
    CTsFrameMarquee marquee(props);
    marquee.SetBounds(c.left, 0, c.right, 30);
    marquee.m_speed = c.speed;
    // The distance from waiting beyond the right edge to having left on the left: the text's width
    // plus the rectangle's.
    const int32_t limit = marquee.m_skin.m_painter.TextWidth(u"Scrolling") + (c.right - c.left);
    int draws = 0;
    int32_t lowest = 0;
    // The offset is 0 at the start as well as after the restart, so the test has to come after the
    // draw. The cap of 1000 ends the loop if the marquee never restarts, and the check after it
    // then fails.
    do {
      marquee.DrawSelf(nullptr, kAll, 255);
      lowest = std::min(lowest, marquee.m_offset);
      ++draws;
    } while (marquee.m_offset != 0 && draws < 1000);
    ASSERT_EQ(marquee.m_offset, 0) << c.speed;
    // It restarts on the first step that goes below the limit, never on
    // one that only reaches it.
    EXPECT_GE(lowest, -limit);
    // One more step from the lowest offset would pass the limit, so the marquee did not restart
    // early.
    EXPECT_LT(lowest - c.speed, -limit);
    // With a limit of 100 and a speed of 5, twenty draws reach -100 and the twenty-first would go
    // to -105 and restarts: 100 / 5 + 1 = 21. A limit of 103 gives 21 as well, since the remainder
    // is dropped.
    EXPECT_EQ(draws, limit / c.speed + 1) << c.speed;
  }
}

}  // namespace
