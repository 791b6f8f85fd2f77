/*
 * Tests the pad that opens beside a tapped cell and edits that cell, placing a value in pen mode
 * and toggling marks in pencil mode. The fixture builds no frames by itself, so each test builds
 * its screen shape first, and those that play then load a puzzle, open the pad and tap its keys.
 * Results are read back from the global game document, the sound log and the drawn pixels.
 */
#include "game/play/number_pad.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "engine/generator/generator.h"
#include "engine/solver/solve_guard.h"
#include "tests/game/play/play_fixture.h"

namespace {

using gametest::kScreens;
using playtest::LoadPuzzle;
using playtest::PlayScreenTest;

// Each UTF-16 unit is cut to one char, which is enough for plain ASCII captions. A null buffer
// gives an empty string.
std::string Text(const CTsString& s) {
  std::string out;
  for (const char16_t* p = s.Buffer(); p != nullptr && *p != 0; ++p) out += static_cast<char>(*p);
  return out;
}

// The three channels of an RGB565 pixel on one scale.
int Brightness(uint16_t p) {
  // Red and blue have five bits and green six, so the first two are doubled. White gives 62 + 63 +
  // 62 = 187.
  return ((p >> 11) & 0x1F) * 2 + ((p >> 5) & 0x3F) + (p & 0x1F) * 2;
}

class NumberPad : public PlayScreenTest {
 protected:
  // Taps the empty cell with nothing selected, which opens the pad there.
  void OpenAt(int column, int row) {
    TapCell(column, row);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(Pad()->IsVisible());
  }
  void TapKey(int column, int row) { Tap(Pad()->Button(column, row)->GetBounds()); }
  // Digits run along the rows: 4 is column 0, row 1, and 9 is column 2, row 2. The fourth row
  // holds clear, mode and close.
  void TapDigit(int d) { TapKey((d - 1) % 3, (d - 1) / 3); }
  void TapClear() { TapKey(0, 3); }
  void TapMode() { TapKey(1, 3); }
  void TapClose() { TapKey(2, 3); }
  void SetPencil(int column, int row, uint16_t marks) {
    // The document keeps marks inverted, a set bit meaning no mark, and PencilMarks turns them
    // back. Marks 0x3, the digits 1 and 2, are stored as 508.
    g_gameDocument.board.pencil[CellIndex(column, row)] = static_cast<uint16_t>(511 & ~marks);
  }
};

TEST_F(NumberPad, ItsKeysStandInThreeColumnsOfFour) {
  for (const gametest::ScreenShape& shape : {kScreens[0], kScreens[4]}) {
    Build(shape);
    const int k = 20 * Scale();
    // The extra 16 units each way are room for the shadows and must not widen the keys. At scale 1
    // the key in column 1, row 1 covers 30 to 50 across and 40 to 60 down.
    Pad()->SetBounds(10, 20, 10 + 3 * k + 16 * Scale(), 20 + 4 * k + 16 * Scale());
    for (int c = 0; c < 3; ++c) {
      for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(Pad()->Button(c, r)->GetBounds(),
                  (TsRect{10 + c * k, 20 + r * k, 10 + (c + 1) * k, 20 + (r + 1) * k}));
      }
    }
    EXPECT_EQ(Text(Pad()->Button(1, 1)->m_caption), "5");
    EXPECT_EQ(Text(Pad()->Button(2, 2)->m_caption), "9");
    EXPECT_EQ(Text(Pad()->Button(2, 3)->m_caption), "X");
  }
}

