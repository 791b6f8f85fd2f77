/*
 * Routes playback requests from the UI to one global speaker and moves the music volume frame by
 * frame. Open must run first: it records the module that sounds load from and creates the speaker,
 * which other calls skip while it is null. Play calls share the mute flag, and wake the speaker
 * before handing it the sound or music. Fades are queued through SetFade and advanced by repeated
 * FadeStep calls, each of which passes one fade to MusicFadeStep and deletes it once it reports
 * the end.
 */
#include "tessel/ui/res/audio.h"

#include <algorithm>

#include "platform/sound/sound_backend.h"

namespace {
// Normal pitch, in the library's 4.28 rate factor.
constexpr uint32_t kNormalRate = 0x10000000;
}  // namespace

CTsAudio g_audio;
CTsSpeaker* g_speaker = nullptr;
uint8_t g_soundMuted = 0;
platform::ModuleHandle g_soundModule = nullptr;

void TsAudioMuteHook(bool muted) {
  g_audio.SetMute(muted);
}

int CTsSpeaker::SuspendIfIdle() {
  const int playing = PlayingSoundChannels();
  if (playing != 0) return playing;
  Suspend();
  return 0;
}

int CTsHssSpeaker::PlayMusic(CTsMusic* music) {
  auto* hss = dynamic_cast<CTsHssMusic*>(music);
  return m_speaker.playMusic(hss ? &hss->m_music : nullptr, kNormalRate);
}

int CTsHssSpeaker::PlaySound(CTsSound* sound) {
  auto* hss = dynamic_cast<CTsHssSound*>(sound);
  return m_speaker.playSound(hss ? &hss->m_sound : nullptr, kNormalRate);
}

// Reads g_soundModule at the moment of the call, so CTsAudio::Open has to come first when the
// resources live in another module.
int CTsHssSound::Load(int id) {
  return m_sound.load(g_soundModule, id, 2);
}

int CTsHssMusic::Load(int id) {
  return m_music.load(g_soundModule, id, 0);
}

// The starting frame only sets things up and returns 1, even if the start volume already equals
// the target. After that the volume moves on every (m_framesPerStep + 1)th call: with 2, two calls
// count and the third steps.
int MusicFadeStep(CTsMusicFade* fade) {
  if (fade->m_starting) {
    fade->m_currentVolume = fade->m_startVolume;
    fade->m_frameCounter = 0;
    if (g_speaker) g_speaker->SetMusicVolume(fade->m_startVolume);
    if (fade->m_music) {
      if (g_speaker) g_speaker->StopMusics();
      // While muted the fade still runs its course, but its music is not started, and unmuting
      // later does not start it.
      if (!g_soundMuted) {
        if (!fade->m_loop) {
          if (g_speaker) {
            g_speaker->Resume();
            g_speaker->PlayMusic(fade->m_music);
          }
        } else {
          fade->m_music->SetLoop(true);
          g_audio.PlayMusic(fade->m_music);
        }
      }
    }
    fade->m_starting = 0;
    return 1;
  }
  if (fade->m_frameCounter != fade->m_framesPerStep) {
    ++fade->m_frameCounter;
    return 1;
  }
  fade->m_frameCounter = 0;
  // Clamping makes the last step land exactly on the target, which the equality test below relies
  // on: from 0 to 100 by 30 gives 30, 60, 90, 100.
  if (fade->m_targetVolume >= fade->m_currentVolume) {
    if (fade->m_currentVolume < fade->m_targetVolume)
      fade->m_currentVolume = std::min(fade->m_currentVolume + fade->m_step, fade->m_targetVolume);
  } else {
    fade->m_currentVolume = std::max(fade->m_currentVolume - fade->m_step, fade->m_targetVolume);
  }
  if (g_speaker) g_speaker->SetMusicVolume(fade->m_currentVolume);
  return fade->m_currentVolume == fade->m_targetVolume ? 0 : 1;
}

// g_audio closes the speaker at exit, which the recording backend logs: the
// log is made first so that it is destroyed after g_audio.
CTsAudio::CTsAudio() {
  platform::SoundLog();
}

CTsAudio::~CTsAudio() {
  if (g_speaker) {
    g_speaker->Close();
    delete g_speaker;
    g_speaker = nullptr;
  }
  delete m_currentFade;
  m_currentFade = nullptr;
  delete m_nextFade;
  m_nextFade = nullptr;
}

void CTsAudio::SetMute(bool muted) {
  if (muted == (g_soundMuted != 0)) return;
  // Set before the speaker is touched, because OpenSpeaker tests this flag.
  g_soundMuted = muted ? 1 : 0;
  if (muted)
    CloseSpeaker();
  else
    OpenSpeaker();
}

