// The build's real packages through the image loaders: every bitmap font
// yields one glyph per character of its set and draws a sample text at its
// measured width; pictures and their masks draw with alpha and colour key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "tessel/ui/gfx/alpha_image.h"
#include "tessel/ui/res/package.h"
#include "tests/tessel/ui/image_fixture.h"

namespace {

constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kKey = 0xF81F;

// With the flag set the backslash appears twice, giving 96 characters instead of 95. A character's
// position in the set is its glyph's index in the strip, so a strip holding two backslash glyphs
// needs both entries or every later character would be off by one.
std::u16string Printable(bool backslashTwice) {
  std::u16string s;
  for (char16_t c = 0x20; c <= 0x7E; ++c) {
    s += c;
    if (c == u'\\' && backslashTwice) s += c;
  }
  return s;
}

// Follows the code page's order from 0x80: 32 characters up to 0x9F, with the control codes kept
// where no printable character exists, then a plain space in the place of 0xA0. The order must not
// change, since it decides which glyph each character gets.
std::u16string Cp1252Upper() {
  std::u16string s =
      u"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D"
      u"\u017D\u008F\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A"
      u"\u0153\u009D\u017E\u0178 ";
  for (char16_t c = 0xA1; c <= 0xFF; ++c) s += c;
  return s;
}

// One strip to check; the order of `set` must match the order of the glyphs in the picture.
struct FontCase {
  const char16_t* package;
  const char16_t* entry;
  bool alpha;  // an anti-aliased strip, compacted on load
  std::u16string set;
};

std::vector<FontCase> Fonts() {
  return {
      {u"fonts.vfs", u"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", true, Printable(true) + u"_" + Cp1252Upper()},
      {u"fonts.vfs", u"Skin_FONT_FAC_20_XCELSION_BOLD.bmp", true, u" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {u"fonts.vfs", u"Skin_FONT_RGB_20_BLACK.bmp", false,
       u" ./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz(),:'-"},
      {u"fonts.vfs", u"Skin_FONT_RGB_26_BLACK.bmp", false, Printable(false) + u"_" + Cp1252Upper()},
      {u"fonts.vfs", u"Skin_FONT_RGB_28_WHITE.bmp", false, Printable(false) + u"_\u00AC\u00A6"},
      {u"fonts.vfs", u"Skin_FONT_SIPSPECIAL.bmp", false, u"ABCD"},
      {u"pkgst.vfs", u"Skin_FONT_STRIP.bmp", false, u" 123456789"},
      {u"pkgst.vfs", u"Skin_FONT_BLUNT_FAC.bmp", true, u" 0123456789?X"},
      {u"pkgst.vfs", u"Skin_FONT_SCRATCH_FAC.bmp", true, u" 0123456789"},
  };
}

class RealPackages : public uitest::BuiltPackagesScreen {
 protected:
  // Loaded as the skin loads each kind of font.
  std::unique_ptr<CTsGlyphImage> LoadFont(CTsPackage& package, const FontCase& f) {
    std::unique_ptr<CTsGlyphImage> font;
    if (f.alpha) {
      font = std::make_unique<CTsAlphaImage>();
      font->LoadPackageEntry(&package, f.entry);
      // Compaction moves the glyphs and narrows the strip, so it comes before the character set is
      // given and the glyphs are measured.
      font->CompactGlyphStrip(true);
    } else {
      font = std::make_unique<CTsBitmapImage>();
      font->LoadPackageEntry(&package, f.entry);
      // Magenta, which reads back as kKey in RGB565.
      font->SetColourKey(0xFF00FF);
    }
    font->SetCharacterSet(f.set.c_str());
    return font;
  }
};

TEST_F(RealPackages, EveryFontHasOneGlyphPerCharacterAndDrawsItsSampleAtItsWidth) {
  // The loop keeps the returned vector alive, so the set pointer handed to each font stays valid
  // while that font is in use.
  for (const FontCase& f : Fonts()) {
    SCOPED_TRACE(std::string(f.entry, f.entry + std::char_traits<char16_t>::length(f.entry)));
    CTsPackage package(f.package);
    std::unique_ptr<CTsGlyphImage> font = LoadFont(package, f);
    ASSERT_GT(font->GetWidth(), 0);
    const TsRect* r = font->GetGlyphRects();
    ASSERT_NE(r, nullptr);
    // One run per character: no rectangle repeats because the ruler ran out.
    for (size_t k = 1; k < f.set.size(); ++k) {
      // Rectangles must run left to right without overlapping; touching ones are fine.
      ASSERT_GE(r[k].left, r[k - 1].right) << "glyph " << k;
      ASSERT_GT(r[k].Width(), 0) << "glyph " << k;
    }
    ASSERT_LE(r[f.set.size() - 1].right, font->GetWidth());
    // Recounts the glyphs without the font's own scan: a mark starts where row 0 turns white, and
    // column 0 is tested first so that column -1 is never read.
    int marks = 0;
    for (int x = 0; x < font->GetWidth(); ++x)
      marks += font->GetPixel(x, 0) == 0xFFFF && (x == 0 || font->GetPixel(x - 1, 0) != 0xFFFF);
    EXPECT_EQ(marks, static_cast<int>(f.set.size()));

    // The sample: the set's characters after the first, up to six.
    const std::u16string sample = f.set.substr(1, 6);
    int expected = 0;
    // Every sample character comes from the set, so find always succeeds; for a doubled character
    // it gives the first position.
    for (char16_t c : sample) expected += r[f.set.find(c)].Width();
    CTsRawPtrArray glyphs;
    const int w = font->GetTextWidth(sample.c_str(), &glyphs);
    EXPECT_EQ(w, expected);
    EXPECT_EQ(glyphs.Count(), static_cast<int>(sample.size()));
    // A character outside the set is measured as glyph 10, so the set needs at least 11 entries.
    // For " 0123456789" that glyph is "9"; "ABCD" is too short and skips this.
    if (f.set.size() > 10) {
      CTsRawPtrArray other;
      EXPECT_EQ(font->GetTextWidth(u"\u4E00", &other), r[10].Width());
    }

    const int h = font->GetTextHeight(sample.c_str());
    EXPECT_EQ(h, font->GetHeight());
    auto scratch = uitest::SolidImage(240, 48, 0);
    scratch->SetColourKey(0xFF00FF);
    Fill(kBlue);
    font->SetFontColour(0x0000FF);
    font->DrawText(kAll, 255, 20, 100, 220, 160, 0, 0, scratch.get(), screen_, false, false, w, h, &glyphs);
    const auto ink = InkColumns(0, 320, kBlue);
    // InkColumns gives -1 when nothing was drawn, so this also catches an empty result.
    ASSERT_GE(ink.first, 20);
    EXPECT_LT(ink.second, 20 + w);
    // The ink must span more than half the measured width, which a sample that stopped after its
    // first glyphs would miss.
    EXPECT_GT(ink.second - ink.first + 1, w / 2);
    for (int x = 0; x < 240; ++x) {
      // Row 99 lies just above the text's top at 100 and must stay background, while row 101 may
      // hold ink but no leftover key colour.
      EXPECT_EQ(Pixel(x, 99), kBlue);
      EXPECT_NE(Pixel(x, 101), kKey);
    }
  }
}

TEST_F(RealPackages, PicturePairsDrawThroughTheirMaskAndKeyedPicturesSkipTheirKey) {
  CTsPackage buttons(u"buttonx.vfs");
  CTsAlphaImage face;
  face.LoadPackagePair(&buttons, u"ButtonX01.bmp", u"ButtonX01_A.bmp");
  ASSERT_GT(face.GetWidth(), 0);
  ASSERT_NE(face.m_alphaSurface, nullptr);
  ASSERT_EQ(face.m_alphaSurface->width, face.GetWidth());
  Fill(kBlue);
  face.Blit(kAll, 255, 0, 0, face.GetWidth(), face.GetHeight(), 0, 0, screen_);
  int opaque = 0, clear = 0;
  for (int y = 0; y < std::min(face.GetHeight(), 320); ++y)
    for (int x = 0; x < std::min(face.GetWidth(), 240); ++x) {
      // Only the two extreme mask values have an exact expected result; pixels in between are
      // blended and are not compared.
      const uint16_t m = platform::GetPixel(face.m_alphaSurface, x, y);
      if (m == 0xFFFF) {
        ++opaque;
        ASSERT_EQ(Pixel(x, y), face.GetPixel(x, y)) << x << "," << y;
      } else if (m == 0) {
        ++clear;
        ASSERT_EQ(Pixel(x, y), kBlue) << x << "," << y;
      }
    }
  // Without both kinds of pixel in the mask, the loop above would have proved nothing about one of
  // them.
  EXPECT_GT(opaque, 0);
  EXPECT_GT(clear, 0);

  CTsPackage fonts(u"fonts.vfs");
  CTsBitmapImage keyed;
  keyed.LoadPackageEntry(&fonts, u"Skin_FONT_RGB_20_BLACK.bmp");
  keyed.SetColourKey(0xFF00FF);
  ASSERT_GT(keyed.GetWidth(), 0);
  Fill(kBlue);
  keyed.Blit(kAll, 255, 0, 0, 240, keyed.GetHeight(), 0, 0, screen_);
  int keyPixels = 0;
  for (int y = 0; y < keyed.GetHeight(); ++y)
    for (int x = 0; x < std::min(keyed.GetWidth(), 240); ++x) {
      const uint16_t p = keyed.GetPixel(x, y);
      keyPixels += p == kKey;
      ASSERT_EQ(Pixel(x, y), p == kKey ? kBlue : p) << x << "," << y;
    }
  EXPECT_GT(keyPixels, 0);

  // A name no entry has leaves the image without a surface.
  keyed.LoadPackageEntry(&fonts, u"skin_font_rgb_20_black.bmp");
  // The name differs from the real entry only in case, so lookup is case-sensitive, and the failed
  // load also drops the picture held before.
  EXPECT_EQ(keyed.GetWidth(), 0);
  EXPECT_EQ(keyed.m_bounds, (TsRect{0, 0, 0, 0}));
}

}  // namespace
