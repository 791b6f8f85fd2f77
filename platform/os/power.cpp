/*
 * Works out the power status from a folder with one subfolder per supply. The public call copies
 * the folder name under a lock and passes it to the reader, which first resets the status to its
 * unknown defaults and then fills in what the attribute files tell. The helpers turn a missing or
 * malformed attribute into an empty string or -1, so it does not stop the other supplies from
 * being read.
 */
#include "platform/os/power.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace platform {
namespace {

std::mutex& FolderMutex() {
  static std::mutex m;
  return m;
}

// Guarded by FolderMutex; while it is empty, the system's own folder is read.
std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

// The first line of a small attribute file, without surrounding blanks.
std::string ReadAttribute(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  if (line.size() > 64) return {};
  const char* blanks = " \t\r\n";
  size_t b = line.find_first_not_of(blanks);
  if (b == std::string::npos) return {};
  return line.substr(b, line.find_last_not_of(blanks) - b + 1);
}

// A whole decimal number in 0..999, else -1.
int ParseSmallNumber(const std::string& text) {
  // With three digits at most the sum cannot overflow: "087" gives 87, while "-5" and "12%" give
  // -1.
  if (text.empty() || text.size() > 3) return -1;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

void ReadPowerStatus(const std::string& supplyFolder, SystemPowerStatusEx* status) {
  *status = SystemPowerStatusEx{};
  std::error_code ec;
  std::vector<std::filesystem::path> supplies;
  for (const auto& entry : std::filesystem::directory_iterator(supplyFolder, ec))
    supplies.push_back(entry.path());
  // Leaves the status unknown, unlike a folder that lists supplies but no battery.
  if (ec && supplies.empty()) return;
  // Directory order is unspecified; sorting settles which battery counts as the first.
  std::sort(supplies.begin(), supplies.end());

  bool sawMains = false, mainsOnline = false, sawBattery = false;
  for (const auto& supply : supplies) {
    const std::string type = ReadAttribute(supply / "type");
    if (type == "Mains" || type == "USB") {
      sawMains = true;
      if (ReadAttribute(supply / "online") == "1") mainsOnline = true;
    } else if (type == "Battery" && !sawBattery) {
      // Batteries of peripherals (a mouse, a pen) are not the device's.
      if (ReadAttribute(supply / "scope") == "Device") continue;
      sawBattery = true;
      const int percent = ParseSmallNumber(ReadAttribute(supply / "capacity"));
      const std::string state = ReadAttribute(supply / "status");
      uint8_t flag = 0;
      if (percent >= 0 && percent <= 100) {
        status->batteryLifePercent = static_cast<uint8_t>(percent);
        // 80 gives High, 20 Low and 3 Critical; from 33 to 66 no level bit is set.
        flag = percent > 66   ? kBatteryFlagHigh
               : percent < 5  ? kBatteryFlagCritical
               : percent < 33 ? kBatteryFlagLow
                              : 0;
      }
      if (state == "Charging") flag |= kBatteryFlagCharging;
      // Charging at 20 percent gives 2 | 8 = 10. With neither a valid percentage nor charging the
      // flag is unknown, because 0 already means a middling charge.
      status->batteryFlag = (percent >= 0 && percent <= 100) || state == "Charging" ? flag : kBatteryUnknown;
    }
  }
  if (sawMains) status->acLineStatus = mainsOnline ? 1 : 0;
  if (!sawBattery && !supplies.empty()) status->batteryFlag = kBatteryFlagNoBattery;
}

bool GetSystemPowerStatusEx(SystemPowerStatusEx* status, bool /*update*/) {
  if (status == nullptr) return false;
  std::string folder;
  {
    // Held only for the copy, so the file reads below do not block a thread that sets the folder.
    std::lock_guard<std::mutex> lock(FolderMutex());
    folder = FolderOverride();
  }
  ReadPowerStatus(folder.empty() ? "/sys/class/power_supply" : folder, status);
  return true;
}

void SetPowerSupplyFolderForTesting(const std::string& folder) {
  std::lock_guard<std::mutex> lock(FolderMutex());
  FolderOverride() = folder;
}

}  // namespace platform
