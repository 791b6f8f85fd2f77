// The stored game state when the program is closed in the middle of
// something: the solution showing, the pause message, file mode. The
// program runs in a real window on an X server of the test's own and is
// clicked with xdotool; it is closed with SIGTERM, as a desktop closes it,
// and a second run finds what the first stored. The records are built by
// hand and compared byte for byte. Where the clicks land (the message box's
// OK) is read from the same game on the headless harness.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/play/play_screen.h"
#include "model/game_flags.h"
#include "platform/os/registry.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tests/game/app/app_fixture.h"
#include "tests/game/app/program_session.h"
#include "tests/game/e2e/program_run.h"
#include "tests/game/e2e/stored_record.h"
#include "tests/platform/kit/x_server.h"

namespace e2e {

using xtest::XServer;
namespace {

constexpr std::string_view kPuzzle =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
constexpr std::string_view kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// A timed game in play, two digits in, a few pencil marks, and the splash
// screen switched off so that the clock runs from the start.
StoredRecord TimedGame() {
  StoredRecord r;
  r.options.showSplash = 0;
  r.PutGivens(kPuzzle, kSolution);
  r.Enter(2, 0, kSolution[2] - '0');
  r.Enter(3, 0, kSolution[3] - '0');
  r.Pencil(5, 0, 1);
  r.Pencil(5, 0, 8);
  r.timingOn = 1;
  r.elapsed = 200000;
  r.running = 1;
  r.mode = 3;
  r.seed = 777001;
  r.level = BoardSeed::kEasy;
  r.stats.ForLevel(BoardSeed::kEasy).AddTime(300000);
  return r;
}

struct Point {
  int x, y;
};
// On the 240 x 320 screen: the board from (0, 18), 26-pixel cells with
// 3-pixel box lines; the toolbar's slots of 40 x 15 from y = 290.
constexpr int kBoardLeft = 0, kBoardTop = 18, kBoardRight = 241, kBoardBottom = 258;
constexpr Point kSolutionButton{140, 312};  // slot 9
constexpr Point kFileButton{20, 312};       // slot 6
constexpr Point kPauseButton{9, 267};
constexpr Point kPenThree{135, 267};  // the pen bar's 3, right of its blank
constexpr Point kMinimiseButton{213, 9};
// Cell (0, 8), empty in the game (its solution is 3): (0, 232) to (26, 258).
constexpr int kEmptyCellLeft = 0, kEmptyCellTop = 232;
constexpr Point kEmptyCell{13, 245};

int Count(const apptest::XwdImage& image, int left, int top, int right, int bottom,
          const std::function<bool(int r, int g, int b)>& colour) {
  int n = 0;
  for (int y = top; y < bottom && y < image.height; ++y) {
    for (int x = left; x < right && x < image.width; ++x) {
      const uint32_t p = image.At(x, y);
      n += colour(int(p >> 16) & 255, int(p >> 8) & 255, int(p) & 255);
    }
  }
  return n;
}
// The fills behind a question's text (light yellow, lighter still over the
// white board) and behind "PAUSED".
bool QuestionFill(int r, int g, int b) {
  return r > 230 && g > 230 && b > 140 && b < 200;
}
bool PauseFill(int r, int g, int b) {
  return r > 190 && r < 210 && g > 190 && g < 210 && b > 190 && b < 210;
}
bool BoardWhite(int r, int g, int b) {
  return r > 230 && g > 230 && b > 230;
}
bool BlueInk(int r, int g, int b) {
  return b > 180 && r < 90 && g < 90;
}

class ProgramWindow : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    const std::string xvfb = apptest::FindProgram("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    xdotool_ = apptest::FindProgram("xdotool");
    xwd_ = apptest::FindProgram("xwd");
    ASSERT_FALSE(xdotool_.empty()) << "xdotool is missing";
    ASSERT_FALSE(xwd_.empty()) << "xwd is missing (x11-apps)";
    ASSERT_TRUE(server_.Start(xvfb)) << "Xvfb did not start";
  }
  void TearDown() override {
    server_.Stop();
    AppTest::TearDown();
  }

  void Store(StoredRecord record) {
    const std::vector<uint8_t> bytes = record.Bytes();
    platform::RegKey key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyEx(platform::RegRoot::LocalMachine, u"SOFTWARE\\Quillbrook\\Lattisphere",
                                       platform::kKeyAllAccess, &key, nullptr),
              platform::kErrorSuccess);
    ASSERT_EQ(platform::RegSetValueEx(key, u"V108_State", platform::kRegBinary, bytes.data(),
                                      static_cast<uint32_t>(bytes.size())),
              platform::kErrorSuccess);
    platform::RegCloseKey(key);
  }

