// Lists: the stacked rows and their scroll offset under the auto-hiding
// scroll bar, selection by completed taps in single- and multi-select mode
// with the signals it fires, removing the selected row, and the drawn rows.
#include "tessel/ui/widgets/list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tessel/base/delegate.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

// Which signal fired for which row, in order.
class ListLog : public CTsEventOwner {
 public:
  // Build the log after the rows are in, as most tests here do. MakeList fires the added signal
  // for each row, and a log connected earlier would hold those lines too.
  explicit ListLog(CTsFrameList* list) : list_(list) {
    Listen(list->SelectedSignal(), "selected");
    Listen(list->DeselectedSignal(), "deselected");
    Listen(list->ActivatedSignal(), "activated");
    Listen(list->ItemAddedSignal(), "added");
  }
  // Swapping empties lines_, so each call returns just the signals fired since the previous one.
  // That lets a test check one tap at a time.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
  }

 private:
  // One listener per signal. The name it carries is what tells the signals apart, because the same
  // On handles all four.
  struct Listener {
    std::string name;
    ListLog* log;
    int On(const CTsEventArgs& args) {
      // The signals pass the row through m_data as an untyped pointer. A signal without a row is
      // logged as "-" instead of being dereferenced.
      auto* row = reinterpret_cast<CTsFrameListitem*>(args.m_data);
      EXPECT_EQ(args.m_sender, log->list_);
      log->lines_.push_back(name + " " + (row != nullptr ? TsUtf16ToUtf8(row->m_caption.Buffer()) : "-"));
      return 0;
    }
  };
  void Listen(CTsEvent* event, const std::string& name) {
    // Each listener lives in its own allocation because the delegate below keeps its address.
    // Storing the listeners directly in the vector would move them when it grows and leave the
    // earlier delegates pointing at freed memory.
    listeners_.push_back(std::make_unique<Listener>(Listener{name, this}));
    event->Connect(CreateEventHandler(
        this, u"", u"", CTsMethodDelegate::Bind<&Listener::On>(listeners_.back().get()).Clone()));
  }

  CTsFrameList* list_;
  std::vector<std::unique_ptr<Listener>> listeners_;
  std::vector<std::string> lines_;
};

class Lists : public uitest::SkinnedScreen {
 protected:
  // The base fixture goes first, so the screen and skin are set up before any frame is built.
  // Clearing the input state gives every test a start with no press left from the one before.
  void SetUp() override {
    SkinnedScreen::SetUp();
    uitest::ResetInput();
    CTsFrameProps rootProps;
    rootProps.m_clickThrough = true;
    root_ = std::make_unique<CTsFrame>(rootProps);
    root_->SetBounds(0, 0, 240, 320);
  }
  // Exact reverse of SetUp: the frame tree goes first, then the input state, then the skin and
  // screen the frames were built on.
  void TearDown() override {
    root_.reset();
    uitest::ResetInput();
    SkinnedScreen::TearDown();
  }

  // A list at (10, 20, 110, 120) with rows "r0", "r1", ...
  CTsFrameList* MakeList(int rows, bool singleSelect, bool scrollBar = true) {
    // The list joins root_ as a child, so the raw pointer stays good until DeleteChild or
    // TearDown. Its 100 pixels of height hold six whole rows of 16, which makes five rows fit and
    // ten rows scroll.
    CTsListProps props;
    props.m_singleSelect = singleSelect ? 1 : 0;
    props.m_scrollBar = scrollBar ? 1 : 0;
    auto* list = new CTsFrameList(props);
    root_->AddChild(list);
    list->SetBounds(10, 20, 110, 120);
    for (int i = 0; i < rows; ++i) {
      CTsListitemProps rowProps;
      rowProps.m_text.AssignText(TsUtf8ToUtf16("r" + std::to_string(i)).c_str());
      list->AddItem(new CTsFrameListitem(rowProps));
    }
    return list;
  }
  // The centre of row i as it is laid out now.
  static std::pair<int, int> RowPoint(CTsFrameList* list, int i) {
    // Read from the current bounds, so a point must be taken again after scrolling or removing
    // rows. Row 1 of an unscrolled list spans y 36 to 52, which gives (30, 44), well left of the
    // scroll bar at x 101.
    const TsRect& b = list->Item(i)->GetBounds();
    return {b.left + 20, (b.top + b.bottom) / 2};
  }
  // The tap enters at the root rather than at the row, so it takes the same way down through the
  // list as a real one.
  void TapRow(CTsFrameList* list, int i) {
    const auto [x, y] = RowPoint(list, i);
    uitest::Tap(*root_, x, y);
  }
  // Asks each row for its own flag instead of using GetSelectedIndex, which gives one index and
  // could not show two selected rows.
  static std::vector<int> Selected(CTsFrameList* list) {
    std::vector<int> out;
    for (int i = 0; i < list->ItemCount(); ++i)
      if (list->Item(i)->IsSelected()) out.push_back(i);
    return out;
  }

