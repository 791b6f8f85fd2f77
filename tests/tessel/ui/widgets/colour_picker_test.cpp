// Colour picker: the colour under the stylus, converted from the back
// buffer's RGB565 pixel, reported on down and move events; the palette drawn
// inside a black outline.
#include "tessel/ui/widgets/colour_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

class Picks : public CTsEventOwner {
 public:
  explicit Picks(CTsFrameColourPicker* picker) {
    CTsMethodDelegate d = CTsMethodDelegate::Bind<&Picks::On>(this);
    picker->ColourPickedSignal()->Connect(CreateEventHandler(this, u"", u"", d.Clone()));
  }
  int On(const CTsEventArgs& args) {
    auto* picker = static_cast<CTsFrameColourPicker*>(args.m_sender);
    EXPECT_EQ(args.m_code, 0);
    EXPECT_EQ(args.m_data, 0);
    colours.push_back(picker->m_pickedColour);
    return 0;
  }
  std::vector<uint32_t> colours;
};

class ColourPicker : public uitest::SkinnedScreen {
 protected:
  void TearDown() override {
    g_stylusState.m_capturedFrame = nullptr;
    uitest::SkinnedScreen::TearDown();
  }
  // One stylus event through the frame walk, as the shell sends it.
  void Stylus(CTsFrame& frame, bool down, bool move, bool up, int x, int y) {
    if (down) uitest::Press(frame, x, y);
    if (move) uitest::Move(frame, x, y);
    if (up) uitest::Release(frame, x, y);
  }
  std::unique_ptr<CTsFrameColourPicker> Make() {
    auto picker = std::make_unique<CTsFrameColourPicker>(CTsFrameProps());
    picker->SetBounds(20, 40, 140, 100);
    return picker;
  }
};

TEST(ColourConversion, KeepsTheHighBitsOfEachChannel) {
  struct Case {
    uint16_t pixel;
    uint32_t colour;
  };
  const Case cases[] = {
      {0xFFFF, 248u | 252u << 8 | 248u << 16},
      {0xF800, 0x0000F8},
      {0x07E0, 0x00FC00},
      {0x001F, 0xF80000},
      {0x0821, 0x080408},  // the lowest bit of every channel
      {0x0000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TsColourFromRGB565(c.pixel), c.colour) << std::hex << c.pixel;
}

TEST_F(ColourPicker, ReportsThePixelUnderTheStylusOnDownAndMoveOnly) {
  auto picker = Make();
  Picks picks(picker.get());
  BackBuffer()->Row(50)[30] = 0xFFFF;
  BackBuffer()->Row(60)[100] = 0xF800;
  Stylus(*picker, true, false, false, 30, 50);
  Stylus(*picker, false, true, false, 100, 60);
  Stylus(*picker, false, false, true, 30, 50);  // an up picks nothing
  EXPECT_EQ(picks.colours, (std::vector<uint32_t>{0xF8FCF8, 0x0000F8}));
  EXPECT_EQ(picker->m_pickedColour, 0x0000F8u);  // the last pick stays
}

TEST_F(ColourPicker, StartsAtZeroAndIgnoresTapsOutsideItsBounds) {
  auto picker = Make();
  Picks picks(picker.get());
  Fill(0xFFFF);
  Stylus(*picker, true, false, false, 5, 5);
  EXPECT_TRUE(picks.colours.empty());
  EXPECT_EQ(picker->m_pickedColour, 0u);
}

TEST_F(ColourPicker, DrawsThePaletteOverItsBounds) {
  auto picker = Make();
  Fill(0x1234);
  picker->Draw(nullptr, kAll, 255);
  const TsRect b = picker->GetBounds();
  EXPECT_EQ(Pixel(b.left - 1, b.top), 0x1234);
  EXPECT_EQ(Pixel(b.right, b.bottom - 1), 0x1234);
  // The palette covers the inside with more than a few colours.
  std::vector<uint16_t> seen;
  for (int x = b.left + 1; x < b.right - 1; ++x) {
    const uint16_t p = Pixel(x, (b.top + b.bottom) / 2);
    if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
  }
  EXPECT_GT(seen.size(), 8u);
  EXPECT_EQ(std::find(seen.begin(), seen.end(), uint16_t{0x1234}), seen.end());
}

}  // namespace
