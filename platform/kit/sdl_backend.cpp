/*
 * Runs the window through SDL: events are translated into a message queue, and the back buffer is
 * turned, copied into a texture and stretched over the window. All SDL objects live in State and
 * are built in the order window, renderer, texture, so a texture means the set is complete.
 * PeekMessage drains SDL's events and hands out one message per call. The scale ties both
 * directions together, enlarging the picture and dividing mouse positions back to screen pixels.
 */
#include "platform/kit/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/kit/keys.h"
#include "platform/os/device.h"
#include "platform/os/files.h"
#include "platform/os/instance.h"

namespace platform {

// Defined here so that the header needs no SDL types.
struct SdlBackend::State {
  // Set once SDL_InitSubSystem has succeeded, so that DestroyWindow makes exactly one matching
  // SDL_QuitSubSystem call.
  bool videoUp = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  int scale = 1;
  // True between an accepted press and its release; motion is ignored otherwise.
  bool stylusDown = false;
  std::deque<Message> queue;
  std::unique_ptr<Surface> shown;  // what the window shows, in screen pixels
};

namespace {

// Text that cannot be converted becomes an empty string, not a partial one.
std::string Utf8(std::u16string_view text) {
  std::string out;
  if (!Utf16ToUtf8(text, &out)) out.clear();
  return out;
}

// A positive scale from the device settings wins unchecked, even if the window then exceeds the
// desktop. Without one, and with no desktop size to be had, the scale is 1.
int ChooseScale(int width, int height) {
  const int asked = Device().windowScale;
  if (asked > 0) return asked;
  // The usable area leaves the desktop's panels out; not every video driver
  // knows it, so the display's bounds stand in.
  SDL_Rect desk;
  if (SDL_GetDisplayUsableBounds(0, &desk) != 0 && SDL_GetDisplayBounds(0, &desk) != 0) return 1;
  return WindowScaleToFit(width, height, desk.w, desk.h);
}

}  // namespace

// Integer division rounds down and the tighter direction decides: 240 x 320 on 1920 x 1040 gives
// min(8, 3) = 3. A screen larger than the desktop would give 0, which is raised to 1 because
// PeekMessage divides by the scale.
int WindowScaleToFit(int width, int height, int deskWidth, int deskHeight) {
  if (width <= 0 || height <= 0 || deskWidth <= 0 || deskHeight <= 0) return 1;
  return std::max(1, std::min(deskWidth / width, deskHeight / height));
}

// The three ranges rely on SDL numbering these keys consecutively, so SDLK_c gives 'A' + 2 = 67.
// Letters give the capital's code whether or not shift is held. Left and right modifiers are
// merged, as are the two Enter keys.
int VirtualKeyFromSdl(int key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F9) return VK_F1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_SEMICOLON:
      return VK_OEM_1;
    case SDLK_EQUALS:
      return VK_OEM_PLUS;
    case SDLK_COMMA:
      return VK_OEM_COMMA;
    case SDLK_MINUS:
      return VK_OEM_MINUS;
    case SDLK_PERIOD:
      return VK_OEM_PERIOD;
    case SDLK_SLASH:
      return VK_OEM_2;
    case SDLK_QUOTE:
      return VK_OEM_3;
    case SDLK_LEFTBRACKET:
      return VK_OEM_4;
    case SDLK_BACKSLASH:
      return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
      return VK_OEM_6;
    case SDLK_HASH:
      return VK_OEM_7;
    case SDLK_BACKQUOTE:
      return VK_OEM_8;
    default:
      return 0;
  }
}

SdlBackend::SdlBackend() : state_(std::make_unique<State>()) {}

SdlBackend::~SdlBackend() {
  DestroyWindow();
}

