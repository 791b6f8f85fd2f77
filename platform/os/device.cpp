/*
 * Builds the device settings from environment text and gives callers of Device() a reference to
 * one shared copy. A value that is not understood keeps its default and adds a note to the
 * problems text, so parsing has no failure result. The copy sits in an optional slot behind a
 * mutex, filled by the first Device() call unless SetDeviceForTesting has filled it already.
 */
#include "platform/os/device.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace platform {
namespace {

struct ScreenSize {
  const char* text;
  int width;
  int height;
};

constexpr ScreenSize kScreens[] = {
    {"240x320", 240, 320}, {"320x240", 320, 240}, {"240x240", 240, 240}, {"320x320", 320, 320},
    {"480x640", 480, 640}, {"640x480", 640, 480}, {"480x480", 480, 480},
};

std::optional<DeviceSettings>& Slot() {
  static std::optional<DeviceSettings> settings;
  return settings;
}

std::mutex& SlotMutex() {
  static std::mutex m;
  return m;
}

void Note(DeviceSettings& s, const std::string& text) {
  if (!s.problems.empty()) s.problems += "; ";
  s.problems += text;
}

// An empty variable counts as unset: it gives the default and leaves no note.
bool Set(const char* value) {
  return value != nullptr && value[0] != '\0';
}

}  // namespace

DeviceSettings ParseDeviceSettings(const char* screen, const char* rotation, const char* scale,
                                   const char* home, const char* xdgData, const char* xdgConfig,
                                   const char* userHome) {
  DeviceSettings s;
  if (Set(screen)) {
    bool found = false;
    for (const ScreenSize& size : kScreens) {
      if (std::strcmp(screen, size.text) == 0) {
        s.screenWidth = size.width;
        s.screenHeight = size.height;
        found = true;
      }
    }
    if (!found)
      Note(s, std::string("LATTISPHERE_SCREEN=") + screen + " is not a known screen; using 480x640");
  }
  if (Set(rotation)) {
    std::string r(rotation);
    // The whole text is compared before atoi runs, so "090" or "90x" is refused instead of being
    // read as 90.
    if (r == "0" || r == "90" || r == "180" || r == "270") {
      s.rotation = std::atoi(rotation);
    } else {
      Note(s, "LATTISPHERE_ROTATION=" + r + " is not 0, 90, 180 or 270; using 0");
    }
  }
  if (Set(scale)) {
    std::string v(scale);
    // Exactly one digit is accepted: "8" gives 8, while "0" and "10" are noted and leave the scale
    // at 0.
    if (v.size() == 1 && v[0] >= '1' && v[0] <= '8') {
      s.windowScale = v[0] - '0';
    } else {
      Note(s, "LATTISPHERE_SCALE=" + v + " is not 1 to 8; choosing the largest that fits");
    }
  }
  if (Set(home)) {
    std::string h(home);
    s.deviceRoot = h + "/device";
    s.registryFolder = h + "/registry";
  } else {
    std::string base = Set(userHome) ? std::string(userHome) : std::string("/tmp");
    // Each XDG variable falls back by itself: with a user home of /home/u and only the config
    // folder set, to /c, the results are /home/u/.local/share/lattisphere and /c/lattisphere.
    std::string data = Set(xdgData) ? std::string(xdgData) : base + "/.local/share";
    std::string config = Set(xdgConfig) ? std::string(xdgConfig) : base + "/.config";
    s.deviceRoot = data + "/lattisphere";
    s.registryFolder = config + "/lattisphere";
  }
  return s;
}

const DeviceSettings& Device() {
  std::lock_guard<std::mutex> lock(SlotMutex());
  std::optional<DeviceSettings>& slot = Slot();
  if (!slot) {
    slot = ParseDeviceSettings(std::getenv("LATTISPHERE_SCREEN"), std::getenv("LATTISPHERE_ROTATION"),
                               std::getenv("LATTISPHERE_SCALE"), std::getenv("LATTISPHERE_HOME"),
                               std::getenv("XDG_DATA_HOME"), std::getenv("XDG_CONFIG_HOME"),
                               std::getenv("HOME"));
  }
  // The reference points into the slot and outlives the lock, so a later SetDeviceForTesting
  // changes what its holders see.
  return *slot;
}

void SetDeviceForTesting(const DeviceSettings& settings) {
  std::lock_guard<std::mutex> lock(SlotMutex());
  Slot() = settings;
}

}  // namespace platform
