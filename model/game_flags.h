// The state of the running game. The game controller writes these; the
// puzzle engine reads g_editMode, g_scrambleOn and g_scoringOn, and the
// generator's hand-over sets g_boardGenerated.
#pragma once

#include <cstdint>

// 1 file (load and save), 2 edit, 3 play, 4 solution shown.
extern int32_t g_gameMode;
extern int32_t g_previousGameMode;

extern uint8_t g_editMode;
extern uint8_t g_timingOn;
extern uint8_t g_scoringOn;
extern uint8_t g_scrambleOn;
extern uint8_t g_blackoutOn;
extern uint8_t g_timerPaused;
extern uint8_t g_showMoveTrail;
extern uint8_t g_boardGenerated;

// A Scramble score may go negative; the last change is negative for a loss.
extern int32_t g_score;
extern int32_t g_lastScoreChange;
