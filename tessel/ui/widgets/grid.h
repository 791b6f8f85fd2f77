// A frame that lays out child frames in columns and rows whose sizes are
// percentages of its own width and height.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/ui/core/frame.h"

struct TsGridCell {
  CTsFrame* child = nullptr;  // not owned; null leaves the cell empty
  uint8_t fill = 1;           // stretch the child over the cell, else centre it
  uint8_t spare = 1;
};

class CTsGridProps : public CTsFrameProps {
 public:
  CTsGridProps() = default;
  // The copy owns its arrays; missing width or height arrays become equal
  // shares, and missing cells become empty cells.
  CTsGridProps(const CTsGridProps& other);
  CTsGridProps& operator=(const CTsGridProps&) = delete;
  ~CTsGridProps() override;

  // Whole: the grid reads every field through its kept copy.
  CTsFrameProps* Clone() const override;

  int32_t m_columns = 0;
  int32_t m_rows = 0;
  int32_t* m_columnWidths = nullptr;  // percentages of the width
  int32_t* m_rowHeights = nullptr;    // percentages of the height
  int32_t m_spacing = 0;              // inset on every side of each cell
  bool m_gridLines = true;
  // m_cells[column][row]
  TsGridCell** m_cells = nullptr;

 private:
  bool m_ownsArrays = false;
};

class CTsFrameGrid : public CTsFrame {
 public:
  explicit CTsFrameGrid(const CTsGridProps& props);

  CTsGridProps* GridProps() const { return m_grid; }

  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;

 private:
  CTsGridProps* m_grid;
};
