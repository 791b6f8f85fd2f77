#include "engine/generator/generator.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/generator/random.h"
#include "engine/solver/first_steps.h"
#include "engine/solver/game_records.h"
#include "engine/solver/logical_solver.h"
#include "engine/solver/solution_counter.h"
#include "engine/solver/solve_guard.h"
#include "engine/solver/technique_stats.h"
#include "tessel/base/stopwatch.h"

std::mutex g_generatorMutex;
uint8_t g_generatorRunning = 0;

namespace {

// Guarded by g_generatorMutex, like the running flag: a waiter sleeps until
// either a hand-over is posted or the flag clears. Neither is ever destroyed:
// a document destroyed at exit still drops its hand-over here, whatever the
// order of the static destructors.
std::vector<CGenerator*>& PendingHandOvers() {
  static auto* pending = new std::vector<CGenerator*>();
  return *pending;
}
std::condition_variable& GeneratorChanged() {
  static auto* changed = new std::condition_variable();
  return *changed;
}

std::atomic<GeneratorFrameRateHook> g_frameRateHook{nullptr};

void ClearRunningLocked() {
  g_generatorRunning = 0;
  GeneratorChanged().notify_all();
}

void ClearRunning() {
  std::lock_guard<std::mutex> lock(g_generatorMutex);
  ClearRunningLocked();
}

bool ClaimRunning() {
  std::lock_guard<std::mutex> lock(g_generatorMutex);
  if (g_generatorRunning) return false;
  g_generatorRunning = 1;
  return true;
}

}  // namespace

bool GeneratorRunning() {
  std::lock_guard<std::mutex> lock(g_generatorMutex);
  return g_generatorRunning != 0;
}

void SetGeneratorFrameRateHook(GeneratorFrameRateHook hook) {
  g_frameRateHook.store(hook);
}

void SetGeneratorFrameRate(int32_t framesPerSecond, int32_t periodMs) {
  if (GeneratorFrameRateHook hook = g_frameRateHook.load()) hook(framesPerSecond, periodMs);
}

// ---------------------------------------------------------------------------
// Removal positions

GeneratorSymmetry SymmetryFromFlags(bool S, bool V, bool H, bool Q) {
  if (S) return GeneratorSymmetry::kPoint;
  if (V) return GeneratorSymmetry::kVertical;
  if (H) return GeneratorSymmetry::kHorizontal;
  if (Q) return GeneratorSymmetry::kQuad;
  return GeneratorSymmetry::kNone;
}

int PositionCount(GeneratorSymmetry symmetry) {
  switch (symmetry) {
    case GeneratorSymmetry::kPoint:
      return 41;
    case GeneratorSymmetry::kVertical:
    case GeneratorSymmetry::kHorizontal:
      return 45;
    case GeneratorSymmetry::kQuad:
      return 25;
    case GeneratorSymmetry::kNone:
      break;
  }
  return 81;
}

int PositionCells(GeneratorSymmetry symmetry, int p, int cells[4]) {
  int column = p % 9, row = p / 9;
  int n = 0;
  auto add = [&](int c, int r) { cells[n++] = CellIndex(c, r); };
  switch (symmetry) {
    case GeneratorSymmetry::kPoint:
      add(column, row);
      if (column != 4 || row != 4) add(8 - column, 8 - row);
      break;
    case GeneratorSymmetry::kVertical:
      add(column, row);
      if (row != 4) add(column, 8 - row);
      break;
    case GeneratorSymmetry::kHorizontal:
      column = p / 9, row = p % 9;
      add(column, row);
      if (column != 4) add(8 - column, row);
      break;
    case GeneratorSymmetry::kQuad:
      column = p % 5, row = p / 5;
      add(column, row);
      if (column < 4 && row < 4) {
        add(8 - column, row);
        add(column, 8 - row);
        add(8 - column, 8 - row);
      } else if (column < 4) {
        add(8 - column, row);
      } else if (row < 4) {
        add(column, 8 - row);
      }
      break;
    case GeneratorSymmetry::kNone:
      add(column, row);
      break;
  }
  return n;
}

int RemoveAtPosition(GeneratorSymmetry symmetry, int16_t* values, int p) {
  int cells[4];
  const int n = PositionCells(symmetry, p, cells);
  for (int i = 0; i < n; ++i) values[cells[i]] = 0;
  return n;
}

