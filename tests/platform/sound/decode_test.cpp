/*
 * Checks the sound decoders on files built in memory and on two fixtures read from disk, which
 * have to be written beforehand. WAV results are compared sample by sample; Ogg results only by
 * format, length and loudness. Most bad inputs are a valid file that was cut or patched, and the
 * output is filled with known values first to show that a refusal leaves it untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/sound/pcm.h"
#include "tests/platform/sound/sound_data.h"

namespace platform {
namespace {

using testing::MakeOgg;
using testing::MakeWav;
using testing::WavSpec;

// A file that cannot be opened gives an empty vector rather than an error, so the caller has to
// check for that.
std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(LS_SOUND_FIXTURES) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(WavTest, DecodesEachPcmLayoutToSixteenBitSamples) {
  // The 16-bit layouts must return these unchanged. In 8 bits the low byte is lost: 32767 becomes
  // 127 * 256 = 32512 and 12345 becomes 48 * 256 = 12288, while 256 and -256 survive.
  const std::vector<int16_t> samples = {0, 32767, -32768, 256, -256, 12345};
  struct Case {
    WavSpec spec;
    std::vector<int16_t> expected;
  } cases[] = {
      {{1, 1, 22050, 16, false}, samples},
      {{1, 2, 44100, 16, false}, samples},
      {{1, 2, 48000, 16, true}, samples},
      // 8-bit data is unsigned and keeps the high byte.
      {{1, 1, 8000, 8, false}, {0, 32512, -32768, 256, -256, 12288}},
      {{1, 2, 11025, 8, false}, {0, 32512, -32768, 256, -256, 12288}},
  };
  for (const Case& c : cases) {
    Pcm pcm;
    const std::vector<uint8_t> file = MakeWav(c.spec, samples);
    ASSERT_TRUE(DecodeWav(file.data(), file.size(), &pcm)) << c.spec.rate;
    EXPECT_EQ(pcm.rate, static_cast<int>(c.spec.rate));
    EXPECT_EQ(pcm.channels, c.spec.channels);
    EXPECT_EQ(pcm.samples, c.expected) << c.spec.rate;
    // Six samples are six mono frames but three stereo ones.
    EXPECT_EQ(pcm.Frames(), samples.size() / c.spec.channels);
  }
}

// Patches a little-endian field of a valid file.
std::vector<uint8_t> Patch(std::vector<uint8_t> file, size_t at, uint32_t value, int bytes) {
  // The lowest byte goes first, and bytes past the end are dropped. The file was passed by value,
  // so calls can be nested to change two fields while the original stays intact.
  for (int i = 0; i < bytes && at + i < file.size(); ++i)
    file.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
  return file;
}

TEST(WavTest, MalformedFilesFailAndLeaveTheOutputAlone) {
  const std::vector<uint8_t> good = MakeWav({1, 2, 22050, 16, false}, {1, 2, 3, 4});
  // Offsets in `good`: RIFF size 4, "fmt " 12, tag 20, channels 22, rate 24,
  // block align 32, bits 34, "LIST" 36, "data" 48, data size 52.
  struct Case {
    // The three-channel and 24-bit cases also set the block align to 6 (3 * 2 and 2 * 3 bytes), so
    // that a wrong block align cannot be the reason for the refusal.
    const char* what;
    // The last case keeps 2 of the 8 data bytes, half a stereo frame, and takes the other 6 off
    // the RIFF size, so that the two sizes still agree.
    std::vector<uint8_t> file;
  } cases[] = {
      {"empty", {}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
      {"cut in the data", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"riff size past the end", Patch(good, 4, static_cast<uint32_t>(good.size()), 4)},
      {"riff size huge", Patch(good, 4, 0xFFFFFFFF, 4)},
      {"not WAVE", Patch(good, 8, 0x45564157 ^ 1, 4)},
      {"compressed", Patch(good, 20, 2, 2)},
      {"three channels", Patch(Patch(good, 22, 3, 2), 32, 6, 2)},
      {"no channels", Patch(good, 22, 0, 2)},
      {"24 bits", Patch(Patch(good, 34, 24, 2), 32, 6, 2)},
      {"block align wrong", Patch(good, 32, 2, 2)},
      {"rate zero", Patch(good, 24, 0, 4)},
      {"rate absurd", Patch(good, 24, 10000000, 4)},
      {"format chunk short", Patch(good, 16, 14, 4)},
      {"chunk size past the end", Patch(good, 40, 0x7FFFFFFF, 4)},
      {"data size past the end", Patch(good, 52, 9, 4)},
      {"no format", Patch(good, 12, 0x20786d66 ^ 0x20, 4)},
      {"no data", Patch(good, 48, 0x61746164 ^ 1, 4)},
      {"less than a frame", Patch(Patch(good, 52, 2, 4), 4, static_cast<uint32_t>(good.size() - 8 - 6), 4)},
  };
  for (const Case& c : cases) {
    Pcm pcm;
    pcm.rate = 7;
    pcm.samples = {9};
    EXPECT_FALSE(DecodeWav(c.file.data(), c.file.size(), &pcm)) << c.what;
    EXPECT_EQ(pcm.rate, 7) << c.what;
    EXPECT_EQ(pcm.samples, std::vector<int16_t>{9}) << c.what;
  }
  Pcm pcm;
  EXPECT_FALSE(DecodeWav(nullptr, 0, &pcm));
  // The unpatched file decodes, so the refusals above come from the changes made to it.
  ASSERT_TRUE(DecodeWav(good.data(), good.size(), &pcm));
}

TEST(WavTest, AnExtensibleFileMustCarryThePcmSubFormat) {
  std::vector<uint8_t> file = MakeWav({3, 2, 48000, 16, true}, {1, 2});  // float sub-format
  Pcm pcm;
  EXPECT_FALSE(DecodeWav(file.data(), file.size(), &pcm));
  // Differs from the file above only in the first field, so the sub-format alone decides.
  file = MakeWav({1, 2, 48000, 16, true}, {1, 2});
  EXPECT_TRUE(DecodeWav(file.data(), file.size(), &pcm));
}

// Takes one channel out of interleaved samples by starting at its index and stepping by the
// channel count. The squares are added as doubles because two full-scale ones already overflow an
// int. No samples give 0 instead of a division by zero.
double Rms(const std::vector<int16_t>& s, int channels, int channel) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = static_cast<size_t>(channel); i < s.size(); i += static_cast<size_t>(channels), ++n)
    sum += double(s[i]) * s[i];
  return n ? std::sqrt(sum / n) : 0;
}

TEST(OggTest, DecodesMonoAndStereoFixtures) {
  struct Case {
    const char* file;
    int rate, channels;
    size_t frames;
  } cases[] = {{"tone_mono_22050.ogg", 22050, 1, 4410}, {"tone_stereo_44100.ogg", 44100, 2, 4410}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = ReadFixture(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    Pcm pcm;
    ASSERT_TRUE(DecodeSound(bytes.data(), bytes.size(), &pcm)) << c.file;
    EXPECT_EQ(pcm.rate, c.rate);
    EXPECT_EQ(pcm.channels, c.channels);
    EXPECT_EQ(pcm.Frames(), c.frames);
    // The encoder's sine had amplitude 12000: RMS about 8485 (and half on the right).
    EXPECT_NEAR(Rms(pcm.samples, c.channels, 0), 8485, 600) << c.file;
    if (c.channels == 2) {
      // The right side has half the amplitude: 6000 / sqrt(2) is about 4243.
      EXPECT_NEAR(Rms(pcm.samples, 2, 1), 4243, 400);
    }
  }
}

TEST(OggTest, DamagedStreamsFailCleanly) {
  const std::vector<uint8_t> good = MakeOgg(22050, 1, 2205, 440.0);
  std::vector<uint8_t> garbage(good);
  // The first 30 bytes stay, so the signature still matches and the damage is met further in.
  for (size_t i = 30; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 31);
  const std::vector<uint8_t> cases[] = {
      {'O', 'g', 'g', 'S'},
      std::vector<uint8_t>(good.begin(), good.begin() + 58),  // the first page alone
      garbage,
      std::vector<uint8_t>(200, 0),
  };
  for (const std::vector<uint8_t>& bytes : cases) {
    Pcm pcm;
    pcm.rate = 7;
    // Calls the Ogg reader directly, so that even the zeros, which have no signature, get as far
    // as it.
    EXPECT_FALSE(DecodeOgg(bytes.data(), bytes.size(), &pcm)) << bytes.size();
    EXPECT_EQ(pcm.rate, 7);
  }
  // Streams with more than two channels are refused.
  const std::vector<uint8_t> surround = MakeOgg(22050, 3, 1000, 440.0);
  Pcm pcm;
  // An empty vector would be refused too, but for the wrong reason.
  ASSERT_FALSE(surround.empty());
  EXPECT_FALSE(DecodeOgg(surround.data(), surround.size(), &pcm));
  // Whatever is cut off, the reader never reads past the end or crashes.
  for (size_t n = 0; n < good.size(); n += 97) DecodeOgg(good.data(), n, &pcm);
}

TEST(DecodeTest, PicksTheReaderBySignature) {
  Pcm pcm;
  const std::vector<uint8_t> wav = MakeWav({}, {1, 2});
  EXPECT_TRUE(DecodeSound(wav.data(), wav.size(), &pcm));
  // These letters open a MIDI file, which neither reader takes.
  const uint8_t other[] = {'M', 'T', 'h', 'd', 0, 0};
  EXPECT_FALSE(DecodeSound(other, sizeof other, &pcm));
  EXPECT_FALSE(DecodeSound(nullptr, 0, &pcm));
}

}  // namespace
}  // namespace platform
