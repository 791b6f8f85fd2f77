/*
 * Samples the back buffer under the stylus, so the picked colour is whatever is drawn at that
 * point, not a value worked out from palette coordinates. PickColour stores the colour before it
 * fires the signal, so a handler can already read m_pickedColour. DrawSelf supplies the palette
 * the stylus samples.
 */
#include "tessel/ui/widgets/colour_picker.h"

#include "platform/gfx/surface.h"
#include "platform/kit/display.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/skin_manager.h"

uint32_t TsColourFromRGB565(uint16_t pixel) {
  // Each channel moves to the top of its byte, so white, 0xFFFF, gives 248, 252 and 248, or
  // 0xF8FCF8.
  const uint32_t red = static_cast<uint32_t>(pixel >> 11) << 3;
  const uint32_t green = static_cast<uint32_t>((pixel >> 5) & 63) << 2;
  const uint32_t blue = static_cast<uint32_t>(pixel & 31) << 3;
  return red | green << 8 | blue << 16;
}

void CTsFrameColourPicker::OnStylus() {
  if (g_stylusState.m_down || g_stylusState.m_move) PickColour();
}

void CTsFrameColourPicker::PickColour() {
  if (g_screen.m_display == nullptr) return;
  // Outside the surface the pixel reads as 0.
  const platform::Surface* back = g_screen.m_display->GetBackBuffer();
  m_pickedColour =
      TsColourFromRGB565(platform::GetPixel(back, g_stylusState.m_currentX, g_stylusState.m_currentY));
  // The event stays null until ColourPickedSignal is first called; the colour is stored
  // regardless.
  if (m_colourPicked != nullptr) m_colourPicked->Fire(CTsEventArgs(0, 0, this, 0));
}

CTsEvent* CTsFrameColourPicker::ColourPickedSignal() {
  if (m_colourPicked == nullptr) m_colourPicked = CreateNamedEvent(this, m_name.Buffer(), u"");
  return m_colourPicked;
}

void CTsFrameColourPicker::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (target == nullptr) target = g_screen.GetBackBufferImage();
  if (target == nullptr) return;
  // The outline needs no skin, so it is drawn even when no palette can be.
  target->FrameRect(clip, alpha, m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom, 0x000000);
  if (g_skinManager == nullptr) return;
  CTsImage* palette = g_skinManager->m_images[CTsSkinManager::kColourPicker].GetImage();
  if (palette == nullptr) return;
  const TsRect whole{0, 0, palette->GetWidth(), palette->GetHeight()};
  palette->BlitStretched(clip, alpha, whole, m_bounds, target);
}
