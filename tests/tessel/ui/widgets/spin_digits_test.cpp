// Spin digits: stepping through the arrows with wrapping and links, the
// value setter, the wheel rolling the short way one digit per roll step,
// and the drawn wheel (rolled rows, the disabled opacity, the outline).
#include "tessel/ui/widgets/spin_digits.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tessel/ui/gfx/image_ref.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

// A 10-cell digit strip whose every pixel tells its cell and row.
class StripRef : public CTsImageRef {
 public:
  // Cells are as high as the vertical spin's digit area but much narrower than its 20 pixels, so a
  // drawing test can look beside the digit as well.
  static constexpr int kCell = 8, kHeight = 10;
  // The row part reaches at most 0x240 and cannot carry into the cell part, so every cell and row
  // pair has its own value. Cell 3, row 1 is 0x2000 + 0x40 = 0x2040. No value is 0, which keeps
  // the digits distinct from the black outline.
  static uint16_t Value(int cell, int row) { return static_cast<uint16_t>(0x0800 * (cell + 1) + 0x40 * row); }
  // The strip is painted in memory, so the expected pixels can be computed and do not depend on a
  // picture file.
  bool Load() override {
    auto image = std::make_unique<CTsBitmapImage>();
    image->CreateBlank(kCell * 10, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kCell * 10; ++x) image->SetPixel(x, y, Value(x / kCell, y));
    m_image = std::move(image);
    return true;
  }
};

class Spins : public uitest::SkinnedScreen {
 protected:
  // Each end gives 10 of the 30 pixels along the layout to an arrow, which leaves the middle 10
  // for the digit.
  std::unique_ptr<CTsFrameSpin> Spin(bool vertical, int min = 0, int max = 9, float step = 0.2f) {
    CTsSpinProps p;
    p.m_verticalLayout = vertical;
    p.m_rollStep = step;
    p.m_minimum = min;
    p.m_maximum = max;
    auto s = std::make_unique<CTsFrameSpin>(p);
    if (vertical)
      s->SetBounds(20, 20, 40, 50);  // digit area 20,30 .. 40,40
    else
      s->SetBounds(20, 20, 50, 30);  // digit area 30,20 .. 40,30
    return s;
  }
  void UseStrip(CTsFrameSpin& s) {
    // The strip is a member of the fixture and outlives the spins, which are locals of the tests.
    // The overlay is cleared so that nothing is painted over the digit pixels being compared.
    s.m_skin.m_digits.SetRef(&strip_, false);
    s.m_skin.m_overlay.Clear();
  }
  // Draws until the wheel rests, recording each digit it comes to rest on.
  static std::vector<int> Roll(CTsFrameSpin& s, int* draws = nullptr) {
    std::vector<int> rests;
    int n = 0;
    int last = s.m_displayed;
    // Drawing is what advances the wheel, so the loop draws until the shown digit has reached the
    // value and no roll is under way. The limit of 200 keeps a wheel that does not come to rest
    // from hanging the test.
    while ((s.m_displayed != s.m_value || s.m_rollTarget != s.m_displayed) && n < 200) {
      s.DrawSelf(nullptr, kAll, 255);
      ++n;
      if (s.m_displayed != last) rests.push_back(last = s.m_displayed);
    }
    if (draws != nullptr) *draws = n;
    return rests;
  }
  StripRef strip_;
};

// Arrow B is the one at the top or the left, and A the one at the bottom or the right.
TEST_F(Spins, ArrowsAreLaidOutOnTheirSides) {
  auto v = Spin(true);
  EXPECT_EQ(v->m_skin.m_arrowThickness, 10);
  EXPECT_EQ(v->m_arrowB->GetBounds(), (TsRect{20, 20, 40, 30}));
  EXPECT_EQ(v->m_arrowA->GetBounds(), (TsRect{20, 40, 40, 50}));
  EXPECT_EQ(v->m_arrowA->m_cellWidth, 20);
  EXPECT_EQ(v->m_arrowA->m_cellHeight, 10);
  auto h = Spin(false);
  EXPECT_EQ(h->m_arrowB->GetBounds(), (TsRect{20, 20, 30, 30}));
  EXPECT_EQ(h->m_arrowA->GetBounds(), (TsRect{40, 20, 50, 30}));
  EXPECT_EQ(h->m_arrowA->m_cellWidth, 10);
  // The picture cell need not match the bounds: here it is 20 high while the spin is 10 high.
  EXPECT_EQ(h->m_arrowA->m_cellHeight, 20);
}

