/*
 * Draws and measures strings with the font image behind a handle. The first call that needs the
 * font acquires it through GetImage, and without a font the results are 0. Draw measures first and
 * passes the same glyph array on to DrawText.
 */
#include "tessel/ui/gfx/text_painter.h"

#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/skin_manager.h"

void CTsTextPainter::CopyFrom(const CTsTextPainter& other) {
  SetFont(other.m_font);
  SetColour(other.m_colour);
}

int32_t CTsTextPainter::Draw(const char16_t* text, const TsRect& clip, int32_t alpha, int32_t left,
                             int32_t top, int32_t right, int32_t bottom, int32_t xOffset, int32_t yOffset,
                             CTsImage* scratch, CTsImage* target, bool centreHorizontally,
                             bool centreVertically) {
  CTsImage* font = m_font.GetImage();
  if (font == nullptr) return 0;
  const int32_t width = font->GetTextWidth(text, &m_glyphs);
  const int32_t height = font->GetTextHeight(text);
  // Fonts with an opacity surface take the colour; keyed fonts keep theirs.
  font->SetFontColour(m_colour);
  // A null target means the screen's back buffer.
  if (target == nullptr) target = g_screen.GetBackBufferImage();
  // The font takes the vertical flag before the horizontal one, the reverse of this method's own
  // order.
  font->DrawText(clip, alpha, left, top, right, bottom, xOffset, yOffset, scratch, target, centreVertically,
                 centreHorizontally, width, height, &m_glyphs);
  return width;
}

int32_t CTsTextPainter::TextWidth(const char16_t* text) {
  CTsImage* font = m_font.GetImage();
  return font == nullptr ? 0 : font->GetTextWidth(text, &m_glyphs);
}

int32_t CTsTextPainter::TextHeight(const char16_t* text) {
  CTsImage* font = m_font.GetImage();
  return font == nullptr ? 0 : font->GetTextHeight(text);
}

void CTsTextPainter::SetFont(const CTsImageHandle& font) {
  m_font.Assign(font);
}

void CTsTextPainter::SetColour(uint32_t colour) {
  m_colour = colour;
}

// Null before the skin manager exists; afterwards its image 0 serves as the scratch.
CTsImage* TsFontScratch() {
  return g_skinManager == nullptr ? nullptr : g_skinManager->m_images[0].GetImage();
}
