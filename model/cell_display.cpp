/*
 * Wipes cell display records and turns a digit into text. Reset goes through Clear, so a field
 * added there is covered by both.
 */
#include "model/cell_display.h"

#include "tessel/base/ts_string.h"

CCellDisplayState g_cellDisplay[kCellDisplayCount];

void CCellDisplayState::Reset() {
  Clear(1);
  tier = 0;
  points = 0;
}

void CCellDisplayState::Clear(int flag) {
  given = 0;
  digit = 0;
  markKind = 0;
  markShapes = 0;
  pencilMarks = 0;
  candidates = 0;
  greyMarks = 0;
  redMarks = 0;
  if (flag != 0) colourMark = 0;
}

void CCellDisplayState::ClearPoints() {
  tier = 0;
  points = 0;
}

void CCellDisplayState::DigitText(CTsString& text) const {
  if (digit == 0) {
    text.Assign(u"");
    return;
  }
  // Digit 7 gives u'7'; the sum yields a digit only for 1 to 9.
  const char16_t unit[2] = {static_cast<char16_t>(u'0' + digit), 0};
  text.Assign(unit);
}
