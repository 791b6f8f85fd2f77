/*
 * Drives a whole play screen through the fixture: taps and drags go in at the root window, and the
 * results are read from the widgets, the game's globals, the sound log and drawn pixels. A test
 * calls Build with a screen shape before it touches Play(). Those that need a game then call
 * StartPuzzle for a running timed one, or LoadPuzzle and EnterEditMode for an untimed one. Some
 * tests skip the input and call UpdateToolbar or ShowScoreChange directly, or set a flag by hand
 * to reach a state that taps would disturb.
 */
#include "game/play/play_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/hints/hint_step.h"
#include "game/board/mark_colours.h"
#include "game/controller/controller_view.h"
#include "game/controller/game_commands.h"
#include "platform/kit/keys.h"
#include "tessel/ui/widgets/image_viewer.h"
#include "tests/game/play/play_fixture.h"

namespace {

using gametest::kScreens;
using gametest::ScreenShape;
using playtest::LoadPuzzle;
using playtest::PlayScreenTest;

// Narrows each character to one byte, which is enough for the digits compared here. A null buffer
// gives an empty string.
std::string Text(const CTsString& s) {
  std::string out;
  for (const char16_t* p = s.Buffer(); p != nullptr && *p != 0; ++p) out += static_cast<char>(*p);
  return out;
}

class PlayScreenFrames : public PlayScreenTest {};

// The play screen's top on the seven screens, as the game screen places it.
TEST_F(PlayScreenFrames, EveryControlTakesItsPlaceOnTheSevenScreens) {
  // In the order of kScreens. These tops equal the area tops that the layout test feeds in, which
  // ties that table to where the game screen really puts the play screen.
  const int tops[7] = {258, 18, 178, 258, 516, 36, 356};
  for (int i = 0; i < 7; ++i) {
    const ScreenShape& shape = kScreens[i];
    SCOPED_TRACE(gametest::ShapeName(shape));
    // Play() is fetched again after each Build, so the references below belong to the shape being
    // tested.
    Build(shape);
    const CPlayScreen& p = *Play();
    const PlayScreenGeometry& g = p.Geometry();
    const int s = Scale();
    EXPECT_EQ(p.GetBounds().top, tops[i]);
    EXPECT_EQ(p.GetBounds().bottom, shape.height);
    EXPECT_EQ(p.m_fileButton->GetBounds(), g.slots[6]);
    EXPECT_EQ(p.m_newBoardButton->GetBounds(), g.slots[7]);
    EXPECT_EQ(p.m_restartButton->GetBounds(), g.slots[8]);
    // Restart and play share slot 8, so their visibility has to follow the game mode. The commands
    // test taps play in modes 1 and 2 and finds restart in mode 3.
    EXPECT_EQ(p.m_playButton->GetBounds(), g.slots[8]);
    EXPECT_EQ(p.m_checkButton->GetBounds(), g.slots[11]);
    EXPECT_EQ(p.m_newBoardStateButton->GetBounds(), g.slots[0]);
    EXPECT_EQ(p.m_levelButtons[0]->GetBounds(), g.slots[1]);
    EXPECT_EQ(p.m_levelButtons[4]->GetBounds(), g.slots[5]);
    // The last level button and the full hint button share slot 5 in the same way.
    EXPECT_EQ(p.m_fullHintButton->GetBounds(), g.slots[5]);
    for (const TsRect& slot : g.slots) {
      EXPECT_EQ(slot.Width(), 40 * s);
      EXPECT_EQ(slot.Height(), 15 * s);
    }
    EXPECT_EQ(p.m_penBar->GetBounds(), g.penBar);
    // The colour bar takes exactly the pen bar's place, because the bar switch shows one of the
    // two at a time.
    EXPECT_EQ(p.m_colourBar->GetBounds(), g.penBar);
    EXPECT_EQ(p.m_pencilBar->GetBounds(), g.pencilBar);
    EXPECT_EQ(p.m_pauseButton->GetBounds(), g.pause);
    EXPECT_EQ(p.m_timeLabel->GetBounds(), g.timeLabel);
    EXPECT_EQ(p.m_scoreLabel->GetBounds(), g.scoreLabel);
    EXPECT_EQ(p.m_plate->GetBounds(), g.plate);
    // The plate is translucent on the 240 and 480 squares alone; the 320 square is opaque like the
    // oblong screens.
    EXPECT_EQ(p.m_plate->GetAlpha(), shape.width == shape.height && shape.width != 320 ? 200 : 255);
    // The bars' buttons: 16 x 14 (32 x 28) with the bar's gaps.
    const TsRect b1 = p.m_penBar->Button(1)->GetBounds();
    const TsRect b0 = p.m_penBar->Button(0)->GetBounds();
    EXPECT_EQ(b1.Width(), 16 * s);
    // The gap belongs to the button's own height: 14 + 1 = 15, the full height of the bar on
    // 240x320.
    EXPECT_EQ(b1.Height(), 14 * s + g.barGrid.gapY);
    // Buttons are numbered across first. In one row button 1 starts where button 0 ends; in two
    // columns it stands beside it at the same top. Button 9 must end at the bar's edge either way,
    // so no space is left over.
    if (g.barGrid.columns == 10) {
      EXPECT_EQ(b1.left, b0.right);
      EXPECT_EQ(p.m_penBar->Button(9)->GetBounds().right, g.penBar.right);
    } else {
      EXPECT_EQ(b1.top, b0.top);
      EXPECT_EQ(p.m_penBar->Button(9)->GetBounds().bottom, g.penBar.bottom);
    }
  }
}

TEST_F(PlayScreenFrames, TheToolbarFollowsTheControllersFlags) {
  Build(kScreens[0]);
  CPlayScreen& p = *Play();
  struct Case {
    // The first six flags are UpdateToolbar's arguments in order; the six on the next line are the
    // visibility expected from them.
    bool timing, scoring, scramble, hints, play, moves;
    bool time, pause, score, viewer, barSwitch, trail;
  };
  const Case cases[] = {
      {true, false, false, false, true, false, true, true, false, false, true, false},
      {true, false, false, true, true, true, true, true, false, true, true, true},
      // A scored game never offers the trail, even with moves made.
      {true, true, true, false, true, true, true, true, true, false, true, false},
      // A Scramble game that is no longer scored hides it too.
      {false, false, true, false, true, true, false, false, false, false, true, false},
      {false, true, false, false, false, false, false, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    // Start each row from a toggle that is down but hidden, so neither expectation can pass on
    // what the previous row left behind.
    p.m_moveTrailToggle->m_down = 1;
    p.m_moveTrailToggle->SetVisible(false);
    p.UpdateToolbar(c.timing, c.scoring, c.scramble, c.hints, c.play, c.moves);
    EXPECT_EQ(p.m_timeLabel->IsVisible(), c.time);
    // Pause needs timing or scoring, not the time label: the last row has scoring without timing
    // and expects the button without the label.
    EXPECT_EQ(p.m_pauseButton->IsVisible(), c.pause);
    EXPECT_EQ(p.m_scoreLabel->IsVisible(), c.score);
    EXPECT_EQ(p.m_hintViewerButton->IsVisible(), c.viewer);
    EXPECT_EQ(p.m_barSwitchToggle->IsVisible(), c.barSwitch);
    EXPECT_EQ(p.m_moveTrailToggle->IsVisible(), c.trail);
    // In play mode the toggle goes up when it cannot be offered, except in
    // a Scramble game, where it only hides; outside play mode it is left.
    EXPECT_EQ(p.m_moveTrailToggle->IsDown(), !c.play || (c.moves && !c.scoring));
  }
}

TEST_F(PlayScreenFrames, TheHintViewerButtonLeavesTheScoreLabelWhileItShows) {
  Build(kScreens[0]);
  CPlayScreen& p = *Play();
  const PlayScreenGeometry& g = p.Geometry();
  // Scoring shows the label, so the button drops one toolbar row, from top 275 to 290.
  p.UpdateToolbar(true, true, true, true, true, false);
  EXPECT_EQ(p.m_hintViewerButton->GetBounds(), (TsRect{33, 290, 49, 305}));
  p.UpdateToolbar(true, false, false, true, true, false);
  EXPECT_EQ(p.m_hintViewerButton->GetBounds(), g.hintViewerButton);
  // The controller hides the label on its own when scoring stops; the next
  // draw puts the button back.
  p.UpdateToolbar(true, true, true, true, true, false);
  p.m_scoreLabel->SetVisible(false);
  // Hiding the label does not move the button by itself; the position is worked out again during
  // the draw.
  DrawAll();
  EXPECT_EQ(p.m_hintViewerButton->GetBounds(), (TsRect{33, 275, 49, 290}));
}

TEST_F(PlayScreenFrames, AScoreChangeShowsItsSizeOnRedForALossAndGreenForAGain) {
  Build(kScreens[0]);
  CFadingLabel& popup = *Play()->m_scoreChange;
  EXPECT_FALSE(popup.IsVisible());
  Play()->ShowScoreChange(-50);
  EXPECT_TRUE(popup.IsVisible());
  // The text drops the minus sign, so the background colour alone tells a loss from a gain.
  EXPECT_EQ(Text(popup.m_text), "50");
  // Red is the low byte of these colours, so 0x6464FF is a light red and 0x64FF64 a light green.
  EXPECT_EQ(popup.m_skin.m_backgroundColour, 0x6464FFu);
  Play()->ShowScoreChange(200);
  EXPECT_EQ(Text(popup.m_text), "200");
  EXPECT_EQ(popup.m_skin.m_backgroundColour, 0x64FF64u);
  Play()->ShowScoreChange(0);
  EXPECT_EQ(Text(popup.m_text), "0");
  // Zero counts as a gain and is still shown.
  EXPECT_EQ(popup.m_skin.m_backgroundColour, 0x64FF64u);
}

TEST_F(PlayScreenFrames, TheScoreChangeStaysOpaqueForTwentyTwoDrawsAndGoesAtTheFortySeventh) {
  Build(kScreens[0]);
  CFadingLabel& popup = *Play()->m_scoreChange;
  Play()->ShowScoreChange(-50);
  const TsRect r = popup.GetBounds();
  // The fill's colour at the popup's centre-left, on black.
  const uint16_t red = platform::ColourToRGB565(0x6464FF);
  // Visibility is asserted before each draw, so the popup must survive 46 draws and be hidden by
  // the 47th. The fade advances per draw, not by elapsed time.
  for (int draw = 1; draw <= 47; ++draw) {
    ASSERT_TRUE(popup.IsVisible()) << draw;
    // Each frame starts from black, so any loss of opacity darkens the pixel and it stops matching
    // the full colour.
    DrawAll(0);
    const uint16_t pixel = Pixel(r.left + 1, r.top + 1);
    if (draw <= 22) {
      EXPECT_EQ(pixel, red) << draw;
    }
    if (draw == 23) {
      EXPECT_NE(pixel, red) << draw;
    }
  }
  EXPECT_FALSE(popup.IsVisible());
  // The popup hides while its alpha is still 23, so the fade does not run down to zero first.
  EXPECT_EQ(popup.GetAlpha(), 23);
  // Shown again, it starts over.
  Play()->ShowScoreChange(10);
  EXPECT_EQ(popup.GetAlpha(), CFadingLabel::kStartAlpha);
}

TEST_F(PlayScreenFrames, APauseOutsideATimedGameDoesNothing) {
  Build(kScreens[0]);
  LoadPuzzle();
  EnterEditMode();
  ASSERT_FALSE(g_timingOn);
  // Shown by hand so that the tap has a button to land on; an untimed toolbar does not offer it.
  Play()->m_pauseButton->SetVisible(true);
  Tap(Play()->m_pauseButton->GetBounds());
  EXPECT_FALSE(g_timerPaused);
  EXPECT_FALSE(MessageBox()->IsVisible());
}

TEST_F(PlayScreenFrames, PauseHoldsTheClockUntilItsMessageIsAnswered) {
  Build(kScreens[0]);
  StartPuzzle();
  ASSERT_TRUE(g_stopwatch.m_running);
  // A known reading, compared exactly at the end: stopping and resuming may neither add time nor
  // lose it.
  g_stopwatch.m_elapsed = 5000;
  Tap(Play()->m_pauseButton->GetBounds());
  EXPECT_TRUE(g_timerPaused);
  EXPECT_FALSE(g_stopwatch.m_running);
  ASSERT_TRUE(MessageBox()->IsVisible());
  EXPECT_EQ(link_.asked, GameQuestion::kPause);
  // The pause message has no cancel button, so the clock is resumed through OK.
  EXPECT_FALSE(MessageBox()->m_cancelButton->IsVisible());
  Tap(MessageBox()->m_okButton->GetBounds());
  EXPECT_FALSE(g_timerPaused);
  EXPECT_TRUE(g_stopwatch.m_running);
  EXPECT_EQ(g_stopwatch.m_elapsed, 5000u);
}

TEST_F(PlayScreenFrames, TheBarSwitchShowsThePenBarOrTheColourBar) {
  Build(kScreens[0]);
  StartPuzzle();
  CPlayScreen& p = *Play();
  ASSERT_TRUE(p.m_barSwitchToggle->IsVisible());
  // Select a digit first, so that the switch has something to let go.
  Tap(p.m_penBar->Button(4)->GetBounds());
  ASSERT_TRUE(p.m_penBar->IsDown(4));
  Tap(p.m_barSwitchToggle->GetBounds());
  EXPECT_TRUE(p.m_barSwitchToggle->IsDown());
  EXPECT_TRUE(p.m_colourBar->IsVisible());
  EXPECT_FALSE(p.m_penBar->IsVisible());
  // A bar that is hidden must not keep a selection, or a digit the player cannot see would still
  // be chosen. The colour bar is held to the same rule below.
  EXPECT_FALSE(p.m_penBar->IsDown(4));
  Tap(p.m_colourBar->Button(2)->GetBounds());
  Tap(p.m_barSwitchToggle->GetBounds());
  EXPECT_TRUE(p.m_penBar->IsVisible());
  EXPECT_FALSE(p.m_colourBar->IsVisible());
  EXPECT_FALSE(p.m_colourBar->IsDown(2));
}

TEST_F(PlayScreenFrames, ScribblingKeepsTheColourBarAndGoesBackToThePenBar) {
  Build(kScreens[0]);
  StartPuzzle();
  CPlayScreen& p = *Play();
  CTsFrameCanvas& canvas = *Board()->Canvas();
  // Set before scribbling starts, so that the swatch must be picked from the brush's present
  // colour and not from a default.
  canvas.SetBrushColour(MarkColour(5));
  Tap(p.m_scribbleToggle->GetBounds());
  EXPECT_TRUE(canvas.IsVisible());
  // Scribbling brings up the colour bar and presses the bar switch by itself.
  EXPECT_TRUE(p.m_colourBar->IsVisible());
  EXPECT_TRUE(p.m_barSwitchToggle->IsDown());
  // The swatch of the brush's colour is down.
  EXPECT_TRUE(p.m_colourBar->IsDown(5));
  // While scribbling the bar switch will not let the colour bar go.
  Tap(p.m_barSwitchToggle->GetBounds());
  EXPECT_TRUE(p.m_barSwitchToggle->IsDown());
  EXPECT_TRUE(p.m_colourBar->IsVisible());
  EXPECT_FALSE(p.m_penBar->IsVisible());
  Tap(p.m_scribbleToggle->GetBounds());
  EXPECT_FALSE(canvas.IsVisible());
  // The pen bar was showing before the scribbling, so it returns; the second half starts from the
  // colour bar and expects that to stay.
  EXPECT_FALSE(p.m_barSwitchToggle->IsDown());
  EXPECT_TRUE(p.m_penBar->IsVisible());

  // With the colour bar already showing, it stays after the scribbling.
  Tap(p.m_barSwitchToggle->GetBounds());
  ASSERT_TRUE(p.m_colourBar->IsVisible());
  Tap(p.m_scribbleToggle->GetBounds());
  Tap(p.m_scribbleToggle->GetBounds());
  EXPECT_FALSE(canvas.IsVisible());
  EXPECT_TRUE(p.m_barSwitchToggle->IsDown());
  EXPECT_TRUE(p.m_colourBar->IsVisible());
}

TEST_F(PlayScreenFrames, DraggingOffThePencilHintClearsThePencilMarksInsteadOfTogglingTheHint) {
  Build(kScreens[0]);
  StartPuzzle();
  CPlayScreen& p = *Play();
  // The two words become 493 and 255. Neither is 0 nor the full 511, so both cells have to change
  // when the marks are cleared.
  g_gameDocument.board.pencil[CellIndex(2, 0)] = static_cast<uint16_t>(511 & ~0x12);
  g_gameDocument.board.pencil[CellIndex(8, 8)] = static_cast<uint16_t>(511 & ~0x100);
  const TsRect b = p.m_pencilHintButton->GetBounds();
  platform::ClearSoundLog();
  // The press and the first move stay inside the button and the last point lies 30 pixels above
  // it, so the release happens outside. That is what sets this gesture apart from a tap.
  uitest::Drag(*root_, {{b.left + 5, b.top + 5}, {b.left + 10, b.top + 6}, {b.left + 10, b.top - 30}});
  EXPECT_EQ(PencilMarks(2, 0), 0);
  EXPECT_EQ(PencilMarks(8, 8), 0);
  // One sound for the whole clearing, not one per cell.
  EXPECT_EQ(Plays(132), 1);
  EXPECT_FALSE(g_hintList.HasKind(kHintPencil));
  // The cells show the board's marks: none.
  EXPECT_EQ(Board()->Cell(2, 0)->m_own.pencilMarks, 0);

  // A tap toggles the hint.
  Tap(b);
  EXPECT_TRUE(g_hintList.HasKind(kHintPencil));
  Tap(b);
  EXPECT_FALSE(g_hintList.HasKind(kHintPencil));
}

TEST_F(PlayScreenFrames, ATapOnTheBackgroundLetsEverythingGo) {
  Build(kScreens[0]);
  StartPuzzle();
  CPlayScreen& p = *Play();
  Tap(p.m_cellHintButton->GetBounds());
  ASSERT_GT(g_hintList.Count(), 0);
  Tap(p.m_pencilBar->Button(3)->GetBounds());
  // Pressed by hand, since a tap on this toggle would let go the pencil digit just chosen.
  p.m_revealCellToggle->m_down = 1;
  g_showMoveTrail = 1;
  // Between the time label and the bars, over the plate only.
  const PlayScreenGeometry& g = p.Geometry();
  // On this screen the point is x 76, y 261: past the time label's right edge at 75 and short of
  // the bars at 79.
  uitest::Tap(*root_, g.timeLabel.right + 1, g.timeLabel.top + 2);
  EXPECT_EQ(g_hintList.Count(), 0);
  EXPECT_FALSE(p.m_pencilBar->AnySelected());
  EXPECT_FALSE(p.m_revealCellToggle->IsDown());
  EXPECT_FALSE(g_showMoveTrail);
}

// Picking a bar digit lets the board toggles up; the toggles themselves
// let the bars go without being let up by that.
TEST_F(PlayScreenFrames, TheBoardTogglesStayDownWhenTheyLetTheBarsGo) {
  Build(kScreens[0]);
  StartPuzzle();
  CPlayScreen& p = *Play();
  // A move, so that the trail is offered.
  Tap(p.m_penBar->Button(4)->GetBounds());
  TapCell(2, 0);
  ASSERT_EQ(Value(2, 0), 4);
  ASSERT_TRUE(p.m_moveTrailToggle->IsVisible());
  // Choose a digit again, so that the trail toggle has a selection to release.
  Tap(p.m_penBar->Button(6)->GetBounds());
  Tap(p.m_moveTrailToggle->GetBounds());
  EXPECT_TRUE(p.m_moveTrailToggle->IsDown());
  EXPECT_FALSE(p.m_penBar->AnySelected());
  EXPECT_TRUE(g_showMoveTrail);
  Tap(p.m_penBar->Button(6)->GetBounds());
  // The other direction: choosing a digit releases the toggle. Both rules act on the same
  // controls, so the toggle's own release of the bars must not set off this one.
  EXPECT_FALSE(p.m_moveTrailToggle->IsDown());

  Tap(p.m_revealCellToggle->GetBounds());
  EXPECT_TRUE(p.m_revealCellToggle->IsDown());
  EXPECT_FALSE(p.m_penBar->AnySelected());
  // Timing runs, so the reveal asks first.
  EXPECT_EQ(link_.asked, GameQuestion::kRevealCell);
}

TEST_F(PlayScreenFrames, TheToolbarsButtonsRunTheirCommands) {
  Build(kScreens[0]);
  CPlayScreen& p = *Play();
  LoadPuzzle();
  EnterEditMode();
  // Untimed, the solution shows at once.
  Tap(p.m_solutionButton->GetBounds());
  // The modes as the taps below reach them: 4 shows the solution, 2 edits, 3 plays and 1 is the
  // file toolbar.
  EXPECT_EQ(g_gameMode, 4);
  EXPECT_EQ(Value(2, 0), playtest::Digit(playtest::kSolution, 2, 0));
  Tap(p.m_backButton->GetBounds());
  EXPECT_EQ(g_gameMode, 2);
  // The cell is empty in the puzzle, so going back must take the solution's digit away again.
  EXPECT_EQ(Value(2, 0), 0);
  Tap(p.m_playButton->GetBounds());
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_TRUE(p.m_restartButton->IsVisible());
  Tap(p.m_fileButton->GetBounds());
  EXPECT_EQ(g_gameMode, 1);
  EXPECT_TRUE(p.m_loadButton->IsVisible());
  // Cleared just before saving, so that the count covers this tap alone.
  platform::ClearSoundLog();
  Tap(p.m_saveButton->GetBounds());
  EXPECT_EQ(Plays(122), 1);
  Tap(p.m_playButton->GetBounds());
  EXPECT_EQ(g_gameMode, 3);
  Tap(p.m_cellHintButton->GetBounds());
  EXPECT_GT(g_hintList.Count(), 0);
  EXPECT_TRUE(p.m_hintViewerButton->IsVisible());
  // Timed, the solution asks first.
  Tap(p.m_solutionButton->GetBounds());
  EXPECT_EQ(link_.asked, GameQuestion::kShowSolution);
  EXPECT_EQ(g_gameMode, 3);
  // Put the question away unanswered. The check below looks for a visible message box, and this
  // one would satisfy it by itself.
  MessageBox()->SetVisible(false);

  // A wrong digit makes the check fail.
  g_gameDocument.board.values[CellIndex(2, 0)] = 1;
  Tap(p.m_checkButton->GetBounds());
  EXPECT_TRUE(MessageBox()->IsVisible());
}

// On 320 x 320 the toolbar's slots leave gaps; the bottom row stands on
// black below the plate.
TEST_F(PlayScreenFrames, TheToolbarRowsStandOnBlackOnTheSquareLandscapeScreen) {
  Build(kScreens[3]);
  ASSERT_EQ(g_screen.m_metrics.GetLayoutKind(), 4);
  CPlayScreen& p = *Play();
  LoadPuzzle();
  EnterEditMode();
  const TsRect file = p.m_fileButton->GetBounds();
  // Start from white, so that a black pixel proves black was drawn there and not merely left.
  DrawAll(0xFFFF);
  // Slot 6 at x 0 and slot 7 at x 56 leave 16 pixels between them.
  EXPECT_EQ(Pixel(file.right + 8, 319), 0);
  // The gap runs from x 40 to 56, so x 48 misses both buttons. At y 312 the plate shows through,
  // while its page ends above row 319, the row tested for black.
  EXPECT_NE(Pixel(file.right + 8, file.top + 7), 0);
  EXPECT_NE(Pixel(file.right + 8, file.top + 7), 0xFFFF);
}

}  // namespace
