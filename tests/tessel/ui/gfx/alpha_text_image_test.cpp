// Alpha images (masked blits, self-masked fonts and their colour, the font
// strip compaction), text images in the platform's font, and the screen
// device's image factories, back-buffer image and presenting.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "tessel/ui/gfx/alpha_image.h"
#include "tessel/ui/gfx/text_image.h"
#include "tests/tessel/ui/image_fixture.h"

namespace {

using uitest::HeadlessScreen;
using uitest::SolidImage;

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGrey = 0x8410;  // green bits 0x20: opacity 130

// Raw RGB565 rows of a surface's pitch.
class RawStream : public CTsImageStream {
 public:
  RawStream(int w, int h, std::vector<uint16_t> pixels) : w_(w), h_(h) {
    const int pitch = platform::SurfacePitch(w);
    bytes_.assign(static_cast<size_t>(pitch) * h, 0);
    for (int y = 0; y < h; ++y)
      std::memcpy(&bytes_[static_cast<size_t>(y) * pitch], &pixels[static_cast<size_t>(y) * w],
                  size_t(w) * 2);
  }
  void* Open() override { return this; }
  void Begin(void*) override {}
  int32_t Size() override { return static_cast<int32_t>(bytes_.size()) + extra_; }
  bool Read(void*, void* buffer) override {
    std::memcpy(buffer, bytes_.data(), bytes_.size());
    return true;
  }
  void End(void*) override {}
  int32_t Width() override { return w_; }
  int32_t Height() override { return h_; }
  int extra_ = 0;

 private:
  int w_, h_;
  std::vector<uint8_t> bytes_;
};

// Runs of white in row 0 of the colour surface.
std::vector<std::pair<int, int>> Runs(CTsImage& image) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < image.GetWidth();) {
    if (image.GetPixel(x, 0) != 0xFFFF) {
      ++x;
      continue;
    }
    int e = x;
    while (e < image.GetWidth() && image.GetPixel(e, 0) == 0xFFFF) ++e;
    runs.push_back({x, e});
    x = e;
  }
  return runs;
}

// An anti-aliased font strip: the space's mark at column 0, glyphs given by
// their inked columns (row 1 holds the ink), everything else black.
std::unique_ptr<CTsAlphaImage> FontStrip(int width, const std::vector<int>& inked) {
  auto strip = std::make_unique<CTsAlphaImage>();
  strip->CreateBlank(width, 3);
  strip->SetPixel(0, 0, 0xFFFF);
  for (int x : inked) strip->SetPixel(x, 1, kGrey);
  return strip;
}

TEST(AlphaImageCompaction, GlyphsBecomeMarkedRunsWithTheirBlankColumnAndSeparators) {
  // Space mark, three blank columns, a glyph at 4-6, three blank, a glyph at
  // 10-11, and one blank column that is the strip's last.
  struct Case {
    int width;
    bool narrow;
    std::vector<std::pair<int, int>> runs;
    int compactedWidth;
  };
  const std::vector<Case> cases = {
      {13, true, {{0, 1}, {2, 6}, {7, 10}}, 11},
      // More blank columns at the end: the strip's last column is one more glyph.
      {15, true, {{0, 1}, {2, 6}, {7, 10}, {11, 12}}, 13},
      {13, false, {{0, 1}, {2, 6}, {8, 11}}, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << (c.narrow ? " narrow" : " wide"));
    auto strip = FontStrip(c.width, {4, 5, 6, 10, 11});
    strip->CompactGlyphStrip(c.narrow);
    EXPECT_EQ(strip->GetWidth(), c.compactedWidth);
    ASSERT_NE(strip->m_alphaSurface, nullptr);
    EXPECT_EQ(strip->m_alphaSurface->width, c.compactedWidth);
    EXPECT_EQ(Runs(*strip), c.runs);
    // The glyphs' ink moved with them, into both surfaces.
    EXPECT_EQ(strip->GetPixel(2, 1), kGrey);
    EXPECT_EQ(strip->GetPixel(4, 1), kGrey);
    EXPECT_EQ(strip->GetPixel(5, 1), 0);
    EXPECT_EQ(strip->GetPixel(c.runs[2].first + 1, 1), kGrey);
    EXPECT_EQ(platform::GetPixel(strip->m_alphaSurface, 2, 1), kGrey);
    EXPECT_EQ(strip->m_bounds, (TsRect{0, 0, c.compactedWidth, 3}));
  }
}

