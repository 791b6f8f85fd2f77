/*
 * Takes the application object from construction to its end. The constructor clears old registry
 * keys and a leftover file and sets the title and frame timing; Startup then readies sound, the
 * solver's pool, the game state and the layout flags before it installs the controller and the
 * frame callback, and goes on to the framework's own Startup last. The root frame and the window
 * that holds it come from two separate overrides, and Minimise and Suspend save the game before
 * the framework acts.
 */
#include "game/app/game_application.h"

#include "engine/generator/generator.h"
#include "engine/solver/solver_step.h"
#include "game/app/game_screen.h"
#include "game/app/root_frame.h"
#include "game/controller/game_controller.h"
#include "game/controller/saved_state.h"
#include "game/resources/game_resources.h"
#include "platform/kit/game.h"
#include "platform/os/files.h"
#include "platform/os/registry.h"
#include "platform/os/resources.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/dialogs/app_window.h"
#include "tessel/ui/res/audio.h"

uint8_t g_htmlValuePresent = 0;

namespace {

constexpr char16_t kGameKey[] = u"SOFTWARE\\Quillbrook\\Lattisphere";
constexpr const char16_t* kOldKeys[] = {u"SOFTWARE\\Quillbrook\\Ravelock",
                                        u"SOFTWARE\\Quillbrook\\Lattisphere!"};
constexpr int kSmallIcon = 103;
constexpr uint32_t kHtmlBufferSize = 512;

// The generator's hand-over reaches the UI thread here.
void DrainHandOvers() {
  DrainGeneratorHandOvers();
}

}  // namespace

CGameApplication::CGameApplication() {
  DeleteOldRegistryKeys();
  DeleteLeftoverFile();
  SetTitle(kGameTitle);
  ApplyScreenRotation();
  g_frameRate.current = 30;
  g_frameRate.requested = 0;
  // The period matches the rate above: 1000 / 30 is 33 in whole milliseconds, so the two values
  // must change together.
  g_framePeriod = 33;
}

CGameApplication::~CGameApplication() {
  // An object whose Startup never got as far as the wiring has nothing to take back, so the flag
  // is checked first.
  if (m_wired) {
    RemoveFrameStartCallback(DrainHandOvers);
    UninstallGameController();
  }
}

void CGameApplication::DeleteOldRegistryKeys() {
  for (const char16_t* name : kOldKeys) {
    platform::RegKey key = nullptr;
    // A key that cannot be opened for reading and writing is passed over, which is the normal case
    // once it is gone.
    if (platform::RegOpenKeyEx(platform::RegRoot::LocalMachine, name,
                               platform::kKeyRead | platform::kKeyWrite, &key) != platform::kErrorSuccess)
      continue;
    platform::RegCloseKey(key);
    platform::RegDeleteKey(platform::RegRoot::LocalMachine, name);
  }
}

void CGameApplication::DeleteLeftoverFile() {
  platform::DeleteFile(std::u16string_view(u"image001_sm.jpg"));
}

bool CGameApplication::Startup() {
  g_audio.Open(platform::GetModuleHandle());
  if (g_gameResources != nullptr) g_gameResources->LoadSkin();
  SolverStepPoolInit();

  ResetGameState();
  g_htmlValuePresent = 0;
  const CTsScreenMetrics& m = g_screen.m_metrics;
  g_compactLayout = m.m_square && !m.m_landscape ? 1 : 0;
  g_toolbarShown = g_compactLayout;

  platform::RegKey key = nullptr;
  if (platform::RegCreateKeyEx(platform::RegRoot::LocalMachine, kGameKey, platform::kKeyRead, &key,
                               nullptr) == platform::kErrorSuccess) {
    uint8_t buffer[kHtmlBufferSize];
    uint32_t size = sizeof buffer;
    // Only the success of the query counts; the bytes read into the buffer are not used.
    if (platform::RegQueryValueEx(key, u"HTML", nullptr, buffer, &size) == platform::kErrorSuccess)
      g_htmlValuePresent = 1;
    platform::RegCloseKey(key);
  }

  // The engine calls the controller from here on; the saved state that the
  // game screen restores already goes through the mute hook.
  InstallGameController();
  AddFrameStartCallback(DrainHandOvers);
  // Set after both the controller and the callback are in place, because the destructor removes
  // the two together.
  m_wired = true;

  const bool started = CTsApplication::Startup();
  SetSmallIcon(kSmallIcon);
  return started;
}

CTsFrame* CGameApplication::CreateContentPanel() {
  CTsFrameProps props;
  props.m_clickThrough = true;
  auto* root = new CGameRootFrame(props);
  root->OnCreated(0);
  return root;
}

CTsFrame* CGameApplication::CreateAppWindow() {
  CTsAppWindowProps props;
  props.m_useGivenContent = 1;
  props.m_bars = 0;
  props.m_keyboard = 0;
  props.m_keyboardShown = 0;
  // The window is given the existing content panel, so m_contentPanel has to be set before this
  // runs.
  props.m_content = m_contentPanel;
  return new CTsFrameAppWindow(props);
}

void CGameApplication::Minimise() {
  // Without a content panel there is no game screen whose state is worth storing.
  if (m_contentPanel != nullptr) SaveGameState();
  CTsApplication::Minimise();
}

void CGameApplication::Suspend() {
  if (m_contentPanel != nullptr) SaveGameState();
  CTsApplication::Suspend();
}
