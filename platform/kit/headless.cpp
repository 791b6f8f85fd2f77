/*
 * Plays the window's part in memory: posted messages wait in a queue until PeekMessage hands them
 * out one at a time, and Present turns the back buffer onto a kept screen surface.
 */
#include "platform/kit/headless.h"

#include <algorithm>

#include "platform/os/instance.h"

namespace platform {

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::CreateWindow(std::u16string_view title, int width, int height) {
  if (CreateFails || width <= 0 || height <= 0) return false;
  // The screen's memory comes with the first present.
  screen_.reset();
  title_ = title;
  width_ = width;
  height_ = height;
  hasWindow_ = true;
  presents_ = 0;
  return true;
}

void HeadlessBackend::DestroyWindow() {
  hasWindow_ = false;
  // Messages still waiting for the old window are dropped.
  queue_.clear();
}

bool HeadlessBackend::PeekMessage(Message* out) {
  // The quit overtakes queued messages and needs no window.
  if (TakeQuit()) {
    *out = Message{MessageType::kQuit};
    return true;
  }
  if (hasWindow_ && TakeRaiseRequest()) BringToFront();
  if (queue_.empty()) return false;
  *out = queue_.front();
  queue_.pop_front();
  return true;
}

void HeadlessBackend::PostMessage(const Message& message) {
  queue_.push_back(message);
}

bool HeadlessBackend::Present(const Surface& backBuffer, const Rect& rect, int orientation) {
  if (!hasWindow_) return false;
  // Allocated at the window's size and reused, so pixels outside a later present's rectangle keep
  // their earlier content.
  if (!screen_) screen_.reset(HalCreateSurface(width_, height_));
  if (!screen_) return false;
  ++presents_;
  lastRect_ = rect;
  TurnOntoScreen(backBuffer, rect, orientation, screen_.get());
  return true;
}

void HeadlessBackend::ShowWindow(int command) {
  showCommand_ = command;
}

}  // namespace platform
