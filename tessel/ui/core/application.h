// The application shell: the framework's application object over the game
// kit. It owns the two roots of the frame tree, routes every key and stylus
// event into g_keyState / g_stylusState and down the tree, and runs the paced
// frame loop: redraw scheduling, the play stopwatch, the 250 ms timer,
// auto-repeat, frame-rate changes, quitting and late deletion of frames.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kit/game.h"
#include "tessel/ui/core/redraw.h"

class CTsEvent;
class CTsEventArgs;
class CTsEventHandler;
class CTsFrame;

// The frame loop's rate in frames per second; a requested rate (0 = none)
// takes effect at the end of the frame.
struct TsFrameRate {
  int32_t current = 25;
  int32_t requested = 25;
};

extern TsFrameRate g_frameRate;
// Milliseconds per frame; 0 until a rate is applied.
extern int32_t g_framePeriod;
// Both are taken at the end of the frame (the quit) or during it (the
// screenshot), so handlers that set them finish normally.
extern uint8_t g_quitRequested;
extern uint8_t g_screenshotRequested;

// The shell's delivery of one key or stylus event: it updates g_keyState or
// g_stylusState as the event requires and hands the event to root (the
// application window; a test may pass any frame). An up goes to the captured
// frame first; after an up or a cancel nothing stays captured. Returns
// whether a frame took the event.
void TsKeyDown(CTsFrame* root, int key);
void TsKeyUp(CTsFrame* root, int key);
bool TsStylusDown(CTsFrame* root, int32_t x, int32_t y);
bool TsStylusMove(CTsFrame* root, int32_t x, int32_t y);
bool TsStylusUp(CTsFrame* root, int32_t x, int32_t y);
bool TsStylusCancel(CTsFrame* root, int32_t x, int32_t y);

class CTsApplication : public platform::Game, public CTsRedrawHost {
 public:
  CTsApplication();
  // Deletes what End has not (an application torn down without a close) and
  // lets the screen device forget the kit display.
  ~CTsApplication() override;
  CTsApplication(const CTsApplication&) = delete;
  CTsApplication& operator=(const CTsApplication&) = delete;

  // The kit's operations.
  void Resume() override;
  bool Startup() override;
  void End() override;
  void Frame() override;
  void KeyDown(int key) override;
  void KeyUp(int key) override;
  void StylusDown(platform::Point p) override;
  void StylusMove(platform::Point p) override;
  void StylusUp(platform::Point p) override;

  virtual CTsFrame* CreateContentPanel();
  virtual CTsFrame* CreateAppWindow();
  // The ("Application", "Minimise") handler.
  virtual void Minimise();
  // The ("Application", "Shutdown") handler.
  virtual void RequestQuit();
  virtual void StylusCancel(int32_t x, int32_t y);
  virtual void ApplyPendingFrameRate();
  virtual void AutoRepeat();
  virtual void FlushDeferredDeletes();
  virtual void FirstRedraw();
  virtual void Redraw();
  void DrawRoot(const TsRect& rect) override;
  // The whole back buffer.
  virtual void Present();
  void PresentBox(const TsRect& box) override;
  virtual void DrawAndPresent(const TsRect& rect);
  virtual void AccountTime();

  // Swaps width and height for a landscape screen turned by 90 or 270
  // degrees and turns the display orientation to match.
  void ApplyScreenRotation();

  // Runs at the start of every frame, before anything else, in the order
  // added: the hook through which work posted from other threads reaches the
  // UI thread.
  using FrameStartCallback = void (*)();
  void AddFrameStartCallback(FrameStartCallback callback);
  void RemoveFrameStartCallback(FrameStartCallback callback);

  CTsFrame* AppWindow() const { return m_appWindow; }
  CTsFrame* ContentPanel() const { return m_contentPanel; }
  CTsEvent* TimerEvent() const { return m_timerEvent; }
  const TsRect& ScreenRect() const { return m_screenRect; }
  uint32_t TimerAccumulator() const { return m_timerAccumulator; }

 protected:
  CTsFrame* m_appWindow = nullptr;
  CTsFrame* m_contentPanel = nullptr;
  int32_t m_alpha = 255;
  TsRect m_screenRect;
  CTsEventHandler* m_shutdownHandler = nullptr;
  CTsEventHandler* m_minimiseHandler = nullptr;
  CTsEvent* m_timerEvent = nullptr;
  bool m_stopwatchWasRunning = false;
  // The kit display g_screen was attached to, which it must forget.
  platform::GameDisplay* m_attachedDisplay = nullptr;

  // Frame timing.
  uint32_t m_lastFrameTick = 0;
  uint32_t m_timerAccumulator = 0;
  uint32_t m_lastAccountingTick = 0;
  bool m_timeBaseValid = false;
  bool m_firstFrameDone = false;

 private:
  int OnMinimiseHandler(const CTsEventArgs& args);
  int OnShutdownHandler(const CTsEventArgs& args);
  void DetachScreen();

  std::vector<FrameStartCallback> m_frameStartCallbacks;
};
