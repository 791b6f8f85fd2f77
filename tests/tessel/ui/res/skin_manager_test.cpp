// The default skin: pictures and fonts defined from the build's packages,
// only the scratch image and the colour picker loaded at once, sizes for
// both screen resolutions, and the text painter over the skin's fonts.
#include "tessel/ui/res/skin_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "tessel/ui/res/package.h"
#include "tests/tessel/ui/scratch.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

using Skin = uitest::SkinnedScreen;

// The counts come from package files actually read: a skin built from an empty folder reports zero
// entries, as the last fixture test here shows.
TEST_F(Skin, PackagesOpenWithTheirDirectories) {
  EXPECT_GT(skin_->m_fontsPackage->EntryCount(), 0);
  EXPECT_GT(skin_->m_buttonsPackage->EntryCount(), 0);
  EXPECT_GT(skin_->m_frameworkPackage->EntryCount(), 0);
}

TEST_F(Skin, OnlyTheScratchImageAndTheColourPickerLoadAtOnce) {
  // The load flags are still as LoadSkin left them in SetUp. This loop has to run before any text
  // is measured, because measuring alone loads slot 1.
  for (int i = 0; i < CTsImageSet::kSlotCount; ++i) {
    EXPECT_EQ(set_->Slot(i)->GetRef()->IsLoaded(), i == 0 || i == 16) << "slot " << i;
  }
  CTsImage* picker = skin_->m_images[CTsSkinManager::kColourPicker].GetImage();
  ASSERT_NE(picker, nullptr);
  EXPECT_GT(picker->GetWidth(), 0);

  // A painter with the regular font loads it when it first measures.
  CTsTextPainter painter;
  // The copy carries the label's font over without loading it. The image behind slot 1 is loaded
  // by the TextWidth call that follows, which the last check confirms.
  painter.CopyFrom(skin_->m_labelText.m_painter);
  EXPECT_GT(painter.TextWidth(u"Label"), 0);
  EXPECT_TRUE(set_->Slot(1)->GetRef()->IsLoaded());
}

TEST_F(Skin, SizesFollowTheScreenResolution) {
  struct Case {
    bool hiRes;
    int scratchW, scratchH, buttonW, buttonH, tick, rowHeight;
  };
  // The high-resolution values are double the normal ones, for example 1280 to 2560 for the
  // scratch image's width and 17 to 34 for the tick.
  for (const Case c : {Case{false, 1280, 20, 70, 25, 17, 16}, Case{true, 2560, 40, 140, 50, 34, 32}}) {
    // UseSkin destroys the previous set and skin, so the scratch pointer and the button skin
    // reference are taken again in each round. Kept across this call, they would dangle.
    UseSkin(LS_BIN_DIR, c.hiRes);
    CTsImage* scratch = TsFontScratch();
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(scratch->GetWidth(), c.scratchW);
    EXPECT_EQ(scratch->GetHeight(), c.scratchH);
    const CTsButtonTextSkin& b = skin_->m_buttonText;
    EXPECT_EQ(b.m_buttonWidth, c.buttonW);
    EXPECT_EQ(b.m_buttonHeight, c.buttonH);
    EXPECT_EQ(b.m_tickWidth, c.tick);
    EXPECT_EQ(b.m_tickHeight, c.tick);
    EXPECT_EQ(skin_->m_listItemText.m_rowHeight, c.rowHeight);
  }
}

TEST_F(Skin, EveryFontHasAGlyphForEachCharacterOfItsSet) {
  struct Case {
    int handle;
    size_t glyphs;
  };
  // Each handle indexes m_images. The expected count is the length of the font's character set, so
  // a character added to or dropped from a set needs its number changed here.
  for (const Case c : {Case{3, 225}, Case{4, 37}, Case{5, 71}, Case{6, 224}, Case{7, 98}, Case{8, 4}}) {
    CTsImage* font = skin_->m_images[c.handle].GetImage();
    ASSERT_NE(font, nullptr) << c.handle;
    ASSERT_NE(font->GetCharacterSet(), nullptr);
    EXPECT_EQ(static_cast<size_t>(font->GetCharacterSet()->Length()), c.glyphs) << c.handle;
    EXPECT_NE(font->GetGlyphRects(), nullptr) << c.handle;
    CTsRawPtrArray glyphs;
    EXPECT_GT(font->GetTextWidth(u"A", &glyphs), 0) << c.handle;
  }
}

// The glyph the regular font draws for one character.
TsRect GlyphOf(CTsTextPainter& painter, const char16_t* text) {
  // Measuring fills m_glyphs with pointers to the glyph rectangles, so it must come before the
  // read. The rectangle is returned by value and stays usable when the painter measures the next
  // text.
  EXPECT_GT(painter.TextWidth(text), 0);
  EXPECT_EQ(painter.m_glyphs.Count(), 1);
  return *static_cast<const TsRect*>(painter.m_glyphs.At(0));
}

