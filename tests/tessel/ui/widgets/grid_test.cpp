/*
 * Checks the child bounds a grid works out from percentage shares of its own size. Tests put
 * children into the cell table through Place and then call SetBounds on the grid, which runs the
 * layout, so cells and child sizes are set first.
 */
#include "tessel/ui/widgets/grid.h"

#include <gtest/gtest.h>

namespace {

// Puts a fresh child into every cell of column c, row r as the owners do.
CTsFrame* Place(CTsFrameGrid& grid, int32_t c, int32_t r, bool fill = true) {
  CTsFrame* child = new CTsFrame(CTsFrameProps());
  grid.AddChild(child);
  // The layout reaches the child and its fill flag through this entry, indexed by column first.
  grid.GridProps()->m_cells[c][r] = TsGridCell{child, static_cast<uint8_t>(fill ? 1 : 0), 1};
  return child;
}

TEST(GridTest, ColumnsStartAtAccumulatedSharesAndAreTruncatedPerCell) {
  int32_t widths[] = {37, 12, 2, 37, 12};
  CTsGridProps props;
  props.m_columns = 5;
  props.m_rows = 1;
  props.m_columnWidths = widths;
  CTsFrameGrid grid(props);
  CTsFrame* children[5];
  for (int32_t c = 0; c < 5; ++c) children[c] = Place(grid, c, 0);
  grid.SetBounds(10, 20, 210, 120);

  // Of 200 pixels, shares 37, 12 and 2 give 74, 24 and 4; column 3 starts after 51 percent, at
  // 102.
  const int32_t left[] = {0, 74, 98, 102, 176};
  const int32_t width[] = {74, 24, 4, 74, 24};
  for (int32_t c = 0; c < 5; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(children[c]->GetBounds().left, 10 + left[c]);
    EXPECT_EQ(children[c]->GetBounds().right, 10 + left[c] + width[c]);
    EXPECT_EQ(children[c]->GetBounds().top, 20);
    EXPECT_EQ(children[c]->GetBounds().bottom, 120);
  }
  // The kept copy owns its own array: the caller's may go away.
  EXPECT_NE(grid.GridProps()->m_columnWidths, widths);
}

TEST(GridTest, MissingShareArraysBecomeTruncatedEqualShares) {
  CTsGridProps props;
  props.m_columns = 1;
  props.m_rows = 8;
  CTsFrameGrid grid(props);
  for (int32_t r = 0; r < 8; ++r) EXPECT_EQ(grid.GridProps()->m_rowHeights[r], 12);
  EXPECT_EQ(grid.GridProps()->m_columnWidths[0], 100);
  CTsFrame* last = Place(grid, 0, 7);
  grid.SetBounds(0, 0, 50, 200);
  // Eight shares of 12 cover 96 percent: the last row starts at 84 percent of 200 and is 24 high,
  // leaving 8 pixels unused.
  EXPECT_EQ(last->GetBounds().top, 168);
  EXPECT_EQ(last->GetBounds().bottom, 192);
}

TEST(GridTest, SpacingInsetsAndNonFillingChildIsCentred) {
  CTsGridProps props;
  props.m_columns = 2;
  props.m_rows = 1;
  props.m_spacing = 3;
  CTsFrameGrid grid(props);
  CTsFrame* filled = Place(grid, 0, 0);
  CTsFrame* centred = Place(grid, 1, 0, false);
  centred->SetWidth(20);
  centred->SetHeight(10);
  grid.SetBounds(0, 0, 100, 50);

  const TsRect& f = filled->GetBounds();
  EXPECT_EQ(f.left, 3);
  EXPECT_EQ(f.top, 3);
  EXPECT_EQ(f.right, 47);
  EXPECT_EQ(f.bottom, 47);
  const TsRect& c = centred->GetBounds();
  // Column 1 spans 50 to 100, so the 20-wide child starts at 50 + (50 - 20) / 2 = 65.
  EXPECT_EQ(c.left, 65);
  EXPECT_EQ(c.top, 20);
  EXPECT_EQ(c.right, 85);
  EXPECT_EQ(c.bottom, 30);
}

TEST(GridTest, EmptyGridOrFrameWithoutAreaLaysOutNothing) {
  CTsGridProps none;
  CTsFrameGrid empty(none);
  empty.SetBounds(0, 0, 100, 100);  // no columns: nothing to touch

  CTsGridProps props;
  props.m_columns = 1;
  props.m_rows = 1;
  CTsFrameGrid grid(props);
  CTsFrame* child = Place(grid, 0, 0);
  child->SetBounds(1, 2, 3, 4);
  // Left equals right, so there is no width to share and the child keeps its earlier bounds.
  grid.SetBounds(10, 10, 10, 60);
  EXPECT_EQ(child->GetBounds().left, 1);
  EXPECT_EQ(child->GetBounds().bottom, 4);
}

}  // namespace
