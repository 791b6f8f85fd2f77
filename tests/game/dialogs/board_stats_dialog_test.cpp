// "How hard?": the grid of captions and counts on boards of known rating, the
// rating "?" for a board the logic does not solve, the description in the
// level's colour, the page that builds the dialog at each show and drops its
// OK connection at each hide, and the page refusing while another solve holds
// the solver.
#include "game/dialogs/board_stats_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/document/game_document.h"
#include "engine/solver/candidate_board.h"
#include "engine/solver/solve_guard.h"
#include "game/controller/game_commands.h"
#include "game/controller/mode_entry.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/grid.h"
#include "tessel/ui/widgets/label.h"
#include "tessel/ui/widgets/tabs.h"
#include "tests/game/dialogs/dialog_fixture.h"

namespace {

// Counts a signal's firings; optionally hides a page as the game screen's
// answer does.
class Closer : public CTsEventOwner {
 public:
  // The handler is bound to this object's address, so a Closer must stay where it was built for as
  // long as the signal can fire.
  Closer() {
    handler = CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&Closer::On>(this).Clone());
  }
  CTsEventHandler* handler;
  // Null means that firings are counted and nothing is hidden.
  CTsFrame* page = nullptr;
  int fired = 0;

 private:
  int On(const CTsEventArgs&) {
    ++fired;
    // This hides the page from inside the click of the dialog's own OK button, so the dialog has
    // to outlive the call that lets it go.
    if (page != nullptr) page->SetVisible(false);
    return 0;
  }
};

// A board row by row from the top, '.' empty, into the document's givens.
void LoadBoard(std::string_view text) {
  // The text must hold at least 81 characters, as all 81 positions are read without a length
  // check.
  CPlayBoard& board = g_gameDocument.board;
  board.Clear();
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      const char c = text[9 * row + column];
      // The text runs along rows but the board is stored by columns: the fifth character, row 0
      // and column 4, goes to cell 36.
      const int cell = 9 * column + row;
      // Any character outside 1 to 9 counts as empty, not just the dot.
      board.values[cell] = static_cast<int16_t>(c >= '1' && c <= '9' ? c - '0' : 0);
      board.givens[cell] = board.values[cell] != 0 ? 1 : 0;
    }
  }
  // The values were written straight into the array, so the candidates must be rebuilt from them
  // before the board is rated.
  RecomputeCandidates(board.values, board.candidates);
}

class BoardStats : public dialogtest::DialogTest {
 protected:
  void Build(const gametest::ScreenShape& shape = gametest::kScreens[0]) {
    Boot(shape);
    CTsFrameProps props;
    props.m_modal = true;
    props.m_clickThrough = true;
    props.m_visible = false;
    // The page takes its handler at construction, so the Closer exists first and learns of the
    // page afterwards.
    page_ = Add(new CBoardStatsButton(props, closer_.handler));
    closer_.page = page_;
  }
  // Returns null when the page refuses to open, which is why callers assert the result before
  // using it.
  CBoardStatsDialog* Show() {
    page_->SetVisible(true);
    return page_->Dialog();
  }
  // Column 1 then column 4, row by row.
  static std::array<std::string, 16> Values(const CBoardStatsDialog& dialog) {
    // Entries 0 to 7 come from column 1 and 8 to 15 from column 4, so the rating is entry 8 and
    // the unsolved count entry 15. The offset of 8 relies on kRows being 8.
    std::array<std::string, 16> values;
    for (int row = 0; row < CBoardStatsDialog::kRows; ++row) {
      values[row] = Text(dialog.Cell(1, row)->m_text);
      values[8 + row] = Text(dialog.Cell(4, row)->m_text);
    }
    return values;
  }

  Closer closer_;
  CBoardStatsButton* page_ = nullptr;
};

TEST_F(BoardStats, CaptionsOfTheGrid) {
  Build();
  CBoardStatsDialog* dialog = Show();
  ASSERT_NE(dialog, nullptr);
  const char* left[] = {"Cells",      "Singles",    "Eliminations", "Projections",
                        "Isolations", "Reductions", "Pairs",        "Triples"};
  const char* right[] = {"Rating",    "Quad+",  "XWing",   "Swordfish",
                         "Jellyfish", "XYWing", "Colours", "Unsolved"};
  for (int row = 0; row < CBoardStatsDialog::kRows; ++row) {
    EXPECT_EQ(Text(dialog->Cell(0, row)->m_text), left[row]);
    EXPECT_EQ(Text(dialog->Cell(3, row)->m_text), right[row]);
    // Column 2 holds no label; it separates the two pairs of caption and count.
    EXPECT_EQ(dialog->Cell(2, row), nullptr);
    for (int column : {0, 1, 3, 4}) {
      const CTsFrameLabel* cell = dialog->Cell(column, row);
      EXPECT_EQ(cell->m_skin.m_backgroundColour, 0xDCDCDCu);
      EXPECT_TRUE(cell->m_centre);
      EXPECT_EQ(cell->GetParent(), dialog->m_grid);
    }
  }
  EXPECT_EQ(Text(dialog->m_page->m_caption), "Statistics");
}

