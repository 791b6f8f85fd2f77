// Feeds bytes to the play board's record reader. The first byte chooses the
// Greater/Less mode (which decides the record's layout); the rest is the
// record. A rejected record must leave the board as it was; an accepted
// one must hold only values in range and write back to the same board.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/solver/play_board.h"
#include "model/options.h"
#include "tessel/base/archive.h"

namespace {

bool Same(const CPlayBoard& a, const CPlayBoard& b, bool withGreaterLess = true) {
  if (withGreaterLess && (std::memcmp(a.glRelation, b.glRelation, sizeof a.glRelation) ||
                          std::memcmp(a.glFlag, b.glFlag, sizeof a.glFlag)))
    return false;
  return !std::memcmp(a.values, b.values, sizeof a.values) &&
         !std::memcmp(a.candidates, b.candidates, sizeof a.candidates) &&
         !std::memcmp(a.givens, b.givens, sizeof a.givens) &&
         !std::memcmp(a.pencil, b.pencil, sizeof a.pencil) &&
         !std::memcmp(a.solution, b.solution, sizeof a.solution);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  g_options.glMode = data[0] & 1;
  CPlayBoard board;
  for (int i = 0; i < 81; ++i) {
    board.values[i] = static_cast<int16_t>(i % 10);
    board.solution[i] = static_cast<uint16_t>(9 - i % 10);
    board.glRelation[i] = static_cast<uint16_t>(i % 7);
    board.glFlag[i] = i & 1;
  }
  const CPlayBoard before = board;
  CTsArchive in;
  in.BeginRead(data + 1, size - 1);
  if (!board.Serialize(in)) {
    if (!Same(board, before)) std::abort();
    return 0;
  }
  for (int i = 0; i < 81; ++i) {
    if (board.values[i] < 0 || board.values[i] > 9 || board.candidates[i] > 511 || board.pencil[i] > 511 ||
        board.solution[i] > 9 || board.glRelation[i] > 9 || board.givens[i] > 1 || board.glFlag[i] > 1)
      std::abort();
  }
  std::vector<uint8_t> buffer(4096);
  CTsArchive out;
  out.BeginWrite(buffer.data(), buffer.size());
  if (!board.Serialize(out)) std::abort();
  CPlayBoard again;
  CTsArchive back;
  back.BeginRead(buffer.data(), out.GetSize());
  // Without the Greater/Less mode its layers are not in the record.
  if (!again.Serialize(back) || !Same(again, board, g_options.glMode)) std::abort();
  return 0;
}
