// The text box: where the stylus puts the caret, what each key does while
// editing, Backspace across wraps and line breaks, the Enter rules, the
// scroll range and the scroll bar, which box edits, and the drawn box. The
// font is synthetic: every glyph 10 pixels wide and 20 high, each letter in
// its own colour.
#include "tessel/ui/widgets/text_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/keys.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/widgets/scroll_bar.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

using platform::VirtualKey;

constexpr int kGlyph = 10;
constexpr int kLine = 20;
constexpr uint16_t kKey = 0xF81F;
const char16_t* const kSet = u" abcdefghijklmnopqrstuvwxyz";

// The ink of the set's k-th glyph.
uint16_t Ink(int k) {
  return static_cast<uint16_t>(0x0841 * k);
}

class StripFontRef : public CTsImageRef {
 public:
  bool Load() override {
    const int count = TsTextLength(kSet);
    auto image = std::make_unique<CTsBitmapImage>();
    image->CreateBlank(count * (kGlyph + 1), kLine);
    for (int k = 0; k < count; ++k) {
      for (int c = 0; c <= kGlyph; ++c) {
        const int x = k * (kGlyph + 1) + c;
        const bool glyph = c < kGlyph;
        image->SetPixel(x, 0, glyph ? 0xFFFF : 0x0000);
        for (int y = 1; y < kLine; ++y) image->SetPixel(x, y, (glyph && k != 0) ? Ink(k) : kKey);
      }
    }
    image->SetCharacterSet(kSet);
    m_image = std::move(image);
    return true;
  }
};

// Counts the key events that reach it unconsumed.
class KeyProbe : public CTsFrame {
 public:
  KeyProbe() : CTsFrame(CTsFrameProps()) {}
  void HandleKeys() override {
    if (!g_keyState.m_consumed) ++count;
  }
  int count = 0;
};

// Names of the box's signals in the order they fire.
class SignalLog : public CTsEventOwner {
 public:
  void Listen(CTsFrameText* box) {
    changed_.log = entered_.log = this;
    changed_.name = "changed";
    entered_.name = "entered";
    box->ChangedSignal()->Connect(
        CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&Listener::On>(&changed_).Clone()));
    box->EnteredSignal()->Connect(
        CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&Listener::On>(&entered_).Clone()));
    box_ = box;
  }
  std::vector<std::string> names;

 private:
  struct Listener {
    std::string name;
    SignalLog* log = nullptr;
    int On(const CTsEventArgs& args) {
      EXPECT_EQ(args.m_sender, log->box_);
      log->names.push_back(name);
      return 0;
    }
  };
  Listener changed_, entered_;
  CTsFrameText* box_ = nullptr;
};

// The edited text with the caret as '|' and line breaks as '/'; no '|'
// while the box is not editing.
std::string CaretText(CTsFrameText& box) {
  const CTsTextLayout& l = *box.GetLayout();
  std::u16string s;
  for (int i = 0; i < l.m_words.Count(); ++i) {
    const CTsTextWord* w = l.WordAt(i);
    std::u16string part;
    if (w->m_text) part = w->m_run->Buffer();
    if (w->m_space) part = u" ";
    if (w->m_lineBreak) part = u"/";
    if (l.m_editing && w == l.m_caretWord) part.insert(w->m_text ? l.m_caretIndex : 0, u"|");
    s += part;
  }
  return TsUtf16ToUtf8(s);
}

struct Options {
  bool singleLine = false;
  bool focusable = true;
  bool scrollBar = false;
  bool clearOnFirstEdit = false;
};

class TextBoxes : public uitest::SkinnedScreen {
 protected:
  void SetUp() override {
    uitest::SkinnedScreen::SetUp();
    uitest::ResetInput();
    font_.SetRef(&fontRef_, false);
    CTsFrameProps p;
    p.m_clickThrough = true;
    root_ = std::make_unique<CTsFrame>(p);
    root_->SetBounds(0, 0, 240, 320);
  }
  void TearDown() override {
    root_.reset();
    font_.Clear();
    uitest::ResetInput();
    uitest::SkinnedScreen::TearDown();
  }

