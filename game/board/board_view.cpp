/*
 * Builds the 81 cell controls and the canvas, places them from one grid formula, paints the board
 * around them and turns taps and ticks into game commands. Draw counts the digits before the
 * children paint, because the cells read g_digitCounts while drawing themselves, and adds the move
 * trail at the very end. A tap travels from a cell's clicked signal through OnCellTapped to
 * CellAction, which runs the first action that applies. The countdown in OnTick lowers tiers in
 * g_cellDisplay, the same records the cells point at, so no copying is needed for them to show the
 * change.
 */
#include "game/board/board_view.h"

#include <memory>

#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "engine/hints/hint_step.h"
#include "engine/solver/board_geometry.h"
#include "engine/solver/solver_tables.h"
#include "game/board/board_geometry.h"
#include "game/board/cell_control.h"
#include "game/controller/controller_view.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/controller/game_screen_link.h"
#include "game/play/digit_bar.h"
#include "game/play/number_pad.h"
#include "game/play/play_screen.h"
#include "game/resources/game_resources.h"
#include "game/resources/sound_effects.h"
#include "model/cell_display.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "tessel/base/delegate.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/widgets/canvas.h"

namespace {

// These values index both kSignTexts and m_signs, so the order of the three must stay in step.
constexpr int kSignLess = 0, kSignGreater = 1, kSignAbove = 2, kSignBelow = 3;
constexpr const char16_t* kSignTexts[4] = {u"<", u">", u"{", u"}"};

bool HiRes() {
  return g_screen.m_metrics.m_hiRes != 0;
}

// A null target means the back buffer. That can be null as well, so callers test the result before
// drawing.
CTsImage* Target(CTsImage* target) {
  return target != nullptr ? target : g_screen.GetBackBufferImage();
}

// A missing button counts as not pressed.
bool IsDown(const CTsFrameButton* button) {
  return button != nullptr && button->IsDown();
}

}  // namespace

// With 26-pixel cells and 3-pixel lines the board is 241 x 240. On a 240-pixel portrait screen x
// is (240 - 241) / 2, which truncates to 0, and y is 18. Rounding down instead would push the
// board to -1.
TsRect GameBoardRect(const CBoardStyle& style, const CTsScreenMetrics& screen, int32_t left, int32_t right) {
  const int32_t w = BoardWidth(style), h = BoardHeight(style);
  const int32_t topBar = screen.m_hiRes ? 36 : 18;
  const bool wide = screen.m_landscape && !screen.m_square;
  const int32_t x = wide ? -1 : (right - w - left) / 2;
  const bool flush = (screen.m_square && !screen.m_landscape) || wide;
  const int32_t y = flush ? 0 : topBar;
  return TsRect{x, y, x + w, y + h};
}

// The order matters: the style comes first because the cells take their size from it, and the tap
// handler must exist before CreateCells connects it. Both Create calls are virtual but made from a
// constructor, so they run this class's versions even when a subclass overrides them.
CBoardView::CBoardView(const CTsFrameProps& props) : CTsFrame(props) {
  if (g_gameResources != nullptr) m_style = g_gameResources->m_boardStyle;
  m_tapHandler =
      CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&CBoardView::OnCellTapped>(this).Clone());
  CreateCells();
  CreateCanvas();
  g_showMoveTrail = 0;
  for (int i = 0; i < 4; ++i) {
    m_signs[i].SetFont(m_style.m_signFont);
    m_signs[i].Assign(kSignTexts[i]);
  }
}

CBoardView::~CBoardView() = default;

// Each cell gets a pointer to its own entry of g_cellDisplay; column 4, row 7 uses entry 43 in
// both arrays. That index must agree with the one used by Cell() and the engine, or hints and
// tiers would appear on the wrong cells.
void CBoardView::CreateCells() {
  auto props = std::make_unique<CTsImageButtonProps>();
  props->m_caption.Assign(u"0");
  props->m_cellWidth = m_style.m_cellWidth;
  props->m_cellHeight = m_style.m_cellHeight;
  for (int column = 0; column < 9; ++column) {
    for (int row = 0; row < 9; ++row) {
      auto* cell = new CCellControl(*props);
      cell->m_image.Assign(cell->m_style.m_tiles);
      if (g_gameResources != nullptr) cell->m_skin.m_painter.SetFont(g_gameResources->m_bigDigitFont);
      cell->m_skin.m_painter.SetColour(0);
      cell->m_column = static_cast<int16_t>(column);
      cell->m_row = static_cast<int16_t>(row);
      cell->m_skin.m_faceAlphaUp = 255;
      cell->m_skin.m_faceAlphaDown = 255;
      cell->m_display = &g_cellDisplay[CellIndex(column, row)];
      m_cells[CellIndex(column, row)] = cell;
      // From here the child list owns the cell; m_cells only keeps a plain pointer for lookup.
      AddChild(cell);
      cell->ClickedSignal()->Connect(m_tapHandler);
    }
  }
}

