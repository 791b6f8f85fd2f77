#include "model/game_flags.h"

#include <gtest/gtest.h>

namespace {

// The game opens in edit mode with nothing running.
TEST(GameFlags, StartInEditModeWithEverythingOff) {
  EXPECT_EQ(g_gameMode, 2);
  EXPECT_EQ(g_previousGameMode, 2);
  const uint8_t flags[] = {g_editMode,   g_timingOn,    g_scoringOn,     g_scrambleOn,
                           g_blackoutOn, g_timerPaused, g_showMoveTrail, g_boardGenerated};
  for (uint8_t f : flags) EXPECT_EQ(f, 0);
  EXPECT_EQ(g_score, 0);
  EXPECT_EQ(g_lastScoreChange, 0);
}

}  // namespace
