// Images drawn onto the headless back buffer: the opacity rule, the clips,
// the colour key, tiling and scaling, and the bitmap fonts' glyph scan,
// measuring and drawing.
#include "tessel/ui/gfx/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gfx/image.h"
#include "tests/tessel/ui/image_fixture.h"

namespace {

using uitest::HeadlessScreen;
using uitest::SolidImage;

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kKey = 0xF81F;

using ImageDrawing = HeadlessScreen;

TEST_F(ImageDrawing, OpacitiesCombineAndDrawNothingAtZeroOrBelow) {
  struct Case {
    int caller, image;
    int combined;  // 0 or less: nothing drawn
  };
  const std::vector<Case> cases = {
      {0, 255, 0},      // caller 0
      {255, 255, 255},  // opaque
      {0, 100, -1},     // caller 0 whatever the image
      {255, 0, 0},      // image alpha 0
      {1, 1, -1},       // ((2 * 2) >> 8) - 1
      {127, 127, 63},   // (128 * 128 >> 8) - 1
      {200, 255, 200},  // image alpha 255 keeps the caller's
      {255, 128, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.caller << " x " << c.image);
    EXPECT_EQ(TsCombineAlpha(c.caller, c.image), c.combined);
    Fill(0);
    auto red = SolidImage(4, 4, kRed);
    red->m_alpha = c.image;
    red->Blit(kAll, c.caller, 0, 0, 4, 4, 10, 10, screen_);
    // Over black, red blends to (31 * (alpha + 1)) >> 8; 252 and above is opaque.
    const int e = c.combined;
    const uint16_t expected = e <= 0     ? 0
                              : e >= 252 ? kRed
                                         : static_cast<uint16_t>(((31 * (e + 1)) >> 8) << 11);
    EXPECT_EQ(Pixel(10, 10), expected);
    EXPECT_EQ(Pixel(13, 13), expected);
    EXPECT_EQ(Pixel(14, 14), 0);
  }
}

TEST_F(ImageDrawing, FillRectTakesPlatformColoursAndStaysInsideClipAndSurface) {
  screen_->FillRect(kAll, 255, 0, 0, 5, 5, 0x0000FF);
  EXPECT_EQ(Pixel(0, 0), kRed);
  EXPECT_EQ(Pixel(4, 4), kRed);
  EXPECT_EQ(Pixel(5, 5), 0);
  screen_->FillRect(TsRect{20, 20, 22, 22}, 255, 10, 10, 100, 100, 0xFF00FF);
  EXPECT_EQ(Pixel(20, 20), kKey);
  EXPECT_EQ(Pixel(21, 21), kKey);
  EXPECT_EQ(Pixel(22, 22), 0);
  EXPECT_EQ(Pixel(19, 20), 0);
  // Coordinates far outside the screen are cut, not written.
  screen_->FillRect(kAll, 255, -50000, 230, 50000, 1 << 30, 0xFFFFFF);
  EXPECT_EQ(Pixel(239, 319), 0xFFFF);
  EXPECT_EQ(Pixel(0, 229), 0);

  // Lines and frames draw on the image itself, with the colour turned the same way.
  auto canvas = SolidImage(6, 6, 0);
  canvas->FrameRect(kAll, 255, 0, 0, 6, 6, 0x00FF00);
  EXPECT_EQ(canvas->GetPixel(0, 0), 0x07E0);
  EXPECT_EQ(canvas->GetPixel(5, 5), 0x07E0);
  EXPECT_EQ(canvas->GetPixel(5, 0), 0x07E0);
  EXPECT_EQ(canvas->GetPixel(0, 5), 0x07E0);
  EXPECT_EQ(canvas->GetPixel(2, 2), 0);
  canvas->DrawLine(kAll, 255, 1, 1, 4, 4, 0xFFFFFF);
  EXPECT_EQ(canvas->GetPixel(3, 3), 0xFFFF);
}

TEST_F(ImageDrawing, ColourKeyedPixelsAreNotDrawn) {
  auto picture = SolidImage(3, 1, kRed);
  picture->SetPixel(1, 0, kKey);
  Fill(0x001F);
  picture->Blit(kAll, 255, 0, 0, 3, 1, 0, 0, screen_);
  EXPECT_EQ(Pixel(1, 0), kKey);  // no key yet: drawn as it is
  Fill(0x001F);
  picture->SetColourKey(0xFF00FF);
  picture->Blit(kAll, 255, 0, 0, 3, 1, 0, 0, screen_);
  EXPECT_EQ(Pixel(0, 0), kRed);
  EXPECT_EQ(Pixel(1, 0), 0x001F);
  EXPECT_EQ(Pixel(2, 0), kRed);
}

TEST_F(ImageDrawing, BoundsLimitTheShadedAndStretchedBlitsButNotThePlainOne) {
  auto picture = SolidImage(10, 10, kRed);
  ASSERT_TRUE(screen_->ClipBounds(TsRect{0, 0, 5, 5}));
  picture->Blit(kAll, 255, 0, 0, 10, 10, 0, 0, screen_);
  EXPECT_EQ(Pixel(8, 8), kRed);
  Fill(0x001F);
  picture->BlitStretched(kAll, 255, TsRect{0, 0, 10, 10}, TsRect{0, 0, 20, 20}, screen_);
  EXPECT_EQ(Pixel(4, 4), kRed);
  EXPECT_EQ(Pixel(5, 5), 0x001F);
  picture->BlitShaded(kAll, 255, TsRect{0, 0, 10, 10}, 0, 10, screen_);
  EXPECT_EQ(Pixel(0, 10), 0x001F);  // outside the bounds
  screen_->ResetBounds();
  picture->BlitShaded(kAll, 255, TsRect{0, 0, 10, 10}, 0, 10, screen_);
  EXPECT_EQ(Pixel(0, 10), 0x0000);
  EXPECT_FALSE(screen_->ClipBounds(TsRect{300, 400, 310, 410}));
  EXPECT_EQ(screen_->m_bounds, (TsRect{0, 0, 0, 0}));
}

TEST_F(ImageDrawing, TileRectCoversTheDestinationOrReachesToTheClip) {
  // A 10 x 10 tile over a 20 x 15 destination: columns at 0, 10 and 20,
  // rows at 0 and 10.
  auto tile = SolidImage(10, 10, kRed);
  const TsRect destination{0, 0, 20, 15};
  tile->TileRect(destination, 255, screen_, destination);
  EXPECT_EQ(Pixel(19, 14), kRed);
  EXPECT_EQ(Pixel(20, 0), 0);  // the third column is cut away
  EXPECT_EQ(Pixel(0, 15), 0);  // the second row is cut in half
  Fill(0);
  tile->TileRect(kAll, 255, screen_, destination);
  EXPECT_EQ(Pixel(0, 19), kRed);  // second row whole
  EXPECT_EQ(Pixel(29, 0), kRed);  // third column reaches past the destination
  EXPECT_EQ(Pixel(30, 0), 0);
  EXPECT_EQ(Pixel(0, 20), 0);
}

TEST_F(ImageDrawing, BlitScaledCentredCutsSourceAndDestinationToTheArea) {
  auto picture = SolidImage(10, 10, kRed);
  TsScaledBlit p;
  p.source = TsRect{0, 0, 10, 10};
  p.cx = 50;
  p.cy = 50;
  p.target = screen_;
  p.area = TsRect{0, 0, 200, 200};
  p.scale = 2.0f;
  EXPECT_EQ(picture->BlitScaledCentred(kAll, 255, p), (TsRect{0, 0, 10, 10}));
  EXPECT_EQ(InkColumns(40, 60, 0), std::make_pair(40, 59));
  EXPECT_EQ(Pixel(50, 39), 0);
  EXPECT_EQ(Pixel(50, 59), kRed);
  EXPECT_EQ(Pixel(50, 60), 0);

  Fill(0);
  p.area.right = 50;
  EXPECT_EQ(picture->BlitScaledCentred(kAll, 255, p), (TsRect{0, 0, 5, 10}));
  EXPECT_EQ(InkColumns(40, 60, 0), std::make_pair(40, 49));

  // Unscaled: drawn with the clip only, the result cut to the area.
  Fill(0);
  p.scale = 1.0f;
  EXPECT_EQ(picture->BlitScaledCentred(kAll, 255, p), (TsRect{0, 0, 5, 10}));
  EXPECT_EQ(InkColumns(45, 55, 0), std::make_pair(45, 54));

  p.area = TsRect{0, 0, 10, 10};
  EXPECT_EQ(picture->BlitScaledCentred(kAll, 255, p), (TsRect{-1, -1, -1, -1}));
  p.area = TsRect{0, 0, 200, 200};
  EXPECT_EQ(picture->BlitScaledCentred(kAll, 0, p), (TsRect{-1, -1, -1, -1}));
}

TEST_F(ImageDrawing, ImagesWithoutSurfaceMeasureZeroAndDrawNothing) {
  CTsBitmapImage empty;
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.GetPixel(0, 0), 0);
  empty.SetPixel(0, 0, 1);
  empty.SetColourKey(0);
  empty.Blit(kAll, 255, 0, 0, 10, 10, 0, 0, screen_);
  auto picture = SolidImage(4, 4, kRed);
  picture->Blit(kAll, 255, 0, 0, 4, 4, 0, 0, &empty);  // an off-screen target without surface
  EXPECT_EQ(Pixel(0, 0), 0);
  // Reading and writing outside a surface is ignored.
  EXPECT_EQ(picture->GetPixel(4, 0), 0);
  EXPECT_EQ(picture->GetPixel(-1, 0), 0);
  picture->SetPixel(100, 100, 0);

