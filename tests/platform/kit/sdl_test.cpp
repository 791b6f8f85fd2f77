// The SDL backend on SDL's dummy video driver (the test environment's).
#include <SDL.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/kit/game.h"
#include "platform/kit/keys.h"
#include "platform/kit/sdl_backend.h"
#include "platform/os/device.h"
#include "platform/os/instance.h"
#include "tests/platform/os/temp_folder.h"

// Passed to posix_spawn in the raise test, so the probe process inherits this process's
// environment.
extern char** environ;

namespace platform {
namespace {

// Writes each input and lifecycle callback into one list, so a test can compare the order across
// kinds of event as well as the events themselves. Frames are not listed; they only update
// presented.
class StylusGame : public Game {
 public:
  StylusGame() {
    m_width = 240;
    m_height = 320;
  }
  std::vector<std::string> events;
  void Frame() override {
    // The null target selects the back buffer, the surface that Present then shows. The result is
    // overwritten on each frame, so presented tells only about the latest one.
    GetDisplay()->SetRenderTarget(nullptr);
    GetDisplay()->FillRect(Rect{0, 0, 240, 320}, 0x001F);
    presented = GetHalDisplay()->Present();
  }
  void KeyDown(int key) override { events.push_back("down " + std::to_string(key)); }
  void StylusDown(Point p) override {
    events.push_back("stylus down " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void StylusUp(Point p) override {
    events.push_back("stylus up " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void StylusMove(Point p) override {
    events.push_back("stylus move " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void End() override { events.push_back("end"); }
  void Suspend() override { events.push_back("suspend"); }
  void Resume() override { events.push_back("resume"); }
  bool presented = false;
};

// Fixes the window scale at 2, so that the expected coordinates don't depend on the size of the
// desktop.
class SdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = Device();
    DeviceSettings d = saved;
    d.windowScale = 2;
    SetDeviceForTesting(d);
    SetBackend(&backend);
  }
  void TearDown() override {
    // Unregisters the backend while it is still alive: the member is destroyed only after
    // TearDown.
    SetBackend(nullptr);
    SetDeviceForTesting(saved);
  }
  DeviceSettings saved;
  SdlBackend backend;
};

TEST_F(SdlTest, WindowPresentsAndDeliversScaledInput) {
  StylusGame game;
  std::u16string error;
  ASSERT_TRUE(game.Init(&error)) << std::string(error.begin(), error.end()) << " " << SDL_GetError();
  EXPECT_EQ(backend.Scale(), 2);
  game.RunOnce();
  EXPECT_TRUE(game.presented);

  // Events go through SDL's own queue and are picked up by RunOnce. At scale 2 the window position
  // (21, 41) becomes screen position (10, 20), the halves being dropped. The release reuses the
  // same struct and so the same position.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = backend.WindowId();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 21;
  e.button.y = 41;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_SEMICOLON;
  SDL_PushEvent(&k);
  // A second key press marked as auto-repeat. The expected list holds "down 186" just once, so a
  // repeat must not reach the game.
  k.key.repeat = 1;
  SDL_PushEvent(&k);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  int result = Game::kRunning;
  // The limit of 100 rounds turns a lost quit event into a failed check instead of a test that
  // hangs.
  for (int i = 0; i < 100 && result == Game::kRunning; ++i) result = game.RunOnce();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game.events,
            (std::vector<std::string>{"stylus down 10,20", "stylus up 10,20", "down 186", "end"}));
  EXPECT_FALSE(backend.HasWindow());
}

TEST_F(SdlTest, FocusIsActivationAndTheMouseMovesOnlyWhileHeld) {
  StylusGame game;
  ASSERT_TRUE(game.Init());
  game.RunOnce();
  // Drops what starting up may have recorded, so the comparison begins with the focus changes.
  game.events.clear();
  // Takes the event by value, so w, m and b can be changed and pushed again without touching what
  // is already queued.
  auto push = [&](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.windowID = backend.WindowId();
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(w);
  w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  push(w);
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.windowID = backend.WindowId();
  m.motion.x = 8;
  m.motion.y = 8;
  push(m);  // not held: no stylus event
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.windowID = backend.WindowId();
  b.button.button = SDL_BUTTON_LEFT;
  push(b);
  // At scale 2, x = 9999 would be 4999, far beyond the last column, so it is held at 239; y = -50
  // is held at 0. The release below gets the same treatment.
  m.motion.x = 9999;  // dragged out of the window: held at its edge
  m.motion.y = -50;
  push(m);
  b.type = SDL_MOUSEBUTTONUP;
  b.button.x = 9999;
  b.button.y = -50;
  push(b);
  w.window.event = SDL_WINDOWEVENT_CLOSE;
  push(w);
  int result = Game::kRunning;
  for (int i = 0; i < 100 && result == Game::kRunning; ++i) result = game.RunOnce();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(game.events, (std::vector<std::string>{"suspend", "resume", "stylus down 0,0",
                                                   "stylus move 239,0", "stylus up 239,0", "end"}));
}

// The scale is a whole number limited by the tighter side: 240 x 320 on 1920 x 1080 could be 8
// times as wide but only 3 times as high, so 3. An exact fit counts (2160 / 240 = 9), and the
// result stays at 1 when the window is too large or the desktop size is 0.
TEST(SdlScaleTest, TheDefaultScaleIsTheLargestThatFitsTheDesktop) {
  struct Case {
    int w, h, deskW, deskH, scale;
  };
  const Case cases[] = {
      {240, 320, 1920, 1080, 3}, {480, 640, 1920, 1080, 1}, {640, 480, 1920, 1080, 2},
      {480, 640, 800, 600, 1},   {240, 240, 3840, 2160, 9}, {320, 240, 0, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowScaleToFit(c.w, c.h, c.deskW, c.deskH), c.scale)
        << c.w << "x" << c.h << " on " << c.deskW;

  // SDL's dummy driver has a 1024 x 768 desktop: a 240 x 320 window fits twice.
  const DeviceSettings saved = Device();
  DeviceSettings d = saved;
  // With 0 the backend works out the scale from the desktop instead of taking a fixed one.
  d.windowScale = 0;
  SetDeviceForTesting(d);
  SdlBackend backend;
  ASSERT_TRUE(backend.CreateWindow(u"Scale", 240, 320)) << SDL_GetError();
  SDL_Rect desk;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &desk), 0);
  EXPECT_EQ(backend.Scale(), WindowScaleToFit(240, 320, desk.w, desk.h));
  // If the desktop were reported as empty, both sides of the check above would be 1 and agree
  // without proving anything.
  EXPECT_GT(backend.Scale(), 1);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(backend.WindowId()), &ww, &wh);
  EXPECT_EQ(ww, 240 * backend.Scale());
  EXPECT_EQ(wh, 320 * backend.Scale());
  backend.DestroyWindow();
  SetDeviceForTesting(saved);
}

// Counts the raises but still forwards them, so a test can check both the number of requests and
// their effect on the real window.
class RaiseCountingBackend : public SdlBackend {
 public:
  int raises = 0;
  void BringToFront() override {
    ++raises;
    SdlBackend::BringToFront();
  }
};

TEST_F(SdlTest, ASecondStartRaisesTheRunningWindow) {
  testing::TempFolder folder;
  // The probe gets this same folder as its first argument; both processes must use one folder to
  // meet over the name.
  SetInstanceFolderForTesting(folder.path().string());
  RaiseCountingBackend raising;
  // Replaces the fixture's backend before Init, so that the window belongs to the counting one.
  SetBackend(&raising);
  StylusGame game;
  ASSERT_TRUE(game.Init());
  ASSERT_TRUE(ClaimInstance("Lattisphere raise test"));
  SDL_Window* window = SDL_GetWindowFromID(raising.WindowId());
  // Hidden first, so that a shown window later on can only come from the raise.
  game.ShowWindow(SW_HIDE);
  ASSERT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);

  // The second copy finds the name taken, asks the owner and exits with 0.
  const std::string path = folder.path().string();
  // The probe exits with 1 if it could claim the name itself and with 2 if asking failed, so 0
  // proves that the name was taken and the request went out.
  const char* argv[] = {LS_INSTANCE_PROBE, path.c_str(), "Lattisphere raise test", "ask", nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, LS_INSTANCE_PROBE, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  int status = 0;
  // Waiting for the probe to end means its request has been made before the next RunOnce looks for
  // it.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  game.RunOnce();
  EXPECT_EQ(raising.raises, 1);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) << "the hidden window is shown again";
  game.RunOnce();
  EXPECT_EQ(raising.raises, 1) << "one request, one raise";
  // The window goes first and the fixture's backend is put back before the local one leaves scope,
  // so no pointer to a destroyed backend stays registered.
  game.DeleteDisplay();
  raising.DestroyWindow();
  SetBackend(&backend);
  SetInstanceFolderForTesting("");
}

// Letters map to their capitals, so SDLK_a (97) gives 65, and left or right modifiers give one
// shared code. 0 means that the key has no mapping, as for F10 and Escape.
TEST(SdlKeysTest, KeyboardMapsToVirtualKeys) {
  const std::pair<int, int> cases[] = {
      {SDLK_a, 'A'},       {SDLK_z, 'Z'},           {SDLK_0, '0'},         {SDLK_9, '9'},
      {SDLK_F1, VK_F1},    {SDLK_F9, VK_F9},        {SDLK_F10, 0},         {SDLK_RETURN, 13},
      {SDLK_KP_ENTER, 13}, {SDLK_BACKSPACE, 8},     {SDLK_DELETE, 46},     {SDLK_LSHIFT, 16},
      {SDLK_RCTRL, 17},    {SDLK_SPACE, 32},        {SDLK_LEFT, 37},       {SDLK_UP, 38},
      {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},         {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187},
      {SDLK_COMMA, 188},   {SDLK_MINUS, 189},       {SDLK_PERIOD, 190},    {SDLK_SLASH, 191},
      {SDLK_QUOTE, 192},   {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221},
      {SDLK_HASH, 222},    {SDLK_BACKQUOTE, 223},   {SDLK_ESCAPE, 0},
  };
  for (const auto& [sdl, vk] : cases) EXPECT_EQ(VirtualKeyFromSdl(sdl), vk) << sdl;
}

}  // namespace
}  // namespace platform