TEST_F(BoardStats, DescriptionInTheLevelsColour) {
  Build();
  BoardSeed& seed = g_gameDocument.seed;
  // The seed is filled before the show, because the dialog is built at that moment.
  seed.seed = 123456;
  seed.level = 3;
  seed.S = true;
  seed.P = true;
  CBoardStatsDialog* dialog = Show();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog->m_description->m_text), "V2.00 / Medium / 123456 / S / P");
  EXPECT_EQ(dialog->m_description->m_skin.m_backgroundColour, 0x64FFFFu);
  EXPECT_EQ(dialog->m_description->m_skin.m_backgroundAlpha, 200);
  EXPECT_EQ(dialog->m_description->GetParent(), dialog->m_page);
}

TEST_F(BoardStats, EachShowBuildsTheDialogAndEachHideLetsItGo) {
  Build();
  CTsCaptionProps props;
  auto* other = new CTsFrameButton(props);
  root_->AddChild(other);
  // Focus is given to a button outside the page first, so the test can see it come back when the
  // page hides.
  other->SetFocus();
  CBoardStatsDialog* first = Show();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsVisible());
  EXPECT_EQ(g_focusedFrame, first->m_tabs->FirstTab());
  // The dialog's own answer and the page's.
  EXPECT_EQ(first->m_okButton->ClickedSignal()->ConnectionCount(), 2);

  // One tap runs the whole chain: the button fires, the Closer hides the page, and the page gives
  // up its dialog.
  Tap(first->m_okButton);
  EXPECT_EQ(closer_.fired, 1);
  EXPECT_FALSE(page_->IsVisible());
  EXPECT_EQ(page_->Dialog(), nullptr);
  EXPECT_EQ(g_focusedFrame, other);
  // Deleted only at the end of the frame; until then it is cut off.
  EXPECT_EQ(first->m_okButton->ClickedSignal()->ConnectionCount(), 1);
  // The detached dialog is still in memory here, so its button can be released once more to show
  // that the page's handler no longer hears it. After the flush below, first must not be used.
  first->m_okButton->Release();
  EXPECT_EQ(closer_.fired, 1);
  TsFlushDeferredDeletes();

  CBoardStatsDialog* second = Show();
  ASSERT_NE(second, nullptr);
  // Two again and not three: the handler dropped at the hide is connected once to the new button.
  EXPECT_EQ(second->m_okButton->ClickedSignal()->ConnectionCount(), 2);
  // Showing the shown page builds nothing.
  page_->SetVisible(true);
  EXPECT_EQ(page_->Dialog(), second);
}

TEST_F(BoardStats, OkAfterAGenerationStartsPlay) {
  Build();
  // The game screen's answer: the page hidden, and a generated board played.
  class Screen : public CTsEventOwner {
   public:
    int OnClosed(const CTsEventArgs&) {
      page->SetVisible(false);
      // The flag separates a board just generated from one merely looked up; it is cleared after
      // use so that a later OK does not start play again.
      if (g_boardGenerated) {
        PlayCommand();
        g_boardGenerated = 0;
      }
      return 0;
    }
    // A local class cannot reach the fixture's page_ by itself, so it carries its own pointer.
    CTsFrame* page = nullptr;
  } screen;
  screen.page = page_;
  // Takes the place of the Closer's handler before the first show, since the connection is made
  // while the dialog is being shown.
  page_->m_closed =
      CreateEventHandler(&screen, u"", u"", CTsMethodDelegate::Bind<&Screen::OnClosed>(&screen).Clone());
  EnterEditMode();
  controllertest::LoadPuzzle();
  // Set by hand in place of a real generation, so the test needs no generator run.
  g_boardGenerated = 1;
  CBoardStatsDialog* dialog = Show();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog->Cell(4, 0)->m_text), "E");
  Tap(dialog->m_okButton);
  EXPECT_FALSE(page_->IsVisible());
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_TRUE(g_timingOn);
  EXPECT_EQ(g_boardGenerated, 0);
  // The dialog let go by the tap is deleted while screen, which owns the handler, is still in
  // scope.
  TsFlushDeferredDeletes();
}

