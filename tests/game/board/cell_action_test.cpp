// What a tap on a board cell does, through the shell's input on a board with
// the real play screen, digit bars and number pad, the controller installed:
// each rule of the cell action in its order (trail and reveal toggles, givens,
// the blank buttons, the pen digit, the pencil digits, the colour, the
// auto-complete, the number pad), the modes in which taps do nothing, and a
// running generation that swallows them.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/generator/generator.h"
#include "engine/hints/hint_step.h"
#include "engine/solver/candidate_board.h"
#include "engine/solver/solve_guard.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/controller/mode_entry.h"
#include "game/play/number_pad.h"
#include "game/play/play_screen.h"
#include "platform/sound/sound_backend.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/res/audio.h"
#include "tests/game/board/board_fixture.h"

namespace {

// One solution; row by row, cell index 9 x column + row.
constexpr std::string_view kPuzzle =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
constexpr std::string_view kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

int Digit(std::string_view text, int column, int row) {
  const char c = text[9 * row + column];
  return c >= '1' && c <= '9' ? c - '0' : 0;
}

class Link : public gametest::TestScreenLink {
 public:
  CTsFrame* MessageFrame() override { return root; }
  CTsFrame* root = nullptr;
};

class CellAction : public gametest::BoardScreen {
 protected:
  void SetUp() override {
    BoardScreen::SetUp();
    TsInstallMessageBoxHooks();
    InstallGameController();
    SetGameScreenLink(&link_);
    Build();
  }
  void TearDown() override {
    BoardScreen::TearDown();
    UninstallGameController();
  }
  void Shutdown() override {
    link_ = Link();
    root_.reset();
    g_focusedFrame = nullptr;
    BoardScreen::Shutdown();
  }

  // The board, the play screen under it and the hidden pad, in a root that
  // carries the message box, on a 240 x 320 screen.
  void Build() {
    Use(gametest::kScreens[0]);
    g_audio.Open(nullptr);
    CTsFrameProps rootProps;
    rootProps.m_hasMessageBox = true;
    root_ = std::make_unique<CTsFrame>(rootProps);
    CTsFrameProps clickThrough;
    clickThrough.m_clickThrough = true;
    board = new CBoardView(clickThrough);
    root_->AddChild(board);
    play = new CPlayScreen(clickThrough);
    root_->AddChild(play);
    CTsFrameProps padProps;
    padProps.m_modal = true;
    padProps.m_visible = false;
    pad = new CNumberPad(padProps);
    root_->AddChild(pad);
    link_.root = root_.get();
    link_.board = board;
    link_.play = play;
    link_.pad = pad;
    root_->SetBounds(0, 0, 240, 320);
    rect_ = GameBoardRect(board->Style(), g_screen.m_metrics, 0, 240);
    board->SetBounds(rect_.left, rect_.top, rect_.right, rect_.bottom);
    play->SetBounds(0, rect_.bottom, 240, 320);
    pad->SetBounds(0, 0, 76, 96);
  }

  // The puzzle entered and played: givens, their solution, play mode.
  void StartPuzzle() {
    EnterEditMode();
    CPlayBoard& b = g_gameDocument.board;
    for (int column = 0; column < 9; ++column)
      for (int row = 0; row < 9; ++row) {
        const int cell = 9 * column + row;
        b.values[cell] = static_cast<int16_t>(Digit(kPuzzle, column, row));
        b.givens[cell] = b.values[cell] != 0;
        b.solution[cell] = static_cast<uint16_t>(Digit(kSolution, column, row));
      }
    RecomputeCandidates(b.values, b.candidates);
    GameStart();
    ASSERT_EQ(g_gameMode, 3);
    platform::ClearSoundLog();
  }

