/*
 * Runs a complete application shell on a headless harness with a virtual clock and checks its
 * frame loop, input routing, timing, suspension and shutdown. TestApp and its two Probe frames
 * write a line to a shared log for each step or event, and a frame-start callback counts frames so
 * that lines can carry a frame number. The shell keeps much of its state in globals, so the
 * fixture resets these before it boots the application. A typical test steps a few frames to
 * settle, clears the log, injects input, steps again and compares the lines.
 */
#include "tessel/ui/core/application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/kit/harness.h"
#include "platform/kit/keys.h"
#include "platform/os/files.h"
#include "tessel/base/event.h"
#include "tessel/base/stopwatch.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/panel.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/audio.h"

namespace {

std::vector<std::string> g_log;
// Raised when a frame starts, so input dispatched between two steps carries the number of the
// frame before it. Several tests set it back to 0 after settling.
int g_frameNumber = 0;

void Log(const std::string& line) {
  g_log.push_back(line);
}

void CountFrame() {
  ++g_frameNumber;
  Log("start");
}

std::string At(const std::string& what) {
  return what + "@" + std::to_string(g_frameNumber);
}

// A frame that logs what reaches it.
class Probe : public CTsFrame {
 public:
  Probe(std::string tag, TsRect bounds, bool clickThrough = false)
      : CTsFrame(MakeProps(clickThrough)), m_tag(tag) {
    // Written directly rather than through SetBounds, which would add a log line for each new
    // probe.
    m_bounds = bounds;
  }
  ~Probe() override { Log("delete " + m_tag); }

  static CTsFrameProps MakeProps(bool clickThrough) {
    CTsFrameProps p;
    p.m_clickThrough = clickThrough;
    return p;
  }

  void SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
    CTsFrame::SetBounds(left, top, right, bottom);
    Log(m_tag + " bounds " + std::to_string(right - left) + "x" + std::to_string(bottom - top));
  }
  void OnStylus() override {
    // The event arrives through this global, not through parameters. One of the three flags names
    // its kind, and none of them set means cancel.
    const CTsStylusState& s = g_stylusState;
    const char* kind = s.m_down ? "down" : s.m_up ? "up" : s.m_move ? "move" : "cancel";
    Log(At(m_tag + " " + kind + " " + std::to_string(s.m_currentX) + "," + std::to_string(s.m_currentY)));
    if (s.m_down && m_captures) g_stylusState.m_capturedFrame = this;
    // The first number is the wait before the first repeat and the second the wait between later
    // ones, counted in frames.
    if (s.m_down && m_armsRepeat) g_stylusState.ArmRepeat(this, 20, 10);
    if (s.m_down && m_onDown) m_onDown(this);
  }
  void HandleKeys() override {
    // The first frame to take the keys marks them consumed, so frames asked later stay silent.
    if (g_keyState.m_consumed) return;
    Log(At(m_tag + " keys"));
    g_keyState.m_consumed = true;
  }
  void DrawSelf(CTsImage*, const TsRect&, int32_t) override {
    if (m_logsDraw) Log("draw " + m_tag);
  }

  std::string m_tag;
  bool m_captures = false;
  bool m_armsRepeat = false;
  bool m_logsDraw = false;
  void (*m_onDown)(Probe* self) = nullptr;
};

// A plain object whose deletion shows in the log.
class Loose : public CTsObject {
 public:
  ~Loose() override { Log("delete loose"); }
};

// The shell with its frame steps logged. Its content panel holds two probes:
// "left" (0..120) and, on top of it, "right" (100..240), both in the top half.
class TestApp : public CTsApplication {
 public:
  // Registered in the constructor, ahead of callbacks added by tests, so the frame number is
  // already raised when those run.
  TestApp() { AddFrameStartCallback(&CountFrame); }

