/*
 * Holds the installed screen link and falls back to a do-nothing one, so callers need no null
 * check.
 */
#include "game/controller/game_screen_link.h"

namespace {

CGameScreenLink g_silentScreen;
CGameScreenLink* g_installedScreen = nullptr;

}  // namespace

CGameScreenLink& GameScreenLink() {
  return g_installedScreen != nullptr ? *g_installedScreen : g_silentScreen;
}

void SetGameScreenLink(CGameScreenLink* link) {
  g_installedScreen = link;
}