  // A box whose text area is `width` wide and `height` high, its top left
  // at (12, 12).
  CTsFrameText* Box(const char16_t* text, int width = 200, Options o = {}, int height = 96) {
    CTsTextProps p;
    p.m_text.Assign(text);
    p.m_singleLine = o.singleLine;
    p.m_textFocusable = o.focusable;
    p.m_scrollBar = o.scrollBar;
    p.m_clearOnFirstEdit = o.clearOnFirstEdit;
    auto* box = new CTsFrameText(p);
    box->SetFont(font_);
    root_->AddChild(box);
    box->SetBounds(10, 10, 10 + width + 4, 10 + height + 4);
    Draw();
    return box;
  }
  void Draw() { root_->Draw(nullptr, kAll, 255); }
  // At (dx, dy) from the box's text area.
  void TapText(int dx, int dy) {
    uitest::Tap(*root_, 12 + dx, 12 + dy);
    Draw();
  }
  void Key(int key) {
    uitest::Key(*root_, key);
    Draw();
  }

  StripFontRef fontRef_;
  CTsImageHandle font_;
  std::unique_ptr<CTsFrame> root_;
};

TEST_F(TextBoxes, TheStylusPutsTheCaretUnderItMeasuredFromTheTextArea) {
  CTsFrameText* box = Box(u"ab cd\ref");
  EXPECT_EQ(CaretText(*box), "ab cd/ef");  // not editing yet
  struct Case {
    int dx, dy;
    const char* want;
  } const cases[] = {
      {9, 5, "|ab cd/ef"},    // left of the first glyph's right edge
      {10, 5, "a|b cd/ef"},   // on it
      {25, 5, "ab| cd/ef"},   // on the space: in front of it
      {0, 19, "|ab cd/ef"},   // the first line's last row
      {100, 5, "ab cd|/ef"},  // past the end of the first line
      {5, 25, "ab cd/|ef"},   // the second line
      {15, 25, "ab cd/e|f"},  //
      {5, 80, "ab cd/ef|"},   // below the text
  };
  for (const Case& c : cases) {
    TapText(c.dx, c.dy);
    EXPECT_EQ(CaretText(*box), c.want) << c.dx << "," << c.dy;
  }
}

TEST_F(TextBoxes, KeysEditAtTheCaretAndAreConsumed) {
  struct Case {
    std::vector<int> keys;
    const char* want;
  } const cases[] = {
      {{VirtualKey::VK_LEFT}, "|ab cd/ef gh"},
      {{VirtualKey::VK_RIGHT}, "ab| cd/ef gh"},
      {{VirtualKey::VK_UP}, "a|b cd/ef gh"},  // the first line: nothing above
      {{VirtualKey::VK_DOWN}, "ab cd/e|f gh"},
      {{VirtualKey::VK_DOWN, VirtualKey::VK_UP}, "a|b cd/ef gh"},
      {{VirtualKey::VK_RETURN}, "a/|b cd/ef gh"},
      {{VirtualKey::VK_SPACE}, "a |b cd/ef gh"},
      {{VirtualKey::VK_DELETE}, "a| cd/ef gh"},
      {{VirtualKey::VK_BACK}, "|b cd/ef gh"},
      {{'X'}, "ax|b cd/ef gh"},
      {{VirtualKey::VK_OEM_PERIOD}, "a.|b cd/ef gh"},
      {{VirtualKey::VK_F1}, "a|b cd/ef gh"},  // types nothing, still consumed
  };
  for (const Case& c : cases) {
    root_->DeleteAllChildren();
    auto* probe = new KeyProbe();
    root_->AddChild(probe);
    CTsFrameText* box = Box(u"ab cd\ref gh");
    TapText(10, 5);
    ASSERT_EQ(CaretText(*box), "a|b cd/ef gh");
    for (int key : c.keys) Key(key);
    EXPECT_EQ(CaretText(*box), c.want) << c.keys.front();
    EXPECT_EQ(probe->count, 0) << c.keys.front();
  }
}