int SetRelationFlags(GeneratorSymmetry symmetry, uint16_t*, uint8_t* flag, int p, uint8_t bit) {
  int cells[4];
  const int n = PositionCells(symmetry, p, cells);
  const bool mirrored = symmetry != GeneratorSymmetry::kPoint && symmetry != GeneratorSymmetry::kNone;
  for (int i = 0; i < n; ++i) flag[cells[i]] = mirrored && i == 0 ? 1 : bit;
  return n;
}

// ---------------------------------------------------------------------------
// Acceptance

namespace {

bool WithinExtremeLimits(const CGeneratorJob& job, const TechniqueStats& s) {
  const uint16_t counts[7] = {s.triples, s.quads, s.xWings, s.xyWings, s.swordfish, s.jellyfish, s.colours};
  for (int i = 0; i < 7; ++i)
    if (counts[i] < job.extremeMin[i] || counts[i] > job.extremeMax[i]) return false;
  return true;
}

}  // namespace

GeneratorVerdict JudgeCandidate(const CGeneratorJob& job, int rated, int clues, int relationBudget,
                                const TechniqueStats& stats) {
  return JudgeRating(job, rated, clues, relationBudget, stats.stuckRuns != 0,
                     WithinExtremeLimits(job, stats));
}

GeneratorVerdict JudgeRating(const CGeneratorJob& job, int rated, int clues, int relationBudget, bool stuck,
                             bool withinLimits) {
  // Clue limits per level, classic and Greater/Less; eXtreme has its own rule.
  static constexpr int kClassicClues[5] = {37, 34, 31, 30, 30};
  static constexpr int kGlClues[5] = {32, 24, 20, 16, 12};
  const int level = std::clamp(job.level, 1, 5);
  if (level < 5) {
    if (rated > level) return GeneratorVerdict::kTooHard;
    const int limit = job.glMode ? kGlClues[level - 1] : kClassicClues[level - 1];
    return rated == level && clues < limit ? GeneratorVerdict::kAccepted : GeneratorVerdict::kNeither;
  }
  if (!job.glMode) {
    return rated == 5 && clues < 30 && (withinLimits || stuck) ? GeneratorVerdict::kAccepted
                                                               : GeneratorVerdict::kNeither;
  }
  if (rated > 5) return GeneratorVerdict::kTooHard;
  return clues < 12 && relationBudget < 60 && (stuck || (rated == 5 && withinLimits))
             ? GeneratorVerdict::kAccepted
             : GeneratorVerdict::kNeither;
}

// ---------------------------------------------------------------------------
// The search

void FillRandomGrid(CandidateBoard& grid) {
  std::memset(&grid, 0, sizeof grid);
  CandidateBoard scratch;
  for (;;) {
    int column = 0, row = 0, count = 10;
    FindFewestCandidatesCell(grid, &column, &row, &count);
    if (count < 1 || count > 9) return;
    const int cell = CellIndex(column, row);
    for (;;) {
      scratch = grid;
      const uint16_t mask = scratch.candidates[cell];
      uint32_t r = LcgDraw(static_cast<uint32_t>(g_solverTables.freeCount[mask]));
      int digit = 0;
      for (int d = 1; d <= 9; ++d) {
        if (mask & (1u << (d - 1))) continue;
        if (r-- == 0) {
          digit = d;
          break;
        }
      }
      PlaceDigit(scratch, column, row, digit);
      if (CanComplete(scratch)) {
        PlaceDigit(grid, column, row, digit);
        break;
      }
      grid.candidates[cell] |= static_cast<uint16_t>(1u << (digit - 1));
    }
  }
}

