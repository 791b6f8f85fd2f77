// The game's application object over the framework's shell: the product's
// start-up (sound, the game's resources, the solver's step pool, the state
// of the current game, the registry, the title and icon, the root frame and
// the main window frame) and shutdown, with the wiring of the engine to the
// game: the controller behind the engine's game link, the generator's
// hand-over drained at the start of every frame, and a running generation
// stopped before the program ends.
//
// The game state is stored at the exit and also whenever the program is
// minimised or loses the focus, since the handheld may end a program in the
// background without notice.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/ui/core/application.h"

// The window's title, which also names the one running instance.
inline constexpr char16_t kGameTitle[] = u"Lattisphere! V2.00";
inline constexpr char kGameInstanceName[] = "Lattisphere! V2.00";

// Whether the value "HTML" exists in the game's registry key.
extern uint8_t g_htmlValuePresent;

class CGameApplication : public CTsApplication {
 public:
  CGameApplication();
  // Takes back the wiring that Startup put in place.
  ~CGameApplication() override;

  bool Startup() override;
  CTsFrame* CreateContentPanel() override;
  CTsFrame* CreateAppWindow() override;
  // Both store the game state first.
  void Minimise() override;
  void Suspend() override;

  virtual void DeleteLeftoverFile();
  virtual void DeleteOldRegistryKeys();

 private:
  bool m_wired = false;
};
