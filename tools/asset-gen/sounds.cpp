/*
 * Turns a sound id into mono samples and packs sample buffers as RIFF WAVE or Ogg Vorbis bytes.
 * SynthesiseSound picks a fixed list of notes for the id, Render mixes them into one float buffer,
 * and Level scales the result. The encoders work from a buffer and a rate alone and know nothing
 * of ids. Nothing is random or shared between calls, so an id gives the same samples each time.
 */
#include "tools/asset-gen/sounds.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace assetgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Times are in seconds and frequencies in hertz; decay is the time in which the level falls to
// 1/e. The note tables fill these fields by position, so their order must not change, and an entry
// that stops after level gets no glide and timbre 0.
struct Note {
  double start, freq, length, decay, level;
  double glideTo = 0;  // end frequency, 0 = none
  int timbre = 0;      // 0 sine bell, 1 soft square, 2 wood
};

std::vector<float> Render(const std::vector<Note>& notes, double total) {
  // Notes add up where they overlap and are cut at the end of the buffer; 0.045 s gives 992
  // samples. The sum may pass 1.0 here, since Level scales it afterwards.
  std::vector<float> out(static_cast<size_t>(total * kSoundRate), 0.0f);
  for (const Note& n : notes) {
    double phase = 0;
    size_t first = static_cast<size_t>(n.start * kSoundRate);
    size_t count = static_cast<size_t>(n.length * kSoundRate);
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
      double t = i / static_cast<double>(kSoundRate);
      // The glide moves by equal ratios: from 740 to 620 Hz the halfway point is about 677 Hz, not
      // 680.
      double f = n.glideTo > 0 ? n.freq * std::pow(n.glideTo / n.freq, t / n.length) : n.freq;
      // Adding up the phase sample by sample keeps the wave continuous while f changes.
      phase += kTwoPi * f / kSoundRate;
      double v = 0;
      switch (n.timbre) {
        case 1:
          v = std::sin(phase) + std::sin(3 * phase) / 5 + std::sin(5 * phase) / 14;
          break;
        case 2:
          // The detuned upper partial dies away with a 4 ms time constant, leaving a knock at the
          // start and then a plain sine.
          v = std::sin(phase) + 0.35 * std::sin(2.01 * phase) * std::exp(-t / 0.004);
          break;
        default:
          v = std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase);
          break;
      }
      // A 2 ms attack and a release over the last 4 ms keep edges click-free.
      double env = std::exp(-t / n.decay) * std::min(1.0, t / 0.002) * std::min(1.0, (n.length - t) / 0.004);
      out[first + i] += static_cast<float>(n.level * v * env);
    }
  }
  return out;
}

// Levels every sound to the same loudness (RMS), then keeps its peak below
// -3 dBFS, so no effect stands out from the others.
std::vector<float> Level(std::vector<float> s) {
  double sum = 0, peak = 0;
  for (float v : s) sum += v * v, peak = std::max(peak, static_cast<double>(std::abs(v)));
  if (s.empty() || sum == 0) return s;
  double rms = std::sqrt(sum / s.size());
  // The smaller gain wins: RMS 0.2 with peak 0.9 allows 0.8 and 0.778, so 0.778 is used and the
  // sound ends slightly under the 0.16 target.
  double gain = std::min(0.16 / rms, 0.7 / peak);
  for (float& v : s) v = static_cast<float>(v * gain);
  return s;
}

}  // namespace

bool StoredAsOgg(int id) {
  return id == 132 || id == 134;
}

std::vector<float> SynthesiseSound(int id) {
  switch (id) {
    case 145:  // a digit or mark placed: a short soft wooden tick
      return Level(Render({{0, 1180, 0.045, 0.010, 1.0, 0, 2}, {0, 590, 0.045, 0.016, 0.5, 0, 0}}, 0.045));
    case 122:  // a command acts: a light pop
      return Level(
          Render({{0, 740, 0.08, 0.020, 1.0, 620, 0}, {0.004, 1110, 0.07, 0.014, 0.4, 0, 0}}, 0.085));
    case 123:  // a Scramble blink ends: two soft falling notes
      return Level(Render({{0, 784, 0.09, 0.045, 1.0}, {0.07, 587.3, 0.12, 0.05, 0.9}}, 0.19));
    case 133:  // a game starts: a rising bell arpeggio
      return Level(Render({{0.00, 523.3, 0.30, 0.12, 0.9},
                           {0.08, 659.3, 0.30, 0.12, 0.85},
                           {0.16, 784.0, 0.30, 0.13, 0.8},
                           {0.24, 1046.5, 0.26, 0.14, 0.75}},
                          0.5));
    case 176:  // points lost: a short falling tone
      return Level(Render({{0, 494, 0.11, 0.05, 1.0, 262, 1}}, 0.11));
    case 132:  // a hint: a gentle sparkle
      // The first two notes lie 5.5 Hz apart and beat against each other, which gives the shimmer.
      return Level(Render({{0.00, 1318.5, 0.24, 0.08, 0.7},
                           {0.00, 1324.0, 0.24, 0.08, 0.35},
                           {0.07, 1760.0, 0.26, 0.09, 0.6},
                           {0.14, 2637.0, 0.22, 0.07, 0.3}},
                          0.36));
    case 134:  // refused or failed: two low, rounded notes
      return Level(Render({{0, 311.1, 0.11, 0.07, 1.0, 0, 1}, {0.11, 233.1, 0.15, 0.08, 1.0, 0, 1}}, 0.26));
    default:
      return {};
  }
}

std::vector<uint8_t> EncodeWave(const std::vector<float>& samples, int rate) {
  std::vector<uint8_t> out;
  auto put16 = [&](uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  // Byte by byte: g++ 12 at -O3 misreads an initializer-list insert into the
  // empty vector as an overflow.
  auto putTag = [&](const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
  };
  // The RIFF size leaves out its own first 8 bytes, hence 36 below and not 44. For 992 samples the
  // two sizes are 1984 and 2020.
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.reserve(44 + dataBytes);
  putTag("RIFF");
  put32(36 + dataBytes);
  putTag("WAVE");
  putTag("fmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(rate);
  put32(rate * 2);
  put16(2);
  put16(16);
  putTag("data");
  put32(dataBytes);
  for (float v : samples) {
    int s = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
    put16(static_cast<uint16_t>(static_cast<int16_t>(s)));
  }
  return out;
}

std::vector<uint8_t> EncodeOgg(const std::vector<float>& samples, int rate) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, rate, 0.5f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x4C617474);  // a fixed serial keeps the build reproducible
  auto append = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, comments, codebooks;
  // The three header packets must come before the audio, and the flush below ends their last page
  // so that audio starts on a fresh one.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) append(page);
  size_t pos = 0;
  bool done = false;
  while (!done) {
    size_t n = std::min<size_t>(1024, samples.size() - pos);
    if (n == 0) {
      // Writing zero samples marks the end of the input and lets the encoder release its last
      // blocks.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[pos + i];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    // A block comes out only once enough samples are buffered, so one chunk may yield none or
    // several.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          append(page);
          if (ogg_page_eos(&page)) done = true;
        }
      }
    }
    // With the input used up, whatever is still in the stream is written out and the loop ends
    // even if no end-of-stream page was seen.
    if (n == 0 && !done) {
      while (ogg_stream_flush(&os, &page) != 0) append(page);
      done = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace assetgen