  std::unique_ptr<CTsFrame> root_;
};

// The offset is zero or negative and moves the rows up. Ten rows make 160 pixels in a 100-pixel
// list, so the lowest offset is 100 - 160 = -60. The thumb starts at the negated offset and is as
// long as the visible part: offset -30 gives 30 to 130. With five rows the thumb covers the whole
// 80 pixels and the bar hides.
TEST_F(Lists, RowsStackUnderAClampedOffsetAndTheBarHidesWhileTheyFit) {
  struct Case {
    int rows;
    float offsetAsked;
    float offset;
    float thumbStart, thumbEnd;
    bool barShown;
  };
  const Case cases[] = {
      {5, 0.0f, 0.0f, 0.0f, 80.0f, false},         // 80 pixels in a 100-pixel list
      {5, -30.0f, 0.0f, 0.0f, 80.0f, false},       // content that fits does not scroll
      {10, 0.0f, 0.0f, 0.0f, 100.0f, true},        // 160 pixels: the thumb is one list high
      {10, -100.0f, -60.0f, 60.0f, 160.0f, true},  // no further than the last row
      {10, 25.0f, 0.0f, 0.0f, 100.0f, true},       // nor above the first
      {10, -30.0f, -30.0f, 30.0f, 130.0f, true},
      {0, 0.0f, 0.0f, 0.0f, 0.0f, false},  // an empty list has no thumb to show
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, offset " << c.offsetAsked);
    CTsFrameList* list = MakeList(c.rows, true);
    // Written straight into the field, out of range or not; Relayout is what clamps it and then
    // places the rows and the thumb.
    list->m_scrollOffset = c.offsetAsked;
    list->Relayout();
    // The height reported is that of the stacked rows, not of the bounds: 160 for ten rows
    // although the list is 100 pixels high.
    EXPECT_EQ(list->GetHeight(), c.rows * 16);
    EXPECT_FLOAT_EQ(list->m_scrollOffset, c.offset);
    EXPECT_FLOAT_EQ(list->m_scrollBar->m_minimum, 0.0f);
    EXPECT_FLOAT_EQ(list->m_scrollBar->m_maximum, c.rows * 16.0f);
    EXPECT_FLOAT_EQ(list->m_scrollBar->m_thumbStart, c.thumbStart);
    EXPECT_FLOAT_EQ(list->m_scrollBar->m_thumbEnd, c.thumbEnd);
    EXPECT_EQ(list->ScrollBarShown(), c.barShown);
    // The bar is 8 pixels wide and sits one pixel inside the list's edges, so it ends at 109 and
    // starts at 101. Its bounds are the same while it is hidden.
    EXPECT_EQ(list->m_scrollBar->GetBounds(), (TsRect{101, 21, 109, 119}));
    // Rows give up width to a visible bar, overlapping its first column by one pixel, and take the
    // full width back when it hides.
    const int right = c.barShown ? 102 : 110;
    for (int i = 0; i < c.rows; ++i) {
      // With offset -30, row 2 starts at 20 - 30 + 32 = 22. Rows above the list get tops smaller
      // than 20 and keep their full height.
      const int top = 20 + static_cast<int>(c.offset) + 16 * i;
      EXPECT_EQ(list->Item(i)->GetBounds(), (TsRect{10, top, right, top + 16})) << "row " << i;
    }
    // The next case puts its list at the same place, so this one has to go first.
    root_->DeleteChild(list);
  }
}

