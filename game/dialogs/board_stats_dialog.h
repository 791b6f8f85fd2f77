// The board statistics dialog ("How hard?"): the current board rated by the
// logical solver, with the techniques the rating needed, the number of clues,
// the level letter and the board's description in its level's colour. The
// game screen owns it through a page (CBoardStatsButton) that builds the
// dialog each time it is shown and deletes it when it is hidden; the game
// screen shows the page after every normal generation and on request, and
// starts the new game when the player closes it with OK.
//
// The rating is a solve of its own: it takes the solver for its run, and
// while another solve holds the solver (a generation) the page does not open
// (sound 134).
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/ui/core/panel.h"
#include "tessel/ui/dialogs/dialog.h"

struct TechniqueStats;
class CTsFrameGrid;
class CTsFrameLabel;
class CTsFrameNineSliceButton;
class CTsFrameTab;
class CTsFrameTabs;

class CBoardStatsDialog : public CTsFrameDialog {
 public:
  static constexpr int kColumns = 5;
  static constexpr int kRows = 8;
  // FillTable's result while another solve holds the solver.
  static constexpr int kSolverBusy = -1;

  explicit CBoardStatsDialog(const CTsDialogProps& props);
  ~CBoardStatsDialog() override = default;

  // Shown: the board is rated and described, and the focus goes to the
  // tab; hidden: the focus goes back.
  bool OnVisibleChanging(bool on) override;
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // A centred label on light grey, stored in the grid's cell (column, row)
  // when the cell exists and added to the grid.
  virtual CTsFrameLabel* AddCell(CTsFrameGrid* grid, int column, int row, const char16_t* text);
  // The 5 x 8 grid of captions and values (every value "0", the rating "How
  // hard?").
  virtual CTsFrameGrid* BuildGrid();
  virtual CTsFrameLabel* BuildDescriptionLabel();
  virtual CTsFrameLabel* AddLabel(const char16_t* text);
  virtual CTsFrameTab* AddTabPage(const char16_t* caption);
  virtual CTsFrameTabs* AddTabs();
  // The document's seed record described, on its level's colour.
  virtual void ShowDescription();
  // Rates the document's board and writes the counts and the level letter
  // ("?" for a board the logic does not solve). kSolverBusy, with the cells
  // as they were, while another solve holds the solver; else 0.
  virtual int FillTable();
  // Hides the dialog; the sound switch and the board's description follow.
  virtual int OnOk(const CTsEventArgs& args);

  // The value label of a grid cell, or null.
  CTsFrameLabel* Cell(int column, int row) const;

  CTsEventHandler* m_okHandler = nullptr;
  CTsFrameNineSliceButton* m_okButton = nullptr;
  CTsFrameTabs* m_tabs = nullptr;
  CTsFrameTab* m_page = nullptr;
  CTsFrameGrid* m_grid = nullptr;
  CTsFrameLabel* m_description = nullptr;

 private:
  void SetValue(int column, int row, uint32_t value);
};

// The page through which the game screen shows the dialog. The handler it
// is given is connected to each dialog's OK button for as long as that
// dialog exists.
class CBoardStatsButton : public CTsFramePage {
 public:
  CBoardStatsButton(const CTsFrameProps& props, CTsEventHandler* closed);
  ~CBoardStatsButton() override = default;

  // While another solve holds the solver the page stays as it is: sound
  // 134, nothing built.
  bool SetVisible(bool on) override;
  CTsFrame* CreateContent() override;
  void OnContentRemoved() override;

  CBoardStatsDialog* Dialog() const { return m_dialog; }

  CBoardStatsDialog* m_dialog = nullptr;
  CTsEventHandler* m_closed = nullptr;
};
