#include "engine/solver/game_records.h"

#include "model/cell_display.h"
#include "model/game_flags.h"
#include "model/options.h"

bool GlModeOption() {
  return g_options.glMode != 0;
}
bool ScrambleOn() {
  return g_scrambleOn != 0;
}
int32_t& CellTier(int cell) {
  return g_cellDisplay[cell].tier;
}
int32_t& CellPoints(int cell) {
  return g_cellDisplay[cell].points;
}
