// Sound data for the tests: RIFF WAVE files built from samples, and Ogg
// Vorbis encoded with libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::testing {

struct WavSpec {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  bool extensible = false;
};

// A WAVE file holding `samples` (interleaved, 16-bit values; 8-bit files keep
// the high byte), with an extra chunk before the data as real files have.
std::vector<uint8_t> MakeWav(const WavSpec& spec, const std::vector<int16_t>& samples);

// `frames` frames of a sine of `hz` at `rate`, `channels` interleaved
// (channel c at 1 / (c + 1) of the first's amplitude), Vorbis quality `quality`.
std::vector<uint8_t> MakeOgg(int rate, int channels, int frames, double hz, float quality = 0.1f);

std::vector<int16_t> Sine(int rate, int channels, int frames, double hz, double amplitude);

}  // namespace platform::testing
