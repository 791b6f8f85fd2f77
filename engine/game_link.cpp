/*
 * Gives the solver core the game's globals: flags come back as plain bools, while CellTier and
 * CellPoints return references, so a write through them changes g_cellDisplay itself and cell must
 * index it.
 */
#include "engine/game_link.h"

#include "game/state/cell_display.h"
#include "game/state/game_flags.h"
#include "game/state/options.h"

namespace {

CGameLink g_silentLink;
CGameLink* g_installedLink = nullptr;

}  // namespace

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

CGameLink& GameLink() {
  return g_installedLink != nullptr ? *g_installedLink : g_silentLink;
}

void SetGameLink(CGameLink* link) {
  g_installedLink = link;
}