// Called after CreateCells, so the canvas follows the cells in the child list. It starts hidden.
void CBoardView::CreateCanvas() {
  CTsFrameProps props;
  m_canvas = new CTsFrameCanvas(props);
  m_canvas->SetBrushColour(CTsFrameCanvas::kKeyColour);
  m_canvas->SetVeilAlpha(100);
  AddChild(m_canvas);
  m_canvas->SetVisible(false);
}

// Cells are placed from the rectangle passed in. With 26-pixel cells and 3-pixel lines, column 4,
// row 7 starts at left + 107 and top + 188: one box line lies before the column and two before the
// row.
void CBoardView::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  if (m_canvas != nullptr) m_canvas->SetBounds(left, top, right, bottom);
  for (int column = 0; column < 9; ++column) {
    for (int row = 0; row < 9; ++row) {
      CCellControl* cell = m_cells[CellIndex(column, row)];
      if (cell == nullptr) continue;
      const TsRect r = BoardCellRect(m_style, left, top, column, row);
      cell->SetBounds(r.left, r.top, r.right, r.bottom);
    }
  }
}

// The arithmetic must match BoardCellRect, or the number pad would open off its cell. Column 4 of
// 26-pixel cells gives left + 3 + 104 + 13 = left + 120, the middle of 107 to 133. It reads
// m_bounds, so the board must have been laid out first.
void CBoardView::GetCellCentre(int column, int row, platform::Point* centre) const {
  if (centre == nullptr) return;
  centre->x = m_bounds.left + (column / 3) * m_style.m_lineWidth + column * m_style.m_cellWidth +
              m_style.m_cellWidth / 2;
  centre->y =
      m_bounds.top + (row / 3) * m_style.m_lineWidth + row * m_style.m_cellHeight + m_style.m_cellHeight / 2;
}

// The sign runs keep their own font handles beside the one in the style, so both are released.
void CBoardView::OnSkipDraw() {
  m_style.m_boxBackground.Release();
  m_style.m_signFont.Release();
  for (CTsTextRun& sign : m_signs) sign.m_font.Release();
}

// Counts are rebuilt from zero on each draw, so a digit that was erased stops counting as complete
// at once. Outside a Blackout game they stay 0, which keeps every digit below the nine that the
// cells test for. Entry 0 counts the empty cells.
void CBoardView::Draw(CTsImage* target, const TsRect& clip, int32_t alpha) {
  for (int16_t& count : g_digitCounts) count = 0;
  if (BlackoutPlaying()) {
    for (int16_t value : g_gameDocument.board.values)
      if (value >= 0 && value <= 9) ++g_digitCounts[value];
  }
  CTsFrame::Draw(target, clip, alpha);
  if (g_showMoveTrail) DrawMoveTrail(target, clip, alpha);
}

void CBoardView::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  const int32_t L = m_bounds.left, T = m_bounds.top, R = m_bounds.right, B = m_bounds.bottom;
  const int32_t w = m_style.m_cellWidth, h = m_style.m_cellHeight, line = m_style.m_lineWidth;
  const uint32_t colour = m_style.m_lineColour;

  // One image serves all nine boxes. With 26-pixel cells and 3-pixel lines they start at 0, 81 and
  // 162, leaving 78 to 81 and 159 to 162 free for the box lines drawn next.
  if (CTsImage* box = m_style.m_boxBackground.GetImage()) {
    for (int by = 0; by < 3; ++by)
      for (int bx = 0; bx < 3; ++bx)
        box->Blit(clip, 255, 0, 0, 3 * w, 3 * h, L + BoxOffset(w, line, bx), T + BoxOffset(h, line, by), t);
  }

  const int32_t lineAlpha = TsCombineAlpha(m_style.m_lineAlpha, alpha);
  t->FillRect(clip, lineAlpha, L + 3 * w, T, L + 3 * w + line, B, colour);
  t->FillRect(clip, lineAlpha, L + 6 * w + line, T, L + 2 * (3 * w + line), B, colour);
  t->FillRect(clip, lineAlpha, L, T + 3 * h, R, T + 3 * h + line, colour);
  t->FillRect(clip, lineAlpha, L, T + 6 * h + line, R, T + 2 * (3 * h + line), colour);

  // The clip grows to the right and downward, so that frame pixels just past its edges are still
  // drawn.
  const int32_t grow = HiRes() ? 2 : 1;
  const TsRect frameClip{clip.left, clip.top, clip.right + grow, clip.bottom + grow};
  t->FrameRect(frameClip, alpha, L, T, R, B, colour);
  if (B < g_screen.m_metrics.m_height) t->DrawLine(frameClip, alpha, R - 1, T, R - 1, B, colour);
}