TEST_F(TextBoxes, ShiftedKeysTypeCapitals) {
  CTsFrameText* box = Box(u"ab");
  TapText(10, 5);
  uitest::KeyDown(*root_, VirtualKey::VK_SHIFT);
  Key('Q');
  uitest::KeyUp(*root_, VirtualKey::VK_SHIFT);
  Key('Q');
  EXPECT_EQ(CaretText(*box), "aQq|b");
}

TEST_F(TextBoxes, KeysNeverStartEditing) {
  auto* probe = new KeyProbe();
  root_->AddChild(probe);
  CTsFrameText* box = Box(u"ab");
  Key('X');
  Key(VirtualKey::VK_BACK);
  EXPECT_EQ(CaretText(*box), "ab");
  EXPECT_EQ(probe->count, 2);  // passed on
}

TEST_F(TextBoxes, BackspaceDeletesTheCharacterBeforeTheCaret) {
  struct Case {
    const char* what;
    const char16_t* text;
    int width;
    int dx, dy;
    int presses;
    const char* before;
    const char* after;
  } const cases[] = {
      {"start of a wrapped line", u"ab cd", 40, 0, 25, 1, "ab |cd", "ab|cd"},
      {"twice from a wrapped line's start", u"ab cd", 40, 0, 25, 2, "ab |cd", "a|cd"},
      {"before a one-letter word that wrapped", u"ab c", 40, 0, 25, 1, "ab |c", "ab|c"},
      {"after a space that wrapped", u"ab cd", 30, 0, 25, 1, "ab |cd", "ab|cd"},
      {"and on across the wrap", u"ab cd", 30, 0, 25, 2, "ab |cd", "a|cd"},
      {"inside a wrapped word", u"ab cd", 40, 15, 25, 1, "ab c|d", "ab |d"},
      {"at a line break", u"ab\rcd", 200, 0, 25, 1, "ab/|cd", "ab|cd"},
      {"at the text's start", u"ab cd", 200, 0, 5, 1, "|ab cd", "|ab cd"},
      {"inside the first word", u"ab cd", 200, 10, 5, 1, "a|b cd", "|b cd"},
  };
  for (const Case& c : cases) {
    root_->DeleteAllChildren();
    CTsFrameText* box = Box(c.text, c.width);
    TapText(c.dx, c.dy);
    ASSERT_EQ(CaretText(*box), c.before) << c.what;
    for (int i = 0; i < c.presses; ++i) Key(VirtualKey::VK_BACK);
    EXPECT_EQ(CaretText(*box), c.after) << c.what;
  }
}

TEST_F(TextBoxes, EnterFiresEnteredThenChangedAndBreaksOnlyMultiLineText) {
  for (bool singleLine : {true, false}) {
    root_->DeleteAllChildren();
    CTsFrameText* box = Box(u"ab", 200, {.singleLine = singleLine});
    TapText(10, 5);
    SignalLog log;
    log.Listen(box);
    Key(VirtualKey::VK_RETURN);
    EXPECT_EQ(CaretText(*box), singleLine ? "a|b" : "a/|b");
    EXPECT_EQ(log.names, (std::vector<std::string>{"entered", "changed"})) << singleLine;
  }
}

TEST_F(TextBoxes, HardwareEnterInAFocusedBoxReturnsTheCaretToTheStylus) {
  CTsFrameText* box = Box(u"ab cd");
  box->SetFocus();
  ASSERT_TRUE(box->HasFocus());
  TapText(10, 5);
  Key(VirtualKey::VK_RIGHT);
  Key(VirtualKey::VK_RIGHT);
  ASSERT_EQ(CaretText(*box), "ab |cd");
  SignalLog log;
  log.Listen(box);
  Key(VirtualKey::VK_RETURN);
  EXPECT_EQ(CaretText(*box), "a|b cd");
  EXPECT_TRUE(log.names.empty());
}

