/*
 * Offers sounds, musics and a speaker on top of the mixer and the outputs. Loading decodes the
 * data into shared samples; playing copies the object's settings and its pointer to the samples
 * into a Playback and gives that to the mixer, which picks the channel. The speaker keeps one
 * mixer for its whole life but has an output only between open and close, and most of its calls
 * are refused outside that span. Before it touches channels it pumps the output, so that time
 * already passed is accounted for first.
 */
#include "platform/sound/hss.h"

#include <atomic>
#include <string>

#include "platform/sound/mixer.h"
#include "platform/sound/pcm.h"
#include "platform/sound/sound_backend.h"

using platform::kHssErrorArguments;
using platform::kHssErrorBadData;
using platform::kHssErrorDevice;
using platform::kHssErrorNoResource;
using platform::kHssErrorNotLoaded;
using platform::kHssErrorNotOpen;
using platform::kHssOk;

namespace {

int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

// Gives each hssSound its own number, starting at 1, which playSound passes to the mixer as the
// owner.
std::atomic<uint64_t> g_soundSerial{0};

// Decodes into a new object and replaces the target only on success, so a failed load keeps the
// previous sound. Samples that are already shared are not altered.
int DecodeInto(const void* data, size_t size, std::shared_ptr<const platform::Pcm>* target) {
  auto pcm = std::make_shared<platform::Pcm>();
  if (!platform::DecodeSound(static_cast<const uint8_t*>(data), size, pcm.get())) return kHssErrorBadData;
  *target = std::move(pcm);
  return kHssOk;
}

int LoadResource(platform::ModuleHandle module, int id, std::shared_ptr<const platform::Pcm>* target) {
  // Null and the program's own handle mean the same module; any other handle is refused.
  if (module != nullptr && module != platform::GetModuleHandle()) return kHssErrorArguments;
  platform::ResourceData resource;
  if (!platform::FindResource(id, "WAVE", &resource)) return kHssErrorNoResource;
  return DecodeInto(resource.data, resource.size, target);
}

std::string Source(int resourceId) {
  return resourceId >= 0 ? std::to_string(resourceId) : std::string("memory");
}

}  // namespace

hssSound::hssSound() : serial_(++g_soundSerial) {}
hssSound::~hssSound() = default;

int hssSound::load(platform::ModuleHandle module, int id, int /*flags*/) {
  const int result = LoadResource(module, id, &pcm_);
  // Changed only along with pcm_, so the number describes the samples held. The load from memory
  // sets -1, which Source logs as "memory".
  if (result == kHssOk) resourceId_ = id;
  return result;
}

int hssSound::load(const void* data, size_t size) {
  const int result = DecodeInto(data, size, &pcm_);
  if (result == kHssOk) resourceId_ = -1;
  return result;
}

void hssSound::unload() {
  // Drops this object's share only; the samples live on while anything else holds them.
  pcm_.reset();
  resourceId_ = -1;
}

void hssSound::volume(int value) {
  volume_ = Clamp(value, 0, platform::kMaxVolume);
}

hssMusic::hssMusic() = default;
hssMusic::~hssMusic() = default;

int hssMusic::load(platform::ModuleHandle module, int id, int /*flags*/) {
  const int result = LoadResource(module, id, &pcm_);
  if (result == kHssOk) resourceId_ = id;
  return result;
}

int hssMusic::load(const void* data, size_t size) {
  const int result = DecodeInto(data, size, &pcm_);
  if (result == kHssOk) resourceId_ = -1;
  return result;
}

void hssMusic::unload() {
  pcm_.reset();
  resourceId_ = -1;
}

void hssMusic::pan(int value) {
  // Out-of-range values are pulled to the nearest limit rather than refused, as in the other
  // setters.
  pan_ = Clamp(value, -platform::kMaxPan, platform::kMaxPan);
}
void hssMusic::volume(int value) {
  volume_ = Clamp(value, 0, platform::kMaxVolume);
}
void hssMusic::frequency(int value) {
  frequency_ = Clamp(value, 0, platform::kMaxPcmRate);
}

