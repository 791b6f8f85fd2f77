/*
 * Serves ticks and sleeps from the installed clock source, or from the steady clock and a real
 * thread sleep when there is none. The release store pairs with the acquire loads, so a thread
 * that sees the pointer also sees the source fully built.
 */
#include "platform/os/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

std::atomic<ClockSource*> g_clock{nullptr};

uint32_t RealNow() {
  using namespace std::chrono;
  // The first call sets the zero point and so returns about 0; the 32-bit cast wraps after about
  // 49.7 days.
  static const steady_clock::time_point start = steady_clock::now();
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

}  // namespace

uint32_t GetTickCount() {
  ClockSource* clock = g_clock.load(std::memory_order_acquire);
  return clock ? clock->Now() : RealNow();
}

void Sleep(uint32_t milliseconds) {
  ClockSource* clock = g_clock.load(std::memory_order_acquire);
  if (clock) {
    clock->Sleep(milliseconds);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}

void SetClockSource(ClockSource* source) {
  g_clock.store(source, std::memory_order_release);
}

}  // namespace platform
