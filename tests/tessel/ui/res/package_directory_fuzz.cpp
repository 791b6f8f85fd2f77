// Fuzz target: the package directory reader over arbitrary bytes, then every
// entry it accepted looked up and unpacked from those same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tessel/ui/res/package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CTsPackage package(u"\\fuzz-no-such-package.vfs");
  package.ReadEntriesFromMemory(data, size);
  std::vector<uint8_t> out;
  for (int i = 0; i < package.EntryCount(); ++i) {
    const CTsPackageEntry* e = package.Entry(i);
    if (e->m_storedSize < 0 || e->m_unpackedSize < 0 || e->m_unpackedSize > CTsPackage::kMaxUnpackedSize ||
        int64_t{e->m_dataOffset} + e->m_storedSize > static_cast<int64_t>(size)) {
      __builtin_trap();  // the reader let a bad entry through
    }
    package.FindEntry(e->m_name.Buffer(), e->m_hiRes, e->m_square, e->m_landscape);
    // Large declared sizes are legal; keep each run quick.
    if (e->m_unpackedSize > (1 << 16)) continue;
    out.assign(static_cast<size_t>(e->m_unpackedSize), 0);
    CTsPackage::Unpack(data + e->m_dataOffset, out.data(), e->m_storedSize, e->m_unpackedSize);
  }
  return 0;
}
