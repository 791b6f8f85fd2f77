// Golden screenshots of the whole game as the player sees it, at 240 x 320,
// 320 x 240, 240 x 240 and 480 x 640: a board in edit mode, a game in play
// with pencil marks and a cell hint showing, and the same game's solution.
// Each game is the one the program finds stored at its start; the hint and
// the solution are asked for through the play screen's buttons. The clock
// and the battery show a fixed time and charge. Exact comparison;
// scripts/update-goldens.sh rewrites the pictures in
// tests/fixtures/game/golden/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/hints/hint_list.h"
#include "game/board/board_view.h"
#include "game/play/play_screen.h"
#include "model/game_flags.h"
#include "platform/os/local_time.h"
#include "platform/os/power.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tests/game/app/app_fixture.h"
#include "tests/game/e2e/stored_record.h"
#include "tests/game/game_fixture.h"
#include "tests/tessel/ui/dialogs/golden.h"

namespace e2e {
namespace {

constexpr std::string_view kPuzzle =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
constexpr std::string_view kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

int SolutionDigit(int column, int row) {
  return kSolution[size_t(9 * row + column)] - '0';
}

// A Medium board of the generator's, as a new game leaves it in edit mode.
StoredRecord EditBoard() {
  StoredRecord r;
  r.PutGivens(kPuzzle, kSolution);
  r.seed = 482913;
  r.level = BoardSeed::kMedium;
  r.S = 1;
  r.V = r.H = r.Q = r.P = 0;
  return r;
}

// That board in play, twelve minutes in: a few digits placed, pencil marks
// in the cells around them.
StoredRecord GameInPlay() {
  StoredRecord r = EditBoard();
  for (auto [column, row] : {std::pair{2, 0}, {3, 0}, {1, 1}, {2, 1}, {5, 2}})
    r.Enter(column, row, SolutionDigit(column, row));
  for (auto [column, row, digit] : {std::tuple{5, 0, 2},
                                    {5, 0, 8},
                                    {6, 0, 9},
                                    {6, 0, 1},
                                    {7, 0, 1},
                                    {7, 0, 2},
                                    {8, 0, 2},
                                    {8, 0, 8},
                                    {6, 1, 3},
                                    {7, 1, 4},
                                    {7, 1, 3},
                                    {8, 1, 8},
                                    {0, 2, 1},
                                    {0, 2, 2},
                                    {3, 2, 3},
                                    {3, 2, 5},
                                    {3, 2, 7}}) {
    r.Pencil(column, row, digit);
  }
  r.timingOn = 1;
  r.elapsed = 12 * 60 * 1000 + 34 * 1000;
  r.running = 1;
  r.mode = 3;
  return r;
}

const gametest::ScreenShape kShapes[] = {{240, 320}, {320, 240}, {240, 240}, {480, 640}};

class PlayScreenGoldens : public apptest::AppTest, public testing::WithParamInterface<gametest::ScreenShape> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::SystemTime noon;
    noon.wYear = 2026;
    noon.wMonth = 5;
    noon.wDay = 14;
    noon.wHour = 10;
    noon.wMinute = 42;
    noon.wSecond = 7;
    platform::SetLocalTimeForTesting(&noon);
    const std::filesystem::path battery = folder_.path() / "power" / "BAT0";
    std::filesystem::create_directories(battery);
    std::ofstream(battery / "type") << "Battery\n";
    std::ofstream(battery / "capacity") << "76\n";
    std::ofstream(battery / "status") << "Discharging\n";
    platform::SetPowerSupplyFolderForTesting((folder_.path() / "power").string());
  }
  void TearDown() override {
    AppTest::TearDown();
    platform::SetPowerSupplyFolderForTesting("");
    platform::SetLocalTimeForTesting(nullptr);
  }

  // The program started with the record stored, past its splash.
  void StartWith(StoredRecord record) {
    const std::vector<uint8_t> bytes = record.Bytes();
    platform::RegKey key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyEx(platform::RegRoot::LocalMachine, u"SOFTWARE\\Quillbrook\\Lattisphere",
                                       platform::kKeyAllAccess, &key, nullptr),
              platform::kErrorSuccess);
    ASSERT_EQ(platform::RegSetValueEx(key, u"V108_State", platform::kRegBinary, bytes.data(),
                                      static_cast<uint32_t>(bytes.size())),
              platform::kErrorSuccess);
    platform::RegCloseKey(key);
    Start(GetParam().width, GetParam().height);
    RunPastSplash();
    Settle();
  }
  // Frames until the screen shows what the last input changed.
  void Settle() { harness_->StepFrames(4); }

  testing::AssertionResult Matches(const std::string& scene) {
    return uitest::MatchesGolden(harness_->Screen(), "play-" + scene + "-" + gametest::ShapeName(GetParam()));
  }
};

TEST_P(PlayScreenGoldens, BoardInEditMode) {
  StartWith(EditBoard());
  ASSERT_EQ(g_gameMode, 2);
  EXPECT_TRUE(Matches("edit"));
}

TEST_P(PlayScreenGoldens, GameInPlayWithPencilMarksAndACellHintThenItsSolution) {
  StartWith(GameInPlay());
  ASSERT_EQ(g_gameMode, 3);
  CPlayScreen& play = *Screen().m_playScreen;
  Tap(play.m_cellHintButton);
  Settle();
  ASSERT_GT(g_hintList.Count(), 0);
  EXPECT_TRUE(Matches("hint"));

  // The game is timed: the solution is asked for, then shown.
  Tap(play.m_solutionButton);
  Settle();
  CTsFrameMessage* question = TsMessageBox(&Screen());
  ASSERT_TRUE(question != nullptr && question->IsVisible());
  Tap(question->m_okButton);
  Settle();
  ASSERT_EQ(g_gameMode, 4);
  EXPECT_TRUE(Matches("solution"));
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayScreenGoldens, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<gametest::ScreenShape>& info) {
                           return gametest::ShapeName(info.param);
                         });

}  // namespace
}  // namespace e2e
