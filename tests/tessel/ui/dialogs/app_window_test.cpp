// Application window, caption bar and row panel: the bars, the keyboard
// and its toggle button and the content between them at both resolutions;
// what the window shows; the corner frame's forced redraws ending soon
// after start; the caption bar's button positions, its two application
// handlers and its show events.
#include "tessel/ui/dialogs/app_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tessel/base/delegate.h"
#include "tessel/ui/core/application.h"
#include "tessel/ui/core/panel.h"
#include "tessel/ui/dialogs/file_chooser.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/keyboard.h"
#include "tests/tessel/ui/dialogs/app_fixture.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

// Builds application windows around one content panel that the fixture owns, so the panel can
// outlive a window and be handed to the next. The base fixture supplies the skin and the surface
// drawn on. Input is reset before and after a test so that no press carries over.
class AppWindow : public uitest::SkinnedScreen {
 protected:
  void SetUp() override {
    uitest::SkinnedScreen::SetUp();
    uitest::ResetInput();
    CTsFrameProps props;
    props.m_clickThrough = true;
    content_ = std::make_unique<CTsFramePanel>(props);
  }
  void TearDown() override {
    // The window goes first because it may still point to the content; the base's teardown comes
    // last, after the frames that were built under its skin.
    window_.reset();
    content_.reset();
    uitest::ResetInput();
    uitest::SkinnedScreen::TearDown();
  }
  CTsFrameAppWindow* Make(uint8_t bars, uint8_t keyboard, uint8_t shown, uint8_t useContent,
                          bool give = true) {
    // The old window has to let go of the content before a new one takes it. The pointer returned
    // is good until the next Make.
    window_.reset();
    CTsAppWindowProps props;
    props.m_bars = bars;
    props.m_keyboard = keyboard;
    props.m_keyboardShown = shown;
    props.m_useGivenContent = useContent;
    props.m_content = give ? content_.get() : nullptr;
    window_ = std::make_unique<CTsFrameAppWindow>(props);
    return window_.get();
  }

  std::unique_ptr<CTsFramePanel> content_;
  std::unique_ptr<CTsFrameAppWindow> window_;
};

TEST_F(AppWindow, BarsKeyboardAndContentShareTheScreen) {
  // A hidden keyboard keeps its place, 235 to 295, but takes no room from the content. Without
  // bars the row shrinks to height 0 at the bottom edge and the keyboard moves down to 260, while
  // the toggle button stays where the bottom bar would be.
  struct Case {
    bool hiRes;
    uint8_t bars, keyboard, shown;
    TsRect content, row, keys, toggle;
  };
  const TsRect none{};
  const Case cases[] = {
      // 19 + 1 at the top, 25 at the bottom.
      {false, 1, 0, 0, {0, 20, 240, 295}, {0, 295, 240, 320}, none, none},
      // A keyboard 60 high sits on the bottom bar.
      {false, 1, 1, 1, {0, 20, 240, 235}, {0, 295, 240, 320}, {0, 235, 240, 295}, {216, 295, 240, 320}},
      {false, 1, 1, 0, {0, 20, 240, 295}, {0, 295, 240, 320}, {0, 235, 240, 295}, {216, 295, 240, 320}},
      {false, 0, 1, 1, {0, 0, 240, 260}, {0, 320, 240, 320}, {0, 260, 240, 320}, {216, 295, 240, 320}},
      {false, 0, 0, 0, {0, 0, 240, 320}, {0, 320, 240, 320}, none, none},
      // 38 + 1 and 50; a keyboard 120 high; a toggle button 48 wide.
      {true, 1, 0, 0, {0, 39, 480, 590}, {0, 590, 480, 640}, none, none},
      {true, 1, 1, 1, {0, 39, 480, 470}, {0, 590, 480, 640}, {0, 470, 480, 590}, {432, 590, 480, 640}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hiRes << " bars " << int{c.bars} << " keyboard " << int{c.keyboard}
                                    << " shown " << int{c.shown});
    // No frame is kept through the change of skin: window and content are both dropped first and
    // built again under the new one.
    window_.reset();
    content_.reset();
    UseSkin(LS_BIN_DIR, c.hiRes);
    CTsFrameProps props;
    props.m_clickThrough = true;
    content_ = std::make_unique<CTsFramePanel>(props);
    CTsFrameAppWindow* w = Make(c.bars, c.keyboard, c.shown, 1);
    const int32_t width = c.hiRes ? 480 : 240, height = c.hiRes ? 640 : 320;
    w->SetBounds(0, 0, width, height);
    EXPECT_EQ(content_->GetBounds(), c.content);
    EXPECT_EQ(w->m_row->GetBounds(), c.row);
    ASSERT_EQ(w->m_keyboard != nullptr, c.keyboard != 0);
    ASSERT_EQ(w->m_keyboardButton != nullptr, c.keyboard != 0);
    if (c.keyboard) {
      EXPECT_EQ(w->m_keyboard->GetBounds(), c.keys);
      EXPECT_EQ(w->m_keyboard->IsVisible(), c.shown != 0);
      EXPECT_EQ(w->m_keyboardButton->GetBounds(), c.toggle);
    }
    // The corner frame is 115 by 35 at either resolution and does not scale: {125, 285, 240, 320}
    // on the small screen, {365, 605, 480, 640} on the large one.
    EXPECT_EQ(w->m_corner->GetBounds(), (TsRect{width - 115, height - 35, width, height}));
  }
}

