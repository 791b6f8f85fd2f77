/*
 * Turns key events and stylus holds into flags that frames read later. Press and Release set the
 * consumed and held flags around OnKey, which the device class overrides to sort a code into
 * action, arrow, modifier, function or character state, using the tables built in the constructor.
 * The RepeatTick methods raise a repeat flag but do not lower it again. Press restarts the key
 * repeat, TypeCharacter ends it, and Clear leaves it running.
 */
#include "tessel/ui/core/input_state.h"

#include <string>

CTsDeviceKeyState g_keyState;
CTsStylusState g_stylusState;

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 223;
constexpr int kTableSize = kLastCode - kFirstCode + 1;

// A UK keyboard; every code without a character holds a space.
void BuildTables(std::u16string& unshifted, std::u16string& shifted) {
  // The spaces give every code from 32 to 223 an entry, so OnKey needs only a range check: code 65
  // is entry 33, 'a' or 'A'.
  unshifted.assign(kTableSize, u' ');
  shifted.assign(kTableSize, u' ');
  auto put = [&](int code, const char16_t* plain, const char16_t* shift) {
    for (int i = 0; plain[i] != 0; ++i) {
      unshifted[code - kFirstCode + i] = plain[i];
      shifted[code - kFirstCode + i] = shift[i];
    }
  };
  put(48, u"0123456789", u")!\"\u00A3$%^&*(");
  put(65, u"abcdefghijklmnopqrstuvwxyz", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  put(186, u";=,-./'", u":+<_>?@");
  put(219, u"[\\]#`", u"{|}~\u00AC");
}

}  // namespace

CTsKeyState::CTsKeyState() {
  std::u16string unshifted, shifted;
  BuildTables(unshifted, shifted);
  m_unshifted.Assign(unshifted.c_str());
  m_shifted.Assign(shifted.c_str());
}

void CTsKeyState::RepeatTick() {
  if (!m_held) return;
  // With the defaults 30 and 15, a held key becomes pending on tick 30, then on ticks 46 and 62.
  if (m_firstRepeatCounter < m_repeatDelay) {
    if (++m_firstRepeatCounter == m_repeatDelay) m_repeatPending = true;
  } else if (++m_periodCounter > m_repeatPeriod) {
    m_periodCounter = 0;
    m_repeatPending = true;
  }
}

void CTsKeyState::Press(int32_t key) {
  // Must precede OnKey, where shift and control mark their own press as consumed.
  m_consumed = false;
  OnKey(key, true);
  m_held = true;
  m_firstRepeatCounter = 0;
  m_periodCounter = 0;
  m_repeatPending = false;
}

void CTsKeyState::Release(int32_t key) {
  m_consumed = true;
  OnKey(key, false);
  m_held = false;
}

void CTsKeyState::Clear() {
  m_consumed = false;
  m_characterTyped = false;
  m_actionB = m_actionC = m_actionD = false;
  m_left = m_right = m_up = m_down = false;
  m_enter = m_enterOnly = m_delete = m_backspace = false;
  m_shift = m_control = false;
  m_typedCharacter = 0;
}

void CTsKeyState::OnKey(int32_t, bool) {}

void CTsKeyState::TypeCharacter(int32_t character) {
  m_characterTyped = true;
  m_consumed = false;
  m_held = false;
  m_firstRepeatCounter = 0;
  m_periodCounter = 0;
  m_repeatPending = false;
  m_typedCharacter = character;
}

CTsDeviceKeyState::CTsDeviceKeyState() {
  static constexpr uint16_t kDefaults[] = {38, 40, 37, 39, 13, 32, 17, 16};
  for (int i = 0; i < 8; ++i) m_keyList[i] = kDefaults[i];
}

void CTsDeviceKeyState::OnKey(int32_t code, bool v) {
  // Tested apart from the switch because a code can have two roles: by default 32 is action B and
  // a space, 17 is action C and control.
  if (code == m_keyList[kKeyB]) m_actionB = v;
  if (code == m_keyList[kKeyC]) m_actionC = v;
  if (code == m_keyList[kKeyD]) m_actionD = v;
  switch (code) {
    case 8:
      m_backspace = v;
      return;
    case 13:
      m_enterOnly = v;
      m_enter = v;
      return;
    case 37:
      m_left = v;
      return;
    case 38:
      m_up = v;
      return;
    case 39:
      m_right = v;
      return;
    case 40:
      m_down = v;
      return;
    case 46:
      m_delete = v;
      return;
    default:
      break;
  }
  if (code == m_keyList[kKeyA]) {
    m_enter = v;
  } else if (code == 16) {
    m_consumed = true;
    m_shift = v;
  } else if (code == 17) {
    m_consumed = true;
    m_control = v;
  } else if (code >= 112 && code <= 120) {
    // These codes also lie within the table range, so this branch must come before the character
    // one.
    m_function = v;
    m_typedCharacter = code;
  } else if (code >= kFirstCode && code <= kLastCode) {
    m_characterTyped = v;
    const CTsString& table = m_shift ? m_shifted : m_unshifted;
    const char16_t entry = table.Buffer()[code - kFirstCode];
    // A space in the table means no character, and such a code types a full stop; only code 32
    // gives a real space.
    m_typedCharacter = (entry == u' ' && code != 32) ? u'.' : entry;
  } else {
    // Tab, escape and the like have no character: they type nothing.
    m_characterTyped = false;
  }
}

void CTsStylusState::ArmRepeat(CTsFrame* owner, int32_t delay, int32_t interval) {
  m_repeatArmed = true;
  if (m_repeatOwner != owner) {
    m_repeatOwner = owner;
    m_repeatCounter = 0;
    m_repeatDelay = delay;
    m_repeatInterval = interval;
  }
}

void CTsStylusState::RepeatTick() {
  if (m_repeatArmed && m_held) {
    // Delay 10 and interval 3 fire on ticks 11, 15 and 19, since the interval replaces the delay
    // after the first.
    if (++m_repeatCounter > m_repeatDelay) {
      m_repeatDelay = m_repeatInterval;
      m_repeatCounter = 0;
      m_repeatFire = true;
    }
  } else {
    m_repeatCounter = 0;
  }
}

void CTsStylusState::ForgetFrame(const CTsFrame* frame) {
  // Null would match an empty m_repeatOwner and disarm the repeat.
  if (frame == nullptr) return;
  if (m_capturedFrame == frame) m_capturedFrame = nullptr;
  if (m_activeTextBox == frame) m_activeTextBox = nullptr;
  if (m_repeatOwner == frame) {
    m_repeatOwner = nullptr;
    m_repeatArmed = false;
    m_repeatFire = false;
  }
}
