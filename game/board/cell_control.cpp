/*
 * Paints one cell as a stack of translucent layers over its tile, combining its own record with
 * the shared overlay record. DrawFace picks the tile from the overlay's tier, then DrawCaption
 * runs the layers in an order set by the game mode and an option. The Blackout fade is the one
 * layer that keeps state between draws: it reads g_digitCounts, which the board must fill before
 * its cells draw, and advances g_blackoutFade, shared by all cells of a digit.
 */
#include "game/board/cell_control.h"

#include "game/board/mark_colours.h"
#include "game/resources/game_resources.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/ui/core/screen.h"

int16_t g_digitCounts[10] = {};
float g_blackoutFade[10] = {100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f};

namespace {

// Stands in for the overlay when m_display is null, so the drawing code needs no null tests.
const CCellDisplayState kNoOverlay;

bool HiRes() {
  return g_screen.m_metrics.m_hiRes != 0;
}

// The colour of the kind-coloured hint shapes; 0 for a kind without one.
uint32_t HintKindColour(int16_t kind) {
  switch (kind) {
    case 2:
      return 0x78FF78;
    case 3:
      return 0x4678FF;
    case 5:
      return 0x28FAFA;
    case 6:
      return 0x969696;
    case 7:
      return 0xFFFF64;
    case 8:
      return 0xFF64FF;
    default:
      return 0;
  }
}

// A digit that has all nine of its cells on a Blackout board.
bool CompleteInBlackout(int16_t digit) {
  // The range test comes first because number pad keys carry digits past 9, which would index
  // outside the array.
  return digit >= 1 && digit <= 9 && g_digitCounts[digit] == 9;
}

}  // namespace

bool BlackoutPlaying() {
  return g_blackoutOn != 0 && g_gameMode == 3;
}

// The style is taken before the runs, which need its pencil font. Run i holds digit i + 1 and
// matches bit i of the mark masks.
CCellControl::CCellControl(const CTsImageButtonProps& props) : CTsFrameImageButton(props) {
  m_own.Clear(1);
  if (g_gameResources != nullptr) m_style = g_gameResources->m_cellStyle;
  static constexpr const char16_t* kDigits[9] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"};
  for (int i = 0; i < 9; ++i) {
    m_pencilRuns[i].SetFont(m_style.m_pencilFont);
    m_pencilRuns[i].Assign(kDigits[i]);
    m_pencilRuns[i].SetColour(static_cast<uint32_t>(g_options.pencilColour));
  }
}

const CCellDisplayState& CCellControl::Overlay() const {
  return m_display != nullptr ? *m_display : kNoOverlay;
}

// The image and the painter hold handles of their own beside those in the style, so each one is
// released.
void CCellControl::OnSkipDraw() {
  m_image.Release();
  m_style.m_tiles.Release();
  m_style.m_pencilFont.Release();
  m_skin.m_painter.m_font.Release();
  for (CTsTextRun& run : m_pencilRuns) run.m_font.Release();
}

void CCellControl::DrawFace(CTsImage* target, const TsRect& clip, int32_t alpha) {
  const int32_t tier = Overlay().tier;
  const int32_t cell = tier >= 0 && tier <= 10 ? tier : 1;
  // Both states get the same strip cell, so pressing does not change the tile. They must be set
  // before the base class draws.
  m_normalCell = cell;
  m_pressedCell = cell;
  CTsFrameImageButton::DrawFace(target, clip, alpha);
}

// Layers drawn later lie on top. Blackout always puts the digit above the marks; otherwise the
// option decides whether highlights go under or over it.
void CCellControl::DrawCaption(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (BlackoutPlaying()) {
    DrawBlackoutFade(target, clip, alpha);
    DrawHintShapes(target, clip, alpha);
    DrawColourMark(target, clip, alpha);
    DrawCandidateMarks(target, clip, alpha);
    DrawDigitOrPencil(target, clip, alpha);
  } else if (g_options.numbersOverHighlights) {
    DrawHintShapes(target, clip, alpha);
    DrawColourMark(target, clip, alpha);
    DrawCandidateMarks(target, clip, alpha);
    DrawDigitOrPencil(target, clip, alpha);
  } else {
    DrawDigitOrPencil(target, clip, alpha);
    DrawHintShapes(target, clip, alpha);
    DrawColourMark(target, clip, alpha);
    DrawCandidateMarks(target, clip, alpha);
  }
}

