/*
 * Stacks rows vertically, scrolls them and turns stylus events into selection and signals.
 * m_scrollOffset, zero or negative pixels, ties the parts together: LayoutMessageBox clamps it,
 * derives the scroll bar's thumb from it and places the rows, while ItemAt uses it to find the row
 * under a point. When the bar moves, OnScrollBarChanged writes the offset back and lays the list
 * out again. Stylus events go through OnTap to a handler for their kind, and from there to Select
 * or Activate. No selected index is stored; it is searched for in the rows' flags.
 */
#include "tessel/ui/widgets/list.h"

#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/skin_manager.h"

namespace {

CTsImage* Target(CTsImage* target) {
  return target != nullptr ? target : g_screen.GetBackBufferImage();
}

bool Inside(const TsRect& r, int32_t x, int32_t y) {
  // The right and bottom edges are outside, so two rows that share an edge do not both claim the
  // same pixel.
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

// --- rows ----------------------------------------------------------------

CTsFrameListitem::CTsFrameListitem(const CTsLabelProps& props)
    : CTsFrame(props), m_caption(props.m_text), m_selected(props.m_centre) {
  // These values serve a row built without a skin manager; with one, the block below replaces them
  // all.
  m_skin.m_border = 1;
  m_skin.m_borderAlpha = 255;
  m_skin.m_fill = 1;
  m_skin.m_fillColour = 0x64FFFF;
  m_skin.m_fillAlpha = 255;
  m_skin.m_selectedFillColour = 0xFF6464;
  m_skin.m_selectedFillAlpha = 255;
  m_skin.m_rowHeight = 16;
  if (g_skinManager != nullptr) {
    const CTsListitemTextSkin& s = g_skinManager->m_listItemText;
    m_skin.m_border = s.m_border;
    m_skin.m_borderColour = s.m_borderColour;
    m_skin.m_borderAlpha = s.m_borderAlpha;
    m_skin.m_fill = s.m_fill;
    m_skin.m_fillColour = s.m_fillColour;
    m_skin.m_fillAlpha = s.m_fillAlpha;
    m_skin.m_selectedFillColour = s.m_selectedFillColour;
    m_skin.m_selectedFillAlpha = s.m_selectedFillAlpha;
    m_skin.m_painter = s.m_painter;
    m_skin.m_rowHeight = s.m_rowHeight;
  }
  // Comes after the skin has been read, so the row takes the skin's height, or 16 without a skin.
  m_rowHeight = m_skin.m_rowHeight;
  SetHeight(m_rowHeight);
}

bool CTsFrameListitem::Select() {
  if (m_selected) return false;
  m_selected = 1;
  // The flag is already set when the hook runs, so an override sees the new state. A row that was
  // selected before does not get here.
  OnSelected();
  return true;
}

bool CTsFrameListitem::Deselect() {
  if (!m_selected) return false;
  m_selected = 0;
  OnDeselected();
  return true;
}

bool CTsFrameListitem::Toggle() {
  if (m_selected)
    Deselect();
  else
    Select();
  // The flag is read again instead of assumed, because Select and Deselect are virtual and an
  // override may leave it as it was.
  return m_selected != 0;
}

void CTsFrameListitem::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  DrawBackground(target, clip, alpha);
  DrawBorder(target, clip, alpha);
  DrawText(target, clip, alpha);
}

void CTsFrameListitem::DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (t == nullptr || !m_skin.m_fill) return;
  const uint32_t colour = m_selected ? m_skin.m_selectedFillColour : m_skin.m_fillColour;
  const int32_t own = m_selected ? m_skin.m_selectedFillAlpha : m_skin.m_fillAlpha;
  t->FillRect(clip, TsCombineAlpha(alpha, own), m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom,
              colour);
}

void CTsFrameListitem::DrawBorder(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (t == nullptr || !m_skin.m_border) return;
  t->FrameRect(clip, TsCombineAlpha(alpha, m_skin.m_borderAlpha), m_bounds.left, m_bounds.top, m_bounds.right,
               m_bounds.bottom, m_skin.m_borderColour);
}

void CTsFrameListitem::DrawText(CTsImage* target, const TsRect& clip, int32_t alpha) {
  m_skin.m_painter.Draw(m_caption.Buffer(), clip, alpha, m_bounds.left + 2, m_bounds.top, m_bounds.right,
                        m_bounds.bottom, 0, 0, TsFontScratch(), Target(target), false, true);
}

// --- the list ------------------------------------------------------------