TEST_F(TextBoxes, TheScrollRangeCoversTheOverflowAndTheBarScrollsTheText) {
  // Ten lines of 20 pixels in a text area 100 high.
  CTsFrameText* box = Box(u"a\rb\rc\rd\re\rf\rg\rh\ri\rj", 200, {.scrollBar = true}, 100);
  CTsFrameScrollBar* bar = box->m_scrollBar;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetBounds(), (TsRect{214 - bar->m_thickness, 10, 214, 114}));
  EXPECT_EQ(box->GetLayout()->m_overflow, 100);
  EXPECT_EQ(box->GetHeight(), 200);
  EXPECT_EQ(bar->m_minimum, 0.0f);
  EXPECT_EQ(bar->m_maximum, 204.0f);
  EXPECT_EQ(bar->m_thumbStart, 0.0f);
  EXPECT_EQ(bar->m_thumbEnd, 104.0f);
  EXPECT_EQ(Pixel(15, 14), Ink(1));  // 'a' at the top

  // A tap below the thumb pages down as far as the range goes.
  uitest::Tap(*root_, 212, 110);
  Draw();
  EXPECT_EQ(box->GetLayout()->m_scrollOffset, 100);
  EXPECT_EQ(bar->m_thumbStart, 100.0f);
  EXPECT_EQ(bar->m_thumbEnd, 204.0f);
  EXPECT_EQ(Pixel(15, 14), Ink(6));  // 'f' at the top
  EXPECT_FALSE(box->IsEditing());    // the bar took the tap

  // Editing keeps the caret's line in view: down to the last line and back.
  TapText(5, 85);
  ASSERT_EQ(CaretText(*box), "a/b/c/d/e/f/g/h/i/|j");
  for (int i = 0; i < 9; ++i) Key(VirtualKey::VK_UP);
  EXPECT_EQ(CaretText(*box), "|a/b/c/d/e/f/g/h/i/j");
  EXPECT_EQ(box->GetLayout()->m_scrollOffset, 0);
  for (int i = 0; i < 9; ++i) Key(VirtualKey::VK_DOWN);
  EXPECT_EQ(box->GetLayout()->m_scrollOffset, 100);
}

TEST_F(TextBoxes, TextThatFitsHidesTheBar) {
  CTsFrameText* box = Box(u"a\rb", 200, {.scrollBar = true}, 100);
  CTsFrameScrollBar* bar = box->m_scrollBar;
  EXPECT_EQ(box->GetLayout()->m_overflow, 0);
  EXPECT_EQ(bar->m_maximum, 104.0f);
  EXPECT_EQ(bar->m_thumbStart, 0.0f);
  EXPECT_EQ(bar->m_thumbEnd, 104.0f);
  EXPECT_FALSE(bar->IsFocusable());  // auto-hidden
}

TEST_F(TextBoxes, ClearOnFirstEditEmptiesTheInitialTextAtTheFirstTapOnly) {
  CTsFrameText* box = Box(u"enter file name", 200, {.clearOnFirstEdit = true});
  EXPECT_EQ(CaretText(*box), "enter file name");
  TapText(50, 5);
  EXPECT_EQ(CaretText(*box), "|");
  Key('A');
  box->EndEditing();
  TapText(50, 5);
  EXPECT_EQ(CaretText(*box), "a|");
}

TEST_F(TextBoxes, SettingTheSameTextFiresChangedAndKeepsTheCaret) {
  CTsFrameText* box = Box(u"ab cd");
  TapText(10, 5);
  SignalLog log;
  log.Listen(box);
  box->SetText(u"ab cd");
  EXPECT_EQ(CaretText(*box), "a|b cd");
  box->SetText(u"xy");
  EXPECT_EQ(CaretText(*box), "|xy");
  EXPECT_EQ(log.names, (std::vector<std::string>{"changed", "changed"}));
}