  CTsFrame* CreateContentPanel() override {
    Log(std::string("content, minimise handler ") +
        (FindApplicationHandler(u"Minimise") ? "found" : "missing"));
    // The log line above comes first so that it shows which handlers exist before the base class
    // does its part.
    CTsFrame* panel = CTsApplication::CreateContentPanel();
    m_left = new Probe("left", TsRect{0, 0, 120, 160});
    m_right = new Probe("right", TsRect{100, 0, 240, 160});
    // Only this probe logs its drawing, so one pass over the panel gives one line.
    m_right->m_logsDraw = true;
    panel->AddChild(m_left);
    panel->AddChild(m_right);
    return panel;
  }
  // A plain root showing the content panel, so that the shell's steps are
  // seen without the application window's bars and corner redraws.
  CTsFrame* CreateAppWindow() override {
    Log(std::string("window, content ") + (ContentPanel() ? "made" : "missing"));
    CTsFrameProps props;
    props.m_clickThrough = true;
    auto* root = new CTsFrame(props);
    // The content panel must exist by now, which is why the log line records whether it does.
    root->SetBackground(ContentPanel());
    return root;
  }
  void End() override {
    Log("end");
    CTsApplication::End();
  }
  void FirstRedraw() override {
    Log("first");
    CTsApplication::FirstRedraw();
  }
  void Redraw() override {
    // These overrides log before calling the base step, so lines from inside a step, such as a
    // probe's draw, follow the step's own line.
    Log("redraw");
    CTsApplication::Redraw();
  }
  void PresentBox(const TsRect& box) override {
    Log("present");
    CTsApplication::PresentBox(box);
  }
  void AccountTime() override {
    Log("account");
    CTsApplication::AccountTime();
  }
  void AutoRepeat() override {
    Log("repeat");
    CTsApplication::AutoRepeat();
  }
  void ApplyPendingFrameRate() override {
    Log("rate");
    CTsApplication::ApplyPendingFrameRate();
  }
  void FlushDeferredDeletes() override {
    Log("flush");
    CTsApplication::FlushDeferredDeletes();
  }

  // Borrowed pointers: the probes are children of the content panel and are deleted with it, so
  // neither may be used after End.
  Probe* m_left = nullptr;
  Probe* m_right = nullptr;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Query overwrites the global metrics with those of the harness screen; TearDown puts these
    // back.
    m_savedMetrics = g_screen.m_metrics;
    g_screen.m_metrics.Query();
    // Cleared before Boot and not after, so that the startup lines remain for the test that checks
    // them.
    g_log.clear();
    g_frameNumber = 0;
    // As the product sets the loop up: 30 frames per second, no request.
    g_frameRate = TsFrameRate{30, 0};
    g_framePeriod = 33;
    g_quitRequested = 0;
    g_stopwatch.m_elapsed = 0;
    g_stopwatch.m_running = false;
    // Held input and armed repeats would otherwise carry over from one test into the next and
    // produce events there.
    g_keyState.m_held = false;
    g_keyState.m_repeatPending = false;
    g_stylusState.m_held = false;
    g_stylusState.m_repeatArmed = false;
    g_stylusState.m_repeatOwner = nullptr;
    g_stylusState.m_capturedFrame = nullptr;
    m_app = new TestApp;
    ASSERT_TRUE(m_harness.Boot(m_app));
  }
  void TearDown() override {
    // The fixture owns the application even when a test has already ended it.
    delete m_app;
    g_screen.m_metrics = m_savedMetrics;
  }

  // The log from the first line that starts with `from`.
  std::vector<std::string> LogFrom(const std::string& from) const {
    for (size_t i = 0; i < g_log.size(); ++i) {
      // A reverse search limited to position 0 matches only a prefix.
      if (g_log[i].rfind(from, 0) == 0) return {g_log.begin() + static_cast<long>(i), g_log.end()};
    }
    return {};
  }
  std::vector<std::string> Matching(const std::string& part) const {
    std::vector<std::string> out;
    for (const std::string& line : g_log) {
      if (line.find(part) != std::string::npos) out.push_back(line);
    }
    return out;
  }
  uint32_t Now() { return m_harness.Clock().Now(); }
  // Milliseconds that one more frame takes on the virtual clock.
  uint32_t TimeOneFrame() {
    const uint32_t before = Now();
    // The step count is checked because a suspended or finished application runs no frame, and the
    // time measured would mean nothing.
    EXPECT_EQ(m_harness.StepFrames(1), 1);
    return Now() - before;
  }

  platform::HeadlessHarness m_harness{240, 320};
  CTsScreenMetrics m_savedMetrics;
  TestApp* m_app = nullptr;
};