// Runs once the cells are painted, so the tint and the signs lie over the digits. Both use fixed
// alphas instead of the one passed in.
void CBoardView::DrawAfterChildren(CTsImage* target, const TsRect& clip, int32_t alpha) {
  (void)alpha;
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  if (g_options.tintRegions) {
    const int32_t w = m_style.m_cellWidth, h = m_style.m_cellHeight, line = m_style.m_lineWidth;
    for (int by = 0; by < 3; ++by) {
      for (int bx = 0; bx < 3; ++bx) {
        // Only the boxes with an odd sum are tinted, which are the four that share a side with the
        // centre box.
        if ((bx + by) % 2 == 0) continue;
        const int32_t x = m_bounds.left + BoxOffset(w, line, bx), y = m_bounds.top + BoxOffset(h, line, by);
        t->FillRect(clip, 25, x, y, x + 3 * w, y + 3 * h, 0x646464);
      }
    }
  }
  if (g_options.glMode) DrawSigns(t, clip);
}

// Compares neighbouring cells through glRelation and draws the matching sign across the edge they
// share. It visits 54 side-by-side pairs and 54 stacked ones; pairs that straddle two boxes get no
// sign.
void CBoardView::DrawSigns(CTsImage* t, const TsRect& clip) {
  const CPlayBoard& board = g_gameDocument.board;
  CTsImage* scratch = TsFontScratch();
  // Each pair of neighbours inside a box: (c, r) with its right neighbour,
  // then with the one below.
  auto sign = [&](int ca, int ra, int cb, int rb, bool sideBySide) {
    const int a = CellIndex(ca, ra), b = CellIndex(cb, rb);
    const uint16_t wa = board.glRelation[a], wb = board.glRelation[b];
    // A pair gets no sign when either relation is 0, when the two flags differ, or when both
    // digits are givens.
    if (wa == 0 || wb == 0 || board.glFlag[a] != board.glFlag[b] || (board.givens[a] && board.givens[b]))
      return;
    // Relations 3 and 7 side by side select "<"; 7 above 3 selects "}".
    const int which = sideBySide ? (wa < wb ? kSignLess : kSignGreater) : (wa < wb ? kSignAbove : kSignBelow);
    // The text area runs from the first cell's top left to the second's bottom right, so two
    // 26-pixel neighbours give 52 x 26.
    const TsRect from = BoardCellRect(m_style, m_bounds.left, m_bounds.top, ca, ra);
    const TsRect to = BoardCellRect(m_style, m_bounds.left, m_bounds.top, cb, rb);
    m_signs[which].Draw(clip, 255, from.left, from.top, to.right, to.bottom, 0, 0, scratch, t, true, true);
  };
  for (int column = 0; column < 9; ++column) {
    for (int row = 0; row < 9; ++row) {
      // Columns 2, 5 and 8 have their right neighbour in another box or off the board. The test
      // therefore also keeps column + 1 within the grid; the next line does the same for rows.
      if (column % 3 != 2) sign(column, row, column + 1, row, true);
      if (row % 3 != 2) sign(column, row, column, row + 1, false);
    }
  }
}