  // The centre of the OK button of the question the solution button asks,
  // from the game on the headless harness.
  Point QuestionOk() {
    Store(TimedGame());
    Start(240, 320);
    harness_->StepFrames(4);
    Tap(Screen().m_playScreen->m_solutionButton);
    const CTsFrameMessage* box = TsMessageBox(&Screen());
    Point p{-1, -1};
    if (box != nullptr && box->IsVisible() && box->m_okButton != nullptr) {
      const TsRect r = box->m_okButton->GetBounds();
      p = Point{r.left + r.Width() / 2, r.top + r.Height() / 2};
    }
    Stop();
    return p;
  }

  std::unique_ptr<ProgramRun> NewRun() {
    return std::make_unique<ProgramRun>(LS_GAME_PROGRAM, folder_.path().string(),
                                        folder_ / ("run" + std::to_string(++runs_) + ".log"));
  }
  // The program in a window of its own size, once the window shows.
  std::unique_ptr<ProgramRun> StartWindowed() {
    auto run = NewRun();
    // Under the sanitizers the system's X libraries keep memory at exit.
    const char* asan = std::getenv("ASAN_OPTIONS");
    EXPECT_TRUE(
        run->Start({"SDL_VIDEODRIVER=x11", "DISPLAY=" + server_.Display(), "LATTISPHERE_SCALE=1",
                    std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0"}));
    EXPECT_TRUE(run->WaitForWindow(30)) << run->Log();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (window_.empty() && std::chrono::steady_clock::now() < deadline) {
      std::string out;
      apptest::RunCommand(server_.Display(), xdotool_ + " search --onlyvisible --name '" + kWindowName + "'",
                          &out);
      window_ = out.substr(0, out.find('\n'));
      if (window_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(window_.empty()) << "the window never showed\n" << run->Log();
    // Clicks before the first frame has laid the screen out reach no
    // control; a drawn board says it has.
    EXPECT_TRUE(WaitForScreen([](const apptest::XwdImage& s) {
      return Count(s, kBoardLeft, kBoardTop, kBoardRight, kBoardBottom, BoardWhite) > 20000;
    })) << "the board was never drawn";
    return run;
  }
  bool Click(Point p) {
    std::string out;
    return apptest::RunCommand(server_.Display(),
                               xdotool_ + " mousemove --window " + window_ + " " + std::to_string(p.x) + " " +
                                   std::to_string(p.y) + " click 1",
                               &out);
  }
  bool Screenshot(apptest::XwdImage* image) {
    std::string dump;
    return apptest::RunCommand(server_.Display(), xwd_ + " -silent -id " + window_, &dump) &&
           apptest::ParseXwd(dump, image) && image->width == 240 && image->height == 320;
  }
  // Screenshots until what they show passes, for at most 20 seconds.
  bool WaitForScreen(const std::function<bool(const apptest::XwdImage&)>& shows) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      apptest::XwdImage image;
      if (Screenshot(&image) && shows(image)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Closes the run as a desktop does; the milliseconds it ran, or -1.
  long Close(ProgramRun& run) {
    const int code = run.End(SIGTERM);
    window_.clear();
    if (code != 0) {
      ADD_FAILURE() << "the program ended with " << code << "\n" << run.Log();
      return -1;
    }
    return run.Milliseconds();
  }
  // A second run without a window, closed once it is up.
  long RunAgain() {
    auto run = NewRun();
    if (!run->Start() || !run->WaitForWindow(30)) {
      ADD_FAILURE() << "the second run did not come up\n" << run->Log();
      return -1;
    }
    return Close(*run);
  }

  // Equal but for the elapsed time, which may have counted on for at most
  // the run's own time.
  static testing::AssertionResult SameGame(const std::vector<uint8_t>& stored,
                                           const std::vector<uint8_t>& expected, long runMs) {
    if (stored.size() != expected.size())
      return testing::AssertionFailure()
             << stored.size() << " bytes stored, " << expected.size() << " expected";
    for (size_t i = 0; i < stored.size(); ++i) {
      if (i >= kElapsedAt && i < kElapsedAt + 4) continue;
      if (stored[i] != expected[i])
        return testing::AssertionFailure()
               << "byte " << i << " is " << int(stored[i]) << ", expected " << int(expected[i]);
    }
    const uint32_t was = Read32(expected, kElapsedAt), now = Read32(stored, kElapsedAt);
    if (now < was || now > was + uint32_t(runMs))
      return testing::AssertionFailure()
             << "the clock went from " << was << " to " << now << " in a run of " << runMs << " ms";
    return testing::AssertionSuccess();
  }

  static constexpr const char* kWindowName = "Lattisphere! V2.00";
  XServer server_;
  std::string xdotool_;
  std::string xwd_;
  std::string window_;
  int runs_ = 0;
};

TEST_F(ProgramWindow, ClosedWhileTheSolutionShowsStoresThePlayersBoardAndComesBackInPlay) {
  const Point ok = QuestionOk();
  ASSERT_GE(ok.x, 0) << "the solution button asked nothing";
  Store(TimedGame());
  auto run = StartWindowed();
  ASSERT_FALSE(window_.empty());
  ASSERT_TRUE(Click(kSolutionButton));
  ASSERT_TRUE(WaitForScreen([](const apptest::XwdImage& s) {
    return Count(s, kBoardLeft, kBoardTop, kBoardRight, kBoardBottom, QuestionFill) > 500;
  })) << "no question";
  ASSERT_TRUE(Click(ok));
  ASSERT_TRUE(WaitForScreen([](const apptest::XwdImage& s) {
    return Count(s, kBoardLeft, kBoardTop, kBoardRight, kBoardBottom, QuestionFill) == 0 &&
           Count(s, kEmptyCellLeft, kEmptyCellTop, kEmptyCellLeft + 26, kEmptyCellTop + 26, BlueInk) > 10;
  })) << "the solution is not shown";
  const long ms = Close(*run);
  ASSERT_GE(ms, 0);

  // Play mode with the player's own two digits; showing the solution
  // stopped the clock.
  StoredRecord expected = TimedGame();
  expected.timingOn = 0;
  expected.elapsed = 0;
  expected.running = 0;
  EXPECT_TRUE(SameGame(StoredState(), expected.Bytes(), ms));
  const long again = RunAgain();
  ASSERT_GE(again, 0);
  EXPECT_TRUE(SameGame(StoredState(), expected.Bytes(), again));
}

TEST_F(ProgramWindow, ClosedWhilePausedStoresTheGameRunningAndTheNextRunTimesItOn) {
  Store(TimedGame());
  auto run = StartWindowed();
  ASSERT_FALSE(window_.empty());
  ASSERT_TRUE(Click(kPauseButton));
  ASSERT_TRUE(WaitForScreen([](const apptest::XwdImage& s) {
    return Count(s, kBoardLeft, kBoardTop, kBoardRight, kBoardBottom, PauseFill) > 500;
  })) << "no pause message";
  const long ms = Close(*run);
  ASSERT_GE(ms, 0);
  const std::vector<uint8_t> paused = StoredState();
  EXPECT_TRUE(SameGame(paused, TimedGame().Bytes(), ms));
  EXPECT_EQ(paused.at(104), 1) << "stored with the clock stopped";

  const long again = RunAgain();
  ASSERT_GE(again, 0);
  const std::vector<uint8_t> resumed = StoredState();
  EXPECT_TRUE(SameGame(resumed, paused, again));
}

TEST_F(ProgramWindow, ClosedInFileModeFromPlayComesBackInPlay) {
  Store(TimedGame());
  auto run = StartWindowed();
  ASSERT_FALSE(window_.empty());
  apptest::XwdImage before;
  ASSERT_TRUE(Screenshot(&before));
  ASSERT_TRUE(Click(kFileButton));
  // The first row of the toolbar turns from the hints to load and save.
  ASSERT_TRUE(WaitForScreen([&before](const apptest::XwdImage& s) {
    int changed = 0;
    for (int y = 290; y < 305; ++y)
      for (int x = 40; x < 120; ++x) changed += s.At(x, y) != before.At(x, y);
    return changed > 100;
  })) << "file mode never showed";
  const long ms = Close(*run);
  ASSERT_GE(ms, 0);
  EXPECT_TRUE(SameGame(StoredState(), TimedGame().Bytes(), ms));
}

TEST_F(ProgramWindow, KilledAfterAMinimiseTheNextRunHasTheGameAsItWasThen) {
  Store(TimedGame());
  auto run = StartWindowed();
  ASSERT_FALSE(window_.empty());
  ASSERT_TRUE(Click(kPenThree));
  ASSERT_TRUE(Click(kEmptyCell));
  ASSERT_TRUE(WaitForScreen([](const apptest::XwdImage& s) {
    return Count(s, kEmptyCellLeft, kEmptyCellTop, kEmptyCellLeft + 26, kEmptyCellTop + 26, BlueInk) > 10;
  })) << "the digit was not placed";
  StoredRecord atMinimise = TimedGame();
  atMinimise.Enter(0, 8, 3);
  const std::vector<uint8_t> expected = atMinimise.Bytes();
  ASSERT_TRUE(Click(kMinimiseButton));
  // The minimise stores the game; the handheld may then end the program
  // without a word.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!SameGame(StoredState(), expected, run->Milliseconds()) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const long ms = run->Milliseconds();
  EXPECT_EQ(run->End(SIGKILL), -1);
  window_.clear();
  ASSERT_TRUE(SameGame(StoredState(), expected, ms)) << "the minimise stored no game";

  const long again = RunAgain();
  ASSERT_GE(again, 0);
  EXPECT_TRUE(SameGame(StoredState(), expected, ms + again));
}

}  // namespace
}  // namespace e2e
