// Buttons: the press cycle and its signals under scripted stylus events,
// toggling, inert buttons, drawing of every kind on the back buffer
// (disabled ones at the reduced opacity), the slice grid, the radio group
// and the two factories.
#include "tessel/ui/widgets/button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/res/audio.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

// An image that a test paints itself, behind a reference handles can use.
class PaintedRef : public CTsImageRef {
 public:
  // Only the size and the fill value are kept here. The image itself is made in Load, when
  // something first needs it.
  PaintedRef(int w, int h, uint16_t value) : w_(w), h_(h), value_(value) {}
  // Each load starts from a fresh solid image and then runs the painter, so the callback must be
  // set before the first use of a handle to this reference.
  bool Load() override {
    m_image = uitest::SolidImage(w_, h_, value_);
    if (paint) paint(*m_image);
    return true;
  }
  std::function<void(CTsImage&)> paint;

 private:
  int w_, h_;
  uint16_t value_;
};

// Records which signals fired and with which sender.
class SignalLog : public CTsEventOwner {
 public:
  struct Entry {
    std::string name;
    CTsObject* sender;
    // Two entries are equal when both name and sender match, which lets a test compare a whole log
    // with a list.
    bool operator==(const Entry&) const = default;
  };
  // Each listener has its own heap block because the delegate keeps its address. Stored directly
  // in the vector, the listeners would move when it grows and the delegates would point at freed
  // memory.
  void Listen(CTsEvent* event, const std::string& name) {
    listeners_.push_back(std::make_unique<Listener>(Listener{name, this}));
    CTsMethodDelegate d = CTsMethodDelegate::Bind<&Listener::On>(listeners_.back().get());
    event->Connect(CreateEventHandler(this, u"", u"", d.Clone()));
  }
  void ListenAll(CTsFrameButton* b) {
    Listen(b->ClickedSignal(), "clicked");
    Listen(b->CancelledSignal(), "cancelled");
    Listen(b->PressedSignal(), "pressed");
    Listen(b->DraggedSignal(), "dragged");
    Listen(b->ToggledUpSignal(), "up");
    Listen(b->ToggledDownSignal(), "down");
  }
  // Leaves the senders out, for tests that care only about which signals fired and in what order.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(e.name);
    return out;
  }
  std::vector<Entry> entries;

 private:
  struct Listener {
    std::string name;
    SignalLog* log;
    // The code, data and extra arguments must be zero for each signal. The sender is recorded
    // rather than checked, since it differs between signals.
    int On(const CTsEventArgs& args) {
      EXPECT_EQ(args.m_code, 0);
      EXPECT_EQ(args.m_data, 0);
      EXPECT_EQ(args.m_extra, 0);
      log->entries.push_back({name, args.m_sender});
      return 0;
    }
  };
  std::vector<std::unique_ptr<Listener>> listeners_;
};

enum class Ev { kDown, kMove, kUp };

class Buttons : public uitest::SkinnedScreen {
 protected:
  void TearDown() override {
    // A test's buttons are destroyed with its body. A capture left in this global would point at a
    // dead frame when the next test sends its first event.
    g_stylusState.m_capturedFrame = nullptr;
    uitest::SkinnedScreen::TearDown();
  }
  // One stylus event through the frame's stylus handling, as the shell
  // sends it (the capture ends after an up).
  void Stylus(CTsFrame& frame, Ev kind, int x, int y) {
    if (kind == Ev::kDown) uitest::Press(frame, x, y);
    if (kind == Ev::kMove) uitest::Move(frame, x, y);
    if (kind == Ev::kUp) uitest::Release(frame, x, y);
  }
  // The bounds run from 20 to 99 across and from 20 to 49 down, as right and bottom are exclusive.
  // The stylus points in the tests rely on this: (30, 30) is inside and (150, 30) is outside.
  static std::unique_ptr<CTsFrameButton> Plain(bool toggle, bool inert = false) {
    CTsCaptionProps props;
    props.m_toggle = toggle;
    props.m_inert = inert;
    props.m_caption.Assign(u"OK");
    auto b = std::make_unique<CTsFrameButton>(props);
    b->SetBounds(20, 20, 100, 50);
    return b;
  }
  // The back buffer's pixels inside r.
  std::vector<uint16_t> Area(const TsRect& r) {
    std::vector<uint16_t> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(Pixel(x, y));
    return out;
  }
};

