/*
 * Saves the game's global state to one stored value, brings it back after a simulated restart, and
 * checks both the bytes and the globals. Stored and Store reach the value directly, so a test can
 * look at what a save wrote or plant a record of its own before loading. Restart clears the
 * globals first, so what they hold afterwards comes from the stored value or from defaults. A
 * table of cases alters one good record and states whether the loader takes it, replaces it or
 * leaves it in place. The last test makes a write fail and checks that the old value survives.
 */
#include "game/controller/saved_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/controller/mode_entry.h"
#include "platform/os/registry.h"
#include "tessel/base/archive.h"
#include "tests/game/controller/controller_fixture.h"
#include "tests/game/e2e/stored_record.h"
#include "tests/platform/os/temp_folder.h"

namespace {

using controllertest::Digit;
using controllertest::kPuzzle;
using controllertest::kSolution;

constexpr char16_t kGameKey[] = u"SOFTWARE\\Quillbrook\\Lattisphere";
constexpr char16_t kStateValue[] = u"V108_State";

using e2e::Read16;
using e2e::StoredCell;
using e2e::StoredRecord;

int32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(e2e::Read32(b, at));
}

// The puzzle's givens in a stored record, with its solution.
void PutPuzzle(StoredRecord& r) {
  for (int column = 0; column < 9; ++column) {
    for (int row = 0; row < 9; ++row) {
      // A digit of 0 is an empty cell and gets no given flag, while the solution is filled for
      // every cell. Call this before changing single cells, as it overwrites their values.
      StoredCell& cell = r.cells[CellIndex(column, row)];
      cell.value = static_cast<int16_t>(Digit(kPuzzle, column, row));
      cell.given = cell.value != 0 ? 1 : 0;
      cell.solution = static_cast<uint16_t>(Digit(kSolution, column, row));
    }
  }
}

class SavedStateTest : public controllertest::ControllerTest {
 protected:
  SavedStateTest() : device_(temp_) {}

  // The stored value, or nothing when there is none.
  std::vector<uint8_t> Stored() {
    platform::RegKey key = nullptr;
    if (platform::RegOpenKeyEx(platform::RegRoot::LocalMachine, kGameKey, platform::kKeyRead, &key) !=
        platform::kErrorSuccess)
      return {};
    std::vector<uint8_t> bytes(16384);
    // size goes in as the buffer's capacity and comes back as the stored length, to which the
    // vector is then cut. The buffer is well above the 5121 bytes of the longest value stored
    // here.
    uint32_t size = static_cast<uint32_t>(bytes.size());
    const long result = platform::RegQueryValueEx(key, kStateValue, nullptr, bytes.data(), &size);
    platform::RegCloseKey(key);
    if (result != platform::kErrorSuccess) return {};
    bytes.resize(size);
    return bytes;
  }

  void Store(const std::vector<uint8_t>& bytes) {
    platform::RegKey key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyEx(platform::RegRoot::LocalMachine, kGameKey, 0x2001F, &key, nullptr),
              platform::kErrorSuccess);
    ASSERT_EQ(platform::RegSetValueEx(key, kStateValue, platform::kRegBinary, bytes.data(),
                                      static_cast<uint32_t>(bytes.size())),
              platform::kErrorSuccess);
    platform::RegCloseKey(key);
  }

  // A fresh start: the game screen enters edit mode, then loads.
  void Restart() {
    // The order matters: the reset drops what is in memory, edit mode sets the state that a
    // refused value falls back to, and the load comes last so that a good record overrides it.
    controllertest::ResetGameGlobals();
    EnterEditMode();
    LoadGameState();
  }

  // Members are built in the order they are declared and destroyed in reverse, so temp_ must stay
  // above device_, which is constructed from it.
  platform::testing::TempFolder temp_;
  platform::testing::ScopedDevice device_;
};