TEST_F(ApplicationTest, StartupFindsHandlersBeforeTheWindowAndAttachesTheScreen) {
  // The order matters: content code can look up the minimise handler while it is built, and the
  // window can take the finished content panel.
  EXPECT_EQ(g_log, (std::vector<std::string>{"content, minimise handler found", "window, content made"}));
  EXPECT_NE(FindApplicationHandler(u"Shutdown"), nullptr);
  EXPECT_NE(FindEvent(u"Application", u"Timer"), nullptr);
  EXPECT_EQ(FindEvent(u"Application", u"Timer"), m_app->TimerEvent());
  EXPECT_EQ(g_keyState.m_keyList[CTsDeviceKeyState::kKeyUp], platform::VK_UP);
  EXPECT_EQ(g_keyState.m_keyList[CTsDeviceKeyState::kKeyA], platform::VK_RETURN);
  EXPECT_EQ(g_screen.m_display, m_app->GetDisplay());
  EXPECT_NE(g_screen.GetBackBufferImage(), nullptr);
  const TsRect screen = m_app->ScreenRect();
  EXPECT_EQ(screen.right, 240);
  EXPECT_EQ(screen.bottom, 320);
  EXPECT_TRUE(m_app->ContentPanel()->IsClickThrough());
}

TEST_F(ApplicationTest, FrameStepsRunInOrderAndDrawingRepeatsOnTheNextFrame) {
  g_log.clear();
  m_harness.StepFrames(4);
  const std::vector<std::string> expected = {
      // Frame 1: the window gets the screen, the pending full-screen rectangle
      // is drawn.
      "start", "first", "redraw", "draw right", "present", "account", "repeat", "rate", "flush",
      // Frame 2 repeats the draw.
      "start", "first", "redraw", "draw right", "present", "account", "repeat", "rate", "flush",
      // Frames 3 and 4: nothing is dirty.
      "start", "first", "redraw", "account", "repeat", "rate", "flush",  //
      "start", "first", "redraw", "account", "repeat", "rate", "flush"};
  EXPECT_EQ(g_log, expected);
  EXPECT_EQ(m_app->AppWindow()->GetBounds().right, 240);
  EXPECT_EQ(m_app->AppWindow()->GetBounds().bottom, 320);
  EXPECT_EQ(m_app->ContentPanel()->GetBounds().bottom, 320);
  // One present for each of the two frames that drew.
  EXPECT_EQ(m_harness.PresentCount(), 2);
}

TestApp* g_callbackApp = nullptr;
void SecondCallback() {
  Log(At("second"));
}
void OnceThenAdd() {
  Log(At("once"));
  // Changes the callback list while the shell is walking it. The removal keeps this from running
  // twice, and the addition must wait for the next frame.
  g_callbackApp->RemoveFrameStartCallback(&OnceThenAdd);
  g_callbackApp->AddFrameStartCallback(&SecondCallback);
}

TEST_F(ApplicationTest, FrameStartCallbacksChangedByACallbackApplyFromTheNextFrame) {
  g_callbackApp = m_app;
  m_app->AddFrameStartCallback(&OnceThenAdd);
  m_harness.StepFrames(3);
  // "second" is missing from frame 1, although it was added during that frame.
  EXPECT_EQ(Matching("@"), (std::vector<std::string>{"once@1", "second@2", "second@3"}));
  m_app->RemoveFrameStartCallback(&SecondCallback);
  m_harness.StepFrames(1);
  EXPECT_EQ(Matching("second").size(), 2u);
}

