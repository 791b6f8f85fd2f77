/*
 * Decodes a Vorbis stream held in memory to 16-bit samples through libvorbisfile. The library
 * fetches bytes through Read, Seek and Tell, which share the cursor of one Memory local to
 * DecodeOgg. Decoded blocks gather in a local Pcm, moved to the caller only once the whole stream
 * is accepted.
 */
#include <vorbis/vorbisfile.h>

#include <cstring>

#include "platform/sound/pcm.h"

namespace platform {
namespace {

// `at` never passes `size`, as Read and Seek both check it, so size - at cannot wrap.
struct Memory {
  const uint8_t* data;
  size_t size;
  size_t at;
};

// Follows fread: only whole items are copied and counted. With 10 bytes left and items of 4, a
// request for 5 returns 2.
size_t Read(void* dest, size_t size, size_t count, void* source) {
  Memory* m = static_cast<Memory*>(source);
  if (size == 0) return 0;
  const size_t want = count > (m->size - m->at) / size ? (m->size - m->at) / size : count;
  std::memcpy(dest, m->data + m->at, want * size);
  m->at += want * size;
  return want;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
  Memory* m = static_cast<Memory*>(source);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->at)
                     : whence == SEEK_END ? static_cast<ogg_int64_t>(m->size)
                                          : -1;
  // Comparing against the distances to both ends avoids overflow in base + offset. Seeking exactly
  // to the end is allowed.
  if (base < 0 || offset < -base || offset > static_cast<ogg_int64_t>(m->size) - base) return -1;
  m->at = static_cast<size_t>(base + offset);
  return 0;
}

long Tell(void* source) {
  return static_cast<long>(static_cast<Memory*>(source)->at);
}

}  // namespace

bool DecodeOgg(const uint8_t* data, size_t size, Pcm* out) {
  if (data == nullptr || size < 4) return false;
  Memory memory{data, size, 0};
  // The null close callback leaves the bytes with the caller when ov_clear runs.
  ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  OggVorbis_File file;
  if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) return false;

  bool ok = false;
  Pcm pcm;
  vorbis_info* info = ov_info(&file, -1);
  if (info != nullptr && (info->channels == 1 || info->channels == 2) && info->rate >= kMinPcmRate &&
      info->rate <= kMaxPcmRate) {
    pcm.rate = static_cast<int>(info->rate);
    pcm.channels = info->channels;
    ok = true;
    char buffer[8192];
    int section = 0;
    for (;;) {
      // Asks for little-endian, 16-bit, signed samples. The result counts bytes and may be less
      // than the buffer holds.
      const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
      if (got == 0) break;
      // A hole is a gap in the stream; decoding goes on after it, while other negative results
      // reject the data.
      if (got == OV_HOLE) continue;
      if (got < 0) {
        ok = false;
        break;
      }
      // `section` names the chained stream this block came from, so a change of rate or layout is
      // caught before its samples are added.
      vorbis_info* now = ov_info(&file, section);
      if (now == nullptr || now->channels != pcm.channels || now->rate != pcm.rate ||
          got % (2 * pcm.channels) != 0) {
        ok = false;
        break;
      }
      const size_t count = static_cast<size_t>(got) / 2;
      if (pcm.samples.size() + count > kMaxPcmFrames * static_cast<size_t>(pcm.channels)) {
        ok = false;
        break;
      }
      const size_t old = pcm.samples.size();
      pcm.samples.resize(old + count);
      std::memcpy(pcm.samples.data() + old, buffer, count * 2);
    }
  }
  ov_clear(&file);
  if (!ok || pcm.samples.empty()) return false;
  *out = std::move(pcm);
  return true;
}

}  // namespace platform
