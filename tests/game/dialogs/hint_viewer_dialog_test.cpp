// The hint viewer over the play screen of the real game screen, walking the
// steps the logic found for a board's next placement: which arrows show on
// the first, a middle and the last step, the board's marks (earlier steps
// grey, the current one red, the hint's target cell always), an empty list,
// a list that changes while the viewer is open, closing with OK, the two
// layouts, and golden screenshots.
#include "game/dialogs/hint_viewer_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hints/hint_list.h"
#include "engine/hints/hint_step.h"
#include "game/play/play_screen.h"
#include "model/cell_display.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/scroll_bar.h"
#include "tessel/ui/widgets/slider.h"
#include "tests/game/dialogs/game_screen_fixture.h"
#include "tests/tessel/ui/dialogs/golden.h"

namespace {

using screentest::kHigh;
using screentest::kLow;

struct Marks {
  int16_t grey[kCells];
  int16_t red[kCells];
  int16_t kind[kCells];
};

Marks CurrentMarks() {
  Marks m{};
  for (int cell = 0; cell < kCells; ++cell) {
    m.grey[cell] = g_cellDisplay[cell].greyMarks;
    m.red[cell] = g_cellDisplay[cell].redMarks;
    m.kind[cell] = g_cellDisplay[cell].markKind;
  }
  return m;
}

int CountMarked(const int16_t* marks) {
  int n = 0;
  for (int cell = 0; cell < kCells; ++cell) n += marks[cell] != 0;
  return n;
}

class HintViewerTest : public screentest::GameScreenTest,
                       public testing::WithParamInterface<gametest::ScreenShape> {
 protected:
  // The board's next step asked for as the full hint does, and the viewer
  // the play screen keeps over its area, told the number of steps.
  void Open(const gametest::ScreenShape& shape) {
    Boot(shape);
    StartPuzzle(screentest::kStepsPuzzle);
    ASSERT_EQ(g_gameDocument.RunHint(kHintApplyNextStep), 1);
    RefreshToolbar();
    std::vector<int32_t> kinds;
    for (int i = 0; i < g_hintList.Count(); ++i) kinds.push_back(g_hintList.At(i)->kind);
    ASSERT_EQ(kinds,
              (std::vector<int32_t>{kHintPlacement, kHintProjection, kHintElimination, kHintElimination}));
    BuildViewer();
  }
  // The play screen's viewer; a play screen that does not build one yet gets
  // it as it would: hidden, modal, not movable, at fill alpha 230 over its
  // area. The count is what the toolbar update tells it.
  void BuildViewer() {
    CPlayScreen* play = screen_->m_playScreen;
    viewer_ = dynamic_cast<CHintViewerDialog*>(play->m_hintViewer);
    if (viewer_ == nullptr) {
      CTsDialogProps props;
      props.m_movable = 0;
      props.m_modal = true;
      props.m_visible = false;
      viewer_ = new CHintViewerDialog(props);
      viewer_->m_style.m_fillAlpha = 230;
      play->AddChild(viewer_);
      play->m_hintViewer = viewer_;
      const TsRect& area = play->Geometry().hintViewer;
      viewer_->SetBounds(area.left, area.top, area.right, area.bottom);
    }
    viewer_->LearnStepCount();
  }
  // The play screen's hint-viewer button.
  void ShowViewer() {
    ASSERT_TRUE(Visible(screen_->m_playScreen->m_hintViewerButton));
    Tap(screen_->m_playScreen->m_hintViewerButton);
    ASSERT_TRUE(viewer_->IsVisible());
    Draw();
  }
  void Next() {
    Tap(viewer_->m_nextButton);
    Draw();
  }
  void Previous() {
    Tap(viewer_->m_previousButton);
    Draw();
  }
  std::string Text() const { return screentest::Utf8(viewer_->m_text->GetSourceText()); }
  static std::string Explanation(int i) {
    CTsString text;
    text.Assign(u"");
    g_hintList.At(i)->Explain(&text);
    return screentest::Utf8(text);
  }
  bool NextShown() const { return viewer_->m_nextButton->IsVisible(); }
  bool PreviousShown() const { return viewer_->m_previousButton->IsVisible(); }

  CHintViewerDialog* viewer_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Screens, HintViewerTest, testing::Values(kLow, kHigh),
                         [](const testing::TestParamInfo<gametest::ScreenShape>& info) {
                           return gametest::ShapeName(info.param);
                         });

// Opens on the oldest step; ">" walks towards the placement, where it goes
// and stays put; "<" walks back.
TEST_P(HintViewerTest, ArrowsOnTheFirstMiddleAndLastStep) {
  Open(GetParam());
  ShowViewer();
  EXPECT_EQ(g_focusedFrame, viewer_->m_okButton);
  struct Expect {
    int index;
    bool next, previous;
  };
  EXPECT_EQ(viewer_->StepIndex(), 3);
  for (const Expect& e :
       {Expect{3, true, false}, Expect{2, true, true}, Expect{1, true, true}, Expect{0, false, true}}) {
    EXPECT_EQ(viewer_->StepIndex(), e.index);
    EXPECT_EQ(NextShown(), e.next) << e.index;
    EXPECT_EQ(PreviousShown(), e.previous) << e.index;
    EXPECT_EQ(viewer_->m_slider->m_value, static_cast<float>(3 - e.index));
    EXPECT_EQ(Text(), Explanation(e.index));
    EXPECT_FALSE(Text().empty());
    if (e.index > 0) Next();
  }
  // At the placement ">" is hidden and its signal moves nothing.
  viewer_->Next(CTsEventArgs());
  EXPECT_EQ(viewer_->StepIndex(), 0);
  Previous();
  EXPECT_EQ(viewer_->StepIndex(), 1);
  EXPECT_TRUE(NextShown());
  EXPECT_TRUE(PreviousShown());
  EXPECT_EQ(viewer_->m_slider->m_maximum, 3.0f);
  EXPECT_FALSE(viewer_->m_slider->IsEnabled());
}

// The current step's eliminations are red and the steps before it grey: the
// red marks of one step turn grey when the next is shown; the target cell of
// the placement stays marked at every step.
TEST_P(HintViewerTest, EarlierStepsGreyTheCurrentRed) {
  Open(GetParam());
  ASSERT_TRUE(g_hintList.FindPlacement());
  const int target = CellIndex(g_hintColumn, g_hintRow);
  ShowViewer();
  Marks before = CurrentMarks();
  EXPECT_EQ(CountMarked(before.grey), 0);
  EXPECT_GT(CountMarked(before.red), 0);
  EXPECT_NE(before.kind[target], 0);
  for (int step = 0; step < 3; ++step) {
    Next();
    const Marks now = CurrentMarks();
    for (int cell = 0; cell < kCells; ++cell)
      EXPECT_EQ(now.grey[cell] & before.red[cell], before.red[cell]) << "step " << step << " cell " << cell;
    EXPECT_NE(now.kind[target], 0) << step;
    before = now;
  }
  // The placement itself eliminates nothing.
  EXPECT_EQ(CountMarked(before.red), 0);
  EXPECT_GT(CountMarked(before.grey), 0);
}

// OK hides the viewer, gives the focus back and puts every step's marks on
// the board again, none of them grey.
TEST_P(HintViewerTest, OkRestoresAllMarks) {
  Open(GetParam());
  CTsFrame* focused = screen_->m_playScreen->m_hintViewerButton;
  focused->SetFocus();
  ASSERT_EQ(g_focusedFrame, focused);
  ShowViewer();
  Next();
  Tap(viewer_->m_okButton);
  EXPECT_FALSE(viewer_->IsVisible());
  EXPECT_EQ(g_focusedFrame, focused);
  const Marks m = CurrentMarks();
  EXPECT_EQ(CountMarked(m.grey), 0);
  EXPECT_GT(CountMarked(m.red), 0);
}

TEST_P(HintViewerTest, TextStartsAtTheTopAfterEveryChange) {
  Open(GetParam());
  ShowViewer();
  CTsFrameScrollBar* bar = viewer_->m_text->m_scrollBar;
  ASSERT_NE(bar, nullptr);
  // The bar moved down as a drag would leave it.
  bar->m_thumbStart = 12.0f;
  bar->m_thumbEnd = 40.0f;
  bar->m_changed->FireWith(0, 0, bar, 0);
  ASSERT_EQ(viewer_->m_text->GetLayout()->m_scrollOffset, 12);
  Next();
  EXPECT_EQ(bar->m_thumbStart, 0.0f);
  EXPECT_EQ(viewer_->m_text->GetLayout()->m_scrollOffset, 0);
}

// A viewer told of no steps shows an empty text and no arrows, and its
// arrows' signals do nothing.
TEST_P(HintViewerTest, EmptyList) {
  Boot(GetParam());
  StartPuzzle(screentest::kStepsPuzzle);
  g_hintList.DeleteAll();
  BuildViewer();
  EXPECT_EQ(viewer_->StepCount(), 0);
  viewer_->SetVisible(true);
  Draw();
  EXPECT_EQ(Text(), "");
  EXPECT_FALSE(NextShown());
  EXPECT_FALSE(PreviousShown());
  viewer_->Next(CTsEventArgs());
  viewer_->Previous(CTsEventArgs());
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(CountMarked(CurrentMarks().red), 0);
  EXPECT_TRUE(uitest::MatchesGolden(BackBuffer(), "hint-viewer-empty-" + gametest::ShapeName(GetParam())));
}

// The list shrinks and then empties while the viewer shows its oldest step:
// every arrow reads the list as it stands then.
TEST_P(HintViewerTest, ListChangedWhileOpen) {
  Open(GetParam());
  ShowViewer();
  ASSERT_EQ(viewer_->StepIndex(), 3);
  // The two oldest steps go; the index falls back onto the list.
  for (int i = 0; i < 2; ++i) g_hintList.steps.RemoveAt(g_hintList.Count() - 1);
  Next();
  EXPECT_EQ(viewer_->StepCount(), 2);
  EXPECT_EQ(viewer_->StepIndex(), 0);
  EXPECT_EQ(Text(), Explanation(0));
  EXPECT_FALSE(NextShown());
  EXPECT_TRUE(PreviousShown());

  g_hintList.DeleteAll();
  viewer_->Previous(CTsEventArgs());
  viewer_->Next(CTsEventArgs());
  viewer_->ShowStep();
  Draw();
  EXPECT_EQ(viewer_->StepCount(), 0);
  EXPECT_EQ(Text(), "");
  EXPECT_FALSE(NextShown());
  EXPECT_FALSE(PreviousShown());
  Tap(viewer_->m_okButton);
  EXPECT_FALSE(viewer_->IsVisible());
}

// The column beside the text on portrait and square screens; the controls
// under it on a wide one.
TEST(HintViewerLayout, ColumnOrRows) {
  const CTsScreenMetrics saved = g_screen.m_metrics;
  struct Case {
    gametest::ScreenShape shape;
    bool wide;
  };
  for (const Case& c : {Case{{240, 320}, false}, Case{{480, 640}, false}, Case{{240, 240}, false},
                        Case{{320, 240}, true}, Case{{640, 480}, true}}) {
    g_screen.m_metrics.m_width = c.shape.width;
    g_screen.m_metrics.m_height = c.shape.height;
    g_screen.m_metrics.m_hiRes = c.shape.width >= 480;
    g_screen.m_metrics.m_square = c.shape.width == c.shape.height;
    g_screen.m_metrics.m_landscape = c.shape.width > c.shape.height;
    CTsDialogProps props;
    CHintViewerDialog viewer(props);
    const int32_t l = 10, t = 20, r = 210, b = 220;
    viewer.SetBounds(l, t, r, b);
    const int32_t k = c.shape.width >= 480 ? 2 : 1;
    if (c.wide) {
      const int32_t wideBottom[2][5] = {{75, 60, 45, 30, 15}, {130, 100, 70, 40, 10}};
      EXPECT_EQ(viewer.m_text->GetBounds(),
                (TsRect{l + 5 * k, t + 5 * k, r - 5 * k, b - wideBottom[k - 1][0]}));
      EXPECT_EQ(viewer.m_nextButton->GetBounds().bottom, b - wideBottom[k - 1][1]);
      EXPECT_EQ(viewer.m_previousButton->GetBounds().bottom, b - wideBottom[k - 1][2]);
      EXPECT_EQ(viewer.m_okButton->GetBounds().bottom, b - wideBottom[k - 1][3]);
      EXPECT_EQ(viewer.m_slider->GetBounds().bottom, b - wideBottom[k - 1][4]);
    } else {
      EXPECT_EQ(viewer.m_text->GetBounds(), (TsRect{l + 5 * k, t + 5 * k, r - 40 * k, b - 5 * k}));
      EXPECT_EQ(viewer.m_nextButton->GetBounds(), (TsRect{r - 35 * k, t + 5 * k, r - 5 * k, t + 15 * k}));
      EXPECT_EQ(viewer.m_previousButton->GetBounds(),
                (TsRect{r - 35 * k, t + 20 * k, r - 5 * k, t + 30 * k}));
      EXPECT_EQ(viewer.m_okButton->GetBounds(), (TsRect{r - 35 * k, b - 15 * k, r - 5 * k, b - 5 * k}));
      EXPECT_EQ(viewer.m_slider->GetBounds(), (TsRect{r - 35 * k, b - 25 * k, r - 5 * k, b - 20 * k}));
    }
  }
  g_screen.m_metrics = saved;
}

TEST_P(HintViewerTest, GoldenScreenshots) {
  Open(GetParam());
  ShowViewer();
  const std::string shape = gametest::ShapeName(GetParam());
  EXPECT_TRUE(uitest::MatchesGolden(BackBuffer(), "hint-viewer-first-" + shape));
  Next();
  Next();
  EXPECT_TRUE(uitest::MatchesGolden(BackBuffer(), "hint-viewer-middle-" + shape));
  Next();
  EXPECT_TRUE(uitest::MatchesGolden(BackBuffer(), "hint-viewer-last-" + shape));
}

}  // namespace