TEST_F(ApplicationTest, AnInvalidationDrawsOnTheNextComputeFrameOnly) {
  m_harness.StepFrames(3);  // frame 4 is a repeat frame
  const int presents = m_harness.PresentCount();
  // Odd frames compute and even ones repeat. The change made after frame 3 is passed over by frame
  // 4, drawn by frame 5 and drawn again by frame 6; frames 7 and 8 present nothing.
  m_app->m_left->Invalidate();
  m_harness.StepFrames(1);
  EXPECT_EQ(m_harness.PresentCount(), presents);
  m_harness.StepFrames(1);
  EXPECT_EQ(m_harness.PresentCount(), presents + 1);
  m_harness.StepFrames(1);
  EXPECT_EQ(m_harness.PresentCount(), presents + 2);
  m_harness.StepFrames(2);
  EXPECT_EQ(m_harness.PresentCount(), presents + 2);
}

struct PacingCase {
  uint32_t work;      // milliseconds a frame's work takes
  uint32_t expected;  // milliseconds the frame takes with a 33 ms period
};

// Stands in for a frame's work by moving the virtual clock. Its data is static because a
// frame-start callback is a plain function without an object.
class Work {
 public:
  static uint32_t s_ms;
  static platform::VirtualClock* s_clock;
  static void Run() { s_clock->Advance(s_ms); }
};
uint32_t Work::s_ms = 0;
platform::VirtualClock* Work::s_clock = nullptr;

TEST_F(ApplicationTest, PacingSleepsForWhatIsLeftOfThePeriod) {
  Work::s_clock = &m_harness.Clock();
  Work::s_ms = 0;
  m_app->AddFrameStartCallback(&Work::Run);
  m_harness.StepFrames(1);
  // An idle frame sees no time pass; that counts as one millisecond, so it
  // sleeps one less than the period rather than skipping it.
  const PacingCase cases[] = {{0, 32}, {1, 33}, {20, 33}, {32, 33}, {33, 33}, {50, 50}};
  // Work of 20 sleeps 13 to fill the 33. Work of 33 leaves nothing to sleep, and 50 overruns the
  // period, so the frame takes its own 50.
  for (const PacingCase& c : cases) {
    Work::s_ms = c.work;
    EXPECT_EQ(TimeOneFrame(), c.expected) << "work " << c.work;
  }
}

TEST_F(ApplicationTest, ARequestedRateTakesEffectFromTheNextFrame) {
  struct {
    // The period is 1000 divided by the rate without the remainder: 1000 / 30 gives 33 and 1000 /
    // 3 gives 333.
    int32_t rate, period;
  } const cases[] = {{20, 50}, {30, 33}, {3, 333}, {1000, 1}};
  Work::s_clock = &m_harness.Clock();
  // With 1 ms of work a frame lasts exactly its period; an idle one would come out a millisecond
  // short.
  Work::s_ms = 1;
  m_app->AddFrameStartCallback(&Work::Run);
  m_harness.StepFrames(1);
  for (const auto& c : cases) {
    const int32_t before = g_framePeriod;
    g_frameRate.requested = c.rate;
    // The request is taken up near the end of the frame, after its pacing, so this frame still
    // lasts the old period.
    EXPECT_EQ(TimeOneFrame(), static_cast<uint32_t>(std::max(before, 1))) << c.rate;
    EXPECT_EQ(g_framePeriod, c.period);
    EXPECT_EQ(g_frameRate.current, c.rate);
    EXPECT_EQ(g_frameRate.requested, 0);
    EXPECT_EQ(TimeOneFrame(), static_cast<uint32_t>(c.period)) << c.rate;
  }
}

int g_timerFires = 0;
int OnTimer(void*, const CTsEventArgs&) {
  Log(At("timer"));
  ++g_timerFires;
  return 0;
}