TEST_F(SavedStateTest, FirstStartStoresTheClassicDefaultsAtTheirOffsets) {
  // With nothing stored, the load in Restart writes the defaults at once; the test itself never
  // calls SaveGameState.
  ASSERT_TRUE(Stored().empty());
  Restart();
  const std::vector<uint8_t> bytes = Stored();
  ASSERT_EQ(bytes.size(), 2248u);

  EXPECT_EQ(Read16(bytes, 0), 11);
  EXPECT_EQ(Read16(bytes, 2), GameOptions::kVersion);
  EXPECT_EQ(bytes[99], 3);  // stopwatch record
  EXPECT_EQ(Read16(bytes, 106), 2);
  EXPECT_EQ(Read16(bytes, 108), CLevelStatsTable::kVersion);
  for (size_t level : {110, 136, 164, 192, 220})
    EXPECT_EQ(Read16(bytes, level), CLevelStats::kVersion) << level;
  EXPECT_EQ(Read16(bytes, 248), CGameDocument::kVersion);
  EXPECT_EQ(Read16(bytes, 256), BoardSeed::kCustom);
  EXPECT_EQ(Read16(bytes, 264), CPlayBoard::kVersion);
  EXPECT_EQ(Read16(bytes, 266), 3);  // the first cell
  // 81 cells of 12 bytes from offset 266 end at 266 + 972 = 1238, where the history begins.
  EXPECT_EQ(bytes[1238], 1);         // the move history

  // Entering edit mode gave the empty board the first grid the brute force
  // finds as its solution; everything else is a default.
  StoredRecord expected;
  for (int cell = 0; cell < kCells; ++cell)
    expected.cells[cell].solution = g_gameDocument.board.solution[cell];
  EXPECT_EQ(bytes, expected.Bytes());
}

TEST_F(SavedStateTest, GreaterLessGameIs2572BytesAndComesBackWithItsRelations) {
  g_options.glMode = 1;
  controllertest::LoadPuzzle();
  CPlayBoard& board = g_gameDocument.board;
  // Index 0 to 26 covers the first three columns. The flags alternate between 0 and 1, so a
  // shifted or dropped field would not compare equal.
  for (int cell = 0; cell < 27; ++cell) {
    board.glRelation[cell] = board.solution[cell];
    board.glFlag[cell] = cell % 2;
  }
  // board is a reference to the global one that Restart resets, so the later comparison needs a
  // copy.
  const CPlayBoard before = board;
  ASSERT_TRUE(SaveGameState());
  const std::vector<uint8_t> bytes = Stored();
  // This is 324 bytes more than a classic record, 4 for each of the 81 cells.
  ASSERT_EQ(bytes.size(), 2572u);
  EXPECT_EQ(bytes[1561], 1);  // the move history follows the 16-byte cells

  Restart();
  EXPECT_EQ(g_options.glMode, 1);
  EXPECT_EQ(0, std::memcmp(board.glRelation, before.glRelation, sizeof board.glRelation));
  EXPECT_EQ(0, std::memcmp(board.glFlag, before.glFlag, sizeof board.glFlag));
  EXPECT_EQ(0, std::memcmp(board.values, before.values, sizeof board.values));
}

TEST_F(SavedStateTest, RestartRestoresBoardPencilMarksModeScoreClockAndStatistics) {
  g_options.scramble = 1;
  controllertest::LoadPuzzle();
  g_gameDocument.seed.seed = 123456;
  g_gameDocument.seed.level = BoardSeed::kHard;
  GameStart();
  ASSERT_EQ(g_gameMode, 3);
  ASSERT_EQ(EnterDigitCommand(2, 0, Digit(kSolution, 2, 0)), 1);
  TogglePencilMark(3, 0, 2, false);
  TogglePencilMark(3, 0, 7, false);
  // Score and clock are set by hand after the entry, because the entry is scored and the clock is
  // running. Exact numbers can then be expected back.
  g_score = -150;
  g_lastScoreChange = -50;
  g_stopwatch.m_elapsed = 61000;
  g_levelStats.ForLevel(BoardSeed::kHard).AddTime(90000);
  const CPlayBoard board = g_gameDocument.board;
  ASSERT_TRUE(SaveGameState());

  Restart();
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(g_editMode, 0);
  EXPECT_EQ(g_timingOn, 1);
  EXPECT_EQ(g_scoringOn, 1);
  EXPECT_EQ(g_scrambleOn, 1);
  EXPECT_EQ(g_score, -150);
  EXPECT_EQ(g_lastScoreChange, -50);
  // The clock waits for the splash screen to end before it counts on.
  EXPECT_EQ(g_stopwatch.m_elapsed, 61000u);
  EXPECT_FALSE(g_stopwatch.m_running);
  EXPECT_TRUE(g_stopwatch.m_resume);
  EXPECT_EQ(0, std::memcmp(g_gameDocument.board.values, board.values, sizeof board.values));
  EXPECT_EQ(0, std::memcmp(g_gameDocument.board.pencil, board.pencil, sizeof board.pencil));
  // One digit was entered and two pencil marks were made; only the digit counts as a move.
  EXPECT_EQ(g_gameDocument.history.end, 1);
  EXPECT_EQ(g_gameDocument.seed.seed, 123456);
  EXPECT_EQ(g_gameDocument.seed.level, BoardSeed::kHard);
  EXPECT_EQ(g_levelStats.ForLevel(BoardSeed::kHard).Average(), 90000u);
}