// Marks up to three moves back and three forward. Older moves get smaller squares, 25, 19 and 13
// pixels wide in a 26-pixel cell, so several moves on one cell show as nested squares instead of
// hiding each other.
void CBoardView::DrawMoveTrail(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  const CMoveHistory& history = g_gameDocument.history;
  const bool hi = HiRes();
  const int32_t s = hi ? 2 : 1;
  // Newest first: the last move made (or the next to redo) boldest.
  const int32_t alphas[3] = {alpha >> 1, TsCombineAlpha(alpha, 100), TsCombineAlpha(alpha, 75)};
  const int32_t nearInset[3] = {1 * s, 4 * s, 7 * s};
  const int32_t farInset[3] = {0, 3 * s, 6 * s};
  auto mark = [&](const MoveRecord& move, int depth, int32_t a, uint32_t colour) {
    // Cell() returns null for a position outside the grid, and such a move is left unmarked.
    CCellControl* cell = Cell(move.column, move.row);
    if (cell == nullptr) return;
    const TsRect& b = cell->GetBounds();
    t->FillRect(clip, a, b.left + nearInset[depth], b.top + nearInset[depth], b.right - farInset[depth],
                b.bottom - farInset[depth], colour);
  };
  MoveRecord back[3], forward[3];
  int backCount = 0, forwardCount = 0;
  history.PreviousMoves(back[0], back[1], back[2], backCount);
  history.NextMoves(forward[0], forward[1], forward[2], forwardCount);
  // The second bound keeps the index inside the three-entry arrays whatever count the history
  // reports.
  for (int i = 0; i < backCount && i < 3; ++i) mark(back[i], i, alphas[i], 0x5050FF);
  for (int i = 0; i < forwardCount && i < 3; ++i)
    mark(forward[i], i, i == 0 ? TsCombineAlpha(alpha, 125) : alphas[i], 0x00FF00);
}

// The base class handles the layer first. Layer 0 stops there; any other value counts as a tick.
void CBoardView::InvalidateLayer(int layer) {
  CTsFrame::InvalidateLayer(layer);
  if (layer == 0) return;
  OnTick();
}

// The Scramble countdown splits into phases of 40 ticks, 10 seconds each. In the first half of
// phase p, tier p + 2 blinks on even ticks; in the second half its cells drop to tier 1 and lose
// their points. At tick 46 the phase is 1 and tier 3 blinks; at tick 60 the tier 3 cells decay.
void CBoardView::OnTick() {
  // The framework counts the tick after this returns; a paused game keeps
  // its count.
  if (g_timerPaused) {
    --m_tickCount;
    return;
  }
  if (!g_scrambleOn) return;
  const int32_t t = m_tickCount;
  const int32_t phase = t / 40;
  // Eight phases cover tiers 2 to 9, so the countdown ends after 320 ticks, or 80 seconds.
  if (phase >= 8) return;
  if ((t / 20) % 2 == 0) {
    bool anyRated = false;
    for (const CCellDisplayState& cell : g_cellDisplay) anyRated = anyRated || cell.tier > 1;
    if (!anyRated) {
      // Every cell has lost its points: the next step is solved for the
      // player and the board is rated again.
      ScrambleAutoStep();
      Invalidate();
    } else if (t % 2 == 0) {
      BlinkTier(phase + 2);
    }
    return;
  }
  bool changed = false;
  for (CCellDisplayState& cell : g_cellDisplay) {
    // The value ten higher is the same tier in its other form, which CCellControl::DrawFace paints
    // as strip cell 1. Both must decay, or a cell in that form would keep its points.
    if (cell.tier != phase + 2 && cell.tier != phase + 12) continue;
    cell.tier = 1;
    cell.points = 0;
    changed = true;
  }
  // Decayed cells no longer match on later ticks of the same half, so the sound plays when cells
  // actually drop and not on every tick.
  if (changed) PlayDecaySound();
}

// Ignores events whose sender is not a cell.
int CBoardView::OnCellTapped(const CTsEventArgs& args) {
  auto* cell = dynamic_cast<CCellControl*>(args.m_sender);
  if (cell == nullptr) return 0;
  // The generator owns the solver and is about to replace the board.
  if (GenerationBlocksPlay()) return 0;
  // Both flags are read before CellAction, so the tests below use the hints that stood when the
  // tap arrived, whatever the action does to the list.
  const bool digitHint = g_hintList.HasKind(kHintPlacedNumber);
  const bool digitsHint = g_hintList.HasKind(kHintCandidateNumbers);
  CellAction(cell->m_column, cell->m_row);
  CPlayScreen* play = GameScreenLink().PlayScreen();
  if (play == nullptr) return 0;
  if (digitHint && play->m_penBar != nullptr && play->m_penBar->AnySelected()) ShowDigitHint(false);
  if (digitsHint && play->m_pencilBar != nullptr && play->m_pencilBar->AnySelected()) ShowDigitHint(false);
  return 0;
}

// Only positions the pad; CellAction makes it visible later, if no other action takes the tap.
void CBoardView::PlaceNumberPad(int column, int row) {
  if (m_host != nullptr) {
    m_host->PlaceNumberPad(column, row);
    return;
  }
  CNumberPad* pad = GameScreenLink().NumberPad();
  if (pad == nullptr) return;
  platform::Point centre;
  GetCellCentre(column, row, &centre);
  const TsRect r = NumberPadBounds(m_bounds, centre.x, centre.y, pad->m_style, HiRes());
  pad->m_targetColumn = column;
  pad->m_targetRow = row;
  pad->SetBounds(r.left, r.top, r.right, r.bottom);
}

