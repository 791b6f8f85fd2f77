/*
 * Fills the time record from the system clock in local time, or from a fixed time if one is set.
 * The fixed time is copied into an optional behind a mutex, so the record passed to
 * SetLocalTimeForTesting need not outlive the call.
 */
#include "platform/os/local_time.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>

namespace platform {
namespace {

std::mutex& TimeMutex() {
  static std::mutex m;
  return m;
}

std::optional<SystemTime>& Fixed() {
  static std::optional<SystemTime> fixed;
  return fixed;
}

}  // namespace

void GetLocalTime(SystemTime* time) {
  if (time == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(TimeMutex());
    if (Fixed()) {
      *time = *Fixed();
      return;
    }
  }
  using namespace std::chrono;
  // One reading feeds both the calendar fields and the milliseconds, so they describe the same
  // instant.
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm parts{};
  // localtime_r writes into parts and not into a shared buffer, so calls from several threads do
  // not mix.
  localtime_r(&seconds, &parts);
  // tm counts years from 1900 and months from 0, so 100 and 0 become 2000 and 1.
  time->wYear = static_cast<uint16_t>(parts.tm_year + 1900);
  time->wMonth = static_cast<uint16_t>(parts.tm_mon + 1);
  time->wDayOfWeek = static_cast<uint16_t>(parts.tm_wday);
  time->wDay = static_cast<uint16_t>(parts.tm_mday);
  time->wHour = static_cast<uint16_t>(parts.tm_hour);
  time->wMinute = static_cast<uint16_t>(parts.tm_min);
  // A leap second shows as the 59th.
  time->wSecond = static_cast<uint16_t>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
  time->wMilliseconds =
      static_cast<uint16_t>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
}

void SetLocalTimeForTesting(const SystemTime* fixed) {
  std::lock_guard<std::mutex> lock(TimeMutex());
  if (fixed) {
    Fixed() = *fixed;
  } else {
    Fixed().reset();
  }
}

}  // namespace platform
