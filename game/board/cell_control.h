// One cell of the board (and one key of the number pad): an image-strip
// button that draws, in a fixed order of layers, its tile, the Blackout fade,
// the hint shapes, the colour mark, the candidate squares and its digit or
// pencil marks.
//
// Two records of one type say what it shows: its own copy (digit, given,
// pencil marks), which the controller fills from the document, and the
// overlay record it points at (hints, colour mark, Scramble tier), which
// the engine and the controller write. Nothing is allocated while drawing.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "game/resources/game_styles.h"
#include "model/cell_display.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/text_layout.h"

// How many cells hold each value 0 to 9: counted by the board view at each
// draw of a Blackout game in play mode, all 0 otherwise.
extern int16_t g_digitCounts[10];
// Per digit, how far the darkening of a completed digit has to go: 100 while
// the digit is incomplete, falling by 5 % at each draw of one of its cells.
extern float g_blackoutFade[10];

class CCellControl : public CTsFrameImageButton {
 public:
  // The button of `props`, its own record cleared, the cell style of the game
  // resources and the nine pencil digits in the pencil font and colour. The
  // owner points the strip, the painter, the record and the place.
  explicit CCellControl(const CTsImageButtonProps& props);
  ~CCellControl() override = default;

  // Lets the tile strip and the fonts unload while the cell is hidden.
  void OnSkipDraw() override;
  // The strip cell of the overlay's tier: 0 to 10 as it stands, any other
  // tier cell 1.
  void DrawFace(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // The layers, in the order the game and the options choose.
  void DrawCaption(CTsImage* target, const TsRect& clip, int32_t alpha) override;

  virtual void DrawBlackoutFade(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawColourMark(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawDigitOrPencil(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawHintShapes(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawCandidateMarks(CTsImage* target, const TsRect& clip, int32_t alpha);

  // The overlay record (not owned); a cell without one draws no overlay.
  CCellDisplayState* m_display = nullptr;
  CCellDisplayState m_own;
  CCellStyle m_style;
  // "1" to "9".
  CTsTextRun m_pencilRuns[9];
  int16_t m_column = 0;
  int16_t m_row = 0;

 private:
  const CCellDisplayState& Overlay() const;
  // The four bars of a frame just inside the cell.
  void FillFrame(CTsImage* target, const TsRect& clip, int32_t alpha, uint32_t colour);
};

// A Blackout game in play mode: completed digits fade out of the board.
bool BlackoutPlaying();