namespace {

// What the search needs to know of one rated test board. The rating is a
// function of the test board alone (its values are the grid's digits at the
// filled cells, its relation words the grid's digits, only the group flags
// vary), and the search meets the same board again and again after restarts,
// so the facts are kept per board for the rest of the generation.
struct RatingFacts {
  bool candidate;  // one solution, and solved by logic or stuck where that is allowed
  bool stuck;
  bool withinLimits;
  uint8_t rated;
  bool several;  // more than one solution
  bool filled;   // filled by the first steps of a run
};

// Removal positions, by number.
struct PositionSet {
  uint64_t word[2] = {0, 0};
  bool Has(int p) const { return (word[p / 64] >> (p % 64)) & 1; }
  void Add(int p) { word[p / 64] |= uint64_t{1} << (p % 64); }
};

// The filled cells of a test board (bits 0-80) and, in Greater/Less mode,
// its group flags (bits 81-161).
struct BoardKey {
  uint64_t word[3];
  bool operator==(const BoardKey&) const = default;
};

BoardKey KeyOf(const int16_t* values, const uint8_t* flags) {
  BoardKey key{{0, 0, 0}};
  for (int cell = 0; cell < kCells; ++cell) {
    if (values[cell]) key.word[cell / 64] |= uint64_t{1} << (cell % 64);
    if (flags && flags[cell]) key.word[(cell + kCells) / 64] |= uint64_t{1} << ((cell + kCells) % 64);
  }
  return key;
}

// Sets of cells of a grid whose digits can trade places to give another
// valid grid, smallest first. For each pair of digits, the cells holding
// either, linked when they share a row, column or box: each linked group
// holds both digits once in every row, column and box it meets. And for two
// rows of one band (or two columns of one stack), the columns where both
// hold the same digits, in the smallest such groups: the two rows can trade
// their digits there. A board with no clue in one of them has both grids
// for solutions.
std::vector<BoardKey> SwapSets(const int16_t* grid) {
  std::vector<BoardKey> sets;
  for (int a = 1; a <= 9; ++a) {
    for (int b = a + 1; b <= 9; ++b) {
      int cells[18], n = 0;
      for (int cell = 0; cell < kCells && n < 18; ++cell)
        if (grid[cell] == a || grid[cell] == b) cells[n++] = cell;
      int group[18];
      for (int i = 0; i < n; ++i) group[i] = i;
      auto root = [&](int i) {
        while (group[i] != i) i = group[i] = group[group[i]];
        return i;
      };
      for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
          const int ci = cells[i] / 9, ri = cells[i] % 9, cj = cells[j] / 9, rj = cells[j] % 9;
          if (ci == cj || ri == rj || BoxOf(ci, ri) == BoxOf(cj, rj)) group[root(i)] = root(j);
        }
      }
      for (int i = 0; i < n; ++i) {
        if (root(i) != i) continue;
        BoardKey set{{0, 0, 0}};
        for (int j = 0; j < n; ++j)
          if (root(j) == i) set.word[cells[j] / 64] |= uint64_t{1} << (cells[j] % 64);
        sets.push_back(set);
      }
    }
  }
  for (int line = 0; line < 2; ++line) {
    const bool rows = line == 0;
    auto at = [&](int i, int k) { return rows ? CellIndex(k, i) : CellIndex(i, k); };
    for (int first = 0; first < 9; ++first) {
      for (int second = first + 1; second < BoxStart(first) + 3; ++second) {
        // k -> the place in the first line of the second line's digit at k.
        int next[9];
        for (int k = 0; k < 9; ++k)
          for (int j = 0; j < 9; ++j)
            if (grid[at(first, j)] == grid[at(second, k)]) next[k] = j;
        bool seen[9] = {};
        for (int k = 0; k < 9; ++k) {
          if (seen[k]) continue;
          BoardKey set{{0, 0, 0}};
          int length = 0;
          for (int j = k; !seen[j]; j = next[j]) {
            seen[j] = true;
            ++length;
            for (int cell : {at(first, j), at(second, j)}) set.word[cell / 64] |= uint64_t{1} << (cell % 64);
          }
          // Two places are a pair of digits, found above.
          if (length > 2) sets.push_back(set);
        }
      }
    }
  }
  std::stable_sort(sets.begin(), sets.end(), [](const BoardKey& x, const BoardKey& y) {
    return std::popcount(x.word[0]) + std::popcount(x.word[1]) <
           std::popcount(y.word[0]) + std::popcount(y.word[1]);
  });
  return sets;
}

// Open addressing, grown by doubling up to a fixed size; once full it keeps
// what it has and the search rates the rest again.
class RatingCache {
 public:
  bool Find(const BoardKey& key, RatingFacts* facts) const {
    if (m_slots.empty()) return false;
    for (size_t i = Hash(key) & m_mask;; i = (i + 1) & m_mask) {
      const Slot& slot = m_slots[i];
      if (!slot.used) return false;
      if (slot.key == key) {
        *facts = slot.facts;
        return true;
      }
    }
  }

