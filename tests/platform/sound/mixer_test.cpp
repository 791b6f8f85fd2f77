#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

std::shared_ptr<const Pcm> Data(int rate, int channels, std::vector<int16_t> samples) {
  auto pcm = std::make_shared<Pcm>();
  pcm->rate = rate;
  pcm->channels = channels;
  pcm->samples = std::move(samples);
  return pcm;
}

Playback Sound(std::shared_ptr<const Pcm> pcm, uint64_t owner = 1) {
  Playback p;
  p.pcm = std::move(pcm);
  p.owner = owner;
  return p;
}

std::vector<int16_t> Render(Mixer& m, size_t frames) {
  std::vector<int16_t> out(frames * static_cast<size_t>(m.OutputChannels()), -1);
  m.Mix(out.data(), frames);
  return out;
}

TEST(MixerTest, AMonoSoundAtTheOutputRatePlaysExactlyOnBothSidesThenEnds) {
  Mixer m;
  m.Configure(44100, 2, 16, 1);
  ASSERT_EQ(m.PlaySound(Sound(Data(44100, 1, {100, -200, 300}))), 0);
  EXPECT_EQ(m.PlayingSounds(), 1);
  EXPECT_EQ(Render(m, 4), (std::vector<int16_t>{100, 100, -200, -200, 300, 300, 0, 0}));
  EXPECT_EQ(m.PlayingSounds(), 0);
}

TEST(MixerTest, ResamplesByLinearInterpolation) {
  Mixer m;
  m.Configure(44100, 1, 16, 1);
  // Half the output rate: every source frame and a midpoint after it.
  m.PlaySound(Sound(Data(22050, 1, {0, 1000, -1000})));
  EXPECT_EQ(Render(m, 6), (std::vector<int16_t>{0, 500, 1000, 0, -1000, -1000}));
  // A stereo source on a mono output is the mean of its sides.
  m.PlaySound(Sound(Data(44100, 2, {1000, 3000, -1000, -3000})));
  EXPECT_EQ(Render(m, 2), (std::vector<int16_t>{2000, -2000}));
  // The play rate factor: double speed skips every other frame.
  Playback fast = Sound(Data(44100, 1, {1, 2, 3, 4, 5}));
  fast.rate = kRateUnity * 2;
  m.PlaySound(fast);
  EXPECT_EQ(Render(m, 3), (std::vector<int16_t>{1, 3, 5}));
}

TEST(MixerTest, VolumesPanAndSaturation) {
  Mixer m;
  m.Configure(8000, 2, 4, 1);
  auto loud = Data(8000, 1, {30000, -30000, 1000});
  Playback half = Sound(loud);
  half.volume = 50;
  m.PlaySound(half);
  EXPECT_EQ(Render(m, 1), (std::vector<int16_t>{15000, 15000}));
  m.StopSounds();

  m.SetSoundVolume(50);
  m.PlaySound(half);
  EXPECT_EQ(Render(m, 1), (std::vector<int16_t>{7500, 7500}));
  m.SetSoundVolume(100);
  m.StopSounds();

  // Two loud sounds together saturate instead of wrapping.
  m.PlaySound(Sound(loud, 1));
  m.PlaySound(Sound(loud, 2));
  EXPECT_EQ(Render(m, 3), (std::vector<int16_t>{32767, 32767, -32768, -32768, 2000, 2000}));

  Playback left = Sound(loud);
  left.pan = -100;
  m.PlayMusic(left);
  m.SetMusicVolume(100);
  EXPECT_EQ(Render(m, 1), (std::vector<int16_t>{30000, 0}));
  left.pan = 50;
  m.PlayMusic(left);  // the one music channel is taken over
  EXPECT_EQ(m.PlayingMusics(), 1);
  EXPECT_EQ(Render(m, 1), (std::vector<int16_t>{15000, 30000}));
}

TEST(MixerTest, LoopingSoundsWrapAndNeverEnd) {
  Mixer m;
  m.Configure(8000, 1, 2, 0);
  Playback p = Sound(Data(8000, 1, {1, 2, 3}));
  p.loop = true;
  m.PlaySound(p);
  EXPECT_EQ(Render(m, 7), (std::vector<int16_t>{1, 2, 3, 1, 2, 3, 1}));
  m.Skip(1000001);
  EXPECT_EQ(m.PlayingSounds(), 1);
  EXPECT_EQ(Render(m, 2), (std::vector<int16_t>{1, 2}));  // 1000008 frames in: a whole number of turns
  EXPECT_EQ(m.PlayMusic(p), -1);                          // no music channels
}

TEST(MixerTest, PlaybackLimitsAndChannelTakeOver) {
  Mixer m;
  m.Configure(8000, 1, 3, 1);
  auto data = Data(8000, 1, std::vector<int16_t>(100, 10));
  Playback limited = Sound(data, 7);
  limited.maxPlaybacks = 1;
  EXPECT_EQ(m.PlaySound(limited), 0);
  m.Skip(50);
  EXPECT_EQ(m.PlaySound(limited), 0);  // restarts, on the same channel
  EXPECT_EQ(m.PlayingSounds(), 1);
  m.Skip(60);
  EXPECT_EQ(m.PlayingSounds(), 1);  // restarted: 40 frames left

  // Without a limit the same sound plays on several channels at once.
  m.StopSounds();
  EXPECT_EQ(m.PlaySound(Sound(data, 8)), 0);
  EXPECT_EQ(m.PlaySound(Sound(data, 8)), 1);
  EXPECT_EQ(m.PlayingSounds(), 2);
  EXPECT_EQ(m.PlaySound(Sound(data, 9)), 2);
  // All busy: the one playing longest is taken over.
  EXPECT_EQ(m.PlaySound(Sound(data, 10)), 0);
  EXPECT_EQ(m.PlayingSounds(), 3);

  // Nothing to play starts nothing.
  EXPECT_EQ(m.PlaySound(Playback{}), -1);
  EXPECT_EQ(m.PlaySound(Sound(Data(8000, 1, {}))), -1);
}

TEST(MixerTest, PausedGroupsKeepTheirPlace) {
  Mixer m;
  m.Configure(8000, 1, 2, 1);
  m.PlaySound(Sound(Data(8000, 1, {1, 2, 3})));
  m.PlayMusic(Sound(Data(8000, 1, {100, 200, 300})));
  m.PauseSounds(true);
  EXPECT_EQ(Render(m, 1), (std::vector<int16_t>{100}));
  m.Skip(1);
  m.PauseSounds(false);
  m.PauseMusics(true);
  EXPECT_EQ(Render(m, 2), (std::vector<int16_t>{1, 2}));
  m.PauseMusics(false);
  EXPECT_EQ(Render(m, 2), (std::vector<int16_t>{303, 0}));
  EXPECT_EQ(m.PlayingSounds() + m.PlayingMusics(), 0);
}

}  // namespace
}  // namespace platform
