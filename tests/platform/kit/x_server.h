// Tests on a real window: an X server of the test's own, finding the X
// tools on the PATH, and reading back what xwd dumps.
//
// The server: Xvfb picks a free display itself and names
// it on a pipe once it accepts clients, so that tests running side by side
// never share one (choosing a number by looking for a free socket races with
// the other tests doing the same).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace xtest {

class XServer {
 public:
  ~XServer() { Stop(); }

  bool Start(const std::string& program) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    std::vector<std::string> args = {
        program, "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x800x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
      pid_ = -1;
      ::close(fds[0]);
      return false;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && ::poll(&p, 1, 20000) == 1) {
      char buffer[16];
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, size_t(n));
    }
    ::close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
      Stop();
      return false;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
  }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A program on the PATH, or empty.
inline std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = dir + "/" + name;
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// The pixels of an XWD dump (ZPixmap, 24 or 32 bits per pixel) as 0xRRGGBB.
struct XwdImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

inline bool ParseXwd(const std::string& data, XwdImage* out) {
  auto u32 = [&](size_t at) -> uint32_t {
    if (at + 4 > data.size()) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(data.data() + at);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  };
  if (data.size() < 100) return false;
  const uint32_t headerSize = u32(0), version = u32(4), format = u32(8);
  const uint32_t width = u32(16), height = u32(20), byteOrder = u32(28), bpp = u32(44),
                 bytesPerLine = u32(48);
  const uint32_t redMask = u32(56), greenMask = u32(60), blueMask = u32(64), ncolours = u32(76);
  if (version != 7 || format != 2 || (bpp != 32 && bpp != 24) || width == 0 || height == 0 || width > 8192 ||
      height > 8192)
    return false;
  const size_t start = size_t(headerSize) + size_t(ncolours) * 12;
  if (start + size_t(bytesPerLine) * height > data.size() || bytesPerLine < width * (bpp / 8)) return false;
  auto channel = [](uint32_t pixel, uint32_t mask) -> uint32_t {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    return ((pixel & mask) >> shift) & 0xFF;
  };
  out->width = int(width);
  out->height = int(height);
  out->pixels.resize(size_t(width) * height);
  const int n = int(bpp / 8);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const auto* p =
          reinterpret_cast<const uint8_t*>(data.data() + start + size_t(y) * bytesPerLine + x * n);
      uint32_t v = 0;
      for (int i = 0; i < n; ++i)
        v |= byteOrder == 0 ? uint32_t(p[i]) << (8 * i) : uint32_t(p[i]) << (8 * (n - 1 - i));
      out->pixels[size_t(y) * width + x] =
          (channel(v, redMask) << 16) | (channel(v, greenMask) << 8) | channel(v, blueMask);
    }
  }
  return true;
}

}  // namespace xtest
