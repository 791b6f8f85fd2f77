/*
 * Builds small trees of logging frames, sends stylus, key, focus, redraw and drawing calls through
 * the root, and compares the log or global state with what is expected. A `Probe` appends a line
 * to `g_log` when it is reached, so one comparison checks both who received an event and in what
 * order. The log, stylus state, key state, focused frame and dirty rectangles are globals shared
 * by the tests, so the fixtures reset them around each test. Deferred deletions take effect only
 * when `TsFlushDeferredDeletes` runs, which stands for the end of a frame.
 */
#include "tessel/ui/core/frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/surface.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/panel.h"
#include "tessel/ui/core/redraw.h"
#include "tests/tessel/ui/image_fixture.h"
#include "tests/tessel/ui/input.h"

namespace {

// Entries accumulate until something clears them, and destructors also write here, so a test
// clears the log just before the step it measures.
std::vector<std::string> g_log;

// A frame that logs what reaches it and, with a colour, paints its bounds.
class Probe : public CTsFrame {
 public:
  Probe(std::string name, const CTsFrameProps& props, uint16_t colour = 0)
      : CTsFrame(props), m_tag(std::move(name)), m_colour(colour) {}
  ~Probe() override { g_log.push_back("delete " + m_tag); }

  // Down is tested before up, and a state with neither flag is logged as a move. Capture is taken
  // on the press only, so later moves and the release depend on the delivery code honouring it.
  void OnStylus() override {
    g_log.push_back(m_tag + (g_stylusState.m_down ? " down" : g_stylusState.m_up ? " up" : " move"));
    if (m_captures && g_stylusState.m_down) g_stylusState.m_capturedFrame = this;
  }
  // Logs before setting the consumed flag, then calls the base class to reach the children. Once a
  // probe has eaten the key, every later probe returns at the first test and leaves no entry.
  void HandleKeys() override {
    if (g_keyState.m_consumed) return;
    g_log.push_back(m_tag + " keys");
    if (m_eatsKeys) g_keyState.m_consumed = true;
    CTsFrame::HandleKeys();
  }
  // Colour 0 means "log only", so a probe cannot paint black. The fill uses the whole bounds and
  // leaves the cutting to `clip`.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override {
    g_log.push_back("draw " + m_tag);
    if (m_colour != 0 && target != nullptr) {
      target->FillRectPacked(clip, alpha, m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom,
                             m_colour);
    }
  }
  void OnSkipDraw() override { g_log.push_back("skip " + m_tag); }

  std::string m_tag;
  uint16_t m_colour;
  bool m_captures = false;
  bool m_eatsKeys = false;
};

CTsFrameProps Props(bool clip = true) {
  CTsFrameProps p;
  p.m_clip = clip;
  return p;
}

// The parent takes over the new frame, and the returned pointer is only for access. Bounds are
// left, top, right, bottom in root coordinates, not relative to the parent: a child of a box at y
// 100 also starts its own y at 100.
Probe* Add(CTsFrame* parent, const std::string& name, TsRect r, const CTsFrameProps& props = Props()) {
  auto* f = new Probe(name, props);
  parent->AddChild(f);
  f->SetBounds(r.left, r.top, r.right, r.bottom);
  return f;
}

// Merging a layer also empties it, so the two calls are made for that effect and the resulting
// boxes are ignored.
void ClearDirty() {
  TsRect box;
  DirtyRectsMergeLayer(0, &box);
  DirtyRectsMergeLayer(1, &box);
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    g_stylusState.m_capturedFrame = nullptr;
    g_keyState.Clear();
    // With the flag set, no key is waiting until a test calls `Press`, which clears it.
    g_keyState.m_consumed = true;
    g_focusedFrame = nullptr;
    root = std::make_unique<Probe>("root", Props());
    root->SetBounds(0, 0, 240, 320);
  }
  // The root goes first, so that a queued deletion whose frame died with the tree is already
  // dropped when the flush runs. Dirty rectangles are cleared last to catch what the teardown
  // itself records.
  void TearDown() override {
    root.reset();
    TsFlushDeferredDeletes();
    ClearDirty();
  }

  // One stylus event through the shell's delivery into the root.
  void Stylus(char kind, int x, int y) {
    if (kind == 'd') uitest::Press(*root, x, y);
    if (kind == 'm') uitest::Move(*root, x, y);
    if (kind == 'u') uitest::Release(*root, x, y);
  }
  // Sends only the press, never a release, so a probe that captures stays captured after a tap.
  std::vector<std::string> Tap(int x, int y) {
    g_log.clear();
    Stylus('d', x, y);
    return g_log;
  }

  std::unique_ptr<Probe> root;
};