CTsFrameList::CTsFrameList(const CTsListProps& props)
    : CTsFrame(props),
      m_scrollBarFlag(props.m_scrollBar),
      m_spare(props.m_spare),
      m_singleSelect(props.m_singleSelect) {
  // The style is copied once, so a skin loaded later does not change a list that already exists.
  if (g_skinManager != nullptr) {
    const TsListStyle& s = g_skinManager->m_list;
    m_border = s.m_border;
    m_borderColour = s.m_borderColour;
    m_borderAlpha = s.m_borderAlpha;
    m_fill = s.m_fill;
    m_fillColour = s.m_fillColour;
    m_fillAlpha = s.m_fillAlpha;
  }
  m_itemAdded = CreateNamedEvent(this, u"", u"");
  m_activated = CreateNamedEvent(this, u"", u"");
  m_deselected = CreateNamedEvent(this, u"", u"");
  m_selectedSignal = CreateNamedEvent(this, u"", u"");
  m_scrollHandler = CreateEventHandler(
      this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameList::OnScrollBarChanged>(this).Clone());
  // CreateScrollBar connects m_scrollHandler, so the handler has to exist by now. The call is made
  // from a constructor and runs this class's version, even when a subclass overrides it.
  if (m_scrollBarFlag) CreateScrollBar();
}

CTsFrameList::~CTsFrameList() {
  // The rows were never added as children, so the list has to delete them itself.
  m_items.DeleteAll();
}

void CTsFrameList::CreateScrollBar() {
  CTsScrollBarProps props;
  props.m_interactive = 1;
  props.m_autoHide = 1;
  props.m_vertical = 1;
  // The range and thumb given here are starting values; LayoutMessageBox overwrites all four from
  // the content and list heights.
  props.m_minimum = 0.0f;
  props.m_maximum = 100.0f;
  props.m_thumbStart = 40.0f;
  props.m_thumbEnd = 60.0f;
  props.m_focusable = true;
  m_scrollBar = new CTsFrameScrollBar(props);
  AddChild(m_scrollBar);
  m_scrollBar->m_changed->Connect(m_scrollHandler);
}

void CTsFrameList::FireSignal(CTsEvent* event, CTsFrameListitem* row) {
  // The row travels as an integer, so a handler has to cast it back to a row pointer.
  if (event != nullptr) event->FireWith(0, reinterpret_cast<intptr_t>(row), this, 0);
}

void CTsFrameList::LayoutChanged() {
  Relayout();
  CTsFrame::LayoutChanged();
}

int32_t CTsFrameList::GetHeight() const {
  // This is the height of the content, not of the visible frame; LayoutMessageBox compares the two
  // to decide on scrolling.
  int32_t sum = 0;
  for (int i = 0; i < m_items.Count(); ++i) sum += Item(i)->GetHeight();
  return sum;
}

bool CTsFrameList::ScrollBarShown() const {
  return m_scrollBar != nullptr && m_scrollBar->IsFocusable();
}

void CTsFrameList::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  if (m_bottomBar != nullptr) m_bottomBar->SetBounds(left, bottom - m_bottomBar->m_thickness, right, bottom);
  // The bar is placed one pixel in from the right, top and bottom edges of the list.
  if (m_scrollBar != nullptr)
    m_scrollBar->SetBounds(right - 1 - m_scrollBar->m_thickness, top + 1, right - 1, bottom - 1);

  const int32_t content = GetHeight();
  const int32_t avail = bottom - top;
  if (content < avail) {
    m_scrollOffset = 0.0f;
  } else {
    // The lowest offset puts the last row's bottom on the list's bottom. With 160 pixels of rows
    // in a list of 100 it is -60, so -80 becomes -60 and 5 becomes 0. Rows that fit exactly give
    // 0.
    const auto lowest = static_cast<float>(avail - content);
    if (m_scrollOffset < lowest) m_scrollOffset = lowest;
    if (m_scrollOffset > 0.0f) m_scrollOffset = 0.0f;
  }

  bool barShown = false;
  if (m_scrollBarFlag && m_scrollBar != nullptr) {
    CTsFrameScrollBar& bar = *m_scrollBar;
    // The bar counts in content pixels. With 160 pixels of rows, 100 visible and an offset of -60,
    // the thumb spans 60 to 160. The fields are written directly and m_changed is not fired, so a
    // layout does not set off OnScrollBarChanged.
    bar.m_minimum = 0.0f;
    bar.m_maximum = static_cast<float>(content);
    if (avail >= content) {
      // A thumb as long as the whole range is what makes an auto-hiding bar disappear.
      bar.m_thumbStart = 0.0f;
      bar.m_thumbEnd = static_cast<float>(content);
    } else {
      bar.m_thumbStart = -m_scrollOffset;
      bar.m_thumbEnd = -m_scrollOffset + static_cast<float>(avail);
    }
    // The bar keeps its shown state in its focusable flag.
    barShown = !(bar.m_autoHide && bar.m_thumbEnd - bar.m_thumbStart >= bar.m_maximum - bar.m_minimum);
    // The bar's UpdateShown applies the same test when it draws, and the two must agree. It is
    // worked out here already because the row width below depends on it.
    bar.Props()->m_focusable = barShown;
  }

  // Rows give up the bar's width only while it is shown; barShown also guarantees that m_scrollBar
  // is not null.
  const int32_t rowRight = barShown ? right - m_scrollBar->m_thickness : right;
  // The cast drops the fraction, so -10.7 starts the rows 10 pixels up. ItemAt uses the same cast,
  // which keeps its bands on the rows as placed.
  int32_t y = top + static_cast<int32_t>(m_scrollOffset);
  for (int i = 0; i < m_items.Count(); ++i) {
    CTsFrameListitem* row = Item(i);
    const int32_t h = row->GetHeight();
    row->SetBounds(left, y, rowRight, y + h);
    y += h;
  }
}