TEST_F(NumberPad, OpensBesideTheTappedCellAndPlacesItsDigit) {
  for (const gametest::ScreenShape& shape : {kScreens[0], kScreens[4], kScreens[5]}) {
    SCOPED_TRACE(gametest::ShapeName(shape));
    Build(shape);
    // The fixture resets the game once for each test, but this loop plays one game per shape, so
    // the 4 placed in the last round has to go.
    playtest::ResetGame();
    StartPuzzle();
    OpenAt(2, 0);
    platform::Point centre;
    Board()->GetCellCentre(2, 0, &centre);
    EXPECT_EQ(Pad()->GetBounds(), NumberPadBounds(boardRect_, centre.x, centre.y, Pad()->m_style, HiRes()));
    EXPECT_TRUE(Pad()->InPenMode());
    EXPECT_EQ(g_focusedFrame, Pad()->Button(1, 1));
    platform::ClearSoundLog();
    TapDigit(4);
    EXPECT_EQ(Value(2, 0), 4);
    EXPECT_EQ(Plays(145), 2);
    EXPECT_FALSE(Pad()->IsVisible());
    // A given opens nothing.
    TapCell(0, 0);
    EXPECT_FALSE(Pad()->IsVisible());
  }
}

TEST_F(NumberPad, InPencilModeItsDigitsToggleMarks) {
  Build(kScreens[0]);
  StartPuzzle();
  g_options.keepNumberPadOpen = 1;
  OpenAt(1, 1);
  TapMode();
  EXPECT_FALSE(Pad()->InPenMode());
  EXPECT_EQ(Pad()->Button(0, 0)->m_own.digit, 0);
  TapDigit(4);
  TapDigit(6);
  // The mask is 8 + 32 = 40, and the second tap on 4 leaves 32.
  EXPECT_EQ(PencilMarks(1, 1), (1 << 3) | (1 << 5));
  EXPECT_EQ(Value(1, 1), 0);
  // Kept open for more marks.
  EXPECT_TRUE(Pad()->IsVisible());
  TapDigit(4);
  EXPECT_EQ(PencilMarks(1, 1), 1 << 5);
  TapMode();
  EXPECT_TRUE(Pad()->InPenMode());

  // The option changes while the pad is open and counts from the next digit, without the pad being
  // opened again.
  g_options.keepNumberPadOpen = 0;
  TapMode();
  TapDigit(2);
  EXPECT_FALSE(Pad()->IsVisible());
}

TEST_F(NumberPad, ClearErasesTheValueInPenModeAndTheMarksOtherwise) {
  Build(kScreens[0]);
  StartPuzzle();
  // Pen mode, a placed value: erased, the marks stay.
  g_gameDocument.EnterDigit(2, 0, 4);
  // The marks are written after the digit, so the setup holds whatever EnterDigit does to them.
  SetPencil(2, 0, 0x3);
  OpenAt(2, 0);
  platform::ClearSoundLog();
  TapClear();
  EXPECT_EQ(Value(2, 0), 0);
  EXPECT_EQ(PencilMarks(2, 0), 0x3);
  EXPECT_EQ(Plays(145), 2);
  EXPECT_FALSE(Pad()->IsVisible());
  // Pen mode on an empty cell: the marks go.
  OpenAt(2, 0);
  // The first clear left the cell without a value but with marks 1 and 2, which makes it the
  // second case as it stands.
  TapClear();
  EXPECT_EQ(PencilMarks(2, 0), 0);
  // Pencil mode on a value: the marks go, the value stays.
  g_gameDocument.EnterDigit(2, 0, 4);
  SetPencil(2, 0, 0x10);
  OpenAt(2, 0);
  TapMode();
  TapClear();
  EXPECT_EQ(Value(2, 0), 4);
  EXPECT_EQ(PencilMarks(2, 0), 0);
  EXPECT_EQ(Board()->Cell(2, 0)->m_own.digit, 4);
}

TEST_F(NumberPad, InEditModeTheModeKeyReadsXAndCloses) {
  Build(kScreens[0]);
  LoadPuzzle();
  EnterEditMode();
  OpenAt(2, 0);
  EXPECT_EQ(Text(Pad()->m_modeButton->m_caption), "X");
  TapMode();
  EXPECT_FALSE(Pad()->IsVisible());
  // The tap closed the pad without switching to pencil mode on the way.
  EXPECT_TRUE(Pad()->InPenMode());

  StartPuzzle();
  OpenAt(2, 0);
  // The same pad served edit mode a moment ago, so its caption has to follow the game mode.
  EXPECT_EQ(Text(Pad()->m_modeButton->m_caption), "?");
}

