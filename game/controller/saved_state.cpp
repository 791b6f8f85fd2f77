#include "game/controller/saved_state.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/document/game_document.h"
#include "game/controller/game_controller.h"
#include "game/controller/game_screen_link.h"
#include "game/controller/mode_entry.h"
#include "model/game_flags.h"
#include "model/level_stats.h"
#include "model/options.h"
#include "platform/os/registry.h"
#include "tessel/base/archive.h"
#include "tessel/base/stopwatch.h"

namespace {

constexpr char16_t kGameKey[] = u"SOFTWARE\\Quillbrook\\Lattisphere";
constexpr char16_t kStateValue[] = u"V108_State";
constexpr uint32_t kReadWriteAccess = platform::kKeyRead | platform::kKeyWrite;
constexpr int16_t kOldestVersion = 9;

// A record as read, before any of it reaches the game.
struct StoredState {
  int16_t version = 0;
  GameOptions options;
  int32_t score = 0;
  int32_t lastScoreChange = 0;
  uint8_t timingOn = 0;
  uint8_t scoringOn = 0;
  uint8_t scrambleOn = 0;
  CTsStopwatch stopwatch;
  int32_t mode = 2;
  CLevelStatsTable stats;
  BoardSeed seed;
  CPlayBoard board;
  CMoveHistory history;
};

bool ReadFlag(CTsArchive& archive, uint8_t* flag) {
  uint8_t value = 0;
  archive.ReadByte(&value);
  *flag = value;
  return !archive.HasOverrun() && value <= 1;
}

// The options reader also switches the sound and the splash; here they
// follow only a record that is taken whole.
bool ReadOptions(CTsArchive& archive, GameOptions& options) {
  const uint8_t skipSplash = g_skipSplash;
  SetOptionsMuteHook(nullptr);
  const bool ok = options.Serialize(archive);
  SetOptionsMuteHook(InstalledMuteHook());
  g_skipSplash = skipSplash;
  return ok;
}

// The document's own reader works on the one document; it leaves the
// document as it was on failure, and here also on success, once the record
// it took is copied out.
bool ReadDocument(CTsArchive& archive, StoredState& state) {
  CGameDocument& document = g_gameDocument;
  const CPlayBoard board = document.board;
  const CBoardSnapshot snapshot = document.snapshot;
  const CMoveHistory history = document.history;
  const BoardSeed seed = document.seed;
  // The board's record holds the Greater/Less layers when the stored
  // options say so.
  const uint8_t glMode = g_options.glMode;
  g_options.glMode = state.options.glMode;
  const bool ok = document.Serialize(archive);
  g_options.glMode = glMode;
  state.board = document.board;
  state.history = document.history;
  state.seed = document.seed;
  document.board = board;
  document.snapshot = snapshot;
  document.history = history;
  document.seed = seed;
  return ok;
}

bool ParseState(CTsArchive& archive, StoredState& state) {
  archive.ReadInt16(&state.version);
  if (archive.HasOverrun() || state.version < kOldestVersion || state.version > kGameStateVersion)
    return false;

  state.options = g_options;
  if (!ReadOptions(archive, state.options)) return false;
  archive.ReadDword(&state.score);
  archive.ReadDword(&state.lastScoreChange);
  if (state.version == 11 && !ReadFlag(archive, &state.timingOn)) return false;
  if (state.version >= 10 && (!ReadFlag(archive, &state.scoringOn) || !ReadFlag(archive, &state.scrambleOn)))
    return false;
  if (!state.stopwatch.Serialize(archive)) return false;
  int16_t mode = 0;
  archive.ReadInt16(&mode);
  state.mode = MapStoredMode(mode);
  state.stats = g_levelStats;
  if (archive.HasOverrun() || !state.stats.Serialize(archive)) return false;
  return ReadDocument(archive, state) && !archive.HasOverrun();
}

// In the order the game needs: the options before anything that depends on
// them, the mode entered before the board arrives, so that entering edit
// mode resets the start-up board and not the stored one.
void ApplyState(const StoredState& state) {
  g_options = state.options;
  if (OptionsMuteHook hook = InstalledMuteHook()) hook(g_options.soundOn == 0);
  g_skipSplash = g_options.showSplash == 0 ? 1 : 0;
  GameScreenLink().ApplyBoardTile();

  g_score = state.score;
  g_lastScoreChange = state.lastScoreChange;
  g_timingOn = state.timingOn;
  g_scoringOn = state.scoringOn;
  g_scrambleOn = state.scrambleOn;
  g_stopwatch.m_elapsed = state.stopwatch.m_elapsed;
  g_stopwatch.m_running = state.stopwatch.m_running;
  g_stopwatch.m_resume = state.stopwatch.m_resume;

  SetGameMode(state.mode);
  if (g_gameMode == 3) {
    EnterPlayMode();
  } else {
    EnterEditMode();
  }
  if (state.version >= 10) ShowScore();

  g_levelStats = state.stats;
  g_gameDocument.seed = state.seed;
  g_gameDocument.board = state.board;
  g_gameDocument.history = state.history;
  g_gameDocument.history.recordingSuppressed = false;
  g_gameDocument.snapshot.CopyFrom(g_gameDocument.board);
}

// The state as a restart should find it, written without changing the
// running game: file and solution mode give way to the mode they return
// to, the solution to the player's board, edit mode to a board of givens.
bool WriteState(CTsArchive& archive) {
  int16_t version = kGameStateVersion;
  int32_t mode = g_gameMode;
  bool toEdit = false;
  if (mode == 1 || mode == 4) {
    toEdit = g_previousGameMode != 3;
    mode = toEdit ? 2 : 3;
  }
  uint8_t timingOn = g_timingOn;
  uint8_t scoringOn = g_scoringOn;
  CTsStopwatch clock;
  clock.m_elapsed = g_stopwatch.m_elapsed;
  clock.m_running = g_stopwatch.m_running || g_timingOn != 0;
  if (toEdit) {
    timingOn = 0;
    scoringOn = 0;
    clock.m_elapsed = 0;
    clock.m_running = false;
  }
  int16_t storedMode = static_cast<int16_t>(MapStoredMode(mode));

  CGameDocument& document = g_gameDocument;
  const CPlayBoard board = document.board;
  const CBoardSnapshot snapshot = document.snapshot;
  const CMoveHistory history = document.history;
  if (g_gameMode == 4) document.snapshot.CopyTo(document.board);
  if (toEdit) {
    document.board.ResetToGivens();
    SolveBoardValues(document.board);
    document.history.position = 0;
    document.history.end = 0;
  }
  document.history.recordingSuppressed = false;

  archive.WriteInt16(&version);
  g_options.Serialize(archive);
  archive.WriteDword(&g_score);
  archive.WriteDword(&g_lastScoreChange);
  archive.WriteByte(&timingOn);
  archive.WriteByte(&scoringOn);
  archive.WriteByte(&g_scrambleOn);
  clock.Serialize(archive);
  archive.WriteInt16(&storedMode);
  g_levelStats.Serialize(archive);
  document.Serialize(archive);

  document.board = board;
  document.snapshot = snapshot;
  document.history = history;
  return !archive.HasOverrun();
}

const char* RegistryFailure(long code) {
  switch (code) {
    case platform::kErrorWriteFault:
      return "the settings store could not be written";
    case platform::kErrorAccessDenied:
      return "access denied";
    case platform::kErrorInvalidParameter:
      return "the value was refused";
    case platform::kErrorKeyDeleted:
      return "the key was deleted";
    default:
      return "the settings store failed";
  }
}

void ReportSaveFailure(const char* step, long code, int error) {
  if (error != 0) {
    std::fprintf(stderr, "Lattisphere: the game could not be saved: %s (%s, error %ld: %s); will try again\n",
                 step, RegistryFailure(code), code, std::strerror(error));
  } else {
    std::fprintf(stderr, "Lattisphere: the game could not be saved: %s (%s, error %ld); will try again\n",
                 step, RegistryFailure(code), code);
  }
}

}  // namespace

