// Fuzz target: the BMP reader, and the writer's round trip of what it reads.
#include <cstdlib>
#include <memory>

#include "platform/gfx/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::RgbaImage rgba;
  platform::DecodeBmpRgba(data, size, &rgba);
  std::unique_ptr<platform::Surface> s(platform::DecodeBmp(data, size));
  if (!s) return 0;
  const std::vector<uint8_t> again = platform::EncodeBmp16(s.get(), nullptr);
  std::unique_ptr<platform::Surface> back(platform::DecodeBmp(again.data(), again.size()));
  if (!back || back->width != s->width || back->height != s->height) std::abort();
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x)
      if (back->Row(y)[x] != s->Row(y)[x]) std::abort();
  return 0;
}