using Log = std::vector<std::string>;

TEST_F(FrameTest, StylusReachesTheTopmostFrameUnderThePoint) {
  Add(root.get(), "a", {10, 10, 100, 100});
  Add(root.get(), "b", {50, 50, 150, 150});
  // The lambda is called on the spot because `Props` can set only the clip flag.
  Probe* through = Add(root.get(), "glass", {0, 0, 240, 40}, [] {
    CTsFrameProps p;
    p.m_clickThrough = true;
    return p;
  }());
  // (60, 60) lies in both a and b, and b wins because it was added later. (20, 20) lies in a and
  // in the glass, which is passed over although it is on top.
  EXPECT_EQ(Tap(60, 60), Log{"b down"});
  EXPECT_EQ(Tap(20, 20), Log{"a down"});
  EXPECT_EQ(Tap(200, 300), Log{"root down"});
  EXPECT_EQ(Tap(20, 30), Log{"a down"});  // through the click-through glass
  through->SetVisible(false);
  EXPECT_EQ(Tap(20, 30), Log{"a down"});
}

TEST_F(FrameTest, DisabledSubtreeTakesNoStylusButKeysVisitInvisibleFrames) {
  Probe* box = Add(root.get(), "box", {0, 0, 100, 100});
  Add(box, "inner", {10, 10, 50, 50});
  // Disabling the box also shuts out its child: (20, 20) is inside "inner", yet the press falls
  // through to the root.
  box->SetEnabled(false);
  EXPECT_EQ(Tap(20, 20), Log{"root down"});
  box->SetEnabled(true);
  EXPECT_EQ(Tap(20, 20), Log{"inner down"});

  Probe* hidden = Add(root.get(), "hidden", {0, 0, 1, 1});
  hidden->SetVisible(false);
  box->SetEnabled(false);
  g_log.clear();
  g_keyState.Press(65);
  root->KeyDown();
  // The disabled box and its child are skipped, while the invisible frame is still visited.
  // Visibility therefore limits the stylus but not the keys.
  EXPECT_EQ(g_log, (Log{"root keys", "hidden keys"}));

  // The box is enabled again, but the later sibling is visited first and eats the key, so neither
  // the box nor "inner" logs anything.
  hidden->m_eatsKeys = true;
  box->SetEnabled(true);
  g_log.clear();
  g_keyState.Press(65);
  root->KeyDown();
  EXPECT_EQ(g_log, (Log{"root keys", "hidden keys"}));

  g_log.clear();
  // A release marks the key state as consumed, so `HandleKeys` returns at once in the root.
  g_keyState.Release(65);
  root->HandleKeys();
  EXPECT_TRUE(g_log.empty());
}

// (70, 10) is inside "out1" but outside its clipping parent, so the search never descends to it.
// (70, 110) is the same layout under a parent that does not clip, and there the child is hit.
TEST_F(FrameTest, ClipDecidesWhetherChildrenOutsideTheParentCanBeHit) {
  Probe* clipped = Add(root.get(), "clipped", {0, 0, 50, 50});
  Add(clipped, "out1", {60, 0, 100, 40});
  Probe* open = Add(root.get(), "open", {0, 100, 50, 150}, Props(false));
  Add(open, "out2", {60, 100, 100, 140});
  EXPECT_EQ(Tap(70, 10), Log{"root down"});
  EXPECT_EQ(Tap(70, 110), Log{"out2 down"});
  // The right and bottom edges are outside.
  EXPECT_EQ(Tap(50, 10), Log{"root down"});
  // For bounds 0 to 50 the last pixel inside is 49.
  EXPECT_EQ(Tap(49, 49), Log{"clipped down"});
}