  // The back-buffer image has the back buffer's size and never frees it.
  EXPECT_EQ(screen_->GetWidth(), 240);
  EXPECT_EQ(screen_->GetHeight(), 320);
  EXPECT_EQ(screen_->m_bounds, (TsRect{0, 0, 240, 320}));
}

TEST_F(ImageDrawing, SharedAndAttachedSurfacesAreNotFreedByTheBorrower) {
  auto owner = SolidImage(3, 3, kRed);
  {
    CTsBitmapImage borrower;
    borrower.ShareSurface(owner.get());
    EXPECT_EQ(borrower.m_bounds, (TsRect{0, 0, 3, 3}));
    EXPECT_EQ(borrower.GetPixel(2, 2), kRed);
  }
  EXPECT_EQ(owner->GetPixel(2, 2), kRed);  // still there (the sanitizer build checks the rest)
  CTsBitmapImage taker;
  taker.AttachSurface(platform::HalCreateSurface(2, 2), false);
  EXPECT_EQ(taker.GetWidth(), 2);
  EXPECT_EQ(taker.m_bounds, (TsRect{0, 0, 0, 0}));  // attaching keeps the bounds
}

TEST_F(ImageDrawing, TwoSourceBlitTakesItsAlphaThroughThePointerAndItsMaskFromTheSecondImage) {
  auto red = SolidImage(2, 1, kRed);
  auto mask = SolidImage(4, 1, 0);
  mask->SetPixel(2, 0, 0xFFFF);
  const int32_t opaque = 255, none = 0;
  red->BlitMasked(kAll, &none, TsRect{0, 0, 2, 1}, 0, 0, 2, 0, mask.get(), screen_);
  EXPECT_EQ(Pixel(0, 0), 0);
  red->BlitMasked(kAll, nullptr, TsRect{0, 0, 2, 1}, 0, 0, 2, 0, mask.get(), screen_);
  EXPECT_EQ(Pixel(0, 0), 0);
  red->BlitMasked(kAll, &opaque, TsRect{0, 0, 2, 1}, 0, 0, 2, 0, mask.get(), screen_);
  EXPECT_EQ(Pixel(0, 0), kRed);
  EXPECT_EQ(Pixel(1, 0), 0);
}

