/*
 * Paints the colour-bar button, letting the inherited drawing go first so that the inset colour
 * rectangle lands on top.
 */
#include "game/board/colour_swatch.h"

#include "game/board/mark_colours.h"
#include "tessel/ui/core/screen.h"

void CColourSwatch::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  const int32_t a = IsEnabled() ? alpha : TsCombineAlpha(alpha, 150);
  DrawFace(target, clip, a);
  DrawBorder(target, clip, a);
  DrawCaption(target, clip, a);
  if (m_colourIndex == 0) return;
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  // An edge strip stays uncovered: without m_hiRes, a button spanning 0 to 40 is filled from 4 to
  // 36.
  const int32_t inset = g_screen.m_metrics.m_hiRes ? 8 : 4;
  t->FillRect(clip, alpha, m_bounds.left + inset, m_bounds.top + inset, m_bounds.right - inset,
              m_bounds.bottom - inset, MarkColour(m_colourIndex));
}