TEST_F(Spins, HighResolutionDoublesTheArrows) {
  // The switch comes before the spin is built, because the arrow thickness and cell sizes are
  // checked without any further layout.
  UseSkin(LS_BIN_DIR, true);
  auto v = Spin(true);
  EXPECT_EQ(v->m_skin.m_arrowThickness, 20);
  EXPECT_EQ(v->m_arrowA->m_cellWidth, 40);
  EXPECT_EQ(v->m_arrowA->m_cellHeight, 20);
  EXPECT_EQ(v->m_arrowB->GetBounds(), (TsRect{20, 20, 40, 40}));
}

// Which arrow counts up depends on the layout: B, the top one, in a vertical spin, but A, the
// right one, in a horizontal one. Wrapping goes to the other end of the spin's own range, so 5 in
// 1 to 5 becomes 1, not 0.
TEST_F(Spins, ArrowsStepAndWrapThroughTheRange) {
  struct Case {
    const char* what;
    bool vertical;
    bool arrowA;
    int min, max, from, want;
  };
  const Case cases[] = {
      {"vertical top counts up", true, false, 0, 9, 4, 5},
      {"vertical bottom counts down", true, true, 0, 9, 4, 3},
      {"horizontal right counts up", false, true, 0, 9, 4, 5},
      {"horizontal left counts down", false, false, 0, 9, 4, 3},
      {"9 up wraps to 0", true, false, 0, 9, 9, 0},
      {"0 down wraps to 9", true, true, 0, 9, 0, 9},
      {"top of 1..5 wraps to 1", false, true, 1, 5, 5, 1},
  };
  for (const Case& c : cases) {
    auto s = Spin(c.vertical, c.min, c.max);
    s->m_value = c.from;
    (c.arrowA ? s->m_arrowA : s->m_arrowB)->Click();
    EXPECT_EQ(s->m_value, c.want) << c.what;
  }
}

TEST_F(Spins, LinksBoundStepping) {
  auto low = Spin(false);
  auto high = Spin(false);
  // A link is a pointer to the other spin's value, so the values written below count at the next
  // click. The linked spin must therefore live as long as the link is used.
  low->SetUpperLink(&high->m_value);
  high->SetLowerLink(&low->m_value);
  low->m_value = 3;
  high->m_value = 4;
  low->m_arrowA->Click();  // up to 4
  EXPECT_EQ(low->m_value, 4);
  low->m_arrowA->Click();  // stops at the maximum's value
  EXPECT_EQ(low->m_value, 4);
  // Stepping down would give 3, under the lower spin's 4, so the click has no effect.
  high->m_arrowB->Click();  // and the maximum cannot pass below it
  EXPECT_EQ(high->m_value, 4);

  // Wraps that would jump past the other spin are refused.
  low->m_value = 0;
  high->m_value = 9;
  high->m_arrowA->Click();  // the low spin is at its minimum: the wrap is allowed
  EXPECT_EQ(high->m_value, 0);
  low->m_value = 2;
  high->m_value = 9;
  // The wrap from 9 to 0 would land below the lower spin's 2, so the value stays at 9.
  high->m_arrowA->Click();
  EXPECT_EQ(high->m_value, 9);
  low->m_value = 0;
  high->m_value = 5;
  // The same rule the other way: 0 down would wrap to 9, past the upper spin's 5.
  low->m_arrowB->Click();
  EXPECT_EQ(low->m_value, 0);
}