TEST_F(FrameTest, VisibleModalChildSwallowsEventsOutsideItselfAndSignals) {
  Add(root.get(), "under", {0, 0, 240, 320});
  CTsFrameProps modal;
  modal.m_modal = true;
  Probe* dialog = Add(root.get(), "dialog", {50, 50, 100, 100}, modal);
  int downs = 0;
  CTsFrame listener(Props());
  struct Counter {
    int* n;
    int Hit(const CTsEventArgs&) { return ++*n; }
  } counter{&downs};
  CTsEventHandler* handler = CreateEventHandler(
      &listener, nullptr, nullptr, new CTsMethodDelegate(CTsMethodDelegate::Bind<&Counter::Hit>(&counter)));
  dialog->StylusDownSignal()->Connect(handler);
  // The press outside the dialog reaches no `OnStylus`, not even the dialog's own, although
  // "under" covers the point. Only the signal fires, which is how a dialog can learn of a press
  // beside it.
  EXPECT_TRUE(Tap(10, 10).empty());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(Tap(60, 60), Log{"dialog down"});
  EXPECT_EQ(downs, 2);
  dialog->SetVisible(false);
  EXPECT_EQ(Tap(10, 10), Log{"under down"});
  EXPECT_EQ(downs, 2);
  // The handler points at `counter` on this stack frame, while the dialog lives until `TearDown`,
  // so the connection has to end here.
  dialog->StylusDownSignal()->Disconnect(handler);
}

TEST_F(FrameTest, CapturedFrameGetsTheUpEventWhereverTheStylusIs) {
  Probe* button = Add(root.get(), "button", {10, 10, 50, 50});
  button->m_captures = true;
  Add(root.get(), "other", {100, 100, 200, 200});
  Stylus('d', 20, 20);
  EXPECT_EQ(g_stylusState.m_capturedFrame, button);
  g_log.clear();
  // (150, 150) lies inside "other", so only the capture can explain the move going to the button.
  // The release is delivered first and then ends the capture, which lets the next tap find "other"
  // normally.
  Stylus('m', 150, 150);
  EXPECT_EQ(g_log, Log{"button move"});  // no other frame becomes a target
  g_log.clear();
  Stylus('u', 150, 150);
  EXPECT_EQ(g_log, Log{"button up"});
  EXPECT_EQ(g_stylusState.m_capturedFrame, nullptr);
  EXPECT_EQ(Tap(150, 150), Log{"other down"});
}

TEST_F(FrameTest, DestroyedFrameGivesUpFocusAndCapture) {
  CTsFrameProps focusable;
  focusable.m_focusable = true;
  Probe* f = Add(root.get(), "f", {0, 0, 10, 10}, focusable);
  f->SetFocus();
  // Capture is set by hand, so the deletion meets both globals pointing at the same frame. Either
  // one left in place would dangle.
  g_stylusState.m_capturedFrame = f;
  root->DeleteChild(f);
  EXPECT_EQ(g_focusedFrame, nullptr);
  EXPECT_EQ(g_stylusState.m_capturedFrame, nullptr);
}

// "start" spans y 100 to 140. "near" is only 10 pixels to the right but spans 40 to 80, so it
// shares no row with it, while "aligned" spans 110 to 130 and wins from 110 pixels away.
TEST_F(FrameTest, RightArrowPrefersTheAlignedFrameOverANearerOne) {
  CTsFrameProps focusable;
  focusable.m_focusable = true;
  Probe* start = Add(root.get(), "start", {0, 100, 40, 140}, focusable);
  Probe* nearAbove = Add(root.get(), "near", {50, 40, 90, 80}, focusable);
  Probe* aligned = Add(root.get(), "aligned", {150, 110, 190, 130}, focusable);
  Probe* behind = Add(root.get(), "behind", {0, 200, 40, 240}, focusable);
  g_keyState.Press(39);
  root->MoveFocus();  // no focus to move from
  EXPECT_EQ(g_focusedFrame, nullptr);
  root->SetFocus();  // not focusable
  EXPECT_EQ(g_focusedFrame, nullptr);
  start->SetFocus();
  root->MoveFocus();
  EXPECT_EQ(g_focusedFrame, aligned);
  EXPECT_TRUE(aligned->HasFocus());
  EXPECT_FALSE(start->HasFocus());

  // Nothing aligned to the left: the nearest frame on that side wins.
  aligned->SetEnabled(false);
  start->SetFocus();
  // Releasing and pressing again gives the second move a fresh key press. With "aligned" disabled,
  // "near" is the remaining candidate to the right.
  g_keyState.Release(39);
  g_keyState.Press(39);
  root->MoveFocus();
  EXPECT_EQ(g_focusedFrame, nearAbove);
  g_keyState.Release(39);

  // 40 is the down arrow, and "behind" is straight below with the same x range as "start". Code 39
  // was released first so that two directions are not held together.
  g_keyState.Press(40);
  start->SetFocus();
  root->MoveFocus();
  EXPECT_EQ(g_focusedFrame, behind);
  g_keyState.Release(40);
}