int32_t MapStoredMode(int32_t stored) {
  return stored >= 1 && stored <= 4 ? stored : 2;
}

bool SerializeGameState(CTsArchive& archive) {
  if (!archive.IsLoading()) return WriteState(archive);
  StoredState state;
  if (!ParseState(archive, state)) return false;
  ApplyState(state);
  return true;
}

bool WriteGameStateValue(const uint8_t* bytes, size_t length) {
  platform::RegKey key = nullptr;
  errno = 0;
  long result =
      platform::RegCreateKeyEx(platform::RegRoot::LocalMachine, kGameKey, kReadWriteAccess, &key, nullptr);
  if (result != platform::kErrorSuccess) {
    ReportSaveFailure("opening the key", result, errno);
    return false;
  }
  errno = 0;
  result =
      platform::RegSetValueEx(key, kStateValue, platform::kRegBinary, bytes, static_cast<uint32_t>(length));
  const int error = errno;
  platform::RegCloseKey(key);
  if (result != platform::kErrorSuccess) {
    ReportSaveFailure("storing the value", result, error);
    return false;
  }
  return true;
}

bool SaveGameState() {
  std::vector<uint8_t> buffer(kGameStateWriteLimit, 0);
  CTsArchive archive;
  archive.BeginWrite(buffer.data(), buffer.size());
  if (!SerializeGameState(archive)) {
    std::fprintf(stderr, "Lattisphere: the game could not be saved: the record does not fit\n");
    return false;
  }
  return WriteGameStateValue(buffer.data(), archive.GetSize());
}

void LoadGameState() {
  // Zeroed, and the archive gets the value's true length: a short value can
  // only run out, never read stale bytes.
  std::vector<uint8_t> buffer(kGameStateReadLimit, 0);
  uint32_t size = static_cast<uint32_t>(buffer.size());
  uint32_t type = platform::kRegNone;
  long result = platform::kErrorFileNotFound;
  platform::RegKey key = nullptr;
  if (platform::RegCreateKeyEx(platform::RegRoot::LocalMachine, kGameKey, platform::kKeyRead, &key,
                               nullptr) == platform::kErrorSuccess) {
    result = platform::RegQueryValueEx(key, kStateValue, &type, buffer.data(), &size);
    platform::RegCloseKey(key);
  }

  bool storeDefaults = true;
  if (result == platform::kErrorSuccess && type == platform::kRegBinary && size >= 2) {
    const int version = static_cast<int16_t>(buffer[0] | buffer[1] << 8);
    if (version < kOldestVersion || version > kGameStateVersion) {
      // Not ours to read; it stays until the next save replaces it.
      storeDefaults = false;
    } else {
      CTsArchive archive;
      archive.BeginRead(buffer.data(), size);
      storeDefaults = !SerializeGameState(archive);
    }
  }
  if (storeDefaults) SaveGameState();
  PrepareScramblePoints();
  RefreshBoard();
}
