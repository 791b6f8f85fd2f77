/*
 * Keeps each level's times as a windowed running average with best, worst, best score and game
 * count, and moves them through an archive. Both loaders read into temporaries and assign only
 * after the checks pass, so a failed load changes nothing. Writer and reader must list the fields
 * in the same order, since nothing in the calls names them.
 */
#include "model/level_stats.h"

#include "tessel/base/archive.h"

CLevelStatsTable g_levelStats;

namespace {

// A record that no sequence of AddTime, UpdateBestScore and Reset calls can
// leave behind. A window below 1 would also make AddTime divide by zero.
bool IsSound(const CLevelStats& s) {
  if (s.window < 1 || s.samples < 0 || s.samples > s.window) return false;
  if (s.bestScore < 0) return false;
  if (s.samples == 0) {
    return s.average == 0 && s.best == 0 && s.worst == 0 && s.gamesSolved == 0;
  }
  // Holds after every AddTime: the division rounds down, but it averages values no smaller than
  // best, so the result cannot fall below it.
  return s.best <= s.average && s.average <= s.worst;
}

}  // namespace

void CLevelStats::AddTime(uint32_t ms) {
  ++gamesSolved;
  if (samples < window) ++samples;
  // The first time must set all three, because no time is below the initial best of 0.
  if (samples == 1) {
    average = best = worst = ms;
    return;
  }
  // Wide enough that long games cannot wrap; the result lies between the old
  // average and ms, so it fits again.
  const uint64_t sum = static_cast<uint64_t>(samples - 1) * average + ms;
  // With a full window of 5, an average of 100 and a new time of 200: (4 x 100 + 200) / 5 = 120.
  average = static_cast<uint32_t>(sum / static_cast<uint64_t>(samples));
  if (ms > worst) worst = ms;
  if (ms < best) best = ms;
}

void CLevelStats::AddTimeIfFaster(uint32_t ms) {
  if (ms < best) AddTime(ms);
}

uint32_t CLevelStats::Average() const {
  return samples != 0 ? average : 0;
}

uint32_t CLevelStats::Best() const {
  return samples != 0 ? best : 0;
}

uint32_t CLevelStats::Worst() const {
  return samples != 0 ? worst : 0;
}

int CLevelStats::UpdateBestScore(int32_t score) {
  if (score <= bestScore) return 0;
  bestScore = score;
  return 1;
}

// Also puts window back to kWindow, whatever a loaded record had set.
void CLevelStats::Reset() {
  *this = CLevelStats();
}

bool CLevelStats::Serialize(CTsArchive& archive) {
  if (!archive.IsLoading()) {
    int16_t version = kVersion;
    archive.WriteInt16(&version);
    archive.WriteDword(&average);
    archive.WriteInt16(&samples);
    archive.WriteInt16(&window);
    archive.WriteDword(&best);
    archive.WriteDword(&worst);
    archive.WriteDword(&bestScore);
    archive.WriteDword(&gamesSolved);
    return !archive.HasOverrun();
  }

  int16_t version = 0;
  archive.ReadInt16(&version);
  if (version < 1 || version > kVersion) return false;
  // Starts from the defaults, so bestScore and gamesSolved stay 0 when the version does not store
  // them.
  CLevelStats read;
  archive.ReadDword(&read.average);
  archive.ReadInt16(&read.samples);
  archive.ReadInt16(&read.window);
  archive.ReadDword(&read.best);
  archive.ReadDword(&read.worst);
  if (version >= 2) archive.ReadDword(&read.bestScore);
  if (version >= 3) archive.ReadDword(&read.gamesSolved);
  if (archive.HasOverrun() || !IsSound(read)) return false;
  *this = read;
  return true;
}

CLevelStats& CLevelStatsTable::ForLevel(int level) {
  // Level 3 is index 2; 0, 6 or 9 falls through to index 5.
  if (level >= 1 && level <= kStoredLevels) return m_levels[level - 1];
  return m_levels[kCustomLevel - 1];
}

bool CLevelStatsTable::Serialize(CTsArchive& archive) {
  if (!archive.IsLoading()) {
    int16_t version = kVersion;
    archive.WriteInt16(&version);
    for (int i = 0; i < kStoredLevels; ++i) m_levels[i].Serialize(archive);
    return !archive.HasOverrun();
  }

  int16_t version = 0;
  archive.ReadInt16(&version);
  if (version != kVersion) return false;
  CLevelStats read[kStoredLevels];
  for (CLevelStats& level : read) {
    if (!level.Serialize(archive)) return false;
  }
  for (int i = 0; i < kStoredLevels; ++i) m_levels[i] = read[i];
  return true;
}
