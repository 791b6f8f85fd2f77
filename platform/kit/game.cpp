/*
 * Runs a game from window creation to quit. Init builds the window, the back buffer and the game
 * display in that order; RunOnce then handles either one message or one frame, so waiting input
 * goes before drawing. Messages pass through the window procedure to HandleWindowMessage, which
 * turns keys and stylus points to the game's orientation before calling the handlers. Closing
 * tears down the display, then the window, and the destroy message posts the quit that ends the
 * loop.
 */
#include "platform/kit/game.h"

#include <cstdlib>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/kit/system.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/instance.h"
#include "platform/os/resources.h"

namespace platform {
namespace {

bool DefaultWindowProcedure(Game* game, const Message& message) {
  return game->HandleWindowMessage(message);
}

}  // namespace

Game::Game() = default;

Game::~Game() {
  DeleteDisplay();
  // Goes to the backend directly, so no destroy message is sent from the destructor.
  if (m_window) m_window->DestroyWindow();
}

WindowProcedure Game::GetWindowProcedure() {
  return &DefaultWindowProcedure;
}

int Game::RotateOrientation(int orientation, bool back) {
  const int o = ((orientation % 4) + 4) % 4;
  // Adding 3 is one step back modulo 4: 0 goes to 3.
  return back ? (o + 3) % 4 : (o + 1) % 4;
}

int Game::ScreenWidth() const {
  // Odd orientations are quarter turns, which swap the sides: a 240 x 320 game needs a 320 x 240
  // window.
  return (m_displayOrientation & 1) ? m_height : m_width;
}
int Game::ScreenHeight() const {
  return (m_displayOrientation & 1) ? m_width : m_height;
}

bool Game::Init(std::u16string* error) {
  WindowBackend* backend = ActiveBackend();
  if (!backend->CreateWindow(m_title, ScreenWidth(), ScreenHeight())) {
    if (error) *error = u"Window creation failed";
    return false;
  }
  m_window = backend;
  m_halDisplay = Display::Create(m_window, m_width, m_height, m_displayOrientation);
  if (!m_halDisplay) {
    if (error) *error = u"Game::Init() failed";
    return false;
  }
  m_display = new GameDisplay(m_halDisplay);
  HalGetKeyList(m_keyList, m_keyOrientation);
  return true;
}

int Game::MainLoop() {
  std::u16string error;
  if (!Init(&error)) {
    MessageBox(m_window, error, u"Fatal Error", MB_OK | MB_ICONERROR);
    std::exit(-1);
  }
  if (!Startup()) {
    DeleteDisplay();
    if (m_window) {
      m_window->DestroyWindow();
      m_window = nullptr;
    }
    return 0;
  }
  for (;;) {
    const int result = RunOnce();
    if (result != kRunning) return result;
  }
}

int Game::RunOnce(bool* ranFrame) {
  if (ranFrame) *ranFrame = false;
  // Once the window is destroyed m_window is null, but the posted quit must still be fetched from
  // the backend.
  WindowBackend* backend = m_window ? m_window : ActiveBackend();
  Message message;
  if (backend->PeekMessage(&message)) {
    if (message.type == MessageType::kQuit) return 1;
    GetWindowProcedure()(this, message);
    return kRunning;
  }
  if (m_suspended) {
    // Pauses between polls while suspended, so the loop does not spin.
    Sleep(200);
  } else {
    Frame();
    if (ranFrame) *ranFrame = true;
  }
  return kRunning;
}

bool Game::HandleWindowMessage(const Message& message) {
  // Stylus points arrive in screen pixels, so TurnPoint needs the window's sides, not the game's.
  const int w = ScreenWidth(), h = ScreenHeight();
  switch (message.type) {
    case MessageType::kDeactivate:
      m_suspended = true;
      Suspend();
      return true;
    case MessageType::kActivate:
      // An activation while not suspended does nothing, so Resume is not called without a
      // suspension.
      if (m_suspended) {
        m_suspended = false;
        Resume();
        AfterInput();
      }
      return true;
    case MessageType::kClose:
      // End runs first, while the display and window still exist.
      End();
      DeleteDisplay();
      DestroyWindow();
      return true;
    case MessageType::kDestroy:
      OnWindowGone();
      ActiveBackend()->PostQuitMessage();
      return true;
    case MessageType::kKeyDown:
      // Auto-repeat counts as handled but does not reach KeyDown.
      if (message.repeat) return true;
      KeyDown(TurnDirectionKey(message.key, m_keyOrientation));
      AfterInput();
      return true;
    case MessageType::kKeyUp:
      KeyUp(TurnDirectionKey(message.key, m_keyOrientation));
      AfterInput();
      return true;
    case MessageType::kStylusDown:
      StylusDown(TurnPoint(message.point, m_stylusOrientation, w, h));
      AfterInput();
      return true;
    case MessageType::kStylusMove:
      StylusMove(TurnPoint(message.point, m_stylusOrientation, w, h));
      AfterInput();
      return true;
    case MessageType::kStylusUp:
      StylusUp(TurnPoint(message.point, m_stylusOrientation, w, h));
      AfterInput();
      return true;
    case MessageType::kQuit:
      return false;
  }
  return false;
}

void Game::SetTitle(std::u16string_view title) {
  m_title = title;
  if (m_window) m_window->SetTitle(m_title);
}

void Game::ShowWindow(int command) {
  if (m_window) m_window->ShowWindow(command);
}

bool Game::SetSmallIcon(int id) {
  ResourceData data;
  RgbaImage icon;
  if (!FindResource(id, "ICON", &data) || !DecodeBmpRgba(data.data, data.size, &icon)) return false;
  // Without a window the icon is only checked: the result tells whether the resource decoded, not
  // whether it was shown.
  if (m_window) m_window->SetIcon(icon);
  return true;
}

void Game::DeleteDisplay() {
  // m_display was built on m_halDisplay, so it goes first.
  delete m_display;
  m_display = nullptr;
  delete m_halDisplay;
  m_halDisplay = nullptr;
}

void Game::DestroyWindow() {
  if (!m_window) return;
  m_window->DestroyWindow();
  // Cleared before the message is sent, so a DestroyWindow call made while handling it returns at
  // once.
  m_window = nullptr;
  // As on the handheld, the destroy message arrives while the window goes.
  GetWindowProcedure()(this, Message{MessageType::kDestroy});
}

bool FindAndRaiseWindow(std::u16string_view title) {
  std::string name;
  if (!Utf16ToUtf8(title, &name)) return false;
  return AskOwnerToRaise(name);
}

}  // namespace platform
