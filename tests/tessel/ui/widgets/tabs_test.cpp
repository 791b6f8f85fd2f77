/*
 * Exercises a tabbed container through its page index, the down flags of its bar buttons, frame
 * bounds, scroll offset and drawn pixels. A test calls Make first, which builds the pages and
 * hooks the selection signal to a recorder, then drives the container with simulated stylus input
 * or direct calls. Recorded selections let the tests tell a tap, which reports its page, from a
 * programmatic switch, which stays silent. Stylus state is global, so it is reset between tests.
 */
#include "tessel/ui/widgets/tabs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

class Tabs : public uitest::SkinnedScreen {
 protected:
  void TearDown() override {
    // The stylus state outlives the test, so its frame pointer is cleared before tabs_ is
    // destroyed and cannot dangle into the next one.
    g_stylusState.m_capturedFrame = nullptr;
    g_stylusState.m_down = g_stylusState.m_up = g_stylusState.m_move = g_stylusState.m_held = false;
    tabs_.reset();
    uitest::SkinnedScreen::TearDown();
  }

  // A container at (0, 0, width, 200) with one page per caption.
  void Make(std::vector<const char16_t*> captions, int32_t width = 240) {
    CTsFrameProps props;
    tabs_ = std::make_unique<CTsFrameTabs>(props);
    for (const char16_t* caption : captions) {
      CTsTabProps page;
      page.m_caption.Assign(caption);
      tabs_->AddPage(new CTsFrameTab(page));
    }
    tabs_->SetBounds(0, 0, width, 200);
    // Connected after the pages are added, so selected_ holds nothing from the setup itself.
    tabs_->m_tabBar->m_pageSelected->Connect(
        CreateEventHandler(tabs_.get(), u"", u"", CTsMethodDelegate::Bind<&Tabs::OnSelected>(this).Clone()));
  }
  int OnSelected(const CTsEventArgs& args) {
    selected_.push_back(reinterpret_cast<CTsFrameTab*>(args.m_data));
    return 0;
  }
  CTsFrameBorderButton* TabButton(int i) { return tabs_->m_tabBar->Tab(i); }
  // The stylus pressed at (x - dx, y) and dragged to (x, y), then taken
  // away, so that the drag selects nothing.
  void Drag(int x, int y, int dx) {
    // A negative dx drags left: x = 50 with dx = -10 presses at 60 and moves to 50.
    uitest::Press(*tabs_, x - dx, y);
    uitest::Move(*tabs_, x, y);
    uitest::Cancel(*tabs_, x, y);
  }
  void TapTab(int i) {
    const TsRect b = TabButton(i)->GetBounds();
    const int x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
    uitest::Tap(*tabs_, x, y);
    // Drops any capture left by the tap, so the next gesture is routed from scratch.
    g_stylusState.m_capturedFrame = nullptr;
  }
  std::vector<int> DownFlags() {
    std::vector<int> flags;
    for (int i = 0; i < tabs_->m_tabBar->ChildCount(); ++i) flags.push_back(TabButton(i)->m_down);
    return flags;
  }

  std::unique_ptr<CTsFrameTabs> tabs_;
  std::vector<CTsFrameTab*> selected_;
};

TEST_F(Tabs, FirstPageAddedIsShownAndLaidOutOverTheBar) {
  Make({u"Game", u"Sound", u"Look"});
  EXPECT_EQ(tabs_->CurrentIndex(), 0);
  EXPECT_EQ(tabs_->GetBackground(), tabs_->Page(0));
  EXPECT_EQ(DownFlags(), (std::vector<int>{1, 0, 0}));
  // Read from the skin so the expectations follow it. With h = 20 the bar would span rows 179 to
  // 199 and the page rows 0 to 179.
  const int32_t h = skin_->m_tabs.m_tabBarHeight;
  ASSERT_GT(h, 0);
  EXPECT_EQ(tabs_->m_tabBar->GetBounds(), (TsRect{0, 200 - h - 1, 240, 200}));
  // The page overlaps the bar's top row.
  EXPECT_EQ(tabs_->Page(0)->GetBounds(), (TsRect{0, 0, 240, 200 - h}));
  EXPECT_EQ(tabs_->FirstTab(), TabButton(0));
  EXPECT_EQ(TabButton(1)->m_object, tabs_->Page(1));
}

