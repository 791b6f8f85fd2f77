/*
 * Checks the game loop, its input handling and the window, screen and sound services around it,
 * without a real display. HeadlessHarness stands in for the device: a test boots a game on it,
 * queues events, and then dispatches them or steps frames. RecordingGame logs the callbacks it
 * receives, and the tests compare that log with the exact expected order. PaintingGame and
 * SoundGame extend it to produce pixels and sound entries that can be read back through the
 * harness. Events have no effect on the log until DispatchPending, StepFrames or the main loop
 * handles them.
 */
#include "platform/kit/game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit/harness.h"
#include "platform/kit/keys.h"
#include "platform/kit/system.h"
#include "platform/os/instance.h"
#include "platform/os/resources.h"
#include "platform/sound/hss.h"
#include "platform/sound/sound_backend.h"

namespace platform {
namespace {

// Logs every virtual call the kit makes.
class RecordingGame : public Game {
 public:
  // Sets the size and all three orientations before the game is booted, so that display, keys and
  // stylus turn together.
  explicit RecordingGame(int orientation = 0, int width = 240, int height = 320) {
    m_width = width;
    m_height = height;
    m_displayOrientation = m_keyOrientation = m_stylusOrientation = orientation;
  }
  std::vector<std::string> calls;
  // Set to false to make Startup refuse, which ends MainLoop before any frame.
  bool startupResult = true;
  int frames = 0;

  void OnWindowGone() override { calls.push_back("OnWindowGone"); }
  void Suspend() override { calls.push_back("Suspend"); }
  void Resume() override { calls.push_back("Resume"); }
  bool Startup() override {
    calls.push_back("Startup");
    return startupResult;
  }
  void End() override { calls.push_back("End"); }
  // Frames are counted and not logged, so the exact call lists don't depend on how many frames
  // ran.
  void Frame() override { ++frames; }
  void AfterInput() override { calls.push_back("AfterInput"); }
  void KeyDown(int key) override { calls.push_back("KeyDown " + std::to_string(key)); }
  void KeyUp(int key) override { calls.push_back("KeyUp " + std::to_string(key)); }
  void StylusDown(Point p) override { calls.push_back("StylusDown " + Text(p)); }
  void StylusMove(Point p) override { calls.push_back("StylusMove " + Text(p)); }
  void StylusUp(Point p) override { calls.push_back("StylusUp " + Text(p)); }