TEST_F(TextBoxes, CommitMakesTheEditedTextTheSource) {
  CTsFrameText* box = Box(u"ab");
  TapText(10, 5);
  Key('X');
  EXPECT_TRUE(box->GetSourceText().Equals(u"ab"));
  EXPECT_TRUE(box->GetText().Equals(u"axb"));
  box->Commit();
  EXPECT_TRUE(box->GetSourceText().Equals(u"axb"));
}

TEST_F(TextBoxes, OneBoxEditsAtATime) {
  CTsFrameText* first = Box(u"ab");
  CTsTextProps p;
  p.m_textFocusable = 1;
  auto* second = new CTsFrameText(p);
  root_->AddChild(second);
  second->SetFont(font_);
  second->SetBounds(10, 200, 210, 230);
  auto* fixed = new CTsFrameText(CTsTextProps());  // not focusable
  root_->AddChild(fixed);
  fixed->SetFont(font_);
  fixed->SetBounds(10, 250, 210, 280);
  Draw();

  TapText(10, 5);
  EXPECT_EQ(g_stylusState.m_activeTextBox, first);
  uitest::Tap(*root_, 20, 210);
  EXPECT_EQ(g_stylusState.m_activeTextBox, second);
  EXPECT_FALSE(first->IsEditing());
  EXPECT_TRUE(second->IsEditing());
  uitest::Tap(*root_, 20, 260);
  EXPECT_FALSE(fixed->IsEditing());
  EXPECT_EQ(g_stylusState.m_activeTextBox, second);

  // A hidden box stops editing but keeps the record; a destroyed one drops it.
  second->SetVisible(false);
  Draw();
  EXPECT_FALSE(second->IsEditing());
  EXPECT_EQ(g_stylusState.m_activeTextBox, second);
  root_->DeleteChild(second);
  EXPECT_EQ(g_stylusState.m_activeTextBox, nullptr);
}

TEST_F(TextBoxes, DrawsFillBorderTextAndCaret) {
  Fill(0xFFFF);
  CTsFrameText* box = Box(u"ab", 40, {}, 20);  // bounds 10,10 .. 54,34
  const uint16_t fill = platform::ColourToRGB565(0xE6E6E6);
  EXPECT_EQ(Pixel(10, 10), 0x0000);  // border, black
  EXPECT_EQ(Pixel(53, 33), 0x0000);
  EXPECT_EQ(Pixel(11, 11), fill);
  EXPECT_EQ(Pixel(12, 12), Ink(1));  // 'a' from the text area's corner
  EXPECT_EQ(Pixel(22, 12), Ink(2));
  EXPECT_EQ(Pixel(32, 12), fill);
  EXPECT_EQ(Pixel(11, 12), fill);  // nothing in front of the text
  TapText(10, 5);
  ASSERT_EQ(CaretText(*box), "a|b");
  const uint16_t caret = platform::ColourToRGB565(0x966464);
  for (int x : {21, 22}) {
    EXPECT_EQ(Pixel(x, 11), caret) << x;  // one row above the word
    EXPECT_EQ(Pixel(x, 31), caret) << x;
    EXPECT_EQ(Pixel(x, 32), fill) << x;
  }
}

TEST_F(TextBoxes, ScrolledTextStaysInsideTheTextArea) {
  Fill(0xFFFF);
  CTsFrameText* box = Box(u"a\rb", 40, {}, 20);
  box->GetLayout()->m_scrollOffset = 10;  // 'a' half above the area
  Draw();
  EXPECT_EQ(Pixel(12, 12), Ink(1));
  EXPECT_EQ(Pixel(12, 11), platform::ColourToRGB565(0xE6E6E6));
  EXPECT_EQ(Pixel(12, 10), 0x0000);
  EXPECT_EQ(Pixel(12, 22), Ink(2));  // 'b' below it
}

}  // namespace