TEST_F(Buttons, PlainButtonFollowsTheStylusAndClicksOnlyWhenReleasedInside) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> moves;
    int upX, upY;
    std::vector<std::string> expected;
  };
  // Each move adds one "dragged", inside or outside, and the release point alone decides about the
  // click. After the detour through (150, 30), a release at (60, 40) is inside again and still
  // clicks.
  const std::vector<Case> cases = {
      {"released inside", {}, 50, 30, {"pressed", "up", "clicked"}},
      {"dragged out, released outside",
       {{150, 30}, {200, 200}},
       200,
       200,
       {"pressed", "dragged", "dragged", "up"}},
      {"dragged out and back",
       {{150, 30}, {60, 40}},
       60,
       40,
       {"pressed", "dragged", "dragged", "up", "clicked"}},
  };
  for (const Case& c : cases) {
    // A new button and log for each case keep the signals of one sequence out of the next.
    auto b = Plain(false);
    SignalLog log;
    log.ListenAll(b.get());
    Stylus(*b, Ev::kDown, 30, 30);
    EXPECT_TRUE(b->IsDown()) << c.what;
    EXPECT_EQ(g_stylusState.m_capturedFrame, b.get()) << c.what;
    for (auto [x, y] : c.moves) {
      Stylus(*b, Ev::kMove, x, y);
      EXPECT_TRUE(b->IsDown()) << c.what;  // still held
    }
    Stylus(*b, Ev::kUp, c.upX, c.upY);
    EXPECT_FALSE(b->IsDown()) << c.what;
    EXPECT_EQ(log.Names(), c.expected) << c.what;
    for (const auto& e : log.entries) {
      // The lift from the stylus handling fires with empty arguments.
      EXPECT_EQ(e.sender, e.name == "up" ? nullptr : b.get()) << c.what << " " << e.name;
    }
  }
}

TEST_F(Buttons, ToggleButtonFlipsOnEachTapAndNeverClicks) {
  auto b = Plain(true);
  SignalLog log;
  log.ListenAll(b.get());
  Stylus(*b, Ev::kDown, 30, 30);
  EXPECT_FALSE(b->IsDown());  // a toggle does not follow the held stylus
  Stylus(*b, Ev::kUp, 30, 30);
  EXPECT_TRUE(b->IsDown());
  Stylus(*b, Ev::kDown, 30, 30);
  Stylus(*b, Ev::kUp, 30, 30);
  EXPECT_FALSE(b->IsDown());
  // "pressed" fires when the stylus goes down, and the change of state follows at the release.
  // Here "up" carries the button as its sender, unlike the lift of a plain button.
  const std::vector<SignalLog::Entry> expected = {
      {"pressed", b.get()}, {"down", b.get()}, {"pressed", b.get()}, {"up", b.get()}};
  EXPECT_EQ(log.entries, expected);
}

TEST_F(Buttons, CancelledPressNeverClicks) {
  auto b = Plain(false);
  SignalLog log;
  log.ListenAll(b.get());
  Stylus(*b, Ev::kDown, 30, 30);
  // Cancelling at a point inside the button still gives no click. The button is lifted first and
  // then reports the cancel, so a listener to "cancelled" already finds it up.
  uitest::Cancel(*b, 30, 30);
  EXPECT_FALSE(b->IsDown());
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"pressed", "up", "cancelled"}));
}

