/*
 * Plays stylus and key input into a frame tree by calling the application's own input functions
 * directly, with gestures built from the single steps. Those steps share global stylus and key
 * state, which ResetInput returns to idle.
 */
#include "tests/tessel/ui/input.h"

#include "tessel/ui/core/application.h"
#include "tessel/ui/core/input_state.h"

namespace uitest {

bool Press(CTsFrame& root, int32_t x, int32_t y) {
  return TsStylusDown(&root, x, y);
}

bool Move(CTsFrame& root, int32_t x, int32_t y) {
  return TsStylusMove(&root, x, y);
}

bool Release(CTsFrame& root, int32_t x, int32_t y) {
  return TsStylusUp(&root, x, y);
}

bool Cancel(CTsFrame& root, int32_t x, int32_t y) {
  return TsStylusCancel(&root, x, y);
}

void Tap(CTsFrame& root, int32_t x, int32_t y) {
  Press(root, x, y);
  Release(root, x, y);
}

// A single point gives a press and a release without a move. With more, the last point gets both a
// move and the release.
void Drag(CTsFrame& root, const std::vector<std::pair<int32_t, int32_t>>& points) {
  if (points.empty()) return;
  Press(root, points.front().first, points.front().second);
  for (size_t i = 1; i < points.size(); ++i) Move(root, points[i].first, points[i].second);
  Release(root, points.back().first, points.back().second);
}

void KeyDown(CTsFrame& root, int key) {
  TsKeyDown(&root, key);
}

void KeyUp(CTsFrame& root, int key) {
  TsKeyUp(&root, key);
}

void Key(CTsFrame& root, int key) {
  KeyDown(root, key);
  KeyUp(root, key);
}

void ResetInput() {
  CTsStylusState& s = g_stylusState;
  s.m_down = s.m_up = s.m_move = s.m_cancel = false;
  s.m_held = false;
  s.m_repeatArmed = false;
  // Frame pointers left from an unfinished gesture could outlive their frames.
  s.m_repeatOwner = nullptr;
  s.m_capturedFrame = nullptr;
  s.m_consumed = true;
  g_keyState.Clear();
}

}  // namespace uitest
