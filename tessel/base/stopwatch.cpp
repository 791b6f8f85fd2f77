/*
 * Supplies a millisecond tick count from a replaceable source and keeps a play time that grows by
 * the intervals handed to Advance. Advance does not read the clock itself; its caller passes both
 * ends of the interval. Serialize saves and restores the play time, and a separate routine turns
 * milliseconds into clock text.
 */
#include "tessel/base/stopwatch.h"

#include <chrono>

#include "tessel/base/archive.h"

namespace {

uint32_t SteadyTicks() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

TsTickSource s_tickSource = nullptr;

}  // namespace

void TsSetTickSource(TsTickSource source) {
  s_tickSource = source;
}

uint32_t TsTickCount() {
  return s_tickSource != nullptr ? s_tickSource() : SteadyTicks();
}

uint32_t CTsClock::ReadNow(uint32_t*) {
  return 0;
}

uint32_t CTsClock::Now() {
  return 0;
}

constinit CTsStopwatch g_stopwatch;

uint32_t CTsStopwatch::ReadNow(uint32_t* out) {
  const uint32_t now = Now();
  if (out != nullptr) *out = now;
  return now;
}

uint32_t CTsStopwatch::Now() {
  return TsTickCount();
}

void CTsStopwatch::Advance(uint32_t lastTick, uint32_t now) {
  // Unsigned arithmetic survives a wrap: from 0xFFFFFFF0 to 0x10 adds 32 ms.
  if (m_running) m_elapsed += now - lastTick;
}

bool CTsStopwatch::Serialize(CTsArchive& archive) {
  if (!archive.IsLoading()) {
    const uint8_t version = kVersion;
    archive.WriteByte(&version);
    archive.WriteDword(&m_elapsed);
    archive.WriteByte(&m_running);
    return !archive.HasOverrun();
  }
  // Values are read into locals first, so a record that runs short leaves the stopwatch as it was.
  uint8_t version = 0;
  uint32_t elapsed = 0;
  bool running = false;
  archive.ReadByte(&version);
  if (version == 2) {
    // Version 2 has one more byte between the elapsed time and the running flag; it is read only
    // to reach the flag.
    bool ignored = false;
    archive.ReadDword(&elapsed);
    archive.ReadByte(&ignored);
    archive.ReadByte(&running);
    if (archive.HasOverrun()) return false;
    m_elapsed = elapsed;
    m_running = running;
    return true;
  }
  if (version == 3) {
    archive.ReadDword(&elapsed);
    archive.ReadByte(&running);
    if (archive.HasOverrun()) return false;
    m_elapsed = elapsed;
    m_running = false;
    m_resume = running;
    return true;
  }
  return false;
}

void FormatElapsedTime(char16_t* buffer, uint32_t ms) {
  // 90061000 ms is 25 h 1 min 1 s and gives 01:01:01.
  const uint32_t parts[3] = {(ms / 3600000) % 24, (ms / 60000) % 60, (ms / 1000) % 60};
  char16_t* out = buffer;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) *out++ = u':';
    *out++ = static_cast<char16_t>(u'0' + parts[i] / 10);
    *out++ = static_cast<char16_t>(u'0' + parts[i] % 10);
  }
  *out = 0;
}
