// Feeds bytes to the stored move-history reader. A refused record must leave
// the history untouched; an accepted one must keep the invariants and store
// back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/document/move_history.h"
#include "tessel/base/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMoveHistory history;
  history.Push(1, 1, 0, 5);
  history.Push(2, 2, 0, 6);
  CMoveHistory before = history;

  CTsArchive reader;
  reader.BeginRead(data, size);
  if (!history.Serialize(reader)) {
    if (history.position != before.position || history.end != before.end ||
        std::memcmp(history.entries, before.entries, sizeof history.entries) != 0) {
      std::abort();
    }
    return 0;
  }
  if (history.position < 0 || history.position > history.end || history.end > CMoveHistory::kMaxMoves)
    std::abort();
  if (size == 0 || data[0] != 1) return 0;  // an unknown marker is ignored

  std::vector<uint8_t> stored(reader.GetSize(), 0);
  CTsArchive writer;
  writer.BeginWrite(stored.data(), stored.size());
  if (!history.Serialize(writer) || writer.GetSize() != reader.GetSize()) std::abort();
  // Bytes 1-3 are padding, which reading skips.
  stored[1] = data[1];
  stored[2] = data[2];
  stored[3] = data[3];
  if (std::memcmp(stored.data(), data, stored.size()) != 0) std::abort();
  return 0;
}
