// The image viewer: one cell (page) of an image strip, or the first cell
// area without paging, centred in the frame, zoomed and panned, with
// optional page buttons "<" and ">", scroll bars and a zoom slider.
//
// Page buttons act once on a tap, when the stylus comes up; held down, a
// page button pages again after 20 frames and then every 11th frame for as
// long as it stays held over the button. A viewer whose image cannot be had
// has no pages and shows neither button.
//
// PageChanged fires with (0, 0, the viewer, 0); the viewer's parent is its
// GetParent().
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/base/object.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/gfx/image_ref.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/scroll_bar.h"
#include "tessel/ui/widgets/slider.h"

class CTsImageViewerProps : public CTsFrameProps {
 public:
  ~CTsImageViewerProps() override = default;

  uint8_t m_pageButtons = 0;
  uint8_t m_pannable = 0;
  uint8_t m_clampPan = 1;
  uint8_t m_spare = 1;  // not read
  uint8_t m_zoomSlider = 0;
  uint8_t m_verticalScrollBar = 0;
  uint8_t m_horizontalScrollBar = 0;
  // -1: the first cell area, no paging.
  int32_t m_page = -1;
  int32_t m_cellHeight = 5;
  int32_t m_cellWidth = 5;
  // The caller's integer that follows the page; null for none.
  int32_t* m_pageLink = nullptr;
  float m_panX = 0.0f;
  float m_panY = 0.0f;
  float m_zoom = 1.0f;
  float m_zoomMinimum = 1.0f;
  float m_zoomMaximum = 2.0f;
  CTsImageHandle m_image;
  // Source pixels left out of the cell on each side.
  int32_t m_marginLeft = 0;
  int32_t m_marginTop = 0;
  int32_t m_marginRight = 0;
  int32_t m_marginBottom = 0;
  // Centre on the first cell's centre, not the frame's.
  uint8_t m_anchorAtCell = 0;
};

class CTsFrameImageViewer : public CTsFrame {
 public:
  static constexpr int32_t kRepeatDelay = 20;
  static constexpr int32_t kRepeatInterval = 10;

  explicit CTsFrameImageViewer(const CTsImageViewerProps& props);
  ~CTsFrameImageViewer() override = default;

  // Acquires the image and counts its pages (image width / cell width);
  // without an image the cells are 0 x 0 and there are no pages.
  virtual bool CheckImage();
  virtual void SetImage(const CTsImageHandle& image);
  // Made on request; never fired.
  virtual CTsEvent* SpareSignal();
  virtual CTsEvent* PageChangedSignal();
  virtual void FirePageChanged();
  // One page back or on when there is one; the page link follows and
  // PageChanged fires after a move.
  virtual void PageBack();
  virtual void PageForward();
  virtual int OnVerticalScroll(const CTsEventArgs& args);
  virtual int OnHorizontalScroll(const CTsEventArgs& args);
  virtual int OnZoom(const CTsEventArgs& args);
  virtual void SetPage(int32_t page);
  // Moves the picture with the stylus when pannable.
  virtual void PanBy(int32_t dx, int32_t dy);
  virtual void DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawImage(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void UpdateScrollBars();
  virtual CTsFrameButton* CreatePageBackButton();
  virtual CTsFrameButton* CreatePageForwardButton();
  virtual CTsFrameScrollBar* CreateHorizontalScrollBar();
  virtual CTsFrameScrollBar* CreateVerticalScrollBar();
  virtual CTsFrameSlider* CreateZoomSlider();

  // Pans on moves; the viewer keeps the stylus for the rest of the press.
  void OnStylus() override;
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // A hidden viewer lets its picture unload.
  void OnSkipDraw() override;

  // Hides the back button on page 0, the forward button from the last page
  // on, both without pages; a hidden button is let up.
  void UpdatePageButtons();
  int32_t PageCount() const { return m_pageCount; }
  int32_t Page() const { return m_page; }

  CTsObject m_object;
  // Kept for owners; the viewer draws no border itself.
  uint8_t m_border = 0;
  uint32_t m_borderColour = 0;
  int32_t m_borderAlpha = 255;
  uint8_t m_drawImageFirst = 1;
  uint8_t m_background = 0;
  uint32_t m_backgroundColour = 0xC8C8C8;
  int32_t m_backgroundAlpha = 255;
  int32_t m_imageAlpha = 255;
  int32_t m_page;
  int32_t* m_pageLink;
  int32_t m_cellHeight;
  int32_t m_cellWidth;
  uint8_t m_pageButtons;
  uint8_t m_pannable;
  uint8_t m_clampPan;
  uint8_t m_spare;
  float m_panX;
  float m_panY;
  uint8_t m_zoomSlider;
  float m_zoom;
  float m_zoomMinimum;
  float m_zoomMaximum;
  uint8_t m_verticalScrollBar;
  uint8_t m_horizontalScrollBar;
  CTsImageHandle m_image;
  int32_t m_marginLeft;
  int32_t m_marginTop;
  int32_t m_marginRight;
  int32_t m_marginBottom;
  uint8_t m_anchorAtCell;
  CTsEventHandler* m_pageBackHandler = nullptr;
  CTsEventHandler* m_pageForwardHandler = nullptr;
  CTsEventHandler* m_horizontalHandler = nullptr;
  CTsEventHandler* m_verticalHandler = nullptr;
  CTsEventHandler* m_zoomHandler = nullptr;
  CTsEventHandler* m_pressHandler = nullptr;
  // The part of the source that the last draw showed; -1s when none.
  TsRect m_visibleSource{-1, -1, -1, -1};
  int32_t m_pageCount = 0;
  CTsFrameButton* m_pageBackButton = nullptr;
  CTsFrameButton* m_pageForwardButton = nullptr;
  CTsFrameSlider* m_zoomSliderFrame = nullptr;
  CTsFrameScrollBar* m_verticalBar = nullptr;
  CTsFrameScrollBar* m_horizontalBar = nullptr;
  CTsEvent* m_spareSignal = nullptr;
  CTsEvent* m_pageChanged = nullptr;

 private:
  // Arms the stylus repeat on the press and pages on each repeat while the
  // stylus is over the button; the tap's own page comes with the click.
  int OnPageButtonPressed(const CTsEventArgs& args);
  int OnPageBackClicked(const CTsEventArgs& args);
  int OnPageForwardClicked(const CTsEventArgs& args);
  CTsFrameButton* CreatePageButton(const char16_t* caption);

  // The cell size asked for, which a later loadable image gets back.
  int32_t m_givenCellHeight;
  int32_t m_givenCellWidth;
  // The press in progress has paged by repeat, so its click does not.
  bool m_pressRepeated = false;
  // Where the current draw centres the source rectangle.
  TsRect m_source{0, 0, 0, 0};
  int32_t m_centreX = 0;
  int32_t m_centreY = 0;
};
