// A fresh folder for one test, removed afterwards, and a device whose root
// and registry live in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/device.h"

namespace platform::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ls-os-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  void Write(const std::string& name, const std::string& content) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << content;
  }

 private:
  std::filesystem::path path_;
};

// Installs a device rooted in `folder`/device with its registry in
// `folder`/registry, and puts the old settings back afterwards.
class ScopedDevice {
 public:
  explicit ScopedDevice(const TempFolder& folder, int rotation = 0) : saved_(Device()) {
    DeviceSettings s = saved_;
    s.deviceRoot = folder / "device";
    s.registryFolder = folder / "registry";
    s.rotation = rotation;
    SetDeviceForTesting(s);
  }
  ~ScopedDevice() { SetDeviceForTesting(saved_); }

 private:
  DeviceSettings saved_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace platform::testing