// A whole picture file handed over as one stream.
class BytesStream : public CTsImageStream {
 public:
  explicit BytesStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  void* Open() override { return this; }
  void Begin(void*) override {}
  int32_t Size() override { return static_cast<int32_t>(bytes_.size()); }
  bool Read(void*, void* buffer) override {
    std::copy(bytes_.begin(), bytes_.end(), static_cast<uint8_t*>(buffer));
    return true;
  }
  void End(void*) override {}

 private:
  std::vector<uint8_t> bytes_;
};

TEST_F(ImageDrawing, StreamLoadersDecodeWholePicturesAndLeaveNoSurfaceOnBadBytes) {
  auto original = SolidImage(3, 2, kRed);
  original->SetPixel(2, 1, 0x07E0);
  BytesStream bmp(platform::EncodeBmp16(original->m_surface, nullptr));
  CTsBitmapImage loaded;
  loaded.LoadStream(&bmp);
  ASSERT_EQ(loaded.GetWidth(), 3);
  EXPECT_EQ(loaded.m_bounds, (TsRect{0, 0, 3, 2}));
  EXPECT_EQ(loaded.GetPixel(2, 1), 0x07E0);
  EXPECT_EQ(loaded.GetPixel(0, 0), kRed);

  BytesStream junk(std::vector<uint8_t>(40, 0x42));
  loaded.LoadStream(&junk);
  EXPECT_EQ(loaded.GetWidth(), 0);
  EXPECT_EQ(loaded.m_surface, nullptr);
}

