// GameDisplay: the drawing context of the game kit. It draws into one
// render target (a surface, or the display's back buffer), inside one clip
// rectangle, at one drawing alpha.
//
// Pixel rules (every operation follows them; tests pin each one):
//
// * Clipping. The clip has exclusive right and bottom edges and always lies
//   inside the target; it is reset to the whole target whenever the target
//   changes. Every operation draws only inside the clip and reads only inside
//   its source surfaces, whatever coordinates it is given.
// * Source rectangles (null = the whole source) are clamped to the source
//   surface: the part outside is not drawn and the rest stays where it would
//   have been drawn (the stretches scale the part inside onto the whole
//   destination). An empty or inverted rectangle draws nothing.
// * Colour key. A source pixel equal to the source's colour key is skipped by
//   every blit (for a mask, it is the colour surface's key that counts).
// * Alpha. SetAlpha clamps to 0..255. At 252 and above the kit draws opaque
//   (the alpha counts as 255); at 0 it draws nothing; in between each 5/6/5
//   channel blends as  d + (((s - d) * (a + 1)) >> 8)  with an arithmetic
//   shift, which is the same as  (s * (a + 1) + d * (255 - a)) >> 8.
// * Mask rule (BlitWithMask, BlitStretchedWithMask, BlitTwoSource). The mask
//   pixel's 6 green bits are widened to 8, m = (g << 2) | (g >> 4), and
//   combined with the drawing alpha as opacities combine in the framework:
//   e = ((m + 1) * (alpha + 1) >> 8) - 1. e <= 0 draws nothing, e >= 252
//   copies the pixel, otherwise it blends at e. Source pixels outside the
//   mask surface draw nothing.
// * Stretching is nearest neighbour: destination column i of a destination
//   w pixels wide shows source column left + ((2i + 1) * sw) / (2w), rows
//   likewise, measured from the unclipped destination rectangle, so clipping
//   never shifts the picture. The colour key is honoured.
// * BlitShaded draws a black shadow: every non-key source pixel puts black
//   (0x0000) at the drawing alpha.
// * BlitSecondPass draws the outline that follows a Blit of effect text:
//   every key pixel of the source rectangle with a non-key neighbour to its
//   left, right, top or bottom (inside the rectangle) puts white (0xFFFF) at
//   the drawing alpha. A source without a colour key has no outline.
// * BlitTwoSource draws A at (x, y) through B used as a mask by the mask rule:
//   the source pixel at (sx, sy) of A's rectangle takes its opacity from B's
//   pixel at (x2 + sx - left, y2 + sy - top); outside B nothing is drawn.
// * BlitRotated draws the whole source turned by `angle` degrees
//   (counter-clockwise on the screen for positive angles) about its centre,
//   which lands on (x, y); each destination pixel centre is mapped back into
//   the source and takes the pixel it falls in (nearest neighbour). Multiples
//   of 90 degrees are exact.
// * Lines. DrawLine includes both end points (Bresenham). DrawHLine and
//   DrawVLine draw from (x, y) to x + length or y + length inclusive, that is
//   length + 1 pixels, so a frame drawn with them closes at every corner; a
//   negative length draws nothing.
#pragma once

#include <cstdint>

#include "platform/gfx/surface.h"
#include "platform/gfx/types.h"

namespace platform {

// What GameDisplay asks for the back buffer: the display kit locks its frame
// buffer and hands the current back buffer out (null when there is none).
class BackBufferSource {
 public:
  virtual ~BackBufferSource() = default;
  virtual Surface* LockBackBuffer() = 0;
};

class GameDisplay {
 public:
  explicit GameDisplay(BackBufferSource* backBuffer = nullptr);

  // Makes `target` (null = the back buffer) the render target and resets the
  // clip to all of it. Returns the previous target as it was given (null when
  // that was the back buffer).
  Surface* SetRenderTarget(Surface* target);
  Surface* GetRenderTarget() const { return target_; }
  Surface* GetBackBuffer();

  // Sets the clip (null = the whole target), limited to the target.
  void SetClip(const Rect* clip);
  Rect GetClip() const { return clip_; }

  void SetAlpha(int alpha);
  int GetAlpha() const { return alpha_; }

  void Blit(int x, int y, const Surface* source, const Rect* sourceRect = nullptr);
  void BlitWithMask(int x, int y, const Surface* colour, const Surface* mask,
                    const Rect* sourceRect = nullptr);
  void BlitTwoSource(int x, int y, const Surface* a, int x2, int y2, const Surface* b,
                     const Rect* sourceRect = nullptr);
  void BlitShaded(int x, int y, const Surface* source, const Rect* sourceRect = nullptr);
  void BlitSecondPass(int x, int y, const Surface* source, const Rect* sourceRect = nullptr);
  void BlitRotated(int x, int y, float angle, const Surface* source);
  void BlitStretched(const Rect& destination, const Surface* source, const Rect* sourceRect = nullptr);
  void BlitStretchedWithMask(const Rect& destination, const Surface* colour, const Surface* mask,
                             const Rect* sourceRect = nullptr);

  void DrawLine(int x1, int y1, int x2, int y2, uint16_t colour);
  void DrawHLine(int x, int y, int length, uint16_t colour);
  void DrawVLine(int x, int y, int length, uint16_t colour);
  void FillRect(const Rect& rect, uint16_t colour);

 private:
  void PlotSpan(int x, int y, int count, uint16_t colour);

  BackBufferSource* backBuffer_;
  Surface* target_ = nullptr;
  bool targetIsBackBuffer_ = true;
  Rect clip_;
  int alpha_ = 255;
};

}  // namespace platform
