// Boards as the probe reads them from standard input: one per line, 81
// characters row by row from the top, '1'-'9' a given, '.' or '0' empty; the
// rest of the line is ignored; empty lines and lines starting with '#' are
// skipped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

struct Board {
  int16_t values[81];  // 9 x column + row
};

// A text line is row by row; a board array is column by column.
inline bool ParseBoard(std::string_view line, Board* board) {
  if (line.size() < 81) return false;
  for (int i = 0; i < 81; ++i) {
    const char ch = line[i];
    int v;
    if (ch == '.' || ch == '0')
      v = 0;
    else if (ch >= '1' && ch <= '9')
      v = ch - '0';
    else
      return false;
    board->values[9 * (i % 9) + i / 9] = static_cast<int16_t>(v);
  }
  return true;
}

inline std::string BoardText(const int16_t* values) {
  std::string text(81, '.');
  for (int i = 0; i < 81; ++i) {
    const int v = values[9 * (i % 9) + i / 9];
    if (v >= 1 && v <= 9) text[i] = static_cast<char>('0' + v);
  }
  return text;
}

// Calls `each` for every board of standard input, telling on standard error
// of the lines that are not boards; returns how many boards it read.
template <typename Each>
long ReadBoards(Each each) {
  std::string line;
  long lineNumber = 0, boards = 0;
  while (std::getline(std::cin, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    Board board;
    if (!ParseBoard(line, &board)) {
      std::fprintf(stderr, "line %ld: not a board, skipped\n", lineNumber);
      continue;
    }
    each(board);
    ++boards;
  }
  return boards;
}
