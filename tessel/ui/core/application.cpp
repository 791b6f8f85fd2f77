/*
 * Drives an application shell: Startup builds the window, input functions feed it, Frame runs one
 * step and a quit request tears it down. Input is first recorded in the global key or stylus
 * state, and the root frame then handles it from there. Frame draws, waits out the frame period,
 * accounts time, fires auto-repeat and only then applies a new frame rate or a quit. Such requests
 * are global values that wait for their fixed point in Frame. Minimise and Resume keep suspended
 * time out of the stopwatch and the timer.
 */
#include "tessel/ui/core/application.h"

#include <algorithm>

#include "platform/gfx/image.h"
#include "platform/kit/keys.h"
#include "platform/os/clock.h"
#include "tessel/base/delegate.h"
#include "tessel/base/event.h"
#include "tessel/base/stopwatch.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/panel.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/dialogs/app_window.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/gfx/image.h"
#include "tessel/ui/res/audio.h"

TsFrameRate g_frameRate;
int32_t g_framePeriod = 0;
uint8_t g_quitRequested = 0;
uint8_t g_screenshotRequested = 0;

CTsApplication::CTsApplication() {
  TsInstallMessageBoxHooks();
  DirtyRectsInit();
  // Every application starts on a compute frame.
  g_redrawState = TsRedrawState{};
  SetTitle(u"Tessel Application");
  g_screenshotRequested = 0;
  // The screen metrics must be filled in before an application is constructed, since its size and
  // orientations are taken from them here.
  m_width = g_screen.m_metrics.m_width;
  m_height = g_screen.m_metrics.m_height;
  m_displayOrientation = g_screen.m_metrics.m_orientation;
  m_keyOrientation = g_screen.m_metrics.m_orientation;
  m_stylusOrientation = g_screen.m_metrics.m_orientation;
}

CTsApplication::~CTsApplication() {
  delete m_contentPanel;
  m_contentPanel = nullptr;
  delete m_appWindow;
  m_appWindow = nullptr;
  UnregisterHandler(m_minimiseHandler);
  UnregisterHandler(m_shutdownHandler);
  m_minimiseHandler = m_shutdownHandler = nullptr;
  // The timer event belongs to this application; a later one registers its
  // own, which FindEvent must find.
  if (m_timerEvent != nullptr) {
    const int index = g_eventRegistry.Find(m_timerEvent);
    if (index >= 0) g_eventRegistry.RemoveAt(index);
    m_timerEvent = nullptr;
  }
  DetachScreen();
}

void CTsApplication::DetachScreen() {
  // Another application may have attached its own display since; the image is then left alone.
  // Clearing the member makes a second call do nothing, which matters because both the quit path
  // and the destructor come here.
  if (m_attachedDisplay != nullptr && g_screen.m_display == m_attachedDisplay)
    g_screen.ReleaseBackBufferImage();
  m_attachedDisplay = nullptr;
}

void CTsApplication::ApplyScreenRotation() {
  const CTsScreenMetrics& m = g_screen.m_metrics;
  if (!m.m_landscape || (m.m_rotation != 90 && m.m_rotation != 270)) return;
  // 320 by 240 becomes 240 by 320; a second call would swap the sides back.
  std::swap(m_width, m_height);
  m_displayOrientation = RotateOrientation(m_displayOrientation, m.m_rotation == 270);
}

int CTsApplication::OnMinimiseHandler(const CTsEventArgs&) {
  Minimise();
  return 0;
}

int CTsApplication::OnShutdownHandler(const CTsEventArgs&) {
  RequestQuit();
  return 0;
}

bool CTsApplication::Startup() {
  platform::HalGetKeyList(g_keyState.m_keyList, 0);
  if (m_display != nullptr) m_display->SetRenderTarget(nullptr);
  g_screen.AttachDisplay(m_display, m_halDisplay);
  m_attachedDisplay = m_display;
  // Frame measures its first period from here.
  m_lastFrameTick = platform::GetTickCount();

  m_minimiseHandler = CreateEventHandler(
      nullptr, u"Application", u"Minimise",
      new CTsOffsetDelegate(CTsOffsetDelegate::Bind<&CTsApplication::OnMinimiseHandler>(this, 0)));
  m_shutdownHandler = CreateEventHandler(
      nullptr, u"Application", u"Shutdown",
      new CTsOffsetDelegate(CTsOffsetDelegate::Bind<&CTsApplication::OnShutdownHandler>(this, 0)));
  m_timerEvent = CreateNamedEvent(nullptr, u"Application", u"Timer");

  m_alpha = 255;
  // The order matters: CreateAppWindow passes m_contentPanel on in its properties.
  m_contentPanel = CreateContentPanel();
  m_appWindow = CreateAppWindow();
  m_screenRect = TsRect{0, 0, ScreenWidth(), ScreenHeight()};
  return true;
}

