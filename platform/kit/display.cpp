/*
 * Owns the back buffer a game draws into and hands parts of it, with a fixed orientation, to a
 * borrowed window to show.
 */
#include "platform/kit/display.h"

namespace platform {

Display* Display::Create(WindowHandle window, int width, int height, int orientation) {
  if (!window || !window->HasWindow()) return nullptr;
  std::unique_ptr<Surface> buffer(HalCreateSurface(width, height));
  if (!buffer) return nullptr;
  Display* d = new Display;
  d->window_ = window;
  d->backBuffer_ = std::move(buffer);
  d->update_ = d->backBuffer_->Bounds();
  // The remainder keeps the sign in C++, so -1 becomes -1 + 4 = 3.
  d->orientation_ = ((orientation % 4) + 4) % 4;
  return d;
}

Display::~Display() = default;

bool Display::LockFrameBuffer() {
  return backBuffer_ != nullptr;
}

Surface* Display::GetBackBuffer() {
  return backBuffer_.get();
}

void Display::SetUpdateRect(const Rect* rect) {
  update_ = rect ? Intersect(*rect, backBuffer_->Bounds()) : backBuffer_->Bounds();
}

bool Display::Present(const Rect* rect) {
  const Rect r = rect ? Intersect(*rect, backBuffer_->Bounds()) : update_;
  // The limit is used up even if the window is gone; an explicit rectangle leaves it in place.
  if (!rect) update_ = backBuffer_->Bounds();
  if (!window_ || !window_->HasWindow()) return false;
  return window_->Present(*backBuffer_, r, orientation_);
}

}  // namespace platform