// "target" is on the same row as "start" and 80 pixels away, so it would win by the alignment
// rule. "inside" shares no row with "start" and is 130 pixels away, and wins only because its
// parent is modal.
TEST_F(FrameTest, ModalFrameEndsTheFocusSearch) {
  CTsFrameProps focusable;
  focusable.m_focusable = true;
  CTsFrameProps modal;
  modal.m_modal = true;
  Probe* start = Add(root.get(), "start", {0, 0, 20, 20}, focusable);
  Add(root.get(), "target", {100, 0, 120, 20}, focusable);
  Probe* dialog = Add(root.get(), "dialog", {0, 100, 240, 200}, modal);
  Probe* inside = Add(dialog, "inside", {150, 110, 170, 130}, focusable);
  start->SetFocus();
  g_keyState.Press(39);
  root->MoveFocus();
  // The modal dialog ends the search: only what lies in it can win.
  EXPECT_EQ(g_focusedFrame, inside);
  g_keyState.Release(39);
}

TEST_F(FrameTest, HidingInvalidatesOnceAndShowingAgainOnce) {
  Probe* f = Add(root.get(), "f", {0, 0, 10, 10});
  // Adding and placing the frame may already have recorded rectangles, so counting starts from
  // empty. Repeating the same visibility must add nothing, which gives the counts 1, 1 and 2.
  ClearDirty();
  f->SetVisible(false);
  EXPECT_EQ(DirtyRectsCount(), 1);
  f->SetVisible(false);
  EXPECT_EQ(DirtyRectsCount(), 1);
  f->SetVisible(true);
  EXPECT_EQ(DirtyRectsCount(), 2);
}

TEST_F(FrameTest, InvalidatingAnUnclippedFrameInvalidatesItsChildren) {
  Probe* open = Add(root.get(), "open", {0, 0, 10, 10}, Props(false));
  Add(open, "c1", {20, 20, 30, 30});
  Add(open, "c2", {40, 40, 50, 50});
  Probe* closed = Add(root.get(), "closed", {0, 0, 10, 10});
  Add(closed, "c3", {20, 20, 30, 30});
  ClearDirty();
  open->Invalidate();
  TsRect box;
  ASSERT_TRUE(DirtyRectsMergeLayer(0, &box));
  // The union of 0 to 10, 20 to 30 and 40 to 50 on both axes, which shows that both children were
  // recorded. The clipped frame below records just its own 10 by 10 box, because its child cannot
  // show outside it.
  EXPECT_EQ(box, (TsRect{0, 0, 50, 50}));
  closed->InvalidateLayer(1);
  EXPECT_FALSE(DirtyRectsMergeLayer(0, &box));
  ASSERT_TRUE(DirtyRectsMergeLayer(1, &box));
  EXPECT_EQ(box, (TsRect{0, 0, 10, 10}));
}

TEST_F(FrameTest, DeferredDeletionsRunNewestFirstAfterTheWalk) {
  Probe* a = Add(root.get(), "a", {0, 0, 10, 10});
  Probe* b = Add(root.get(), "b", {0, 0, 10, 10});
  // This frame has no parent, so its queue entry carries null and the flush only has to delete it.
  auto* loose = new Probe("loose", Props());
  root->DeleteLater(root.get(), a);
  root->DeleteLater(nullptr, loose);
  root->DeleteLater(root.get(), b);
  // Queued children stay in the tree until the flush, so a walk in progress does not lose the
  // frame it stands on.
  EXPECT_EQ(root->ChildCount(), 2);
  g_log.clear();
  TsFlushDeferredDeletes();
  EXPECT_EQ(g_log, (Log{"delete b", "delete loose", "delete a"}));
  EXPECT_EQ(root->ChildCount(), 0);
}

