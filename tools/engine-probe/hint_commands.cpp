// explain: for each board, repeats the next-step hint from the givens until
// the board is solved or logic is stuck, printing every hint step of every
// applied step. hint --request N: one hint request per board.
//
// Boards come one per line on standard input, as for the other subcommands.
// Output per board: "# step N <board before it>" before each applied step, then one line per
// hint step, "<kind>\t<text>" with "\r" written as the two characters \r;
// explain ends a board with "solved <board>", "stuck <board>" or
// "unsolvable"; boards are separated by a blank line.
#include "tools/engine-probe/hint_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/document/game_link.h"
#include "engine/document/move_history.h"
#include "engine/hints/hint_list.h"
#include "engine/hints/hint_solver.h"
#include "engine/hints/hint_step.h"
#include "engine/solver/solution_counter.h"
#include "tessel/base/ts_string.h"
#include "tools/engine-probe/probe_boards.h"

namespace {

// What the game does when the engine asks it to drop the hints.
class ProbeGame : public CGameLink {
 public:
  void ClearHintsAndRefresh() override {
    g_hintList.DeleteAll();
    g_hintList.ClearCellMarks(1);
  }
};

// Marks the board as the game does, then prints every step's text as the
// hint viewer shows it, each on a board without other marks.
void PrintHintList() {
  g_hintList.Refresh(1);
  for (int i = 0; i < g_hintList.Count(); ++i) {
    CHintStep* step = g_hintList.At(i);
    g_hintList.ClearCellMarks(1);
    CTsString sink;
    step->MarkPass(0);
    step->Explain(&sink);
    std::string text;
    for (const char16_t* p = sink.Buffer(); p && *p; ++p) {
      if (*p == u'\r')
        text += "\\r";
      else
        text += *p < 0x80 ? static_cast<char>(*p) : '?';
    }
    std::printf("%d\t%s\n", step->kind, text.c_str());
  }
}

bool Solve(const Board& board, uint16_t* solution) {
  int16_t solved[81];
  if (CountSolutions(board.values, nullptr, nullptr, false, 2, solved) != 1) return false;
  for (int i = 0; i < 81; ++i) solution[i] = static_cast<uint16_t>(solved[i]);
  return true;
}

void Explain(Board board) {
  uint16_t solution[81];
  if (!Solve(board, solution)) {
    std::printf("unsolvable\n");
    return;
  }
  CMoveHistory history;
  // One placement per step: 81 steps solve any board, one more sees it done.
  for (int step = 1; step <= 82; ++step) {
    CHintSolver solver;
    const int found = solver.NextHint(kHintApplyNextStep, board.values, solution, nullptr, nullptr, &history);
    if (found && solver.solved) {
      std::printf("solved %s\n", BoardText(board.values).c_str());
      return;
    }
    std::printf("# step %d %s\n", step, BoardText(board.values).c_str());
    PrintHintList();
    if (!found) {
      std::printf("stuck %s\n", BoardText(board.values).c_str());
      return;
    }
    std::memcpy(board.values, solver.values, sizeof board.values);
  }
  std::printf("stuck %s\n", BoardText(board.values).c_str());
}

void Hint(const Board& board, int request) {
  uint16_t solution[81];
  if (!Solve(board, solution)) {
    std::printf("unsolvable\n");
    return;
  }
  CMoveHistory history;
  CHintSolver solver;
  if (request == kHintTechniques) {
    int16_t values[81];
    std::memcpy(values, board.values, sizeof values);
    solver.HintForCell(-1, -1, values, solution, nullptr, nullptr, &history, 1, kHintTechniques);
    g_hintList.DropDisabledKinds();
  } else {
    solver.NextHint(request, board.values, solution, nullptr, nullptr, &history);
  }
  PrintHintList();
}

int Usage() {
  std::fprintf(stderr,
               "usage: engine-probe explain < boards\n       engine-probe hint --request N < boards"
               "  (N: 2 number, 3 cell, 5 3x3, 6 technique)\n");
  return 2;
}

template <typename Each>
int ForEachBoard(Each each) {
  ProbeGame game;
  SetGameLink(&game);
  bool first = true;
  ReadBoards([&](const Board& board) {
    if (!first) std::printf("\n");
    first = false;
    game.ClearHintsAndRefresh();
    each(board);
  });
  game.ClearHintsAndRefresh();
  SetGameLink(nullptr);
  std::fflush(stdout);
  return 0;
}

}  // namespace

bool RunHintCommand(int argc, char** argv, int* exitCode) {
  if (argc < 2) return false;
  const std::string_view command = argv[1];
  if (command == "explain") {
    *exitCode = argc == 2 ? ForEachBoard([](const Board& board) { Explain(board); }) : Usage();
    return true;
  }
  if (command != "hint") return false;
  int request = 0;
  if (argc == 4 && std::strcmp(argv[2], "--request") == 0) {
    char* end = nullptr;
    const long v = std::strtol(argv[3], &end, 10);
    if (end && !*end &&
        (v == kHintNumberHint || v == kHintCellHints || v == kHintBoxHint || v == kHintTechniques))
      request = static_cast<int>(v);
  }
  *exitCode = request ? ForEachBoard([request](const Board& board) { Hint(board, request); }) : Usage();
  return true;
}