TEST_F(ApplicationTest, TimerFiresOnTheFirstComputeFrameAfter250Milliseconds) {
  g_frameRate.requested = 10;  // idle frames then take 99 ms
  m_harness.StepFrames(1);
  // One frame has run, so in the new numbering the compute frames are the even ones.
  g_frameNumber = 0;
  g_log.clear();
  CTsEventHandler handler(new CTsMethodDelegate(&OnTimer, nullptr), nullptr, nullptr);
  m_app->TimerEvent()->Connect(&handler);
  m_harness.StepFrames(12);
  // Only compute frames (the even ones here) look at the accumulator: frame 2
  // sees 99 ms, frame 4 sees 297 ms and fires; the next fire needs 396 ms.
  EXPECT_EQ(Matching("timer"), (std::vector<std::string>{"timer@4", "timer@8", "timer@12"}));
  // The handler is a local, so it must leave the event before it goes out of scope.
  m_app->TimerEvent()->Disconnect(&handler);
}

TEST_F(ApplicationTest, AHeldKeyRepeatsOnTheThirtiethFrameThenEverySixteenth) {
  m_harness.StepFrames(1);
  g_frameNumber = 0;
  // Delivered at once, before the next frame starts, hence the tag 0 on the first line.
  m_harness.KeyDown(platform::VK_LEFT);
  m_harness.StepFrames(70);
  // The first repeat comes at 30 and the others 16 apart; the next would be 78, beyond the 70
  // frames run. Only the right probe appears because it is asked first and consumes the key.
  EXPECT_EQ(Matching("keys"),
            (std::vector<std::string>{"right keys@0", "right keys@30", "right keys@46", "right keys@62"}));
  EXPECT_TRUE(g_keyState.m_left);
  g_log.clear();
  m_harness.KeyUp(platform::VK_LEFT);
  m_harness.StepFrames(40);
  // The release reaches no frame and ends the repeat.
  EXPECT_TRUE(Matching("keys").empty());
  EXPECT_FALSE(g_keyState.m_left);
}

TEST_F(ApplicationTest, AHeldStylusOnAnArmingFrameRepeatsItsDown) {
  m_app->m_right->m_armsRepeat = true;
  m_harness.StepFrames(1);
  g_frameNumber = 0;
  m_harness.StylusDown(200, 10);
  m_harness.StepFrames(45);
  // The waits of 20 and 10 run out fully before the repeat on the frame after: 21, then 11 more
  // for 32 and 43. Each repeat carries the original position.
  EXPECT_EQ(Matching("right down"),
            (std::vector<std::string>{"right down 200,10@0", "right down 200,10@21", "right down 200,10@32",
                                      "right down 200,10@43"}));
  g_log.clear();
  m_harness.StylusUp(200, 10);
  m_harness.StepFrames(30);
  // Letting go disarms the repeat, so 30 more frames bring no further down.
  EXPECT_EQ(Matching("down"), (std::vector<std::string>{}));
  EXPECT_FALSE(g_stylusState.m_repeatArmed);
}

TEST_F(ApplicationTest, StylusGoesToTheTopFrameUnderItAndToTheFrameThatCaptured) {
  m_harness.StepFrames(1);
  g_frameNumber = 0;
  m_harness.Tap(110, 10);  // where both probes lie: the later child is on top
  m_harness.Tap(10, 10);
  m_harness.Tap(10, 200);  // under no probe: the click-through panel takes nothing
  m_harness.StepFrames(1);
  EXPECT_EQ(Matching("@"), (std::vector<std::string>{"right down 110,10@0", "right up 110,10@0",
                                                     "left down 10,10@0", "left up 10,10@0"}));

  g_log.clear();
  m_app->m_left->m_captures = true;
  // The down makes the left probe the target, so the move and the up reach it although they lie
  // over the right one.
  m_harness.StylusDown(10, 10);
  m_harness.StylusMove(200, 20);
  m_harness.StylusUp(200, 30);
  m_harness.StylusDown(200, 40);  // capture released by the up
  m_harness.StylusUp(200, 40);
  m_harness.StepFrames(1);
  EXPECT_EQ(Matching("@"),
            (std::vector<std::string>{"left down 10,10@1", "left move 200,20@1", "left up 200,30@1",
                                      "right down 200,40@1", "right up 200,40@1"}));
  EXPECT_EQ(g_stylusState.m_capturedFrame, nullptr);
}

