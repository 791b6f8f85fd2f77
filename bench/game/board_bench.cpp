// A full redraw of the board with the build's real packages, on a headless
// screen of 480 x 640 and of 240 x 320: box backgrounds, lines and frame, 81
// cells of a game in progress (givens, the player's digits, pencil marks, a
// hint's highlights, colour marks and candidate squares) and the move trail.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "assets/program_resources.h"
#include "engine/document/game_document.h"
#include "engine/solver/board_geometry.h"
#include "engine/solver/candidate_board.h"
#include "game/board/board_geometry.h"
#include "game/board/board_view.h"
#include "game/board/cell_control.h"
#include "game/resources/game_resources.h"
#include "model/cell_display.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "platform/kit/game.h"
#include "platform/kit/harness.h"
#include "platform/os/files.h"
#include "tessel/ui/core/screen.h"

namespace {

constexpr std::string_view kPuzzle =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
constexpr std::string_view kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

class SizedGame : public platform::Game {
 public:
  SizedGame(int width, int height) {
    m_width = width;
    m_height = height;
  }
};

// One screen with the game's resources and a board of a game in progress.
struct BoardScene {
  BoardScene(int width, int height) : harness(width, height), game(width, height) {
    RegisterProgramResources();
    platform::SetProgramFolderForTesting(LS_BIN_DIR);
    harness.Boot(&game);
    g_screen.m_metrics.Query();
    g_screen.m_metrics.m_layoutKindKnown = 0;
    g_screen.AttachDisplay(game.GetDisplay(), game.GetHalDisplay());
    set = std::make_unique<CGameImageSet>();
    g_imageSet = set.get();
    resources = std::make_unique<CGameResources>();
    g_skinManager = resources.get();
    g_gameResources = resources.get();
    resources->LoadSkin();
    resources->CopyBoardTile(2);

    CPlayBoard& b = g_gameDocument.board;
    b.Clear();
    g_gameDocument.history.Reset();
    for (int cell = 0; cell < kCells; ++cell) {
      const int column = cell / 9, row = cell % 9;
      const char given = kPuzzle[9 * row + column];
      b.values[cell] = static_cast<int16_t>(given == '.' ? 0 : given - '0');
      b.givens[cell] = given != '.';
      b.solution[cell] = static_cast<uint16_t>(kSolution[9 * row + column] - '0');
    }
    // A third of the empty cells solved, the rest pencilled.
    for (int cell = 0; cell < kCells; cell += 3)
      if (b.values[cell] == 0) {
        b.values[cell] = static_cast<int16_t>(b.solution[cell]);
        g_gameDocument.history.Push(cell / 9, cell % 9, 0, b.values[cell]);
      }
    RecomputeCandidates(b.values, b.candidates);
    g_gameMode = 3;
    g_showMoveTrail = 1;

    CTsFrameProps props;
    props.m_clickThrough = true;
    board = std::make_unique<CBoardView>(props);
    const TsRect r = GameBoardRect(board->Style(), g_screen.m_metrics, 0, width);
    board->SetBounds(r.left, r.top, r.right, r.bottom);
    for (int cell = 0; cell < kCells; ++cell) {
      CCellControl* c = board->Cell(cell / 9, cell % 9);
      c->m_own.given = b.givens[cell];
      c->m_own.digit = b.values[cell];
      c->m_own.DigitText(c->m_caption);
      c->m_own.pencilMarks = b.values[cell] == 0 ? static_cast<int16_t>(511 & ~b.candidates[cell]) : 0;
      CCellDisplayState& d = g_cellDisplay[cell];
      d.Reset();
      if (cell % 7 == 0) {
        d.markKind = 3;
        d.markShapes = 0x1 | 0x40;
      }
      if (cell % 11 == 0) d.colourMark = static_cast<int16_t>(1 + cell % 10);
      if (b.values[cell] == 0 && cell % 5 == 0)
        d.redMarks = static_cast<int16_t>(511 & ~b.candidates[cell] & 0x55);
    }
  }
  ~BoardScene() {
    board.reset();
    resources.reset();
    set.reset();
    g_screen.ReleaseBackBufferImage();
    for (CCellDisplayState& d : g_cellDisplay) d.Reset();
    g_gameDocument.board.Clear();
    g_gameDocument.history.Reset();
    g_showMoveTrail = 0;
    g_gameMode = 2;
  }

  platform::HeadlessHarness harness;
  SizedGame game;
  std::unique_ptr<CGameImageSet> set;
  std::unique_ptr<CGameResources> resources;
  std::unique_ptr<CBoardView> board;
};

void FullBoardRedraw(benchmark::State& state) {
  BoardScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const TsRect bounds = scene.board->GetBounds();
  // The first draw loads the pictures; the benchmark is of the draws after it.
  scene.board->Draw(nullptr, bounds, 255);
  for (auto _ : state) {
    scene.board->Draw(nullptr, bounds, 255);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FullBoardRedraw)->Args({480, 640})->Args({240, 320})->Unit(benchmark::kMicrosecond);

}  // namespace
