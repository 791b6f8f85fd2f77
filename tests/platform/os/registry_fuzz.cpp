// The registry store's reader on arbitrary bytes: it accepts or refuses,
// and what it accepts writes back to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/os/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<platform::RegKeyRecord> keys;
  if (platform::ParseRegistryStore(data, size, &keys)) {
    std::vector<uint8_t> again = platform::SerializeRegistryStore(keys);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  }
  return 0;
}