  void Insert(const BoardKey& key, const RatingFacts& facts) {
    if (2 * (m_count + 1) > m_slots.size()) {
      if (m_slots.size() >= kMaxSlots) return;
      Grow();
    }
    size_t i = Hash(key) & m_mask;
    while (m_slots[i].used) i = (i + 1) & m_mask;
    m_slots[i] = {key, facts, true};
    ++m_count;
  }

 private:
  struct Slot {
    BoardKey key;
    RatingFacts facts;
    bool used;
  };
  // 16 MB of slots at most.
  static constexpr size_t kMaxSlots = size_t{1} << 19;

  static size_t Hash(const BoardKey& key) {
    uint64_t h = key.word[0] * 0x9E3779B97F4A7C15u;
    h ^= (key.word[1] + (h >> 29)) * 0xBF58476D1CE4E5B9u;
    h ^= (key.word[2] + (h >> 31)) * 0x94D049BB133111EBu;
    return static_cast<size_t>(h ^ (h >> 32));
  }

  void Grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 4096 : 2 * old.size(), Slot{});
    m_mask = m_slots.size() - 1;
    m_count = 0;
    for (const Slot& slot : old)
      if (slot.used) Insert(slot.key, slot.facts);
  }

  std::vector<Slot> m_slots;
  size_t m_mask = 0;
  size_t m_count = 0;
};

struct Search {
  Search(CGeneratorJob& request, GeneratorSymmetry groups, bool checkEvery)
      : job(request),
        symmetry(groups),
        count(PositionCount(groups)),
        gl(request.glMode != 0),
        checkEveryAttempt(checkEvery) {}

  CGeneratorJob& job;
  GeneratorSymmetry symmetry;
  int count;
  bool gl;
  bool checkEveryAttempt;
  int positions[kCells] = {};
  // The cells of each position, as the filled-cell bits of a key.
  BoardKey positionKeys[kCells] = {};
  int restart = 0;
  uint32_t attempts = 0;
  uint32_t budgetOfSeed = AttemptBudget(job);
  bool exhausted = false;
  uint16_t solution[kCells] = {};
  // One board per depth, allocated once for the generation.
  std::unique_ptr<int16_t[][kCells]> boards;
  std::unique_ptr<GlRelationRecord[]> records;
  RatingCache cache;
  // The grid's swap sets, classic only (Greater/Less relations may tell the
  // two grids apart).
  std::vector<BoardKey> swapSets;

  // Whether the filled cells of a classic test board miss a swap set.
  bool MissesASwapSet(const BoardKey& key) const {
    for (const BoardKey& set : swapSets)
      if (!(key.word[0] & set.word[0]) && !(key.word[1] & set.word[1])) return true;
    return false;
  }

  // The test board into the generator solver, with the search's solution.
  void LoadTest(const int16_t* test) {
    std::memcpy(g_generatorSolver.values, test, sizeof g_generatorSolver.values);
    std::memcpy(g_generatorSolver.solution, solution, sizeof g_generatorSolver.solution);
  }

  bool Cancelled() const { return job.cancel && job.cancel->load(std::memory_order_acquire); }

  // Whether the test board has one solution, by the exact counter (over the
  // relations in Greater/Less mode).
  bool Unique(const int16_t* test) const {
    const CLogicalSolver& s = g_generatorSolver;
    return CountSolutions(test, s.glRelation, s.glFlag, gl, 2, nullptr) == 1;
  }

  // Rates the test board that stands in the generator solver, or finds its
  // facts without a rating run where they follow from its count or its
  // first steps; ranSolver says whether the solver ran over it. True when
  // the solver's solution is still the search's solution board afterwards
  // (it always is for a board whose one solution is the grid; a board that
  // changed it is not kept in the cache).
  // boardFilled: whether the first steps fill the board the test board was
  // made from, less the cells of position p.
  bool Rate(const int16_t* test, int clues, bool boardFilled, int p, RatingFacts* facts, bool* ranSolver);

  // The search below one board. `several`: the positions whose removal from
  // the board (or from a board above it) left several solutions. `filled`:
  // whether the first steps fill the board.
  int Run(int depth, int n, int clues, int budget, int16_t* board, GlRelationRecord* record,
          PositionSet several, bool filled);
};