TEST(AlphaImageCompaction, NarrowGapsAreRewrittenWithoutLosingColumns) {
  // Glyphs with a single blank column between them: rewriting in place would
  // overrun columns not yet read.
  auto strip = FontStrip(9, {3, 5, 7});
  strip->CompactGlyphStrip(true);
  const auto runs = Runs(*strip);
  ASSERT_EQ(runs.size(), 4u);
  for (size_t k = 1; k < runs.size(); ++k) {
    EXPECT_EQ(runs[k].second - runs[k].first, 2);
    EXPECT_EQ(strip->GetPixel(runs[k].first, 1), kGrey) << k;
  }
  // A picture without the space's mark is left alone.
  auto plain = std::make_unique<CTsAlphaImage>();
  plain->CreateBlank(5, 2);
  plain->CompactGlyphStrip(true);
  EXPECT_EQ(plain->GetWidth(), 5);
}

using AlphaImage = HeadlessScreen;

TEST_F(AlphaImage, SelfMaskedFontsTakeTheTextColourAndFadeWithTheirGreyLevels) {
  RawStream stream(4, 1, {0xFFFF, kGrey, 0x0000, 0xFFFF});
  CTsAlphaImage font;
  font.LoadRawStream(&stream);
  ASSERT_EQ(font.m_selfMasked, 1);
  font.SetFontColour(0x0000FF);
  font.Blit(kAll, 255, 0, 0, 4, 1, 10, 10, screen_);
  EXPECT_EQ(Pixel(10, 10), kRed);
  EXPECT_EQ(Pixel(11, 10), static_cast<uint16_t>(((31 * 131) >> 8) << 11));
  EXPECT_EQ(Pixel(12, 10), 0);

  // A pair is not self-masked: its colours stay.
  RawStream colour(2, 1, {0x07E0, 0x07E0});
  RawStream mask(2, 1, {0xFFFF, 0x0000});
  CTsAlphaImage pair;
  pair.LoadRawStreamPair(&colour, &mask);
  pair.SetFontColour(0x0000FF);
  pair.Blit(kAll, 255, 0, 0, 2, 1, 20, 20, screen_);
  EXPECT_EQ(Pixel(20, 20), 0x07E0);
  EXPECT_EQ(Pixel(21, 20), 0);
}

TEST_F(AlphaImage, MaskedBlitsNeedBothSurfacesAndCombineTheCallersAlpha) {
  RawStream colour(2, 1, {kRed, kRed});
  RawStream mask(2, 1, {0xFFFF, kGrey});
  CTsAlphaImage image;
  image.LoadRawStreamPair(&colour, &mask);
  image.Blit(kAll, 127, 0, 0, 2, 1, 0, 0, screen_);
  // Opacity 255 at alpha 127 is 127; opacity 130 at 127 is (131 * 128 >> 8) - 1 = 64.
  EXPECT_EQ(Pixel(0, 0), static_cast<uint16_t>(((31 * 128) >> 8) << 11));
  EXPECT_EQ(Pixel(1, 0), static_cast<uint16_t>(((31 * 65) >> 8) << 11));

  RawStream colourOnly(2, 1, {kRed, kRed});
  RawStream tooBig(2, 1, {0, 0});
  tooBig.extra_ = 100;  // more bytes than the surface holds: refused
  CTsAlphaImage half;
  half.LoadRawStreamPair(&colourOnly, &tooBig);
  EXPECT_EQ(half.m_alphaSurface, nullptr);
  half.Blit(kAll, 255, 0, 0, 2, 1, 0, 5, screen_);
  EXPECT_EQ(Pixel(0, 5), 0);
}