TEST_F(SavedStateTest, SolutionShownStoresThePlayersBoardInPlayModeAndKeepsShowingIt) {
  controllertest::LoadPuzzle();
  GameStart();
  ASSERT_EQ(EnterDigitCommand(2, 0, Digit(kSolution, 2, 0)), 1);
  ShowSolution();
  ASSERT_EQ(g_gameMode, 4);
  ASSERT_TRUE(SaveGameState());
  const std::vector<uint8_t> bytes = Stored();
  // Mode 4 is stored as 3, together with the player's own board. That is why (3, 0) is empty after
  // the restart, while the running game still shows its solution digit.
  EXPECT_EQ(Read16(bytes, 106), 3);

  // The running game still shows the solution.
  EXPECT_EQ(g_gameMode, 4);
  EXPECT_EQ(g_gameDocument.board.values[CellIndex(3, 0)], Digit(kSolution, 3, 0));

  Restart();
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(g_gameDocument.board.values[CellIndex(2, 0)], Digit(kSolution, 2, 0));
  EXPECT_EQ(g_gameDocument.board.values[CellIndex(3, 0)], 0);
}

TEST_F(SavedStateTest, FileModeAfterEditingRestartsInEditModeWithTheBoard) {
  EnterEditMode();
  controllertest::LoadPuzzle();
  EnterFileMode();
  ASSERT_TRUE(SaveGameState());
  // File mode is stored as 2, the edit mode that was entered before it, while the running game
  // stays in mode 1.
  EXPECT_EQ(Read16(Stored(), 106), 2);
  EXPECT_EQ(g_gameMode, 1);

  Restart();
  EXPECT_EQ(g_gameMode, 2);
  EXPECT_EQ(g_editMode, 1);
  EXPECT_EQ(g_gameDocument.board.values[CellIndex(0, 0)], 5);
  EXPECT_EQ(g_gameDocument.board.givens[CellIndex(0, 0)], 1);
}

TEST_F(SavedStateTest, PausedOrHeldGameIsStoredRunningAndKeepsItsClockHeld) {
  controllertest::LoadPuzzle();
  GameStart();
  g_stopwatch.m_elapsed = 5000;
  PauseCommand();
  ASSERT_EQ(g_timerPaused, 1);
  ASSERT_FALSE(g_stopwatch.m_running);
  ASSERT_TRUE(SaveGameState());
  // The byte says running although the live stopwatch stands still, so saving does not simply copy
  // its state. After the restart the pause is gone and m_resume marks the clock as waiting to go
  // on.
  EXPECT_EQ(Stored().at(104), 1);
  EXPECT_EQ(Read32(Stored(), 100), 5000);
  EXPECT_FALSE(g_stopwatch.m_running);

  Restart();
  EXPECT_EQ(g_timerPaused, 0);
  EXPECT_TRUE(g_stopwatch.m_resume);
}

// What the reader makes of each kind of stored value.
enum class Outcome {
  kRestored,          // the record is taken
  kRestoredEditMode,  // taken, in edit mode
  kDefaultsStored,    // refused: defaults, stored at once
  kIgnored,           // refused: defaults, the value left for the next save
};

// One stored value to try. record changes fields before the record is turned into bytes; bytes
// then changes the result, for damage that no field can express, such as a cut end or an overlong
// tail.
struct ValueCase {
  const char* name;
  void (*record)(StoredRecord&);
  void (*bytes)(std::vector<uint8_t>&);
  Outcome outcome;
};

// These two fill the hook a case does not use, so the loop can call both without testing for null.
void NoChange(StoredRecord&) {}
void Keep(std::vector<uint8_t>&) {}

