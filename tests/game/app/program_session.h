// The game program itself on an X server of the test's own: Xvfb on a free
// display, the program started with a private home, screen and instance
// folder, its window found and clicked with xdotool and read back with xwd.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/kit/x_server.h"
#include "tests/platform/os/temp_folder.h"

extern char** environ;

namespace apptest {

using SteadyClock = std::chrono::steady_clock;

using xtest::FindProgram;
using xtest::ParseXwd;
using xtest::XwdImage;

// Runs a shell command with a time limit; true when it exited with 0.
inline bool RunCommand(const std::string& display, const std::string& command, std::string* out) {
  std::FILE* p = ::popen(("DISPLAY=" + display + " timeout 10 " + command + " 2>/dev/null").c_str(), "r");
  if (!p) return false;
  char buffer[65536];
  size_t n;
  out->clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out->append(buffer, n);
  return ::pclose(p) == 0;
}

// Starts the program; its output goes to `output` (a file), or nowhere when
// that is empty.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& output) {
  std::vector<char*> argv, envp;
  std::vector<std::string> a = args, e = env;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string target = output.empty() ? std::string("/dev/null") : output;
  posix_spawn_file_actions_addopen(&actions, 1, target.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, a[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Waits up to `seconds` for the process to end and reaps it; false while it
// still runs. `code` (may be null) gets its exit code, or -1 when a signal
// ended it.
inline bool WaitForExit(pid_t pid, int seconds, int* code) {
  const auto deadline = SteadyClock::now() + std::chrono::seconds(seconds);
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid || r < 0) {
      if (code != nullptr) *code = r == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return true;
    }
    if (SteadyClock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

inline void KillAndReap(pid_t pid, int signal) {
  if (pid <= 0) return;
  ::kill(pid, signal);
  if (!WaitForExit(pid, 10, nullptr)) {
    ::kill(pid, SIGKILL);
    int status;
    ::waitpid(pid, &status, 0);
  }
}

// Xvfb names the display it chose, so tests running side by side never
// share a server.
using XServer = xtest::XServer;

// The game program under one X server, with a home, a screen and an
// instance folder of the test's own. The window shows the screen at twice
// its size.
class ProgramTest : public testing::Test {
 public:
  static constexpr int kScale = 2;
  static constexpr const char* kWindowName = "Lattisphere! V2.00";

 protected:
  void SetUp() override {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    xdotool_ = FindProgram("xdotool");
    xwd_ = FindProgram("xwd");
    ASSERT_FALSE(xdotool_.empty()) << "xdotool is missing";
    ASSERT_FALSE(xwd_.empty()) << "xwd is missing (x11-apps)";
    ASSERT_TRUE(server_.Start(xvfb)) << "Xvfb did not start";
    ::mkdir((folder_ / "run").c_str(), 0700);
  }
  void TearDown() override {
    if (HasFailure()) std::fprintf(stderr, "The game's output:\n%s\n", GameLog().c_str());
    for (pid_t pid : running_) KillAndReap(pid, SIGKILL);
    server_.Stop();
  }

  std::vector<std::string> Environment() const {
    const char* path = std::getenv("PATH");
    return {
        "PATH=" + std::string(path ? path : "/usr/bin:/bin"),
        "HOME=" + folder_ / "home",
        "DISPLAY=" + server_.Display(),
        "SDL_VIDEODRIVER=x11",
        "SDL_AUDIODRIVER=dummy",
        "LATTISPHERE_HOME=" + folder_ / "lattisphere",
        "LATTISPHERE_SCREEN=240x320",
        "LATTISPHERE_SCALE=" + std::to_string(kScale),
        "XDG_RUNTIME_DIR=" + folder_ / "run",
        "TMPDIR=" + folder_.path().string(),
        // Under the sanitizers the program would report what the system's X
        // and D-Bus libraries keep at exit; its exit code is what matters.
        "ASAN_OPTIONS=detect_leaks=0",
    };
  }

  // Every copy's output goes to one log, shown when a test fails.
  pid_t StartGame() {
    const pid_t pid = Spawn({LS_GAME_PROGRAM}, Environment(), folder_ / "game.log");
    if (pid > 0) running_.push_back(pid);
    return pid;
  }
  std::string GameLog() const { return platform::testing::ReadFile(folder_.path() / "game.log"); }
  // The exit code of a process this test started once it has ended (-1
  // for a signal), or -2 while it still runs.
  int Reap(pid_t pid, int seconds) {
    int code = -2;
    if (WaitForExit(pid, seconds, &code)) std::erase(running_, pid);
    return code;
  }
  void Kill(pid_t pid, int signal) {
    KillAndReap(pid, signal);
    std::erase(running_, pid);
  }

  bool X(const std::string& arguments, std::string* out = nullptr) {
    std::string ignored;
    return RunCommand(server_.Display(), xdotool_ + " " + arguments, out ? out : &ignored);
  }
  // The game's windows (visible ones only on request).
  std::vector<std::string> Windows(bool visibleOnly) {
    std::string out;
    X(std::string("search ") + (visibleOnly ? "--onlyvisible " : "") + "--name '" + kWindowName + "'", &out);
    std::vector<std::string> ids;
    size_t start = 0;
    while (start < out.size()) {
      const size_t end = out.find('\n', start);
      const std::string id = out.substr(start, end - start);
      if (!id.empty()) ids.push_back(id);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return ids;
  }
  std::string WaitForWindow(int seconds) {
    const auto deadline = SteadyClock::now() + std::chrono::seconds(seconds);
    while (SteadyClock::now() < deadline) {
      const std::vector<std::string> ids = Windows(true);
      if (!ids.empty()) return ids.front();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }
  // A click at screen pixel (x, y) of the game.
  bool Click(const std::string& window, int x, int y) {
    return X("mousemove --window " + window + " " + std::to_string(x * kScale + kScale / 2) + " " +
             std::to_string(y * kScale + kScale / 2) + " click 1");
  }
  bool Screenshot(const std::string& window, XwdImage* image) {
    std::string dump;
    return RunCommand(server_.Display(), xwd_ + " -silent -id " + window, &dump) && ParseXwd(dump, image) &&
           image->width == 240 * kScale && image->height == 320 * kScale;
  }

  platform::testing::TempFolder folder_;
  XServer server_;
  std::string xdotool_;
  std::string xwd_;
  std::vector<pid_t> running_;
};

}  // namespace apptest