TEST_F(Buttons, InertButtonNeitherCapturesNorChanges) {
  auto b = Plain(false, true);
  SignalLog log;
  log.ListenAll(b.get());
  Stylus(*b, Ev::kDown, 30, 30);
  // Without the capture, the button has no claim on the events that follow the press.
  EXPECT_EQ(g_stylusState.m_capturedFrame, nullptr);
  EXPECT_FALSE(b->IsDown());
  Stylus(*b, Ev::kUp, 30, 30);
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(Buttons, AnUpConsumedElsewhereLiftsAButtonLeftDown) {
  auto b = Plain(false);
  SignalLog log;
  log.ListenAll(b.get());
  // Another button holds the stylus and takes its up.
  auto other = Plain(false);
  uitest::Press(*other, 30, 30);
  ASSERT_EQ(g_stylusState.m_capturedFrame, other.get());
  // Press puts the button down from code and leaves the capture with the other one.
  b->Press();
  ASSERT_TRUE(b->IsDown());
  // The release is sent through b, but the captured button takes it. Both must end up lifted, and
  // b reports "up" without "clicked" because the stylus was never its own.
  uitest::Release(*b, 30, 30);
  EXPECT_FALSE(other->IsDown());
  EXPECT_FALSE(b->IsDown());
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"pressed", "up"}));
}

TEST_F(Buttons, DisabledButtonDrawsAsAnEnabledOneAtOpacity150) {
  // The area reaches ten pixels beyond the button on each side, so stray drawing around it would
  // also break the comparison.
  const TsRect area{10, 10, 110, 60};
  // Every draw starts from black with a new button whose face and border are fully opaque.
  // Differences can then come only from the enabled state and the alpha argument.
  auto draw = [&](bool enabled, int alpha) {
    Fill(0);
    auto b = Plain(false);
    b->m_skin.m_faceColourUp = 0xFFFFFF;
    b->m_skin.m_faceAlphaUp = 255;
    b->m_skin.m_border = 1;
    b->m_skin.m_borderAlphaUp = 255;
    b->m_skin.m_borderColourUp = 0x00FF00;
    b->SetEnabled(enabled);
    b->Draw(screen_, kAll, alpha);
    return Area(area);
  };
  const auto disabled = draw(false, 255);
  EXPECT_EQ(disabled, draw(true, 150));
  EXPECT_NE(disabled, draw(true, 255));
  // The neighbouring value must give other pixels, so the match at 150 cannot be a mere near miss.
  EXPECT_NE(disabled, draw(true, 149));
  EXPECT_NE(Pixel(60, 25), 0);  // the face was drawn
}

TEST_F(Buttons, PlainFaceBorderAndCaptionFollowTheState) {
  auto b = Plain(false);
  // Full alpha keeps the background out of the result, so a pixel equals the converted skin colour
  // exactly.
  b->m_skin.m_faceAlphaUp = b->m_skin.m_faceAlphaDown = 255;
  b->m_skin.m_border = 1;
  b->m_skin.m_borderAlphaUp = b->m_skin.m_borderAlphaDown = 255;
  b->Draw(screen_, kAll, 255);
  // This point lies just inside the one-pixel border and far from the caption, so it shows the
  // bare face.
  const uint16_t upFace = Pixel(22, 22);
  EXPECT_EQ(upFace, platform::ColourToRGB565(b->m_skin.m_faceColourUp));
  EXPECT_EQ(Pixel(20, 20), platform::ColourToRGB565(b->m_skin.m_borderColourUp));
  // The caption is centred: ink around the middle, none near the sides.
  int first = -1, last = -1;
  // The scan leaves out the border at 20 and at 99 and 49. Whatever differs from the face is then
  // caption ink, and its middle is compared with the button's centre, (20 + 100) / 2 = 60.
  for (int y = 21; y < 49; ++y)
    for (int x = 21; x < 99; ++x)
      if (Pixel(x, y) != upFace) {
        if (first < 0 || x < first) first = x;
        last = std::max(last, x);
      }
  EXPECT_GT(first, 40);
  EXPECT_LT(last, 80);
  EXPECT_NEAR((first + last) / 2, 60, 3);
  b->Press();
  b->Draw(screen_, kAll, 255);
  EXPECT_EQ(Pixel(22, 22), platform::ColourToRGB565(b->m_skin.m_faceColourDown));
  EXPECT_EQ(Pixel(20, 20), platform::ColourToRGB565(b->m_skin.m_borderColourDown));
}