CTsFrame* CTsApplication::CreateContentPanel() {
  CTsFrameProps props;
  props.m_clickThrough = true;
  auto* panel = new CTsFramePanel(props);
  panel->OnCreated(0);
  return panel;
}

CTsFrame* CTsApplication::CreateAppWindow() {
  // The bars and the window's own file chooser; the product builds a window
  // that shows its content panel.
  CTsAppWindowProps props;
  props.m_bars = 1;
  props.m_keyboard = 0;
  props.m_useGivenContent = 0;
  props.m_content = m_contentPanel;
  return new CTsFrameAppWindow(props);
}

void CTsApplication::End() {
  // The content belongs to the shell, not to the window that shows it.
  if (m_appWindow != nullptr && m_appWindow->GetBackground() == m_contentPanel)
    m_appWindow->ClearBackground();
  delete m_contentPanel;
  m_contentPanel = nullptr;
  delete m_appWindow;
  // Null members keep the destructor from deleting twice, and input that arrives after End finds a
  // null root.
  m_appWindow = nullptr;
  UnregisterHandler(m_minimiseHandler);
  m_minimiseHandler = nullptr;
  UnregisterHandler(m_shutdownHandler);
  m_shutdownHandler = nullptr;
}

void CTsApplication::Minimise() {
  if (g_speaker != nullptr) g_speaker->Suspend();
  // Records whether the stopwatch ran, so that Resume restarts it only if it was stopped here.
  if (g_stopwatch.m_running) {
    g_stopwatch.m_running = false;
    m_stopwatchWasRunning = true;
  } else {
    m_stopwatchWasRunning = false;
  }
  MinimiseWindow();
  m_suspended = true;
}

void CTsApplication::Resume() {
  // The time base restarts whether or not the stopwatch ran: no frames ran
  // while suspended, so none of that time is play time or timer time.
  m_lastAccountingTick = platform::GetTickCount();
  if (m_stopwatchWasRunning) {
    m_stopwatchWasRunning = false;
    g_stopwatch.m_running = true;
  }
  DirtyRectsAdd(m_screenRect, 0);
}

void CTsApplication::RequestQuit() {
  // Only sets the flag; the teardown waits until late in Frame, so a handler of the window that
  // asks to quit is not cut off by the window's deletion.
  g_quitRequested = 1;
}

void TsKeyDown(CTsFrame* root, int key) {
  // The root's method gets no key argument, so the key must be in the shared state before the
  // call.
  g_keyState.Press(key);
  if (root != nullptr) root->KeyDown();
}

void TsKeyUp(CTsFrame* root, int key) {
  g_keyState.Release(key);
  if (root != nullptr) root->HandleKeys();
}

namespace {

void SetStylusKind(bool down, bool up, bool cancel, bool move) {
  g_stylusState.m_down = down;
  g_stylusState.m_up = up;
  g_stylusState.m_cancel = cancel;
  g_stylusState.m_move = move;
}

}  // namespace

bool TsStylusDown(CTsFrame* root, int32_t x, int32_t y) {
  CTsStylusState& s = g_stylusState;
  SetStylusKind(true, false, false, false);
  s.m_held = true;
  s.m_repeatCounter = 0;
  // The previous point starts at the down point, so the delta of the first move is measured from
  // there.
  s.m_currentX = s.m_hitX = s.m_previousX = s.m_downX = x;
  s.m_currentY = s.m_hitY = s.m_previousY = s.m_downY = y;
  s.m_deltaX = s.m_deltaY = 0;
  // The flag carries the frames' answer: cleared before the dispatch, read after it as the result,
  // then set again until the next event.
  s.m_consumed = false;
  if (root != nullptr) root->HandleStylus();
  const bool taken = s.m_consumed;
  s.m_consumed = true;
  return taken;
}

