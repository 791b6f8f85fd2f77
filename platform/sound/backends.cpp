/*
 * Provides the outputs that draw samples from a mixer, and the record that tests read back. The
 * SDL output is driven by the library's callback, while the clock output moves the mixer on by
 * elapsed ticks whenever it is pumped, rendering samples only while capture is on. OpenSoundOutput
 * chooses between them by the backend setting. The log and the captured samples sit in one shared
 * record behind a mutex, so they outlive the output that produced them.
 */
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/os/clock.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_backend.h"

namespace platform {
namespace {

// Read when an output is opened; a change does not affect one that is already open.
std::atomic<SoundBackendKind> g_kind{SoundBackendKind::Automatic};

struct Record {
  std::mutex mutex;
  std::vector<std::string> log;
  bool capture = false;
  std::vector<int16_t> captured;
};

Record& TheRecord() {
  static Record r;
  return r;
}

// Output that nobody hears: time follows the tick clock, so channels finish
// as they would on a device, and a virtual clock keeps that deterministic.
class ClockOutput : public SoundOutput {
 public:
  explicit ClockOutput(bool recording) : recording_(recording) {}
  bool Open(std::shared_ptr<Mixer> mixer, int rate, int, int channels, int) override {
    mixer_ = std::move(mixer);
    rate_ = rate;
    channels_ = channels;
    last_ = GetTickCount();
    remainder_ = 0;
    paused_ = false;
    return true;
  }
  void Close() override {
    // Accounts for the time since the last pump while the mixer is still held.
    Pump();
    mixer_.reset();
  }
  void Pause(bool paused) override {
    // Time up to now still counts under the old state; only then does the state change.
    Pump();
    paused_ = paused;
  }
  // Turns the ticks since the last call into frames and moves the mixer on by that many, by
  // rendering or by skipping.
  void Pump() override {
    const uint32_t now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    const uint32_t elapsed = now - last_;
    // Moves on even while paused, so that paused time is not played back after resuming.
    last_ = now;
    if (!mixer_ || paused_) return;
    const uint64_t scaled = uint64_t{elapsed} * static_cast<uint64_t>(rate_) + remainder_;
    const size_t frames = static_cast<size_t>(scaled / 1000);
    // Carries the fraction of a frame over. At 44100 Hz one millisecond is 44 frames with 100
    // left; ten such pumps give 441 frames, not 440.
    remainder_ = scaled % 1000;
    if (frames == 0) return;
    Record& r = TheRecord();
    bool capture;
    {
      std::lock_guard<std::mutex> lock(r.mutex);
      // The lock covers just the flag and is not held while the mixer works.
      capture = recording_ && r.capture;
    }
    if (!capture) {
      mixer_->Skip(frames);
      return;
    }
    // Renders no more than the capture can keep; the rest only moves time on.
    const size_t limit = static_cast<size_t>(rate_) * static_cast<size_t>(channels_) * 60;
    size_t room;
    {
      std::lock_guard<std::mutex> lock(r.mutex);
      room = limit > r.captured.size() ? (limit - r.captured.size()) / static_cast<size_t>(channels_) : 0;
    }
    const size_t rendered = std::min(room, frames);
    std::vector<int16_t> block(rendered * static_cast<size_t>(channels_));
    if (rendered > 0) mixer_->Mix(block.data(), rendered);
    // Frames beyond the room still pass in the mixer, so channels end on time when the capture is
    // full.
    if (frames > rendered) mixer_->Skip(frames - rendered);
    std::lock_guard<std::mutex> lock(r.mutex);
    r.captured.insert(r.captured.end(), block.begin(), block.end());
  }
  const char* Name() const override { return recording_ ? "recording" : "null"; }

