// The tabbed container: pages shown one at a time above a row of tab
// buttons that scrolls sideways when the tabs are wider than the container.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/base/ptr_array.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/gfx/text_painter.h"
#include "tessel/ui/widgets/button.h"

class CTsTabProps : public CTsFrameProps {
 public:
  CTsTabProps() { m_caption.Assign(u"Tab"); }
  ~CTsTabProps() override = default;

  CTsString m_caption;
};

// One page of a container; owned by the container, never its child.
class CTsFrameTab : public CTsFrame {
 public:
  explicit CTsFrameTab(const CTsTabProps& props);
  ~CTsFrameTab() override = default;

  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  virtual void DrawBorder(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha);

  CTsString m_caption;
  CTsObject m_reserved;
  uint32_t m_borderColour = 0x000000;
  int32_t m_borderAlpha = 200;
  uint32_t m_fillColour = 0xFFFFFF;
  int32_t m_fillAlpha = 255;
};

// The row of tab buttons, one per page in page order.
class CTsFrameTabBar : public CTsFrame {
 public:
  explicit CTsFrameTabBar(const CTsFrameProps& props);
  ~CTsFrameTabBar() override = default;

  // Moves drag the row instead of reaching the buttons.
  void StylusToChildren() override;
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  void DrawAfterChildren(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  virtual int OnTabUp(const CTsEventArgs& args);
  virtual int OnTabDown(const CTsEventArgs& args);
  virtual void AddTab(CTsFrameTab* page);
  virtual CTsFrameBorderButton* FirstTab();
  // Marks tab i as the down one without signals.
  virtual void SelectIndex(int i);

  CTsFrameBorderButton* Tab(int i) const { return static_cast<CTsFrameBorderButton*>(ChildAt(i)); }

  CTsTextSkin m_text;
  uint32_t m_lineColour = 0x000000;
  int32_t m_lineAlpha = 200;
  // Fires with (0, the page, this bar, 0).
  CTsEvent* m_pageSelected = nullptr;
  CTsEventHandler* m_tabUpHandler = nullptr;
  CTsEventHandler* m_tabDownHandler = nullptr;
  int32_t m_scrollOffset = 0;  // pixels, never above 0
};

class CTsFrameTabs : public CTsFrame {
 public:
  explicit CTsFrameTabs(const CTsFrameProps& props);
  ~CTsFrameTabs() override;

  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // The page on show overlaps the bar's top pixel row.
  void LayoutBackground(const TsRect& rect) override;

  // Takes ownership of the page; the first page added is shown.
  virtual void AddPage(CTsFrameTab* page);
  virtual CTsFrameBorderButton* FirstTab();
  virtual int CurrentIndex();
  virtual int OnPageSelected(const CTsEventArgs& args);
  // Shows page index without firing PageSelected.
  virtual void ShowPage(int index);
  virtual void CreateTabBar();
  virtual int32_t TabWidth(CTsFrameTab* page);

  CTsFrameTab* Page(int i) const { return static_cast<CTsFrameTab*>(m_pages.At(i)); }
  int PageCount() const { return m_pages.Count(); }

  CTsTextSkin m_text;
  int32_t m_tabBarHeight = 22;
  uint32_t m_lineColour = 0x000000;
  int32_t m_lineAlpha = 200;
  uint32_t m_fillColour = 0xFFFFFF;  // kept from the skin, not read
  int32_t m_fillAlpha = 255;
  CTsEventHandler* m_pageHandler = nullptr;
  CTsPtrArray m_pages;
  CTsFrameTabBar* m_tabBar = nullptr;
};
