// engine-probe: runs the solver core over boards read from standard input,
// one per line (81 characters row by row from the top, '1'-'9' a given, '.'
// or '0' empty; the rest of the line is ignored; empty lines and lines
// starting with '#' are skipped). Subcommands live in the table in main().
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/solver/brute_force.h"
#include "engine/solver/logical_solver.h"
#include "engine/solver/solution_counter.h"
#include "engine/solver/technique_stats.h"
#include "model/options.h"
#include "tools/engine-probe/hint_commands.h"
#include "tools/engine-probe/probe_boards.h"
#include "tools/engine-probe/probe_generate.h"

namespace {

// Settings shared by the table's commands. One parser in main() fills them for any command, and a
// command that has no use for a setting ignores it: "count --seed 5" runs just like "count".
struct Options {
  // The parser accepts 1 or more, so 0 can only mean that --limit was not given. CountCommand then
  // uses 2 and CounterCheckCommand 1000.
  int32_t limit = 0;  // 0: the command's own default
  long random = 0;
  long seed = 1;
};

// Calls `each` for every board of standard input, then reports the speed.
template <typename Each>
int ForEachBoard(Each each) {
  // The clock covers reading and parsing the input as well as the work done in `each`, so the
  // speed is that of the whole run.
  auto start = std::chrono::steady_clock::now();
  const long boards = ReadBoards(each);
  // The results go out before the summary, which keeps the two in order when both streams end up
  // in one place.
  std::fflush(stdout);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "boards: %ld  seconds: %.3f  boards/s: %.1f\n", boards, seconds,
               seconds > 0 ? boards / seconds : 0.0);
  // The result is 0 even if lines were skipped; a command that can fail has to work out its own
  // exit code, as CounterCheckCommand does.
  return 0;
}

