/*
 * Calls TsRedraw one frame at a time and checks which calls draw and with what box. Calls come in
 * pairs: a compute frame takes pending rectangles out of the pool and draws their box, clipped to
 * the screen, and the next call draws it again, so one change shows as two draws. The pool, the
 * redraw state and the lists of frames that force redraws are global; the fixture resets the first
 * two before a test. A leading Run(2) uses up whatever setting the frames up left pending, and the
 * call after it is a compute frame again.
 */
#include "tessel/ui/core/redraw.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "tessel/base/event.h"
#include "tessel/ui/core/frame.h"

namespace platform {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// Rect; a failed comparison then shows the four edges.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace platform

namespace {

const TsRect kScreen{0, 0, 240, 320};

class CountingHost : public CTsRedrawHost {
 public:
  void DrawRoot(const TsRect& box) override {
    ++draws;
    lastBox = box;
    boxes.push_back(box);
  }
  void PresentBox(const TsRect& box) override {
    ++presents;
    // Ties a present to the draw just before it: both must get the same box.
    EXPECT_EQ(box, lastBox);
  }
  int draws = 0;
  int presents = 0;
  TsRect lastBox;
  std::vector<TsRect> boxes;
};

class RedrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DirtyRectsInit();
    TsRect box;
    // Initialising leaves the whole screen dirty in layer 0; merging that layer takes the
    // rectangle out, so a test starts with an empty pool.
    DirtyRectsMergeLayer(0, &box);
    g_redrawState = TsRedrawState{};
  }
  void TearDown() override { frames.clear(); }

  CTsFrame* Make(TsRect r, const CTsFrameProps& props = CTsFrameProps()) {
    frames.push_back(std::make_unique<CTsFrame>(props));
    frames.back()->SetBounds(r.left, r.top, r.right, r.bottom);
    return frames.back().get();
  }
  // Which of `calls` successive redraws drew.
  std::vector<bool> Run(int calls) {
    std::vector<bool> drew;
    for (int i = 0; i < calls; ++i) drew.push_back(TsRedraw(&host, kScreen, &timer, nullptr));
    return drew;
  }

  CountingHost host;
  uint32_t timer = 0;
  std::vector<std::unique_ptr<CTsFrame>> frames;
};

