// The sound layer: a speaker, sound effects and music behind small abstract
// classes, and the audio manager that owns the one speaker, the mute switch
// and a music fade.
//
// The abstract bases do nothing and return 0, so a stand-in can override only
// what it needs; the CTsHss... classes pass each call to the sound library.
// Volumes run 0 to 100 as the library takes them.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "platform/os/resources.h"
#include "platform/sound/hss.h"

class CTsSound;
class CTsMusic;

class CTsSpeaker {
 public:
  CTsSpeaker() = default;
  CTsSpeaker(const CTsSpeaker&) = delete;
  CTsSpeaker& operator=(const CTsSpeaker&) = delete;
  virtual ~CTsSpeaker() = default;

  virtual int GetBufferLength() { return 0; }
  virtual void SetBufferLength(int /*milliseconds*/) {}
  virtual int Close() { return 0; }
  virtual int MaxMusicChannels() { return 0; }
  virtual int MaxSoundChannels() { return 0; }
  virtual int Open(int /*rate*/, int /*bits*/, bool /*stereo*/, int /*musicChannels*/,
                   int /*soundChannels*/) {
    return 0;
  }
  virtual int PauseMusics() { return 0; }
  virtual int PauseSounds() { return 0; }
  virtual int PlayingMusicChannels() { return 0; }
  virtual int PlayingSoundChannels() { return 0; }
  virtual int PlayMusic(CTsMusic* /*music*/) { return 0; }
  virtual int PlaySound(CTsSound* /*sound*/) { return 0; }
  virtual int Resume() { return 0; }
  virtual int StopMusics() { return 0; }
  virtual int StopSounds() { return 0; }
  virtual int Suspend() { return 0; }
  // The number of sound channels still playing, or 0 after suspending the
  // speaker; music does not keep it awake.
  virtual int SuspendIfIdle();
  virtual int UnpauseMusics() { return 0; }
  virtual int UnpauseSounds() { return 0; }
  virtual void SetMusicVolume(int /*volume*/) {}
  virtual int GetMusicVolume() { return 0; }
  virtual void SetSoundVolume(int /*volume*/) {}
  virtual int GetSoundVolume() { return 0; }
};

class CTsSound {
 public:
  CTsSound() = default;
  CTsSound(const CTsSound&) = delete;
  CTsSound& operator=(const CTsSound&) = delete;
  virtual ~CTsSound() = default;

  virtual void SetLoop(bool /*loop*/) {}
  virtual bool GetLoop() { return false; }
  // Loads resource `id` of type "WAVE" from g_soundModule.
  virtual int Load(int /*id*/) { return 0; }
  virtual void SetMaxPlaybacks(int /*count*/) {}
  virtual void SetVolume(int /*volume*/) {}
};

class CTsMusic {
 public:
  CTsMusic() = default;
  CTsMusic(const CTsMusic&) = delete;
  CTsMusic& operator=(const CTsMusic&) = delete;
  virtual ~CTsMusic() = default;

  virtual int GetFrequency() { return 0; }
  virtual void SetFrequency(int /*frequency*/) {}
  virtual int Load(int /*id*/) { return 0; }
  virtual bool GetLoop() { return false; }
  virtual void SetLoop(bool /*loop*/) {}
  virtual int GetPan() { return 0; }
  virtual void SetPan(int /*pan*/) {}
  virtual int GetVolume() { return 0; }
  virtual void SetVolume(int /*volume*/) {}
};

class CTsHssSpeaker : public CTsSpeaker {
 public:
  int GetBufferLength() override { return m_speaker.bufferLength(); }
  void SetBufferLength(int milliseconds) override { m_speaker.bufferLength(milliseconds); }
  int Close() override { return m_speaker.close(); }
  int MaxMusicChannels() override { return m_speaker.maxChannelMusics(); }
  int MaxSoundChannels() override { return m_speaker.maxChannelSounds(); }
  int Open(int rate, int bits, bool stereo, int musicChannels, int soundChannels) override {
    return m_speaker.open(rate, bits, stereo, musicChannels, soundChannels);
  }
  int PauseMusics() override { return m_speaker.pauseMusics(); }
  int PauseSounds() override { return m_speaker.pauseSounds(); }
  int PlayingMusicChannels() override { return m_speaker.playingChannelMusics(); }
  int PlayingSoundChannels() override { return m_speaker.playingChannelSounds(); }
  // Only library-backed sounds and music can play here; anything else is
  // handed to the library as nothing, which refuses it.
  int PlayMusic(CTsMusic* music) override;
  int PlaySound(CTsSound* sound) override;
  int Resume() override { return m_speaker.resume(); }
  int StopMusics() override { return m_speaker.stopMusics(); }
  int StopSounds() override { return m_speaker.stopSounds(); }
  int Suspend() override { return m_speaker.suspend(); }
  int UnpauseMusics() override { return m_speaker.unpauseMusics(); }
  int UnpauseSounds() override { return m_speaker.unpauseSounds(); }
  void SetMusicVolume(int volume) override { m_speaker.volumeMusics(volume); }
  int GetMusicVolume() override { return m_speaker.volumeMusics(); }
  void SetSoundVolume(int volume) override { m_speaker.volumeSounds(volume); }
  int GetSoundVolume() override { return m_speaker.volumeSounds(); }

