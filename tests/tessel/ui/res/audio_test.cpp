/*
 * Drives the sound layer through g_audio and g_speaker and checks which calls reach the speaker
 * and in what order. AudioTest swaps in a recording sound backend and a virtual clock, so tests
 * compare text lines in SoundLog() and decide themselves when an effect has ended. FadeTest puts a
 * LoggingSpeaker in g_speaker instead, and FadeStep() is called once per simulated frame. The
 * globals are shared by all the tests, so ResetAudio() runs before and after each one.
 */
#include "tessel/ui/res/audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/resources.h"
#include "platform/sound/sound_backend.h"

namespace {

using platform::SoundLog;

constexpr int kEffectId = 8145;

// A RIFF WAVE file: a tenth of a second of 16-bit mono at 22050 Hz.
const std::vector<uint8_t>& TenthWav() {
  // Built once and kept for the whole process, so the pointer handed to RegisterResource stays
  // valid from test to test.
  static const std::vector<uint8_t> wav = [] {
    // 2205 frames at 22050 Hz last 100 ms and take 4410 bytes; with the 44-byte header the file
    // has 4454.
    const uint32_t frames = 2205, rate = 22050, dataSize = frames * 2;
    std::vector<uint8_t> w(44 + dataSize);
    size_t at = 0;
    auto text = [&](const char* s) {
      std::memcpy(&w[at], s, 4);
      at += 4;
    };
    // Writes the low byte first, as RIFF requires: the rate 22050 (0x5622) becomes 22 56 00 00.
    auto le = [&](uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) w[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    text("RIFF");
    // The RIFF size leaves out the eight bytes up to and including itself: 36 + 4410 = 4446.
    le(36 + dataSize, 4);
    text("WAVE");
    text("fmt ");
    le(16, 4);
    le(1, 2);  // PCM
    le(1, 2);  // mono
    le(rate, 4);
    le(rate * 2, 4);
    le(2, 2);
    le(16, 2);
    text("data");
    le(dataSize, 4);
    while (at < w.size()) le(1000, 2);
    return w;
  }();
  return wav;
}

// Leaves the globals of the sound layer as a fresh process has them.
void ResetAudio() {
  // The global is set to null after the delete, so a second reset finds no speaker and cannot
  // delete it twice.
  if (g_speaker) {
    g_speaker->Close();
    delete g_speaker;
    g_speaker = nullptr;
  }
  g_audio.SetFade(nullptr, nullptr);
  g_soundMuted = 0;
  g_soundModule = nullptr;
}

class AudioTest : public ::testing::Test {
 protected:
  // The recording backend is in place before the reset, and the log is cleared last, so a test
  // starts with an empty log whatever the reset did.
  AudioTest() {
    platform::SetClockSource(&clock_);
    platform::SetSoundBackend(platform::SoundBackendKind::Recording);
    platform::RegisterResource(kEffectId, "WAVE", TenthWav().data(), TenthWav().size());
    ResetAudio();
    platform::ClearSoundLog();
  }
  // The speaker is closed while the recording backend and the virtual clock are still installed.
  // The clock source is cleared here because clock_ is destroyed right after this body.
  ~AudioTest() override {
    ResetAudio();
    platform::SetSoundBackend(platform::SoundBackendKind::Automatic);
    platform::SetClockSource(nullptr);
  }
  platform::VirtualClock clock_{5000};
};

// The game's own way of playing an effect: test the switch, resume, play.
void PlayLikeTheGame(CTsSound* sound) {
  // Goes straight to g_speaker without a null test, so an unmuted caller must have opened g_audio
  // first.
  if (g_soundMuted) return;
  g_speaker->Resume();
  g_speaker->PlaySound(sound);
}

TEST_F(AudioTest, EffectsPlayThroughTheOpenedSpeakerOnTheVirtualClock) {
  g_audio.Open(platform::GetModuleHandle());
  ASSERT_NE(g_speaker, nullptr);
  CTsSound* effect = g_audio.LoadSound(kEffectId);
  g_audio.PlaySound(effect);
  PlayLikeTheGame(effect);
  // Both ways of playing leave the same resume and play pair. The open line ends in 1 and 16, the
  // music and sound channel counts checked below.
  EXPECT_EQ(SoundLog(), (std::vector<std::string>{"open 44100 16 stereo 1 16", "resume", "play sound 8145",
                                                  "resume", "play sound 8145"}));
  EXPECT_EQ(g_speaker->MaxSoundChannels(), 16);
  EXPECT_EQ(g_speaker->MaxMusicChannels(), 1);

  // Two effects still sound: the speaker stays awake.
  platform::ClearSoundLog();
  EXPECT_EQ(g_speaker->SuspendIfIdle(), 2);
  EXPECT_TRUE(SoundLog().empty());

  // The effect lasts 100 ms, so after 101 ms both channels are done, and only then does
  // SuspendIfIdle() log a suspend and return 0.
  clock_.Advance(101);
  EXPECT_EQ(g_speaker->PlayingSoundChannels(), 0);
  EXPECT_EQ(g_speaker->SuspendIfIdle(), 0);
  EXPECT_EQ(SoundLog(), (std::vector<std::string>{"suspend"}));
  delete effect;
}

TEST_F(AudioTest, MuteClosesTheSpeakerOnceAndSilencesEffectsUntilUnmuted) {
  g_audio.Open(nullptr);
  CTsSound* effect = g_audio.LoadSound(kEffectId);
  platform::ClearSoundLog();

  TsAudioMuteHook(true);
  TsAudioMuteHook(true);
  g_audio.PlaySound(effect);
  g_audio.PlaySoundWithVolume(effect, 40);
  PlayLikeTheGame(effect);
  // Asking for the speaker while muted must not open it: the single close from the first mute
  // stays the only line.
  g_audio.OpenSpeaker();
  EXPECT_EQ(SoundLog(), (std::vector<std::string>{"close"}));
  // The volume is taken even while muted; the loop is not, as nothing plays.
  auto* hss = dynamic_cast<CTsHssSound*>(effect);
  ASSERT_NE(hss, nullptr);
  EXPECT_EQ(hss->m_sound.volume(), 40);
  EXPECT_FALSE(hss->m_sound.loop());

  g_audio.SetMute(false);
  g_audio.SetMute(false);
  PlayLikeTheGame(effect);
  // The log was not cleared after muting, so its close line still comes first. The second
  // SetMute(false) adds no second open.
  EXPECT_EQ(SoundLog(),
            (std::vector<std::string>{"close", "open 44100 16 stereo 1 16", "resume", "play sound 8145"}));
  delete effect;
}

// The speaker still open at exit is closed by g_audio's destructor, which
// logs to the recording backend; the sanitizer build sees a log destroyed
// too early.
TEST_F(AudioTest, ExitClosesAnOpenSpeakerAfterWhichTheRecordingLogStillStands) {
  // In this style the child process runs the test binary again from its start instead of going on
  // from a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        g_audio.Open(nullptr);
        CTsSound* effect = g_audio.LoadSound(kEffectId);
        g_audio.PlaySound(effect);
        delete effect;
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(AudioTest, StartingMutedNeverOpensTheSpeaker) {
  g_audio.SetMute(true);
  g_audio.Open(nullptr);
  // The speaker object exists although nothing was opened; the open line appears only after the
  // unmute.
  EXPECT_NE(g_speaker, nullptr);
  g_audio.SetMute(false);
  EXPECT_EQ(SoundLog(), (std::vector<std::string>{"open 44100 16 stereo 1 16"}));
}

// The fixture leaves g_speaker null and this test never calls Open(). Even the unmute at the end
// must not create a speaker.
TEST_F(AudioTest, WithoutASpeakerEveryOperationDoesNothing) {
  CTsHssSound effect;
  g_audio.PlaySound(&effect);
  g_audio.PlaySoundLooping(&effect);
  g_audio.PlayMusic(nullptr);
  g_audio.StopMusics();
  g_audio.StopSounds();
  g_audio.SuspendSpeaker();
  g_audio.SuspendSpeakerIfIdle();
  g_audio.SetMusicVolume(10);
  g_audio.SetSoundVolume(10);
  g_audio.OpenSpeaker();
  g_audio.CloseSpeaker();
  g_audio.SetMute(true);
  g_audio.SetMute(false);
  EXPECT_EQ(g_speaker, nullptr);
  EXPECT_TRUE(SoundLog().empty());
}

// With no fade set, FadeStep() returns false and leaves the music volume at 100.
TEST_F(AudioTest, TheFrameStepFindsNothingWhenNoMusicPlays) {
  g_audio.Open(nullptr);
  platform::ClearSoundLog();
  for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(g_audio.FadeStep());
  EXPECT_TRUE(SoundLog().empty());
  EXPECT_EQ(g_speaker->GetMusicVolume(), 100);
}

// A speaker, sound and music that write what is done to them into one log.
struct CallLog {
  std::vector<std::string> lines;
};

// Shares one log with LoggingMusic, so the order between speaker and music calls can be checked.
// The log is not owned and must outlive the speaker, whose destructor still writes to it.
class LoggingSpeaker : public CTsSpeaker {
 public:
  explicit LoggingSpeaker(CallLog* log) : m_log(log) {}
  ~LoggingSpeaker() override { m_log->lines.push_back("speaker deleted"); }
  int Close() override { return Note("close"); }
  int Resume() override { return Note("resume"); }
  int StopMusics() override { return Note("stop musics"); }
  int PlayMusic(CTsMusic*) override { return Note("play music"); }
  int PlaySound(CTsSound*) override { return Note("play sound"); }
  void SetMusicVolume(int volume) override { Note("music volume " + std::to_string(volume)); }

 private:
  int Note(const std::string& line) {
    m_log->lines.push_back(line);
    return 0;
  }
  CallLog* m_log;
};

class LoggingMusic : public CTsMusic {
 public:
  explicit LoggingMusic(CallLog* log) : m_log(log) {}
  void SetLoop(bool loop) override { m_log->lines.push_back(loop ? "loop on" : "loop off"); }
  void SetVolume(int volume) override { m_log->lines.push_back("volume " + std::to_string(volume)); }

 private:
  CallLog* m_log;
};

class FadeTest : public AudioTest {
 protected:
  // The base constructor has already emptied g_speaker, so nothing is lost by assigning it. From
  // here on g_speaker is what owns the object.
  FadeTest() { g_speaker = new LoggingSpeaker(&log_); }
  // The speaker writes into log_, so it goes first.
  ~FadeTest() override { ResetAudio(); }
  CallLog log_;
};

struct FadeCase {
  int start, target, step, framesPerStep;
  // The frames (1 is the starting frame) on which each volume is set.
  std::vector<std::pair<int, int>> volumeAtFrame;
  // The frame whose step ends the fade and leaves m_currentFade null.
  int lastFrame;
};

// In the first case the step of 30 is taken every third frame: 0 on frame 1, 30 on 4, 60 on 7, 90
// on 10, and on 13 the sum 120 is cut to 100. A fade already at its target still sets the volume
// twice, at the start and at its first step.
TEST_F(FadeTest, VolumeMovesByStepOnEveryFramesPerStepPlusOnethFrameAndStopsAtTheTarget) {
  const FadeCase cases[] = {
      {0, 100, 30, 2, {{1, 0}, {4, 30}, {7, 60}, {10, 90}, {13, 100}}, 13},
      {100, 20, 50, 0, {{1, 100}, {2, 50}, {3, 20}}, 3},
      {40, 40, 10, 0, {{1, 40}, {2, 40}}, 2},
      {40, 40, 10, 1, {{1, 40}, {3, 40}}, 3},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.target));
    log_.lines.clear();
    // The fade is handed over to g_audio, so the test does not delete it.
    auto* fade = new CTsMusicFade;
    fade->m_startVolume = c.start;
    fade->m_targetVolume = c.target;
    fade->m_step = c.step;
    fade->m_framesPerStep = c.framesPerStep;
    g_audio.SetFade(fade, nullptr);
    EXPECT_EQ(g_audio.m_fading, 1);

    std::vector<std::pair<int, int>> seen;
    int frame = 0;
    // The limit of 100 frames stops the loop if a fade never ends; the longest case needs 13.
    while (g_audio.m_currentFade && frame < 100) {
      ++frame;
      // Lines added by this step belong to this frame. The fade has no music, so they must be
      // volume lines; another kind would make substr or stoi throw.
      const size_t before = log_.lines.size();
      EXPECT_TRUE(g_audio.FadeStep());
      for (size_t i = before; i < log_.lines.size(); ++i)
        seen.emplace_back(frame, std::stoi(log_.lines[i].substr(std::strlen("music volume "))));
    }
    EXPECT_EQ(seen, c.volumeAtFrame);
    EXPECT_EQ(frame, c.lastFrame);
    EXPECT_FALSE(g_audio.FadeStep());
  }
}

// The first step sets the start volume and stops the old music even when muted; the loop, resume
// and play calls are what muting leaves out. The loop is set before playing starts.
TEST_F(FadeTest, StartingAFadeRestartsItsMusicUnlessMuted) {
  LoggingMusic music(&log_);
  struct {
    bool loop, muted;
    std::vector<std::string> expected;
  } const cases[] = {
      {false, false, {"music volume 0", "stop musics", "resume", "play music"}},
      {true, false, {"music volume 0", "stop musics", "loop on", "resume", "play music"}},
      {true, true, {"music volume 0", "stop musics"}},
  };
  for (const auto& c : cases) {
    log_.lines.clear();
    // The switch is set directly, so the log holds only what the fade does.
    g_soundMuted = c.muted ? 1 : 0;
    auto* fade = new CTsMusicFade;
    fade->m_targetVolume = 50;
    fade->m_music = &music;
    fade->m_loop = c.loop ? 1 : 0;
    g_audio.SetFade(fade, nullptr);
    g_audio.FadeStep();
    EXPECT_EQ(log_.lines, c.expected);
  }
}

TEST_F(FadeTest, TheNextFadeRunsOnceTheCurrentOneHasFinished) {
  auto* first = new CTsMusicFade{0, 0, 1, 0, 0, 0, 0, nullptr, 0};
  // The next fade is taken as given: it was not marked as starting.
  auto* next = new CTsMusicFade{0, 10, 5, 0, 0, 0, 0, nullptr, 0};
  g_audio.SetFade(first, next);
  // Frames 1 and 2 start and finish the first fade, both at volume 0. Frames 3 and 4 take the next
  // one to 5 and 10, and frame 5 finds nothing left to do.
  for (int frame = 0; frame < 5; ++frame) g_audio.FadeStep();
  EXPECT_EQ(log_.lines, (std::vector<std::string>{"music volume 0", "music volume 0", "music volume 5",
                                                  "music volume 10"}));
  EXPECT_EQ(g_audio.m_currentFade, nullptr);
  EXPECT_EQ(g_audio.m_nextFade, nullptr);

  // Handing the held fades back in keeps them alive.
  auto* again = new CTsMusicFade;
  g_audio.SetFade(again, nullptr);
  g_audio.SetFade(nullptr, again);
  // A waiting next fade alone does not count as fading.
  EXPECT_EQ(g_audio.m_fading, 0);
  EXPECT_EQ(g_audio.m_nextFade, again);
}

TEST_F(FadeTest, VolumeVariantsSetTheVolumeAndLoopOnlyWhereTheyShould) {
  LoggingMusic music(&log_);
  g_audio.PlayMusicWithVolume(&music, 30);
  // The Once variant logs no loop call at all, not even loop off, so a loop set earlier on the
  // music stays set.
  g_audio.PlayMusicWithVolumeOnce(&music, 60);
  EXPECT_EQ(log_.lines, (std::vector<std::string>{"volume 30", "loop on", "resume", "play music", "volume 60",
                                                  "resume", "play music"}));
}

// The destructor of a local CTsAudio acts on the global g_speaker. It closes the speaker before
// deleting it and leaves null, so the fixture's own reset has no speaker to close.
TEST_F(FadeTest, DestroyingTheAudioManagerClosesAndDeletesTheSpeaker) {
  { CTsAudio audio; }
  EXPECT_EQ(g_speaker, nullptr);
  EXPECT_EQ(log_.lines, (std::vector<std::string>{"close", "speaker deleted"}));
}

}  // namespace
