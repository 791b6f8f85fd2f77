/*
 * Rates the current board with the logical solver and shows the counts in a grid of labels on a
 * tab page. The page class at the end guards the way in: it refuses to open while a solve is
 * running, and otherwise builds a hidden dialog. Showing that dialog runs FillTable, which writes
 * into the cells BuildGrid made, and then ShowDescription. The solver is shared with the rest of
 * the game, so it is held only for the rating itself.
 */
#include "game/dialogs/board_stats_dialog.h"

#include <memory>
#include <string>

#include "engine/document/game_document.h"
#include "engine/hints/hint_solver.h"
#include "engine/solver/solve_guard.h"
#include "engine/solver/technique_stats.h"
#include "game/controller/game_controller.h"
#include "game/dialogs/dialog_look.h"
#include "game/resources/sound_effects.h"
#include "model/options.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/res/skin_manager.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/grid.h"
#include "tessel/ui/widgets/label.h"
#include "tessel/ui/widgets/tabs.h"

namespace {

using dialoglook::ButtonHeight;
using dialoglook::ButtonWidth;
using dialoglook::Place;
using dialoglook::TextButtonPicture;

constexpr uint32_t kCellColour = 0xDCDCDC;

bool HiRes() {
  return g_screen.m_metrics.m_hiRes != 0;
}

// The normal value, or the high-resolution one.
int32_t Px(int32_t normal, int32_t high) {
  return HiRes() ? high : normal;
}

// The captions of columns 0 and 3, row by row.
constexpr const char16_t* kLeftCaptions[CBoardStatsDialog::kRows] = {
    u"Cells",      u"Singles",    u"Eliminations", u"Projections",
    u"Isolations", u"Reductions", u"Pairs",        u"Triples"};
// Only the row number ties a caption to its count, so both caption lists must keep the order of
// the two arrays in FillTable.
constexpr const char16_t* kRightCaptions[CBoardStatsDialog::kRows] = {
    u"Rating", u"Quad+", u"XWing", u"Swordfish", u"Jellyfish", u"XYWing", u"Colours", u"Unsolved"};

}  // namespace

// AddTabs attaches its frame to the dialog, but the page, the grid and the description come back
// without a parent and are attached here. The virtual builders run in this class's own versions
// during construction, even if a derived class overrides them.
CBoardStatsDialog::CBoardStatsDialog(const CTsDialogProps& props) : CTsFrameDialog(props) {
  m_okHandler = CreateEventHandler(this, nullptr, nullptr,
                                   CTsMethodDelegate::Bind<&CBoardStatsDialog::OnOk>(this).Clone());
  m_okButton = CreateTextButton(nullptr, u"OK", TextButtonPicture(), this);
  m_tabs = AddTabs();
  m_page = AddTabPage(u"Statistics");
  m_tabs->AddPage(m_page);
  m_grid = BuildGrid();
  m_page->AddChild(m_grid);
  m_description = BuildDescriptionLabel();
  m_page->AddChild(m_description);
  m_okButton->ClickedSignal()->Connect(m_okHandler);
}

CTsFrameLabel* CBoardStatsDialog::AddLabel(const char16_t* text) {
  CTsLabelProps props;
  props.m_text.Assign(text);
  return new CTsFrameLabel(props);
}

CTsFrameTab* CBoardStatsDialog::AddTabPage(const char16_t* caption) {
  CTsTabProps props;
  props.m_caption.Assign(caption);
  return new CTsFrameTab(props);
}

CTsFrameTabs* CBoardStatsDialog::AddTabs() {
  CTsFrameProps props;
  auto* tabs = new CTsFrameTabs(props);
  tabs->m_tabBarHeight = Px(17, 34);
  AddChild(tabs);
  return tabs;
}