  static std::string Text(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  // Hands over the log and leaves it empty, so each expectation covers only what happened since
  // the previous one.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST(GameTest, ActivationSuspendsAndResumes) {
  HeadlessHarness harness(240, 320);
  RecordingGame game;
  ASSERT_TRUE(harness.Boot(&game));
  EXPECT_EQ(game.Take(), (Calls{"Startup"}));
  // This activation must leave no trace: the log below holds the Suspend alone.
  harness.Activate();  // not suspended: nothing to resume
  harness.Deactivate();
  harness.DispatchPending();
  EXPECT_EQ(game.Take(), (Calls{"Suspend"}));
  EXPECT_TRUE(game.IsSuspended());
  // Suspended with nothing to do, the loop sleeps 200 ms instead of a frame.
  const uint32_t before = harness.Clock().Now();
  // The harness clock advances by the sleep itself, so the 200 ms can be checked exactly and
  // without depending on real time.
  EXPECT_EQ(game.RunOnce(), Game::kRunning);
  EXPECT_EQ(harness.Clock().Now() - before, 200u);
  EXPECT_EQ(game.frames, 0);
  harness.Activate();
  harness.DispatchPending();
  EXPECT_EQ(game.Take(), (Calls{"Resume", "AfterInput"}));
  EXPECT_EQ(harness.StepFrames(3), 3);
  EXPECT_EQ(game.frames, 3);
}

TEST(GameTest, KeysDropRepeatsAndTurnDirectionsByOrientation) {
  struct Case {
    int orientation;
    int in;
    int out;
  };
  const Case cases[] = {
      {0, VK_UP, VK_UP},    {1, VK_UP, VK_RIGHT}, {1, VK_RIGHT, VK_DOWN},    {1, VK_DOWN, VK_LEFT},
      {1, VK_LEFT, VK_UP},  {2, VK_UP, VK_DOWN},  {2, VK_LEFT, VK_RIGHT},    {3, VK_UP, VK_LEFT},
      {3, VK_RIGHT, VK_UP}, {3, 'A', 'A'},        {1, VK_RETURN, VK_RETURN},
  };
  // Each case gets a new harness and game, so no key state carries over. The repeated press must
  // produce neither a second KeyDown nor another AfterInput. Orientation 1 turns directions a
  // quarter clockwise, 2 a half and 3 a quarter anticlockwise, while other keys pass unchanged;
  // the release is turned like the press, so the game sees a matching pair.
  for (const Case& c : cases) {
    HeadlessHarness harness(240, 320);
    RecordingGame game(c.orientation);
    ASSERT_TRUE(harness.Boot(&game));
    game.Take();
    harness.KeyDown(c.in);
    harness.KeyDown(c.in, /*repeat=*/true);
    harness.KeyUp(c.in);
    harness.DispatchPending();
    const std::string k = std::to_string(c.out);
    EXPECT_EQ(game.Take(), (Calls{"KeyDown " + k, "AfterInput", "KeyUp " + k, "AfterInput"}))
        << "orientation " << c.orientation << " key " << c.in;
  }
}

TEST(GameTest, StylusPointsTurnByOrientation) {
  // A 240 x 320 game; in orientations 1 and 3 the screen is held 320 x 240.
  struct Case {
    int orientation;
    Point out;
  };
  // In orientation 1 the game's x is 240 - 1 - 20 = 219 and its y is the screen's x, 10. In
  // orientation 3 its x is the screen's y, 20, and its y is 320 - 1 - 10 = 309. The unequal
  // coordinates make a swapped axis visible.
  const Point in{10, 20};
  const Case cases[] = {
      {0, {10, 20}}, {1, {240 - 1 - 20, 10}}, {2, {240 - 1 - 10, 320 - 1 - 20}}, {3, {20, 320 - 1 - 10}}};
  for (const Case& c : cases) {
    HeadlessHarness harness(240, 320);
    RecordingGame game(c.orientation);
    ASSERT_TRUE(harness.Boot(&game));
    game.Take();
    harness.StylusDown(in.x, in.y);
    harness.StylusMove(in.x, in.y);
    harness.StylusUp(in.x, in.y);
    harness.DispatchPending();
    const std::string p = RecordingGame::Text(c.out);
    // Each stylus event is followed by its own AfterInput, even when the point hasn't moved.
    EXPECT_EQ(game.Take(), (Calls{"StylusDown " + p, "AfterInput", "StylusMove " + p, "AfterInput",
                                  "StylusUp " + p, "AfterInput"}))
        << "orientation " << c.orientation;
  }
}

TEST(GameTest, CloseEndsThenTheLoopQuitsWithOne) {
  HeadlessHarness harness(240, 320);
  RecordingGame game;
  ASSERT_TRUE(harness.Boot(&game));
  game.Take();
  harness.Close();
  harness.KeyDown('A');  // queued behind the close: goes with the window
  harness.StepFrames(5);
  EXPECT_TRUE(harness.Finished());
  EXPECT_EQ(harness.ExitCode(), 1);
  // End comes before OnWindowGone, and the key press queued after the close never arrives. The
  // display and window are already gone by the time the loop reports its exit code, and no frame
  // runs although five were asked for.
  EXPECT_EQ(game.Take(), (Calls{"End", "OnWindowGone"}));
  EXPECT_EQ(game.GetDisplay(), nullptr);
  EXPECT_EQ(game.GetWindow(), nullptr);
  EXPECT_EQ(game.frames, 0);
}

TEST(GameTest, MainLoopRunsUntilTheQuitMessage) {
  HeadlessHarness harness(240, 320);
  RecordingGame game;
  // The close is queued before the loop starts, so the game still starts up, then ends on the
  // first messages and the loop returns 1.
  harness.Close();
  EXPECT_EQ(game.MainLoop(), 1);
  EXPECT_EQ(game.Take(), (Calls{"Startup", "End", "OnWindowGone"}));
  RecordingGame refuses;
  refuses.startupResult = false;
  // A refused Startup returns 0 and leaves neither display nor window behind, which tells it apart
  // from the 1 of a normal close.
  EXPECT_EQ(refuses.MainLoop(), 0);
  EXPECT_EQ(refuses.GetDisplay(), nullptr);
  EXPECT_FALSE(harness.Backend().HasWindow());
}

TEST(GameDeathTest, InitFailureShowsFatalErrorAndExitsWithMinusOne) {
  // The threadsafe style runs the test binary again for each child instead of continuing from a
  // fork, which matters if threads are already running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The harness and game are built inside the statement because it runs in the child process. An
  // exit status keeps only 8 bits, so -1 is seen as 255.
  EXPECT_EXIT(
      {
        HeadlessHarness harness(240, 320);
        harness.Backend().CreateFails = true;
        RecordingGame game;
        game.MainLoop();
      },
      ::testing::ExitedWithCode(255), "Fatal Error.*Window creation failed");
  // Here the window can be created but setting up the 20000-wide display fails, so the message
  // names Game::Init and not the window.
  EXPECT_EXIT(
      {
        HeadlessHarness harness(240, 320);
        RecordingGame game(0, 20000, 10);  // a window, but no back buffer that size
        game.MainLoop();
      },
      ::testing::ExitedWithCode(255), "Fatal Error.*Game::Init\\(\\) failed");
}

TEST(GameTest, HarnessRecordsTheFailedBoot) {
  HeadlessHarness harness(240, 320);
  harness.Backend().CreateFails = true;
  RecordingGame game;
  // Through Boot the same failure returns false and doesn't end the process, and the fatal message
  // can be read from the harness.
  EXPECT_FALSE(harness.Boot(&game));
  const auto boxes = harness.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Fatal Error");
  EXPECT_EQ(boxes[0].text, u"Window creation failed");
}

TEST(GameTest, RotateOrientationCycles) {
  for (int o = 0; o < 4; ++o) {
    EXPECT_EQ(Game::RotateOrientation(o, false), (o + 1) % 4);
    // Adding 3 modulo 4 steps back by one without going negative: 0 goes to 3. The next check
    // confirms that the two directions undo each other.
    EXPECT_EQ(Game::RotateOrientation(o, true), (o + 3) % 4);
    EXPECT_EQ(Game::RotateOrientation(Game::RotateOrientation(o, false), true), o);
  }
}

TEST(KeyListTest, DefaultsAndTurnedDirectionSlots) {
  // The first four slots are up, down, left and right, followed by Return, Space, Control and
  // Shift. The unused slots are zero.
  uint16_t list[kKeyListSize];
  HalGetKeyList(list, 0);
  EXPECT_EQ(std::vector<uint16_t>(list, list + kKeyListSize),
            (std::vector<uint16_t>{38, 40, 37, 39, 13, 32, 17, 16, 0, 0, 0, 0, 0, 0, 0, 0}));
  HeadlessHarness harness(240, 320);
  RecordingGame game;
  ASSERT_TRUE(harness.Boot(&game));
  EXPECT_EQ(std::vector<uint16_t>(game.GetKeyList(), game.GetKeyList() + 8),
            (std::vector<uint16_t>{38, 40, 37, 39, 13, 32, 17, 16}))
      << "Init fills the game's key list";
  static constexpr int kLogical[4] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
  for (int o = 1; o < 4; ++o) {
    HalGetKeyList(list, o);
    // A turned list names the key to press so that, after turning, the game sees the direction of
    // that slot. With the turns that the key test expects, the up slot at orientation 1 must hold
    // VK_LEFT, which becomes VK_UP. Slot 4 isn't a direction and keeps its value.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(TurnDirectionKey(list[k], o), kLogical[k]) << o;
    EXPECT_EQ(list[4], 13);
  }
}

// Fills the screen with a colour that the test picks, and presents.
class PaintingGame : public RecordingGame {
 public:
  using RecordingGame::RecordingGame;
  uint16_t colour = 0x07E0;
  // The full fill comes first, since it would otherwise cover the two markers. Each marker is a
  // single pixel, because rectangles exclude their right and bottom edges: red at (0, 0) and blue
  // at (5, 0).
  void Frame() override {
    ++frames;
    GetDisplay()->SetRenderTarget(nullptr);
    GetDisplay()->FillRect(Rect{0, 0, 240, 320}, colour);
    GetDisplay()->FillRect(Rect{0, 0, 1, 1}, 0xF800);
    GetDisplay()->FillRect(Rect{5, 0, 6, 1}, 0x001F);
    GetHalDisplay()->Present();
  }
};

TEST(HarnessTest, StepsFramesAndReadsWhatWasPresented) {
  HeadlessHarness harness(240, 320);
  PaintingGame game;
  ASSERT_TRUE(harness.Boot(&game));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
  EXPECT_EQ(harness.StepFrames(2), 2);
  EXPECT_EQ(harness.PresentCount(), 2);
  EXPECT_EQ(harness.Pixel(100, 100), 0x07E0);
  EXPECT_EQ(harness.ScreenPixel(0, 0), 0xF800);
  const std::string path = std::filesystem::temp_directory_path() / "kit-harness-shot.bmp";
  ASSERT_TRUE(harness.SaveScreenshot(path));
  // The screenshot is a 16-bit BMP with 66 bytes of headers. A row of 240 * 2 = 480 bytes is
  // already a multiple of 4, so there is no padding and the file has 66 + 153600 = 153666 bytes.
  EXPECT_EQ(std::filesystem::file_size(path), 66u + 240u * 2u * 320u);
  std::filesystem::remove(path);
}

TEST(HarnessTest, PresentTurnsTheBackBufferOntoTheScreen) {
  // Screen pixel p shows back-buffer pixel TurnPoint(p): the markers at
  // back-buffer (0, 0) and (5, 0) of a 240 x 320 game land here.
  struct Case {
    int orientation, screenW, screenH;
    Point red, blue;
  };
  // For orientation 1, screen point (0, 239) turns into (240 - 1 - 239, 0) = (0, 0), the red
  // marker, and (0, 234) into (5, 0), the blue one. Red fixes the corner and blue the direction of
  // the row, so a mirrored picture can't pass. The screen sizes are swapped in orientations 1 and
  // 3.
  const Case cases[] = {
      {0, 240, 320, {0, 0}, {5, 0}},
      {1, 320, 240, {0, 239}, {0, 234}},
      {2, 240, 320, {239, 319}, {234, 319}},
      {3, 320, 240, {319, 0}, {319, 5}},
  };
  for (const Case& c : cases) {
    HeadlessHarness harness(c.screenW, c.screenH);
    PaintingGame game(c.orientation);
    ASSERT_TRUE(harness.Boot(&game));
    harness.StepFrames(1);
    ASSERT_NE(harness.Screen(), nullptr);
    EXPECT_EQ(harness.Screen()->width, c.screenW);
    EXPECT_EQ(harness.ScreenPixel(c.red.x, c.red.y), 0xF800) << "orientation " << c.orientation;
    EXPECT_EQ(harness.ScreenPixel(c.blue.x, c.blue.y), 0x001F) << "orientation " << c.orientation;
  }
}

TEST(HarnessTest, AnUpdateRectangleLimitsOnePresent) {
  HeadlessHarness harness(240, 320);
  PaintingGame game;
  ASSERT_TRUE(harness.Boot(&game));
  harness.StepFrames(1);
  game.colour = 0x001F;
  // Paints the back buffer directly, without stepping a frame, because Frame would paint its own
  // picture and present it.
  game.GetDisplay()->FillRect(Rect{0, 0, 240, 320}, 0x001F);
  const Rect part{10, 10, 20, 20};
  // The rectangle applies to the next Present only. Point (15, 15) lies inside it and turns blue,
  // (25, 25) keeps the green of the first frame, and the second Present brings the rest up to
  // date.
  game.GetHalDisplay()->SetUpdateRect(&part);
  game.GetHalDisplay()->Present();
  EXPECT_EQ(harness.ScreenPixel(15, 15), 0x001F);
  EXPECT_EQ(harness.ScreenPixel(25, 25), 0x07E0)
      << "outside the update rectangle the screen keeps the old frame";
  game.GetHalDisplay()->Present();
  EXPECT_EQ(harness.ScreenPixel(25, 25), 0x001F) << "the next present shows everything again";
}

// Plays sound 145 on every stylus down and suspends its speaker with the
// game, as the framework's sound layer does.
class SoundGame : public RecordingGame {
 public:
  hssSpeaker speaker;
  hssSound sound;
  // Loads the sound and opens the speaker before any input can arrive, so StylusDown finds both
  // ready. Nothing goes into the call log here.
  bool Startup() override {
    sound.load(GetModuleHandle(), 145, 2);
    speaker.open(44100, 16, true, 1, 16);
    return true;
  }
  // Replaces the logging version, so a suspend shows up in the sound log and not in calls.
  void Suspend() override { speaker.suspend(); }
  void StylusDown(Point) override {
    // Resumes first, so a tap is heard even on a suspended speaker. The log therefore shows a
    // resume before each play.
    speaker.resume();
    speaker.playSound(&sound, 0x10000000);
  }
};

// A mono 16-bit RIFF WAVE of four samples.
const std::vector<uint8_t>& TinyWav() {
  // The file has 52 bytes, and its RIFF size of 44 leaves out the first 8. The format is 22050
  // samples a second at 2 bytes each, hence 44100 bytes a second, and the 8 data bytes hold four
  // samples of 0x1000. It is static, so the returned reference and the registered pointer stay
  // valid.
  static const std::vector<uint8_t> wav = {'R', 'I', 'F',  'F',  44, 0, 0,  0, 'W', 'A', 'V', 'E',  'f',
                                           'm', 't', ' ',  16,   0,  0, 0,  1, 0,   1,   0,   0x22, 0x56,
                                           0,   0,   0x44, 0xAC, 0,  0, 2,  0, 16,  0,   'd', 'a',  't',
                                           'a', 8,   0,    0,    0,  0, 16, 0, 16,  0,   16,  0,    16};
  return wav;
}

TEST(HarnessTest, ReadsTheSoundLogOfTheGamesSpeakers) {
  RegisterResource(145, "WAVE", TinyWav().data(), TinyWav().size());
  // Remembered so that the test can check that the harness restores the backend when it goes out
  // of scope at the end of the inner block.
  const SoundBackendKind before = GetSoundBackend();
  {
    HeadlessHarness harness(240, 320);
    SoundGame game;
    ASSERT_TRUE(harness.Boot(&game));
    EXPECT_STREQ(game.speaker.outputName(), "recording");
    harness.Tap(5, 5);
    harness.Deactivate();
    harness.DispatchPending();
    // Read before the speaker is closed, so the list ends with the suspend. The order is the point
    // here: the tap resumes and plays, and the deactivation then suspends.
    EXPECT_EQ(harness.Sounds(),
              (std::vector<std::string>{"open 44100 16 stereo 1 16", "resume", "play sound 145", "suspend"}));
    game.speaker.close();
  }
  EXPECT_EQ(GetSoundBackend(), before) << "the harness puts the sound backend back";
  HeadlessHarness next(240, 320);
  EXPECT_TRUE(next.Sounds().empty()) << "each harness starts with an empty log";
}

TEST(WindowServicesTest, TitleMinimiseAndIcon) {
  HeadlessHarness harness(240, 320);
  RecordingGame game;
  // There is no window yet, so the title has to be remembered and applied when Boot creates one.
  // The later call changes the live window.
  game.SetTitle(u"Before");
  ASSERT_TRUE(harness.Boot(&game));
  EXPECT_EQ(harness.Backend().Title(), u"Before");
  game.SetTitle(u"Lattisphere! V2.00");
  EXPECT_EQ(harness.Backend().Title(), u"Lattisphere! V2.00");
  game.MinimiseWindow();
  EXPECT_EQ(harness.Backend().LastShowCommand(), SW_MINIMIZE);

  // A 2 x 1 icon as a 32-bit BMP with alpha.
  static const uint8_t kIcon[] = {'B', 'M', 62, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0, 0, 40,  0,   0, 0,   2, 0, 0,
                                  0,   1,   0,  0, 0, 1, 0, 32, 0, 0, 0,  0, 0, 8, 0,   0,   0, 0,   0, 0, 0,
                                  0,   0,   0,  0, 0, 0, 0, 0,  0, 0, 0,  0, 0, 0, 255, 128, 0, 255, 0, 64};
  RegisterResource(103, "ICON", kIcon, sizeof kIcon);
  EXPECT_TRUE(game.SetSmallIcon(103));
  EXPECT_EQ(harness.Backend().Icon().width, 2);
  // The first pixel is stored as 0, 0, 255, 128 in the order blue, green, red, alpha, which gives
  // 0x80FF0000. Alpha survives into the window's icon.
  EXPECT_EQ(harness.Backend().Icon().pixels[0], 0x80FF0000u);
  // No resource 104 is registered by this test, so the call reports failure.
  EXPECT_FALSE(game.SetSmallIcon(104));
}

TEST(WindowServicesTest, ASecondStartRaisesTheRunningWindow) {
  // The process id in the folder name keeps test runs that overlap from seeing each other's
  // claims. The folder is set before the instance is claimed, so the claim is made there.
  const std::string folder =
      std::filesystem::temp_directory_path() / ("kit-instance-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  SetInstanceFolderForTesting(folder);
  HeadlessHarness harness(240, 320);
  RecordingGame game;
  ASSERT_TRUE(harness.Boot(&game));
  ASSERT_TRUE(ClaimInstance("Raise Test"));
  // A true result means that a running instance with that title was found. The raise is checked
  // only after a step, which gives the game's loop a chance to handle the request.
  EXPECT_TRUE(FindAndRaiseWindow(u"Raise Test"));
  harness.StepFrames(1);
  EXPECT_EQ(harness.Backend().RaiseCount(), 1);
  EXPECT_FALSE(FindAndRaiseWindow(u"Nobody Runs This"));
  SetInstanceFolderForTesting("");
  std::filesystem::remove_all(folder);
}

TEST(MessageBoxTest, HeadlessBoxesGoToStandardErrorAndTheLog) {
  HeadlessHarness harness(240, 320);
  ::testing::internal::CaptureStderr();
  // Returns IDOK at once, as there is nobody to press a button. The text goes to standard error,
  // captured here, and the caption, text and type flags are also kept in the harness's list.
  EXPECT_EQ(MessageBox(nullptr, u"Board solved", u"Lattisphere", MB_OK | MB_ICONINFORMATION), IDOK);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Lattisphere"), std::string::npos);
  EXPECT_NE(err.find("Board solved"), std::string::npos);
  const auto boxes = harness.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Board solved");
  EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONINFORMATION);
}

TEST(SystemTest, MetricsComeFromTheDeviceAndPtInRectIsHalfOpen) {
  HeadlessHarness harness(640, 480);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  // An index other than the two screen sizes gives 0.
  EXPECT_EQ(GetSystemMetrics(2), 0);
  const Rect r{1, 1, 3, 3};
  EXPECT_TRUE(PtInRect(&r, Point{1, 1}));
  EXPECT_TRUE(PtInRect(&r, Point{2, 2}));
  // The right and bottom edges are outside: this rectangle holds only coordinates 1 and 2 on each
  // axis, so a 3 on either axis fails. A null rectangle contains no point.
  EXPECT_FALSE(PtInRect(&r, Point{3, 2}));
  EXPECT_FALSE(PtInRect(&r, Point{2, 3}));
  EXPECT_FALSE(PtInRect(nullptr, Point{2, 2}));
}

}  // namespace
}  // namespace platform