  void TapCell(int column, int row) {
    const TsRect r = board->Cell(column, row)->GetBounds();
    uitest::Tap(*root_, r.left + r.Width() / 2, r.top + r.Height() / 2);
  }
  static void Click(CDigitBar* bar, int index) { bar->Button(index)->Click(); }
  static int Plays(int id) {
    int n = 0;
    for (const std::string& line : platform::SoundLog()) n += line == "play sound " + std::to_string(id);
    return n;
  }
  static int Value(int column, int row) { return g_gameDocument.board.values[9 * column + row]; }
  static uint16_t Pencilled(int column, int row) {
    return static_cast<uint16_t>(511 & ~g_gameDocument.board.pencil[9 * column + row]);
  }
  static void Pencil(int column, int row, uint16_t digits) {
    g_gameDocument.board.pencil[9 * column + row] = static_cast<uint16_t>(511 & ~digits);
  }

  Link link_;
  std::unique_ptr<CTsFrame> root_;
  CBoardView* board = nullptr;
  CPlayScreen* play = nullptr;
  CNumberPad* pad = nullptr;
};

// Empty cells of the puzzle and their solutions.
constexpr int kEmptyColumn = 2, kEmptyRow = 0;  // solution 4
constexpr int kGivenColumn = 8, kGivenRow = 8;  // given 9, clear of the pad's first place

TEST_F(CellAction, APenDigitIsPlacedWithThePlacementSoundTwice) {
  StartPuzzle();
  Click(play->m_penBar, 4);
  platform::ClearSoundLog();
  TapCell(kEmptyColumn, kEmptyRow);
  EXPECT_EQ(Value(kEmptyColumn, kEmptyRow), 4);
  EXPECT_EQ(Plays(145), 2);
  EXPECT_FALSE(pad->IsVisible());
  EXPECT_EQ(board->Cell(kEmptyColumn, kEmptyRow)->m_own.digit, 4);
}

TEST_F(CellAction, AGivenOutsideEditModeIsLeftAlone) {
  StartPuzzle();
  Click(play->m_penBar, 9);
  platform::ClearSoundLog();
  TapCell(kGivenColumn, kGivenRow);
  // The pad is placed at the cell but not opened; nothing else happens.
  EXPECT_FALSE(pad->IsVisible());
  EXPECT_EQ(pad->m_targetColumn, kGivenColumn);
  EXPECT_EQ(Value(kGivenColumn, kGivenRow), 9);
  EXPECT_EQ(Plays(145) + Plays(134), 0);
  EXPECT_EQ(play->m_pencilBar->m_restartSelection, 1);
}

TEST_F(CellAction, PencilDigitsAreAddedWhereMissingAndRemovedWhenAllThere) {
  StartPuzzle();
  Pencil(kEmptyColumn, kEmptyRow, 0x2);  // 2 only
  Click(play->m_pencilBar, 2);
  Click(play->m_pencilBar, 5);
  platform::ClearSoundLog();
  TapCell(kEmptyColumn, kEmptyRow);
  EXPECT_EQ(Pencilled(kEmptyColumn, kEmptyRow), 0x2 | 0x10);
  EXPECT_EQ(Plays(145), 2);
  TapCell(kEmptyColumn, kEmptyRow);
  EXPECT_EQ(Pencilled(kEmptyColumn, kEmptyRow), 0);
  EXPECT_EQ(Value(kEmptyColumn, kEmptyRow), 0);
}

TEST_F(CellAction, TheBlankErasesPencilMarksFirstThenTheValue) {
  StartPuzzle();
  Click(play->m_penBar, 0);
  ASSERT_TRUE(play->m_penBar->IsBlankDown());
  // Marks go without a sound.
  Pencil(kEmptyColumn, kEmptyRow, 0x7);
  platform::ClearSoundLog();
  TapCell(kEmptyColumn, kEmptyRow);
  EXPECT_EQ(Pencilled(kEmptyColumn, kEmptyRow), 0);
  EXPECT_EQ(Plays(145) + Plays(134), 0);
  // An empty cell without marks: erasing changes nothing and is refused.
  TapCell(kEmptyColumn, kEmptyRow);
  EXPECT_EQ(Value(kEmptyColumn, kEmptyRow), 0);
  EXPECT_EQ(Plays(134), 1);
  // A value goes.
  g_gameDocument.EnterDigit(kEmptyColumn, kEmptyRow, 4);
  Pencil(kEmptyColumn, kEmptyRow, 0x1);
  TapCell(kEmptyColumn, kEmptyRow);
  EXPECT_EQ(Value(kEmptyColumn, kEmptyRow), 0);
}

TEST_F(CellAction, AColourMarksAnEmptyCellAndASecondTapTakesItAway) {
  StartPuzzle();
  Click(play->m_colourBar, 3);
  ASSERT_TRUE(play->m_colourBar->IsDown(3));
  TapCell(kEmptyColumn, kEmptyRow);
  EXPECT_EQ(g_cellDisplay[9 * kEmptyColumn + kEmptyRow].colourMark, 3);
  TapCell(kEmptyColumn, kEmptyRow);
  EXPECT_EQ(g_cellDisplay[9 * kEmptyColumn + kEmptyRow].colourMark, 0);
  EXPECT_FALSE(pad->IsVisible());
  // On a cell with a value the tap falls through to the pad.
  g_gameDocument.EnterDigit(kEmptyColumn, kEmptyRow, 4);
  TapCell(kEmptyColumn, kEmptyRow);
  EXPECT_EQ(g_cellDisplay[9 * kEmptyColumn + kEmptyRow].colourMark, 0);
  EXPECT_TRUE(pad->IsVisible());
}

TEST_F(CellAction, ASingleRightPencilMarkCompletesWithTheOption) {
  StartPuzzle();
  g_options.autoComplete = 1;
  Pencil(kEmptyColumn, kEmptyRow, 0x8);  // 4, the solution
  TapCell(kEmptyColumn, kEmptyRow);
  EXPECT_EQ(Value(kEmptyColumn, kEmptyRow), 4);
  // A single wrong mark opens the pad instead.
  constexpr int column = 3, row = 0;  // solution 6
  Pencil(column, row, 0x1);
  TapCell(column, row);
  EXPECT_EQ(Value(column, row), 0);
  EXPECT_TRUE(pad->IsVisible());
  // So do two marks.
  pad->SetVisible(false);
  Pencil(column, row, 0x20 | 0x1);
  TapCell(column, row);
  EXPECT_EQ(Value(column, row), 0);
  EXPECT_TRUE(pad->IsVisible());
}

TEST_F(CellAction, NothingSelectedOpensThePadBesideTheCell) {
  StartPuzzle();
  TapCell(6, 8);
  ASSERT_TRUE(pad->IsVisible());
  EXPECT_EQ(pad->m_targetColumn, 6);
  EXPECT_EQ(pad->m_targetRow, 8);
  platform::Point centre;
  board->GetCellCentre(6, 8, &centre);
  EXPECT_EQ(pad->GetBounds(), NumberPadBounds(board->GetBounds(), centre.x, centre.y, pad->m_style, false));
  // A host places it where the game screen wants it.
  struct Host : CBoardViewHost {
    void PlaceNumberPad(int column, int row) override { placed = 10 * column + row; }
    int placed = -1;
  } host;
  board->m_host = &host;
  pad->SetVisible(false);
  TapCell(4, 4);
  EXPECT_EQ(host.placed, 44);
  EXPECT_TRUE(pad->IsVisible());
  board->m_host = nullptr;
}

TEST_F(CellAction, TheMoveTrailToggleUndoesAndRedoesAtTheTappedCell) {
  StartPuzzle();
  Click(play->m_penBar, 4);
  TapCell(kEmptyColumn, kEmptyRow);
  ASSERT_EQ(Value(kEmptyColumn, kEmptyRow), 4);
  play->ReleaseAllBars();
  play->m_moveTrailToggle->SetDown();
  TapCell(kEmptyColumn, kEmptyRow);
  EXPECT_EQ(Value(kEmptyColumn, kEmptyRow), 0);
  EXPECT_EQ(g_gameDocument.history.position, 0);
  TapCell(kEmptyColumn, kEmptyRow);
  EXPECT_EQ(Value(kEmptyColumn, kEmptyRow), 4);
  EXPECT_EQ(g_gameDocument.history.position, 1);
  // Another cell: nothing to undo or redo there.
  TapCell(3, 0);
  EXPECT_EQ(Value(3, 0), 0);
  EXPECT_FALSE(pad->IsVisible());
}

TEST_F(CellAction, TheRevealToggleSolvesTheTappedCellAndStopsTiming) {
  StartPuzzle();
  ASSERT_TRUE(g_timingOn);
  g_timingOn = 0;  // nothing asked before the toggle goes down
  play->m_revealCellToggle->SetDown();
  // The centre cell is a naked single: 5.
  TapCell(4, 4);
  EXPECT_EQ(Value(4, 4), 5);
  EXPECT_FALSE(g_timingOn);
  EXPECT_FALSE(pad->IsVisible());
  // A given is left alone.
  TapCell(kGivenColumn, kGivenRow);
  EXPECT_EQ(Value(kGivenColumn, kGivenRow), 9);
}

TEST_F(CellAction, TapsDoNothingWhileTheSolutionShowsOrOnAGreaterLessBoardInEdit) {
  StartPuzzle();
  Click(play->m_penBar, 4);
  ShowSolution();
  ASSERT_EQ(g_gameMode, 4);
  const int shown = Value(3, 0);
  TapCell(3, 0);
  EXPECT_EQ(Value(3, 0), shown);
  EXPECT_FALSE(pad->IsVisible());

  EnterEditMode();
  g_options.glMode = 1;
  Click(play->m_penBar, 7);
  TapCell(3, 0);
  EXPECT_EQ(Value(3, 0), 0);
  EXPECT_FALSE(pad->IsVisible());
  // In edit mode a classic board takes the digit as a given.
  g_options.glMode = 0;
  TapCell(3, 0);
  EXPECT_EQ(Value(3, 0), 7);
  EXPECT_EQ(g_gameDocument.board.givens[9 * 3 + 0], 1);
}

TEST_F(CellAction, ARunningGenerationSwallowsTaps) {
  StartPuzzle();
  Click(play->m_penBar, 4);
  {
    // A generation holds the running flag and the solver.
    SolveGuard solver;
    ASSERT_TRUE(solver.Held());
    {
      std::lock_guard<std::mutex> lock(g_generatorMutex);
      g_generatorRunning = 1;
    }
    TapCell(kEmptyColumn, kEmptyRow);
    std::lock_guard<std::mutex> lock(g_generatorMutex);
    g_generatorRunning = 0;
  }
  EXPECT_EQ(Value(kEmptyColumn, kEmptyRow), 0);
  EXPECT_EQ(Plays(145) + Plays(134), 0);
  TapCell(kEmptyColumn, kEmptyRow);
  EXPECT_EQ(Value(kEmptyColumn, kEmptyRow), 4);
}

TEST_F(CellAction, ADigitHintFollowsTheNewPenDigitAfterATap) {
  StartPuzzle();
  Click(play->m_penBar, 3);
  ShowDigitHint(false);
  ASSERT_TRUE(g_hintList.HasKind(kHintPlacedNumber));
  // A tap that places nothing (a given) leaves the pen digit and shows its
  // hint again.
  TapCell(kGivenColumn, kGivenRow);
  EXPECT_TRUE(g_hintList.HasKind(kHintPlacedNumber));
  // Without a digit hint listed a tap shows none.
  g_hintList.DeleteAll();
  TapCell(kGivenColumn, kGivenRow);
  EXPECT_FALSE(g_hintList.HasKind(kHintPlacedNumber));
}

}  // namespace