CTsFrameLabel* CBoardStatsDialog::AddCell(CTsFrameGrid* grid, int column, int row, const char16_t* text) {
  CTsGridProps* cells = grid->GridProps();
  // The range is checked before the label is created, so a refused cell leaves nothing behind to
  // delete.
  if (column < 0 || column >= cells->m_columns || row < 0 || row >= cells->m_rows) return nullptr;
  CTsFrameLabel* label = AddLabel(text);
  label->m_centre = 1;
  label->m_skin.m_background = 1;
  label->m_skin.m_backgroundColour = kCellColour;
  // Cells are indexed column first. The label is entered twice: in the cell, where Cell finds it
  // later, and as a child of the grid.
  TsGridCell& cell = cells->m_cells[column][row];
  cell.child = label;
  cell.fill = 1;
  cell.spare = 1;
  grid->AddChild(label);
  return label;
}

CTsFrameGrid* CBoardStatsDialog::BuildGrid() {
  // The widths add up to 100. Column 2, the narrow one, gets no labels and separates the two
  // halves of the table.
  int32_t widths[kColumns] = {37, 12, 2, 37, 12};
  CTsGridProps props;
  props.m_columns = kColumns;
  props.m_rows = kRows;
  props.m_columnWidths = widths;
  props.m_spacing = Px(1, 2);
  props.m_gridLines = false;
  auto* grid = new CTsFrameGrid(props);
  for (int row = 0; row < kRows; ++row) {
    AddCell(grid, 0, row, kLeftCaptions[row]);
    AddCell(grid, 1, row, u"0");
    AddCell(grid, 3, row, kRightCaptions[row]);
    AddCell(grid, 4, row, row == 0 ? u"How hard?" : u"0");
  }
  return grid;
}

CTsFrameLabel* CBoardStatsDialog::BuildDescriptionLabel() {
  CTsLabelProps props;
  props.m_text.Assign(u"0134M");
  props.m_centre = 1;
  auto* label = new CTsFrameLabel(props);
  label->m_skin.m_background = 1;
  label->m_skin.m_backgroundColour = 0xFFFFFF;
  label->m_skin.m_backgroundAlpha = 200;
  return label;
}

CTsFrameLabel* CBoardStatsDialog::Cell(int column, int row) const {
  const CTsGridProps* cells = m_grid->GridProps();
  if (column < 0 || column >= cells->m_columns || row < 0 || row >= cells->m_rows) return nullptr;
  // The cast relies on AddCell, which puts nothing but labels into the cells.
  return static_cast<CTsFrameLabel*>(cells->m_cells[column][row].child);
}

void CBoardStatsDialog::SetValue(int column, int row, uint32_t value) {
  CTsFrameLabel* label = Cell(column, row);
  if (label == nullptr) return;
  const std::string text = std::to_string(value);
  // Decimal digits are plain ASCII, so widening each char gives valid UTF-16.
  label->m_text.Assign(std::u16string(text.begin(), text.end()).c_str());
  label->Invalidate();
}

int CBoardStatsDialog::FillTable() {
  TechniqueStats stats{};
  bool solved = false;
  {
    // The guard must be held before the solver starts and until its result has been read. The
    // block ends before any label is written, so the solver is free again by then. The busy return
    // also comes before the first write, which keeps the old cell texts.
    SolveGuard guard;
    if (!guard.Held()) return kSolverBusy;
    CHintSolver solver;
    const CPlayBoard& board = g_gameDocument.board;
    solver.RateBoard(board.values, board.glRelation, board.glFlag, &stats);
    solved = solver.solved != 0;
  }
  // Isolations are shown in eighths, rounded up: 0 gives 0, 1 to 8 give 1, and 9 gives (9 + 7) / 8
  // = 2.
  const uint32_t left[kRows] = {
      stats.clues,      stats.singles, stats.eliminations, stats.projections, (stats.isolations + 7u) / 8u,
      stats.reductions, stats.pairs,   stats.triples};
  // The leading 0 only keeps the rows aligned. Row 0 of this column holds the rating, so the loop
  // skips it and the letter is written separately.
  const uint32_t right[kRows] = {0,
                                 stats.quads,
                                 stats.xWings,
                                 stats.swordfish,
                                 stats.jellyfish,
                                 stats.xyWings,
                                 stats.colours,
                                 stats.stuckRuns};
  for (int row = 0; row < kRows; ++row) {
    SetValue(1, row, left[row]);
    if (row > 0) SetValue(4, row, right[row]);
  }
  // A board the logic does not solve has no level, whatever it needed on the
  // way to getting stuck.
  if (CTsFrameLabel* rating = Cell(4, 0)) {
    rating->m_text.Assign(solved ? stats.LevelLetter(g_options.glMode != 0) : u"?");
    rating->Invalidate();
  }
  return 0;
}