TEST_F(AlphaImage, PartialTilesAreCutToTheDestination) {
  RawStream colour(10, 1, std::vector<uint16_t>(10, kRed));
  RawStream mask(10, 1, std::vector<uint16_t>(10, 0xFFFF));
  CTsAlphaImage image;
  image.LoadRawStreamPair(&colour, &mask);
  image.TileRectPart(kAll, 255, screen_, TsRect{3, 0, 28, 2}, TsRect{0, 0, 10, 1});
  EXPECT_EQ(InkColumns(0, 2, 0), std::make_pair(3, 27));
  EXPECT_EQ(Pixel(27, 1), kRed);  // second row of 1-pixel tiles
  EXPECT_EQ(Pixel(28, 0), 0);
}

TEST_F(AlphaImage, AlphaFontTextDrawsAtTheFontsOwnOpacity) {
  auto strip = FontStrip(13, {4, 5, 6, 10, 11});
  strip->CompactGlyphStrip(true);
  strip->SetCharacterSet(u" ab");
  // Make the glyphs' ink opaque white through the mask.
  for (int x = 0; x < strip->GetWidth(); ++x)
    if (platform::GetPixel(strip->m_alphaSurface, x, 1) != 0) strip->m_alphaSurface->Row(1)[x] = 0xFFFF;
  CTsRawPtrArray glyphs;
  const int w = strip->GetTextWidth(u"ab", &glyphs);
  EXPECT_EQ(w, 4 + 3);
  strip->DrawText(kAll, 50, 0, 0, 100, 40, 5, 7, nullptr, screen_, false, false, w, 3, &glyphs);
  EXPECT_EQ(Pixel(5, 7), kGrey);  // "a", ink at its first column
  EXPECT_EQ(Pixel(8, 7), 0);      // its blank column
  EXPECT_EQ(Pixel(9, 7), kGrey);  // "b" right after it
  EXPECT_EQ(Pixel(5, 8), 0);
  Fill(0);
  strip->DrawText(kAll, 255, 0, 0, 100, 40, 0, 0, nullptr, screen_, true, true, w, 3, &glyphs);
  // x = 100 / 2 - 7 / 2, y = 40 / 2 - 3 / 2.
  EXPECT_EQ(Pixel(47, 19), kGrey);
}

// --- text images -----------------------------------------------------------

using TextImage = HeadlessScreen;

TEST_F(TextImage, MeasuresAndDrawsInThePlatformFontOnce) {
  std::unique_ptr<CTsImage> text(g_screen.CreateTextImage(false));
  ASSERT_NE(dynamic_cast<CTsTextImage*>(text.get()), nullptr);
  EXPECT_EQ(text->m_alpha, 255);
  text->CreateFont(-14, 0, u"Tahoma");
  const int w = text->GetTextWidth(u"Lattice", nullptr);
  const int h = text->GetTextHeight(u"Lattice");
  EXPECT_GT(w, 20);
  EXPECT_GT(h, 8);
  EXPECT_GT(text->GetTextWidth(u"Lattice Lattice", nullptr), w);

  auto scratch = SolidImage(200, 40, 0);
  scratch->SetColourKey(0xFF00FF);
  Fill(0xFFFF);
  text->SetText(u"Lattice");
  text->DrawText(kAll, 255, 30, 40, 0, 0, 0, 0, scratch.get(), screen_, false, false, w, h, nullptr);
  const auto ink = InkColumns(0, 320, 0xFFFF);
  EXPECT_GE(ink.first, 30);
  EXPECT_LT(ink.second, 30 + w);
  EXPECT_GT(ink.second - ink.first, w / 2);
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x) ASSERT_NE(Pixel(x, y), 0xF81F) << x << "," << y;

  // The text is forgotten after drawing.
  Fill(0xFFFF);
  text->DrawText(kAll, 255, 30, 40, 0, 0, 0, 0, scratch.get(), screen_, false, false, w, h, nullptr);
  EXPECT_EQ(InkColumns(0, 320, 0xFFFF), std::make_pair(-1, -1));
}

