// Game: the kit's application object. It owns the window and the display,
// runs the message loop and turns window messages into its virtual calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gfx/game_display.h"
#include "platform/gfx/types.h"
#include "platform/kit/backend.h"
#include "platform/kit/display.h"
#include "platform/kit/keys.h"

namespace platform {

class Game;
using WindowProcedure = bool (*)(Game* game, const Message& message);

class Game {
 public:
  Game();

  // The virtual operations, in the kit's order.
  // Maps one window message to the calls below; true when it was handled.
  virtual bool HandleWindowMessage(const Message& message);
  virtual ~Game();
  virtual WindowProcedure GetWindowProcedure();
  // After the window is destroyed.
  virtual void OnWindowGone() {}
  virtual void Suspend() {}
  virtual void Resume() {}
  // After the window and display exist; false ends the loop with 0.
  virtual bool Startup() { return true; }
  // When the window closes, before the display goes.
  virtual void End() {}
  // Whenever no message is waiting and the game is not suspended.
  virtual void Frame() {}
  virtual void Reserved() {}
  // After Resume and after every input call.
  virtual void AfterInput() {}
  virtual void KeyDown(int key) { (void)key; }
  virtual void KeyUp(int key) { (void)key; }
  virtual void StylusDown(Point p) { (void)p; }
  virtual void StylusMove(Point p) { (void)p; }
  virtual void StylusUp(Point p) { (void)p; }

  // Init, Startup, then the loop: returns 1 after the quit message, 0 when
  // Startup fails. When Init fails it shows "Fatal Error" and ends the
  // process with exit code -1.
  int MainLoop();
  // Creates the window, the display and the key list. On failure `error`
  // says which ("Window creation failed" or "Game::Init() failed").
  bool Init(std::u16string* error = nullptr);

  // One pass of the loop: a pending message is dispatched, else the game
  // sleeps 200 ms when suspended or runs a frame. Returns kRunning, or the
  // loop's result once the quit message came. `ranFrame` tells whether the
  // pass ran Frame.
  static constexpr int kRunning = -2;
  int RunOnce(bool* ranFrame = nullptr);

  // 0 -> 1 -> 2 -> 3 -> 0, or backwards when `back` is set.
  static int RotateOrientation(int orientation, bool back);

  void SetTitle(std::u16string_view title);
  const std::u16string& GetTitle() const { return m_title; }
  WindowHandle GetWindow() const { return m_window; }
  GameDisplay* GetDisplay() const { return m_display; }
  Display* GetHalDisplay() const { return m_halDisplay; }
  const uint16_t* GetKeyList() const { return m_keyList; }
  bool IsSuspended() const { return m_suspended; }

  // Window services.
  void ShowWindow(int command);
  void MinimiseWindow() { ShowWindow(SW_MINIMIZE); }
  // The window's small icon from icon resource `id` (a BMP); false when the
  // resource is missing or cannot be decoded.
  bool SetSmallIcon(int id);
  // Deletes the drawing context and the display.
  void DeleteDisplay();
  // Destroys the window; its destruction posts the quit message.
  void DestroyWindow();

  // Screen size as the window shows it (the game's size turned by the
  // display orientation).
  int ScreenWidth() const;
  int ScreenHeight() const;

 protected:
  WindowHandle m_window = nullptr;
  std::u16string m_title = u"Game";
  int m_displayOrientation = 0;
  int m_keyOrientation = 0;
  int m_stylusOrientation = 0;
  int m_width = 240;
  int m_height = 320;
  bool m_suspended = false;
  GameDisplay* m_display = nullptr;
  Display* m_halDisplay = nullptr;
  uint16_t m_keyList[kKeyListSize] = {};
};

// Finds the running program's window titled `title` (in this process or
// another) and brings it to the front; false when there is none.
bool FindAndRaiseWindow(std::u16string_view title);

}  // namespace platform
