// Which handheld the stand-in plays: screen size, the rotation its display
// settings report, the window scale and where its files live. Read once from
// the environment, before anything asks:
//   LATTISPHERE_SCREEN    240x320 320x240 240x240 320x320 480x640 640x480 480x480
//                         (default 480x640)
//   LATTISPHERE_ROTATION  0, 90, 180 or 270 (default 0)
//   LATTISPHERE_SCALE     window scale, 1 to 8 (default 0: the largest that fits)
//   LATTISPHERE_HOME      one folder for the device root and the registry store
//                         (default: the XDG data and config folders)
#pragma once

#include <string>

namespace platform {

struct DeviceSettings {
  int screenWidth = 480;
  int screenHeight = 640;
  int rotation = 0;            // degrees, as the display-settings query reports it
  int windowScale = 0;         // 0: choose the largest that fits the desktop
  std::string deviceRoot;      // host folder below which "\..." names live
  std::string registryFolder;  // host folder of the registry store
  // Settings that were present but not understood, for a warning.
  std::string problems;
};

// The settings of this process, read from the environment on first use.
const DeviceSettings& Device();

// Parses settings from explicit values (null = unset), for tests.
DeviceSettings ParseDeviceSettings(const char* screen, const char* rotation, const char* scale,
                                   const char* home, const char* xdgData, const char* xdgConfig,
                                   const char* userHome);

// Tests may replace the process's settings (before the layers above read them).
void SetDeviceForTesting(const DeviceSettings& settings);

}  // namespace platform
