// The speaker's mixer: sound channels and music channels over decoded data,
// each resampled (linear interpolation) to the output rate and summed with
// its volume, its group's volume and, for music, its pan; the sum saturates
// at the 16-bit limits. The output thread and the program's thread share it,
// so every operation takes its lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/pcm.h"

namespace platform {

// Volumes run from 0 (silent) to 100 (as recorded); pan from -100 (left)
// through 0 to 100 (right).
constexpr int kMaxVolume = 100;
constexpr int kMaxPan = 100;
// Playback rate factors are 4.28 fixed point: kRateUnity plays as recorded.
constexpr uint32_t kRateUnity = 0x10000000;

struct Playback {
  std::shared_ptr<const Pcm> pcm;
  uint64_t owner = 0;  // which sound object, for its playback limit
  int volume = kMaxVolume;
  int pan = 0;
  bool loop = false;
  int maxPlaybacks = 0;  // 0: no limit
  int frequency = 0;     // frames per second to play at; 0: the data's own rate
  uint32_t rate = kRateUnity;
};

class Mixer {
 public:
  // Clears every channel. `outputChannels` is 1 or 2.
  void Configure(int outputRate, int outputChannels, int soundChannels, int musicChannels);

  // The channel started, or -1 (no data, no channels). When every channel is
  // busy the one playing longest is taken over; when the sound already plays
  // its limit of times, its oldest playback starts again.
  int PlaySound(const Playback& p);
  int PlayMusic(const Playback& p);
  void StopSounds();
  void StopMusics();
  void PauseSounds(bool paused);
  void PauseMusics(bool paused);
  void SetSoundVolume(int volume);
  void SetMusicVolume(int volume);
  int SoundVolume() const;
  int MusicVolume() const;
  int PlayingSounds() const;
  int PlayingMusics() const;
  int SoundChannels() const;
  int MusicChannels() const;
  int OutputRate() const;
  int OutputChannels() const;

  // Renders `frames` frames of interleaved output.
  void Mix(int16_t* out, size_t frames);
  // Moves time on by `frames` without rendering.
  void Skip(size_t frames);

 private:
  struct Channel {
    Playback p;
    bool active = false;
    uint64_t position = 0;  // 48.16 fixed point, in source frames
    uint64_t step = 0;
    uint64_t serial = 0;
  };

  int Start(std::vector<Channel>& group, const Playback& p, bool honourLimit);
  void Advance(Channel& c, uint64_t frames);
  static int Count(const std::vector<Channel>& group);

  mutable std::mutex mutex_;
  int rate_ = 44100;
  int channels_ = 2;
  std::vector<Channel> sounds_;
  std::vector<Channel> musics_;
  bool soundsPaused_ = false;
  bool musicsPaused_ = false;
  int soundVolume_ = kMaxVolume;
  int musicVolume_ = kMaxVolume;
  uint64_t serial_ = 0;
  std::vector<int32_t> accumulator_;
};

}  // namespace platform
