// Power status: the battery's charge and whether it is charging, read from
// the host's power-supply folder (/sys/class/power_supply).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

constexpr uint8_t kBatteryFlagHigh = 1;
constexpr uint8_t kBatteryFlagLow = 2;
constexpr uint8_t kBatteryFlagCritical = 4;
constexpr uint8_t kBatteryFlagCharging = 8;
constexpr uint8_t kBatteryFlagNoBattery = 128;
constexpr uint8_t kBatteryUnknown = 255;  // flag, percent and line status
constexpr uint32_t kBatteryLifeUnknown = 0xFFFFFFFF;

struct SystemPowerStatusEx {
  uint8_t acLineStatus = kBatteryUnknown;  // 0 offline, 1 online
  uint8_t batteryFlag = kBatteryUnknown;
  uint8_t batteryLifePercent = kBatteryUnknown;  // 0 to 100; above 100 unknown
  uint8_t reserved1 = 0;
  uint32_t batteryLifeTime = kBatteryLifeUnknown;  // seconds
  uint32_t batteryFullLifeTime = kBatteryLifeUnknown;
  uint8_t reserved2 = 0;
  uint8_t backupBatteryFlag = kBatteryUnknown;
  uint8_t backupBatteryLifePercent = kBatteryUnknown;
  uint8_t reserved3 = 0;
  uint32_t backupBatteryLifeTime = kBatteryLifeUnknown;
  uint32_t backupBatteryFullLifeTime = kBatteryLifeUnknown;
};

// Fills the status; what the host does not tell stays unknown. The update
// flag is accepted for the caller's sake: every call reads afresh. False only
// for a null status.
bool GetSystemPowerStatusEx(SystemPowerStatusEx* status, bool update);

// The same from a power-supply folder of one's choosing (one subfolder per
// supply with "type", "online", "scope", "capacity" and "status" files).
void ReadPowerStatus(const std::string& supplyFolder, SystemPowerStatusEx* status);

// Tests point the status at a fake folder; an empty string restores /sys.
void SetPowerSupplyFolderForTesting(const std::string& folder);

}  // namespace platform
