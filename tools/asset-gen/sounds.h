// The game's seven sound effects, synthesised, as RIFF WAVE or Ogg Vorbis
// bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kSoundRate = 22050;

// Mono samples in -1..1 of sound `id` (122, 123, 132, 133, 134, 145, 176),
// levelled to one loudness; empty for an unknown id.
std::vector<float> SynthesiseSound(int id);
// True for the sounds stored as Ogg Vorbis.
bool StoredAsOgg(int id);

std::vector<uint8_t> EncodeWave(const std::vector<float>& samples, int rate);
std::vector<uint8_t> EncodeOgg(const std::vector<float>& samples, int rate);

}  // namespace assetgen
