// Canvas: the surface made on the first show, the brush footprints of
// erasing and drawing, strokes along the stylus path, and the veiled draw.
#include "tessel/ui/widgets/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/tessel/ui/image_fixture.h"
#include "tests/tessel/ui/input.h"

namespace {

constexpr uint16_t kKey = 0xF81F;

class Canvases : public uitest::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    uitest::ResetInput();
    CTsFrameProps rootProps;
    rootProps.m_clickThrough = true;
    root_ = std::make_unique<CTsFrame>(rootProps);
    root_->SetBounds(0, 0, 240, 320);
    canvas_ = new CTsFrameCanvas(CTsFrameProps());
    root_->AddChild(canvas_);
    canvas_->SetBounds(10, 30, 110, 130);
    canvas_->SetVisible(false);
    canvas_->SetVisible(true);
  }
  void TearDown() override {
    root_.reset();
    uitest::ResetInput();
    HeadlessScreen::TearDown();
  }

  uint16_t At(int x, int y) { return canvas_->Surface()->GetPixel(x, y); }
  // The smallest rectangle holding every surface pixel that is not the key.
  TsRect Ink() {
    TsRect r{1000, 1000, -1, -1};
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (At(x, y) != kKey) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r;
  }
  int Count(uint16_t value) {
    int n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) n += At(x, y) == value ? 1 : 0;
    return n;
  }
  void Paint(uint16_t value) {
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) canvas_->Surface()->SetPixel(x, y, value);
  }

  std::unique_ptr<CTsFrame> root_;
  CTsFrameCanvas* canvas_ = nullptr;
};

TEST_F(Canvases, TheFirstShowMakesAClearSurfaceOfTheFramesSize) {
  ASSERT_NE(canvas_->Surface(), nullptr);
  EXPECT_EQ(canvas_->Surface()->GetWidth(), 100);
  EXPECT_EQ(canvas_->Surface()->GetHeight(), 100);
  EXPECT_EQ(Count(kKey), 100 * 100);
  EXPECT_EQ(canvas_->GetBrushColour(), CTsFrameCanvas::kKeyColour);

  CTsFrameCanvas empty{CTsFrameProps()};
  EXPECT_EQ(empty.Surface(), nullptr);
  empty.SetVisible(true);  // no area: an empty surface, and strokes go nowhere
  ASSERT_NE(empty.Surface(), nullptr);
  EXPECT_EQ(empty.Surface()->GetWidth(), 0);
}

TEST_F(Canvases, ATapLeavesTheBrushFootprint) {
  struct Case {
    const char* what;
    uint32_t brush;
    uint16_t ground;  // the surface before the tap
    uint16_t mark;    // what the brush leaves at its centre
    TsRect footprint;
  };
  const Case cases[] = {
      {"erasing clears 9 x 9", CTsFrameCanvas::kKeyColour, 0x07E0, kKey, {36, 6, 45, 15}},
      {"drawing dots 3 x 3", 0x0000FF, kKey, 0xF800, {39, 9, 42, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Paint(c.ground);
    canvas_->SetBrushColour(c.brush);
    uitest::Tap(*root_, 50, 40);
    int marked = 0, ground = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool inside =
            x >= c.footprint.left && x < c.footprint.right && y >= c.footprint.top && y < c.footprint.bottom;
        if (inside) {
          marked += At(x, y) != c.ground ? 1 : 0;
        } else {
          ground += At(x, y) == c.ground ? 1 : 0;
        }
      }
    const int area = c.footprint.Width() * c.footprint.Height();
    EXPECT_EQ(marked, area);
    EXPECT_EQ(ground, 100 * 100 - area);
    EXPECT_EQ(At(40, 10), c.mark);
  }
}

TEST_F(Canvases, DrawnEdgesAreSoftAndErasedOnesAreNot) {
  canvas_->SetBrushColour(0x0000FF);
  uitest::Tap(*root_, 50, 40);
  EXPECT_EQ(At(40, 10), 0xF800);
  const uint16_t edge = At(41, 10);
  EXPECT_NE(edge, 0xF800);
  EXPECT_NE(edge, kKey);
  EXPECT_EQ(At(39, 9), edge);  // every shifted copy alike
}

TEST_F(Canvases, AStrokeFollowsTheHeldStylusOnly) {
  canvas_->SetBrushColour(0x00FF00);
  uitest::Drag(*root_, {{30, 60}, {70, 60}, {70, 90}});
  // Frame coordinates: (20, 30) to (60, 30) to (60, 60), 3 pixels wide.
  EXPECT_EQ(Ink(), (TsRect{19, 29, 62, 62}));
  for (int x = 20; x <= 60; ++x) EXPECT_EQ(At(x, 30), 0x07E0) << x;
  for (int y = 30; y <= 60; ++y) EXPECT_EQ(At(60, y), 0x07E0) << y;
  EXPECT_EQ(At(40, 45), kKey);

  // The up draws nothing, even away from the last point; nor does a move
  // while nothing is held.
  canvas_->Clear();
  uitest::Press(*root_, 30, 60);
  uitest::Release(*root_, 90, 110);
  uitest::Move(*root_, 50, 50);
  EXPECT_EQ(Ink(), (TsRect{19, 29, 22, 32}));
}

TEST_F(Canvases, HidingKeepsTheStrokesAndClearWipesThem) {
  canvas_->SetBrushColour(0xFF0000);
  uitest::Tap(*root_, 50, 40);
  canvas_->SetVisible(false);
  uitest::Tap(*root_, 80, 80);  // a hidden canvas takes no strokes
  canvas_->SetVisible(true);
  EXPECT_EQ(Ink(), (TsRect{39, 9, 42, 12}));
  canvas_->Clear();
  EXPECT_EQ(Count(kKey), 100 * 100);
}

TEST_F(Canvases, DrawsAWhiteVeilThenTheStrokesAtTheirOwnAlphas) {
  canvas_->SetBrushColour(0x0000FF);
  uitest::Tap(*root_, 50, 40);
  // References drawn the same way elsewhere on the screen.
  screen_->FillRect(kAll, 100, 150, 0, 160, 10, 0xFFFFFF);
  const uint16_t veil = Pixel(155, 5);
  canvas_->Surface()->Blit(kAll, 150, 40, 10, 41, 11, 155, 5, screen_);
  const uint16_t stroke = Pixel(155, 5);
  ASSERT_NE(veil, 0x0000);
  ASSERT_NE(stroke, veil);

  for (int alpha : {255, 40}) {
    SCOPED_TRACE(alpha);
    Fill(0x0000);
    canvas_->Draw(screen_, kAll, alpha);  // the caller's alpha is not applied
    EXPECT_EQ(Pixel(20, 40), veil);
    EXPECT_EQ(Pixel(50, 40), stroke);
    EXPECT_EQ(Pixel(9, 40), 0x0000);
    EXPECT_EQ(Pixel(110, 40), 0x0000);
  }
  canvas_->SetVeilAlpha(0);
  Fill(0x0000);
  canvas_->Draw(screen_, kAll, 255);
  EXPECT_EQ(Pixel(20, 40), 0x0000);
}

}  // namespace
