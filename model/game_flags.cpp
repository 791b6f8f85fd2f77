#include "model/game_flags.h"

// The game starts in edit mode: the new-game dialog is up first.
int32_t g_gameMode = 2;
int32_t g_previousGameMode = 2;

uint8_t g_editMode = 0;
uint8_t g_timingOn = 0;
uint8_t g_scoringOn = 0;
uint8_t g_scrambleOn = 0;
uint8_t g_blackoutOn = 0;
uint8_t g_timerPaused = 0;
uint8_t g_showMoveTrail = 0;
uint8_t g_boardGenerated = 0;

int32_t g_score = 0;
int32_t g_lastScoreChange = 0;
