// engine-probe: runs the solver core over boards read from standard input,
// one per line (81 characters row by row from the top, '1'-'9' a given, '.'
// or '0' empty; the rest of the line is ignored; empty lines and lines
// starting with '#' are skipped). Subcommands live in the table in main().
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/solver/brute_force.h"
#include "engine/solver/logical_solver.h"
#include "engine/solver/technique_stats.h"
#include "tools/engine-probe/hint_commands.h"
#include "tools/engine-probe/probe_boards.h"
#include "tools/engine-probe/probe_generate.h"

namespace {

struct Options {
  int32_t limit = 2;
};

// Calls `each` for every board of standard input, then reports the speed.
template <typename Each>
int ForEachBoard(Each each) {
  auto start = std::chrono::steady_clock::now();
  const long boards = ReadBoards(each);
  std::fflush(stdout);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "boards: %ld  seconds: %.3f  boards/s: %.1f\n", boards, seconds,
               seconds > 0 ? boards / seconds : 0.0);
  return 0;
}

int CountCommand(const Options& options) {
  return ForEachBoard([&](const Board& board) {
    int16_t solution[81];
    int32_t count = 0;
    BruteForceSolve(solution, board.values, nullptr, nullptr, false, true, &count, options.limit);
    std::string text = count > 0 ? BoardText(solution) : std::string(81, '.');
    std::printf("%d:%s\n", count, text.c_str());
  });
}

int FirstCommand(const Options&) {
  return ForEachBoard([&](const Board& board) {
    int16_t solution[81];
    int result = BruteForceSolve(solution, board.values, nullptr, nullptr, false, false, nullptr, 0);
    std::string text = result ? BoardText(solution) : std::string(81, '.');
    std::printf("%d:%s\n", result, text.c_str());
  });
}

int RateCommand(const Options&) {
  std::printf(
      "points level letter singles eliminations isolations reductions projections pairs triples xWings "
      "xyWings swordfish jellyfish quads colours stuckRuns glSingles glDirect glIndirect\n");
  CLogicalSolver solver;
  TechniqueStats stats{};
  return ForEachBoard([&](const Board& board) {
    solver.RateBoard(board.values, nullptr, nullptr, &stats);
    const TechniqueStats& s = stats;
    char letter = static_cast<char>(stats.LevelLetter(false)[0]);
    std::printf("%d %d %c %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u\n",
                static_cast<int>(static_cast<int16_t>(solver.points)), s.RateLevel(false), letter, s.singles,
                s.eliminations, s.isolations, s.reductions, s.projections, s.pairs, s.triples, s.xWings,
                s.xyWings, s.swordfish, s.jellyfish, s.quads, s.colours, s.stuckRuns, s.glSingles, s.glDirect,
                s.glIndirect);
  });
}

struct Command {
  const char* name;
  const char* help;
  int (*run)(const Options&);
};

constexpr Command kCommands[] = {
    {"count", "count [--limit N]  solution count (default limit 2) and the last solution found",
     CountCommand},
    {"first", "first              first solution by brute force", FirstCommand},
    {"rate", "rate               logical rating with every technique, as \"How hard?\"", RateCommand},
};

int Usage() {
  std::fprintf(stderr, "usage: engine-probe <command> < boards\n");
  for (const Command& c : kCommands) std::fprintf(stderr, "  %s\n", c.help);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (int code = 0; RunHintCommand(argc, argv, &code)) return code;
  if (std::strcmp(argv[1], "generate") == 0) return GenerateCommand(argc - 2, argv + 2);
  Options options;
  for (int i = 2; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--limit" && i + 1 < argc) {
      char* end = nullptr;
      long v = std::strtol(argv[++i], &end, 10);
      if (!end || *end || v < 1 || v > 1000000) return Usage();
      options.limit = static_cast<int32_t>(v);
    } else {
      return Usage();
    }
  }
  for (const Command& c : kCommands)
    if (std::strcmp(argv[1], c.name) == 0) return c.run(options);
  return Usage();
}
