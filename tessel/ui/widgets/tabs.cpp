/*
 * Shows one page at a time as the container's background and switches pages from a scrolling row
 * of toggle buttons. AddPage stores the page, then has the bar make a button that carries it as
 * its object. Pressing a button runs OnTabDown, which releases the other buttons and fires
 * PageSelected with the page; OnPageSelected checks that page against m_pages and swaps the
 * background. ShowPage works the other way, setting the background first and then marking the
 * button, so PageSelected does not fire.
 */
#include "tessel/ui/widgets/tabs.h"

#include <memory>

#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/res/skin_manager.h"

namespace {

// The added ones make 255 neutral: 255 with 200 gives (256 * 201 >> 8) - 1 = 200, while 127 with
// 127 gives 63.
int32_t CombineAlpha(int32_t passed, int32_t own) {
  return (((passed + 1) * (own + 1)) >> 8) - 1;
}

}  // namespace

CTsFrameTab::CTsFrameTab(const CTsTabProps& props) : CTsFrame(props), m_caption(props.m_caption) {
  if (g_skinManager != nullptr) {
    const TsTabStyle& style = g_skinManager->m_tab;
    m_borderColour = style.m_borderColour;
    m_borderAlpha = style.m_borderAlpha;
    m_fillColour = style.m_fillColour;
    m_fillAlpha = style.m_fillAlpha;
  }
}

void CTsFrameTab::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  // The fill covers the full bounds, so the border has to follow it.
  DrawBackground(target, clip, alpha);
  DrawBorder(target, clip, alpha);
}

void CTsFrameTab::DrawBorder(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (target == nullptr) return;
  target->FrameRect(clip, CombineAlpha(alpha, m_borderAlpha), m_bounds.left, m_bounds.top, m_bounds.right,
                    m_bounds.bottom, m_borderColour);
}

void CTsFrameTab::DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (target == nullptr) return;
  target->FillRect(clip, CombineAlpha(alpha, m_fillAlpha), m_bounds.left, m_bounds.top, m_bounds.right,
                   m_bounds.bottom, m_fillColour);
}

CTsFrameTabBar::CTsFrameTabBar(const CTsFrameProps& props) : CTsFrame(props) {
  if (g_skinManager != nullptr) {
    m_text.m_painter = g_skinManager->m_tabBarText.m_painter;
    m_lineColour = g_skinManager->m_tabBarLineColour;
    m_lineAlpha = g_skinManager->m_tabBarLineAlpha;
  }
  m_pageSelected = CreateNamedEvent(this, u"", u"PageSelected");
  m_tabUpHandler =
      CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameTabBar::OnTabUp>(this).Clone());
  m_tabDownHandler =
      CreateEventHandler(this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameTabBar::OnTabDown>(this).Clone());
}

void CTsFrameTabBar::StylusToChildren() {
  CTsStylusState& s = g_stylusState;
  const bool inside = s.m_hitX >= m_bounds.left && s.m_hitX < m_bounds.right && s.m_hitY >= m_bounds.top &&
                      s.m_hitY < m_bounds.bottom;
  if ((s.m_move && inside) || s.m_capturedFrame == this) {
    // The offset may leave its limits here; LayoutMessageBox pulls it back when the row is laid
    // out again.
    m_scrollOffset += s.m_deltaX;
    Relayout();
    return;
  }
  CTsFrame::StylusToChildren();
}

void CTsFrameTabBar::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (target == nullptr) return;
  const uint32_t colour = g_skinManager != nullptr ? g_skinManager->m_tab.m_borderColour : m_lineColour;
  target->DrawLine(clip, alpha, m_bounds.left, m_bounds.top, m_bounds.right - 1, m_bounds.top, colour);
}

void CTsFrameTabBar::DrawAfterChildren(CTsImage*, const TsRect&, int32_t) {}

void CTsFrameTabBar::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  const int count = ChildCount();
  // A tab is its text plus 8 wide but the next one starts after 7, so neighbours share a pixel
  // column, and the initial 1 covers the last tab's extra column. Text widths of 30 and 40 make 1
  // + 37 + 47 = 85, with tabs at 0 to 38 and 37 to 85.
  int32_t total = 1;
  for (int k = 0; k < count; ++k) {
    CTsFrameBorderButton* tab = Tab(k);
    if (tab != nullptr) total += tab->m_skin.m_painter.TextWidth(tab->m_caption.Buffer()) + 7;
  }
  const int32_t width = right - left;
  if (total < width) {
    m_scrollOffset = 0;
  } else {
    const int32_t before = m_scrollOffset;
    // The row may move left only until its right end meets the bar's: 85 pixels of tabs in a width
    // of 60 stop at -25.
    if (m_scrollOffset < width - total) m_scrollOffset = width - total;
    if (before > 0) m_scrollOffset = 0;
  }
  int32_t x = left + m_scrollOffset;
  for (int k = 0; k < count; ++k) {
    CTsFrameBorderButton* tab = Tab(k);
    if (tab == nullptr) continue;
    const int32_t w = tab->m_skin.m_painter.TextWidth(tab->m_caption.Buffer());
    tab->SetBounds(x, top, x + w + 8, bottom);
    x += w + 7;
  }
}

int CTsFrameTabBar::OnTabUp(const CTsEventArgs& args) {
  auto* button = dynamic_cast<CTsFrameBorderButton*>(args.m_sender);
  if (button == nullptr) return 0;
  // A press on the selected tab toggles it up; putting it down again keeps it selected, and
  // PageSelected does not fire since the page is unchanged.
  button->m_down = 1;
  button->Invalidate();
  return 0;
}