bool TsStylusMove(CTsFrame* root, int32_t x, int32_t y) {
  CTsStylusState& s = g_stylusState;
  if (s.m_held) {
    SetStylusKind(false, false, false, true);
    s.m_consumed = false;
    s.m_currentX = s.m_hitX = x;
    s.m_currentY = s.m_hitY = y;
    // Deltas are per move and must be taken before the previous point is overwritten: after a down
    // at x 100, moves to 110 and 115 give 10 and 5.
    s.m_deltaX = x - s.m_previousX;
    s.m_deltaY = y - s.m_previousY;
    s.m_previousX = x;
    s.m_previousY = y;
    if (root != nullptr) root->HandleStylus();
  } else {
    // Without a held stylus no frame is called; a leftover capture is dropped.
    s.m_capturedFrame = nullptr;
  }
  const bool taken = s.m_consumed;
  s.m_consumed = true;
  return taken;
}

bool TsStylusUp(CTsFrame* root, int32_t x, int32_t y) {
  CTsStylusState& s = g_stylusState;
  SetStylusKind(false, true, false, false);
  s.m_held = false;
  s.m_repeatArmed = false;
  s.m_repeatOwner = nullptr;
  s.m_currentX = s.m_hitX = x;
  s.m_currentY = s.m_hitY = y;
  s.m_consumed = false;
  // The captured frame hears the up first; a root that is itself the
  // captured frame hears it once.
  CTsFrame* captured = s.m_capturedFrame;
  if (captured != nullptr) captured->HandleStylus();
  // Compared with the local copy, as the first handler may have changed the capture.
  if (root != nullptr && root != captured) root->HandleStylus();
  const bool taken = s.m_consumed;
  s.m_consumed = true;
  s.m_capturedFrame = nullptr;
  return taken;
}

bool TsStylusCancel(CTsFrame* root, int32_t x, int32_t y) {
  CTsStylusState& s = g_stylusState;
  SetStylusKind(false, false, true, false);
  s.m_held = false;
  s.m_currentX = s.m_hitX = s.m_previousX = s.m_downX = x;
  s.m_currentY = s.m_hitY = s.m_previousY = s.m_downY = y;
  s.m_deltaX = s.m_deltaY = 0;
  s.m_consumed = false;
  if (root != nullptr) root->HandleStylus();
  const bool taken = s.m_consumed;
  s.m_consumed = true;
  s.m_capturedFrame = nullptr;
  return taken;
}

void CTsApplication::KeyDown(int key) {
  TsKeyDown(m_appWindow, key);
}

void CTsApplication::KeyUp(int key) {
  TsKeyUp(m_appWindow, key);
}

void CTsApplication::StylusDown(platform::Point p) {
  TsStylusDown(m_appWindow, p.x, p.y);
}

void CTsApplication::StylusMove(platform::Point p) {
  TsStylusMove(m_appWindow, p.x, p.y);
}

void CTsApplication::StylusUp(platform::Point p) {
  TsStylusUp(m_appWindow, p.x, p.y);
}

void CTsApplication::StylusCancel(int32_t x, int32_t y) {
  TsStylusCancel(m_appWindow, x, y);
}

void CTsApplication::AddFrameStartCallback(FrameStartCallback callback) {
  if (callback != nullptr) m_frameStartCallbacks.push_back(callback);
}

void CTsApplication::RemoveFrameStartCallback(FrameStartCallback callback) {
  // Adding does not look for duplicates, so a callback added twice runs twice per frame; this
  // removes every copy.
  std::erase(m_frameStartCallbacks, callback);
}

