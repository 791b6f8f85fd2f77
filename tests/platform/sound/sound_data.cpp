/*
 * Builds sound files in memory for the tests. MakeWav lays out a RIFF header and its chunks around
 * the given samples, using small helpers that append little-endian numbers and four-letter tags.
 * MakeOgg feeds the output of Sine through the Vorbis encoder and collects the Ogg pages as they
 * come out. Both return a whole file as bytes, and MakeOgg returns an empty vector when the
 * encoder refuses the settings.
 */
#include "tests/platform/sound/sound_data.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace platform::testing {
namespace {

void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>* out, const char* tag) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> MakeWav(const WavSpec& spec, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> body;
  PutTag(&body, "WAVE");
  PutTag(&body, "fmt ");
  // Bytes in one frame across the channels: stereo at 16 bits gives 2 * (16 / 8) = 4, so the byte
  // rate at 22050 Hz is 88200.
  const uint16_t blockAlign = static_cast<uint16_t>(spec.channels * (spec.bits / 8));
  // This length must match the fields written below: 16 bytes for the plain form, plus a 2-byte
  // count and the 22 bytes it announces when extensible.
  Put32(&body, spec.extensible ? 40 : 16);
  Put16(&body, spec.extensible ? 0xFFFE : spec.formatTag);
  Put16(&body, spec.channels);
  Put32(&body, spec.rate);
  Put32(&body, spec.rate * blockAlign);
  Put16(&body, blockAlign);
  Put16(&body, spec.bits);
  if (spec.extensible) {
    Put16(&body, 22);
    Put16(&body, spec.bits);
    Put32(&body, spec.channels == 2 ? 3 : 4);
    Put16(&body, spec.formatTag);
    const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    for (uint8_t b : tail) body.push_back(b);
  }
  PutTag(&body, "LIST");  // an odd-sized chunk the reader must step over
  Put32(&body, 3);
  // The fourth byte is padding that the size of 3 leaves out; it puts the next chunk back on an
  // even offset, as RIFF requires.
  for (char c : {'a', 'b', 'c', '\0'}) body.push_back(static_cast<uint8_t>(c));
  PutTag(&body, "data");
  Put32(&body, static_cast<uint32_t>(samples.size() * (spec.bits / 8)));
  for (int16_t s : samples) {
    if (spec.bits == 8) {
      // 8-bit WAVE samples are unsigned around 128: 1000 >> 8 is 3, stored as 131, and -32768
      // becomes 0.
      body.push_back(static_cast<uint8_t>((s >> 8) + 128));
    } else {
      Put16(&body, static_cast<uint16_t>(s));
    }
  }
  std::vector<uint8_t> out;
  PutTag(&out, "RIFF");
  Put32(&out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<int16_t> Sine(int rate, int channels, int frames, double hz, double amplitude) {
  std::vector<int16_t> out;
  for (int i = 0; i < frames; ++i) {
    const double v = amplitude * std::sin(2 * M_PI * hz * i / rate);
    out.push_back(static_cast<int16_t>(std::lround(v)));
    for (int c = 1; c < channels; ++c) out.push_back(static_cast<int16_t>(std::lround(v / (c + 1))));
  }
  return out;
}

std::vector<uint8_t> MakeOgg(int rate, int channels, int frames, double hz, float quality) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) return out;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1234);  // a fixed serial keeps the bytes the same on every run
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  // Vorbis needs its three headers first and in this order. The flush below forces them onto pages
  // of their own, so that audio starts on a fresh page.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  auto take = [&](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  while (ogg_stream_flush(&stream, &page) != 0) take(page);

  const std::vector<int16_t> samples = Sine(rate, channels, frames, hz, 12000);
  int done = 0;
  bool end = false;
  while (!end) {
    // 2205 frames go in as 1024, 1024 and 157; the next round finds nothing left and takes the
    // other branch.
    const int chunk = std::min(1024, frames - done);
    if (chunk > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, chunk);
      for (int i = 0; i < chunk; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
      vorbis_analysis_wrote(&dsp, chunk);
      done += chunk;
    } else {
      // A count of zero tells the encoder that the input is over. It then marks the last packet,
      // and the page carrying that mark ends the outer loop.
      vorbis_analysis_wrote(&dsp, 0);
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          take(page);
          if (ogg_page_eos(&page)) end = true;
        }
      }
    }
  }
  // The block and the encoder state go before the info they were set up from.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace platform::testing
