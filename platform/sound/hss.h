// The sound library: a mixing output device (hssSpeaker), sound effects
// (hssSound) and music (hssMusic), loaded from the program's "WAVE"
// resources (RIFF WAVE or Ogg Vorbis data) or from memory.
//
// Values:
// - Results: kHssOk (0) or a negative kHssError...; play operations return
//   the channel they started (0 or more).
// - Volumes 0 to 100 (100 plays as recorded), pan -100 (left) to 100
//   (right), frequency in frames per second (0: the data's own rate).
// - The second argument of the play operations is a playback rate factor in
//   4.28 fixed point: 0x10000000 plays at the normal pitch.
// - A sound's maxplaybacks limits how many of its playbacks sound at once
//   (0: no limit); one more play restarts its oldest playback.
// - Settings of a sound or music (loop, volume, pan, frequency) are taken
//   when it starts playing.
//
// Where the output goes is chosen by platform::SetSoundBackend
// (sound_backend.h) when the speaker opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/os/resources.h"

namespace platform {
struct Pcm;
class Mixer;
class SoundOutput;

constexpr int kHssOk = 0;
constexpr int kHssErrorNotOpen = -1;
constexpr int kHssErrorArguments = -2;
constexpr int kHssErrorNoResource = -3;
constexpr int kHssErrorBadData = -4;
constexpr int kHssErrorDevice = -5;
constexpr int kHssErrorNotLoaded = -6;
}  // namespace platform

class hssSound {
 public:
  hssSound();
  ~hssSound();
  hssSound(const hssSound&) = delete;
  hssSound& operator=(const hssSound&) = delete;

  // Loads resource `id` of type "WAVE" from the module (null: the program).
  // On failure the sound keeps what it held. `flags` is accepted and unused.
  int load(platform::ModuleHandle module, int id, int flags);
  int load(const void* data, size_t size);
  void unload();
  bool loaded() const { return static_cast<bool>(pcm_); }

  bool loop() const { return loop_; }
  void loop(bool enable) { loop_ = enable; }
  int maxplaybacks() const { return maxPlaybacks_; }
  void maxplaybacks(int count) { maxPlaybacks_ = count < 0 ? 0 : count; }
  int volume() const { return volume_; }
  void volume(int value);

  // The resource it came from, or -1.
  int resourceId() const { return resourceId_; }

 private:
  friend class hssSpeaker;
  std::shared_ptr<const platform::Pcm> pcm_;
  uint64_t serial_;
  int resourceId_ = -1;
  bool loop_ = false;
  int maxPlaybacks_ = 0;
  int volume_ = 100;
};

class hssMusic {
 public:
  hssMusic();
  ~hssMusic();
  hssMusic(const hssMusic&) = delete;
  hssMusic& operator=(const hssMusic&) = delete;

  int load(platform::ModuleHandle module, int id, int flags);
  int load(const void* data, size_t size);
  void unload();
  bool loaded() const { return static_cast<bool>(pcm_); }

  bool loop() const { return loop_; }
  void loop(bool enable) { loop_ = enable; }
  int pan() const { return pan_; }
  void pan(int value);
  int volume() const { return volume_; }
  void volume(int value);
  int frequency() const { return frequency_; }
  void frequency(int value);

  int resourceId() const { return resourceId_; }

 private:
  friend class hssSpeaker;
  std::shared_ptr<const platform::Pcm> pcm_;
  int resourceId_ = -1;
  bool loop_ = false;
  int pan_ = 0;
  int volume_ = 100;
  int frequency_ = 0;
};

class hssSpeaker {
 public:
  hssSpeaker();
  ~hssSpeaker();
  hssSpeaker(const hssSpeaker&) = delete;
  hssSpeaker& operator=(const hssSpeaker&) = delete;

  // Opens the output: frames per second, 8 or 16 bits, stereo or mono, the
  // number of music channels (0 to 8) and of sound channels (1 to 64). An
  // open speaker is closed first. It starts running.
  int open(int rate, int bits, bool stereo, int musicChannels, int soundChannels);
  int close();
  bool isOpen() const { return open_; }
  // Suspending stops the output (and time, for the channels) until resumed.
  int resume();
  int suspend();
  bool isSuspended() const { return suspended_; }

  int playSound(hssSound* sound, uint32_t rate = 0x10000000);
  int playMusic(hssMusic* music, uint32_t rate = 0x10000000);
  int stopMusics();
  int stopSounds();
  int pauseMusics();
  int pauseSounds();
  int unpauseMusics();
  int unpauseSounds();
  int playingChannelMusics();
  int playingChannelSounds();
  int maxChannelMusics() const;
  int maxChannelSounds() const;

  int volumeMusics() const { return musicVolume_; }
  void volumeMusics(int volume);
  int volumeSounds() const { return soundVolume_; }
  void volumeSounds(int volume);

  // The output buffer, in milliseconds (10 to 1000); a new length applies
  // from the next open.
  int bufferLength() const { return bufferLength_; }
  void bufferLength(int milliseconds);

  // Which output the open speaker uses ("sdl", "null", "recording"), or "".
  const char* outputName() const;

 private:
  void Pump();

  std::shared_ptr<platform::Mixer> mixer_;
  std::unique_ptr<platform::SoundOutput> output_;
  bool open_ = false;
  bool suspended_ = false;
  int musicVolume_ = 100;
  int soundVolume_ = 100;
  int bufferLength_ = 50;
  int musicChannels_ = 0;
  int soundChannels_ = 0;
};