bool Search::Rate(const int16_t* test, int clues, bool boardFilled, int p, RatingFacts* facts,
                  bool* ranSolver) {
  CLogicalSolver& solver = g_generatorSolver;
  *ranSolver = false;
  // checkEveryAttempt keeps the older forms to show that the boards are the
  // same: a classic run that counts before rating, and a Greater/Less run
  // that counts only the boards the logic did not solve.
  const bool quick = !checkEveryAttempt;
  // A board that the first steps fill has one solution (each of them is
  // forced), and its rating is known without a run. They fill a test board
  // only where they fill its board, and there as soon as they fill the
  // position's cells again.
  int cells[4];
  if (quick && boardFilled && FirstStepsRefill(test, cells, PositionCells(symmetry, p, cells))) {
    *facts = RatingFacts{};
    facts->filled = true;
    facts->candidate = true;
    facts->withinLimits = WithinExtremeLimits(job, TechniqueStats{});
    facts->rated = 1;
    return true;
  }
  // A board with more than one solution is never taken: the logic cannot
  // solve it, since every technique only draws conclusions that hold in
  // every solution (of the relations too), and a stuck board counts only
  // with one solution. So the exact count comes before the run, and most
  // test boards of a deep search, which have several solutions, cost no run.
  if (quick && !Unique(test)) {
    *facts = RatingFacts{};
    facts->several = true;
    return true;
  }
  *ranSolver = true;
  LoadTest(test);
  const int16_t h = solver.Run(job.level, quick || gl);
  const TechniqueStats& stats = *solver.stats;
  bool kept = true;
  if (h != 0) {
    kept = std::memcmp(solution, solver.solution, sizeof solution) == 0;
    std::memcpy(solution, solver.solution, sizeof solution);
  }
  // A board counts when it has exactly one solution and the logic solved it,
  // or got stuck on it while pure logic is not demanded. A classic h of 0
  // is a failed check before the run (a stuck run clears its solution count,
  // so h says what the check found).
  facts->candidate = h > 0 || (h < 0 && stats.stuckRuns != 0 && !job.P && (quick || !gl || Unique(test)));
  facts->stuck = stats.stuckRuns != 0;
  facts->withinLimits = WithinExtremeLimits(job, stats);
  facts->rated = static_cast<uint8_t>(stats.RateLevel(gl));
  facts->several = false;
  facts->filled = false;
  if (facts->candidate) solver.stats->clues = static_cast<uint16_t>(clues);
  return kept;
}

