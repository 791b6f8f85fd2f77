// The drawing rule's target and restore steps, shared by the image classes.
#pragma once

#include <cstdint>

#include "tessel/ui/gfx/image.h"

namespace tsdraw {

// Makes the target's surface the kit's render target at the combined alpha
// for the life of the object, then the back buffer again. False (and no
// drawing) when the alpha is 0 or below or the target has no surface.
class Scope {
 public:
  Scope(CTsImage* target, int32_t combinedAlpha);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  explicit operator bool() const { return display_ != nullptr; }
  platform::GameDisplay* Display() const { return display_; }
  platform::Surface* Surface() const { return surface_; }
  // The caller's clip limited to the target surface.
  void ClipToSurface(const TsRect& clip);
  // The caller's clip cut to the target's bounds and surface.
  void ClipToBounds(const TsRect& clip);

 private:
  platform::GameDisplay* display_ = nullptr;
  platform::Surface* surface_ = nullptr;
  CTsImage* target_ = nullptr;
};

// New surfaces from a stream, a raw stream or a package entry; null when the
// source is missing, cannot be read or does not decode.
platform::Surface* ReadStream(CTsImageStream* stream);
platform::Surface* ReadRawStream(CTsImageStream* stream);
platform::Surface* ReadPackageEntry(CTsPackage* package, const char16_t* name);

}  // namespace tsdraw
