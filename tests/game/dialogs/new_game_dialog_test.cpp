// The new-game dialog: the seed on its wheels, Random from the tick count,
// the level and its statistics, the reset question and the daily button,
// and OK and GL refusing while a board is being generated.
#include "game/dialogs/new_game_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document/game_document.h"
#include "engine/document/game_link.h"
#include "engine/generator/generator.h"
#include "engine/solver/solve_guard.h"
#include "game/app/game_application.h"
#include "game/controller/game_controller.h"
#include "model/level_stats.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/widgets/label.h"
#include "tessel/ui/widgets/spin_digits.h"
#include "tests/game/dialogs/dialog_fixture.h"

namespace {

// Counts a signal's firings.
class Counter : public CTsEventOwner {
 public:
  // The event gets a clone of the delegate, so the temporary that Bind returns may die at the end
  // of the statement. The handler calls back into this object by its address, so the counter has
  // to stay where it was built.
  explicit Counter(CTsEvent* event) {
    event->Connect(CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&Counter::On>(this).Clone()));
  }
  int fired = 0;

 private:
  int On(const CTsEventArgs&) {
    ++fired;
    return 0;
  }
};

class NewGameDialog : public dialogtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The flag is a global that the two daily tests set to 1 before Build, so its value is kept
    // here and put back in TearDown. Otherwise later tests would get a dialog with the daily
    // button instead of Reset Stats.
    savedHtml_ = g_htmlValuePresent;
  }
  void TearDown() override {
    g_htmlValuePresent = savedHtml_;
    DialogTest::TearDown();
  }
  // Boots the given screen first, then adds a new dialog to it. A test may call this more than
  // once; dialog_ then points to the latest dialog, and bounds or wheels read earlier belong to
  // the previous one.
  void Build(const gametest::ScreenShape& shape = gametest::kScreens[0]) {
    Boot(shape);
    dialog_ = Add(new CNewGameDialog(dialogtest::GameDialogProps()));
  }
  // The wheels left to right.
  std::string Wheels() const {
    std::string digits;
    // Wheel 0 holds the units, so counting the index down puts the highest digit first. Leading
    // zeros stay: seed 12345 reads "012345", which GetSeed alone could not show.
    for (int k = CNewGameDialog::kWheels - 1; k >= 0; --k)
      digits += char('0' + dialog_->m_wheels[k]->m_value);
    return digits;
  }
  static std::string LabelText(const CTsFrameLabel* label) { return Text(label->m_text); }

  CNewGameDialog* dialog_ = nullptr;
  uint8_t savedHtml_ = 0;
};

TEST(StatsTime, HoursMinutesSecondsWithAllTheHours) {
  struct Case {
    uint32_t ms;
    const char* text;
  };
  // Milliseconds are cut off, not rounded: 999 gives zero seconds. 3723000 ms is 3723 s, or 1 h 2
  // min 3 s. Hours do not wrap at 24, and the largest 32-bit value still fits: 4294967 s is 1193 h
  // with 167 s left, which is 02:47.
  for (const Case& c :
       {Case{0, "00:00:00"}, Case{999, "00:00:00"}, Case{3723000, "01:02:03"}, Case{86399999, "23:59:59"},
        Case{90000000, "25:00:00"}, Case{4294967295u, "1193:02:47"}}) {
    EXPECT_EQ(TsUtf16ToUtf8(FormatStatsTime(c.ms)), c.text) << c.ms;
  }
}

