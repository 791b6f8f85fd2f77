/*
 * Tests the speaker, mostly on a recording backend whose time comes from a virtual clock, so that
 * sounds progress when a test advances it. Tests load WAVE or Ogg bytes into sounds or music, play
 * them on an opened speaker, and check return codes, channel counts, the log of calls and the
 * captured samples. The fixture installs the shared clock and backend before each of its tests and
 * puts them back afterwards. One further test plays in real time through SDL's dummy driver.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/os/clock.h"
#include "platform/sound/hss.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_backend.h"
#include "tests/platform/sound/sound_data.h"

namespace platform {
namespace {

using testing::MakeOgg;
using testing::MakeWav;

// A tenth of a second of sound at 22050 Hz: 2205 frames.
const std::vector<uint8_t>& TenthWav() {
  // The static vector lives until the program ends, so pointers taken from it stay valid for
  // sounds and resources in any test.
  static const std::vector<uint8_t> wav = MakeWav({1, 1, 22050, 16, false}, std::vector<int16_t>(2205, 1000));
  return wav;
}

class RecordingSpeakerTest : public ::testing::Test {
 protected:
  RecordingSpeakerTest() {
    SetClockSource(&clock_);
    SetSoundBackend(SoundBackendKind::Recording);
    // The log is shared between tests; entries left by an earlier one would break the exact
    // comparison of SoundLog().
    ClearSoundLog();
  }
  ~RecordingSpeakerTest() override {
    SetSoundCapture(false);
    TakeCapturedSound();
    SetSoundBackend(SoundBackendKind::Automatic);
    // Must happen here, because clock_ is destroyed right after this body and the sound code would
    // keep a dangling pointer.
    SetClockSource(nullptr);
  }
  VirtualClock clock_{1000};
};

TEST_F(RecordingSpeakerTest, LogsWhatTheProgramDoesAndTimeEndsSounds) {
  static const std::vector<uint8_t> wav = TenthWav();
  RegisterResource(145, "WAVE", wav.data(), wav.size());
  hssSound placement;
  ASSERT_EQ(placement.load(GetModuleHandle(), 145, 2), kHssOk);

  hssSpeaker speaker;
  // Refused before open without leaving a trace: the expected log below begins with the open call.
  EXPECT_EQ(speaker.playSound(&placement), kHssErrorNotOpen);
  ASSERT_EQ(speaker.open(44100, 16, true, 1, 16), kHssOk);
  EXPECT_STREQ(speaker.outputName(), "recording");
  EXPECT_EQ(speaker.maxChannelSounds(), 16);
  EXPECT_EQ(speaker.maxChannelMusics(), 1);
  speaker.resume();
  EXPECT_GE(speaker.playSound(&placement, 0x10000000), 0);
  EXPECT_GE(speaker.playSound(&placement, 0x10000000), 0);
  EXPECT_EQ(speaker.playingChannelSounds(), 2);

  // The sound lasts 2205 / 22050 s = 100 ms. At 99 ms both channels still play, the 5000 ms spent
  // suspended do not count, and the final 2 ms bring the total to 101.
  clock_.Advance(99);
  EXPECT_EQ(speaker.playingChannelSounds(), 2);
  // Suspended, time stands still for the channels.
  speaker.suspend();
  clock_.Advance(5000);
  EXPECT_EQ(speaker.playingChannelSounds(), 2);
  speaker.resume();
  clock_.Advance(2);
  EXPECT_EQ(speaker.playingChannelSounds(), 0);

  hssSound empty;
  // Unlike the play before open, this refusal is logged.
  EXPECT_EQ(speaker.playSound(&empty), kHssErrorNotLoaded);
  speaker.close();
  EXPECT_EQ(SoundLog(), (std::vector<std::string>{"open 44100 16 stereo 1 16", "resume", "play sound 145",
                                                  "play sound 145", "suspend", "resume",
                                                  "play sound memory refused", "close"}));
}

TEST_F(RecordingSpeakerTest, WavAndOggResourcesDecodeAndMix) {
  // 441 frames at 44100 Hz last exactly 10 ms and match the output rate, so the samples should
  // come through unchanged.
  static const std::vector<uint8_t> wav = MakeWav({1, 1, 44100, 16, false}, std::vector<int16_t>(441, 4000));
  static const std::vector<uint8_t> ogg = MakeOgg(22050, 1, 2205, 440.0);
  RegisterResource(9001, "WAVE", wav.data(), wav.size());
  RegisterResource(9002, "WAVE", ogg.data(), ogg.size());
  hssSound a, b;
  ASSERT_EQ(a.load(nullptr, 9001, 2), kHssOk);
  ASSERT_EQ(b.load(nullptr, 9002, 2), kHssOk);

  SetSoundCapture(true);
  hssSpeaker speaker;
  ASSERT_EQ(speaker.open(44100, 16, false, 1, 16), kHssOk);
  speaker.playSound(&a);
  clock_.Advance(10);  // the WAV alone: 441 frames of 4000
  speaker.playSound(&b);
  clock_.Advance(100);
  speaker.close();
  const std::vector<int16_t> out = TakeCapturedSound();
  // Mono output has one value per frame: 10 ms gives 441 and the next 100 ms gives 4410.
  ASSERT_EQ(out.size(), 441u + 4410u);
  for (size_t i = 0; i < 441; ++i) ASSERT_EQ(out[i], 4000) << i;
  // The Ogg sine, resampled to 44100, spans its whole tenth of a second.
  int16_t high = 0, low = 0;
  for (size_t i = 441; i < out.size(); ++i) {
    high = std::max(high, out[i]);
    low = std::min(low, out[i]);
  }
  // The sine was encoded with an amplitude of 12000; the bound leaves room for what lossy coding
  // and resampling do to the peaks.
  EXPECT_GT(high, 10000);
  EXPECT_LT(low, -10000);
}

TEST_F(RecordingSpeakerTest, AFailedLoadKeepsTheSoundItHad) {
  static const std::vector<uint8_t> wav = TenthWav();
  // Begins like a RIFF file but stops before the WAVE tag, so the resource is found and yet cannot
  // be decoded.
  static const uint8_t junk[] = {'R', 'I', 'F', 'F', 1, 0, 0, 0};
  RegisterResource(9010, "WAVE", wav.data(), wav.size());
  RegisterResource(9011, "WAVE", junk, sizeof junk);
  hssSound s;
  ASSERT_EQ(s.load(nullptr, 9010, 2), kHssOk);
  EXPECT_EQ(s.load(nullptr, 9011, 2), kHssErrorBadData);
  // This number was never registered, which gives a different error from a resource with bad
  // contents.
  EXPECT_EQ(s.load(nullptr, 9999, 2), kHssErrorNoResource);
  EXPECT_EQ(s.load(junk, sizeof junk), kHssErrorBadData);
  EXPECT_TRUE(s.loaded());
  EXPECT_EQ(s.resourceId(), 9010);

  hssMusic m;
  ASSERT_EQ(m.load(nullptr, 9010, 0), kHssOk);
  // Out-of-range settings are clamped rather than refused: -500 becomes -100 and 1000 becomes 100.
  m.pan(-500);
  m.volume(1000);
  EXPECT_EQ(m.pan(), -100);
  EXPECT_EQ(m.volume(), 100);
  hssSpeaker speaker;
  ASSERT_EQ(speaker.open(22050, 8, true, 1, 4), kHssOk);
  EXPECT_EQ(speaker.playMusic(&m), 0);
  EXPECT_EQ(speaker.playingChannelMusics(), 1);
  speaker.stopMusics();
  EXPECT_EQ(speaker.playingChannelMusics(), 0);
  EXPECT_EQ(speaker.open(44100, 24, true, 1, 16), kHssErrorArguments);
}

TEST_F(RecordingSpeakerTest, ASoundDestroyedWhilePlayingFinishesSafely) {
  hssSpeaker speaker;
  ASSERT_EQ(speaker.open(44100, 16, true, 1, 16), kHssOk);
  {
    hssSound s;
    ASSERT_EQ(s.load(TenthWav().data(), TenthWav().size()), kHssOk);
    speaker.playSound(&s);
  }
  SetSoundCapture(true);
  clock_.Advance(50);
  EXPECT_EQ(speaker.playingChannelSounds(), 1);
  // 50 ms at 44100 Hz is 2205 frames of two values each. That is half of the sound, so it is still
  // playing although its hssSound is gone.
  EXPECT_EQ(TakeCapturedSound().size(), 2u * 2205);
}

TEST_F(RecordingSpeakerTest, CaptureKeepsAMinuteHoweverFarTheClockJumps) {
  hssSound s;
  ASSERT_EQ(s.load(TenthWav().data(), TenthWav().size()), kHssOk);
  s.loop(true);
  hssSpeaker speaker;
  ASSERT_EQ(speaker.open(8000, 16, false, 1, 16), kHssOk);
  speaker.playSound(&s);
  SetSoundCapture(true);
  // Two hours at 8000 Hz would be 57,600,000 samples; the capture stays at 480,000, one minute's
  // worth. Looping keeps the sound alive throughout.
  clock_.Advance(2 * 3600 * 1000);
  EXPECT_EQ(speaker.playingChannelSounds(), 1);
  EXPECT_EQ(TakeCapturedSound().size(), 8000u * 60);
  // The largest step a 32-bit millisecond count can express, nearly 50 days, must not end the
  // looped sound either.
  clock_.Advance(0xFFFFFFFFu);
  EXPECT_EQ(speaker.playingChannelSounds(), 1);
}

TEST(SdlSpeakerTest, OpensOnTheDummyDriverAndPlaysThrough) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The driver variable has to be set before this point, since SDL consults it when its audio
  // starts.
  SetSoundBackend(SoundBackendKind::Sdl);
  hssSound s;
  ASSERT_EQ(s.load(TenthWav().data(), TenthWav().size()), kHssOk);
  hssSpeaker speaker;
  ASSERT_EQ(speaker.open(44100, 16, true, 1, 16), kHssOk);
  EXPECT_STREQ(speaker.outputName(), "sdl");
  speaker.resume();
  EXPECT_GE(speaker.playSound(&s), 0);
  // The dummy driver consumes sound in real time; a tenth of a second ends
  // well within the bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (speaker.playingChannelSounds() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(speaker.playingChannelSounds(), 0);
  EXPECT_EQ(speaker.close(), kHssOk);
  // 8-bit output too.
  ASSERT_EQ(speaker.open(22050, 8, false, 1, 16), kHssOk);
  speaker.close();
  // No fixture restores the backend here, so the test does it itself.
  SetSoundBackend(SoundBackendKind::Automatic);
}

}  // namespace
}  // namespace platform
