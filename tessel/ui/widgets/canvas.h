// The canvas: a scribble pad laid over whatever lies below it. The stylus
// draws strokes on an off-screen surface the size of the frame; drawing in
// the key colour 0xFF00FF erases, with a wider brush.
//
// The surface is made on the first show, with the frame's size at that
// moment, and lives until the canvas is destroyed; hiding keeps the strokes.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "tessel/base/object.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/gfx/image.h"

class CTsFrameCanvas : public CTsFrame {
 public:
  static constexpr uint32_t kKeyColour = 0xFF00FF;

  explicit CTsFrameCanvas(const CTsFrameProps& props);
  ~CTsFrameCanvas() override = default;

  // The first show makes the surface and clears it.
  bool SetVisible(bool on) override;
  // While the stylus is held: the segment since the last event, drawn with
  // a square brush, 9 x 9 when erasing, 3 x 3 otherwise.
  void OnStylus() override;
  // A white veil at the veil alpha, then the strokes at alpha 150; the
  // caller's alpha is not applied.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;

  // Every pixel back to the key colour (transparent).
  virtual void Clear();
  virtual uint32_t GetBrushColour() const;
  virtual void SetBrushColour(uint32_t colour);
  virtual void SetVeilAlpha(int32_t alpha);

  CTsBitmapImage* Surface() const { return m_surface.get(); }

  std::unique_ptr<CTsBitmapImage> m_surface;
  uint32_t m_brushColour = kKeyColour;
  int32_t m_veilAlpha = 100;
  CTsObject m_object;
};
