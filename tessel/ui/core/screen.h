// The screen device: the one screen the program runs on. Its size, rotation
// and the three flags the whole interface reads (high resolution, square,
// landscape) are measured once, when the global is built.
#pragma once

#include <cstdint>

#include "tessel/base/object.h"

class CTsImage;
class CTsBitmapImage;
namespace platform {
class Display;
class GameDisplay;
}  // namespace platform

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

  // Image factories and presenting; a plain device makes and shows nothing.
  virtual CTsImage* CreateTextImage(bool effect) {
    (void)effect;
    return nullptr;
  }
  virtual CTsImage* CreateImage() { return nullptr; }
  virtual CTsImage* CreateAlphaImage() { return nullptr; }
  virtual CTsImage* CreateImageWithMode(bool effect) {
    (void)effect;
    return nullptr;
  }
  virtual CTsImage* CreateAlphaImageWithMode(bool effect) {
    (void)effect;
    return nullptr;
  }
  virtual void Present() {}
  virtual CTsBitmapImage* GetBackBufferImage() { return nullptr; }

  CTsScreenMetrics m_metrics;
};

class CTsScreen : public CTsDevice {
 public:
  CTsScreen() = default;
  ~CTsScreen() override;

  // A text image at alpha 255 without font, its effect flag from the argument.
  CTsImage* CreateTextImage(bool effect) override;
  CTsImage* CreateImage() override;
  CTsImage* CreateAlphaImage() override;
  CTsImage* CreateImageWithMode(bool effect) override;
  // The argument is not stored: alpha images draw no effect text.
  CTsImage* CreateAlphaImageWithMode(bool effect) override;
  // Shows the whole back buffer (or the update rectangle PresentRect set),
  // then lets the drawing context fetch the back buffer anew.
  void Present() override;
  CTsBitmapImage* GetBackBufferImage() override { return m_backBufferImage; }
  virtual void PresentRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Forgets the display and deletes the back-buffer image.
  virtual void ReleaseBackBufferImage();
  // Takes the kit's drawing context and, for presenting, the display kit's
  // display it draws on; a new back-buffer image borrows that back buffer.
  // Attaching the display already attached changes nothing.
  virtual void AttachDisplay(platform::GameDisplay* display, platform::Display* halDisplay = nullptr);

  platform::GameDisplay* m_display = nullptr;  // borrowed
  platform::Display* m_halDisplay = nullptr;   // borrowed
  CTsBitmapImage* m_backBufferImage = nullptr;
};

extern CTsScreen g_screen;
