#include "tessel/ui/core/screen.h"

#include "platform/kit/system.h"
#include "platform/os/clock.h"
#include "platform/os/display_settings.h"
#include "platform/os/files.h"
#include "tessel/base/file.h"
#include "tessel/base/stopwatch.h"

namespace {

constexpr int kScreenWidthMetric = 0;
constexpr int kScreenHeightMetric = 1;

}  // namespace

void CTsScreenMetrics::Query() {
  m_orientation = 0;
  m_landscape = 0;
  m_square = 0;
  m_hiRes = 0;
  m_width = platform::GetSystemMetrics(kScreenWidthMetric);
  m_height = platform::GetSystemMetrics(kScreenHeightMetric);

  m_rotation = 0;
  uint32_t code = 0;
  if (platform::QueryDisplayOrientation(&code)) {
    switch (code) {
      case platform::kOrientation90:
        m_rotation = 90;
        break;
      case platform::kOrientation180:
        m_rotation = 180;
        break;
      case platform::kOrientation270:
        m_rotation = 270;
        break;
      default:
        break;
    }
  }

  m_hiRes = static_cast<uint32_t>(m_width) >= 480 ? 1 : 0;
  const int width = platform::GetSystemMetrics(kScreenWidthMetric);
  const int height = platform::GetSystemMetrics(kScreenHeightMetric);
  if (width == height) {
    m_square = 1;
  } else if (width > height) {
    m_landscape = 1;
  }
  if (m_square && m_width == 320) m_landscape = 1;
}

// Layout kinds:
//   1 square, not hi-res, not 320 wide (240 x 240)
//   2 portrait, not hi-res (240 x 320)
//   3 landscape, not hi-res (320 x 240)
//   4 landscape and square (320 x 320), or square, not hi-res, 320 wide
//   5 square, hi-res (480 x 480)
//   6 portrait, hi-res (480 x 640)
//   7 landscape, not square, hi-res (640 x 480)
int32_t CTsScreenMetrics::GetLayoutKind() {
  if (m_layoutKindKnown) return m_layoutKind;
  if (m_landscape && m_square) {
    m_layoutKind = 4;
  } else if (m_landscape) {
    m_layoutKind = m_hiRes ? 7 : 3;
  } else if (m_square) {
    m_layoutKind = m_hiRes ? 5 : (m_width == 320 ? 4 : 1);
  } else {
    m_layoutKind = m_hiRes ? 6 : 2;
  }
  m_layoutKindKnown = 1;
  return m_layoutKind;
}

CTsDevice::CTsDevice() {
  m_metrics.Query();
}

namespace {

// The framework's files and stopwatch run on the platform's path namespace and
// clock (the headless backend's clock is virtual). Installed before any
// global of the framework is built, so that packages read at static
// initialisation already find their files where the platform puts them.
struct PlatformHooks {
  PlatformHooks() {
    TsSetResolvePathHook([](std::u16string_view name, std::string* hostPath) {
      return platform::ResolvePath(name, hostPath);
    });
    TsSetTickSource([]() -> uint32_t { return platform::GetTickCount(); });
  }
};
__attribute__((init_priority(1000))) PlatformHooks g_platformHooks;

}  // namespace

// Built ahead of the other globals: packages and skins built during static
// initialisation in other files read its flags.
__attribute__((init_priority(1000))) CTsScreen g_screen;