TEST_F(BoardStats, RefusedWhileAnotherSolveHoldsTheSolver) {
  Build();
  controllertest::LoadPuzzle();
  {
    SolveGuard generation;
    // Without the solver in hand, the refusal checked below would prove nothing.
    ASSERT_TRUE(generation.Held());
    page_->SetVisible(true);
    // SetVisible(true) returns with the page hidden again and no dialog built.
    EXPECT_FALSE(page_->IsVisible());
    EXPECT_EQ(page_->Dialog(), nullptr);
    EXPECT_EQ(Plays(134), 1);
  }
  // The guard ended with its scope, so the same page now opens.
  CBoardStatsDialog* dialog = Show();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog->Cell(4, 0)->m_text), "E");
  // The dialog's own table refuses as well, keeping what it shows.
  SolveGuard generation;
  EXPECT_EQ(dialog->FillTable(), CBoardStatsDialog::kSolverBusy);
  // The count from the earlier fill is still there, so a busy solver does not blank the table.
  EXPECT_EQ(Text(dialog->Cell(1, 0)->m_text), "30");
}

TEST_F(BoardStats, EmptyBoardHasNoRating) {
  Build();
  // Cleared before the show, so the first fill already sees no clues: the count is 0 and the
  // rating "?".
  g_gameDocument.board.Clear();
  CBoardStatsDialog* dialog = Show();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog->Cell(4, 0)->m_text), "?");
  EXPECT_EQ(Text(dialog->Cell(1, 0)->m_text), "0");
}

// One case of the parameterised test; values follows the order in which Values() returns the
// cells.
struct KnownBoard {
  const char* name;
  const char* board;
  std::array<const char*, 16> values;
};

// GoogleTest finds this by argument-dependent lookup and prints the name, where it would otherwise
// dump the struct's bytes.
void PrintTo(const KnownBoard& board, std::ostream* os) {
  *os << board.name;
}

// Adds the parameter to the existing fixture, so that TEST_P can use its Build, Show and Values.
class KnownRatings : public BoardStats, public testing::WithParamInterface<KnownBoard> {};

TEST_P(KnownRatings, CountsAndLevelLetter) {
  Build();
  LoadBoard(GetParam().board);
  CBoardStatsDialog* dialog = Show();
  ASSERT_NE(dialog, nullptr);
  const std::array<std::string, 16> values = Values(*dialog);
  // The index is printed on failure and tells which count differs: 8 is the rating, 0 the clues.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(values[i], GetParam().values[i]) << i;
}

// The values: clues, singles, eliminations, projections, isolations / 8,
// reductions, pairs, triples; rating, quads, X-Wings, Swordfish, Jellyfish,
// XY-Wings, colourings, stuck runs.
INSTANTIATE_TEST_SUITE_P(
    Boards, KnownRatings,
    testing::Values(
        KnownBoard{"SinglesOnly",
                   "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79",
                   {"30", "21", "73", "0", "0", "0", "0", "0", "E", "0", "0", "0", "0", "0", "0", "0"}},
        // Two boards of the 17-clue list (tests/data/puzzles2_17_clue).
        KnownBoard{"Medium",
                   ".................1.....2.3......45....1.6.....4......7....8.4....9...2..3.61...9.",
                   {"17", "20", "112", "4", "0", "2", "0", "0", "M", "0", "0", "0", "0", "0", "0", "0"}},
        KnownBoard{"Hard",
                   ".................1.....2.3......3.2...1.4......5....6..3......4.7..8...962...7...",
                   {"17", "20", "133", "3", "2", "14", "6", "0", "H", "0", "0", "0", "0", "0", "0", "0"}},
        KnownBoard{"XWing",
                   "5.26.74.37495316826.3.42.57376...24.8912643752547.38.646.37..2.12.4.6.3893.12..64",
                   {"59", "16", "11", "0", "0", "0", "0", "0", "X", "0", "1", "0", "0", "0", "0", "0"}},
        KnownBoard{"HardestLeftStuck",
                   "98.7..6..75..4......3..8.7.5....7.3...94.........2.1..3.......1.9...5.8...52....6",
                   {"25", "0", "0", "0", "0", "0", "0", "0", "?", "0", "0", "0", "0", "0", "0", "1"}}),
    [](const testing::TestParamInfo<KnownBoard>& info) { return std::string(info.param.name); });

}  // namespace
