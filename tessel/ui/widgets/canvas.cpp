/*
 * Keeps the strokes on an off-screen bitmap in the frame's own coordinates, with the key colour
 * standing for empty. SetVisible makes the bitmap, OnStylus draws into it and asks for a redraw,
 * and DrawSelf lays it over a white veil. There is no bitmap before the first show, so the drawing
 * code checks for null.
 */
#include "tessel/ui/widgets/canvas.h"

#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"

CTsFrameCanvas::CTsFrameCanvas(const CTsFrameProps& props) : CTsFrame(props) {}

bool CTsFrameCanvas::SetVisible(bool on) {
  if (on && m_surface == nullptr) {
    m_surface = std::make_unique<CTsBitmapImage>();
    m_surface->CreateBlank(GetWidth(), GetHeight());
    m_surface->SetColourKey(kKeyColour);
    Clear();
  }
  return CTsFrame::SetVisible(on);
}

void CTsFrameCanvas::Clear() {
  if (m_surface == nullptr) return;
  const TsRect whole{0, 0, m_surface->GetWidth(), m_surface->GetHeight()};
  m_surface->FillRect(whole, 255, whole.left, whole.top, whole.right, whole.bottom, kKeyColour);
}

uint32_t CTsFrameCanvas::GetBrushColour() const {
  return m_brushColour;
}

void CTsFrameCanvas::SetBrushColour(uint32_t colour) {
  m_brushColour = colour;
}

void CTsFrameCanvas::SetVeilAlpha(int32_t alpha) {
  m_veilAlpha = alpha;
}

void CTsFrameCanvas::OnStylus() {
  CTsStylusState& s = g_stylusState;
  if (!s.m_held) return;
  if (m_surface != nullptr) {
    const int32_t x2 = s.m_currentX - m_bounds.left, y2 = s.m_currentY - m_bounds.top;
    // The delta leads back to the previous point: with the frame's left edge at 10, a stylus at 60
    // and a delta of 8, the segment runs from 42 to 50.
    const int32_t x1 = x2 - s.m_deltaX, y1 = y2 - s.m_deltaY;
    // The brush starts out in the key colour, so a new canvas erases until SetBrushColour is
    // called.
    const bool erasing = m_brushColour == kKeyColour;
    const int32_t k = erasing ? 4 : 1;
    const TsRect whole{0, 0, m_surface->GetWidth(), m_surface->GetHeight()};
    // Drawn strokes get soft edges; erasing clears the whole brush.
    for (int32_t dy = -k; dy <= k; ++dy)
      for (int32_t dx = -k; dx <= k; ++dx) {
        const int32_t a = (dx == 0 && dy == 0) || erasing ? 255 : 155;
        m_surface->DrawLine(whole, a, x1 + dx, y1 + dy, x2 + dx, y2 + dy, m_brushColour);
      }
  }
  Invalidate();
  // Set without a surface too, so a held stylus counts as handled either way.
  s.m_consumed = true;
}

void CTsFrameCanvas::DrawSelf(CTsImage* target, const TsRect& clip, int32_t) {
  CTsImage* t = target != nullptr ? target : g_screen.GetBackBufferImage();
  if (t == nullptr) return;
  t->FillRect(clip, m_veilAlpha, m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom, 0xFFFFFF);
  if (m_surface == nullptr) return;
  m_surface->Blit(clip, 150, 0, 0, m_surface->GetWidth(), m_surface->GetHeight(), m_bounds.left, m_bounds.top,
                  t);
}
