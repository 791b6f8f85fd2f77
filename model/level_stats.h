// Statistics of the solved, timed games of each level: a moving average
// time, the best and the worst time, the best Scramble score and the number
// of recorded games. Levels 1 to 5 are stored with the saved game state; the
// Custom record lives only for the run.
#pragma once

#include <cstdint>

class CTsArchive;

class CLevelStats {
 public:
  static constexpr int16_t kVersion = 3;
  static constexpr int16_t kWindow = 5;

  CLevelStats() = default;
  virtual ~CLevelStats() = default;

  // Records a solved game's time in milliseconds. Once the window is full
  // each new time enters the average with weight 1/window, so the average
  // follows recent games rather than all of them.
  virtual void AddTime(uint32_t ms);
  // Records ms only when it beats the best time; a record without a best
  // time (best 0) takes nothing.
  virtual void AddTimeIfFaster(uint32_t ms);
  // 0 while nothing is recorded.
  virtual uint32_t Average() const;
  virtual uint32_t GamesSolved() const { return gamesSolved; }
  virtual uint32_t Best() const;
  virtual uint32_t Worst() const;
  virtual int32_t BestScore() const { return bestScore; }
  // 1 when score beats the best score, which then becomes score; else 0.
  virtual int UpdateBestScore(int32_t score);
  virtual void Reset();
  // Writes a version-3 record; fails only when the archive has no room.
  // Reads versions 1 to 3, setting the fields an older version lacks to 0.
  // A record of another version, one cut short or one holding values that
  // no sequence of games produces leaves the record as it was and returns
  // false.
  virtual bool Serialize(CTsArchive& archive);

  // Times are milliseconds of the play stopwatch.
  uint32_t average = 0;
  // Number of times the average holds, at most window.
  int16_t samples = 0;
  int16_t window = kWindow;
  uint32_t best = 0;
  uint32_t worst = 0;
  int32_t bestScore = 0;
  uint32_t gamesSolved = 0;
};

class CLevelStatsTable {
 public:
  static constexpr int16_t kVersion = 1;
  static constexpr int kLevels = 6;
  static constexpr int kStoredLevels = 5;
  static constexpr int kCustomLevel = 6;

  CLevelStatsTable() = default;
  virtual ~CLevelStatsTable() = default;

  // Levels 1 to 5; any other level is Custom.
  virtual CLevelStats& ForLevel(int level);
  // Writes version 1 with the records of levels 1 to 5. Reading takes all
  // five records or none: on any failure every record stays as it was and
  // the result is false. The Custom record is never written or read.
  virtual bool Serialize(CTsArchive& archive);

 private:
  CLevelStats m_levels[kLevels];
};

extern CLevelStatsTable g_levelStats;
