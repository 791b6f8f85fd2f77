// The stored game state across real runs of the program: what a first start
// stores, and what a run makes of each kind of value it finds, seen in the
// value it leaves behind when it is closed. Each run is the lattisphere
// program itself with a settings folder of the test's own; the records are
// built by hand and compared byte for byte.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/solver/play_board.h"
#include "game/controller/game_controller.h"
#include "platform/os/registry.h"
#include "tests/game/e2e/program_run.h"
#include "tests/game/e2e/stored_record.h"
#include "tests/platform/os/temp_folder.h"

namespace e2e {
namespace {

constexpr char16_t kGameKey[] = u"SOFTWARE\\Quillbrook\\Lattisphere";
constexpr char16_t kStateValue[] = u"V108_State";

constexpr std::string_view kPuzzle =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
constexpr std::string_view kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

int SolutionDigit(int column, int row) {
  return kSolution[size_t(9 * row + column)] - '0';
}

// What a fresh start stores: every default, and the first grid the brute
// force finds for the empty board as its solution (edit mode solves the
// board it enters).
StoredRecord Defaults() {
  StoredRecord r;
  CPlayBoard board;
  board.Clear();
  SolveBoardValues(board);
  for (int cell = 0; cell < kCells; ++cell) r.cells[cell].solution = board.solution[cell];
  return r;
}

// A timed and scored Scramble game in play: two digits entered, pencil marks
// beside them, a score below zero, a running clock and a level's statistics.
StoredRecord ScrambleGameInPlay() {
  StoredRecord r;
  r.options.scramble = 1;
  r.PutGivens(kPuzzle, kSolution);
  r.Enter(2, 0, SolutionDigit(2, 0));
  r.Enter(3, 0, SolutionDigit(3, 0));
  r.Pencil(5, 0, 1);
  r.Pencil(5, 0, 8);
  r.Pencil(8, 8, 4);
  r.score = -150;
  r.lastScoreChange = -50;
  r.timingOn = r.scoringOn = r.scrambleOn = 1;
  r.elapsed = 61000;
  r.running = 1;
  r.mode = 3;
  r.seed = 123456;
  r.level = BoardSeed::kHard;
  r.S = 1;
  r.V = r.H = r.Q = r.P = 0;
  CLevelStats& hard = r.stats.ForLevel(BoardSeed::kHard);
  hard.AddTime(90000);
  hard.AddTime(120000);
  hard.UpdateBestScore(300);
  r.stats.ForLevel(BoardSeed::kEasy).AddTime(45000);
  return r;
}

// A Greater/Less game in play: every cell takes part in relations, the
// groups alternating like a chequer board.
StoredRecord GreaterLessGameInPlay() {
  StoredRecord r;
  r.options.glMode = 1;
  r.PutGivens(kPuzzle, kSolution);
  for (int column = 0; column < 9; ++column) {
    for (int row = 0; row < 9; ++row) {
      StoredCell& cell = r.cells[CellIndex(column, row)];
      cell.relation = cell.solution;
      cell.flag = (column + row) % 2;
    }
  }
  r.Enter(2, 0, SolutionDigit(2, 0));
  r.Pencil(3, 0, 6);
  r.timingOn = 1;
  r.elapsed = 5000;
  r.running = 1;
  r.mode = 3;
  return r;
}

class ProgramState : public testing::Test {
 protected:
  ProgramState() : device_(folder_) {}

  std::vector<uint8_t> Stored() {
    platform::RegKey key = nullptr;
    if (platform::RegOpenKeyEx(platform::RegRoot::LocalMachine, kGameKey, platform::kKeyRead, &key) !=
        platform::kErrorSuccess)
      return {};
    std::vector<uint8_t> bytes(16384);
    uint32_t size = static_cast<uint32_t>(bytes.size());
    const long result = platform::RegQueryValueEx(key, kStateValue, nullptr, bytes.data(), &size);
    platform::RegCloseKey(key);
    if (result != platform::kErrorSuccess) return {};
    bytes.resize(size);
    return bytes;
  }

  void Store(const std::vector<uint8_t>& bytes) {
    platform::RegKey key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyEx(platform::RegRoot::LocalMachine, kGameKey, platform::kKeyAllAccess,
                                       &key, nullptr),
              platform::kErrorSuccess);
    ASSERT_EQ(platform::RegSetValueEx(key, kStateValue, platform::kRegBinary, bytes.data(),
                                      static_cast<uint32_t>(bytes.size())),
              platform::kErrorSuccess);
    platform::RegCloseKey(key);
  }

  std::unique_ptr<ProgramRun> NewRun() {
    return std::make_unique<ProgramRun>(LS_GAME_PROGRAM, folder_.path().string(),
                                        folder_ / ("run" + std::to_string(++runs_) + ".log"));
  }

  // One run from start to a close: the milliseconds it took, -1 when it
  // did not start, or did not end cleanly.
  long RunOnce() {
    auto run = NewRun();
    if (!run->Start()) {
      ADD_FAILURE() << "the program did not start";
      return -1;
    }
    if (!run->WaitForWindow(30)) {
      ADD_FAILURE() << "the program never came up\n" << run->Log();
      return -1;
    }
    const int code = run->End(SIGTERM);
    if (code != 0) {
      ADD_FAILURE() << "the program ended with " << code << "\n" << run->Log();
      return -1;
    }
    return run->Milliseconds();
  }

