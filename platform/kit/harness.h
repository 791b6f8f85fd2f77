// A small harness for tests of the layers above the kit: it boots a Game
// subclass on the headless backend at a chosen screen size, with the virtual
// clock and the recording sound backend, injects stylus and key events,
// steps frames, reads the screen and the sound and message-box logs.
//
//   platform::HeadlessHarness harness(240, 320);   // before the game exists
//   MyGame game;
//   ASSERT_TRUE(harness.Boot(&game));
//   harness.StylusDown(10, 20);
//   harness.StylusUp(10, 20);
//   harness.StepFrames(3);
//   EXPECT_EQ(harness.Pixel(10, 20), 0xF800);
#pragma once

#include <string>
#include <vector>

#include "platform/kit/game.h"
#include "platform/kit/headless.h"
#include "platform/kit/system.h"
#include "platform/os/clock.h"
#include "platform/os/device.h"
#include "platform/sound/sound_backend.h"

namespace platform {

class HeadlessHarness {
 public:
  // Installs the headless backend, a virtual clock, the recording sound
  // backend (for speakers opened from now on) and the device settings for a
  // width x height screen (the rest as the process has them); all go back as
  // they were when the harness is destroyed. The message-box and sound logs
  // are cleared.
  HeadlessHarness(int width = 480, int height = 640, int rotation = 0);
  ~HeadlessHarness();
  HeadlessHarness(const HeadlessHarness&) = delete;
  HeadlessHarness& operator=(const HeadlessHarness&) = delete;

  // Init and Startup of `game`, as MainLoop does them; false when either
  // fails (Init's failure is recorded as MainLoop's message box would be).
  bool Boot(Game* game);

  // Input, in screen pixels as the screen is held; delivered on the next step.
  void StylusDown(int x, int y);
  void StylusMove(int x, int y);
  void StylusUp(int x, int y);
  void Tap(int x, int y);
  void KeyDown(int key, bool repeat = false);
  void KeyUp(int key);
  void Press(int key);  // down, then up
  void Activate();
  void Deactivate();
  void Close();

  // Runs loop passes until `frames` frames have run, the loop has ended, or
  // the game is suspended with nothing left to do. Returns the frames run.
  int StepFrames(int frames);
  // Dispatches the pending messages without running a frame.
  void DispatchPending();
  // True once the loop has seen its quit message; then the loop's result.
  bool Finished() const { return finished_; }
  int ExitCode() const { return exitCode_; }

  // The back buffer (what the game drew) and the screen (what it presented).
  const Surface* BackBuffer() const;
  uint16_t Pixel(int x, int y) const;
  const Surface* Screen() const { return backend_.Screen(); }
  uint16_t ScreenPixel(int x, int y) const;
  int PresentCount() const { return backend_.PresentCount(); }
  // Writes the back buffer as a 16-bit BMP to a host path.
  bool SaveScreenshot(const std::string& hostPath) const;

  std::vector<MessageBoxRecord> MessageBoxes() const { return MessageBoxLog(); }
  // What the game's speakers did, one line per operation ("play sound 145").
  std::vector<std::string> Sounds() const { return SoundLog(); }
  VirtualClock& Clock() { return clock_; }
  HeadlessBackend& Backend() { return backend_; }

 private:
  HeadlessBackend backend_;
  VirtualClock clock_{1000};
  DeviceSettings savedDevice_;
  SoundBackendKind savedSound_;
  Game* game_ = nullptr;
  bool finished_ = false;
  int exitCode_ = 0;
};

}  // namespace platform
