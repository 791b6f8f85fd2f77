// The text layout: cutting into words, wrapping into lines, alignment, caret
// moves and in-place editing, on a synthetic font whose glyph widths are
// known; measuring and drawing runs on a real font of the build's packages.
#include "tessel/ui/widgets/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "tessel/ui/res/package.h"
#include "tests/tessel/ui/image_fixture.h"

namespace {

constexpr int kGlyph = 10;  // every glyph but '.'
constexpr int kHeight = 12;
constexpr uint16_t kInk = 0x07E0;
constexpr uint16_t kKey = 0xF81F;
constexpr uint16_t kGround = 0x001F;
const char16_t* const kSet = u" abcdefghijklmnopqrstuvwxyz.";

// A font strip: glyphs of 10 columns ('.' of 1) separated by an unmarked
// column, solid ink except the space, which is all colour key.
class StripFontRef : public CTsImageRef {
 public:
  bool Load() override {
    auto image = std::make_unique<CTsBitmapImage>();
    std::vector<int> widths;
    for (const char16_t* p = kSet; *p != 0; ++p) widths.push_back(*p == u'.' ? 1 : kGlyph);
    int total = 0;
    for (int w : widths) total += w + 1;
    image->CreateBlank(total, kHeight);
    int x = 0;
    for (size_t k = 0; k < widths.size(); ++k) {
      for (int c = 0; c <= widths[k]; ++c) {
        const bool glyph = c < widths[k];
        image->SetPixel(x + c, 0, glyph ? 0xFFFF : 0x0000);
        for (int y = 1; y < kHeight; ++y) image->SetPixel(x + c, y, (glyph && k != 0) ? kInk : kKey);
      }
      x += widths[k] + 1;
    }
    image->SetCharacterSet(kSet);
    m_image = std::move(image);
    return true;
  }
};

// The word list as text: '|' anchor, '_' space, '/' line break, '~' wrap
// marker, text words as themselves separated by their anchors.
std::u16string Words(const CTsTextLayout& layout) {
  std::u16string s;
  for (int i = 0; i < layout.m_words.Count(); ++i) {
    const CTsTextWord* w = layout.WordAt(i);
    if (w->m_anchor) s += u'|';
    if (w->m_space) s += u'_';
    if (w->m_lineBreak) s += u'/';
    if (w->m_wrapMarker) s += u'~';
    if (w->m_text) s += w->m_run->Buffer();
  }
  return s;
}

// The visible words of each line as "text@left" ('_' for a space).
std::vector<std::string> Lines(const CTsTextLayout& layout) {
  std::vector<std::string> lines;
  for (int l = 0; l < layout.m_lines.Count(); ++l) {
    std::string line;
    const CTsTextLine* current = layout.LineAt(l);
    for (int k = 0; k < current->Count(); ++k) {
      const CTsTextWord* w = current->WordAt(k);
      if (!w->m_text && !w->m_space) continue;
      EXPECT_EQ(w->m_rect.top, l * kHeight);
      if (!line.empty()) line += ' ';
      line += (w->m_space ? std::string("_") : TsUtf16ToUtf8(w->m_run->Buffer())) + "@" +
              std::to_string(w->m_rect.left);
    }
    lines.push_back(line);
  }
  return lines;
}

class TextLayout : public uitest::HeadlessScreen {
 protected:
  void SetUp() override {
    uitest::HeadlessScreen::SetUp();
    font_.SetRef(&fontRef_, false);
  }
  void TearDown() override {
    layout_.reset();
    font_.Clear();
    uitest::HeadlessScreen::TearDown();
  }

  // Sets the text as the text box does and wraps it in a rectangle of the
  // width.
  CTsTextLayout& Layout(const char16_t* text, int width, bool editing = true) {
    layout_ = std::make_unique<CTsTextLayout>();
    layout_->SetFont(font_);
    layout_->m_singleLine = 0;
    layout_->m_textRect = TsRect{0, 0, width, 100};
    layout_->m_sourceText.Assign(text);
    layout_->m_dirty = 1;
    layout_->Split();
    layout_->m_dirty = 1;
    layout_->Reflow();
    layout_->m_editing = editing ? 1 : 0;
    return *layout_;
  }
  int CaretPosition() const { return layout_->m_words.Find(layout_->m_caretWord); }

