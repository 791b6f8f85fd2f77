/*
 * Tests small system services by swapping what they read from: device settings for the rotation, a
 * folder of text files for power, a fixed time, a virtual clock and registered bytes for
 * resources. The swaps outlast the call that makes them, so the tests undo them before they end,
 * by a second setter call or through ScopedDevice. Registered resources are not taken back.
 */
#include <gtest/gtest.h>

#include "platform/os/clock.h"
#include "platform/os/display_settings.h"
#include "platform/os/local_time.h"
#include "platform/os/power.h"
#include "platform/os/resources.h"
#include "tests/platform/os/temp_folder.h"

namespace platform {
namespace {

using testing::ScopedDevice;
using testing::TempFolder;

TEST(DisplayQueryTest, ReportsTheDeviceRotationAsAnOrientationCode) {
  TempFolder temp;
  // The codes are single bits, not a count of quarter turns: 270 degrees gives 4, not 3.
  for (auto [degrees, code] : {std::pair{0, 0u}, {90, 1u}, {180, 2u}, {270, 4u}}) {
    ScopedDevice device(temp, degrees);
    uint32_t got = 99;
    ASSERT_TRUE(QueryDisplayOrientation(&got));
    EXPECT_EQ(got, code) << degrees;
  }
  ScopedDevice device(temp, 90);
  SetDisplayQueryAvailableForTesting(false);
  // No orientation has the code 99, so finding it afterwards shows that a failed query leaves the
  // output alone.
  uint32_t got = 99;
  EXPECT_FALSE(QueryDisplayOrientation(&got));
  EXPECT_EQ(got, 99u);
  SetDisplayQueryAvailableForTesting(true);
  EXPECT_TRUE(QueryDisplayOrientation(&got));
  EXPECT_FALSE(QueryDisplayOrientation(nullptr));
}

// One supply, written out as a folder called name with a small text file for each other field.
struct Supply {
  std::string name, type, capacity, status, scope, online;
};

class PowerTest : public ::testing::Test {
 protected:
  void Add(const Supply& s) {
    auto put = [&](const char* file, const std::string& value) {
      // An empty field writes no file, which stands for a supply without that attribute. The added
      // newline means the reader has to cope with one.
      if (!value.empty()) temp_.Write(s.name + "/" + file, value + "\n");
    };
    put("type", s.type);
    put("capacity", s.capacity);
    put("status", s.status);
    put("scope", s.scope);
    put("online", s.online);
  }
  SystemPowerStatusEx Read() {
    SystemPowerStatusEx status;
    ReadPowerStatus(temp_.path().string(), &status);
    return status;
  }
  TempFolder temp_;
};

TEST_F(PowerTest, ChargeAndChargingFlagComeFromTheFirstDeviceBattery) {
  // The level part of the flag follows the charge: 100 is high, 50 sets nothing, 20 is low, 3 and
  // 0 are critical. Charging is added on top and survives an unusable charge, as with 255; without
  // it an unusable charge makes the whole flag unknown.
  struct Case {
    std::string capacity, status;
    uint8_t percent, flag;
  } cases[] = {
      {"100", "Charging", 100, kBatteryFlagHigh | kBatteryFlagCharging},
      {"50", "Discharging", 50, 0},
      {"20", "Discharging", 20, kBatteryFlagLow},
      {"3", "Charging", 3, kBatteryFlagCritical | kBatteryFlagCharging},
      {"0", "Full", 0, kBatteryFlagCritical},
      // Charges the label cannot show are unknown, never clipped to 100.
      {"101", "Discharging", kBatteryUnknown, kBatteryUnknown},
      {"255", "Charging", kBatteryUnknown, kBatteryFlagCharging},
      {"-5", "Unknown", kBatteryUnknown, kBatteryUnknown},
      {"abc", "", kBatteryUnknown, kBatteryUnknown},
  };
  for (const Case& c : cases) {
    // Add leaves out empty fields, so without this the last case, which has no status, would
    // inherit the one before it.
    std::filesystem::remove_all(temp_.path() / "BAT0");
    Add({"BAT0", "Battery", c.capacity, c.status, "", ""});
    const SystemPowerStatusEx s = Read();
    EXPECT_EQ(s.batteryLifePercent, c.percent) << c.capacity << " " << c.status;
    EXPECT_EQ(s.batteryFlag, c.flag) << c.capacity << " " << c.status;
  }
}

TEST_F(PowerTest, PeripheralBatteriesAndMainsAreToldApart) {
  Add({"AC", "Mains", "", "", "", "1"});
  // The scope sets the mouse apart from BAT1; if it counted, its charge of 10 could be reported
  // instead of 80.
  Add({"hid-mouse", "Battery", "10", "Discharging", "Device", ""});
  Add({"BAT1", "Battery", "80", "Discharging", "", ""});
  const SystemPowerStatusEx s = Read();
  EXPECT_EQ(s.acLineStatus, 1);
  EXPECT_EQ(s.batteryLifePercent, 80);
  EXPECT_EQ(s.batteryFlag, kBatteryFlagHigh);
}

TEST_F(PowerTest, NoBatteryOrNoFolderIsUnknownCharge) {
  Add({"AC", "Mains", "", "", "", "0"});
  SystemPowerStatusEx s = Read();
  EXPECT_EQ(s.acLineStatus, 0);
  EXPECT_EQ(s.batteryLifePercent, kBatteryUnknown);
  EXPECT_EQ(s.batteryFlag, kBatteryFlagNoBattery);

  // A missing folder is no failure: the call succeeds and reports even the mains as unknown, where
  // a readable supply that is offline gives 0.
  SetPowerSupplyFolderForTesting(temp_ / "missing");
  ASSERT_TRUE(GetSystemPowerStatusEx(&s, true));
  EXPECT_EQ(s.batteryLifePercent, kBatteryUnknown);
  EXPECT_EQ(s.acLineStatus, kBatteryUnknown);
  SetPowerSupplyFolderForTesting(temp_.path().string());
  ASSERT_TRUE(GetSystemPowerStatusEx(&s, true));
  EXPECT_EQ(s.acLineStatus, 0);
  SetPowerSupplyFolderForTesting("");
  EXPECT_FALSE(GetSystemPowerStatusEx(nullptr, true));
}

TEST(LocalTimeTest, FieldsAreInRangeAndTestsCanFixThem) {
  SystemTime t;
  GetLocalTime(&t);
  EXPECT_GE(t.wYear, 2000);
  EXPECT_TRUE(t.wMonth >= 1 && t.wMonth <= 12);
  EXPECT_TRUE(t.wDay >= 1 && t.wDay <= 31);
  EXPECT_LE(t.wDayOfWeek, 6);
  EXPECT_LE(t.wHour, 23);
  EXPECT_LE(t.wMinute, 59);
  EXPECT_LE(t.wSecond, 59);
  EXPECT_LE(t.wMilliseconds, 999);

  // The day of the week sits between month and day, so this is the 19th, day 6 of the week, at
  // 09:05:07.
  SystemTime fixed{2026, 12, 6, 19, 9, 5, 7, 0};
  SetLocalTimeForTesting(&fixed);
  GetLocalTime(&t);
  EXPECT_EQ(t.wHour, 9);
  EXPECT_EQ(t.wSecond, 7);
  SetLocalTimeForTesting(nullptr);
}

TEST(ClockTest, AVirtualClockMovesOnlyBySleepingAndWrapsAt32Bits) {
  // Starts 16 ticks short of the 32-bit limit, so sleeping 32 passes it and lands on 16.
  VirtualClock clock(0xFFFFFFF0u);
  SetClockSource(&clock);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
  Sleep(0x20);
  EXPECT_EQ(GetTickCount(), 0x10u);
  EXPECT_EQ(GetTickCount() - 0xFFFFFFF0u, 0x20u);  // elapsed time survives the wrap
  // The virtual clock is a local and must be detached before it goes. From here Sleep really
  // waits, and only a lower bound is checked because a busy machine may wake late.
  SetClockSource(nullptr);
  const uint32_t before = GetTickCount();
  Sleep(20);
  EXPECT_GE(GetTickCount() - before, 20u);
}

TEST(ResourcesTest, FoundByIdAndType) {
  // Static because a lookup returns these very addresses, and the registration outlives the test.
  static const uint8_t wave[] = {1, 2, 3};
  static const uint8_t icon[] = {4};
  RegisterResource(9122, "WAVE", wave, sizeof wave);
  RegisterResource(9122, "ICON", icon, sizeof icon);
  ResourceData found;
  ASSERT_TRUE(FindResource(9122, "WAVE", &found));
  EXPECT_EQ(found.data, wave);
  EXPECT_EQ(found.size, 3u);
  ASSERT_TRUE(FindResource(9122, "ICON", &found));
  EXPECT_EQ(found.data, icon);
  EXPECT_FALSE(FindResource(9123, "WAVE", &found));
  // The type must match in case as well.
  EXPECT_FALSE(FindResource(9122, "wave", &found));
  EXPECT_NE(GetModuleHandle(), nullptr);
}

}  // namespace
}  // namespace platform