TEST_F(Skin, RegularFontMapsTheDoubledBackslashAndTheNoBreakSpace) {
  CTsTextPainter painter;
  painter.CopyFrom(skin_->m_buttonText.m_painter);
  CTsImage* font = painter.m_font.GetImage();
  ASSERT_NE(font, nullptr);
  const TsRect* rects = font->GetGlyphRects();
  ASSERT_NE(rects, nullptr);
  const TsRect backslash = GlyphOf(painter, u"\\");
  // The set starts at the space, so a glyph's index is its code minus 0x20 as far as the
  // backslash: 0x5C - 0x20 = 60. A lookup that took the later duplicate would return another
  // rectangle.
  EXPECT_EQ(backslash.left, rects[0x5C - 0x20].left);  // the first of the two
  // U+00A0 is not in the set: it draws as the eleventh glyph, the asterisk.
  const TsRect nbsp = GlyphOf(painter, u"\u00A0");
  EXPECT_EQ(nbsp.left, rects[10].left);
  // The asterisk's own index confirms the fallback: 0x2A - 0x20 = 10. The check after it makes
  // sure the no-break space is not simply drawn as a space.
  EXPECT_EQ(GlyphOf(painter, u"*").left, rects[10].left);
  EXPECT_NE(nbsp.left, GlyphOf(painter, u" ").left);
}

TEST_F(Skin, PainterDrawsInItsColourWithAnOpacityFont) {
  CTsTextPainter painter;
  painter.CopyFrom(skin_->m_labelText.m_painter);
  // The colour value keeps red in its low byte, so 0x0000FF becomes 0xF800 in the RGB565 back
  // buffer.
  painter.SetColour(0x0000FF);  // pure red
  const int32_t w =
      painter.Draw(u"WWW", kAll, 255, 10, 10, 200, 60, 0, 0, TsFontScratch(), nullptr, false, false);
  EXPECT_EQ(w, painter.TextWidth(u"WWW"));
  EXPECT_GT(painter.TextHeight(u"WWW"), 0);
  int red = 0, other = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 240; ++x) {
      // The low eleven bits of a pixel hold green and blue. Blended glyph edges such as 0x7800
      // therefore still count as red, while a single green or blue bit puts the pixel among the
      // others.
      const uint16_t p = Pixel(x, y);
      if (p == 0) continue;
      ((p & 0x07FF) == 0) ? ++red : ++other;
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(other, 0);
  // Ink lies where the text starts, within the measured width.
  const auto [first, last] = InkColumns(10, 60, 0);
  EXPECT_GE(first, 10);
  EXPECT_LT(last, 10 + w);
}

TEST_F(Skin, PainterDrawsAKeyedFontInItsOwnColours) {
  CTsTextPainter painter;
  painter.SetFont(skin_->m_images[5]);  // the 20-pixel black keyed font
  painter.SetColour(0x0000FF);
  // The font is black, so the background is made white. On a black one its ink could not be told
  // apart.
  Fill(0xFFFF);
  painter.Draw(u"ABC", kAll, 255, 0, 0, 240, 40, 0, 0, TsFontScratch(), nullptr, true, true);
  int ink = 0, reddish = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 240; ++x) {
      const uint16_t p = Pixel(x, y);
      if (p == 0xFFFF) continue;
      ++ink;
      // This compares the five red bits with the upper five of the six green bits. Pure red 0xF800
      // gives 31 > 0 + 4 and counts, while the grey 0x8410 gives 16 > 16 + 4 and does not. The
      // margin of 4 lets neutral edge pixels differ a little.
      if ((p >> 11) > ((p >> 6) & 0x1F) + 4) ++reddish;
    }
  EXPECT_GT(ink, 20);
  EXPECT_EQ(reddish, 0);
}

TEST_F(Skin, MissingPackagesLeaveTheSkinWithoutPicturesAndDrawNothing) {
  // The scratch folder is empty, so no package is found there. LoadSkin must still finish and
  // leave objects that can be used.
  UseSkin(uitest::ScratchFolder(), false);
  EXPECT_EQ(skin_->m_fontsPackage->EntryCount(), 0);
  CTsTextPainter painter;
  painter.CopyFrom(skin_->m_buttonText.m_painter);
  EXPECT_EQ(painter.TextWidth(u"Text"), 0);
  EXPECT_EQ(painter.Draw(u"Text", kAll, 255, 0, 0, 100, 30, 0, 0, TsFontScratch(), nullptr, true, true), 0);
  // A first column of -1 means that no column holds any ink.
  EXPECT_EQ(InkColumns(0, 320, 0).first, -1);
  // The look is written all the same.
  EXPECT_EQ(skin_->m_buttonText.m_faceColourUp, 0xFF9696u);
}

// This runs without the fixture, so it sets up neither screen nor skin. Draw also gets null images
// and has to return 0 without needing them.
TEST(TextPainter, WithoutAFontNothingIsMeasuredOrDrawn) {
  CTsTextPainter painter;
  EXPECT_EQ(painter.TextWidth(u"abc"), 0);
  EXPECT_EQ(painter.TextHeight(u"abc"), 0);
  EXPECT_EQ(
      painter.Draw(u"abc", TsRect{0, 0, 10, 10}, 255, 0, 0, 10, 10, 0, 0, nullptr, nullptr, false, false), 0);
}

}  // namespace
