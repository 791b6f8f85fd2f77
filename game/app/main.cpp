// The program's entry: one running copy, the game's loop, and a running
// generation stopped before the static destructors run.
#include <cstdio>

#include "assets/program_resources.h"
#include "engine/document/game_document.h"
#include "game/app/game_application.h"
#include "platform/kit/game.h"
#include "platform/os/instance.h"

int main() {
  RegisterProgramResources();
  if (!platform::ClaimInstance(kGameInstanceName)) {
    // A copy runs: it comes to the front and this one ends. Only when no
    // running copy can be reached (the lock itself could not be made) does
    // this one play, rather than end without a word.
    if (platform::FindAndRaiseWindow(kGameTitle)) return 0;
    std::fprintf(stderr, "lattisphere: cannot make sure that only one copy runs; starting anyway\n");
  }
  {
    CGameApplication app;
    app.MainLoop();
  }
  // The generator's thread uses globals of other files, whose destructors
  // may run before the document's.
  g_gameDocument.CancelGeneration();
  return 0;
}