TEST_F(Tabs, TapSwitchesPageAndSignalsOnce) {
  Make({u"Game", u"Sound", u"Look"});
  TapTab(2);
  EXPECT_EQ(tabs_->CurrentIndex(), 2);
  EXPECT_EQ(DownFlags(), (std::vector<int>{0, 0, 1}));
  ASSERT_EQ(selected_.size(), 1u);
  EXPECT_EQ(selected_[0], tabs_->Page(2));
  EXPECT_EQ(tabs_->Page(2)->GetBounds().bottom, 200 - skin_->m_tabs.m_tabBarHeight);

  // The selected tab stays selected and nothing is reported.
  TapTab(2);
  EXPECT_EQ(tabs_->CurrentIndex(), 2);
  EXPECT_EQ(DownFlags(), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(selected_.size(), 1u);
}

TEST_F(Tabs, ShowPageIsSilentAndUnknownIndexIsIgnored) {
  Make({u"Game", u"Sound", u"Look"});
  tabs_->ShowPage(1);
  EXPECT_EQ(tabs_->CurrentIndex(), 1);
  EXPECT_EQ(DownFlags(), (std::vector<int>{0, 1, 0}));
  EXPECT_TRUE(selected_.empty());
  // Valid indices are 0 to 2, so these two calls miss the range on either side.
  tabs_->ShowPage(7);
  tabs_->ShowPage(-1);
  EXPECT_EQ(tabs_->CurrentIndex(), 1);
}

TEST_F(Tabs, ToggledUpWithoutButtonChangesNothing) {
  Make({u"Game", u"Sound"});
  TabButton(0)->ToggledUpSignal()->FireEmpty();
  EXPECT_EQ(DownFlags(), (std::vector<int>{1, 0}));
}

TEST_F(Tabs, TabsShareOneColumnAndTabWidthAddsEight) {
  Make({u"Game", u"Sound", u"Look"});
  int32_t x = 0;
  for (int i = 0; i < 3; ++i) {
    // Each tab is its caption plus 8 wide, but the next starts after caption plus 7. A 30 pixel
    // caption gives 0 to 38, and its neighbour begins at 37.
    const int32_t w = TabButton(i)->m_skin.m_painter.TextWidth(TabButton(i)->m_caption.Buffer());
    EXPECT_EQ(TabButton(i)->GetBounds().left, x) << i;
    EXPECT_EQ(TabButton(i)->GetBounds().right, x + w + 8) << i;
    x += w + 7;
  }
  EXPECT_EQ(tabs_->TabWidth(tabs_->Page(1)), tabs_->m_text.m_painter.TextWidth(u"Sound") + 8);
}

TEST_F(Tabs, DragScrollsARowWiderThanTheBarWithinItsEnds) {
  Make({u"Game options", u"Sound options", u"Look options", u"Help"}, 100);
  CTsFrameTabBar* bar = tabs_->m_tabBar;
  // Tabs advance by caption plus 7, and the last one keeps its final column, hence the starting 1.
  int32_t total = 1;
  for (int i = 0; i < bar->ChildCount(); ++i)
    total += TabButton(i)->m_skin.m_painter.TextWidth(TabButton(i)->m_caption.Buffer()) + 7;
  // Without overflow the offset would stay 0 and the drags below would prove nothing.
  ASSERT_GT(total, 100);
  const int y = bar->GetBounds().top + 5;

  Drag(50, y, -10);
  EXPECT_EQ(bar->m_scrollOffset, -10);
  EXPECT_EQ(TabButton(0)->GetBounds().left, -10);
  Drag(50, y, -10000);
  // The far limit puts the row's right end on the bar's right edge: a total of 260 would stop at
  // -160.
  EXPECT_EQ(bar->m_scrollOffset, 100 - total);
  Drag(50, y, 10000);
  EXPECT_EQ(bar->m_scrollOffset, 0);
  // A move above the bar does not scroll it.
  Drag(50, 20, -10);
  EXPECT_EQ(bar->m_scrollOffset, 0);
  EXPECT_TRUE(selected_.empty());
}

TEST_F(Tabs, NarrowRowStaysAtTheLeft) {
  Make({u"A", u"B"});
  // Leftward, the direction that does scroll a row too wide for its bar.
  Drag(20, tabs_->m_tabBar->GetBounds().top + 5, -30);
  EXPECT_EQ(tabs_->m_tabBar->m_scrollOffset, 0);
}

TEST_F(Tabs, SelectedTabIsOpenTowardsItsPage) {
  Make({u"Game", u"Sound"});
  for (int i = 0; i < 2; ++i) {
    TabButton(i)->m_faceColourDown = 0xFFFFFF;
    TabButton(i)->m_faceAlphaDown = 255;
    TabButton(i)->m_outlineColourUp = 0;
    TabButton(i)->m_outlineAlphaUp = 255;
  }
  // The ground differs from both white and black, so a pixel left undrawn fails either check.
  Fill(0x0841);
  tabs_->Draw(screen_, kAll, 255);
  const int top = tabs_->m_tabBar->GetBounds().top;
  const TsRect down = TabButton(0)->GetBounds(), up = TabButton(1)->GetBounds();
  // Sampling mid-tab keeps clear of the side outlines.
  const int mid0 = (down.left + down.right) / 2, mid1 = (up.left + up.right) / 2;
  // The down tab's face covers the row the page shares with the bar.
  EXPECT_EQ(Pixel(mid0, top), 0xFFFF);
  EXPECT_EQ(Pixel(mid1, top), 0x0000);
  // The page's fill is drawn above the bar.
  EXPECT_EQ(Pixel(120, 50), 0xFFFF);
}

}  // namespace
