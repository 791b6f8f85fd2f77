// The puzzle the game document tests play: one solution, written in screen
// rows, and that solution.
#pragma once

#include <cstdint>

#include "engine/solver/play_board.h"

inline int Cell(int column, int row) {
  return 9 * column + row;
}

inline constexpr char kPuzzle[] =
    "4.....8.5.3..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......";
inline constexpr char kSolution[] =
    "417369825632158947958724316825437169791586432346912758289643571573291684164875293";

// Writes the puzzle's givens and its whole solution into the board.
inline void PlacePuzzle(CPlayBoard& board) {
  for (int i = 0; i < 81; ++i) {
    const int cell = Cell(i % 9, i / 9);
    if (kPuzzle[i] != '.') {
      board.values[cell] = static_cast<int16_t>(kPuzzle[i] - '0');
      board.givens[cell] = 1;
    }
    board.solution[cell] = static_cast<uint16_t>(kSolution[i] - '0');
  }
}
