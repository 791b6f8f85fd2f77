/*
 * Turns play requests into channels, each with a position and a step in source frames, and sums
 * the active ones into 16-bit output. Start picks the channel and works out its step; Mix renders
 * and calls Advance after each frame, while Skip moves the same positions without rendering, so a
 * playback ends at the same point either way. The public methods take the mutex and the private
 * helpers rely on it being held. Until Configure creates channels, a play returns -1.
 */
#include "platform/sound/mixer.h"

#include <algorithm>

namespace platform {
namespace {

int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

// Emptying the channels matters here: their steps were computed from the old output rate. The
// clamp also keeps rate_ above zero, since Start divides by it. Group volumes and serial_ carry
// over.
void Mixer::Configure(int outputRate, int outputChannels, int soundChannels, int musicChannels) {
  std::lock_guard<std::mutex> lock(mutex_);
  rate_ = Clamp(outputRate, kMinPcmRate, kMaxPcmRate);
  channels_ = outputChannels == 1 ? 1 : 2;
  sounds_.assign(static_cast<size_t>(Clamp(soundChannels, 0, 64)), Channel{});
  musics_.assign(static_cast<size_t>(Clamp(musicChannels, 0, 8)), Channel{});
  soundsPaused_ = musicsPaused_ = false;
}

// Needs mutex_ held. The order of choice is the owner's oldest playback when at its limit, then
// the first idle channel, then the oldest of all. Data without frames is refused because Advance
// takes the position modulo the length.
int Mixer::Start(std::vector<Channel>& group, const Playback& p, bool honourLimit) {
  if (!p.pcm || p.pcm->Frames() == 0 || group.empty()) return -1;
  Channel* slot = nullptr;
  if (honourLimit && p.maxPlaybacks > 0) {
    int playing = 0;
    Channel* oldest = nullptr;
    for (Channel& c : group) {
      if (c.active && c.p.owner == p.owner) {
        ++playing;
        if (!oldest || c.serial < oldest->serial) oldest = &c;
      }
    }
    // With a limit of 2 and two playbacks active, the one with the lower serial restarts, even if
    // other channels are idle.
    if (playing >= p.maxPlaybacks) slot = oldest;
  }
  if (!slot) {
    for (Channel& c : group) {
      if (!c.active) {
        slot = &c;
        break;
      }
    }
  }
  // Reached only with every channel active, so the lowest serial marks the playback started
  // longest ago.
  if (!slot) {
    slot = &group[0];
    for (Channel& c : group)
      if (c.serial < slot->serial) slot = &c;
  }
  slot->p = p;
  slot->p.volume = Clamp(p.volume, 0, kMaxVolume);
  slot->p.pan = Clamp(p.pan, -kMaxPan, kMaxPan);
  slot->active = true;
  slot->position = 0;
  slot->serial = ++serial_;
  const uint64_t sourceRate =
      static_cast<uint64_t>(p.frequency > 0 ? Clamp(p.frequency, 1, kMaxPcmRate) : p.pcm->rate);
  // The factor is held between 1/16 and 16, so the product below fits in 64 bits. Example: 22050
  // Hz data at unity on a 44100 Hz output gives 2^27, and the shift by 12 leaves 32768, half a
  // source frame per output frame. The minimum of 1 keeps a very slow playback moving.
  const uint64_t factor = std::clamp<uint64_t>(p.rate, kRateUnity / 16, uint64_t{kRateUnity} * 16);
  // (source / output) * factor / 2^28, kept in 16.16.
  slot->step = std::max<uint64_t>(1, (sourceRate * factor / static_cast<uint64_t>(rate_)) >> 12);
  return static_cast<int>(slot - group.data());
}

int Mixer::PlaySound(const Playback& p) {
  std::lock_guard<std::mutex> lock(mutex_);
  return Start(sounds_, p, true);
}

// Music ignores maxPlaybacks: the same piece can occupy several channels.
int Mixer::PlayMusic(const Playback& p) {
  std::lock_guard<std::mutex> lock(mutex_);
  return Start(musics_, p, false);
}

// Resetting a channel also drops its share of the decoded data. The pause flag stays, so a sound
// started later still waits for unpausing.
void Mixer::StopSounds() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Channel& c : sounds_) c = Channel{};
}

void Mixer::StopMusics() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Channel& c : musics_) c = Channel{};
}

// Paused channels stay active: they keep their position and still count as playing.
void Mixer::PauseSounds(bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  soundsPaused_ = paused;
}

void Mixer::PauseMusics(bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  musicsPaused_ = paused;
}

void Mixer::SetSoundVolume(int volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  soundVolume_ = Clamp(volume, 0, kMaxVolume);
}