TEST_F(NewGameDialog, SeedDigitsGoOntoTheWheelsAtOnce) {
  Build();
  for (int32_t seed : {123456, 0, 7, 100000, 999999, 40302}) {
    dialog_->SetSeedDigits(seed);
    EXPECT_EQ(dialog_->GetSeed(), seed);
  }
  dialog_->SetVisible(true);
  dialog_->SetSeedDigits(0);
  // Thirty frames let the wheels come to rest at 0, so the units wheel has a known starting point
  // for its turn to 6.
  for (int i = 0; i < 30; ++i) Draw();
  dialog_->SetSeedDigits(123456);
  EXPECT_EQ(Wheels(), "123456");
  EXPECT_EQ(dialog_->GetSeed(), 123456);
  // The units wheel is still on its way from 0 to 6.
  EXPECT_NE(dialog_->m_wheels[0]->m_displayed, 6);
  // The value changes with SetSeedDigits, but the displayed digit moves on as frames are drawn.
  // Sixty frames are enough for the wheels checked here to arrive.
  for (int i = 0; i < 60; ++i) Draw();
  EXPECT_EQ(dialog_->m_wheels[0]->m_displayed, 6);
  EXPECT_EQ(dialog_->m_wheels[5]->m_displayed, 1);
}

TEST_F(NewGameDialog, TurningAWheelChangesTheSeed) {
  Build();
  dialog_->SetSeedDigits(123456);
  dialog_->SetVisible(true);
  // The arrow above the tens wheel counts it up.
  Tap(dialog_->m_wheels[1]->m_arrowB);
  EXPECT_EQ(dialog_->GetSeed(), 123466);
  // The other arrow counts down: the leading digit goes from 1 to 0, so 123466 becomes 023466,
  // read as 23466.
  Tap(dialog_->m_wheels[5]->m_arrowA);
  EXPECT_EQ(dialog_->GetSeed(), 23466);
}

TEST_F(NewGameDialog, RandomSeedFromTheTickCount) {
  Build();
  dialog_->SetVisible(true);
  // The clock wraps to tick 0.
  harness_->Clock().Advance(0u - platform::GetTickCount());
  ASSERT_EQ(platform::GetTickCount(), 0u);
  Tap(dialog_->m_randomButton);
  EXPECT_EQ(dialog_->GetSeed(), 12345);
  EXPECT_EQ(Wheels(), "012345");
  EXPECT_EQ(Plays(132), 1);
  // On 32 bits: 1000 x 1103515245 + 12345 wraps before the last six digits
  // are taken.
  harness_->Clock().Advance(1000);
  Tap(dialog_->m_randomButton);
  // 1103515257345 modulo 2^32 is 4003629569, whose last six digits are 629569. Without the wrap
  // they would be 257345, and the wrapped value must be taken as unsigned because it is above
  // 2^31.
  EXPECT_EQ(dialog_->GetSeed(), 629569);
}

TEST_F(NewGameDialog, LevelInItsColourWithItsStatistics) {
  Build();
  struct Case {
    int32_t level;
    const char* name;
    uint32_t colour;
    int record;
  };
  // Levels 0 and 7 lie outside 1 to 6 and fall back to record 6 with the Unsolved name and colour.
  // The colours keep red in the low byte, so 0x6464FF is red 255, green 100, blue 100.
  const Case cases[] = {{1, "Easy", 0x64FF64, 1},     {2, "Regular", 0x64FFAF, 2},
                        {3, "Medium", 0x64FFFF, 3},   {4, "Hard", 0x64AFFF, 4},
                        {5, "eXtreme", 0x6464FF, 5},  {6, "Unsolved", 0x969696, 6},
                        {0, "Unsolved", 0x969696, 6}, {7, "Unsolved", 0x969696, 6}};
  for (const Case& c : cases) {
    CLevelStats& s = g_levelStats.ForLevel(c.record);
    s.Reset();
    // The numbers depend on the record, so a label filled from the wrong level's record would show
    // a different count, best time or score. Record 4, for example, gives 14 games, 00:04:00 and
    // 400.
    s.gamesSolved = 10 + c.record;
    s.samples = 1;
    s.average = 3723000;
    s.best = 60000 * c.record;
    s.worst = 90000000;
    s.bestScore = 100 * c.record;
    dialog_->ShowStats(c.level);
    // GetLevel gives back the number passed in, even 0 or 7, and not the record it was mapped to.
    EXPECT_EQ(dialog_->GetLevel(), c.level);
    EXPECT_EQ(LabelText(dialog_->m_levelLabel), c.name) << c.level;
    EXPECT_EQ(dialog_->m_levelLabel->m_skin.m_background, 1);
    EXPECT_EQ(dialog_->m_levelLabel->m_skin.m_backgroundColour, c.colour) << c.level;
    EXPECT_EQ(LabelText(dialog_->m_gamesLabel), "Games Solved: " + std::to_string(10 + c.record));
    EXPECT_EQ(LabelText(dialog_->m_averageLabel), "Average Time: 01:02:03");
    EXPECT_EQ(LabelText(dialog_->m_bestLabel), "Best Time: 00:0" + std::to_string(c.record) + ":00");
    EXPECT_EQ(LabelText(dialog_->m_worstLabel), "Longest Time: 25:00:00");
    EXPECT_EQ(LabelText(dialog_->m_scoreLabel), "Best Score: " + std::to_string(100 * c.record));
  }
  // A level without samples.
  g_levelStats.ForLevel(2).Reset();
  dialog_->ShowStats(2);
  EXPECT_EQ(LabelText(dialog_->m_averageLabel), "Average Time: 00:00:00");
  EXPECT_EQ(LabelText(dialog_->m_gamesLabel), "Games Solved: 0");
}