TEST_F(AppWindow, ShowsItsContentOnlyWhenAskedAndGivenOne) {
  struct Case {
    uint8_t useContent;
    bool give;
    bool showsContent;
  };
  for (const Case& c : {Case{1, true, true}, Case{1, false, false}, Case{0, true, false}}) {
    SCOPED_TRACE(testing::Message() << int{c.useContent} << " " << c.give);
    // Takes the content out of the last round's window, so a parent found after Make can only be
    // the new one.
    content_->SetParent(nullptr);
    CTsFrameAppWindow* w = Make(1, 0, 0, c.useContent, c.give);
    EXPECT_EQ(content_->GetParent(), c.showsContent ? w : nullptr);
    ASSERT_NE(w->m_fileChooser, nullptr);
    // The window clears the flag itself when it was given no content, and falls back to the file
    // chooser, which it creates in all three cases.
    EXPECT_EQ(w->m_useGivenContent, c.showsContent ? 1 : 0);
    EXPECT_EQ(w->GetBackground(), c.showsContent ? static_cast<CTsFrame*>(content_.get()) : w->m_fileChooser);
    EXPECT_EQ(w->m_fileChooser->m_title.Buffer(), std::u16string_view(u"Select Document"));
    EXPECT_EQ(w->m_fileChooser->m_filter.Buffer(), std::u16string_view(u"*.*"));
    // The chooser is the window's, not a child; the window deletes it.
    for (int i = 0; i < w->ChildCount(); ++i) EXPECT_NE(w->ChildAt(i), w->m_fileChooser);
  }
}

TEST_F(AppWindow, TheToggleButtonShowsTheKeyboardAndTheContentMakesRoomAtTheNextLayout) {
  CTsFrameAppWindow* w = Make(1, 1, 0, 1);
  w->SetBounds(0, 0, 240, 320);
  EXPECT_EQ(w->m_keyboardButton->m_caption.Buffer(), std::u16string_view(u"K"));
  EXPECT_EQ(w->m_keyboardButton->m_toggle, 1);
  // The centre of the toggle button: (216 + 240) / 2 = 228 and (295 + 320) / 2 = 307, rounded
  // down.
  uitest::Tap(*w, 228, 307);
  EXPECT_TRUE(w->m_keyboard->IsVisible());
  // The click shows the keyboard at once but does not lay out the window, so the content still
  // ends at 295; Relayout then takes off the keyboard's 60.
  EXPECT_EQ(content_->GetBounds(), (TsRect{0, 20, 240, 295}));
  w->Relayout();
  EXPECT_EQ(content_->GetBounds(), (TsRect{0, 20, 240, 235}));
  uitest::Tap(*w, 228, 307);
  EXPECT_FALSE(w->m_keyboard->IsVisible());
  w->Relayout();
  EXPECT_EQ(content_->GetBounds(), (TsRect{0, 20, 240, 295}));
}