void Mixer::SetMusicVolume(int volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  musicVolume_ = Clamp(volume, 0, kMaxVolume);
}

int Mixer::SoundVolume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return soundVolume_;
}

int Mixer::MusicVolume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return musicVolume_;
}

int Mixer::Count(const std::vector<Channel>& group) {
  return static_cast<int>(
      std::count_if(group.begin(), group.end(), [](const Channel& c) { return c.active; }));
}

int Mixer::PlayingSounds() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return Count(sounds_);
}

int Mixer::PlayingMusics() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return Count(musics_);
}

int Mixer::SoundChannels() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(sounds_.size());
}

int Mixer::MusicChannels() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(musics_.size());
}

int Mixer::OutputRate() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rate_;
}

int Mixer::OutputChannels() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return channels_;
}

// Keeps position below the data's length for every channel still active, which Mix relies on when
// indexing. A playback that does not loop is reset at its end, releasing its data.
void Mixer::Advance(Channel& c, uint64_t frames) {
  const uint64_t length = static_cast<uint64_t>(c.p.pcm->Frames()) << 16;
  c.position += c.step * frames;
  if (c.position >= length) {
    if (c.p.loop) {
      // The remainder keeps the overshoot, so the loop stays in step: in 100 frames, position
      // 100.5 becomes 0.5.
      c.position %= length;
    } else {
      c = Channel{};
    }
  }
}

void Mixer::Skip(size_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  // More than a day at once ends every sound that does not loop anyway, and
  // keeps the position arithmetic inside 64 bits.
  frames = std::min<size_t>(frames, size_t{1} << 32);
  for (Channel& c : sounds_)
    if (c.active && !soundsPaused_) Advance(c, frames);
  for (Channel& c : musics_)
    if (c.active && !musicsPaused_) Advance(c, frames);
}

// Writes frames times channels_ samples to `out`, silence included when nothing plays or both
// groups are paused.
void Mixer::Mix(int16_t* out, size_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  const size_t outChannels = static_cast<size_t>(channels_);
  accumulator_.assign(frames * outChannels, 0);
  auto render = [&](Channel& c, int groupVolume) {
    const Pcm& pcm = *c.p.pcm;
    const size_t length = pcm.Frames();
    const size_t inChannels = static_cast<size_t>(pcm.channels);
    // Gains in 1/65536: volume, group volume and pan, per output side.
    const int64_t gain = int64_t{c.p.volume} * groupVolume * 65536 / (kMaxVolume * kMaxVolume);
    // Pan only lowers the opposite side: at pan 50 the left gain is halved and the right one stays
    // whole.
    const int64_t left = gain * (kMaxPan - std::max(c.p.pan, 0)) / kMaxPan;
    const int64_t right = gain * (kMaxPan + std::min(c.p.pan, 0)) / kMaxPan;
    for (size_t f = 0; f < frames && c.active; ++f) {
      const size_t index = static_cast<size_t>(c.position >> 16);
      const int64_t fraction = static_cast<int64_t>(c.position & 0xFFFF);
      size_t nextIndex = index + 1;
      // The last frame blends into the first when looping; otherwise it is held, so no read passes
      // the end.
      if (nextIndex >= length) nextIndex = c.p.loop ? 0 : index;
      int64_t side[2];
      for (size_t ch = 0; ch < 2; ++ch) {
        const size_t src = ch < inChannels ? ch : 0;
        const int64_t a = pcm.samples[index * inChannels + src];
        const int64_t b = pcm.samples[nextIndex * inChannels + src];
        // Halfway between samples 100 and 200 the fraction is 32768 and the result 150.
        side[ch] = a + (((b - a) * fraction) >> 16);
      }
      if (outChannels == 2) {
        accumulator_[2 * f] += static_cast<int32_t>((side[0] * left) >> 16);
        accumulator_[2 * f + 1] += static_cast<int32_t>((side[1] * right) >> 16);
      } else {
        // A mono output takes the average of both sides and of both gains, so pan 50 plays at
        // three quarters of the volume.
        const int64_t mono = inChannels == 2 ? (side[0] + side[1]) / 2 : side[0];
        accumulator_[f] += static_cast<int32_t>((mono * (left + right) / 2) >> 16);
      }
      // This can release the data `pcm` refers to; the loop condition tests c.active before it is
      // used again.
      Advance(c, 1);
    }
  };
  if (!soundsPaused_)
    for (Channel& c : sounds_)
      if (c.active) render(c, soundVolume_);
  if (!musicsPaused_)
    for (Channel& c : musics_)
      if (c.active) render(c, musicVolume_);
  for (size_t i = 0; i < accumulator_.size(); ++i)
    out[i] = static_cast<int16_t>(std::clamp<int32_t>(accumulator_[i], -32768, 32767));
}

}  // namespace platform