TEST_F(Buttons, ImageButtonBlitsTheCellOfItsState) {
  // The image is a row of cells 10 pixels wide, so cell n starts at x = 10 * n. Cell 0 stays blue
  // and cell 1 is painted green. The reference is declared before the handle and the buttons, so
  // it outlives them.
  PaintedRef ref(40, 10, 0x001F);
  ref.paint = [](CTsImage& image) {  // cell 1 (x 10 to 19) in green
    for (int y = 0; y < 10; ++y)
      for (int x = 10; x < 20; ++x) image.SetPixel(x, y, 0x07E0);
  };
  CTsImageHandle handle;
  handle.SetRef(&ref, false);
  struct Case {
    int pressedCell;
    uint16_t up, down;
  };
  // A pressed cell of -1 means there is no separate picture for the down state, so the button goes
  // on showing cell 0.
  for (const Case c : {Case{1, 0x001F, 0x07E0}, Case{-1, 0x001F, 0x001F}}) {
    std::unique_ptr<CTsFrameImageButton> b(
        CreateImageButton(nullptr, &handle, 0, c.pressedCell, 10, 10, false, nullptr));
    b->SetBounds(50, 50, 70, 70);
    b->m_skin.m_faceAlphaUp = b->m_skin.m_faceAlphaDown = 255;
    Fill(0);
    b->Draw(screen_, kAll, 255);
    // The cell covers 50 to 59 in both directions. (55, 55) is on it, while (65, 65) is still
    // within the bounds but past the picture.
    EXPECT_EQ(Pixel(55, 55), c.up);
    EXPECT_EQ(Pixel(65, 65), 0);  // unscaled: the cell is 10 x 10
    b->Press();
    b->Draw(screen_, kAll, 255);
    EXPECT_EQ(Pixel(55, 55), c.down) << c.pressedCell;
  }
  // Without an image the plain face is drawn.
  std::unique_ptr<CTsFrameImageButton> bare(
      CreateImageButton(nullptr, nullptr, 0, -1, 10, 10, false, nullptr));
  bare->SetBounds(0, 0, 10, 10);
  bare->m_skin.m_faceAlphaUp = 255;
  bare->Draw(screen_, kAll, 255);
  EXPECT_EQ(Pixel(5, 5), platform::ColourToRGB565(bare->m_skin.m_faceColourUp));
}

TEST_F(Buttons, SliceGridComesFromTheSeparatorsOfTheFirstRowAndColumn) {
  PaintedRef ref(30, 12, 0x1234);
  ref.paint = [](CTsImage& image) {
    // Column separators are marked in row 0 and row separators in column 0. A marked pixel belongs
    // to no slice.
    for (int x : {5, 10, 19, 24}) image.SetPixel(x, 0, CTsFrameNineSliceButton::kSeparator);
    for (int y : {2, 9}) image.SetPixel(0, y, CTsFrameNineSliceButton::kSeparator);
  };
  CTsImageHandle handle;
  handle.SetRef(&ref, false);
  // The factory alone works out the grid, before the button has bounds or is drawn.
  std::unique_ptr<CTsFrameNineSliceButton> b(CreateTextButton(nullptr, u"Go", &handle, nullptr));
  // Each column starts one past a separator and ends before the next: the third runs from 11 to
  // 18, 8 wide, and the last from 25 to the image's edge at 30, 5 wide.
  EXPECT_EQ(std::vector<int>(b->m_columnStart, b->m_columnStart + 5), (std::vector<int>{0, 6, 11, 20, 25}));
  EXPECT_EQ(std::vector<int>(b->m_columnWidth, b->m_columnWidth + 5), (std::vector<int>{5, 4, 8, 4, 5}));
  // Two separators: three rows, the missing two at zero size.
  EXPECT_EQ(std::vector<int>(b->m_rowStart, b->m_rowStart + 5), (std::vector<int>{0, 3, 10, 0, 0}));
  // The separators at 2 and 9 leave rows 0 to 1, 3 to 8 and 10 to 11. The arrays always hold five
  // places, so the unused ones must read zero.
  EXPECT_EQ(std::vector<int>(b->m_rowHeight, b->m_rowHeight + 5), (std::vector<int>{2, 6, 2, 0, 0}));
}

