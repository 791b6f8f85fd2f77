// The hint viewer and the load and save dialog reached from the play
// screen's own buttons, in the whole game on the headless harness with
// every event through the shell: a full hint, its steps walked with ">" and
// "<" and the viewer closed with OK; then the board saved under a name typed
// on the hardware keys, changed, and loaded back from the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "engine/hints/hint_step.h"
#include "engine/solver/board_geometry.h"
#include "engine/solver/candidate_board.h"
#include "game/board/cell_control.h"
#include "game/controller/game_controller.h"
#include "game/dialogs/hint_viewer_dialog.h"
#include "game/dialogs/load_save_dialog.h"
#include "game/play/digit_bar.h"
#include "game/play/play_screen.h"
#include "model/cell_display.h"
#include "model/game_flags.h"
#include "platform/kit/keys.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/file_list.h"
#include "tessel/ui/widgets/keyboard.h"
#include "tessel/ui/widgets/label.h"
#include "tessel/ui/widgets/text_box.h"
#include "tests/game/app/app_fixture.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// A board whose next placement needs eliminations and a projection first
// (from the top1465 list in tests/data).
constexpr std::string_view kStepsPuzzle =
    ".8..1......5....3.......4.....6.5.7.89....2.....3.....2.....1.9..67........4.....";

std::string Utf8(const CTsString& text) {
  return TsUtf16ToUtf8(text.Buffer() != nullptr ? text.Buffer() : u"");
}

class DialogFlowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Start();
    RunPastSplash();
  }

  // The puzzle's givens with their one solution, in play mode.
  static void StartPuzzle() {
    CPlayBoard& board = g_gameDocument.board;
    board.Clear();
    for (int i = 0; i < kCells; ++i) {
      const char c = kStepsPuzzle[static_cast<size_t>(i)];
      const int cell = CellIndex(i % 9, i / 9);
      board.values[cell] = static_cast<int16_t>(c >= '1' && c <= '9' ? c - '0' : 0);
      board.givens[cell] = board.values[cell] != 0 ? 1 : 0;
    }
    RecomputeCandidates(board.values, board.candidates);
    g_editMode = 1;
    g_gameDocument.CountSolutions();
    g_editMode = 0;
    GameStart();
  }

  CPlayScreen& Play() const { return *Screen().m_playScreen; }
  CHintViewerDialog& Viewer() const { return *Play().m_hintViewer; }
  CLoadSaveDialog& Dialog() const { return *Screen().m_loadSaveDialog; }

  // A tap on the frame's centre, then the frames that draw it.
  void Press(const CTsFrame* frame) {
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->IsVisible());
    Tap(frame);
    harness_->StepFrames(2);
  }
  void Key(int key) {
    uitest::Key(Window(), key);
    harness_->StepFrames(1);
  }
  // The pen bar's digit, then a tap on the cell.
  void Place(int digit, int column, int row) {
    Key('0' + digit);
    Press(Screen().m_boardView->Cell(column, row));
  }
  int Value(int column, int row) const { return g_gameDocument.board.values[CellIndex(column, row)]; }
  static int Solution(int column, int row) { return g_gameDocument.board.solution[CellIndex(column, row)]; }
  static int Plays(int id) {
    int n = 0;
    for (const std::string& line : platform::SoundLog()) n += line == "play sound " + std::to_string(id);
    return n;
  }
  static std::string Explanation(int i) {
    CTsString text;
    text.Assign(u"");
    g_hintList.At(i)->Explain(&text);
    return Utf8(text);
  }
  fs::path DeviceRoot() const { return folder_.path() / "device"; }
};