TEST_F(NumberPad, EveryShowStartsInPenModeAndGivesTheFocusBack) {
  Build(kScreens[0]);
  StartPuzzle();
  Play()->m_fileButton->SetFocus();
  CTsFrame* before = g_focusedFrame;
  OpenAt(2, 0);
  TapMode();
  ASSERT_FALSE(Pad()->InPenMode());
  // Shown again while open: the focus taken at the first show stays.
  Pad()->SetVisible(true);
  EXPECT_TRUE(Pad()->InPenMode());
  TapClose();
  EXPECT_FALSE(Pad()->IsVisible());
  // Had the second show recorded the focus afresh, one of the pad's own keys could have been given
  // back here instead of the file button.
  EXPECT_EQ(g_focusedFrame, before);
  OpenAt(4, 4);
  EXPECT_TRUE(Pad()->InPenMode());
}

TEST_F(NumberPad, ATapBesideItsKeysClosesIt) {
  Build(kScreens[0]);
  StartPuzzle();
  OpenAt(2, 0);
  const TsRect b = Pad()->GetBounds();
  // The shadows' room right of the keys.
  uitest::Tap(*root_, b.right - 4, b.top + 10);
  // The point is inside the pad's bounds but past its last column, so no key takes the tap.
  EXPECT_FALSE(Pad()->IsVisible());
  EXPECT_EQ(Value(2, 0), 0);
}

TEST_F(NumberPad, ItsShadowsLieRightOfAndBelowTheKeys) {
  for (const gametest::ScreenShape& shape : {kScreens[0], kScreens[4]}) {
    Build(shape);
    const int s = Scale();
    // The keys fill 60 by 80 units and the other 16 each way are for shadows. The first two
    // samples lie 2 units past the keys, the last two 1 pixel outside the pad.
    const TsRect b{20 * s, 20 * s, 20 * s + 76 * s, 20 * s + 96 * s};
    Pad()->SetBounds(b.left, b.top, b.right, b.bottom);
    Pad()->SetVisible(true);
    // The ground is white so that a shadow can only darken it.
    Fill(0xFFFF);
    Pad()->Draw(nullptr, b, 255);
    // Darker than the white they fall on, right of the keys and below them.
    EXPECT_LT(Brightness(Pixel(b.left + 60 * s + 2 * s, b.top + 40 * s)), Brightness(0xFFFF));
    EXPECT_LT(Brightness(Pixel(b.left + 30 * s, b.top + 80 * s + 2 * s)), Brightness(0xFFFF));
    // Nothing beyond the pad's bounds.
    EXPECT_EQ(Pixel(b.right + 1, b.top + 40 * s), 0xFFFF);
    EXPECT_EQ(Pixel(b.left + 30 * s, b.bottom + 1), 0xFFFF);
  }
}

TEST_F(NumberPad, WhileABoardIsGeneratedItsKeysDoNothing) {
  Build(kScreens[0]);
  StartPuzzle();
  OpenAt(2, 0);
  // A generation holds the solver while it searches.
  ASSERT_TRUE(SolveGuard::TryAcquire());
  {
    // The lock covers just the change of the flag. Held during the taps, it would block any code
    // they run on this thread that takes the same mutex.
    std::lock_guard<std::mutex> lock(g_generatorMutex);
    g_generatorRunning = 1;
  }
  platform::ClearSoundLog();
  TapDigit(4);
  TapClear();
  {
    // The flag and the solver guard are globals that outlive the test, so both are put back before
    // the checks.
    std::lock_guard<std::mutex> lock(g_generatorMutex);
    g_generatorRunning = 0;
  }
  SolveGuard::Release();
  EXPECT_EQ(Value(2, 0), 0);
  // Each of the two refused taps plays effect 134, and 145, heard when a digit is placed or
  // cleared, stays silent.
  EXPECT_EQ(Plays(134), 2);
  EXPECT_EQ(Plays(145), 0);
}

}  // namespace
