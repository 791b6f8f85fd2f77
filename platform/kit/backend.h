// What the kit needs of a window system. Two backends implement it: SDL2 (a
// real window) and headless (memory only, for tests). The kit has one window
// at a time; a WindowHandle names the backend that holds it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gfx/image.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/types.h"
#include "platform/kit/system.h"

namespace platform {

enum class MessageType {
  kActivate,
  kDeactivate,
  kClose,
  kDestroy,
  kQuit,
  kKeyDown,
  kKeyUp,
  kStylusDown,
  kStylusMove,
  kStylusUp,
};

struct Message {
  Message() = default;
  explicit Message(MessageType t) : type(t) {}

  MessageType type = MessageType::kQuit;
  int key = 0;          // virtual key code, for key messages
  bool repeat = false;  // a key down sent by the keyboard's own auto-repeat
  Point point;          // in screen pixels, as the screen is held
};

// Show-window commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // A window showing a screen of width x height pixels.
  virtual bool CreateWindow(std::u16string_view title, int width, int height) = 0;
  // Closes the window; its pending messages go with it.
  virtual void DestroyWindow() = 0;
  virtual bool HasWindow() const = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;

  // Takes the next pending message; false when none is waiting. A posted
  // quit comes before anything else.
  virtual bool PeekMessage(Message* out) = 0;
  virtual void PostMessage(const Message& message) = 0;
  void PostQuitMessage() { quitPosted_ = true; }

  // Shows `rect` of the back buffer (logical pixels), turned by
  // `orientation` onto the screen: screen pixel (x, y) shows the back-buffer
  // pixel that the stylus formulas give for (x, y).
  virtual bool Present(const Surface& backBuffer, const Rect& rect, int orientation) = 0;

  virtual void SetTitle(std::u16string_view title) = 0;
  virtual void ShowWindow(int command) = 0;
  virtual void SetIcon(const RgbaImage& icon) = 0;
  virtual void BringToFront() = 0;
  // False when the backend has no box of its own to show.
  virtual bool ShowMessageBox(std::u16string_view caption, std::u16string_view text, unsigned type) = 0;

 protected:
  bool TakeQuit() { return std::exchange(quitPosted_, false); }

 private:
  bool quitPosted_ = false;
};

// The backend the kit uses: the one installed, else the SDL backend.
WindowBackend* ActiveBackend();
// Installs a backend (null: back to SDL). The caller keeps ownership.
void SetBackend(WindowBackend* backend);

// The stylus formulas: screen point p on a screen of width w and height h,
// turned by `orientation` (0: x, y; 1: h-1-y, x; 2: w-1-x, h-1-y; 3: y, w-1-x).
Point TurnPoint(Point p, int orientation, int width, int height);

// Copies `rect` of the back buffer onto `screen` turned by `orientation`, so
// that screen pixel p shows back-buffer pixel TurnPoint(p). Pixels that would
// fall outside either surface are left out.
void TurnOntoScreen(const Surface& backBuffer, const Rect& rect, int orientation, Surface* screen);

}  // namespace platform
