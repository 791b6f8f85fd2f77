/*
 * Drives the pen, pencil and colour bars of the play screen by taps and key presses, and checks
 * which digits and colours end up chosen and what that does to cells, canvas and toggles. A tap on
 * a digit that is already down lets it go again. The pen and colour bars hold one choice, while
 * the pencil bar gathers several until a cell is tapped. Button 0 of a bar is its blank and
 * buttons 1 to 9 are the digits.
 */
#include "game/play/digit_bar.h"

#include <gtest/gtest.h>

#include "game/board/mark_colours.h"
#include "platform/kit/keys.h"
#include "tests/game/play/play_fixture.h"

namespace {

using gametest::kScreens;
using playtest::PlayScreenTest;

constexpr int kControl = 17;
constexpr int kF1 = 112;

int KeyOf(char c) {
  return c;  // the virtual key of "0" to "9" is its character code
}

class DigitBars : public PlayScreenTest {
 protected:
  // The base fixture installs the controller but makes no frames, so Build has to come before
  // StartPuzzle, which leaves the game in play mode.
  void SetUp() override {
    PlayScreenTest::SetUp();
    Build(kScreens[0]);
    StartPuzzle();
  }
  void TapButton(CDigitBar* bar, int index) { Tap(bar->Button(index)->GetBounds()); }
  // Digit d is bit d - 1, so 3 reads as 4 and 5 as 16. The blank has no bit: it can be down while
  // the mask is 0, hence the separate IsBlankDown checks.
  uint16_t Selected(CDigitBar* bar) const { return bar->SelectedMask(); }