void CCellControl::DrawBlackoutFade(CTsImage* target, const TsRect& clip, int32_t alpha) {
  const int16_t d = m_own.digit;
  // The keys of the number pad carry digits past 9; they never fade.
  if (d < 0 || d > 9) return;
  // Losing one of the nine digits resets the fade, so completing the digit again starts it afresh.
  if (d == 0 || g_digitCounts[d] != 9) {
    g_blackoutFade[d] = 100.0f;
    return;
  }
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  float& fade = g_blackoutFade[d];
  // v runs from 0 at fade 100 towards -255 at fade 0. With alpha 255, fade 100 gives a fill alpha
  // of 0, fade 50 gives 127 and fade 0.1 gives 254.
  const int v = static_cast<int>((100.0 - fade) * 0.01 * -255.0);
  const int32_t inset = HiRes() ? 2 : 1;
  const TsRect& b = m_bounds;
  t->FillRect(clip, (((1 - v) * (alpha + 1)) >> 8) - 1, b.left + inset, b.top + inset, b.right, b.bottom,
              0x5A5A5A);
  // The fade is shared, so each of the digit's nine cells moves it on when drawn. It takes about
  // 135 such draws, or 15 full redraws, to fall below 0.1; until then each draw asks for another.
  fade = fade * 0.95f;
  if (static_cast<double>(fade) > 0.1) Invalidate();
}

// The side bars fit between the top and bottom bars without overlapping, since a translucent
// colour would look darker where it was laid twice. In a 26-pixel cell the bars are 4 pixels thick
// and leave 5 to 22 open.
void CCellControl::FillFrame(CTsImage* t, const TsRect& clip, int32_t alpha, uint32_t colour) {
  const TsRect& b = m_bounds;
  const int32_t L = b.left, T = b.top, R = b.right, B = b.bottom;
  if (HiRes()) {
    t->FillRect(clip, alpha, L + 2, T + 2, R, T + 10, colour);
    t->FillRect(clip, alpha, L + 2, B - 8, R, B, colour);
    t->FillRect(clip, alpha, L + 2, T + 10, L + 10, B - 8, colour);
    t->FillRect(clip, alpha, R - 8, T + 10, R, B - 8, colour);
  } else {
    t->FillRect(clip, alpha, L + 1, T + 1, R, T + 5, colour);
    t->FillRect(clip, alpha, L + 1, B - 4, R, B, colour);
    t->FillRect(clip, alpha, L + 1, T + 5, L + 5, B - 4, colour);
    t->FillRect(clip, alpha, R - 4, T + 5, R, B - 4, colour);
  }
}

// Each bit of markShapes adds a shape, and several can be set together. Shapes 0x1, 0x2, 0x4, 0x8
// and 0x20 take the colour of the hint kind and are skipped when it has none; the other four
// frames have fixed colours and ignore the kind.
void CCellControl::DrawHintShapes(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  const CCellDisplayState& o = Overlay();
  const int32_t a = TsCombineAlpha(alpha, 126);
  const int16_t shapes = o.markShapes;
  const TsRect& b = m_bounds;
  const int32_t L = b.left, T = b.top, R = b.right, B = b.bottom;
  const bool hi = HiRes();
  const uint32_t colour = HintKindColour(o.markKind);
  if (o.markKind != 0 && colour != 0) {
    // This square exactly fills the opening that FillFrame leaves, so it can be combined with a
    // frame.
    if (shapes & 0x4) {
      if (hi)
        t->FillRect(clip, a, L + 10, T + 10, R - 8, B - 8, colour);
      else
        t->FillRect(clip, a, L + 5, T + 5, R - 4, B - 4, colour);
    }
    // A vertical bar, 9 to 17 across in a 26-pixel cell; 0x2 below is its horizontal counterpart.
    if (shapes & 0x8) {
      if (hi)
        t->FillRect(clip, a, L + 19, T + 2, R - 17, B, colour);
      else
        t->FillRect(clip, a, L + 9, T + 1, R - 9, B, colour);
    }
    if (shapes & 0x2) {
      if (hi)
        t->FillRect(clip, a, L + 2, T + 19, R, B - 17, colour);
      else
        t->FillRect(clip, a, L + 1, T + 9, R, B - 9, colour);
    }
    if (shapes & 0x1) {
      const int32_t inset = hi ? 2 : 1;
      t->FillRect(clip, a, L + inset, T + inset, R, B, colour);
    }
    if (shapes & 0x20) FillFrame(t, clip, a, colour);
  }
  if (shapes & 0x10) FillFrame(t, clip, a, 0x0000FF);
  if (shapes & 0x100) FillFrame(t, clip, a, 0x00FF00);
  if (shapes & 0x40) FillFrame(t, clip, a, 0xFF0000);
  if (shapes & 0x80) FillFrame(t, clip, a, 0xFFFF00);
}

