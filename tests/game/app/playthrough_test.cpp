// A whole game through the program's own input path: a board entered with
// the number pad in edit mode, Play, every digit chosen with the keyboard and
// placed with a tap, and the solved board's message and solution.
#include <gtest/gtest.h>

#include <string>

#include "engine/document/game_document.h"
#include "engine/solver/board_geometry.h"
#include "game/board/cell_control.h"
#include "game/play/digit_bar.h"
#include "game/play/number_pad.h"
#include "game/play/play_screen.h"
#include "model/game_flags.h"
#include "model/level_stats.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/widgets/text_box.h"
#include "tests/game/app/app_fixture.h"

namespace apptest {
namespace {

using controllertest::Digit;
using controllertest::kPuzzle;
using controllertest::kSolution;

// Plays one game from an empty board to its solved message, sending input to controls and reading
// results back from the global document and mode. Taps on a cell and then on a pad key fill in the
// puzzle while the mode is 2; the play button moves it to 3 and starts the timing; the last
// correct digit moves it to 4. Each stage needs the one before it, so the checks between them are
// mostly fatal.
class PlaythroughTest : public AppTest {
 protected:
  // Searches the pad column by column, skipping positions without a key, and gives null when no
  // key carries the digit.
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
  // Reads the document, not the drawn cell, so a tap counts only once it has changed the board
  // itself.
  int Value(int column, int row) const { return g_gameDocument.board.values[CellIndex(column, row)]; }
  std::string MessageText() const {
    const CTsString& text = TsMessageBox(&Screen())->m_textBox->GetSourceText();
    // A text without a buffer is read as empty, so the conversion is not handed a null pointer.
    return TsUtf16ToUtf8(text.Buffer() != nullptr ? text.Buffer() : u"");
  }
};

TEST_F(PlaythroughTest, BoardEnteredWithThePadIsPlayedWithKeysAndTapsUntilSolved) {
  Start();
  RunPastSplash();
  CGameScreen& s = Screen();
  ASSERT_EQ(g_gameMode, 2);

  int givens = 0;
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      const int digit = Digit(kPuzzle, column, row);
      if (digit == 0) continue;
      // The tap has to come first: it opens the pad whose key is tapped next, and that key closes
      // the pad again.
      Tap(s.m_boardView->Cell(column, row));
      ASSERT_TRUE(s.m_numberPad->IsVisible()) << column << "," << row;
      Tap(PadKey(digit));
      ASSERT_EQ(Value(column, row), digit) << column << "," << row;
      EXPECT_FALSE(s.m_numberPad->IsVisible());
      ++givens;
      harness_->StepFrames(1);
    }
  }
  ASSERT_EQ(givens, 30);

  Tap(s.m_playScreen->m_playButton);
  harness_->StepFrames(2);
  ASSERT_EQ(g_gameMode, 3);
  ASSERT_TRUE(g_timingOn);

  CPenBar& pen = *s.m_playScreen->m_penBar;
  int placed = 0;
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      if (Digit(kPuzzle, column, row) != 0) continue;
      const int digit = Digit(kSolution, column, row);
      // A second press of a chosen pen digit would choose its pencil digit.
      if (!pen.IsDown(digit)) uitest::Key(Window(), '0' + digit);
      ASSERT_TRUE(pen.IsDown(digit)) << digit;
      // Cleared after the key press, so the exact comparison below covers the tap's sounds alone.
      platform::ClearSoundLog();
      Tap(s.m_boardView->Cell(column, row));
      ASSERT_EQ(Value(column, row), digit) << column << "," << row;
      ++placed;
      // The count is already raised here, so placements 1 to 50 are checked; the 51st fills the
      // last of the 81 - 30 empty cells and ends play, so mode 3 no longer holds.
      if (placed < 51) {
        EXPECT_EQ(platform::SoundLog(),
                  (std::vector<std::string>{"resume", "play sound 145", "resume", "play sound 145"}));
        EXPECT_EQ(g_gameMode, 3);
      }
      harness_->StepFrames(1);
    }
  }
  ASSERT_EQ(placed, 51);

  harness_->StepFrames(2);
  EXPECT_EQ(g_gameMode, 4) << "the solution is shown";
  EXPECT_FALSE(g_timingOn);
  ASSERT_TRUE(TsMessageBox(&s)->IsVisible());
  EXPECT_NE(MessageText().find("Solved"), std::string::npos) << MessageText();
  EXPECT_NE(MessageText().find("Well Done!"), std::string::npos) << MessageText();
  Tap(TsMessageBox(&s)->m_okButton);
  harness_->StepFrames(2);
  EXPECT_FALSE(TsMessageBox(&s)->IsVisible());
}

}  // namespace
}  // namespace apptest