TEST_F(Lists, TheScrollBarScrollsTheRowsAndItemAtFollows) {
  CTsFrameList* list = MakeList(10, true);
  // A tap on the bar below its thumb pages forward, clamped to the end.
  uitest::Tap(*root_, 105, 115);
  // The thumb covers 0 to 100 of 160, roughly the upper 61 of the bar's 98 pixels, so y 115 lies
  // below it. A page forward would make it 100 to 200; it is held at 60 to 160, which is offset
  // -60.
  EXPECT_FLOAT_EQ(list->m_scrollOffset, -60.0f);
  EXPECT_EQ(list->Item(0)->GetBounds().top, -40);
  EXPECT_EQ(list->ItemAt(50, 20), list->Item(3));  // 60 pixels down: row 3
  // The last pixel line inside the list is 99 + 60 = 159 pixels into the rows, and 159 / 16 gives
  // row 9.
  EXPECT_EQ(list->ItemAt(50, 119), list->Item(9));
  EXPECT_EQ(list->ItemAt(10, 40), list->Item(5));  // the band of row 5 starts at 40
  // The right and bottom edges are exclusive: x 110 is already outside, and so is a point below
  // the list.
  EXPECT_EQ(list->ItemAt(110, 40), nullptr);
  EXPECT_EQ(list->ItemAt(50, 140), nullptr);
  // A tap on the bar is used up by the bar and selects no row.
  EXPECT_TRUE(Selected(list).empty());
  // A tap above the thumb pages back.
  uitest::Tap(*root_, 105, 22);
  // One page is 100 pixels, more than the 60 left above, so paging back stops at the top.
  EXPECT_FLOAT_EQ(list->m_scrollOffset, 0.0f);
  EXPECT_EQ(list->ItemAt(50, 20), list->Item(0));
}

TEST_F(Lists, SingleSelectTapsMoveTheSelection) {
  CTsFrameList* list = MakeList(4, true);
  ListLog log(list);
  TapRow(list, 1);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"selected r1"}));
  TapRow(list, 2);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"deselected r1", "selected r2"}));
  // Tapping the selected row again does not leave it alone or toggle it off. The old selection is
  // cleared and made anew, so a listener sees both signals for the same row.
  TapRow(list, 2);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"deselected r2", "selected r2"}));
  EXPECT_EQ(Selected(list), (std::vector<int>{2}));
  EXPECT_EQ(list->GetSelected(), list->Item(2));
  EXPECT_EQ(list->GetSelectedIndex(), 2);
}

// In this mode a tap changes the tapped row alone, so the second tap fires no deselected signal
// for r1, unlike in single-select mode.
TEST_F(Lists, MultiSelectTapsToggleEachRow) {
  CTsFrameList* list = MakeList(4, false);
  ListLog log(list);
  TapRow(list, 1);
  TapRow(list, 3);
  EXPECT_EQ(Selected(list), (std::vector<int>{1, 3}));
  TapRow(list, 1);
  EXPECT_EQ(Selected(list), (std::vector<int>{3}));
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"selected r1", "selected r3", "deselected r1"}));
  // With r1 off again, the index reported is that of the one row still selected.
  EXPECT_EQ(list->GetSelectedIndex(), 3);
}

TEST_F(Lists, APressReleasedOnAnotherRowSelectsNothing) {
  CTsFrameList* list = MakeList(4, true);
  ListLog log(list);
  const auto [x0, y0] = RowPoint(list, 0);
  const auto [x2, y2] = RowPoint(list, 2);
  uitest::Drag(*root_, {{x0, y0}, {x2, y2}});
  // The neighbouring row is enough to void the tap: from y 60 in row 2 to y 76 in row 3.
  uitest::Drag(*root_, {{x2, y2}, {x2, y2 + 16}});
  EXPECT_TRUE(Selected(list).empty());
  EXPECT_TRUE(log.Take().empty());
  // Out and back into the same row is a tap.
  uitest::Drag(*root_, {{x0, y0}, {x2, y2}, {x0, y0}});
  EXPECT_EQ(Selected(list), (std::vector<int>{0}));
}

// The row is selected before it is activated, so a listener for the activated signal already finds
// it selected.
TEST_F(Lists, ACancelledPressActivatesTheRow) {
  CTsFrameList* list = MakeList(4, true);
  ListLog log(list);
  const auto [x, y] = RowPoint(list, 3);
  uitest::Press(*root_, x, y);
  uitest::Cancel(*root_, x, y);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"selected r3", "activated r3"}));
}

TEST_F(Lists, SelectionOperationsOnIndicesAndNullRows) {
  CTsFrameList* list = MakeList(3, true);
  ListLog log(list);
  // Valid indices run from 0 to the count less one, so 3 is just past the end of three rows. A
  // refused selection returns 0 and a made one returns 1; neither a refusal nor a null row fires a
  // signal.
  EXPECT_EQ(list->SelectIndex(3), 0);
  EXPECT_EQ(list->SelectIndex(-1), 0);
  EXPECT_EQ(list->Select(nullptr), 0);
  list->Deselect(nullptr);
  list->Activate(nullptr);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(list->SelectIndex(1), 1);
  list->DeselectAll();
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"selected r1", "deselected r1"}));
  EXPECT_EQ(list->GetSelected(), nullptr);
  // With nothing selected the row is null and the index is -1, so callers must test for that
  // before using either.
  EXPECT_EQ(list->GetSelectedIndex(), -1);
}