int CountCommand(const Options& options) {
  return ForEachBoard([&](const Board& board) {
    int16_t solution[81];
    int32_t count = 0;
    BruteForceSolve(solution, board.values, nullptr, nullptr, false, true, &count,
                    options.limit ? options.limit : 2);
    // The array starts out unset, so it is turned into text only when a solution was counted; a
    // board without one prints as "0:" and 81 dots.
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
  // One solver and one statistics record serve all boards, so each row has to be printed before
  // the next RateBoard call writes to them.
  CLogicalSolver solver;
  TechniqueStats stats{};
  return ForEachBoard([&](const Board& board) {
    solver.RateBoard(board.values, nullptr, nullptr, &stats);
    const TechniqueStats& s = stats;
    char letter = static_cast<char>(stats.LevelLetter(false)[0]);
    // The order of the values must match the header line above. The points pass through int16_t so
    // that they print as a signed 16-bit number: the bits 0xFFFF give -1.
    std::printf("%d %d %c %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u\n",
                static_cast<int>(static_cast<int16_t>(solver.points)), s.RateLevel(false), letter, s.singles,
                s.eliminations, s.isolations, s.reductions, s.projections, s.pairs, s.triples, s.xWings,
                s.xyWings, s.swordfish, s.jellyfish, s.quads, s.colours, s.stuckRuns, s.glSingles, s.glDirect,
                s.glIndirect);
  });
}

// Differential check of the exact counter against the ordered search, on
// every board of standard input and on random boards made from the unique
// ones' solutions (partial grids, some with a wrong digit; and with
// Greater/Less relations, true and false ones, under random group flags).
int CounterCheckCommand(const Options& options) {
  long boards = 0, mismatches = 0;
  std::vector<std::array<int16_t, 81>> grids;
  // Runs both solvers on the same position and prints a line if they disagree. The count has to
  // match in every case. The grids are compared only for a count of 1, since with several
  // solutions the two searches may rightly end on different ones.
  auto check = [&](const int16_t* values, const uint16_t* relation, const uint8_t* flag, bool gl,
                   int32_t limit, const char* what) {
    int16_t ordered[81], fast[81];
    std::memset(fast, 0, sizeof fast);
    int32_t expected = 0;
    BruteForceSolveInOrder(ordered, values, relation, flag, gl, true, &expected, limit);
    const int32_t count = CountSolutions(values, relation, flag, gl, limit, fast);
    if (count != expected || (count == 1 && std::memcmp(fast, ordered, sizeof fast) != 0)) {
      ++mismatches;
      std::printf("mismatch %s limit %d: ordered %d, counter %d: %s\n", what, limit, expected, count,
                  BoardText(values).c_str());
    }
  };
  ForEachBoard([&](const Board& board) {
    ++boards;
    // Each board is checked twice: with --limit 5 at limits 2 and 5, without the option at 2 and
    // 1000.
    for (int32_t limit : {int32_t{2}, options.limit ? options.limit : 1000})
      check(board.values, nullptr, nullptr, false, limit, "board");
    std::array<int16_t, 81> grid;
    // Only boards with exactly one solution supply a grid, and at most 1000 are kept. The size is
    // tested first, so a full list saves the extra count. When the count is not 1, the contents of
    // `grid` are dropped unused.
    if (grids.size() < 1000 && CountSolutions(board.values, nullptr, nullptr, false, 2, grid.data()) == 1)
      grids.push_back(grid);
  });
  uint32_t state = static_cast<uint32_t>(options.seed);
  // A linear congruential generator modulo 2^32. Its lowest bits repeat after very short periods,
  // so the low eight are shifted out: seed 1 gives the state 1103527590 and returns 4310654. The
  // same seed and input repeat the same boards, as long as the number and order of next() calls
  // below stay as they are.
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  // Without a stored grid there is nothing to build from, and `% grids.size()` would divide by
  // zero, so the loop does not start. Even t makes a classic board, odd t a Greater/Less one.
  for (long t = 0; t < options.random && !grids.empty(); ++t) {
    const auto& grid = grids[next() % grids.size()];
    int16_t values[81] = {};
    const bool gl = t % 2 == 1;
    // Greater/Less boards draw 18 to 35 cells, classic ones 10 to 39. A cell can be drawn twice,
    // so these are upper bounds on the number of givens.
    const int keep = gl ? 18 + static_cast<int>(next() % 18) : 10 + static_cast<int>(next() % 30);
    for (int k = 0; k < keep; ++k) {
      const int cell = static_cast<int>(next() % 81);
      values[cell] = grid[cell];
    }
    if (!gl) {
      // One classic board in four gets a random digit in a random cell, which may contradict the
      // grid, replace a given or happen to be right. The right side of an assignment is evaluated
      // first, so the digit is drawn before the cell.
      if (next() % 4 == 0) values[next() % 81] = static_cast<int16_t>(1 + next() % 9);
      // t is even here, so t % 20 == 0 holds for one classic board in ten (t = 0, 20, 40); those
      // count up to 50 instead of 2.
      check(values, nullptr, nullptr, false, t % 20 == 0 ? 50 : 2, "partial");
      continue;
    }
    uint16_t relation[81];
    uint8_t flag[81];
    // 0 keeps all relations true to the grid, 1 replaces about one in eight with a value from 0 to
    // 9, and 2 also sets about one in thirty to 10 to 14, beyond the digits.
    const int falseness = static_cast<int>(next() % 3);
    for (int cell = 0; cell < 81; ++cell) {
      relation[cell] = static_cast<uint16_t>(grid[cell]);
      if (falseness > 0 && next() % 8 == 0) relation[cell] = static_cast<uint16_t>(next() % 10);
      if (falseness == 2 && next() % 30 == 0) relation[cell] = static_cast<uint16_t>(10 + next() % 5);
      flag[cell] = next() % 4 == 0;
    }
    // The global mode has to agree with the `gl` argument of the check. It goes back to 0 at once
    // because the next board is a classic one.
    g_options.glMode = 1;
    check(values, relation, flag, true, t % 20 == 1 ? 30 : 2, "greater/less");
    g_options.glMode = 0;
  }
  std::printf("%ld boards, %ld random boards, %ld mismatches\n", boards, grids.empty() ? 0L : options.random,
              mismatches);
  // A single mismatch makes the exit code 1, so a script can use the command as a test.
  return mismatches ? 1 : 0;
}

struct Command {
  const char* name;
  const char* help;
  int (*run)(const Options&);
};

// A new command that can do with Options needs only a row here: main() looks up the name and
// Usage() prints the help text. Commands with options of their own are handled in main() before
// the table.
constexpr Command kCommands[] = {
    {"count", "count [--limit N]      solution count (default limit 2) and the last solution found",
     CountCommand},
    {"first", "first                  first solution by brute force", FirstCommand},
    {"rate", "rate                   logical rating with every technique, as \"How hard?\"", RateCommand},
    {"counter-check",
     "counter-check [--limit N] [--random N] [--seed S]\n"
     "                         the exact counter against the ordered search: counts up to 2 and\n"
     "                         up to N (default 1000) and unique solutions of every board, then N\n"
     "                         random boards (default 0) made from them, classic and Greater/Less",
     CounterCheckCommand},
};

// Returns 2, the exit code for a wrong call; the help command prints the same text to standard
// output and returns 0 instead.
int Usage(FILE* out = stderr) {
  std::fprintf(out,
               "usage: engine-probe <command> [options] < boards\n"
               "Boards: one per line, 81 characters row by row ('1'-'9' given, '.' or '0' empty).\n");
  for (const Command& c : kCommands) std::fprintf(out, "  %s\n", c.help);
  std::fprintf(out,
               "  explain                each board's next-step hints, step by step to the end\n"
               "  hint --request N       one hint request per board (N: 2 number, 3 cell, 5 3x3,\n"
               "                         6 technique)\n"
               "  generate --seed S --level L [--symmetry S|V|H|Q|N] [--gl] [--pure] [--count N]\n"
               "           [--budget N]  boards from consecutive seeds as a new game makes them\n"
               "                         (no standard input); --budget sets the attempts a seed\n"
               "                         may take before the next seed is tried (default:\n"
               "                         1000000 classic, 400000 Greater/Less)\n"
               "  help, --help           this text\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0 ||
      std::strcmp(argv[1], "-h") == 0) {
    Usage(stdout);
    return 0;
  }
  // The hint commands and generate must be tried before the option loop, which would reject their
  // own options such as --request.
  if (int code = 0; RunHintCommand(argc, argv, &code)) return code;
  if (std::strcmp(argv[1], "generate") == 0) return GenerateCommand(argc - 2, argv + 2);
  Options options;
  for (int i = 2; i < argc; ++i) {
    std::string_view arg = argv[i];
    // An option that comes last without its value fails this test and ends in the usage text.
    if ((arg == "--limit" || arg == "--random" || arg == "--seed") && i + 1 < argc) {
      char* end = nullptr;
      long v = std::strtol(argv[++i], &end, 10);
      // Trailing characters as in "12x" are rejected. A number too large for long comes back from
      // strtol as the largest long, which is over the upper bound too. That bound also makes the
      // cast to int32_t below lossless.
      if (!end || *end || v < (arg == "--limit" ? 1 : 0) || v > 100000000) return Usage();
      if (arg == "--limit")
        options.limit = static_cast<int32_t>(v);
      else if (arg == "--random")
        options.random = v;
      else
        options.seed = v;
    } else {
      return Usage();
    }
  }
  for (const Command& c : kCommands)
    if (std::strcmp(argv[1], c.name) == 0) return c.run(options);
  return Usage();
}
