/*
 * Checks 16-bit surfaces and the drawing operations of GameDisplay by painting onto small targets
 * and reading the pixels back. Many targets start filled with a sentinel, so counting the pixels
 * that differ shows how much was drawn, while numbered sources show where a pixel came from. The
 * first tests pin exact values, with a plain per-channel blend as the yardstick; later ones run a
 * table of operations and compare whole pictures with each other. The tests own the surfaces and
 * the display only points at them, so a replaced target must be set again before the next draw.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/game_display.h"

namespace platform {
namespace {

using SurfacePtr = std::unique_ptr<Surface>;

// The caller owns the surface. The size must be one HalCreateSurface accepts, since the fill uses
// the result without testing for null. Rows are reached through Row because the pitch may be wider
// than w pixels.
SurfacePtr Make(int w, int h, uint16_t fill = 0) {
  SurfacePtr s(HalCreateSurface(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s->Row(y)[x] = fill;
  return s;
}

// A source whose pixel (x, y) is 0x0100 * (y + 1) + x + 1, so every pixel
// says where it came from.
SurfacePtr Numbered(int w, int h) {
  SurfacePtr s = Make(w, h);
  // In the small sizes used here no number equals the sentinel 0x1234, which would need row 17, so
  // CountChanged sees every numbered pixel that is drawn.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s->Row(y)[x] = uint16_t(0x0100 * (y + 1) + x + 1);
  return s;
}

// The blend as written down in the header, one channel at a time.
uint16_t ReferenceBlend(uint16_t s, uint16_t d, int a) {
  // Multiplying by a + 1 makes 255 a full step of 256 / 256. The shift rounds a negative
  // difference down, so fading to black is not the mirror of fading to white: at 128 a five-bit
  // channel moves up by 3999 >> 8 = 15 but down by 16.
  auto ch = [&](int shift, int mask) {
    const int sc = (s >> shift) & mask, dc = (d >> shift) & mask;
    return (dc + (((sc - dc) * (a + 1)) >> 8)) << shift;
  };
  return uint16_t(ch(11, 31) | ch(5, 63) | ch(0, 31));
}

// A pixel painted in the sentinel colour counts as untouched, so the tests draw in other colours.
int CountChanged(const Surface& s, uint16_t sentinel) {
  int n = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) n += s.Row(y)[x] != sentinel;
  return n;
}

// Each test starts with an 8 x 8 sentinel target and a display at its default alpha, which draws
// opaquely. Assigning a new surface to target frees the old one, hence the SetRenderTarget that
// follows each such assignment.
class BlitTest : public ::testing::Test {
 protected:
  SurfacePtr target = Make(8, 8, 0x1234);
  GameDisplay display;
  void SetUp() override { display.SetRenderTarget(target.get()); }
  uint16_t At(int x, int y) const { return target->Row(y)[x]; }
};

TEST(SurfaceTest, RowsArePaddedToFourBytesAndZeroFilled) {
  SurfacePtr s(HalCreateSurface(3, 2));
  ASSERT_TRUE(s);
  // Three pixels of two bytes make 6, rounded up to the next multiple of four.
  EXPECT_EQ(s->pitch, 8);
  EXPECT_EQ(s->colorKey, -1);
  EXPECT_EQ(GetPixel(s.get(), 2, 1), 0);
  EXPECT_EQ(GetPixel(s.get(), 3, 0), 0) << "outside reads as 0";
  EXPECT_EQ(HalCreateSurface(0, 5), nullptr);
  EXPECT_EQ(HalCreateSurface(-1, 5), nullptr);
  EXPECT_EQ(HalCreateSurface(Surface::kMaxSide, Surface::kMaxSide), nullptr);
}

TEST(SurfaceTest, ColourValuesTruncateToRgb565) {
  EXPECT_EQ(ColourToRGB565(0xFF00FF), 0xF81F);
  EXPECT_EQ(ColourToRGB565(0x0000FF), 0xF800) << "red is the low byte";
  EXPECT_EQ(ColourToRGB565(RGB(7, 3, 7)), 0x0000) << "truncated, not rounded";
  // These are the smallest inputs that survive truncation: 8 >> 3, 4 >> 2 and 8 >> 3 each give 1,
  // which packs to 0x0800 + 0x0020 + 0x0001.
  EXPECT_EQ(ColourToRGB565(RGB(8, 4, 8)), 0x0821);
}

TEST_F(BlitTest, ColourKeyedPixelsAreSkipped) {
  SurfacePtr src = Make(3, 1);
  src->Row(0)[0] = 0xF81F;
  src->Row(0)[1] = 0x07E0;
  src->Row(0)[2] = 0x001F;
  // The key is a property of the source surface and is compared with the source pixel, so the
  // target keeps its own colour under the first pixel.
  src->colorKey = 0xF81F;
  display.Blit(2, 3, src.get());
  EXPECT_EQ(At(2, 3), 0x1234);
  EXPECT_EQ(At(3, 3), 0x07E0);
  EXPECT_EQ(At(4, 3), 0x001F);
  src->colorKey = -1;
  display.Blit(2, 3, src.get());
  EXPECT_EQ(At(2, 3), 0xF81F) << "without a key every pixel is drawn";
}

TEST_F(BlitTest, AlphaFrom252IsOpaqueAndBelowBlends) {
  SurfacePtr white = Make(1, 1, 0xFFFF);
  target = Make(8, 8, 0x0000);
  display.SetRenderTarget(target.get());
  // The blend formula would give 31 * 253 >> 8 = 30 for red at 252, not 31. Full white in the
  // first pixel therefore proves that the source is copied from this alpha on.
  display.SetAlpha(252);
  display.Blit(0, 0, white.get());
  display.SetAlpha(251);
  display.Blit(1, 0, white.get());
  EXPECT_EQ(At(0, 0), 0xFFFF);
  EXPECT_EQ(At(1, 0), 0xF7DE);  // 30, 62, 30
  display.SetAlpha(0);
  display.Blit(2, 0, white.get());
  EXPECT_EQ(At(2, 0), 0x0000) << "alpha 0 draws nothing";
}

// The expected values are worked out beforehand and also checked against ReferenceBlend, so the
// display and the reference cannot be wrong in the same way unnoticed. Red over blue at 100 shows
// both directions: red rises by 31 * 101 >> 8 = 12, and blue falls by 13 to 18, which packs to
// 0x6012.
TEST_F(BlitTest, BlendRuleAtSeveralAlphas) {
  struct Case {
    uint16_t s, d;
    int a;
    uint16_t expected;
  };
  const Case cases[] = {
      {0xFFFF, 0x0000, 128, 0x7BEF}, {0xFFFF, 0x0000, 64, 0x39E7},  {0x0000, 0xFFFF, 128, 0x7BEF},
      {0x0000, 0xFFFF, 251, 0x0000}, {0xF800, 0x001F, 100, 0x6012},
  };
  for (const Case& c : cases) {
    SurfacePtr src = Make(1, 1, c.s);
    // The target pixel is set again for every case, since the blend before has overwritten it.
    target->Row(0)[0] = c.d;
    display.SetAlpha(c.a);
    display.Blit(0, 0, src.get());
    EXPECT_EQ(At(0, 0), c.expected) << "alpha " << c.a;
    EXPECT_EQ(c.expected, ReferenceBlend(c.s, c.d, c.a));
    // Fills and lines blend by the same rule.
    target->Row(1)[0] = c.d;
    display.FillRect(Rect{0, 1, 1, 2}, c.s);
    EXPECT_EQ(At(0, 1), c.expected);
  }
}

TEST_F(BlitTest, BlendMatchesTheRuleForEveryAlpha) {
  // Pseudo-random pixel pairs at every blended alpha, against the rule.
  SurfacePtr src = Make(64, 1), dst = Make(64, 1);
  uint32_t seed = 12345;
  // The fixed seed makes a failure repeatable. The upper half of the state is used because the low
  // bits of such a generator repeat after a short period.
  auto next = [&] { return uint16_t((seed = seed * 1103515245u + 12345u) >> 16); };
  // Alpha 0 draws nothing and 252 upwards copies, so 1 to 251 are all the values that blend.
  for (int a = 1; a < 252; ++a) {
    for (int i = 0; i < 64; ++i) {
      src->Row(0)[i] = next();
      dst->Row(0)[i] = next();
    }
    // The blit overwrites its own input, so the old target pixels are saved for the reference.
    const std::vector<uint16_t> before(dst->Row(0), dst->Row(0) + 64);
    display.SetRenderTarget(dst.get());
    display.SetAlpha(a);
    display.Blit(0, 0, src.get());
    for (int i = 0; i < 64; ++i)
      ASSERT_EQ(dst->Row(0)[i], ReferenceBlend(src->Row(0)[i], before[i], a))
          << "alpha " << a << " pixel " << i;
  }
}

// The mask's six-bit green is widened to eight bits, 32 becoming (32 << 2) | (32 >> 4) = 130, and
// then acts as that pixel's alpha.
TEST_F(BlitTest, MaskGreenGivesTheOpacity) {
  SurfacePtr colour = Make(4, 1, 0xFFFF);
  SurfacePtr mask = Make(4, 1);
  mask->Row(0)[0] = 0x0000;   // green 0: nothing
  mask->Row(0)[1] = 0x07E0;   // green 63: 255, opaque
  mask->Row(0)[2] = 32 << 5;  // green 32: 130
  mask->Row(0)[3] = 0xF81F;   // red and blue do not count
  target = Make(8, 8, 0x0000);
  display.SetRenderTarget(target.get());
  display.BlitWithMask(0, 0, colour.get(), mask.get());
  EXPECT_EQ(At(0, 0), 0x0000);
  EXPECT_EQ(At(1, 0), 0xFFFF);
  EXPECT_EQ(At(2, 0), ReferenceBlend(0xFFFF, 0x0000, 130));
  EXPECT_EQ(At(3, 0), 0x0000);
  // On top of the drawing alpha: opaque mask at alpha 128 blends at 128.
  display.SetAlpha(128);
  display.BlitWithMask(0, 1, colour.get(), mask.get());
  EXPECT_EQ(At(1, 1), ReferenceBlend(0xFFFF, 0x0000, 128));
  // Each opacity is raised by one before multiplying and the product lowered by one again: 131 *
  // 129 >> 8 is 66, so the pixel blends at 65. With an opaque mask the same sum gives 256 * 129 >>
  // 8 = 129, and so exactly the drawing alpha of 128.
  EXPECT_EQ(At(2, 1), ReferenceBlend(0xFFFF, 0x0000, ((131 * 129) >> 8) - 1));
}

TEST_F(BlitTest, MaskSmallerThanColourLimitsTheBlit) {
  SurfacePtr colour = Make(4, 4, 0x0001);
  SurfacePtr mask = Make(2, 2, 0x07E0);
  display.BlitWithMask(0, 0, colour.get(), mask.get());
  // Only the 2 x 2 part that both surfaces have is drawn, not the full 4 x 4 of the colour.
  EXPECT_EQ(CountChanged(*target, 0x1234), 4);
  // If the whole colour surface were stretched, the last target pixel would map outside the mask
  // and stay undrawn.
  display.BlitStretchedWithMask(Rect{0, 4, 8, 8}, colour.get(), mask.get());
  EXPECT_EQ(At(7, 7), 0x0001) << "the stretch maps the part the mask covers";
}

// A 4 x 4 source is pushed over each corner, under narrow, touching and oversized clips, and to
// the ends of the int range, where x + 4 no longer fits an int. At (-2, -2) only its lower right 2
// x 2 is visible, which gives 4.
TEST_F(BlitTest, ClippingAtEveryEdge) {
  struct Case {
    int x, y;
    Rect clip;
    int expected;
  };
  const Case cases[] = {
      {-2, -2, {0, 0, 8, 8}, 4},
      {6, -2, {0, 0, 8, 8}, 4},
      {-2, 6, {0, 0, 8, 8}, 4},
      {6, 6, {0, 0, 8, 8}, 4},
      {2, 2, {3, 3, 5, 5}, 4},
      {2, 2, {0, 0, 2, 8}, 0},
      {2, 2, {-10, -10, 20, 20}, 16},
      {8, 0, {0, 0, 8, 8}, 0},
      {INT_MAX, INT_MAX, {0, 0, 8, 8}, 0},
      {INT_MIN, INT_MIN, {0, 0, 8, 8}, 0},
  };
  SurfacePtr src = Numbered(4, 4);
  for (const Case& c : cases) {
    target = Make(8, 8, 0x1234);
    display.SetRenderTarget(target.get());
    // The clip has to follow SetRenderTarget, which resets it to the whole target.
    display.SetClip(&c.clip);
    display.Blit(c.x, c.y, src.get());
    EXPECT_EQ(CountChanged(*target, 0x1234), c.expected) << c.x << "," << c.y;
  }
  // What is drawn lands where it would have without the clip.
  target = Make(8, 8, 0x1234);
  display.SetRenderTarget(target.get());
  display.Blit(-2, 6, src.get());
  // With x = -2 the first visible column is source column 2, hence 0x0103 in the top row.
  EXPECT_EQ(At(0, 6), 0x0103);
  EXPECT_EQ(At(1, 7), 0x0204);
}

TEST_F(BlitTest, ClipHasExclusiveEdgesAndResetsWithTheTarget) {
  const Rect clip{1, 1, 3, 3};
  display.SetClip(&clip);
  display.FillRect(Rect{0, 0, 8, 8}, 0x0000);
  // The clip covers columns and rows 1 and 2 only, as the 3 is exclusive.
  EXPECT_EQ(CountChanged(*target, 0x1234), 4);
  EXPECT_EQ(At(2, 2), 0x0000);
  EXPECT_EQ(At(3, 3), 0x1234);
  SurfacePtr other = Make(4, 4, 0x1234);
  // The previous target is returned, so a caller can put it back later.
  EXPECT_EQ(display.SetRenderTarget(other.get()), target.get());
  EXPECT_EQ(display.GetClip(), (Rect{0, 0, 4, 4}));
  const Rect huge{-100, -100, 100, 100};
  display.SetClip(&huge);
  EXPECT_EQ(display.GetClip(), (Rect{0, 0, 4, 4})) << "the clip stays inside the target";
}

TEST_F(BlitTest, SourceRectanglesAreClampedToTheSource) {
  SurfacePtr src = Numbered(4, 4);
  // The rectangle's corner, not the source's, is placed at the given position. Source pixel (0, 0)
  // lies two pixels inside this rectangle and so lands on (2, 2).
  const Rect oversized{-2, -2, 10, 10};
  display.Blit(0, 0, src.get(), &oversized);
  EXPECT_EQ(At(1, 1), 0x1234) << "the part outside the source is not drawn";
  EXPECT_EQ(At(2, 2), 0x0101) << "and the rest stays in place";
  EXPECT_EQ(At(5, 5), 0x0404);
  EXPECT_EQ(CountChanged(*target, 0x1234), 16);
  // In turn: inverted, zero width, starting just past the right edge, and lying far away at the
  // end of the int range.
  for (const Rect& r :
       {Rect{3, 3, 1, 1}, Rect{2, 0, 2, 4}, Rect{4, 0, 9, 4}, Rect{INT_MIN, INT_MIN, INT_MIN + 1, 0}}) {
    target = Make(8, 8, 0x1234);
    display.SetRenderTarget(target.get());
    display.Blit(0, 0, src.get(), &r);
    display.BlitStretched(Rect{0, 0, 8, 8}, src.get(), &r);
    display.BlitShaded(0, 0, src.get(), &r);
    EXPECT_EQ(CountChanged(*target, 0x1234), 0);
  }
  // Two pixels from source row 2, starting at column 1, so the first one is 0x0302.
  const Rect part{1, 2, 3, 3};
  display.Blit(5, 5, src.get(), &part);
  EXPECT_EQ(At(5, 5), 0x0302);
  EXPECT_EQ(At(6, 5), 0x0303);
}

// Source and destination overlap with the destination one pixel to the right. A plain
// left-to-right copy would read pixels it had just written and smear 0x0101 over all four.
TEST_F(BlitTest, BlitOntoItselfReadsTheOriginalPixels) {
  SurfacePtr s = Numbered(6, 1);
  display.SetRenderTarget(s.get());
  const Rect r{0, 0, 4, 1};
  display.Blit(1, 0, s.get(), &r);
  EXPECT_EQ(s->Row(0)[1], 0x0101);
  EXPECT_EQ(s->Row(0)[4], 0x0104);
}

TEST_F(BlitTest, StretchIsNearestNeighbourAndClippingDoesNotShift) {
  SurfacePtr src = Numbered(2, 1);
  display.BlitStretched(Rect{0, 0, 4, 2}, src.get());
  EXPECT_EQ((std::vector<uint16_t>{At(0, 0), At(1, 0), At(2, 0), At(3, 0), At(3, 1)}),
            (std::vector<uint16_t>{0x0101, 0x0101, 0x0102, 0x0102, 0x0102}));
  SurfacePtr three = Numbered(3, 1);
  // Three pixels go into two, which tells where the sample is taken. Sampling at pixel centres
  // gives 3 * 3 / (2 * 2) = 2 for the second one, the third source pixel; sampling at left edges
  // would give 1 * 3 / 2 = 1.
  display.BlitStretched(Rect{0, 2, 2, 3}, three.get());
  EXPECT_EQ(At(0, 2), 0x0101);
  EXPECT_EQ(At(1, 2), 0x0103);
  // Half of the destination lies left of the target: the right half shows.
  display.BlitStretched(Rect{-2, 4, 2, 5}, src.get());
  EXPECT_EQ(At(0, 4), 0x0102);
  EXPECT_EQ(At(1, 4), 0x0102);
  src->colorKey = 0x0101;
  target = Make(8, 8, 0x1234);
  display.SetRenderTarget(target.get());
  display.BlitStretched(Rect{0, 0, 8, 8}, src.get());
  EXPECT_EQ(At(0, 0), 0x1234) << "the key is honoured";
  EXPECT_EQ(At(7, 7), 0x0102);
  // The width of this rectangle does not fit an int. Its middle lies at the target's left edge, so
  // the visible pixels belong to the right half and show the second source pixel.
  display.BlitStretched(Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, src.get());
  EXPECT_EQ(At(7, 7), 0x0102);
}

// The source supplies only a shape: its green is never drawn, and each pixel that is not the key
// turns black or, below full alpha, darkens the target by the usual blend.
TEST_F(BlitTest, ShadedDrawsBlackWhereTheSourceIsNotKey) {
  SurfacePtr src = Make(2, 1, 0x07E0);
  src->Row(0)[1] = 0xF81F;
  src->colorKey = 0xF81F;
  target = Make(8, 8, 0xFFFF);
  display.SetRenderTarget(target.get());
  display.BlitShaded(0, 0, src.get());
  EXPECT_EQ(At(0, 0), 0x0000);
  EXPECT_EQ(At(1, 0), 0xFFFF);
  display.SetAlpha(128);
  display.BlitShaded(0, 1, src.get());
  EXPECT_EQ(At(0, 1), ReferenceBlend(0x0000, 0xFFFF, 128));
}

// The single glyph pixel lands on (3, 3). A key pixel is painted white if one of its four direct
// neighbours is not the key, which gives a cross without its centre.
TEST_F(BlitTest, SecondPassOutlinesTheKeyPixelsNextToTheGlyph) {
  SurfacePtr src = Make(3, 3, 0xF81F);
  src->Row(1)[1] = 0x0000;
  src->colorKey = 0xF81F;
  display.BlitSecondPass(2, 2, src.get());
  EXPECT_EQ(At(3, 2), 0xFFFF);
  EXPECT_EQ(At(2, 3), 0xFFFF);
  EXPECT_EQ(At(4, 3), 0xFFFF);
  EXPECT_EQ(At(3, 4), 0xFFFF);
  EXPECT_EQ(At(3, 3), 0x1234) << "the glyph itself is left to the first pass";
  EXPECT_EQ(At(2, 2), 0x1234) << "diagonals are not outlined";
  EXPECT_EQ(CountChanged(*target, 0x1234), 4);
  // Neighbours outside the source rectangle do not count.
  target = Make(8, 8, 0x1234);
  display.SetRenderTarget(target.get());
  // This column holds only key pixels. The glyph pixel beside it is outside the rectangle, so it
  // earns no outline.
  const Rect left{0, 0, 1, 3};
  display.BlitSecondPass(0, 0, src.get(), &left);
  EXPECT_EQ(CountChanged(*target, 0x1234), 0);
  // Without a key there is no background pixel that could become an outline.
  src->colorKey = -1;
  display.BlitSecondPass(0, 0, src.get());
  EXPECT_EQ(CountChanged(*target, 0x1234), 0);
}

TEST_F(BlitTest, TwoSourceUsesTheSecondSurfaceAsAMaskAtItsOffset) {
  SurfacePtr a = Numbered(3, 1);
  SurfacePtr b = Make(4, 1);
  b->Row(0)[2] = 0x07E0;  // B's pixel 2 opens A's pixel 1 when x2 = 1
  b->Row(0)[3] = 0x07E0;
  // The offset 1 pairs A's pixels 0, 1 and 2 with B's pixels 1, 2 and 3, of which the first is
  // closed.
  display.BlitTwoSource(0, 0, a.get(), 1, 0, b.get());
  EXPECT_EQ(At(0, 0), 0x1234);
  EXPECT_EQ(At(1, 0), 0x0102);
  EXPECT_EQ(At(2, 0), 0x0103);
  // Where B ends, nothing is drawn.
  display.BlitTwoSource(0, 1, a.get(), 2, 0, b.get());
  EXPECT_EQ(At(0, 1), 0x0101);
  EXPECT_EQ(At(1, 1), 0x0102);
  EXPECT_EQ(At(2, 1), 0x1234);
  display.BlitTwoSource(0, 2, a.get(), INT_MIN, INT_MAX, b.get());
  // Two pixels came from each of the first two calls, so the call with extreme offsets has added
  // none.
  EXPECT_EQ(CountChanged(*target, 0x1234), 4);
}

TEST_F(BlitTest, RotationTurnsCounterClockwiseAboutTheCentre) {
  SurfacePtr src = Numbered(2, 1);  // A = 0x0101 left of B = 0x0102
  display.BlitRotated(5, 5, 0.0f, src.get());
  EXPECT_EQ(At(4, 4), 0x0101);
  EXPECT_EQ(At(5, 4), 0x0102);
  target = Make(8, 8, 0x1234);
  display.SetRenderTarget(target.get());
  display.BlitRotated(5, 5, 90.0f, src.get());
  EXPECT_EQ(At(4, 5), 0x0101);
  EXPECT_EQ(At(4, 4), 0x0102) << "B, right of A, turns to above it";
  EXPECT_EQ(CountChanged(*target, 0x1234), 2);
  target = Make(8, 8, 0x1234);
  display.SetRenderTarget(target.get());
  display.BlitRotated(5, 5, 180.0f, src.get());
  // The single row spans y = 4.5 to 5.5 about the centre, with the pixel centres of rows 4 and 5
  // exactly on its edges. Unturned it fills row 4; after a half turn the edges change places and
  // it fills row 5.
  EXPECT_EQ(At(5, 5), 0x0101);
  EXPECT_EQ(At(4, 5), 0x0102);
  // Onto itself: a half turn of a 2 x 1 surface about its centre swaps the pixels.
  display.SetRenderTarget(src.get());
  // Each pixel's new value comes from the other one, so reading after the first write would leave
  // both the same.
  display.BlitRotated(1, 0, 180.0f, src.get());
  EXPECT_EQ(src->Row(0)[0], 0x0102);
  EXPECT_EQ(src->Row(0)[1], 0x0101);
  display.SetRenderTarget(target.get());
  display.BlitRotated(INT_MAX, INT_MIN, 45.0f, src.get());
  // NaN and positions at the int limits have to draw nothing, and the count stays at the two
  // pixels of the half turn.
  display.BlitRotated(4, 4, std::numeric_limits<float>::quiet_NaN(), src.get());
  EXPECT_EQ(CountChanged(*target, 0x1234), 2);
}

TEST_F(BlitTest, LinesIncludeBothEnds) {
  display.DrawLine(0, 0, 3, 1, 0x0000);
  EXPECT_EQ(At(0, 0), 0x0000);
  EXPECT_EQ(At(3, 1), 0x0000);
  // A line has one pixel per step of its longer axis plus the starting one: 3 + 1 here, and 5 + 1
  // for the upward line below. Equal ends leave a single pixel.
  EXPECT_EQ(CountChanged(*target, 0x1234), 4);
  target = Make(8, 8, 0x1234);
  display.SetRenderTarget(target.get());
  display.DrawLine(2, 6, 2, 1, 0x0000);
  EXPECT_EQ(CountChanged(*target, 0x1234), 6);
  display.DrawLine(5, 5, 5, 5, 0x0001);
  EXPECT_EQ(At(5, 5), 0x0001);
}

TEST_F(BlitTest, AClippedLineKeepsThePixelsOfTheWholeLine) {
  // A line far longer than the target: only its visible pixels are visited,
  // and they are those of the same line drawn on a big enough surface.
  SurfacePtr big = Make(64, 64, 0x1234);
  display.SetRenderTarget(big.get());
  display.DrawLine(-20, -7, 43, 20, 0x0000);
  target = Make(8, 8, 0x1234);
  display.SetRenderTarget(target.get());
  const Rect clip{0, 0, 8, 8};
  display.SetClip(&clip);
  // This line falls 27 rows over 63 columns and stands at about y = 1.57 when it reaches column 0.
  // Restarting it from a rounded point at the clip edge would lose that fraction and could move
  // later pixels.
  display.DrawLine(-20, -7, 43, 20, 0x0000);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x, y), big->Row(y)[x]) << x << "," << y;
  // The longer axis has about four thousand million steps here, so walking to the visible part
  // pixel by pixel is no option.
  display.DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0x0000);
  display.DrawLine(INT_MIN, 3, INT_MAX, 3, 0x0002);
  EXPECT_EQ(At(7, 3), 0x0002);
}

TEST_F(BlitTest, HorizontalAndVerticalLinesCoverLengthPlusOne) {
  display.DrawHLine(1, 1, 3, 0x0000);
  EXPECT_EQ(CountChanged(*target, 0x1234), 4);
  EXPECT_EQ(At(4, 1), 0x0000);
  display.DrawVLine(6, 2, 0, 0x0000);
  // Length 0 still draws the starting pixel, whereas -1 below draws nothing, so the count goes
  // from 4 to 5.
  EXPECT_EQ(At(6, 2), 0x0000);
  display.DrawHLine(0, 5, -1, 0x0000);
  display.DrawVLine(0, 5, -1, 0x0000);
  EXPECT_EQ(CountChanged(*target, 0x1234), 5);
  // The pixel count, length plus one, does not fit an int here.
  display.DrawHLine(-5, 7, INT_MAX, 0x0001);
  EXPECT_EQ(At(7, 7), 0x0001);
  display.DrawVLine(7, -5, INT_MAX, 0x0003);
  EXPECT_EQ(At(7, 0), 0x0003);
  // A frame of four such lines closes at every corner.
  target = Make(8, 8, 0x1234);
  display.SetRenderTarget(target.get());
  display.DrawHLine(1, 1, 3, 0);
  display.DrawVLine(1, 1, 3, 0);
  display.DrawVLine(4, 1, 3, 0);
  display.DrawHLine(1, 4, 3, 0);
  EXPECT_EQ(At(4, 4), 0x0000);
  // The frame runs from 1 to 4 on both axes: four sides of 4 pixels less the four shared corners.
  EXPECT_EQ(CountChanged(*target, 0x1234), 12);
}

// Every drawing operation, placed at (x, y) with an optional source
// rectangle, for the tests that hold for all of them.
struct Operation {
  const char* name;
  // False for operations whose draw ignores the rectangle; the source rectangle test skips them.
  bool takesSourceRect;
  bool stretches;  // the source rectangle fills the destination
  // A null rectangle means the whole source.
  std::function<void(GameDisplay&, int x, int y, const Rect* r)> draw;
};

// The functions hold the two surface pointers, not copies, so both surfaces must outlive the
// returned list.
std::vector<Operation> AllOperations(const Surface* src, const Surface* mask) {
  return {
      {"Blit", true, false, [=](GameDisplay& d, int x, int y, const Rect* r) { d.Blit(x, y, src, r); }},
      {"BlitWithMask", true, false,
       [=](GameDisplay& d, int x, int y, const Rect* r) { d.BlitWithMask(x, y, src, mask, r); }},
      // B lies over A's own pixels, wherever the rectangle starts.
      {"BlitTwoSource", true, false,
       [=](GameDisplay& d, int x, int y, const Rect* r) {
         // The offset counts from the rectangle's corner. Passing that corner keeps each mask
         // pixel on the same source pixel when the rectangle is clamped; a fixed 0 would shift the
         // mask against the source.
         d.BlitTwoSource(x, y, src, r ? r->left : 0, r ? r->top : 0, mask, r);
       }},
      {"BlitShaded", true, false,
       [=](GameDisplay& d, int x, int y, const Rect* r) { d.BlitShaded(x, y, src, r); }},
      {"BlitSecondPass", true, false,
       [=](GameDisplay& d, int x, int y, const Rect* r) { d.BlitSecondPass(x, y, src, r); }},
      {"BlitStretched", true, true,
       [=](GameDisplay& d, int x, int y, const Rect* r) {
         // Eleven by seven is no whole multiple of the 6 x 5 source, so a sampling position that
         // shifts under clipping changes pixels.
         d.BlitStretched(Rect{x, y, x + 11, y + 7}, src, r);
       }},
      {"BlitStretchedWithMask", true, true,
       [=](GameDisplay& d, int x, int y, const Rect* r) {
         d.BlitStretchedWithMask(Rect{x, y, x + 9, y + 13}, src, mask, r);
       }},
      {"BlitRotated", false, false,
       [=](GameDisplay& d, int x, int y, const Rect*) { d.BlitRotated(x + 3, y + 3, 30.0f, src); }},
      {"FillRect", false, false,
       [=](GameDisplay& d, int x, int y, const Rect*) {
         d.FillRect(Rect{x, y, x + 6, y + 5}, 0x4321);
       }},
      {"DrawLine", false, false,
       [=](GameDisplay& d, int x, int y, const Rect*) { d.DrawLine(x, y + 4, x + 9, y, 0x4321); }},
      {"DrawHLine", false, false,
       [=](GameDisplay& d, int x, int y, const Rect*) { d.DrawHLine(x, y, 7, 0x4321); }},
      {"DrawVLine", false, false,
       [=](GameDisplay& d, int x, int y, const Rect*) { d.DrawVLine(x, y, 7, 0x4321); }},
  };
}

// Supplies the shared source and mask, and draws every picture on a fresh target with a fresh
// display, so no clip or alpha carries over from one operation to the next.
class EveryOperationTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kSentinel = 0x1234;
  EveryOperationTest() {
    // A numbered source with a few key pixels (so the outline pass has
    // edges) and a mask of many opacities.
    for (int y = 0; y < src->height; ++y) {
      // The factors spread the opacities over the six-bit range, from 0 at (0, 0) to values such
      // as 93 % 64 = 29 at (5, 4).
      for (int x = 0; x < src->width; ++x) mask->Row(y)[x] = uint16_t(((x * 13 + y * 7) % 64) << 5);
    }
    // This is the number of pixel (0, 0), so that pixel becomes a key pixel along with the two set
    // below.
    src->colorKey = 0x0101;
    src->Row(2)[2] = 0x0101;
    src->Row(4)[5] = 0x0101;
  }
  // A fresh w x h target; draws `op` on it at `alpha` with `clip` (null: all).
  SurfacePtr Draw(const Operation& op, int w, int h, int alpha, const Rect* clip, int x, int y,
                  const Rect* r) {
    SurfacePtr t = Make(w, h, kSentinel);
    GameDisplay d;
    d.SetRenderTarget(t.get());
    // Must come after SetRenderTarget, which would undo the clip.
    d.SetClip(clip);
    d.SetAlpha(alpha);
    op.draw(d, x, y, r);
    return t;
  }
  // Both surfaces are filled before the constructor body above uses them, since members are
  // initialised first. Their equal size means the mask never narrows a blit.
  SurfacePtr src = Numbered(6, 5);
  SurfacePtr mask = Make(6, 5);
};

TEST_F(EveryOperationTest, TheTargetsEdgesCutWithoutShifting) {
  // Drawn across each edge and corner of a 16 x 16 target, every operation
  // leaves the pixels it would leave inside a 48 x 48 target drawn 16 pixels
  // further in.
  const int positions[] = {-20, -7, -3, 0, 5, 12, 15, 16, 30};
  for (const Operation& op : AllOperations(src.get(), mask.get())) {
    // One opaque and one blended alpha, so both ways of writing pixels are tried at each edge.
    for (int alpha : {255, 128}) {
      for (int y : positions) {
        for (int x : positions) {
          const SurfacePtr small = Draw(op, 16, 16, alpha, nullptr, x, y, nullptr);
          // At the outermost positions the big target cuts the drawing too, but only its middle 16
          // x 16 square is compared.
          const SurfacePtr big = Draw(op, 48, 48, alpha, nullptr, x + 16, y + 16, nullptr);
          for (int py = 0; py < 16; ++py)
            for (int px = 0; px < 16; ++px)
              ASSERT_EQ(small->Row(py)[px], big->Row(py + 16)[px + 16])
                  << op.name << " at " << x << "," << y << " alpha " << alpha << ", pixel " << px << ","
                  << py;
        }
      }
    }
  }
}

TEST_F(EveryOperationTest, TheClipCutsAtEachEdgeAndItsRightAndBottomAreExclusive) {
  const Rect clip{4, 5, 11, 13};
  // The values crowd around the clip's edges, 4 and 11 across and 5 and 13 down, to catch limits
  // that are off by one.
  const int positions[] = {-2, 1, 3, 4, 7, 9, 10, 11, 12};
  for (const Operation& op : AllOperations(src.get(), mask.get())) {
    for (int y : positions) {
      for (int x : positions) {
        const SurfacePtr clipped = Draw(op, 16, 16, 200, &clip, x, y, nullptr);
        const SurfacePtr whole = Draw(op, 16, 16, 200, nullptr, x, y, nullptr);
        for (int py = 0; py < 16; ++py) {
          for (int px = 0; px < 16; ++px) {
            // PtInRect also leaves out the right and bottom edges, so column 10 is expected to be
            // drawn and column 11 to keep the sentinel.
            const uint16_t expected = PtInRect(&clip, Point{px, py}) ? whole->Row(py)[px] : kSentinel;
            ASSERT_EQ(clipped->Row(py)[px], expected)
                << op.name << " at " << x << "," << y << ", pixel " << px << "," << py;
          }
        }
      }
    }
  }
}

TEST_F(EveryOperationTest, SourceRectanglesAreClampedToTheSource) {
  // Beyond the source, a rectangle draws what its part inside the source
  // draws, where that part would have gone (the stretches scale that part
  // onto the whole destination); wholly outside, inverted or empty, nothing.
  const Rect partly[] = {{-3, -2, 9, 8}, {-2, -1, 3, 2}, {4, 3, 20, 20}, {INT_MIN, 1, 2, INT_MAX}};
  const Rect outside[] = {{-5, -5, -1, -1}, {6, 0, 9, 5}, {0, 5, 6, 9}, {3, 3, 1, 1}, {2, 2, 2, 4}};
  for (const Operation& op : AllOperations(src.get(), mask.get())) {
    if (!op.takesSourceRect) continue;
    for (const Rect& r : partly) {
      const Rect inside = Intersect(r, src->Bounds());
      // The part inside moves by as much as was cut off on the left and top: {-3, -2, 9, 8} loses
      // 3 columns and 2 rows, so its pixels are expected from (5, 4) instead of (2, 2). The
      // difference is taken in 64 bits because 0 - INT_MIN overflows an int.
      const int64_t dx = op.stretches ? 0 : int64_t{inside.left} - r.left;
      const int64_t dy = op.stretches ? 0 : int64_t{inside.top} - r.top;
      if (dx > 100 || dy > 100) {
        // Too far to see: a rectangle from INT_MIN puts its visible part off the target.
        EXPECT_EQ(CountChanged(*Draw(op, 16, 16, 255, nullptr, 2, 2, &r), kSentinel), 0) << op.name;
        continue;
      }
      const SurfacePtr got = Draw(op, 24, 24, 255, nullptr, 2, 2, &r);
      const SurfacePtr want = Draw(op, 24, 24, 255, nullptr, int(2 + dx), int(2 + dy), &inside);
      // Guards the comparison below, which two empty pictures would pass.
      EXPECT_GT(CountChanged(*want, kSentinel), 0) << op.name;
      for (int py = 0; py < 24; ++py)
        for (int px = 0; px < 24; ++px)
          ASSERT_EQ(got->Row(py)[px], want->Row(py)[px])
              << op.name << " rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom
              << ", pixel " << px << "," << py;
    }
    // Besides the distant and inverted ones, two of these start exactly on the source's right and
    // bottom edges, and the last has no width.
    for (const Rect& r : outside)
      EXPECT_EQ(CountChanged(*Draw(op, 24, 24, 255, nullptr, 2, 2, &r), kSentinel), 0)
          << op.name << " rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

// Null stands for the back buffer in both directions, so the value SetRenderTarget returns can be
// passed back to restore the earlier target, whichever it was.
TEST(GameDisplayTest, NullTargetMeansTheBackBuffer) {
  struct Source : BackBufferSource {
    SurfacePtr buffer = Make(4, 4);
    Surface* LockBackBuffer() override { return buffer.get(); }
  } source;
  // No target has been set yet, so the display asks its source for the buffer.
  GameDisplay display(&source);
  EXPECT_EQ(display.GetRenderTarget(), source.buffer.get());
  SurfacePtr other = Make(2, 2);
  EXPECT_EQ(display.SetRenderTarget(other.get()), nullptr) << "the previous target was the back buffer";
  EXPECT_EQ(display.SetRenderTarget(nullptr), other.get());
  display.FillRect(Rect{0, 0, 1, 1}, 0x0042);
  EXPECT_EQ(source.buffer->Row(0)[0], 0x0042);
  // With neither a source nor a target, drawing must do nothing rather than use a null surface.
  GameDisplay none;
  none.FillRect(Rect{0, 0, 1, 1}, 0);
  none.Blit(0, 0, other.get());  // no target: nothing happens
}

}  // namespace
}  // namespace platform