// Created here and not in open, so volumes can be set while the speaker is closed.
hssSpeaker::hssSpeaker() : mixer_(std::make_shared<platform::Mixer>()) {}

hssSpeaker::~hssSpeaker() {
  close();
}

void hssSpeaker::Pump() {
  if (output_) output_->Pump();
}

namespace {

// Logs a line when the speaker's output is the recording one.
void Log(const std::unique_ptr<platform::SoundOutput>& output, const std::string& line) {
  if (output && std::string(output->Name()) == "recording") platform::AppendSoundLog(line);
}

}  // namespace

// Opens the output, closing an earlier one first. The arguments are checked before that, so a bad
// call leaves a running speaker as it was.
int hssSpeaker::open(int rate, int bits, bool stereo, int musicChannels, int soundChannels) {
  if (rate < platform::kMinPcmRate || rate > platform::kMaxPcmRate || (bits != 8 && bits != 16) ||
      musicChannels < 0 || musicChannels > 8 || soundChannels < 1 || soundChannels > 64)
    return kHssErrorArguments;
  // On a speaker that is not open this just returns an error, which is ignored.
  close();
  const int channels = stereo ? 2 : 1;
  // The mixer must have its rate and channels before the output opens, since SDL may ask for
  // samples at once.
  mixer_->Configure(rate, channels, soundChannels, musicChannels);
  mixer_->SetMusicVolume(musicVolume_);
  mixer_->SetSoundVolume(soundVolume_);
  // The buffer length is turned from milliseconds into frames: 44100 Hz and 100 ms give 4410.
  output_ = platform::OpenSoundOutput(mixer_, rate, bits, channels, rate * bufferLength_ / 1000);
  // open_ is still false here, so the other calls treat the speaker as closed.
  if (!output_) return kHssErrorDevice;
  open_ = true;
  suspended_ = false;
  musicChannels_ = musicChannels;
  soundChannels_ = soundChannels;
  Log(output_, "open " + std::to_string(rate) + " " + std::to_string(bits) +
                   (stereo ? " stereo " : " mono ") + std::to_string(musicChannels) + " " +
                   std::to_string(soundChannels));
  return kHssOk;
}

int hssSpeaker::close() {
  if (!open_) return kHssErrorNotOpen;
  // Logged first, because Log needs the output to tell whether it is the recording one.
  Log(output_, "close");
  // The output closes while the channels still exist, so the clock output can account for the last
  // stretch of time; after that they are stopped.
  output_->Close();
  output_.reset();
  mixer_->StopSounds();
  mixer_->StopMusics();
  open_ = false;
  suspended_ = false;
  return kHssOk;
}

int hssSpeaker::resume() {
  if (!open_) return kHssErrorNotOpen;
  Log(output_, "resume");
  // The output is told only when the state really changes, but the call is logged either way.
  if (suspended_) output_->Pause(false);
  suspended_ = false;
  return kHssOk;
}

int hssSpeaker::suspend() {
  if (!open_) return kHssErrorNotOpen;
  Log(output_, "suspend");
  if (!suspended_) output_->Pause(true);
  suspended_ = true;
  return kHssOk;
}

// Returns the mixer's channel number, or an error when the sound is missing, not loaded or turned
// down by the mixer. Refused plays are logged too, with " refused" at the end of the line.
int hssSpeaker::playSound(hssSound* sound, uint32_t rate) {
  if (!open_) return kHssErrorNotOpen;
  Pump();
  const std::string what = "play sound " + (sound ? Source(sound->resourceId_) : std::string("none"));
  if (sound == nullptr || !sound->pcm_) {
    Log(output_, what + " refused");
    return sound == nullptr ? kHssErrorArguments : kHssErrorNotLoaded;
  }
  // The settings are copied now, so a later change to the sound's volume or loop counts from its
  // next play.
  platform::Playback p;
  p.pcm = sound->pcm_;
  p.owner = sound->serial_;
  p.volume = sound->volume_;
  p.loop = sound->loop_;
  p.maxPlaybacks = sound->maxPlaybacks_;
  p.rate = rate;
  const int channel = mixer_->PlaySound(p);
  Log(output_, channel >= 0 ? what : what + " refused");
  return channel >= 0 ? channel : kHssErrorArguments;
}