TEST_F(NewGameDialog, ResetStatsAsksFirst) {
  Build();
  CLevelStats& hard = g_levelStats.ForLevel(4);
  hard.AddTime(120000);
  // A second level gets a time of its own, so that the end of the test can tell a reset of one
  // record from a reset of them all.
  g_levelStats.ForLevel(3).AddTime(5000);
  hard.UpdateBestScore(900);
  dialog_->ShowStats(4);
  dialog_->SetVisible(true);
  EXPECT_EQ(LabelText(dialog_->m_levelLabel), "Hard");
  ASSERT_EQ(Text(dialog_->m_resetButton->m_caption), "Reset Stats");
  CTsFrameMessage* box = TsMessageBox(dialog_);
  ASSERT_NE(box, nullptr);

  Tap(dialog_->m_resetButton);
  ASSERT_TRUE(box->IsVisible());
  EXPECT_TRUE(box->m_withCancel);
  EXPECT_EQ(BoxText(dialog_), "\r\r\r\r\rAre you sure you want to reset statistics?");
  EXPECT_EQ(box->m_textBox->m_skin.m_fillColour, 0x64FFFFu);
  Tap(box->m_cancelButton);
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(hard.GamesSolved(), 1u);
  EXPECT_EQ(hard.BestScore(), 900);
  EXPECT_EQ(Plays(122), 1);
  // Both answers went with the question.
  EXPECT_EQ(box->m_okSignal->ConnectionCount(), 0);
  EXPECT_EQ(box->m_cancelSignal->ConnectionCount(), 0);

  // The same message box serves the second question. A handler left over from the cancelled one
  // would still be connected now and would run along with the new one.
  Tap(dialog_->m_resetButton);
  ASSERT_TRUE(box->IsVisible());
  Tap(box->m_okButton);
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(hard.GamesSolved(), 0u);
  EXPECT_EQ(hard.BestScore(), 0);
  // The labels are checked without another ShowStats, so the reset itself has to refill them.
  EXPECT_EQ(LabelText(dialog_->m_gamesLabel), "Games Solved: 0");
  EXPECT_EQ(LabelText(dialog_->m_bestLabel), "Best Time: 00:00:00");
  EXPECT_EQ(LabelText(dialog_->m_scoreLabel), "Best Score: 0");
  EXPECT_EQ(Plays(122), 2);
  EXPECT_EQ(box->m_okSignal->ConnectionCount(), 0);
  EXPECT_EQ(box->m_cancelSignal->ConnectionCount(), 0);
  // Only the level shown.
  EXPECT_EQ(g_levelStats.ForLevel(3).GamesSolved(), 1u);
  EXPECT_TRUE(dialog_->IsVisible());
}

