/*
 * Turns the device settings' rotation in degrees into an orientation code, with 0 for anything but
 * 90, 180 and 270. A null output or a query switched off by the test hook returns false and writes
 * nothing.
 */
#include "platform/os/display_settings.h"

#include <atomic>

#include "platform/os/device.h"

namespace platform {
namespace {

std::atomic<bool> g_available{true};

}  // namespace

bool QueryDisplayOrientation(uint32_t* orientationCode) {
  if (!g_available.load() || orientationCode == nullptr) return false;
  switch (Device().rotation) {
    case 90:
      *orientationCode = kOrientation90;
      break;
    case 180:
      *orientationCode = kOrientation180;
      break;
    case 270:
      *orientationCode = kOrientation270;
      break;
    default:
      *orientationCode = kOrientation0;
      break;
  }
  return true;
}

void SetDisplayQueryAvailableForTesting(bool available) {
  g_available.store(available);
}

}  // namespace platform
