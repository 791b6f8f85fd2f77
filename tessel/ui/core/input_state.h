// The key and stylus records. Input is never passed to frames as arguments:
// the shell writes each event into g_keyState or g_stylusState and walks the
// frame tree, and frames read the records and mark the event consumed.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/object.h"
#include "tessel/base/ts_string.h"

class CTsFrame;

class CTsKeyState : public CTsObject {
 public:
  CTsKeyState();
  CTsKeyState(const CTsKeyState&) = delete;
  CTsKeyState& operator=(const CTsKeyState&) = delete;
  ~CTsKeyState() override = default;

  // One frame of auto-repeat for a held key: the first repeat comes on the
  // delay'th frame, then one every period + 1 frames.
  virtual void RepeatTick();
  virtual void Press(int32_t key);
  virtual void Release(int32_t key);
  // Clears consumed, character-typed and every key flag but the function
  // key's, and the typed character.
  virtual void Clear();
  virtual void OnKey(int32_t key, bool down);
  // A character typed by something other than a key (the on-screen keyboard).
  virtual void TypeCharacter(int32_t character);

  // Characters for key codes 32 to 223 (index code - 32).
  CTsString m_unshifted;
  CTsString m_shifted;
  bool m_consumed = false;
  bool m_actionB = false;
  bool m_actionC = false;
  bool m_actionD = false;
  bool m_left = false;
  bool m_right = false;
  bool m_up = false;
  bool m_down = false;
  bool m_function = false;  // any of F1 to F9
  bool m_enter = false;     // also action key A
  bool m_enterOnly = false;
  bool m_delete = false;
  bool m_backspace = false;
  bool m_shift = false;
  bool m_control = false;
  bool m_characterTyped = false;
  int32_t m_typedCharacter = 0;
  int32_t m_firstRepeatCounter = 0;
  int32_t m_periodCounter = 0;
  bool m_held = false;
  bool m_repeatPending = false;
  int32_t m_repeatDelay = 30;
  int32_t m_repeatPeriod = 15;
};

class CTsDeviceKeyState : public CTsKeyState {
 public:
  static constexpr int kKeyListSize = 16;
  enum KeyIndex { kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyA, kKeyB, kKeyC, kKeyD };

  CTsDeviceKeyState();

  void OnKey(int32_t key, bool down) override;

  // Up, down, left, right, action A to D, then up to eight more device keys.
  uint16_t m_keyList[kKeyListSize] = {};
};

class CTsStylusState : public CTsObject {
 public:
  CTsStylusState() = default;
  CTsStylusState(const CTsStylusState&) = delete;
  CTsStylusState& operator=(const CTsStylusState&) = delete;
  ~CTsStylusState() override { m_capturedFrame = nullptr; }

  // Called by a control from its own handler. Arming again from the owner
  // keeps the running delay, so the interval stays in force while held.
  void ArmRepeat(CTsFrame* owner, int32_t delay, int32_t interval);
  // One frame of stylus auto-repeat; sets m_repeatFire when a repeat is due.
  void RepeatTick();
  // Forgets every reference to a frame that is going away.
  void ForgetFrame(const CTsFrame* frame);

  // Exactly one kind is set per event.
  bool m_down = false;
  bool m_up = false;
  bool m_cancel = false;
  bool m_move = false;
  int32_t m_previousX = 0, m_previousY = 0;
  int32_t m_deltaX = 0, m_deltaY = 0;
  int32_t m_currentX = 0, m_currentY = 0;
  // What frames test against their bounds: a copy of the current point.
  int32_t m_hitX = 0, m_hitY = 0;
  int32_t m_downX = 0, m_downY = 0;
  bool m_held = false;
  bool m_repeatArmed = false;
  CTsFrame* m_repeatOwner = nullptr;
  bool m_repeatFire = false;
  int32_t m_repeatCounter = 0;
  int32_t m_repeatInterval = 0;
  int32_t m_repeatDelay = 0;
  bool m_consumed = true;
  CTsFrame* m_capturedFrame = nullptr;
  // The text box that shows the caret.
  CTsFrame* m_activeTextBox = nullptr;
};

// The key state is defined before the stylus state, so it is built first
// and destroyed last.
extern CTsDeviceKeyState g_keyState;
extern CTsStylusState g_stylusState;