  platform::testing::TempFolder folder_;
  platform::testing::ScopedDevice device_;
  int runs_ = 0;
};

// Equal but for the stopwatch's elapsed time, which may have counted on for
// at most the run's own time.
testing::AssertionResult SameGame(const std::vector<uint8_t>& stored, const std::vector<uint8_t>& expected,
                                  long runMs) {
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

TEST_F(ProgramState, FirstStartStoresTheClassicDefaultsWhileItRunsAndAgainAtItsClose) {
  ASSERT_TRUE(Stored().empty());
  auto run = NewRun();
  ASSERT_TRUE(run->Start());
  ASSERT_TRUE(run->WaitForWindow(30)) << run->Log();
  // Stored during start-up, long before the program is closed.
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 3000 && bytes.empty() && run->Running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    bytes = Stored();
  }
  ASSERT_TRUE(run->Running()) << run->Log();
  ASSERT_EQ(bytes.size(), 2248u);
  EXPECT_EQ(Read16(bytes, 0), 11);
  EXPECT_EQ(Read16(bytes, 106), 2);
  const std::vector<uint8_t> defaults = Defaults().Bytes();
  EXPECT_EQ(bytes, defaults);

  ASSERT_EQ(run->End(SIGTERM), 0) << run->Log();
  EXPECT_EQ(Stored(), defaults);
}

TEST_F(ProgramState, TwoRunsEachRestoreTheBoardPencilMarksModeScoreClockAndStatistics) {
  const std::vector<uint8_t> game = ScrambleGameInPlay().Bytes();
  ASSERT_EQ(game.size(), 2248u);
  Store(game);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const long ms = RunOnce();
    ASSERT_GE(ms, 0);
    EXPECT_TRUE(SameGame(Stored(), game, ms));
  }
}

TEST_F(ProgramState, GreaterLessGameIs2572BytesAndTwoRunsKeepItsRelations) {
  const std::vector<uint8_t> game = GreaterLessGameInPlay().Bytes();
  ASSERT_EQ(game.size(), 2572u);
  Store(game);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const long ms = RunOnce();
    ASSERT_GE(ms, 0);
    const std::vector<uint8_t> stored = Stored();
    ASSERT_EQ(stored.size(), 2572u);
    EXPECT_EQ(stored[1561], 1);  // the history after the 16-byte cells
    EXPECT_TRUE(SameGame(stored, game, ms));
  }
}

struct StoredCase {
  const char* name;
  std::vector<uint8_t> (*planted)();
  std::vector<uint8_t> (*left)();  // what the run stores at its close
};

// Versions 9 and 10 lack the timing byte, 9 also scoring and Scramble: the
// game comes back without them, and is stored as version 11.
std::vector<uint8_t> Version(int16_t version, bool asWritten) {
  StoredRecord r = ScrambleGameInPlay();
  r.running = 0;
  if (!asWritten) r.version = version;
  if (asWritten) {
    r.timingOn = 0;
    if (version == 9) r.scoringOn = r.scrambleOn = 0;
  }
  return r.Bytes();
}

// A stored mode that is not one (5 included) is edit mode, which stops
// timing and scoring; the board is taken as stored, since edit mode is
// entered before the board is read.
std::vector<uint8_t> InEditMode() {
  StoredRecord r = ScrambleGameInPlay();
  r.timingOn = r.scoringOn = 0;
  r.elapsed = 0;
  r.running = 0;
  r.mode = 2;
  return r.Bytes();
}

const StoredCase kStoredCases[] = {
    {"version 9", [] { return Version(9, false); }, [] { return Version(9, true); }},
    {"version 10", [] { return Version(10, false); }, [] { return Version(10, true); }},
    {"version 12",
     [] {
       StoredRecord r = ScrambleGameInPlay();
       r.version = 12;
       return r.Bytes();
     },
     [] { return Defaults().Bytes(); }},
    {"short value",
     [] {
       std::vector<uint8_t> b = ScrambleGameInPlay().Bytes();
       b.resize(2000);
       return b;
     },
     [] { return Defaults().Bytes(); }},
    {"level 7",
     [] {
       StoredRecord r = ScrambleGameInPlay();
       r.level = 7;
       return r.Bytes();
     },
     [] { return Defaults().Bytes(); }},
    {"digit 10",
     [] {
       StoredRecord r = ScrambleGameInPlay();
       r.cells[CellIndex(4, 4)].value = 10;
       return r.Bytes();
     },
     [] { return Defaults().Bytes(); }},
    {"mode 5",
     [] {
       StoredRecord r = ScrambleGameInPlay();
       r.mode = 5;
       return r.Bytes();
     },
     InEditMode},
};

TEST_F(ProgramState, EachKindOfStoredValueIsTakenWholeOrReplacedByTheDefaults) {
  for (const StoredCase& c : kStoredCases) {
    SCOPED_TRACE(c.name);
    Store(c.planted());
    const long ms = RunOnce();
    ASSERT_GE(ms, 0);
    EXPECT_TRUE(SameGame(Stored(), c.left(), ms));
  }
}

}  // namespace
}  // namespace e2e
