/*
 * Drives the key and stylus state objects directly, without any frames, by feeding key codes and
 * counting calls to `RepeatTick` as frames. Presses set flags and the typed character, and the
 * ticks turn a held key or an armed stylus into a pending flag that the reader has to clear. Most
 * cases start from a fresh object, because flags persist between calls.
 */
#include "tessel/ui/core/input_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class KeyStateTest : public ::testing::Test {
 protected:
  CTsDeviceKeyState keys;
};

TEST_F(KeyStateTest, HeldKeyRepeatsOnItsThirtiethFrameThenEverySixteenth) {
  keys.Press(39);
  EXPECT_TRUE(keys.m_right);
  EXPECT_FALSE(keys.m_consumed);
  std::vector<int> repeats;
  for (int frame = 1; frame <= 80; ++frame) {
    keys.RepeatTick();
    if (keys.m_repeatPending) {
      repeats.push_back(frame);
      // The test plays the consumer here, so that each repeat is counted once. The first comes at
      // 30 and the rest follow 16 apart: 46, 62, 78.
      keys.m_repeatPending = false;
    }
  }
  EXPECT_EQ(repeats, (std::vector<int>{30, 46, 62, 78}));

  keys.Release(39);
  EXPECT_FALSE(keys.m_right);
  EXPECT_TRUE(keys.m_consumed);
  // 40 ticks exceed the first delay of 30, so a key still counted as held would have fired.
  for (int frame = 0; frame < 40; ++frame) keys.RepeatTick();
  EXPECT_FALSE(keys.m_repeatPending);
}

TEST_F(KeyStateTest, NewPressRestartsTheRepeatCount) {
  keys.Press(37);
  for (int frame = 0; frame < 29; ++frame) keys.RepeatTick();
  // Without a restart the two runs would add up to 58 ticks and pass the limit of 30. The next
  // tick is the thirtieth since this press.
  keys.Press(38);
  for (int frame = 0; frame < 29; ++frame) keys.RepeatTick();
  EXPECT_FALSE(keys.m_repeatPending);
  keys.RepeatTick();
  EXPECT_TRUE(keys.m_repeatPending);
}

struct TypedCase {
  int code;
  bool shift;
  char16_t typed;
};

TEST_F(KeyStateTest, TypedCharactersFollowTheUkLayout) {
  const TypedCase cases[] = {
      {65, false, u'a'}, {65, true, u'A'},       {90, true, u'Z'},      {48, false, u'0'},
      {48, true, u')'},  {50, true, u'"'},       {51, true, u'\u00A3'}, {54, true, u'^'},
      {186, true, u':'}, {192, false, u'\''},    {192, true, u'@'},     {220, false, u'\\'},
      {220, true, u'|'}, {223, true, u'\u00AC'}, {96, false, u'.'},     {100, true, u'.'},
      {32, false, u' '},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.code);
    // A new state for each case keeps shift from leaking into the next one. Shift has to go down
    // first, because the character is chosen when its own key is pressed.
    CTsDeviceKeyState k;
    if (c.shift) k.Press(16);
    k.Press(c.code);
    EXPECT_TRUE(k.m_characterTyped);
    EXPECT_EQ(k.m_typedCharacter, c.typed);
  }
}

TEST_F(KeyStateTest, ShiftAndControlAreConsumedAndSetTheirFlags) {
  keys.Press(16);
  // A modifier alone is not offered to the frames as a key, but its flags are still set for the
  // key that follows.
  EXPECT_TRUE(keys.m_consumed);
  EXPECT_TRUE(keys.m_shift);
  EXPECT_TRUE(keys.m_actionD);  // 16 is also the default action key D
  keys.Release(16);
  EXPECT_FALSE(keys.m_shift);
  keys.Press(17);
  EXPECT_TRUE(keys.m_consumed);
  EXPECT_TRUE(keys.m_control);
  EXPECT_TRUE(keys.m_actionC);
}

