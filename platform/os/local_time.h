// The local time of day, in the handheld's time record.
#pragma once

#include <cstdint>

namespace platform {

struct SystemTime {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;      // 1 to 12
  uint16_t wDayOfWeek = 0;  // 0 Sunday
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

void GetLocalTime(SystemTime* time);

// Tests and screenshots fix the time; null lets it run again.
void SetLocalTimeForTesting(const SystemTime* fixed);

}  // namespace platform