void CTsFrameList::HandleStylus() {
  CTsFrame::HandleStylus();
  // A hidden or disabled list hands its rows nothing either.
  if (!IsVisible() || !IsEnabled()) return;
  for (int i = 0; i < m_items.Count() && !g_stylusState.m_consumed; ++i) Item(i)->HandleStylus();
}

void CTsFrameList::OnTap() {
  CTsStylusState& s = g_stylusState;
  // Another frame holds the stylus, for example the scroll bar, which captures it in its OnStylus.
  // The list then leaves the event unconsumed and does not touch its rows.
  if (s.m_capturedFrame != nullptr && s.m_capturedFrame != this) {
    s.m_consumed = false;
    return;
  }
  CTsFrameListitem* row = ItemAt(s.m_currentX, s.m_currentY);
  // A point beside the rows or below the last one changes nothing.
  if (row == nullptr) return;
  // One handler runs per event; when several flags are set, the first in this order decides.
  if (s.m_up)
    OnItemUp(row);
  else if (s.m_down)
    OnItemDown(row);
  else if (s.m_move)
    OnItemMove(row);
  else if (s.m_cancel)
    OnItemCancel(row);
}

void CTsFrameList::OnItemUp(CTsFrameListitem* row) {
  CTsStylusState& s = g_stylusState;
  // A release with m_held set does not count as a tap.
  if (s.m_held) return;
  const TsRect& b = row->GetBounds();
  // Press and release must both lie in this row, so sliding from one row to another selects
  // neither. The row's bounds are used, which end before a shown scroll bar, whereas ItemAt
  // accepts the full list width.
  if (!Inside(b, s.m_downX, s.m_downY) || !Inside(b, s.m_currentX, s.m_currentY)) return;
  // Cleared first so that the flag afterwards tells whether the row itself took the event. If it
  // did not, the tap selects the row and is then marked as consumed.
  s.m_consumed = false;
  row->HandleStylus();
  if (!s.m_consumed) {
    OnItemTapped(row);
    s.m_consumed = true;
  }
}

void CTsFrameList::OnItemDown(CTsFrameListitem* row) {
  // Cleared so that the row gets the event as a fresh one; it stays unconsumed unless the row
  // takes it.
  g_stylusState.m_consumed = false;
  row->HandleStylus();
}

void CTsFrameList::OnItemMove(CTsFrameListitem* row) {
  g_stylusState.m_consumed = false;
  row->HandleStylus();
}

void CTsFrameList::OnItemCancel(CTsFrameListitem* row) {
  // An event of this kind over a row activates it: the row is selected and m_activated fires.
  Activate(row);
}

void CTsFrameList::OnItemTapped(CTsFrameListitem* row) {
  Select(row);
  Invalidate();
}

int CTsFrameList::OnScrollBarChanged(const CTsEventArgs&) {
  if (m_scrollBar == nullptr) return 0;
  // The thumb start is a distance down the content and the offset is its negative, so a thumb at
  // 60 gives -60.
  m_scrollOffset = -m_scrollBar->m_thumbStart;
  Relayout();
  return 0;
}

CTsFrameListitem* CTsFrameList::ItemAt(int32_t x, int32_t y) const {
  if (x < m_bounds.left || x >= m_bounds.right) return nullptr;
  // Walks the heights from the scrolled top just as the layout does, without reading the rows'
  // stored bounds.
  int32_t top = m_bounds.top + static_cast<int32_t>(m_scrollOffset);
  for (int i = 0; i < m_items.Count(); ++i) {
    CTsFrameListitem* row = Item(i);
    const int32_t bottom = top + row->GetHeight();
    if (y >= top && y < bottom) return row;
    top = bottom;
  }
  return nullptr;
}

void CTsFrameList::Activate(CTsFrameListitem* row) {
  if (row == nullptr) return;
  // Selection comes first, so handlers of m_selectedSignal run before those of m_activated.
  SelectOnly(row);
  FireSignal(m_activated, row);
}

