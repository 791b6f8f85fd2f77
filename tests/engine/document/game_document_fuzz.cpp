// Feeds bytes to the game document's stored-record reader. The first byte
// chooses the Greater/Less mode (which decides the board's layout); the rest is
// the record. A refused record must leave the whole document as it was; an
// accepted one must hold only values in range and read back the same from
// what it writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/document/game_document.h"
#include "model/options.h"
#include "tessel/base/archive.h"

namespace {

std::vector<uint8_t> Stored(CGameDocument& doc) {
  // Writing refreshes the snapshot; keep the one the document had.
  const CBoardSnapshot kept = doc.snapshot;
  std::vector<uint8_t> bytes(4096);
  CTsArchive out;
  out.BeginWrite(bytes.data(), bytes.size());
  if (!doc.Serialize(out)) std::abort();
  bytes.resize(out.GetSize());
  doc.snapshot = kept;
  return bytes;
}

bool SameSnapshot(const CBoardSnapshot& a, const CBoardSnapshot& b) {
  return !std::memcmp(a.values, b.values, sizeof a.values) &&
         !std::memcmp(a.candidates, b.candidates, sizeof a.candidates) &&
         !std::memcmp(a.givens, b.givens, sizeof a.givens) &&
         !std::memcmp(a.pencil, b.pencil, sizeof a.pencil) &&
         !std::memcmp(a.solution, b.solution, sizeof a.solution) &&
         !std::memcmp(a.glRelation, b.glRelation, sizeof a.glRelation) &&
         !std::memcmp(a.glFlag, b.glFlag, sizeof a.glFlag);
}

void CheckInRange(const CGameDocument& doc) {
  const CPlayBoard& b = doc.board;
  for (int cell = 0; cell < kCells; ++cell) {
    if (b.values[cell] < 0 || b.values[cell] > 9 || b.candidates[cell] > 511 || b.pencil[cell] > 511 ||
        b.solution[cell] > 9 || b.glRelation[cell] > 9 || b.givens[cell] > 1 || b.glFlag[cell] > 1)
      std::abort();
  }
  const CMoveHistory& h = doc.history;
  if (h.position < 0 || h.position > h.end || h.end > CMoveHistory::kMaxMoves) std::abort();
  for (const MoveRecord& m : h.entries) {
    if (m.column < 0 || m.column > 8 || m.row < 0 || m.row > 8 || m.oldValue < 0 || m.oldValue > 9 ||
        m.newValue < 0 || m.newValue > 9)
      std::abort();
  }
  if (doc.seed.level < BoardSeed::kEasy || doc.seed.level > BoardSeed::kCustom) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t savedGlMode = g_options.glMode;
  g_options.glMode = data[0] & 1;
  ++data;
  --size;

  auto doc = std::make_unique<CGameDocument>();
  doc->board.values[10] = 3;
  doc->board.pencil[20] = 0x0F0;
  doc->board.glRelation[30] = 4;
  doc->history.Push(1, 1, 0, 3);
  doc->seed.seed = 4711;
  doc->snapshot.values[5] = 8;
  const std::vector<uint8_t> before = Stored(*doc);
  const CBoardSnapshot snapshotBefore = doc->snapshot;
  // The stored bytes of a classic board leave out its relations.
  CBoardSnapshot boardBefore;
  boardBefore.CopyFrom(doc->board);

  CTsArchive in;
  in.BeginRead(data, size);
  if (!doc->Serialize(in)) {
    CBoardSnapshot boardAfter;
    boardAfter.CopyFrom(doc->board);
    if (Stored(*doc) != before || !SameSnapshot(doc->snapshot, snapshotBefore) ||
        !SameSnapshot(boardAfter, boardBefore))
      std::abort();
    g_options.glMode = savedGlMode;
    return 0;
  }
  CheckInRange(*doc);
  CBoardSnapshot layers;
  layers.CopyFrom(doc->board);
  if (!SameSnapshot(doc->snapshot, layers)) std::abort();

  const std::vector<uint8_t> written = Stored(*doc);
  auto again = std::make_unique<CGameDocument>();
  CTsArchive reread;
  reread.BeginRead(written.data(), written.size());
  if (!again->Serialize(reread) || Stored(*again) != written) std::abort();
  g_options.glMode = savedGlMode;
  return 0;
}