// The selection stays at the same index, where the following row has moved up, and drops to the
// new last row if that index is gone. Removing row 3 of four leaves indices 0 to 2, so 2 becomes
// selected.
TEST_F(Lists, RemovingTheSelectedRowSelectsTheOneInItsPlace) {
  struct Case {
    int selected;
    std::vector<std::string> left;
    int selectedAfter;
  };
  const Case cases[] = {
      {1, {"r0", "r2", "r3"}, 1},
      {3, {"r0", "r1", "r2"}, 2},  // the last row: the new last one
      {0, {"r1", "r2", "r3"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    CTsFrameList* list = MakeList(4, true);
    list->SelectIndex(c.selected);
    list->RemoveSelected();
    std::vector<std::string> left;
    for (int i = 0; i < list->ItemCount(); ++i)
      left.push_back(TsUtf16ToUtf8(list->Item(i)->m_caption.Buffer()));
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(list->GetSelectedIndex(), c.selectedAfter);
    // After row 0 is removed, the old r1 must move up from 36 to 20; this shows that the removal
    // places the rows afresh.
    EXPECT_EQ(list->Item(0)->GetBounds().top, 20);  // laid out again
    root_->DeleteChild(list);
  }
  // The last remaining row has no successor to select. The list ends up empty, and a further call
  // must cope with having no selection.
  CTsFrameList* single = MakeList(1, true);
  single->SelectIndex(0);
  single->RemoveSelected();
  EXPECT_EQ(single->ItemCount(), 0);
  single->RemoveSelected();  // nothing selected: nothing happens
}

TEST_F(Lists, AddingARowFiresItemAddedAndSetsItsParent) {
  CTsFrameList* list = MakeList(0, true);
  // Connected while the list is still empty, because here the added signal itself is under test.
  ListLog log(list);
  CTsListitemProps props;
  EXPECT_TRUE(props.m_clickThrough);
  auto* row = new CTsFrameListitem(props);
  EXPECT_EQ(row->GetHeight(), 16);
  list->AddItem(row);
  EXPECT_EQ(row->GetParent(), list);
  // The row names the list as its parent although the list does not count it among its children,
  // so code walking the children will not meet the rows.
  EXPECT_EQ(list->ChildCount(), 1);  // the scroll bar; rows are not children
  // No text was given in the props, and the row's caption then reads as its class name.
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"added CTsFrameListitem"}));
  list->RemoveItem(row);
  EXPECT_EQ(list->ItemCount(), 0);
}

TEST_F(Lists, HighResolutionRowsAreTwiceAsHigh) {
  // The skin has to be switched before the row is built, since the height is checked right after
  // construction with no layout in between.
  UseSkin(LS_BIN_DIR, true);
  CTsListitemProps props;
  CTsFrameListitem row(props);
  EXPECT_EQ(row.GetHeight(), 32);
}

TEST_F(Lists, RowsDrawTheirSelectionFillUnderTheBorder) {
  // The list is made without its scroll bar, so the rows run to the right edge and nothing of a
  // bar can show at x 100.
  CTsFrameList* list = MakeList(3, true, false);
  list->SelectIndex(1);
  list->Draw(screen_, kAll, 255);
  const uint16_t fill = platform::ColourToRGB565(0x64FFFF);
  const uint16_t selected = platform::ColourToRGB565(0xFF6464);
  // Unscrolled rows span y 20 to 36, 36 to 52 and 52 to 68. So 28 and 44 lie in the middle of rows
  // 0 and 1, 36 is the first line of row 1, and 80 is below the last row.
  EXPECT_EQ(Pixel(100, 28), fill);
  EXPECT_EQ(Pixel(100, 44), selected);
  EXPECT_EQ(Pixel(100, 36), 0x0000);                              // the row border between them
  EXPECT_EQ(Pixel(100, 80), platform::ColourToRGB565(0xC8C8C8));  // the list under no row
  EXPECT_EQ(Pixel(10, 80), 0x0000);                               // the list's own border
}

}  // namespace
