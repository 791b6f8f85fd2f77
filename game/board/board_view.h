// The 9 x 9 board of the game screen. It owns the 81 cell controls and the
// scratch-pad canvas over them; it draws the box backgrounds, the box lines
// and the outer frame under the cells, the region tints and the Greater/Less
// signs over them and the trail of recent moves last; it counts the digits
// for the Blackout fade, runs the Scramble countdown on its 250 ms ticks and
// turns a tap on a cell into one action chosen from the play screen's
// toggles and digit bars.
//
// Cells are indexed 9 x column + row, as everywhere else.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "game/resources/game_styles.h"
#include "platform/gfx/types.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/widgets/text_layout.h"

class CCellControl;
class CTsFrameCanvas;

// The game screen's part in a cell action: the number pad opens beside a
// tapped cell where the game screen places it.
class CBoardViewHost {
 public:
  virtual ~CBoardViewHost() = default;
  // The pad remembers the cell and takes its place beside it (not shown yet).
  virtual void PlaceNumberPad(int column, int row) = 0;
};

class CBoardView : public CTsFrame {
 public:
  static constexpr int kCells = 81;

  // The frame, the board style of the game resources, the cells and the
  // hidden canvas; g_showMoveTrail off.
  explicit CBoardView(const CTsFrameProps& props);
  ~CBoardView() override;

  // Layer 1 is the 250 ms tick: it holds while the game is paused and drives
  // the Scramble countdown.
  void InvalidateLayer(int layer) override;
  // Lets the box background and the sign font unload while the board is hidden.
  void OnSkipDraw() override;
  // Box backgrounds, box lines, outer frame.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // The Blackout digit counts, the frame as usual, then the move trail.
  void Draw(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // Region tints and Greater/Less signs over the cells.
  void DrawAfterChildren(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // The canvas takes the board's rectangle, each cell its place in the grid.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  virtual void CreateCanvas();
  virtual void CreateCells();
  // The centre of cell (column, row) on the screen.
  virtual void GetCellCentre(int column, int row, platform::Point* centre) const;
  // What a tap on cell (column, row) does.
  virtual void CellAction(int column, int row);
  // The clicked signal of every cell; the sender is the cell.
  virtual int OnCellTapped(const CTsEventArgs& args);

  CCellControl* Cell(int column, int row) const {
    return column >= 0 && column < 9 && row >= 0 && row < 9 ? m_cells[9 * column + row] : nullptr;
  }
  CTsFrameCanvas* Canvas() const { return m_canvas; }
  const CBoardStyle& Style() const { return m_style; }

  CTsEventHandler* m_tapHandler = nullptr;
  // Children, owned through the child list.
  CCellControl* m_cells[kCells] = {};
  CTsFrameCanvas* m_canvas = nullptr;
  CBoardStyle m_style;
  // Not owned; set by the game screen. Without one the board places the
  // number pad itself.
  CBoardViewHost* m_host = nullptr;
  // "<", ">", "{" and "}" in the sign font, measured once, so that drawing
  // the signs allocates nothing.
  CTsTextRun m_signs[4];

 private:
  void OnTick();
  void DrawMoveTrail(CTsImage* target, const TsRect& clip, int32_t alpha);
  void DrawSigns(CTsImage* target, const TsRect& clip);
  void PlaceNumberPad(int column, int row);
  void ToggleSelectedPencilMarks(int column, int row, bool* toggled);
};
