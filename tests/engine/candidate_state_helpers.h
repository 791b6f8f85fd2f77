// Helpers for tests of the eliminating techniques: a solver state whose
// working candidates are written by hand, and cell lists to compare what a
// step removed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/solver/logical_solver.h"
#include "engine/solver/solver_tables.h"
#include "model/cell_display.h"
#include "model/options.h"
#include "tests/engine/solver_test_boards.h"

// (column, row) pairs in cell order.
using Cells = std::vector<std::pair<int, int>>;

inline Cells CellsOf(const SolverStep& record) {
  Cells cells;
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r)
      if ((record.byColumn[c] >> r) & 1) cells.emplace_back(c, r);
  return cells;
}

// Cells whose working mask lost the digit since `before`.
inline Cells LostDigit(const SolverMaskSet& before, int digitIndex) {
  Cells cells;
  for (int cell = 0; cell < 81; ++cell) {
    const bool was = (before.cell[cell] >> digitIndex) & 1;
    const bool now = (g_solverWork.working.cell[cell] >> digitIndex) & 1;
    if (!was && now) cells.emplace_back(cell / 9, cell % 9);
  }
  return cells;
}

// True when nothing but the digit at the listed cells changed.
inline bool OnlyDigitChanged(const SolverMaskSet& before, int digitIndex) {
  for (int cell = 0; cell < 81; ++cell)
    if ((before.cell[cell] ^ g_solverWork.working.cell[cell]) & ~(1u << digitIndex)) return false;
  return true;
}

// For every cell and digit the cell mask and the three position masks agree;
// a filled cell (when values are given) excludes everything.
inline ::testing::AssertionResult MasksAgree(const SolverMaskSet& set, const int16_t* values = nullptr) {
  for (int cell = 0; cell < 81; ++cell) {
    const int c = cell / 9, r = cell % 9, b = BoxOf(c, r), p = BoxPosition(c, r);
    if (values && values[cell] && set.cell[cell] != 511)
      return ::testing::AssertionFailure() << "filled cell " << cell << " mask " << set.cell[cell];
    for (int d = 0; d < 9; ++d) {
      const bool excluded = (set.cell[cell] >> d) & 1;
      if (((set.row[d][r] >> c) & 1) != excluded || ((set.column[d][c] >> r) & 1) != excluded ||
          ((set.box[d][b] >> p) & 1) != excluded)
        return ::testing::AssertionFailure() << "cell (" << c << "," << r << ") digit " << d + 1;
    }
  }
  return ::testing::AssertionSuccess();
}

// The same of the working set.
inline ::testing::AssertionResult WorkingMasksAgree() {
  return MasksAgree(g_solverWork.working);
}

// Named boards of a fixture file: "name board" per line, '#' comments.
inline Values FixtureBoard(const std::string& file, const std::string& name) {
  std::ifstream in(std::string(LS_FIXTURES) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    if (space != std::string::npos && line.compare(0, space, name) == 0)
      return FromText(line.substr(space + 1));
  }
  ADD_FAILURE() << "no board " << name << " in " << file;
  return Values{};
}

// A solver over an empty board whose working candidates the test narrows.
class CandidateStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedGl_ = g_options.glMode;
    g_options.glMode = 0;
    for (CCellDisplayState& cell : g_cellDisplay) cell.ClearPoints();
    Values empty{};
    Load(empty);
  }
  void TearDown() override { g_options.glMode = savedGl_; }

  void Load(const Values& board) {
    solver_.LoadBoard(board.data());
    solver_.stats->Clear();
    solver_.points = 0;
    solver_.notFound = solver_.solved = 0;
    solver_.InitState();
  }

  // Removes a digit (1-9) from a cell of the working set, keeping the
  // position masks in step, without a record.
  static void Exclude(int column, int row, int digit) {
    SolverMaskSet& w = g_solverWork.working;
    const int d = digit - 1;
    w.cell[CellIndex(column, row)] |= static_cast<uint16_t>(1u << d);
    w.row[d][row] |= static_cast<uint16_t>(1u << column);
    w.column[d][column] |= static_cast<uint16_t>(1u << row);
    w.box[d][BoxOf(column, row)] |= static_cast<uint16_t>(1u << BoxPosition(column, row));
  }

  // Leaves the digit in row `row` only at the listed columns.
  static void RowAllows(int digit, int row, std::initializer_list<int> columns) {
    for (int c = 0; c < 9; ++c)
      if (std::find(columns.begin(), columns.end(), c) == columns.end()) Exclude(c, row, digit);
  }
  static void ColumnAllows(int digit, int column, std::initializer_list<int> rows) {
    for (int r = 0; r < 9; ++r)
      if (std::find(rows.begin(), rows.end(), r) == rows.end()) Exclude(column, r, digit);
  }
  // Leaves exactly the listed digits (1-9) in the cell.
  static void CellAllows(int column, int row, std::initializer_list<int> digits) {
    for (int digit = 1; digit <= 9; ++digit)
      if (std::find(digits.begin(), digits.end(), digit) == digits.end()) Exclude(column, row, digit);
  }

  CLogicalSolver solver_;
  uint8_t savedGl_ = 0;
};
