// The SDL backend on a real X server: Xvfb is started by the test, the
// presented pattern is read back with xwd and a click is sent with xdotool.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/kit/game.h"
#include "platform/kit/sdl_backend.h"
#include "platform/os/device.h"
#include "tests/platform/kit/x_server.h"

extern char** environ;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIT_TEST_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KIT_TEST_LSAN 1
#endif
#ifdef KIT_TEST_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

using xtest::FindProgram;
using xtest::ParseXwd;
using xtest::XwdImage;

// Runs a command with a time limit and returns what it printed.
bool RunCommand(const std::string& command, std::string* out) {
  std::FILE* p = ::popen(("timeout 10 " + command + " 2>/dev/null").c_str(), "r");
  if (!p) return false;
  char buffer[65536];
  size_t n;
  out->clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out->append(buffer, n);
  return ::pclose(p) == 0;
}

// Xvfb names the display it chose, so tests running side by side never
// share a server.
using Xvfb = xtest::XServer;

uint16_t To565(uint32_t rgb) {
  return PackRGB565(rgb >> 16, rgb >> 8, rgb);
}

// The pattern: colour bars across, a grey ramp down, a marker pixel.
uint16_t Pattern(int x, int y) {
  static constexpr uint16_t kBars[6] = {0xF800, 0x07E0, 0x001F, 0xFFE0, 0xF81F, 0x07FF};
  if (y < 40) return kBars[(x * 6) / 120];
  const int v = (y * 31) / 80;
  return uint16_t((v << 11) | ((2 * v) << 5) | v);
}

class PatternGame : public Game {
 public:
  PatternGame() {
    m_width = 120;
    m_height = 80;
    m_title = u"Kit Xvfb Test";
  }
  std::vector<std::string> stylus;
  void Frame() override {
    GameDisplay* d = GetDisplay();
    d->SetRenderTarget(nullptr);
    Surface* bb = d->GetRenderTarget();
    for (int y = 0; y < bb->height; ++y)
      for (int x = 0; x < bb->width; ++x) bb->Row(y)[x] = Pattern(x, y);
    presented = GetHalDisplay()->Present();
    ++frames;
  }
  void StylusDown(Point p) override {
    stylus.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void StylusUp(Point p) override {
    stylus.push_back("up " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  int frames = 0;
  bool presented = false;
};

TEST(XvfbTest, WindowShowsThePatternAndTakesAClick) {
  const std::string xvfb = FindProgram("Xvfb"), xwd = FindProgram("xwd"), xdotool = FindProgram("xdotool");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_FALSE(xwd.empty()) << "xwd is missing (x11-apps)";
  ASSERT_FALSE(xdotool.empty()) << "xdotool is missing";
#ifdef KIT_TEST_LSAN
  // SDL's X11 driver loads system libraries (D-Bus, GL) that keep some
  // allocations after they are unloaded; those are not ours to free.
  struct NoLeakCheck {
    NoLeakCheck() { __lsan_disable(); }
    ~NoLeakCheck() { __lsan_enable(); }
  } noLeakCheck;
#endif
  Xvfb server;
  ASSERT_TRUE(server.Start(xvfb)) << "Xvfb did not start";
  ::setenv("DISPLAY", server.Display().c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);

  const DeviceSettings saved = Device();
  DeviceSettings d = saved;
  d.windowScale = 2;
  SetDeviceForTesting(d);
  SdlBackend backend;
  SetBackend(&backend);
  struct Restore {
    DeviceSettings s;
    ~Restore() {
      SetBackend(nullptr);
      SetDeviceForTesting(s);
    }
  } restore{saved};

  PatternGame game;
  ASSERT_TRUE(game.Init());
  for (int i = 0; i < 5; ++i) game.RunOnce();

  // The window, by its title.
  std::string id;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    game.RunOnce();
    if (RunCommand(xdotool + " search --name 'Kit Xvfb Test'", &id) && !id.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(id.empty()) << "the window never appeared";
  id = id.substr(0, id.find('\n'));

  // Read it back until the server shows the whole pattern (the first
  // presents may come before the window is mapped).
  XwdImage image;
  int mismatches = -1;
  std::string firstDifference;
  const auto readDeadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < readDeadline) {
    game.RunOnce();
    std::string dump;
    if (RunCommand(xwd + " -silent -id " + id, &dump) && ParseXwd(dump, &image) && image.width == 240 &&
        image.height == 160) {
      mismatches = 0;
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          const uint32_t got = image.pixels[size_t(y) * image.width + x];
          if (To565(got) != Pattern(x / 2, y / 2) && mismatches++ == 0) {
            char text[96];
            std::snprintf(text, sizeof text, "first difference at %d,%d: 0x%06X for 0x%04X", x, y, got,
                          Pattern(x / 2, y / 2));
            firstDifference = text;
          }
        }
      }
      if (mismatches == 0) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_GT(game.frames, 0);
  EXPECT_TRUE(game.presented);
  EXPECT_EQ(image.width, 240);
  EXPECT_EQ(image.height, 160);
  EXPECT_EQ(mismatches, 0) << "pixels that differ from the presented pattern; " << firstDifference;

  // A click at window pixel (101, 61) is screen pixel (50, 30).
  std::string ignored;
  ASSERT_TRUE(RunCommand(xdotool + " mousemove --window " + id + " 101 61 click 1", &ignored));
  const auto clickDeadline = Clock::now() + std::chrono::seconds(10);
  while (game.stylus.size() < 2 && Clock::now() < clickDeadline) {
    game.RunOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(game.stylus, (std::vector<std::string>{"down 50,30", "up 50,30"}));
  game.DeleteDisplay();
  game.DestroyWindow();
}

}  // namespace
}  // namespace platform