  hssSpeaker m_speaker;
};

class CTsHssSound : public CTsSound {
 public:
  void SetLoop(bool loop) override { m_sound.loop(loop); }
  bool GetLoop() override { return m_sound.loop(); }
  int Load(int id) override;
  void SetMaxPlaybacks(int count) override { m_sound.maxplaybacks(count); }
  void SetVolume(int volume) override { m_sound.volume(volume); }

  hssSound m_sound;
};

class CTsHssMusic : public CTsMusic {
 public:
  int GetFrequency() override { return m_music.frequency(); }
  void SetFrequency(int frequency) override { m_music.frequency(frequency); }
  int Load(int id) override;
  bool GetLoop() override { return m_music.loop(); }
  void SetLoop(bool loop) override { m_music.loop(loop); }
  int GetPan() override { return m_music.pan(); }
  void SetPan(int pan) override { m_music.pan(pan); }
  int GetVolume() override { return m_music.volume(); }
  void SetVolume(int volume) override { m_music.volume(volume); }

  hssMusic m_music;
};

// A change of music volume over time, optionally starting a music first.
struct CTsMusicFade {
  int32_t m_startVolume = 0;
  int32_t m_targetVolume = 0;
  int32_t m_step = 0;
  // Frames the volume holds between two steps.
  int32_t m_framesPerStep = 0;
  int32_t m_currentVolume = 0;
  int32_t m_frameCounter = 0;
  uint8_t m_starting = 0;
  CTsMusic* m_music = nullptr;  // borrowed
  uint8_t m_loop = 0;
};

// One frame of a fade: 1 while it runs, 0 once the target volume is set.
int MusicFadeStep(CTsMusicFade* fade);

class CTsAudio {
 public:
  CTsAudio();
  CTsAudio(const CTsAudio&) = delete;
  CTsAudio& operator=(const CTsAudio&) = delete;
  // Closes and deletes g_speaker and both fades.
  virtual ~CTsAudio();

  // Closes the speaker when muting and reopens it when unmuting; nothing
  // when the state does not change.
  virtual void SetMute(bool muted);
  virtual void PlayMusicWithVolume(CTsMusic* music, int volume);
  virtual void PlayMusicLooping(CTsMusic* music);
  virtual void PlaySoundWithVolume(CTsSound* sound, int volume);
  virtual void PlaySoundLooping(CTsSound* sound);
  virtual void PlaySoundWithVolumeOnce(CTsSound* sound, int volume);
  virtual void PlaySound(CTsSound* sound);
  virtual void PlayMusicWithVolumeOnce(CTsMusic* music, int volume);
  virtual void PlayMusic(CTsMusic* music);
  // Remembers the module, creates g_speaker (replacing one held) and opens it.
  virtual void Open(platform::ModuleHandle module);
  // One frame of the current fade, or of the next one when there is no
  // current fade; a finished fade is deleted. False when there was none.
  virtual bool FadeStep();
  // Takes ownership of both (either may be null), deleting the fades held.
  virtual void SetFade(CTsMusicFade* fade, CTsMusicFade* nextFade);
  // The caller owns what these return.
  virtual CTsMusic* LoadMusic(int id);
  virtual CTsMusic* CreateMusic();
  virtual CTsSound* LoadSound(int id);
  virtual CTsSound* CreateSound();
  virtual CTsSpeaker* CreateSpeaker();
  virtual void StopMusics();
  virtual void StopSounds();
  virtual void SuspendSpeaker();
  virtual void SuspendSpeakerIfIdle();
  virtual void SetMusicVolume(int volume);
  virtual void SetSoundVolume(int volume);
  // Opens with 44100 Hz, 16 bits, stereo, one music and 16 sound channels,
  // unless muted.
  virtual void OpenSpeaker();
  virtual void CloseSpeaker();

  uint8_t m_fading = 0;
  CTsMusicFade* m_currentFade = nullptr;
  CTsMusicFade* m_nextFade = nullptr;
};

extern CTsAudio g_audio;
// Owned by g_audio; null until start-up creates it.
extern CTsSpeaker* g_speaker;
extern uint8_t g_soundMuted;
// Where sounds and music are loaded from; null is the program itself.
extern platform::ModuleHandle g_soundModule;

// g_audio.SetMute as a plain function, for the options record's mute hook.
void TsAudioMuteHook(bool muted);
