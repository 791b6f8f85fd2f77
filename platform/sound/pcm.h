// Decoded sound data and the two readers that make it: RIFF WAVE (ours) and
// Ogg Vorbis (through libvorbisfile). Both check every length and value of
// their input and, on failure, leave the output as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Pcm {
  int rate = 0;                  // frames per second
  int channels = 0;              // 1 or 2
  std::vector<int16_t> samples;  // interleaved
  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Longest sound kept, in frames (a little over three minutes at 44.1 kHz);
// longer data is refused rather than cut.
constexpr size_t kMaxPcmFrames = size_t{1} << 23;
constexpr int kMinPcmRate = 1000;
constexpr int kMaxPcmRate = 384000;

// PCM, 8 bit (unsigned) or 16 bit, mono or stereo, any rate in range; the
// plain format and the extensible one with a PCM sub-format.
bool DecodeWav(const uint8_t* data, size_t size, Pcm* out);
// Mono or stereo Vorbis; chained streams must keep one rate and layout.
bool DecodeOgg(const uint8_t* data, size_t size, Pcm* out);
// Chooses the reader by the data's signature.
bool DecodeSound(const uint8_t* data, size_t size, Pcm* out);

}  // namespace platform