TEST_F(ApplicationTest, AMoveWithoutAHeldStylusReleasesTheCaptureAndReachesNoFrame) {
  m_harness.StepFrames(1);
  g_log.clear();
  // Sets up a leftover capture with no stylus held, the state that a missed up would leave.
  g_stylusState.m_capturedFrame = m_app->m_left;
  m_harness.StylusMove(10, 10);
  m_harness.StepFrames(1);
  EXPECT_TRUE(Matching("move").empty());
  EXPECT_EQ(g_stylusState.m_capturedFrame, nullptr);
  EXPECT_TRUE(g_stylusState.m_consumed);
}

TEST_F(ApplicationTest, StylusCancelReachesTheFrameUnderItAndReleasesTheCapture) {
  m_harness.StepFrames(1);
  g_log.clear();
  g_stylusState.m_capturedFrame = m_app->m_left;
  g_stylusState.m_held = true;
  // Called on the application directly. The point lies over the right probe, so only the capture
  // can explain a line from the left one.
  m_app->StylusCancel(200, 20);
  // The captured frame is the target wherever the stylus is.
  EXPECT_EQ(Matching("cancel"), (std::vector<std::string>{"left cancel 200,20@1"}));
  EXPECT_EQ(g_stylusState.m_capturedFrame, nullptr);
  EXPECT_FALSE(g_stylusState.m_held);
}

void DeleteBothProbes(Probe* self) {
  CTsFrame* panel = self->GetParent();
  // Both indexes are valid only because the request leaves the children in place until the flush.
  // It also keeps self alive until its handler has returned, though it is one of the two.
  self->DeleteLater(panel, panel->ChildAt(0));
  self->DeleteLater(panel, panel->ChildAt(1));
  // An object that is no frame's child is queued with a null parent.
  self->DeleteLater(nullptr, new Loose);
}

TEST_F(ApplicationTest, DeletionsRequestedByAHandlerRunAfterTheDrawNewestFirst) {
  m_harness.StepFrames(4);
  m_app->m_right->m_onDown = &DeleteBothProbes;
  m_app->m_left->Invalidate();  // frame 5 is a compute frame and draws
  g_log.clear();
  m_harness.Tap(200, 10);
  m_harness.StepFrames(1);
  const std::vector<std::string> tail = LogFrom("present");
  // Queued as left, right, loose and deleted in reverse.
  EXPECT_EQ(tail, (std::vector<std::string>{"present", "account", "repeat", "rate", "flush", "delete loose",
                                            "delete right", "delete left"}));
  EXPECT_EQ(m_app->ContentPanel()->ChildCount(), 0);
  EXPECT_EQ(g_deferredDeletes.Count(), 0);
}

void RequestQuitThroughTheHandler(Probe*) {
  // Takes the same route as a command: look the handler up by name and invoke its delegate.
  // Without a handler nothing happens, and the test then fails for want of an end.
  if (CTsEventHandler* handler = FindApplicationHandler(u"Shutdown")) handler->m_delegate->InvokeEmpty();
}

