// Fish: a digit confined in N lines to the same N cross lines must take one
// cell of each cross line inside those lines, so it leaves the cross lines
// everywhere else. X-Wing (N = 2), Swordfish (3) and Jellyfish (4).
#include <cstdint>

#include "engine/solver/solver_tables.h"
#include "engine/solver/techniques.h"

namespace {

// Eliminates the digit at position `position` of line `line`, where lines
// are rows (unit kind 1) or columns (unit kind 2).
bool EliminateOnLine(SolverStep* record, int32_t kind, int line, int position, int digit) {
  return kind == kUnitRow ? EliminateCandidate(record, position, line, digit)
                          : EliminateCandidate(record, line, position, digit);
}

// X-Wing along rows (kind 1) or columns (kind 2): two lines with the same
// two free positions.
int XWing(int32_t kind) {
  SolverMaskSet& working = g_solverWork.working;
  for (int d = 0; d < 9; ++d) {
    const uint16_t(&lines)[9] = kind == kUnitRow ? working.row[d] : working.column[d];
    for (int l = 0; l < 8; ++l) {
      const uint16_t mask = lines[l] & kAllDigits;
      if (g_solverTables.freeCount[mask] != 2) continue;
      const int p1 = g_solverTables.lowestFree[mask] - 1;
      const int p2 = g_solverTables.highestFree[mask] - 1;
      for (int m = l + 1; m < 9; ++m) {
        if ((lines[m] & kAllDigits) != mask) continue;
        // All four corners in one box: the digit could not go into both
        // lines at once, so the board is broken and no fish is claimed.
        if (p1 / 3 == p2 / 3 && l / 3 == m / 3) continue;
        SolverStep* record = SolverStepAllocate();
        bool eliminated = false;
        for (int v = 0; v < 9; ++v) {
          if (v == l || v == m) continue;
          eliminated |= EliminateOnLine(record, kind, v, p1, d);
          eliminated |= EliminateOnLine(record, kind, v, p2, d);
        }
        if (!eliminated) {
          SolverStepReleaseNewest(record);
          continue;
        }
        record->type = kStepXWing;
        record->unitKind = kind;
        record->unitIndex = static_cast<uint16_t>(l);
        record->mask = mask;
        record->extra[1] = static_cast<uint16_t>(m);
        record->digit = static_cast<uint16_t>(d);
        return 1;
      }
    }
  }
  return 0;
}

// The lines of one digit and kind that can belong to a fish of size n.
struct FishSearch {
  int n;
  int32_t kind;
  int digit;
  int count;
  int lines[9];
  uint16_t masks[9];
  int chosen[4];
};

// Applies the fish of the chosen lines, whose free positions are the clear
// bits of `cover`; true when it eliminated something.
bool FishApply(const FishSearch& s, uint16_t cover) {
  SolverStep* record = SolverStepAllocate();
  bool eliminated = false;
  int next = 0;
  for (int line = 0; line < 9; ++line) {
    if (next < s.n && s.lines[s.chosen[next]] == line) {
      ++next;
      continue;
    }
    for (int p = 0; p < 9; ++p)
      if (!(cover & Bit(p))) eliminated |= EliminateOnLine(record, s.kind, line, p, s.digit);
  }
  if (!eliminated) {
    SolverStepReleaseNewest(record);
    return false;
  }
  record->type = s.n == 3 ? kStepSwordfish : kStepJellyfish;
  record->unitKind = s.kind;
  record->unitIndex = static_cast<uint16_t>(s.lines[s.chosen[0]]);
  record->mask = s.masks[s.chosen[0]];
  for (int i = 1; i < s.n; ++i) {
    record->extra[2 * (i - 1)] = s.masks[s.chosen[i]];
    record->extra[2 * (i - 1) + 1] = static_cast<uint16_t>(s.lines[s.chosen[i]]);
  }
  record->fishMask = cover;
  record->digit = static_cast<uint16_t>(s.digit);
  return true;
}

// Lexicographic combinations of n candidate lines; `cover` is the AND of the
// chosen masks. A partial choice that already spans more than n cross lines
// cannot become a fish, so its extensions are skipped.
bool FishChoose(FishSearch& s, int from, int depth, uint16_t cover) {
  if (depth == s.n) return g_solverTables.freeCount[cover] == s.n && FishApply(s, cover);
  for (int i = from; i <= s.count - (s.n - depth); ++i) {
    const uint16_t next = cover & s.masks[i];
    if (g_solverTables.freeCount[next] > s.n) continue;
    s.chosen[depth] = i;
    if (FishChoose(s, i + 1, depth + 1, next)) return true;
  }
  return false;
}

int FishLines(int n, int32_t kind, int digit, const uint16_t (&lineMasks)[9]) {
  FishSearch s{n, kind, digit, 0, {}, {}, {}};
  for (int line = 0; line < 9; ++line) {
    const uint16_t mask = lineMasks[line] & kAllDigits;
    const int free = g_solverTables.freeCount[mask];
    if (free < 2 || free > n) continue;
    s.lines[s.count] = line;
    s.masks[s.count] = mask;
    ++s.count;
  }
  if (s.count < n) return 0;
  return FishChoose(s, 0, 0, kAllDigits) ? 1 : 0;
}

int Fish(int n) {
  const SolverMaskSet& working = g_solverWork.working;
  for (int d = 0; d < 9; ++d) {
    if (FishLines(n, kUnitColumn, d, working.column[d])) return 1;
    if (FishLines(n, kUnitRow, d, working.row[d])) return 1;
  }
  return 0;
}

}  // namespace

int XWingRows(CLogicalSolver&) {
  return XWing(kUnitRow);
}

int XWingColumns(CLogicalSolver&) {
  return XWing(kUnitColumn);
}

int Swordfish(CLogicalSolver&) {
  return Fish(3);
}

int Jellyfish(CLogicalSolver&) {
  return Fish(4);
}
