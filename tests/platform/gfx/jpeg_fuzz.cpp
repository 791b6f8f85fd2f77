// Fuzz target: JPEG decoding through the kit's error handling.
#include <memory>

#include "platform/gfx/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<platform::Surface> s(platform::LoadImageFromMemory(data, size));
  return 0;
}
