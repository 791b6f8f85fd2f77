/*
 * GameLink never yields null: without an installed link, one shared do-nothing object answers.
 */
#include "engine/document/game_link.h"

namespace {

CGameLink g_silentLink;
CGameLink* g_installedLink = nullptr;

}  // namespace

CGameLink& GameLink() {
  return g_installedLink != nullptr ? *g_installedLink : g_silentLink;
}

void SetGameLink(CGameLink* link) {
  g_installedLink = link;
}