int CTsFrameTabBar::OnTabDown(const CTsEventArgs& args) {
  auto* button = dynamic_cast<CTsFrameBorderButton*>(args.m_sender);
  if (button == nullptr) return 0;
  for (int k = 0; k < ChildCount(); ++k) {
    CTsFrameBorderButton* tab = Tab(k);
    // Writes the flag directly: a ToggledUp signal would reach OnTabUp, which would set the tab
    // down again.
    if (tab != nullptr && tab != button) tab->m_down = 0;
  }
  Invalidate();
  // The page travels as an integer, and OnPageSelected casts it back to CTsObject*.
  m_pageSelected->FireWith(0, reinterpret_cast<intptr_t>(button->m_object), this, 0);
  return 0;
}

void CTsFrameTabBar::AddTab(CTsFrameTab* page) {
  auto props = std::make_unique<CTsBorderButtonProps>();
  props->m_caption = page->m_caption;
  props->m_toggle = 1;
  props->m_object = page;
  auto* button = new CTsFrameBorderButton(*props);
  button->m_skin.m_painter.SetFont(m_text.m_painter.m_font);
  button->m_skin.m_borderColourUp = button->m_skin.m_borderColourDown = m_lineColour;
  button->m_skin.m_borderAlphaUp = button->m_skin.m_borderAlphaDown = m_lineAlpha;
  AddChild(button);
  props.reset();
  button->ToggledDownSignal()->Connect(m_tabDownHandler);
  button->ToggledUpSignal()->Connect(m_tabUpHandler);
}

CTsFrameBorderButton* CTsFrameTabBar::FirstTab() {
  return ChildCount() > 0 ? Tab(0) : nullptr;
}

void CTsFrameTabBar::SelectIndex(int i) {
  for (int k = 0; k < ChildCount(); ++k) {
    CTsFrameBorderButton* tab = Tab(k);
    if (tab != nullptr) tab->m_down = k == i ? 1 : 0;
  }
  Invalidate();
}

CTsFrameTabs::CTsFrameTabs(const CTsFrameProps& props) : CTsFrame(props) {
  if (g_skinManager != nullptr) {
    m_text.m_painter = g_skinManager->m_tabsText.m_painter;
    const TsTabsStyle& style = g_skinManager->m_tabs;
    m_tabBarHeight = style.m_tabBarHeight;
    m_lineColour = style.m_lineColour;
    m_lineAlpha = style.m_lineAlpha;
    m_fillColour = style.m_fillColour;
    m_fillAlpha = style.m_fillAlpha;
  }
  // CreateTabBar connects this handler and copies the line style to the bar, so both have to be
  // set before it runs.
  m_pageHandler = CreateEventHandler(this, u"", u"",
                                     CTsMethodDelegate::Bind<&CTsFrameTabs::OnPageSelected>(this).Clone());
  CreateTabBar();
}

CTsFrameTabs::~CTsFrameTabs() {
  // The pages die with m_pages; none may stay behind as the background.
  m_background = nullptr;
}

void CTsFrameTabs::CreateTabBar() {
  auto props = std::make_unique<CTsFrameProps>();
  m_tabBar = new CTsFrameTabBar(*props);
  m_tabBar->m_lineColour = m_lineColour;
  m_tabBar->m_lineAlpha = m_lineAlpha;
  AddChild(m_tabBar);
  props.reset();
  m_tabBar->m_pageSelected->Connect(m_pageHandler);
}

void CTsFrameTabs::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  // With a bottom of 200 and a bar height of 22 the bar starts at 177 while LayoutBackground ends
  // the page at 178, which gives the shared row.
  if (m_tabBar != nullptr) m_tabBar->SetBounds(left, bottom - m_tabBarHeight - 1, right, bottom);
}

void CTsFrameTabs::LayoutBackground(const TsRect& rect) {
  if (m_background != nullptr)
    m_background->SetBounds(rect.left, rect.top, rect.right, rect.bottom - m_tabBarHeight);
}

void CTsFrameTabs::AddPage(CTsFrameTab* page) {
  if (page == nullptr) return;
  page->SetParent(this);
  m_pages.Add(page);
  m_tabBar->AddTab(page);
  // CurrentIndex is -1 while no page is on show. ShowPage needs both the stored page and its
  // button, so it comes last.
  if (CurrentIndex() == -1) ShowPage(0);
}

CTsFrameBorderButton* CTsFrameTabs::FirstTab() {
  return m_tabBar->FirstTab();
}

int CTsFrameTabs::CurrentIndex() {
  if (m_background == nullptr) return -1;
  return m_pages.Find(m_background);
}

int CTsFrameTabs::OnPageSelected(const CTsEventArgs& args) {
  auto* page = reinterpret_cast<CTsObject*>(args.m_data);
  // Only a page of this container may become the background.
  const int index = m_pages.Find(page);
  if (index < 0) return 0;
  SetBackground(Page(index));
  Relayout();
  return 0;
}

void CTsFrameTabs::ShowPage(int index) {
  CTsFrameTab* page = Page(index);
  if (page == nullptr) return;
  SetBackground(page);
  Relayout();
  m_tabBar->SelectIndex(index);
}

// Text plus the same 8 pixels the bar gives a button, measured with this container's own painter;
// a null page counts as empty text.
int32_t CTsFrameTabs::TabWidth(CTsFrameTab* page) {
  if (page == nullptr) return 8;
  return m_text.m_painter.TextWidth(page->m_caption.Buffer()) + 8;
}
