/*
 * Boots and closes the whole game over a registry of the test's own and checks what each run finds
 * and leaves behind. Keys, values and files that a boot should react to are planted before Start,
 * because the boot is what reads or deletes them. The closing test then runs the game twice: the
 * globals are reset in between, so the second run can know the first one's move only from the
 * stored state.
 */
#include "game/app/game_application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/document/game_document.h"
#include "engine/solver/board_geometry.h"
#include "game/app/game_screen.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "model/game_flags.h"
#include "platform/os/registry.h"
#include "tessel/ui/core/application.h"
#include "tests/game/app/app_fixture.h"
#include "tests/platform/os/temp_folder.h"

namespace apptest {
namespace {

using platform::RegRoot;

// A failed open of whatever cause counts as an absent key, and the handle is closed again so that
// the check leaves nothing open.
bool KeyExists(const char16_t* name) {
  platform::RegKey key = nullptr;
  if (platform::RegOpenKeyEx(RegRoot::LocalMachine, name, platform::kKeyRead, &key) !=
      platform::kErrorSuccess)
    return false;
  platform::RegCloseKey(key);
  return true;
}

// With a null value only the key is made; otherwise the named value holds the string "1". A failed
// assertion leaves this helper only, and the calling test goes on.
void MakeKey(const char16_t* name, const char16_t* value) {
  platform::RegKey key = nullptr;
  ASSERT_EQ(platform::RegCreateKeyEx(RegRoot::LocalMachine, name, platform::kKeyAllAccess, &key, nullptr),
            platform::kErrorSuccess);
  if (value != nullptr) {
    const std::vector<uint8_t> bytes = platform::RegStringBytes(u"1");
    ASSERT_EQ(platform::RegSetValueEx(key, value, platform::kRegSz, bytes.data(), uint32_t(bytes.size())),
              platform::kErrorSuccess);
  }
  platform::RegCloseKey(key);
}

using GameApplicationTest = AppTest;

TEST_F(GameApplicationTest, StartUpDeletesTheOlderKeysAndTheLeftoverPictureAndReadsTheHtmlValue) {
  MakeKey(u"SOFTWARE\\Quillbrook\\Ravelock", nullptr);
  MakeKey(u"SOFTWARE\\Quillbrook\\Lattisphere!", nullptr);
  MakeKey(u"SOFTWARE\\Quillbrook\\Lattisphere", u"HTML");
  // A program folder of its own, holding the build's packages: every other
  // start of the program deletes the picture from the build's folder, and the
  // tests run side by side.
  const platform::testing::TempFolder program;
  for (const auto& entry : std::filesystem::directory_iterator(LS_BIN_DIR))
    if (entry.path().extension() == ".vfs")
      std::filesystem::create_symlink(entry.path(), program.path() / entry.path().filename());
  // Replaces the build folder that SetUp chose, so it has to come before Start; TearDown puts the
  // earlier folder back.
  platform::SetProgramFolderForTesting(program.path().string());
  const std::filesystem::path leftover = program.path() / "image001_sm.jpg";
  std::ofstream(leftover) << "old";
  ASSERT_TRUE(std::filesystem::exists(leftover));

  Start();
  EXPECT_FALSE(KeyExists(u"SOFTWARE\\Quillbrook\\Ravelock"));
  EXPECT_FALSE(KeyExists(u"SOFTWARE\\Quillbrook\\Lattisphere!"));
  EXPECT_TRUE(KeyExists(u"SOFTWARE\\Quillbrook\\Lattisphere"));
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_TRUE(g_htmlValuePresent);
  EXPECT_EQ(app_->GetTitle(), u"Lattisphere! V2.00");
  harness_->StepFrames(2);
  EXPECT_EQ(g_frameRate.current, 30);
  EXPECT_EQ(g_framePeriod, 33);
  // Down before its program folder goes.
  Stop();
}

TEST_F(GameApplicationTest, WithoutTheHtmlValueTheFlagStaysClearAndTheGamesKeyAndDefaultsAreStored) {
  Start();
  EXPECT_FALSE(g_htmlValuePresent);
  EXPECT_TRUE(KeyExists(u"SOFTWARE\\Quillbrook\\Lattisphere")) << "the game's key is made when missing";
  EXPECT_FALSE(StoredState().empty()) << "a first start stores its defaults";
}

TEST_F(GameApplicationTest, ClosingStoresTheGameAndTakesTheEnginesWiringBackOut) {
  Start();
  RunPastSplash();
  controllertest::LoadPuzzle();
  GameStart();
  ASSERT_EQ(EnterDigitCommand(2, 0, 4), 1);
  harness_->Close();
  harness_->DispatchPending();
  EXPECT_TRUE(harness_->Finished());
  EXPECT_EQ(app_->ContentPanel(), nullptr);
  EXPECT_EQ(g_gameScreen, nullptr);
  // The content panel is read through the application, so that check comes before this reset.
  // Restart's Stop then finds no application and does not close it a second time.
  app_.reset();
  EXPECT_EQ(InstalledMuteHook(), nullptr);

  Restart();
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(g_gameDocument.board.values[CellIndex(2, 0)], 4);
}

}  // namespace
}  // namespace apptest
