/*
 * Answers screen-size queries from the device settings and sends message boxes to a window
 * backend, writing them to standard error when the backend reports that it showed nothing. A box
 * is recorded under a mutex before it is shown, and the log's readers take the same mutex. The
 * backend is the installed one, or else an SDL one built on first use.
 */
#include "platform/kit/system.h"

#include <cstdio>
#include <mutex>

#include "platform/kit/backend.h"
#include "platform/kit/sdl_backend.h"
#include "platform/os/device.h"
#include "platform/os/files.h"

namespace platform {
namespace {

std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}

std::vector<MessageBoxRecord>& Log() {
  static std::vector<MessageBoxRecord> log;
  return log;
}

WindowBackend*& Installed() {
  static WindowBackend* backend = nullptr;
  return backend;
}

}  // namespace

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return Device().screenWidth;
    case SM_CYSCREEN:
      return Device().screenHeight;
    default:
      return 0;
  }
}

WindowBackend* ActiveBackend() {
  if (Installed()) return Installed();
  // Constructed only when control first gets here, so a backend installed early enough keeps SDL
  // from being built.
  static SdlBackend sdl;
  return &sdl;
}

void SetBackend(WindowBackend* backend) {
  Installed() = backend;
}

int MessageBox(WindowHandle window, std::u16string_view text, std::u16string_view caption, unsigned type) {
  {
    // The lock ends before the box is shown, so an open box does not block MessageBoxLog.
    std::lock_guard<std::mutex> lock(LogMutex());
    Log().push_back(MessageBoxRecord{std::u16string(caption), std::u16string(text), type});
  }
  WindowBackend* backend = window ? window : ActiveBackend();
  if (!backend->ShowMessageBox(caption, text, type)) {
    std::string c, t;
    Utf16ToUtf8(caption, &c);
    Utf16ToUtf8(text, &t);
    std::fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
    std::fflush(stderr);
  }
  return IDOK;
}

std::vector<MessageBoxRecord> MessageBoxLog() {
  std::lock_guard<std::mutex> lock(LogMutex());
  return Log();
}

void ClearMessageBoxLog() {
  std::lock_guard<std::mutex> lock(LogMutex());
  Log().clear();
}

}  // namespace platform