TEST_F(AppWindow, DrawsBothBarsWithALineAlongTheirInnerEdge) {
  const uint16_t blue = platform::ColourToRGB565(0xFF0000);
  for (uint8_t bars : {1, 0}) {
    SCOPED_TRACE(int{bars});
    // A ground colour that stays wherever the window paints nothing; with the bars off, the
    // sampled pixels must all still have it.
    Fill(0x7BEF);
    CTsFrameAppWindow* w = Make(bars, 0, 0, 1);
    w->SetBounds(0, 0, 240, 320);
    w->Draw(screen_, kAll, 255);
    const uint16_t bar = bars ? blue : 0x7BEF;
    const uint16_t line = bars ? 0x0000 : 0x7BEF;
    for (int x : {0, 120, 239}) {
      EXPECT_EQ(Pixel(x, 0), bar);
      EXPECT_EQ(Pixel(x, 18), bar);
      EXPECT_EQ(Pixel(x, 19), line);
      EXPECT_EQ(Pixel(x, 20), 0x7BEF);
      EXPECT_EQ(Pixel(x, 294), 0x7BEF);
      EXPECT_EQ(Pixel(x, 295), line);
      EXPECT_EQ(Pixel(x, 296), bar);
      EXPECT_EQ(Pixel(x, 319), bar);
    }
  }
}

TEST_F(AppWindow, ForwardsTheCreatedHookToAPanelContent) {
  struct Panel : CTsFramePanel {
    using CTsFramePanel::CTsFramePanel;
    void OnCreated(intptr_t argument) override { calls.push_back(argument); }
    std::vector<intptr_t> calls;
  };
  CTsFrameProps props;
  auto panel = std::make_unique<Panel>(props);
  CTsAppWindowProps windowProps;
  windowProps.m_useGivenContent = 1;
  // The panel belongs to the test and is declared before the window, which is therefore destroyed
  // first.
  windowProps.m_content = panel.get();
  CTsFrameAppWindow w(windowProps);
  w.ForwardToContent();
  EXPECT_EQ(panel->calls, (std::vector<intptr_t>{0}));
}

// Counts the calls of a handler registered under ("Application", name).
class AppHandler : public CTsEventOwner {
 public:
  explicit AppHandler(const char16_t* name) {
    CreateEventHandler(this, u"Application", name, CTsMethodDelegate::Bind<&AppHandler::On>(this).Clone());
  }
  int calls = 0;

 private:
  int On(const CTsEventArgs&) { return ++calls; }
};

CTsFrameCaptionBar* AddBar(CTsFrame* parent, uint8_t centred, TsRect bounds) {
  CTsCaptionBarProps props;
  props.m_clickThrough = true;
  props.m_centred = centred;
  auto* bar = new CTsFrameCaptionBar(props);
  // From here the parent owns the bar. The bounds are set afterwards, and the buttons are placed
  // from them.
  parent->AddChild(bar);
  bar->SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
  return bar;
}

using CaptionBar = AppWindow;

TEST_F(CaptionBar, PlacesItsButtonsForTheBarsShape) {
  // Buttons are 18 square, 36 in hi-res. In a wide bar that is not centred, close takes the right
  // end with minimise beside it: 240 - 18 = 222, 222 - 18 = 204. When centred, the order turns
  // with the shape: a wide bar has close at three quarters and minimise at one quarter, a tall one
  // has close at 240 / 4 - 9 = 51 and minimise at 180 - 9 = 171.
  struct Case {
    bool hiRes;
    uint8_t centred;
    TsRect bar;
    TsRect close, minimise;
  };
  const Case cases[] = {
      {false, 0, {0, 0, 240, 18}, {222, 0, 240, 18}, {204, 0, 222, 18}},
      {false, 0, {0, 100, 240, 118}, {222, 100, 240, 118}, {204, 100, 222, 118}},
      // 3 * (240 / 4) - 9 and 240 / 4 - 9, at t + 40 / 2 - 9.
      {false, 1, {0, 50, 240, 90}, {171, 61, 189, 79}, {51, 61, 69, 79}},
      // Taller than wide: down the right edge, or spread over the height.
      {false, 0, {10, 0, 40, 240}, {22, 0, 40, 18}, {22, 18, 40, 36}},
      {false, 1, {0, 0, 40, 240}, {11, 51, 29, 69}, {11, 171, 29, 189}},
      {true, 0, {0, 0, 480, 36}, {444, 0, 480, 36}, {408, 0, 444, 36}},
  };
  CTsFrameProps props;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hiRes << " " << int{c.centred} << " " << c.bar.left << ","
                                    << c.bar.top);
    UseSkin(LS_BIN_DIR, c.hiRes);
    CTsFrame root(props);
    CTsFrameCaptionBar* bar = AddBar(&root, c.centred, c.bar);
    EXPECT_EQ(bar->m_closeButton->GetBounds(), c.close);
    EXPECT_EQ(bar->m_minimiseButton->GetBounds(), c.minimise);
  }
}

