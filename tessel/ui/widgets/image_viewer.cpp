/*
 * Shows one cell of a horizontal image strip, scaled about a centre point and shifted by a pan,
 * with optional buttons, bars and slider as child frames. The constructor makes the event
 * handlers, counts the pages and then builds the children that connect to those handlers. Input
 * changes page, pan or zoom and invalidates; DrawSelf later turns these into a source rectangle
 * and a centre, which DrawImage blits. The blit reports the visible part of the strip,
 * UpdateScrollBars turns that into thumb positions, and the scroll handlers turn a moved thumb
 * back into a pan.
 */
#include "tessel/ui/widgets/image_viewer.h"

#include <memory>

#include "tessel/base/delegate.h"
#include "tessel/ui/core/input_state.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/res/skin_manager.h"

namespace {

// Right and bottom are exclusive: with left 0 and right 10, x = 9 is inside and x = 10 is not.
bool Inside(const TsRect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The button is null when the viewer was built without page buttons.
void ShowButton(CTsFrameButton* button, bool shown) {
  if (button == nullptr) return;
  // A held page button can be hidden in mid-press, on reaching the first or last page; without
  // this it would keep its down state.
  if (!shown) button->m_down = 0;
  button->SetVisible(shown);
}

// The method is a template argument, so each use gets its own binding; the handler is given a
// clone, not the delegate that Bind returns.
template <auto Method>
CTsEventHandler* Handler(CTsFrameImageViewer* viewer) {
  return CreateEventHandler(viewer, u"", u"", CTsMethodDelegate::Bind<Method>(viewer).Clone());
}

}  // namespace

CTsFrameImageViewer::CTsFrameImageViewer(const CTsImageViewerProps& props)
    : CTsFrame(props),
      m_page(props.m_page),
      m_pageLink(props.m_pageLink),
      m_cellHeight(props.m_cellHeight),
      m_cellWidth(props.m_cellWidth),
      m_pageButtons(props.m_pageButtons),
      m_pannable(props.m_pannable),
      m_clampPan(props.m_clampPan),
      m_spare(props.m_spare),
      m_panX(props.m_panX),
      m_panY(props.m_panY),
      m_zoomSlider(props.m_zoomSlider),
      m_zoom(props.m_zoom),
      m_zoomMinimum(props.m_zoomMinimum),
      m_zoomMaximum(props.m_zoomMaximum),
      m_verticalScrollBar(props.m_verticalScrollBar),
      m_horizontalScrollBar(props.m_horizontalScrollBar),
      m_image(props.m_image),
      m_marginLeft(props.m_marginLeft),
      m_marginTop(props.m_marginTop),
      m_marginRight(props.m_marginRight),
      m_marginBottom(props.m_marginBottom),
      m_anchorAtCell(props.m_anchorAtCell),
      m_givenCellHeight(props.m_cellHeight),
      m_givenCellWidth(props.m_cellWidth) {
  // Without a skin manager the defaults in the class stand: no background fill, the picture drawn
  // before the bars are updated, and every alpha at 255.
  if (g_skinManager != nullptr) {
    const TsImageViewerStyle& s = g_skinManager->m_imageViewer;
    m_border = s.m_border;
    m_borderColour = s.m_borderColour;
    m_borderAlpha = s.m_borderAlpha;
    m_drawImageFirst = s.m_drawImageFirst;
    m_background = s.m_background;
    m_backgroundColour = s.m_backgroundColour;
    m_backgroundAlpha = s.m_backgroundAlpha;
    m_imageAlpha = s.m_imageAlpha;
  }
  // All six handlers exist before any child is made, because the Connect calls below pass them on.
  m_pageBackHandler = Handler<&CTsFrameImageViewer::OnPageBackClicked>(this);
  m_pageForwardHandler = Handler<&CTsFrameImageViewer::OnPageForwardClicked>(this);
  m_horizontalHandler = Handler<&CTsFrameImageViewer::OnHorizontalScroll>(this);
  m_verticalHandler = Handler<&CTsFrameImageViewer::OnVerticalScroll>(this);
  m_zoomHandler = Handler<&CTsFrameImageViewer::OnZoom>(this);
  m_pressHandler = Handler<&CTsFrameImageViewer::OnPageButtonPressed>(this);
  // Has to run before UpdatePageButtons, which decides from the page count worked out here.
  CheckImage();
  if (m_pageButtons) {
    // Virtual calls made during construction run this class's versions, so a derived class's
    // override of a Create method is not reached from here.
    m_pageBackButton = CreatePageBackButton();
    m_pageForwardButton = CreatePageForwardButton();
    m_pageBackButton->ClickedSignal()->Connect(m_pageBackHandler);
    m_pageForwardButton->ClickedSignal()->Connect(m_pageForwardHandler);
    // Both buttons share one press handler, which tells them apart by the sender; their clicks
    // have separate handlers.
    m_pageBackButton->PressedSignal()->Connect(m_pressHandler);
    m_pageForwardButton->PressedSignal()->Connect(m_pressHandler);
    UpdatePageButtons();
  }
  if (m_zoomSlider) {
    m_zoomSliderFrame = CreateZoomSlider();
    m_zoomSliderFrame->m_changed->Connect(m_zoomHandler);
  }
  if (m_verticalScrollBar) {
    m_verticalBar = CreateVerticalScrollBar();
    m_verticalBar->m_changed->Connect(m_verticalHandler);
  }
  if (m_horizontalScrollBar) {
    m_horizontalBar = CreateHorizontalScrollBar();
    m_horizontalBar->m_changed->Connect(m_horizontalHandler);
  }
}

// The button is already a child of the viewer when it is returned, so the caller just stores and
// connects it.
CTsFrameButton* CTsFrameImageViewer::CreatePageButton(const char16_t* caption) {
  CTsCaptionProps props;
  props.m_caption.Assign(caption);
  auto* button = new CTsFrameButton(props);
  AddChild(button);
  return button;
}

CTsFrameButton* CTsFrameImageViewer::CreatePageBackButton() {
  return CreatePageButton(u"<");
}

CTsFrameButton* CTsFrameImageViewer::CreatePageForwardButton() {
  return CreatePageButton(u">");
}

// m_zoomMinimum supplies the slider's default value, while the lower end of its range is fixed at
// 0.1. The default props give a range of 0.1 to 2.0, with 1.0 as both start and default.
CTsFrameSlider* CTsFrameImageViewer::CreateZoomSlider() {
  CTsSliderProps props;
  props.m_vertical = 1;
  props.m_value = m_zoom;
  props.m_defaultValue = m_zoomMinimum;
  props.m_minimum = 0.1f;
  props.m_maximum = m_zoomMaximum;
  auto* slider = new CTsFrameSlider(props);
  AddChild(slider);
  return slider;
}

namespace {

// The numbers are a centred starting state that UpdateScrollBars replaces when the viewer draws.
// Put through the scroll handlers' formula they give no pan: (60 - 40) * 0.5 + 40 - 50 = 0.
CTsFrameScrollBar* NewViewerBar(bool vertical) {
  CTsScrollBarProps props;
  props.m_interactive = 1;
  props.m_autoHide = 1;
  props.m_vertical = vertical ? 1 : 0;
  props.m_minimum = 0.0f;
  props.m_maximum = 100.0f;
  props.m_thumbStart = 40.0f;
  props.m_thumbEnd = 60.0f;
  return new CTsFrameScrollBar(props);
}

}  // namespace

CTsFrameScrollBar* CTsFrameImageViewer::CreateVerticalScrollBar() {
  CTsFrameScrollBar* bar = NewViewerBar(true);
  AddChild(bar);
  return bar;
}

CTsFrameScrollBar* CTsFrameImageViewer::CreateHorizontalScrollBar() {
  CTsFrameScrollBar* bar = NewViewerBar(false);
  AddChild(bar);
  return bar;
}

// Sets the working cell size afresh from the given one each time, so a viewer that once had no
// image recovers when a later call finds one.
bool CTsFrameImageViewer::CheckImage() {
  CTsImage* image = m_image.GetImage();
  if (image == nullptr) {
    m_cellWidth = 0;
    m_cellHeight = 0;
  } else {
    m_cellWidth = m_givenCellWidth;
    m_cellHeight = m_givenCellHeight;
  }
  // Whole cells alone count: a strip 100 wide with cells of 30 has 3 pages, and the last 10 pixels
  // belong to none. The width test also keeps a cell width of 0 out of the division.
  m_pageCount = image != nullptr && m_cellWidth > 0 ? image->GetWidth() / m_cellWidth : 0;
  return image != nullptr;
}

// The pages are recounted before the buttons are updated, since these depend on the count. The
// current page is kept: on page 5 of a new strip with 3 pages, the back button shows and the
// forward button does not.
void CTsFrameImageViewer::SetImage(const CTsImageHandle& image) {
  m_image.Assign(image);
  CheckImage();
  UpdatePageButtons();
  Invalidate();
}

CTsEvent* CTsFrameImageViewer::SpareSignal() {
  if (m_spareSignal == nullptr) m_spareSignal = CreateNamedEvent(this, u"", u"");
  return m_spareSignal;
}

CTsEvent* CTsFrameImageViewer::PageChangedSignal() {
  if (m_pageChanged == nullptr) m_pageChanged = CreateNamedEvent(this, u"", u"");
  return m_pageChanged;
}

// The event exists once PageChangedSignal has been called; until then nobody can be connected and
// there is nothing to fire.
void CTsFrameImageViewer::FirePageChanged() {
  if (m_pageChanged != nullptr) m_pageChanged->FireWith(0, 0, this, 0);
}

// With 3 pages, page 0 shows the forward button alone, page 1 both and page 2 the back button
// alone.
void CTsFrameImageViewer::UpdatePageButtons() {
  if (!m_pageButtons) return;
  const bool pages = m_pageCount > 0;
  ShowButton(m_pageBackButton, pages && m_page != 0);
  ShowButton(m_pageForwardButton, pages && m_page < m_pageCount - 1);
}

// The link is written before the event fires, so a listener that reads the caller's integer sees
// the new page. The buttons are updated last, after any page change a listener made.
void CTsFrameImageViewer::PageBack() {
  Invalidate();
  if (m_page > 0) {
    --m_page;
    if (m_pageLink != nullptr) *m_pageLink = m_page;
    FirePageChanged();
  }
  UpdatePageButtons();
}

// From page -1 this moves to page 0 if there is at least one page; with a count of 0 the test -1 <
// -1 fails and nothing moves.
void CTsFrameImageViewer::PageForward() {
  Invalidate();
  if (m_page < m_pageCount - 1) {
    ++m_page;
    if (m_pageLink != nullptr) *m_pageLink = m_page;
    FirePageChanged();
  }
  UpdatePageButtons();
}

int CTsFrameImageViewer::OnPageButtonPressed(const CTsEventArgs& args) {
  CTsStylusState& s = g_stylusState;
  auto* button = static_cast<CTsFrameButton*>(args.m_sender);
  // Only a held press arms, so no arming outlives its press.
  if ((button != m_pageBackButton && button != m_pageForwardButton) || !s.m_held) return 0;
  // The shell re-delivers a held press as a stylus-down when the repeat
  // fires.
  const bool repeat = s.m_repeatFire && s.m_repeatOwner == this;
  // Armed again on each delivery, even with the stylus off the button, so that paging can resume
  // when it returns. The repeat test above has to read the stylus state first.
  s.ArmRepeat(this, kRepeatDelay, kRepeatInterval);
  if (!repeat) {
    // A press may end without a click, so a mark left by an earlier one is cleared here; otherwise
    // the next tap would do nothing.
    m_pressRepeated = false;
    return 0;
  }
  // A held button dragged off it stops paging until the stylus comes back.
  if (!Inside(button->GetBounds(), s.m_currentX, s.m_currentY)) return 0;
  // Set even if no page is left in that direction, so the click that ends this press does not page
  // either.
  m_pressRepeated = true;
  if (button == m_pageBackButton)
    PageBack();
  else
    PageForward();
  return 0;
}

// A tap pages here. After a hold that repeated three times the pages have already moved, so the
// click just resets the mark.
int CTsFrameImageViewer::OnPageBackClicked(const CTsEventArgs&) {
  if (!m_pressRepeated) PageBack();
  m_pressRepeated = false;
  return 0;
}

int CTsFrameImageViewer::OnPageForwardClicked(const CTsEventArgs&) {
  if (!m_pressRepeated) PageForward();
  m_pressRepeated = false;
  return 0;
}

// Takes the page as given, with a negative one meaning the first cell area. Unlike PageBack and
// PageForward, it neither writes the page link nor fires PageChanged.
void CTsFrameImageViewer::SetPage(int32_t page) {
  m_page = page;
  UpdatePageButtons();
  Invalidate();
}

// DrawSelf subtracts the pan from the centre, so subtracting here makes the picture follow the
// stylus: dx = 5 lowers the pan by 5 and moves the centre 5 to the right. Limits are applied in
// DrawSelf, not here.
void CTsFrameImageViewer::PanBy(int32_t dx, int32_t dy) {
  if (!m_pannable) return;
  m_panX -= static_cast<float>(dx);
  m_panY -= static_cast<float>(dy);
  Invalidate();
}

void CTsFrameImageViewer::OnStylus() {
  CTsStylusState& s = g_stylusState;
  if (s.m_move) PanBy(s.m_deltaX, s.m_deltaY);
  s.m_capturedFrame = this;
}

int CTsFrameImageViewer::OnHorizontalScroll(const CTsEventArgs&) {
  Invalidate();
  if (m_horizontalBar == nullptr) return 0;
  const CTsFrameScrollBar& b = *m_horizontalBar;
  // The thumb's centre, measured from the middle of the range, is an offset in source pixels; the
  // zoom turns it into screen pixels. For a range of 0 to 200, a thumb from 120 to 160 and zoom 2:
  // (140 - 100) * 2 = 80.
  m_panX =
      ((b.m_thumbEnd - b.m_thumbStart) * 0.5f + b.m_thumbStart - (b.m_maximum - b.m_minimum) * 0.5f) * m_zoom;
  return 0;
}

int CTsFrameImageViewer::OnVerticalScroll(const CTsEventArgs&) {
  Invalidate();
  if (m_verticalBar == nullptr) return 0;
  const CTsFrameScrollBar& b = *m_verticalBar;
  // Same conversion as in OnHorizontalScroll, over the cell's height.
  m_panY =
      ((b.m_thumbEnd - b.m_thumbStart) * 0.5f + b.m_thumbStart - (b.m_maximum - b.m_minimum) * 0.5f) * m_zoom;
  return 0;
}

int CTsFrameImageViewer::OnZoom(const CTsEventArgs&) {
  Invalidate();
  if (m_zoomSliderFrame == nullptr) return 0;
  const float value = m_zoomSliderFrame->m_value;
  // The pan keeps the same source point centred; there is nothing to scale
  // from a zoom of 0.
  if (m_zoom > 0.0f) {
    // The pan is in screen pixels and so grows with the picture: going from zoom 1 to 2 turns a
    // pan of 30 into 60. m_zoom must still hold the old value here.
    const float r = value / m_zoom;
    m_panX *= r;
    m_panY *= r;
  }
  m_zoom = value;
  return 0;
}

// The children lie along the edges on top of the picture, which still uses the whole of the
// frame's bounds. Each null test stands for an option that was off at construction.
void CTsFrameImageViewer::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  UpdatePageButtons();
  const int32_t w = g_screen.m_metrics.m_hiRes ? 20 : 10;
  if (m_pageBackButton != nullptr) m_pageBackButton->SetBounds(left, top, left + w, bottom);
  if (m_pageForwardButton != nullptr) m_pageForwardButton->SetBounds(right - w, top, right, bottom);
  if (m_zoomSliderFrame != nullptr)
    m_zoomSliderFrame->SetBounds(left, top, left + m_zoomSliderFrame->m_thickness, bottom);
  if (m_verticalBar != nullptr)
    m_verticalBar->SetBounds(right - m_verticalBar->m_thickness, top, right, bottom);
  if (m_horizontalBar != nullptr)
    m_horizontalBar->SetBounds(left, bottom - m_horizontalBar->m_thickness, right, bottom);
}