 private:
  bool recording_;
  std::shared_ptr<Mixer> mixer_;
  int rate_ = 44100;
  int channels_ = 2;
  uint32_t last_ = 0;
  uint64_t remainder_ = 0;
  bool paused_ = false;
};

// Plays through an SDL audio device. SDL calls Fill on a thread of its own, so the fields it reads
// are set before the device opens and released only after it has closed.
class SdlOutput : public SoundOutput {
 public:
  ~SdlOutput() override { Close(); }
  bool Open(std::shared_ptr<Mixer> mixer, int rate, int bits, int channels, int bufferFrames) override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    initialised_ = true;
    mixer_ = std::move(mixer);
    bits_ = bits;
    channels_ = channels;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    // Doubles up to a power of two that holds the wish: 2205 frames give 4096. The cap of 32768
    // still fits Uint16.
    Uint16 samples = 256;
    while (samples < bufferFrames && samples < 32768) samples = static_cast<Uint16>(samples * 2);
    want.samples = samples;
    want.callback = &SdlOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      // Also gives back the audio subsystem and the mixer taken above.
      Close();
      return false;
    }
    // SDL opens devices paused; the callback starts with this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }
  void Close() override {
    // Closing the device ends the callbacks, so it must come before the mixer is released. The
    // checks make a second call harmless, which the destructor relies on.
    if (device_ != 0) {
      SDL_CloseAudioDevice(device_);
      device_ = 0;
    }
    if (initialised_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      initialised_ = false;
    }
    mixer_.reset();
  }
  void Pause(bool paused) override {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  }
  const char* Name() const override { return "sdl"; }

 private:
  static void Callback(void* self, Uint8* stream, int length) {
    static_cast<SdlOutput*>(self)->Fill(stream, static_cast<size_t>(length));
  }
  void Fill(Uint8* stream, size_t length) {
    if (bits_ == 8) {
      const size_t count = length;
      scratch_.resize(count);
      mixer_->Mix(scratch_.data(), count / static_cast<size_t>(channels_));
      // Keeps the high byte and shifts it to unsigned: -32768 becomes 0, silence 128 and 32767
      // becomes 255.
      for (size_t i = 0; i < count; ++i) stream[i] = static_cast<Uint8>((scratch_[i] >> 8) + 128);
    } else {
      // length is in bytes, so it is halved for 16-bit samples and then divided by the channels to
      // get frames.
      const size_t count = length / 2;
      mixer_->Mix(reinterpret_cast<int16_t*>(stream), count / static_cast<size_t>(channels_));
    }
  }

  std::shared_ptr<Mixer> mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool initialised_ = false;
  int bits_ = 16;
  int channels_ = 2;
  std::vector<int16_t> scratch_;
};

}  // namespace

void SetSoundBackend(SoundBackendKind kind) {
  g_kind.store(kind);
}
SoundBackendKind GetSoundBackend() {
  return g_kind.load();
}

std::vector<std::string> SoundLog() {
  Record& r = TheRecord();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.log;
}

void ClearSoundLog() {
  Record& r = TheRecord();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.log.clear();
}

void AppendSoundLog(const std::string& line) {
  Record& r = TheRecord();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.log.push_back(line);
}

void SetSoundCapture(bool enabled) {
  Record& r = TheRecord();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.capture = enabled;
}

std::vector<int16_t> TakeCapturedSound() {
  Record& r = TheRecord();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<int16_t> out;
  // The swap empties the record, which makes room for further capture.
  out.swap(r.captured);
  return out;
}

std::unique_ptr<SoundOutput> OpenSoundOutput(std::shared_ptr<Mixer> mixer, int rate, int bits, int channels,
                                             int bufferFrames) {
  const SoundBackendKind kind = g_kind.load();
  std::unique_ptr<SoundOutput> out;
  if (kind == SoundBackendKind::Automatic || kind == SoundBackendKind::Sdl) {
    out = std::make_unique<SdlOutput>();
    // The mixer is copied here, not moved, because the fallback below still needs it.
    if (out->Open(mixer, rate, bits, channels, bufferFrames)) return out;
    // Only Automatic falls back to the silent output; asking for SDL by name reports the failure.
    if (kind == SoundBackendKind::Sdl) return nullptr;
  }
  out = std::make_unique<ClockOutput>(kind == SoundBackendKind::Recording);
  if (!out->Open(std::move(mixer), rate, bits, channels, bufferFrames)) return nullptr;
  return out;
}

}  // namespace platform