TEST_F(NewGameDialog, FocusOnRandomWhileShown) {
  Build();
  CTsCaptionProps props;
  auto* other = new CTsFrameButton(props);
  root_->AddChild(other);
  other->SetFocus();
  dialog_->SetVisible(true);
  EXPECT_EQ(g_focusedFrame, dialog_->m_randomButton);
  // Shown again by another level button: hiding still gives the focus back.
  dialog_->SetVisible(true);
  Tap(dialog_->m_cancelButton);
  EXPECT_FALSE(dialog_->IsVisible());
  // The second SetVisible(true) came while Random had the focus. Had it noted the focus holder
  // again, hiding would hand the focus to Random instead of this button.
  EXPECT_EQ(g_focusedFrame, other);
}

TEST_F(NewGameDialog, WithTheHtmlValueTheSixthButtonGeneratesTheDailyBoards) {
  g_htmlValuePresent = 1;
  Build();
  EXPECT_EQ(Text(dialog_->m_resetButton->m_caption), "Generate Daily");
  dialog_->SetVisible(true);
  // A generation whose hand-over has not run yet still holds the solver and
  // keeps the daily boards from starting, so the tap shows only what the
  // button does itself: no question, the dialog gone.
  ASSERT_TRUE(g_gameDocument.StartGeneration(1, 1, true, false, false, false, false, false));
  g_gameDocument.generator.Join();
  ASSERT_TRUE(SolveGuard::Busy());
  platform::ClearSoundLog();
  Tap(dialog_->m_resetButton);
  EXPECT_FALSE(TsMessageBox(dialog_)->IsVisible());
  EXPECT_FALSE(dialog_->IsVisible());
  EXPECT_EQ(Plays(134), 1);
  // Runs the waiting hand-over, so that the generation started above does not stay pending after
  // the test.
  DrainGeneratorHandOvers();
}

// The daily boards' hand-overs, in order, passed on to the game.
class DailyRecorder : public CGameLink {
 public:
  // The leading :: is needed: inside the class the plain name finds this method, which would then
  // call itself without end. The same holds for LoadGeneratedBoard below.
  void ClearHintsAndRefresh() override { ::ClearHintsAndRefresh(); }
  void LoadGeneratedBoard(const CGeneratorJob& job) override {
    seeds.push_back(job.requestedSeed);
    levels.push_back(job.level);
    ::LoadGeneratedBoard(job);
  }
  // The two lists run in parallel: entry i of both comes from the same hand-over.
  std::vector<int32_t> seeds, levels;
};