TEST_F(ApplicationTest, AQuitRequestedDuringInputEndsTheNextFrameAfterItsDraw) {
  m_harness.StepFrames(4);
  m_app->m_right->m_onDown = &RequestQuitThroughTheHandler;
  m_app->m_left->Invalidate();
  g_log.clear();
  m_harness.Tap(200, 10);
  m_harness.StepFrames(1);
  // The request does not cut the frame short: drawing, accounting and the rate step still run
  // before End. The flush comes after End, so it has to work with the window already gone.
  EXPECT_EQ(LogFrom("draw"), (std::vector<std::string>{"draw right", "present", "account", "repeat", "rate",
                                                       "end", "delete right", "delete left", "flush"}));
  EXPECT_EQ(g_quitRequested, 0);
  EXPECT_EQ(m_app->AppWindow(), nullptr);
  EXPECT_EQ(m_app->ContentPanel(), nullptr);
  EXPECT_EQ(FindApplicationHandler(u"Shutdown"), nullptr);
  EXPECT_EQ(FindApplicationHandler(u"Minimise"), nullptr);
  EXPECT_EQ(m_app->GetDisplay(), nullptr);
  EXPECT_EQ(g_screen.m_display, nullptr);
  // A finished application runs no more frames, however many are asked for.
  EXPECT_EQ(m_harness.StepFrames(5), 0);
  EXPECT_TRUE(m_harness.Finished());
  EXPECT_EQ(m_harness.ExitCode(), 1);
}

TEST_F(ApplicationTest, ClosingTheWindowEndsTheApplication) {
  m_harness.StepFrames(2);
  g_log.clear();
  m_harness.Close();
  m_harness.DispatchPending();
  // Closing ends the application from message dispatch, outside a frame, so no draw and no flush
  // appear.
  EXPECT_EQ(g_log, (std::vector<std::string>{"end", "delete right", "delete left"}));
  EXPECT_TRUE(m_harness.Finished());
  EXPECT_EQ(m_harness.ExitCode(), 1);
  EXPECT_EQ(FindApplicationHandler(u"Minimise"), nullptr);
}

TEST_F(ApplicationTest, MinimiseSuspendsAndTheTimeAwayIsNotPlayTime) {
  struct {
    bool running;
    bool throughMinimise;  // else the window only lost the focus
  } const cases[] = {{true, true}, {false, true}, {true, false}};
  // The passes share one application, so each must bring it back to a running state for the next.
  for (const auto& c : cases) {
    m_harness.StepFrames(2);
    g_stopwatch.m_elapsed = 0;
    g_stopwatch.m_running = c.running;
    if (c.throughMinimise) {
      FindApplicationHandler(u"Minimise")->m_delegate->InvokeEmpty();
      EXPECT_EQ(m_harness.Backend().LastShowCommand(), platform::SW_MINIMIZE);
    } else {
      m_harness.Deactivate();
      m_harness.DispatchPending();
    }
    EXPECT_TRUE(m_app->IsSuspended());
    // No frame runs while suspended, so the minute added below passes entirely outside the loop.
    EXPECT_EQ(m_harness.StepFrames(1), 0);
    m_harness.Clock().Advance(60000);
    m_harness.Activate();
    m_harness.DispatchPending();
    EXPECT_FALSE(m_app->IsSuspended());
    EXPECT_EQ(g_stopwatch.m_running, c.running);
    EXPECT_EQ(DirtyRectsCount(), 1);  // the whole screen
    m_harness.StepFrames(3);
    // Three frames take about 100 ms. Counting the time away would give over 60000, and a stopped
    // watch must stay at exactly 0.
    EXPECT_LT(g_stopwatch.m_elapsed, c.running ? 200u : 1u) << c.running << c.throughMinimise;
    EXPECT_LT(m_app->TimerAccumulator(), 1000u);
  }
}

TEST_F(ApplicationTest, MinimiseSuspendsTheSpeaker) {
  g_audio.Open(nullptr);
  ASSERT_NE(g_speaker, nullptr);
  // Drops whatever opening the speaker logged, so the suspend stands alone.
  platform::ClearSoundLog();
  FindApplicationHandler(u"Minimise")->m_delegate->InvokeEmpty();
  EXPECT_EQ(m_harness.Sounds(), (std::vector<std::string>{"suspend"}));
  g_speaker->Close();
  // The speaker is a global that outlives the fixture, so the test closes, deletes and nulls it
  // itself.
  delete g_speaker;
  g_speaker = nullptr;
}