bool SdlBackend::CreateWindow(std::u16string_view title, int width, int height) {
  // Any earlier window goes first, so a failed call leaves no window at all.
  DestroyWindow();
  if (width <= 0 || height <= 0) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  State& s = *state_;
  s.videoUp = true;
  // Has to follow the video start-up, because the desktop size queries need it.
  s.scale = ChooseScale(width, height);
  s.width = width;
  s.height = height;
  s.window = SDL_CreateWindow(Utf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              width * s.scale, height * s.scale, SDL_WINDOW_SHOWN);
  if (s.window) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  // Falls back to software drawing when no default renderer can be made.
  if (!s.renderer && s.window) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (s.renderer) {
    s.texture =
        SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
  }
  // A failure at any earlier step also leaves the texture null, so this one test covers them all;
  // DestroyWindow releases whatever was made.
  if (!s.texture) {
    DestroyWindow();
    return false;
  }
  return true;
}

// Releases in reverse order of creation, since the texture belongs to the renderer and the
// renderer to the window. The pointers are cleared, so repeated calls are harmless, as in
// CreateWindow and the destructor.
void SdlBackend::DestroyWindow() {
  State& s = *state_;
  if (s.texture) SDL_DestroyTexture(s.texture);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  s.texture = nullptr;
  s.renderer = nullptr;
  s.window = nullptr;
  s.queue.clear();
  s.stylusDown = false;
  if (s.videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  s.videoUp = false;
}

bool SdlBackend::HasWindow() const {
  return state_->window != nullptr;
}
int SdlBackend::ScreenWidth() const {
  return state_->width;
}
int SdlBackend::ScreenHeight() const {
  return state_->height;
}
int SdlBackend::Scale() const {
  return state_->scale;
}
uint32_t SdlBackend::WindowId() const {
  return state_->window ? SDL_GetWindowID(state_->window) : 0;
}

bool SdlBackend::PeekMessage(Message* out) {
  // Checked before the window, which may already be destroyed when the quit is due.
  if (TakeQuit()) {
    *out = Message{MessageType::kQuit};
    return true;
  }
  State& s = *state_;
  if (s.window) {
    if (TakeRaiseRequest()) BringToFront();
    const uint32_t id = SDL_GetWindowID(s.window);
    SDL_Event e;
    // Every waiting SDL event is translated now, though only one message is returned; the rest
    // stay in the queue in order.
    while (SDL_PollEvent(&e)) {
      auto stylus = [&](MessageType type, int x, int y) {
        Message m{type};
        // A captured mouse can report positions outside the window, hence the clamp. At scale 3
        // and width 240, x = 731 divides to 243 and becomes 239.
        m.point = Point{std::clamp(x / s.scale, 0, s.width - 1), std::clamp(y / s.scale, 0, s.height - 1)};
        s.queue.push_back(m);
      };
      switch (e.type) {
        case SDL_QUIT:
          // Treated as a request to close, so the game can wind down; the quit message above comes
          // from TakeQuit.
          s.queue.push_back(Message{MessageType::kClose});
          break;
        case SDL_WINDOWEVENT:
          if (e.window.windowID != id) break;
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            s.queue.push_back(Message{MessageType::kActivate});
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            s.queue.push_back(Message{MessageType::kDeactivate});
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) s.queue.push_back(Message{MessageType::kClose});
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT && !s.stylusDown) {
            s.stylusDown = true;
            // Capture keeps motion and the release coming when the mouse leaves the window, so the
            // stroke gets its up message.
            SDL_CaptureMouse(SDL_TRUE);
            stylus(MessageType::kStylusDown, e.button.x, e.button.y);
          }
          break;
        case SDL_MOUSEMOTION:
          if (s.stylusDown) stylus(MessageType::kStylusMove, e.motion.x, e.motion.y);
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && s.stylusDown) {
            s.stylusDown = false;
            SDL_CaptureMouse(SDL_FALSE);
            stylus(MessageType::kStylusUp, e.button.x, e.button.y);
          }
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          const int vk = VirtualKeyFromSdl(e.key.keysym.sym);
          // Keys without a virtual code produce no message.
          if (vk == 0) break;
          Message m{e.type == SDL_KEYDOWN ? MessageType::kKeyDown : MessageType::kKeyUp};
          m.key = vk;
          m.repeat = e.key.repeat != 0;
          s.queue.push_back(m);
          break;
        }
        default:
          break;
      }
    }
  }
  if (s.queue.empty()) return false;
  *out = s.queue.front();
  s.queue.pop_front();
  return true;
}