TEST_F(RedrawTest, OneInvalidationDrawsItsRectangleTwice) {
  CTsFrame* f = Make({10, 10, 20, 20});
  Run(2);
  host = CountingHost{};
  g_redrawState.drawnArea = 0;
  f->Invalidate();
  EXPECT_EQ(Run(4), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(host.draws, 2);
  EXPECT_EQ(host.presents, 2);
  EXPECT_EQ(host.boxes, (std::vector<TsRect>{{10, 10, 20, 20}, {10, 10, 20, 20}}));
  EXPECT_EQ(g_redrawState.drawnArea, 200);
  EXPECT_EQ(DirtyRectsCount(), 0);
}

TEST_F(RedrawTest, PendingRectanglesDrawAsTheirBoundingBox) {
  CTsFrame* a = Make({10, 10, 20, 20});
  CTsFrame* b = Make({100, 50, 110, 70});
  Run(2);
  host = CountingHost{};
  a->Invalidate();
  b->Invalidate();
  // A second rectangle for the same frame changes nothing: the union of {10, 10, 20, 20} and {100,
  // 50, 110, 70} stays {10, 10, 110, 70}, drawn as one box.
  a->Invalidate();
  EXPECT_EQ(Run(2), (std::vector<bool>{true, true}));
  EXPECT_EQ(host.boxes, (std::vector<TsRect>{{10, 10, 110, 70}, {10, 10, 110, 70}}));
}

// A frame that decides on each tick whether it shows anything new.
class TickOnChange : public CTsFrame {
 public:
  explicit TickOnChange(const CTsFrameProps& props) : CTsFrame(props) {}
  void TimerTick() override {
    if (changed) InvalidateLayer(1);
  }
  bool changed = false;
};

TEST_F(RedrawTest, ATickerThatShowsNothingNewCausesNoDraw) {
  CTsFrameProps ticking;
  ticking.m_ticking = true;
  frames.push_back(std::make_unique<TickOnChange>(ticking));
  auto* ticker = static_cast<TickOnChange*>(frames.back().get());
  ticker->SetBounds(30, 0, 60, 10);
  Run(2);
  host = CountingHost{};
  // A tick needs more than 250 on the timer and sets it back to 0. Run does not advance the timer,
  // so the four calls tick once.
  timer = 260;
  EXPECT_EQ(Run(4), std::vector<bool>(4, false));
  EXPECT_EQ(ticker->m_tickCount, 1);
  ticker->changed = true;
  timer = 260;
  EXPECT_EQ(Run(4), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(host.boxes, (std::vector<TsRect>{{30, 0, 60, 10}, {30, 0, 60, 10}}));
}

TEST_F(RedrawTest, AnInvalidationDuringTheRepeatWaitsForTheNextComputeFrame) {
  CTsFrame* f = Make({10, 10, 20, 20});
  Run(2);
  EXPECT_EQ(Run(1), std::vector<bool>{false});  // a compute frame with nothing pending
  // The next call is the repeat of that empty compute frame, which leaves the pool alone; the
  // rectangle is picked up one call later and then drawn twice.
  f->Invalidate();
  EXPECT_EQ(Run(3), (std::vector<bool>{false, true, true}));
}

TEST_F(RedrawTest, AlwaysUpdatedFrameDrawsOnEveryFrameWhileVisible) {
  CTsFrameProps props;
  props.m_alwaysUpdate = true;
  CTsFrame* f = Make({0, 0, 5, 5}, props);
  EXPECT_EQ(Run(6), std::vector<bool>(6, true));
  f->SetVisible(false);
  Run(2);
  EXPECT_EQ(Run(4), std::vector<bool>(4, false));
  frames.clear();
  EXPECT_FALSE(g_alwaysUpdateFrames.Count() > 0);
}

TEST_F(RedrawTest, CountdownForcesRedrawsOnlyWhileVisible) {
  CTsFrameProps props;
  props.m_visible = false;
  props.m_redrawCountdown = 3;
  CTsFrame* f = Make({0, 0, 5, 5}, props);
  Run(2);
  EXPECT_EQ(Run(4), std::vector<bool>(4, false));
  EXPECT_EQ(f->m_redrawCountdown, 3);
  f->SetVisible(true);
  // The count drops once per compute frame, not per draw: three counts give three pairs, so six
  // draws, and at 0 the frame leaves the list.
  EXPECT_EQ(Run(8), (std::vector<bool>{true, true, true, true, true, true, false, false}));
  EXPECT_EQ(f->m_redrawCountdown, 0);
  EXPECT_FALSE(g_countdownFrames.Contains(f));
}

TEST_F(RedrawTest, TickMergesOneLayerOneRectanglePerComputeFrame) {
  CTsFrameProps ticking;
  ticking.m_ticking = true;
  CTsFrame* parent = Make({0, 0, 100, 100});
  std::vector<CTsFrame*> tickers;
  for (int i = 0; i < 3; ++i) {
    tickers.push_back(Make({i * 10, 0, i * 10 + 5, 5}, ticking));
    tickers.back()->SetParent(parent);
  }
  Run(2);
  CTsEvent timerEvent(u"Application", u"Timer");
  int fired = 0;
  struct Counter {
    int* n;
    int Hit(const CTsEventArgs&) { return ++*n; }
  } counter{&fired};
  CTsEventHandler handler(new CTsMethodDelegate(CTsMethodDelegate::Bind<&Counter::Hit>(&counter)), nullptr,
                          nullptr);
  timerEvent.Connect(&handler);

  host = CountingHost{};
  timer = 260;
  std::vector<bool> drew;
  for (int i = 0; i < 8; ++i) drew.push_back(TsRedraw(&host, kScreen, &timer, &timerEvent));
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(timer, 0u);
  // Unlike the plain invalidations above, the three tick rectangles are not joined into one box: a
  // compute frame takes one of them, so 3 tickers draw 3 * 2 times and the last two calls are
  // idle.
  EXPECT_EQ(drew, (std::vector<bool>{true, true, true, true, true, true, false, false}));
  // Newest first, each ticker on its own, each twice.
  EXPECT_EQ(host.boxes,
            (std::vector<TsRect>{
                {20, 0, 25, 5}, {20, 0, 25, 5}, {10, 0, 15, 5}, {10, 0, 15, 5}, {0, 0, 5, 5}, {0, 0, 5, 5}}));
  for (CTsFrame* t : tickers) EXPECT_EQ(t->m_tickCount, 1);

  // Not past 250 ms: no tick. A ticker whose parent is hidden is skipped.
  timer = 250;
  EXPECT_EQ(Run(2), (std::vector<bool>{false, false}));
  EXPECT_EQ(timer, 250u);
  parent->SetVisible(false);
  Run(2);
  timer = 251;
  // 251 is enough for a tick, so the unchanged counts come from the hidden parent; the tickers
  // themselves were not hidden.
  Run(2);
  for (CTsFrame* t : tickers) EXPECT_EQ(t->m_tickCount, 1);
  // The handler is declared after the event and so destroyed before it; it is taken off first.
  timerEvent.Disconnect(&handler);
}

TEST_F(RedrawTest, FullPoolCollapsesIntoOneBoxPerLayer) {
  for (int i = 0; i < kDirtyRectCollapse; ++i) DirtyRectsAdd(TsRect{i, i, i + 1, i + 1}, i % 2);
  EXPECT_EQ(DirtyRectsCount(), kDirtyRectCollapse);
  DirtyRectsAdd(TsRect{500, 500, 501, 501}, 0);
  EXPECT_LE(DirtyRectsCount(), 2);
  TsRect box;
  ASSERT_TRUE(DirtyRectsMergeLayer(0, &box));
  // Even numbers went to layer 0 and odd ones to layer 1. The last even i is 194 and the last odd
  // one 193, and a rectangle ends at i + 1.
  EXPECT_EQ(box, (TsRect{0, 0, 195, 195}));
  ASSERT_TRUE(DirtyRectsMergeLayer(1, &box));
  EXPECT_EQ(box, (TsRect{1, 1, 194, 194}));
  // Merging removes what it returns, so a second call finds nothing and empties the box.
  EXPECT_FALSE(DirtyRectsMergeLayer(1, &box));
  EXPECT_EQ(box, TsRect{});
  // Thousands of invalidations never overflow the pool.
  for (int i = 0; i < 5000; ++i) DirtyRectsAdd(TsRect{0, 0, 1, 1}, i % 2);
  EXPECT_LE(DirtyRectsCount(), kDirtyRectCollapse);
}

TEST_F(RedrawTest, OnlyThePartOnTheScreenIsDrawn) {
  struct Case {
    TsRect rect;
    bool draws;
    TsRect box;
  };
  const Case cases[] = {
      {{230, 10, 400, 20}, true, {230, 10, 240, 20}},
      {{-5, 300, 10, 330}, true, {0, 300, 10, 320}},
      {{300, 10, 400, 20}, false, {}},  // off to the right
      {{300, 400, 310, 410}, false, {}},
      {{-20, -20, -10, -10}, false, {}},
      {{5, 5, 5, 5}, false, {}},  // an empty frame's invalidation
      {{5, 5, 6, 5}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect.left);
    // Without this the second case would meet the repeat of the first instead of a compute frame.
    g_redrawState = TsRedrawState{};
    host = CountingHost{};
    DirtyRectsAdd(c.rect, 0);
    EXPECT_EQ(Run(1), std::vector<bool>{c.draws});
    if (c.draws) {
      EXPECT_EQ(host.lastBox, c.box);
    }
    // Rectangles that are empty or off the screen are removed too, not kept for a later frame.
    EXPECT_EQ(DirtyRectsCount(), 0);
  }
}

TEST_F(RedrawTest, InitMarksTheWholeScreenDirty) {
  DirtyRectsInit();
  EXPECT_EQ(DirtyRectsCount(), 1);
  EXPECT_EQ(Run(2), (std::vector<bool>{true, true}));
  EXPECT_EQ(host.boxes, (std::vector<TsRect>{kScreen, kScreen}));
}

}  // namespace
