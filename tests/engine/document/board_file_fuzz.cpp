// Feeds bytes to the saved-board reader. A refused file must leave board and
// seed untouched; an accepted one must write out and read back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/document/board_file.h"
#include "engine/solver/play_board.h"

namespace {

bool SameBoard(const CPlayBoard& a, const CPlayBoard& b) {
  return std::memcmp(a.values, b.values, sizeof a.values) == 0 &&
         std::memcmp(a.candidates, b.candidates, sizeof a.candidates) == 0 &&
         std::memcmp(a.givens, b.givens, sizeof a.givens) == 0 &&
         std::memcmp(a.pencil, b.pencil, sizeof a.pencil) == 0 &&
         std::memcmp(a.solution, b.solution, sizeof a.solution) == 0 &&
         std::memcmp(a.glRelation, b.glRelation, sizeof a.glRelation) == 0 &&
         std::memcmp(a.glFlag, b.glFlag, sizeof a.glFlag) == 0;
}

bool SameSeed(const BoardSeed& a, const BoardSeed& b) {
  return a.seed == b.seed && a.level == b.level && a.S == b.S && a.V == b.V && a.H == b.H && a.Q == b.Q &&
         a.P == b.P;
}

// Gives the layers set here values that are mostly non-zero, so a refused read that cleared or
// overwrote them would show. Cell 13, for example, gets value 3, solution 5, relation 6 and flag
// 1. The caller fills a second pair the same way and keeps it as the reference.
void Prefill(CPlayBoard& board, BoardSeed& seed) {
  board.Clear();
  for (int i = 0; i < 81; ++i) {
    board.values[i] = static_cast<int16_t>(i % 10);
    board.solution[i] = static_cast<uint16_t>(1 + i % 9);
    board.glRelation[i] = static_cast<uint16_t>(i % 7);
    board.glFlag[i] = static_cast<uint8_t>(i % 2);
  }
  seed.seed = 314159;
  seed.level = BoardSeed::kHard;
  seed.S = false;
  seed.V = true;
  seed.H = seed.Q = false;
  seed.P = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CPlayBoard board, before;
  BoardSeed seed, seedBefore;
  Prefill(board, seed);
  Prefill(before, seedBefore);

  if (!ParseSavedBoard(text, board, seed)) {
    if (!SameBoard(board, before) || !SameSeed(seed, seedBefore)) std::abort();
    return 0;
  }
  SavedBoardText parsed;
  // The first parse does not report whether the text held relations, so a second one fetches that
  // flag; the board must be written in the form it came in.
  if (!ReadSavedBoardText(text, parsed)) std::abort();

  const std::string written = FormatSavedBoard(board, seed, parsed.hasRelations);
  CPlayBoard again;
  BoardSeed seedAgain;
  // Both reads start from the same fill, so a layer that a read leaves alone compares equal.
  Prefill(again, seedAgain);
  if (!ParseSavedBoard(written, again, seedAgain)) std::abort();
  if (!SameBoard(board, again)) std::abort();
  // The seed text shows just the first symmetry flag set, so the records are compared by their
  // text and not flag by flag.
  if (std::string_view(seed.SeedText().data()) != seedAgain.SeedText().data()) std::abort();
  return 0;
}