TEST_F(DialogFlowTest, FullHintWalkedInTheViewer) {
  StartPuzzle();
  harness_->StepFrames(2);
  ASSERT_EQ(g_gameMode, 3);
  EXPECT_FALSE(Play().m_hintViewerButton->IsVisible());

  // Timed, the full hint asks first; OK solves the next step.
  Press(Play().m_fullHintButton);
  CTsFrameMessage* box = TsMessageBox(&Screen());
  ASSERT_TRUE(box->IsVisible());
  Press(box->m_okButton);
  const int n = g_hintList.Count();
  ASSERT_GE(n, 3) << "the step has nothing before its placement";
  ASSERT_EQ(g_hintList.At(0)->kind, kHintPlacement);
  // The toolbar update told the viewer the steps, the oldest one current.
  EXPECT_EQ(Viewer().StepCount(), n);
  EXPECT_EQ(Viewer().StepIndex(), n - 1);
  EXPECT_FALSE(Viewer().IsVisible());
  const int32_t alpha = Viewer().m_style.m_fillAlpha;
  EXPECT_EQ(alpha, 230);
  EXPECT_EQ(Viewer().m_movable, 0);
  EXPECT_EQ(Viewer().GetBounds(), Play().Geometry().hintViewer);

  Press(Play().m_hintViewerButton);
  ASSERT_TRUE(Viewer().IsVisible());
  EXPECT_EQ(g_focusedFrame, Viewer().m_okButton);
  EXPECT_EQ(Utf8(Viewer().m_text->GetSourceText()), Explanation(n - 1));
  EXPECT_FALSE(Viewer().m_previousButton->IsVisible());

  // ">" towards the placement, where it goes.
  for (int i = n - 1; i > 0; --i) {
    ASSERT_EQ(Viewer().StepIndex(), i);
    Press(Viewer().m_nextButton);
    EXPECT_EQ(Viewer().StepIndex(), i - 1);
    EXPECT_EQ(Utf8(Viewer().m_text->GetSourceText()), Explanation(i - 1));
    EXPECT_TRUE(Viewer().m_previousButton->IsVisible());
  }
  EXPECT_FALSE(Viewer().m_nextButton->IsVisible());
  Press(Viewer().m_previousButton);
  EXPECT_EQ(Viewer().StepIndex(), 1);
  EXPECT_TRUE(Viewer().m_nextButton->IsVisible());

  // A digit key chooses a pen digit, which updates the toolbar; the viewer
  // keeps the step it shows, and its arrows go on from there.
  Key('4');
  ASSERT_TRUE(Play().m_penBar->IsDown(4));
  EXPECT_EQ(Viewer().StepIndex(), 1);
  Press(Viewer().m_previousButton);
  EXPECT_EQ(Viewer().StepIndex(), 2);
  EXPECT_EQ(Utf8(Viewer().m_text->GetSourceText()), Explanation(2));
  Press(Viewer().m_nextButton);
  EXPECT_EQ(Viewer().StepIndex(), 1);
  EXPECT_EQ(Utf8(Viewer().m_text->GetSourceText()), Explanation(1));
  Key('4');

  // The viewer is modal over the play screen: a tap on a bar button under
  // it chooses nothing.
  const TsRect& five = Play().m_penBar->Button(5)->GetBounds();
  uitest::Tap(Window(), five.left + five.Width() / 2, five.top + five.Height() / 2);
  harness_->StepFrames(2);
  EXPECT_FALSE(Play().m_penBar->AnySelected());
  ASSERT_TRUE(Viewer().IsVisible());
  EXPECT_EQ(Viewer().StepIndex(), 1);

  Press(Viewer().m_okButton);
  EXPECT_FALSE(Viewer().IsVisible());
  EXPECT_EQ(g_hintList.Count(), n) << "closing the viewer took the hint away";
  int grey = 0;
  for (const CCellDisplayState& cell : g_cellDisplay) grey += cell.greyMarks != 0;
  EXPECT_EQ(grey, 0) << "every step's marks are red again";
  EXPECT_TRUE(Play().m_hintViewerButton->IsVisible());

  // Opened again at once, it starts over at the oldest step.
  Press(Play().m_hintViewerButton);
  EXPECT_EQ(Viewer().StepIndex(), n - 1);
  EXPECT_EQ(Utf8(Viewer().m_text->GetSourceText()), Explanation(n - 1));
  EXPECT_FALSE(Viewer().m_previousButton->IsVisible());
  Press(Viewer().m_okButton);

  // The button under the closed viewer takes the tap again.
  uitest::Tap(Window(), five.left + five.Width() / 2, five.top + five.Height() / 2);
  harness_->StepFrames(2);
  EXPECT_TRUE(Play().m_penBar->IsDown(5));

  // The viewer lies over the play screen only: a digit placed on the board
  // while it shows ends the hint, and the viewer shows the empty list.
  Press(Play().m_hintViewerButton);
  int empty = 0;
  while (g_gameDocument.board.values[empty] != 0) ++empty;
  const int column = empty / 9, row = empty % 9;
  if (!Play().m_penBar->IsDown(Solution(column, row))) Key('0' + Solution(column, row));
  Press(Screen().m_boardView->Cell(column, row));
  ASSERT_EQ(Value(column, row), Solution(column, row));
  EXPECT_EQ(g_hintList.Count(), 0);
  ASSERT_TRUE(Viewer().IsVisible());
  EXPECT_EQ(Viewer().StepCount(), 0);
  EXPECT_EQ(Utf8(Viewer().m_text->GetSourceText()), "");
  EXPECT_FALSE(Viewer().m_nextButton->IsVisible());
  EXPECT_FALSE(Viewer().m_previousButton->IsVisible());
  Press(Viewer().m_okButton);
  EXPECT_FALSE(Viewer().IsVisible());
}

