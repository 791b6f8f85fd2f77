// The on-screen keyboard: key rectangles in both orientations, the four
// layouts, typing into an editing text box through the parent's key walk,
// the cleared key state, the drawn background, and (in a running shell) a
// held key repeating while it is held without a later press ever being
// re-delivered.
#include "tessel/ui/widgets/keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/harness.h"
#include "tessel/ui/core/application.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/panel.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/widgets/text_box.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

// Records what reaches it through the key walk, and counts the stylus-downs
// when it takes the stylus.
class KeyLog : public CTsFrame {
 public:
  // The stylus flag is turned round on its way to the base: a log that does not take the stylus is
  // built click-through. Both flags are off by default, so a plain `KeyLog` only listens.
  explicit KeyLog(bool consume = false, bool takesStylus = false)
      : CTsFrame(Props(!takesStylus)), consume_(consume) {}
  // Static and click-through by default, so that the tests can also build their plain root frames
  // from it.
  static CTsFrameProps Props(bool clickThrough = true) {
    CTsFrameProps p;
    p.m_clickThrough = clickThrough;
    return p;
  }
  void HandleKeys() override {
    const CTsKeyState& k = g_keyState;
    // A key state that is already consumed is not recorded, so a log reached after a consumer
    // stays unchanged.
    if (k.m_consumed) return;
    if (k.m_characterTyped) typed += static_cast<char16_t>(k.m_typedCharacter);
    // The two enter flags are told apart in the record: `m_enterOnly` alone gives "<enter only>",
    // both together give "<enter>".
    if (k.m_enterOnly) typed += k.m_enter ? u"<enter>" : u"<enter only>";
    if (k.m_backspace) typed += u"<backspace>";
    // Comes after the recording, because `k` refers to the same global state and the check above
    // would otherwise hide the log's own key.
    if (consume_) g_keyState.m_consumed = true;
  }
  void OnStylus() override {
    // Counts deliveries made while the stylus is down, not separate presses, so a press that was
    // delivered again would show as a second down.
    if (g_stylusState.m_down) ++downs;
  }
  std::u16string typed;
  int downs = 0;

 private:
  bool consume_;
};

// Joins one row's captions from column 0 upwards and converts them to UTF-8, so that a row
// compares with a plain string. Row 0 is the bottom row of a wide keyboard.
std::string Captions(const CTsFrameKeyboard& kb, int row) {
  std::u16string s;
  for (int j = 0; j < CTsFrameKeyboard::kColumns; ++j) s += kb.Key(row, j)->m_caption.Buffer();
  return TsUtf16ToUtf8(s);
}