TEST_F(CaptionBar, ButtonsReachTheApplicationsHandlersWhenThereAreAny) {
  CTsFrameProps props;
  props.m_clickThrough = true;
  CTsFrame root(props);
  root.SetBounds(0, 0, 240, 320);
  {
    // Without the handlers the buttons are inert.
    CTsFrameCaptionBar* bar = AddBar(&root, 0, {0, 0, 240, 18});
    // x = 230 falls in the close button (222 to 240) and x = 212 in the minimise button (204 to
    // 222).
    uitest::Tap(root, 230, 9);
    uitest::Tap(root, 212, 9);
    EXPECT_EQ(bar->m_closeButton->ClickedSignal()->ConnectionCount(), 0);
    // Otherwise two bars would lie in the same place when the second one is tapped.
    root.DeleteChild(bar);
  }
  // The handlers exist before the second bar is made; the first was built without them, and its
  // close button got no connection.
  AppHandler shutdown(u"Shutdown");
  AppHandler minimise(u"Minimise");
  AddBar(&root, 0, {0, 0, 240, 18});
  uitest::Tap(root, 230, 9);
  EXPECT_EQ(shutdown.calls, 1);
  EXPECT_EQ(minimise.calls, 0);
  uitest::Tap(root, 212, 9);
  EXPECT_EQ(shutdown.calls, 1);
  EXPECT_EQ(minimise.calls, 1);
}

TEST_F(CaptionBar, ShowEventsShowAndHideTheButtons) {
  CTsFrameProps props;
  CTsFrame root(props);
  CTsFrameCaptionBar* bar = AddBar(&root, 0, {0, 0, 240, 18});
  CTsEventOwner game;
  CTsEvent* closeShow = CreateNamedEvent(&game, u"GamePlay", u"CloseShow");
  CTsEvent* minimiseShow = CreateNamedEvent(&game, u"GamePlay", u"MinimiseShow");
  closeShow->Connect(bar->m_showShutdownHandler);
  minimiseShow->Connect(bar->m_showMinimiseHandler);
  uint8_t off = 0, on = 1;
  // The argument is the address of a byte, which has to be alive while the event fires: 0 hides
  // the button and 1 shows it.
  closeShow->FireWith(0, reinterpret_cast<intptr_t>(&off), nullptr, 0);
  EXPECT_FALSE(bar->m_closeButton->IsVisible());
  EXPECT_TRUE(bar->m_minimiseButton->IsVisible());
  minimiseShow->FireWith(0, reinterpret_cast<intptr_t>(&off), nullptr, 0);
  EXPECT_FALSE(bar->m_minimiseButton->IsVisible());
  closeShow->FireWith(0, reinterpret_cast<intptr_t>(&on), nullptr, 0);
  EXPECT_TRUE(bar->m_closeButton->IsVisible());
  // Without a byte to read nothing changes.
  closeShow->FireEmpty();
  EXPECT_TRUE(bar->m_closeButton->IsVisible());
  // Props can start a button hidden.
  CTsCaptionBarProps hidden;
  hidden.m_minimiseShown = 0;
  CTsFrameCaptionBar other(hidden);
  EXPECT_TRUE(other.m_closeButton->IsVisible());
  EXPECT_FALSE(other.m_minimiseButton->IsVisible());
}