  StripFontRef fontRef_;
  CTsImageHandle font_;
  std::unique_ptr<CTsTextLayout> layout_;
};

TEST_F(TextLayout, TextIsCutIntoTokensBetweenAnchors) {
  struct Case {
    const char16_t* text;
    const char16_t* words;
  } cases[] = {
      {u"", u"|"},
      {u"ab cd", u"|ab|_|cd|"},
      {u"  x", u"|_|_|x|"},
      {u"\r\r\rword", u"|/|/|/|word|"},
      {u"a\nb\r", u"|a\nb|/|"},
  };
  for (const Case& c : cases) EXPECT_EQ(Words(Layout(c.text, 200)), c.words) << TsUtf16ToUtf8(c.text);

  CTsTextLayout& layout = Layout(nullptr, 200);
  EXPECT_EQ(Words(layout), u"|");
  EXPECT_EQ(layout.m_lines.Count(), 0);
  EXPECT_EQ(layout.m_caretWord, layout.WordAt(0));
}

TEST_F(TextLayout, WithoutFontOnlyTheFirstAnchorAndWithoutRectangleNoLines) {
  CTsTextLayout bare;
  bare.m_sourceText.Assign(u"ab cd");
  bare.m_textRect = TsRect{0, 0, 100, 100};
  bare.m_dirty = 1;
  bare.Split();
  bare.Reflow();
  EXPECT_EQ(Words(bare), u"|");
  EXPECT_EQ(bare.m_lines.Count(), 0);

  CTsTextLayout& layout = Layout(u"ab cd", 0);
  EXPECT_EQ(Words(layout), u"|ab|_|cd|");
  EXPECT_EQ(layout.m_lines.Count(), 0);
  EXPECT_EQ(layout.m_dirty, 0);
}

TEST_F(TextLayout, WordsWrapIntoLines) {
  struct Case {
    const char16_t* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {u"ab cd", 200, {"ab@0 _@20 cd@30"}},
      // Each line break ends a line, also at the start of one.
      {u"\r\r\rword", 200, {"", "", "", "word@0"}},
      // A word too wide for the rectangle stays alone and reaches past it.
      {u"abcdefghijkl ab", 100, {"abcdefghijkl@0", "ab@0"}},
      // Reaching exactly to the right edge already wraps.
      {u"ab cd", 50, {"ab@0 _@20", "cd@0"}},
      {u"ab cd", 51, {"ab@0 _@20 cd@30"}},
      // Spaces at a line start are not placed.
      {u"  ab\r cd", 200, {"ab@0", "cd@0"}},
      {u"abc  de", 40, {"abc@0", "de@0"}},
      // A line break after a word that fills its line adds no empty line.
      {u"abcde\rxy", 50, {"abcde@0", "xy@0"}},
      {u"ab\r", 200, {"ab@0", ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Lines(Layout(c.text, c.width)), c.lines) << TsUtf16ToUtf8(c.text) << " in " << c.width;
}

TEST_F(TextLayout, LinesAlignWithoutTheirLeadingSpaces) {
  struct Case {
    const char16_t* text;
    bool centred;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      // 101 pixels in 200: the shift 99 / 2 truncates to 49.
      {u"abcdefghij.", true, 200, {"abcdefghij.@49"}},
      {u"abcdefghij.", false, 200, {"abcdefghij.@99"}},
      {u" ab", true, 100, {"ab@40"}},
      // The space before the wrap stays on the first line and counts.
      {u"ab cd", true, 50, {"ab@10 _@30", "cd@15"}},
      {u"ab cd", false, 50, {"ab@20 _@40", "cd@30"}},
  };
  for (const Case& c : cases) {
    layout_ = std::make_unique<CTsTextLayout>();
    layout_->SetFont(font_);
    layout_->m_centred = c.centred;
    layout_->m_rightAligned = !c.centred;
    layout_->m_textRect = TsRect{0, 0, c.width, 100};
    layout_->m_sourceText.Assign(c.text);
    layout_->m_dirty = 1;
    layout_->Split();
    layout_->Reflow();
    EXPECT_EQ(Lines(*layout_), c.lines) << TsUtf16ToUtf8(c.text);
  }
}

TEST_F(TextLayout, ReflowAgainGivesTheSameLinesWithoutDuplicateAnchors) {
  CTsTextLayout& layout = Layout(u"ab cd ef", 50);
  const auto lines = Lines(layout);
  EXPECT_EQ(lines, (std::vector<std::string>{"ab@0 _@20", "cd@0 _@20", "ef@0"}));
  EXPECT_EQ(Words(layout), u"|ab|_|~|cd|_|~|ef|");
  layout.m_dirty = 1;
  layout.Reflow();
  EXPECT_EQ(Lines(layout), lines);
  EXPECT_EQ(Words(layout), u"|ab|_|~|cd|_|~|ef|");

  // Wider, the markers go and the pairs with them.
  layout.m_textRect.right = 200;
  layout.m_dirty = 1;
  layout.Reflow();
  EXPECT_EQ(Words(layout), u"|ab|_|cd|_|ef|");
  EXPECT_EQ(layout.m_lines.Count(), 1);
}

TEST_F(TextLayout, OverflowIsTheHeightPastTheRectangle) {
  CTsTextLayout& layout = Layout(u"a\rb\rc", 200);
  layout.m_textRect.bottom = 20;
  layout.m_dirty = 1;
  layout.Reflow();
  EXPECT_EQ(layout.m_overflow, 3 * kHeight - 20);
  layout.m_textRect.bottom = 3 * kHeight;
  layout.m_dirty = 1;
  layout.Reflow();
  EXPECT_EQ(layout.m_overflow, 0);
}

TEST_F(TextLayout, CaretCrossesSpacesInOneStepAndStopsInsideWords) {
  CTsTextLayout& layout = Layout(u"ab cd", 200);
  // | ab | _ | cd |
  const std::vector<std::pair<int, int>> right = {{1, 1}, {2, 0}, {4, 0}, {5, 1}, {6, 0}};
  for (const auto& [word, index] : right) {
    ASSERT_EQ(layout.CaretRight(), 1);
    EXPECT_EQ(CaretPosition(), word);
    EXPECT_EQ(layout.m_caretIndex, index);
  }
  EXPECT_EQ(layout.CaretRight(), 0);
  const std::vector<std::pair<int, int>> left = {{5, 1}, {4, 0}, {2, 0}, {1, 1}, {0, 0}};
  for (const auto& [word, index] : left) {
    ASSERT_EQ(layout.CaretLeft(), 1);
    EXPECT_EQ(CaretPosition(), word);
    EXPECT_EQ(layout.m_caretIndex, index);
  }
  EXPECT_EQ(layout.CaretLeft(), 0);

  layout.m_editing = 0;
  EXPECT_EQ(layout.CaretRight(), 0);
  EXPECT_EQ(CaretPosition(), 0);
}

TEST_F(TextLayout, CaretOffsetMeasuresTheCharactersBeforeTheCaret) {
  CTsTextLayout& layout = Layout(u"abcd", 200);
  EXPECT_EQ(layout.CaretOffset(), 0);
  layout.CaretRight();
  layout.CaretRight();
  EXPECT_EQ(layout.m_caretIndex, 2);
  EXPECT_EQ(layout.CaretOffset(), 2 * kGlyph);
}

TEST_F(TextLayout, TypingBuildsWordsAndKeepsTheAnchorOrder) {
  CTsTextLayout& layout = Layout(u"", 200);
  for (char16_t c : std::u16string(u"hi")) layout.InsertChar(c);
  layout.InsertSpace();
  layout.InsertChar(u'x');
  EXPECT_EQ(Words(layout), u"|hi|_|x|");
  EXPECT_EQ(CaretPosition(), 6);
  EXPECT_EQ(std::u16string(layout.GetText().Buffer()), u"hi x");

  // Between a space and a line break a character gets a word of its own.
  layout_ = nullptr;
  CTsTextLayout& other = Layout(u"a \rb", 200);
  other.CaretRight();
  other.CaretRight();
  EXPECT_EQ(CaretPosition(), 4);
  other.InsertChar(u'z');
  EXPECT_EQ(Words(other), u"|a|_|z|/|b|");
  EXPECT_EQ(CaretPosition(), 6);
  EXPECT_EQ(other.m_dirty, 1);
  other.Reflow();
  EXPECT_EQ(Lines(other), (std::vector<std::string>{"a@0 _@10 z@20", "b@0"}));
}

TEST_F(TextLayout, SpaceAndLineBreakSplitTheWordAtTheCaret) {
  CTsTextLayout& layout = Layout(u"abcd", 200);
  layout.CaretRight();
  layout.CaretRight();
  layout.InsertSpace();
  EXPECT_EQ(Words(layout), u"|ab|_|cd|");
  EXPECT_EQ(CaretPosition(), 4);
  EXPECT_EQ(layout.m_caretIndex, 0);

  layout.CaretRight();
  layout.m_singleLine = 1;
  layout.InsertLineBreak();
  EXPECT_EQ(Words(layout), u"|ab|_|cd|");
  layout.m_singleLine = 0;
  layout.InsertLineBreak();
  EXPECT_EQ(Words(layout), u"|ab|_|c|/|d|");
  EXPECT_EQ(CaretPosition(), 8);
  EXPECT_EQ(std::u16string(layout.GetText().Buffer()), u"ab c\rd");
  layout.Reflow();
  EXPECT_EQ(Lines(layout), (std::vector<std::string>{"ab@0 _@20 c@30", "d@0"}));
}

TEST_F(TextLayout, DeleteForwardRemovesCharactersAndTokens) {
  CTsTextLayout& layout = Layout(u"ab cd", 200);
  layout.CaretRight();
  layout.CaretRight();
  // On the anchor in front of the space: the words meet.
  EXPECT_EQ(layout.DeleteForward(), 1);
  EXPECT_EQ(Words(layout), u"|ab|cd|");
  EXPECT_EQ(std::u16string(layout.GetText().Buffer()), u"abcd");
  EXPECT_EQ(layout.DeleteForward(), 1);
  EXPECT_EQ(Words(layout), u"|ab|d|");
  EXPECT_EQ(layout.DeleteForward(), 1);
  EXPECT_EQ(Words(layout), u"|ab|");
  EXPECT_EQ(layout.DeleteForward(), 0);

  // Inside a word; deleting its last character moves the caret behind it.
  layout.CaretLeft();
  EXPECT_EQ(layout.m_caretIndex, 1);
  EXPECT_EQ(layout.DeleteForward(), 1);
  EXPECT_EQ(Words(layout), u"|a|");
  EXPECT_EQ(CaretPosition(), 2);

  layout.m_editing = 0;
  layout.CaretLeft();
  EXPECT_EQ(layout.DeleteForward(), 0);
  EXPECT_EQ(Words(layout), u"|a|");
}

TEST_F(TextLayout, DeleteForwardAtALineEndReachesIntoTheWrappedLine) {
  CTsTextLayout& layout = Layout(u"ab cd", 50);
  ASSERT_EQ(Words(layout), u"|ab|_|~|cd|");
  layout.CaretRight();
  layout.CaretRight();
  layout.CaretRight();
  EXPECT_EQ(CaretPosition(), 4);
  EXPECT_EQ(layout.DeleteForward(), 1);
  EXPECT_EQ(std::u16string(layout.GetText().Buffer()), u"ab d");
  // The caret stood on the anchor after the marker; it survives the reflow.
  const CTsTextWord* caret = layout.m_caretWord;
  layout.Reflow();
  EXPECT_EQ(layout.m_caretWord, caret);
  EXPECT_EQ(CaretPosition(), 4);
  EXPECT_EQ(Words(layout), u"|ab|_|d|");
  EXPECT_EQ(Lines(layout), (std::vector<std::string>{"ab@0 _@20 d@30"}));
}

TEST_F(TextLayout, HitTestPutsTheCaretAtThePoint) {
  CTsTextLayout& layout = Layout(u"ab cd\rxyz", 200);
  // | ab | _ | cd | / | xyz |
  struct Case {
    int x, y;
    int word, index;
  } cases[] = {
      {15, 5, 1, 1},     // inside ab, after its first glyph
      {3, 5, 0, 0},      // before ab's first glyph half
      {25, 5, 2, 0},     // on the space: the anchor in front of it
      {150, 5, 6, 0},    // right of the first line: its end
      {29, 15, 9, 2},    // inside xyz
      {150, 90, 10, 0},  // below the text: the last word
  };
  for (const Case& c : cases) {
    layout.HitTest(c.x, c.y);
    EXPECT_EQ(CaretPosition(), c.word) << c.x << "," << c.y;
    EXPECT_EQ(layout.m_caretIndex, c.index) << c.x << "," << c.y;
  }

  layout.m_scrollOffset = kHeight;
  layout.HitTest(15, 3);
  EXPECT_EQ(CaretPosition(), 9);
  layout.HitTest(15, -kHeight - 1);
  EXPECT_EQ(CaretPosition(), 9);
  layout.m_scrollOffset = 0;
  layout.m_editing = 0;
  layout.HitTest(15, 5);
  EXPECT_EQ(CaretPosition(), 9);
}

TEST_F(TextLayout, NewFontMeasuresEveryWordAgain) {
  CTsTextLayout& layout = Layout(u"ab cd", 200);
  layout.SetFont(font_);
  EXPECT_EQ(layout.m_dirty, 0);

  StripFontRef second;
  CTsImageHandle other;
  other.SetRef(&second, false);
  layout.SetFont(other);
  EXPECT_EQ(layout.WordAt(1)->m_run->m_font.GetRef(), &second);
  EXPECT_EQ(layout.m_lines.Count(), 1);
  layout.SetFont(CTsImageHandle());
  EXPECT_EQ(layout.WordAt(1)->m_run->GetWidth(), 0);
  EXPECT_EQ(layout.m_lines.Count(), 0);
}

TEST_F(TextLayout, RunMeasuresAfterEveryChange) {
  CTsTextRun run;
  run.Assign(u"abc");
  EXPECT_EQ(run.GetWidth(), 0);
  run.SetFont(font_);
  EXPECT_EQ(run.GetWidth(), 3 * kGlyph);
  EXPECT_EQ(run.GetHeight(), kHeight);
  run.AppendText(u"..");
  EXPECT_EQ(run.GetWidth(), 3 * kGlyph + 2);
  run.InsertAt(0, u"z");
  EXPECT_EQ(run.GetWidth(), 4 * kGlyph + 2);
  EXPECT_EQ(run.m_glyphs.Count(), 6);
  run.Mid(0, 2);
  EXPECT_EQ(run.GetWidth(), 2 * kGlyph);
  // Through the base class as well.
  CTsString& base = run;
  base.AssignText(u"a");
  EXPECT_EQ(run.GetWidth(), kGlyph);
  base.Assign(u"");
  EXPECT_EQ(run.GetWidth(), 0);
  EXPECT_EQ(run.GetHeight(), 0);
  EXPECT_EQ(run.m_glyphs.Count(), 0);
}

TEST_F(TextLayout, RunDrawsAtTheOffsetInItsFont) {
  CTsTextRun run;
  run.SetFont(font_);
  run.Assign(u"a b");
  auto scratch = uitest::SolidImage(240, 48, 0);
  scratch->SetColourKey(0xFF00FF);
  Fill(kGround);
  run.Draw(kAll, 255, 20, 30, 220, 60, 5, 7, scratch.get(), screen_, false, false);
  EXPECT_EQ(InkColumns(0, 320, kGround), std::make_pair(25, 25 + 3 * kGlyph - 1));
  // The ruler row is not part of a glyph.
  EXPECT_EQ(Pixel(25, 36), kGround);
  EXPECT_EQ(Pixel(25, 37), kInk);
  EXPECT_EQ(Pixel(25, 37 + kHeight - 2), kInk);
  EXPECT_EQ(Pixel(25, 37 + kHeight - 1), kGround);
  EXPECT_EQ(Pixel(25 + kGlyph, 40), kGround);  // the space

  Fill(kGround);
  run.DrawAlternate(kAll, 255, 20, 30, 220, 60, 5, 7, scratch.get(), screen_, false, false);
  EXPECT_EQ(InkColumns(0, 320, kGround), std::make_pair(-1, -1));
}

// A real font of the build's packages, wrapped and centred, drawn word by
// word as the text box draws its lines.
class TextLayoutRealFont : public uitest::BuiltPackagesScreen {};

TEST_F(TextLayoutRealFont, CentredLinesDrawInsideTheirWords) {
  CTsPackage package(u"fonts.vfs");
  TsImageSource source;
  source.kind = TsImageSourceKind::kPackageEntry;
  source.package = &package;
  source.name.Assign(u"Skin_FONT_RGB_20_BLACK.bmp");
  source.keyed = true;
  source.key = 0xFF00FF;
  source.characterSet = true;
  source.characters.Assign(u" ./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz(),:'-");
  CTsSourceImageRef ref(std::move(source));
  CTsImageHandle font;
  font.SetRef(&ref, false);
  {
    CTsTextLayout layout;
    layout.SetFont(font);
    layout.m_centred = 1;
    layout.m_textRect = TsRect{0, 0, 200, 200};
    layout.m_sourceText.Assign(u"Nine by nine");
    layout.m_dirty = 1;
    layout.Split();
    layout.Reflow();
    ASSERT_GT(layout.m_lines.Count(), 0);
    CTsImage* image = font.GetImage();
    ASSERT_NE(image, nullptr);
    const int h = image->GetHeight();

    auto scratch = uitest::SolidImage(240, 64, 0);
    scratch->SetColourKey(0xFF00FF);
    Fill(0xFFFF);
    const TsRect area{20, 10, 220, 210};
    int lineLeft = 10000, lineRight = -1;
    for (int l = 0; l < layout.m_lines.Count(); ++l) {
      const CTsTextLine* line = layout.LineAt(l);
      for (int k = 0; k < line->Count(); ++k) {
        CTsTextWord* w = line->WordAt(k);
        if (w->m_anchor || w->m_lineBreak || w->m_wrapMarker) continue;
        lineLeft = std::min(lineLeft, w->m_rect.left);
        lineRight = std::max(lineRight, w->m_rect.right);
        w->m_run->Draw(kAll, 255, area.left, area.top, area.right, area.bottom, w->m_rect.left, w->m_rect.top,
                       scratch.get(), screen_, false, false);
      }
    }
    ASSERT_EQ(layout.m_lines.Count(), 1);
    EXPECT_EQ(lineLeft, (200 - (lineRight - lineLeft)) / 2);
    const auto ink = InkColumns(10, 10 + h, 0xFFFF);
    ASSERT_GE(ink.first, 20 + lineLeft);
    EXPECT_LT(ink.second, 20 + lineRight);
    EXPECT_GT(ink.second - ink.first, (lineRight - lineLeft) / 2);
    EXPECT_EQ(InkColumns(10 + h, 320, 0xFFFF), std::make_pair(-1, -1));
  }
}

}  // namespace