TEST_F(FrameTest, QueuedDeletionOfAFrameThatDiesFirstIsDropped) {
  Probe* parent = Add(root.get(), "parent", {0, 0, 10, 10});
  Probe* child = Add(parent, "child", {0, 0, 5, 5});
  parent->DeleteLater(parent, child);
  // Deletes the child along with its parent while the child is still queued. The log is cleared
  // afterwards, so a second deletion in the flush would show up as an entry.
  root->DeleteChild(parent);
  g_log.clear();
  TsFlushDeferredDeletes();
  EXPECT_TRUE(g_log.empty());
}

// The background follows the root's bounds but is not counted among the children. The child order
// goes from a, b to c, a, b and then, with a brought to the front, to c, b, a.
TEST_F(FrameTest, BoundsLayOutTheBackgroundAndChildOrderCanChange) {
  auto* back = new Probe("back", Props());
  root->SetBackground(back);
  EXPECT_EQ(back->GetParent(), root.get());
  root->SetBounds(5, 6, 105, 56);
  EXPECT_EQ(back->GetBounds(), (TsRect{5, 6, 105, 56}));
  EXPECT_EQ(root->GetWidth(), 100);
  EXPECT_EQ(root->GetHeight(), 50);
  Probe* a = Add(root.get(), "a", {0, 0, 1, 1});
  Probe* b = Add(root.get(), "b", {0, 0, 1, 1});
  auto* c = new Probe("c", Props());
  root->AddChildFirst(c);
  EXPECT_EQ(root->ChildAt(0), c);
  root->BringChildToFront(a);
  EXPECT_EQ(root->ChildAt(2), a);
  EXPECT_EQ(root->ChildAt(1), b);
  // Clearing detaches the background without deleting it, so the test deletes it, and only after
  // the root has let go.
  root->ClearBackground();
  delete back;
}

TEST_F(FrameTest, ShowMessageWithoutAMessageBoxDoesNothing) {
  Add(root.get(), "a", {0, 0, 1, 1});
  root->ShowMessage(u"Hello", true);
  EXPECT_EQ(root->ChildCount(), 1);
  EXPECT_EQ(root->m_messageBox, nullptr);
}

TEST_F(FrameTest, MessageBoxHooksBuildAHiddenChildAndShowItOnTop) {
  // Static, so that the lambda below can write to it without a capture.
  static std::u16string shown;
  // The hooks are global and are put back at the end. They have to be installed before the owner
  // is built, since its message box comes from `create`.
  TsMessageBoxHooks saved = g_messageBoxHooks;
  g_messageBoxHooks.create = [](CTsFrame*) -> CTsFrame* { return new Probe("box", Props()); };
  g_messageBoxHooks.show = [](CTsFrame* box, const CTsString& text, bool) {
    shown = text.Buffer();
    box->SetVisible(true);
  };
  CTsFrameProps props;
  props.m_hasMessageBox = true;
  auto* owner = new Probe("owner", props);
  root->AddChild(owner);
  ASSERT_NE(owner->m_messageBox, nullptr);
  EXPECT_FALSE(owner->m_messageBox->IsVisible());
  // Added after the message box and therefore above it. `ShowMessage` has to move the box from
  // index 0 to index 1 to put it on top.
  Add(owner, "later", {0, 0, 1, 1});
  owner->SetBounds(0, 0, 100, 80);
  EXPECT_EQ(owner->m_messageBox->GetBounds(), (TsRect{0, 0, 100, 80}));
  owner->ShowMessage(u"Solved", false);
  EXPECT_EQ(shown, u"Solved");
  EXPECT_EQ(owner->ChildAt(1), owner->m_messageBox);
  EXPECT_TRUE(owner->m_messageBox->IsVisible());
  g_messageBoxHooks = saved;
}

// Frames drawing into the screen's back-buffer image on the headless kit.
class FrameDrawTest : public uitest::HeadlessScreen {
 protected:
  void SetUp() override {
    uitest::HeadlessScreen::SetUp();
    g_log.clear();
  }
  void TearDown() override {
    ClearDirty();
    uitest::HeadlessScreen::TearDown();
  }
};

