// The clock and the play stopwatch.
//
// The stopwatch does not run by itself: the frame loop adds each frame's
// milliseconds while it runs, so it stands still while the program is
// minimised or no frames run.
#pragma once

#include <cstddef>
#include <cstdint>

class CTsArchive;

// Milliseconds since an arbitrary start, wrapping at 32 bits.
using TsTickSource = uint32_t (*)();
// Null restores the default, a steady clock.
void TsSetTickSource(TsTickSource source);
uint32_t TsTickCount();

class CTsClock {
 public:
  constexpr CTsClock() = default;
  virtual ~CTsClock() = default;

  // Stores the current time into out and returns it; the base stores
  // nothing.
  virtual uint32_t ReadNow(uint32_t* out);
  // The current time in milliseconds; 0 in the base.
  virtual uint32_t Now();
};

class CTsStopwatch : public CTsClock {
 public:
  static constexpr uint8_t kVersion = 3;

  constexpr CTsStopwatch() = default;

  uint32_t ReadNow(uint32_t* out) override;
  // The tick count.
  uint32_t Now() override;

  // Adds the time from lastTick to now when running; the subtraction wraps
  // with the tick count.
  void Advance(uint32_t lastTick, uint32_t now);

  // Writes version 3 (version, elapsed, running). Reads versions 2 and 3;
  // a version 3 record leaves the stopwatch stopped and puts the saved
  // running state into the resume flag. False, with nothing changed, for
  // any other version or when the archive runs out of bytes.
  bool Serialize(CTsArchive& archive);

  // Play time in milliseconds.
  uint32_t m_elapsed = 0;
  bool m_running = false;
  // The running state of a restored record, applied when the splash screen
  // closes.
  bool m_resume = false;
};

extern CTsStopwatch g_stopwatch;

// "hh:mm:ss", hours taken modulo 24; the buffer holds 9 units.
constexpr size_t kTsElapsedTimeUnits = 9;
void FormatElapsedTime(char16_t* buffer, uint32_t ms);