// The handle itself stays assigned, and DrawImage asks it for the image again at the next draw;
// page count and cell size are left alone.
void CTsFrameImageViewer::OnSkipDraw() {
  m_image.Release();
}

// Works out the source rectangle and the centre afresh on each draw, then leaves them in members
// for DrawImage.
void CTsFrameImageViewer::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* t = target != nullptr ? target : g_screen.GetBackBufferImage();
  if (t == nullptr) return;
  const TsRect& b = m_bounds;
  m_centreX = b.left + b.Width() / 2;
  m_centreY = b.top + b.Height() / 2;
  // At zoom 1, without pan or margins, this puts the cell's top left corner on the frame's.
  if (m_anchorAtCell) {
    m_centreX = b.left + m_cellWidth / 2;
    m_centreY = b.top + m_cellHeight / 2;
  }
  m_source = m_page < 0 ? TsRect{0, 0, m_cellWidth, m_cellHeight}
                        : TsRect{m_page * m_cellWidth, 0, (m_page + 1) * m_cellWidth, m_cellHeight};
  // Margins trim the cell, and the trimmed part is what gets centred. Page 2 of cells 50 wide
  // spans 100 to 150; margins of 3 left and 4 right leave 103 to 146.
  m_source.left += m_marginLeft;
  m_source.top = m_marginTop;
  m_source.right -= m_marginRight;
  m_source.bottom -= m_marginBottom;
  if (m_pannable) {
    if (m_clampPan) {
      // The picture may move until its edge meets the frame's, no further.
      auto reach = [this](int32_t source, int32_t bounds) {
        // Half the scaled picture less half the frame. A source of 200 at zoom 2 in a frame of 300
        // gives 200 - 150 = 50 each way; at zoom 1 it gives -50, which becomes 0 and keeps the
        // picture centred.
        const auto r =
            static_cast<int32_t>(static_cast<float>(source) * m_zoom * 0.5f - static_cast<float>(bounds / 2));
        return static_cast<float>(r > 0 ? r : 0);
      };
      const float a = reach(m_source.Width(), b.Width());
      const float c = reach(m_source.Height(), b.Height());
      // The limit is written back to the pan itself, so a drag past the edge does not pile up and
      // the way back takes effect at once.
      if (m_panX < -a) m_panX = -a;
      if (m_panX > a) m_panX = a;
      if (m_panY < -c) m_panY = -c;
      if (m_panY > c) m_panY = c;
    }
    m_centreX -= static_cast<int32_t>(m_panX);
    m_centreY -= static_cast<int32_t>(m_panY);
  }
  DrawBackground(t, clip, alpha);
  // UpdateScrollBars reads the visible source that DrawImage stores. With the picture first the
  // bars match this draw; the other way round they show the result of the draw before.
  if (m_drawImageFirst) {
    DrawImage(t, clip, alpha);
    UpdateScrollBars();
  } else {
    UpdateScrollBars();
    DrawImage(t, clip, alpha);
  }
}