TEST_F(KeyStateTest, NamedKeysSetFlagsWithoutTyping) {
  keys.Press(13);
  EXPECT_TRUE(keys.m_enter);
  EXPECT_TRUE(keys.m_enterOnly);
  EXPECT_FALSE(keys.m_characterTyped);
  keys.Release(13);
  EXPECT_FALSE(keys.m_enter);
  keys.Press(8);
  EXPECT_TRUE(keys.m_backspace);
  keys.Press(46);
  EXPECT_TRUE(keys.m_delete);
  keys.Press(32);  // the default action key B still types its space
  EXPECT_TRUE(keys.m_actionB);
  EXPECT_TRUE(keys.m_characterTyped);
  EXPECT_EQ(keys.m_typedCharacter, u' ');
}

TEST_F(KeyStateTest, FunctionKeysSurviveClear) {
  keys.Press(112);
  EXPECT_TRUE(keys.m_function);
  // The field holds the raw key code here, so a reader must check `m_characterTyped` before
  // treating it as text.
  EXPECT_EQ(keys.m_typedCharacter, 112);
  EXPECT_FALSE(keys.m_characterTyped);
  keys.Press(37);
  keys.Clear();
  EXPECT_TRUE(keys.m_function);
  EXPECT_FALSE(keys.m_left);
  EXPECT_EQ(keys.m_typedCharacter, 0);
}

TEST_F(KeyStateTest, CodesOutsideTheTablesTypeNothing) {
  // Typing a letter first sets the flag, so the next press has to reset it rather than merely
  // leave it alone.
  keys.Press(65);
  keys.Press(27);
  EXPECT_FALSE(keys.m_characterTyped);
  keys.Press(300);
  EXPECT_FALSE(keys.m_characterTyped);
}

TEST_F(KeyStateTest, TypeCharacterReportsAFreshUnheldCharacter) {
  // Starts with a held arrow, so the 40 ticks below would produce a repeat if `TypeCharacter` left
  // it held.
  keys.Press(39);
  keys.m_consumed = true;
  keys.TypeCharacter(u'q');
  EXPECT_TRUE(keys.m_characterTyped);
  EXPECT_FALSE(keys.m_consumed);
  EXPECT_FALSE(keys.m_held);
  EXPECT_EQ(keys.m_typedCharacter, u'q');
  for (int frame = 0; frame < 40; ++frame) keys.RepeatTick();
  EXPECT_FALSE(keys.m_repeatPending);
}

// Returns the frame numbers, counted from 1, on which the repeat fired. With `rearm` set, it arms
// again before every tick, as a frame does that asks on each update.
std::vector<int> FireFrames(CTsStylusState& s, int frames, CTsFrame* rearm = nullptr) {
  std::vector<int> fired;
  for (int frame = 1; frame <= frames; ++frame) {
    if (rearm != nullptr) s.ArmRepeat(rearm, 20, 10);
    s.RepeatTick();
    if (s.m_repeatFire) {
      fired.push_back(frame);
      s.m_repeatFire = false;
    }
  }
  return fired;
}

TEST(StylusStateTest, ArmedRepeatFiresAfterTheDelayThenEveryIntervalPlusOne) {
  CTsStylusState s;
  auto* owner = reinterpret_cast<CTsFrame*>(&s);  // only compared, never used
  s.m_held = true;
  s.ArmRepeat(owner, 20, 10);
  // A delay of 20 fires on tick 21, and an interval of 10 then fires every 11 ticks. The next
  // would be 54, past the 50 run.
  EXPECT_EQ(FireFrames(s, 50), (std::vector<int>{21, 32, 43}));
}

TEST(StylusStateTest, RearmingFromTheSameOwnerKeepsTheInterval) {
  CTsStylusState s;
  auto* owner = reinterpret_cast<CTsFrame*>(&s);
  s.m_held = true;
  // If arming again restarted the delay, the count would never get past 20 and nothing would fire.
  EXPECT_EQ(FireFrames(s, 50, owner), (std::vector<int>{21, 32, 43}));
}

TEST(StylusStateTest, UnheldOrUnarmedStylusDoesNotCount) {
  CTsStylusState s;
  auto* owner = reinterpret_cast<CTsFrame*>(&s);
  // These short values would fire well within 10 ticks, so the empty results come from the missing
  // hold and then from the cleared armed flag.
  s.ArmRepeat(owner, 2, 1);
  EXPECT_TRUE(FireFrames(s, 10).empty());
  s.m_held = true;
  s.m_repeatArmed = false;
  EXPECT_TRUE(FireFrames(s, 10).empty());
  EXPECT_TRUE(s.m_consumed);
}

}  // namespace
