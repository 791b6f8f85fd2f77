/*
 * Hands out shared game records, with a per-thread value that can override the mode option.
 */
#include "engine/solver/game_records.h"

#include "model/cell_display.h"
#include "model/game_flags.h"
#include "model/options.h"

namespace {

// -1 while the thread reads the option.
thread_local int8_t t_glMode = -1;

}  // namespace

bool GlModeOption() {
  return t_glMode >= 0 ? t_glMode != 0 : g_options.glMode != 0;
}

// Saving the previous value rather than assuming -1 lets scopes nest: an inner one restores the
// outer one's mode.
ScopedGlMode::ScopedGlMode(bool on) : m_saved(t_glMode) {
  t_glMode = on ? 1 : 0;
}

ScopedGlMode::~ScopedGlMode() {
  t_glMode = m_saved;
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