TEST_F(Buttons, NineSliceButtonCoversItsBoundsWithTheSkinsButtonFace) {
  std::unique_ptr<CTsFrameNineSliceButton> b(
      CreateTextButton(nullptr, u"Cancel", set_->Slot(7)->GetHandle(), nullptr));
  // The middle slice has to have a size, as it is what fills the extra width and height. An empty
  // one would make the pixel checks below meaningless.
  ASSERT_GT(b->m_columnWidth[2], 0);
  ASSERT_GT(b->m_rowHeight[2], 0);
  b->SetBounds(10, 100, 210, 140);  // wider and higher than the slice image
  b->m_skin.m_faceAlphaUp = 255;
  Fill(0);
  b->Draw(screen_, kAll, 255);
  // The tiled middle reaches the centre and the corners are in place.
  EXPECT_NE(Pixel(110, 120), 0);
  // These points lie ten pixels inside the left and right ends, and the next two lie just outside
  // the bounds, where the black fill must survive.
  EXPECT_NE(Pixel(20, 120), 0);
  EXPECT_NE(Pixel(200, 120), 0);
  EXPECT_EQ(Pixel(5, 120), 0);
  EXPECT_EQ(Pixel(215, 120), 0);
  // The caption's ink lies near the middle.
  const auto before = Area({10, 100, 210, 140});
  // The second draw differs from the first only in its empty caption, so any changed pixel comes
  // from the text.
  b->m_caption.Assign(u"");
  Fill(0);
  b->Draw(screen_, kAll, 255);
  EXPECT_NE(before, Area({10, 100, 210, 140}));
}

TEST_F(Buttons, BorderButtonIsOpenAtTheTopWhileDown) {
  CTsBorderButtonProps props;
  // The button only hands this pointer back, so any object will do.
  CTsObject marker;
  props.m_object = &marker;
  CTsFrameBorderButton b(props);
  EXPECT_EQ(b.m_object, &marker);
  EXPECT_EQ(b.m_faceColourUp, 0xC8C8C8u);
  b.SetBounds(30, 30, 90, 60);
  // A background that is neither black nor the face colour shows that the edges and the face were
  // really drawn.
  Fill(0x1234);
  b.Draw(screen_, kAll, 255);
  const uint16_t black = 0;
  EXPECT_EQ(Pixel(60, 30), black);  // top
  EXPECT_EQ(Pixel(30, 45), black);  // left
  EXPECT_EQ(Pixel(89, 45), black);  // right
  EXPECT_EQ(Pixel(60, 59), black);  // bottom
  EXPECT_EQ(Pixel(60, 45), platform::ColourToRGB565(0xC8C8C8));
  b.SetDown();
  b.Draw(screen_, kAll, 255);
  // The top edge turns white while the left one stays black, which gives the open look.
  EXPECT_EQ(Pixel(60, 30), platform::ColourToRGB565(0xFFFFFF));
  EXPECT_EQ(Pixel(30, 45), black);
}