// "away" starts at y 300, below the clip's bottom of 200, so it is neither drawn nor reported as
// skipped. "hidden" overlaps the clip and gets the skip call instead of a draw.
TEST_F(FrameDrawTest, TreeDrawsInOrderWithCombinedAlphaOnTheBackBuffer) {
  auto root = std::make_unique<Probe>("root", Props());
  root->SetBounds(0, 0, 240, 320);
  root->m_colour = 0x001F;
  auto* first = new Probe("first", Props(), 0xF800);
  auto* second = new Probe("second", Props(), 0x07E0);
  root->AddChild(first);
  root->AddChild(second);
  first->SetBounds(10, 10, 60, 60);
  second->SetBounds(40, 40, 90, 90);
  CTsFrameProps faint;
  faint.m_alpha = 127;
  auto* half = new Probe("half", faint, 0xFFFF);
  root->AddChild(half);
  half->SetBounds(100, 100, 110, 110);
  Probe* hidden = Add(root.get(), "hidden", {0, 0, 240, 320});
  hidden->SetVisible(false);
  Add(root.get(), "away", {200, 300, 240, 320});

  g_log.clear();
  root->Draw(screen_, TsRect{0, 0, 240, 200}, 255);
  EXPECT_EQ(g_log, (Log{"draw root", "draw first", "draw second", "draw half", "skip hidden"}));
  EXPECT_EQ(Pixel(5, 5), 0x001F);
  EXPECT_EQ(Pixel(20, 20), 0xF800);
  EXPECT_EQ(Pixel(50, 50), 0x07E0);  // the later child on top
  // White at 127 over blue: each channel d + ((s - d) * 128 >> 8).
  EXPECT_EQ(Pixel(105, 105), (15 << 11) | (31 << 5) | 31);
  EXPECT_EQ(Pixel(20, 250), 0);  // outside the clip
}

// A page whose content logs its construction.
class TestPage : public CTsFramePage {
 public:
  explicit TestPage(const CTsFrameProps& props) : CTsFramePage(props) {}
  CTsFrame* CreateContent() override {
    ++m_created;
    // The leading `::` makes the lookup pass over the class scope and find the helper above.
    return new Probe("content", ::Props());
  }
  void OnContentRemoved() override { g_log.push_back("removed"); }
  int m_created = 0;
};

TEST_F(FrameTest, PageBuildsItsContentWhenShownAndDropsItAtTheEndOfTheFrame) {
  CTsFrameProps hidden;
  hidden.m_visible = false;
  auto* page = new TestPage(hidden);
  root->AddChild(page);
  page->SetBounds(10, 20, 110, 120);
  // Hiding a page that is already hidden must not build anything.
  page->SetVisible(false);
  EXPECT_EQ(page->m_created, 0);

  page->SetVisible(true);
  // The second call changes nothing, so the content is built once. It is installed as the page's
  // background, which gives it the page's bounds and places it below the children.
  page->SetVisible(true);
  EXPECT_EQ(page->m_created, 1);
  ASSERT_NE(page->Content(), nullptr);
  EXPECT_EQ(page->GetBackground(), page->Content());
  EXPECT_EQ(page->Content()->GetBounds(), (TsRect{10, 20, 110, 120}));
  EXPECT_EQ(Tap(50, 50), Log{"content down"});
  Probe* button = Add(page, "button", {10, 20, 30, 40});
  EXPECT_EQ(Tap(15, 25), Log{"button down"});  // children above the content
  page->DeleteChild(button);

  g_log.clear();
  page->SetVisible(false);
  // Hiding detaches the content and reports it at once, but the destructor runs only in the flush.
  // Code still running inside the content is therefore not left on a deleted frame.
  EXPECT_EQ(g_log, Log{"removed"});
  EXPECT_EQ(page->GetBackground(), nullptr);
  g_log.clear();
  TsFlushDeferredDeletes();
  EXPECT_EQ(g_log, Log{"delete content"});

  page->SetVisible(true);
  EXPECT_EQ(page->m_created, 2);
}

TEST_F(FrameTest, PanelsAreContainers) {
  CTsFrameProps props;
  // The panel itself lets the press through to the root at (100, 100), while its child at (10, 10)
  // is still hit.
  props.m_clickThrough = true;
  auto* panel = new CTsFramePanel(props);
  panel->OnCreated(0);
  root->AddChild(panel);
  panel->SetBounds(0, 0, 240, 320);
  Add(panel, "inside", {0, 0, 20, 20});
  EXPECT_EQ(Tap(10, 10), Log{"inside down"});
  EXPECT_EQ(Tap(100, 100), Log{"root down"});
}

}  // namespace