TEST_F(Spins, SetValueTakesTheDigitClampsAndResetsWhenDisabled) {
  auto s = Spin(true, 2, 6);
  // The last digit is taken first and then clamped to 2 to 6, so 13 gives 3. Clamping first would
  // have given 6.
  s->SetValue(13, false);
  EXPECT_EQ(s->m_value, 3);
  s->SetValue(8, false);
  EXPECT_EQ(s->m_value, 6);
  s->SetValue(1, false);
  EXPECT_EQ(s->m_value, 2);
  s->SetValue(5, true);  // enabled: the reset flag does nothing
  EXPECT_EQ(s->m_value, 5);
  s->SetEnabled(false);
  EXPECT_FALSE(s->m_arrowA->IsEnabled());
  EXPECT_FALSE(s->m_arrowB->IsEnabled());
  // With the spin disabled the reset flag wins over the value passed in, and the spin goes to its
  // minimum.
  s->SetValue(5, true);
  EXPECT_EQ(s->m_value, 2);
}

// Counted around the ring of ten digits, 7 to 1 is four steps up against six down, so it rolls up.
// At a distance of exactly five, both cases here go through the wrap: 0 to 5 rolls down and 5 to 0
// rolls up.
TEST_F(Spins, WheelRollsTheShortWayOneDigitPerStep) {
  struct Case {
    const char* what;
    int from, to;
    std::vector<int> rests;
  };
  const Case cases[] = {
      {"0 to 5 rolls down through the wrap", 0, 5, {9, 8, 7, 6, 5}},
      {"5 to 0 rolls up through the wrap", 5, 0, {6, 7, 8, 9, 0}},
      {"2 to 4 rolls up", 2, 4, {3, 4}},
      {"7 to 1 rolls up", 7, 1, {8, 9, 0, 1}},
      {"9 to 0 is one step up", 9, 0, {0}},
  };
  for (const Case& c : cases) {
    auto s = Spin(true);
    UseStrip(*s);
    // Value, shown digit and roll target are set together so that the wheel starts at rest;
    // otherwise the first draws would still be finishing another roll.
    s->m_value = s->m_displayed = s->m_rollTarget = c.from;
    s->SetValue(c.to, false);
    // The value changes immediately and the wheel catches up over later draws, so code reading
    // m_value need not wait for the animation.
    EXPECT_EQ(s->m_value, c.to) << c.what;  // at once
    int draws = 0;
    EXPECT_EQ(Roll(*s, &draws), c.rests) << c.what;
    // A step of 0.2 needs five draws per digit, so 0 to 5 takes 25.
    EXPECT_EQ(draws, 5 * static_cast<int>(c.rests.size())) << c.what;  // 0.2 per draw
  }
}

TEST_F(Spins, DrawsTheRolledRowsInsideAnOutline) {
  // A roll step of one half makes a single draw stop exactly between two digits.
  auto s = Spin(true, 0, 9, 0.5f);
  UseStrip(*s);
  Fill(0xFFFF);
  s->m_value = s->m_displayed = s->m_rollTarget = 3;
  s->DrawSelf(nullptr, kAll, 255);
  EXPECT_EQ(Pixel(21, 31), StripRef::Value(3, 1));
  EXPECT_EQ(Pixel(27, 38), StripRef::Value(3, 8));
  EXPECT_EQ(Pixel(20, 35), 0x0000);  // outline
  EXPECT_EQ(Pixel(30, 35), 0xFFFF);  // past the one cell
  // Halfway up to 4: the lower half of 3 above the upper half of 4.
  s->SetValue(4, false);
  s->DrawSelf(nullptr, kAll, 255);
  EXPECT_EQ(s->m_progress, 0.5f);
  EXPECT_EQ(Pixel(21, 31), StripRef::Value(3, 6));
  EXPECT_EQ(Pixel(21, 35), StripRef::Value(4, 0));
  EXPECT_EQ(Pixel(21, 39), 0x0000);
  EXPECT_EQ(Pixel(21, 38), StripRef::Value(4, 3));
  // Halfway down from 0 to 9: the lower half of 9 above the upper half of 0.
  s->m_value = s->m_displayed = s->m_rollTarget = 0;
  // The roll to 4 was left halfway, so its progress has to be cleared too, or the next roll would
  // start from the middle.
  s->m_progress = 0;
  s->SetValue(9, false);
  s->DrawSelf(nullptr, kAll, 255);
  EXPECT_EQ(Pixel(21, 31), StripRef::Value(9, 6));
  EXPECT_EQ(Pixel(21, 36), StripRef::Value(0, 1));
}