void CCellControl::DrawColourMark(CTsImage* target, const TsRect& clip, int32_t alpha) {
  const int16_t mark = Overlay().colourMark;
  if (mark == 0) return;
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  FillFrame(t, clip, TsCombineAlpha(alpha, 201), MarkColour(mark));
}

// Bit 3 * i + k stands for digit 3 * i + k + 1, in row i and column k of a 3 x 3 layout. In a
// 26-pixel cell, digit 6 gets the square from (18, 10) to (25, 17). Grey wins when a digit is in
// both masks.
void CCellControl::DrawCandidateMarks(CTsImage* target, const TsRect& clip, int32_t alpha) {
  const CCellDisplayState& o = Overlay();
  if (((o.greyMarks | o.redMarks) & 511) == 0) return;
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  const int32_t a = TsCombineAlpha(alpha, 181);
  const TsRect& b = m_bounds;
  const int32_t w3 = (b.right - b.left) / 3;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) {
      const int bit = 1 << (3 * i + k);
      if (((o.greyMarks | o.redMarks) & bit) == 0) continue;
      const int32_t x = b.left + 2 + k * w3;
      t->FillRect(clip, a, x, b.top + i * w3 + 2, x + w3 - 1, b.top + (i + 1) * w3 + 1,
                  (o.greyMarks & bit) != 0 ? 0x969696 : 0x0032FF);
    }
  }
}

// Colours are read from the options at each draw, so a change shows at the next one. Givens keep
// the colour their painter already has.
void CCellControl::DrawDigitOrPencil(CTsImage* target, const TsRect& clip, int32_t alpha) {
  for (CTsTextRun& run : m_pencilRuns) run.SetColour(static_cast<uint32_t>(g_options.pencilColour));
  if (!m_own.given) m_skin.m_painter.SetColour(static_cast<uint32_t>(g_options.digitColour));
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  const TsRect& b = m_bounds;
  if (m_own.digit == 0) {
    // Here a set bit means the mark is shown, the opposite of board.pencil. Marks from either
    // record appear.
    const int marks = (m_own.pencilMarks | Overlay().candidates) & 511;
    if (marks == 0) return;
    const int32_t s = HiRes() ? 2 : 1;
    const int32_t w3 = (b.right - b.left) / 3;
    CTsImage* scratch = TsFontScratch();
    for (int i = 0; i < 3; ++i) {
      for (int k = 0; k < 3; ++k) {
        if ((marks & (1 << (3 * i + k))) == 0) continue;
        const int32_t x = b.left + k * w3 + s;
        m_pencilRuns[3 * i + k].Draw(clip, alpha, x, b.top + i * w3 + s + 1, x + w3,
                                     b.top + (i + 1) * w3 + s + 1, 0, 0, scratch, t, true, true);
      }
    }
    return;
  }
  // A completed Blackout digit is not drawn at all; the fade covers its cell instead.
  if (BlackoutPlaying() && CompleteInBlackout(m_own.digit)) return;
  // The text comes from m_caption, while m_own.digit only decides whether it is drawn. Code that
  // changes the digit must therefore update the caption too.
  m_skin.m_painter.Draw(m_caption.Buffer(), clip, TsCombineAlpha(FaceAlpha(), alpha), b.left, b.top, b.right,
                        b.bottom, 0, 0, TsFontScratch(), t, true, true);
}
