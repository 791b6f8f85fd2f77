/*
 * Fills a cell's display record with non-zero values, calls one of its clearing methods and checks
 * which fields went to zero. Marked supplies the filled record and ExpectMarksCleared holds the
 * checks that Clear and Reset share, so a test adds just the fields in which they differ. The last
 * two tests cover the digit's text and the global records.
 */
#include "model/cell_display.h"

#include <gtest/gtest.h>

#include "tessel/base/ts_string.h"

namespace {

// Every field checked below starts non-zero, so a zero found later comes from the call under test.
CCellDisplayState Marked() {
  CCellDisplayState c;
  c.given = 1;
  c.digit = 4;
  c.markKind = 7;
  c.markShapes = 0x21;
  c.colourMark = 3;
  c.pencilMarks = 0x1FF;
  c.candidates = 0x11;
  c.greyMarks = 0x22;
  c.redMarks = 0x44;
  c.tier = 12;
  c.points = 1500;
  return c;
}

// Leaves out colourMark, tier and points, whose fate depends on the call: Clear(0) keeps all
// three, Clear(1) drops the colour mark, Reset zeroes them all.
void ExpectMarksCleared(const CCellDisplayState& c) {
  EXPECT_EQ(c.given, 0);
  EXPECT_EQ(c.digit, 0);
  EXPECT_EQ(c.markKind, 0);
  EXPECT_EQ(c.markShapes, 0);
  EXPECT_EQ(c.pencilMarks, 0);
  EXPECT_EQ(c.candidates, 0);
  EXPECT_EQ(c.greyMarks, 0);
  EXPECT_EQ(c.redMarks, 0);
}

TEST(CellDisplay, ClearKeepsTheColourMarkUnlessAskedAndAlwaysThePoints) {
  CCellDisplayState keep = Marked();
  keep.Clear(0);
  ExpectMarksCleared(keep);
  EXPECT_EQ(keep.colourMark, 3);
  EXPECT_EQ(keep.tier, 12);
  EXPECT_EQ(keep.points, 1500);

  CCellDisplayState drop = Marked();
  drop.Clear(1);
  ExpectMarksCleared(drop);
  EXPECT_EQ(drop.colourMark, 0);
  EXPECT_EQ(drop.tier, 12);
  EXPECT_EQ(drop.points, 1500);
}

TEST(CellDisplay, ResetClearsEverythingAndClearPointsOnlyTheScore) {
  CCellDisplayState reset = Marked();
  reset.Reset();
  ExpectMarksCleared(reset);
  EXPECT_EQ(reset.colourMark, 0);
  EXPECT_EQ(reset.tier, 0);
  EXPECT_EQ(reset.points, 0);

  CCellDisplayState points = Marked();
  points.ClearPoints();
  EXPECT_EQ(points.tier, 0);
  EXPECT_EQ(points.points, 0);
  EXPECT_EQ(points.digit, 4);
  EXPECT_EQ(points.colourMark, 3);
  EXPECT_EQ(points.candidates, 0x11);
}

TEST(CellDisplay, DigitTextIsEmptyOrTheDigit) {
  CCellDisplayState c;
  CTsString text;
  // The old text shows that digit 0 empties the string instead of leaving it alone.
  text.Assign(u"old");
  c.DigitText(text);
  EXPECT_TRUE(text.Equals(u""));
  for (int d = 1; d <= 9; ++d) {
    c.digit = static_cast<int16_t>(d);
    c.DigitText(text);
    const char16_t want[2] = {static_cast<char16_t>(u'0' + d), 0};
    EXPECT_TRUE(text.Equals(want)) << d;
    EXPECT_EQ(text.Length(), 1);
  }
}

TEST(CellDisplay, GlobalRecordsStartEmpty) {
  for (const CCellDisplayState& c : g_cellDisplay) {
    ExpectMarksCleared(c);
    EXPECT_EQ(c.colourMark, 0);
    EXPECT_EQ(c.tier, 0);
    EXPECT_EQ(c.points, 0);
  }
}

}  // namespace
