// One run of the game program in a process of its own, with a settings
// folder, screen and instance folder of the test's own and no real screen
// or sound (SDL's dummy drivers). The run is ended as a desktop ends a
// program: SIGTERM, which SDL turns into a close of the window, so the
// program leaves through its own shutdown; or SIGKILL, which it never sees.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace e2e {

class ProgramRun {
 public:
  using Clock = std::chrono::steady_clock;

  // `home` holds the device folder, the settings store and the instance
  // lock; `log` receives the program's output.
  ProgramRun(std::string program, std::string home, std::string log)
      : program_(std::move(program)), home_(std::move(home)), log_(std::move(log)) {}
  ~ProgramRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      int status;
      ::waitpid(pid_, &status, 0);
    }
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // `extra` adds to the environment or replaces a setting of the same name
  // ("SDL_VIDEODRIVER=x11", "DISPLAY=:120").
  bool Start(const std::vector<std::string>& extra = {}) {
    ::mkdir((home_ + "/run").c_str(), 0700);
    const char* path = std::getenv("PATH");
    std::vector<std::string> env = {
        "PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"),
        "HOME=" + home_ + "/home",
        "SDL_VIDEODRIVER=dummy",
        "SDL_AUDIODRIVER=dummy",
        "LATTISPHERE_HOME=" + home_,
        "LATTISPHERE_SCREEN=240x320",
        "XDG_RUNTIME_DIR=" + home_ + "/run",
        "TMPDIR=" + home_,
    };
    // A sanitizer build's program reports what the sanitizers find to the
    // log and fails with its own code.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "LSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    for (const std::string& setting : extra) {
      const std::string name = setting.substr(0, setting.find('=') + 1);
      std::erase_if(env, [&](const std::string& s) { return s.rfind(name, 0) == 0; });
      env.push_back(setting);
    }
    std::vector<char*> argv = {program_.data(), nullptr};
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = posix_spawn(&pid_, program_.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) pid_ = -1;
    started_ = Clock::now();
    return pid_ > 0;
  }

  // True once the program has its window (SDL's video, which catches
  // SIGTERM from then on, is up): a SIGTERM now reaches its shutdown. False
  // when it ended or the time ran out.
  bool WaitForWindow(int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
      if (!Running()) return false;
      if (CatchesSigterm()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    if (r == pid_) Reaped(status);
    return false;
  }

  // Ends the run with the signal and waits for it; the exit code, or -1
  // when it died by a signal or did not end in time.
  int End(int signal, int seconds = 30) {
    if (pid_ > 0) ::kill(pid_, signal);
    return Wait(seconds);
  }
  int Wait(int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (pid_ > 0 && Clock::now() < deadline) {
      if (!Running()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pid_ > 0 ? -1 : exitCode_;
  }
  // Milliseconds from the start to the end of the run (or to now).
  long Milliseconds() const {
    const auto end = pid_ > 0 ? Clock::now() : ended_;
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(end - started_).count());
  }

  std::string Log() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  // SigCgt in /proc: the mask of the signals the process catches.
  bool CatchesSigterm() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("SigCgt:", 0) != 0) continue;
      const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
      return (mask >> (SIGTERM - 1)) & 1;
    }
    return false;
  }
  void Reaped(int status) {
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    ended_ = Clock::now();
  }

  std::string program_;
  std::string home_;
  std::string log_;
  pid_t pid_ = -1;
  int exitCode_ = -1;
  Clock::time_point started_;
  Clock::time_point ended_;
};

}  // namespace e2e
