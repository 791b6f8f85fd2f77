// Image viewer: page count and page-button visibility, paging by tap and by
// a held button through the shell's frame loop, the pan clamp, the scroll
// bars and the zoom slider, the drawn page, and a viewer without an image.
#include "tessel/ui/widgets/image_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/harness.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/application.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

// A strip of five 20 x 10 cells, each of its own colour.
class StripRef : public CTsImageRef {
 public:
  static constexpr int kCells = 5, kCellWidth = 20, kCellHeight = 10;
  static uint16_t Colour(int cell) { return static_cast<uint16_t>(0x0841 * (3 * cell + 2)); }
  bool Load() override {
    auto image = std::make_unique<CTsBitmapImage>();
    image->CreateBlank(kCells * kCellWidth, kCellHeight);
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < kCells * kCellWidth; ++x) image->SetPixel(x, y, Colour(x / kCellWidth));
    m_image = std::move(image);
    return true;
  }
};

// A reference whose picture cannot be had.
class MissingRef : public CTsImageRef {
 public:
  bool Load() override { return false; }
};

// Counts what a viewer's PageChanged reports.
class PageLog : public CTsEventOwner {
 public:
  explicit PageLog(CTsFrameImageViewer* viewer) : viewer_(viewer) {
    viewer->PageChangedSignal()->Connect(
        CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&PageLog::On>(this).Clone()));
  }
  int On(const CTsEventArgs& args) {
    EXPECT_EQ(args.m_sender, viewer_);
    pages.push_back(viewer_->Page());
    return 0;
  }
  std::vector<int> pages;

 private:
  CTsFrameImageViewer* viewer_;
};

CTsImageViewerProps PagingProps(CTsImageRef* ref, int page) {
  CTsImageViewerProps p;
  p.m_pageButtons = 1;
  p.m_page = page;
  p.m_cellWidth = StripRef::kCellWidth;
  p.m_cellHeight = StripRef::kCellHeight;
  p.m_image.SetRef(ref, false);
  return p;
}

class Viewers : public uitest::SkinnedScreen {
 protected:
  void SetUp() override {
    SkinnedScreen::SetUp();
    uitest::ResetInput();
    CTsFrameProps rootProps;
    rootProps.m_clickThrough = true;
    root_ = std::make_unique<CTsFrame>(rootProps);
    root_->SetBounds(0, 0, 240, 320);
  }
  void TearDown() override {
    root_.reset();
    uitest::ResetInput();
    SkinnedScreen::TearDown();
  }

  // At (100, 100, 140, 130) unless told otherwise.
  CTsFrameImageViewer* Make(const CTsImageViewerProps& props, TsRect at = {100, 100, 140, 130}) {
    auto* v = new CTsFrameImageViewer(props);
    root_->AddChild(v);
    v->SetBounds(at.left, at.top, at.right, at.bottom);
    return v;
  }
  static bool Shown(CTsFrameButton* b) { return b != nullptr && b->IsVisible(); }

  StripRef strip_;
  MissingRef missing_;
  std::unique_ptr<CTsFrame> root_;
};