// Follows the same steps as playSound, but passes pan and frequency and sets no owner or playback
// limit.
int hssSpeaker::playMusic(hssMusic* music, uint32_t rate) {
  if (!open_) return kHssErrorNotOpen;
  Pump();
  const std::string what = "play music " + (music ? Source(music->resourceId_) : std::string("none"));
  if (music == nullptr || !music->pcm_) {
    Log(output_, what + " refused");
    return music == nullptr ? kHssErrorArguments : kHssErrorNotLoaded;
  }
  platform::Playback p;
  p.pcm = music->pcm_;
  p.volume = music->volume_;
  p.pan = music->pan_;
  p.loop = music->loop_;
  p.frequency = music->frequency_;
  p.rate = rate;
  const int channel = mixer_->PlayMusic(p);
  Log(output_, channel >= 0 ? what : what + " refused");
  return channel >= 0 ? channel : kHssErrorArguments;
}

int hssSpeaker::stopMusics() {
  if (!open_) return kHssErrorNotOpen;
  // Pumped before the stop, so that time passed until now still counts as played.
  Pump();
  Log(output_, "stop musics");
  mixer_->StopMusics();
  return kHssOk;
}

int hssSpeaker::stopSounds() {
  if (!open_) return kHssErrorNotOpen;
  Pump();
  Log(output_, "stop sounds");
  mixer_->StopSounds();
  return kHssOk;
}

int hssSpeaker::pauseMusics() {
  if (!open_) return kHssErrorNotOpen;
  Pump();
  Log(output_, "pause musics");
  // Pauses the music channels inside the mixer while the output keeps running, unlike suspend,
  // which pauses the output itself.
  mixer_->PauseMusics(true);
  return kHssOk;
}

int hssSpeaker::pauseSounds() {
  if (!open_) return kHssErrorNotOpen;
  Pump();
  Log(output_, "pause sounds");
  mixer_->PauseSounds(true);
  return kHssOk;
}

int hssSpeaker::unpauseMusics() {
  if (!open_) return kHssErrorNotOpen;
  Pump();
  Log(output_, "unpause musics");
  mixer_->PauseMusics(false);
  return kHssOk;
}

int hssSpeaker::unpauseSounds() {
  if (!open_) return kHssErrorNotOpen;
  Pump();
  Log(output_, "unpause sounds");
  mixer_->PauseSounds(false);
  return kHssOk;
}

int hssSpeaker::playingChannelMusics() {
  // A closed speaker reports 0 rather than an error, so the result can be used as a plain count.
  if (!open_) return 0;
  // Without this, channels whose time has run out since the last pump would still be counted on
  // the clock output.
  Pump();
  return mixer_->PlayingMusics();
}

int hssSpeaker::playingChannelSounds() {
  if (!open_) return 0;
  Pump();
  return mixer_->PlayingSounds();
}

int hssSpeaker::maxChannelMusics() const {
  // The field keeps its value after close, hence the check.
  return open_ ? musicChannels_ : 0;
}
int hssSpeaker::maxChannelSounds() const {
  return open_ ? soundChannels_ : 0;
}

void hssSpeaker::volumeMusics(int volume) {
  Pump();
  // Kept here as well as in the mixer, so that open can apply it again after Configure. Works on a
  // closed speaker, where Pump does nothing.
  musicVolume_ = Clamp(volume, 0, platform::kMaxVolume);
  mixer_->SetMusicVolume(musicVolume_);
}

void hssSpeaker::volumeSounds(int volume) {
  Pump();
  soundVolume_ = Clamp(volume, 0, platform::kMaxVolume);
  mixer_->SetSoundVolume(soundVolume_);
}

void hssSpeaker::bufferLength(int milliseconds) {
  // Takes effect at the next open; an output already running keeps its buffer.
  bufferLength_ = Clamp(milliseconds, 10, 1000);
}

const char* hssSpeaker::outputName() const {
  return output_ ? output_->Name() : "";
}
