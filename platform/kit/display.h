// The display kit: the screen's back buffer and presenting it on the window.
#pragma once

#include <memory>

#include "platform/gfx/game_display.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/types.h"
#include "platform/kit/backend.h"

namespace platform {

class Display : public BackBufferSource {
 public:
  // A full-screen display on `window` whose back buffer is width x height
  // (the screen as the game holds it; `orientation` turns it onto the
  // window). Null when there is no window or the size is impossible.
  static Display* Create(WindowHandle window, int width, int height, int orientation);
  ~Display() override;

  // True while a back buffer is there to draw into.
  bool LockFrameBuffer();
  // The current back buffer; ask again after every Present.
  Surface* GetBackBuffer();
  // Limits the next Present without a rectangle to `rect` (null = all of
  // the screen, the default); that Present sets it back to all.
  void SetUpdateRect(const Rect* rect);
  // Shows `rect` of the back buffer; null: the update rectangle, which is
  // the whole screen unless SetUpdateRect limited it.
  bool Present(const Rect* rect = nullptr);

  Surface* LockBackBuffer() override { return LockFrameBuffer() ? GetBackBuffer() : nullptr; }
  int Orientation() const { return orientation_; }

 private:
  Display() = default;
  WindowHandle window_ = nullptr;
  std::unique_ptr<Surface> backBuffer_;
  Rect update_;
  int orientation_ = 0;
};

}  // namespace platform