// --- bitmap fonts ----------------------------------------------------------

// A keyed strip: row 0 marks glyph runs, rows 1.. hold the glyphs.
std::unique_ptr<CTsBitmapImage> Strip(const std::vector<std::pair<int, int>>& runs, int width, int height) {
  auto strip = SolidImage(width, height, kKey);
  for (int x = 0; x < width; ++x) strip->SetPixel(x, 0, 0);
  for (auto [s, e] : runs)
    for (int x = s; x < e; ++x) strip->SetPixel(x, 0, 0xFFFF);
  strip->SetColourKey(0xFF00FF);
  return strip;
}

using BitmapFont = HeadlessScreen;

TEST_F(BitmapFont, GlyphsAreTheRulerRunsAndTheLastRepeatsWhenTheRulerEnds) {
  auto strip = Strip({{0, 5}, {6, 10}}, 10, 7);
  strip->SetCharacterSet(u"ABC");
  const TsRect* r = strip->GetGlyphRects();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r[0], (TsRect{0, 1, 5, 7}));
  EXPECT_EQ(r[1], (TsRect{6, 1, 10, 7}));
  EXPECT_EQ(r[2], (TsRect{6, 1, 10, 7}));
  EXPECT_TRUE(strip->GetCharacterSet()->Equals(u"ABC"));
  EXPECT_EQ(strip->GetTextHeight(u"anything"), 7);
}

TEST_F(BitmapFont, CharactersOutsideTheSetUseTheEleventhGlyph) {
  // Glyph k is k + 1 wide.
  std::vector<std::pair<int, int>> runs;
  int x = 0;
  for (int k = 0; k < 12; ++k) {
    runs.push_back({x, x + k + 1});
    x += k + 2;
  }
  auto strip = Strip(runs, x, 5);
  strip->SetCharacterSet(u"0123456789AB");
  CTsRawPtrArray glyphs;
  EXPECT_EQ(strip->GetTextWidth(u"0B", &glyphs), 1 + 12);
  EXPECT_EQ(glyphs.Count(), 2);
  EXPECT_EQ(strip->GetTextWidth(u"?", &glyphs), 11);
  ASSERT_EQ(glyphs.Count(), 1);
  EXPECT_EQ(*static_cast<TsRect*>(glyphs.At(0)), (TsRect{runs[10].first, 1, runs[10].second, 5}));
  EXPECT_EQ(strip->GetTextWidth(u"", &glyphs), 0);
  EXPECT_EQ(glyphs.Count(), 0);

  // A set too short for a fallback glyph leaves unknown characters out.
  auto small = Strip({{0, 2}, {3, 6}}, 6, 5);
  small->SetCharacterSet(u"ab");
  EXPECT_EQ(small->GetTextWidth(u"a?b", &glyphs), 5);
  EXPECT_EQ(glyphs.Count(), 2);
}

