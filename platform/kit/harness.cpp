#include "platform/kit/harness.h"

#include <cstdio>

#include "platform/gfx/image.h"

namespace platform {

// The current settings and sound backend are saved in the initialiser list, before the body
// replaces them.
HeadlessHarness::HeadlessHarness(int width, int height, int rotation)
    : savedDevice_(Device()), savedSound_(GetSoundBackend()) {
  DeviceSettings d = savedDevice_;
  d.screenWidth = width;
  d.screenHeight = height;
  d.rotation = rotation;
  SetDeviceForTesting(d);
  SetBackend(&backend_);
  SetClockSource(&clock_);
  SetSoundBackend(SoundBackendKind::Recording);
  ClearMessageBoxLog();
  ClearSoundLog();
}

// Runs before the members are destroyed, so the process is detached from clock_ and backend_ while
// both still exist.
HeadlessHarness::~HeadlessHarness() {
  SetSoundBackend(savedSound_);
  SetClockSource(nullptr);
  SetBackend(nullptr);
  SetDeviceForTesting(savedDevice_);
}

bool HeadlessHarness::Boot(Game* game) {
  game_ = game;
  finished_ = false;
  std::u16string error;
  if (!game->Init(&error)) {
    MessageBox(nullptr, error, u"Fatal Error", MB_OK | MB_ICONERROR);
    return false;
  }
  return game->Startup();
}

namespace {
Message Stylus(MessageType type, int x, int y) {
  Message m{type};
  m.point = Point{x, y};
  return m;
}
}  // namespace

void HeadlessHarness::StylusDown(int x, int y) {
  backend_.PostMessage(Stylus(MessageType::kStylusDown, x, y));
}
void HeadlessHarness::StylusMove(int x, int y) {
  backend_.PostMessage(Stylus(MessageType::kStylusMove, x, y));
}
void HeadlessHarness::StylusUp(int x, int y) {
  backend_.PostMessage(Stylus(MessageType::kStylusUp, x, y));
}

// Both messages are dispatched before the next frame, so no Frame call falls between them. To hold
// the stylus over a frame, post the down, step, then post the up.
void HeadlessHarness::Tap(int x, int y) {
  StylusDown(x, y);
  StylusUp(x, y);
}

void HeadlessHarness::KeyDown(int key, bool repeat) {
  Message m{MessageType::kKeyDown};
  m.key = key;
  m.repeat = repeat;
  backend_.PostMessage(m);
}

void HeadlessHarness::KeyUp(int key) {
  Message m{MessageType::kKeyUp};
  m.key = key;
  backend_.PostMessage(m);
}

void HeadlessHarness::Press(int key) {
  KeyDown(key);
  KeyUp(key);
}

void HeadlessHarness::Activate() {
  backend_.PostMessage(Message{MessageType::kActivate});
}
void HeadlessHarness::Deactivate() {
  backend_.PostMessage(Message{MessageType::kDeactivate});
}
void HeadlessHarness::Close() {
  backend_.PostMessage(Message{MessageType::kClose});
}

// Passes that dispatch a message are not counted: with two messages queued and the game running,
// StepFrames(3) normally takes five passes.
int HeadlessHarness::StepFrames(int frames) {
  int ran = 0;
  while (game_ && !finished_ && ran < frames) {
    // A suspended game with an empty queue would never run a frame, so the loop would not end.
    // Queued messages still go through, as one may resume it.
    if (game_->IsSuspended() && backend_.PendingMessages() == 0) break;
    bool frame = false;
    const int result = game_->RunOnce(&frame);
    if (result != Game::kRunning) {
      finished_ = true;
      exitCode_ = result;
    }
    if (frame) ++ran;
  }
  return ran;
}

void HeadlessHarness::DispatchPending() {
  while (game_ && !finished_ && backend_.PendingMessages() > 0) {
    const int result = game_->RunOnce();
    if (result != Game::kRunning) {
      finished_ = true;
      exitCode_ = result;
    }
  }
  // A quit posted by the last message is taken on the next pass.
  if (game_ && !finished_ && !backend_.HasWindow()) {
    // PendingMessages does not count the quit, which is held outside the queue, so the loop above
    // can stop before it is seen.
    const int result = game_->RunOnce();
    if (result != Game::kRunning) {
      finished_ = true;
      exitCode_ = result;
    }
  }
}

const Surface* HeadlessHarness::BackBuffer() const {
  if (!game_ || !game_->GetHalDisplay()) return nullptr;
  return game_->GetHalDisplay()->GetBackBuffer();
}

uint16_t HeadlessHarness::Pixel(int x, int y) const {
  return GetPixel(BackBuffer(), x, y);
}

uint16_t HeadlessHarness::ScreenPixel(int x, int y) const {
  return GetPixel(backend_.Screen(), x, y);
}

// An empty encoding returns before the file is opened, leaving an existing one untouched. fclose
// comes first in the final test so that it runs even after a short write, and its own failure
// counts too.
bool HeadlessHarness::SaveScreenshot(const std::string& hostPath) const {
  const std::vector<uint8_t> bytes = EncodeBmp16(BackBuffer(), nullptr);
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(hostPath.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace platform