void CTsFrameList::AddItem(CTsFrameListitem* row) {
  if (row == nullptr) return;
  // Sets the parent without AddChild: the row can reach the list, but it stays out of the list's
  // children.
  row->SetParent(this);
  m_items.Add(row);
  // Fires before the layout, so a handler finds the row in the list but not yet placed; a height
  // it sets there is picked up by the Relayout that follows.
  FireSignal(m_itemAdded, row);
  Relayout();
}

int CTsFrameList::Select(CTsFrameListitem* row) {
  if (row == nullptr) return 0;
  if (m_singleSelect)
    SelectOnly(row);
  else
    Toggle(row);
  return 1;
}

int CTsFrameList::SelectIndex(int index) {
  // Counts on Item giving null for an index outside the rows; RemoveSelected relies on this too,
  // down to -1.
  CTsFrameListitem* row = Item(index);
  if (row == nullptr) return 0;
  SelectOnly(row);
  return 1;
}

void CTsFrameList::SelectOnly(CTsFrameListitem* row) {
  if (row == nullptr) return;
  // In single-select mode this clears the given row as well, so choosing a selected row again
  // fires m_deselected and then m_selectedSignal. In multi-select mode the other rows keep their
  // flags, and m_selectedSignal fires even if the row was already selected.
  if (m_singleSelect) DeselectAll();
  row->Select();
  FireSignal(m_selectedSignal, row);
  Invalidate();
}

void CTsFrameList::Toggle(CTsFrameListitem* row) {
  if (row == nullptr) return;
  // In single-select mode the row has just been cleared, so the toggle selects it, whatever its
  // state was before.
  if (m_singleSelect) DeselectAll();
  const bool selected = row->Toggle();
  FireSignal(selected ? m_selectedSignal : m_deselected, row);
  Invalidate();
}

void CTsFrameList::Deselect(CTsFrameListitem* row) {
  // The signal depends on a real change, so DeselectAll fires it just for rows that were selected.
  if (row == nullptr || !row->Deselect()) return;
  FireSignal(m_deselected, row);
  Invalidate();
}

void CTsFrameList::DeselectAll() {
  for (int i = 0; i < m_items.Count(); ++i) Deselect(Item(i));
}

void CTsFrameList::RemoveItem(CTsFrameListitem* row) {
  const int i = m_items.Find(row);
  if (row == nullptr || i < 0) return;
  // Removing a selected row does not fire m_deselected.
  m_items.RemoveAt(i);
  Invalidate();
  Relayout();
}

void CTsFrameList::Clear() {
  m_items.DeleteAll();
  Invalidate();
}

void CTsFrameList::RemoveSelected() {
  const int i = GetSelectedIndex();
  if (i < 0) return;
  RemoveItem(Item(i));
  // The index stays valid because the rows after it move up by one. With three rows and the last
  // selected, index 2 is gone after the removal and index 1 is selected. When the list is left
  // empty both calls return 0 and nothing is selected.
  if (!SelectIndex(i)) SelectIndex(i - 1);
}

CTsFrameListitem* CTsFrameList::GetSelected() const {
  const int i = GetSelectedIndex();
  return i >= 0 ? Item(i) : nullptr;
}

int CTsFrameList::GetSelectedIndex() const {
  // With several rows selected this finds the topmost one, which is also the one RemoveSelected
  // takes.
  for (int i = 0; i < m_items.Count(); ++i)
    if (Item(i)->IsSelected()) return i;
  return -1;
}

void CTsFrameList::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = Target(target);
  if (t == nullptr) return;
  DrawBackground(t, clip, alpha);
  DrawItems(t, clip, alpha);
  // Drawn last so that rows reaching the edges do not cover the border.
  DrawBorder(t, clip, alpha);
}

void CTsFrameList::DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (target == nullptr || !m_fill) return;
  target->FillRect(clip, TsCombineAlpha(alpha, m_fillAlpha), m_bounds.left, m_bounds.top, m_bounds.right,
                   m_bounds.bottom, m_fillColour);
}

void CTsFrameList::DrawItems(CTsImage* target, const TsRect& clip, int32_t alpha) {
  for (int i = 0; i < m_items.Count(); ++i) {
    CTsFrameListitem* row = Item(i);
    // Rows scrolled out of the clip would draw nothing.
    if (platform::Intersect(row->GetBounds(), clip).Empty()) continue;
    row->Draw(target, clip, alpha);
  }
}

void CTsFrameList::DrawBorder(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (target == nullptr || !m_border) return;
  target->FrameRect(clip, TsCombineAlpha(alpha, m_borderAlpha), m_bounds.left, m_bounds.top, m_bounds.right,
                    m_bounds.bottom, m_borderColour);
}
