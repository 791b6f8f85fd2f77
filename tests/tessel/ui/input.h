// Input for UI tests. Every event goes through the shell's own delivery
// (TsStylusDown and the rest), into the frame given as the root, exactly as
// the application hands events to its window. Tests never set g_stylusState
// or g_keyState by hand.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class CTsFrame;

namespace uitest {

// Each stylus call returns whether a frame took the event.
// The stylus touches the screen at (x, y) and stays down.
bool Press(CTsFrame& root, int32_t x, int32_t y);
// The held stylus moves to (x, y); nothing happens when it is not held.
bool Move(CTsFrame& root, int32_t x, int32_t y);
// The stylus leaves the screen at (x, y).
bool Release(CTsFrame& root, int32_t x, int32_t y);
// The system takes the stylus away at (x, y).
bool Cancel(CTsFrame& root, int32_t x, int32_t y);
// Press and release at one point.
void Tap(CTsFrame& root, int32_t x, int32_t y);
// Press at the first point, move through the others, release at the last.
void Drag(CTsFrame& root, const std::vector<std::pair<int32_t, int32_t>>& points);

// A hardware key goes down, up, or down and up (a virtual key code).
void KeyDown(CTsFrame& root, int key);
void KeyUp(CTsFrame& root, int key);
void Key(CTsFrame& root, int key);

// Forgets a held stylus, a capture and pressed keys between tests.
void ResetInput();

}  // namespace uitest
