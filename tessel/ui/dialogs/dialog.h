// The dialog frames: the base of every dialog screen and of the message
// box (a filled, bordered rectangle that can be dragged with the stylus),
// and the titled dialog, a panel with a title row holding a close button
// "X" at its left end and an "OK" button at its right end.
//
// Both copy their look from the skin manager when they are built and never
// read the skin again.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/base/object.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/gfx/text_painter.h"
#include "tessel/ui/res/skin_manager.h"

class CTsFrameButton;
class CTsLabelProps;

// The props of the game's dialog screens. A frame keeps only a clone of the
// base part, so the dialog reads the movable byte from the caller's record
// while it is built.
class CTsDialogProps : public CTsFrameProps {
 public:
  CTsDialogProps() = default;
  ~CTsDialogProps() override = default;

  uint8_t m_movable = 1;
};

class CTsFrameDialog : public CTsFrame {
 public:
  explicit CTsFrameDialog(const CTsDialogProps& props) : CTsFrameDialog(props, props.m_movable) {}
  // For records that keep the movable byte elsewhere (the message box reads
  // a caption record's first option byte).
  CTsFrameDialog(const CTsFrameProps& props, uint8_t movable);
  ~CTsFrameDialog() override = default;

  void OnStylus() override { OnTap(); }
  // The style's own alphas are used as they stand; the alpha passed in is
  // not applied.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;

  // Moves drag the dialog; downs and ups do nothing.
  virtual void OnTap();
  // Only when movable: shifts the rectangle by the stylus delta and takes
  // the capture, so that later moves arrive even outside it. The children
  // stay where they are until the next layout.
  virtual void DragBy();

  uint8_t m_movable;
  TsDialogStyle m_style;
};

class CTsFrameTitledDialog : public CTsFrame {
 public:
  CTsFrameTitledDialog(const CTsFrameProps& props, const CTsString& title);
  // The title is the label record's text.
  explicit CTsFrameTitledDialog(const CTsLabelProps& props);
  ~CTsFrameTitledDialog() override = default;

  // Background, border, title row and title. The fills and the outline
  // combine their own alphas with the one passed in; the title text is
  // drawn at the alpha passed in.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // "X" at the left end of the title row, "OK" at the right end, each one
  // tick cell wide.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  virtual CTsFrameButton* CreateOkButton();
  virtual CTsFrameButton* CreateCancelButton();
  // Both buttons report through this one signal, with (0, 0, the dialog,
  // 0); made on first request, and the buttons stay silent until then.
  virtual CTsEvent* ClosedSignal();
  virtual int OnOk(const CTsEventArgs& args);
  virtual int OnCancel(const CTsEventArgs& args);
  virtual void DrawBackground(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawBorder(CTsImage* target, const TsRect& clip, int32_t alpha);
  virtual void DrawTitle(CTsImage* target, const TsRect& clip, int32_t alpha);

  CTsDialogTextSkin m_text;
  uint32_t m_borderColour = 0;
  int32_t m_borderAlpha = 0;
  int32_t m_titleHeight = 0;
  uint32_t m_titleColour = 0;
  int32_t m_titleAlpha = 0;
  // The last two values of the skin's record; the dialog does not read them.
  int32_t m_spare[2] = {};
  CTsEventHandler* m_okHandler = nullptr;
  CTsEventHandler* m_cancelHandler = nullptr;
  CTsString m_title;
  CTsFrameButton* m_okButton = nullptr;
  CTsFrameButton* m_closeButton = nullptr;
  CTsEvent* m_closed = nullptr;

 private:
  int FireClosed();
};