TEST_F(TextImage, EffectTextIsOutlinedInWhite) {
  std::unique_ptr<CTsImage> text(g_screen.CreateTextImage(true));
  EXPECT_EQ(text->m_effect, 1);
  const int w = text->GetTextWidth(u"X", nullptr), h = text->GetTextHeight(u"X");
  auto scratch = SolidImage(64, 40, 0);
  scratch->SetColourKey(0xFF00FF);
  Fill(0x001F);
  text->SetText(u"X");
  text->DrawText(kAll, 255, 10, 10, 0, 0, 0, 0, scratch.get(), screen_, false, false, w, h, nullptr);
  int white = 0, black = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      white += Pixel(x, y) == 0xFFFF;
      black += Pixel(x, y) == 0x0000;
    }
  EXPECT_GT(black, 5);
  EXPECT_GT(white, 5);
}

// --- the screen device -----------------------------------------------------

using ScreenImages = HeadlessScreen;

TEST_F(ScreenImages, FactoriesMakeEachKindAndOnlyThePlainOneKeepsTheEffect) {
  std::unique_ptr<CTsImage> plain(g_screen.CreateImageWithMode(true));
  std::unique_ptr<CTsImage> alpha(g_screen.CreateAlphaImageWithMode(true));
  std::unique_ptr<CTsImage> bare(g_screen.CreateImage());
  ASSERT_NE(dynamic_cast<CTsBitmapImage*>(plain.get()), nullptr);
  ASSERT_NE(dynamic_cast<CTsAlphaImage*>(alpha.get()), nullptr);
  EXPECT_EQ(plain->m_effect, 1);
  EXPECT_EQ(alpha->m_effect, 0);
  EXPECT_EQ(bare->m_effect, 0);
  EXPECT_EQ(bare->m_surface, nullptr);
  EXPECT_EQ(alpha->m_surface, nullptr);
}

TEST_F(ScreenImages, AttachingAgainKeepsTheImageAndPresentingShowsTheBackBuffer) {
  CTsBitmapImage* image = g_screen.GetBackBufferImage();
  EXPECT_EQ(image->m_backBuffer, 1);
  EXPECT_EQ(image->m_borrowed, 1);
  g_screen.AttachDisplay(game_.GetDisplay(), game_.GetHalDisplay());
  EXPECT_EQ(g_screen.GetBackBufferImage(), image);

  image->FillRect(kAll, 255, 0, 0, 240, 320, 0x0000FF);
  const int before = harness_.PresentCount();
  g_screen.Present();
  EXPECT_EQ(harness_.PresentCount(), before + 1);
  EXPECT_EQ(harness_.ScreenPixel(239, 319), kRed);
  image->FillRect(kAll, 255, 0, 0, 240, 320, 0x00FF00);
  g_screen.PresentRect(0, 0, 10, 10);
  EXPECT_EQ(harness_.Backend().LastPresentRect(), (TsRect{0, 0, 10, 10}));
  EXPECT_EQ(harness_.ScreenPixel(5, 5), 0x07E0);
  EXPECT_EQ(harness_.ScreenPixel(20, 20), kRed);
  // Drawing still reaches the back buffer after presenting.
  image->FillRect(kAll, 255, 0, 0, 1, 1, 0xFFFFFF);
  EXPECT_EQ(Pixel(0, 0), 0xFFFF);

  g_screen.AttachDisplay(nullptr);
  EXPECT_EQ(g_screen.GetBackBufferImage(), nullptr);
  EXPECT_EQ(g_screen.m_display, nullptr);
}

}  // namespace
