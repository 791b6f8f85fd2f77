// Fuzz target: the decompressor. The first two bytes give the unpacked size
// (up to 64 KiB), the rest is the stream; the destination is a heap block of
// exactly that size, so any write past it is caught.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "tessel/ui/res/package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t unpacked = data[0] | (data[1] << 8);
  const uint8_t* stream = data + 2;
  const int32_t stored = static_cast<int32_t>(size - 2);
  std::unique_ptr<uint8_t[]> source(new uint8_t[stored > 0 ? stored : 1]);
  for (int32_t i = 0; i < stored; ++i) source[i] = stream[i];
  std::unique_ptr<uint8_t[]> destination(new uint8_t[unpacked > 0 ? unpacked : 1]);
  CTsPackage::Unpack(source.get(), destination.get(), stored, unpacked);
  return 0;
}
