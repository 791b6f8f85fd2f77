// The Ogg Vorbis reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/sound/pcm.h"

// Decodes the input and aborts unless success yields one or two channels within the frame limit
// and failure leaves samples and rate empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Pcm pcm;
  if (platform::DecodeOgg(data, size, &pcm)) {
    if (pcm.Frames() == 0 || pcm.Frames() > platform::kMaxPcmFrames ||
        (pcm.channels != 1 && pcm.channels != 2))
      std::abort();
  } else if (!pcm.samples.empty() || pcm.rate != 0) {
    std::abort();
  }
  return 0;
}