TEST_F(BitmapFont, TextIsComposedInTheScratchAndDrawnAtTheBoxOrCentred) {
  // "A" is 3 columns of red, "B" 2 columns of green; their key pixels stay out.
  auto strip = Strip({{0, 3}, {4, 6}}, 6, 5);
  for (int y = 1; y < 5; ++y) {
    for (int x = 0; x < 3; ++x) strip->SetPixel(x, y, kRed);
    for (int x = 4; x < 6; ++x) strip->SetPixel(x, y, 0x07E0);
  }
  strip->SetPixel(1, 2, kKey);
  strip->SetCharacterSet(u"AB");
  auto scratch = SolidImage(64, 20, 0);
  scratch->SetColourKey(0xFF00FF);

  CTsRawPtrArray glyphs;
  const int w = strip->GetTextWidth(u"AB", &glyphs);
  const int h = strip->GetTextHeight(u"AB");
  ASSERT_EQ(w, 5);
  Fill(0x001F);
  strip->DrawText(kAll, 255, 10, 20, 50, 60, 100, 200, scratch.get(), screen_, false, false, w, h, &glyphs);
  // Row 1 of a glyph lands on the text's top row.
  EXPECT_EQ(Pixel(110, 220), kRed);
  EXPECT_EQ(Pixel(112, 220), kRed);
  EXPECT_EQ(Pixel(111, 221), 0x001F);  // the glyph's key pixel
  EXPECT_EQ(Pixel(113, 220), 0x07E0);
  EXPECT_EQ(Pixel(114, 223), 0x07E0);
  EXPECT_EQ(Pixel(114, 224), 0x001F);
  EXPECT_EQ(InkColumns(200, 240, 0x001F), std::make_pair(110, 114));

  Fill(0x001F);
  strip->DrawText(kAll, 255, 10, 20, 50, 60, 0, 0, scratch.get(), screen_, true, true, w, h, &glyphs);
  // x = 10 + 40 / 2 - 5 / 2, y = 20 + 40 / 2 - 5 / 2.
  EXPECT_EQ(InkColumns(0, 320, 0x001F), std::make_pair(28, 32));
  EXPECT_EQ(Pixel(28, 38), kRed);
  EXPECT_EQ(Pixel(28, 37), 0x001F);
  EXPECT_EQ(Pixel(29, 39), 0x001F);

  // The font's alpha applies once; the key around the glyphs stays clean.
  Fill(0);
  strip->m_alpha = 127;
  strip->DrawText(kAll, 255, 0, 0, 0, 0, 0, 0, scratch.get(), screen_, false, false, w, h, &glyphs);
  EXPECT_EQ(Pixel(0, 0), static_cast<uint16_t>(((31 * 128) >> 8) << 11));
  EXPECT_EQ(Pixel(1, 1), 0);
  EXPECT_EQ(Pixel(5, 0), 0);
  Fill(0);
  strip->DrawText(kAll, 0, 0, 0, 0, 0, 0, 0, scratch.get(), screen_, false, false, w, h, &glyphs);
  EXPECT_EQ(InkColumns(0, 320, 0), std::make_pair(-1, -1));
}

TEST_F(BitmapFont, EffectTextGetsAWhiteOutline) {
  auto strip = Strip({{0, 1}}, 1, 3);
  strip->SetPixel(0, 1, kRed);
  strip->SetPixel(0, 2, kRed);
  strip->SetCharacterSet(u"A");
  strip->m_effect = 1;
  auto scratch = SolidImage(32, 20, 0);
  scratch->SetColourKey(0xFF00FF);
  CTsRawPtrArray glyphs;
  const int w = strip->GetTextWidth(u"A", &glyphs);
  strip->DrawText(kAll, 255, 0, 0, 0, 0, 50, 50, scratch.get(), screen_, false, false, w, 3, &glyphs);
  EXPECT_EQ(Pixel(50, 50), kRed);
  EXPECT_EQ(Pixel(50, 51), kRed);
  EXPECT_EQ(Pixel(49, 50), 0xFFFF);
  EXPECT_EQ(Pixel(51, 51), 0xFFFF);
  EXPECT_EQ(Pixel(50, 49), 0xFFFF);
  EXPECT_EQ(Pixel(50, 52), 0xFFFF);
  EXPECT_EQ(Pixel(51, 49), 0);
}

}  // namespace