// There are two kinds of refusal: versions 8 and 12 leave the value as it is, while a damaged
// record or a field out of range is replaced by defaults. The modes 7, 5 and 0 are not refused but
// fall back to edit mode. Several values sit just past their limit: 5121 bytes against 5120,
// pencil mask 512 against 511, a position of 2 with an end of 1.
const ValueCase kValueCases[] = {
    {"version 11", NoChange, Keep, Outcome::kRestored},
    {"version 10", [](StoredRecord& r) { r.version = 10; }, Keep, Outcome::kRestored},
    {"version 9", [](StoredRecord& r) { r.version = 9; }, Keep, Outcome::kRestored},
    {"version 12", [](StoredRecord& r) { r.version = 12; }, Keep, Outcome::kIgnored},
    {"version 8", [](StoredRecord& r) { r.version = 8; }, Keep, Outcome::kIgnored},
    {"cut in the board", NoChange, [](std::vector<uint8_t>& b) { b.resize(1000); }, Outcome::kDefaultsStored},
    {"one byte short", NoChange, [](std::vector<uint8_t>& b) { b.pop_back(); }, Outcome::kDefaultsStored},
    {"only a version", NoChange, [](std::vector<uint8_t>& b) { b.resize(2); }, Outcome::kDefaultsStored},
    {"one byte", NoChange, [](std::vector<uint8_t>& b) { b.resize(1); }, Outcome::kDefaultsStored},
    {"longer than 5120 bytes", NoChange, [](std::vector<uint8_t>& b) { b.resize(5121); },
     Outcome::kDefaultsStored},
    {"mode 7", [](StoredRecord& r) { r.mode = 7; }, Keep, Outcome::kRestoredEditMode},
    {"mode 5", [](StoredRecord& r) { r.mode = 5; }, Keep, Outcome::kRestoredEditMode},
    {"mode 0", [](StoredRecord& r) { r.mode = 0; }, Keep, Outcome::kRestoredEditMode},
    {"level 7", [](StoredRecord& r) { r.level = 7; }, Keep, Outcome::kDefaultsStored},
    {"level 0", [](StoredRecord& r) { r.level = 0; }, Keep, Outcome::kDefaultsStored},
    {"digit 10", [](StoredRecord& r) { r.cells[40].value = 10; }, Keep, Outcome::kDefaultsStored},
    {"solution digit -1", [](StoredRecord& r) { r.cells[3].solution = 0xFFFF; }, Keep,
     Outcome::kDefaultsStored},
    {"pencil mask 512", [](StoredRecord& r) { r.cells[2].pencil = 512; }, Keep, Outcome::kDefaultsStored},
    {"move off the board", [](StoredRecord& r) { r.moves[0].column = 9; }, Keep, Outcome::kDefaultsStored},
    {"history past its end", [](StoredRecord& r) { r.position = 2; }, Keep, Outcome::kDefaultsStored},
    {"timing byte 2", [](StoredRecord& r) { r.timingOn = 2; }, Keep, Outcome::kDefaultsStored},
    {"Scramble byte 255", [](StoredRecord& r) { r.scrambleOn = 255; }, Keep, Outcome::kDefaultsStored},
    {"option byte 2", [](StoredRecord& r) { r.options.soundOn = 2; }, Keep, Outcome::kDefaultsStored},
    {"two symmetries", [](StoredRecord& r) { r.options.symmetry[1] = 1; }, Keep, Outcome::kDefaultsStored},
    {"stopwatch version 9", NoChange, [](std::vector<uint8_t>& b) { b[99] = 9; }, Outcome::kDefaultsStored},
};

