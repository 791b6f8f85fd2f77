// engine-probe generate: boards from consecutive seeds, made as a new game
// makes them, with the time each one took.
#include "tools/engine-probe/probe_generate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document/game_document.h"
#include "engine/generator/generator.h"
#include "engine/solver/logical_solver.h"
#include "engine/solver/technique_stats.h"
#include "model/options.h"

namespace {

// Text runs row by row, the array column by column: i = 11 is row 1, column 2, and reads
// values[19]. Anything outside 1 to 9 stays a dot.
std::string RowText(const int16_t* values) {
  std::string text(81, '.');
  for (int i = 0; i < 81; ++i) {
    int v = values[9 * (i % 9) + i / 9];
    if (v >= 1 && v <= 9) text[i] = static_cast<char>('0' + v);
  }
  return text;
}

// Converts cell by cell so that unsigned boards share the layout and the dot rule of the overload
// above.
std::string RowText(const uint16_t* values) {
  int16_t copy[81];
  for (int i = 0; i < 81; ++i) copy[i] = static_cast<int16_t>(values[i]);
  return RowText(copy);
}

// Accepts a whole decimal number from low to high, both included. `end == text` catches text
// without digits, `*end` anything left after them. On failure *out keeps its old value, so the
// caller's default survives.
bool ParseNumber(const char* text, long low, long high, long* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || end == text || *end || v < low || v > high) return false;
  *out = v;
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: engine-probe generate --seed S --level L [--symmetry S|V|H|Q|N] [--gl] [--pure] "
               "[--count N] [--budget N]\n");
  return 2;
}

// Takes the list by value because it sorts it; the caller's times stay in board order. The index
// is rounded to the nearest: for 10 times and q = 0.9 it is 8.1 + 0.5, cut to 8, the ninth
// smallest.
double Percentile(std::vector<double> sorted, double q) {
  if (sorted.empty()) return 0;
  std::sort(sorted.begin(), sorted.end());
  size_t index = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

int GenerateCommand(int argc, char** argv) {
  // -1 marks the two required options as not given, which is tested after the loop. A budget of 0
  // means no --budget, as the parser accepts only 1 and up.
  long seed = -1, level = -1, count = 1, budget = 0;
  char symmetry = 'S';
  bool gl = false, pure = false;
  for (int i = 0; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--seed" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], 0, 999999, &seed)) return Usage();
    } else if (arg == "--level" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], 1, 5, &level)) return Usage();
    } else if (arg == "--budget" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], 1, 4000000000L, &budget)) return Usage();
    } else if (arg == "--count" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], 1, 1000000, &count)) return Usage();
    } else if (arg == "--symmetry" && i + 1 < argc) {
      std::string_view s = argv[++i];
      // Exactly one of the five letters is allowed; longer words such as "SV" are refused.
      if (s.size() != 1 || std::string_view("SVHQN").find(s[0]) == std::string_view::npos) return Usage();
      symmetry = s[0];
    } else if (arg == "--gl") {
      gl = true;
    } else if (arg == "--pure") {
      pure = true;
    } else {
      return Usage();
    }
  }
  if (seed < 0 || level < 0) return Usage();

  // The options record as the new-game dialog leaves it.
  g_options.glMode = gl ? 1 : 0;
  g_options.ensurePureLogic = pure ? 1 : 0;
  const char* letters = "SVHQ";
  // At most one flag is set: H gives 0, 0, 1, 0, and N matches no letter and leaves all four at 0.
  // The order of `letters` must stay that in which GenerateLikeANewGame passes the flags on.
  for (int k = 0; k < 4; ++k) g_options.symmetry[k] = symmetry == letters[k] ? 1 : 0;

  g_gameDocument.generator.job.attemptBudget = static_cast<uint32_t>(budget);
  std::printf("# board solution seed clues level attempts ms\n");
  std::vector<double> times;
  CLogicalSolver rater;
  TechniqueStats stats{};
  for (long n = 0; n < count; ++n) {
    // Seeds wrap within six digits: 999999 is followed by 0.
    const int32_t boardSeed = static_cast<int32_t>((seed + n) % 1000000);
    const auto start = std::chrono::steady_clock::now();
    GeneratedBoard board;
    // One failure ends the whole run with code 1, without the summary; the boards already printed
    // stay valid output.
    if (!GenerateLikeANewGame(boardSeed, static_cast<int32_t>(level), &board)) {
      std::fprintf(stderr, "seed %d: generation did not finish\n", boardSeed);
      return 1;
    }
    // Taken before the rating and printing, so the time covers generation and copying the result
    // only.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    times.push_back(ms);
    int clues = 0;
    for (int i = 0; i < 81; ++i) clues += board.values[i] != 0;
    // The level column comes from this rating of the finished board, not from the level asked for,
    // so the two can be compared.
    rater.RateBoard(board.values, board.glRelation, board.glFlag, &stats);
    // Read after the generator is done. When seeds were given up, job.seed is the one that led to
    // the board and differs from boardSeed, so the row prints job.seed and an extra line links the
    // two.
    const CGeneratorJob& job = g_gameDocument.generator.job;
    if (job.seedsGivenUp)
      std::printf("# seed %06d: %d seed(s) ran out of %u attempts; the board is seed %06d's\n", boardSeed,
                  job.seedsGivenUp, AttemptBudget(job), job.seed);
    // The board comes first and the other lines begin with '#', so this output can serve as input
    // for commands that read boards: they skip '#' lines and ignore what follows the 81
    // characters.
    std::printf("%s %s %06d %d %d %u %.1f\n", RowText(board.values).c_str(), RowText(board.solution).c_str(),
                job.seed, clues, stats.RateLevel(gl), job.attempts, ms);
    // Generation can be slow, so each row is sent out as soon as it is ready.
    std::fflush(stdout);
  }
  std::fprintf(stderr, "boards: %zu  median ms: %.1f  p90 ms: %.1f  max ms: %.1f\n", times.size(),
               Percentile(times, 0.5), Percentile(times, 0.9), Percentile(times, 1.0));
  return 0;
}

// Starts the generator, waits for it and copies the board out of the shared document. The caller
// must have set g_options first. If the start is refused, the result is false and *out is left
// untouched.
bool GenerateLikeANewGame(int32_t seed, int32_t level, GeneratedBoard* out) {
  // As the new-game dialog starts a board: the options' symmetry and pure
  // logic flags, not a batch.
  const uint8_t* symmetry = g_options.symmetry;
  if (!g_gameDocument.StartGeneration(seed, level, symmetry[0], symmetry[1], symmetry[2], symmetry[3],
                                      g_options.ensurePureLogic, false))
    return false;
  // The document's board may be read only after this wait; before it, the generation just started
  // may still be under way.
  WaitForGenerator();
  const CPlayBoard& board = g_gameDocument.board;
  // Copies are needed because the next generation uses the same document again. The sizes are
  // those of the arrays in *out.
  std::memcpy(out->values, board.values, sizeof out->values);
  std::memcpy(out->solution, board.solution, sizeof out->solution);
  std::memcpy(out->glRelation, board.glRelation, sizeof out->glRelation);
  std::memcpy(out->glFlag, board.glFlag, sizeof out->glFlag);
  return true;
}
