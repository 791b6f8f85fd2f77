// Where speakers send their sound, and the record the recording backend keeps
// for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Mixer;

enum class SoundBackendKind {
  Automatic,  // SDL audio; the null backend when SDL audio cannot open
  Sdl,        // SDL audio only: opening fails without it
  Null,       // no output; time runs on the tick clock
  Recording,  // as Null, and every speaker operation is logged
};

// For speakers opened from now on.
void SetSoundBackend(SoundBackendKind kind);
SoundBackendKind GetSoundBackend();

// The recording backend's log, one line per operation, in order:
//   "open 44100 16 stereo 1 16", "close", "resume", "suspend",
//   "play sound 145", "play music 7" (the resource id, or "memory"),
//   "stop sounds", "stop musics", "pause sounds", "unpause sounds", ...
// A play that started nothing ends in " refused".
std::vector<std::string> SoundLog();
void ClearSoundLog();
// Adds a line (the speaker does, when its output is the recording one).
void AppendSoundLog(const std::string& line);

// With capture on, the recording backend renders what it plays and keeps it
// (interleaved, at the open rate; at most a minute).
void SetSoundCapture(bool enabled);
std::vector<int16_t> TakeCapturedSound();

// An output device for one speaker.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // `bits` 8 or 16; false when the device cannot open.
  virtual bool Open(std::shared_ptr<Mixer> mixer, int rate, int bits, int channels, int bufferFrames) = 0;
  virtual void Close() = 0;
  virtual void Pause(bool paused) = 0;
  // Lets output that follows the tick clock catch up; called before every
  // speaker operation.
  virtual void Pump() {}
  // The backend's name, for tests: "sdl", "null" or "recording".
  virtual const char* Name() const = 0;
};

// Opens an output of the current kind (Automatic falls back to null).
std::unique_ptr<SoundOutput> OpenSoundOutput(std::shared_ptr<Mixer> mixer, int rate, int bits, int channels,
                                             int bufferFrames);

}  // namespace platform