int Search::Run(int depth, int n, int clues, int budget, int16_t* board, GlRelationRecord* record,
                PositionSet several, bool filled) {
  if (Cancelled()) return 1;
  CLogicalSolver& solver = g_generatorSolver;
  int result = 0;
  // A classic test board's key is the board's less the position's cells.
  const BoardKey boardKey = gl ? BoardKey{} : KeyOf(board, nullptr);
  for (int i = 0; i < n; ++i) {
    if (attempts == budgetOfSeed) {
      exhausted = true;
      return 1;
    }
    ++attempts;
    const int p = positions[depth];
    // A classic board with several solutions keeps them with fewer clues, so
    // a position whose removal left several above leaves several here: the
    // attempt ends as a count would end it. (A Greater/Less test board also
    // draws new group flags, which may relate more cells.)
    if (several.Has(p)) {
      std::rotate(positions + depth, positions + depth + 1, positions + count);
      continue;
    }
    int rp = 0;
    uint8_t bit = 0;
    int d = 0;
    if (gl) {
      std::memcpy(solver.glRelation, record->relation, sizeof solver.glRelation);
      std::memcpy(solver.glFlag, record->flag, sizeof solver.glFlag);
      rp = static_cast<int>(LcgDraw(static_cast<uint32_t>(count)));
      bit = static_cast<uint8_t>(LcgStep() & 1u);
      d = budget - SetRelationFlags(symmetry, solver.glRelation, solver.glFlag, rp, bit);
    }
    int16_t test[kCells];
    std::memcpy(test, board, sizeof test);
    const int c = clues - RemoveAtPosition(symmetry, test, p);
    BoardKey key = boardKey;
    if (gl) {
      key = KeyOf(test, solver.glFlag);
    } else {
      for (int w = 0; w < 3; ++w) key.word[w] &= ~positionKeys[p].word[w];
    }
    RatingFacts facts{};
    bool ranSolver = false;
    if (!gl && MissesASwapSet(key)) {
      facts.several = true;
    } else if (!cache.Find(key, &facts)) {
      if (Rate(test, c, filled, p, &facts, &ranSolver)) cache.Insert(key, facts);
    }
    if (facts.several && !gl) several.Add(p);
    if (facts.candidate) {
      GeneratorVerdict verdict = JudgeRating(job, facts.rated, c, d, facts.stuck, facts.withinLimits);
      // The board to deliver comes from a rating run of its own: the solver's
      // solution and statistics are the job's result.
      if (verdict == GeneratorVerdict::kAccepted && !ranSolver) {
        LoadTest(test);
        solver.Run(job.level, !checkEveryAttempt || gl);
        solver.stats->clues = static_cast<uint16_t>(c);
      }
      if (verdict == GeneratorVerdict::kAccepted && !Unique(test)) {
        // Only a technique that concluded something false could get here; the
        // board is not delivered, and the search goes on as after a failed
        // check.
      } else if (verdict == GeneratorVerdict::kAccepted) {
        if (gl) SetRelationFlags(symmetry, *record, rp, bit);
        RemoveAtPosition(symmetry, board, p);
        std::memcpy(job.board.values, board, sizeof job.board.values);
        std::memcpy(job.solution, solver.solution, sizeof job.solution);
        GivensFromValues(job.givens, board);
        std::memcpy(job.glRelation, record->relation, sizeof job.glRelation);
        std::memcpy(job.glFlag, record->flag, sizeof job.glFlag);
        result = 1;
      } else {
        bool skipped = false;
        if (depth > 0 && LcgStep() % (gl ? 10u : 20u) == 1) {
          restart = static_cast<int>(LcgDraw(static_cast<uint32_t>(depth)));
          skipped = true;
        }
        if (!skipped && verdict == GeneratorVerdict::kNeither) {
          int16_t* next = boards[depth];
          std::memcpy(next, board, sizeof(int16_t) * kCells);
          RemoveAtPosition(symmetry, next, p);
          GlRelationRecord* nextRecord = record;
          if (gl) {
            nextRecord = &records[depth];
            *nextRecord = *record;
            SetRelationFlags(symmetry, *nextRecord, rp, bit);
          }
          result = Run(depth + 1, n - 1, c, gl ? d : 0, next, nextRecord, several, facts.filled);
        }
      }
    }
    if (restart != 0 || result == 1) break;
    std::rotate(positions + depth, positions + depth + 1, positions + count);
  }
  if (restart != 0) --restart;
  return result;
}

// One seed's generation: the grid, then the search until it accepts a
// board, is cancelled or has used the job's attempt budget.
enum class SeedOutcome { kBoard, kCancelled, kExhausted };

SeedOutcome GenerateFromSeed(CGeneratorJob& job, bool checkEveryAttempt) {
  LcgSeed(static_cast<uint32_t>(job.seed));
  CandidateBoard grid;
  FillRandomGrid(grid);

  for (int i = 0; i < kCells; ++i) {
    job.solution[i] = static_cast<uint16_t>(grid.values[i]);
    job.glRelation[i] = static_cast<uint16_t>(grid.values[i]);
    job.givens[i] = 1;
  }
  std::memcpy(job.board.values, grid.values, sizeof job.board.values);
  std::memset(job.glFlag, 0, sizeof job.glFlag);

  const GeneratorSymmetry symmetry = SymmetryFromFlags(job.S, job.V, job.H, job.Q);
  Search search(job, symmetry, checkEveryAttempt);
  for (int i = 0; i < search.count; ++i) {
    search.positions[i] = i;
    int16_t cells[kCells];
    for (int16_t& cell : cells) cell = 1;
    RemoveAtPosition(symmetry, cells, i);
    const BoardKey all = KeyOf(cells, nullptr);
    for (int w = 0; w < 3; ++w) search.positionKeys[i].word[w] = ~all.word[w] & (w < 2 ? ~uint64_t{0} : 0);
  }
  for (int j = 0; j < search.count; ++j) {
    const int k = j + static_cast<int>(LcgDraw(static_cast<uint32_t>(search.count - j)));
    std::swap(search.positions[j], search.positions[k]);
  }
  g_generatorSolver.stats->Clear();
  for (int i = 0; i < kCells; ++i) search.solution[i] = static_cast<uint16_t>(grid.values[i]);
  if (!search.gl && !checkEveryAttempt) search.swapSets = SwapSets(grid.values);
  search.boards = std::make_unique<int16_t[][kCells]>(kCells);
  if (search.gl) search.records = std::make_unique<GlRelationRecord[]>(kCells);
  int16_t board[kCells];
  std::memcpy(board, grid.values, sizeof board);
  GlRelationRecord record;
  for (int i = 0; i < kCells; ++i) record.relation[i] = static_cast<uint16_t>(grid.values[i]);
  std::memset(record.flag, 0, sizeof record.flag);

  while (!search.Run(0, search.count, 81, 81, board, &record, PositionSet{}, true)) {
  }
  job.attempts = search.attempts;
  if (search.exhausted) return SeedOutcome::kExhausted;
  return search.Cancelled() ? SeedOutcome::kCancelled : SeedOutcome::kBoard;
}

}  // namespace

