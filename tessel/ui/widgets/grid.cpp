/*
 * Divides a frame into cells by percentage shares and places a child frame in each occupied one.
 * LayoutMessageBox and DrawSelf both take cell positions from Spans, so the grid lines agree with
 * the layout. Both read the frame's kept copy of the props, whose deep copy gives it arrays
 * independent of the caller's.
 */
#include "tessel/ui/widgets/grid.h"

namespace {

int32_t* CopyShares(const int32_t* shares, int32_t count) {
  if (count <= 0) return nullptr;
  // Shares that do not divide evenly leave a remainder: three columns get 33 each, so the last 1
  // per cent of the width belongs to no column.
  int32_t* out = new int32_t[count];
  // Equal shares go through floating point like the layout does: 8 rows get
  // 12 each, not 12.5.
  for (int32_t i = 0; i < count; ++i)
    out[i] = shares != nullptr ? shares[i] : static_cast<int32_t>(100.0 / count);
  return out;
}

// Column starts and sizes: accumulated in floating point, truncated per cell.
void Spans(int32_t extent, const int32_t* shares, int32_t count, int32_t index, int32_t* start,
           int32_t* size) {
  double at = 0.0;
  // Truncating after the sum keeps lost fractions from piling up. With an extent of 150 and four
  // shares of 25, each 37.5, the starts are 0, 37, 75 and 112 and every size is 37; adding up
  // truncated sizes would put the last start at 111.
  for (int32_t k = 0; k < index; ++k) at += extent * shares[k] * 0.01;
  *start = static_cast<int32_t>(at);
  *size = static_cast<int32_t>(extent * shares[index] * 0.01);
  (void)count;
}

}  // namespace

CTsGridProps::CTsGridProps(const CTsGridProps& other)
    : CTsFrameProps(other),
      m_columns(other.m_columns > 0 ? other.m_columns : 0),
      m_rows(other.m_rows > 0 ? other.m_rows : 0),
      m_spacing(other.m_spacing),
      m_gridLines(other.m_gridLines),
      m_ownsArrays(true) {
  // Negative counts have already become 0 in the initialisers, and the allocations and loops below
  // rely on that.
  m_columnWidths = CopyShares(other.m_columnWidths, m_columns);
  m_rowHeights = CopyShares(other.m_rowHeights, m_rows);
  if (m_columns > 0) {
    m_cells = new TsGridCell*[m_columns];
    for (int32_t c = 0; c < m_columns; ++c) {
      m_cells[c] = m_rows > 0 ? new TsGridCell[m_rows] : nullptr;
      // Cells are copied by value, so the copy points at the same child frames. A missing column
      // keeps default cells, without a child.
      if (other.m_cells != nullptr && other.m_cells[c] != nullptr)
        for (int32_t r = 0; r < m_rows; ++r) m_cells[c][r] = other.m_cells[c][r];
    }
  }
}

CTsGridProps::~CTsGridProps() {
  // Only the copy constructor sets the flag, so props filled in by a caller leave their arrays to
  // that caller.
  if (!m_ownsArrays) return;
  delete[] m_columnWidths;
  delete[] m_rowHeights;
  if (m_cells != nullptr) {
    // The count must still be the one the array was made with, so m_columns must not change on an
    // owning copy.
    for (int32_t c = 0; c < m_columns; ++c) delete[] m_cells[c];
    delete[] m_cells;
  }
}

CTsFrameProps* CTsGridProps::Clone() const {
  return new CTsGridProps(*this);
}

// The cast depends on Clone returning a whole CTsGridProps.
CTsFrameGrid::CTsFrameGrid(const CTsGridProps& props)
    : CTsFrame(props), m_grid(static_cast<CTsGridProps*>(m_props)) {}

void CTsFrameGrid::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  const int32_t width = right - left;
  const int32_t height = bottom - top;
  // An empty or inverted frame leaves the children at their earlier bounds.
  if (width <= 0 || height <= 0 || m_grid->m_cells == nullptr) return;
  const int32_t s = m_grid->m_spacing;
  for (int32_t c = 0; c < m_grid->m_columns; ++c) {
    int32_t x = 0, w = 0;
    Spans(width, m_grid->m_columnWidths, m_grid->m_columns, c, &x, &w);
    for (int32_t r = 0; r < m_grid->m_rows; ++r) {
      const TsGridCell& cell = m_grid->m_cells[c][r];
      if (cell.child == nullptr) continue;
      int32_t y = 0, h = 0;
      Spans(height, m_grid->m_rowHeights, m_grid->m_rows, r, &y, &h);
      // The spacing comes off each side: a cell at x 37, 37 wide, with left 10 and spacing 2,
      // gives 49 to 82.
      const int32_t l = left + x + s, t = top + y + s, rr = left + x + w - s, b = top + y + h - s;
      if (cell.fill != 0) {
        cell.child->SetBounds(l, t, rr, b);
      } else {
        const int32_t cw = cell.child->GetWidth(), ch = cell.child->GetHeight();
        // The child keeps its own size: one 20 wide in 49 to 82 lands at 55 to 75. One larger than
        // the cell gets a negative offset and overhangs both sides.
        const int32_t cl = l + ((rr - l) - cw) / 2, ct = t + ((b - t) - ch) / 2;
        cell.child->SetBounds(cl, ct, cl + cw, ct + ch);
      }
    }
  }
}

void CTsFrameGrid::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (!m_grid->m_gridLines || target == nullptr) return;
  const TsRect& bounds = GetBounds();
  const int32_t width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  if (width <= 0 || height <= 0) return;
  for (int32_t c = 0; c < m_grid->m_columns; ++c) {
    int32_t x = 0, w = 0;
    Spans(width, m_grid->m_columnWidths, m_grid->m_columns, c, &x, &w);
    for (int32_t r = 0; r < m_grid->m_rows; ++r) {
      int32_t y = 0, h = 0;
      Spans(height, m_grid->m_rowHeights, m_grid->m_rows, r, &y, &h);
      // The lines follow the full cell, without the spacing, and empty cells are outlined too.
      target->FrameRect(clip, alpha, bounds.left + x, bounds.top + y, bounds.left + x + w, bounds.top + y + h,
                        0x0000FF);
    }
  }
}