void CTsApplication::Frame() {
  // A callback may add or remove callbacks; run the list as it stood.
  const std::vector<FrameStartCallback> callbacks = m_frameStartCallbacks;
  for (FrameStartCallback callback : callbacks) callback();

  FirstRedraw();
  // At most one music fade advances per frame.
  g_audio.FadeStep();
  Redraw();

  if (g_screenshotRequested) {
    g_screenshotRequested = 0;
    const platform::Rect rect{0, 0, ScreenWidth(), ScreenHeight()};
    if (m_halDisplay != nullptr) platform::SaveSurfaceAsBmp(m_halDisplay->GetBackBuffer(), u"\\wqj", &rect);
    Present();
  }

  uint32_t now = platform::GetTickCount();
  uint32_t elapsed = now - m_lastFrameTick;
  if (elapsed == 0) elapsed = 1;
  // With a period of 33 ms and 12 ms spent, the sleep is 21 ms. The unsigned difference stays
  // right when the tick count wraps.
  if (g_framePeriod > 0 && elapsed < static_cast<uint32_t>(g_framePeriod)) {
    platform::Sleep(static_cast<uint32_t>(g_framePeriod) - elapsed);
  }
  m_lastFrameTick = platform::GetTickCount();

  AccountTime();
  AutoRepeat();
  // Comes after AutoRepeat because a quit deletes the window that AutoRepeat sends input to.
  ApplyPendingFrameRate();
  FlushDeferredDeletes();
}

void CTsApplication::FirstRedraw() {
  // The window gets its bounds once, after the first frame's callbacks and before its first
  // drawing.
  if (m_firstFrameDone) return;
  m_firstFrameDone = true;
  if (m_appWindow != nullptr) m_appWindow->SetBounds(0, 0, ScreenWidth(), ScreenHeight());
}

void CTsApplication::Redraw() {
  TsRedraw(this, m_screenRect, &m_timerAccumulator, m_timerEvent);
}

void CTsApplication::DrawRoot(const TsRect& rect) {
  CTsImage* target = g_screen.GetBackBufferImage();
  if (m_appWindow != nullptr && target != nullptr) m_appWindow->Draw(target, rect, m_alpha);
}

void CTsApplication::Present() {
  g_screen.Present();
}

void CTsApplication::PresentBox(const TsRect& box) {
  g_screen.PresentRect(box.left, box.top, box.right, box.bottom);
}

void CTsApplication::DrawAndPresent(const TsRect& rect) {
  DrawRoot(rect);
  PresentBox(rect);
}

void CTsApplication::AccountTime() {
  const uint32_t now = platform::GetTickCount();
  // The first call only sets the base. After that, one interval feeds both counters: from 1000 to
  // 1033 adds 33 ms. A stopped stopwatch ignores it, while the timer accumulator still grows.
  if (m_timeBaseValid) {
    g_stopwatch.Advance(m_lastAccountingTick, now);
    m_timerAccumulator += now - m_lastAccountingTick;
  }
  m_timeBaseValid = true;
  m_lastAccountingTick = now;
}

void CTsApplication::AutoRepeat() {
  g_stylusState.RepeatTick();
  g_keyState.RepeatTick();
  if (g_stylusState.m_repeatFire) {
    // A stylus repeat is a new down at the last recorded point and takes the full TsStylusDown
    // path, which also resets the repeat counter and the down position.
    StylusDown(platform::Point{g_stylusState.m_previousX, g_stylusState.m_previousY});
    g_stylusState.m_repeatFire = false;
  }
  if (g_keyState.m_repeatPending) {
    // Cleared before the dispatch, so a repeat that a handler requests is kept; the consumed flag
    // is reset so that frames see the key as not yet taken.
    g_keyState.m_repeatPending = false;
    g_keyState.m_consumed = false;
    if (m_appWindow != nullptr) m_appWindow->HandleKeys();
  }
}

void CTsApplication::ApplyPendingFrameRate() {
  if (g_frameRate.requested > 0) {
    g_frameRate.current = g_frameRate.requested;
    // A rate of 30 gives 33 ms. A rate above 1000 gives 0, which turns off the wait in Frame.
    g_framePeriod = 1000 / g_frameRate.requested;
    g_frameRate.requested = 0;
  }
  if (g_quitRequested) {
    // The flag is cleared first, so one request causes one teardown. Frames go before the back
    // buffer image, and that image before the display, because DetachScreen still works with the
    // attached display.
    g_quitRequested = 0;
    End();
    DetachScreen();
    DeleteDisplay();
    DestroyWindow();
  }
}

void CTsApplication::FlushDeferredDeletes() {
  TsFlushDeferredDeletes();
}
