// Tick count and sleep. The headless backend replaces the real clock with a
// virtual one, in which sleeping advances the tick count.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 32 bits.
uint32_t GetTickCount();
void Sleep(uint32_t milliseconds);

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual uint32_t Now() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
};

// Installs a clock for the whole process; null restores the real one. The
// caller keeps ownership and uninstalls it before destroying it.
void SetClockSource(ClockSource* source);

// A clock that only moves when told to, for tests and the headless backend.
class VirtualClock : public ClockSource {
 public:
  explicit VirtualClock(uint32_t start = 0) : now_(start) {}
  uint32_t Now() override { return now_; }
  void Sleep(uint32_t milliseconds) override { now_ += milliseconds; }
  void Advance(uint32_t milliseconds) { now_ += milliseconds; }

 private:
  uint32_t now_;
};

}  // namespace platform