// The caller must have checked that the play screen and its pencil bar exist. A set bit in
// board.pencil means the digit is not pencilled, hence the complement. With 1 and 2 pencilled and
// 2 and 3 selected, only 3 is flipped; with 2 alone selected, 2 is removed. *toggled is set only
// if some mark was flipped.
void CBoardView::ToggleSelectedPencilMarks(int column, int row, bool* toggled) {
  CPencilBar* pencil = GameScreenLink().PlayScreen()->m_pencilBar;
  const uint16_t selected = pencil->SelectedMask();
  const uint16_t pencilled = kAllDigits & ~g_gameDocument.board.pencil[CellIndex(column, row)];
  // All of them there: the tap takes them away; otherwise it adds the missing ones.
  const bool removing = (selected & ~pencilled) == 0;
  const uint16_t flip = removing ? selected : static_cast<uint16_t>(selected & ~pencilled);
  ForEachBit(flip, [&](int bit) {
    TogglePencilMark(column, row, bit + 1, true);
    *toggled = true;
  });
}

// The branches stand in order of priority and the first that applies ends the tap, so moving one
// changes what a tap does when several bars have a selection. Restarting the pencil selection and
// hiding the pad come before all the tests, so they happen even in modes where the tap does
// nothing else.
void CBoardView::CellAction(int column, int row) {
  CPlayScreen* play = GameScreenLink().PlayScreen();
  CPenBar* pen = play != nullptr ? play->m_penBar : nullptr;
  CPencilBar* pencil = play != nullptr ? play->m_pencilBar : nullptr;
  CColourBar* colours = play != nullptr ? play->m_colourBar : nullptr;
  if (pencil != nullptr) pencil->m_restartSelection = 1;
  HideNumberPad();

  if ((g_options.glMode && g_gameMode == 2) || g_gameMode == 4) return;
  if (play != nullptr && IsDown(play->m_moveTrailToggle)) {
    g_gameDocument.history.UndoRedoAt(g_gameDocument, column, row);
    // Stepping through the history can bring back a full board, so it is tested here.
    CheckSolved();
    return;
  }
  if (play != nullptr && IsDown(play->m_revealCellToggle)) {
    RevealCellCommand(column, row);
    return;
  }

  // Must come before the pad is shown at the end, so that it opens beside this cell and targets
  // it.
  PlaceNumberPad(column, row);
  const CPlayBoard& board = g_gameDocument.board;
  const int cell = CellIndex(column, row);
  const int16_t value = board.values[cell];
  const uint16_t pencilMask = board.pencil[cell];
  // Givens can be changed only in edit mode.
  if (board.givens[cell] && !g_editMode) return;

  const bool penBlank = pen != nullptr && pen->IsBlankDown();
  const bool colourBlank = colours != nullptr && colours->IsBlankDown();
  if (penBlank || colourBlank) {
    // An empty cell with some pencil marks sends digit 0 through the pencil command; any other
    // cell sends it as a digit entry.
    if (value == 0 && pencilMask != kAllDigits)
      TogglePencilMark(column, row, 0, false);
    else
      EnterDigitCommand(column, row, 0);
    return;
  }

  if (pen != nullptr && pen->AnySelected()) {
    EnterDigitCommand(column, row, pen->SelectedDigit());
    return;
  }
  if (g_gameMode == 3 && pencil != nullptr && !pencil->IsBlankDown() && pencil->AnySelected()) {
    bool toggled = false;
    ToggleSelectedPencilMarks(column, row, &toggled);
    // If nothing was flipped, the tap goes on to the choices below.
    if (toggled) return;
  }
  // Colour marks go on empty cells only.
  if (value == 0 && colours != nullptr && colours->AnySelected()) {
    SetColourMark(column, row, colours->SelectedDigit());
    return;
  }
  // Masking keeps the table index in range. With 5 as the only pencilled digit, every bit but bit
  // 4 is set, singleFree gives 4 and the digit is 5. It is entered only if it matches the
  // solution; otherwise the pad opens.
  const uint16_t mask = pencilMask & kAllDigits;
  if (g_options.autoComplete && g_solverTables.freeCount[mask] == 1 &&
      g_solverTables.singleFree[mask] + 1 == board.solution[cell]) {
    EnterDigitCommand(column, row, g_solverTables.singleFree[mask] + 1);
    return;
  }
  if (CNumberPad* pad = GameScreenLink().NumberPad()) pad->SetVisible(true);
}