TEST_F(NewGameDialog, DailyBoardsFromTheShownSeed) {
  g_htmlValuePresent = 1;
  Build();
  link_.seedSource = dialog_;
  DailyRecorder recorder;
  SetGameLink(&recorder);
  dialog_->SetSeedDigits(123456);
  dialog_->SetVisible(true);
  Tap(dialog_->m_resetButton);
  // The recorder is a local object, so the link must be cleared before it goes out of scope. All
  // five boards have to be handed over within the tap, since nothing is recorded after this.
  SetGameLink(nullptr);
  EXPECT_FALSE(dialog_->IsVisible());
  EXPECT_FALSE(TsMessageBox(dialog_)->IsVisible());
  // The seeds rise by 100000 from level 1 to level 5, and the shown seed itself falls to level 2.
  EXPECT_EQ(recorder.seeds, (std::vector<int32_t>{23456, 123456, 223456, 323456, 423456}));
  EXPECT_EQ(recorder.levels, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  // The eXtreme board stays, solved from its givens.
  EXPECT_EQ(g_gameDocument.seed.level, 5);
  int clues = 0;
  for (int cell = 0; cell < 81; ++cell) {
    clues += g_gameDocument.board.givens[cell] != 0;
    EXPECT_NE(g_gameDocument.board.solution[cell], 0) << cell;
  }
  // A 9 by 9 sudoku with a single solution needs at least 17 clues.
  EXPECT_GT(clues, 16);
}

TEST_F(NewGameDialog, OkAndGlRefuseWhileABoardIsGenerated) {
  Build();
  dialog_->SetVisible(true);
  // The counters listen to the buttons' own signals, so a count of 0 means that the click was
  // never announced, not that some handler turned it down.
  Counter ok(dialog_->m_okButton->ClickedSignal());
  Counter gl(dialog_->m_glButton->ClickedSignal());
  ASSERT_TRUE(g_gameDocument.StartGeneration(1, 1, true, false, false, false, false, false));
  // The worker has finished; its hand-over waits for the next frame, and
  // until then the generation runs: its board is still to come.
  g_gameDocument.generator.Join();
  ASSERT_TRUE(GeneratorRunning());
  platform::ClearSoundLog();
  Tap(dialog_->m_okButton);
  Tap(dialog_->m_glButton);
  EXPECT_EQ(ok.fired, 0);
  EXPECT_EQ(gl.fired, 0);
  EXPECT_EQ(Plays(134), 2);
  EXPECT_FALSE(dialog_->m_okButton->IsDown());
  EXPECT_TRUE(dialog_->IsVisible());

  DrainGeneratorHandOvers();
  ASSERT_FALSE(GeneratorRunning());
  // The same two taps now get through, which shows that the running generation was what blocked
  // them.
  Tap(dialog_->m_okButton);
  Tap(dialog_->m_glButton);
  EXPECT_EQ(ok.fired, 1);
  EXPECT_EQ(gl.fired, 1);
}

TEST_F(NewGameDialog, LaidOutOnTheBoard) {
  for (const gametest::ScreenShape& shape : {gametest::kScreens[0], gametest::kScreens[4]}) {
    Build(shape);
    const int s = Scale();
    const TsRect b = dialog_->GetBounds();
    // m centres six wheels of 20 units, and g is the gap around three buttons of 70 units, four
    // gaps in a row. Both divisions round down: at scale 1 and width 241, m is 60 and g is 7.
    const int32_t m = (b.Width() - 120 * s) / 2, g = (b.Width() - 3 * 70 * s) / 4;
    const int32_t y = b.top + (b.Height() - 40 * s) / 2 - 51 * s;
    EXPECT_EQ(dialog_->m_wheels[5]->GetBounds(), (TsRect{b.left + m, y, b.left + m + 20 * s, y + 40 * s}));
    EXPECT_EQ(dialog_->m_wheels[0]->GetBounds(),
              (TsRect{b.left + m + 100 * s, y, b.left + m + 120 * s, y + 40 * s}));
    EXPECT_EQ(dialog_->m_levelLabel->GetBounds(),
              (TsRect{b.left + m, b.top + 33 * s, b.left + m + 120 * s, b.top + 50 * s}));
    EXPECT_EQ(dialog_->m_scoreLabel->GetBounds(),
              (TsRect{b.left + 10 * s, b.bottom - 81 * s, b.right - 10 * s, b.bottom - 64 * s}));
    // The reset button covers the first two columns and the gap between them, 140 units plus g. GL
    // takes the third column, with OK directly under it, and Cancel sits under the left part of
    // the reset button.
    EXPECT_EQ(dialog_->m_resetButton->GetBounds(),
              (TsRect{b.left + g, b.bottom - 60 * s, b.left + 2 * g + 140 * s, b.bottom - 35 * s}));
    EXPECT_EQ(dialog_->m_glButton->GetBounds(), (TsRect{b.left + 3 * g + 140 * s, b.bottom - 60 * s,
                                                        b.left + 3 * g + 210 * s, b.bottom - 35 * s}));
    EXPECT_EQ(dialog_->m_okButton->GetBounds(), (TsRect{b.left + 3 * g + 140 * s, b.bottom - 35 * s,
                                                        b.left + 3 * g + 210 * s, b.bottom - 10 * s}));
    EXPECT_EQ(dialog_->m_cancelButton->GetBounds(),
              (TsRect{b.left + g, b.bottom - 35 * s, b.left + g + 70 * s, b.bottom - 10 * s}));
  }
}

}  // namespace