TEST_F(DialogFlowTest, BoardSavedUnderATypedNameAndLoadedBack) {
  StartPuzzle();
  harness_->StepFrames(2);
  // The player's digit is saved with the givens.
  Place(Solution(0, 0), 0, 0);
  ASSERT_EQ(Value(0, 0), Solution(0, 0));
  const CPlayBoard saved = g_gameDocument.board;

  Press(Play().m_fileButton);
  ASSERT_EQ(g_gameMode, 1);
  platform::ClearSoundLog();
  Press(Play().m_saveButton);
  ASSERT_TRUE(Dialog().IsVisible());
  EXPECT_FALSE(Dialog().IsLoading());
  EXPECT_EQ(Utf8(Dialog().m_title->m_text), "Save Puzzle");
  EXPECT_TRUE(Screen().m_keyboard->IsVisible());
  EXPECT_TRUE(Dialog().m_nameBox->IsEditing());
  EXPECT_EQ(Plays(122), 1);

  // The box starts with the board's seed text, the caret before it: the
  // player deletes it and types the name.
  CTsString seed;
  g_gameDocument.seed.FormatSeedText(seed);
  ASSERT_EQ(Utf8(Dialog().m_nameBox->GetText()), Utf8(seed));
  for (int i = 0; i < seed.Length(); ++i) Key(platform::VK_DELETE);
  ASSERT_EQ(Utf8(Dialog().m_nameBox->GetText()), "");
  for (const char c : std::string("FLOW7")) Key(c);
  EXPECT_EQ(Utf8(Dialog().m_nameBox->GetText()), "flow7");
  Press(Dialog().m_okButton);
  EXPECT_FALSE(Dialog().IsVisible());
  EXPECT_FALSE(Screen().m_keyboard->IsVisible());
  EXPECT_EQ(g_gameMode, 3) << "saving goes back to play";
  ASSERT_TRUE(fs::exists(DeviceRoot() / "flow7.sdk"));

  // Another digit after the save, which loading takes away again.
  Place(Solution(2, 0), 2, 0);
  ASSERT_NE(Value(2, 0), 0);

  Press(Play().m_fileButton);
  Press(Play().m_loadButton);
  ASSERT_TRUE(Dialog().IsVisible());
  EXPECT_TRUE(Dialog().IsLoading());
  EXPECT_EQ(Utf8(Dialog().m_title->m_text), "Load Puzzle");
  EXPECT_FALSE(Dialog().m_nameBox->IsVisible());
  EXPECT_FALSE(Screen().m_keyboard->IsVisible());
  CTsFrameFileList& list = *Dialog().m_files;
  ASSERT_EQ(list.ItemCount(), 1);
  EXPECT_EQ(Utf8(list.Item(0)->m_caption), "flow7.sdk");
  Press(list.Item(0));
  Press(Dialog().m_okButton);
  EXPECT_FALSE(Dialog().IsVisible());
  EXPECT_EQ(g_gameMode, 3);
  for (int cell = 0; cell < kCells; ++cell) {
    EXPECT_EQ(g_gameDocument.board.values[cell], saved.values[cell]) << cell;
    EXPECT_EQ(g_gameDocument.board.givens[cell], saved.givens[cell]) << cell;
  }
  EXPECT_EQ(Value(2, 0), 0);
}

}  // namespace
}  // namespace apptest