void CBoardStatsDialog::ShowDescription() {
  CTsString text;
  // The label's present background goes in as the starting colour, so it stays if the formatting
  // leaves the variable alone.
  uint32_t colour = m_description->m_skin.m_backgroundColour;
  g_gameDocument.seed.FormatDescription(text, colour);
  m_description->m_skin.m_backgroundAlpha = 200;
  m_description->m_skin.m_backgroundColour = colour;
  m_description->m_text.AssignString(text);
  m_description->Invalidate();
}

bool CBoardStatsDialog::OnVisibleChanging(bool on) {
  if (on) {
    // The board is rated at each show request, even if the dialog is already visible, so the
    // figures follow a changed board. The result is not used: if the solver is busy, the cells
    // keep what they had. Only the focus depends on a real change from hidden to shown.
    FillTable();
    ShowDescription();
    if (!IsVisible()) SaveFocusAndFocus(m_tabs->FirstTab());
  } else if (IsVisible()) {
    RestoreFocus();
  }
  return true;
}

int CBoardStatsDialog::OnOk(const CTsEventArgs&) {
  SetVisible(false);
  SyncSoundAndDescription();
  return 0;
}

void CBoardStatsDialog::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrameDialog::LayoutMessageBox(left, top, right, bottom);
  const int32_t Wb = ButtonWidth(), Hb = ButtonHeight();
  // The height of the tab bar is needed because the grid has to end above it. With buttons 25 high
  // and a bar of 22 at normal resolution, the tabs end at B - 35 and the grid at B - 62, which
  // leaves the bar and 5 pixels.
  const int32_t Hs = g_skinManager != nullptr ? g_skinManager->m_tabs.m_tabBarHeight : Px(22, 44);
  const int32_t L = left, T = top, R = right, B = bottom;

  const int32_t okLeft = L + (R - L - Wb) / 2;
  Place(m_okButton, okLeft, B - Px(5, 10) - Hb, okLeft + Wb, B - Px(5, 10));
  Place(m_tabs, L + Px(5, 10), T + Px(5, 10), R - Px(5, 10), B - Px(10, 20) - Hb);
  Place(m_description, L + Px(11, 21), T + Px(11, 21), R - Px(11, 21), T + Px(35, 69));
  Place(m_grid, L + Px(10, 20), T + Px(40, 80), R - Px(10, 20), B - Px(15, 30) - Hb - Hs);
}

CBoardStatsButton::CBoardStatsButton(const CTsFrameProps& props, CTsEventHandler* closed)
    : CTsFramePage(props), m_closed(closed) {}

bool CBoardStatsButton::SetVisible(bool on) {
  // Only going from hidden to shown is refused; hiding passes even during a solve. The test comes
  // before the base call so that no dialog is built in vain. FillTable still takes the guard
  // itself, as this test reserves nothing.
  if (on && !IsVisible() && SolveGuard::Busy()) {
    PlayFailureSound();
    return false;
  }
  return CTsFramePage::SetVisible(on);
}

CTsFrame* CBoardStatsButton::CreateContent() {
  CTsDialogProps props;
  props.m_movable = 0;
  props.m_modal = true;
  auto* dialog = new CBoardStatsDialog(props);
  // The dialog starts hidden, so that showing it later counts as a change and saves the focus.
  dialog->SetVisible(false);
  m_dialog = dialog;
  if (m_closed != nullptr) dialog->m_okButton->ClickedSignal()->Connect(m_closed);
  return dialog;
}

// The same handler is connected to a new OK button each time a dialog is built, so it is taken off
// the old one here. Clearing the pointer keeps Dialog() from handing out a dialog that has been
// removed.
void CBoardStatsButton::OnContentRemoved() {
  if (m_dialog != nullptr && m_closed != nullptr)
    DisconnectHandler(m_dialog->m_okButton->ClickedSignal(), m_closed);
  m_dialog = nullptr;
}