TEST_F(Buttons, ExclusiveGroupKeepsAtMostOneMemberDown) {
  std::vector<std::unique_ptr<CTsFrameButton>> buttons;
  // All three have the same bounds, which is harmless because each stylus event names its button.
  for (int i = 0; i < 3; ++i) buttons.push_back(Plain(true));
  CTsControlGroup group;
  group.m_exclusive = 1;
  for (auto& b : buttons) group.Add(b.get());
  auto down = [&] {
    std::vector<bool> out;
    for (auto& b : buttons) out.push_back(b->IsDown());
    return out;
  };
  // Putting the second member down lifts the first, through the group and without any stylus
  // event.
  buttons[0]->SetDown();
  buttons[1]->SetDown();
  EXPECT_EQ(down(), (std::vector<bool>{false, true, false}));
  // With the exclusive rule in force, pressing all the members leaves just the last one down.
  group.PressAll();
  EXPECT_EQ(down(), (std::vector<bool>{false, false, true}));
  // Tapping the down member lifts it: none is down.
  Stylus(*buttons[2], Ev::kDown, 30, 30);
  Stylus(*buttons[2], Ev::kUp, 30, 30);
  EXPECT_EQ(down(), (std::vector<bool>{false, false, false}));
  group.PressAll();
  group.ReleaseAll();
  EXPECT_EQ(down(), (std::vector<bool>{false, false, false}));

  // Not exclusive: members go down side by side, except once with the
  // one-shot flag.
  group.m_exclusive = 0;
  buttons[0]->SetDown();
  buttons[1]->SetDown();
  EXPECT_EQ(down(), (std::vector<bool>{true, true, false}));
  // The one-shot flag applies the exclusive rule to the next press alone: the first two members
  // are lifted, the third stays down, and the flag clears itself.
  group.m_oneShot = 1;
  buttons[2]->SetDown();
  EXPECT_EQ(down(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(group.m_oneShot, 0);
}

TEST_F(Buttons, FactoriesBuildSkinnedButtonsAndAttachThemToTheParent) {
  CTsFrameProps rootProps;
  CTsFrame root(rootProps);
  CTsImageHandle image;
  image.BindSlot(set_->Slot(9), false);
  CTsFrameImageButton* tick = CreateImageButton(&root, &image, 0, 1, 17, 17, true, &root);
  ASSERT_EQ(root.ChildCount(), 1);
  EXPECT_EQ(root.ChildAt(0), tick);
  // The button refers to the same image reference as the handle passed in, so the picture is
  // shared.
  EXPECT_EQ(tick->m_image.GetRef(), image.GetRef());
  EXPECT_EQ(tick->m_pressedCell, 1);
  EXPECT_EQ(tick->m_cellWidth, 17);
  EXPECT_TRUE(tick->m_toggle);
  EXPECT_TRUE(tick->IsFocusable());
  EXPECT_EQ(tick->m_skin.m_faceColourUp, 0xFF9696u);

  CTsFrameNineSliceButton* ok = CreateTextButton(nullptr, u"OK", set_->Slot(8)->GetHandle(), &root);
  ASSERT_EQ(root.ChildCount(), 2);
  EXPECT_TRUE(ok->m_caption.Equals(u"OK"));
  // The factory sets no position or size, so the caller has to set the bounds before the button
  // can show.
  EXPECT_TRUE(ok->GetBounds().Empty());
  EXPECT_EQ(ok->m_slice.m_handle.GetRef(), set_->Slot(8)->GetRef());
  EXPECT_EQ(ok->m_skin.m_painter.m_font.GetRef(), set_->Slot(1)->GetRef());
  // A button's look is its own copy.
  skin_->m_buttonText.m_faceColourUp = 0x123456;
  // The changed skin ends with this test, because SetUp builds a new one each time.
  EXPECT_EQ(ok->m_skin.m_faceColourUp, 0xFF9696u);
}

class CountingSpeaker : public CTsSpeaker {
 public:
  // The sound is only noted by its address and nothing is played.
  int PlaySound(CTsSound* sound) override {
    played.push_back(sound);
    return 0;
  }
  int Resume() override {
    ++resumed;
    return 0;
  }
  std::vector<CTsSound*> played;
  int resumed = 0;
};

TEST_F(Buttons, ClickSoundPlaysUnlessMuted) {
  CountingSpeaker speaker;
  // Both globals are saved because the speaker is a local object. They are put back before the
  // checks, so no later test meets a dangling pointer or a changed mute flag.
  CTsSpeaker* savedSpeaker = g_speaker;
  const uint8_t savedMuted = g_soundMuted;
  g_speaker = &speaker;
  CTsSound sound;
  auto b = Plain(false);
  b->m_skin.m_clickSound = &sound;
  g_soundMuted = 0;
  // Of the two clicks only this one may reach the speaker. It accounts for the single Resume as
  // well, so a muted click must not wake the output either.
  b->Click();
  g_soundMuted = 1;
  b->Click();
  g_speaker = savedSpeaker;
  g_soundMuted = savedMuted;
  EXPECT_EQ(speaker.played, std::vector<CTsSound*>{&sound});
  EXPECT_EQ(speaker.resumed, 1);
}

}  // namespace