TEST_F(Spins, DisabledSpinDrawsAtTheReducedOpacity) {
  auto enabled = Spin(true);
  auto disabled = Spin(true);
  UseStrip(*enabled);
  UseStrip(*disabled);
  enabled->m_value = enabled->m_displayed = enabled->m_rollTarget = 6;
  disabled->m_value = disabled->m_displayed = disabled->m_rollTarget = 6;
  disabled->SetEnabled(false);
  Fill(0x1234);
  // The expression comes to 151 - 1 = 150: an enabled spin drawn at opacity 150 must look the same
  // as a disabled one drawn at 255.
  enabled->DrawSelf(nullptr, kAll, (256 * 151 >> 8) - 1);
  std::vector<uint16_t> want;
  for (int y = 30; y < 40; ++y)
    for (int x = 20; x < 40; ++x) want.push_back(Pixel(x, y));
  // Both spins are blended with what is on the screen, so the second needs the same background as
  // the first for the pixels to match.
  Fill(0x1234);
  disabled->DrawSelf(nullptr, kAll, 255);
  std::vector<uint16_t> got;
  for (int y = 30; y < 40; ++y)
    for (int x = 20; x < 40; ++x) got.push_back(Pixel(x, y));
  EXPECT_EQ(got, want);
  EXPECT_NE(Pixel(22, 32), StripRef::Value(6, 2));  // blended, not copied
}

TEST_F(Spins, WithoutAStripOnlyTheArrowsDrawAndHiddenSpinsReleaseTheirImages) {
  auto s = Spin(true);
  s->m_skin.m_digits.Clear();
  Fill(0xFFFF);
  // DrawSelf leaves out the child arrows, so with no digit strip the screen stays entirely blank,
  // without even an outline.
  s->DrawSelf(nullptr, kAll, 255);
  EXPECT_EQ(InkColumns(0, 320, 0xFFFF), std::make_pair(-1, -1));

  auto skinned = Spin(true);  // the skin's own strip and overlay
  skinned->DrawSelf(nullptr, kAll, 255);
  EXPECT_TRUE(skinned->m_skin.m_digits.IsAcquired());
  EXPECT_NE(InkColumns(30, 40, 0xFFFF), std::make_pair(-1, -1));
  // Drawing is what acquires the images. SkipDraw gives both back, so a spin that is not shown
  // holds none of them.
  skinned->SkipDraw();
  EXPECT_FALSE(skinned->m_skin.m_digits.IsAcquired());
  EXPECT_FALSE(skinned->m_skin.m_overlay.IsAcquired());
}

TEST_F(Spins, HiddenSpinUnloadsItsArrowPictures) {
  for (bool vertical : {true, false}) {
    auto s = Spin(vertical);
    // Draw, unlike DrawSelf, also reaches the arrow buttons, and that is what makes them acquire
    // their pictures.
    s->Draw(nullptr, kAll, 255);
    for (CTsFrameImageButton* arrow : {s->m_arrowA, s->m_arrowB}) {
      // These must hold before the hiding is tested; if the pictures had not been loaded at all,
      // the checks after SkipDraw would pass without proving anything.
      ASSERT_TRUE(arrow->m_image.IsAcquired()) << vertical;
      ASSERT_TRUE(arrow->m_image.GetRef()->IsLoaded()) << vertical;
    }
    s->SkipDraw();
    for (CTsFrameImageButton* arrow : {s->m_arrowA, s->m_arrowB}) {
      EXPECT_FALSE(arrow->m_image.IsAcquired()) << vertical;
      // Giving up the hold is not enough: the picture behind the reference must be unloaded as
      // well, or hiding the spin would free no memory.
      EXPECT_FALSE(arrow->m_image.GetRef()->IsLoaded()) << vertical;
    }
    // Shown again, the arrows take their pictures back.
    s->Draw(nullptr, kAll, 255);
    EXPECT_TRUE(s->m_arrowA->m_image.IsAcquired()) << vertical;
  }
}

}  // namespace