TEST_F(Viewers, PageButtonsShowWhereTheyCanMove) {
  struct Case {
    int page;
    bool back, forward;
  };
  const Case cases[] = {{-1, true, true}, {0, false, true}, {1, true, true},
                        {3, true, true},  {4, true, false}, {6, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    CTsFrameImageViewer* v = Make(PagingProps(&strip_, c.page));
    EXPECT_EQ(v->PageCount(), 5);
    v->m_pageBackButton->m_down = 1;
    v->m_pageForwardButton->m_down = 1;
    v->Relayout();
    EXPECT_EQ(Shown(v->m_pageBackButton), c.back);
    EXPECT_EQ(Shown(v->m_pageForwardButton), c.forward);
    // A button hidden under the stylus is let up.
    EXPECT_EQ(v->m_pageBackButton->IsDown(), c.back);
    EXPECT_EQ(v->m_pageForwardButton->IsDown(), c.forward);
    root_->DeleteChild(v);
  }
}

TEST_F(Viewers, ChildrenLieAlongTheEdges) {
  CTsImageViewerProps p = PagingProps(&strip_, 2);
  p.m_zoomSlider = 1;
  p.m_verticalScrollBar = 1;
  p.m_horizontalScrollBar = 1;
  CTsFrameImageViewer* v = Make(p);
  EXPECT_EQ(v->m_pageBackButton->GetBounds(), (TsRect{100, 100, 110, 130}));
  EXPECT_EQ(v->m_pageForwardButton->GetBounds(), (TsRect{130, 100, 140, 130}));
  EXPECT_TRUE(v->m_pageBackButton->m_caption.Equals(u"<"));
  EXPECT_TRUE(v->m_pageForwardButton->m_caption.Equals(u">"));
  EXPECT_EQ(v->m_zoomSliderFrame->GetBounds(), (TsRect{100, 100, 110, 130}));
  EXPECT_EQ(v->m_verticalBar->GetBounds(), (TsRect{132, 100, 140, 130}));
  EXPECT_EQ(v->m_horizontalBar->GetBounds(), (TsRect{100, 122, 140, 130}));

  UseSkin(LS_BIN_DIR, true);
  root_->DeleteChild(v);
  v = Make(p, {100, 100, 200, 160});
  EXPECT_EQ(v->m_pageBackButton->GetBounds(), (TsRect{100, 100, 120, 160}));
  EXPECT_EQ(v->m_pageForwardButton->GetBounds(), (TsRect{180, 100, 200, 160}));
  EXPECT_EQ(v->m_zoomSliderFrame->GetBounds(), (TsRect{100, 100, 120, 160}));
  EXPECT_EQ(v->m_verticalBar->GetBounds(), (TsRect{184, 100, 200, 160}));
}

TEST_F(Viewers, ATapPagesOnceAndTheLinkFollows) {
  int option = 3;
  CTsImageViewerProps p = PagingProps(&strip_, option);
  p.m_pageLink = &option;
  CTsFrameImageViewer* v = Make(p);
  PageLog log(v);
  uitest::Tap(*root_, 135, 115);  // ">"
  EXPECT_EQ(v->Page(), 4);
  EXPECT_EQ(option, 4);
  EXPECT_FALSE(Shown(v->m_pageForwardButton));
  uitest::Tap(*root_, 135, 115);  // where ">" was: the viewer itself
  v->PageForward();               // nothing beyond the last page
  EXPECT_EQ(v->Page(), 4);
  uitest::Tap(*root_, 105, 115);  // "<"
  uitest::Tap(*root_, 105, 115);
  EXPECT_EQ(option, 2);
  EXPECT_EQ(log.pages, (std::vector<int>{4, 3, 2}));
  // Pressed on "<" and released off it: no page.
  uitest::Drag(*root_, {{105, 115}, {120, 115}});
  EXPECT_EQ(v->Page(), 2);
  // No repeat is armed once the stylus is up.
  EXPECT_FALSE(g_stylusState.m_repeatArmed);

  v->SetPage(0);
  EXPECT_FALSE(Shown(v->m_pageBackButton));
  v->PageBack();
  EXPECT_EQ(log.pages.size(), 3u);
}

TEST_F(Viewers, WithoutAnImageThereAreNoPagesAndNoButtons) {
  CTsImageViewerProps p = PagingProps(&missing_, 1);
  p.m_verticalScrollBar = 1;
  p.m_horizontalScrollBar = 1;
  CTsFrameImageViewer* v = Make(p);
  EXPECT_EQ(v->PageCount(), 0);
  EXPECT_EQ(v->m_cellWidth, 0);
  EXPECT_EQ(v->m_cellHeight, 0);
  EXPECT_FALSE(Shown(v->m_pageBackButton));
  EXPECT_FALSE(Shown(v->m_pageForwardButton));
  v->m_background = 1;
  root_->Draw(screen_, kAll, 255);
  EXPECT_EQ(Pixel(120, 115), platform::ColourToRGB565(0xC8C8C8));
  // Zero ranges: the bars have nothing to show and moving them pans nothing.
  EXPECT_FALSE(v->m_horizontalBar->IsFocusable());
  uitest::Tap(*root_, 120, 127);
  EXPECT_EQ(v->m_panX, 0.0f);
  v->PageForward();
  EXPECT_EQ(v->Page(), 1);

  // A loadable image brings its pages and the cell size asked for.
  CTsImageHandle strip;
  strip.SetRef(&strip_, false);
  v->SetImage(strip);
  EXPECT_EQ(v->PageCount(), 5);
  EXPECT_EQ(v->m_cellWidth, 20);
  EXPECT_TRUE(Shown(v->m_pageBackButton));
  EXPECT_TRUE(Shown(v->m_pageForwardButton));
  v->SetImage(CTsImageHandle());
  EXPECT_EQ(v->PageCount(), 0);
  EXPECT_FALSE(Shown(v->m_pageBackButton));
}

TEST_F(Viewers, DrawsThePagesCellCentred) {
  struct Case {
    int page;
    int marginLeft;
    uint16_t centre;
    TsRect drawn;  // on the screen
  };
  const Case cases[] = {
      {2, 0, StripRef::Colour(2), {110, 110, 130, 120}},
      {-1, 0, StripRef::Colour(0), {110, 110, 130, 120}},
      {4, 6, StripRef::Colour(4), {113, 110, 127, 120}},  // 14 source pixels wide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    CTsImageViewerProps p = PagingProps(&strip_, c.page);
    p.m_pageButtons = 0;
    p.m_marginLeft = c.marginLeft;
    CTsFrameImageViewer* v = Make(p);
    Fill(0x0000);
    root_->Draw(screen_, kAll, 255);
    EXPECT_EQ(Pixel(120, 115), c.centre);
    EXPECT_EQ(InkColumns(110, 120, 0x0000), std::make_pair(c.drawn.left, c.drawn.right - 1));
    EXPECT_EQ(Pixel(120, 109), 0x0000);
    EXPECT_EQ(Pixel(120, 120), 0x0000);
    root_->DeleteChild(v);
  }
}

TEST_F(Viewers, PanIsClampedToThePicturesEdges) {
  struct Case {
    float zoom;
    int dx, dy;
    float panX, panY;
  };
  const Case cases[] = {
      {1.0f, 15, -8, 0.0f, 0.0f},    // smaller than the frame: no pan at all
      {4.0f, 15, -8, -15.0f, 5.0f},  // 80 x 40 in 40 x 30: up to 20 and 5
      {4.0f, 35, 9, -20.0f, -5.0f},
      {4.0f, -35, 0, 20.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zoom << " " << c.dx << "," << c.dy);
    CTsImageViewerProps p = PagingProps(&strip_, 1);
    p.m_pageButtons = 0;
    p.m_pannable = 1;
    p.m_zoom = c.zoom;
    CTsFrameImageViewer* v = Make(p);
    uitest::Drag(*root_, {{120, 115}, {120 + c.dx, 115 + c.dy}});
    root_->Draw(screen_, kAll, 255);
    EXPECT_FLOAT_EQ(v->m_panX, c.panX);
    EXPECT_FLOAT_EQ(v->m_panY, c.panY);
    root_->DeleteChild(v);
  }
  // Dragged to its left edge at zoom 4, the picture shows its cell's left
  // quarter and moves no further.
  CTsImageViewerProps p = PagingProps(&strip_, 1);
  p.m_pageButtons = 0;
  p.m_pannable = 1;
  p.m_zoom = 4.0f;
  CTsFrameImageViewer* v = Make(p);
  uitest::Drag(*root_, {{120, 115}, {200, 115}});
  root_->Draw(screen_, kAll, 255);
  EXPECT_EQ(v->m_visibleSource.left, 20);
  EXPECT_EQ(v->m_visibleSource.right, 30);
}

TEST_F(Viewers, ScrollBarsFollowTheVisiblePartOfTheCell) {
  CTsImageViewerProps p = PagingProps(&strip_, 2);
  p.m_pageButtons = 0;
  p.m_pannable = 1;
  p.m_zoom = 4.0f;
  p.m_panX = -20.0f;
  p.m_horizontalScrollBar = 1;
  p.m_verticalScrollBar = 1;
  CTsFrameImageViewer* v = Make(p, {100, 100, 140, 140});
  root_->Draw(screen_, kAll, 255);
  const CTsFrameScrollBar& h = *v->m_horizontalBar;
  EXPECT_FLOAT_EQ(h.m_maximum, 20.0f);
  // The left quarter of the third cell: from 0 of its own cell, not 40.
  EXPECT_FLOAT_EQ(h.m_thumbStart, 0.0f);
  EXPECT_FLOAT_EQ(h.m_thumbEnd, 10.0f);
  EXPECT_TRUE(h.IsFocusable());
  // 40 high shows the whole 10-pixel cell height: that bar hides.
  EXPECT_FLOAT_EQ(v->m_verticalBar->m_thumbEnd, 10.0f);
  EXPECT_FALSE(v->m_verticalBar->IsFocusable());
  // A tap right of the thumb pages it to the cell's right half.
  uitest::Tap(*root_, 138, 137);
  EXPECT_FLOAT_EQ(h.m_thumbStart, 10.0f);
  EXPECT_FLOAT_EQ(v->m_panX, 20.0f);
}

TEST_F(Viewers, TheZoomSliderScalesThePan) {
  CTsImageViewerProps p = PagingProps(&strip_, 0);
  p.m_pageButtons = 0;
  p.m_pannable = 1;
  p.m_zoomSlider = 1;
  p.m_zoom = 2.0f;
  p.m_panX = 8.0f;
  p.m_panY = -4.0f;
  CTsFrameImageViewer* v = Make(p, {100, 100, 140, 200});
  const CTsFrameSlider& s = *v->m_zoomSliderFrame;
  EXPECT_FLOAT_EQ(s.m_value, 2.0f);
  EXPECT_FLOAT_EQ(s.m_defaultValue, 1.0f);
  EXPECT_FLOAT_EQ(s.m_minimum, 0.1f);
  EXPECT_FLOAT_EQ(s.m_maximum, 2.0f);
  // Half way up the slider: 0.1 + 1.9 / 2.
  uitest::Tap(*root_, 105, 150);
  EXPECT_FLOAT_EQ(v->m_zoom, 1.05f);
  EXPECT_FLOAT_EQ(v->m_panX, 8.0f * 1.05f / 2.0f);
  EXPECT_FLOAT_EQ(v->m_panY, -4.0f * 1.05f / 2.0f);
}

TEST_F(Viewers, AHiddenViewerLetsItsPictureUnload) {
  CTsFrameImageViewer* v = Make(PagingProps(&strip_, 0));
  root_->Draw(screen_, kAll, 255);
  EXPECT_TRUE(strip_.IsLoaded());
  v->SetVisible(false);
  root_->Draw(screen_, kAll, 255);
  EXPECT_FALSE(strip_.IsLoaded());
  v->SetVisible(true);
  root_->Draw(screen_, kAll, 255);
  EXPECT_TRUE(strip_.IsLoaded());
  EXPECT_EQ(v->PageCount(), 5);
}

// --- held page buttons, through the frame loop ------------------------------

// A frame that counts the stylus-downs that reach it.
class DownCounter : public CTsFrame {
 public:
  DownCounter() : CTsFrame(CTsFrameProps()) {}
  void OnStylus() override {
    if (g_stylusState.m_down) ++downs;
  }
  int downs = 0;
};

// The viewer (5 pages, at 60..100 x 100..130) and a counter beside it in a
// plain root window.
class ViewerApp : public CTsApplication {
 public:
  explicit ViewerApp(CTsImageRef* ref) : ref_(ref) {}
  CTsFrame* CreateAppWindow() override {
    CTsFrameProps props;
    props.m_clickThrough = true;
    auto* root = new CTsFrame(props);
    viewer = new CTsFrameImageViewer(PagingProps(ref_, 0));
    root->AddChild(viewer);
    viewer->SetBounds(60, 100, 100, 130);
    counter = new DownCounter();
    root->AddChild(counter);
    counter->SetBounds(150, 100, 200, 130);
    return root;
  }
  CTsFrameImageViewer* viewer = nullptr;
  DownCounter* counter = nullptr;

 private:
  CTsImageRef* ref_;
};

class HeldPageButtons : public testing::Test {
 protected:
  void SetUp() override {
    savedMetrics_ = g_screen.m_metrics;
    g_screen.m_metrics.Query();
    g_frameRate = TsFrameRate{30, 0};
    g_framePeriod = 33;
    uitest::ResetInput();
    app_ = std::make_unique<ViewerApp>(&strip_);
    ASSERT_TRUE(harness_.Boot(app_.get()));
    harness_.StepFrames(2);
  }
  void TearDown() override {
    uitest::ResetInput();
    app_.reset();
    g_screen.m_metrics = savedMetrics_;
  }
  CTsFrame& Window() { return *app_->AppWindow(); }
  int Page() const { return app_->viewer->Page(); }

  static constexpr int kBackX = 65, kForwardX = 95, kY = 115;

  platform::HeadlessHarness harness_{240, 320};
  StripRef strip_;
  std::unique_ptr<ViewerApp> app_;
  CTsScreenMetrics savedMetrics_;
};

TEST_F(HeldPageButtons, RepeatWhileHeldAfterTwentyFramesThenEveryEleventh) {
  PageLog log(app_->viewer);
  uitest::Press(Window(), kForwardX, kY);
  harness_.StepFrames(20);
  EXPECT_EQ(Page(), 0);
  harness_.StepFrames(1);  // frame 21
  EXPECT_EQ(Page(), 1);
  harness_.StepFrames(10);
  EXPECT_EQ(Page(), 1);
  harness_.StepFrames(1);  // frame 32
  EXPECT_EQ(Page(), 2);
  harness_.StepFrames(11);  // frame 43
  EXPECT_EQ(Page(), 3);
  uitest::Release(Window(), kForwardX, kY);
  // The release of a press that repeated pages no more.
  EXPECT_EQ(Page(), 3);
  harness_.StepFrames(30);
  EXPECT_EQ(log.pages, (std::vector<int>{1, 2, 3}));

  // Held on "<" down to page 0, where the button goes and the paging stops.
  uitest::Press(Window(), kBackX, kY);
  harness_.StepFrames(80);
  uitest::Release(Window(), kBackX, kY);
  EXPECT_EQ(Page(), 0);
  EXPECT_EQ(log.pages, (std::vector<int>{1, 2, 3, 2, 1, 0}));
}

TEST_F(HeldPageButtons, ALaterPressElsewhereIsNeverDeliveredAgain) {
  uitest::Tap(Window(), kForwardX, kY);
  EXPECT_EQ(Page(), 1);
  harness_.StepFrames(1);
  uitest::Press(Window(), 170, 115);
  harness_.StepFrames(60);
  uitest::Release(Window(), 170, 115);
  EXPECT_EQ(app_->counter->downs, 1);
  EXPECT_EQ(Page(), 1);
}

TEST_F(HeldPageButtons, AHeldButtonDraggedOffItStopsPaging) {
  uitest::Press(Window(), kForwardX, kY);
  uitest::Move(Window(), 80, kY);  // onto the picture, still held
  harness_.StepFrames(40);
  EXPECT_EQ(Page(), 0);
  uitest::Move(Window(), kForwardX, kY);
  harness_.StepFrames(11);
  EXPECT_EQ(Page(), 1);
  uitest::Release(Window(), kForwardX, kY);
  EXPECT_EQ(Page(), 1);
}

}  // namespace
