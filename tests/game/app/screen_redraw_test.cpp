// What the game's frames cost to redraw: an idle game redraws nothing but
// the status label whose text changed, and the partial redraws of a played
// game add up, pixel for pixel, to what a redraw of the whole screen shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "engine/solver/board_geometry.h"
#include "game/board/board_view.h"
#include "game/board/cell_control.h"
#include "game/dialogs/about_dialog.h"
#include "game/play/digit_bar.h"
#include "game/play/number_pad.h"
#include "game/play/play_screen.h"
#include "model/game_flags.h"
#include "platform/os/local_time.h"
#include "platform/os/power.h"
#include "tessel/base/stopwatch.h"
#include "tessel/ui/core/redraw.h"
#include "tessel/ui/dialogs/app_window.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/label.h"
#include "tests/game/app/app_fixture.h"
#include "tests/game/e2e/stored_record.h"
#include "tests/game/game_fixture.h"
#include "tests/tessel/ui/redraw_check.h"

namespace apptest {
namespace {

using controllertest::Digit;
using controllertest::kPuzzle;
using controllertest::kSolution;

platform::SystemTime TimeOfDay(int second) {
  platform::SystemTime t;
  t.wYear = 2026;
  t.wMonth = 5;
  t.wDay = 14;
  t.wHour = 10;
  t.wMinute = 42;
  t.wSecond = static_cast<uint16_t>(second);
  return t;
}

// The board in play with two digits placed; timed or not.
e2e::StoredRecord GameInPlay(bool timed) {
  e2e::StoredRecord r;
  r.PutGivens(kPuzzle, kSolution);
  r.Enter(2, 0, Digit(kSolution, 2, 0));
  r.Enter(3, 0, Digit(kSolution, 3, 0));
  r.Pencil(5, 0, 2);
  r.Pencil(5, 0, 8);
  r.seed = 482913;
  r.level = BoardSeed::kMedium;
  r.mode = 3;
  if (timed) {
    r.timingOn = 1;
    r.running = 1;
    r.elapsed = 12 * 60 * 1000 + 34 * 1000 + 500;
  }
  return r;
}

const gametest::ScreenShape kShapes[] = {{240, 320}, {320, 240}, {240, 240}, {480, 640}};

class ScreenRedrawTest : public AppTest, public testing::WithParamInterface<gametest::ScreenShape> {
 public:
  void SetCharge(int percent) { std::ofstream(battery_ / "capacity") << percent << "\n"; }

 protected:
  void SetUp() override {
    AppTest::SetUp();
    const platform::SystemTime now = TimeOfDay(7);
    platform::SetLocalTimeForTesting(&now);
    battery_ = folder_.path() / "power" / "BAT0";
    std::filesystem::create_directories(battery_);
    std::ofstream(battery_ / "type") << "Battery\n";
    SetCharge(76);
    std::ofstream(battery_ / "status") << "Discharging\n";
    platform::SetPowerSupplyFolderForTesting((folder_.path() / "power").string());
  }
  void TearDown() override {
    AppTest::TearDown();
    platform::SetPowerSupplyFolderForTesting("");
    platform::SetLocalTimeForTesting(nullptr);
  }

  // The program started with the record stored, past its splash.
  void StartWith(e2e::StoredRecord record) {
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
    // The window's corner is redrawn on the compute frames just after start.
    harness_->StepFrames(2 * kCornerRedrawCountdown);
    Settle();
  }
  // Frames until the screen shows what the last input changed, and one
  // timer tick past it.
  void Settle() { harness_->StepFrames(12); }

  // The rectangles presented over `frames` frames, one per draw.
  std::vector<TsRect> DrawnOver(int frames) {
    std::vector<TsRect> drawn;
    for (int i = 0; i < frames; ++i) {
      const int presents = harness_->PresentCount();
      harness_->StepFrames(1);
      if (harness_->PresentCount() != presents) drawn.push_back(harness_->Backend().LastPresentRect());
    }
    return drawn;
  }

  CCellControl* PadKey(int digit) const {
    const CNumberPad& pad = *Screen().m_numberPad;
    for (int column = 0; column < CNumberPad::kColumns; ++column) {
      for (int row = 0; row < CNumberPad::kRows; ++row) {
        CCellControl* key = pad.Button(column, row);
        if (key != nullptr && key->m_own.digit == digit) return key;
      }
    }
    return nullptr;
  }
  void ChoosePen(int digit) {
    if (!Screen().m_playScreen->m_penBar->IsDown(digit)) uitest::Key(Window(), '0' + digit);
  }
  // Visible with every frame above it: a tap on its centre reaches it.
  static bool Shown(const CTsFrame* frame) {
    for (; frame != nullptr; frame = frame->GetParent()) {
      if (!frame->IsVisible()) return false;
    }
    return true;
  }
  int Value(int column, int row) const { return g_gameDocument.board.values[CellIndex(column, row)]; }

