// The list: selectable rows stacked from the top, scrolled by an optional
// vertical scroll bar, a row selected by a tap that went down and came up
// inside it.
//
// The rows are owned by the list and are not its children: the list lays
// them out, draws them and hands them the stylus itself; their parent is the
// list. Selection is the rows' own flags.
//
// The four signals fire with (0, the row, the list, 0): a handler finds the
// row in m_data and the list in m_sender (the list's parent is its
// GetParent()).
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/base/object.h"
#include "tessel/base/ptr_array.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/gfx/text_painter.h"
#include "tessel/ui/widgets/label.h"
#include "tessel/ui/widgets/scroll_bar.h"

class CTsListProps : public CTsFrameProps {
 public:
  ~CTsListProps() override = default;

  uint8_t m_scrollBar = 1;
  uint8_t m_spare = 1;  // kept by the list, never read
  uint8_t m_singleSelect = 0;
};

// The props of a row: its caption is the text, its initial selected flag
// the centre byte.
class CTsListitemProps : public CTsLabelProps {
 public:
  CTsListitemProps() {
    m_text.Assign(u"CTsFrameListitem");
    m_clickThrough = true;
    m_centre = 0;
  }
  ~CTsListitemProps() override = default;
};

class CTsFrameListitem : public CTsFrame {
 public:
  // The row is one skin row height high.
  explicit CTsFrameListitem(const CTsLabelProps& props);
  ~CTsFrameListitem() override = default;

  // Background, border, then the caption 2 pixels from the left edge,
  // centred vertically.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;

  // Each reports whether the flag changed.
  virtual bool Deselect();
  virtual bool Select();
  // The new selected flag.
  virtual bool Toggle();
  virtual void OnSelected() {}
  virtual void OnDeselected() {}
  virtual void DrawBorder(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawText(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha);

  bool IsSelected() const { return m_selected != 0; }

  CTsListitemTextSkin m_skin;
  int32_t m_rowHeight = 0;
  CTsString m_caption;
  uint8_t m_selected = 0;
};

class CTsFrameList : public CTsFrame {
 public:
  // Builds the scroll bar when the props ask for one.
  explicit CTsFrameList(const CTsListProps& props);
  // Deletes the rows first.
  ~CTsFrameList() override;

  // Lays the list out, then tells the parent.
  void LayoutChanged() override;
  // The sum of the rows' heights.
  int32_t GetHeight() const override;
  void OnStylus() override { OnTap(); }
  // The base walk, then each row while the event is not consumed.
  void HandleStylus() override;
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // Places the scroll bar, clamps the scroll offset and stacks the rows.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // The list's reaction to every stylus event kind that reaches it.
  virtual void OnTap();
  // Select, then redraw.
  virtual void OnItemTapped(CTsFrameListitem* row);
  virtual int OnScrollBarChanged(const CTsEventArgs& args);
  virtual void OnItemCancel(CTsFrameListitem* row);
  virtual void OnItemDown(CTsFrameListitem* row);
  virtual void OnItemMove(CTsFrameListitem* row);
  virtual void OnItemUp(CTsFrameListitem* row);
  // The row whose band (the list's full width) holds the point, or null.
  virtual CTsFrameListitem* ItemAt(int32_t x, int32_t y) const;
  // SelectOnly, then Activated.
  virtual void Activate(CTsFrameListitem* row);
  // The list takes ownership.
  virtual void AddItem(CTsFrameListitem* row);
  // Single-select: SelectOnly; otherwise Toggle. 0 for a null row, else 1.
  virtual int Select(CTsFrameListitem* row);
  // 0 for an index outside the rows.
  virtual int SelectIndex(int index);
  virtual void SelectOnly(CTsFrameListitem* row);
  virtual void Deselect(CTsFrameListitem* row);
  virtual void DeselectAll();
  // Deletes the row when it is one of the list's.
  virtual void RemoveItem(CTsFrameListitem* row);
  virtual void Clear();
  // Removes the selected row and selects the one now in its place, or the
  // new last row.
  virtual void RemoveSelected();
  virtual CTsFrameListitem* GetSelected() const;
  virtual int GetSelectedIndex() const;
  virtual void Toggle(CTsFrameListitem* row);
  virtual void CreateScrollBar();
  virtual void DrawBorder(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawItems(CTsImage* target, const TsRect& clip, int32_t alpha);

  CTsEvent* ActivatedSignal() const { return m_activated; }
  CTsEvent* ItemAddedSignal() const { return m_itemAdded; }
  CTsEvent* DeselectedSignal() const { return m_deselected; }
  CTsEvent* SelectedSignal() const { return m_selectedSignal; }
  int ItemCount() const { return m_items.Count(); }
  CTsFrameListitem* Item(int i) const { return static_cast<CTsFrameListitem*>(m_items.At(i)); }
  bool IsSingleSelect() const { return m_singleSelect != 0; }
  // Whether the scroll bar is on show (an auto-hiding bar hides while all
  // rows fit).
  bool ScrollBarShown() const;

  CTsObject m_object;
  uint8_t m_border = 1;
  uint32_t m_borderColour = 0;
  int32_t m_borderAlpha = 255;
  uint8_t m_fill = 1;
  uint32_t m_fillColour = 0xC8C8C8;
  int32_t m_fillAlpha = 255;
  CTsEvent* m_activated = nullptr;
  CTsEvent* m_itemAdded = nullptr;
  CTsEvent* m_deselected = nullptr;
  CTsEvent* m_selectedSignal = nullptr;
  CTsEventHandler* m_scrollHandler = nullptr;
  uint8_t m_scrollBarFlag;
  uint8_t m_spare;
  uint8_t m_singleSelect;
  // Owns the rows.
  CTsPtrArray m_items;
  // Pixels, between -(content height - list height) and 0.
  float m_scrollOffset = 0.0f;
  CTsFrameScrollBar* m_scrollBar = nullptr;
  // Laid out along the bottom edge when present; the framework makes none.
  CTsFrameScrollBar* m_bottomBar = nullptr;

 protected:
  void FireSignal(CTsEvent* event, CTsFrameListitem* row);
};
