/*
 * Drives the game's main screen through real taps, keys and commands on the headless harness, and
 * checks the layout, the overlay, the questions and the stored state. Most tests start the game,
 * pass the splash, act, and step a few frames before looking, since much of the screen's work
 * happens at frame starts. Questions share one message box: a command only asks, and the answer's
 * button does the work. In the mode checks 2 stands before play, 3 while a game is played and 4
 * once it is completed or its solution is shown. Each Start builds a new screen, so pointers into
 * the old one must not be kept across it.
 */
#include "game/app/game_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/document/game_document.h"
#include "engine/generator/generator.h"
#include "engine/solver/board_geometry.h"
#include "game/board/cell_control.h"
#include "game/controller/controller_view.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/controller/mode_entry.h"
#include "game/dialogs/about_dialog.h"
#include "game/dialogs/board_stats_dialog.h"
#include "game/dialogs/load_save_dialog.h"
#include "game/dialogs/new_game_dialog.h"
#include "game/dialogs/options_dialog.h"
#include "game/play/number_pad.h"
#include "game/play/play_screen.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "platform/kit/keys.h"
#include "tessel/base/stopwatch.h"
#include "tessel/ui/dialogs/app_window.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/keyboard.h"
#include "tessel/ui/widgets/label.h"
#include "tests/game/app/app_fixture.h"

