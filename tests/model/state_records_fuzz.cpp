// Arbitrary bytes as a stored record: the first byte picks the reader, the
// rest is the record. A reader either takes a record whole, and then writes it
// back so that it reads the same again, or refuses it and leaves what it would
// have changed as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/level_stats.h"
#include "model/options.h"
#include "tessel/base/archive.h"
#include "tessel/base/state_holder.h"
#include "tessel/base/stopwatch.h"

namespace {

// Caps both the record handed to a reader and every image written back, so all records here fit
// one stack buffer.
constexpr size_t kLimit = 512;

// Traps instead of using assert, so that a failed check stops the run even in a build with NDEBUG.
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Writes the options through the same Serialize that reads them and returns the bytes, which serve
// as a snapshot to compare. The buffer is zeroed first so that bytes the writer leaves untouched
// compare equal.
std::vector<uint8_t> Image(GameOptions& o) {
  alignas(4) uint8_t buffer[kLimit];
  std::memset(buffer, 0, sizeof buffer);
  CTsArchive archive;
  archive.BeginWrite(buffer, sizeof buffer);
  o.Serialize(archive);
  return std::vector<uint8_t>(buffer, buffer + archive.GetSize());
}

void FuzzOptions(const uint8_t* input, size_t size) {
  GameOptions o;
  o.screenshotOnHelp = 1;
  const std::vector<uint8_t> before = Image(o);
  // This is a global that outlives the input, so it is compared with its value on entry, not with
  // a constant.
  const uint8_t skipBefore = g_skipSplash;

  CTsArchive archive;
  archive.BeginRead(input, size);
  if (!o.Serialize(archive)) {
    Check(Image(o) == before);
    Check(g_skipSplash == skipBefore);
    return;
  }
  Check(archive.GetSize() <= size);
  std::vector<uint8_t> image = Image(o);
  alignas(4) uint8_t again[kLimit];
  std::memcpy(again, image.data(), image.size());
  GameOptions copy;
  CTsArchive reader;
  reader.BeginRead(again, image.size());
  Check(copy.Serialize(reader));
  Check(reader.GetSize() == image.size());
  Check(Image(copy) == image);
}

void FuzzStopwatch(const uint8_t* input, size_t size) {
  CTsStopwatch watch;
  // Three known values, so that a refused record that had already overwritten any of them shows in
  // the check below.
  watch.m_elapsed = 12345;
  watch.m_running = true;
  watch.m_resume = false;

  CTsArchive archive;
  archive.BeginRead(input, size);
  if (!watch.Serialize(archive)) {
    Check(watch.m_elapsed == 12345 && watch.m_running && !watch.m_resume);
    return;
  }
  Check(archive.GetSize() <= size);
  // A restored stopwatch stands still until the splash screen lets it go on.
  alignas(4) uint8_t buffer[16];
  CTsArchive writer;
  writer.BeginWrite(buffer, sizeof buffer);
  Check(watch.Serialize(writer));
  CTsStopwatch copy;
  CTsArchive reader;
  reader.BeginRead(buffer, writer.GetSize());
  Check(copy.Serialize(reader));
  // The running flag does not come back as running: reading puts it in m_resume and leaves
  // m_running false.
  Check(copy.m_elapsed == watch.m_elapsed && !copy.m_running && copy.m_resume == watch.m_running);
}

std::vector<uint8_t> Image(CLevelStatsTable& table) {
  alignas(4) uint8_t buffer[kLimit];
  std::memset(buffer, 0, sizeof buffer);
  CTsArchive archive;
  archive.BeginWrite(buffer, sizeof buffer);
  // Writing must succeed here, whatever record the table has taken before.
  Check(table.Serialize(archive));
  return std::vector<uint8_t>(buffer, buffer + archive.GetSize());
}

void FuzzLevelStats(const uint8_t* input, size_t size) {
  CLevelStatsTable table;
  for (int level = 1; level <= CLevelStatsTable::kLevels; ++level) {
    // Each level gets its own values, level 2 for instance the times 2000 and 500, so a partly
    // applied record or a mixed-up level changes the image.
    table.ForLevel(level).AddTime(1000u * level);
    table.ForLevel(level).AddTime(500);
    table.ForLevel(level).UpdateBestScore(level);
  }
  const std::vector<uint8_t> before = Image(table);
  const uint32_t customAverage = table.ForLevel(CLevelStatsTable::kCustomLevel).Average();

  CTsArchive archive;
  archive.BeginRead(input, size);
  const bool ok = table.Serialize(archive);
  // Checked before the branch because the custom level's average must survive a taken record as
  // well as a refused one.
  Check(table.ForLevel(CLevelStatsTable::kCustomLevel).Average() == customAverage);
  if (!ok) {
    Check(Image(table) == before);
    return;
  }
  Check(archive.GetSize() <= size);
  std::vector<uint8_t> image = Image(table);
  alignas(4) uint8_t again[kLimit];
  std::memcpy(again, image.data(), image.size());
  CLevelStatsTable copy;
  CTsArchive reader;
  reader.BeginRead(again, image.size());
  Check(copy.Serialize(reader));
  Check(Image(copy) == image);
  // Whatever was taken goes on recording soundly.
  for (int level = 1; level <= CLevelStatsTable::kStoredLevels; ++level) {
    CLevelStats& s = table.ForLevel(level);
    // One more time goes into each stored level, so a count or window from the record that upsets
    // the next update shows at once.
    s.AddTime(input[0]);
    Check(s.samples >= 1 && s.samples <= s.window);
    Check(s.Best() <= s.Average() && s.Average() <= s.Worst());
  }
}

// Any record of two bytes or more is taken and a shorter one refused; the holder keeps its state
// pointer either way.
void FuzzStateHolder(const uint8_t* input, size_t size) {
  CTsStateHolder holder;
  CTsState state;
  holder.SetState(&state, 0);
  CTsArchive archive;
  archive.BeginRead(input, size);
  Check(holder.Serialize(archive) == (size >= 2));
  Check(holder.GetState() == &state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t reader = data[0];
  ++data;
  --size;
  // The stored state is read from an aligned buffer of its own.
  if (size > kLimit) size = kLimit;
  alignas(4) uint8_t buffer[kLimit];
  if (size > 0) std::memcpy(buffer, data, size);
  // The remainder lets every first byte pick a reader: 6 gives 2, the state holder, and 7 gives 3,
  // the level statistics.
  switch (reader % 4) {
    case 0:
      FuzzOptions(buffer, size);
      break;
    case 1:
      FuzzStopwatch(buffer, size);
      break;
    case 2:
      FuzzStateHolder(buffer, size);
      break;
    default:
      FuzzLevelStats(buffer, size);
      break;
  }
  return 0;
}
