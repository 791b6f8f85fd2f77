/*
 * Reads RIFF WAVE data into 16-bit samples, and chooses between this reader and DecodeOgg by the
 * first four bytes. DecodeWav walks the chunks once, noting the format and where the samples lie,
 * and converts them afterwards, so those two chunks may come in either order. Other chunks are
 * skipped, and so is anything beyond the RIFF size.
 */
#include <cstring>

#include "platform/sound/pcm.h"

namespace platform {
namespace {

// Built byte by byte, so the pointer needs no alignment and the host's byte order does not matter.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The PCM sub-format's identifier without its first two bytes (the format tag).
constexpr uint8_t kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

bool DecodeWav(const uint8_t* data, size_t size, Pcm* out) {
  if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
      std::memcmp(data + 8, "WAVE", 4) != 0)
    return false;
  const uint32_t riffSize = U32(data + 4);
  // The RIFF size excludes its own 8-byte header but includes the "WAVE" tag, hence the minimum of
  // 4. A 44-byte file states 36.
  if (riffSize < 4 || riffSize > size - 8) return false;
  const size_t end = 8 + size_t{riffSize};

  bool haveFormat = false;
  uint16_t channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* samples = nullptr;
  size_t sampleBytes = 0;
  size_t at = 12;
  while (end - at >= 8) {
    const uint8_t* chunk = data + at;
    const uint32_t chunkSize = U32(chunk + 4);
    // Checked before the body is read; the loop condition has already ensured 8 bytes for the
    // chunk header.
    if (chunkSize > end - at - 8) return false;
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (haveFormat || chunkSize < 16) return false;
      uint16_t tag = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      const uint16_t blockAlign = U16(body + 12);
      bits = U16(body + 14);
      if (tag == kFormatExtensible) {
        // 40 is the 16 basic bytes, the 2-byte extension size and the 22-byte extension. The real
        // format tag is the first two bytes of the sub-format at offset 24.
        if (chunkSize < 40 || U16(body + 16) < 22) return false;
        const uint16_t validBits = U16(body + 18);
        if (validBits != bits || std::memcmp(body + 26, kPcmGuidTail, sizeof kPcmGuidTail) != 0) return false;
        tag = U16(body + 24);
      }
      if (tag != kFormatPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return false;
      // The frame size must agree with the layout: 4 for 16-bit stereo.
      if (rate < kMinPcmRate || rate > kMaxPcmRate || blockAlign != channels * (bits / 8)) return false;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (samples != nullptr) return false;
      samples = body;
      sampleBytes = chunkSize;
    }
    // Chunks are padded to an even length; the last may lack its pad byte.
    const size_t advance = 8 + size_t{chunkSize} + (chunkSize & 1);
    // A 5-byte chunk advances 14; with only 13 bytes left the walk ends, and the chunk still
    // counts.
    if (advance > end - at) break;
    at += advance;
  }
  if (!haveFormat || samples == nullptr) return false;
  const size_t frameBytes = size_t{channels} * (bits / 8);
  // A partial frame at the end is dropped: 10 bytes of 4-byte frames give 2.
  const size_t frames = sampleBytes / frameBytes;
  if (frames == 0 || frames > kMaxPcmFrames) return false;

  Pcm pcm;
  pcm.rate = static_cast<int>(rate);
  pcm.channels = channels;
  pcm.samples.resize(frames * channels);
  if (bits == 8) {
    // 8-bit samples are centred on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    for (size_t i = 0; i < pcm.samples.size(); ++i)
      pcm.samples[i] = static_cast<int16_t>((samples[i] - 128) * 256);
  } else {
    for (size_t i = 0; i < pcm.samples.size(); ++i)
      pcm.samples[i] = static_cast<int16_t>(U16(samples + 2 * i));
  }
  *out = std::move(pcm);
  return true;
}

bool DecodeSound(const uint8_t* data, size_t size, Pcm* out) {
  if (data != nullptr && size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return DecodeWav(data, size, out);
  if (data != nullptr && size >= 4 && std::memcmp(data, "OggS", 4) == 0) return DecodeOgg(data, size, out);
  return false;
}

}  // namespace platform