void CTsAudio::PlayMusicWithVolume(CTsMusic* music, int volume) {
  if (music) music->SetVolume(volume);
  PlayMusicLooping(music);
}

void CTsAudio::PlayMusicLooping(CTsMusic* music) {
  // Tested before SetLoop, so a muted call leaves the music's loop flag alone.
  if (g_soundMuted) return;
  if (music) music->SetLoop(true);
  PlayMusic(music);
}

void CTsAudio::PlaySoundWithVolume(CTsSound* sound, int volume) {
  if (sound) sound->SetVolume(volume);
  PlaySoundLooping(sound);
}

void CTsAudio::PlaySoundLooping(CTsSound* sound) {
  if (g_soundMuted) return;
  if (sound) sound->SetLoop(true);
  PlaySound(sound);
}

void CTsAudio::PlaySoundWithVolumeOnce(CTsSound* sound, int volume) {
  if (sound) sound->SetVolume(volume);
  PlaySound(sound);
}

void CTsAudio::PlaySound(CTsSound* sound) {
  if (g_soundMuted || !g_speaker) return;
  // The speaker may have been suspended, for instance by SuspendSpeakerIfIdle.
  g_speaker->Resume();
  g_speaker->PlaySound(sound);
}

void CTsAudio::PlayMusicWithVolumeOnce(CTsMusic* music, int volume) {
  if (music) music->SetVolume(volume);
  PlayMusic(music);
}

void CTsAudio::PlayMusic(CTsMusic* music) {
  if (g_soundMuted || !g_speaker) return;
  g_speaker->Resume();
  g_speaker->PlayMusic(music);
}

void CTsAudio::Open(platform::ModuleHandle module) {
  g_soundModule = module;
  if (g_speaker) {
    g_speaker->Close();
    delete g_speaker;
  }
  g_speaker = CreateSpeaker();
  // Does nothing while muted; the speaker object exists all the same, so unmuting can open it
  // later.
  OpenSpeaker();
}

bool CTsAudio::FadeStep() {
  // The next fade gets its turn only once the current slot is empty, so the two run one after the
  // other.
  CTsMusicFade** slot = m_currentFade ? &m_currentFade : (m_nextFade ? &m_nextFade : nullptr);
  if (!slot) return false;
  if (MusicFadeStep(*slot) == 0) {
    delete *slot;
    *slot = nullptr;
  }
  return true;
}

void CTsAudio::SetFade(CTsMusicFade* fade, CTsMusicFade* nextFade) {
  // A fade handed back in is kept, not deleted.
  if (m_currentFade != fade && m_currentFade != nextFade) delete m_currentFade;
  // The last test covers both slots holding the same fade, so it is not deleted twice.
  if (m_nextFade != fade && m_nextFade != nextFade && m_nextFade != m_currentFade) delete m_nextFade;
  m_currentFade = fade;
  m_nextFade = nextFade;
  if (fade) {
    // Only the first fade is marked here; nextFade keeps the m_starting its creator gave it, and
    // with 0 it goes on from its own m_currentVolume.
    fade->m_starting = 1;
    m_fading = 1;
  } else {
    m_fading = 0;
  }
}

CTsMusic* CTsAudio::LoadMusic(int id) {
  CTsMusic* music = CreateMusic();
  music->Load(id);
  return music;
}

CTsMusic* CTsAudio::CreateMusic() {
  return new CTsHssMusic;
}

CTsSound* CTsAudio::LoadSound(int id) {
  CTsSound* sound = CreateSound();
  sound->Load(id);
  return sound;
}

CTsSound* CTsAudio::CreateSound() {
  return new CTsHssSound;
}

CTsSpeaker* CTsAudio::CreateSpeaker() {
  return new CTsHssSpeaker;
}

void CTsAudio::StopMusics() {
  if (g_speaker) g_speaker->StopMusics();
}

void CTsAudio::StopSounds() {
  if (g_speaker) g_speaker->StopSounds();
}

void CTsAudio::SuspendSpeaker() {
  if (g_speaker) g_speaker->Suspend();
}

void CTsAudio::SuspendSpeakerIfIdle() {
  if (g_speaker) g_speaker->SuspendIfIdle();
}

// Not remembered here, and a running fade overwrites it at its next step.
void CTsAudio::SetMusicVolume(int volume) {
  if (g_speaker) g_speaker->SetMusicVolume(volume);
}

void CTsAudio::SetSoundVolume(int volume) {
  if (g_speaker) g_speaker->SetSoundVolume(volume);
}

void CTsAudio::OpenSpeaker() {
  if (g_speaker && !g_soundMuted) g_speaker->Open(44100, 16, true, 1, 16);
}

// Keeps the object, so OpenSpeaker can open it again.
void CTsAudio::CloseSpeaker() {
  if (g_speaker) g_speaker->Close();
}
