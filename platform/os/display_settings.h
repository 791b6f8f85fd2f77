// The display-settings test query: which way the display is turned. The
// screen device asks it once at start; the answer comes from the device
// settings' rotation.
#pragma once

#include <cstdint>

namespace platform {

// Orientation codes of the query.
constexpr uint32_t kOrientation0 = 0;
constexpr uint32_t kOrientation90 = 1;
constexpr uint32_t kOrientation180 = 2;
constexpr uint32_t kOrientation270 = 4;

// False when the query is unavailable (no settings library or no such
// function on the device); otherwise true with one of the codes above.
bool QueryDisplayOrientation(uint32_t* orientationCode);

// Tests make the query unavailable to see the screen device fall back.
void SetDisplayQueryAvailableForTesting(bool available);

}  // namespace platform