TEST_F(CaptionBar, DrawsNoPictureOfItsOwnAndPlainButtonFaces) {
  const uint16_t ground = 0x7BEF;
  Fill(ground);
  CTsFrameProps props;
  CTsFrame root(props);
  CTsFrameCaptionBar* bar = AddBar(&root, 0, {0, 0, 240, 18});
  EXPECT_EQ(bar->m_skin.m_background.GetRef(), nullptr);
  root.SetBounds(0, 0, 240, 320);
  root.Draw(screen_, kAll, 255);
  const uint16_t face = platform::ColourToRGB565(skin_->m_buttonText.m_faceColourUp);
  // The samples sit on the edges: minimise starts at 204, so 203 is still ground, and close ends
  // just before (240, 18).
  EXPECT_EQ(Pixel(10, 9), ground);
  EXPECT_EQ(Pixel(203, 9), ground);
  EXPECT_EQ(Pixel(204, 0), face);
  EXPECT_EQ(Pixel(239, 17), face);
  EXPECT_EQ(Pixel(239, 18), ground);
}

TEST_F(CaptionBar, AHiddenBarLetsGoOfItsButtonStrip) {
  // The framework's skin binds no strip; the game's binds one.
  skin_->m_captionBar.m_buttons.BindSlot(set_->Slot(9), false);
  CTsFrameProps props;
  CTsFrame root(props);
  root.SetBounds(0, 0, 240, 320);
  CTsFrameCaptionBar* bar = AddBar(&root, 0, {0, 0, 240, 18});
  // The reference itself stays valid throughout; just its picture is loaded and let go, so one
  // pointer serves all three checks.
  CTsImageRef* strip = set_->Slot(9)->GetRef();
  root.Draw(screen_, kAll, 255);
  EXPECT_TRUE(strip->IsLoaded());
  bar->SetVisible(false);
  // The strip is looked at after a draw each time: drawing the visible bar loads it, after a draw
  // with the bar hidden it is gone, and showing the bar again has to load it anew.
  root.Draw(screen_, kAll, 255);
  EXPECT_FALSE(strip->IsLoaded());
  bar->SetVisible(true);
  root.Draw(screen_, kAll, 255);
  EXPECT_TRUE(strip->IsLoaded());
}

TEST_F(AppWindow, TheRowGivesEachChildItsRectangle) {
  CTsFrameAppWindow* w = Make(1, 0, 0, 1);
  CTsFrameProps props;
  auto* a = new CTsFrame(props);
  auto* b = new CTsFrame(props);
  w->m_row->AddChild(a);
  w->m_row->AddChild(b);
  w->SetBounds(0, 0, 240, 320);
  // The row does not divide its space: both children get the whole rectangle and overlap.
  EXPECT_EQ(a->GetBounds(), (TsRect{0, 295, 240, 320}));
  EXPECT_EQ(b->GetBounds(), (TsRect{0, 295, 240, 320}));
}

// The default application: bars and the file chooser, and the corner
// frame's redraws stop about a second after start.
TEST(DefaultApplication, CornerRedrawsEndSoonAfterStart) {
  uitest::BootedApplication booted(240, 320);
  ASSERT_TRUE(booted.Boot(std::make_unique<CTsApplication>()));
  auto* window = dynamic_cast<CTsFrameAppWindow*>(booted.App()->AppWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->m_keyboard, nullptr);
  EXPECT_EQ(window->GetBackground(), window->m_fileChooser);
  EXPECT_EQ(window->m_corner->m_redrawCountdown, kCornerRedrawCountdown);
  platform::HeadlessHarness& h = booted.Harness();
  // The start-up draw and the corner's: every frame draws while it counts.
  ASSERT_EQ(booted.StepFrames(10), 10);
  EXPECT_EQ(h.PresentCount(), 10);
  // Two seconds after start the loop draws only when something changes: the
  // next minute at 30 frames per second presents nothing.
  booted.StepFrames(50);
  const int presents = h.PresentCount();
  // Each count costs two draws, the compute frame and its repeat, so the total is twice the start
  // value; the start-up draw falls into the first pair and adds none. The 60 frames run so far,
  // two seconds at 30 per second, must be enough for all of them.
  EXPECT_EQ(presents, 2 * kCornerRedrawCountdown);
  ASSERT_EQ(booted.StepFrames(1800), 1800);
  EXPECT_EQ(h.PresentCount(), presents);
  EXPECT_EQ(window->m_corner->m_redrawCountdown, 0);
}

}  // namespace