void CTsFrameImageViewer::DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (!m_background || target == nullptr) return;
  target->FillRect(clip, TsCombineAlpha(alpha, m_backgroundAlpha), m_bounds.left, m_bounds.top,
                   m_bounds.right, m_bounds.bottom, m_backgroundColour);
}

// Relies on the source and centre that DrawSelf has just set; called on its own, it would use
// those of the last draw.
void CTsFrameImageViewer::DrawImage(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* image = m_image.GetImage();
  if (image == nullptr || target == nullptr) return;
  TsScaledBlit blit;
  blit.source = m_source;
  blit.cx = m_centreX;
  blit.cy = m_centreY;
  blit.target = target;
  blit.area = m_bounds;
  blit.scale = m_zoom;
  // The result is in strip coordinates, so on later pages its left edge includes the offset of the
  // cell.
  m_visibleSource = image->BlitScaledCentred(clip, TsCombineAlpha(alpha, m_imageAlpha), blit);
}

void CTsFrameImageViewer::UpdateScrollBars() {
  const TsRect& v = m_visibleSource;
  // The initial -1s fail this test, so before the first blit both bars get a full-length thumb.
  const bool drawn = v.right > v.left && v.bottom > v.top;
  // The bars run over one cell; a page further along the strip starts at
  // its own cell's left edge.
  const int32_t cellLeft = m_page > 0 ? m_page * m_cellWidth : 0;
  if (m_horizontalBar != nullptr) {
    CTsFrameScrollBar& bar = *m_horizontalBar;
    bar.m_minimum = 0.0f;
    bar.m_maximum = static_cast<float>(m_cellWidth);
    if (!drawn || v.Width() >= m_cellWidth) {
      bar.m_thumbStart = 0.0f;
      bar.m_thumbEnd = static_cast<float>(m_cellWidth);
    } else {
      // On page 2 with cells 50 wide, a visible part from 110 to 130 gives a thumb from 10 to 30.
      bar.m_thumbStart = static_cast<float>(v.left - cellLeft);
      bar.m_thumbEnd = static_cast<float>(v.left - cellLeft + v.Width());
    }
  }
  if (m_verticalBar != nullptr) {
    CTsFrameScrollBar& bar = *m_verticalBar;
    bar.m_minimum = 0.0f;
    bar.m_maximum = static_cast<float>(m_cellHeight);
    if (!drawn || v.Height() >= m_cellHeight) {
      bar.m_thumbStart = 0.0f;
      bar.m_thumbEnd = static_cast<float>(m_cellHeight);
    } else {
      // No offset is needed here, because the pages lie side by side and each cell starts at y =
      // 0.
      bar.m_thumbStart = static_cast<float>(v.top);
      bar.m_thumbEnd = static_cast<float>(v.top + v.Height());
    }
  }
}
