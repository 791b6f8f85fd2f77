// The whole game on a headless screen with the build's real packages: a
// game in play with the player's digits and pencil marks.
//
// - a full redraw of the frame tree (the game screen with the board, the play
//   screen and the top bar) at 480 x 640 and 240 x 320;
// - a tap-to-digit frame: a tap that places the chosen pen digit, and the
//   frame that draws it (the repeat draw on the frame after is not counted);
// - an idle frame: nothing changed by the player. Every 250 ms the timer
//   ticks the clock, the battery and the play time, which ask for a redraw
//   only when their text changed (the play time once a second of the
//   virtual clock, the clock once a real second), and the scheduler draws
//   just that label's rectangle, twice; the counters give the median frame,
//   the median frame that found nothing to draw and the share of frames
//   that drew.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/program_resources.h"
#include "engine/document/game_document.h"
#include "engine/solver/board_geometry.h"
#include "engine/solver/candidate_board.h"
#include "game/app/game_application.h"
#include "game/app/game_screen.h"
#include "game/app/root_frame.h"
#include "game/board/board_view.h"
#include "game/board/cell_control.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/controller/mode_entry.h"
#include "game/play/digit_bar.h"
#include "game/play/play_screen.h"
#include "game/resources/game_resources.h"
#include "platform/kit/harness.h"
#include "platform/os/device.h"
#include "platform/os/files.h"
#include "tessel/ui/core/application.h"
#include "tessel/ui/core/screen.h"
#include "tests/tessel/ui/input.h"

namespace {

constexpr std::string_view kPuzzle =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
constexpr std::string_view kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

int Digit(std::string_view text, int column, int row) {
  const char c = text[9 * row + column];
  return c >= '1' && c <= '9' ? c - '0' : 0;
}

// The game booted as the program boots it, with a registry of its own, past
// its splash, playing the puzzle: every third empty cell solved, the others
// pencilled.
struct GameScene {
  GameScene(int width, int height) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ls-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    saved = platform::Device();
    platform::DeviceSettings d = saved;
    d.deviceRoot = folder + "/device";
    d.registryFolder = folder + "/registry";
    platform::SetDeviceForTesting(d);
    RegisterProgramResources();
    platform::SetProgramFolderForTesting(LS_BIN_DIR);

    harness = std::make_unique<platform::HeadlessHarness>(width, height);
    g_screen.m_metrics.Query();
    g_screen.m_metrics.m_layoutKindKnown = 0;
    set = std::make_unique<CGameImageSet>();
    g_imageSet = set.get();
    resources = std::make_unique<CGameResources>();
    g_skinManager = resources.get();
    g_gameResources = resources.get();
    app = std::make_unique<CGameApplication>();
    harness->Boot(app.get());
    harness->Clock().Advance(CSplashScreen::kDurationMs);
    harness->StepFrames(3);

    EnterEditMode();
    CPlayBoard& b = g_gameDocument.board;
    b.Clear();
    for (int column = 0; column < 9; ++column) {
      for (int row = 0; row < 9; ++row) {
        const int cell = CellIndex(column, row);
        b.values[cell] = static_cast<int16_t>(Digit(kPuzzle, column, row));
        b.givens[cell] = b.values[cell] != 0;
        b.solution[cell] = static_cast<uint16_t>(Digit(kSolution, column, row));
      }
    }
    RecomputeCandidates(b.values, b.candidates);
    g_gameDocument.snapshot.CopyFrom(b);
    GameStart();
    for (int cell = 0; cell < kCells; ++cell) {
      if (b.values[cell] != 0) continue;
      if (cell % 3 == 0) {
        EnterDigitCommand(cell / 9, cell % 9, b.solution[cell]);
      } else {
        TogglePencilMark(cell / 9, cell % 9, b.solution[cell], false);
        TogglePencilMark(cell / 9, cell % 9, 1 + b.solution[cell] % 9, false);
      }
    }
    harness->StepFrames(4);
  }
  ~GameScene() {
    harness->Close();
    harness->DispatchPending();
    app.reset();
    resources.reset();
    set.reset();
    harness.reset();
    platform::SetDeviceForTesting(saved);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  CGameScreen& Screen() const { return *static_cast<CGameRootFrame*>(app->ContentPanel())->GameScreen(); }

  std::string folder;
  platform::DeviceSettings saved;
  std::unique_ptr<platform::HeadlessHarness> harness;
  std::unique_ptr<CGameImageSet> set;
  std::unique_ptr<CGameResources> resources;
  std::unique_ptr<CGameApplication> app;
};

void BM_FullRedraw(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const TsRect screen = scene.app->ScreenRect();
  for (auto _ : state) {
    scene.app->DrawRoot(screen);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullRedraw)->Args({480, 640})->Args({240, 320})->Unit(benchmark::kMillisecond);

// An empty cell without pencil marks, emptied again between taps.
void BM_TapToDigitFrame(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int column = 2, row = 0, digit = Digit(kSolution, column, row);
  CGameScreen& s = scene.Screen();
  CTsFrame& window = *scene.app->AppWindow();
  EnterDigitCommand(column, row, 0);
  uitest::Key(window, '0' + digit);
  const TsRect r = s.m_boardView->Cell(column, row)->GetBounds();
  scene.harness->StepFrames(4);
  for (auto _ : state) {
    const int presents = scene.harness->PresentCount();
    uitest::Tap(window, r.left + r.Width() / 2, r.top + r.Height() / 2);
    // Up to the frame that draws it: the next compute frame.
    for (int i = 0; i < 2 && scene.harness->PresentCount() == presents; ++i) scene.harness->StepFrames(1);
    state.PauseTiming();
    if (g_gameDocument.board.values[CellIndex(column, row)] != digit) state.SkipWithError("no digit placed");
    EnterDigitCommand(column, row, 0);
    scene.harness->StepFrames(4);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TapToDigitFrame)->Args({480, 640})->Args({240, 320})->Unit(benchmark::kMillisecond);

void BM_IdleFrame(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<double> frames, quiet;
  frames.reserve(1 << 16);
  quiet.reserve(1 << 16);
  int drawn = 0;
  for (auto _ : state) {
    const int presents = scene.harness->PresentCount();
    const auto start = std::chrono::steady_clock::now();
    scene.harness->StepFrames(1);
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    frames.push_back(us);
    if (scene.harness->PresentCount() == presents) {
      quiet.push_back(us);
    } else {
      ++drawn;
    }
  }
  auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  state.counters["median_us"] = median(frames);
  // Frames on which nothing was pending, and the share of frames that drew.
  state.counters["quiet_median_us"] = median(quiet);
  state.counters["drawn_share"] = frames.empty() ? 0.0 : double(drawn) / double(frames.size());
}
BENCHMARK(BM_IdleFrame)->Args({480, 640})->Args({240, 320})->Unit(benchmark::kMicrosecond);

}  // namespace
