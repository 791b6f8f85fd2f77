// The few game records the solver core reads and writes (the Greater/Less
// mode option, the Scramble flag, the cells' rating fields), reached through
// this narrow seam so that the solver files name no game header.
#pragma once

#include <cstdint>

bool GlModeOption();
bool ScrambleOn();
int32_t& CellTier(int cell);
int32_t& CellPoints(int cell);