  std::filesystem::path battery_;
};

TEST_P(ScreenRedrawTest, AnIdleUntimedGameDrawsNothing) {
  StartWith(GameInPlay(false));
  ASSERT_EQ(g_gameMode, 3);
  g_redrawState.drawnArea = 0;
  EXPECT_EQ(DrawnOver(150), std::vector<TsRect>{});  // five seconds
  EXPECT_EQ(g_redrawState.drawnArea, 0);
}

// Four timer ticks a second, but the play time's text changes once a
// second, the clock's once a second and the battery's when the charge does;
// each change redraws that label's rectangle twice and nothing else.
TEST_P(ScreenRedrawTest, AnIdleTimedGameRedrawsOnlyTheLabelWhoseTextChanged) {
  StartWith(GameInPlay(true));
  ASSERT_TRUE(g_timingOn);
  const CGameScreen& s = Screen();
  const CTsFrameLabel& time = *s.m_playScreen->m_timeLabel;
  ASSERT_TRUE(time.IsVisible());
  const TsRect timeBox = platform::Intersect(time.GetBounds(), app_->ScreenRect());
  const int64_t timeArea = int64_t{timeBox.Width()} * timeBox.Height();
  ASSERT_GT(timeArea, 0);

  const uint32_t shownBefore = g_stopwatch.m_elapsed / 1000;
  g_redrawState.drawnArea = 0;
  const std::vector<TsRect> drawn = DrawnOver(150);
  const int changes = int(g_stopwatch.m_elapsed / 1000 - shownBefore);
  ASSERT_GE(changes, 4);
  EXPECT_EQ(drawn, std::vector<TsRect>(size_t(2 * changes), timeBox));
  EXPECT_EQ(g_redrawState.drawnArea, 2 * changes * timeArea);

  // The rest of the test watches the clock and the battery alone.
  Tap(s.m_playScreen->m_pauseButton);
  Settle();
  ASSERT_TRUE(g_timerPaused);
  EXPECT_EQ(DrawnOver(60), std::vector<TsRect>{});

  struct Change {
    const char* what;
    void (*apply)(ScreenRedrawTest*);
    const CTsFrame* label;
  };
  const Change changes2[] = {
      {"a second later",
       [](ScreenRedrawTest*) {
         const platform::SystemTime later = TimeOfDay(8);
         platform::SetLocalTimeForTesting(&later);
       },
       s.m_clock},
      {"one percent less charge", [](ScreenRedrawTest* t) { t->SetCharge(75); }, s.m_battery},
  };
  for (const Change& c : changes2) {
    SCOPED_TRACE(c.what);
    c.apply(this);
    const TsRect box = platform::Intersect(c.label->GetBounds(), app_->ScreenRect());
    EXPECT_EQ(DrawnOver(20), (std::vector<TsRect>{box, box}));
    EXPECT_EQ(DrawnOver(60), std::vector<TsRect>{});
  }
}

// The score's popup fades by its draws: about a second and a half of frames,
// as when every redraw covered the screen, whatever else is drawn meanwhile.
TEST_P(ScreenRedrawTest, AScoreChangeFadesOutInItsFortySevenDraws) {
  StartWith(GameInPlay(false));
  CPlayScreen& play = *Screen().m_playScreen;
  play.ShowScoreChange(-50);
  int frames = 0;
  while (play.m_scoreChange->IsVisible() && frames < 200) {
    harness_->StepFrames(1);
    ++frames;
  }
  EXPECT_GE(frames, 46);
  EXPECT_LE(frames, 50);
  Settle();
  EXPECT_TRUE(uitest::ShowsWholeRedraw(*harness_, *app_));
}

// A game played through the screen's own input, each step checked against
// a whole redraw: digits, a refused digit, pencil marks, the number pad, a
// hint, the pause message, the about box and the solution after its
// question.
TEST_P(ScreenRedrawTest, PartialRedrawsOfAPlayedGameShowWhatAWholeRedrawShows) {
  StartWith(GameInPlay(false));
  CGameScreen& s = Screen();
  CPlayScreen& play = *s.m_playScreen;
  EXPECT_TRUE(uitest::ShowsWholeRedraw(*harness_, *app_)) << "at the start";

  auto step = [&](const char* what, auto&& action) {
    action();
    Settle();
    EXPECT_TRUE(uitest::ShowsWholeRedraw(*harness_, *app_)) << what;
  };
  step("a digit placed", [&] {
    ChoosePen(Digit(kSolution, 1, 1));
    Tap(s.m_boardView->Cell(1, 1));
  });
  ASSERT_EQ(Value(1, 1), Digit(kSolution, 1, 1));
  step("a wrong digit refused", [&] {
    ChoosePen(Digit(kSolution, 2, 1) % 9 + 1);
    Tap(s.m_boardView->Cell(2, 1));
  });
  ASSERT_EQ(Value(2, 1), 0);
  step("pencil marks", [&] {
    uitest::Key(Window(), '0' + Digit(kSolution, 2, 1) % 9 + 1);
    Tap(s.m_boardView->Cell(6, 1));
    Tap(s.m_boardView->Cell(7, 1));
  });
  step("the bars let go", [&] { play.ReleaseAllBars(); });
  step("a tap on an empty cell", [&] { Tap(s.m_boardView->Cell(0, 8)); });
  if (s.m_numberPad->IsVisible()) step("a digit from the pad", [&] { Tap(PadKey(Digit(kSolution, 0, 8))); });
  // Square screens show part of the toolbar at a time.
  if (Shown(play.m_cellHintButton)) step("a cell hint", [&] { Tap(play.m_cellHintButton); });
  step("paused", [&] { Tap(play.m_pauseButton); });
  step("running again", [&] { Tap(play.m_pauseButton); });
  step("the about box", [&] { Tap(s.m_helpButton); });
  ASSERT_TRUE(s.m_aboutDialog->IsVisible());
  step("the about box closed", [&] { Tap(s.m_aboutDialog->m_okButton); });
  if (!Shown(play.m_solutionButton)) return;
  step("the solution asked for", [&] { Tap(play.m_solutionButton); });
  CTsFrameMessage* question = TsMessageBox(&s);
  if (question != nullptr && question->IsVisible())
    step("the question answered", [&] { Tap(question->m_okButton); });
  EXPECT_EQ(g_gameMode, 4);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenRedrawTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<gametest::ScreenShape>& info) {
                           return gametest::ShapeName(info.param);
                         });

}  // namespace
}  // namespace apptest