void SdlBackend::PostMessage(const Message& message) {
  state_->queue.push_back(message);
}

// The rectangle is in back buffer pixels. False means nothing new was shown: there is no texture,
// the lock failed or the screen copy could not be allocated.
bool SdlBackend::Present(const Surface& backBuffer, const Rect& rect, int orientation) {
  State& s = *state_;
  if (!s.texture) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(s.texture, nullptr, &pixels, &pitch) != 0) return false;
  // The whole texture is rewritten each time, since a lock may hand out
  // fresh memory; only the rectangle comes from the back buffer, the rest
  // from what the window showed before.
  auto* base = static_cast<uint8_t*>(pixels);
  std::unique_ptr<Surface>& shown = s.shown;
  // The copy persists between presents and is replaced only when the screen size changes.
  if (!shown || shown->width != s.width || shown->height != s.height)
    shown.reset(HalCreateSurface(s.width, s.height));
  if (!shown) {
    // The lock has to be released on this early exit too.
    SDL_UnlockTexture(s.texture);
    return false;
  }
  TurnOntoScreen(backBuffer, rect, orientation, shown.get());
  // Copied row by row because the texture's pitch may be wider than a row; RGB565 takes two bytes
  // a pixel, so 240 pixels are 480 bytes.
  for (int y = 0; y < s.height; ++y)
    std::memcpy(base + ptrdiff_t{y} * pitch, shown->Row(y), size_t(s.width) * 2);
  SDL_UnlockTexture(s.texture);
  // Null rectangles mean the whole texture over the whole window, which is where the scaling
  // happens.
  SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
  SDL_RenderPresent(s.renderer);
  return true;
}

void SdlBackend::SetTitle(std::u16string_view title) {
  if (state_->window) SDL_SetWindowTitle(state_->window, Utf8(title).c_str());
}

void SdlBackend::ShowWindow(int command) {
  SDL_Window* w = state_->window;
  if (!w) return;
  switch (command) {
    case SW_HIDE:
      SDL_HideWindow(w);
      break;
    case SW_MINIMIZE:
      SDL_MinimizeWindow(w);
      break;
    case SW_RESTORE:
      SDL_RestoreWindow(w);
      break;
    default:
      SDL_ShowWindow(w);
      break;
  }
}

void SdlBackend::SetIcon(const RgbaImage& icon) {
  if (!state_->window || icon.width <= 0 || icon.height <= 0) return;
  // The surface borrows the icon's pixels, with four bytes each in the row pitch. Freeing it below
  // leaves them alone, and SDL keeps its own copy for the window.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.pixels.data()), icon.width, icon.height,
                                         32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(state_->window, surface);
  SDL_FreeSurface(surface);
}

void SdlBackend::BringToFront() {
  SDL_Window* w = state_->window;
  if (!w) return;
  // Raising alone would not bring back a minimised or hidden window, so it is restored and shown
  // first.
  SDL_RestoreWindow(w);
  SDL_ShowWindow(w);
  SDL_RaiseWindow(w);
}

bool SdlBackend::ShowMessageBox(std::u16string_view caption, std::u16string_view text, unsigned type) {
  // Only where a desktop can show it: a box on the dummy driver, or with no
  // display at all, would fail or wait for a click nobody can give.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
  // The mask isolates the icon bits, so the button choice does not affect the comparison. Icons
  // other than the error one are shown as information.
  const uint32_t flags = (type & 0xF0) == MB_ICONERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  return SDL_ShowSimpleMessageBox(flags, Utf8(caption).c_str(), Utf8(text).c_str(), state_->window) == 0;
}

}  // namespace platform