  CPenBar* Pen() const { return Play()->m_penBar; }
  CPencilBar* Pencil() const { return Play()->m_pencilBar; }
  CColourBar* Colours() const { return Play()->m_colourBar; }
};

TEST_F(DigitBars, ThePenBarHoldsOneDigitAndLetsThePencilBarGo) {
  TapButton(Pencil(), 2);
  TapButton(Pen(), 3);
  EXPECT_EQ(Selected(Pen()), 1 << 2);
  EXPECT_EQ(Selected(Pencil()), 0);
  TapButton(Pen(), 5);
  EXPECT_EQ(Selected(Pen()), 1 << 4);
  EXPECT_EQ(Pen()->SelectedDigit(), 5);
  TapButton(Pen(), 5);
  EXPECT_FALSE(Pen()->AnySelected());
}

TEST_F(DigitBars, PencilDigitsAddUpUntilACellIsTapped) {
  TapButton(Pencil(), 2);
  TapButton(Pencil(), 7);
  EXPECT_EQ(Selected(Pencil()), (1 << 1) | (1 << 6));
  // The tap toggles both in the cell and starts a new selection.
  TapCell(2, 0);
  EXPECT_EQ(PencilMarks(2, 0), (1 << 1) | (1 << 6));
  // Had 2 and 7 stayed down, the mask would now be 74; it is 8, the bit of 4 alone.
  TapButton(Pencil(), 4);
  EXPECT_EQ(Selected(Pencil()), 1 << 3);
}

TEST_F(DigitBars, ThePencilBarsBlankFromTheKeyboardLetsEveryDigitGo) {
  // The blank cannot be tapped on this bar, so Control with 0 has to reach it.
  ASSERT_FALSE(Pencil()->Button(0)->IsVisible());
  TapButton(Pencil(), 2);
  TapButton(Pencil(), 9);
  uitest::KeyDown(*root_, kControl);
  Key(KeyOf('0'));
  uitest::KeyUp(*root_, kControl);
  EXPECT_EQ(Selected(Pencil()), 0);
  EXPECT_TRUE(Pencil()->IsBlankDown());
}

TEST_F(DigitBars, TypingADigitTwicePicksThePenDigitThenThePencilDigit) {
  Key(KeyOf('5'));
  EXPECT_EQ(Selected(Pen()), 1 << 4);
  EXPECT_EQ(Selected(Pencil()), 0);
  // The second 5 moves the digit from one bar to the other; it does not simply let the pen digit
  // go.
  Key(KeyOf('5'));
  EXPECT_EQ(Selected(Pen()), 0);
  EXPECT_EQ(Selected(Pencil()), 1 << 4);
}

TEST_F(DigitBars, FunctionKeysAndControlDigitsPressPencilDigits) {
  // Function key d has code 112 + d - 1, so 114 is digit 3.
  Key(kF1 + 2);  // F3
  EXPECT_EQ(Selected(Pencil()), 1 << 2);
  uitest::KeyDown(*root_, kControl);
  Key(KeyOf('8'));
  uitest::KeyUp(*root_, kControl);
  EXPECT_EQ(Selected(Pencil()), (1 << 2) | (1 << 7));
  EXPECT_EQ(Selected(Pen()), 0);
  // A second F3 lets 3 go.
  Key(kF1 + 2);
  EXPECT_EQ(Selected(Pencil()), 1 << 7);
}

TEST_F(DigitBars, OutsidePlayModeThePencilAndColourBarsStayUp) {
  EnterEditMode();
  ASSERT_FALSE(Pencil()->IsVisible());
  uitest::KeyDown(*root_, kControl);
  Key(KeyOf('4'));
  uitest::KeyUp(*root_, kControl);
  EXPECT_EQ(Selected(Pencil()), 0);
  EXPECT_FALSE(Pencil()->IsBlankDown());
  // The colour bar is hidden outside play mode, so its buttons are clicked
  // directly.
  Colours()->Button(3)->Click();
  Colours()->Button(0)->Click();
  EXPECT_EQ(Selected(Colours()), 0);
  EXPECT_FALSE(Colours()->IsBlankDown());
  // The pen bar works in edit mode.
  Key(KeyOf('4'));
  // The same 4 that did nothing with Control held is taken without it, so keys still arrive in
  // edit mode.
  EXPECT_EQ(Selected(Pen()), 1 << 3);
}

TEST_F(DigitBars, ColoursSetTheBrushAndTheLastOneLetGoMakesItErase) {
  CTsFrameCanvas& canvas = *Board()->Canvas();
  Tap(Play()->m_scribbleToggle->GetBounds());
  ASSERT_TRUE(Colours()->IsVisible());
  TapButton(Colours(), 3);
  EXPECT_EQ(canvas.GetBrushColour(), MarkColour(3));
  TapButton(Colours(), 7);
  EXPECT_EQ(canvas.GetBrushColour(), MarkColour(7));
  EXPECT_EQ(Selected(Colours()), 1 << 6);
  TapButton(Colours(), 7);
  // With no colour down the brush paints the canvas's key colour, which removes ink instead of
  // adding it.
  EXPECT_EQ(canvas.GetBrushColour(), CTsFrameCanvas::kKeyColour);
}

TEST_F(DigitBars, TheColourBlankWipesTheScribblesOverTheCanvasAndStaysDownWithoutIt) {
  CTsFrameCanvas& canvas = *Board()->Canvas();
  Tap(Play()->m_scribbleToggle->GetBounds());
  TapButton(Colours(), 1);
  const TsRect b = Board()->GetBounds();
  uitest::Drag(*root_, {{b.left + 20, b.top + 20}, {b.left + 60, b.top + 20}});
  // Counts the pixels along row 20, the height of the stroke, that differ from the key colour. The
  // surface holds RGB565, so the key colour is converted before the comparison.
  const auto ink = [&] {
    int n = 0;
    for (int x = 0; x < canvas.Surface()->GetWidth(); ++x)
      n += canvas.Surface()->GetPixel(x, 20) != platform::ColourToRGB565(CTsFrameCanvas::kKeyColour);
    return n;
  };
  // Without ink at this point, the count of 0 after the blank would prove nothing.
  ASSERT_GT(ink(), 0);
  TapButton(Colours(), 0);
  EXPECT_EQ(ink(), 0);
  EXPECT_FALSE(Colours()->IsBlankDown());
  // Without the canvas the blank stays down beside the colour.
  Tap(Play()->m_scribbleToggle->GetBounds());
  ASSERT_FALSE(canvas.IsVisible());
  // With scribbling off, the bar switch is the other way to bring up the colour bar.
  Tap(Play()->m_barSwitchToggle->GetBounds());
  ASSERT_TRUE(Colours()->IsVisible());
  TapButton(Colours(), 4);
  TapButton(Colours(), 0);
  EXPECT_TRUE(Colours()->IsBlankDown());
  EXPECT_TRUE(Colours()->IsDown(4));
}

TEST_F(DigitBars, SelectNextStepsToTheFollowingDigitAndWrapsAfterNine) {
  // Nine wraps to 1, and 0, which is no digit, also leads to 1.
  const struct { int from, to; } cases[] = {{1, 2}, {4, 5}, {8, 9}, {9, 1}, {0, 1}};
  for (const auto& c : cases) {
    TapButton(Pencil(), 6);
    Pen()->SelectNext(c.from);
    EXPECT_EQ(Selected(Pen()), 1 << (c.to - 1)) << c.from;
    // No signal: the pencil bar, which a pen press lets go, keeps its digit.
    EXPECT_TRUE(Pencil()->IsDown(6)) << c.from;
    // A second tap on 6 would let it go, so the bar is emptied before the next case.
    Pencil()->ReleaseAll();
  }
}

TEST_F(DigitBars, PickingADigitLetsTheBoardTogglesUp) {
  // The flags are set directly, so the toggles are down without their own handlers having run.
  Play()->m_revealCellToggle->m_down = 1;
  Play()->m_moveTrailToggle->m_down = 1;
  TapButton(Pencil(), 1);
  EXPECT_FALSE(Play()->m_revealCellToggle->IsDown());
  EXPECT_FALSE(Play()->m_moveTrailToggle->IsDown());
}

TEST_F(DigitBars, AHiddenBarLetsItsStripGo) {
  auto held = [](CDigitBar* bar, int i) {
    return static_cast<CTsFrameImageButton*>(bar->Button(i))->m_image.IsAcquired();
  };
  Tap(Play()->m_barSwitchToggle->GetBounds());
  DrawAll();
  ASSERT_TRUE(held(Colours(), 1));
  Tap(Play()->m_barSwitchToggle->GetBounds());
  DrawAll();
  // The blank is checked along with the colours, so no image of the hidden bar may stay acquired,
  // while the pen bar, still showing, keeps its own.
  for (int i = 0; i < CDigitBar::kButtons; ++i) EXPECT_FALSE(held(Colours(), i)) << i;
  EXPECT_TRUE(held(Pen(), 1));
}

}  // namespace
