// The screen device: the one screen the program runs on. Its size, rotation
// and the three flags the whole interface reads (high resolution, square,
// landscape) are measured once, when the global is built.
#pragma once

#include <cstdint>

#include "tessel/base/object.h"

class CTsScreenMetrics : public CTsObject {
 public:
  ~CTsScreenMetrics() override = default;

  // Measures the screen: size from the system metrics, rotation from the
  // display-settings query (0 when it is unavailable or reports an unknown
  // code), then the flags.
  void Query();

  // 1 to 7 (see the table in screen.cpp), computed on the first call and
  // cached from then on.
  int32_t GetLayoutKind();

  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_rotation = 0;     // 0, 90, 180 or 270
  int32_t m_orientation = 4;  // handed to the game kit; 0 once queried
  uint8_t m_landscape = 0;    // wider than high, or 320 x 320
  uint8_t m_square = 0;
  uint8_t m_hiRes = 0;  // 480 or more wide
  int32_t m_layoutKind = 0;
  uint8_t m_layoutKindKnown = 0;
};

// An output device; the screen is the only one.
class CTsDevice {
 public:
  CTsDevice();
  virtual ~CTsDevice() = default;

  CTsDevice(const CTsDevice&) = delete;
  CTsDevice& operator=(const CTsDevice&) = delete;

  CTsScreenMetrics m_metrics;
};

class CTsScreen : public CTsDevice {
 public:
  CTsScreen() = default;
  ~CTsScreen() override = default;
};

extern CTsScreen g_screen;