TEST_F(SavedStateTest, EachStoredValueIsTakenWholeOrNotAtAll) {
  for (const ValueCase& c : kValueCases) {
    SCOPED_TRACE(c.name);
    controllertest::ResetGameGlobals();
    // A game in play with marks everywhere a half-taken record would show.
    StoredRecord record;
    record.options.digitColour = 0x123456;
    record.options.showSplash = 0;
    record.score = 4321;
    record.timingOn = record.scoringOn = record.scrambleOn = 1;
    record.elapsed = 7000;
    record.running = 1;
    record.mode = 3;
    record.stats.ForLevel(2).AddTime(42000);
    record.level = 2;
    record.end = 1;
    record.position = 1;
    record.moves[0] = MoveRecord{2, 0, 0, 0, 4};
    PutPuzzle(record);
    record.cells[CellIndex(2, 0)].value = 4;
    // Runs after the good record is complete; earlier, PutPuzzle would overwrite a changed cell
    // such as the digit 10 in cell 40.
    c.record(record);
    std::vector<uint8_t> value = record.Bytes();
    c.bytes(value);
    Store(value);

    Restart();
    const std::vector<uint8_t> after = Stored();
    switch (c.outcome) {
      case Outcome::kRestored:
      case Outcome::kRestoredEditMode: {
        const bool play = c.outcome == Outcome::kRestored;
        EXPECT_EQ(g_gameMode, play ? 3 : 2);
        EXPECT_TRUE(g_previousGameMode >= 1 && g_previousGameMode <= 4) << g_previousGameMode;
        EXPECT_EQ(g_score, 4321);
        EXPECT_EQ(g_options.digitColour, 0x123456);
        EXPECT_EQ(g_skipSplash, 1);
        EXPECT_EQ(g_levelStats.ForLevel(2).Average(), 42000u);
        EXPECT_EQ(g_gameDocument.board.values[CellIndex(0, 0)], 5);
        EXPECT_EQ(g_gameDocument.board.values[CellIndex(2, 0)], 4);
        EXPECT_EQ(g_gameDocument.history.end, 1);
        EXPECT_EQ(g_stopwatch.m_elapsed, play ? 7000u : 0u);
        // Timing needs version 11, scoring and Scramble version 10; edit
        // mode stops both.
        EXPECT_EQ(g_timingOn, play && record.version >= 11 ? 1 : 0);
        EXPECT_EQ(g_scoringOn, play && record.version >= 10 ? 1 : 0);
        EXPECT_EQ(g_scrambleOn, record.version >= 10 ? 1 : 0);
        // Loading does not write a taken record back: even one of version 9 or 10 stays stored
        // byte for byte.
        EXPECT_EQ(after, value);
        break;
      }
      case Outcome::kDefaultsStored:
      case Outcome::kIgnored:
        EXPECT_EQ(g_gameMode, 2);
        EXPECT_EQ(g_score, 0);
        EXPECT_EQ(g_timingOn, 0);
        EXPECT_EQ(g_scrambleOn, 0);
        EXPECT_EQ(g_options.digitColour, GameOptions().digitColour);
        EXPECT_EQ(g_skipSplash, 0);
        EXPECT_EQ(g_levelStats.ForLevel(2).Average(), 0u);
        EXPECT_EQ(g_gameDocument.board.values[CellIndex(0, 0)], 0);
        EXPECT_EQ(g_gameDocument.history.end, 0);
        if (c.outcome == Outcome::kIgnored) {
          EXPECT_EQ(after, value);
        } else {
          // The refused value has been replaced by a full classic record of defaults, with version
          // 11 and, at offset 88, a score of 0 instead of 4321.
          ASSERT_EQ(after.size(), 2248u);
          EXPECT_EQ(Read16(after, 0), 11);
          EXPECT_EQ(Read32(after, 88), 0);
        }
        break;
    }
  }
}

TEST_F(SavedStateTest, FailedWriteIsReportedKeepsTheStoredCopyAndTheNextSaveRetries) {
  controllertest::LoadPuzzle();
  ASSERT_TRUE(SaveGameState());
  const std::vector<uint8_t> before = Stored();
  ASSERT_FALSE(before.empty());

  // The store writes a temporary file beside itself first; a folder in its
  // place makes that write fail, as a full disk would.
  const std::string blocker = platform::RegistryStorePath() + ".tmp-" + std::to_string(::getpid());
  std::filesystem::create_directories(blocker);
  g_score = 99;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveGameState());
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("could not be saved"), std::string::npos) << report;
  EXPECT_NE(report.find("will try again"), std::string::npos) << report;
  EXPECT_EQ(Stored(), before);

  std::filesystem::remove_all(blocker);
  EXPECT_TRUE(SaveGameState());
  // The 99 stayed in memory through the failed save, so the next one stores it at offset 88.
  EXPECT_EQ(Read32(Stored(), 88), 99);
}

}  // namespace