uint32_t AttemptBudget(const CGeneratorJob& job) {
  if (job.attemptBudget) return job.attemptBudget;
  return job.glMode ? kGeneratorGlAttemptBudget : kGeneratorAttemptBudget;
}

bool GenerateBoard(CGeneratorJob& job, bool checkEveryAttempt) {
  // Every solve of the search reads the job's mode, not the option.
  const ScopedGlMode mode(job.glMode != 0);
  job.requestedSeed = job.seed;
  job.seedsGivenUp = 0;
  for (;;) {
    switch (GenerateFromSeed(job, checkEveryAttempt)) {
      case SeedOutcome::kBoard:
        return true;
      case SeedOutcome::kCancelled:
        return false;
      case SeedOutcome::kExhausted:
        job.seed = NextBoardSeed(job.seed);
        ++job.seedsGivenUp;
        break;
    }
  }
}

// ---------------------------------------------------------------------------
// The worker and its hand-over

CGenerator::CGenerator() {
  ClearRunning();
}

CGenerator::~CGenerator() {
  Join();
  DropPendingHandOver();
}

bool CGenerator::Start(HandOver handOver) {
  if (!ClaimRunning()) return false;
  if (!SolveGuard::TryAcquire()) {
    ClearRunning();
    return false;
  }
  Join();
  m_handOver = std::move(handOver);
  SetGeneratorFrameRate(3, 333);
  job.startTick = TsTickCount();
  m_thread = std::thread(&CGenerator::ThreadProc, this);
  return true;
}

void CGenerator::Join() {
  if (m_thread.joinable()) m_thread.join();
}

bool CGenerator::DropPendingHandOver() {
  std::lock_guard<std::mutex> lock(g_generatorMutex);
  auto it = std::find(PendingHandOvers().begin(), PendingHandOvers().end(), this);
  if (it == PendingHandOvers().end()) return false;
  PendingHandOvers().erase(it);
  SolveGuard::Release();
  ClearRunningLocked();
  return true;
}

void CGenerator::ThreadProc(CGenerator* generator) {
  if (!GenerateBoard(generator->job)) {
    SolveGuard::Release();
    ClearRunning();
    return;
  }
  std::lock_guard<std::mutex> lock(g_generatorMutex);
  PendingHandOvers().push_back(generator);
  GeneratorChanged().notify_all();
}

void CGenerator::RunHandOver() {
  job.endTick = TsTickCount();
  job.elapsed = job.endTick - job.startTick;
  g_stopwatch.m_elapsed = job.elapsed;
  SetGeneratorFrameRate(15, 66);
  // The worker has stopped solving; what the game does on receiving the
  // board (rating a Scramble board, say) may solve again.
  SolveGuard::Release();
  if (m_handOver) m_handOver(job);
  ClearRunning();
}

int DrainGeneratorHandOvers() {
  int ran = 0;
  for (;;) {
    CGenerator* generator = nullptr;
    {
      std::lock_guard<std::mutex> lock(g_generatorMutex);
      if (PendingHandOvers().empty()) return ran;
      generator = PendingHandOvers().front();
      PendingHandOvers().erase(PendingHandOvers().begin());
    }
    generator->RunHandOver();
    ++ran;
  }
}

void WaitForGenerator() {
  for (;;) {
    DrainGeneratorHandOvers();
    std::unique_lock<std::mutex> lock(g_generatorMutex);
    if (!g_generatorRunning) return;
    GeneratorChanged().wait(lock, [] { return !g_generatorRunning || !PendingHandOvers().empty(); });
    if (!g_generatorRunning) return;
  }
}