TEST_F(ApplicationTest, OneMusicFadeAdvancesPerFrameTheNextAfterTheCurrent) {
  // Start equal to target: each fade takes its starting frame and one step.
  auto* current = new CTsMusicFade{50, 50, 10, 0, 0, 0, 0, nullptr, 0};
  auto* next = new CTsMusicFade{20, 20, 10, 0, 0, 0, 0, nullptr, 0};
  g_audio.SetFade(current, next);
  // The current fade starts in pass 0 and ends in pass 1. The next one waits for that, starts in
  // pass 2 and ends in pass 3.
  const bool currentLeft[] = {true, false, false, false};
  const bool nextLeft[] = {true, true, true, false};
  for (int frame = 0; frame < 4; ++frame) {
    m_harness.StepFrames(1);
    EXPECT_EQ(g_audio.m_currentFade != nullptr, currentLeft[frame]) << frame;
    EXPECT_EQ(g_audio.m_nextFade != nullptr, nextLeft[frame]) << frame;
  }
  g_audio.SetFade(nullptr, nullptr);
}

TEST_F(ApplicationTest, TheStopwatchCountsFrameTimeWhileItRuns) {
  // Gives the loop an earlier tick to measure from, so that the ten counted frames match the clock
  // exactly.
  m_harness.StepFrames(1);
  g_stopwatch.m_running = true;
  const uint32_t start = Now();
  m_harness.StepFrames(10);
  EXPECT_EQ(g_stopwatch.m_elapsed, Now() - start);
}

TEST_F(ApplicationTest, AScreenshotIsWrittenAndPresentedDuringTheFrame) {
  std::string path;
  ASSERT_TRUE(platform::ResolvePath(u"\\wqj.bmp", &path));
  // An old file would let the checks below pass without a new one being written.
  std::remove(path.c_str());
  // After four frames nothing is left to draw, so the one extra present belongs to the screenshot.
  m_harness.StepFrames(4);
  const int presents = m_harness.PresentCount();
  g_screenshotRequested = 1;
  m_harness.StepFrames(1);
  EXPECT_EQ(g_screenshotRequested, 0);
  EXPECT_EQ(m_harness.PresentCount(), presents + 1);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char magic[2] = {};
  EXPECT_EQ(std::fread(magic, 1, 2, f), 2u);
  std::fclose(f);
  // A bitmap file starts with these two letters.
  EXPECT_EQ(std::string(magic, 2), "BM");
  std::remove(path.c_str());
}

TEST(ApplicationRotation, LandscapeScreensTurnedAQuarterSwapTheSize) {
  struct {
    bool landscape;
    int rotation;
    // The size swaps only for a landscape screen turned by 90 or 270, and the orientation is then
    // the number of quarter turns, 1 or 3. A half turn or a screen that is not landscape keeps 240
    // by 320 and orientation 0.
    int width, height, orientation;
  } const cases[] = {
      {true, 90, 320, 240, 1}, {true, 270, 320, 240, 3}, {true, 180, 240, 320, 0}, {false, 90, 240, 320, 0}};
  platform::HeadlessHarness harness(240, 320);
  // This test has no fixture, so it saves and restores the global metrics itself.
  const CTsScreenMetrics saved = g_screen.m_metrics;
  for (const auto& c : cases) {
    g_screen.m_metrics.m_width = 240;
    g_screen.m_metrics.m_height = 320;
    g_screen.m_metrics.m_orientation = 0;
    g_screen.m_metrics.m_landscape = c.landscape;
    g_screen.m_metrics.m_rotation = c.rotation;
    // Derives from the application only to read its inner size and orientation.
    struct Turned : CTsApplication {
      int Width() const { return m_width; }
      int Height() const { return m_height; }
      int Orientation() const { return m_displayOrientation; }
    } app;
    app.ApplyScreenRotation();
    EXPECT_EQ(app.Width(), c.width) << c.rotation;
    EXPECT_EQ(app.Height(), c.height) << c.rotation;
    EXPECT_EQ(app.Orientation(), c.orientation) << c.rotation;
  }
  g_screen.m_metrics = saved;
}

}  // namespace