namespace apptest {
namespace {

// Rectangles are compared as text, so a failed check prints all four edges, in the order left,
// top, right, bottom.
std::string Str(const TsRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

// Adds a running game to the application fixture, with shortcuts for answering its questions and
// for reading the board and the sound log.
class GameScreenTest : public AppTest {
 protected:
  // The game running on the puzzle, past the splash.
  void StartPlaying(int width = 240, int height = 320) {
    Start(width, height);
    RunPastSplash();
    EnterEditMode();
    controllertest::LoadPuzzle();
    GameStart();
    harness_->StepFrames(2);
    // Cleared last, so that sounds made while starting do not count in a test's own checks.
    platform::ClearSoundLog();
  }
  CTsFrameMessage* Box() const { return TsMessageBox(&Screen()); }
  // Taps the middle of the chosen button, as a player would, and gives the answer two frames to
  // take effect. The casts give both branches one pointer type. A failed assertion returns from
  // this helper only.
  void Answer(bool ok) {
    ASSERT_TRUE(Box()->IsVisible());
    Tap(ok ? static_cast<CTsFrame*>(Box()->m_okButton) : static_cast<CTsFrame*>(Box()->m_cancelButton));
    harness_->StepFrames(2);
  }
  int Value(int column, int row) const { return g_gameDocument.board.values[CellIndex(column, row)]; }
  // Counts the log lines since the last clear that match the whole text, so sound 12 is not taken
  // for sound 122.
  static int Plays(int id) {
    int n = 0;
    for (const std::string& line : platform::SoundLog()) n += line == "play sound " + std::to_string(id);
    return n;
  }
};

// The expected rectangles are written out for each screen shape, while the cells inside the board
// are computed from its corner.
TEST_F(GameScreenTest, LaysOutTheTopBarBoardAndPlayScreenOnEveryScreen) {
  struct Case {
    int width, height;
    TsRect board, play, help, options, battery, clock;
  };
  // High resolution doubles every size; wide screens put the board at x -1
  // with the play screen beside it (and the clock, which the board would
  // cover, below the top bar's buttons); square portrait screens let the
  // play screen cover the board's lowest 62 (124) pixels.
  const Case cases[] = {
      {240,
       320,
       {0, 18, 241, 258},
       {0, 258, 240, 320},
       {0, 0, 18, 18},
       {18, 0, 36, 18},
       {50, 0, 110, 15},
       {136, 0, 185, 15}},
      {320,
       240,
       {-1, 0, 240, 240},
       {240, 18, 320, 240},
       {240, 0, 258, 18},
       {258, 0, 276, 18},
       {76, 0, 136, 15},
       {240, 18, 289, 33}},
      {240,
       240,
       {0, 0, 241, 240},
       {0, 178, 240, 240},
       {0, 0, 18, 18},
       {18, 0, 36, 18},
       {50, 0, 110, 15},
       {136, 0, 185, 15}},
      {320,
       320,
       {39, 18, 280, 258},
       {0, 258, 320, 320},
       {0, 0, 18, 18},
       {18, 0, 36, 18},
       {76, 0, 136, 15},
       {189, 0, 238, 15}},
      {480,
       640,
       {0, 36, 481, 516},
       {0, 516, 480, 640},
       {0, 0, 36, 36},
       {36, 0, 72, 36},
       {100, 0, 220, 30},
       {271, 0, 369, 30}},
      {640,
       480,
       {-1, 0, 480, 480},
       {480, 36, 640, 480},
       {480, 0, 516, 36},
       {516, 0, 552, 36},
       {153, 0, 273, 30},
       {480, 36, 578, 66}},
      {480,
       480,
       {0, 0, 481, 480},
       {0, 356, 480, 480},
       {0, 0, 36, 36},
       {36, 0, 72, 36},
       {100, 0, 220, 30},
       {271, 0, 369, 30}},
  };
  // Start stops the previous game first, so each shape gets a fresh screen, and one frame is run
  // before anything is measured.
  for (const Case& c : cases) {
    Start(c.width, c.height);
    harness_->StepFrames(1);
    const CGameScreen& s = Screen();
    const std::string shape = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(Str(s.GetBounds()), Str(TsRect{0, 0, c.width, c.height})) << shape;
    EXPECT_EQ(Str(s.BoardRect()), Str(c.board)) << shape;
    EXPECT_EQ(Str(s.m_boardView->GetBounds()), Str(c.board)) << shape;
    EXPECT_EQ(Str(s.m_playScreen->GetBounds()), Str(c.play)) << shape;
    EXPECT_EQ(Str(s.m_keyboard->GetBounds()), Str(c.play)) << shape;
    EXPECT_EQ(Str(s.m_helpButton->GetBounds()), Str(c.help)) << shape;
    EXPECT_EQ(Str(s.m_optionsButton->GetBounds()), Str(c.options)) << shape;
    EXPECT_EQ(Str(s.m_battery->GetBounds()), Str(c.battery)) << shape;
    EXPECT_EQ(Str(s.m_clock->GetBounds()), Str(c.clock)) << shape;
    // The top bar's height, 18 pixels or 36 in high resolution; width alone decides, so 320 x 320
    // still counts as low.
    const int P = c.width >= 480 ? 36 : 18;
    EXPECT_EQ(Str(s.m_captionBar->GetBounds()), Str(TsRect{0, 0, c.width, P})) << shape;
    EXPECT_EQ(Str(s.m_messageBox->GetBounds()), Str(c.board)) << shape;
    // The cells stand where the board's geometry puts them.
    const int cell = c.width >= 480 ? 52 : 26, line = c.width >= 480 ? 6 : 3;
    // One cell from each box along the diagonal, so that k / 3 adds none, one and two of the lines
    // between boxes. At 240 x 320 cell 8 is 26 x 8 + 3 x 2 = 214 pixels from the board's corner,
    // which puts it at (214, 232).
    for (int k : {0, 4, 8}) {
      const TsRect r = s.m_boardView->Cell(k, k)->GetBounds();
      EXPECT_EQ(r.left, c.board.left + cell * k + line * (k / 3)) << shape << " cell " << k;
      EXPECT_EQ(r.top, c.board.top + cell * k + line * (k / 3)) << shape << " cell " << k;
    }
    // The clock and the battery are drawn after the board wherever they
    // share its place (the top bar over a square board), and the clock after
    // the play screen beside a wide board. On a wide screen the battery has
    // no free place: it stays under the board.
    const bool wide = c.width > c.height;
    for (const CTsFrame* label :
         {static_cast<const CTsFrame*>(s.m_clock), static_cast<const CTsFrame*>(s.m_battery)}) {
      for (const CTsFrame* under :
           {static_cast<const CTsFrame*>(s.m_boardView), static_cast<const CTsFrame*>(s.m_playScreen)}) {
        // Order matters only where two frames overlap. At 240 x 320 the labels end at y 15 and the
        // board begins at y 18, so that pair is passed over.
        if (platform::Intersect(label->GetBounds(), under->GetBounds()).Empty()) continue;
        // A later place among the children means drawn later, hence on top. The one pair expected
        // the other way round is the battery and the board on a wide screen.
        const bool drawnAfter = s.m_children.Find(label) > s.m_children.Find(under);
        EXPECT_EQ(drawnAfter, !(wide && label == s.m_battery)) << shape;
      }
    }
  }
}

TEST_F(GameScreenTest, OverlayMarksTheCellsTheSymmetryMirrors) {
  struct Case {
    int symmetry;  // 0 point, 1 vertical, 2 horizontal, 3 quad, -1 none
    // Column and row for each label. A symmetry with fewer mirrored cells than labels repeats
    // them: vertical puts labels 0 and 1 on (4, 0) and labels 2 and 3 on (4, 8). The test reads
    // one entry per overlay label, so the table must not have fewer rows than there are labels.
    int cells[4][2];
  };
  const Case cases[] = {
      {0, {{4, 4}, {4, 4}, {4, 4}, {4, 4}}},
      {1, {{4, 0}, {4, 0}, {4, 8}, {4, 8}}},
      {2, {{0, 4}, {0, 4}, {8, 4}, {8, 4}}},
      {3, {{0, 0}, {8, 0}, {0, 8}, {8, 8}}},
  };
  Start();
  RunPastSplash();
  CGameScreen& s = Screen();
  for (const Case& c : cases) {
    // The flag of the previous case would otherwise stay set beside the new one.
    for (uint8_t& flag : g_options.symmetry) flag = 0;
    g_options.symmetry[c.symmetry] = 1;
    s.LayoutOverlay();
    for (int i = 0; i < CGameScreen::kOverlayLabels; ++i) {
      const TsRect cell = s.m_boardView->Cell(c.cells[i][0], c.cells[i][1])->GetBounds();
      EXPECT_EQ(Str(s.m_overlay[i]->GetBounds()), Str(cell)) << "symmetry " << c.symmetry << " label " << i;
    }
  }
  // No flag set is the case without symmetry. The labels are then moved away rather than hidden,
  // so the check is on their place.
  for (uint8_t& flag : g_options.symmetry) flag = 0;
  s.LayoutOverlay();
  for (CTsFrameLabel* label : s.m_overlay) {
    const TsRect over = platform::Intersect(label->GetBounds(), s.GetBounds());
    EXPECT_TRUE(over.Empty()) << "without symmetry the overlay stands off the screen";
  }
}

// Follows one press through the frames: the first frame after it expands the label, the second
// asks for the wait, and the release undoes all three states at once. The overlay is shown
// directly, with no generation started, so its size does not depend on how long a board takes.
TEST_F(GameScreenTest, HeldOverlayGrowsOverTheBoardAndItsReleaseWaitsForTheGenerator) {
  Start();
  RunPastSplash();
  CGameScreen& s = Screen();
  s.ShowGeneratingOverlay();
  harness_->StepFrames(2);
  const TsRect cell = s.m_overlay[0]->GetBounds();
  ASSERT_TRUE(s.m_overlay[0]->IsVisible());

  // Being modal the overlay takes a press anywhere on the screen.
  ASSERT_TRUE(uitest::Press(Window(), 200, 300));
  EXPECT_TRUE(s.OverlayPressed());
  harness_->StepFrames(1);
  EXPECT_TRUE(s.OverlayExpanded());
  EXPECT_EQ(Str(s.m_overlay[0]->GetBounds()), Str(s.BoardRect()));
  EXPECT_FALSE(s.OverlayWaitRequested());
  harness_->StepFrames(1);
  EXPECT_TRUE(s.OverlayWaitRequested());
  ASSERT_TRUE(uitest::Release(Window(), 200, 300));
  EXPECT_FALSE(s.OverlayPressed());
  EXPECT_FALSE(s.OverlayExpanded());
  EXPECT_FALSE(s.OverlayWaitRequested());
  EXPECT_EQ(Str(s.m_overlay[0]->GetBounds()), Str(cell));
  EXPECT_EQ(g_gameMode, 2) << "the press reached the play screen";
}

// Runs frames until the generator has handed its board over, which only the
// frames' start does.
void WaitForHandOver(platform::HeadlessHarness& harness) {
  // The limit is in real time because the harness's clock is virtual and says nothing about how
  // long the generator has worked. The short sleep keeps the loop from spinning while it waits.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (GeneratorRunning() && std::chrono::steady_clock::now() < deadline) {
    harness.StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // On a timeout this ends the helper only. After a hand-over, two more frames let the screen act
  // on the new board.
  ASSERT_FALSE(GeneratorRunning());
  harness.StepFrames(2);
}

// With the statistics option on, the new board waits in mode 2 with its generated flag set.
// Closing the page is what starts play and timing and clears the flag.
TEST_F(GameScreenTest, GeneratedBoardArrivesAtAFrameStartAndIsPlayedOnceItsStatisticsClose) {
  Start();
  RunPastSplash();
  CGameScreen& s = Screen();
  g_options.showStatsAfterGeneration = 1;
  ASSERT_TRUE(g_gameDocument.StartGeneration(123456, 1, true, false, false, false, false, false));
  WaitForHandOver(*harness_);
  EXPECT_EQ(g_frameRate.current, 15);
  // The period is the whole milliseconds in one frame: 1000 / 15 gives 66.
  EXPECT_EQ(g_framePeriod, 66);
  for (CTsFrameLabel* label : s.m_overlay) EXPECT_FALSE(label->IsVisible());
  int givens = 0;
  for (int cell = 0; cell < kCells; ++cell) givens += g_gameDocument.board.givens[cell] != 0;
  // No sudoku with fewer than 17 givens has a single solution, so a smaller count would mean a
  // wrong board.
  EXPECT_GE(givens, 17);
  ASSERT_TRUE(s.m_boardStatsPage->IsVisible());
  ASSERT_NE(s.m_boardStatsPage->Dialog(), nullptr);
  EXPECT_EQ(g_gameMode, 2) << "play started under the statistics";
  EXPECT_TRUE(g_boardGenerated);

  Tap(s.m_boardStatsPage->Dialog()->m_okButton);
  harness_->StepFrames(2);
  EXPECT_FALSE(s.m_boardStatsPage->IsVisible());
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_TRUE(g_timingOn);
  EXPECT_FALSE(g_boardGenerated);
}

TEST_F(GameScreenTest, GeneratedBoardIsPlayedAtOnceWithoutItsStatistics) {
  Start();
  RunPastSplash();
  CGameScreen& s = Screen();
  g_options.showStatsAfterGeneration = 0;
  ASSERT_TRUE(g_gameDocument.StartGeneration(654321, 1, false, false, false, true, false, false));
  // Checked before any frame is run: starting the generation itself shows the overlay and lowers
  // the frame rate.
  EXPECT_TRUE(s.m_overlay[0]->IsVisible());
  EXPECT_EQ(g_frameRate.current, 3) << "the generator's rate";
  WaitForHandOver(*harness_);
  for (CTsFrameLabel* label : s.m_overlay) EXPECT_FALSE(label->IsVisible());
  EXPECT_FALSE(s.m_boardStatsPage->IsVisible());
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_TRUE(g_timingOn);
  EXPECT_FALSE(g_boardGenerated);
}

// The same keys are sent in a compact and an ordinary layout, and only the compact one may hide
// its frames.
TEST_F(GameScreenTest, ArrowsShowAndHideTheToolbarAndTopBarOnSquarePortraitScreensOnly) {
  for (const auto& [width, height, compact] : {std::tuple{240, 240, true}, std::tuple{240, 320, false}}) {
    Start(width, height);
    RunPastSplash();
    CGameScreen& s = Screen();
    // Collected anew for each size, because these frames belong to the screen that the last Start
    // built.
    const CTsFrame* frames[] = {s.m_playScreen, s.m_helpButton, s.m_optionsButton,
                                s.m_captionBar, s.m_clock,      s.m_battery};
    EXPECT_EQ(g_compactLayout != 0, compact) << width << "x" << height;
    uitest::Key(Window(), platform::VK_DOWN);
    for (const CTsFrame* f : frames) EXPECT_EQ(f->IsVisible(), !compact) << width << "x" << height;
    // The flag drops in both layouts, even where the frames stay visible, so it does not tell by
    // itself whether the toolbar can be seen.
    EXPECT_EQ(g_toolbarShown != 0, false);
    uitest::Key(Window(), platform::VK_UP);
    for (const CTsFrame* f : frames) EXPECT_TRUE(f->IsVisible()) << width << "x" << height;
  }
}

TEST_F(GameScreenTest, RestartOkRestartsTheGameAndCancelGoesBackToPlay) {
  StartPlaying();
  ASSERT_EQ(Value(2, 0), 0);
  // A move has to be on the board first, or a restart and a cancelled restart would leave the same
  // cells.
  ASSERT_EQ(EnterDigitCommand(2, 0, 4), 1);
  RestartCommand();
  Answer(false);
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(Value(2, 0), 4) << "Cancel restarted the game";
  // StartPlaying emptied the log, so the one sound 122 belongs to the steps since then.
  EXPECT_EQ(Plays(122), 1);

  RestartCommand();
  Answer(true);
  EXPECT_FALSE(Box()->IsVisible());
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_TRUE(g_timingOn);
  EXPECT_EQ(Value(2, 0), 0) << "the board is not back to its givens";
}

// Counts connections to make sure that each question takes its handlers away again. A handler left
// behind would run the earlier question's action at the next OK.
TEST_F(GameScreenTest, AnsweredQuestionLeavesOnlyTheScreensOwnOkHandlerConnected) {
  StartPlaying();
  // The OK signal may have lasting connections of the screen's own, so its count is compared with
  // this starting value, while Cancel starts from none.
  const int baseline = Box()->m_okSignal->ConnectionCount();
  ASSERT_EQ(Box()->m_cancelSignal->ConnectionCount(), 0);
  RestartCommand();
  EXPECT_EQ(Box()->m_okSignal->ConnectionCount(), baseline + 1);
  EXPECT_EQ(Box()->m_cancelSignal->ConnectionCount(), 1);
  Answer(false);
  EXPECT_EQ(Box()->m_okSignal->ConnectionCount(), baseline);
  EXPECT_EQ(Box()->m_cancelSignal->ConnectionCount(), 0);

  // The next question runs its own answer only: OK shows the solution
  // rather than restarting.
  ASSERT_EQ(EnterDigitCommand(2, 0, 4), 1);
  ShowSolutionCommand();
  Answer(true);
  EXPECT_EQ(g_gameMode, 4);
  EXPECT_FALSE(g_timingOn);
  // The entered 4 comes back once the solution is hidden, so showing it must not cost the player's
  // own digits.
  HideSolution();
  EXPECT_EQ(Value(2, 0), 4);
}

TEST_F(GameScreenTest, RevealCellOkStopsTimingAndCancelLetsTheToggleUp) {
  StartPlaying();
  // The question is asked directly rather than through the control, so the control is set down by
  // hand to give Cancel something to lift.
  SetPlayControlDown(PlayControl::kRevealCell, true);
  AskRevealCell();
  Answer(false);
  EXPECT_FALSE(IsPlayControlDown(PlayControl::kRevealCell));
  EXPECT_TRUE(g_timingOn);

  AskRevealCell();
  Answer(true);
  EXPECT_FALSE(g_timingOn);
  // OK does more than clear the timing flag: the stopwatch is stopped and set back to zero, and
  // the pause button goes, as there is no time left to pause.
  EXPECT_FALSE(g_stopwatch.m_running);
  EXPECT_EQ(g_stopwatch.m_elapsed, 0u);
  EXPECT_FALSE(Screen().m_playScreen->m_pauseButton->IsVisible());
}

TEST_F(GameScreenTest, PauseHoldsTheClockUntilItsOkWhichMakesNoSound) {
  StartPlaying();
  Tap(Screen().m_playScreen->m_pauseButton);
  ASSERT_TRUE(g_timerPaused);
  // Taken after the pause, so the twenty frames that follow must leave exactly this time on the
  // stopwatch.
  const uint32_t held = g_stopwatch.m_elapsed;
  harness_->StepFrames(20);
  EXPECT_EQ(g_stopwatch.m_elapsed, held);
  // Drops whatever the pause itself logged, so that only the answer's sounds are counted.
  platform::ClearSoundLog();
  Answer(true);
  EXPECT_FALSE(g_timerPaused);
  EXPECT_TRUE(g_stopwatch.m_running);
  harness_->StepFrames(5);
  EXPECT_GT(g_stopwatch.m_elapsed, held);
  EXPECT_EQ(Plays(122), 0);
}

TEST_F(GameScreenTest, NextStepOkStopsTimingSolvesAStepAndEndsAGameItCompletes) {
  StartPlaying();
  // Every cell but one filled in with its solution.
  for (int cell = 1; cell < kCells; ++cell) {
    // Givens already hold their digit, so only the open cells are filled in.
    if (!g_gameDocument.board.givens[cell])
      g_gameDocument.board.values[cell] = static_cast<int16_t>(g_gameDocument.board.solution[cell]);
  }
  g_gameDocument.board.values[0] = 0;
  // If the puzzle gives this cell, emptying its value is not enough: it has to stop being a given
  // to count as open.
  g_gameDocument.board.givens[0] = 0;
  // The values were written straight into the document, past the commands, so the candidates must
  // be brought into line before a step is asked for.
  RecomputeCandidates(g_gameDocument.board.values, g_gameDocument.board.candidates);
  FullHintCommand();
  Answer(true);
  EXPECT_FALSE(g_timingOn);
  EXPECT_EQ(Value(0, 0), g_gameDocument.board.solution[0]);
  EXPECT_EQ(g_gameMode, 4) << "the completed board did not end the game";
}

TEST_F(GameScreenTest, AnswersAreSilentWithSoundOff) {
  StartPlaying();
  g_options.soundOn = 0;
  // Changing the option alone is not enough here; this call carries it over to the mute flag that
  // the next line requires.
  SyncSoundAndDescription();
  ASSERT_TRUE(g_soundMuted);
  platform::ClearSoundLog();
  RestartCommand();
  Answer(false);
  ShowSolutionCommand();
  Answer(false);
  // Looks for any play entry rather than one sound number, so a different sound would fail the
  // test too.
  for (const std::string& line : platform::SoundLog())
    EXPECT_EQ(line.find("play"), std::string::npos) << line;
}

TEST_F(GameScreenTest, HelpButtonOpensTheAboutBoxOrWritesTheScreenshotWhenTheOptionAsksForIt) {
  Start();
  RunPastSplash();
  CGameScreen& s = Screen();
  const std::filesystem::path shot = folder_.path() / "device" / "wqj.bmp";
  Tap(s.m_helpButton);
  harness_->StepFrames(2);
  EXPECT_TRUE(s.m_aboutDialog->IsVisible());
  EXPECT_FALSE(std::filesystem::exists(shot));
  // Closed by hand, so that the last check shows whether the second tap opened it again.
  s.m_aboutDialog->SetVisible(false);

  g_options.screenshotOnHelp = 1;
  Tap(s.m_helpButton);
  harness_->StepFrames(2);
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_FALSE(s.m_aboutDialog->IsVisible());
}

TEST_F(GameScreenTest, LoadSaveDialogsNameEntryShowsTheKeyboardExceptInCompactLayoutAndItsClosingHidesIt) {
  for (const auto& [width, height, shown] : {std::tuple{240, 320, true}, std::tuple{240, 240, false}}) {
    Start(width, height);
    RunPastSplash();
    CGameScreen& s = Screen();
    // The signal is fired directly, without opening the dialog, so only the screen's response to
    // it is tested.
    s.m_loadSaveDialog->NameEntrySignal()->FireEmpty();
    EXPECT_EQ(s.m_keyboard->IsVisible(), shown) << width << "x" << height;
    // In the compact layout the keyboard was not shown, so it is shown by hand to give the closing
    // something to hide in both cases.
    s.m_keyboard->SetVisible(true);
    s.m_loadSaveDialog->ClosingSignal()->FireEmpty();
    EXPECT_FALSE(s.m_keyboard->IsVisible());
  }
}

TEST_F(GameScreenTest, OptionsButtonOpensTheOptionsOnTheBoardAndTheirOkClosesThem) {
  Start();
  RunPastSplash();
  CGameScreen& s = Screen();
  Tap(s.m_optionsButton);
  harness_->StepFrames(2);
  ASSERT_TRUE(s.m_optionsPage->IsVisible());
  ASSERT_NE(s.m_optionsPage->Dialog(), nullptr);
  EXPECT_EQ(Str(s.m_optionsPage->GetBounds()), Str(s.BoardRect()));
  // Calls the screen's close handler itself. The frames after it are needed before the page is
  // checked, and its dialog must be gone as well as hidden.
  s.OnOptionsClosed(CTsEventArgs());
  harness_->StepFrames(2);
  EXPECT_FALSE(s.m_optionsPage->IsVisible());
  EXPECT_EQ(s.m_optionsPage->Dialog(), nullptr) << "the dialog outlives its page";
}

TEST_F(GameScreenTest, NumberPadOpensBesideTheTappedCell) {
  Start();
  RunPastSplash();
  CGameScreen& s = Screen();
  // Cell (2, 1) is centred at (65, 57) on a board centred at (120, 138):
  // the pad's 60 x 80 keys go 80 % and 70 % of the way there.
  Tap(s.m_boardView->Cell(2, 1));
  ASSERT_TRUE(s.m_numberPad->IsVisible());
  // Across, the cell is 55 pixels left of the board's centre; 80 % of that is 44, which gives 76,
  // and half the keys' width less gives 46. Down, 70 % of 81 is 56.7, which gives 81 in whole
  // pixels, and 40 less gives 41. The pad is 16 pixels larger than its keys each way.
  EXPECT_EQ(Str(s.m_numberPad->GetBounds()), Str(TsRect{46, 41, 46 + 60 + 16, 41 + 80 + 16}));
  EXPECT_EQ(s.m_numberPad->m_targetColumn, 2);
  EXPECT_EQ(s.m_numberPad->m_targetRow, 1);
  // A relayout keeps it where it is.
  s.Relayout();
  EXPECT_EQ(Str(s.m_numberPad->GetBounds()), Str(TsRect{46, 41, 122, 137}));
}

TEST_F(GameScreenTest, MinimiseAndFocusLossStoreTheGameAsItStands) {
  struct Case {
    bool minimise;
    int column, digit;
  };
  // The second case uses another cell and digit because the first case's state is still in the
  // registry, and must not pass for the second's.
  for (const Case& c : {Case{true, 2, 4}, Case{false, 3, 6}}) {
    const char* how = c.minimise ? "minimise" : "focus loss";
    StartPlaying();
    ASSERT_EQ(EnterDigitCommand(c.column, 0, c.digit), 1);
    // Taken after the move but before the minimise or focus loss, so a difference later proves
    // that this event stored the state.
    const std::vector<uint8_t> before = StoredState();
    if (c.minimise) {
      Tap(Screen().m_captionBar->m_minimiseButton);
      EXPECT_TRUE(app_->IsSuspended());
    } else {
      harness_->Deactivate();
      harness_->DispatchPending();
    }
    const std::vector<uint8_t> stored = StoredState();
    ASSERT_NE(stored, before) << how << " stored nothing";
    // Guards the read of byte 106 below, which would otherwise run past the end of a short or
    // absent state.
    ASSERT_GT(stored.size(), 107u);
    EXPECT_EQ(stored[106], 3) << how << ": the mode";

    // What a kill now would leave: the next start finds exactly these bytes.
    Stop();
    // Stop closes the window, and closing stores the game too, so the bytes captured earlier are
    // written back over that. Without this the restart could succeed on what the close had stored.
    ASSERT_TRUE(WriteGameStateValue(stored.data(), stored.size()));
    // Clears the game left in memory, so that the mode and the digit can come only from the
    // registry.
    controllertest::ResetGameGlobals();
    Start();
    EXPECT_EQ(g_gameMode, 3) << how;
    EXPECT_EQ(Value(c.column, 0), c.digit) << how;
  }
}

}  // namespace
}  // namespace apptest