class Keyboards : public uitest::SkinnedScreen {
 protected:
  void SetUp() override {
    uitest::SkinnedScreen::SetUp();
    // Key and stylus state are globals, so they are reset before and after each test; otherwise a
    // press left over from one test could act in the next.
    uitest::ResetInput();
    root_ = std::make_unique<CTsFrame>(KeyLog::Props());
    root_->SetBounds(0, 0, 240, 320);
  }
  void TearDown() override {
    // The frames go before the skin is torn down, since their keys hold references to the skin's
    // fonts.
    root_.reset();
    uitest::ResetInput();
    uitest::SkinnedScreen::TearDown();
  }
  // The root owns the keyboard, and the returned pointer is good until the root or its children
  // are deleted. The default bounds are 240 x 60, which gives ten columns of 24 and four rows of
  // 15 pixels.
  CTsFrameKeyboard* Keyboard(TsRect bounds = {0, 260, 240, 320}) {
    auto* kb = new CTsFrameKeyboard(CTsFrameProps());
    root_->AddChild(kb);
    kb->SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
    return kb;
  }
  // Taps the middle of a key.
  void TapKey(CTsFrameKeyboard* kb, int row, int column) {
    // Key bounds are in the root's coordinates, not relative to the keyboard: key (0, 0) of the
    // default keyboard is {0, 305, 24, 320}, so the tap lands on (12, 312).
    const TsRect& r = kb->Key(row, column)->GetBounds();
    uitest::Tap(*root_, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  std::unique_ptr<CTsFrame> root_;
};

TEST_F(Keyboards, KeysLieInRowsFromTheBottomOrTurnedAQuarterTurnWhenTall) {
  struct Case {
    const char* what;
    TsRect bounds;
    int row, column;
    TsRect key;
  } const cases[] = {
      {"wide: next layout, bottom left", {0, 260, 240, 320}, 0, 0, {0, 305, 24, 320}},
      {"wide: backspace, bottom right", {0, 260, 240, 320}, 0, 9, {216, 305, 240, 320}},
      {"wide: enter", {0, 260, 240, 320}, 1, 9, {216, 290, 240, 305}},
      {"wide: top right", {0, 260, 240, 320}, 3, 9, {216, 260, 240, 275}},
      {"tall: next layout, bottom right", {0, 0, 60, 240}, 0, 0, {45, 216, 60, 240}},
      {"tall: backspace, top right", {0, 0, 60, 240}, 0, 9, {45, 0, 60, 24}},
      {"tall: enter", {0, 0, 60, 240}, 1, 9, {30, 0, 45, 24}},
      {"tall: top row is the left column", {0, 0, 60, 240}, 3, 0, {0, 216, 15, 240}},
      {"leftover stays empty at the top and right", {10, 100, 255, 163}, 3, 9, {226, 103, 250, 118}},
      {"leftover stays empty at the top and left", {10, 100, 73, 345}, 3, 9, {13, 105, 28, 129}},
  };
  // Key sizes are whole-number quotients, and the rows are measured from the bottom or right edge.
  // For {10, 100, 255, 163} a key is 245 / 10 = 24 by 63 / 4 = 15, so row 3 starts at 163 - 4 * 15
  // = 103 and column 9 at 10 + 9 * 24 = 226. For {10, 100, 73, 345} the roles swap: row 3 starts
  // at x 73 - 4 * 15 = 13 and column 9 at y 345 - 10 * 24 = 105.
  for (const Case& c : cases) {
    // Leaves one keyboard under the root per case; `kb` and `key` from the previous round are
    // dangling after this.
    root_->DeleteAllChildren();
    CTsFrameKeyboard* kb = Keyboard(c.bounds);
    const CTsFrameImageButton* key = kb->Key(c.row, c.column);
    EXPECT_EQ(key->GetBounds(), c.key) << c.what;
    EXPECT_EQ(key->m_cellWidth, c.key.Width()) << c.what;
    EXPECT_EQ(key->m_cellHeight, c.key.Height()) << c.what;
  }
}

TEST_F(Keyboards, TheSpecialKeysUseTheSpecialFontAndTheirOwnCell) {
  CTsFrameKeyboard* kb = Keyboard();
  EXPECT_EQ(kb->GetHeight(), 60);
  for (int i = 0; i < CTsFrameKeyboard::kRows; ++i) {
    for (int j = 0; j < CTsFrameKeyboard::kColumns; ++j) {
      const CTsFrameImageButton* key = kb->Key(i, j);
      // Special keys are recognised by pointer, so this loop holds wherever they stand; their
      // positions are checked after it.
      const bool special = key == kb->m_nextLayoutKey || key == kb->m_spaceKey || key == kb->m_enterKey ||
                           key == kb->m_backspaceKey;
      EXPECT_EQ(key->m_normalCell, special ? 1 : 0) << i << "," << j;
      EXPECT_EQ(key->m_pressedCell, -1);
      // Compares the font references themselves, so the key must share the skin's font and not
      // merely use one that looks alike.
      EXPECT_EQ(
          key->m_skin.m_painter.m_font.GetRef(),
          (special ? skin_->m_keyboard.m_specialKeyPainter : skin_->m_keyboard.m_keyPainter).m_font.GetRef());
      EXPECT_EQ(key->m_skin.m_faceAlphaDown, 100);
      EXPECT_EQ(key->m_skin.m_faceAlphaUp, 255);
    }
  }
  EXPECT_EQ(kb->m_nextLayoutKey, kb->Key(0, 0));
  EXPECT_EQ(kb->m_spaceKey, kb->Key(0, 8));
  EXPECT_EQ(kb->m_backspaceKey, kb->Key(0, 9));
  EXPECT_EQ(kb->m_enterKey, kb->Key(1, 9));
}

TEST_F(Keyboards, TheNextLayoutKeyCyclesThroughFourLayouts) {
  // Rows from the top, as the keys stand on the screen.
  const std::vector<std::vector<std::string>> layouts = {
      {"1234567890", "qwertyuiop", "asdfghjklC", "AzxcvbnmBD"},
      {"!\"\u00A3$%^&*()", "QWERTYUIOP", "ASDFGHJKLC", "AZXCVBNMBD"},
      {"`       -=", "        []", "      ;'#C", "A\\   ,./BD"},
      {"\u00AC       _+", "        {}", "      :@~C", "A|   <>?BD"},
  };
  CTsFrameKeyboard* kb = Keyboard();
  // Five rounds for four layouts: the last one checks that the tap in layout 3 led back to layout
  // 0.
  for (int step = 0; step <= 4; ++step) {
    const int layout = step % 4;
    EXPECT_EQ(kb->m_layout, layout);
    // The table lists rows from the top while key rows count from the bottom, hence 3 - row. The
    // capitals A, B, C and D at the special keys' places are the captions of next layout, space,
    // enter and backspace, the same in all four layouts.
    for (int row = 0; row < 4; ++row) EXPECT_EQ(Captions(*kb, 3 - row), layouts[layout][row]) << layout;
    TapKey(kb, 0, 0);
  }
}

TEST_F(Keyboards, TappedKeysTypeIntoTheEditingTextBox) {
  CTsTextProps p;
  p.m_textFocusable = 1;
  p.m_singleLine = 0;
  p.m_text.Assign(u"");
  auto* box = new CTsFrameText(p);
  root_->AddChild(box);
  box->SetBounds(10, 10, 230, 100);
  CTsFrameKeyboard* kb = Keyboard();
  root_->Draw(nullptr, kAll, 255);
  uitest::Tap(*root_, 50, 50);
  ASSERT_TRUE(box->IsEditing());
  box->SetFocus();  // the keyboard's Enter still breaks the line

  TapKey(kb, 2, 0);  // q
  TapKey(kb, 0, 0);  // upper case, for one letter
  TapKey(kb, 2, 1);  // W
  TapKey(kb, 2, 2);  // e
  TapKey(kb, 0, 8);  // space
  TapKey(kb, 1, 9);  // enter
  TapKey(kb, 0, 0);
  TapKey(kb, 0, 0);  // layout 2
  TapKey(kb, 0, 1);  // backslash
  TapKey(kb, 0, 2);  // a key that types a space
  TapKey(kb, 3, 9);  // =
  TapKey(kb, 0, 9);  // backspace
  // Upper case held for the W alone, so the e is small again. Enter arrives as \r, and the = is
  // gone because the backspace took it, which leaves the backslash and the space at the end.
  EXPECT_TRUE(box->GetText().Equals(u"qWe \r\\ "));
  EXPECT_EQ(kb->m_layout, 2);  // punctuation stays
}

TEST_F(Keyboards, EachDeliveryReachesTheParentAndLeavesTheKeyStateClear) {
  // This log does not consume, so the clear flags checked below cannot be the work of a consumer.
  auto* log = new KeyLog();
  root_->AddChild(log);
  CTsFrameKeyboard* kb = Keyboard();
  TapKey(kb, 1, 0);
  TapKey(kb, 0, 8);
  TapKey(kb, 1, 9);
  TapKey(kb, 0, 9);
  EXPECT_EQ(log->typed, u"a <enter only><backspace>");
  const CTsKeyState& k = g_keyState;
  EXPECT_FALSE(k.m_characterTyped);
  EXPECT_EQ(k.m_typedCharacter, 0);
  EXPECT_FALSE(k.m_enterOnly);
  EXPECT_FALSE(k.m_backspace);
  EXPECT_FALSE(k.m_consumed);
}

TEST_F(Keyboards, OnlyTheLeftoverShowsTheBackgroundAndHiddenKeysLetGoOfTheirPictures) {
  Fill(0xFFFF);
  CTsFrameKeyboard* kb = Keyboard({0, 100, 235, 163});  // keys 23 x 15
  root_->Draw(nullptr, kAll, 255);
  const uint16_t background = platform::ColourToRGB565(0x646464);
  // Ten keys of 23 and four of 15 cover 230 x 60 of the 235 x 63 pixels, which leaves rows 100 to
  // 102 and columns 230 to 234 to the background.
  EXPECT_EQ(Pixel(1, 101), background);                          // above the top row
  EXPECT_EQ(Pixel(232, 150), background);                        // right of the last column
  EXPECT_EQ(Pixel(1, 161), platform::ColourToRGB565(0xFF9696));  // a key's plain face
  // Just outside the keyboard's right edge, so the filled ground must still be there.
  EXPECT_EQ(Pixel(237, 150), 0xFFFF);

  // A key picture, had the skin one, is let go while the keyboard is hidden.
  kb->Key(1, 1)->m_image.Assign(skin_->m_images[CTsSkinManager::kRegularFont]);
  root_->Draw(nullptr, kAll, 255);
  // Without this check the last expectation would also pass for a picture that was never acquired.
  ASSERT_TRUE(kb->Key(1, 1)->m_image.IsAcquired());
  kb->SetVisible(false);
  root_->Draw(nullptr, kAll, 255);
  EXPECT_FALSE(kb->Key(1, 1)->m_image.IsAcquired());
}

// --- in the running shell ----------------------------------------------------

// The shell with a keyboard at the bottom and, above it, a key log that
// takes the stylus too, in a plain window.
class KeyboardApp : public CTsApplication {
 public:
  CTsFrame* CreateAppWindow() override {
    auto* root = new CTsFrame(KeyLog::Props());
    root->SetBackground(ContentPanel());
    return root;
  }
  // The panel owns both children; the members only let the tests reach them. The log consumes the
  // keys it records and takes the stylus, so a press above the keyboard ends at the log.
  CTsFrame* CreateContentPanel() override {
    CTsFrame* panel = CTsApplication::CreateContentPanel();
    m_log = new KeyLog(true, true);
    panel->AddChild(m_log);
    m_keyboard = new CTsFrameKeyboard(CTsFrameProps());
    panel->AddChild(m_keyboard);
    return panel;
  }
  void FirstRedraw() override {
    CTsApplication::FirstRedraw();
    // The two areas meet at y 260 without overlapping: (100, 100) hits the log, and (12, 297) hits
    // row 1, column 0 of the keyboard, the 'a'.
    m_log->SetBounds(0, 0, 240, 260);
    m_keyboard->SetBounds(0, 260, 240, 320);
  }
  KeyLog* m_log = nullptr;
  CTsFrameKeyboard* m_keyboard = nullptr;
};

class KeyboardInTheShell : public testing::Test {
 protected:
  void SetUp() override {
    savedMetrics_ = g_screen.m_metrics;
    g_screen.m_metrics.Query();
    // Thirty frames a second, and 1000 / 30 = 33 ms as the matching whole-number period.
    g_frameRate = TsFrameRate{30, 0};
    g_framePeriod = 33;
    uitest::ResetInput();
    app_ = std::make_unique<KeyboardApp>();
    ASSERT_TRUE(harness_.Boot(app_.get()));
    harness_.StepFrames(1);
  }
  void TearDown() override {
    app_.reset();
    uitest::ResetInput();
    g_screen.m_metrics = savedMetrics_;
  }
  CTsFrame& Root() { return *app_->AppWindow(); }
  // The frames after which the log grew, over `frames` frames.
  std::vector<int> TypingFrames(int frames) {
    std::vector<int> at;
    size_t seen = app_->m_log->typed.size();
    for (int f = 1; f <= frames; ++f) {
      harness_.StepFrames(1);
      if (app_->m_log->typed.size() != seen) at.push_back(f);
      seen = app_->m_log->typed.size();
    }
    return at;
  }

  platform::HeadlessHarness harness_{240, 320};
  CTsScreenMetrics savedMetrics_;
  std::unique_ptr<KeyboardApp> app_;
};

TEST_F(KeyboardInTheShell, AHeldKeyRepeatsAfterTwentyFramesThenEveryThirdWhileHeld) {
  uitest::Press(Root(), 12, 297);  // 'a'
  EXPECT_EQ(app_->m_log->typed, u"");
  // Twenty frames pass in silence, the first letter comes in frame 21 and the next ones three
  // frames apart, four in all.
  EXPECT_EQ(TypingFrames(30), (std::vector<int>{21, 24, 27, 30}));
  EXPECT_EQ(app_->m_log->typed, u"aaaa");
  uitest::Release(Root(), 12, 297);
  EXPECT_EQ(TypingFrames(30), std::vector<int>{});
  // `TypingFrames` takes its starting length after the release, so a letter typed by the release
  // itself would show only in this string.
  EXPECT_EQ(app_->m_log->typed, u"aaaa");  // the up after repeats adds none
}

TEST_F(KeyboardInTheShell, ATapTypesOnceOnTheUp) {
  uitest::Press(Root(), 12, 297);
  // Five frames stay well below the twenty a repeat waits for, so the one letter must come from
  // the release.
  harness_.StepFrames(5);
  EXPECT_EQ(app_->m_log->typed, u"");
  uitest::Release(Root(), 12, 297);
  EXPECT_EQ(app_->m_log->typed, u"a");
  EXPECT_FALSE(g_stylusState.m_repeatArmed);
  harness_.StepFrames(30);
  EXPECT_EQ(app_->m_log->typed, u"a");
}

TEST_F(KeyboardInTheShell, ALaterPressElsewhereIsNeverReDelivered) {
  uitest::Tap(Root(), 12, 297);
  harness_.StepFrames(1);
  uitest::Press(Root(), 100, 100);
  // Forty frames are enough for a repeat to start, so a press delivered again would raise `downs`
  // above 1.
  harness_.StepFrames(40);
  uitest::Release(Root(), 100, 100);
  EXPECT_EQ(app_->m_log->downs, 1);
  EXPECT_EQ(app_->m_log->typed, u"a");
}

TEST_F(KeyboardInTheShell, AHeldKeyStopsTypingOnceTheStylusSlidesOff) {
  uitest::Press(Root(), 12, 297);
  EXPECT_EQ(TypingFrames(21), std::vector<int>{21});
  // x 36 lies in column 1, which spans 24 to 48. The 'a' must fall silent without the 's' taking
  // over the repeat, and the release over 's' must not type it either.
  uitest::Move(Root(), 36, 297);  // onto 's'
  EXPECT_EQ(TypingFrames(10), std::vector<int>{});
  uitest::Release(Root(), 36, 297);
  EXPECT_EQ(app_->m_log->typed, u"a");
}

}  // namespace
