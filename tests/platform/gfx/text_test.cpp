/*
 * Checks text measuring, font selection and text drawing on small in-memory surfaces. Each test
 * fills a surface with a known colour, borrows its device context, draws or measures, and then
 * inspects the pixels or the rectangle. The device context is released before the surface goes out
 * of scope.
 */
#include "platform/gfx/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace platform {
namespace {

using SurfacePtr = std::unique_ptr<Surface>;

SurfacePtr Filled(int w, int h, uint16_t value) {
  SurfacePtr s(HalCreateSurface(w, h));
  for (int y = 0; y < h; ++y) std::fill_n(s->Row(y), w, value);
  return s;
}

// DT_CALCRECT draws nothing and writes the text's size into r, so right and bottom are the width
// and height. The length -1 means that the text ends at its null.
Rect Measure(DeviceContext* dc, const char16_t* text) {
  Rect r{0, 0, 100, 100};
  DrawText(dc, text, -1, &r, DT_CALCRECT);
  return r;
}

TEST(TextTest, MeasuresLinesAndWidths) {
  SurfacePtr s = Filled(8, 8, 0);
  DeviceContext* dc = SurfaceGetDC(s.get());
  ASSERT_NE(dc, nullptr);
  const Rect one = Measure(dc, u"Hello");
  EXPECT_EQ(one.left, 0);
  EXPECT_GT(one.right, 20);
  EXPECT_GT(one.bottom, 10);
  // The pair \r\n must count as one break: exactly twice the height, and the width of the widest
  // line.
  const Rect two = Measure(dc, u"Hello\r\nHello");
  EXPECT_EQ(two.bottom, 2 * one.bottom);
  EXPECT_EQ(two.right, one.right);
  EXPECT_LT(Measure(dc, u"iii").right, Measure(dc, u"WWW").right);
  EXPECT_EQ(Measure(dc, u"").right, 0);
  SurfaceReleaseDC(s.get(), dc);
}

TEST(TextTest, FontHeightFollowsTheRequest) {
  SurfacePtr s = Filled(8, 8, 0);
  DeviceContext* dc = SurfaceGetDC(s.get());
  LogFont small{-10, 0, u"Tahoma"}, large{-30, 0, u"Tahoma"}, narrow{-30, 5, u"Tahoma"};
  Font* fs = CreateFontIndirect(&small);
  Font* fl = CreateFontIndirect(&large);
  Font* fn = CreateFontIndirect(&narrow);
  ASSERT_TRUE(fs && fl && fn);
  EXPECT_EQ(SelectObject(dc, fs), nullptr) << "the default font was selected";
  const Rect rs = Measure(dc, u"Sudoku");
  SelectObject(dc, fl);
  const Rect rl = Measure(dc, u"Sudoku");
  EXPECT_EQ(SelectObject(dc, fn), fl);
  const Rect rn = Measure(dc, u"Sudoku");
  // The request is three times as large; asking only for more than twice leaves room for rounding
  // in the font.
  EXPECT_GT(rl.bottom, 2 * rs.bottom);
  EXPECT_GT(rl.right, 2 * rs.right);
  EXPECT_LT(rn.right, rl.right) << "a width asks for narrower glyphs";
  // Puts the default font back before the fonts are deleted, so none is deleted while selected.
  SelectObject(dc, nullptr);
  EXPECT_TRUE(DeleteObject(fs));
  EXPECT_TRUE(DeleteObject(fl));
  EXPECT_TRUE(DeleteObject(fn));
  SurfaceReleaseDC(s.get(), dc);
}

TEST(TextTest, TextOnMagentaKeepsTheKeyClean) {
  SurfacePtr s = Filled(80, 30, kMagenta565);
  DeviceContext* dc = SurfaceGetDC(s.get());
  SetBkColor(dc, 0xFF00FF);
  SetTextColor(dc, 0x000000);
  Rect r{2, 2, 70, 25};
  EXPECT_GT(DrawText(dc, u"Sudoku 9", -1, &r, 0), 0);
  int black = 0;
  for (int y = 0; y < s->height; ++y) {
    for (int x = 0; x < s->width; ++x) {
      const uint16_t p = s->Row(y)[x];
      // Blended edge pixels would match neither the key nor the text colour and would stay as a
      // fringe when the key is made transparent, so on this background only the two pure colours
      // may appear.
      ASSERT_TRUE(p == kMagenta565 || p == 0x0000) << x << "," << y << " " << p;
      if (p == 0) {
        ++black;
        EXPECT_TRUE(PtInRect(&r, Point{x, y})) << "drawn outside its rectangle";
      }
    }
  }
  EXPECT_GT(black, 30);
  SurfaceReleaseDC(s.get(), dc);
}

TEST(TextTest, OpaqueBackgroundAndAntialiasingElsewhere) {
  SurfacePtr s = Filled(60, 30, 0x1234);
  DeviceContext* dc = SurfaceGetDC(s.get());
  SetBkColor(dc, 0xFFFFFF);
  SetTextColor(dc, 0x0000FF);
  Rect r{0, 0, 60, 30};
  DrawText(dc, u"Go", 2, &r, 0);
  std::set<uint16_t> seen;
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x) seen.insert(s->Row(y)[x]);
  EXPECT_TRUE(seen.count(0xFFFF)) << "the line's box takes the background";
  EXPECT_TRUE(seen.count(0xF800)) << "red text";
  // White, red and the untouched 0x1234 account for three values, so more than four needs at least
  // two blended shades.
  EXPECT_GT(seen.size(), 4u) << "edges blend";
  EXPECT_TRUE(seen.count(0x1234)) << "beyond the text's box nothing changes";
  // Cut to a tiny rectangle, and nowhere when it lies outside.
  SurfacePtr t = Filled(40, 40, 0x1234);
  DeviceContext* tdc = SurfaceGetDC(t.get());
  // Only the 2 x 2 pixels from 5 to 6 on each axis may change, however wide the text is.
  Rect tiny{5, 5, 7, 7};
  DrawText(tdc, u"WWWW", -1, &tiny, 0);
  Rect away{-500, -500, -400, -400};
  DrawText(tdc, u"WWWW", -1, &away, 0);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (!PtInRect(&tiny, Point{x, y})) {
        ASSERT_EQ(t->Row(y)[x], 0x1234) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(DrawText(nullptr, u"x", -1, &tiny, 0), 0);
  SurfaceReleaseDC(t.get(), tdc);
  SurfaceReleaseDC(s.get(), dc);
}

}  // namespace
}  // namespace platform
