// The few game records the solver reads or writes: the Greater/Less mode
// option, the Scramble flag and the cells' rating fields. They live in the
// shared model; these accessors keep the solver files free of its headers.
#pragma once

#include <cstdint>

bool GlModeOption();
bool ScrambleOn();
int32_t& CellTier(int cell);
int32_t& CellPoints(int cell);
